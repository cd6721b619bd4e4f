/*
 * Keeps a window's pixels in a System V shared memory segment that the X server reads directly, so
 * sending an area passes only its coordinates. surface() builds the image, segment and SDL surface
 * on first use and again after a size change, and send() puts areas of that image into the window.
 * All three describe the same memory and are released together. When any step fails, as with a
 * server that cannot attach the segment, the object gives null from then on.
 */
#include "X11Pixels.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include "SdlHandles.h"
#include "X11Handles.h"

namespace plat {

namespace {

// Shared by the whole process, because an Xlib error handler is given no data of its caller's.
bool attachFailed = false;

int noteAttachError(Display*, XErrorEvent*)
{
    attachFailed = true;
    return 0;
}

}

struct X11Pixels::Impl {
    SDL_Window* window = nullptr;
    Display* display = nullptr;
    Window xwindow = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    bool failed = false;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool attached = false;
    SdlHandle<SDL_Surface> surface;

    bool make(int width, int height);
    void release();
};

X11Pixels::X11Pixels(SDL_Window* window) : impl_(std::make_unique<Impl>())
{
    Impl& m = *impl_;
    m.window = window;
    const X11Handles x = X11Handles::of(window);
    XWindowAttributes attributes;
    // On failure the display and the graphics context stay null, which the destructor allows for.
    if (!x.display || !XShmQueryExtension(x.display) || !XGetWindowAttributes(x.display, x.window, &attributes)) {
        m.failed = true;
        return;
    }
    m.display = x.display;
    m.xwindow = x.window;
    m.visual = attributes.visual;
    m.depth = attributes.depth;
    m.gc = XCreateGC(m.display, m.xwindow, 0, nullptr);
}

X11Pixels::~X11Pixels()
{
    impl_->release();
    if (impl_->gc)
        XFreeGC(impl_->display, impl_->gc);
}

SDL_Surface* X11Pixels::surface()
{
    Impl& m = *impl_;
    if (m.failed)
        return nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSize(m.window, &w, &h);
    if (m.surface && m.surface->w == w && m.surface->h == h)
        return m.surface.get();
    m.release();
    // A half-made set is taken down here, so make() can return at any step without undoing the
    // earlier ones.
    if (!m.make(w, h)) {
        m.release();
        m.failed = true;
        return nullptr;
    }
    return m.surface.get();
}

bool X11Pixels::Impl::make(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm, static_cast<unsigned>(width),
                            static_cast<unsigned>(height));
    // The SDL surface reads pixels in the host's byte order, so an image in the other order would
    // show wrong colours.
    constexpr int hostOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    if (!image || image->byte_order != hostOrder)
        return false;
    // The visual's masks choose the format; one that SDL has no name for cannot be painted in.
    const Uint32 format =
        SDL_MasksToPixelFormatEnum(image->bits_per_pixel, image->red_mask, image->green_mask, image->blue_mask, 0);
    if (format == SDL_PIXELFORMAT_UNKNOWN)
        return false;
    // The size uses the image's own row length, which may include padding beyond width times the
    // pixel size.
    shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (shm.shmid < 0)
        return false;
    void* at = shmat(shm.shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        // A segment outlives its process unless it is removed, and release() does not know of one
        // that was never mapped.
        shmctl(shm.shmid, IPC_RMID, nullptr);
        return false;
    }
    shm.shmaddr = image->data = static_cast<char*>(at);
    // The first frame writes every page: taking them all in one call costs some two thirds of
    // faulting them in one by one. An older kernel refuses the advice; the frame faults them then.
    madvise(at, static_cast<size_t>(image->bytes_per_line) * height, MADV_POPULATE_WRITE);
    shm.readOnly = False;
    // A server on another machine refuses the memory with an error, which must not end the program.
    XSync(display, False);
    // The sync above has delivered the errors of earlier requests to the previous handler, so one
    // that arrives from here on is taken for the attach's.
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(noteAttachError);
    attached = XShmAttach(display, &shm) != 0;
    // XShmAttach only queues the request, and its result does not tell whether the server accepted
    // it. This waits for the answer while our handler is still in place.
    XSync(display, False);
    XSetErrorHandler(previous);
    attached = attached && !attachFailed;
    shmctl(shm.shmid, IPC_RMID, nullptr);  // the memory goes once both sides have let go of it
    if (!attached)
        return false;
    surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(shm.shmaddr, width, height, image->bits_per_pixel, image->bytes_per_line,
                                                 format));
    return surface != nullptr;
}

void X11Pixels::Impl::release()
{
    // The order matters: the surface that points into the memory goes first, then the server's
    // attachment, then our mapping. Each step is tested, so a partial set or a second call does no
    // harm.
    surface.reset();
    if (attached) {
        XShmDetach(display, &shm);
        XSync(display, False);  // the server has let go of the memory
        attached = false;
    }
    if (shm.shmaddr) {
        shmdt(shm.shmaddr);
        shm.shmaddr = nullptr;
    }
    if (image) {
        image->data = nullptr;  // the memory was never Xlib's to free
        XDestroyImage(image);
        image = nullptr;
    }
}

void X11Pixels::send(const SDL_Rect* rects, int count)
{
    Impl& m = *impl_;
    if (!m.surface)
        return;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        // Source and destination are the same point, since the image matches the window pixel for
        // pixel. False asks the server for no completion event.
        XShmPutImage(m.display, m.xwindow, m.gc, m.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                     static_cast<unsigned>(r.h), False);
    }
}

}
