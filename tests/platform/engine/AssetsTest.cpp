/*
 * Checks that assets load correctly from two sources: loose files below a res folder, found by
 * path and requested type, and zip bundles whose manifest.json lists a name, kind and file per
 * asset. A test writes its input under root, loads it, and inspects the resulting objects.
 * Templates are JSON: their fields reach Widget through Serialize, references become pointers to
 * children or other assets, and Instantiate makes the live copy. The remaining tests cover
 * unloading, damaged bundles, self-reference, loading in the background and image coding.
 */
#include <zip.h>

#include <fstream>

#include "support/ZipBytes.h"
#include "EngineTestSupport.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Resources.h"

namespace gs::engine::test {
namespace {

// Template component: a counter, a reference to a child and a texture.
class Widget : public Component {
public:
    int32_t value = 0;
    gs::Ref<GameObject> child;
    gs::Ref<Texture2D> texture;
    // Records whether value was already filled in when Awake ran. Templates must use a nonzero
    // value for this to mean anything, since 0 is also the default.
    bool valueSeenInAwake = false;
    void Awake() override { valueSeenInAwake = value != 0; }
    // The names passed here are the keys under "fields" in the template JSON, so renaming one
    // means changing the templates below too.
    void Serialize(FieldIO& io) override {
        Component::Serialize(io);
        io.field("value", value);
        io.field("child", child);
        io.field("texture", texture);
    }
};

// Creates the folders first because ofstream will not. Binary mode keeps newline translation from
// damaging PNG and zip data, and the temporary stream is closed at the end of its statement, so
// the file is complete when a test loads it.
void WriteFile(const std::filesystem::path& p, const std::string& data) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Produces a real PNG with the engine's own encoder. Tests pass different sizes and later
// recognise the picture by its width.
std::string PngBytes(int w, int h) {
    Texture2D t(w, h);
    t.SetPixel(0, 0, Color::red());
    return Str(t.EncodeToPNG());
}

using gs::testsupport::MakeZip;

// "Body/Label" is a path below the template's root, while "bg" names another asset in the same
// bundle. Loading this template therefore also needs the texture entry.
const char* kPanel = R"({
  "name": "Panel",
  "components": [{"type": "TestWidget", "fields": {"value": 7, "child": {"ref": "Body/Label"},
                  "texture": {"asset": "bg"}}}],
  "children": [{"name": "Body", "position": [1, 2, 3], "children": [{"name": "Label"}]}]
})";

class AssetsTest : public EngineTest {
protected:
    // Templates name their component by the string "TestWidget", so the registration has to happen
    // before a test loads one.
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Widget>(String("TestWidget"));
    }
    // Only writes the file and returns its path; loading is left to the test.
    std::filesystem::path Bundle(const std::string& file, const std::string& bytes) {
        auto p = root / file;
        WriteFile(p, bytes);
        return p;
    }
    // The manifest puts st_b before st_a so that bundle order can be told from alphabetical order.
    // The text files' names differ in case from their asset names, which shows which of the two a
    // loaded asset carries. The audio file is just four bytes, so the clip's length of 0.5 has to
    // come from the manifest.
    std::string StandardBundle() {
        return MakeZip({{"manifest.json", R"({"assets": [
                              {"name": "Panel", "kind": "template", "file": "panel.prefab"},
                              {"name": "bg", "kind": "texture", "file": "img/bg.png"},
                              {"name": "st_b", "kind": "text", "file": "ST_B.csv"},
                              {"name": "st_a", "kind": "text", "file": "ST_A.csv"},
                              {"name": "click", "kind": "audio", "file": "click.ogg", "length": 0.5}]})"},
                        {"panel.prefab", kPanel},
                        {"img/bg.png", PngBytes(4, 2)},
                        {"ST_B.csv", "b"},
                        {"ST_A.csv", "a"},
                        {"click.ogg", "OggS"}});
    }
};

TEST_F(AssetsTest, BuiltInResourcesByTypedPath) {
    WriteFile(root / "res/Interface/Prefab/Panel.prefab",
              R"({"components": [{"type": "TestWidget", "fields": {"value": 3,
                  "texture": {"resource": "Image/dot", "type": "texture"}}}]})");
    // The picture and the text file share one path once the extension is gone, so the requested
    // type must decide which is loaded.
    WriteFile(root / "res/Image/dot.png", PngBytes(2, 2));
    WriteFile(root / "res/Image/dot.txt", "not the picture");
    // The files are written as b, a, sub/c but expected back as a, b, sub/c. That shows
    // LoadAllText sorts its result, takes both extensions and descends into subfolders.
    WriteFile(root / "res/Actor/b.csv", "B");
    WriteFile(root / "res/Actor/a.txt", "A");
    WriteFile(root / "res/Actor/sub/c.txt", "C");

    GameObject* tmpl = Resources::Load<GameObject>(String("Interface/Prefab/Panel"));
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(Resources::Load<GameObject>(String("Interface/Prefab/Panel")), tmpl);   // cached
    EXPECT_FALSE(tmpl->activeInHierarchy());
    // The template stays inactive, so the effect of Awake is checked on the copy.
    GameObject* inst = Instantiate(tmpl);
    ASSERT_NE(inst, nullptr);
    Widget* w = inst->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->valueSeenInAwake);   // fields are set before Awake
    ASSERT_TRUE(Alive(w->texture));
    EXPECT_EQ(w->texture->width(), 2);

    EXPECT_EQ(S(Resources::Load<TextAsset>(String("Image/dot"))->text()), "not the picture");
    EXPECT_EQ(Resources::Load<GameObject>(String("Interface/Prefab/Missing")), nullptr);
    EXPECT_NE(Resources::Load<Texture2D>(String("image/Dot")), nullptr);   // case of folders and names may differ
    EXPECT_EQ(Resources::Load<TextAsset>(String("../res/Actor/a")), nullptr);   // stays in its folder
    auto texts = Resources::LoadAllText(String("Actor"));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(S(texts[0]->text()), "A");
    EXPECT_EQ(S(texts[1]->text()), "B");
    EXPECT_EQ(S(texts[2]->text()), "C");
}

