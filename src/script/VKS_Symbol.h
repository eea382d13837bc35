#pragma once
// Interned names. The compiler interns every variable, member and function name once, so
// run-time lookups compare and hash a 32-bit id instead of text.
#include <cstdint>
#include <functional>

#include "platform/clr/String.h"

namespace gs {

class VKS_Symbol {
public:
    constexpr VKS_Symbol() noexcept = default;

    // Safe from any thread; the same text always gives the same symbol for the process life.
    static VKS_Symbol Intern(const String& text);
    static VKS_Symbol Intern(const char* utf8) { return Intern(String(utf8)); }

    const String& Text() const noexcept;       // the interned text (empty for the null symbol)
    uint32_t Id() const noexcept { return e_ ? e_->id : 0; }   // 0 for the null symbol
    bool IsNull() const noexcept { return e_ == nullptr; }

    friend bool operator==(VKS_Symbol a, VKS_Symbol b) noexcept { return a.e_ == b.e_; }
    friend bool operator!=(VKS_Symbol a, VKS_Symbol b) noexcept { return a.e_ != b.e_; }

    struct Entry {
        uint32_t id;
        String text;
    };

private:
    explicit VKS_Symbol(const Entry* e) noexcept : e_(e) {}
    const Entry* e_ = nullptr;   // immortal once interned
};

struct VKS_SymbolHash {
    std::size_t operator()(VKS_Symbol s) const noexcept {
        return static_cast<std::size_t>(s.Id()) * 0x9E3779B97F4A7C15ull;
    }
};

}  // namespace gs

template <>
struct std::hash<gs::VKS_Symbol> {
    std::size_t operator()(gs::VKS_Symbol s) const noexcept { return gs::VKS_SymbolHash{}(s); }
};
