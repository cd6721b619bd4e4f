#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "Font.h"
#include "TabularTexts.h"

namespace plat {

// The application's texts: its open fonts, the sizes it has measured, the renderings it made
// ahead of their draws and the digits it makes from their slots. The application owns it and
// hands it to every canvas its windows make; controls measure through it.
class TextService {
public:
    TextService();
    ~TextService();
    TextService(const TextService&) = delete;
    TextService& operator=(const TextService&) = delete;

    // Size of text in a font, in pixels.
    void measure(const std::string& utf8, const Font& font, int& width, int& height);
    // The same for a text about to be drawn in its font's colour: while a canvas draws, it is
    // rendered now and its next draw takes that rendering, so that a text that changes all the
    // time is laid out once, not once to be measured and again to be drawn.
    void measureToDraw(const std::string& utf8, const Font& font, int& width, int& height);
    // What a label keeps between the changes of its caption: the face its font is found in (a
    // face stays open while the service lives) and what the last change found of its caption.
    // Empty at first; the label empties it when its font changes.
    struct CaptionKept {
        const void* face = nullptr;
        TabularTexts::Kept text;
    };
    // A caption changed from was to now in one font. Where both are made from the slots of one
    // layout, gives the new size and the columns from the text's left edge where the two drawings
    // can differ, with no measuring; false where that is not known. Every change of the caption
    // passes here with the same kept.
    bool changedColumns(const std::string& was, const std::string& now, const Font& font, CaptionKept& kept,
                        TabularTexts::Change& change);

    // The canvases' side (what they draw with), defined with the window library's types.
    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    // changedColumns where the text is drawn at other scales than the client's.
    bool scaledColumns(const std::string& was, const std::string& now, const Font& font, const void* face,
                       TabularTexts::Change& change);

    std::unique_ptr<Impl> impl_;
};

}
