#pragma once
#include <cstdint>
#include <string>

// The Central European Windows code page the stored names are written in: one byte a character.
namespace cp1250 {

// The character of a byte; the five bytes the code page leaves undefined read as '?'.
char32_t toUnicode(uint8_t byte);
// The byte of a character, or '?' when the code page cannot hold it.
uint8_t fromUnicode(char32_t c);

// The text with each letter followed by a combining accent ("e" and U+0301) made into the one
// letter the code page holds ("é"); pairs it has no letter for stay as they are.
std::u32string composed(const std::u32string& text);

}
