#include "TabularTexts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace plat {

namespace {

// A layout is asked for this many times (a text's measure and its draw each ask) before its slots
// are made: most texts of digits (a score) change a few times a game, a clock ten times a second.
constexpr int kMadeAfter = 16;
constexpr size_t kMostLayouts = 64;
constexpr size_t kFewSlots = 2;
constexpr char kSlot = 'D';      // a digit's place in a layout
constexpr char kNeutral = '_';   // a slot left blank, in a string of a layout's digits
// U+2007, a space as wide as a digit: a slot left blank keeps its width.
constexpr const char* kFigureSpace = "\xE2\x80\x87";

bool separator(char c) { return c == ':' || c == '.' || c == ',' || c == '-' || c == '+' || c == '/' || c == ' '; }

// The text with each slot of the layout given its digit from digits, or a figure space.
std::string spelled(const std::string& pattern, const std::string& digits)
{
    std::string text;
    size_t k = 0;
    for (char c : pattern) {
        if (c != kSlot) {
            text += c;
            continue;
        }
        const char d = digits[k++];
        if (d == kNeutral)
            text += kFigureSpace;
        else
            text += d;
    }
    return text;
}

// Ordered pairs of digits, each of the hundred once side by side.
std::vector<char> everyPair()
{
    std::vector<char> digits;
    for (char a = '0'; a <= '9'; ++a) {
        digits.push_back(a);
        for (char b = static_cast<char>(a + 1); b <= '9'; ++b) {
            digits.push_back(a);
            digits.push_back(b);
        }
    }
    digits.push_back('0');
    return digits;
}

// Whether check holds for the digits of every text a layout of n slots is checked on: every digit
// in every slot, and every pair of digits in neighbouring slots.
template <class Check>
bool forEachCheck(size_t n, Check check)
{
    for (char d = '0'; d <= '9'; ++d)
        if (!check(std::string(n, d)))
            return false;
    if (n < 2)
        return true;
    const std::vector<char> pairs = everyPair();
    for (size_t start = 0; start + 1 < pairs.size(); start += n - 1) {
        std::string digits;
        for (size_t k = 0; k < n; ++k)
            digits += pairs[std::min(start + k, pairs.size() - 1)];
        if (!check(digits))
            return false;
    }
    return true;
}

// Whether the text has the layout's shape: a digit in each of its slots and its separators
// elsewhere; its digits, slot by slot, go to digits.
bool shaped(const std::string& pattern, const std::string& utf8, std::string& digits)
{
    if (pattern.size() != utf8.size())
        return false;
    digits.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const bool digit = c >= '0' && c <= '9';
        if (pattern[i] == kSlot ? !digit : pattern[i] != c)
            return false;
        if (digit)
            digits += c;
    }
    return true;
}

// Calls at(i) for each place i where two texts of one length differ, eight characters at a time
// (the last eight may overlap the ones before: at is called again for a place, never left out);
// false as soon as at refuses one.
template <class At>
bool forEachDifference(const std::string& a, const std::string& b, At at)
{
    const size_t n = a.size();
    if (n < 8 || std::endian::native != std::endian::little) {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i] && !at(i))
                return false;
        return true;
    }
    for (size_t start = 0; start < n; start += 8) {
        const size_t from = std::min(start, n - 8);
        uint64_t x = 0, y = 0;
        std::memcpy(&x, a.data() + from, 8);
        std::memcpy(&y, b.data() + from, 8);
        // Little-endian: the lowest set bit lies in the first differing character.
        for (uint64_t d = x ^ y; d != 0;) {
            const unsigned byte = static_cast<unsigned>(std::countr_zero(d)) / 8;
            d &= ~(uint64_t{0xFF} << (byte * 8));
            if (!at(from + byte))
                return false;
        }
    }
    return true;
}

// The n characters of a short text (at most 4 * kMostSlots) compared and copied eight at a time
// where there are eight or more, the last eight overlapping the ones before: a clock's caption is
// compared and kept at every change, and a call of the library's for it costs more than the work.
uint64_t wordAt(const char* text, size_t at)
{
    uint64_t w = 0;
    std::memcpy(&w, text + at, 8);
    return w;
}

