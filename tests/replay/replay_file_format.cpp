// The replay file: what is written is read back the same, any changed, missing or added byte is
// found, and each kind of bad file ends in one clear message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/GameReplay.h"
#include "replay/ReplayFile.h"

namespace {

using replay::Input;
using replay::Item;

Item input(Input::Kind kind, uint64_t afterMs, uint8_t window = 0)
{
    Item i;
    i.kind = Item::Kind::Input;
    i.afterMs = afterMs;
    i.input.kind = kind;
    i.input.window = window;
    i.check.fields = {1, 3, 0, 0, 0, 156, 137};
    i.check.digest = 0xBEEF;
    return i;
}

// One of every kind of item, with figures that move up and down between the checks.
replay::Recording sample()
{
    replay::Recording r;
    r.gameVersion = "1.0";
    r.groupsNearTicks = true;
    r.startDays = 46027.0 + 10.0 / 24.0;
    Item click = input(Input::Kind::MouseDown, 812, 0);
    click.input.x = 283;
    click.input.y = -573;
    r.items.push_back(click);
    Item release = input(Input::Kind::MouseUp, 0);
    release.input.x = 283;
    release.input.y = 573;
    release.check.fields[5] = -25;
    r.items.push_back(release);
    Item reseed;
    reseed.kind = Item::Kind::Reseed;
    reseed.counter = 812345678901ull;
    r.items.push_back(reseed);
    // Runs and late waits short enough for the tag, and longer ones.
    for (uint64_t n : {300, 63, 1, 64}) {
        Item ticks;
        ticks.kind = Item::Kind::Ticks;
        ticks.count = n;
        r.items.push_back(ticks);
        Item late;
        late.kind = Item::Kind::Late;
        late.lateMs = n == 300 ? 17 : n;
        r.items.push_back(late);
    }
    Item text = input(Input::Kind::Text, 5, 1);
    text.input.text = "ř";
    text.check.fields = {10, 0, 2147483647, -2147483647 - 1, 77, 590, -25};
    r.items.push_back(text);
    // Typed letters with and without their state check, after runs of ticks short enough to go
    // with them and longer, each stored in a few bytes.
    struct Typed {
        const char* letter;
        bool checked;
        uint64_t ticksBefore;
    };
    for (const Typed& t : {Typed{"d", false, 0}, Typed{"w", true, 7}, Typed{"a", false, 8}, Typed{"s", false, 1},
                           Typed{"\x7F", false, 0}, Typed{"\x01", true, 3}, Typed{"f", false, 2}}) {
        if (t.ticksBefore > 0) {
            Item ticks;
            ticks.kind = Item::Kind::Ticks;
            ticks.count = t.ticksBefore;
            r.items.push_back(ticks);
        }
        Item typed = input(Input::Kind::Text, 130);
        typed.input.text = t.letter;
        typed.checked = t.checked;
        if (!t.checked)
            typed.check = {};
        else
            typed.check.fields[5] += 40;
        r.items.push_back(typed);
    }
    Item key = input(Input::Kind::KeyDown, 1);
    key.input.key = 7;
    r.items.push_back(key);
    Item paste = input(Input::Kind::KeyDown, 2, 1);
    paste.input.key = replay::keyCode(plat::Key::Paste);
    paste.input.text = "Honza";
    r.items.push_back(paste);
    r.items.push_back(input(Input::Kind::Deactivate, 40));
    r.items.push_back(input(Input::Kind::CloseRequest, 3));
    r.items.push_back(input(Input::Kind::Quit, 0));
    r.outcome = {10, 4321, 55, 0, 77, 5, "Žofie", 0x0123456789ABCDEFull, 601234};
    return r;
}

void reseal(std::vector<uint8_t>& bytes)
{
    bytes.resize(bytes.size() - 4);
    const uint32_t c = replay::crc32(bytes);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(c >> (8 * i)));
}

std::string errorOf(const std::vector<uint8_t>& bytes)
{
    try {
        replay::decode(bytes);
    } catch (const replay::ReplayError& e) {
        return e.what();
    }
    return "(read without an error)";
}

TEST(ReplayFile, ReadsBackWhatWasWritten)
{
    const replay::Recording r = sample();
    const std::vector<uint8_t> bytes = replay::encode(r);
    EXPECT_EQ(replay::decode(bytes), r);
    EXPECT_EQ(replay::encode(replay::decode(bytes)), bytes);
}

TEST(ReplayFile, FindsEveryChangedMissingOrAddedByte)
{
    const std::vector<uint8_t> good = replay::encode(sample());
    for (size_t at = 0; at < good.size(); ++at) {
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> bad = good;
            bad[at] ^= flip;
            EXPECT_NE(errorOf(bad), "(read without an error)") << "byte " << at << " ^ " << int(flip);
        }
        EXPECT_NE(errorOf(std::vector<uint8_t>(good.begin(), good.begin() + long(at))), "(read without an error)")
            << "cut to " << at << " bytes";
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_NE(errorOf(longer), "(read without an error)");
}

