/*
 * Turns raw RGB or RGBA rows into BMP or PNG bytes and puts them on disk. Both encoders check
 * their input and build the whole file in memory, so a bad picture is refused before the disk is
 * touched. The bytes then go to a temporary file, which is renamed over the target as the last
 * step. The write functions return false on failure and leave the reason in errno for the caller
 * to print.
 */
#include "ImageFile.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace imagefile {

namespace {

bool valid(const Pixels& p, bool alphaAllowed)
{
    if (p.width <= 0 || p.height <= 0 || !p.data || (p.channels != 3 && !(alphaAllowed && p.channels == 4)))
        return false;
    // Both formats keep sizes in 32 bits; a larger picture is refused rather than cut.
    const uint64_t bytes = static_cast<uint64_t>(p.width) * p.height * p.channels;
    // The product cannot wrap: two positive ints and at most 4 channels stay below 2^64.
    return bytes < (1ull << 31) && p.size >= bytes;
}

void le16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void le32(std::vector<uint8_t>& out, uint32_t v)
{
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

void be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts data alone, while the checksum covers type and data. type must have at least
// four characters; empty data, as for IEND, still gives a chunk of 12 bytes.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    be32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    be32(out, static_cast<uint32_t>(crc));
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could turn forever without progress.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}

std::optional<std::vector<uint8_t>> encodeBmp(const Pixels& p)
{
    if (!valid(p, false))
        return std::nullopt;
    // Rounds up to a multiple of four: width 5 has 15 bytes and becomes 16, width 4 stays at 12.
    // Padding adds at most a third (width 1, from 3 to 4), so a size that valid() allows still
    // fits in 32 bits.
    const uint32_t rowBytes = (static_cast<uint32_t>(p.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(p.height);
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    le32(out, 54 + pixelBytes);
    le32(out, 0);
    le32(out, 54);  // pixels right after the two headers
    le32(out, 40);  // the plain info header
    le32(out, static_cast<uint32_t>(p.width));
    le32(out, static_cast<uint32_t>(p.height));  // positive: rows bottom-up
    le16(out, 1);
    le16(out, 24);
    le32(out, 0);  // BI_RGB
    le32(out, pixelBytes);
    le32(out, 2835);  // 72 dots per inch, in dots per metre
    le32(out, 2835);
    le32(out, 0);
    le32(out, 0);
    // Bottom row first, blue-green-red, rows padded to four bytes.
    for (int y = p.height - 1; y >= 0; --y) {
        const uint8_t* row = p.data + static_cast<size_t>(y) * p.width * 3;
        for (int x = 0; x < p.width; ++x) {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        for (uint32_t pad = static_cast<uint32_t>(p.width) * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

std::optional<std::vector<uint8_t>> encodePng(const Pixels& p)
{
    if (!valid(p, true))
        return std::nullopt;
    const size_t rowBytes = static_cast<size_t>(p.width) * p.channels;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * p.height);
    for (int y = 0; y < p.height; ++y) {
        raw.push_back(0);  // no filter
        const uint8_t* row = p.data + y * rowBytes;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // zsize goes in as the buffer's capacity and comes back as the compressed length, hence the
    // resize afterwards.
    uLongf zsize = compressBound(raw.size());
    std::vector<uint8_t> z(zsize);
    if (compress2(z.data(), &zsize, raw.data(), raw.size(), Z_BEST_COMPRESSION) != Z_OK)
        return std::nullopt;
    z.resize(zsize);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    be32(header, static_cast<uint32_t>(p.width));
    be32(header, static_cast<uint32_t>(p.height));
    // 8 bits a channel, colour type 6 (RGBA) or 2 (RGB), deflate, adaptive filters, no interlace.
    header.insert(header.end(), {8, static_cast<uint8_t>(p.channels == 4 ? 6 : 2), 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());  // created exclusively, so never through a link
    if (fd < 0)
        return false;
    // mkstemp gives access to the owner alone, so the mode is widened to let others read the
    // picture.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes);
    // close stands first in the && so that the descriptor is released after a failed write too; an
    // error from close also stops the rename.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // unlink may change errno, from which callers print the reason.
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
    }
    return ok;
}

bool writeBmp(const std::string& path, const Pixels& p)
{
    const auto bytes = encodeBmp(p);
    // A picture refused by valid() sets no errno, so one is supplied for callers that use perror.
    if (!bytes)
        errno = EINVAL;
    return bytes && writeFile(path, *bytes);
}

bool writePng(const std::string& path, const Pixels& p)
{
    const auto bytes = encodePng(p);
    if (!bytes)
        errno = EINVAL;
    return bytes && writeFile(path, *bytes);
}

}
