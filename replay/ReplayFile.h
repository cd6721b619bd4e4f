#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Types.h"

// A recorded game: what the game saw, in the order it saw it, and how it ended. The byte layout is
// described in docs/replay-format.md.
namespace replay {

// A replay file that cannot be read: its text is one line that says why.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The format written; version 1 files (one state check for every input) are read as well.
constexpr uint16_t kFormatVersion = 2;
// Far beyond a whole ten-level game (a few KB); a larger file is refused before it is read.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxTextBytes = 32;   // one text input event (a character, or a few from an input method)
constexpr size_t kMaxNameBytes = 255;  // the results window's name box, stored as typed
constexpr size_t kMaxVersionBytes = 32;
// Timer waits in all: a whole game has some hundred thousand. The bound keeps a hostile file from
// holding a replay in a run of ticks for hours.
constexpr uint64_t kMaxTickWaits = 4'000'000;

// The keys as a file numbers them, code by code: the codes stay when the toolkit's keys change.
// 9 is any key the game gives no meaning.
constexpr plat::Key kKeyCodes[] = {
    plat::Key::Backspace, plat::Key::Delete, plat::Key::Left, plat::Key::Right, plat::Key::Home, plat::Key::End,
    plat::Key::Enter, plat::Key::Escape, plat::Key::Tab, plat::Key::Other, plat::Key::Copy, plat::Key::Cut,
    plat::Key::Paste, plat::Key::Undo, plat::Key::SelectAll, plat::Key::Up, plat::Key::Down, plat::Key::Pause,
    plat::Key::Start,
};
uint8_t keyCode(plat::Key key);
// The key of a code; Key::Other for a code no key has.
plat::Key keyOf(uint8_t code);
constexpr size_t kMaxClipboardBytes = 255;  // a pasted line, far longer than the name it goes into

// What the player did, as the game's loop received it. The window is the form's creation number
// (0 the game window, 1 the results window). Deactivate: the window lost its player (the focus
// left it, it was minimised, or the pad that played it went away).
struct Input {
    enum class Kind : uint8_t { Text = 1, KeyDown, MouseDown, MouseUp, CloseRequest, Quit, Deactivate };
    Kind kind = Kind::Text;
    uint8_t window = 0;
    int32_t x = 0, y = 0;   // MouseDown, MouseUp: client pixels
    uint8_t key = 0;        // KeyDown: the key's code in the file (see keyCode)
    std::string text;       // Text: UTF-8; KeyDown of the paste key: the clipboard's first line as the game read it
    bool operator==(const Input&) const = default;
};

// The state of the game as the input arrived: the figures a player sees, and a short digest of all
// the rest, so that a replay that went another way is caught at its first input.
struct Checkpoint {
    static constexpr int kFields = 7;
    static constexpr const char* kFieldNames[kFields] = {"level", "lives", "gold", "prestige", "dead squirrels", "hunter left", "hunter top"};
    std::array<int32_t, kFields> fields{};
    uint16_t digest = 0;
    bool operator==(const Checkpoint&) const = default;
};

struct Item {
    enum class Kind : uint8_t {
        Ticks,   // count waits that ended when the first timer fell due, the clock at that due time
        Late,    // one wait that ended lateMs after the first timer fell due
        Input,   // the input arrived afterMs after the previous wait ended
        Reseed,  // re-seeding read this counter value (ns)
    };
    Kind kind = Kind::Ticks;
    uint64_t count = 0;    // Ticks
    uint64_t lateMs = 0;   // Late
    uint64_t afterMs = 0;  // Input
    Input input;
    bool checked = true;  // Input: whether the state check was stored
    Checkpoint check;
    uint64_t counter = 0;  // Reseed
    bool operator==(const Item&) const = default;
};

// How the game ended: the figures, the entry the results window would store, and a digest of the
// whole final state of the game window and the random source.
struct Outcome {
    int32_t level = 0, prestige = 0, gold = 0, lives = 0, deadSquirrels = 0, arrowsOwned = 0;
    std::string name;     // the entry's name as the results window offers it
    uint64_t digest = 0;
    uint64_t endMs = 0;   // the game's clock when the results window opened
    bool operator==(const Outcome&) const = default;
};

struct Recording {
    std::string gameVersion;
    bool groupsNearTicks = false;  // whether the recording loop handled ticks due close together in one pass
    double startDays = 0.0;        // the game's date-time at its start, in days
    std::vector<Item> items;
    Outcome outcome;
    bool operator==(const Recording&) const = default;
};

std::vector<uint8_t> encode(const Recording& recording);
// Reads a whole file's bytes; anything but a well-formed recording of this format raises
// ReplayError. A recording of another game version is read: the caller decides about it.
Recording decode(std::span<const uint8_t> bytes);

// CRC-32 (the common polynomial 0xEDB88320), as the file's checksum.
uint32_t crc32(std::span<const uint8_t> bytes);

// The first field of two outcomes that differs, as "prestige: 1200 recorded, 1100 replayed"; empty
// when they are equal.
std::string firstDifference(const Outcome& recorded, const Outcome& replayed);
// The outcome as a few lines for a person.
std::string describe(const Outcome& outcome);

}
