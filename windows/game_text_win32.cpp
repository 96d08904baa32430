// The game's 8-bit text on Windows: Windows' own default character set, the ANSI code page,
// as the system's other programs and the game's file names have it.
#include "game_text.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

QString display_text(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  QString text(length, Qt::Uninitialized);
  ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()), length);
  return text;
}

std::string game_text(const QString& typed) {
  if (typed.isEmpty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(typed.utf16());
  const int size = static_cast<int>(typed.size());
  const int length = ::WideCharToMultiByte(CP_ACP, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide, size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}
