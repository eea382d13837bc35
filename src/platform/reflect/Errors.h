#pragma once
// The platform's error classes as host types: a script `catch` matches by class. A caught
// C++ exception of the Exceptions.h hierarchy becomes an ExceptionObject whose HostType is
// its class ("System.ArgumentNullException" derives from "System.ArgumentException" ...).
#include <exception>
#include <functional>
#include <memory>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/HostType.h"

namespace gs {

class ExceptionObject final : public Object {
public:
    explicit ExceptionObject(std::shared_ptr<const Exception> e);
    const Exception& Get() const noexcept { return *error_; }
    const std::shared_ptr<const Exception>& Ptr() const noexcept { return error_; }
    // Throws the held error again with its own C++ class.
    [[noreturn]] void Throw() const {
        error_->Rethrow();
        std::terminate();   // Rethrow always throws
    }
    const HostType* GetType() const noexcept override { return type_; }
    String ToString() const override { return error_->ToString(); }

private:
    std::shared_ptr<const Exception> error_;
    const HostType* type_;
};

// The host type of an error's class (System.Exception for a class nobody registered).
const HostType* HostTypeOfException(const Exception& e);
// The error being handled (only inside a catch block) as a host object; any other
// std::exception becomes a SystemException.
Ref<ExceptionObject> CaptureExceptionObject();
Ref<ExceptionObject> WrapException(std::shared_ptr<const Exception> e);

// Makes another error class known as a host type; `make` builds an instance from a message
// (and an optional inner error) for scripts that construct it.
using ExceptionFactory = std::function<std::shared_ptr<Exception>(const String& message, std::shared_ptr<const Exception> inner)>;
const HostType* RegisterExceptionType(const char* fullName, const char* baseFullName, ExceptionFactory make);

}  // namespace gs
