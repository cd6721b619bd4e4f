#pragma once
#include <string>

namespace plat {

class Form;

// Anything a form owns and names: controls and timers.
class Component {
public:
    Component(Form& owner, std::string name) : Name(std::move(name)), owner_(&owner) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string Name;
    Form& owner() const { return *owner_; }

private:
    Form* owner_;
};

}
