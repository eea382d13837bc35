#include "core/CsvTable.h"

#include <cstring>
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

BundleLookup& lookupSlot() {
    static BundleLookup lookup;
    return lookup;
}

// Length of the valid UTF-8 prefix of p[0..n).
std::size_t ValidUtf8Prefix(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned c = p[i];
        if (c < 0x80) { ++i; continue; }
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (len == 0 || c > 0xF4 || i + len > n) return i;
        unsigned c1 = p[i + 1];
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
    char16_t small[128];
    std::u16string big;
    char16_t* out = small;
    if (s.size() > 128) {
        big.resize(s.size());
        out = big.data();
    }
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0, o = 0;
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

// UTF-8 of a key, in the caller's small buffer when it is ASCII and short.
std::string_view KeyBytes(const String& key, char (&small)[96], std::string& big) {
    auto v = key.View();
    if (v.size() <= sizeof small) {
        std::size_t i = 0;
        for (; i < v.size() && v[i] < 0x80; ++i) small[i] = static_cast<char>(v[i]);
        if (i == v.size()) return std::string_view(small, i);
    }
    big = key.ToUtf8();
    return big;
}

uint64_t HashBytes(std::string_view s) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (s.size() * 0xFF51AFD7ED558CCDull);
    const char* p = s.data();
    std::size_t n = s.size();
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return h;
}

String FileLabel(const String& fileName) { return fileName; }

}  // namespace

void SetBundleLookup(BundleLookup lookup) { lookupSlot() = std::move(lookup); }

Ref<engine::AssetBundle> LookupAssetBundle(BundleType type) {
    const BundleLookup& lookup = lookupSlot();
    if (!lookup) return nullptr;
    Ref<engine::AssetBundle> b = lookup(type);
    if (b && b->IsDestroyed()) return nullptr;
    return b;
}

CsvTable::CsvTable(const String& fileName, const String& keyName) { ReadCSV(fileName, keyName, keyName); }

CsvTable::CsvTable(const String& fileName, const String& keyName, const String& keyName2) {
    ReadCSV(fileName, keyName, keyName2);
}

Ref<CsvTable> CsvTable::FromBytes(const String& fileName, std::string_view bytes, const String& keyName,
                                  const String& keyName2) {
    Ref<CsvTable> t(new CsvTable());
    t->Parse(fileName, bytes, keyName, keyName2);
    return t;
}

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
    const auto& bytes = asset->bytes();
    Parse(fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), keyName, keyName2);
}

