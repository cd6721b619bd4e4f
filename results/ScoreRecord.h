#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// One entry of the results table as it lies in the file: 34 bytes without gaps, the integers
// little-endian. Only bytes, so the layout is the file's on every machine.
struct ScoreRecord {
    static constexpr int Size = 34;
    static constexpr int NameCapacity = 25;
    static constexpr int NameAt = 1, PrestigeAt = 26, LevelAt = 30;  // byte offsets in a record

    uint8_t nameLength = 0;                  // 0..25; more only in a damaged file
    uint8_t nameChars[NameCapacity] = {};    // code page 1250
    uint8_t prestigeBytes[4] = {};
    uint8_t levelBytes[4] = {};

    int32_t prestige() const;
    int32_t level() const;
    void setPrestige(int32_t v);
    void setLevel(int32_t v);

    // The stored name as UTF-8 text; a length above 25 shows the whole field.
    std::string name() const;
    // Stores the first 25 letters of UTF-8 text, a letter and its combining accent counted as one;
    // characters the code page lacks become '?', the bytes after the name zeros.
    void setName(const std::string& utf8);

    void toBytes(uint8_t out[Size]) const;
    static ScoreRecord fromBytes(const uint8_t in[Size]);
    // The prestige of a record as it lies in the file.
    static int32_t prestigeOf(const uint8_t record[Size]);
};
static_assert(sizeof(ScoreRecord) == ScoreRecord::Size);
static_assert(offsetof(ScoreRecord, nameChars) == ScoreRecord::NameAt);
static_assert(offsetof(ScoreRecord, prestigeBytes) == ScoreRecord::PrestigeAt);
static_assert(offsetof(ScoreRecord, levelBytes) == ScoreRecord::LevelAt);
