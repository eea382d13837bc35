#pragma once
// Shared helpers of the core data tests: an engine in a scratch folder, bundles built in
// memory, and the key-renaming data file.
#include <zip.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/ZipBytes.h"
#include "core/BundleType.h"
#include "core/ObfuscationMaps.h"
#include "net/PacketAES.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/EngineTestSupport.h"

namespace gs::coretest {

using gs::testsupport::MakeZip;

// A bundle of text assets (name, file contents).
inline Ref<engine::AssetBundle> TextBundle(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::string manifest = R"({"assets": [)";
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) manifest += ",";
        manifest += R"({"name": ")" + texts[i].first + R"(", "kind": "text", "file": "f)" + std::to_string(i) + R"(.bytes"})";
        files.emplace_back("f" + std::to_string(i) + ".bytes", texts[i].second);
    }
    manifest += "]}";
    files.emplace_back("manifest.json", manifest);
    const std::string zip = MakeZip(files);
    return engine::AssetBundle::LoadFromMemory(engine::Bytes(zip.begin(), zip.end()));
}

// The data file: eight section lengths, then each section enciphered under secret.
inline std::string MapsFile(const std::vector<std::string>& sections, uint32_t secret) {
    std::string header(32, '\0'), body;
    BlockCipher cipher;
    for (std::size_t k = 0; k < sections.size() && k < 8; ++k) {
        std::string s = sections[k];
        cipher.Encrypt(reinterpret_cast<uint8_t*>(s.data()), static_cast<uint32_t>(s.size()), secret);
        const uint32_t n = static_cast<uint32_t>(s.size());
        for (int b = 0; b < 4; ++b) header[k * 4 + b] = static_cast<char>((n >> (8 * b)) & 0xFF);
        body += s;
    }
    return header + body;
}

inline std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Installs bundles per category for the test's lifetime.
class BundleScope {
public:
    explicit BundleScope(std::vector<std::pair<BundleType, Ref<engine::AssetBundle>>> bundles)
        : bundles_(std::move(bundles)) {
        auto copy = bundles_;
        SetBundleLookup([copy](BundleType t) -> Ref<engine::AssetBundle> {
            for (const auto& [k, b] : copy)
                if (k == t) return b;
            return nullptr;
        });
    }
    ~BundleScope() {
        SetBundleLookup({});
        for (auto& [k, b] : bundles_)
            if (b) b->Unload(true);
    }

private:
    std::vector<std::pair<BundleType, Ref<engine::AssetBundle>>> bundles_;
};

}  // namespace gs::coretest
