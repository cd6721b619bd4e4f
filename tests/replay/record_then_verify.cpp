// Random whole games recorded on the headless backend play back to the same outcome and final
// state, the second game of a run as well as the first, whatever the first one's results window
// saved; a recording changed in what the game saw is caught at its first difference.
#include <gtest/gtest.h>

#include "RecordedGames.h"
#include "replay/GameReplay.h"
#include "replay/ReplayFile.h"

namespace {

class RandomGame : public ::testing::TestWithParam<int> {};

TEST_P(RandomGame, VerifiesToTheRecordedOutcome)
{
    RecordedGame game(static_cast<uint32_t>(GetParam()));
    const replay::Recording recording = game.play(2);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(recording.outcome.level, game.finalLevel());
    EXPECT_EQ(recording.outcome.prestige, game.finalPrestige());
    const replay::Verdict first = replay::verify(game.recordings().front());
    EXPECT_TRUE(first.matches) << "the first game: " << first.difference;
    // A replay that goes another way is stopped within a few inputs: every input but a typed text
    // carries a state check, and no more than four texts in a row go without one.
    int unchecked = 0;
    for (const replay::Item& item : recording.items) {
        if (item.kind != replay::Item::Kind::Input)
            continue;
        EXPECT_TRUE(item.checked || item.input.kind == replay::Input::Kind::Text);
        unchecked = item.checked ? 0 : unchecked + 1;
        EXPECT_LE(unchecked, 4);
    }

    // Through the file's bytes, as --verify reads it.
    const std::vector<uint8_t> bytes = replay::encode(recording);
    std::cout << "level " << recording.outcome.level << ", " << recording.outcome.endMs << " ms, " << recording.items.size()
              << " items, " << bytes.size() << " bytes\n";
    const replay::Recording read = replay::decode(bytes);
    ASSERT_EQ(read, recording);
    const replay::Verdict v = replay::verify(read);
    EXPECT_TRUE(v.matches) << v.difference;
    EXPECT_EQ(v.replayed, recording.outcome);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomGame, ::testing::Range(1, 13));

// Every way into and out of the pause, and a pasted name, then random play to the second game's
// end: the timers run behind the clock by the pauses, and the replay must hold them as long.
TEST(PausedGame, VerifiesToTheRecordedOutcome)
{
    RecordedGame game(1);
    plat::Headless& drive = game.drive();
    TForm1& f = game.game();
    drive.app().backend().setClipboardText("Honza\nNovák");
    drive.click(*f.SpeedButton1);
    drive.advance(1234);
    drive.typeText(f, "p");
    drive.advance(3000);
    drive.clickAt(f, 300, 300);  // a click on the meadow resumes
    drive.advance(777);
    drive.deactivate(f);
    drive.advance(2500);
    drive.pressKey(f, plat::Key::Pause);
    drive.pressKey(f, plat::Key::Up);
    drive.advance(901);
    drive.pressKey(f, plat::Key::Start);
    drive.advance(1500);
    drive.pressKey(f, plat::Key::Start);
    drive.advance(2000);
    ASSERT_FALSE(f.paused);
    ASSERT_EQ(drive.app().clock().behindNs(), INT64_C(7000) * 1000000) << "the three pauses held the timers";

    // The second game's results window offers the name the first one saved.
    const replay::Recording recording = game.play(2);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(game.recordings().size(), 2u);
    EXPECT_EQ(recording.outcome.name, "JanHonza");
    const replay::Verdict v = replay::verify(replay::decode(replay::encode(recording)));
    EXPECT_TRUE(v.matches) << v.difference;
    EXPECT_EQ(v.replayed, recording.outcome);
}

// One thing the game saw, changed: the verdict names where the replay first went another way.
struct Tamper {
    const char* name;
    void (*change)(replay::Recording&);
};

replay::Item* firstInput(replay::Recording& r, replay::Input::Kind kind, size_t skip = 0)
{
    for (replay::Item& item : r.items)
        if (item.kind == replay::Item::Kind::Input && item.input.kind == kind && skip-- == 0)
            return &item;
    return nullptr;
}

const Tamper kTampers[] = {
    {"a key typed a moment later", [](replay::Recording& r) { firstInput(r, replay::Input::Kind::Text, 5)->afterMs += 37; }},
    {"another key", [](replay::Recording& r) {
         replay::Item* i = firstInput(r, replay::Input::Kind::Text, 3);
         i->input.text = i->input.text == "f" ? "d" : "f";
     }},
    {"another re-seeding", [](replay::Recording& r) {
         for (replay::Item& item : r.items)
             if (item.kind == replay::Item::Kind::Reseed) {
                 item.counter += 1000000;
                 return;
             }
     }},
    {"a tick late", [](replay::Recording& r) {
         for (size_t i = r.items.size() / 2; i < r.items.size(); ++i)
             if (r.items[i].kind == replay::Item::Kind::Ticks) {
                 r.items[i].kind = replay::Item::Kind::Late;
                 r.items[i].lateMs = 120;
                 r.items[i].count = 0;
                 return;
             }
     }},
    {"another outcome", [](replay::Recording& r) { r.outcome.prestige += 100; }},
};

TEST(ChangedRecording, FailsWithItsFirstDifference)
{
    RecordedGame game(4);
    const replay::Recording recording = game.play();
    ASSERT_FALSE(HasFailure());
    for (const Tamper& t : kTampers) {
        SCOPED_TRACE(t.name);
        replay::Recording changed = recording;
        t.change(changed);
        ASSERT_NE(changed, recording);
        const replay::Verdict v = replay::verify(changed);
        EXPECT_FALSE(v.matches);
        EXPECT_FALSE(v.difference.empty());
        std::cout << t.name << ": " << v.difference << '\n';
    }
}

}
