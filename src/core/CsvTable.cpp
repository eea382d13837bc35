/*
 * Loads a CSV text asset and answers cell lookups by row key and column name without building a
 * string per cell. The bytes come from an asset bundle, from Resources or from the caller, and
 * stay in memory the table holds. One parsing pass reads the header, records each later line as an
 * offset span and hashes its key, and a second pass puts the rows into an open-addressed index.
 * Lookups hash the key the same way, find the row, and only then count commas to cut out and
 * decode the one cell wanted. Writes leave the original text alone: a changed or new row is
 * appended to a side buffer, and the row record is pointed there.
 */
#include "core/CsvTable.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <limits>

#include "core/BundleType.h"
#include "core/Logger.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Number.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace gs {
namespace {

// A function-local static is built on first use, so the lookup can be installed or asked for at
// any point of start-up, whatever the order in which source files are initialised.
BundleLookup& lookupSlot() {
    static BundleLookup lookup;
    return lookup;
}

// Length of the valid UTF-8 prefix of p[0..n). ASCII runs are skipped sixteen bytes at a
// time; three-byte sequences (CJK text) take the short path.
std::size_t ValidUtf8Prefix(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {   // ASCII eight bytes at a time
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    // The word loop ended for lack of eight bytes, not on a non-ASCII byte. One load ending at n
    // then covers the tail, overlapping bytes already checked: for n = 13 the loop checks 0 to 7
    // and this load checks 5 to 12. If it finds a high bit, the general loop below goes on from i.
    if (i + 8 > n && n >= 8) {
        uint64_t w;
        std::memcpy(&w, p + n - 8, 8);
        if (!(w & 0x8080808080808080ull)) return n;
    } else if (n < 8) {
        for (; i < n && p[i] < 0x80; ++i) {
        }
        if (i == n) return n;
    }
    while (i < n) {
#if defined(__SSE2__)
        if (i + 16 <= n) {
            const uint32_t high = static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
            if (high == 0) {
                i += 16;
                continue;
            }
            // The mask has one bit per byte with its top bit set, so the lowest set bit is the
            // distance to the first non-ASCII byte. That byte lies inside the block just loaded,
            // so i is still below n.
            i += static_cast<std::size_t>(__builtin_ctz(high));
        }
#endif
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xE1 && c <= 0xEC && i + 3 <= n) {   // no overlong or surrogate forms here
            if (((p[i + 1] & 0xC0) != 0x80) | ((p[i + 2] & 0xC0) != 0x80)) return i;
            i += 3;
            continue;
        }
        // Stray continuation bytes (80 to BF) and the leads C0 and C1, which could only start
        // overlong forms, get length 0 and end the valid prefix here. So does a sequence cut off
        // by the end of the input.
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (len == 0 || c > 0xF4 || i + len > n) return i;
        const unsigned c1 = p[i + 1];
        // Four leads allow only part of the continuation range in the second byte: E0 and F0 would
        // otherwise admit overlong forms, ED the surrogates, and F4 code points above U+10FFFF.
        unsigned lo = 0x80, hi = 0xBF;
        if (c == 0xE0) lo = 0xA0;
        else if (c == 0xED) hi = 0x9F;
        else if (c == 0xF0) lo = 0x90;
        else if (c == 0xF4) hi = 0x8F;
        if (c1 < lo || c1 > hi) return i;
        for (std::size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return i;
        i += len;
    }
    return n;
}

// Decodes UTF-8 that is known to be valid.
String DecodeValid(std::string_view s) {
    if (s.empty()) return String();
    // UTF-16 never needs more units than UTF-8 needs bytes (one to three bytes give one unit, four
    // bytes give two), so a buffer of s.size() units is enough and the writes below need no check.
    char16_t small[128];
    std::u16string big;
    char16_t* out = small;
    if (s.size() > 128) {
        big.resize(s.size());
        out = big.data();
    }
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0, o = 0;
    // The continuation bytes are read without a bounds check. This relies on the precondition that
    // the input is valid, so a caller must have validated the bytes or have taken them from a
    // stored key.
    while (i < n) {
        unsigned c = p[i];
        if (c < 0x80) { out[o++] = static_cast<char16_t>(c); ++i; continue; }
        uint32_t cp;
        if (c < 0xE0) { cp = ((c & 0x1F) << 6) | (p[i + 1] & 0x3F); i += 2; }
        else if (c < 0xF0) { cp = ((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F); i += 3; }
        else {
            cp = ((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
            i += 4;
        }
        // Code points beyond the basic plane become a surrogate pair. U+1F600 leaves 0xF600 after
        // the subtraction, whose upper bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[o++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[o++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out[o++] = static_cast<char16_t>(cp);
        }
    }
    return String(out, o);
}

// Decodes a cell as the platform's decoder does: invalid sequences become U+FFFD.
String Decode(std::string_view s) {
    if (ValidUtf8Prefix(reinterpret_cast<const unsigned char*>(s.data()), s.size()) == s.size()) return DecodeValid(s);
    return String::FromUtf8(s);
}

// Used for keys while parsing, where the outcome decides whether the key can stay a span of the
// text or must be repaired into a copy.
bool IsValidUtf8(std::string_view s) {
    return ValidUtf8Prefix(reinterpret_cast<const unsigned char*>(s.data()), s.size()) == s.size();
}

// UTF-8 of a key, in the caller's small buffer when it is ASCII and short.
std::string_view KeyBytes(const String& key, char (&small)[96], std::string& big) {
    // The result points into one of the two buffers passed in, so both must outlive it. Any
    // non-ASCII character ends the copy early and sends the whole key through the full conversion.
    auto v = key.View();
    if (v.size() <= sizeof small) {
        std::size_t i = 0;
        for (; i < v.size() && v[i] < 0x80; ++i) small[i] = static_cast<char>(v[i]);
        if (i == v.size()) return std::string_view(small, i);
    }
    big = key.ToUtf8();
    return big;
}

// Short keys compare without a library call.
inline bool SameBytes(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    // For n = 5 the loads cover bytes 0 to 3 and 1 to 4, so every byte is compared and none
    // outside the key is read.
    if (n >= 4 && n <= 8) {   // two overlapping loads each
        uint32_t x0, x1, y0, y1;
        std::memcpy(&x0, x, 4);
        std::memcpy(&y0, y, 4);
        std::memcpy(&x1, x + n - 4, 4);
        std::memcpy(&y1, y + n - 4, 4);
        return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            if (x[i] != y[i]) return false;
        return true;
    }
    return std::memcmp(x, y, n) == 0;
}

// The finishing step of MurmurHash3. It lets each input bit affect the high half of the result,
// which matters because the index takes both its tag and its starting slot from those upper 32
// bits.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

// The length is part of the starting value, so keys whose loaded words agree but whose lengths
// differ still start apart. Equal bytes must give equal hashes in parsing, writing and lookup
// alike, so a change here applies to all three at once.
uint64_t HashBytes(std::string_view s) {
    const char* p = s.data();
    std::size_t n = s.size();
    uint64_t h = 0x9E3779B97F4A7C15ull * (n + 1);
    if (n <= 8) {   // row keys are mostly short: two overlapping loads, no loop
        uint64_t w = 0;
        if (n >= 4) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + n - 4, 4);
            w = static_cast<uint64_t>(hi) << 32 | lo;
        } else if (n > 0) {
            // First, middle and last byte together cover every byte of a key of one to three: "12"
            // gives 0x313232, with the last byte counted twice.
            w = static_cast<uint64_t>(static_cast<unsigned char>(p[0])) << 16 |
                static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 | static_cast<unsigned char>(p[n - 1]);
        }
        return Mix(h ^ w);
    }
    while (n > 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = Mix(h ^ w);
        p += 8;
        n -= 8;
    }
    // The loop stops with one to eight bytes left, so the copy fits in one word. The bytes it does
    // not fill stay zero.
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    return Mix(h ^ w);
}

}  // namespace

// Replaces any earlier lookup; an empty function turns bundles off, and ReadCSV then goes on to
// Resources.
void SetBundleLookup(BundleLookup lookup) { lookupSlot() = std::move(lookup); }

// Null stands for three cases the caller need not tell apart: no lookup installed, no bundle of
// that type, or a bundle already destroyed.
Ref<engine::AssetBundle> LookupAssetBundle(BundleType type) {
    const BundleLookup& lookup = lookupSlot();
    if (!lookup) return nullptr;
    Ref<engine::AssetBundle> b = lookup(type);
    if (b && b->IsDestroyed()) return nullptr;
    return b;
}

// Passing the same name twice makes both key indexes equal, which ParseLines takes as a
// single-column key.
CsvTable::CsvTable(const String& fileName, const String& keyName) { ReadCSV(fileName, keyName, keyName); }

CsvTable::CsvTable(const String& fileName, const String& keyName, const String& keyName2) {
    ReadCSV(fileName, keyName, keyName2);
}

// No shared buffer is set here, so Parse copies the bytes and the caller's buffer may go away once
// this returns.
Ref<CsvTable> CsvTable::FromBytes(const String& fileName, std::string_view bytes, const String& keyName,
                                  const String& keyName2) {
    Ref<CsvTable> t(new CsvTable());
    t->Parse(fileName, bytes, keyName, keyName2);
    return t;
}

// The table shares ownership of the asset's bytes instead of copying them. shared_ must be set
// before Parse runs, since Parse decides by it whether to copy. An asset without bytes gives an
// empty table, in which every lookup misses.
Ref<CsvTable> CsvTable::FromAsset(const String& fileName, const engine::TextAsset& asset, const String& keyName,
                                  const String& keyName2) {
    Ref<CsvTable> t(new CsvTable());
    if (std::shared_ptr<const engine::Bytes> bytes = asset.SharedBytes()) {
        t->shared_ = std::move(bytes);
        t->Parse(fileName, std::string_view(reinterpret_cast<const char*>(t->shared_->data()), t->shared_->size()),
                 keyName, keyName2);
    }
    return t;
}

// Tries the bundle under the plain file name, then Resources under "CSV/" plus the name, the
// latter only while an engine exists. If neither gives a live asset, the table stays empty and
// nothing is thrown.
void CsvTable::ReadCSV(const String& fileName, const String& keyName, const String& keyName2) {
    Ref<engine::TextAsset> asset;
    if (Ref<engine::AssetBundle> bundle = LookupAssetBundle(BundleType::Csv))
        asset = Ref<engine::TextAsset>(bundle->LoadAsset<engine::TextAsset>(fileName));
    if (!asset) {
        Logger::LogInfo(String("load") + fileName + String("from bundle faild,and try load from Resources"));
        if (engine::Engine::Current())
            asset = Ref<engine::TextAsset>(engine::Resources::Load<engine::TextAsset>(String("CSV/") + fileName));
    }
    if (!asset || asset->IsDestroyed()) return;
    if (std::shared_ptr<const engine::Bytes> bytes = asset->SharedBytes()) {
        shared_ = std::move(bytes);
        Parse(fileName, std::string_view(reinterpret_cast<const char*>(shared_->data()), shared_->size()), keyName,
              keyName2);
    }
}

namespace {

// Position just past the k-th comma of p[0..n), or npos when there are fewer.
std::size_t SkipCommas(const char* p, std::size_t n, uint32_t k) {
    // With k = 0 the answer is the start of the line. For "7,ab,c" and k = 2 the second comma is
    // at 4, so the result is 5.
    if (k == 0) return 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    for (; i + 16 <= n; i += 16) {
        uint32_t m = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), comma)));
        // Clearing the lowest set bit steps from one comma to the next, so k counts down in text
        // order across blocks.
        for (; m; m &= m - 1)
            if (--k == 0) return i + static_cast<std::size_t>(__builtin_ctz(m)) + 1;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == ',' && --k == 0) return i + 1;
    return std::string_view::npos;
}

