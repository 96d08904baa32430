// Conversion between the game's 8-bit text and the text the windows show and take in.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// The bytes as UTF-8 where they are valid UTF-8, otherwise each byte as its Windows-1252
// character (the five bytes that code page leaves undefined keep their own code).
QString display_text(std::string_view bytes);

// What the player typed, as the game's 8-bit text (UTF-8, which display_text shows back).
std::string game_text(const QString& typed);

// Whether the bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing
// above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);
