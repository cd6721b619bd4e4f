#include "Text.h"

#include <charconv>
#include <limits>

#include "Errors.h"

namespace plat {

// Written into room on the stack first: the hunter's tick shows his arrows, mostly unchanged,
// at every step.
std::string IntToStr(int64_t value)
{
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

int StrToInt(const std::string& text)
{
    auto invalid = [&] { return EConvertError("'" + text + "' is not a valid integer value"); };
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        throw invalid();
    // Accumulated as a negative number, so the most negative int fits too.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw invalid();
        value = value * 10 - (c - '0');
        if (value < static_cast<int64_t>(std::numeric_limits<int>::min()))
            throw invalid();
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<int>::max())
            throw invalid();
    }
    return static_cast<int>(value);
}

namespace {

// The character at s[i] of n bytes, and how many bytes it takes: a broken byte stands for itself
// as one replacement character.
size_t utf8Step(const unsigned char* s, size_t i, size_t n, char32_t& cp)
{
    const unsigned char b = s[i];
    size_t len = 0;
    cp = 0;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        cp = b & 0x07;
    }
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
            ok = false;
        else
            cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
        ok = false;
    if (!ok) {
        cp = 0xFFFD;
        return 1;
    }
    return len;
}

}

std::u32string utf8Decode(const std::string& text)
{
    // A key typed is most often one character below 0x80, which is its own code point.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
        return std::u32string(1, static_cast<char32_t>(text[0]));
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    char32_t cp = 0;
    for (size_t i = 0; i < n;) {
        i += utf8Step(s, i, n, cp);
        out.push_back(cp);
    }
    return out;
}

std::string utf8Encode(const std::u32string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Counted in place: the level clock asks it ten times a second.
size_t utf8Length(const std::string& text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t count = 0;
    char32_t cp = 0;
    for (size_t i = 0; i < n; ++count)
        i += utf8Step(s, i, n, cp);
    return count;
}

std::string utf8Left(const std::string& text, size_t n)
{
    std::u32string chars = utf8Decode(text);
    if (chars.size() > n)
        chars.resize(n);
    return utf8Encode(chars);
}

}
