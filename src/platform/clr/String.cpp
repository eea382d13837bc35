#include "platform/clr/String.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace gs {

String::Rep* String::allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(INT32_MAX) - 16) throw std::length_error("string too long");
    void* mem = std::malloc(offsetof(Rep, data) + (count + 1) * sizeof(char16_t));
    if (!mem) throw std::bad_alloc();
    Rep* r = static_cast<Rep*>(mem);
    new (&r->refs) std::atomic<int32_t>(1);
    r->length = static_cast<int32_t>(count);
    new (&r->hash) std::atomic<std::size_t>(0);
    r->data[count] = 0;
    return r;
}

void String::release() noexcept {
    if (rep_ && rep_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) std::free(rep_);
    rep_ = nullptr;
}

String& String::operator=(const String& o) noexcept {
    o.retain();
    release();
    rep_ = o.rep_;
    return *this;
}

String& String::operator=(String&& o) noexcept {
    if (this != &o) {
        release();
        rep_ = o.rep_;
        o.rep_ = nullptr;
    }
    return *this;
}

String::String(const char16_t* units, std::size_t count) {
    if (count == 0) return;
    rep_ = allocate(count);
    std::memcpy(rep_->data, units, count * sizeof(char16_t));
}

String::String(std::u16string_view units) : String(units.data(), units.size()) {}

String::String(const char* utf8) : String(FromUtf8(utf8 ? std::string_view(utf8) : std::string_view())) {}

String String::FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned c = p[i];
        if (c < 0x80) { out.push_back(static_cast<char16_t>(c)); ++i; continue; }
        int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (len == 0 || c > 0xF4) { out.push_back(u'\uFFFD'); ++i; continue; }
        uint32_t cp = c & (0x3F >> (len - 1));
        int k = 1;
        for (; k < len && i + k < n; ++k) {
            unsigned cc = p[i + k];
            // second byte range limits reject overlongs, surrogates and > U+10FFFF
            unsigned lo = 0x80, hi = 0xBF;
            if (k == 1) {
                if (c == 0xE0) lo = 0xA0;
                else if (c == 0xED) hi = 0x9F;
                else if (c == 0xF0) lo = 0x90;
                else if (c == 0xF4) hi = 0x8F;
            }
            if (cc < lo || cc > hi) break;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (k < len) { out.push_back(u'\uFFFD'); i += k; continue; }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return String(std::u16string_view(out));
}

std::string String::ToUtf8() const {
    std::string out;
    const char16_t* d = Data();
    int32_t n = Length();
    out.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t cp = d[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && d[i + 1] >= 0xDC00 && d[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (d[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) { out.push_back(static_cast<char>(0xC0 | (cp >> 6))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
        else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

bool String::operator==(const String& o) const noexcept {
    if (rep_ == o.rep_) return true;
    int32_t n = Length();
    return n == o.Length() && std::memcmp(Data(), o.Data(), static_cast<std::size_t>(n) * sizeof(char16_t)) == 0;
}

std::strong_ordering String::operator<=>(const String& o) const noexcept {
    return View() <=> o.View();
}

std::size_t String::Hash() const noexcept {
    if (!rep_) return 0x9E3779B97F4A7C15ull;
    std::size_t h = rep_->hash.load(std::memory_order_relaxed);
    if (h) return h;
    h = 1469598103934665603ull;  // FNV-1a over code units
    for (int32_t i = 0; i < rep_->length; ++i) { h ^= rep_->data[i]; h *= 1099511628211ull; }
    if (!h) h = 1;
    rep_->hash.store(h, std::memory_order_relaxed);
    return h;
}

}  // namespace gs
