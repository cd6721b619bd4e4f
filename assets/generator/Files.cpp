/*
 * Encodes an Image as BMP, JPEG or PNG, building the complete file in memory before save writes it
 * out. BMP and PNG are put together here byte by byte, with little-endian numbers from put16 and
 * put32 and big-endian ones from put32be, so the machine's own byte order does not matter. JPEG
 * compression is left to libjpeg.
 */
#include "Files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <jpeglib.h>

namespace art {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void put32be(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back((v >> s) & 0xFF);
}

bool save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// CRC-32 as PNG uses it, one bit at a time. 0u - (crc & 1u) is all ones when the low bit is set
// and 0 otherwise, so the polynomial is applied without a branch. The inversion on entry and exit
// lets an earlier result be passed as crc to continue over more bytes.
uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone while the checksum covers type and data, hence the joined body.
// type must have four characters.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32be(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32be(out, crc32(body.data(), body.size()));
}

}

bool writeBmp(const std::string& path, const Image& img)
{
    // Rounds a row up to a multiple of 4 bytes: a width of 5 gives 15 + 3 = 18, and clearing the
    // two low bits leaves 16, one byte of padding.
    const uint32_t stride = (static_cast<uint32_t>(img.w) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * img.h;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, which is also where the pixels
    // begin.
    put32(out, 54 + pixels);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, img.w);
    put32(out, img.h);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // BI_RGB
    put32(out, pixels);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // A positive height in the header means that the bottom row comes first; within a pixel the
    // order is blue, green, red.
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x) {
            const Rgb c = img.at(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (uint32_t pad = img.w * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return save(path, out);
}

bool writeJpeg(const std::string& path, const Image& img, int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // Must be in place before jpeg_create_compress, which may already report an error through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer, and both variables are final after jpeg_finish_compress;
    // freeing it is left to this function.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(img.w);
    cinfo.image_height = static_cast<JDIMENSION>(img.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Depends on in_color_space, so it follows the input fields, and it resets the quality, so it
    // precedes jpeg_set_quality.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(img.w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < img.w; ++x) {
            const Rgb c = img.at(x, static_cast<int>(cinfo.next_scanline));
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        // Advances next_scanline, which is what moves the loop on.
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return save(path, bytes);
}

bool writePng(const std::string& path, const Image& img)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < img.h; ++y) {
        // Each row starts with its filter type; 0 means unfiltered.
        raw.push_back(0);
        for (int x = 0; x < img.w; ++x) {
            const Rgb c = img.at(x, y);
            raw.push_back(c.r);
            raw.push_back(c.g);
            raw.push_back(c.b);
        }
    }
    // A zlib stream of stored blocks: no compression, which a viewer does not mind.
    std::vector<uint8_t> z{0x78, 0x01};
    // A stored block holds at most 65535 bytes and gives its length twice, the second time
    // inverted. 100000 bytes make blocks of 65535 and 34465, the second marked as last. The pos ==
    // 0 test gives empty data the one final block a stream needs.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        put16(z, static_cast<uint32_t>(n));
        put16(z, static_cast<uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last)
            break;
    }
    // Adler-32 over the uncompressed bytes, which ends a zlib stream. The modulus keeps both sums
    // within 16 bits, so they pack into one word.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32be(z, (b << 16) | a);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32be(ihdr, img.w);
    put32be(ihdr, img.h);
    // 8 bits a channel, colour type 2 (RGB), the standard compression and filter methods, no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return save(path, out);
}

}
