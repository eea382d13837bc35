#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "UiTestSupport.h"
#include "platform/engine/Web.h"
#include "platform/widgets/UITexture.h"

namespace gs::ui::test {
namespace {

using widgets::UITexture;

// A content server on 127.0.0.1 serving pictures under /QNRM/ and counting requests.
class ImageLoaderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResourceManager::Init();
        server.Get(R"(/QNRM/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            {
                std::lock_guard<std::mutex> l(lock);
                ++hits[name];
            }
            if (name == "Skill/cut.png") {
                const std::string png = PngBytes(6, 6);
                res.set_content_provider(png.size(), "image/png", [png](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset == 0) sink.write(png.data(), png.size() / 2);
                    return false;   // the connection drops half way
                });
                return;
            }
            if (name == "Skill/slow.png") {
                // Answers only once the test lets it (or ends).
                std::unique_lock<std::mutex> l(lock);
                released.wait(l, [this] { return releaseSlow || stopping.load(); });
            }
            auto it = pictures.find(name);
            if (it == pictures.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "image/png");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(server.is_running());
        ResourceManager::url = String::FromUtf8("http://127.0.0.1:" + std::to_string(port) + "/QNRM/");
        pictures["Skill/fire.png"] = PngBytes(6, 6);
        pictures["Skill/slow.png"] = PngBytes(6, 6);
        pictures["Skill/garbage.png"] = "this is no picture at all";
        pictures["Skill/wrapped.png"] = Str(ResourceManager::Encrypt(Byt(PngBytes(7, 7)), 42));
    }
    void TearDown() override {
        {
            std::lock_guard<std::mutex> l(lock);
            stopping = true;
        }
        released.notify_all();
        ResourceManager::ResetStatics();
        engine.reset();
        server.stop();
        if (thread.joinable()) thread.join();
        UiTest::TearDown();
    }
    UITexture* Widget(const char* name = "Tex") {
        auto go = GameObject::Create(String(name));
        keep.push_back(go);
        return go->AddComponent<UITexture>();
    }
    // Frames until pred holds; the bound only tells a hang from a loaded machine.
    bool Until(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            engine->Tick(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Frames until the widget shows a texture of that width.
    bool AwaitWidth(UITexture* w, int width) {
        return Until([&] { return Alive(w) && w->mainTexture() && w->mainTexture()->width() == width; });
    }
    // Frames until every picture load the manager started has ended.
    bool AwaitLoads() {
        return Until([] {
            auto rm = ResourceManager::mInstance.Lock();
            return !rm || rm->RunningRoutineCount() == 0;
        });
    }
    void ReleaseSlow() {
        {
            std::lock_guard<std::mutex> l(lock);
            releaseSlow = true;
        }
        released.notify_all();
    }
    void Settle(int ms = 300) {
        for (int i = 0; i < ms / 5; ++i) {
            engine->Tick(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    int Hits(const std::string& name) {
        std::lock_guard<std::mutex> l(lock);
        return hits[name];
    }
    std::filesystem::path Cache(const std::string& rel) const { return root / "data" / rel; }

    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    int port = 0;
    std::mutex lock;
    std::condition_variable released;
    bool releaseSlow = false;
    std::map<std::string, int> hits;
    std::map<std::string, std::string> pictures;
    std::vector<gs::Ref<GameObject>> keep;
};

TEST_F(ImageLoaderTest, SourcesAreTriedInOrder) {
    // Each source holds a picture of its own width.
    auto img = Bundle("img.ab", {{"b", "texture", "b.png", PngBytes(2, 2)}});
    ResourceManager::AddAssetBundle(img.Get(), BundleType::Image);
    Res("Image/Skill/b.png", PngBytes(3, 3));
    Res("Image/Skill/c.png", PngBytes(3, 3));
    WriteFile(Cache("Skill/d.png"), PngBytes(4, 4));
    WriteFile(Cache("Skill/c.png"), PngBytes(4, 4));
    WriteFile(root / "streaming/Skill/e.png", PngBytes(5, 5));
    pictures["Skill/e.png"] = PngBytes(6, 6);
    struct Case {
        const char* file;
        bool ignoreLocal;
        int width;
    } cases[] = {
        {"B.png", false, 2},         // bundle, short name lower-cased
        {"c.png", false, 3},         // built-in before the cache
        {"c.png", true, 4},          // ignoreLocal skips the built-in, not the cache
        {"d.png", false, 4},         // cache
        {"e.png", false, 5},         // streaming assets before the content server
        {"e.png", true, 6},          // ignoreLocal asks the content server first
    };
    for (const auto& c : cases) {
        UITexture* w = Widget();
        ResourceManager::LoadImage(String("Skill"), String(c.file), w, Rect{0, 0, 1, 1}, false, c.ignoreLocal,
                                   String(), String(), nullptr, nullptr);
        EXPECT_TRUE(AwaitWidth(w, c.width)) << c.file << " " << c.ignoreLocal;
    }
    EXPECT_TRUE(Logged("CorLoadImage start:jar:file://"));
}

TEST_F(ImageLoaderTest, DownloadIsAppliedMarkedAndCachedOnce) {
    UITexture* w = Widget();
    ResourceManager::LoadImage(String("Skill"), String("fire.png"), w);
    ASSERT_TRUE(AwaitWidth(w, 6));
    EXPECT_EQ(S(w->objectName()), "SkillfireFalse");
    EXPECT_EQ(S(w->mainTexture()->name()), "__SkillfireFalse");
    EXPECT_EQ(S(w->material()->shader()->name()), "Unlit/Transparent Colored");
    EXPECT_EQ(w->mainTexture()->wrapMode(), TextureWrapMode::Clamp);
    EXPECT_TRUE(std::filesystem::exists(Cache("Skill/fire.png")));
    EXPECT_FALSE(std::filesystem::exists(Cache("Skill/fire.png.part")));
    EXPECT_EQ(Hits("Skill/fire.png"), 1);

    // Shown already: nothing is loaded. The grey flag makes it another picture.
    gs::Ref<Texture> shown(w->mainTexture());
    ResourceManager::LoadImage(String("Skill"), String("fire.png"), w);
    EXPECT_EQ(w->mainTexture(), shown.Get());
    ResourceManager::LoadImage(String("Skill"), String("fire.png"), w, Rect{0, 0, 0.5f, 1}, true, false, String(),
                               String(), nullptr, nullptr);
    EXPECT_EQ(S(w->objectName()), "SkillfireTrue");   // from the cache, at once
    EXPECT_FALSE(Alive(shown));                        // a loaded texture goes with its widget's next picture
    EXPECT_EQ(S(w->material()->shader()->name()), "Unlit/Heibai Colored");
    EXPECT_EQ(w->uvRect().width, 0.5f);
    EXPECT_EQ(Hits("Skill/fire.png"), 1);

    // A wrapped download is unwrapped before decoding.
    UITexture* wrapped = Widget();
    ResourceManager::LoadImage(String("Skill"), String("wrapped.png"), wrapped);
    EXPECT_TRUE(AwaitWidth(wrapped, 7));
}

TEST_F(ImageLoaderTest, GarbageAndCutOffAnswersAreNeitherAppliedNorCached) {
    for (const char* file : {"garbage.png", "cut.png", "none.png"}) {
        UITexture* w = Widget();
        ResourceManager::LoadImage(String("Skill"), String(file), w);
        ASSERT_TRUE(AwaitLoads()) << file;
        EXPECT_EQ(w->mainTexture(), nullptr) << file;
        EXPECT_EQ(S(w->objectName()), "Tex") << file;   // no mark
        EXPECT_FALSE(std::filesystem::exists(Cache(std::string("Skill/") + file))) << file;
        EXPECT_TRUE(Logged("/QNRM/Skill/" + std::string(file) + "faild due to")) << file;
    }
    // A cache file that is no picture is deleted and the content server asked.
    WriteFile(Cache("Skill/fire.png"), "broken");
    UITexture* w = Widget();
    ResourceManager::LoadImage(String("Skill"), String("fire.png"), w);
    EXPECT_TRUE(Logged("cache file is no picture"));
    ASSERT_TRUE(AwaitWidth(w, 6));
    EXPECT_EQ(Str(Byt(std::string(std::istreambuf_iterator<char>(std::ifstream(Cache("Skill/fire.png"), std::ios::binary).rdbuf()),
                                  std::istreambuf_iterator<char>()))),
              pictures["Skill/fire.png"]);
}

TEST_F(ImageLoaderTest, RefusedNamesTouchNothing) {
    struct Case {
        const char* path;
        const char* file;
    } cases[] = {
        {"Skill", "../../escape.png"}, {"..", "fire.png"},  {"Skill", "/etc/passwd.png"},
        {"Skill", "a\\b.png"},         {"C:", "fire.png"}, {"Skill", "http://evil/x.png"},
        {"Skill/../..", "fire.png"},
    };
    for (const auto& c : cases) {
        UITexture* w = Widget();
        ResourceManager::LoadImage(String(c.path), String(c.file), w);
        EXPECT_TRUE(Logged(std::string("LoadImage:refused name ") + c.path + "/" + c.file)) << c.file;
    }
    Settle(100);
    std::lock_guard<std::mutex> l(lock);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(std::filesystem::exists(root / "escape.png"));
    // The content server's base must be http or https.
    ResourceManager::url = String("file:///etc/");
    UITexture* w = Widget();
    ResourceManager::LoadImage(String("Skill"), String("passwd.png"), w, Rect{0, 0, 1, 1}, false, true, String(),
                               String(), nullptr, nullptr);
    EXPECT_TRUE(Logged("not http or https"));
    // Past a refused base, the built-in picture still reaches the widget.
    Res("Image/Skill/inside.png", PngBytes(3, 3));
    UITexture* w2 = Widget();
    ResourceManager::LoadImage(String("Skill"), String("inside.png"), w2, Rect{0, 0, 1, 1}, false, true, String(),
                               String(), nullptr, nullptr);
    EXPECT_TRUE(AwaitWidth(w2, 3));
}

TEST_F(ImageLoaderTest, AWidgetDestroyedMidRequestGetsNothingAndNothingIsCached) {
    UITexture* w = Widget();
    ResourceManager::LoadImage(String("Skill"), String("slow.png"), w, Rect{0, 0, 1, 1}, false, true, String(),
                               String(), nullptr, nullptr);
    ASSERT_TRUE(Until([&] { return Hits("Skill/slow.png") == 1; }));   // the request is at the server
    Destroy(w->gameObject());
    keep.clear();
    engine->Tick(0.005);   // a destruction lands at the frame's end: the widget is gone before the answer
    ReleaseSlow();
    ASSERT_TRUE(AwaitLoads());
    EXPECT_EQ(Hits("Skill/slow.png"), 1);
    EXPECT_FALSE(std::filesystem::exists(Cache("Skill/slow.png")));
}

TEST_F(ImageLoaderTest, MaterialsAndMasks) {
    Res("Image/Skill/icon.png", PngBytes(3, 3));
    Res("Image/Mask/round.png", PngBytes(8, 8));
    auto img = Bundle("mask.ab", {{"star", "texture", "star.png", PngBytes(9, 9)}});
    ResourceManager::AddAssetBundle(img.Get(), BundleType::Image);
    struct Case {
        const char* mask;
        int maskWidth;   // 0: the default mask
    } cases[] = {{"", 0}, {"round", 8}, {"Star", 9}, {"missing", 0}};
    for (const auto& c : cases) {
        UITexture* w = Widget();
        Vector2 offset{0.25f, 0}, scale{2, 2};
        ResourceManager::LoadImage(String("Skill"), String("icon.png"), w, Rect{0, 0, 1, 1}, true, false,
                                   String("Transparent Masked"), String(c.mask), &offset, &scale);
        Material* m = w->material();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(S(m->shader()->name()), "Unlit/Transparent Masked");   // grey plays no part
        Texture* mask = m->GetTexture(String("_Mask"));
        if (c.maskWidth)
            EXPECT_EQ(mask ? mask->width() : -1, c.maskWidth) << c.mask;
        else
            EXPECT_EQ(mask, ResourceManager::maskTexDefault.Get()) << c.mask;
        EXPECT_EQ(m->mainTextureOffset().x, 0.25f);
        EXPECT_EQ(m->mainTextureScale().y, 2);
    }
    ResourceManager::LoadImage(String("Skill"), String(), Widget());
    EXPECT_TRUE(Logged("LoadImage:fileName is null"));
    ResourceManager::LoadImage(String("Skill"), String("icon.png"), nullptr);
    EXPECT_TRUE(Logged("LoadImage:widget is null icon.png"));
}

}  // namespace
}  // namespace gs::ui::test
