// Decoding apart from the rest of Picture: a program that only draws the pictures the build
// decoded (the game itself) links without the JPEG library, and starts without loading it.
#include "Picture.h"

#include <SDL.h>
#include <jpeglib.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "Errors.h"

namespace plat {

namespace {

[[noreturn]] void damaged(const std::string& name, const std::string& why)
{
    throw EPictureError("Picture " + name + " is damaged: " + why);
}

// libjpeg reports errors through a callback that must not return. It jumps back to the setjmp in
// runJpeg, so no C++ exception ever crosses libjpeg's C frames.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    err->mgr.format_message(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Warnings are corrupt data (a premature end of the file among them): a picture that decodes with
// a warning is damaged, not shown half grey. Trace messages (level >= 0) are ignored.
void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        jpegErrorExit(cinfo);
}

struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegError err;
    const uint8_t* data = nullptr;
    size_t size = 0;
    int width = 0, height = 0;
    std::unique_ptr<uint32_t[]> argb;
};

// Only trivially destructible locals live in this frame: a longjmp back into it skips nothing.
bool runJpeg(JpegJob* job)
{
    if (setjmp(job->err.jump))
        return false;
    jpeg_mem_src(&job->cinfo, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&job->cinfo, TRUE);
    // Straight into 0xFFRRGGBB words, with the same colour conversion as to RGB bytes.
    job->cinfo.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&job->cinfo);
    if (job->cinfo.output_components != 4) {
        std::snprintf(job->err.message, sizeof job->err.message, "%d colour components", job->cinfo.num_components);
        return false;
    }
    job->width = static_cast<int>(job->cinfo.output_width);
    job->height = static_cast<int>(job->cinfo.output_height);
    job->argb = std::make_unique_for_overwrite<uint32_t[]>(static_cast<size_t>(job->width) * job->height);
    while (job->cinfo.output_scanline < job->cinfo.output_height) {
        auto row = reinterpret_cast<JSAMPROW>(job->argb.get() + static_cast<size_t>(job->cinfo.output_scanline) * job->width);
        jpeg_read_scanlines(&job->cinfo, &row, 1);
    }
    jpeg_finish_decompress(&job->cinfo);
    return true;
}

}

std::shared_ptr<const Picture> Picture::decode(const std::string& name, const uint8_t* data, size_t size)
{
    if (!data || size == 0)
        throw EPictureError("Picture " + name + " is empty");
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        SDL_Surface* loaded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
        SDL_Surface* rgb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(loaded);
        if (!rgb)
            damaged(name, SDL_GetError());
        if (rgb->w <= 0 || rgb->h <= 0) {
            SDL_FreeSurface(rgb);
            damaged(name, "it has no pixels");
        }
        auto pic = make(name, rgb->w, rgb->h, Format::Bmp24);
        const size_t rowBytes = static_cast<size_t>(rgb->w) * 4;
        SDL_LockSurface(rgb);
        for (int y = 0; y < rgb->h; ++y)
            std::memcpy(pic->owned_.get() + static_cast<size_t>(y) * rgb->w,
                        static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch, rowBytes);
        SDL_UnlockSurface(rgb);
        SDL_FreeSurface(rgb);
        return pic;
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        JpegJob job;
        job.data = data;
        job.size = size;
        job.cinfo.err = jpeg_std_error(&job.err.mgr);
        job.err.mgr.error_exit = jpegErrorExit;
        job.err.mgr.emit_message = jpegEmitMessage;
        job.err.message[0] = '\0';
        jpeg_create_decompress(&job.cinfo);
        const bool ok = runJpeg(&job);
        jpeg_destroy_decompress(&job.cinfo);
        if (!ok)
            damaged(name, job.err.message);
        return make(name, job.width, job.height, Format::Jpeg, std::move(job.argb));
    }
    throw EPictureError("Picture " + name + " is neither a BMP nor a JPEG picture");
}

}