// Cell k of a line, or false when the line has fewer cells.
bool LineCell(std::string_view line, uint32_t k, std::string_view& cell) {
    // For cell 1 of "7,ab,c" start is 2 and next is 3, counted from start and including the comma,
    // so the length is 2 and the cell is "ab". A trailing comma yields a last empty cell, and an
    // empty line still has an empty cell 0.
    const std::size_t start = SkipCommas(line.data(), line.size(), k);
    if (start == std::string_view::npos) return false;
    const std::size_t next = SkipCommas(line.data() + start, line.size() - start, 1);
    cell = line.substr(start, next == std::string_view::npos ? line.size() - start : next - 1);
    return true;
}

// Calls f(i) for every '\r' and '\n' of p[0..n), in order; true when a '"' was seen.
template <class F>
bool ForEachBreak(const char* p, std::size_t n, F&& f) {
    std::size_t base = 0;
    bool quote = false;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), dq = _mm_set1_epi8('"');
    __m128i quotes = _mm_setzero_si128();
    auto breaks = [&](const __m128i v) {
        quotes = _mm_or_si128(quotes, _mm_cmpeq_epi8(v, dq));
        return static_cast<uint64_t>(static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)))));
    };
    // Four 16-bit masks are joined into one 64-bit mask, lowest address in the lowest bits, so
    // taking bits from the bottom reports breaks in text order. The line splitter depends on that
    // order.
    for (; base + 64 <= n; base += 64) {
        const auto* q = reinterpret_cast<const __m128i*>(p + base);
        uint64_t mask = breaks(_mm_loadu_si128(q)) | breaks(_mm_loadu_si128(q + 1)) << 16 |
                        breaks(_mm_loadu_si128(q + 2)) << 32 | breaks(_mm_loadu_si128(q + 3)) << 48;
        while (mask) {
            f(base + static_cast<std::size_t>(__builtin_ctzll(mask)));
            mask &= mask - 1;
        }
    }
    quote = _mm_movemask_epi8(quotes) != 0;
