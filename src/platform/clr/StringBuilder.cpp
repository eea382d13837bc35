#include "platform/clr/StringBuilder.h"

#include <algorithm>

#include "platform/clr/Exceptions.h"

namespace gs {

namespace {
// A builder holds at most the platform's longest text.
void CheckGrowth(std::size_t current, std::size_t added) {
    if (added > static_cast<std::size_t>(String::MaxLength) - current) throw OutOfMemoryException();
}
}  // namespace

void StringBuilder::SetLength(int32_t length) {
    if (length < 0) throw ArgumentOutOfRangeException(String("value"), String("Length cannot be less than zero."));
    CheckGrowth(0, static_cast<std::size_t>(length));
    buf_.resize(static_cast<std::size_t>(length), u'\0');
}

char16_t StringBuilder::operator[](int32_t index) const {
    if (index < 0 || index >= Length()) throw IndexOutOfRangeException();
    return buf_[static_cast<std::size_t>(index)];
}

void StringBuilder::SetChar(int32_t index, char16_t c) {
    if (index < 0 || index >= Length()) throw ArgumentOutOfRangeException(String("index"), String("Index was out of range. Must be non-negative and less than the size of the collection."));
    buf_[static_cast<std::size_t>(index)] = c;
}

StringBuilder& StringBuilder::Append(char16_t c, int32_t repeatCount) {
    if (repeatCount < 0) throw ArgumentOutOfRangeException(String("repeatCount"), String("Count cannot be less than zero."));
    CheckGrowth(buf_.size(), static_cast<std::size_t>(repeatCount));
    buf_.append(static_cast<std::size_t>(repeatCount), c);
    return *this;
}

StringBuilder& StringBuilder::Insert(int32_t index, const String& s) {
    if (index < 0 || index > Length()) throw ArgumentOutOfRangeException(String("index"), String("Index was out of range. Must be non-negative and less than the size of the collection."));
    buf_.insert(static_cast<std::size_t>(index), s.View());
    return *this;
}

StringBuilder& StringBuilder::Remove(int32_t start, int32_t length) {
    if (start < 0 || length < 0 || length > Length() - start)
        throw ArgumentOutOfRangeException(String("length"), String("Index was out of range. Must be non-negative and less than the size of the collection."));
    buf_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    return *this;
}

StringBuilder& StringBuilder::Replace(const String& oldValue, const String& newValue) {
    if (oldValue.IsEmpty()) throw ArgumentException(String("String cannot be of zero length."), String("oldValue"));
    buf_ = std::u16string(ToString().Replace(oldValue, newValue).View());
    return *this;
}

StringBuilder& StringBuilder::Replace(char16_t oldChar, char16_t newChar) {
    std::replace(buf_.begin(), buf_.end(), oldChar, newChar);
    return *this;
}

String StringBuilder::ToString(int32_t start, int32_t length) const {
    if (start < 0 || length < 0 || length > Length() - start)
        throw ArgumentOutOfRangeException(String("length"), String("Index and length must refer to a location within the string."));
    return String(buf_.data() + start, static_cast<std::size_t>(length));
}

}  // namespace gs
