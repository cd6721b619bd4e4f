// Writes a C++ source that holds the given files as byte arrays, listed in assets::embedded::table
// under their file names (without directories); a picture also as the 0xFFRRGGBB words it decodes to.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Picture.h"

namespace {

// Goes by the ending, in lower case; a file with another ending is embedded as bytes without
// pixels.
bool isPicture(const std::string& name) { return name.ends_with(".bmp") || name.ends_with(".jpg"); }

// The text is pasted after "plat::Picture::Format::" in the generated source, so it must spell an
// enumerator exactly.
const char* formatName(plat::Picture::Format f)
{
    switch (f) {
    case plat::Picture::Format::Bmp24: return "Bmp24";
    case plat::Picture::Format::Jpeg: return "Jpeg";
    case plat::Picture::Format::Raw: break;
    }
    return "Raw";
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: embed_assets OUTPUT.cpp FILE...\n");
        return 2;
    }
    std::string out = "// Generated at build time from the files of assets/.\n#include \"assets/Assets.h\"\n\n"
                      "namespace assets::embedded {\n\n";
    struct Entry {
        std::string name;
        size_t size;
        // The last four fields of an Asset initialiser as source text, in the order Asset declares
        // them; this default serves files that are not pictures.
        std::string pixels = "nullptr, 0, 0, plat::Picture::Format::Raw";
    };
    std::vector<Entry> entries;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = argv[i];
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
        // name.
        name = name.substr(name.find_last_of('/') + 1);
        // The number is the file's index in entries, since each pass adds exactly one entry; the
        // table loop below rebuilds the array names from that index.
        out += "static const unsigned char file" + std::to_string(i - 2) + "[] =\n\"";
        // Three-digit octal escapes never swallow the character after them.
        size_t column = 0;
        for (unsigned char c : bytes) {
            // A quote or backslash would end or change the literal, and "?" is escaped so that no
            // trigraph can form. A newline, byte 10, becomes \012.
            if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"' && c != '?') {
                out += static_cast<char>(c);
                column += 1;
            } else {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\%03o", c);
                out += esc;
                column += 4;
            }
            // Ends this literal and opens another on the next line, which the compiler joins. The
            // test follows each byte, so a line holds at most 119 + 4 = 123 columns.
            if (column >= 120) {
                out += "\"\n\"";
                column = 0;
            }
        }
        out += "\";\n\n";
        // The size is the file's own; sizeof the generated array would be one more, for the
        // literal's closing zero.
        Entry entry{name, bytes.size()};
        if (isPicture(name)) {
            std::shared_ptr<const plat::Picture> pic;
            try {
                pic = plat::Picture::decode(name, bytes.data(), bytes.size());
            } catch (const plat::Exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
            const std::string array = "pixels" + std::to_string(i - 2);
            out += "static const uint32_t " + array + "[] = {";
            for (size_t p = 0; p < pic->pixelCount(); ++p) {
                char word[16];
                std::snprintf(word, sizeof word, "%s0x%08" PRIx32 ",", p % 12 ? "" : "\n", pic->argb()[p]);
                out += word;
            }
            out += "\n};\n\n";
            entry.pixels = array + ", " + std::to_string(pic->width()) + ", " + std::to_string(pic->height()) +
                           ", plat::Picture::Format::" + formatName(pic->format());
        }
        entries.push_back(entry);
    }
    // A const at namespace scope is private to its source file unless declared extern, and
    // assets/Assets.cpp has to link to table and count.
    out += "extern const Asset table[] = {\n";
    for (size_t i = 0; i < entries.size(); ++i)
        out += "    {\"" + entries[i].name + "\", file" + std::to_string(i) + ", " + std::to_string(entries[i].size) + ", " +
               entries[i].pixels + "},\n";
    out += "};\nextern const size_t count = " + std::to_string(entries.size()) + ";\n\n}\n";

    // The output is opened after all input has been read and decoded, so an error above leaves an
    // existing file untouched.
    std::ofstream f(argv[1], std::ios::binary);
    f << out;
    return f ? 0 : 1;
}