#endif
    // Handles the last bytes that do not fill a block, or the whole input where SSE2 is not
    // compiled in.
    for (; base < n; ++base) {
        const char c = p[base];
        if (c == '\n' || c == '\r') f(base);
        else if (c == '"') quote = true;
    }
    return quote;
}

#if defined(__x86_64__)
// The same, thirty-two bytes to a compare, where the processor has AVX2.
template <class F>
[[gnu::target("avx2")]] bool ForEachBreakWide(const char* p, std::size_t n, F&& f) {
    // This body is compiled to AVX2 instructions, so it may be called only after HasWideCompare
    // has returned true; on other processors it would fault.
    std::size_t base = 0;
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), dq = _mm256_set1_epi8('"');
    __m256i quotes = _mm256_setzero_si256();
    for (; base + 64 <= n; base += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + base));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + base + 32));
        quotes = _mm256_or_si256(quotes, _mm256_or_si256(_mm256_cmpeq_epi8(a, dq), _mm256_cmpeq_epi8(b, dq)));
        const uint32_t ma = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(a, cr))));
        const uint32_t mb = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(b, lf), _mm256_cmpeq_epi8(b, cr))));
        uint64_t mask = static_cast<uint64_t>(mb) << 32 | ma;
        while (mask) {
            f(base + static_cast<std::size_t>(__builtin_ctzll(mask)));
            mask &= mask - 1;
        }
    }
    bool quote = !_mm256_testz_si256(quotes, quotes);
    for (; base < n; ++base) {
        const char c = p[base];
        if (c == '\n' || c == '\r') f(base);
        else if (c == '"') quote = true;
    }
    return quote;
}

