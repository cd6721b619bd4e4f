#pragma once
#include <cstdint>
#include <string>

namespace plat {

std::string IntToStr(int64_t value);
// Decimal integer text (optional sign, no spaces); anything else raises EConvertError.
int StrToInt(const std::string& text);

// Number of characters (code points) of UTF-8 text, and its first n characters.
size_t utf8Length(const std::string& text);
std::string utf8Left(const std::string& text, size_t n);
std::u32string utf8Decode(const std::string& text);
std::string utf8Encode(const std::u32string& text);

}
