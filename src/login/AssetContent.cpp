/*
 * Turns bundle lines of the form url|size|sum into AssetContent objects, tracks when cached
 * bundles expire and puts finished downloads in place. Create parses a line and looks for the
 * local file. ABCache holds path and last day in a static list, mirrored as one text in
 * PlayerPrefs: Add renews an entry, Clear deletes what has run out. A download is checked for size
 * and, if given, for its CRC-32 or SHA-256 before the temporary file is renamed to its target. The
 * length of the sum, 8 or 64 hex digits, decides the algorithm throughout.
 */
#include "login/AssetContent.h"

#include <algorithm>
#include <fstream>
#include <thread>

#include <openssl/evp.h>
#include <zlib.h>

#include "platform/clr/DateTime.h"
#include "platform/clr/Log.h"
#include "platform/clr/Number.h"
#include "platform/engine/Crc32.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "ui/DiversePlatformPath.h"

namespace gs {

namespace {

const String kStreamingMarker("StreamingAssetsPath/");

// Accepts lower case alone, so text goes through Lower() first. An empty text passes; the caller
// tests the length.
bool IsHex(const std::string& s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Digits only (the groups' commas already dropped), 0 to 2147483647.
bool ParseSize(const String& text, int32_t& out) {
    // Ten characters are enough for 2147483647 and keep v far from overflowing int64_t.
    // "2147483648" also has ten and is refused by the range test. Blanks are not trimmed, so " 12"
    // fails.
    std::string s = text.ToUtf8();
    if (s.empty() || s.size() > 10) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > 2147483647) return false;
    out = static_cast<int32_t>(v);
    return true;
}

std::filesystem::path Fs(const String& s) { return std::filesystem::path(s.ToUtf8()); }

}  // namespace

// Comma and bar are refused along with path separators and control characters because the cache
// index uses them to divide its entries. The limit of 255 counts UTF-8 bytes, not characters.
bool IsPlainFileName(const String& name) {
    std::string s = name.ToUtf8();
    if (s.empty() || s == "." || s == ".." || s.size() > 255) return false;
    for (unsigned char c : s)
        if (c == '/' || c == '\\' || c == ':' || c == ',' || c == '|' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// "a/b/ui.ab|1,234|0A1B2C3D" gives url "a/b/ui.ab", size 1234, sum "0a1b2c3d" and file name
// "ui.ab". A bad url or size gives null with a warning, whereas a bad sum is dropped and the
// bundle kept. Pieces after the third are ignored.
Ref<AssetContent> AssetContent::Create(const String& text, BundleType rt) {
    auto ac = MakeRef<AssetContent>();
    ac->rt = rt;
    String t = text;
    int32_t marker = t.IndexOf(kStreamingMarker);
    if (marker >= 0) {
        // What follows the marker must stay inside the packaged bundle folder.
        String rest = t.Substring(marker + kStreamingMarker.Length());
        // The name ends at the first bar; size and sum must not take part in the path test.
        int32_t bar = rest.IndexOf(u'|');
        if (!DiversePlatformPath::IsSafeRelativeName(bar >= 0 ? rest.Substring(0, bar) : rest)) {
            log::Warning(String("format invalid url=") + text + String(" (leaves the bundle folder)"));
            return nullptr;
        }
        t = t.Replace(kStreamingMarker, DiversePlatformPath::GetStreamingAssetsPath() + String("AssetBundles/"));
        ac->isStreamingAssets = true;
    }
    std::vector<String> pieces = t.Split(u'|');
    if (pieces.size() < 2) {
        log::Warning(String("format invalid url=") + text);
        return nullptr;
    }
    ac->url = pieces[0];
    if (!ParseSize(pieces[1].Replace(String(","), String()), ac->size)) {
        log::Warning(String("format invalid url=") + text + String(" (size)"));
        return nullptr;
    }
    if (pieces.size() > 2) {
        std::string sum = Lower(pieces[2].Trim().ToUtf8());
        // The sum is stored in lower case because the checks compare it as text with lower-case
        // digits. Left empty, it makes them go by size alone.
        if ((sum.size() == 8 || sum.size() == 64) && IsHex(sum)) ac->sum = String::FromUtf8(sum);
        else log::Warning(String("bundle sum ignored, neither CRC-32 nor SHA-256: url=") + ac->url);
    }
    std::vector<String> path = ac->url.Split(u'/');
    ac->fileName = path.empty() ? String() : path.back();
    if (!IsPlainFileName(ac->fileName)) {
        log::Warning(String("format invalid url=") + text + String(" (file name)"));
        return nullptr;
    }
    // Needs size, fileName and isStreamingAssets, so it comes after all of them are set.
    ac->CheckExist();
    log::Info(ac->DumpInfo());
    return ac;
}

// The folders in url are dropped and just the last name is used, so two downloaded bundles whose
// urls end in the same name share one local file.
String AssetContent::urlLocal() const {
    if (isStreamingAssets) return DiversePlatformPath::GetStreamingAssetsPath() + String("AssetBundles/") + fileName;
    return DiversePlatformPath::GetLocalDataPath() + fileName;
}

String AssetContent::DumpInfo() const {
    return fileName + String("size=") + String::FromUtf8(std::to_string(size)) + String("isExist=") +
           String(isExist ? "True" : "False") + String("url=") + url;
}

// Packaged bundles are taken as present without a look at the disk. For others a regular file of
// exactly the listed size counts; the sum is not compared here, so a file with other content of
// equal length still passes.
void AssetContent::CheckExist() {
    if (isStreamingAssets) {
        isExist = true;
        return;
    }
    std::error_code ec;
    auto p = Fs(urlLocal());
    // On failure file_size returns the largest uintmax_t and sets ec, so ec is tested last.
    isExist = std::filesystem::is_regular_file(p, ec) && std::filesystem::file_size(p, ec) == static_cast<uintmax_t>(size) && !ec;
}

void AssetContent::Cache() const {
    if (!isStreamingAssets) ABCache::Add(DiversePlatformPath::GetLocalDataPath() + fileName);
}

void AssetContent::CacheClear() { ABCache::Clear(); }

// ---------------------------------------------------------------- cache index

std::vector<std::pair<String, int32_t>> ABCache::mDatas;

// Whole days as one number, which lets expiry be plain integer arithmetic.
int32_t ABCache::Today() { return static_cast<int32_t>(DateTime::Now().Ticks() / TimeSpan::TicksPerDay); }

// Empties the list in memory and leaves the stored text alone; the next Add or Clear reads it back
// through Init.
void ABCache::Forget() { mDatas.clear(); }

// Reads "path,day|path,day". Entries without exactly two parts or with an unreadable day are
// skipped, and of two entries for one path the first stays.
void ABCache::Init() {
    String text = engine::PlayerPrefs::GetString(String("ABCache"), String());
    if (text.IsEmpty()) return;
    for (const String& entry : text.Split(u'|')) {
        if (entry.IsEmpty()) continue;
        std::vector<String> kv = entry.Split(u',');
        int32_t day = 0;
        if (kv.size() != 2 || !Number::TryParse(kv[1], day)) continue;
        bool known = false;
        for (const auto& e : mDatas) known = known || e.first == kv[0];
        if (!known) mDatas.emplace_back(kv[0], day);
    }
}

std::weak_ptr<int> ABCache::pendingSave_;

void ABCache::Store() {
    std::vector<String> parts;
    parts.reserve(mDatas.size());
    for (const auto& e : mDatas) parts.push_back(e.first + String(",") + String::FromUtf8(std::to_string(e.second)));
    engine::PlayerPrefs::SetString(String("ABCache"), String::Join(String("|"), parts));
}

void ABCache::Save() {
    Store();
    engine::PlayerPrefs::Save();
}

// The stored list has to be read before the first entry is added, or Store() would overwrite it
// with that entry alone. Erasing first keeps one entry per path.
void ABCache::Add(const String& path) {
    if (mDatas.empty()) Init();
    std::erase_if(mDatas, [&](const auto& e) { return e.first == path; });
    // The day stored is the last one on which the file is kept: added on day 100 it gets 110, and
    // Clear removes it from day 111 on.
    mDatas.emplace_back(path, Today() + 10);
    // The text is current at once; writing the store is one commit per frame however many
    // bundles a frame renews (a commit per bundle cost milliseconds each). The token lives as
    // long as the posted write, so an engine that goes away with it posted lets the next Add post again.
    Store();
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
        engine::PlayerPrefs::Save();
        return;
    }
    // While the token is alive a write is still to come, and it will pick up the text just stored.
    if (!pendingSave_.expired()) return;
    auto token = std::make_shared<int>(0);
    pendingSave_ = token;
    e->AddPoller([token, e] {
        e->prefs().Save();
        return true;
    });
}

void ABCache::Clear() {
    if (mDatas.empty()) Init();
    const int32_t today = Today();
    const std::filesystem::path root = Fs(DiversePlatformPath::GetLocalDataPath()).lexically_normal();
    // Paths are copied out first, since erasing from mDatas while walking it would invalidate the
    // loop.
    std::vector<String> expired;
    for (const auto& e : mDatas)
        if (e.second < today) expired.push_back(e.first);
    for (const String& path : expired) {
        // The entry goes whatever happens to the file: a path outside the folder, or a file that
        // cannot be deleted, is not tried again.
        std::erase_if(mDatas, [&](const auto& e) { return e.first == path; });
        // Only files of the data folder are ours to delete.
        std::filesystem::path p = Fs(path).lexically_normal();
        // Both paths are normalised before they are compared, so dots inside a path cannot hide
        // where it leads. With root /d, the path /d/../e/f becomes /e/f, its relative form starts
        // with ".." and the file is kept.
        auto rel = p.lexically_relative(root);
        if (!p.is_absolute() || rel.empty() || *rel.begin() == "..") {
            log::Warning(String("ABCache: not in the data folder, kept: ") + path);
            continue;
        }
        std::error_code ec;
        std::filesystem::remove(p, ec);
    }
    Save();
}

// ---------------------------------------------------------------- checked downloads

namespace {

// CRC-32 of a file's first size bytes. A big file is read in a few parts at once, each on its
// own thread, and the parts' sums combined: the one sequential pass would take longer than the
// download itself.
bool FileCrc32(const std::filesystem::path& file, uint64_t size, uLong& crc) {
    // Each call opens its own stream, so parts running together do not move each other's read
    // position. It fails when the file ends before length bytes were read.
    auto part = [&file](uint64_t offset, uint64_t length, uLong& out) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        in.seekg(static_cast<std::streamoff>(offset));
        std::vector<char> buf(static_cast<size_t>(std::min<uint64_t>(length, 1u << 20)) + 1);
        uLong c = ::crc32(0, nullptr, 0);
        while (length > 0) {
            in.read(buf.data(), static_cast<std::streamsize>(std::min<uint64_t>(length, buf.size())));
            const auto n = static_cast<size_t>(in.gcount());
            if (n == 0) return false;
            c = engine::Crc32(static_cast<uint32_t>(c), buf.data(), n);
            length -= n;
        }
        out = c;
        return true;
    };
    constexpr uint64_t kSplitFrom = 32u << 20;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Below 32 MiB one pass is made. hardware_concurrency() may answer 0, which counts as one core
    // and also means a single pass.
    const uint64_t parts = size >= kSplitFrom ? std::min<uint64_t>(4, cores) : 1;
    if (parts <= 1) return part(0, size, crc);
    const uint64_t each = size / parts;
    std::vector<uLong> sums(parts);
    // Not vector<bool>: its elements share bytes, and threads writing neighbouring flags would
    // race.
    std::vector<char> ok(parts, 0);
    std::vector<std::thread> threads;
    for (uint64_t i = 1; i < parts; ++i) {
        // The last part takes the remainder: 33554435 bytes in 4 parts give three of 8388608 and a
        // last one of 8388611.
        const uint64_t len = i + 1 == parts ? size - i * each : each;
        threads.emplace_back([&, i, len] { ok[i] = part(i * each, len, sums[i]); });
    }
    // The calling thread does the first part itself. Every thread is joined before any result is
    // read or the function returns, since they hold references to its locals.
    ok[0] = part(0, each, sums[0]);
    for (auto& t : threads) t.join();
    crc = sums[0];
    for (uint64_t i = 0; i < parts; ++i) {
        if (!ok[i]) return false;
        if (i == 0) continue;
        const uint64_t len = i + 1 == parts ? size - i * each : each;
        // Combining depends on order and needs the length of the part being appended, so the sums
        // are joined in file order with the same len as above.
        crc = ::crc32_combine(crc, sums[i], static_cast<z_off_t>(len));
    }
    return true;
}

}  // namespace

// The size is compared first, which spares reading a file that is cut short. sum must be empty or
// lower-case hex; 64 digits select SHA-256. On false, why holds the reason; on true it is left
// untouched.
bool CheckDownloadedFile(const std::filesystem::path& file, int64_t size, const String& sum, std::string& why) {
    std::error_code ec;
    const auto have = std::filesystem::file_size(file, ec);
    if (ec) {
        why = "no file";
        return false;
    }
    if (static_cast<int64_t>(have) != size) {
        why = "size " + std::to_string(have) + " instead of " + std::to_string(size);
        return false;
    }
    const std::string want = sum.ToUtf8();
    if (want.empty()) return true;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot read";
        return false;
    }
    const bool sha = want.size() == 64;
    uLong crc = 0;
    EVP_MD_CTX* ctx = sha ? EVP_MD_CTX_new() : nullptr;
    if (ctx) {
        EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
        std::vector<char> buf(1 << 20);
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            // The last read usually comes up short and sets the stream's fail state, yet gcount()
            // still tells how many bytes have to be hashed.
            const auto n = static_cast<size_t>(in.gcount());
            if (n == 0) break;
            EVP_DigestUpdate(ctx, buf.data(), n);
        }
    } else if (!FileCrc32(file, static_cast<uint64_t>(have), crc)) {
        why = "cannot read";
        return false;
    }
    std::string got;
    if (ctx) {
        unsigned char md[32];
        unsigned len = 0;
        EVP_DigestFinal_ex(ctx, md, &len);
        EVP_MD_CTX_free(ctx);
        static const char d[] = "0123456789abcdef";
        for (unsigned i = 0; i < len; ++i) {
            // High half first: the byte 0xA7 becomes "a7".
            got.push_back(d[md[i] >> 4]);
            got.push_back(d[md[i] & 15]);
        }
    } else {
        char b[9];
        // Padding to eight digits matters because the sums are compared as text: 0x1a2b must read
        // "00001a2b". The ninth byte is for the terminator.
        std::snprintf(b, sizeof b, "%08lx", static_cast<unsigned long>(crc));
        got = b;
    }
    if (got != want) {
        why = std::string(sha ? "SHA-256 " : "CRC-32 ") + got + " instead of " + want;
        return false;
    }
    return true;
}

