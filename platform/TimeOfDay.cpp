#include "TimeOfDay.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>

namespace plat {

namespace {

struct TimeStrings {
    std::string format;
    std::string am = "AM", pm = "PM";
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
    return t;
}

TimeStrings& strings()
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

// Hours, minutes and seconds are 0..59: the level clock formats them ten times a second.
std::string twoDigits(int v)
{
    if (v < 0 || v > 99)
        return std::to_string(v);
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}

void setLongTimeFormat(const std::string& format) { strings().format = format; }

std::string timeFormatFromStrftime(const std::string& strftimeFormat) { return translate(strftimeFormat); }

const std::string& longTimeFormat() { return strings().format; }

std::string formatTimeOfDay(double dateTime)
{
    // Cut, never rounded: the time of day shows the whole seconds that have passed.
    const double frac = std::fabs(dateTime - std::trunc(dateTime));
    const long long secs = std::min(86399LL, static_cast<long long>(std::floor(frac * 86400.0)));
    const int hour = static_cast<int>(secs / 3600);
    const int minute = static_cast<int>(secs / 60 % 60);
    const int second = static_cast<int>(secs % 60);
    const int milli = static_cast<int>(static_cast<long long>(std::floor(frac * 86400000.0)) % 1000);

    const std::string& f = strings().format;
    bool twelve = false;
    for (size_t i = 0; i < f.size(); ++i)
        if (startsWithNoCase(f, i, "AM/PM") || startsWithNoCase(f, i, "A/P") || startsWithNoCase(f, i, "AMPM"))
            twelve = true;
    const int shownHour = twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour;

    std::string out;
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        auto run = [&](char letter) {
            size_t n = 0;
            while (i + n < f.size() && (f[i + n] == letter || f[i + n] == letter - 'a' + 'A'))
                ++n;
            return n;
        };
        if (c == '"' || c == '\'') {
            const size_t end = f.find(c, i + 1);
            out += f.substr(i + 1, (end == std::string::npos ? f.size() : end) - i - 1);
            i = end == std::string::npos ? f.size() : end + 1;
        } else if (startsWithNoCase(f, i, "AM/PM")) {
            const bool upper = f[i] == 'A';
            out += hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
        } else if (startsWithNoCase(f, i, "A/P")) {
            const bool upper = f[i] == 'A';
            out += hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
            i += 3;
        } else if (startsWithNoCase(f, i, "AMPM")) {
            out += hour < 12 ? strings().am : strings().pm;
            i += 4;
        } else if (c == 'h' || c == 'H') {
            const size_t n = run('h');
            out += n >= 2 ? twoDigits(shownHour) : std::to_string(shownHour);
            i += n;
        } else if (c == 'n' || c == 'N' || c == 'm' || c == 'M') {
            const size_t n = run(c == 'n' || c == 'N' ? 'n' : 'm');
            out += n >= 2 ? twoDigits(minute) : std::to_string(minute);
            i += n;
        } else if (c == 's' || c == 'S') {
            const size_t n = run('s');
            out += n >= 2 ? twoDigits(second) : std::to_string(second);
            i += n;
        } else if (c == 'z' || c == 'Z') {
            const size_t n = run('z');
            char buf[8];
            std::snprintf(buf, sizeof buf, n >= 3 ? "%03d" : "%d", milli);
            out += buf;
            i += n;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}
