#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "../BackendWindow.h"
#include "SdlHandles.h"
#include "WindowPixels.h"

struct SDL_Rect;

namespace plat {

class Form;
class SdlBackend;

// A form's real window. The SDL window itself is made when the form is first shown, so a window
// that stays hidden costs nothing.
//
// The form's client area as the program sets it is the logical frame: every rule, every control's
// place and every repaint area works on it. The window shows it at a whole factor, centred on the
// button-face colour: the frame is drawn with factor x factor pixels for each client pixel (the
// canvas's device scale: texts rendered at that size, pictures enlarged nearest neighbour) and
// presented pixel for pixel. The factor is the desktop's scale, never more than fits; when it
// changes the frame is made and painted anew. A window resized, maximised or made
// fullscreen by the user or the window manager shows the frame at the largest whole factor that
// fits it, centred (from the top left when even one does not fit), and outside fullscreen the
// form's client size follows the window (window size / desktop factor), so that the program's next
// assignment of its size gives a window of the user's size its own back; a maximised or fullscreen
// window keeps its size then.
//
// Sizes and positions are in the desktop's units; on a scaled Wayland output a unit has more than
// one pixel, and the frame is drawn with all of them.
//
// A frame repaints only what changed, so the picture must outlive a frame. In software (the
// default) the client area is painted straight into the window's memory when the frame fills the
// window, else into a frame of its own that presenting copies into the window's memory; only the
// changed areas are sent to the screen. With a GPU renderer the frame is a target texture copied
// to the window.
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
    SDL_Window* sdlWindow() const { return window_.get(); }
    int scale() const override { return scale_; }
    bool fullscreen() const { return fullscreen_; }

    // The window manager gave the window this size in window pixels; outside fullscreen the form's
    // client size follows it.
    void resized(int width, int height);
    // The window manager moved the window; outside fullscreen the form's position follows it.
    void moved(int left, int top);
    // Another client destroyed the window: nothing is shown in it or asked of it any more.
    void lost() { lost_ = true; }
    // The window's contents are lost: all is painted and sent anew.
    void contentLost();
    // The renderer's textures are lost as well.
    void texturesLost();
    void toggleFullscreen();
    // A position in window pixels, as client coordinates of the form.
    void toClient(int& x, int& y) const;
    void applyIcon();
    void takeFocus();
    // The keys held when the window is shown are not typed into it until they are released here:
    // whether this key event is dropped for that (then the text that follows it is swallowed too).
    // A key released before the window had the keyboard loses its next press here.
    bool dropsKey(int scancode, bool pressed);
    bool swallowText();

    // Where the frame is shown in a window: its factor and the window pixel of its top-left corner.
    struct Placement {
        int factor, left, top;
    };
    static Placement place(int windowWidth, int windowHeight, int clientWidth, int clientHeight, int scale);

private:
    void create();
    void noteHeldKeys();
    bool keepOnScreen();
    void makeModalFor(SdlWindow* owner);
    bool sizeIsTheWindowManagers() const;
    int density() const;
    Placement placement() const;
    int factorCap() const;
    Canvas& softwareCanvas();
    Canvas& gpuCanvas();
    void releaseDrawing();
    void presentSoftware(const std::vector<Rect>& areas);
    void presentGpu();

    Form& form_;
    SdlBackend& backend_;
    // Declared in the order they are made: each goes before what it was made from.
    SdlHandle<SDL_Window> window_;
    SdlHandle<SDL_Renderer> renderer_;  // GPU: the window's; software: one drawing into the frame
    SdlHandle<SDL_Texture> target_;     // GPU: the frame
    std::unique_ptr<WindowPixels> pixels_;  // software: the window's pixels in memory of ours, where to be had
    SdlHandle<SDL_Surface> frame_;      // software, centred: the frame
    std::unique_ptr<Canvas> canvas_;
    int scale_ = 1;
    int canvasScale_ = 0;  // the device scale the canvas draws at: the frame's factor when it was made
    int frameWidth_ = 1, frameHeight_ = 1;  // the logical frame: the client size the program set
    bool gpu_ = false;
    bool applyingWindowPlace_ = false;  // the form takes the size or place the window manager gave
    bool fullscreen_ = false;
    bool managed_ = false;            // a window manager or compositor frames and places the window
    bool managedFullscreen_ = false;  // the window manager or compositor keeps the fullscreen state
    bool lost_ = false;
    bool framed_ = false;  // the window manager has told the window's frame, and the place has been checked with it
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // fullscreen: where the window goes back to
    SDL_Surface* surface_ = nullptr;  // software: the window memory the frame is shown in
    bool ownPixels_ = false;          // surface_ is pixels_'s (else SDL's window surface)
    std::vector<SDL_Rect> sent_, cut_;  // a present's scratch
    bool direct_ = false;             // software: the renderer paints straight into surface_
    bool stale_ = true;               // software: the drawing set-up must be made anew
    bool sendAll_ = true;             // the next present sends the whole window
    int targetWidth_ = 0, targetHeight_ = 0;
    std::vector<int> held_;  // scancodes held when the window was shown
    bool swallowText_ = false;  // the text of a held key's repeat follows
};

}
