#pragma once
#include <functional>
#include <memory>

#include "../BackendWindow.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace plat {

class Form;

// A form's real window. A frame repaints only what changed, so the picture must outlive a frame.
// With a GPU renderer the client area is painted into a texture that presenting copies to the
// window; without one (direct) a software renderer paints into the window's own memory and only
// the painted areas are sent to the screen.
class SdlWindow : public BackendWindow {
public:
    SdlWindow(Form& form, std::function<void(SdlWindow&)> onDestroy);
    ~SdlWindow() override;

    void show(bool shown) override;
    void setCaption(const std::string& caption) override;
    void setPosition(int left, int top) override;
    void setClientSize(int width, int height) override;
    Canvas& canvas() override;
    void present() override;

    Form& form() const { return form_; }
    uint32_t id() const;
    // The window manager resized the window: its memory has been replaced.
    void sizeChanged() { surfaceStale_ = true; }

private:
    Canvas& directCanvas();

    Form& form_;
    std::function<void(SdlWindow&)> onDestroy_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    int targetWidth_ = 0, targetHeight_ = 0;
    bool direct_ = false;
    SDL_Surface* surface_ = nullptr;  // direct: the window memory the renderer paints into
    bool surfaceStale_ = false;       // direct: the window was resized, its memory replaced
    std::unique_ptr<Canvas> canvas_;
};

}
