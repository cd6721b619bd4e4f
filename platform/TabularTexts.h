#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// A text's coverage as the font renderer gives it: width x height bytes, row by row.
struct Coverage {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

// Texts of digits in slots of their own, a clock's or a counter's, made from one rendering of each
// digit in each slot instead of by the font renderer at every change. The font renderer combines a
// line's glyphs by OR-ing their coverage into the alpha byte, so where a font gives every digit
// the same place whatever its neighbours, the OR of the slots' renderings is the whole text's
// rendering, pixel for pixel. Whether a font does is checked, on texts that put every digit in
// every slot and every pair of digits side by side, before a layout is used; where it does not,
// the texts stay the font renderer's. A layout is first sized, which measuring alone needs, and
// its slots' coverage is made only once a text of it is drawn.
class TabularTexts {
public:
    // A face of a font at a size, as the font renderer knows it.
    using Face = const void*;
    // The font renderer's coverage of a text in a face; false where it gives none.
    using Renderer = std::function<bool(Face face, const std::string& utf8, Coverage& out)>;
    // The font renderer's size of a text in a face, which its rendering has; false where it has none.
    using Measurer = std::function<bool(Face face, const std::string& utf8, int& width, int& height)>;

    TabularTexts(Renderer render, Measurer measure);

    // A text's coverage in its columns [from, to), which come back clamped to its width:
    // (to - from) x height bytes row by row, good until the next call; null where the text is to
    // be rendered by the font renderer: not a text of digits, a layout not seen often enough yet,
    // or one the font does not keep in slots. A text drawn in part is made only where it shows.
    const uint8_t* coverage(Face font, const std::string& utf8, int& width, int& height, int& from, int& to);
    // Its size, as the font renderer measures it, from the slots' widths; false where the text is
    // not of a layout seen often enough, or one whose widths do not add up that way.
    bool measure(Face font, const std::string& utf8, int& width, int& height);
    // What a change of a text comes to: the size of the new text and the columns [left, right)
    // where the two drawings can differ (empty where nothing does).
    struct Change {
        int width = 0, height = 0, left = 0, right = 0;
    };
    // What a caller that changes one text again and again (a clock's caption) keeps between the
    // changes: the layout its text is of (null until an answer gives it), with the text's width.
    struct Kept {
        const void* layout = nullptr;
        int width = 0;
    };

    // Where two texts of one layout made from its slots can differ: the columns of the slots whose
    // digits differ, both digits', and those past the narrower text's end, with the size of now as
    // measure gives it. Where the layout is sized but its coverage not made yet, every column of
    // the wider text. False where they are not both of a layout measure takes. Does not count as a
    // use.
    bool changedColumns(Face font, const std::string& was, const std::string& now, Change& change);
    // The same for the caller that keeps what its text's last change found: was is the text kept
    // was last given for, so its layout need not be found nor was read again. kept is given for
    // now, or emptied where false.
    bool changedColumns(Face font, const std::string& was, const std::string& now, Kept& kept, Change& change)
    {
        if (kept.layout) {
            const auto& entry = *static_cast<const Layouts::value_type*>(kept.layout);
            if (entry.first.first == font && columns(entry, was, now, kept.width, change)) {
                kept.width = change.width;
                return true;
            }
        }
        return changedColumnsAnew(font, was, now, kept, change);
    }

private:
    // A text of digits has at most this many slots.
    static constexpr size_t kMostSlots = 16;

    // One digit in one slot: the columns where it adds to the separators, with their coverage.
    struct Slot {
        int width = 0;  // of the whole rendering with this digit in this slot
        int left = 0, right = 0;
        std::vector<uint8_t> alpha;  // (right - left) x height, row by row
    };
    struct Layout {
        // Sized: measured in every slot; Ready: its coverage made too.
        enum class State { Counting, Sized, Ready, Refused } state = State::Counting;
        int uses = 0;
        int height = 0;
        int baseWidth = 0;
        std::vector<uint8_t> base;  // the separators alone: baseWidth x height
        std::vector<std::array<Slot, 10>> slots;
        // Where in a text each slot lies, and the slots some digit of which is wider than the
        // separators: only those can widen a text.
        std::vector<size_t> slotPlace;
        std::vector<size_t> widening;
        // For each character of a text, its slot, or -1 on a separator; for each slot, whether it
        // is one of those that can widen a text. A caption change is read from these alone.
        std::vector<int> slotAt;
        std::vector<char> widens;
        // For each eight characters of a text as a caption change reads them (the last eight
        // overlapping the ones before), the top bit of each that is a slot, and of each that is a
        // slot that can widen a text.
        std::vector<uint64_t> slotChars, wideningChars;
    };

    using Layouts = std::map<std::pair<Face, std::string>, Layout>;

    // The text's layout, counted as a use, once it is sized (with its coverage made, when drawn is
    // set); null before and where the font does not keep its digits in slots. The text's digits,
    // slot by slot, go to digits.
    Layout* usable(Face font, const std::string& utf8, std::string& digits, bool drawn);
    // The entry of the text's layout (made when create is set, where there is room); the text's
    // digits, slot by slot, go to digits. Null where the text is not digits and separators.
    Layouts::value_type* entryOf(Face font, const std::string& utf8, std::string& digits, bool create);
    // The kept changedColumns where the layout kept does not take the texts: found again.
    bool changedColumnsAnew(Face font, const std::string& was, const std::string& now, Kept& kept, Change& change);
    // changedColumns for two texts of the entry's layout; false where they are not both of it or
    // it is not sized. Where was is known to be of it, wasWidth is its width (else -1).
    bool columns(const Layouts::value_type& entry, const std::string& was, const std::string& now, int wasWidth,
                 Change& change);
    // columns, knowing was where it is the text compared last, which now then becomes.
    bool compare(const Layouts::value_type& entry, const std::string& was, const std::string& now, Change& change);
    bool size(Face font, const std::string& pattern, Layout& layout);
    bool build(Face font, const std::string& pattern, Layout& layout);
    bool matches(Face font, const std::string& pattern, const Layout& layout, const std::string& digits);
    static int widthOf(const Layout& layout, const std::string& digits);
    // The same for a text of the layout, from its own characters.
    static int widthOfText(const Layout& layout, const std::string& text);
    // Makes the coverage of the columns [from, to) of the text, clamped to its width.
    static void compose(const Layout& layout, const std::string& digits, int& width, int& from, int& to,
                        std::vector<uint8_t>& alpha);

    Renderer render_;
    Measurer measure_;
    Layouts layouts_;
    Layouts::value_type* last_ = nullptr;  // the layout asked for last
    std::vector<uint8_t> scratch_;  // the text composed last
    Face composedFont_ = nullptr;
    std::string composedText_;
    int composedWidth_ = 0, composedHeight_ = 0, composedFrom_ = 0, composedTo_ = 0;
    // The text compare took last for now, known to be of that layout, and its width: the next
    // change of a clock that keeps nothing of its own (one drawn at a device scale) starts from it.
    const Layouts::value_type* compared_ = nullptr;
    std::array<char, 4 * kMostSlots> comparedText_{};
    size_t comparedSize_ = 0;
    int comparedWidth_ = 0;
};

}