TEST_F(AssetsTest, BundleLoadsAssetsByNameAndKindAndInstantiatesTemplates) {
    auto path = Bundle("ui.bundle", StandardBundle());
    gs::Ref<AssetBundle> ab = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(Alive(ab));
    // The manifest says "Panel"; lookup ignores case.
    EXPECT_TRUE(ab->Contains(String("panel")));
    EXPECT_TRUE(ab->Contains(String("Panel")));
    EXPECT_FALSE(ab->Contains(String("nothing")));
    EXPECT_EQ(ab->LoadAsset(String("panel"), AssetKind::Text), nullptr);   // wrong kind
    GameObject* tmpl = ab->LoadAsset<GameObject>(String("panel"));
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(ab->LoadAsset<GameObject>(String("panel")), tmpl);
    AudioClip* clip = ab->LoadAsset<AudioClip>(String("click"));
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);

    gs::Ref<GameObject> parent = GameObject::Create(String("UIRoot"));
    GameObject* inst = Instantiate(tmpl, parent->transform());
    ASSERT_NE(inst, nullptr);
    Widget* w = inst->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->value, 7);
    // The reference must lead to the label inside the new copy. Still pointing at the template's
    // own label would mean the copy was not rewired.
    EXPECT_EQ(w->child.Get(), inst->transform()->Find(String("Body/Label"))->gameObject());
    ASSERT_TRUE(Alive(w->texture));
    // An asset outside the template's hierarchy is shared and not copied, so the instance and the
    // bundle give the same texture object.
    EXPECT_EQ(w->texture.Get(), ab->LoadAsset<Texture2D>(String("bg")));
    EXPECT_EQ(w->texture->width(), 4);
    EXPECT_EQ(inst->transform()->Find(String("Body"))->localPosition(), (Vector3{1, 2, 3}));

    auto texts = ab->LoadAllTextAssets();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(S(texts[0]->name()), "ST_B");   // bundle order, file names
    EXPECT_EQ(S(texts[1]->text()), "a");
}

TEST_F(AssetsTest, UnloadKeepsOrDestroysWhatWasLoaded) {
    auto path = Bundle("ui.bundle", StandardBundle());
    gs::Ref<AssetBundle> ab = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(Alive(ab));
    // A file can back one live bundle at a time. The second attempt returns null and logs the
    // reason.
    EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr);   // already loaded
    EXPECT_TRUE(Logged("already loaded"));
    gs::Ref<GameObject> tmpl(ab->LoadAsset<GameObject>(String("panel")));
    GameObject* inst = Instantiate(tmpl.Get());
    // Unload(false) ends the bundle but leaves loaded assets alive. The Ref to the bundle then
    // reports it as gone, and Contains answers false.
    ab->Unload(false);
    EXPECT_FALSE(Alive(ab));
    EXPECT_FALSE(ab->Contains(String("panel")));
    EXPECT_TRUE(Alive(tmpl));

    gs::Ref<AssetBundle> again = AssetBundle::LoadFromFile(path);   // loadable again after unload
    ASSERT_TRUE(Alive(again));
    gs::Ref<GameObject> t2(again->LoadAsset<GameObject>(String("panel")));
    gs::Ref<Texture2D> tex(again->LoadAsset<Texture2D>(String("bg")));
    // Unload(true) also destroys what was loaded through this bundle, here the template and the
    // texture.
    again->Unload(true);
    EXPECT_FALSE(Alive(t2));
    EXPECT_FALSE(Alive(tex));
    EXPECT_TRUE(Alive(inst));   // instances belong to the scene
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetsTest, BrokenBundlesGiveAClearErrorAndNoBundle) {
    std::string good = StandardBundle();
    // The expect fragment has to appear both in the returned error and in the log.
    struct Case {
        const char* label;
        std::string bytes;
        const char* expect;
    };
    // The cases fail at successive stages: opening the zip, finding the manifest, parsing it, and
    // checking its entries. The duplicate case uses "a" and "A", which clash because names ignore
    // case.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "zip"},
        {"empty", "", "empty"},
        {"garbage", std::string(300, 'x'), "zip"},
        {"no manifest", MakeZip({{"a.txt", "a"}}), "manifest.json"},
        {"bad manifest", MakeZip({{"manifest.json", "{"}}), "manifest.json"},
        {"missing file", MakeZip({{"manifest.json", R"({"assets":[{"name":"a","kind":"text","file":"a.txt"}]})"}}),
         "a.txt"},
        {"unknown kind", MakeZip({{"manifest.json", R"({"assets":[{"name":"a","kind":"mesh","file":"a"}]})"}, {"a", "x"}}),
         "mesh"},
        {"duplicate", MakeZip({{"manifest.json",
                                R"({"assets":[{"name":"a","kind":"text","file":"a"},{"name":"A","kind":"text","file":"a"}]})"},
                               {"a", "x"}}),
         "twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Several cases expect the same word, so a message left over from an earlier case could
        // satisfy a later one.
        capture.Clear();
        std::string err;
        // The case's index in the array gives it a file of its own.
        auto path = Bundle(std::string("broken_") + std::to_string(&c - cases) + ".bundle", c.bytes);
        EXPECT_EQ(AssetBundle::LoadFromFile(path, &err), nullptr);
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        EXPECT_TRUE(Logged(c.expect));
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    }
    // The error argument is optional, and a missing file gives null as well.
    EXPECT_EQ(AssetBundle::LoadFromFile(root / "nowhere.bundle"), nullptr);
}

