#pragma once
#include <string>
#include <vector>

#include "Types.h"

namespace plat {

class Canvas;

// A backend's window for one form. The form owns it; destroying it closes the window.
class BackendWindow {
public:
    virtual ~BackendWindow() = default;

    virtual void show(bool shown) = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setPosition(int left, int top) = 0;
    virtual void setClientSize(int width, int height) = 0;
    // The canvas to paint the form on; present() shows the areas of it that were painted, in
    // client coordinates.
    virtual Canvas& canvas() = 0;
    virtual void present(const std::vector<Rect>& areas) = 0;
    // How many screen pixels one client pixel takes each way.
    virtual int scale() const { return 1; }
};

}
