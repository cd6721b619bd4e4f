#include "TimeOfDay.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <vector>

namespace plat {

namespace {

// One piece of a parsed time format: literal text or a field.
struct TimePiece {
    enum class Kind { Text, Hour, Minute, Second, Milli, AmPm, AP, LocaleAmPm };
    Kind kind;
    std::string text;  // Text
    bool wide;         // hh, nn, ss: two digits; zzz: three
    bool upper;        // AM/PM, A/P: written as the format's first letter is
};

struct TimeFormatPieces {
    bool twelveHour = false;  // any AM/PM field makes the hours 1..12
    std::vector<TimePiece> pieces;
    size_t room = 0;        // the longest text the pieces write, the locale's AM and PM aside
    size_t localeAmPm = 0;  // how many times they write the locale's AM or PM
    bool hasMilli = false;  // the text changes within a second
};

constexpr size_t kFieldRoom = 3;  // the widest field: the milliseconds

TimeFormatPieces parseTimeFormat(const std::string& f);

struct TimeStrings {
    std::string format;
    std::string am = "AM", pm = "PM";
    TimeFormatPieces parsed;
    // The last second formatted, for a format without milliseconds: the level clock asks for
    // each second ten times.
    long long lastSecond = -1;
    std::string lastText;
};

// Appends literal text, quoting letters so that they are not read as format tokens.
void literal(std::string& out, const std::string& text)
{
    std::string letters;
    auto flush = [&] {
        if (!letters.empty())
            out += '"' + letters + '"';
        letters.clear();
    };
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letters += c;
        else {
            flush();
            out += c;
        }
    }
    flush();
}

std::string translate(const std::string& f)
{
    std::string out, text;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 == f.size()) {
            text += f[i];
            continue;
        }
        char c = f[++i];
        // Flags and widths of the GNU extensions are skipped.
        while ((c == '-' || c == '_' || c == '0' || c == '^' || c == '#' || c == 'E' || c == 'O') && i + 1 < f.size())
            c = f[++i];
        std::string token;
        switch (c) {
        case 'H': token = "hh"; break;
        case 'k': token = "h"; break;
        case 'I': token = "hh"; break;
        case 'l': token = "h"; break;
        case 'M': token = "nn"; break;
        case 'S': token = "ss"; break;
        case 'p':
        case 'P': token = "AMPM"; break;
        case 'T': token = "hh:nn:ss"; break;
        case 'R': token = "hh:nn"; break;
        case 'r': token = "hh:nn:ss AMPM"; break;
        case '%': text += '%'; continue;
        case 'n': text += '\n'; continue;
        case 't': text += '\t'; continue;
        default: continue;  // dates and zones have no place in a time of day
        }
        literal(out, text);
        text.clear();
        out += token;
    }
    literal(out, text);
    return out;
}

TimeStrings fromLocale()
{
    TimeStrings t;
    t.format = "hh:nn:ss";
    const char* previous = std::setlocale(LC_TIME, nullptr);
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_TIME, "")) {
        if (const char* fmt = nl_langinfo(T_FMT); fmt && *fmt) {
            std::string translated = translate(fmt);
            if (translated.find('h') != std::string::npos)
                t.format = translated;
        }
        if (const char* am = nl_langinfo(AM_STR); am && *am)
            t.am = am;
        if (const char* pm = nl_langinfo(PM_STR); pm && *pm)
            t.pm = pm;
    }
    std::setlocale(LC_TIME, saved.c_str());
    t.parsed = parseTimeFormat(t.format);
    return t;
}

// Inlined where it is asked: the level clock formats the time ten times a second.
[[gnu::always_inline]] inline TimeStrings& strings()
{
    static TimeStrings s = fromLocale();
    return s;
}

bool startsWithNoCase(const std::string& s, size_t at, const char* word)
{
    for (size_t k = 0; word[k]; ++k) {
        if (at + k >= s.size())
            return false;
        char c = s[at + k];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != word[k])
            return false;
    }
    return true;
}

// Hours, minutes and seconds are 0..59: one digit, or two when wide or needed. Returns the count.
size_t putNumber(char* at, int v, bool wide)
{
    if (!wide && v < 10) {
        at[0] = static_cast<char>('0' + v);
        return 1;
    }
    at[0] = static_cast<char>('0' + v / 10);
    at[1] = static_cast<char>('0' + v % 10);
    return 2;
}

