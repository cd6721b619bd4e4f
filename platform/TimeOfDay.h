#pragma once
#include <string>

namespace plat {

// The user's long time format, in the classic notation: h/hh hours, n/nn or m/mm minutes,
// s/ss seconds, AM/PM; taken from the user's locale at start (LC_TIME), settable for tests.
void setLongTimeFormat(const std::string& format);
const std::string& longTimeFormat();
// A strftime time format (as the locale gives it) in the classic notation: "%H:%M:%S" is
// "hh:nn:ss", "%I:%M:%S %p" is "hh:nn:ss AMPM".
std::string timeFormatFromStrftime(const std::string& strftimeFormat);
// Formats the time-of-day part of a date-time (the absolute value of its fraction) in the long
// time format; 0.5 with "h:nn:ss" gives "12:00:00".
std::string formatTimeOfDay(double dateTime);

}
