#pragma once
#include <string>

#include "Form.h"

namespace plat {

class Label;
class SpeedButton;

// The message box that shows an error that escaped a handler, titled with the application's name:
// an error icon, the text and an OK button; Enter and Escape close it too. It is shown modally
// inside the event loop, so timers keep ticking while it is open.
class ErrorBox : public Form {
public:
    ErrorBox(Application& app, const std::string& text);

    Label* Message = nullptr;
    SpeedButton* OkButton = nullptr;
};

}