bool sameChars(const char* a, const char* b, size_t n)
{
    if (n < 8)
        return std::equal(a, a + n, b);
    for (size_t start = 0; start < n; start += 8)
        if (const size_t at = std::min(start, n - 8); wordAt(a, at) != wordAt(b, at))
            return false;
    return true;
}

void copyChars(char* to, const char* from, size_t n)
{
    if (n < 8) {
        std::copy(from, from + n, to);
        return;
    }
    for (size_t start = 0; start < n; start += 8)
        std::memcpy(to + std::min(start, n - 8), from + std::min(start, n - 8), 8);
}

// Eight characters at a time, each marked by its top bit: those of a word that are not zero, and
// those that are the digits '0'..'9' (an ASCII character with 0x30 added to its low seven bits
// reaches the top bit from '0' on, with 0x46 from past '9').
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kTop = 0x8080808080808080ULL;
constexpr uint64_t kEach(uint8_t b) { return 0x0101010101010101ULL * b; }

uint64_t nonZeroChars(uint64_t w) { return (((w & kLow7) + kLow7) | w) & kTop; }

uint64_t digitChars(uint64_t w)
{
    const uint64_t low = w & kLow7;
    return (low + kEach(0x50)) & ~(low + kEach(0x46)) & ~w & kTop;
}

// Whether a text of n characters is read eight at a time: the marks above lie in their characters'
// order only on a little-endian machine.
bool wordWise(size_t n) { return n >= 8 && std::endian::native == std::endian::little; }

}

TabularTexts::TabularTexts(Renderer render, Measurer measure) : render_(std::move(render)), measure_(std::move(measure)) {}

TabularTexts::Layout* TabularTexts::usable(Face font, const std::string& utf8, std::string& digits, bool drawn)
{
    Layouts::value_type* entry = entryOf(font, utf8, digits, true);
    if (!entry)
        return nullptr;
    Layout& layout = entry->second;
    using State = Layout::State;
    // A layout of one or two slots has at most a hundred texts, fewer than sizing it measures, and
    // the sizes measured are kept by the text: it is worth making only for its drawings.
    const std::string& pattern = entry->first.second;
    if (!drawn && layout.state == State::Counting &&
        static_cast<size_t>(std::count(pattern.begin(), pattern.end(), kSlot)) <= kFewSlots)
        return nullptr;
    if (layout.state == State::Counting && ++layout.uses >= kMadeAfter)
        layout.state = size(entry->first.first, entry->first.second, layout) ? State::Sized : State::Refused;
    if (drawn && layout.state == State::Sized)
        layout.state = build(entry->first.first, entry->first.second, layout) ? State::Ready : State::Refused;
    const bool takes = layout.state == State::Ready || (!drawn && layout.state == State::Sized);
    return takes ? &layout : nullptr;
}

TabularTexts::Layouts::value_type* TabularTexts::entryOf(Face font, const std::string& utf8, std::string& digits, bool create)
{
    if (!font || utf8.empty() || utf8.size() > 4 * kMostSlots)
        return nullptr;
    // Most often the same clock's caption as the last time.
    if (last_ && font == last_->first.first && shaped(last_->first.second, utf8, digits))
        return last_;
    std::string pattern = utf8;
    digits.clear();
    for (char& c : pattern) {
        if (c >= '0' && c <= '9') {
            digits += c;
            c = kSlot;
        } else if (!separator(c)) {
            return nullptr;
        }
    }
    if (digits.empty() || digits.size() > kMostSlots)
        return nullptr;
    auto it = layouts_.find({font, pattern});
    if (it == layouts_.end()) {
        if (!create || layouts_.size() >= kMostLayouts)
            return nullptr;
        it = layouts_.emplace(std::make_pair(font, pattern), Layout{}).first;
    }
    last_ = &*it;
    return last_;
}

