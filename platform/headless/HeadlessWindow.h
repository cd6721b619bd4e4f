#pragma once
#include <functional>
#include <memory>

#include "../BackendWindow.h"
#include "../Types.h"

namespace plat {

class Form;

// A form's window on the headless backend: a canvas over a surface of the window's size, kept
// between frames as a window keeps its pixels. No video subsystem is needed. Like a real window on
// a scaled desktop it may have a device scale: then the surface has that many pixels each way for
// each client pixel, and renders are that large.
class HeadlessWindow : public BackendWindow {
public:
    HeadlessWindow(Form& form, std::function<void()> onDestroy);
    ~HeadlessWindow() override;

    void show(bool) override {}
    void setCaption(const std::string&) override {}
    void setPosition(int, int) override {}
    void setClientSize(int width, int height) override;
    Canvas& canvas() override;
    void present(const std::vector<Rect>&) override {}

    // Paints what changed since the last render and reads the window's area back.
    RgbImage render();
    // Draws through SDL's software renderer instead, as a window with a renderer does; the surface
    // is made anew. Lets a test hold the two ways of drawing side by side.
    void drawThroughRenderer(bool through);
    // The window manager gives the window this size; the form's client size follows it.
    void resizeByUser(int width, int height);
    // The window's device scale (a whole number, 1 unless set): the form is painted anew at it.
    void setDeviceScale(int scale);
    int deviceScale() const { return deviceScale_; }

private:
    void release();

    // The surface, the renderer drawing on it (if any) and the canvas, made together.
    struct Drawing;

    Form& form_;
    std::function<void()> onDestroy_;
    bool throughRenderer_ = false;
    std::unique_ptr<Drawing> drawing_;
    int width_ = 0, height_ = 0;  // the window's size, which a user's resize sets apart from the form's
    int deviceScale_ = 1;
};

}
