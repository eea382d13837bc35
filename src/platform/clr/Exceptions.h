#pragma once
// The platform's error classes as one C++ hierarchy. Each class knows its platform class
// name and default message, so a caught base reference can be reported, stored (Clone)
// and thrown again with its dynamic type (Rethrow).
#include <exception>
#include <memory>
#include <string>

#include "platform/clr/String.h"

namespace gs {

class Exception : public std::exception {
public:
    Exception();
    explicit Exception(String message);
    Exception(String message, std::shared_ptr<const Exception> inner);
    ~Exception() override = default;

    // Full platform class name, such as "System.ArgumentNullException".
    virtual const char* ClassName() const noexcept { return "System.Exception"; }
    // Class name without its namespace, such as "ArgumentNullException".
    std::string_view ShortName() const noexcept;

    const String& Message() const noexcept { return message_; }
    const std::shared_ptr<const Exception>& InnerException() const noexcept { return inner_; }
    // The innermost exception of the chain (this one when there is no inner exception).
    const Exception& GetBaseException() const noexcept;

    // "ClassName: Message", followed by " ---> " and the inner exception's text.
    String ToString() const;
    const char* what() const noexcept override { return what_.c_str(); }

    virtual std::shared_ptr<Exception> Clone() const { return std::make_shared<Exception>(*this); }
    [[noreturn]] virtual void Rethrow() const { throw *this; }

protected:
    // For classes that compute their message (argument errors append the parameter name).
    void SetMessage(String message);

private:
    String message_;
    std::shared_ptr<const Exception> inner_;
    std::string what_;
};

// Copies the current exception into a shared pointer: a gs::Exception keeps its dynamic
// type; any other std::exception becomes a SystemException with its what() text.
// Only valid inside a catch block.
std::shared_ptr<Exception> CaptureCurrentException();

#define GS_EXCEPTION_COMMON(Name, FullName)                                                         \
    const char* ClassName() const noexcept override { return FullName; }                          \
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<Name>(*this); }   \
    [[noreturn]] void Rethrow() const override { throw *this; }

// An error class with the three usual constructors (also used for the reflection errors).
#define GS_EXCEPTION_CLASS(Name, Base, FullName, DefaultMessage)                                    \
    class Name : public Base {                                                                      \
    public:                                                                                         \
        Name() : Base(String(DefaultMessage)) {}                                                    \
        explicit Name(String message) : Base(std::move(message)) {}                                \
        Name(String message, std::shared_ptr<const Exception> inner)                               \
            : Base(std::move(message), std::move(inner)) {}                                        \
        GS_EXCEPTION_COMMON(Name, FullName)                                                         \
    };

GS_EXCEPTION_CLASS(SystemException, Exception, "System.SystemException", "System error.")
GS_EXCEPTION_CLASS(ApplicationException, Exception, "System.ApplicationException", "Error in the application.")

// Argument errors: Message is the message plus "\nParameter name: <name>" when a name is given.
class ArgumentException : public SystemException {
public:
    ArgumentException() : SystemException(String("Value does not fall within the expected range.")) {}
    explicit ArgumentException(String message) : SystemException(std::move(message)) {}
    ArgumentException(String message, std::shared_ptr<const Exception> inner)
        : SystemException(std::move(message), std::move(inner)) {}
    ArgumentException(String message, String paramName);
    const String& ParamName() const noexcept { return paramName_; }
    GS_EXCEPTION_COMMON(ArgumentException, "System.ArgumentException")

protected:
    String paramName_;
};

// As on the platform, the one-text constructor takes the parameter NAME, not a message.
class ArgumentNullException : public ArgumentException {
public:
    ArgumentNullException() : ArgumentException(String(kDefault)) {}
    explicit ArgumentNullException(String paramName) : ArgumentException(String(kDefault), std::move(paramName)) {}
    ArgumentNullException(String paramName, String message) : ArgumentException(std::move(message), std::move(paramName)) {}
    GS_EXCEPTION_COMMON(ArgumentNullException, "System.ArgumentNullException")
    static constexpr const char* kDefault = "Value cannot be null.";
};