// Measuring is some tens of times cheaper than rendering: a layout used only to be measured (a
// clock on a window never painted) is never rendered.
bool TabularTexts::size(Face font, const std::string& pattern, Layout& layout)
{
    const size_t n = static_cast<size_t>(std::count(pattern.begin(), pattern.end(), kSlot));
    if (!measure_(font, spelled(pattern, std::string(n, kNeutral)), layout.baseWidth, layout.height))
        return false;
    layout.slots.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        for (int d = 0; d < 10; ++d) {
            std::string digits(n, kNeutral);
            digits[i] = static_cast<char>('0' + d);
            int h = 0;
            if (!measure_(font, spelled(pattern, digits), layout.slots[i][d].width, h) || h != layout.height)
                return false;
        }
    }
    layout.slotPlace.clear();
    layout.slotAt.assign(pattern.size(), -1);
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == kSlot) {
            layout.slotAt[i] = static_cast<int>(layout.slotPlace.size());
            layout.slotPlace.push_back(i);
        }
    layout.widening.clear();
    layout.widens.assign(n, 0);
    for (size_t k = 0; k < n; ++k)
        if (std::any_of(layout.slots[k].begin(), layout.slots[k].end(), [&](const Slot& d) { return d.width > layout.baseWidth; })) {
            layout.widening.push_back(k);
            layout.widens[k] = 1;
        }
    layout.slotChars.clear();
    layout.wideningChars.clear();
    if (wordWise(pattern.size()))
        for (size_t start = 0; start < pattern.size(); start += 8) {
            const size_t at = std::min(start, pattern.size() - 8);
            uint64_t slots = 0, widening = 0;
            for (size_t b = 0; b < 8; ++b)
                if (const int k = layout.slotAt[at + b]; k >= 0) {
                    slots |= uint64_t{0x80} << (8 * b);
                    if (layout.widens[static_cast<size_t>(k)])
                        widening |= uint64_t{0x80} << (8 * b);
                }
            layout.slotChars.push_back(slots);
            layout.wideningChars.push_back(widening);
        }
    const auto sizedRight = [&](const std::string& digits) {
        int w = 0, h = 0;
        return measure_(font, spelled(pattern, digits), w, h) && w == widthOf(layout, digits) && h == layout.height;
    };
    return forEachCheck(n, sizedRight);
}

bool TabularTexts::build(Face font, const std::string& pattern, Layout& layout)
{
    const size_t n = static_cast<size_t>(std::count(pattern.begin(), pattern.end(), kSlot));
    // The renderings must be as large as the layout was sized.
    Coverage base;
    if (!render_(font, spelled(pattern, std::string(n, kNeutral)), base) || base.width != layout.baseWidth ||
        base.height != layout.height)
        return false;
    layout.base = std::move(base.alpha);
    Coverage rendering;
    const std::vector<uint8_t>& alpha = rendering.alpha;
    for (size_t i = 0; i < n; ++i) {
        for (int d = 0; d < 10; ++d) {
            std::string digits(n, kNeutral);
            digits[i] = static_cast<char>('0' + d);
            if (!render_(font, spelled(pattern, digits), rendering) || rendering.height != layout.height ||
                rendering.width != layout.slots[i][d].width)
                return false;
            const int w = rendering.width, h = rendering.height;
            // The columns where this digit adds to the separators.
            auto baseAt = [&](int x, int y) { return x < layout.baseWidth ? layout.base[static_cast<size_t>(y) * layout.baseWidth + x] : 0; };
            int left = w, right = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (alpha[static_cast<size_t>(y) * w + x] != baseAt(x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x + 1);
                    }
            Slot& slot = layout.slots[i][d];
            slot.left = std::min(left, right);
            slot.right = right;
            slot.alpha.clear();
            for (int y = 0; y < h; ++y)
                for (int x = slot.left; x < slot.right; ++x)
                    slot.alpha.push_back(alpha[static_cast<size_t>(y) * w + x]);
        }
    }
    return forEachCheck(n, [&](const std::string& digits) { return matches(font, pattern, layout, digits); });
}

bool TabularTexts::matches(Face font, const std::string& pattern, const Layout& layout, const std::string& digits)
{
    Coverage want;
    const bool covered = render_(font, spelled(pattern, digits), want);
    int width = 0, from = 0, to = std::numeric_limits<int>::max();
    composedFont_ = nullptr;
    compose(layout, digits, width, from, to, scratch_);
    return covered && want.width == width && want.height == layout.height && want.alpha == scratch_;
}

