#pragma once
// Immutable UTF-16 text with the platform's semantics: lengths, indexes and positions
// count UTF-16 code units; UTF-8 only at I/O boundaries. Copies share one refcounted buffer.
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

class String {
public:
    String() noexcept = default;
    String(const char* utf8);                       // host literals are UTF-8
    explicit String(std::u16string_view units);
    String(const char16_t* units, std::size_t count);
    String(const String& o) noexcept : rep_(o.rep_) { retain(); }
    String(String&& o) noexcept : rep_(o.rep_) { o.rep_ = nullptr; }
    String& operator=(const String& o) noexcept;
    String& operator=(String&& o) noexcept;
    ~String() { release(); }

    // Invalid UTF-8 sequences become U+FFFD, as the platform's decoder does.
    static String FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;                     // lone surrogates become U+FFFD

    int32_t Length() const noexcept { return rep_ ? rep_->length : 0; }
    bool IsEmpty() const noexcept { return Length() == 0; }
    const char16_t* Data() const noexcept { return rep_ ? rep_->data : u""; }
    std::u16string_view View() const noexcept { return {Data(), static_cast<std::size_t>(Length())}; }

    bool operator==(const String& o) const noexcept;
    std::strong_ordering operator<=>(const String& o) const noexcept;   // ordinal, by code unit
    std::size_t Hash() const noexcept;              // stable within a process run

private:
    struct Rep {
        std::atomic<int32_t> refs;
        int32_t length;
        mutable std::atomic<std::size_t> hash;      // 0 = not computed yet
        char16_t data[1];
    };
    static Rep* allocate(std::size_t count);
    void retain() const noexcept { if (rep_) rep_->refs.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept;

    Rep* rep_ = nullptr;
};

struct StringHash {
    std::size_t operator()(const String& s) const noexcept { return s.Hash(); }
};

}  // namespace gs

template <>
struct std::hash<gs::String> {
    std::size_t operator()(const gs::String& s) const noexcept { return s.Hash(); }
};
