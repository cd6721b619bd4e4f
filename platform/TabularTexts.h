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
// the texts stay the font renderer's.
class TabularTexts {
public:
    // A face of a font at a size, as the font renderer knows it.
    using Face = const void*;
    // The font renderer's coverage of a text in a face; false where it gives none.
    using Renderer = std::function<bool(Face face, const std::string& utf8, Coverage& out)>;

    explicit TabularTexts(Renderer render);

    // A text's coverage in its columns [from, to), which come back clamped to its width:
    // (to - from) x height bytes row by row, good until the next call; null where the text is to
    // be rendered by the font renderer: not a text of digits, a layout not seen often enough yet,
    // or one the font does not keep in slots. A text drawn in part is made only where it shows.
    const uint8_t* coverage(Face font, const std::string& utf8, int& width, int& height, int& from, int& to);
    // Its size, as the font renderer measures it; false where coverage would give null.
    bool measure(Face font, const std::string& utf8, int& width, int& height);
    // Whether coverage would give the text without the font renderer.
    bool composes(Face font, const std::string& utf8);
    // Where two texts of one layout made from its slots can differ: the columns [left, right) of
    // the slots whose digits differ, both digits', and those past the narrower text's end (empty
    // where nothing differs), with the size of now as measure gives it. False where they are not
    // both of a layout whose slots are made. Does not count as a use.
    bool changedColumns(Face font, const std::string& was, const std::string& now, int& width, int& height, int& left,
                        int& right);

private:
    // One digit in one slot: the columns where it adds to the separators, with their coverage.
    struct Slot {
        int width = 0;  // of the whole rendering with this digit in this slot
        int left = 0, right = 0;
        std::vector<uint8_t> alpha;  // (right - left) x height, row by row
    };
    struct Layout {
        enum class State { Counting, Ready, Refused } state = State::Counting;
        int uses = 0;
        int height = 0;
        int baseWidth = 0;
        std::vector<uint8_t> base;  // the separators alone: baseWidth x height
        std::vector<std::array<Slot, 10>> slots;
    };

    using Layouts = std::map<std::pair<Face, std::string>, Layout>;

    Layout* ready(Face font, const std::string& utf8, std::string& digits);
    // The entry of the text's layout (made when create is set, where there is room); the text's
    // digits, slot by slot, go to digits. Null where the text is not digits and separators.
    Layouts::value_type* entryOf(Face font, const std::string& utf8, std::string& digits, bool create);
    // The layout once it has been asked for often enough and its slots are made; null before and
    // where the font does not keep its digits in slots.
    Layout* counted(Layouts::value_type& entry);
    bool build(Face font, const std::string& pattern, Layout& layout);
    bool matches(Face font, const std::string& pattern, const Layout& layout, const std::string& digits);
    static int widthOf(const Layout& layout, const std::string& digits);
    // Makes the coverage of the columns [from, to) of the text, clamped to its width.
    static void compose(const Layout& layout, const std::string& digits, int& width, int& from, int& to,
                        std::vector<uint8_t>& alpha);

    Renderer render_;
    Layouts layouts_;
    Layouts::value_type* last_ = nullptr;  // the layout asked for last
    std::vector<uint8_t> scratch_;  // the text composed last
    Face composedFont_ = nullptr;
    std::string composedText_;
    int composedWidth_ = 0, composedHeight_ = 0, composedFrom_ = 0, composedTo_ = 0;
};

}