int TabularTexts::widthOf(const Layout& layout, const std::string& digits)
{
    int width = layout.baseWidth;
    for (size_t i = 0; i < digits.size(); ++i)
        width = std::max(width, layout.slots[i][digits[i] - '0'].width);
    return width;
}

int TabularTexts::widthOfText(const Layout& layout, const std::string& text)
{
    int width = layout.baseWidth;
    for (const size_t k : layout.widening)
        width = std::max(width, layout.slots[k][text[layout.slotPlace[k]] - '0'].width);
    return width;
}

void TabularTexts::compose(const Layout& layout, const std::string& digits, int& width, int& from, int& to,
                           std::vector<uint8_t>& alpha)
{
    width = widthOf(layout, digits);
    from = std::clamp(from, 0, width);
    to = std::clamp(to, from, width);
    const int h = layout.height, cols = to - from;
    // Never empty, so that a text wholly outside the columns asked for is still made of slots.
    alpha.assign(std::max<size_t>(1, static_cast<size_t>(cols) * h), 0);
    if (cols == 0)
        return;
    if (const int baseTo = std::min(to, layout.baseWidth); from < baseTo)
        for (int y = 0; y < h; ++y)
            std::memcpy(alpha.data() + static_cast<size_t>(y) * cols,
                        layout.base.data() + static_cast<size_t>(y) * layout.baseWidth + from, static_cast<size_t>(baseTo - from));
    for (size_t i = 0; i < digits.size(); ++i) {
        const Slot& slot = layout.slots[i][digits[i] - '0'];
        const int left = std::max(slot.left, from), right = std::min(slot.right, to);
        if (left >= right)
            continue;
        const int slotCols = slot.right - slot.left;
        for (int y = 0; y < h; ++y) {
            uint8_t* row = alpha.data() + static_cast<size_t>(y) * cols + (left - from);
            const uint8_t* src = slot.alpha.data() + static_cast<size_t>(y) * slotCols + (left - slot.left);
            for (int x = 0; x < right - left; ++x)
                row[x] |= src[x];
        }
    }
}

const uint8_t* TabularTexts::coverage(Face font, const std::string& utf8, int& width, int& height, int& from, int& to)
{
    // A label that spans two areas of a repaint draws its text twice.
    if (font == composedFont_ && utf8 == composedText_ && from == composedFrom_ && to == composedTo_) {
        width = composedWidth_;
        height = composedHeight_;
        from = std::clamp(from, 0, width);
        to = std::clamp(to, from, width);
        return scratch_.data();
    }
    std::string digits;
    const Layout* layout = usable(font, utf8, digits, true);
    composedFont_ = nullptr;
    if (!layout)
        return nullptr;
    composedFrom_ = from;
    composedTo_ = to;
    compose(*layout, digits, width, from, to, scratch_);
    height = layout->height;
    composedFont_ = font;
    composedText_ = utf8;
    composedWidth_ = width;
    composedHeight_ = height;
    return scratch_.data();
}

bool TabularTexts::measure(Face font, const std::string& utf8, int& width, int& height)
{
    std::string digits;
    const Layout* layout = usable(font, utf8, digits, false);
    if (!layout)
        return false;
    width = widthOf(*layout, digits);
    height = layout->height;
    return true;
}

bool TabularTexts::changedColumns(Face font, const std::string& was, const std::string& now, Change& change)
{
    // First the layout compared last, then the one asked for last. Only one layout of a font can
    // take both texts, so the order of the tries does not change the answer.
    const Layouts::value_type* const compared = compared_;
    if (compared && compared->first.first == font && compare(*compared, was, now, change))
        return true;
    const Layouts::value_type* const tried = last_;
    if (tried && tried != compared && tried->first.first == font && compare(*tried, was, now, change))
        return true;
    // Found anew (which makes it the one asked for last) where neither was of this font, as where
    // a window draws a clock at a size other than the one it is measured at.
    std::string digits;
    const Layouts::value_type* entry = entryOf(font, now, digits, false);
    return entry && entry != compared && entry != tried && compare(*entry, was, now, change);
}

bool TabularTexts::changedColumnsAnew(Face font, const std::string& was, const std::string& now, Kept& kept,
                                      Change& change)
{
    kept = {};
    if (!changedColumns(font, was, now, change))
        return false;
    kept = {compared_, change.width};  // the layout that answered
    return true;
}

