#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "results/FileLayer.h"

// One entry of the results table as it lies in the file: 34 bytes without gaps, the integers
// little-endian. Only bytes, so the layout is the file's on every machine.
struct ScoreRecord {
    static constexpr int Size = 34;
    static constexpr int NameCapacity = 25;

    uint8_t nameLength = 0;                  // 0..25; more only in a damaged file
    uint8_t nameChars[NameCapacity] = {};    // code page 1250
    uint8_t prestigeBytes[4] = {};           // byte 26
    uint8_t levelBytes[4] = {};              // byte 30

    int32_t prestige() const;
    int32_t level() const;
    void setPrestige(int32_t v);
    void setLevel(int32_t v);

    // The stored name as UTF-8 text; a length above 25 shows the whole field.
    std::string name() const;
    // Stores the first 25 characters of UTF-8 text; characters the code page lacks become '?',
    // the bytes after the name zeros.
    void setName(const std::string& utf8);

    void toBytes(uint8_t out[Size]) const;
    static ScoreRecord fromBytes(const uint8_t in[Size]);
};
static_assert(sizeof(ScoreRecord) == ScoreRecord::Size);

// The results file "data.dat" in the current directory, with "novd.dat" beside it while a save
// builds the new table. File errors are raised as plat::EInOutError.
class ScoreFile {
public:
    static constexpr int ShownRows = 10;

    FileLayer* files = &posixFiles();
    std::string path = "data.dat";
    std::string tempPath = "novd.dat";

    // Reads the first records, up to ten, one by one into rec, calling onRow(1..10) after each.
    // With createMissing, a file that does not exist is created empty.
    void loadFirstRows(bool createMissing, ScoreRecord& rec, const std::function<void(int row)>& onRow);

    // Puts the entry (name, prestige, level) before the first record of strictly lower prestige,
    // or at the end of a table of fewer than ten; a table of ten or more keeps a lower one out.
    // Once the new table has replaced the old one, a stored entry's prestige and level are reset
    // to 0 and 1. Returns whether the entry was stored.
    bool save(const std::string& nameUtf8, int32_t& prestige, int32_t& level);
};
