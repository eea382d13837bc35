#pragma once
// A callback without arguments, set by host code (a C++ function) or by a script (a
// delegate). Calling an empty one does nothing.
#include <functional>

#include "platform/reflect/Value.h"

namespace gs::ui {

struct Callback {
    std::function<void()> fn;
    Value script;

    Callback() = default;
    Callback(std::function<void()> f) : fn(std::move(f)) {}   // NOLINT: host code assigns lambdas
    static Callback FromValue(const Value& v);
    explicit operator bool() const noexcept { return static_cast<bool>(fn) || !script.IsNull(); }
    void operator()() const;
    void Clear() {
        fn = nullptr;
        script = Value();
    }
};

}  // namespace gs::ui
