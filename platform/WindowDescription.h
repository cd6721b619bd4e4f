#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "Edit.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Picture.h"
#include "SpeedButton.h"
#include "Timer.h"

namespace plat {

// One component of a window description, for the form class F. The member it is bound to names
// its kind; the other fields are what it is created with, and each kind reads only its own.
template <class F>
struct ComponentEntry {
    using Handler = void (F::*)();

    std::variant<Image* F::*, Label* F::*, SpeedButton* F::*, Edit* F::*, Timer* F::*> member;
    const char* name = nullptr;
    int left = 0, top = 0, width = 0, height = 0;  // controls; a label's size follows its caption
    bool visible = true;                           // controls
    bool enabled = true;                           // controls and timers
    const char* caption = nullptr;                 // a label's or button's caption, an edit box's text
    std::optional<plat::Font> font{};              // none: the form's own font
    const char* picture = nullptr;                 // an image's picture or a button's glyph
    bool transparent = false;                      // images
    int interval = 0;                              // timers; 0 keeps the default of 1000 ms
    Handler handler = nullptr;                     // a button's OnClick or a timer's OnTimer
};

// The window itself, as its description creates it.
struct WindowEntry {
    const char* caption;
    int left, top;                  // on the screen
    int clientWidth, clientHeight;  // design client size; the creation handler may set the final one
    Color background = clBtnFace;
};

// A window's stored design layout: the window, then every component in creation order with the
// properties it is created with.
template <class F>
struct WindowDescription {
    WindowEntry window;
    std::span<const ComponentEntry<F>> components;
};

// A description's entry bound to its member, named as the member. It is written inside a
// description, where `Described` names the form class described.
#define PLAT_COMPONENT(member) &Described::member, #member

// Turns a picture name of a description into the decoded picture.
using PictureLoader = std::function<std::shared_ptr<const Picture>(const std::string& name)>;

namespace detail {

template <class M>
struct MemberTarget;
template <class C, class F>
struct MemberTarget<C* F::*> {
    using type = C;
};

template <class F>
void bindHandler(F& form, std::function<void()>& event, typename ComponentEntry<F>::Handler handler)
{
    if (handler)
        event = [&form, handler] { (form.*handler)(); };
}

}

// Creates the components of the description on the form, in its order (which is the paint order
// and the order of timer ticks due together), sets their properties and binds the members and
// handlers.
template <class F>
void createComponents(F& form, std::span<const ComponentEntry<std::type_identity_t<F>>> entries,
                      const PictureLoader& loadPicture)
{
    Form& base = form;
    for (const ComponentEntry<F>& e : entries) {
        std::visit(
            [&](auto member) {
                using C = typename detail::MemberTarget<decltype(member)>::type;
                C* c = base.add<C>(e.name);
                if constexpr (std::is_same_v<C, Timer>) {
                    if (e.interval > 0)
                        c->Interval = e.interval;
                    c->Enabled = e.enabled;
                    detail::bindHandler(form, c->OnTimer, e.handler);
                } else {
                    c->Left = e.left;
                    c->Top = e.top;
                    if constexpr (!std::is_same_v<C, Label>) {
                        c->Width = e.width;
                        c->Height = e.height;
                    }
                    c->Visible = e.visible;
                    c->Enabled = e.enabled;
                    if constexpr (std::is_same_v<C, Image>) {
                        c->Transparent = e.transparent;
                        if (e.picture)
                            c->Picture = loadPicture(e.picture);
                    } else {
                        c->Font = e.font ? *e.font : base.Font;
                        if (e.caption) {
                            if constexpr (std::is_same_v<C, Edit>)
                                c->Text = e.caption;
                            else
                                c->Caption = e.caption;
                        }
                    }
                    if constexpr (std::is_same_v<C, SpeedButton>) {
                        if (e.picture)
                            c->Glyph = loadPicture(e.picture);
                        detail::bindHandler(form, c->OnClick, e.handler);
                    }
                }
                form.*member = c;
            },
            e.member);
    }
}

// Gives the form the window's properties of the description, then creates its components.
template <class F>
void createWindow(F& form, const WindowDescription<std::type_identity_t<F>>& description,
                  const PictureLoader& loadPicture)
{
    Form& base = form;
    const WindowEntry& w = description.window;
    base.Caption = w.caption;
    base.Left = w.left;
    base.Top = w.top;
    base.ClientWidth = w.clientWidth;
    base.ClientHeight = w.clientHeight;
    base.BackgroundColor = w.background;
    createComponents(form, description.components, loadPicture);
}

}
