#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "../BackendWindow.h"
#include "X11Pixels.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace plat {

class Form;
class SdlBackend;

// A form's real window. The SDL window itself is made when the form is first shown, so a window
// that stays hidden costs nothing.
//
// The form's client area as the program sets it is the logical frame: every rule works on it. The
// window shows it scaled by a whole factor (nearest neighbour), centred on the button-face colour.
// The factor is the desktop's scale, never more than fits. A window resized by the user shows the
// frame at the largest whole factor that fits it (from the top left when even one does not fit),
// and the form's client size follows the window (window size / desktop factor), so that the
// program's next assignment of its size gives the window back its own.
//
// A frame repaints only what changed, so the picture must outlive a frame. In software (the
// default) the client area is painted straight into the window's memory when shown at factor 1
// filling the window, else into a frame of its own that presenting scales into the window's
// memory; only the changed areas are sent to the screen. With a GPU renderer the frame is a target
// texture copied to the window.
class SdlWindow : public BackendWindow {
public:
    SdlWindow(Form& form, SdlBackend& backend);
    ~SdlWindow() override;

    void show(bool shown) override;
    void setCaption(const std::string& caption) override;
    void setPosition(int left, int top) override;
    void setClientSize(int width, int height) override;
    Canvas& canvas() override;
    void present(const std::vector<Rect>& areas) override;

    Form& form() const { return form_; }
    // SDL's id of the window; 0 until the form is first shown.
    uint32_t id() const;
    bool created() const { return window_ != nullptr; }
    SDL_Window* sdlWindow() const { return window_; }
    int scale() const override { return scale_; }
    bool fullscreen() const { return fullscreen_; }

    // The window manager gave the window this size in window pixels; outside fullscreen the form's
    // client size follows it.
    void resized(int width, int height);
    // The window manager moved the window; outside fullscreen the form's position follows it.
    void moved(int left, int top);
    // The window's contents are lost: all is painted and sent anew.
    void contentLost();
    // The renderer's textures are lost as well.
    void texturesLost();
    void toggleFullscreen();
    // A position in window pixels, as client coordinates of the form.
    void toClient(int& x, int& y) const;
    void applyIcon();
    void takeFocus();

    // Where the frame is shown in a window: its factor and the window pixel of its top-left corner.
    struct Placement {
        int factor, left, top;
    };
    static Placement place(int windowWidth, int windowHeight, int clientWidth, int clientHeight, int scale);

private:
    void create();
    Placement placement() const;
    int factorCap() const;
    Canvas& softwareCanvas();
    Canvas& gpuCanvas();
    void releaseDrawing();
    void presentSoftware(const std::vector<Rect>& areas);
    void presentGpu();

    Form& form_;
    SdlBackend& backend_;
    SDL_Window* window_ = nullptr;
    int scale_ = 1;
    int frameWidth_ = 1, frameHeight_ = 1;  // the logical frame: the client size the program set
    bool gpu_ = false;
    bool applyingWindowPlace_ = false;  // the form takes the size or place the window manager gave
    bool fullscreen_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // fullscreen: where the window goes back to
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<X11Pixels> pixels_;  // software on X11: the window memory, when the server shares it
    SDL_Surface* surface_ = nullptr;  // software: the window memory the frame is shown in
    bool ownPixels_ = false;          // surface_ is pixels_'s (else SDL's window surface)
    std::vector<SDL_Rect> sent_, cut_;  // a present's scratch
    SDL_Surface* frame_ = nullptr;    // software, scaled or centred: the logical frame
    bool direct_ = false;             // software: the renderer paints straight into surface_
    bool stale_ = true;               // software: the drawing set-up must be made anew
    bool sendAll_ = true;             // the next present sends the whole window
    SDL_Texture* target_ = nullptr;   // GPU: the logical frame
    int targetWidth_ = 0, targetHeight_ = 0;
};

}
