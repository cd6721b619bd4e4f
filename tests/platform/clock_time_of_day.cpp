// The program's date-time and its formatting as a time of day.
#include <gtest/gtest.h>

#include <string>

#include "platform/TimeOfDay.h"
#include "platform/headless/Headless.h"

namespace {

// Restores the user's format after each test.
struct TimeFormat : ::testing::Test {
    // Read while the fixture is constructed, before the test body sets a format of its own. The
    // destructor puts it back even after a failed expectation.
    std::string saved = plat::longTimeFormat();
    ~TimeFormat() override { plat::setLongTimeFormat(saved); }
};

// A date-time counts in days, so a second is 1/86400. For example 3723 * kSecond is 3600 + 120 + 3
// seconds, or 1:02:03.
constexpr double kSecond = 1.0 / 86400;

}

TEST_F(TimeFormat, TimeOfDayInTheLongTimeFormat)
{
    // Whole days do not show: 46027.0 plus 3723.5 seconds reads 1:02:03. In "hh:mm:ss" the mm
    // stands for minutes, with the same result as nn.
    struct {
        std::string format;
        double dateTime;
        std::string shown;
    } const cases[] = {
        {"h:nn:ss", 0.5, "12:00:00"},
        {"h:nn:ss", 59.87 * kSecond, "0:00:59"},
        {"h:nn:ss", 12.999 * kSecond, "0:00:12"},
        {"h:nn:ss", 46027.0 + 3723.5 * kSecond, "1:02:03"},
        {"h:nn:ss", -(45.0 * kSecond), "0:00:45"},  // the absolute value of the fraction
        {"h:nn:ss", 0.999999999, "23:59:59"},       // cut to the second, never rounded up
        {"hh:nn:ss", 3723 * kSecond, "01:02:03"},
        {"hh:mm:ss", 3723 * kSecond, "01:02:03"},
        {"h:n:s", 3723 * kSecond, "1:2:3"},
        {"hh:nn:ss AM/PM", 13.5 / 24, "01:30:00 PM"},
        {"h:nn am/pm", 0.0, "12:00 am"},
        {"h:nn a/p", 0.75, "6:00 p"},
        {"h \"h\" nn", 0.5, "12 h 00"},
        {"hh:nn:ss.zzz", 1.25 * kSecond, "00:00:01.250"},
        // a format longer than the room kept on the stack
        {"hh:nn:ss \"" + std::string(80, '-') + "\" hh:nn:ss", 3723 * kSecond,
         "01:02:03 " + std::string(80, '-') + " 01:02:03"},
    };
    for (const auto& c : cases) {
        plat::setLongTimeFormat(c.format);
        EXPECT_EQ(plat::formatTimeOfDay(c.dateTime), c.shown) << c.format << " " << c.dateTime;
    }
}

TEST_F(TimeFormat, TimesWithinOneSecondFollowTheFormat)
{
    // The order of the rows matters. Neighbours with the same format fall in the same second or
    // the next, and with .zzz the text must differ even within one second, as 1.25 and 1.5 do.
    struct {
        const char* format;
        double seconds;
        const char* shown;
    } const steps[] = {
        {"h:nn:ss", 1.25, "0:00:01"},
        {"h:nn:ss", 1.9, "0:00:01"},
        {"h:nn:ss", 2.0, "0:00:02"},
        {"h:nn:ss", -1.5, "0:00:01"},
        {"hh:nn:ss.zzz", 1.25, "00:00:01.250"},
        {"hh:nn:ss.zzz", 1.5, "00:00:01.500"},
        {"h \"h\" nn:ss", 1.5, "0 h 00:01"},
        {"h:nn:ss", 1.5, "0:00:01"},
    };
    std::string format;
    for (const auto& s : steps) {
        // Compares the text, not the pointers. The format is set only when it differs from the
        // previous row's, so rows that share one are formatted in succession with no setter call
        // between them.
        if (s.format != format)
            plat::setLongTimeFormat(format = s.format);
        EXPECT_EQ(plat::formatTimeOfDay(s.seconds * kSecond), s.shown) << s.format << " " << s.seconds;
    }
}

TEST(TimeFormatFromLocale, StrftimeFormatsTranslate)
{
    // A letter outside a % code comes out quoted, so "%Hh%M" becomes hh"h"nn, and the flag in
    // "%-H" makes no difference to the result.
    struct {
        const char* strftime;
        const char* classic;
    } const cases[] = {
        {"%H:%M:%S", "hh:nn:ss"}, {"%k:%M:%S", "h:nn:ss"}, {"%T", "hh:nn:ss"},
        {"%I:%M:%S %p", "hh:nn:ss AMPM"}, {"%l:%M %p", "h:nn AMPM"}, {"%r", "hh:nn:ss AMPM"},
        {"%R", "hh:nn"}, {"%Hh%M", "hh\"h\"nn"}, {"%H.%M.%S", "hh.nn.ss"}, {"%-H:%M", "hh:nn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::timeFormatFromStrftime(c.strftime), c.classic) << c.strftime;
}

TEST(HeadlessClock, StartsAtAFixedMomentAndMovesOnlyWithTheTest)
{
    plat::Headless drive;
    const double start = plat::Now();
    EXPECT_DOUBLE_EQ(start, 46027.0 + 10.0 / 24);  // 5 January 2026, 10:00
    drive.advance(90 * 1000);
    // Near 46027 neighbouring doubles lie about 7e-12 days apart, some 0.6 microseconds, so the
    // difference is compared with a tolerance. The two counters below are integers and must match
    // exactly.
    EXPECT_NEAR((plat::Now() - start) * 86400, 90.0, 1e-6);
    EXPECT_EQ(drive.now(), 90 * 1000);
    EXPECT_EQ(drive.app().backend().counterNs(), 90LL * 1000 * 1000000);
}
