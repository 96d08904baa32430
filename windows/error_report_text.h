// The text of the error report, the same in every front end (the Qt windows here, the web
// page in web/), so this header needs no Qt.
#pragma once

#include <string>

// The failure's text, with a full stop added when its last character's code is above
// that of '.'.
inline std::string with_full_stop(std::string text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}
