#pragma once
#include <cstdint>
#include <string>

// The Central European Windows code page the stored names are written in: one byte a character.
namespace cp1250 {

// The character of a byte; the five bytes the code page leaves undefined read as '?'.
char32_t toUnicode(uint8_t byte);
// The byte of a character, or '?' when the code page cannot hold it.
uint8_t fromUnicode(char32_t c);

}
