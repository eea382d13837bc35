/*
 * Checks the static ResourceManager with small bundles and built-in resources that the tests make:
 * which bundle a type keeps, which source answers a lookup, how a loaded template is placed, and
 * what Init sets up. A test makes its content, registers bundles through AddAssetBundle, then
 * loads by name and inspects the returned object or the log. Registration order matters, because
 * bundles are searched in that order. Many templates carry a marker child, so a loaded object
 * shows where it came from.
 */
#include "UiTestSupport.h"

namespace gs::ui::test {
namespace {

// A template told apart by its one child's name.
std::string Marked(const std::string& marker) { return Prefab("T", "[]", R"([{"name": ")" + marker + R"("}])"); }
// Both templates will sit under the same key "fire" in different bundles. The child name, "FireA"
// or "FireB", is then the one sign of which bundle answered.
const std::string kEffectA = Marked("FireA");
const std::string kEffectB = Marked("FireB");

class ResourceManagerTest : public UiTest {};

// One long sequence in which later checks depend on earlier registrations. Cs and Csv keep a
// single current bundle, while Effect keeps a list, so replacing, appending and clearing each have
// their own rule.
TEST_F(ResourceManagerTest, RegistrationReplacesScriptAndCsvBundlesAndClearsInOrder) {
    auto cs1 = Bundle("cs1.ab", {{"boot", "text", "boot.txt", "one"}});
    auto cs2 = Bundle("cs2.ab", {{"boot", "text", "boot.txt", "two"}});
    auto csv1 = Bundle("csv1.ab", {{"st_a", "text", "a.csv", "a"}});
    auto csv2 = Bundle("csv2.ab", {{"st_a", "text", "a.csv", "b"}});
    auto eff = Bundle("eff.ab", {{"fire", "template", "fire.prefab", kEffectA}});
    // Everything must be alive before the manager touches it, or the later checks for dead bundles
    // would pass without proving that the manager unloaded them.
    ASSERT_TRUE(Alive(cs1) && Alive(cs2) && Alive(csv1) && Alive(csv2) && Alive(eff));

    ResourceManager::AddAssetBundle(nullptr, BundleType::Effect);   // ignored
    ResourceManager::AddAssetBundle(cs1.Get(), BundleType::Cs);
    // Loaded while cs1 is still registered, so that the next step can show what happens to objects
    // already taken out of a bundle. Holding a Ref does not save the asset: Alive(boot) turns
    // false although boot still refers to it.
    gs::Ref<TextAsset> boot(cs1->LoadAsset<TextAsset>(String("boot")));
    ASSERT_NE(boot, nullptr);
    ResourceManager::AddAssetBundle(cs2.Get(), BundleType::Cs);   // unloads the first with its objects
    EXPECT_FALSE(Alive(cs1));
    EXPECT_FALSE(Alive(boot));
    EXPECT_EQ(ResourceManager::GetAssetBundle(BundleType::Cs), cs2.Get());

    ResourceManager::AddAssetBundle(csv1.Get(), BundleType::Csv);
    ResourceManager::AddAssetBundle(csv2.Get(), BundleType::Csv);   // replaces, does not unload
    // Replacing a Csv bundle leaves the old one alive, unlike Cs. Once csv2 is registered the
    // manager no longer returns csv1, so its lifetime is the caller's concern.
    EXPECT_TRUE(Alive(csv1));
    EXPECT_EQ(ResourceManager::GetAssetBundle(BundleType::Csv), csv2.Get());
    EXPECT_EQ(ResourceManager::GetAssetBundle(BundleType::Effect), nullptr);
    EXPECT_EQ(ResourceManager::GetAssetBundle(BundleType::Actor), nullptr);

    ResourceManager::AddAssetBundle(eff.Get(), BundleType::Effect);
    ResourceManager::AddAssetBundle(eff.Get(), BundleType::Effect);   // listed twice
    // MAX and 42 name no usable bundle type. Both calls leave the lists alone, so the Effect count
    // below comes from the two valid calls and is 2, with no removal of duplicates.
    ResourceManager::AddAssetBundle(eff.Get(), BundleType::MAX);
    ResourceManager::AddAssetBundle(eff.Get(), static_cast<BundleType>(42));
    EXPECT_EQ(ResourceManager::abEffects.size(), 2u);
    EXPECT_TRUE(ResourceManager::abActors.empty());

    // Clearing resources covers the Effect list and the current Csv bundle, but not Cs, which has
    // its own ClearCsAB. That split lets resources be dropped while the script bundle remains
    // registered.
    ResourceManager::ClearResAB(true);   // the twice-listed bundle unloads once, quietly
    EXPECT_FALSE(Alive(eff));
    EXPECT_FALSE(Alive(csv2));
    EXPECT_TRUE(ResourceManager::abEffects.empty());
    EXPECT_EQ(ResourceManager::GetAssetBundle(BundleType::Csv), nullptr);
    EXPECT_EQ(ResourceManager::GetAssetBundle(BundleType::Cs), cs2.Get());   // the script bundle stays
    ResourceManager::ClearCsAB(true);
    EXPECT_FALSE(Alive(cs2));
    ResourceManager::ClearCsAB(true);   // nothing registered: nothing happens
}

// Follows a name through the whole search: bundles in registration order with the lower-cased
// name, then the built-in folders with the name as given. "FIRE" becomes "fire", skips the text in
// a.ab, and stops at the template in b.ab, so the marker is "FireA" and never "FireB".
TEST_F(ResourceManagerTest, LookupTriesBundlesInOrderLowerCasedThenBuiltInsUnchanged) {
    // The first bundle lists the key but holds a text under it: passed over.
    auto first = Bundle("a.ab", {{"fire", "text", "fire.txt", "not a template"}});
    auto second = Bundle("b.ab", {{"fire", "template", "fire.prefab", kEffectA}});
    auto third = Bundle("c.ab", {{"fire", "template", "fire.prefab", kEffectB}});
    // The order of this loop is the search order. Putting third before second would make "FIRE"
    // yield "FireB".
    for (auto* b : {first.Get(), second.Get(), third.Get()}) ResourceManager::AddAssetBundle(b, BundleType::Effect);
    Res("Effect/UI-eff/Spark.prefab", Marked("SparkBuiltIn"));
    Res("Effect/Spark2.prefab", Marked("Spark2BuiltIn"));
    // Spark2 exists in two built-in folders on purpose. With one copy the test could not tell
    // which folder is tried first.
    Res("Effect/skill-eff/Spark2.prefab", Marked("Spark2Skill"));
    auto parent = GameObject::Create(String("Parent"));

    struct Case {
        const char* name;
        const char* expect;   // the template's marker child, or "" for none
    } cases[] = {
        {"FIRE", "FireA"},            // lower-cased in bundles; the second bundle wins over the third
        {"Spark", "SparkBuiltIn"},    // built-in folders in order
        {"Spark2", "Spark2BuiltIn"},  // "Effect/" before "Effect/skill-eff/"
        {"Smoke", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        gs::Ref<GameObject> go(ResourceManager::LoadEffect(String(c.name), parent->transform()));
        // An empty expectation means that the load must return nothing. The loop then moves on,
        // because the checks below dereference the object.
        if (!*c.expect) {
            EXPECT_FALSE(go) << c.name;
            continue;
        }
        ASSERT_TRUE(go) << c.name;
        EXPECT_NE(go->transform()->Find(String(c.expect)), nullptr) << c.name;
        EXPECT_EQ(go->transform()->parent(), parent->transform());
    }
    // The name is joined into the message without spaces, so "Smoke" gives "loadSmokefaild". An
    // empty name gets a different message, which separates a missing argument from a missing
    // resource.
    EXPECT_TRUE(Logged("LoadEffect:loadSmokefaild"));
    EXPECT_TRUE(Logged("LoadEffect:fileName is null"));
    // Image, Cs and Csv are never served by the generic lookup, even with a built-in.
    Res("Interface/Panel.prefab", Prefab("BuiltInPanel"));
    // Just Effect bundles are registered here, so this load has to fall through to the built-in
    // "Interface/" folder. It also shows that LoadInterface can be called without a parent.
    EXPECT_NE(ResourceManager::LoadInterface(String("Panel")), nullptr);
}

// The long form of LoadEffect takes parent, position, scale, seconds until destruction and a flip
// flag. Two templates separate the cases: one is plain, the other carries an AnimationPerfabScript
// with its own offset.
TEST_F(ResourceManagerTest, TemplateLoadersPlaceScaleFlipAndHandOverForDestruction) {
    const std::string withOffset =
        Prefab("Offset", R"([{"type": "AnimationPerfabScript", "fields": {"offset": [1, 2, 3]}}])");
    auto eff = Bundle("e.ab", {{"plain", "template", "p.prefab", Prefab("Plain")},
                               {"offset", "template", "o.prefab", withOffset}});
    ResourceManager::AddAssetBundle(eff.Get(), BundleType::Effect);
    auto parent = GameObject::Create(String("Parent"));
    Transform* p = parent->transform();

    gs::Ref<GameObject> flipped(ResourceManager::LoadEffect(String("plain"), p, Vector3{4, 5, 6}, 2, 0, true));
    ASSERT_TRUE(flipped);
    // Scale 2 with the flip gives (-2, 2, 1): x and y are scaled, x also changes sign, and z stays
    // 1.
    EXPECT_EQ(flipped->transform()->localScale(), (Vector3{-2, 2, 1}));
    EXPECT_EQ(flipped->transform()->localPosition(), (Vector3{4, 5, 6}));
    gs::Ref<GameObject> placed(ResourceManager::LoadEffect(String("offset"), p, Vector3{4, 5, 6}, 1, 0.5f, false));
    ASSERT_TRUE(placed);
    // The template's own offset replaces the position passed in. Adding the two would have given
    // (5, 7, 9).
    EXPECT_EQ(placed->transform()->localPosition(), (Vector3{1, 2, 3}));

    Frames(10, 0.01);   // 0.1 s
    EXPECT_TRUE(Alive(flipped));
    EXPECT_TRUE(Alive(placed));
    // With the first 0.1 s this makes 0.7 s in all, past the 0.5 s given for placed. The earlier
    // check at 0.1 s shows that the object is not destroyed straight away.
    Frames(60, 0.01);
    EXPECT_TRUE(Alive(flipped));   // no destruction time: lives on
    EXPECT_FALSE(Alive(placed));

    // Missing names and templates: the family's own texts.
    struct Case {
        // A plain function pointer is enough because the loaders are static members. Its signature
        // also limits the table to loaders that take a name and a parent.
        GameObject* (*load)(const String&, Transform*);
        const char* name;
        const char* log;
    } cases[] = {
        {&ResourceManager::LoadBuff, "", "LoadBuff:fileName is null"},
        {&ResourceManager::LoadBuff, "nothing", "LoadBuff:loadnothingfaild"},
        {&ResourceManager::LoadFuBen, "", "LoadFuBen:fileName is null"},
        {&ResourceManager::LoadFuBen, "nothing", "LoadFuBen:loadnothingfaild"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.load(String(c.name), p), nullptr);
        EXPECT_TRUE(Logged(c.log)) << c.log;
    }
    EXPECT_EQ(ResourceManager::LoadEffect(String("plain"), nullptr), nullptr);   // no parent: warning, none
    EXPECT_TRUE(Logged("LoadEffect:parent is null"));
}

// LoadFuBen searches bundles registered as Image, again with the lower-cased name, and then
// "Image/FuBenPrefabs/". The Lake in "Image/" is a decoy that would reveal a lookup in the wrong
// folder.
TEST_F(ResourceManagerTest, FuBenComesFromImageBundlesThenItsBuiltInFolder) {
    auto img = Bundle("img.ab", {{"cave", "template", "cave.prefab", Marked("CaveBundle")},
                                 {"bg", "texture", "bg.png", PngBytes(2, 2)}});
    ResourceManager::AddAssetBundle(img.Get(), BundleType::Image);
    Res("Image/FuBenPrefabs/Lake.prefab", Marked("LakeBuiltIn"));
    Res("Image/Lake.prefab", Marked("WrongFolder"));
    auto parent = GameObject::Create(String("Parent"));
    gs::Ref<GameObject> cave(ResourceManager::LoadFuBen(String("Cave"), parent->transform()));
    ASSERT_TRUE(cave);
    EXPECT_NE(cave->transform()->Find(String("CaveBundle")), nullptr);
    gs::Ref<GameObject> lake(ResourceManager::LoadFuBen(String("Lake"), parent->transform()));
    ASSERT_TRUE(lake);
    EXPECT_NE(lake->transform()->Find(String("LakeBuiltIn")), nullptr);
    // The key "bg" is in the registered bundle, but its asset is a texture. A match by key is not
    // enough; the kind must fit too.
    EXPECT_EQ(ResourceManager::LoadFuBen(String("bg"), parent->transform()), nullptr);   // a texture is no template
}

TEST_F(ResourceManagerTest, ActorSoundAndTextLoaders) {
    Res("Actor/Hero.prefab", Prefab("HeroBuiltIn"));
    Res("Actor/builtin.txt", "B");
    // The folder also holds Hero.prefab, so a count of 1 shows that templates are not collected as
    // texts. This call must come before the Actor bundles are registered, because they change the
    // source.
    EXPECT_EQ(ResourceManager::LoadActorTexts().size(), 1u);   // no Actor bundle: the built-in folder

    auto a1 = Bundle("a1.ab", {{"t2", "text", "t2.txt", "2"}, {"t1", "text", "t1.txt", "1"},
                               {"mage", "template", "m.prefab", Prefab("MageBundle")}});
    auto a2 = Bundle("a2.ab", {{"t3", "text", "t3.txt", "3"}});
    auto snd = Bundle("s.ab", {{"click", "audio", "click.wav", "RIFF"}, {"beep", "text", "b.txt", "x"}});
    ResourceManager::AddAssetBundle(a1.Get(), BundleType::Actor);
    ResourceManager::AddAssetBundle(a2.Get(), BundleType::Actor);
    ResourceManager::AddAssetBundle(snd.Get(), BundleType::Sound);

    std::string order;
    for (auto& t : ResourceManager::LoadActorTexts()) order += S(t->text());
    // t2 precedes t1 in the first bundle's list, so the texts are not sorted by name. The built-in
    // "B" is absent: once Actor bundles exist, this loader no longer adds the built-in folder.
    EXPECT_EQ(order, "213");   // bundle by bundle, manifest order
    EXPECT_NE(ResourceManager::LoadActor(String("Mage")), nullptr);
    EXPECT_NE(ResourceManager::LoadActor(String("Hero")), nullptr);   // built-in "Actor/" + name
    EXPECT_EQ(ResourceManager::LoadActor(String("Nobody")), nullptr);
    EXPECT_EQ(ResourceManager::LoadActor(String()), nullptr);
    EXPECT_NE(ResourceManager::LoadSound(String("Click")), nullptr);
    EXPECT_EQ(ResourceManager::LoadSound(String("beep")), nullptr);   // a text is no clip
    EXPECT_EQ(ResourceManager::LoadSound(String()), nullptr);
    for (const char* line : {"can't LoadActorNobody", "LoadActor:fileName is null", "LoadSound:fileName is null"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(ResourceManagerTest, InitOnceSetsTagsAndMaskAndKeepsTheObject) {
    Res("effect/ui_battle/whiteCircle.png", PngBytes(4, 4));
    // Needs a state in which Init has not yet filled the tags; otherwise the comparison below
    // would not show that Init wrote them.
    EXPECT_EQ(ResourceManager::mfileHead[0], 0);
    ResourceManager::Init();
    auto rm = ResourceManager::mInstance.Lock();
    ASSERT_TRUE(rm);
    EXPECT_EQ(S(rm->objectName()), "ResourceManager");
    // The whole array is compared from begin to end, so its length must equal the text's length,
    // with no terminator or padding.
    EXPECT_EQ(std::string(ResourceManager::mfileHead.begin(), ResourceManager::mfileHead.end()), "Quenlor");
    EXPECT_EQ(std::string(ResourceManager::mfileHead2.begin(), ResourceManager::mfileHead2.end()), "Morvane");
    ASSERT_TRUE(Alive(ResourceManager::maskTexDefault));
    EXPECT_EQ(ResourceManager::maskTexDefault->width(), 4);
    ResourceManager::Init();
    // The second Init logs one message and returns with the first object still in place, so
    // calling it again is harmless to the instance.
    EXPECT_EQ(Count("ResourceManager is exist"), 1);
    EXPECT_EQ(ResourceManager::mInstance.Lock(), rm);
    // The load is requested before the scene is created, and the frames that follow let the change
    // take place. The manager's object must outlive that change.
    engine->LoadScene(String("Other"));
    engine->CreateScene(String("Other"));
    Frames(2);
    EXPECT_TRUE(ResourceManager::mInstance.Lock());
}

}  // namespace
}  // namespace gs::ui::test
