/*
 * Holds the exception base: a message, an optional inner exception and a UTF-8 copy of the
 * message. The inner pointers form a chain that GetBaseException and ToString walk.
 * CaptureCurrentException turns whatever is being handled into a shared Exception.
 */
#include "platform/clr/Exceptions.h"

namespace gs {

Exception::Exception() : Exception(String("Exception of type 'System.Exception' was thrown.")) {}

Exception::Exception(String message) : message_(std::move(message)), what_(message_.ToUtf8()) {}

Exception::Exception(String message, std::shared_ptr<const Exception> inner)
    : message_(std::move(message)), inner_(std::move(inner)), what_(message_.ToUtf8()) {}

// Both fields must change together, or what_ would keep the old text.
void Exception::SetMessage(String message) {
    message_ = std::move(message);
    what_ = message_.ToUtf8();
}

// "System.Exception" gives "Exception"; a name without a dot is returned whole.
std::string_view Exception::ShortName() const noexcept {
    std::string_view n = ClassName();
    auto dot = n.rfind('.');
    return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

// Returns this object when there is no inner one. The reference is into the chain, so it must not
// outlive it.
const Exception& Exception::GetBaseException() const noexcept {
    const Exception* e = this;
    while (e->inner_) e = e->inner_.get();
    return *e;
}

String Exception::ToString() const {
    std::u16string out(String(ClassName()).View());
    if (!message_.IsEmpty()) {
        out += u": ";
        out += message_.View();
    }
    if (inner_) {
        out += u" ---> ";
        // Recursion nests the whole chain, innermost text first closed by its end marker.
        out += inner_->ToString().View();
        out += u"\n  --- End of inner exception stack trace ---";
    }
    return String(std::u16string_view(out));
}

ArgumentException::ArgumentException(String message, String paramName)
    : SystemException(message), paramName_(std::move(paramName)) {
    if (!paramName_.IsEmpty()) {
        std::u16string full(message.View());
        full += u"\nParameter name: ";
        full += paramName_.View();
        SetMessage(String(std::u16string_view(full)));
    }
}

std::shared_ptr<Exception> CaptureCurrentException() {
    try {
        // Rethrows to find the type, so call it only while an exception is being handled;
        // otherwise throw ends the program.
        throw;
    } catch (const Exception& e) {
        return e.Clone();
    } catch (const std::exception& e) {
        return std::make_shared<SystemException>(String::FromUtf8(e.what()));
    } catch (...) {
        return std::make_shared<SystemException>();
    }
}

}  // namespace gs
