#pragma once
// Immutable UTF-16 text with the platform's semantics: lengths, indexes and positions
// count UTF-16 code units; UTF-8 only at I/O boundaries. Copies share one refcounted buffer.
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

enum class StringSplitOptions { None = 0, RemoveEmptyEntries = 1 };
enum class StringComparison { Ordinal, OrdinalIgnoreCase, InvariantCulture, InvariantCultureIgnoreCase };

class String {
public:
    // The platform's longest text; longer results throw OutOfMemoryException.
    static constexpr int32_t MaxLength = 0x3FFFFFDF;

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

    // Checked access, as the platform's indexer: IndexOutOfRangeException when out of range.
    char16_t operator[](int32_t index) const;
    char16_t At(int32_t index) const { return (*this)[index]; }

    // Text operations. Positions are code units; searches and comparisons are ordinal
    // unless a StringComparison says otherwise. Argument errors throw the platform's
    // ArgumentOutOfRangeException / ArgumentException.
    String Substring(int32_t start) const;
    String Substring(int32_t start, int32_t length) const;
    int32_t IndexOf(char16_t c, int32_t start = 0) const;
    int32_t IndexOf(char16_t c, int32_t start, int32_t count) const;
    int32_t IndexOf(const String& value, int32_t start = 0) const;
    int32_t IndexOf(const String& value, int32_t start, int32_t count) const;
    int32_t IndexOfAny(std::u16string_view chars, int32_t start = 0) const;
    int32_t LastIndexOf(char16_t c) const;
    int32_t LastIndexOf(char16_t c, int32_t start) const;   // searches backwards from start
    int32_t LastIndexOf(const String& value) const;
    int32_t LastIndexOf(const String& value, int32_t start) const;
    int32_t LastIndexOfAny(std::u16string_view chars) const;
    bool Contains(const String& value) const { return IndexOf(value) >= 0; }
    bool Contains(char16_t c) const { return IndexOf(c) >= 0; }
    bool StartsWith(const String& value) const noexcept;
    bool EndsWith(const String& value) const noexcept;
    bool StartsWith(const String& value, StringComparison cmp) const;
    bool EndsWith(const String& value, StringComparison cmp) const;
    bool Equals(const String& value, StringComparison cmp) const;

    // No separators (an empty list) splits at white space, as the platform does.
    std::vector<String> Split(std::u16string_view separators,
                              StringSplitOptions options = StringSplitOptions::None) const;
    std::vector<String> Split(std::u16string_view separators, int32_t count,
                              StringSplitOptions options = StringSplitOptions::None) const;
    std::vector<String> Split(char16_t separator, StringSplitOptions options = StringSplitOptions::None) const;
    std::vector<String> Split(const std::vector<String>& separators,
                              StringSplitOptions options = StringSplitOptions::None) const;

    String Replace(char16_t oldChar, char16_t newChar) const;
    String Replace(const String& oldValue, const String& newValue) const;   // empty oldValue: ArgumentException
    String Insert(int32_t start, const String& value) const;
    String Remove(int32_t start) const;
    String Remove(int32_t start, int32_t count) const;

    // White space is the platform's Char.IsWhiteSpace set.
    String Trim() const;
    String Trim(std::u16string_view chars) const;
    String TrimStart() const;
    String TrimStart(std::u16string_view chars) const;
    String TrimEnd() const;
    String TrimEnd(std::u16string_view chars) const;

    String ToLowerInvariant() const;
    String ToUpperInvariant() const;
    String ToLower() const { return ToLowerInvariant(); }   // invariant culture
    String ToUpper() const { return ToUpperInvariant(); }

    String PadLeft(int32_t totalWidth, char16_t padding = u' ') const;
    String PadRight(int32_t totalWidth, char16_t padding = u' ') const;
    std::vector<char16_t> ToCharArray() const { return {Data(), Data() + Length()}; }

    static bool IsNullOrEmpty(const String& s) noexcept { return s.IsEmpty(); }
    static bool IsNullOrWhiteSpace(const String& s) noexcept;
    // Negative, zero or positive.
    static int32_t CompareOrdinal(const String& a, const String& b) noexcept;
    // Culture-aware comparison with the invariant (root) collation.
    static int32_t Compare(const String& a, const String& b, bool ignoreCase = false);
    static int32_t Compare(const String& a, const String& b, StringComparison cmp);
    static String Concat(std::initializer_list<String> parts);
    static String Concat(const std::vector<String>& parts);
    static String Join(const String& separator, const std::vector<String>& parts);
    static String Repeat(char16_t c, int32_t count);         // new string(c, count)
    static String FromChar(char16_t c) { return String(&c, 1); }

    bool operator==(const String& o) const noexcept;
    std::strong_ordering operator<=>(const String& o) const noexcept;   // ordinal, by code unit
    std::size_t Hash() const noexcept;              // stable within a process run

    friend String operator+(const String& a, const String& b);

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

String operator+(const String& a, const String& b);

struct StringHash {
    std::size_t operator()(const String& s) const noexcept { return s.Hash(); }
};

}  // namespace gs

template <>
struct std::hash<gs::String> {
    std::size_t operator()(const gs::String& s) const noexcept { return s.Hash(); }
};
