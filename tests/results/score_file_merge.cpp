// Where a save puts the entry, what it keeps of the old table, and what a load hands over.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ScoreTestSupport.h"
#include "platform/Errors.h"

namespace {

// Collects what a load hands over. loadFirstRows refills the one record for each row, so the
// callback copies the fields out before it returns. Row numbers count from 1, hence the check
// against the size before the push. With createMissing false a missing file ends in EInOutError,
// not in an empty vector.
std::vector<Entry> load(ScoreFile& file, bool createMissing = true)
{
    std::vector<Entry> rows;
    ScoreRecord rec;
    file.loadFirstRows(createMissing, rec, [&](int row) {
        EXPECT_EQ(row, static_cast<int>(rows.size()) + 1);
        rows.push_back({rec.name(), rec.prestige(), rec.level()});
    });
    return rows;
}

// Builds an expected table: t is taken by value, so the caller's table stays as it was. The index
// counts from 0 and may equal the size, which appends; anything larger is undefined.
std::vector<Entry> with(std::vector<Entry> t, size_t at, Entry e)
{
    t.insert(t.begin() + static_cast<long>(at), e);
    return t;
}

struct MergeCase {
    const char* what;
    std::vector<Entry> before;
    Entry entry;
    std::vector<Entry> after;  // the whole file afterwards
    bool stored;
};

// GoogleTest finds this by argument lookup and prints the label; without it a failing case would
// be shown as a dump of the struct's raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.what; }

class Merge : public InTempDir, public ::testing::WithParamInterface<MergeCase> {};

// Must stand before mergeCases, which copies it while being initialized. Its 50 lies below the
// last row of falling(10), which has 100.
const Entry lowest{"new", 50, 7};
// The entry goes behind every row whose prestige is at least its own, and is dropped only if that
// puts it at the end of a table of ten or more. Rows fall by 100: in the big table row 4095 (from
// 0) has 590500 and row 4096 has 590400, so 590450 lands at 4096. Row 8192 has 180800, so an equal
// entry lands at 8193.
const MergeCase mergeCases[] = {
    {"empty table takes the entry", {}, lowest, {lowest}, true},
    {"highest goes first", falling(3), {"new", 5000, 4}, with(falling(3), 0, {"new", 5000, 4}), true},
    {"nine and a lower one: it becomes the tenth", falling(9), lowest, with(falling(9), 9, lowest), true},
    {"ten and a lower one: dropped", falling(10), lowest, falling(10), false},
    {"ten and one equal to the last: dropped", falling(10), {"new", 100, 3}, falling(10), false},
    {"ten and one above the last: eleven", falling(10), {"new", 150, 3}, with(falling(10), 9, {"new", 150, 3}), true},
    {"equal prestige goes after the older entry", falling(3), {"new", 900, 2}, with(falling(3), 2, {"new", 900, 2}),
     true},
    {"twelve and one between the 4th and 5th: thirteen", falling(12), {"new", 650, 6},
     with(falling(12), 4, {"new", 650, 6}), true},
    {"twelve and one lower than all: dropped", falling(12), {"new", -500, 1}, falling(12), false},
    {"negative prestige on a short table is appended", falling(2), {"new", -1, 1},
     with(falling(2), 2, {"new", -1, 1}), true},
    // The save copies a big table in blocks of 4096 records: entries at a block's edges.
    {"big table, entry first in the second block", falling(9000, 1000000), {"new", 590450, 2},
     with(falling(9000, 1000000), 4096, {"new", 590450, 2}), true},
    {"big table, entry last in the first block", falling(9000, 1000000), {"new", 590550, 2},
     with(falling(9000, 1000000), 4095, {"new", 590550, 2}), true},
    {"big table, equal to the first of the third block", falling(9000, 1000000), {"new", 180800, 2},
     with(falling(9000, 1000000), 8193, {"new", 180800, 2}), true},
    {"big table, lower than all: dropped", falling(9000, 1000000), {"new", -1000000, 2}, falling(9000, 1000000),
     false},
};

TEST_P(Merge, SavePutsTheEntryInPrestigeOrder)
{
    const MergeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    writeFile("data.dat", tableBytes(c.before));

    ScoreFile file;
    const ScoreFile::Saved saved = file.save(c.entry.name, c.entry.prestige, c.entry.level);
    EXPECT_EQ(saved.stored, c.stored);
    EXPECT_FALSE(saved.lateError);

    // Compares the whole file, since a load shows ten rows at most and would miss damage further
    // down.
    EXPECT_EQ(readFile("data.dat"), tableBytes(c.after));
    EXPECT_FALSE(exists("novd.dat"));
    // The cap keeps the end iterator valid for tables shorter than ten rows.
    std::vector<Entry> firstTen(c.after.begin(), c.after.begin() + static_cast<long>(std::min<size_t>(10, c.after.size())));
    EXPECT_EQ(load(file, false), firstTen);
}

INSTANTIATE_TEST_SUITE_P(Tables, Merge, ::testing::ValuesIn(mergeCases));

using ScoreFileLoad = InTempDir;

TEST_F(ScoreFileLoad, MissingFileIsCreatedEmptyAndTakesTheFirstEntry)
{
    ScoreFile file;
    EXPECT_TRUE(load(file).empty());
    ASSERT_TRUE(exists("data.dat"));
    // An empty table is a file of zero bytes: the format has no header.
    EXPECT_TRUE(readFile("data.dat").empty());

    file.save("lovec", 300, 4);
    EXPECT_EQ(entriesOf(readFile("data.dat")), (std::vector<Entry>{{"lovec", 300, 4}}));
}

TEST_F(ScoreFileLoad, WithoutTheFallbackAMissingFileIsNotFoundAndNotCreated)
{
    ScoreFile file;
    try {
        load(file, false);
        // Reached only if the load did not throw. The catch is written out because the error code
        // is checked too.
        FAIL() << "no error";
    } catch (const plat::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 2);
    }
    EXPECT_FALSE(exists("data.dat"));
}