bool TabularTexts::compare(const Layouts::value_type& entry, const std::string& was, const std::string& now,
                           Change& change)
{
    // A text that is the one compared last for now is known to be of the layout.
    const size_t n = was.size();
    const bool wasKnown = &entry == compared_ && n == comparedSize_ && sameChars(was.data(), comparedText_.data(), n);
    if (!columns(entry, was, now, wasKnown ? comparedWidth_ : -1, change))
        return false;
    compared_ = &entry;
    copyChars(comparedText_.data(), now.data(), n);
    comparedSize_ = n;
    comparedWidth_ = change.width;
    return true;
}

bool TabularTexts::columns(const Layouts::value_type& entry, const std::string& was, const std::string& now,
                           int wasWidth, Change& change)
{
    const std::string& pattern = entry.first.second;
    const Layout& layout = entry.second;
    const bool ready = layout.state == Layout::State::Ready;
    const size_t n = pattern.size();
    if ((!ready && layout.state != Layout::State::Sized) || was.size() != n || now.size() != n)
        return false;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Where was is known to be of the layout, only the characters that changed are looked at.
    const bool wasKnown = wasWidth >= 0;
    if (!wasKnown)
        for (size_t i = 0; i < n; ++i)
            if (pattern[i] == kSlot ? !digit(was[i]) || !digit(now[i]) : was[i] != pattern[i] || now[i] != pattern[i])
                return false;
    // Outside its columns a slot's rendering is the separators', so a column that no changed slot
    // covers is made of the same coverage in both texts: the columns are those of the slots whose
    // digits differ, both digits'.
    bool differ = false, widened = !wasKnown;
    int from = std::numeric_limits<int>::max(), to = 0;
    const auto changed = [&](size_t i) {
        const char b = was[i], c = now[i];
        const int k = layout.slotAt[i];
        if (k < 0 || !digit(b) || !digit(c))
            return false;
        differ = true;
        widened = widened || layout.widens[static_cast<size_t>(k)];
        if (!ready)
            return true;  // every column may differ: the slots' columns are not known yet
        for (const char d : {b, c})
            if (const Slot& slot = layout.slots[static_cast<size_t>(k)][d - '0']; slot.left < slot.right) {
                from = std::min(from, slot.left);
                to = std::max(to, slot.right);
            }
        return true;
    };
    if (wasKnown && wordWise(n)) {
        // The next caption of a clock: the characters that changed, eight at a time, must be digits
        // in slots.
        for (size_t start = 0, word = 0; start < n; start += 8, ++word) {
            const size_t at = std::min(start, n - 8);
            const uint64_t c = wordAt(now.data(), at);
            const uint64_t moved = nonZeroChars(wordAt(was.data(), at) ^ c);
            if (moved == 0)
                continue;
            if ((moved & ~(layout.slotChars[word] & digitChars(c))) != 0)
                return false;
            if (!ready) {
                differ = true;
                widened = widened || (moved & layout.wideningChars[word]) != 0;
                continue;
            }
            for (uint64_t m = moved; m != 0; m &= m - 1)
                changed(at + static_cast<size_t>(std::countr_zero(m)) / 8);
        }
    } else if (!forEachDifference(was, now, changed)) {
        return false;
    }
    // Only a slot that can widen a text changes its width.
    if (!wasKnown)
        wasWidth = widthOfText(layout, was);
    const int nowWidth = widened ? widthOfText(layout, now) : wasWidth;
    change = {nowWidth, layout.height, 0, 0};
    if (!differ)
        return true;
    if (!ready) {
        // Its coverage not made yet: every column of the wider text may differ.
        change.right = std::max(wasWidth, nowWidth);
        return true;
    }
    // Where one text is the wider (a last digit of another width), its columns past the narrower
    // one's end differ too.
    if (wasWidth != nowWidth) {
        from = std::min(from, std::min(wasWidth, nowWidth));
        to = std::max(to, std::max(wasWidth, nowWidth));
    }
    if (from < to) {
        change.left = from;
        change.right = to;
    }
    return true;
}

}
