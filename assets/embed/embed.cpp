// Writes a C++ source that holds the given files as byte arrays, listed in assets::embedded::table
// under their file names (without directories).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: embed_assets OUTPUT.cpp FILE...\n");
        return 2;
    }
    std::string out = "// Generated at build time from the files of assets/.\n#include \"assets/Assets.h\"\n\n"
                      "namespace assets::embedded {\n\n";
    std::vector<std::pair<std::string, size_t>> entries;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = argv[i];
        name = name.substr(name.find_last_of('/') + 1);
        out += "static const unsigned char file" + std::to_string(i - 2) + "[] =\n\"";
        // Three-digit octal escapes never swallow the character after them.
        size_t column = 0;
        for (unsigned char c : bytes) {
            if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"' && c != '?') {
                out += static_cast<char>(c);
                column += 1;
            } else {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\%03o", c);
                out += esc;
                column += 4;
            }
            if (column >= 120) {
                out += "\"\n\"";
                column = 0;
            }
        }
        out += "\";\n\n";
        entries.push_back({name, bytes.size()});
    }
    out += "extern const Asset table[] = {\n";
    for (size_t i = 0; i < entries.size(); ++i)
        out += "    {\"" + entries[i].first + "\", file" + std::to_string(i) + ", " + std::to_string(entries[i].second) + "},\n";
    out += "};\nextern const size_t count = " + std::to_string(entries.size()) + ";\n\n}\n";

    std::ofstream f(argv[1], std::ios::binary);
    f << out;
    return f ? 0 : 1;
}
