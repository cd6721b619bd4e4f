/*
 * Flattens a picture into packed R, G, B bytes and hands them to an image writer. BMP and PNG
 * share one conversion and differ just in the imagefile call. JPEG is compressed here into memory,
 * row by row, and the finished bytes are then written in one go.
 */
#include "Files.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "ImageFile.h"

namespace art {

namespace {

std::vector<uint8_t> rgbBytes(const Image& img)
{
    std::vector<uint8_t> out;
    out.reserve(img.px.size() * 3);
    for (const Rgb& c : img.px)
        out.insert(out.end(), {c.r, c.g, c.b});
    return out;
}

}

bool writeBmp(const std::string& path, const Image& img)
{
    const std::vector<uint8_t> rgb = rgbBytes(img);
    return imagefile::writeBmp(path, {img.w, img.h, 3, rgb.data(), rgb.size()});
}

bool writePng(const std::string& path, const Image& img)
{
    const std::vector<uint8_t> rgb = rgbBytes(img);
    return imagefile::writePng(path, {img.w, img.h, 3, rgb.data(), rgb.size()});
}

bool writeJpeg(const std::string& path, const Image& img, int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // A null buffer with size 0 makes libjpeg allocate the output itself and grow it as needed.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(img.w);
    cinfo.image_height = static_cast<JDIMENSION>(img.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it must be set before this call, and quality after
    // it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(img.w) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < img.w; ++x) {
            const Rgb c = img.at(x, static_cast<int>(cinfo.next_scanline));
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // buffer and size are final only after jpeg_finish_compress. Destroying cinfo does not release
    // the buffer, hence the separate free.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return imagefile::writeFile(path, bytes);
}

}
