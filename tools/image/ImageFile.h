#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The one writer of picture files, for the generator, the tools and the tests. It knows nothing
// of the toolkit or the generator: a picture is plain bytes.
namespace imagefile {

// Rows from top to bottom, each width × channels bytes: 3 channels are RGB, 4 are RGBA.
struct Pixels {
    int width = 0, height = 0, channels = 3;
    const uint8_t* data = nullptr;
    size_t size = 0;  // bytes at data; at least width × height × channels
};

// The file's bytes, or nothing when the picture cannot be encoded (bad size or channel count,
// too few bytes, a failed compression).
std::optional<std::vector<uint8_t>> encodeBmp(const Pixels& p);  // 24-bit, uncompressed; RGB only
std::optional<std::vector<uint8_t>> encodePng(const Pixels& p);  // 8-bit RGB or RGBA, deflated

// Each returns false when any step fails; then the file at path is left as it was.
bool writeBmp(const std::string& path, const Pixels& p);
bool writePng(const std::string& path, const Pixels& p);
// Replaces the file at path with bytes: written to a fresh file beside it, which is then renamed
// over path, so a link at path is replaced, never followed.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}
