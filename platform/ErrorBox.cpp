#include "ErrorBox.h"

#include <algorithm>
#include <cmath>

#include "Application.h"
#include "Canvas.h"
#include "Label.h"
#include "SpeedButton.h"

namespace plat {

namespace {

// A red disc with a white diagonal cross, drawn with lines only.
class ErrorIcon : public Control {
public:
    using Control::Control;

    void paint(Canvas& canvas) override
    {
        const Rect r = bounds();
        const int size = std::min(r.width, r.height);
        const double radius = size / 2.0;
        const double cx = r.left + radius, cy = r.top + radius;
        constexpr Color red{200, 30, 30};
        for (int y = 0; y < size; ++y) {
            const double dy = y + 0.5 - radius;
            const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
            const int x1 = static_cast<int>(std::lround(cx - half));
            const int x2 = static_cast<int>(std::lround(cx + half)) - 1;
            if (x2 >= x1)
                canvas.line(x1, r.top + y, x2, r.top + y, red);
        }
        const int arm = size * 2 / 9;
        const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
        for (int w = -1; w <= 1; ++w) {
            canvas.line(ix - arm + w, iy - arm, ix + arm + w, iy + arm, clWhite);
            canvas.line(ix + arm + w, iy - arm, ix - arm + w, iy + arm, clWhite);
        }
    }
};

}

namespace {

constexpr char kApplicationTitle[] = "lovec";  // the program's name, as the window list shows it

}

ErrorBox::ErrorBox(Application& app, const std::string& text) : Form(app)
{
    Caption = kApplicationTitle;
    BackgroundColor = clBtnFace;

    auto* icon = add<ErrorIcon>("Icon");
    icon->Left = 16;
    icon->Top = 16;
    icon->Width = 32;
    icon->Height = 32;

    Message = add<Label>("Message");
    plat::Font font;
    font.height = 12;
    Message->Font = font;
    Message->Caption = text;
    Message->Left = 64;
    Message->Top = 32 - Message->Height / 2;

    const int width = std::max(220, Message->Left + Message->Width + 24);
    const int height = 104;
    ClientWidth = width;
    ClientHeight = height;

    OkButton = add<SpeedButton>("OK");
    plat::Font buttonFont;
    buttonFont.height = 12;
    OkButton->Font = buttonFont;
    OkButton->Caption = "OK";
    OkButton->Width = 75;
    OkButton->Height = 25;
    OkButton->Left = (width - 75) / 2;
    OkButton->Top = height - 25 - 14;
    OkButton->OnClick = [this] { Close(); };

    OnKeyPress = [this](char32_t& key) {
        if (key == 13 || key == 27)
            Close();
    };

    // Centred over the window that was active (a modal one on top, else the main window), else
    // near the screen's top left.
    Form* over = app.modalForm();
    if (!over || !over->Visible())
        over = app.MainForm();
    if (over) {
        // In screen pixels: the box will be shown at the same scale as the window under it.
        const int scale = over->window() ? over->window()->scale() : 1;
        Left = over->Left + (over->ClientWidth - width) * scale / 2;
        Top = over->Top + (over->ClientHeight - height) * scale / 2;
    } else {
        Left = 200;
        Top = 200;
    }
}

}