void CsvTable::Parse(const String& fileName, std::string_view bytes, const String& keyName, const String& keyName2) {
    // A byte-order mark is not part of the first column's name.
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) bytes.remove_prefix(3);
    if (bytes.size() >= std::numeric_limits<uint32_t>::max() / 4)
        throw OutOfMemoryException(FileLabel(fileName) + String(": the table is too large"));

    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    if (ValidUtf8Prefix(raw, bytes.size()) == bytes.size()) {
        buf_.assign(bytes);
    } else {
        buf_ = String::FromUtf8(bytes).ToUtf8();   // invalid sequences become U+FFFD
        if (buf_.size() >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) buf_.erase(0, 3);
    }
    if (std::memchr(buf_.data(), '"', buf_.size())) {
        std::size_t o = 0;
        for (char c : buf_)
            if (c != '"') buf_[o++] = c;
        buf_.resize(o);
    }

    const char* p = buf_.data();
    const std::size_t n = buf_.size();
    if (n == 0) {
        Logger::LogWarning(String("load") + fileName + String("faild for first line empty"));
        return;
    }

    std::size_t pos = 0;
    // Appends the cell starts of the line at pos to bounds_ and moves pos past its break.
    auto splitLine = [&]() -> uint32_t {
        uint32_t cells = 1;
        bounds_.push_back(static_cast<uint32_t>(pos));
        std::size_t i = pos;
        for (;;) {
            // Eight bytes at a time while none is ',', '\r' or '\n'.
            while (i + 8 <= n) {
                uint64_t w;
                std::memcpy(&w, p + i, 8);
                auto has = [w](uint64_t c) {
                    uint64_t x = w ^ (c * 0x0101010101010101ull);
                    return (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
                };
                if (has(',') | has('\r') | has('\n')) break;
                i += 8;
            }
            if (i >= n) break;
            char c = p[i];
            if (c == ',') {
                bounds_.push_back(static_cast<uint32_t>(i + 1));
                ++cells;
            } else if (c == '\n' || c == '\r') {
                break;
            }
            ++i;
        }
        bounds_.push_back(static_cast<uint32_t>(i + 1));
        if (i >= n) pos = n;
        else if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') pos = i + 2;
        else pos = i + 1;
        return cells;
    };

    // Header.
    uint32_t headerCells = splitLine();
    Row header{0, headerCells, 0, 0, false};
    columns_.reserve(headerCells);
    for (uint32_t i = 0; i < headerCells; ++i) {
        String name = DecodeValid(Cell(header, i));
        if (!mFirstLineData.emplace(name, static_cast<int32_t>(i)).second)
            throw ArgumentException(String("CSV \"") + fileName + String("\": repeated column name \"") + name +
                                    String("\""));
        columns_.push_back(name);
        if (String::Compare(name, keyName) == 0) mKeyIndex = static_cast<int32_t>(i);
        if (String::Compare(name, keyName2) == 0) mKeyIndex2 = static_cast<int32_t>(i);
    }
    bounds_.clear();

    const uint32_t need = static_cast<uint32_t>(std::max(mKeyIndex, mKeyIndex2)) + 1;
    const bool twoKeys = mKeyIndex != mKeyIndex2;
    bounds_.reserve(n / 6 + 16);
    while (pos < n) {
        std::size_t mark = bounds_.size();
        uint32_t cells = splitLine();
        if (cells < need) {
            bounds_.resize(mark);
            continue;
        }
        Row r{static_cast<uint32_t>(mark), cells, 0, 0, false};
        if (!twoKeys) {
            uint32_t s = bounds_[mark + mKeyIndex];
            r.keyOff = s;
            r.keyLen = bounds_[mark + mKeyIndex + 1] - 1 - s;
        } else {
            std::string_view a = Cell(r, mKeyIndex), b = Cell(r, mKeyIndex2);
            r.keyInAux = true;
            r.keyOff = static_cast<uint32_t>(aux_.size());
            r.keyLen = static_cast<uint32_t>(a.size() + 1 + b.size());
            aux_.append(a).push_back('_');
            aux_.append(b);
        }
        rows_.push_back(r);
        if (!IndexRow(static_cast<uint32_t>(rows_.size() - 1))) {
            Logger::LogWarning(String("dulpucate key=") + DecodeValid(Key(r)));
            if (r.keyInAux) aux_.resize(r.keyOff);
            rows_.pop_back();
            bounds_.resize(mark);
        }
    }
}

void CsvTable::Grow() {
    std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    std::vector<uint32_t> fresh(size, 0);
    const std::size_t mask = size - 1;
    for (uint32_t s : slots_) {
        if (!s) continue;
        std::size_t h = HashBytes(Key(rows_[s - 1])) & mask;
        while (fresh[h]) h = (h + 1) & mask;
        fresh[h] = s;
    }
    slots_.swap(fresh);
}

bool CsvTable::IndexRow(uint32_t rowIndex) {
    if ((rows_.size() + 1) * 2 > slots_.size()) Grow();
    std::string_view key = Key(rows_[rowIndex]);
    const std::size_t mask = slots_.size() - 1;
    std::size_t h = HashBytes(key) & mask;
    while (uint32_t s = slots_[h]) {
        if (Key(rows_[s - 1]) == key) return false;
        h = (h + 1) & mask;
    }
    slots_[h] = rowIndex + 1;
    return true;
}

