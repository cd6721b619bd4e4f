// A save that meets another copy of the game saving waits for it with the window answering: input
// is handled meanwhile, a second click stores nothing twice, and the wait ends in the entry stored
// or, after three seconds, in "File is in use." with the score kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ResultsWindowFixture.h"

namespace {

class SaveWaits : public ResultsWindow {
protected:
    void SetUp() override
    {
        ResultsWindow::SetUp();
        writeFile("data.dat", tableBytes(falling(3)));
        // The other copy's lock, from a second open file of this process.
        other = ::open("data.lock", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        ASSERT_EQ(flock(other, LOCK_EX), 0);
    }
    void TearDown() override
    {
        if (other >= 0)
            ::close(other);
    }

    // Clicks "Uložit" while the other copy saves; at 500 ms into the wait the player types and
    // clicks again, and at releaseAfterMs (-1: never) the other copy is done.
    void saveWhileTheOtherCopySaves(int64_t releaseAfterMs)
    {
        showResults([&] {
            drive.at(500, [&] {
                drive.typeText(*Form2, "X");
                typedDuringTheWait = Form2->Edit1->Text.get() == "X";  // over the name selected on showing
                drive.click(*Form2->SpeedButton1);
            });
            if (releaseAfterMs >= 0)
                drive.at(releaseAfterMs, [&] {
                    ::close(other);
                    other = -1;
                });
            const int64_t start = drive.now();
            drive.click(*Form2->SpeedButton1);
            waitedMs = drive.now() - start;
        });
    }

    int other = -1;
    bool typedDuringTheWait = false;
    int64_t waitedMs = 0;
};

TEST_F(SaveWaits, ForTheOtherCopyAndThenStoresTheEntryOnce)
{
    saveWhileTheOtherCopySaves(1000);
    EXPECT_TRUE(typedDuringTheWait);
    EXPECT_GE(waitedMs, 1000);
    EXPECT_LT(waitedMs, 1100);
    EXPECT_TRUE(drive.errorTexts().empty());
    auto t = falling(3);
    t.insert(t.begin() + 1, {"lovec", 950, 5});  // the name as it was clicked, stored once
    EXPECT_EQ(entriesOf(readFile("data.dat")), t);
    EXPECT_EQ(prestige, 0);
    EXPECT_FALSE(Form2->SpeedButton1->Enabled.get());
}

TEST_F(SaveWaits, ThreeSecondsAndThenTellsTheTableIsInUse)
{
    saveWhileTheOtherCopySaves(-1);
    EXPECT_TRUE(typedDuringTheWait);
    EXPECT_GE(waitedMs, 2900);
    EXPECT_LE(waitedMs, 3100);
    EXPECT_EQ(drive.errorTexts(), (std::vector<std::string>{"File is in use."}));
    EXPECT_EQ(readFile("data.dat"), tableBytes(falling(3)));
    EXPECT_EQ(prestige, 950);
    EXPECT_TRUE(Form2->SpeedButton1->Enabled.get());
}

}