TEST_F(AssetsTest, TemplatesReferringToThemselvesAreRefused) {
    auto path = Bundle("loop.bundle", MakeZip({{"manifest.json", R"({"assets": [
                                                    {"name": "a", "kind": "template", "file": "a.prefab"}]})"},
                                                {"a.prefab", R"({"components": [{"type": "TestWidget",
                                                    "fields": {"child": {"asset": "a"}, "value": 2}}]})"}}));
    // Building template a requires asset a, which is still being built. The loop is cut by leaving
    // child null while value is still set to 2.
    gs::Ref<AssetBundle> ab = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(Alive(ab));
    GameObject* a = ab->LoadAsset<GameObject>(String("a"));
    ASSERT_NE(a, nullptr);   // built, without the looping reference
    EXPECT_EQ(a->GetComponent<Widget>()->value, 2);
    EXPECT_EQ(a->GetComponent<Widget>()->child, nullptr);
    EXPECT_TRUE(Logged("refers to itself"));
}

TEST_F(AssetsTest, AsyncBundleLoadCompletesOnALaterFrame) {
    auto path = Bundle("ui.bundle", StandardBundle());
    auto req = AssetBundle::LoadFromFileAsync(path);
    auto bad = AssetBundle::LoadFromFileAsync(root / "missing.bundle");
    // The loads run on worker threads: a busy machine may take a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(req->isDone() && bad->isDone()) && std::chrono::steady_clock::now() < deadline) {
        // Completion is delivered through engine frames, so the loop must keep ticking; sleeping
        // alone would not be enough. The asserts after the loop separate success from a timeout.
        engine->Tick(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(req->isDone());
    ASSERT_NE(req->assetBundle(), nullptr);
    EXPECT_TRUE(req->assetBundle()->Contains(String("bg")));
    ASSERT_TRUE(bad->isDone());
    EXPECT_EQ(bad->assetBundle(), nullptr);
    // A failed load still counts as done, with a null bundle and a nonempty error text.
    EXPECT_FALSE(bad->error().empty());
}

TEST_F(AssetsTest, TexturesDecodeAndEncode) {
    Texture2D t(8, 4);
    // Paints row 0, the bottom, and leaves the other rows dark. A vertical flip in just one of
    // encoding and decoding would swap the two brightness checks below. They use thresholds
    // because JPEG is lossy.
    for (int x = 0; x < 8; ++x) t.SetPixel(x, 0, Color::white());
    Bytes jpg = t.EncodeToJPG(90);
    ASSERT_GT(jpg.size(), 4u);
    // A JPEG stream starts with the bytes FF D8.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(jpg));
    EXPECT_EQ(back.width(), 8);
    EXPECT_EQ(back.height(), 4);
    EXPECT_GT(back.GetPixel(3, 0).r, 0.8f);   // bottom row stays at the bottom
    EXPECT_LT(back.GetPixel(3, 3).r, 0.2f);
    Texture2D same(2, 2);
    // Undecodable data returns false and leaves the texture at its former size.
    EXPECT_FALSE(same.LoadImage(Bytes{1, 2, 3}));
    EXPECT_EQ(same.width(), 2);
    EXPECT_EQ(Shader::Find(String("Unlit/Transparent Colored"))->name(), String("Unlit/Transparent Colored"));
    EXPECT_EQ(Shader::Find(String("Unlit/NoSuch")), nullptr);
}

}  // namespace
}  // namespace gs::engine::test
