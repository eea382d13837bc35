#pragma once
// One asset-bundle entry of the server's replies ("url|size" with an optional third piece,
// the CRC-32 in 8 or the SHA-256 in 64 hexadecimal digits), its place on the device, and the
// cache index that gives every downloaded bundle file an expiry day.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BundleType.h"
#include "platform/clr/String.h"
#include "platform/engine/Web.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"

namespace gs {

class AssetContent final : public Object {
public:
    GS_HOST_OBJECT(AssetContent)

    BundleType rt = BundleType::Cs;
    String url;
    String fileName;
    int32_t size = 0;
    bool isExist = false;
    bool isStreamingAssets = false;
    String sum;   // lower-case hex: 8 digits CRC-32, 64 SHA-256; empty when the entry gives none

    // The entry of a reply's text, or none (logged) when the text has no size, a size that is
    // not decimal or above 2147483647, a file name that is not a plain name, or a packaged
    // path that leaves the bundle folder.
    static Ref<AssetContent> Create(const String& text, BundleType rt);

    String urlLocal() const;
    String DumpInfo() const;
    void CheckExist();
    void Cache() const;
    static void CacheClear();
};

// A plain file name: not "." or "..", no '/', '\\', ':', ',', '|' or control character,
// at most 255 bytes.
bool IsPlainFileName(const String& name);

// The cache index, kept in the preference "ABCache" as "path,day|path,day".
class ABCache {
public:
    static void Add(const String& path);
    static void Clear();
    // Drops what is held in memory, so the next Add or Clear reads the store again.
    static void Forget();
    static const std::vector<std::pair<String, int32_t>>& Entries() { return mDatas; }
    // Whole days since 1 January of year 1, local time.
    static int32_t Today();

private:
    static void Init();
    static void Save();
    static void Store();   // the index text into the preferences, without writing the store
    static std::vector<std::pair<String, int32_t>> mDatas;
    static std::weak_ptr<int> pendingSave_;
};

// Checks a downloaded file against the listed size and sum in one pass, then puts it at its
// place; a file that fails is deleted. why says what failed.
bool CheckDownloadedFile(const std::filesystem::path& file, int64_t size, const String& sum, std::string& why);
bool PlaceDownloadedFile(const std::filesystem::path& temporary, const std::filesystem::path& target, int64_t size,
                         const String& sum, std::string& why);
// The same for a download that took the listed sum while its bytes arrived (see SumAsItArrives):
// only the size is looked up; a download without its sum is read once as above.
bool PlaceDownloadedFile(const std::filesystem::path& temporary, const std::filesystem::path& target, int64_t size,
                         const String& sum, const std::string& streamedSum, std::string& why);
// Asks a download into a file for the kind of sum the entry lists.
void SumAsItArrives(engine::WebRequest& request, const String& sum);

}  // namespace gs