// Whatever the outcome, the temporary file does not stay by intent: it is renamed on success and
// removed on failure. A file already at target is replaced by the rename, and is untouched if the
// check fails.
bool PlaceDownloadedFile(const std::filesystem::path& temporary, const std::filesystem::path& target, int64_t size,
                         const String& sum, std::string& why) {
    std::error_code ec;
    if (!CheckDownloadedFile(temporary, size, sum, why)) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        // The message is taken before the removal below, which overwrites ec.
        why = "cannot rename: " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Picks the algorithm by the length of the expected sum, so that the overload taking streamedSum
// can compare without reading the file again.
void SumAsItArrives(engine::WebRequest& request, const String& sum) {
    const size_t n = sum.ToUtf8().size();
    request.SetDownloadSum(n == 64 ? engine::WebRequest::Sum::Sha256
                           : n == 8 ? engine::WebRequest::Sum::Crc32
                                    : engine::WebRequest::Sum::None);
}

bool PlaceDownloadedFile(const std::filesystem::path& temporary, const std::filesystem::path& target, int64_t size,
                         const String& sum, const std::string& streamedSum, std::string& why) {
    const std::string want = sum.ToUtf8();
    // A streamed sum of another length, for instance an empty one, cannot be compared, so the file
    // is read and summed instead. With no sum expected this is skipped and the size alone decides.
    if (!want.empty() && streamedSum.size() != want.size()) return PlaceDownloadedFile(temporary, target, size, sum, why);
    std::error_code ec;
    const auto have = std::filesystem::file_size(temporary, ec);
    // Each failing branch just sets why and falls through to the removal at the end; success
    // returns from inside the chain.
    if (ec) why = "no file";
    else if (static_cast<int64_t>(have) != size) why = "size " + std::to_string(have) + " instead of " + std::to_string(size);
    else if (!want.empty() && streamedSum != want)
        why = std::string(want.size() == 64 ? "SHA-256 " : "CRC-32 ") + streamedSum + " instead of " + want;
    else {
        std::filesystem::rename(temporary, target, ec);
        if (!ec) return true;
        why = "cannot rename: " + ec.message();
    }
    std::filesystem::remove(temporary, ec);
    return false;
}

}  // namespace gs