// The processor is asked once and the answer kept, since it cannot change while the program runs.
bool HasWideCompare() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

void CsvTable::Parse(const String& fileName, std::string_view bytes, const String& keyName, const String& keyName2) {
    // A byte-order mark is not part of the first column's name.
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) bytes.remove_prefix(3);
    // Row offsets, lengths and row numbers are kept in 32 bits; this limit keeps them far from
    // wrapping.
    if (bytes.size() >= std::numeric_limits<uint32_t>::max() / 4)
        throw OutOfMemoryException(fileName + String(": the table is too large"));
    // Without shared bytes the text is copied into own_ and the view moved to that copy, because
    // text_ must refer to memory the table itself keeps alive.
    if (!shared_) {
        own_.assign(bytes);
        bytes = own_;
    }
    text_ = bytes;
    ParseLines(fileName, keyName, keyName2);
}

void CsvTable::ParseLines(const String& fileName, const String& keyName, const String& keyName2) {
    const char* p = text_.data();
    const std::size_t n = text_.size();
    // Returning here leaves both slot tables empty, which is why FindRow and FindColumn test for
    // that before they mask with size - 1.
    if (n == 0) {
        Logger::LogWarning(String("load") + fileName + String("faild for first line empty"));
        return;
    }
    // Cells are decoded when read (invalid sequences then become U+FFFD, as the platform's
    // decoder makes them; that never swallows a separator). Keys are made valid here.
    rows_.reserve(n / 64 + 16);
    // hashes[i] belongs to rows_[i]: each row pushed below must push exactly one hash, as
    // IndexRead walks the two together.
    std::vector<uint64_t> hashes;
    hashes.reserve(n / 64 + 16);
    bool header = true;
    uint32_t key1 = 0, key2 = 0;
    bool twoKeys = false;

    // Takes one line without its break. The first one becomes the header, and the key columns
    // found there decide how the key of every later line is cut.
    auto endLine = [&](std::size_t start, std::size_t end) {
        const std::string_view line(p + start, end - start);
        if (header) {
            header = false;
            std::size_t at = 0;
            for (int32_t i = 0;; ++i) {
                const std::size_t next = SkipCommas(line.data() + at, line.size() - at, 1);
                const std::size_t len = next == std::string_view::npos ? line.size() - at : next - 1;
                String name = Decode(line.substr(at, len));
                // Column names must be unique, because the name is the only way to address a
                // column; a repeat aborts the load.
                if (!mFirstLineData.emplace(name, i).second)
                    throw ArgumentException(String("CSV \"") + fileName + String("\": repeated column name \"") + name +
                                            String("\""));
                columns_.push_back(name);
                // A key name that matches no header cell leaves its index as it was, so no error
                // is raised for it.
                if (String::Compare(name, keyName) == 0) mKeyIndex = i;
                if (String::Compare(name, keyName2) == 0) mKeyIndex2 = i;
                if (next == std::string_view::npos) break;
                at += next;
            }
            // The size is a power of two, so masking replaces a division, and at least twice the
            // column count, so a probe always meets an empty slot: four columns get 8 slots, five
            // get 16.
            std::size_t size = 8;
            while (size < columns_.size() * 2) size *= 2;
            columnSlots_.assign(size, 0);
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                const uint64_t tag = static_cast<uint64_t>(columns_[c].Hash()) >> 32;
                std::size_t h = static_cast<std::size_t>(tag) & (size - 1);
                while (columnSlots_[h]) h = (h + 1) & (size - 1);
                // The low half holds the column number plus one, so zero can mean an empty slot.
                columnSlots_[h] = tag << 32 | (c + 1);
            }
            key1 = static_cast<uint32_t>(mKeyIndex);
            key2 = static_cast<uint32_t>(mKeyIndex2);
            twoKeys = key1 != key2;
            return;
        }
        std::string_view a, b;
        // With key column 0, an empty line passes this test, since its cell 0 exists, and makes a
        // row with an empty key.
        if (!LineCell(line, key1, a) || (twoKeys && !LineCell(line, key2, b))) return;   // too few cells
        // Written in place: a row built aside and copied in stalls on the copy.
        Row& r = rows_.emplace_back();
        r.start = static_cast<uint32_t>(start);
        r.length = static_cast<uint32_t>(line.size());
        // The common case stores no key bytes, only a span of text_. A joined or repaired key
        // exists nowhere in the text, so it goes into extra_ and is flagged as lying there.
        if (!twoKeys && IsValidUtf8(a)) {
            r.keyOff = static_cast<uint32_t>(a.data() - p);
            r.keyLen = static_cast<uint32_t>(a.size());
            hashes.push_back(HashBytes(a));   // while the key is in the cache
        } else {
            std::string key(a);
            // Key cells "3" and "7" give the key "3_7", the form GetKeyPairs later splits.
            if (twoKeys) key.append("_").append(b);
            // Repairing invalid bytes here keeps every stored key valid UTF-8, which DecodeValid
            // requires, and lets a key string the caller builds from the decoded text match it.
            if (!IsValidUtf8(key)) key = String::FromUtf8(key).ToUtf8();
            r.keyInExtra = true;
            // An offset, not a pointer, because extra_ may move when it grows.
            r.keyOff = static_cast<uint32_t>(extra_.size());
            r.keyLen = static_cast<uint32_t>(key.size());
            extra_ += key;
            hashes.push_back(HashBytes(key));
        }
    };

    std::size_t lineStart = 0;
    std::size_t skip = SIZE_MAX;   // the '\n' of a CRLF
    auto onBreak = [&](std::size_t i) {
        // The '\r' of a CRLF has already ended the line, so its '\n' only moves the start of the
        // next one. In "a\r\nb" the break at 1 ends "a" and sets skip to 2; the break at 2 sets
        // lineStart to 3. Without this, each CRLF would add an empty line.
        if (i == skip) {
            lineStart = i + 1;
            return;
        }
        endLine(lineStart, i);
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') skip = i + 1;
        lineStart = i + 1;
    };