TEST_F(ScoreFileLoad, HandsOverAtMostTenRowsInFileOrder)
{
    writeFile("data.dat", tableBytes(falling(14)));
    ScoreFile file;
    auto first = falling(14);
    first.resize(10);
    EXPECT_EQ(load(file), first);
    // Loading must not trim the file: the four rows beyond the tenth stay stored.
    EXPECT_EQ(readFile("data.dat"), tableBytes(falling(14)));
}

TEST_F(ScoreFileLoad, TrailingBytesAreNeverShownAndTheNextSaveDropsThem)
{
    Bytes bytes = tableBytes(falling(3));
    // Eleven bytes, too few for a 34-byte record, though the leading 9 could pass for a name's
    // length. The file has 113 bytes, three whole records and this rest; the new record must start
    // at 102, where the rest began.
    Bytes tail = {9, 'x', 'y', 'z', 1, 2, 3, 4, 5, 6, 7};
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    writeFile("data.dat", bytes);

    ScoreFile file;
    EXPECT_EQ(load(file), falling(3));

    file.save("z", 10, 2);
    EXPECT_EQ(readFile("data.dat"), tableBytes(with(falling(3), 3, {"z", 10, 2})));
}

TEST_F(ScoreFileLoad, CopiedRecordsKeepAllTheirBytes)
{
    // Bytes after a name are copied as they are; a fresh entry's are zeros.
    Bytes old = tableBytes(falling(2));
    // Skips the length byte and two name bytes and stops before the prestige at 26, so bytes 3 to
    // 25 become 0xA3 to 0xB9.
    for (size_t i = 1 + 2; i < 26; ++i)
        old[i] = static_cast<uint8_t>(0xA0 + i);
    // 200 is more than the 25 bytes of the name field; the save must copy it unchanged, not
    // correct it.
    old[34] = 200;  // damaged length byte of the second record
    writeFile("data.dat", old);

    // Prestige 1 is below both old rows, so the entry is appended and the old 68 bytes must remain
    // the file's beginning.
    ScoreFile().save("ab", 1, 1);
    Bytes now = readFile("data.dat");
    ASSERT_EQ(now.size(), 3u * 34);
    EXPECT_EQ(Bytes(now.begin(), now.begin() + 68), old);
    EXPECT_EQ(Bytes(now.begin() + 68, now.end()), recordBytes({"ab", 1, 1}));
}

