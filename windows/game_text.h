// Conversion between the game's 8-bit text and the text the windows show and take in.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// The game's 8-bit text is in the system's default character set: on Windows its ANSI code
// page (game_text_win32.cpp); elsewhere UTF-8 (game_text_posix.cpp).

// The bytes as text to show. On Windows, in the ANSI code page. Elsewhere, as UTF-8 where
// they are valid UTF-8, otherwise each byte as its Windows-1252 character (the five bytes
// that code page leaves undefined keep their own code).
QString display_text(std::string_view bytes);

// What the player typed, as the game's 8-bit text, which display_text shows back. On Windows
// a character the ANSI code page lacks becomes the code page's stand-in, "?".
std::string game_text(const QString& typed);