#if defined(__x86_64__)
    const bool quotes = HasWideCompare() ? ForEachBreakWide(p, n, onBreak) : ForEachBreak(p, n, onBreak);
#else
    const bool quotes = ForEachBreak(p, n, onBreak);
#endif
    // Quotes do not group anything: "a,b" in quotes still becomes two cells. The second reading
    // cannot come back here, since its text holds no quote.
    if (quotes) {
        // Every double quote is deleted: read again from a copy without them.
        std::string stripped;
        stripped.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != '"') stripped += p[i];
        // The order matters: the copy is finished before own_ is replaced, as p may point into
        // own_, and text_ leaves the shared bytes before they are released. Everything the first
        // pass collected is then cleared, because its offsets refer to the old text.
        own_ = std::move(stripped);
        text_ = own_;
        shared_.reset();
        rows_.clear();
        extra_.clear();
        columns_.clear();
        mFirstLineData.clear();
        columnSlots_.clear();
        mKeyIndex = mKeyIndex2 = 0;
        ParseLines(fileName, keyName, keyName2);
        return;
    }
    // A last line without a break; a final break adds no line.
    if (lineStart < n) endLine(lineStart, n);
    IndexRead(hashes);
}

// Builds the index in one go after all rows are known. For 100 rows the size doubles from 64 to
// 256, the first power of two that reaches 202, so at least half the slots stay empty and every
// probe ends.
void CsvTable::IndexRead(const std::vector<uint64_t>& hashes) {
    const std::size_t count = rows_.size();
    std::size_t size = 64;
    while (size < (count + 1) * 2) size *= 2;
    slots_.assign(size, 0);
    const std::size_t mask = slots_.size() - 1;
    constexpr std::size_t ahead = 16;
    uint64_t* slots = slots_.data();
    for (std::size_t i = 0; i < count; ++i) {
        // Asks for the slot needed sixteen rows later, so it is likely in the cache when its turn
        // comes. The index must be computed as it is for h below.
        if (i + ahead < count) __builtin_prefetch(&slots[static_cast<std::size_t>(hashes[i + ahead] >> 32) & mask], 1);
        // The table is sized for every row: no growth check on the way.
        const std::string_view key = Key(rows_[i]);
        const uint64_t tag = hashes[i] >> 32;
        std::size_t h = static_cast<std::size_t>(tag) & mask;
        bool repeated = false;
        while (uint64_t s = slots[h]) {
            if ((s >> 32) == tag && SameBytes(Key(rows_[static_cast<uint32_t>(s) - 1]), key)) {
                repeated = true;
                break;
            }
            h = (h + 1) & mask;
        }
        // The first row with a key wins. A repeat gets no slot but stays in rows_, since removing
        // it would shift the row numbers already stored in slots; the flag keeps it out of the key
        // lists.
        if (!repeated) {
            slots[h] = tag << 32 | (static_cast<uint64_t>(i) + 1);
            continue;
        }
        rows_[i].dropped = true;
        ++dropped_;
        Logger::LogWarning(String("dulpucate key=") + DecodeValid(key));
    }
}