// The first format, as players' old files and some golden games hold it: read as it was, and
// written again in the present one, which reads the same.
TEST(ReplayFile, ReadsVersionOneFilesAndWritesThemAnew)
{
    const char* fixtures = std::getenv("LOVEC_FIXTURES");
    ASSERT_NE(fixtures, nullptr) << "LOVEC_FIXTURES names the fixtures folder";
    for (const char* name : {"closed-mid-level.replay", "lost-in-level-1.replay", "every-kind-of-hurt.replay"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(fixtures) + "/replays/" + name, std::ios::binary);
        const std::vector<uint8_t> v1((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(v1.size(), 10u);
        ASSERT_EQ(v1[8] | v1[9] << 8, 1);
        const replay::Recording r = replay::decode(v1);
        const std::vector<uint8_t> v2 = replay::encode(r);
        EXPECT_EQ(v2[8] | v2[9] << 8, replay::kFormatVersion);
        EXPECT_EQ(replay::decode(v2), r);
        EXPECT_LT(v2.size(), v1.size());
    }
}

// A file of one item, its tag at kFirstTag, with the byte at kFirstTag + at changed and the file
// sealed again.
constexpr size_t kFirstTag = 8 + 2 + 4 + 1 + 8 + 1;  // magic, version, "1.0", flags, start, count
std::vector<uint8_t> oneItemChanged(const Item& item, size_t at, uint8_t (*change)(uint8_t))
{
    replay::Recording r = sample();
    r.items = {item};
    auto b = replay::encode(r);
    b[kFirstTag + at] = change(b[kFirstTag + at]);
    reseal(b);
    return b;
}

struct BadFile {
    const char* name;
    std::vector<uint8_t> (*make)();
    const char* message;  // a part of the one-line message
};

const BadFile kBadFiles[] = {
    {"empty", [] { return std::vector<uint8_t>(); }, "not a replay of this game"},
    {"another kind of file", [] { return std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0}; }, "not a replay of this game"},
    {"another format version",
     [] {
         auto b = replay::encode(sample());
         b[8] = 3;
         reseal(b);
         return b;
     },
     "format version 3; this game reads versions up to 2"},
    {"too large", [] { return std::vector<uint8_t>(replay::kMaxFileBytes + 1, 0); }, "too large"},
    {"a checksum that does not match",
     [] {
         auto b = replay::encode(sample());
         b[b.size() - 1] ^= 1;
         return b;
     },
     "checksum"},
    {"more items claimed than held",
     [] {
         auto b = replay::encode(sample());
         const size_t count = 8 + 2 + 4 + 1 + 8;  // magic, version, "1.0", flags, start
         b[count] = 0xFF;
         b.insert(b.begin() + long(count) + 1, {0xFF, 0xFF, 0x0F});
         reseal(b);
         return b;
     },
     "more items than it holds"},
    {"a number that never ends",
     [] {
         auto b = replay::encode(sample());
         const size_t count = 8 + 2 + 4 + 1 + 8;
         b.insert(b.begin() + long(count), 12, 0xFF);
         reseal(b);
         return b;
     },
     "too long"},
    {"an unknown item",
     [] { return oneItemChanged(sample().items[0], 0, [](uint8_t) { return uint8_t(0x22); }); },  // a re-seeding in a window
     "unknown kind"},
    {"an input of a window the game does not have",
     [] { return oneItemChanged(input(Input::Kind::Quit, 0), 0, [](uint8_t tag) { return uint8_t(tag | 0x20); }); },  // the session's end is no window's
     "unknown window"},
    {"a typed text of one byte that is no character",
     [] {
         Item typed = input(Input::Kind::Text, 0);
         typed.input.text = "z";  // no letter of the hunter's headings: stored as a text
         typed.checked = false;
         return oneItemChanged(typed, 2, [](uint8_t) { return uint8_t(0x80); });  // after the tag and the time
     },
     "typed text is malformed"},
    {"a key of unknown code",
     [] {
         replay::Recording r = sample();
         r.items.resize(1);
         r.items[0] = input(Input::Kind::KeyDown, 0);
         r.items[0].input.key = 19;
         return replay::encode(r);
     },
     "unknown code"},
};

// A file's key codes never follow the toolkit's order of keys: a file keeps its meaning when keys
// are added.
TEST(ReplayFile, KeyCodesStayWhatFilesHold)
{
    const std::pair<plat::Key, uint8_t> kCodes[] = {
        {plat::Key::Backspace, 0}, {plat::Key::Tab, 8}, {plat::Key::Other, 9}, {plat::Key::Paste, 12},
        {plat::Key::Up, 15}, {plat::Key::Down, 16}, {plat::Key::Pause, 17}, {plat::Key::Start, 18},
    };
    for (const auto& [key, code] : kCodes) {
        EXPECT_EQ(replay::keyCode(key), code);
        EXPECT_EQ(replay::keyOf(code), key);
    }
    for (int k = 0; k <= int(plat::Key::Other); ++k)
        EXPECT_EQ(replay::keyOf(replay::keyCode(plat::Key(k))), plat::Key(k)) << "every key has a code";
}

TEST(ReplayFile, RefusesBadFilesWithOneClearLine)
{
    for (const BadFile& f : kBadFiles) {
        SCOPED_TRACE(f.name);
        const std::string message = errorOf(f.make());
        EXPECT_NE(message.find(f.message), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(ReplayFile, RecordingOfAnotherGameVersionIsRefused)
{
    replay::Recording r = sample();
    EXPECT_EQ(replay::refusal(r), "");
    r.gameVersion = "0.9";
    r = replay::decode(replay::encode(r));  // read, so that the message can name the version
    EXPECT_NE(replay::refusal(r).find("recorded by lovec 0.9"), std::string::npos) << replay::refusal(r);
}

TEST(ReplayFile, FirstDifferenceOfOutcomesNamesTheField)
{
    const replay::Outcome a = sample().outcome;
    replay::Outcome b = a;
    EXPECT_EQ(replay::firstDifference(a, b), "");
    b.gold = 50;
    b.digest = 1;
    EXPECT_EQ(replay::firstDifference(a, b), "gold: 55 recorded, 50 replayed");
    b.gold = a.gold;
    EXPECT_EQ(replay::firstDifference(a, b), "final state digest: 123456789abcdef recorded, 1 replayed");
}

}