// As on the platform, the one-text constructor takes the parameter NAME, not a message.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException() : ArgumentException(String(kDefault)) {}
    explicit ArgumentOutOfRangeException(String paramName)
        : ArgumentException(String(kDefault), std::move(paramName)) {}
    ArgumentOutOfRangeException(String paramName, String message)
        : ArgumentException(std::move(message), std::move(paramName)) {}
    GS_EXCEPTION_COMMON(ArgumentOutOfRangeException, "System.ArgumentOutOfRangeException")
    static constexpr const char* kDefault = "Specified argument was out of the range of valid values.";
};

GS_EXCEPTION_CLASS(ArithmeticException, SystemException, "System.ArithmeticException",
                   "Overflow or underflow in the arithmetic operation.")
GS_EXCEPTION_CLASS(OverflowException, ArithmeticException, "System.OverflowException",
                   "Arithmetic operation resulted in an overflow.")
GS_EXCEPTION_CLASS(DivideByZeroException, ArithmeticException, "System.DivideByZeroException",
                   "Attempted to divide by zero.")
GS_EXCEPTION_CLASS(InvalidCastException, SystemException, "System.InvalidCastException",
                   "Specified cast is not valid.")
GS_EXCEPTION_CLASS(NullReferenceException, SystemException, "System.NullReferenceException",
                   "Object reference not set to an instance of an object.")
GS_EXCEPTION_CLASS(RankException, SystemException, "System.RankException",
                   "Attempted to operate on an array with the incorrect number of dimensions.")
GS_EXCEPTION_CLASS(ArrayTypeMismatchException, SystemException, "System.ArrayTypeMismatchException",
                   "Attempted to access an element as a type incompatible with the array.")
GS_EXCEPTION_CLASS(IndexOutOfRangeException, SystemException, "System.IndexOutOfRangeException",
                   "Index was outside the bounds of the array.")
GS_EXCEPTION_CLASS(KeyNotFoundException, SystemException, "System.Collections.Generic.KeyNotFoundException",
                   "The given key was not present in the dictionary.")
GS_EXCEPTION_CLASS(NotImplementedException, SystemException, "System.NotImplementedException",
                   "The method or operation is not implemented.")
GS_EXCEPTION_CLASS(NotSupportedException, SystemException, "System.NotSupportedException",
                   "Specified method is not supported.")
GS_EXCEPTION_CLASS(InvalidOperationException, SystemException, "System.InvalidOperationException",
                   "Operation is not valid due to the current state of the object.")
GS_EXCEPTION_CLASS(ObjectDisposedException, InvalidOperationException, "System.ObjectDisposedException",
                   "Cannot access a disposed object.")
// Raised in a thread whose owner stopped it; a script catch cannot keep it from ending the run.
GS_EXCEPTION_CLASS(ThreadAbortException, SystemException, "System.Threading.ThreadAbortException",
                   "Thread was being aborted.")
GS_EXCEPTION_CLASS(FormatException, SystemException, "System.FormatException",
                   "One of the identified items was in an invalid format.")
GS_EXCEPTION_CLASS(IOException, SystemException, "System.IO.IOException", "I/O error occurred.")
GS_EXCEPTION_CLASS(OutOfMemoryException, SystemException, "System.OutOfMemoryException",
                   "Insufficient memory to continue the execution of the program.")

// The invocation error: wraps the exception a called method threw.
class TargetInvocationException : public ApplicationException {
public:
    explicit TargetInvocationException(std::shared_ptr<const Exception> inner)
        : ApplicationException(String(kDefault), std::move(inner)) {}
    TargetInvocationException(String message, std::shared_ptr<const Exception> inner)
        : ApplicationException(std::move(message), std::move(inner)) {}
    GS_EXCEPTION_COMMON(TargetInvocationException, "System.Reflection.TargetInvocationException")
    static constexpr const char* kDefault = "Exception has been thrown by the target of an invocation.";
};

}  // namespace gs
