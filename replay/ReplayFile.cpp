/*
 * Turns a Recording into the bytes of a replay file and back. encode() writes a header, the items,
 * the outcome and a closing checksum; decode() checks size, magic, version and checksum before it
 * parses anything in between. The put functions and their get counterparts must agree byte for
 * byte on order and width. Both directions carry a running Checkpoint, since a state check is
 * stored as its difference from the last stored one, so items can only be read from the first on.
 * Version 1 items are read by a function of their own and never written. Whatever cannot be stored
 * or read ends in a ReplayError.
 */
#include "ReplayFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sstream>

namespace replay {

namespace {

// A transfer that rewrites line ends changes the 0x0D 0x0A pair or the lone 0x0A, so such a copy
// no longer matches in decode().
constexpr uint8_t kMagic[8] = {'L', 'V', 'R', 'P', 0x0D, 0x0A, 0x1A, 0x0A};
// The magic and the two version bytes, 10 in all. decode() reads the version at bytes 8 and 9, so
// those indexes have to move with the length of the magic.
constexpr size_t kHeaderBytes = sizeof kMagic + 2;
// Clicks read by getInput() may lie between -1048577 and 1048576: signedWithin() lets the negative
// side go one further than the limit.
constexpr int kMaxCoordinate = 1 << 20;

// Appends to out and checks no lengths or ranges itself; the callers do that before they write.
class Writer {
public:
    void bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void u8(uint8_t v) { out.push_back(v); }
    // Low byte first whatever the machine's own order: fixed(0x0102, 2) appends 02 01.
    void fixed(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Seven bits a byte, the lowest first, with the top bit set on each byte but the last: 300
    // becomes AC 02. Values below 128 take one byte.
    void varint(uint64_t v)
    {
        while (v >= 0x80) {
            out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. The left shift is done unsigned, and v >> 63 is all ones for a negative
    // number, which flips the other bits.
    void signedVarint(int64_t v) { varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void text(const std::string& s)
    {
        // The length has one byte, so a text may have 255 bytes at most; 256 would be written as
        // 0. encode() and putItem() hold their texts to limits within that.
        u8(static_cast<uint8_t>(s.size()));
        bytes(s.data(), s.size());
    }
    std::vector<uint8_t> out;
};

// Walks once over bytes it does not own, which must outlive it. A read either moves at_ past what
// it took or throws, so at_ never goes beyond the end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}
    // Being noreturn lets varint() end in this call without a return value; being static lets
    // helpers that have no Reader, such as positive(), use it.
    [[noreturn]] static void damaged(const std::string& what) { throw ReplayError("the replay is damaged: " + what); }
    bool atEnd() const { return at_ == in_.size(); }
    uint8_t u8()
    {
        if (at_ >= in_.size())
            damaged("it ends too soon");
        return in_[at_++];
    }
    uint64_t fixed(int n)
    {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(u8()) << (8 * i);
        return v;
    }
    uint64_t varint()
    {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = u8();
            // The tenth byte has room for bit 63 alone. Anything above 1 would lose bits or ask
            // for an eleventh byte, so it leaves the loop and is refused; 0 or 1 has no top bit
            // and returns below.
            if (shift == 63 && b > 1)
                break;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        damaged("a number is too long");
    }
    // A count or duration that fits the game's 32-bit arithmetic.
    uint64_t small(const char* what)
    {
        const uint64_t v = varint();
        if (v > 0x7FFFFFFF)
            damaged(std::string(what) + " is out of range");
        return v;
    }
    // Accepts -limit - 1 to limit, the shape of a two's complement range: with INT32_MAX it is
    // exactly the range of int32_t, so the cast in signed32() loses nothing.
    int64_t signedWithin(const char* what, int64_t limit)
    {
        const uint64_t z = varint();
        // Undoes signedVarint(): z = 3 gives 1 ^ -1 = -2, z = 4 gives 2 ^ 0 = 2.
        const int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
        if (v > limit || v < -limit - 1)
            damaged(std::string(what) + " is out of range");
        return v;
    }
    int32_t signed32(const char* what, int32_t limit = INT32_MAX) { return static_cast<int32_t>(signedWithin(what, limit)); }
    std::string text(size_t limit, const char* what)
    {
        const size_t n = u8();
        if (n > limit)
            damaged(std::string(what) + " is too long");
        // Compared as bytes left, which cannot wrap because at_ is never beyond the size. It has
        // to come before the string is built from the raw pointer.
        if (in_.size() - at_ < n)
            damaged("it ends too soon");
        std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
        return s;
    }

private:
    std::span<const uint8_t> in_;
    size_t at_ = 0;
};

// Stores a mask with bit i set for each field that changed, then only those changes, then the
// digest in full. If only gold (field 2) goes from 50 to 65, that is 04, 1E (15 folded to 30) and
// two digest bytes.
void putCheckpoint(Writer& w, const Checkpoint& c, Checkpoint& previous)
{
    uint8_t mask = 0;
    for (int i = 0; i < Checkpoint::kFields; ++i)
        if (c.fields[i] != previous.fields[i])
            mask |= static_cast<uint8_t>(1 << i);
    w.u8(mask);
    // The subtraction is done in 64 bits, as two int32_t values can lie up to 4294967295 apart.
    for (int i = 0; i < Checkpoint::kFields; ++i)
        if (mask & (1 << i))
            w.signedVarint(static_cast<int64_t>(c.fields[i]) - previous.fields[i]);
    w.fixed(c.digest, 2);
    // The next check is measured from this one; getCheckpoint() does the same, or every later
    // value would come out shifted.
    previous = c;
}

// The reverse of putCheckpoint(): fields whose mask bit is clear keep their value from previous.
Checkpoint getCheckpoint(Reader& r, Checkpoint& previous)
{
    Checkpoint c = previous;
    const uint8_t mask = r.u8();
    // Seven fields use bits 0 to 6, so a set bit 7 belongs to no field.
    if (mask >> Checkpoint::kFields)
        Reader::damaged("a state check is malformed");
    for (int i = 0; i < Checkpoint::kFields; ++i) {
        if (!(mask & (1 << i)))
            continue;
        // The limit is the widest gap between two int32_t values. The sum still needs its own
        // check: a gap that is allowed in itself can lead out of the range from where previous
        // stands.
        const int64_t v = static_cast<int64_t>(previous.fields[i]) + r.signedWithin("a state change", INT64_C(0xFFFFFFFF));
        if (v > INT32_MAX || v < INT32_MIN)
            Reader::damaged("a state value is out of range");
        c.fields[i] = static_cast<int32_t>(v);
    }
    c.digest = static_cast<uint16_t>(r.fixed(2));
    previous = c;
    return c;
}

// A typed text of one character of 7 bits (nearly every key a game's player types) is stored
// without its length; the tag says so.
bool shortText(const Input& in)
{
    // The two range tests together hold whether plain char is signed or not. A zero byte goes the
    // long way, with its length, because getInput() refuses it in the short form.
    return in.kind == Input::Kind::Text && in.text.size() == 1 && in.text[0] > 0 && static_cast<unsigned char>(in.text[0]) < 0x80;
}

// Writes only what the tag does not hold: kind, window and the short-text flag are already in the
// byte putItem() wrote.
void putInput(Writer& w, const Input& in)
{
    switch (in.kind) {
    case Input::Kind::Text:
        if (shortText(in))
            w.u8(static_cast<uint8_t>(in.text[0]));
        else
            w.text(in.text);
        break;
    case Input::Kind::KeyDown:
        w.u8(in.key);
        // Only the paste key carries a text. The reader decides by the same test on the key code
        // whether one follows, so the two must change together.
        if (keyOf(in.key) == plat::Key::Paste)
            w.text(in.text);
        break;
    case Input::Kind::MouseDown:
    case Input::Kind::MouseUp:
        w.signedVarint(in.x);
        w.signedVarint(in.y);
        break;
    case Input::Kind::CloseRequest:
    case Input::Kind::Quit:
    case Input::Kind::Deactivate:
        break;
    }
}

// Serves both formats. Version 1 passes a whole byte as window and up to 31 as kind, so the checks
// here cover more than version 2's narrow bit fields can hold.
Input getInput(Reader& r, uint8_t kind, uint8_t window, bool shortText)
{
    if (kind < uint8_t(Input::Kind::Text) || kind > uint8_t(Input::Kind::Deactivate))
        Reader::damaged("an input of unknown kind");
    // The flag means something for typed text alone; on another kind the tag is refused rather
    // than the bit ignored.
    if (shortText && kind != uint8_t(Input::Kind::Text))
        Reader::damaged("an input of unknown kind");
    // The game has two windows.
    if (window > 1 || (window == 1 && kind == uint8_t(Input::Kind::Quit)))
        Reader::damaged("an input of an unknown window");
    Input in;
    in.kind = static_cast<Input::Kind>(kind);
    in.window = window;
    switch (in.kind) {
    case Input::Kind::Text:
        if (shortText) {
            const uint8_t c = r.u8();
            if (c == 0 || c >= 0x80)
                Reader::damaged("a typed text is malformed");
            in.text = std::string(1, static_cast<char>(c));
            break;
        }
        in.text = r.text(kMaxTextBytes, "a typed text");
        if (in.text.empty())
            Reader::damaged("a typed text is empty");
        break;
    case Input::Kind::KeyDown:
        in.key = r.u8();
        // Checked before keyOf(), which would quietly turn a code beyond the table into
        // Key::Other.
        if (in.key >= std::size(kKeyCodes))
            Reader::damaged("a key of unknown code");
        if (keyOf(in.key) == plat::Key::Paste)
            in.text = r.text(kMaxClipboardBytes, "a pasted line");
        break;
    case Input::Kind::MouseDown:
    case Input::Kind::MouseUp:
        in.x = r.signed32("a click's place", kMaxCoordinate);
        in.y = r.signed32("a click's place", kMaxCoordinate);
        break;
    case Input::Kind::CloseRequest:
    case Input::Kind::Quit:
    case Input::Kind::Deactivate:
        break;
    }
    return in;
}

// The tag's low 2 bits: the item's kind.
// - a run of on-time waits, or a late wait: its number in bits 2 to 7 when it is below 64, else 0
//   there and a varint follows;
// - an input: its kind in bits 2 to 4 (0: a re-seeding, a varint follows), its window in bit 5,
//   whether a state check follows in bit 6, a typed text of one 7-bit byte in bit 7;
// - a letter of the hunter's headings typed into the game window: the letter in bits 2 and 3,
//   whether a state check follows in bit 4, the on-time waits just before it (0 to 7) in bits 5 to 7.
constexpr uint8_t kTicks = 0, kLate = 1, kInput = 2, kLetter = 3;
constexpr uint8_t kChecked = 0x40, kShortText = 0x80;
// Bits 2 to 7 of a tag hold six bits, so 1 to 63 fit there; 0 means that a varint follows.
constexpr uint64_t kInlineLimit = 64;
// The largest number that fits the three bits above kLetterChecked.
constexpr uint64_t kMaxTicksBeforeLetter = 7;
// The letters of the hunter's headings: most of a game's input is these.
constexpr char kLetters[] = {'w', 'a', 's', 'd'};
constexpr uint8_t kLetterChecked = 0x10;

// Gives the letter's place in kLetters, or -1 when the item cannot take the letter form. That form
// has no bits for a window or an input kind, so only text typed into window 0 qualifies.
int letterIndex(const Item& item)
{
    const Input& in = item.input;
    if (item.kind != Item::Kind::Input || in.kind != Input::Kind::Text || in.window != 0 || in.text.size() != 1)
        return -1;
    const auto at = std::find(std::begin(kLetters), std::end(kLetters), in.text[0]);
    return at == std::end(kLetters) ? -1 : static_cast<int>(at - std::begin(kLetters));
}

// Five ticks are the single byte 14 (5 << 2); 64 ticks are 00 followed by the varint 40. n must be
// at least 1: zero would leave a tag that announces a varint with none behind it.
void putSmall(Writer& w, uint8_t kind, uint64_t n)
{
    if (n < kInlineLimit) {
        w.u8(static_cast<uint8_t>(kind | n << 2));
        return;
    }
    w.u8(kind);
    w.varint(n);
}

// A run of ticks or a late wait holds one at least.
uint64_t positive(uint64_t n, const char* what)
{
    if (n == 0)
        Reader::damaged(std::string(what) + " is empty");
    return n;
}

// A number inside the tag is never zero, but one in a varint can be, so positive() looks at the
// result of both ways.
uint64_t getSmall(Reader& r, uint8_t tag, const char* what) { return positive((tag >> 2) ? uint64_t(tag >> 2) : r.small(what), what); }

Item ticks(uint64_t count)
{
    Item item;
    item.kind = Item::Kind::Ticks;
    item.count = count;
    return item;
}

// Writes the items from at on, as many as one stored item holds; returns the next.
size_t putItem(Writer& w, const std::vector<Item>& items, size_t at, Checkpoint& previous)
{
    const Item& item = items[at];
    auto putLetter = [&](const Item& letter, uint64_t ticksBefore) {
        // For an 's' (index 2) with a state check after 3 on-time waits: 3 | 2 << 2 | 0x10 | 3 <<
        // 5 = 0x7B.
        w.u8(static_cast<uint8_t>(kLetter | letterIndex(letter) << 2 | (letter.checked ? kLetterChecked : 0) | ticksBefore << 5));
        w.varint(letter.afterMs);
        if (letter.checked)
            putCheckpoint(w, letter.check, previous);
    };
    // A run of up to 7 ticks goes into the tag of the letter right after it, and both items are
    // used up. A run of 8 or more becomes an item of its own, and the letter then follows with 0
    // ticks before it.
    if (item.kind == Item::Kind::Ticks && item.count <= kMaxTicksBeforeLetter && at + 1 < items.size() && letterIndex(items[at + 1]) >= 0) {
        putLetter(items[at + 1], item.count);
        return at + 2;
    }
    switch (item.kind) {
    case Item::Kind::Ticks:
        putSmall(w, kTicks, item.count);
        break;
    case Item::Kind::Late:
        putSmall(w, kLate, item.lateMs);
        break;
    case Item::Kind::Input: {
        const Input& in = item.input;
        if (letterIndex(item) >= 0) {
            putLetter(item, 0);
            break;
        }
        // These limits are the ones getInput() applies, so that a text which could not be read
        // back is refused while writing.
        if (in.kind == Input::Kind::Text && (in.text.empty() || in.text.size() > kMaxTextBytes))
            throw ReplayError("a typed text cannot be stored");
        if (in.kind == Input::Kind::KeyDown && in.text.size() > kMaxClipboardBytes)
            throw ReplayError("a pasted line cannot be stored");
        // The tag gives the window one bit; a larger number would spill into the state check's
        // bit.
        if (in.window > 1)
            throw ReplayError("an input of a third window cannot be stored");
        w.u8(static_cast<uint8_t>(kInput | uint8_t(in.kind) << 2 | in.window << 5 | (item.checked ? kChecked : 0) |
                                  (shortText(in) ? kShortText : 0)));
        w.varint(item.afterMs);
        putInput(w, in);
        if (item.checked)
            putCheckpoint(w, item.check, previous);
        break;
    }
    case Item::Kind::Reseed:
        // Input kinds start at 1, so the bare tag with kind 0 is free to mean a re-seeding.
        w.u8(kInput);
        w.varint(item.counter);
        break;
    }
    return at + 1;
}

// Reads one stored item, which may hold two of the recording's.
void getItem(Reader& r, Checkpoint& previous, std::vector<Item>& out)
{
    const uint8_t tag = r.u8();
    Item item;
    switch (tag & 3) {
    case kTicks:
        item.kind = Item::Kind::Ticks;
        item.count = getSmall(r, tag, "a run of ticks");
        break;
    case kLate:
        item.kind = Item::Kind::Late;
        item.lateMs = getSmall(r, tag, "a late tick");
        break;
    case kInput:
        if ((tag >> 2 & 7) == 0) {
            // A re-seeding has no window and no flags: its tag must be kInput alone.
            if (tag != kInput)
                Reader::damaged("an item of unknown kind");
            item.kind = Item::Kind::Reseed;
            item.counter = r.varint();
            break;
        }
        item.kind = Item::Kind::Input;
        item.afterMs = r.small("an input's time");
        item.input = getInput(r, (tag >> 2) & 7, (tag >> 5) & 1, tag & kShortText);
        item.checked = tag & kChecked;
        // An input without a check leaves previous alone, as in putItem(), so the next difference
        // is taken from the last check that was stored.
        if (item.checked)
            item.check = getCheckpoint(r, previous);
        break;
    case kLetter:
        // The waits came before the letter, so they are added first; zero means there was no run,
        // and no empty item is made.
        if (tag >> 5)
            out.push_back(ticks(tag >> 5));
        item.kind = Item::Kind::Input;
        item.afterMs = r.small("an input's time");
        // Kind and window keep the defaults of Input, Text and window 0, which is what
        // letterIndex() demanded when writing.
        item.input.text = std::string(1, kLetters[tag >> 2 & 3]);
        item.checked = tag & kLetterChecked;
        if (item.checked)
            item.check = getCheckpoint(r, previous);
        break;
    }
    out.push_back(std::move(item));
}

// The first format: a tag of 3 bits of kind (and an input's kind above them), a window byte, and a
// state check for every input.
Item getItemV1(Reader& r, Checkpoint& previous)
{
    const uint8_t tag = r.u8();
    Item item;
    // Only inputs use the bits above the low three; on the other kinds they must be clear.
    if ((tag & 7) != 2 && (tag >> 3))
        Reader::damaged("an item of unknown kind");
    switch (tag & 7) {
    case 0:
        item.kind = Item::Kind::Ticks;
        item.count = positive(r.small("a run of ticks"), "a run of ticks");
        break;
    case 1:
        item.kind = Item::Kind::Late;
        item.lateMs = positive(r.small("a late tick"), "a late tick");
        break;
    case 2: {
        item.kind = Item::Kind::Input;
        item.afterMs = r.small("an input's time");
        const uint8_t window = r.u8();
        item.input = getInput(r, tag >> 3, window, false);
        // Each version 1 input has its check, so item.checked keeps its default of true.
        item.check = getCheckpoint(r, previous);
        break;
    }
    case 3:
        item.kind = Item::Kind::Reseed;
        item.counter = r.varint();
        break;
    default:
        Reader::damaged("an item of unknown kind");
    }
    return item;
}

// The outcome's figures, in file order.
auto figures(Outcome& o) { return std::array<int32_t*, 6>{&o.level, &o.prestige, &o.gold, &o.lives, &o.deadSquirrels, &o.arrowsOwned}; }
// Same order as the pointers in figures(): firstDifference() pairs the two by index.
constexpr const char* kFigureNames[6] = {"level", "prestige", "gold", "lives", "dead squirrels", "arrows owned"};

}

uint8_t keyCode(plat::Key key)
{
    const auto at = std::find(std::begin(kKeyCodes), std::end(kKeyCodes), key);
    // A key missing from the table takes the code of Key::Other. That key is in the table, so the
    // call to itself goes one level deep; without the entry it would not end.
    return static_cast<uint8_t>(at == std::end(kKeyCodes) ? keyCode(plat::Key::Other) : at - std::begin(kKeyCodes));
}

plat::Key keyOf(uint8_t code) { return code < std::size(kKeyCodes) ? kKeyCodes[code] : plat::Key::Other; }

// Works a byte at a time from a table built on the first call. Starting from all ones and
// inverting at the end gives the usual CRC-32: "123456789" yields 0xCBF43926, and no bytes yield
// 0.
uint32_t crc32(std::span<const uint8_t> bytes)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> encode(const Recording& rec)
{
    // Writer::text() would cut the length to one byte, and decode() refuses anything longer than
    // these limits.
    if (rec.gameVersion.size() > kMaxVersionBytes || rec.outcome.name.size() > kMaxNameBytes)
        throw ReplayError("the recording's version or name is too long to store");
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.fixed(kFormatVersion, 2);
    w.text(rec.gameVersion);
    w.u8(rec.groupsNearTicks ? 1 : 0);
    w.fixed(std::bit_cast<uint64_t>(rec.startDays), 8);
    // The number of stored items stands before them but is known only after merging: 5 ticks and a
    // 'w' are two items of the recording and one stored. They are therefore written apart and
    // appended once the count is out.
    Writer items;
    Checkpoint previous;
    uint64_t stored = 0;
    for (size_t at = 0; at < rec.items.size(); ++stored)
        at = putItem(items, rec.items, at, previous);
    w.varint(stored);
    w.out.insert(w.out.end(), items.out.begin(), items.out.end());
    // figures() hands out pointers that can be written through, so it needs a copy of the const
    // outcome.
    Outcome o = rec.outcome;
    for (int32_t* f : figures(o))
        w.signedVarint(*f);
    w.varint(o.endMs);
    w.text(o.name);
    w.fixed(o.digest, 8);
    // Covers every byte so far, the magic included, and so has to be written last.
    w.fixed(crc32(w.out), 4);
    return w.out;
}

Recording decode(std::span<const uint8_t> bytes)
{
    if (bytes.size() > kMaxFileBytes)
        throw ReplayError("the file is too large to be a replay");
    // The size is tested first, so that neither memcmp nor the two version bytes reach past the
    // end.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw ReplayError("the file is not a replay of this game");
    // Looked at before the checksum, so that a file of a later format is reported by its version
    // and not as damaged.
    const unsigned version = bytes[8] | unsigned(bytes[9]) << 8;
    if (version < 1 || version > kFormatVersion)
        throw ReplayError("the replay has format version " + std::to_string(version) + "; this game reads versions up to " +
                          std::to_string(kFormatVersion));
    // Makes sure the last four bytes are a checksum and not part of the header.
    if (bytes.size() < kHeaderBytes + 4)
        Reader::damaged("it ends too soon");
    const auto body = bytes.first(bytes.size() - 4);
    const auto tail = bytes.last(4);
    const uint32_t stored = tail[0] | uint32_t(tail[1]) << 8 | uint32_t(tail[2]) << 16 | uint32_t(tail[3]) << 24;
    if (crc32(body) != stored)
        Reader::damaged("its checksum does not match");

    Reader r(body.subspan(kHeaderBytes));
    Recording rec;
    rec.gameVersion = r.text(kMaxVersionBytes, "the game version");
    const uint8_t flags = r.u8();
    // Only bit 0 has a meaning; a file with other bits set is refused instead of half understood.
    if (flags > 1)
        Reader::damaged("unknown flags");
    rec.groupsNearTicks = flags & 1;
    rec.startDays = std::bit_cast<double>(r.fixed(8));
    // Written as a negated pair because every comparison with NaN is false, so NaN is refused too.
    if (!(rec.startDays >= 0.0 && rec.startDays < 2958466.0))  // up to the year 9999, and no NaN
        Reader::damaged("the start date is out of range");
    const uint64_t count = r.varint();
    // Each item takes a byte at least: a count beyond the file's size is a lie, not a reason to
    // reserve memory.
    if (count > body.size())
        Reader::damaged("it claims more items than it holds");
    // A stored item is one of the recording's or two: the room is taken at once (only what is used
    // is touched), not grown by copies of a growing list.
    rec.items.reserve(version == 1 ? count : 2 * count);
    // Starts from zeros as in encode(), so the first stored check holds its values as differences
    // from 0.
    Checkpoint previous;
    uint64_t tickWaits = 0;
    for (uint64_t i = 0; i < count; ++i) {
        // One stored item may add two to the list; first marks where the new ones begin.
        const size_t first = rec.items.size();
        if (version == 1)
            rec.items.push_back(getItemV1(r, previous));
        else
            getItem(r, previous, rec.items);
        for (size_t k = first; k < rec.items.size(); ++k) {
            const Item& item = rec.items[k];
            tickWaits += item.kind == Item::Kind::Ticks ? item.count : item.kind == Item::Kind::Late ? 1 : 0;
        }
        // Tested after each item. One item adds at most 0x7FFFFFFF waits, so the 64-bit sum is
        // stopped long before it could wrap.
        if (tickWaits > kMaxTickWaits)
            Reader::damaged("it holds more timer ticks than a game has");
    }
    for (int32_t* f : figures(rec.outcome))
        *f = r.signed32("an outcome figure");
    rec.outcome.endMs = r.small("the game's length");
    rec.outcome.name = r.text(kMaxNameBytes, "the name");
    rec.outcome.digest = r.fixed(8);
    // The outcome must end exactly where the checksum begins.
    if (!r.atEnd())
        Reader::damaged("bytes follow the outcome");
    return rec;
}

// Compares the figures first, then name and length, and the digest last: it shows that something
// differs but not what.
std::string firstDifference(const Outcome& recorded, const Outcome& replayed)
{
    // Copies, because figures() needs outcomes it may point into; the pointers in fa and fb are
    // good only as long as a and b live.
    Outcome a = recorded, b = replayed;
    const auto fa = figures(a), fb = figures(b);
    std::ostringstream s;
    for (size_t i = 0; i < fa.size(); ++i)
        if (*fa[i] != *fb[i]) {
            s << kFigureNames[i] << ": " << *fa[i] << " recorded, " << *fb[i] << " replayed";
            return s.str();
        }
    if (a.name != b.name)
        return "name: \"" + a.name + "\" recorded, \"" + b.name + "\" replayed";
    if (a.endMs != b.endMs) {
        s << "end of the game: at " << a.endMs << " ms recorded, at " << b.endMs << " ms replayed";
        return s.str();
    }
    if (a.digest != b.digest) {
        s << std::hex << "final state digest: " << a.digest << " recorded, " << b.digest << " replayed";
        return s.str();
    }
    return {};
}

std::string describe(const Outcome& o)
{
    std::ostringstream s;
    // std::hex stays in force for every later integer of the stream, so the digest is put last; a
    // figure added after it would come out in hexadecimal.
    s << "levels: " << o.level << "\nprestige: " << o.prestige << "\ngold: " << o.gold << "\nlives: " << o.lives
      << "\ndead squirrels: " << o.deadSquirrels << "\narrows owned: " << o.arrowsOwned << "\nentry: \"" << o.name << "\", prestige "
      << o.prestige << ", level " << o.level << "\nlength: " << o.endMs << " ms\ndigest: " << std::hex << o.digest << '\n';
    return s.str();
}

}
