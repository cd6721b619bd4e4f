/*
 * Shows a window's pixels to a Wayland compositor through one block of shared memory, which an SDL
 * surface and a Wayland buffer both describe. The constructor borrows SDL's connection and window
 * surface and binds the compositor's shared-memory interface on an event queue of its own. A
 * caller then asks surface() for the pixels, paints in them and passes the changed areas to
 * send(). The memory is remade when the pixel size or scale changes, so a surface pointer must be
 * asked for anew after a resize. A failure to set up or remake it is final for the object.
 */
#include "WaylandPixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

#include "SdlHandles.h"

namespace plat {

struct WaylandPixels::Impl {
    SDL_Window* window = nullptr;
    wl_display* display = nullptr;
    wl_surface* target = nullptr;
    wl_event_queue* queue = nullptr;  // ours, so that SDL's dispatching never sees our objects
    // Objects made through this wrapper start out on our queue. Moving the registry there after
    // its creation would leave a gap in which its first events could land on SDL's queue.
    wl_display* wrapper = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    wl_buffer* buffer = nullptr;
    void* memory = MAP_FAILED;
    size_t bytes = 0;
    int scale = 1;
    bool failed = false;
    SdlHandle<SDL_Surface> surface;

    bool make(int width, int height);
    void release();
};

namespace {

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t /*version*/)
{
    auto* m = static_cast<WaylandPixels::Impl*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !m->shm)
        m->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

void globalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistry{global, globalRemove};

}

bool waylandConnectionLost(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads this version before it fills the structure, so it must be set first.
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.display &&
           wl_display_get_error(info.info.wl.display) != 0;
}

WaylandPixels::WaylandPixels(SDL_Window* window) : impl_(std::make_unique<Impl>())
{
    Impl& m = *impl_;
    m.window = window;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display) {
        m.failed = true;
        return;
    }
    m.display = info.info.wl.display;
    m.target = info.info.wl.surface;
    m.queue = wl_display_create_queue(m.display);
    m.wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(m.display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m.wrapper), m.queue);
    m.registry = wl_display_get_registry(m.wrapper);
    wl_registry_add_listener(m.registry, &kRegistry, &m);
    // The round trip waits until the compositor has announced its globals, so global() has run for
    // each of them by now and a null shm means that none was offered.
    if (wl_display_roundtrip_queue(m.display, m.queue) < 0 || !m.shm)
        m.failed = true;
}

WaylandPixels::~WaylandPixels()
{
    Impl& m = *impl_;
    m.release();
    if (m.shm)
        wl_shm_destroy(m.shm);
    if (m.registry)
        wl_registry_destroy(m.registry);
    if (m.wrapper)
        wl_proxy_wrapper_destroy(m.wrapper);
    // The queue goes last, after the proxies that were assigned to it.
    if (m.queue)
        wl_event_queue_destroy(m.queue);
}

SDL_Surface* WaylandPixels::surface()
{
    Impl& m = *impl_;
    if (m.failed)
        return nullptr;
    int w = 0, h = 0, units = 0, unitsHigh = 0;
    SDL_GetWindowSizeInPixels(m.window, &w, &h);
    SDL_GetWindowSize(m.window, &units, &unitsHigh);
    // Pixels for each window unit, rounded down: 1600 pixels over 800 units give 2, 1200 over 800
    // give 1. A window without a size in units counts as 1.
    const int scale = units > 0 && w > units ? w / units : 1;
    if (m.surface && m.surface->w == w && m.surface->h == h && m.scale == scale)
        return m.surface.get();
    m.release();
    m.scale = scale;
    if (!m.make(w, h)) {
        // make() may stop half way; release() copes with whatever part of it was made.
        m.release();
        m.failed = true;
        return nullptr;
    }
    return m.surface.get();
}

bool WaylandPixels::Impl::make(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    // Four bytes a pixel without padding: 800 x 600 gives a stride of 3200 and 1920000 bytes.
    const int stride = width * 4;
    bytes = static_cast<size_t>(stride) * height;
    const int fd = memfd_create("lovec-window", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return false;
    }
    memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);  // the buffer keeps the memory
    // The mapping holds the memory without the descriptor, and libwayland has taken its own
    // duplicate for the request.
    close(fd);
    // Both formats name the same 32-bit layout with an unused top byte, so nothing is converted.
    // The surface only borrows the memory.
    surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, 32, stride, SDL_PIXELFORMAT_RGB888));
    return buffer && surface;
}

void WaylandPixels::Impl::release()
{
    // The surface goes first because its pixels lie in the mapping removed below.
    surface.reset();
    if (buffer) {
        wl_buffer_destroy(buffer);
        buffer = nullptr;
    }
    if (memory != MAP_FAILED) {
        munmap(memory, bytes);
        memory = MAP_FAILED;
    }
}

void WaylandPixels::send(const SDL_Rect* rects, int count)
{
    Impl& m = *impl_;
    if (!m.buffer)
        return;
    // The compositor's word that it is done with the buffer needs no answer: it is taken off our
    // queue so that the queue does not grow.
    wl_display_dispatch_queue_pending(m.display, m.queue);
    // Tells the compositor how many buffer pixels make a unit: at 2, a buffer 1600 wide covers 800
    // units. The damage below stays in buffer pixels.
    wl_surface_set_buffer_scale(m.target, m.scale);
    wl_surface_attach(m.target, m.buffer, 0, 0);
    for (int i = 0; i < count; ++i)
        wl_surface_damage_buffer(m.target, rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    // Scale, buffer and damage take effect together at the commit; the flush then pushes the
    // queued requests out without waiting for an answer.
    wl_surface_commit(m.target);
    wl_display_flush(m.display);
}

}
