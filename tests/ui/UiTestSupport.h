#pragma once
// Shared fixture of the UI tests: a fresh engine in a scratch folder, the registry's statics
// reset around each test, and small builders for bundles, pictures and templates.
#include <zip.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ZipBytes.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "ui/AnimationPerfabScript.h"
#include "ui/Effects.h"
#include "ui/ResourceManager.h"
#include "ui/UiBindings.h"

namespace gs::ui::test {

using namespace gs::engine;
using gs::engine::test::S;

inline void WriteFile(const std::filesystem::path& p, const std::string& data) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

inline std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }
inline Bytes Byt(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline std::string PngBytes(int w, int h) {
    Texture2D t(w, h);
    t.SetPixel(0, 0, Color::red());
    return Str(t.EncodeToPNG());
}

using gs::testsupport::MakeZip;

// One bundle entry: asset name, kind, file name, bytes.
struct Asset {
    std::string name, kind, file, data;
};

// A template document of one object with the given components ({"type": ..., "fields": ...}).
inline std::string Prefab(const std::string& name, const std::string& components = "[]",
                          const std::string& children = "[]") {
    return R"({"name": ")" + name + R"(", "components": )" + components + R"(, "children": )" + children + "}";
}

// Runs the hub's deferred destructions at each late update, as the hub does, without the
// rest of the hub.
class HubPump final : public Component {
public:
    void LateUpdate() override {
        std::vector<Main::stDestoryDelay> old;
        old.swap(Main::mDestoryDelay());
        for (const auto& d : old) d.Destory();
    }
};

class UiTest : public gs::engine::test::EngineTest {
protected:
    void SetUp() override {
        Settings::Reset();
        ResourceManager::ResetStatics();
        RenderTextureRoot::Reset();
        Main::mDestoryDelay().clear();
        EngineTest::SetUp();
        RegisterUiBindings();
        HubServices::Reset();
        InstallUiServices();
        pump = GameObject::Create(String("HubPump"));
        pump->AddComponent<HubPump>();
    }
    void TearDown() override {
        Main::mDestoryDelay().clear();
        Main::messageBoxGo = gs::WeakRef<GameObject>();
        Main::goWaitting = gs::WeakRef<GameObject>();
        HubServices::Reset();
        pump = nullptr;
        ResourceManager::ResetStatics();
        EngineTest::TearDown();
        Settings::Reset();
    }
    gs::Ref<AssetBundle> Bundle(const std::string& file, const std::vector<Asset>& assets) {
        nlohmann::json manifest = {{"assets", nlohmann::json::array()}};
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& a : assets) {
            manifest["assets"].push_back({{"name", a.name}, {"kind", a.kind}, {"file", a.file}});
            files.emplace_back(a.file, a.data);
        }
        files.emplace_back("manifest.json", manifest.dump());
        WriteFile(root / file, MakeZip(files));
        return AssetBundle::LoadFromFile(root / file);
    }
    gs::Ref<GameObject> pump;
    // The built-in templates and textures of content/ as the built-in resources.
    void UseContent() {
        std::filesystem::copy(std::filesystem::path(GS_SOURCE_DIR) / "content/resources", root / "res",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void Res(const std::string& path, const std::string& data) { WriteFile(root / "res" / path, data); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& e : capture.Entries())
            if (e.text.ToUtf8().find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace gs::ui::test
