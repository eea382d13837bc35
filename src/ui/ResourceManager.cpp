/*
 * Keeps one shared, static table of live asset bundles and answers requests for assets by name
 * from it. A request passes through the private generic lookup, which tries the cache, then the
 * category's bundles, then the built-in folder named after the category. Effects, buffs and
 * dungeon scenery go on through one shared routine that finds a template, instantiates it under a
 * parent and places it. Code that adds or clears bundles must also empty the cache, or names would
 * keep resolving to answers from the old set. Init creates the component object and fills the
 * values that the static initialisers leave empty.
 */
#include "ui/ResourceManager.h"

#include <cstring>
#include <unordered_map>

#include "core/Logger.h"
#include "core/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "ui/AnimationPerfabScript.h"
#include "ui/HubLink.h"

namespace gs {

using engine::AssetKind;
using engine::GameObject;

namespace {

const char* const kDefaultUrl = "https://content.gameshell.invalid/QNRM/";

// Answers of the generic lookup, by category, kind and name; dropped whenever the registry
// changes. Bundles and built-ins do not change otherwise, and an unloaded asset compares
// as none, so a cached answer is checked for life before use.
struct LookupKey {
    // Both enums are held as plain integers, so hashing and comparing need no enum support. The
    // name keeps its case: "Hero" and "hero" are two entries even though the bundle search treats
    // them alike.
    int32_t type;
    int32_t kind;
    String name;
    bool operator==(const LookupKey& o) const { return type == o.type && kind == o.kind && name == o.name; }
};
struct LookupHash {
    // Type and kind fold into one small number, for example type 5 and kind 1 give 5 * 8 + 1 = 41,
    // added to the name hash times 31. Collisions are harmless because operator== compares all
    // three fields.
    size_t operator()(const LookupKey& k) const noexcept { return k.name.Hash() * 31 + static_cast<size_t>(k.type * 8 + k.kind); }
};
// The map is a function-local static, built on the first call, so it exists whenever a caller
// reaches it, even during static initialisation. It holds weak references and so keeps no asset
// loaded by itself.
std::unordered_map<LookupKey, gs::WeakRef<engine::EngineObject>, LookupHash>& LookupCache() {
    static std::unordered_map<LookupKey, gs::WeakRef<engine::EngineObject>, LookupHash> cache;
    return cache;
}
// Run by every function here that changes the bundle table, since a new bundle may now win over a
// cached built-in asset.
void Invalidate() { LookupCache().clear(); }

String StartUrl() { return String::FromUtf8(Settings::GetString("ui.url", kDefaultUrl)); }

}  // namespace

// The names are indexed by the enum's numeric value, so their order must follow BundleType. Load
// also uses the result as a built-in folder name, which means that changing a string here changes
// where assets are looked for. Values outside 0 to 8 give null.
const char* BundleTypeName(BundleType t) noexcept {
    static const char* const names[] = {"Cs", "Csv", "Interface", "Image", "Sound", "Buff", "Actor", "Effect", "MAX"};
    int32_t i = static_cast<int32_t>(t);
    return i >= 0 && i <= 8 ? names[i] : nullptr;
}

gs::WeakRef<ResourceManager> ResourceManager::mInstance;
String ResourceManager::url = StartUrl();
std::vector<ResourceManager::Bundle> ResourceManager::abActors, ResourceManager::abEffects, ResourceManager::abBuffs,
    ResourceManager::abSounds, ResourceManager::abImages, ResourceManager::abInterfaces;
ResourceManager::Bundle ResourceManager::abCsv;
ResourceManager::Bundle ResourceManager::abCs;
std::array<uint8_t, 7> ResourceManager::mfileHead{};
std::array<uint8_t, 7> ResourceManager::mfileHead2{};
gs::Ref<engine::Texture2D> ResourceManager::maskTexDefault;

// The header befriends this struct, which lets the file-local template functions below reach the
// private loaders without widening the public interface.
struct ResourceManagerAccess {
    static gs::Ref<engine::EngineObject> Load(const String& n, BundleType t, AssetKind k) {
        return ResourceManager::Load(n, t, k);
    }
    static gs::Ref<engine::EngineObject> FromBundles(const std::vector<ResourceManager::Bundle>& l, const String& n,
                                                     AssetKind k) {
        return ResourceManager::FromBundles(l, n, k);
    }
};

// Drops the references without calling Unload on the bundles; ClearResAB and ClearCsAB are the
// calls that unload. The url is read from the settings again, so a changed setting takes effect
// here.
void ResourceManager::ResetStatics() {
    mInstance = gs::WeakRef<ResourceManager>();
    url = StartUrl();
    for (auto* l : {&abActors, &abEffects, &abBuffs, &abSounds, &abImages, &abInterfaces}) l->clear();
    abCsv = nullptr;
    abCs = nullptr;
    mfileHead.fill(0);
    mfileHead2.fill(0);
    maskTexDefault = nullptr;
    Invalidate();
    SetBundleLookup({});
}

void ResourceManager::Init() {
    // The weak reference locks only while the component is alive, so a second Init leaves
    // everything as it is, but Init works again once the object is gone or the statics are reset.
    if (mInstance.Lock()) {
        Logger::LogWarning("ResourceManager is exist");
        return;
    }
    gs::Ref<GameObject> go = GameObject::Create(String("ResourceManager"));
    mInstance = gs::WeakRef<ResourceManager>(go->AddComponent<ResourceManager>());
    // The object has to survive scene changes, otherwise mInstance would expire with the scene.
    engine::DontDestroyOnLoad(go.Get());
    maskTexDefault = gs::Ref<engine::Texture2D>(
        engine::Resources::Load<engine::Texture2D>(String("effect/ui_battle/whiteCircle")));
    // Exactly seven bytes are copied, the full size of the array, so the tags carry no terminating
    // zero and must not be used as C strings.
    std::memcpy(mfileHead.data(), "Quenlor", 7);
    std::memcpy(mfileHead2.data(), "Morvane", 7);
    // Gives code outside this class a way to ask for a bundle. Since it goes through
    // GetAssetBundle, it answers for Cs and Csv and gives null for the other categories.
    SetBundleLookup([](BundleType t) { return gs::Ref<engine::AssetBundle>(GetAssetBundle(t)); });
}

// Maps the categories that may hold several bundles to their lists. Cs, Csv and MAX have no list
// and give null, so a caller must check the result or limit the type first, as Load does.
std::vector<ResourceManager::Bundle>* ResourceManager::ListOf(BundleType type) {
    switch (type) {
        case BundleType::Interface: return &abInterfaces;
        case BundleType::Image: return &abImages;
        case BundleType::Sound: return &abSounds;
        case BundleType::Buff: return &abBuffs;
        case BundleType::Actor: return &abActors;
        case BundleType::Effect: return &abEffects;
        default: return nullptr;
    }
}

void ResourceManager::AddAssetBundle(engine::AssetBundle* bundle, BundleType type) {
    if (!engine::Alive(bundle)) return;
    Invalidate();
    switch (type) {
        case BundleType::Cs:
            // A replaced script bundle is unloaded together with its objects. The pointer
            // comparison matters when the same bundle is added again: without it the call would
            // unload the very bundle it is about to store.
            if (engine::Alive(abCs) && abCs.Get() != bundle) abCs->Unload(true);
            abCs = Bundle(bundle);
            return;
        case BundleType::Csv:
            abCsv = Bundle(bundle);
            return;
        default:
            // Bundles are appended, so an earlier one wins when two hold the same name. Duplicates
            // are not filtered, and a type without a list is ignored.
            if (auto* l = ListOf(type)) l->push_back(Bundle(bundle));
            return;
    }
}

// Serves just the two single-bundle categories. A listed category gives null even when bundles are
// registered for it.
engine::AssetBundle* ResourceManager::GetAssetBundle(BundleType type) {
    if (type == BundleType::Cs) return engine::Alive(abCs) ? abCs.Get() : nullptr;
    if (type == BundleType::Csv) return engine::Alive(abCsv) ? abCsv.Get() : nullptr;
    return nullptr;
}

// Clears the six lists and the Csv bundle but leaves the Cs bundle alone, which has its own
// ClearCsAB.
void ResourceManager::ClearResAB(bool unloadAllLoadedObjects) {
    Invalidate();
    // A bundle listed twice (or in two lists) unloads once.
    for (auto* l : {&abInterfaces, &abActors, &abEffects, &abBuffs, &abSounds, &abImages}) {
        for (auto& b : *l)
            if (engine::Alive(b)) b->Unload(unloadAllLoadedObjects);
        l->clear();
    }
    if (engine::Alive(abCsv)) abCsv->Unload(unloadAllLoadedObjects);
    abCsv = nullptr;
}

void ResourceManager::ClearCsAB(bool unloadAllLoadedObjects) {
    Invalidate();
    if (engine::Alive(abCs)) abCs->Unload(unloadAllLoadedObjects);
    abCs = nullptr;
}

gs::Ref<engine::EngineObject> ResourceManager::FromBundles(const std::vector<Bundle>& list, const String& name,
                                                           AssetKind kind) {
    // Bundles are asked with a lower-case key, so "Hero_01" is looked up as "hero_01".
    String key = name.ToLowerInvariant();
    for (const auto& b : list) {
        // Dead bundles may still sit in the list and are stepped over. A bundle that contains the
        // name but yields no live asset of this kind does not end the search; the next one is
        // tried.
        if (!engine::Alive(b) || !b->Contains(key)) continue;
        if (gs::Ref<engine::EngineObject> a = b->LoadAsset(key, kind); engine::Alive(a)) return a;
    }
    return nullptr;
}

gs::Ref<engine::EngineObject> ResourceManager::Load(const String& name, BundleType type, AssetKind kind) {
    // The accepted types all have a list in ListOf, which is why its result is dereferenced below
    // without a check. A type added here needs a list there too.
    switch (type) {
        case BundleType::Interface:
        case BundleType::Sound:
        case BundleType::Buff:
        case BundleType::Actor:
        case BundleType::Effect: break;
        default: return nullptr;
    }
    LookupKey key{static_cast<int32_t>(type), static_cast<int32_t>(kind), name};
    auto& cache = LookupCache();
    if (auto it = cache.find(key); it != cache.end()) {
        // An expired entry must be erased before searching again, because emplace does not
        // overwrite an existing key and the dead reference would stay.
        if (auto a = it->second.Lock()) return a;
        cache.erase(it);
    }
    gs::Ref<engine::EngineObject> a = FromBundles(*ListOf(type), name, kind);
    // The built-in path keeps the caller's case: type Sound and name "Click" give "Sound/Click".
    if (!a) a = engine::Resources::Load(String(BundleTypeName(type)) + String("/") + name, kind);
    // Only hits are stored, so a missing asset is searched for in full on each request.
    if (a) cache.emplace(std::move(key), gs::WeakRef<engine::EngineObject>(a));
    return a;
}

GameObject* ResourceManager::LoadInterface(const String& name) {
    // An asset of another class, or none, becomes null through the cast. Nothing is logged, so the
    // caller has to report a failure.
    return dynamic_cast<GameObject*>(Load(name, BundleType::Interface, AssetKind::Any).Get());
}

GameObject* ResourceManager::LoadActor(const String& name) {
    if (name.IsEmpty()) {
        Logger::LogWarning("LoadActor:fileName is null");
        return nullptr;
    }
    if (auto* t = dynamic_cast<GameObject*>(Load(name, BundleType::Actor, AssetKind::Template).Get())) return t;
    // Load has already tried this path with the Template kind; this second attempt asks by
    // GameObject type instead.
    if (auto* t = engine::Resources::Load<GameObject>(String("Actor/") + name)) return t;
    Logger::LogError(String("can't LoadActor") + name);
    return nullptr;
}

std::vector<gs::Ref<engine::TextAsset>> ResourceManager::LoadActorTexts() {
    std::vector<gs::Ref<engine::TextAsset>> out;
    for (const auto& b : abActors)
        if (engine::Alive(b))
            for (auto& t : b->LoadAllTextAssets()) out.push_back(std::move(t));
    // Built-in texts are a fallback for the whole set, not merged in: a single text from any actor
    // bundle keeps them out.
    if (out.empty()) out = engine::Resources::LoadAllText(String("Actor"));
    return out;
}

engine::AudioClip* ResourceManager::LoadSound(const String& name) {
    if (name.IsEmpty()) {
        Logger::LogWarning("LoadSound:fileName is null");
        return nullptr;
    }
    return dynamic_cast<engine::AudioClip*>(Load(name, BundleType::Sound, AssetKind::AudioClip).Get());
}

namespace {

// Describes where one family of placeable templates lives. The folders are tried in order and
// joined directly to the name, so each must end in a slash.
struct TemplateFamily {
    const char* prefix;   // "LoadEffect"
    BundleType bundles;
    std::vector<const char*> folders;
};

// Searches the bundles first and then the family's folders, and returns the shared template, not a
// copy. LoadPlaced instantiates it before changing anything.
GameObject* FindTemplate(const TemplateFamily& f, const String& name) {
    gs::Ref<engine::EngineObject> a;
    if (f.bundles == BundleType::Image)
        // Dungeon scenery: the Image bundles hold it, though the generic lookup serves none.
        a = ResourceManagerAccess::FromBundles(ResourceManager::abImages, name, AssetKind::Template);
    else
        a = ResourceManagerAccess::Load(name, f.bundles, AssetKind::Template);
    if (auto* t = dynamic_cast<GameObject*>(a.Get())) return t;
    for (const char* folder : f.folders)
        if (auto* t = engine::Resources::Load<GameObject>(String(folder) + name)) return t;
    return nullptr;
}

// Common path of the effect, buff and scenery loaders. Each failure logs a warning with the
// family's prefix and returns null, so callers must check the result.
GameObject* LoadPlaced(const TemplateFamily& f, const String& name, engine::Transform* parent, engine::Vector3 position,
                       float scale, float fDestroyTime, bool bFlip) {
    String prefix(f.prefix);
    if (name.IsEmpty()) {
        Logger::LogWarning(prefix + String(":fileName is null"));
        return nullptr;
    }
    if (!engine::Alive(parent)) {
        Logger::LogWarning(prefix + String(":parent is null ") + name);
        return nullptr;
    }
    GameObject* tmpl = FindTemplate(f, name);
    if (!tmpl) {
        Logger::LogWarning(prefix + String(":load") + name + String("faild"));
        return nullptr;
    }
    GameObject* go = ui::InstantiateUnder(tmpl, parent, position);
    if (!engine::Alive(go)) {
        Logger::LogWarning(prefix + String(":Instantiate") + name + String("faild"));
        return nullptr;
    }
    // Flipping mirrors the object through a negative x scale: scale 2 with bFlip gives (-2, 2, 1).
    // Depth stays at 1 whatever the scale.
    go->transform()->set_localScale(engine::Vector3{bFlip ? -scale : scale, scale, 1});
    // An offset stored on the prefab's script replaces the requested position; the two are not
    // added.
    if (auto* aps = go->GetComponent<AnimationPerfabScript>())
        go->transform()->set_localPosition(aps->offset);
    else
        go->transform()->set_localPosition(position);
    // Zero or a negative time means no timed removal, and the caller decides when the object goes.
    if (fDestroyTime > 0) ui::DestroyLater(go, fDestroyTime);
    return go;
}

const TemplateFamily& EffectFamily() {
    static const TemplateFamily f{"LoadEffect", BundleType::Effect,
                                  {"Effect/", "Effect/skill-eff/", "Effect/UI-eff/", "Effect/Other-eff/", "Effect/wuqi-eff/"}};
    return f;
}
const TemplateFamily& BuffFamily() {
    static const TemplateFamily f{"LoadBuff", BundleType::Buff, {"Buff/"}};
    return f;
}
const TemplateFamily& FuBenFamily() {
    static const TemplateFamily f{"LoadFuBen", BundleType::Image, {"Image/FuBenPrefabs/"}};
    return f;
}

}  // namespace


// The short forms place the object at the parent's origin, at scale 1, unflipped and with no timed
// removal.
GameObject* ResourceManager::LoadEffect(const String& name, engine::Transform* parent) {
    return LoadPlaced(EffectFamily(), name, parent, engine::Vector3{}, 1, 0, false);
}
GameObject* ResourceManager::LoadEffect(const String& name, engine::Transform* parent, engine::Vector3 position,
                                        float scale, float fDestroyTime, bool bFlip) {
    return LoadPlaced(EffectFamily(), name, parent, position, scale, fDestroyTime, bFlip);
}
GameObject* ResourceManager::LoadBuff(const String& name, engine::Transform* parent) {
    return LoadPlaced(BuffFamily(), name, parent, engine::Vector3{}, 1, 0, false);
}
GameObject* ResourceManager::LoadBuff(const String& name, engine::Transform* parent, engine::Vector3 position,
                                      float scale, float fDestroyTime, bool bFlip) {
    return LoadPlaced(BuffFamily(), name, parent, position, scale, fDestroyTime, bFlip);
}
GameObject* ResourceManager::LoadFuBen(const String& name, engine::Transform* parent) {
    return LoadPlaced(FuBenFamily(), name, parent, engine::Vector3{}, 1, 0, false);
}
GameObject* ResourceManager::LoadFuBen(const String& name, engine::Transform* parent, engine::Vector3 position,
                                       float scale, float fDestroyTime, bool bFlip) {
    return LoadPlaced(FuBenFamily(), name, parent, position, scale, fDestroyTime, bFlip);
}

}  // namespace gs