TEST(ScoreRecordLayout, IntegersLieLittleEndianAtBytes26And30)
{
    struct Case {
        int32_t prestige, level;
        Bytes at26, at30;
    };
    const Case cases[] = {
        {0x01020304, 0x0A0B0C0D, {4, 3, 2, 1}, {0x0D, 0x0C, 0x0B, 0x0A}},
        {-2, 10, {0xFE, 0xFF, 0xFF, 0xFF}, {10, 0, 0, 0}},
        {INT32_MIN, INT32_MAX, {0, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        ScoreRecord r;
        r.setName("ab");
        r.setPrestige(c.prestige);
        r.setLevel(c.level);
        uint8_t b[ScoreRecord::Size];
        r.toBytes(b);
        EXPECT_EQ(b[0], 2);
        EXPECT_EQ(b[1], 'a');
        EXPECT_EQ(b[2], 'b');
        // The name field has 25 bytes from offset 1; "ab" takes two, and the other 23 must be
        // zero.
        EXPECT_EQ(Bytes(b + 3, b + 26), Bytes(23, 0));
        EXPECT_EQ(Bytes(b + 26, b + 30), c.at26);
        EXPECT_EQ(Bytes(b + 30, b + 34), c.at30);

        ScoreRecord back = ScoreRecord::fromBytes(b);
        EXPECT_EQ(back.prestige(), c.prestige);
        EXPECT_EQ(back.level(), c.level);
        EXPECT_EQ(back.name(), "ab");
    }
}

}

namespace {

using OldTable = InTempDir;

// A table as the old program left it: names in code page 1250, leftovers after the names.
TEST_F(OldTable, ReadsBackTheSameAndKeepsItsBytesThroughASave)
{
    const char* fixtures = std::getenv("LOVEC_FIXTURES");
    // Stops here when the variable is unset, as a std::string cannot be built from null.
    ASSERT_NE(fixtures, nullptr);
    const Bytes old = readFile(std::string(fixtures) + "/results/cp1250_table.dat");
    ASSERT_EQ(old.size(), 4u * 34);
    writeFile("data.dat", old);

    ScoreFile file;
    const std::vector<Entry> shown = {{"Čeněk Šťastný", 2300, 7}, {"Žofie", 1200, 4}, {"lovec", 100, 1}, {"", 0, 1}};
    EXPECT_EQ(load(file), shown);

    // 150 falls between 1200 and 100, so the entry becomes the third record, at byte 68.
    ASSERT_TRUE(file.save("Žofie", 150, 2).stored);
    Bytes now = readFile("data.dat");
    ASSERT_EQ(now.size(), 5u * 34);
    EXPECT_EQ(Bytes(now.begin(), now.begin() + 68), Bytes(old.begin(), old.begin() + 68));
    // The expected name is given in stored form, where Ž is the single byte 0x8E, while save took
    // it as UTF-8.
    EXPECT_EQ(Bytes(now.begin() + 68, now.begin() + 102), recordBytes({"\x8E" "ofie", 150, 2}));
    // The last two old records move back by 34 bytes, with the leftovers after their names intact.
    EXPECT_EQ(Bytes(now.begin() + 102, now.end()), Bytes(old.begin() + 68, old.end()));
}

}