const CsvTable::Row* CsvTable::FindRow(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    std::size_t h = HashBytes(key) & mask;
    while (uint32_t s = slots_[h]) {
        const Row& r = rows_[s - 1];
        if (r.keyLen == key.size() && Key(r) == key) return &r;
        h = (h + 1) & mask;
    }
    return nullptr;
}

int32_t CsvTable::ColumnIndex(const String& column) const {
    auto it = mFirstLineData.find(column);
    return it == mFirstLineData.end() ? -1 : it->second;
}

String CsvTable::GetCell(const String& key, const String& column) const {
    auto col = mFirstLineData.find(column);
    if (col == mFirstLineData.end()) return String();
    char small[96];
    std::string big;
    const Row* r = FindRow(KeyBytes(key, small, big));
    if (!r || static_cast<uint32_t>(col->second) >= r->count) return String();
    return DecodeValid(Cell(*r, static_cast<uint32_t>(col->second)));
}

int32_t CsvTable::GetCellInt(const String& key, const String& column) const {
    String text = GetCell(key, column);
    return text.IsEmpty() ? 0 : Number::ParseInt32(text);
}

void CsvTable::SetCell(const String& key, const String& value) {
    char small[96];
    std::string big;
    std::string_view k = KeyBytes(key, small, big);
    std::string v = value.ToUtf8();
    const Row* found = FindRow(k);
    if (found && found->count < 2) throw IndexOutOfRangeException();
    if (buf_.size() + k.size() + v.size() + 16 >= std::numeric_limits<uint32_t>::max() / 4)
        throw OutOfMemoryException();
    // The row is written again at the end of the buffer; its key span stays where it was.
    std::vector<std::string> cells;
    if (found) {
        for (uint32_t i = 0; i < found->count; ++i) cells.emplace_back(Cell(*found, i));
        cells[1] = v;
    } else {
        cells = {std::string(k), v};
    }
    Row r = found ? *found : Row{0, 2, 0, 0, false};
    r.first = static_cast<uint32_t>(bounds_.size());
    r.count = static_cast<uint32_t>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        bounds_.push_back(static_cast<uint32_t>(buf_.size()));
        buf_ += cells[i];
        buf_ += ',';
    }
    bounds_.push_back(static_cast<uint32_t>(buf_.size()));
    if (found) {
        rows_[static_cast<std::size_t>(found - rows_.data())] = r;
    } else {
        r.keyOff = bounds_[r.first];
        r.keyLen = static_cast<uint32_t>(k.size());
        rows_.push_back(r);
        IndexRow(static_cast<uint32_t>(rows_.size() - 1));
    }
}

void CsvTable::SetCellInt(const String& key, int32_t value) { SetCell(key, Number::ToString(value)); }

std::vector<String> CsvTable::RowKeys() const {
    std::vector<String> out;
    out.reserve(rows_.size());
    for (const Row& r : rows_) out.push_back(DecodeValid(Key(r)));
    return out;
}

std::vector<int32_t> CsvTable::GetIntKeys() const {
    std::vector<int32_t> out;
    out.reserve(rows_.size());
    for (const Row& r : rows_) out.push_back(Number::ParseInt32(DecodeValid(Key(r))));
    return out;
}

std::vector<std::pair<int32_t, int32_t>> CsvTable::GetKeyPairs() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    std::unordered_map<int32_t, bool> seen;
    for (const Row& r : rows_) {
        std::vector<String> parts = DecodeValid(Key(r)).Split(u'_');
        if (parts.size() != 2) continue;
        int32_t a = Number::ParseInt32(parts[0]);
        int32_t b = Number::ParseInt32(parts[1]);
        if (!seen.emplace(a, true).second)
            throw ArgumentException(String("An item with the same key has already been added. Key: ") +
                                    Number::ToString(a));
        out.emplace_back(a, b);
    }
    return out;
}

}  // namespace gs