// A slot holds the key's hash in its high half and row index + 1 in its low half, so a probe
// compares keys only when the hashes agree.
void CsvTable::Grow() {
    // Doubling keeps the size a power of two, as the masks require.
    std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    std::vector<uint64_t> fresh(size, 0);
    const std::size_t mask = size - 1;
    for (uint64_t s : slots_) {
        if (!s) continue;
        // The stored tag is enough to place an entry again, so no key is read or hashed. The keys
        // are already distinct, so none are compared either.
        std::size_t h = static_cast<std::size_t>(s >> 32) & mask;
        while (fresh[h]) h = (h + 1) & mask;
        fresh[h] = s;
    }
    slots_.swap(fresh);
}

bool CsvTable::IndexRow(uint32_t rowIndex) { return IndexRow(rowIndex, HashBytes(Key(rows_[rowIndex]))); }

// The row must already be in rows_, as its key is read from there and the growth test counts it.
// Returns false, leaving the index unchanged, when the key is present.
bool CsvTable::IndexRow(uint32_t rowIndex, uint64_t hash) {
    // Keeps the table at most half full: with 64 slots, the 32nd row gives 66 and doubles the
    // table to 128.
    if ((rows_.size() + 1) * 2 > slots_.size()) Grow();
    std::string_view key = Key(rows_[rowIndex]);
    const uint64_t tag = hash >> 32;
    const std::size_t mask = slots_.size() - 1;
    std::size_t h = static_cast<std::size_t>(tag) & mask;
    while (uint64_t s = slots_[h]) {
        if ((s >> 32) == tag && SameBytes(Key(rows_[static_cast<uint32_t>(s) - 1]), key)) return false;
        h = (h + 1) & mask;
    }
    slots_[h] = tag << 32 | (static_cast<uint64_t>(rowIndex) + 1);
    return true;
}

