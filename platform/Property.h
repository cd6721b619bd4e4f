#pragma once
#include <functional>
#include <utility>

namespace plat {

// A value with a change hook. Assigning the value it already holds does nothing;
// assigning a different one stores it and then calls the hook (old, new).
template <class T>
class Property {
public:
    using Hook = std::function<void(const T& oldValue, const T& newValue)>;

    explicit Property(T initial = T{}, Hook hook = {}) : value_(std::move(initial)), hook_(std::move(hook)) {}
    Property(const Property&) = delete;

    void setHook(Hook hook) { hook_ = std::move(hook); }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    Property& operator=(const T& v)
    {
        if (v == value_)
            return *this;
        T old = std::move(value_);
        value_ = v;
        if (hook_)
            hook_(old, value_);
        return *this;
    }
    // A value made for the assignment (a clock's caption) is moved in, not copied.
    Property& operator=(T&& v)
    {
        if (v == value_)
            return *this;
        T old = std::move(value_);
        value_ = std::move(v);
        if (hook_)
            hook_(old, value_);
        return *this;
    }
    Property& operator=(const Property& other) { return *this = other.get(); }

    template <class U>
    Property& operator+=(const U& d) { return *this = static_cast<T>(value_ + d); }
    template <class U>
    Property& operator-=(const U& d) { return *this = static_cast<T>(value_ - d); }

private:
    T value_;
    Hook hook_;
};

}
