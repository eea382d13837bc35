/*
 * Builds, compares, searches and edits immutable UTF-16 strings held in a reference-counted
 * buffer. A new buffer comes from allocate, is filled once, and after that changes only in its
 * count and cached hash, so copies can share it without locks. Empty text is held as a null rep_
 * and takes no memory. Editing methods gather their result in a std::u16string and hand it to
 * Make, or return *this when nothing would change. Arguments are checked as signed int32_t before
 * they are cast to size_t for the view calls. Linguistic comparisons go through a per-thread ICU
 * collator, the others work on code units.
 */
#include "platform/clr/String.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/clr/Char.h"
#include "platform/clr/Exceptions.h"

namespace gs {

namespace {
// Checked before building a result, so an absurd width fails at once instead of after
// filling gigabytes.
void CheckLength(std::size_t count) {
    // MaxLength itself passes. The bound also keeps the cast of the count to int32_t in allocate
    // free of loss.
    if (count > static_cast<std::size_t>(String::MaxLength)) throw OutOfMemoryException();
}
}  // namespace

// Returns a buffer with one reference, owned by the caller, whose code units are still
// uninitialised. The caller must fill all of them before the string is handed on.
String::Rep* String::allocate(std::size_t count) {
    CheckLength(count);
    // The header size is taken up to data, then count units plus one for the terminating zero are
    // added, so header and text sit in a single block.
    void* mem = std::malloc(offsetof(Rep, data) + (count + 1) * sizeof(char16_t));
    if (!mem) throw std::bad_alloc();
    Rep* r = static_cast<Rep*>(mem);
    // malloc gives raw memory, so the two atomics have to be constructed in place before use.
    new (&r->refs) std::atomic<int32_t>(1);
    r->length = static_cast<int32_t>(count);
    new (&r->hash) std::atomic<std::size_t>(0);
    r->data[count] = 0;
    return r;
}

// Drops this handle's reference and frees the buffer if it was the last one. rep_ becomes null, so
// a second call does nothing.
void String::release() noexcept {
    // The acquire-release decrement makes the other owners' earlier use of the buffer happen
    // before the free. Plain free is enough because allocate used malloc.
    if (rep_ && rep_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) std::free(rep_);
    rep_ = nullptr;
}

String& String::operator=(const String& o) noexcept {
    o.retain();
    release();
    rep_ = o.rep_;
    return *this;
}

// Takes over the source's reference without touching the count and leaves the source empty. The
// self check is needed because release would otherwise drop the very buffer being moved.
String& String::operator=(String&& o) noexcept {
    if (this != &o) {
        release();
        rep_ = o.rep_;
        o.rep_ = nullptr;
    }
    return *this;
}

String::String(const char16_t* units, std::size_t count) {
    // Leaving rep_ null keeps the rule that empty text has no buffer, which Hash and operator==
    // build on. It also means units is not read when count is 0.
    if (count == 0) return;
    rep_ = allocate(count);
    std::memcpy(rep_->data, units, count * sizeof(char16_t));
}

String::String(std::u16string_view units) : String(units.data(), units.size()) {}

// A null pointer gives the empty string.
String::String(const char* utf8) : String(FromUtf8(utf8 ? std::string_view(utf8) : std::string_view())) {}

// Tries an ASCII-only path first and otherwise decodes byte by byte. Malformed input never fails
// the call.
String String::FromUtf8(std::string_view s) {
    // Plain ASCII (names, keys, type names) widens straight into the result.
    const auto* a = reinterpret_cast<const unsigned char*>(s.data());
    if (std::all_of(a, a + s.size(), [](unsigned char c) { return c < 0x80; })) {
        String r;
        // An empty input also passes the ASCII test, so it must leave here before allocate would
        // create a zero-length buffer.
        if (s.empty()) return r;
        r.rep_ = allocate(s.size());
        std::copy(a, a + s.size(), r.rep_->data);
        return r;
    }
    std::u16string out;
    // The byte count is enough room: a sequence never yields more units than it has bytes, and
    // four bytes give two units.
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned c = p[i];
        if (c < 0x80) { out.push_back(static_cast<char16_t>(c)); ++i; continue; }
        // Lead bytes 0x80 to 0xC1 get length 0: they are stray continuation bytes or could only
        // start an overlong two-byte form.
        int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (len == 0 || c > 0xF4) { out.push_back(u'\uFFFD'); ++i; continue; }
        // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three
        // and 0x07 for four.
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
        // Reached when a continuation byte is wrong or the input ends early. Only the k bytes
        // accepted so far are skipped, so the offending byte is read again as a new start: E2 82
        // 41 gives one U+FFFD and then 'A'. As k is at least 1, the loop always advances.
        if (k < len) { out.push_back(u'\uFFFD'); i += k; continue; }
        i += len;
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair. U+1F600 leaves 0xF600, whose upper ten
            // bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return String(std::u16string_view(out));
}

// Joins surrogate pairs into code points and writes each as one to four bytes. Text with lone
// surrogates does not survive a round trip through FromUtf8.
std::string String::ToUtf8() const {
    std::string out;
    const char16_t* d = Data();
    int32_t n = Length();
    // Only a starting size: a single unit can need up to three bytes, and the string grows as
    // required.
    out.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t cp = d[i];
        // The test of i + 1 comes before the read of the next unit, so a high surrogate at the
        // very end falls through to the replacement branch.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && d[i + 1] >= 0xDC00 && d[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (d[i + 1] - 0xDC00);
            // The low surrogate has been consumed with its partner and must not be visited again.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) { out.push_back(static_cast<char>(0xC0 | (cp >> 6))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
        else if (cp < 0x10000) {
            // Three-byte form: U+20AC splits into 0x2, 0x02 and 0x2C and becomes E2 82 AC.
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
    // Settles shared buffers without reading them, and also two empty strings, whose pointers are
    // both null.
    if (rep_ == o.rep_) return true;
    int32_t n = Length();
    // The length must be compared first, since memcmp reads n units from both sides.
    return n == o.Length() && std::memcmp(Data(), o.Data(), static_cast<std::size_t>(n) * sizeof(char16_t)) == 0;
}

// Orders by code unit rather than code point: U+1F600 starts with D83D and so sorts before U+FFFD.
std::strong_ordering String::operator<=>(const String& o) const noexcept {
    return View() <=> o.View();
}

// Computes the hash on first use and caches it in the shared buffer, so all copies profit from it.
std::size_t String::Hash() const noexcept {
    // An empty string has no buffer to cache in, so it gets a fixed value.
    if (!rep_) return 0x9E3779B97F4A7C15ull;
    // Relaxed order is enough: the units do not change, so threads racing here compute and store
    // the same value, and no other data depends on the store.
    std::size_t h = rep_->hash.load(std::memory_order_relaxed);
    if (h) return h;
    h = 1469598103934665603ull;  // FNV-1a over code units
    for (int32_t i = 0; i < rep_->length; ++i) { h ^= rep_->data[i]; h *= 1099511628211ull; }
    // Zero marks a hash not yet computed, so a real result of zero is moved to 1. Otherwise it
    // would be recomputed on each call.
    if (!h) h = 1;
    rep_->hash.store(h, std::memory_order_relaxed);
    return h;
}

// ---- text operations ----

namespace {

// Copies the units into a new buffer. The length limit is enforced on the way, in allocate.
String Make(std::u16string_view v) { return String(v); }

// Marked noreturn because callers rely on it: code after a failed check runs only with valid
// arguments.
[[noreturn]] void OutOfRange(const char* param, const char* message) {
    throw ArgumentOutOfRangeException(String(param), String(message));
}

// An empty set matches nothing. Callers for which an empty set means white space must test for
// that themselves.
bool InSet(char16_t c, std::u16string_view set) noexcept {
    return set.find(c) != std::u16string_view::npos;
}

// Compares unit by unit, so texts of different lengths are never equal here. Case mapping is
// looked up only where the raw units differ.
bool EqualIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Char::ToUpperInvariant(a[i]) != Char::ToUpperInvariant(b[i])) return false;
    return true;
}

int32_t Sign(int v) noexcept { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// One collator per thread: ICU collators are not meant for concurrent use.
icu::Collator* RootCollator(bool ignoreCase) {
    // Each thread keeps its own two collators until it ends. The returned pointer stays owned by
    // the slot: do not delete it or pass it to another thread.
    thread_local std::unique_ptr<icu::Collator> exact, folded;
    auto& slot = ignoreCase ? folded : exact;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !slot) {
            // The slot is left empty after a failure, so the next call tries again and this one
            // falls back to an ordinal comparison.
            slot.reset();
            return nullptr;
        }
        // Secondary strength ignores case but still tells accents apart. Tertiary strength also
        // tells case apart.
        slot->setStrength(ignoreCase ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
    }
    return slot.get();
}

// Ordinal comparison after invariant upper-casing.
int32_t CompareFolded(std::u16string_view a, std::u16string_view b) noexcept {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = Char::ToUpperInvariant(a[i]), y = Char::ToUpperInvariant(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // With a common prefix the shorter text comes first: "ab" against "ABC" agrees over two units
    // and gives -1.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Culture-aware comparison of two runs of code units (no copies), ordinal when ICU fails.
int32_t CollateUnits(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
    icu::Collator* coll = RootCollator(ignoreCase);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = UCOL_EQUAL;
    if (coll)
        r = coll->compare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                          reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()), status);
    // The fallback keeps the caller's wish about case, so ignoreCase holds even without a
    // collator.
    if (!coll || U_FAILURE(status)) return ignoreCase ? CompareFolded(a, b) : Sign(a.compare(b));
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}  // namespace

char16_t String::operator[](int32_t index) const {
    // An index equal to Length() throws too, although the terminator is stored there.
    if (index < 0 || index >= Length()) throw IndexOutOfRangeException();
    return Data()[index];
}

String String::Substring(int32_t start) const {
    if (start < 0) OutOfRange("startIndex", "StartIndex cannot be less than zero.");
    if (start > Length()) OutOfRange("startIndex", "startIndex cannot be larger than length of string.");
    // start equal to Length() is allowed and yields the empty string.
    return Substring(start, Length() - start);
}

String String::Substring(int32_t start, int32_t length) const {
    if (start < 0) OutOfRange("startIndex", "StartIndex cannot be less than zero.");
    if (start > Length()) OutOfRange("startIndex", "startIndex cannot be larger than length of string.");
    if (length < 0) OutOfRange("length", "Length cannot be less than zero.");
    // Written as a subtraction because start + length could overflow int32_t. Both values are
    // known to be non-negative here, so the subtraction cannot.
    if (start > Length() - length) OutOfRange("length", "Index and length must refer to a location within the string.");
    // The full range shares the existing buffer instead of copying it.
    if (start == 0 && length == Length()) return *this;
    return String(Data() + start, static_cast<std::size_t>(length));
}

int32_t String::IndexOf(char16_t c, int32_t start) const {
    if (start < 0 || start > Length()) OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    return IndexOf(c, start, Length() - start);
}

// Looks at the units from start up to, but not including, start + count. A start equal to Length()
// is valid and finds nothing.
int32_t String::IndexOf(char16_t c, int32_t start, int32_t count) const {
    if (start < 0 || start > Length()) OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    if (count < 0 || count > Length() - start) OutOfRange("count", "Count must be positive and count must refer to a location within the string/array/collection.");
    const char16_t* d = Data();
    for (int32_t i = start; i < start + count; ++i)
        if (d[i] == c) return i;
    return -1;
}

int32_t String::IndexOf(const String& value, int32_t start) const {
    if (start < 0 || start > Length()) OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    return IndexOf(value, start, Length() - start);
}

// The whole match must lie inside the window. In "banana" with start 2 and count 4, "an" is found
// at 1 within "nana", so the result is 3. An empty value is found at start.
int32_t String::IndexOf(const String& value, int32_t start, int32_t count) const {
    if (start < 0 || start > Length()) OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    if (count < 0 || count > Length() - start) OutOfRange("count", "Count must be positive and count must refer to a location within the string/array/collection.");
    auto hay = View().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    auto pos = hay.find(value.View());
    return pos == std::u16string_view::npos ? -1 : start + static_cast<int32_t>(pos);
}

int32_t String::IndexOfAny(std::u16string_view chars, int32_t start) const {
    if (start < 0 || start > Length()) OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    for (int32_t i = start; i < Length(); ++i)
        if (InSet(Data()[i], chars)) return i;
    return -1;
}

// The length test keeps Length() - 1 from becoming -1 as a start index.
int32_t String::LastIndexOf(char16_t c) const { return Length() == 0 ? -1 : LastIndexOf(c, Length() - 1); }

int32_t String::LastIndexOf(char16_t c, int32_t start) const {
    // Comes before the range check, so on empty text any start returns -1 instead of throwing.
    if (Length() == 0) return -1;
    if (start < 0 || start >= Length()) OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    for (int32_t i = start; i >= 0; --i)
        if (Data()[i] == c) return i;
    return -1;
}

// An empty value is reported at the last unit, not after it: in "abc" the result is 2.
int32_t String::LastIndexOf(const String& value) const {
    return LastIndexOf(value, Length() == 0 ? 0 : Length() - 1);
}

int32_t String::LastIndexOf(const String& value, int32_t start) const {
    // On empty text only an empty value can be found, and only from start 0 or -1. Any other start
    // gives -1 without throwing.
    if (Length() == 0) return (start == -1 || start == 0) && value.IsEmpty() ? 0 : -1;
    if (start < 0 || start >= Length()) OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    if (value.IsEmpty()) return start;
    // the match must end at or before start
    int32_t last = start - value.Length() + 1;
    // last is the highest index at which a match could begin. If it is negative, the value does
    // not fit before start.
    if (last < 0) return -1;
    // Cutting the text after start limits where a match may end. In "banana" with start 3, "an" is
    // sought in "bana" and found at 1, because the one at 3 would end at 4.
    auto pos = View().substr(0, static_cast<std::size_t>(start) + 1).rfind(value.View());
    return pos == std::u16string_view::npos ? -1 : static_cast<int32_t>(pos);
}

int32_t String::LastIndexOfAny(std::u16string_view chars) const {
    for (int32_t i = Length() - 1; i >= 0; --i)
        if (InSet(Data()[i], chars)) return i;
    return -1;
}

bool String::StartsWith(const String& value) const noexcept {
    // The length test must come first in EndsWith below, where the difference of lengths would
    // otherwise be negative. An empty value matches in both.
    return value.Length() <= Length() && View().substr(0, static_cast<std::size_t>(value.Length())) == value.View();
}

bool String::EndsWith(const String& value) const noexcept {
    return value.Length() <= Length() && View().substr(static_cast<std::size_t>(Length() - value.Length())) == value.View();
}

bool String::StartsWith(const String& value, StringComparison cmp) const {
    switch (cmp) {
        case StringComparison::Ordinal: return StartsWith(value);
        case StringComparison::OrdinalIgnoreCase:
            return value.Length() <= Length() && EqualIgnoreCase(View().substr(0, static_cast<std::size_t>(value.Length())), value.View());
        default: {
            // Some prefix must collate equal; compared in place, so a long text costs no copies.
            bool fold = cmp == StringComparison::InvariantCultureIgnoreCase;
            // Texts that collate equal need not have the same number of units, so each prefix
            // length is tried, from the empty one up. This can take Length() + 1 collations.
            for (int32_t n = 0; n <= Length(); ++n)
                if (CollateUnits(View().substr(0, static_cast<std::size_t>(n)), value.View(), fold) == 0) return true;
            return value.IsEmpty();
        }
    }
}

bool String::EndsWith(const String& value, StringComparison cmp) const {
    switch (cmp) {
        case StringComparison::Ordinal: return EndsWith(value);
        case StringComparison::OrdinalIgnoreCase:
            return value.Length() <= Length() &&
                   EqualIgnoreCase(View().substr(static_cast<std::size_t>(Length() - value.Length())), value.View());
        default: {
            bool fold = cmp == StringComparison::InvariantCultureIgnoreCase;
            // Here n is where the suffix begins, so the search runs from the whole text down to
            // the empty suffix.
            for (int32_t n = 0; n <= Length(); ++n)
                if (CollateUnits(View().substr(static_cast<std::size_t>(n)), value.View(), fold) == 0) return true;
            return value.IsEmpty();
        }
    }
}

bool String::Equals(const String& value, StringComparison cmp) const {
    switch (cmp) {
        // Goes through operator==, which settles a shared buffer or different lengths without
        // comparing units.
        case StringComparison::Ordinal: return *this == value;
        case StringComparison::OrdinalIgnoreCase: return EqualIgnoreCase(View(), value.View());
        default: return Compare(*this, value, cmp) == 0;
    }
}

namespace {

// One separator found in the text: where it starts and how many code units it covers.
struct Separator {
    int32_t pos;
    int32_t length;
};

// The platform's split over a list of separator positions, quirks included: with
// RemoveEmptyEntries only the first `count` separators are looked at, and once count - 1
// pieces are taken the separators right after are skipped.
std::vector<String> SplitAt(const String& s, const std::vector<Separator>& seps, int32_t count, bool removeEmpty) {
    std::vector<String> out;
    // Without separators the whole text is the only piece, even when it is empty.
    if (seps.empty()) {
        out.push_back(s);
        return out;
    }
    int32_t n = static_cast<int32_t>(seps.size());
    int32_t cur = 0;
    if (!removeEmpty) {
        // One piece is kept back for the rest of the text. "a,b,c" with count 2 uses one separator
        // and gives "a" and "b,c".
        int32_t replaces = std::min(n, count - 1);
        for (int32_t i = 0; i < replaces && cur < s.Length(); ++i) {
            out.push_back(s.Substring(cur, seps[static_cast<std::size_t>(i)].pos - cur));
            cur = seps[static_cast<std::size_t>(i)].pos + seps[static_cast<std::size_t>(i)].length;
        }
        if (cur < s.Length()) out.push_back(s.Substring(cur));
        else if (static_cast<int32_t>(out.size()) == replaces) out.push_back(String());
        return out;
    }
    // Separators that yield no piece use up the limit as well: ",,,a,b" with count 2 looks at two
    // of them, takes nothing and returns the single piece ",a,b".
    int32_t replaces = std::min(n, count);
    for (int32_t i = 0; i < replaces && cur < s.Length(); ++i) {
        const auto& sep = seps[static_cast<std::size_t>(i)];
        if (sep.pos - cur > 0) out.push_back(s.Substring(cur, sep.pos - cur));
        cur = sep.pos + sep.length;
        if (static_cast<int32_t>(out.size()) == count - 1) {
            // Adjoining separators are skipped so that the last piece does not begin with one:
            // "a,,b,c" with count 2 gives "a" and "b,c".
            while (i < n - 1 && cur == seps[static_cast<std::size_t>(i + 1)].pos) {
                ++i;
                cur += seps[static_cast<std::size_t>(i)].length;
            }
            break;
        }
    }
    if (cur < s.Length()) out.push_back(s.Substring(cur));
    return out;
}

}  // namespace

std::vector<String> String::Split(std::u16string_view separators, StringSplitOptions options) const {
    return Split(separators, INT32_MAX, options);
}

std::vector<String> String::Split(char16_t separator, StringSplitOptions options) const {
    // The view points at the parameter itself, which lives until the inner call has returned.
    return Split(std::u16string_view(&separator, 1), INT32_MAX, options);
}

std::vector<String> String::Split(std::u16string_view separators, int32_t count, StringSplitOptions options) const {
    if (count < 0) OutOfRange("count", "Count cannot be less than zero.");
    bool removeEmpty = options == StringSplitOptions::RemoveEmptyEntries;
    if (count == 0 || (removeEmpty && IsEmpty())) return {};
    // A count of 1 returns the text untouched, separators included.
    if (count == 1) return {*this};
    std::vector<Separator> seps;
    for (int32_t i = 0; i < Length(); ++i) {
        char16_t c = Data()[i];
        if (separators.empty() ? Char::IsWhiteSpace(c) : InSet(c, separators)) seps.push_back({i, 1});
    }
    return SplitAt(*this, seps, count, removeEmpty);
}

std::vector<String> String::Split(const std::vector<String>& separators, StringSplitOptions options) const {
    bool any = std::any_of(separators.begin(), separators.end(), [](const String& s) { return !s.IsEmpty(); });
    // A list that is empty or holds only empty strings splits at white space, through the overload
    // above.
    if (!any) return Split(std::u16string_view(), options);
    bool removeEmpty = options == StringSplitOptions::RemoveEmptyEntries;
    if (removeEmpty && IsEmpty()) return {};
    std::vector<Separator> seps;
    for (int32_t i = 0; i < Length(); ++i) {
        // At each position the first match in list order wins, not the longest: with "a" before
        // "ab", "xaby" gives "x" and "by".
        for (const auto& sep : separators) {
            if (sep.IsEmpty() || sep.Length() > Length() - i) continue;
            if (View().substr(static_cast<std::size_t>(i), static_cast<std::size_t>(sep.Length())) == sep.View()) {
                seps.push_back({i, sep.Length()});
                // Together with the loop's own ++i this lands just behind the separator, so
                // matches never overlap.
                i += sep.Length() - 1;
                break;
            }
        }
    }
    return SplitAt(*this, seps, INT32_MAX, removeEmpty);
}

String String::Replace(char16_t oldChar, char16_t newChar) const {
    // Text without oldChar shares its buffer and skips both copies.
    if (IndexOf(oldChar) < 0) return *this;
    std::u16string out(View());
    std::replace(out.begin(), out.end(), oldChar, newChar);
    return Make(out);
}

// Replaces matches from left to right. The search goes on behind each match and in the source
// text, so inserted text is not searched: "aaa" with "aa" replaced by "b" gives "ba".
String String::Replace(const String& oldValue, const String& newValue) const {
    if (oldValue.IsEmpty()) throw ArgumentException(String("String cannot be of zero length."), String("oldValue"));
    auto v = View();
    auto pos = v.find(oldValue.View());
    if (pos == std::u16string_view::npos) return *this;
    std::u16string out;
    std::size_t from = 0;
    while (pos != std::u16string_view::npos) {
        out.append(v.substr(from, pos - from));
        out.append(newValue.View());
        // Checked on each round, so a growing result is stopped early rather than at the final
        // copy.
        CheckLength(out.size());
        from = pos + static_cast<std::size_t>(oldValue.Length());
        pos = v.find(oldValue.View(), from);
    }
    out.append(v.substr(from));
    return Make(out);
}

String String::Insert(int32_t start, const String& value) const {
    // start equal to Length() is allowed and appends.
    if (start < 0 || start > Length()) OutOfRange("startIndex", "Index must be within the bounds of the List.");
    std::u16string out(View());
    out.insert(static_cast<std::size_t>(start), value.View());
    return Make(out);
}

String String::Remove(int32_t start) const {
    if (start < 0) OutOfRange("startIndex", "StartIndex cannot be less than zero.");
    // Stricter than the two-argument form, which accepts start equal to Length() when count is 0.
    if (start >= Length()) OutOfRange("startIndex", "startIndex must be less than length of string.");
    return Substring(0, start);
}

String String::Remove(int32_t start, int32_t count) const {
    if (start < 0) OutOfRange("startIndex", "StartIndex cannot be less than zero.");
    if (count < 0) OutOfRange("count", "Count cannot be less than zero.");
    // Also rejects a start beyond the end: the right side is then negative, and count is known not
    // to be.
    if (count > Length() - start) OutOfRange("count", "Index and count must refer to a location within the string.");
    std::u16string out(View());
    out.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    return Make(out);
}

namespace {
template <class Pred>
String TrimBy(const String& s, bool head, bool tail, Pred isTrim) {
    // b and e bound the part that is kept, with e exclusive. Neither loop passes the other bound,
    // so text made up wholly of trimmed units ends with b equal to e and gives the empty string.
    int32_t b = 0, e = s.Length();
    if (head) while (b < e && isTrim(s.Data()[b])) ++b;
    if (tail) while (e > b && isTrim(s.Data()[e - 1])) --e;
    return (b == 0 && e == s.Length()) ? s : String(s.Data() + b, static_cast<std::size_t>(e - b));
}
auto WhiteSpaceOr(std::u16string_view chars) {
    // Gives an empty set its meaning of white space. The lambda holds only a view, so the
    // characters must outlive it.
    return [chars](char16_t c) { return chars.empty() ? Char::IsWhiteSpace(c) : InSet(c, chars); };
}
}  // namespace

String String::Trim() const { return TrimBy(*this, true, true, WhiteSpaceOr({})); }
String String::Trim(std::u16string_view chars) const { return TrimBy(*this, true, true, WhiteSpaceOr(chars)); }
String String::TrimStart() const { return TrimBy(*this, true, false, WhiteSpaceOr({})); }
String String::TrimStart(std::u16string_view chars) const { return TrimBy(*this, true, false, WhiteSpaceOr(chars)); }
String String::TrimEnd() const { return TrimBy(*this, false, true, WhiteSpaceOr({})); }
String String::TrimEnd(std::u16string_view chars) const { return TrimBy(*this, false, true, WhiteSpaceOr(chars)); }

String String::ToLowerInvariant() const {
    std::u16string out(View());
    for (auto& c : out) c = Char::ToLowerInvariant(c);
    // Mapping unit by unit keeps the length. If nothing changed, the existing buffer is shared.
    return out == View() ? *this : Make(out);
}

String String::ToUpperInvariant() const {
    std::u16string out(View());
    for (auto& c : out) c = Char::ToUpperInvariant(c);
    return out == View() ? *this : Make(out);
}

String String::PadLeft(int32_t totalWidth, char16_t padding) const {
    if (totalWidth < 0) OutOfRange("totalWidth", "Non-negative number required.");
    if (totalWidth <= Length()) return *this;
    // Has to run before the padding is built, since that alone may be the larger part of the
    // result.
    CheckLength(static_cast<std::size_t>(totalWidth));
    // totalWidth is the final width, not the amount added: "7" padded to 3 with '0' gets two zeros
    // and becomes "007".
    std::u16string out(static_cast<std::size_t>(totalWidth - Length()), padding);
    out.append(View());
    return Make(out);
}

String String::PadRight(int32_t totalWidth, char16_t padding) const {
    if (totalWidth < 0) OutOfRange("totalWidth", "Non-negative number required.");
    if (totalWidth <= Length()) return *this;
    CheckLength(static_cast<std::size_t>(totalWidth));
    std::u16string out(View());
    out.append(static_cast<std::size_t>(totalWidth - Length()), padding);
    return Make(out);
}

bool String::IsNullOrWhiteSpace(const String& s) noexcept {
    // Empty text never enters the loop and so counts as white space.
    for (char16_t c : s.View())
        if (!Char::IsWhiteSpace(c)) return false;
    return true;
}

int32_t String::CompareOrdinal(const String& a, const String& b) noexcept {
    auto r = a.View().compare(b.View());
    return Sign(r);
}

int32_t String::Compare(const String& a, const String& b, bool ignoreCase) {
    return CollateUnits(a.View(), b.View(), ignoreCase);
}

int32_t String::Compare(const String& a, const String& b, StringComparison cmp) {
    switch (cmp) {
        case StringComparison::Ordinal: return CompareOrdinal(a, b);
        // Returns 0 for the same pairs that EqualIgnoreCase accepts, so Compare and Equals agree
        // for this mode.
        case StringComparison::OrdinalIgnoreCase: return CompareFolded(a.View(), b.View());
        case StringComparison::InvariantCulture: return Compare(a, b, false);
        case StringComparison::InvariantCultureIgnoreCase: return Compare(a, b, true);
    }
    // Reached only with a value outside the four enumerators, which is then compared ordinally.
    return CompareOrdinal(a, b);
}

String String::Concat(std::initializer_list<String> parts) {
    std::u16string out;
    // Collects all parts in one growing buffer, which avoids a new string per part as a chain of
    // operator+ would make.
    for (const auto& p : parts) out.append(p.View());
    return Make(out);
}

String String::Concat(const std::vector<String>& parts) {
    std::u16string out;
    for (const auto& p : parts) out.append(p.View());
    return Make(out);
}

String String::Join(const String& separator, const std::vector<String>& parts) {
    std::u16string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The separator goes only between parts, and empty parts keep theirs: "a", "" and "b"
        // joined by "," give "a,,b".
        if (i) out.append(separator.View());
        out.append(parts[i].View());
    }
    return Make(out);
}

String String::Repeat(char16_t c, int32_t count) {
    // Negative counts must be rejected before the cast, which would turn them into huge sizes.
    if (count < 0) OutOfRange("count", "Non-negative number required.");
    CheckLength(static_cast<std::size_t>(count));
    return Make(std::u16string(static_cast<std::size_t>(count), c));
}

String operator+(const String& a, const String& b) {
    // With one side empty the other side's buffer is shared. It also means allocate is never asked
    // for zero units here.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    std::size_t n = static_cast<std::size_t>(a.Length()) + static_cast<std::size_t>(b.Length());
    String r;
    // Writes straight into the new buffer without a temporary string. That is permitted because r
    // is still its only owner, and allocate checks the summed length.
    r.rep_ = String::allocate(n);
    std::memcpy(r.rep_->data, a.Data(), static_cast<std::size_t>(a.Length()) * sizeof(char16_t));
    std::memcpy(r.rep_->data + a.Length(), b.Data(), static_cast<std::size_t>(b.Length()) * sizeof(char16_t));
    return r;
}

}  // namespace gs