// The pointer refers into rows_, so it holds only until a row is added.
const CsvTable::Row* CsvTable::FindRow(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const uint64_t tag = HashBytes(key) >> 32;
    const std::size_t mask = slots_.size() - 1;
    std::size_t h = static_cast<std::size_t>(tag) & mask;
    while (uint64_t s = slots_[h]) {
        if ((s >> 32) == tag) {
            const Row& r = rows_[static_cast<uint32_t>(s) - 1];
            if (SameBytes(Key(r), key)) return &r;
        }
        h = (h + 1) & mask;
    }
    return nullptr;
}

// The meaning of start and length depends on inExtra: for a row of the text they are a byte offset
// and a byte count, for a rewritten row the first entry in extraBounds_ and the number of cells.
bool CsvTable::RowCell(const Row& r, uint32_t i, std::string_view& cell) const {
    if (!r.inExtra) return LineCell(Line(r), i, cell);
    if (i >= r.length) return false;
    // Each cell is followed by one comma, so it ends one byte before the next bound. Cells "7" and
    // "ab" written at offset 10 have bounds 10, 12 and 15, which gives lengths 1 and 2.
    const uint32_t s = extraBounds_[r.start + i];
    cell = std::string_view(extra_.data() + s, extraBounds_[r.start + i + 1] - 1 - s);
    return true;
}

// Matches the whole name exactly and returns -1 for an unknown column or an empty table.
int32_t CsvTable::FindColumn(const String& column) const {
    if (columnSlots_.empty()) return -1;
    const uint64_t tag = static_cast<uint64_t>(column.Hash()) >> 32;
    const std::size_t mask = columnSlots_.size() - 1;
    for (std::size_t h = static_cast<std::size_t>(tag) & mask;; h = (h + 1) & mask) {
        const uint64_t s = columnSlots_[h];
        if (!s) return -1;
        const uint32_t c = static_cast<uint32_t>(s) - 1;
        if ((s >> 32) == tag && columns_[c] == column) return static_cast<int32_t>(c);
    }
}

int32_t CsvTable::ColumnIndex(const String& column) const {
    auto it = mFirstLineData.find(column);
    return it == mFirstLineData.end() ? -1 : it->second;
}

// An unknown column, an unknown key and a row too short for the column all give an empty string,
// just as an empty cell does.
String CsvTable::GetCell(const String& key, const String& column) const {
    const int32_t col = FindColumn(column);
    if (col < 0) return String();
    char small[96];
    std::string big;
    const Row* r = FindRow(KeyBytes(key, small, big));
    std::string_view cell;
    if (!r || !RowCell(*r, static_cast<uint32_t>(col), cell)) return String();
    return Decode(cell);
}

// Missing and empty cells count as 0; any other text is left to ParseInt32.
int32_t CsvTable::GetCellInt(const String& key, const String& column) const {
    String text = GetCell(key, column);
    return text.IsEmpty() ? 0 : Number::ParseInt32(text);
}