// The format is read once, when it is set; formatting then only walks its pieces.
TimeFormatPieces parseTimeFormat(const std::string& f)
{
    TimeFormatPieces parsed;
    for (size_t i = 0; i < f.size(); ++i)
        if (startsWithNoCase(f, i, "AM/PM") || startsWithNoCase(f, i, "A/P") || startsWithNoCase(f, i, "AMPM"))
            parsed.twelveHour = true;
    auto text = [&](const std::string& t) {
        parsed.room += t.size();
        if (!parsed.pieces.empty() && parsed.pieces.back().kind == TimePiece::Kind::Text)
            parsed.pieces.back().text += t;
        else
            parsed.pieces.push_back({TimePiece::Kind::Text, t, false, false});
    };
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        auto run = [&](char letter) {
            size_t n = 0;
            while (i + n < f.size() && (f[i + n] == letter || f[i + n] == letter - 'a' + 'A'))
                ++n;
            return n;
        };
        auto field = [&](TimePiece::Kind kind, size_t n, size_t wideFrom) {
            parsed.pieces.push_back({kind, {}, n >= wideFrom, false});
            i += n;
        };
        if (c == '"' || c == '\'') {
            const size_t end = f.find(c, i + 1);
            text(f.substr(i + 1, (end == std::string::npos ? f.size() : end) - i - 1));
            i = end == std::string::npos ? f.size() : end + 1;
        } else if (startsWithNoCase(f, i, "AM/PM")) {
            parsed.pieces.push_back({TimePiece::Kind::AmPm, {}, false, f[i] == 'A'});
            i += 5;
        } else if (startsWithNoCase(f, i, "A/P")) {
            parsed.pieces.push_back({TimePiece::Kind::AP, {}, false, f[i] == 'A'});
            i += 3;
        } else if (startsWithNoCase(f, i, "AMPM")) {
            parsed.pieces.push_back({TimePiece::Kind::LocaleAmPm, {}, false, false});
            i += 4;
        } else if (c == 'h' || c == 'H') {
            field(TimePiece::Kind::Hour, run('h'), 2);
        } else if (c == 'n' || c == 'N' || c == 'm' || c == 'M') {
            field(TimePiece::Kind::Minute, run(c == 'n' || c == 'N' ? 'n' : 'm'), 2);
        } else if (c == 's' || c == 'S') {
            field(TimePiece::Kind::Second, run('s'), 2);
        } else if (c == 'z' || c == 'Z') {
            field(TimePiece::Kind::Milli, run('z'), 3);
        } else {
            text(std::string(1, c));
            ++i;
        }
    }
    for (const TimePiece& p : parsed.pieces) {
        parsed.hasMilli = parsed.hasMilli || p.kind == TimePiece::Kind::Milli;
        if (p.kind == TimePiece::Kind::LocaleAmPm)
            ++parsed.localeAmPm;
        else if (p.kind != TimePiece::Kind::Text)
            parsed.room += kFieldRoom;
    }
    return parsed;
}

}

void setLongTimeFormat(const std::string& format)
{
    strings().format = format;
    strings().parsed = parseTimeFormat(format);
    strings().lastSecond = -1;
}

std::string timeFormatFromStrftime(const std::string& strftimeFormat) { return translate(strftimeFormat); }

const std::string& longTimeFormat() { return strings().format; }

std::string formatTimeOfDay(double dateTime)
{
    // Cut, never rounded: the time of day shows the whole seconds that have passed.
    const double frac = std::fabs(dateTime - std::trunc(dateTime));
    const long long secs = std::min(86399LL, static_cast<long long>(std::floor(frac * 86400.0)));
    TimeStrings& t = strings();
    if (secs == t.lastSecond)
        return t.lastText;
    const int hour = static_cast<int>(secs / 3600);
    const int minute = static_cast<int>(secs / 60 % 60);
    const int second = static_cast<int>(secs % 60);
    const int milli = static_cast<int>(static_cast<long long>(std::floor(frac * 86400000.0)) % 1000);

    const int shownHour = t.parsed.twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    // Written into room on the stack, as long as the format fits: the level clock formats the
    // time ten times a second.
    const size_t room = t.parsed.room + t.parsed.localeAmPm * std::max(t.am.size(), t.pm.size());
    char onStack[64];
    std::string onHeap;
    if (room > sizeof onStack)
        onHeap.resize(room);
    char* const start = room > sizeof onStack ? onHeap.data() : onStack;
    char* at = start;
    for (const TimePiece& p : t.parsed.pieces) {
        switch (p.kind) {
        case TimePiece::Kind::Text: at = std::copy(p.text.begin(), p.text.end(), at); break;
        case TimePiece::Kind::Hour: at += putNumber(at, shownHour, p.wide); break;
        case TimePiece::Kind::Minute: at += putNumber(at, minute, p.wide); break;
        case TimePiece::Kind::Second: at += putNumber(at, second, p.wide); break;
        case TimePiece::Kind::Milli: {
            char digits[8];
            const int n = std::snprintf(digits, sizeof digits, p.wide ? "%03d" : "%d", milli);
            at = std::copy(digits, digits + n, at);
            break;
        }
        case TimePiece::Kind::AmPm: at = std::copy_n(hour < 12 ? (p.upper ? "AM" : "am") : (p.upper ? "PM" : "pm"), 2, at); break;
        case TimePiece::Kind::AP: *at++ = hour < 12 ? (p.upper ? 'A' : 'a') : (p.upper ? 'P' : 'p'); break;
        case TimePiece::Kind::LocaleAmPm: {
            const std::string& word = hour < 12 ? t.am : t.pm;
            at = std::copy(word.begin(), word.end(), at);
            break;
        }
        }
    }
    std::string out(start, at);
    if (!t.parsed.hasMilli) {
        t.lastSecond = secs;
        t.lastText = out;
    }
    return out;
}

}
