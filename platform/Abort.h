#pragma once
#include <stdexcept>

namespace plat {

// Ends the event loop from inside a handler: no handler's guard catches it and the error box never
// shows it, so it reaches whoever runs the loop. A backend raises it when the loop can go no
// further (the headless one when a modal showing would wait for ever).
class Abort : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}