// Writes the second column, index 1, of the row with this key, and adds the row if there is none.
// Existing rows need at least two cells.
void CsvTable::SetCell(const String& key, const String& value) {
    char small[96];
    std::string big;
    std::string_view k = KeyBytes(key, small, big);
    std::string v = value.ToUtf8();
    const Row* found = FindRow(k);
    std::string_view probe;
    if (found && !RowCell(*found, 1, probe)) throw IndexOutOfRangeException();
    // The check above comes first, so a row refused for having one cell leaves the edition as it
    // was.
    edition_ = NextDataEdition();
    // The row is written again into extra_; its key span stays where it was.
    std::vector<std::string> cells;
    if (found) {
        std::string_view c;
        // The cells are copied out because their views may point into extra_, which can be
        // reallocated by the appends below.
        for (uint32_t i = 0; RowCell(*found, i, c); ++i) cells.emplace_back(c);
        cells[1] = v;
    } else {
        // A new row has just the key and the value, so its columns from index 2 on read as empty.
        cells = {std::string(k), v};
    }
    std::size_t add = 0;
    for (const std::string& c : cells) add += c.size() + 1;
    if (extra_.size() + add + 16 >= std::numeric_limits<uint32_t>::max() / 4) throw OutOfMemoryException();
    Row r = found ? *found : Row{0, 0, 0, 0};
    r.inExtra = true;
    r.start = static_cast<uint32_t>(extraBounds_.size());
    r.length = static_cast<uint32_t>(cells.size());
    // The bounds, not the commas, mark where a cell ends, so a value containing a comma stays one
    // cell. Data in extra_ is only appended, because key spans and bounds of other rows hold
    // offsets into it.
    for (const std::string& c : cells) {
        extraBounds_.push_back(static_cast<uint32_t>(extra_.size()));
        extra_ += c;
        extra_ += ',';
    }
    extraBounds_.push_back(static_cast<uint32_t>(extra_.size()));
    if (found) {
        // The row keeps its number and key span, so its index slot remains right and needs no
        // update. rows_ has not grown since the lookup, so found is still valid.
        rows_[static_cast<std::size_t>(found - rows_.data())] = r;
    } else {
        r.keyInExtra = true;
        // The key is the first cell just written, so its span starts at the row's first bound.
        r.keyOff = extraBounds_[r.start];
        r.keyLen = static_cast<uint32_t>(k.size());
        rows_.push_back(r);
        IndexRow(static_cast<uint32_t>(rows_.size() - 1));
    }
}

void CsvTable::SetCellInt(const String& key, int32_t value) { SetCell(key, Number::ToString(value)); }

// Keys come in file order, followed by rows added through SetCell; repeated rows are left out.
std::vector<String> CsvTable::RowKeys() const {
    std::vector<String> out;
    out.reserve(rows_.size());
    for (const Row& r : rows_)
        if (!r.dropped) out.push_back(DecodeValid(Key(r)));
    return out;
}

// Suits tables whose keys are all integers, since every key that is not a repeat goes through
// ParseInt32.
std::vector<int32_t> CsvTable::GetIntKeys() const {
    std::vector<int32_t> out;
    out.reserve(rows_.size());
    for (const Row& r : rows_)
        if (!r.dropped) out.push_back(Number::ParseInt32(DecodeValid(Key(r))));
    return out;
}

std::vector<std::pair<int32_t, int32_t>> CsvTable::GetKeyPairs() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    std::unordered_map<int32_t, bool> seen;
    for (const Row& r : rows_) {
        if (r.dropped) continue;
        std::vector<String> parts = DecodeValid(Key(r)).Split(u'_');
        // Only keys of exactly two parts count: "3_7" gives the pair 3 and 7, while "5" and
        // "1_2_3" are passed over.
        if (parts.size() != 2) continue;
        int32_t a = Number::ParseInt32(parts[0]);
        int32_t b = Number::ParseInt32(parts[1]);
        // The first number must be unique among the pairs, so "3_7" followed by "3_8" throws even
        // though the full keys differ.
        if (!seen.emplace(a, true).second)
            throw ArgumentException(String("An item with the same key has already been added. Key: ") +
                                    Number::ToString(a));
        out.emplace_back(a, b);
    }
    return out;
}

}  // namespace gs
