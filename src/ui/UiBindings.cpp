/*
 * Makes the UI classes reachable from scripts by name, with their fields, properties and methods.
 * Each Bind function covers one group of classes, and RegisterUiBindings runs them a single time
 * after the engine and widget types they build on. UiKeywords pairs a fixed list of names with the
 * bound types, and RegisterUiKeywords adds to a script environment those it doesn't know yet. A
 * new class needs both steps: a binding in one of the groups and, to be usable as a keyword, an
 * entry in the list.
 */
#include "ui/UiBindings.h"

#include <mutex>

#include "platform/engine/Bindings.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Bind.h"
#include "script/RegHelper_Type.h"
#include "script/VKS_Environment.h"
#include "platform/reflect/Collections.h"
#include "core/DynScirptBehaviour.h"
#include "platform/widgets/Bindings.h"
#include "platform/widgets/UITexture.h"
#include "ui/AnimationPerfabScript.h"
#include "ui/Boxes.h"
#include "ui/Items.h"
#include "ui/Marquees.h"
#include "ui/PanelParts.h"
#include "ui/SkeletonColor.h"
#include "ui/TweensWidgets.h"
#include "ui/Panels.h"
#include "ui/DiversePlatformPath.h"
#include "ui/Effects.h"
#include "ui/ResourceManager.h"
#include "ui/ScreenAdapt.h"

namespace gs {

using namespace engine;

namespace {

// Does the two steps a plain component needs: enters the class in ComponentRegistry under its
// name, and opens a binding with Component as its base. The binder is returned so members can be
// chained on. Classes with a nearer base don't use this helper, because it always names Component.
template <class T>
Binder<T> Component_(const char* name) {
    ComponentRegistry::Register<T>(String(name));
    return gs::bind<T>(name).template base<Component>();
}

// Binds asset loading. The names given as strings are what scripts see, so renaming a C++ member
// doesn't break scripts as long as its string stays the same.
void BindResources() {
    gs::bind_enum<BundleType>("BundleType")
        .value("Cs", BundleType::Cs)
        .value("Csv", BundleType::Csv)
        .value("Interface", BundleType::Interface)
        .value("Image", BundleType::Image)
        .value("Sound", BundleType::Sound)
        .value("Buff", BundleType::Buff)
        .value("Actor", BundleType::Actor)
        .value("Effect", BundleType::Effect)
        .value("MAX", BundleType::MAX);

    // Has static functions only, so it is bound without a base and isn't entered as a component.
    gs::bind_static("DiversePlatformPath")
        .static_method("GetLocalDataPath", [] { return DiversePlatformPath::GetLocalDataPath(); })
        .static_method("GetStreamingAssetsPath", [] { return DiversePlatformPath::GetStreamingAssetsPath(); })
        .static_method("GetPhotoPath", [] { return DiversePlatformPath::GetPhotoPath(); })
        .static_method("GetCustomFacePath", [] { return DiversePlatformPath::GetCustomFacePath(); });

    // Gives the raw bytes of a script array, or null when the array is null or holds another
    // element type. Both byte functions below rely on it, so neither has to test the array itself.
    auto bytesOf = [](ArrayObject* a) -> const ResourceManager::Bytes* {
        return a && a->IsBytes() ? &a->Bytes() : nullptr;
    };
    // Bound as a component, yet the members offered here are static. url can be read and written;
    // maskTexDefault has only a getter, so scripts can't replace it.
    Component_<ResourceManager>("ResourceManager")
        .static_property("url", [] { return ResourceManager::url; }, [](const String& v) { ResourceManager::url = v; })
        .static_property("maskTexDefault", [] { return ResourceManager::maskTexDefault.Get(); })
        .static_method("Init", [] { ResourceManager::Init(); })
        .static_method("AddAssetBundle", [](AssetBundle* b, BundleType t) { ResourceManager::AddAssetBundle(b, t); })
        .static_method("GetAssetBundle", [](BundleType t) { return ResourceManager::GetAssetBundle(t); })
        .static_method("ClearResAB", [](bool u) { ResourceManager::ClearResAB(u); })
        .static_method("ClearCsAB", [](bool u) { ResourceManager::ClearCsAB(u); })
        .static_method("LoadInterface", [](const String& n) { return ResourceManager::LoadInterface(n); })
        .static_method("LoadActor", [](const String& n) { return ResourceManager::LoadActor(n); })
        .static_method("LoadSound", [](const String& n) { return ResourceManager::LoadSound(n); })
        .static_method("LoadActorTexts",
                       [] {
                           // Scripts take an array object, not a C++ vector, so each text is
                           // wrapped in a Value first. The element type is given explicitly, which
                           // keeps the array typed even when no texts were loaded.
                           std::vector<Value> vs;
                           for (auto& t : ResourceManager::LoadActorTexts()) vs.emplace_back(t);
                           return ArrayObject::FromValues(TypeOf<TextAsset>(), std::move(vs));
                       })
        .static_method("LoadEffect", [](const String& n, Transform* p) { return ResourceManager::LoadEffect(n, p); })
        .static_method("LoadEffect", [](const String& n, Transform* p, const Vector3& pos, float s, float t, bool f) {
            // Two entries share the name LoadEffect and differ in the number of arguments, two or
            // six. Each is a lambda that spells out its parameters, which also settles which C++
            // overload is meant. LoadBuff and LoadFuBen are built the same way.
            return ResourceManager::LoadEffect(n, p, pos, s, t, f);
        })
        .static_method("LoadBuff", [](const String& n, Transform* p) { return ResourceManager::LoadBuff(n, p); })
        .static_method("LoadBuff", [](const String& n, Transform* p, const Vector3& pos, float s, float t, bool f) {
            return ResourceManager::LoadBuff(n, p, pos, s, t, f);
        })
        .static_method("LoadFuBen", [](const String& n, Transform* p) { return ResourceManager::LoadFuBen(n, p); })
        .static_method("LoadFuBen", [](const String& n, Transform* p, const Vector3& pos, float s, float t, bool f) {
            return ResourceManager::LoadFuBen(n, p, pos, s, t, f);
        })
        .static_method("LoadImage", [](const String& p, const String& f, widgets::UITexture* w) {
            // The short form passes three arguments and leaves the rest to the C++ function; the
            // long form below takes ten.
            ResourceManager::LoadImage(p, f, w);
        })
        .static_method("LoadImage", [](const String& p, const String& f, widgets::UITexture* w, const Rect& uv, bool grey,
                                       bool ignoreLocal, const String& mat, const String& mask, const Value& offset,
                                       const Value& scale) {
            // offset and scale are optional, so they arrive as a general Value. Only a boxed
            // Vector2 counts; null or a value of another type becomes nullopt.
            auto vec = [](const Value& v) -> std::optional<Vector2> {
                if (auto* b = v.As<Boxed<Vector2>>()) return b->value;
                return std::nullopt;
            };
            // Both are kept in locals because LoadImage receives pointers into them, which must
            // stay valid during the call. If a script gives an offset and null for scale, the call
            // gets the address of o's vector and a null pointer for scale.
            auto o = vec(offset), s = vec(scale);
            ResourceManager::LoadImage(p, f, w, uv, grey, ignoreLocal, mat, mask, o ? &*o : nullptr, s ? &*s : nullptr);
        })
        .static_method("BytesToTexture", [bytesOf](ArrayObject* a) -> gs::Ref<Texture2D> {
            const auto* b = bytesOf(a);
            // An argument that isn't a byte array gives the script null rather than an error.
            return b ? ResourceManager::BytesToTexture(*b) : nullptr;
        })
        .static_method("DecodeBytes", [bytesOf](ArrayObject* a) -> gs::Ref<ArrayObject> {
            const auto* b = bytesOf(a);
            // Input that isn't a byte array comes back as the same object, and so does one that
            // Decrypt refuses. A script therefore gets its own array back, not null, when nothing
            // was decoded.
            if (!b) return gs::Ref<ArrayObject>(a);
            ResourceManager::Bytes out;
            if (!ResourceManager::Decrypt(b->data(), b->size(), out)) return gs::Ref<ArrayObject>(a);
            // Decoded bytes go into a new array, so the one the script passed in keeps its
            // content.
            return ArrayObject::FromBytes(out.data(), out.size());
        });
}

// Binds music, effect and particle components. Most members are plain fields, which scripts read
// and write directly with no further code running.
void BindEffects() {
    // gMusicControl is held weakly, and Lock turns it into a strong reference for the script, or
    // null once the control is gone. Scripts have to expect null here.
    Component_<MusicControl>("MusicControl")
        .field("musicSource", &MusicControl::musicSource)
        .field("normalBGM", &MusicControl::normalBGM)
        .field("battleBGM", &MusicControl::battleBGM)
        .field("loginBGM", &MusicControl::loginBGM)
        .field("winBGM", &MusicControl::winBGM)
        .field("loseBGM", &MusicControl::loseBGM)
        .field("choubaobaoBGM", &MusicControl::choubaobaoBGM)
        .field("isFading", &MusicControl::isFading)
        .field("MAX_MUSIC_VOLUMN", &MusicControl::MAX_MUSIC_VOLUMN)
        .method("PlayNormalBGM", &MusicControl::PlayNormalBGM)
        .method("PlayBattleBGM", &MusicControl::PlayBattleBGM)
        .method("PlayWinBGM", &MusicControl::PlayWinBGM)
        .method("PlayLoseBGM", &MusicControl::PlayLoseBGM)
        .method("PlayChouBaoBaoBGM", &MusicControl::PlayChouBaoBaoBGM)
        .method("startFade", &MusicControl::startFade)
        .static_property("gMusicControl", [] { return MusicControl::gMusicControl.Lock(); });
    // Bound under its lower-case class name; scripts use names exactly as they are written here.
    Component_<playAnimSE>("playAnimSE").method("play", &playAnimSE::play);
    Component_<AnimationPerfabScript>("AnimationPerfabScript")
        .field("deadTime", &AnimationPerfabScript::deadTime)
        .field("offset", &AnimationPerfabScript::offset)
        .field("scale", &AnimationPerfabScript::scale)
        .field("flyAngle", &AnimationPerfabScript::flyAngle)
        .field("moveSpeed", &AnimationPerfabScript::moveSpeed)
        .field("flyWidth", &AnimationPerfabScript::flyWidth)
        .field("rotation", &AnimationPerfabScript::rotation)
        .field("upAndDown", &AnimationPerfabScript::upAndDown)
        .method("ForceEnd", &AnimationPerfabScript::ForceEnd);
    // The component class LoadEffect, separate from the static method of the same name on
    // ResourceManager.
    Component_<LoadEffect>("LoadEffect")
        .field("effectName", &LoadEffect::effectName)
        .field("effectPos", &LoadEffect::effectPos)
        .field("effectScale", &LoadEffect::effectScale)
        .field("effectDestroyTime", &LoadEffect::effectDestroyTime)
        .field("effectFlip", &LoadEffect::effectFlip)
        .field("effectDestroyAfterDisable", &LoadEffect::effectDestroyAfterDisable)
        .field("goEffect", &LoadEffect::goEffect)
        .method("ChangeEffectScale", &LoadEffect::ChangeEffectScale);
    Component_<AnimationIgronTime>("AnimationIgronTime").field("clipName", &AnimationIgronTime::clipName);
    // showingParticle is bound as a static field, whereas maxCount goes through a getter with no
    // setter, so scripts can read it but not change it. The factories and index functions are
    // static; SetData needs an instance.
    Component_<RenderTextureRoot>("RenderTextureRoot")
        .field("go", &RenderTextureRoot::go)
        .field("mIndex", &RenderTextureRoot::mIndex)
        .static_field("showingParticle", &RenderTextureRoot::showingParticle)
        .static_property("maxCount", [] { return RenderTextureRoot::maxCount; })
        .static_method("NewInstance", [](Transform* p, GameObject* o) { return RenderTextureRoot::NewInstance(p, o); })
        .static_method("NewInstanceParticle",
                       [](Transform* p, GameObject* o) { return RenderTextureRoot::NewInstanceParticle(p, o); })
        .static_method("GetFreeIndex", [] { return RenderTextureRoot::GetFreeIndex(); })
        .static_method("Reset", [] { RenderTextureRoot::Reset(); })
        .method("SetData", &RenderTextureRoot::SetData);
    Component_<ParabolaScript>("ParabolaScript")
        .field("g", &ParabolaScript::g)
        .field("speed", &ParabolaScript::speed)
        .field("duration", &ParabolaScript::duration)
        .field("timeScale", &ParabolaScript::timeScale);
    // No members are listed for this class or the next, but the registration still lets both be
    // found and added by name.
    Component_<ParticleScaler>("ParticleScaler");
    Component_<ParticleSystemIgnoreTime>("ParticleSystemIgnoreTime");
    Component_<ParticleSystemScale>("ParticleSystemScale")
        .field("scaleSize", &ParticleSystemScale::scaleSize)
        .field("scaleSpeed", &ParticleSystemScale::scaleSpeed)
        .field("includeInactive", &ParticleSystemScale::includeInactive);
}

// Binds the layout adapters. Those derived from PanelAdapterBase share its OnStart through the
// base, so only their own settings are listed.
void BindAdapters() {
    gs::bind_enum<OffsetScaleType>("OffsetScaleType")
        .value("Both", OffsetScaleType::Both)
        .value("OnlyZoomIn", OffsetScaleType::OnlyZoomIn)
        .value("OnlyZoomOut", OffsetScaleType::OnlyZoomOut);
    // Bound ahead of the adapters that name it as their base. It isn't entered in
    // ComponentRegistry, unlike the concrete classes below.
    gs::bind<PanelAdapterBase>("PanelAdapterBase").base<Component>().method("OnStart", &PanelAdapterBase::OnStart);
    // Counterpart of Component_ for classes derived from PanelAdapterBase. The argument is an
    // empty type_identity that carries the class, since a lambda can deduce T only from an
    // argument; the value itself is never read.
    auto adapter = [](auto tag, const char* name) {
        using T = typename decltype(tag)::type;
        ComponentRegistry::Register<T>(String(name));
        return gs::bind<T>(name).template base<PanelAdapterBase>();
    };
    adapter(std::type_identity<PanelOffset>{}, "PanelOffset")
        .field("isLeft", &PanelOffset::isLeft)
        .field("percent", &PanelOffset::percent);
    adapter(std::type_identity<PanelOffsetBoxCollider>{}, "PanelOffsetBoxCollider")
        .field("percent", &PanelOffsetBoxCollider::percent)
        .field("ost", &PanelOffsetBoxCollider::ost);
    adapter(std::type_identity<PanelOffsetDrag>{}, "PanelOffsetDrag")
        .field("percent", &PanelOffsetDrag::percent)
        .field("ost", &PanelOffsetDrag::ost);
    adapter(std::type_identity<PanelOffsetGrid>{}, "PanelOffsetGrid")
        .field("percent", &PanelOffsetGrid::percent)
        .field("ost", &PanelOffsetGrid::ost);
    adapter(std::type_identity<PanelOffsetLabel>{}, "PanelOffsetLabel")
        .field("percent", &PanelOffsetLabel::percent)
        .field("ost", &PanelOffsetLabel::ost);
    adapter(std::type_identity<PanelOffsetSize>{}, "PanelOffsetSize")
        .field("percent", &PanelOffsetSize::percent)
        .field("ost", &PanelOffsetSize::ost);
    // Apart from percent, the settings here are switches that choose which parts of the adaptation
    // apply.
    adapter(std::type_identity<PanelOffsetIpad>{}, "PanelOffsetIpad")
        .field("isChangeX", &PanelOffsetIpad::isChangeX)
        .field("isLeft", &PanelOffsetIpad::isLeft)
        .field("isTop", &PanelOffsetIpad::isTop)
        .field("isScale", &PanelOffsetIpad::isScale)
        .field("percent", &PanelOffsetIpad::percent);
    adapter(std::type_identity<PanelOffsetIpadScale>{}, "PanelOffsetIpadScale")
        .field("percent", &PanelOffsetIpadScale::percent);
    adapter(std::type_identity<PanelOffsetScale>{}, "PanelOffsetScale")
        .field("percent", &PanelOffsetScale::percent)
        .field("ost", &PanelOffsetScale::ost)
        .field("withZ", &PanelOffsetScale::withZ);
    // Adds no members of its own; scripts reach only what it inherits from PanelAdapterBase.
    adapter(std::type_identity<PanelFixFullSrceen>{}, "PanelFixFullSrceen");
    // Goes through Component_, so it doesn't offer the adapters' OnStart. Note the two similar
    // names: mIsLiuHai is the static field, which scripts can write, while isLiuHai is the
    // function that answers the question.
    Component_<PanelOffsetIphoneX>("PanelOffsetIphoneX")
        .static_property("fOffset", [] { return PanelOffsetIphoneX::fOffset; })
        .static_field("mIsLiuHai", &PanelOffsetIphoneX::mIsLiuHai)
        .static_method("isLiuHai", [] { return PanelOffsetIphoneX::isLiuHai(); });
}

// Hands back the script value stored in a callback. It is the reading half of the callback
// properties, whose setters build the callback with FromValue, so scripts deal in their own
// delegates and never see ui::Callback.
Value CallbackValue(const ui::Callback& c) { return c.script; }

// Binds message boxes, the panel manager, buttons and grids. Within it a base class is bound
// before the classes derived from it, as with GOButton and KvoGOButton.
void BindPanels() {
    using widgets::UILabel;
    using widgets::UISprite;
    // The box callbacks' delegate types (scripts hand delegates of these to the boxes; the
    // hub's box statics name them too).
    FindOrDefineDelegateType("MessageBox+OnPopupConfirm", CoreTypes().Void, {});
    // The plus sign is the .NET way of writing a nested type, here OnConfirm inside MessageBox2.
    // These delegates take no arguments and return nothing, and a type that already exists under
    // the name is used as it is.
    FindOrDefineDelegateType("MessageBox2+OnConfirm", CoreTypes().Void, {});
    FindOrDefineDelegateType("MessageBox2+OnCancel", CoreTypes().Void, {});
    // onPopupConfirm is a property rather than a field because the member is a ui::Callback, which
    // has to be converted on the way in and out.
    Component_<MessageBox>("MessageBox")
        .field("labelTitle", &MessageBox::labelTitle)
        .field("labelContent", &MessageBox::labelContent)
        .field("labelConfirmButton", &MessageBox::labelConfirmButton)
        .field("mStrOnOK", &MessageBox::mStrOnOK)
        .property("onPopupConfirm", [](MessageBox& b) { return CallbackValue(b.onPopupConfirm); },
                  [](MessageBox& b, const Value& v) { b.onPopupConfirm = ui::Callback::FromValue(v); })
        .method("SetupMessageBox", [](MessageBox& b, const String& t, const String& x, const String& l, const Value& cb) {
            // This form takes a delegate as its fourth argument. The five-argument form instead
            // takes a function name and the script behaviour that goes with it.
            b.SetupMessageBox(t, x, l, ui::Callback::FromValue(cb));
        })
        .method("SetupMessageBox", [](MessageBox& b, const String& t, const String& x, const String& l, const String& fn,
                                      DynScirptBehaviour* d) { b.SetupMessageBox(t, x, l, fn, d); })
        .method("OnClickConfirm", &MessageBox::OnClickConfirm);
    // The box with two buttons: label, function name and callback each exist once for confirming
    // and once for cancelling.
    Component_<MessageBox2>("MessageBox2")
        .field("labelTitle", &MessageBox2::labelTitle)
        .field("labelContent", &MessageBox2::labelContent)
        .field("labelConfirmButton", &MessageBox2::labelConfirmButton)
        .field("labelCancelButton", &MessageBox2::labelCancelButton)
        .field("spriteTitle", &MessageBox2::spriteTitle)
        .field("spriteContent", &MessageBox2::spriteContent)
        .field("mStrOnOK", &MessageBox2::mStrOnOK)
        .field("mStrOnCancel", &MessageBox2::mStrOnCancel)
        .property("onPopupConfirm", [](MessageBox2& b) { return CallbackValue(b.onPopupConfirm); },
                  [](MessageBox2& b, const Value& v) { b.onPopupConfirm = ui::Callback::FromValue(v); })
        .property("onPopupCancel", [](MessageBox2& b) { return CallbackValue(b.onPopupCancel); },
                  [](MessageBox2& b, const Value& v) { b.onPopupCancel = ui::Callback::FromValue(v); })
        .method("SetupMessageBox", [](MessageBox2& b, const String& t, const String& x, const String& ok, const String& no,
                                      const Value& okCb, const Value& noCb) {
            // The six-argument form puts both button texts before both callbacks, confirm ahead of
            // cancel each time. Swapping two neighbours would still compile, as their types are
            // the same.
            b.SetupMessageBox(t, x, ok, no, ui::Callback::FromValue(okCb), ui::Callback::FromValue(noCb));
        })
        .method("SetupMessageBox", [](MessageBox2& b, const String& t, const String& x, const String& sp, const Vector3& pos,
                                      const Vector3& scale, const String& ok, const String& no, const String& okFn,
                                      const String& noFn, DynScirptBehaviour* d) {
            // The ten-argument form adds a sprite with its position and scale, and names its two
            // functions as text with one behaviour for both.
            b.SetupMessageBox(t, x, sp, pos, scale, ok, no, okFn, noFn, d);
        })
        .method("SetStrOnCancel", &MessageBox2::SetStrOnCancel)
        .method("OnClickConfirm", &MessageBox2::OnClickConfirm)
        .method("OnClickCancel", &MessageBox2::OnClickCancel);
    // Registered and bound in separate steps because its base is IgnoreTimeScale, which Component_
    // can't express.
    ComponentRegistry::Register<PanelWait>(String("PanelWait"));
    // mTimeout belongs to one instance, while fTimeout is static and shared by them all.
    gs::bind<PanelWait>("PanelWait")
        .base<widgets::IgnoreTimeScale>()
        .field("goContent", &PanelWait::goContent)
        .field("mTimeout", &PanelWait::mTimeout)
        .static_field("fTimeout", &PanelWait::fTimeout);

    // Scripts refer to these values by their strings, so the spelling has to stay as it is,
    // Turorial included.
    gs::bind_enum<UIManager::PanelType>("UIManager+PanelType")
        .value("Main", UIManager::PanelType::Main)
        .value("Battle", UIManager::PanelType::Battle)
        .value("Other", UIManager::PanelType::Other)
        .value("Pop", UIManager::PanelType::Pop)
        .value("Turorial", UIManager::PanelType::Turorial)
        .value("Map", UIManager::PanelType::Map);
    // The instance is held weakly: scripts get null when no manager is alive. The two group
    // functions are static and are called on the class, not on that instance.
    Component_<UIManager>("UIManager")
        .field("goPanelMain", &UIManager::goPanelMain)
        .field("goPanelMainCenter", &UIManager::goPanelMainCenter)
        .field("goPanelMainLeft", &UIManager::goPanelMainLeft)
        .field("goPanelMainRight", &UIManager::goPanelMainRight)
        .field("goPanelBattle", &UIManager::goPanelBattle)
        .field("goAllMainPanel", &UIManager::goAllMainPanel)
        .field("goAllPopPanel", &UIManager::goAllPopPanel)
        .field("goPanelTutorial", &UIManager::goPanelTutorial)
        .field("texMap", &UIManager::texMap)
        .static_property("instance", [] { return UIManager::instance.Lock(); })
        .static_method("ShowPanelGroup", [](UIManager::PanelType t, bool tw) { UIManager::ShowPanelGroup(t, tw); })
        .static_method("HidePanelGroup", [](UIManager::PanelType t) { UIManager::HidePanelGroup(t); });
    // hasCurrentPanel looks like a value to scripts, but each read calls the function, so the
    // answer is current.
    Component_<PanelCurrent>("PanelCurrent")
        .field("removeOldPanel", &PanelCurrent::removeOldPanel)
        .static_property("hasCurrentPanel", [] { return PanelCurrent::hasCurrentPanel(); });
    // isEnable goes through its accessor pair instead of a field, so setting it from a script runs
    // the same code as setting it from C++.
    Component_<GOButton>("GOButton")
        .property("isEnable", [](GOButton& x) { return x.isEnable(); }, [](GOButton& x, bool v) { x.set_isEnable(v); })
        .property("onButtonClick", [](GOButton& x) { return CallbackValue(x.onButtonClick); },
                  [](GOButton& x, const Value& v) { x.onButtonClick = ui::Callback::FromValue(v); })
        .method("OnClick", [](GOButton& x) { x.OnClick(); });
    // Names GOButton as its base, so isEnable, onButtonClick and OnClick come with it and aren't
    // repeated.
    ComponentRegistry::Register<KvoGOButton>(String("KvoGOButton"));
    gs::bind<KvoGOButton>("KvoGOButton").base<GOButton>();
    gs::bind_enum<GOGrid::Arrangement>("GOGrid+Arrangement")
        .value("Horizontal", GOGrid::Arrangement::Horizontal)
        .value("Vertical", GOGrid::Arrangement::Vertical);
    // Scripts may write repositionNow as a field or call Reposition as a method; both are offered.
    // AddChild and removeChild are wrapped in lambdas that fix the one-argument form.
    Component_<GOGrid>("GOGrid")
        .field("arrangement", &GOGrid::arrangement)
        .field("maxPerLine", &GOGrid::maxPerLine)
        .field("cellWidth", &GOGrid::cellWidth)
        .field("cellHeight", &GOGrid::cellHeight)
        .field("repositionNow", &GOGrid::repositionNow)
        .field("hideInactive", &GOGrid::hideInactive)
        .field("children", &GOGrid::children)
        .field("mStarted", &GOGrid::mStarted)
        .method("AddChild", [](GOGrid& g, GameObject* c) { g.AddChild(c); })
        .method("removeChild", [](GOGrid& g, GameObject* c) { g.removeChild(c); })
        .method("removeAllChild", &GOGrid::removeAllChild)
        .method("Reposition", &GOGrid::Reposition);
    // Inherits the whole of GOGrid's binding and adds nothing to it.
    ComponentRegistry::Register<KvoGrid>(String("KvoGrid"));
    gs::bind<KvoGrid>("KvoGrid").base<GOGrid>();
}

// Binds the small items that scripts create themselves. Most have a static NewInstance that takes
// the parent object first and returns the new item, so scripts need not build the object by hand.
void BindItems() {
    using widgets::UILabel;
    Component_<OneTipsBox>("OneTipsBox")
        .field("labelTips", &OneTipsBox::labelTips)
        .field("bg", &OneTipsBox::bg)
        .static_method("NewInstance", [](GameObject* p, const String& t) { return OneTipsBox::NewInstance(p, t); });
    Component_<OneTipsTop>("OneTipsTop")
        .field("labelTips", &OneTipsTop::labelTips)
        .static_method("NewInstance", [](GameObject* p, const String& t) { return OneTipsTop::NewInstance(p, t); });
    // The shared base of the three text items that follow. It is bound so they can inherit Text
    // and OnAniEnd, but it isn't entered in ComponentRegistry and has no NewInstance.
    gs::bind<OneTextItem>("OneTextItem").base<Component>().field("Text", &OneTextItem::Text).method("OnAniEnd", &OneTextItem::OnAniEnd);
    // The three text items each repeat the register-then-bind pair, because their base is
    // OneTextItem and not Component. This one's NewInstance takes a clip name as a fourth
    // argument; the other two take three.
    ComponentRegistry::Register<OneShowText>(String("OneShowText"));
    gs::bind<OneShowText>("OneShowText").base<OneTextItem>().static_method(
        "NewInstance", [](GameObject* p, const Vector3& pos, const String& t, const String& clip) {
            return OneShowText::NewInstance(p, pos, t, clip);
        });
    ComponentRegistry::Register<OneKvoPopShowTxt>(String("OneKvoPopShowTxt"));
    gs::bind<OneKvoPopShowTxt>("OneKvoPopShowTxt").base<OneTextItem>().static_method(
        "NewInstance", [](GameObject* p, const Vector3& pos, const String& t) { return OneKvoPopShowTxt::NewInstance(p, pos, t); });
    ComponentRegistry::Register<OneKvoShowUseMoney>(String("OneKvoShowUseMoney"));
    gs::bind<OneKvoShowUseMoney>("OneKvoShowUseMoney").base<OneTextItem>().static_method(
        "NewInstance", [](GameObject* p, const Vector3& pos, const String& t) { return OneKvoShowUseMoney::NewInstance(p, pos, t); });
    // Picks what to show by a number, where the text items take a string, and has its own OnAniEnd
    // because it doesn't derive from OneTextItem.
    Component_<OneKvoSpriteShowAnimation>("OneKvoSpriteShowAnimation")
        .field("spriteShow", &OneKvoSpriteShowAnimation::spriteShow)
        .method("OnAniEnd", &OneKvoSpriteShowAnimation::OnAniEnd)
        .static_method("NewInstance", [](GameObject* p, const Vector3& pos, int32_t type) {
            return OneKvoSpriteShowAnimation::NewInstance(p, pos, type);
        });
    // Its factory is called InitMenu, not NewInstance, and the content is filled in by a separate
    // call to SetData.
    Component_<OneKvoUpInfo>("OneKvoUpInfo")
        .field("labelHead", &OneKvoUpInfo::labelHead)
        .field("labelNew", &OneKvoUpInfo::labelNew)
        .field("labelOld", &OneKvoUpInfo::labelOld)
        .field("labelHeadNZ", &OneKvoUpInfo::labelHeadNZ)
        .field("spriteBG", &OneKvoUpInfo::spriteBG)
        .field("spriteOcc", &OneKvoUpInfo::spriteOcc)
        .field("nzTexture", &OneKvoUpInfo::nzTexture)
        .field("nzOBJ", &OneKvoUpInfo::nzOBJ)
        .static_method("InitMenu", [](GameObject* p) { return OneKvoUpInfo::InitMenu(p); })
        .method("SetData", &OneKvoUpInfo::SetData);
    Component_<OneLoadingSkill>("OneLoadingSkill")
        .field("skillType", &OneLoadingSkill::skillType)
        .field("skillName", &OneLoadingSkill::skillName)
        .field("icon", &OneLoadingSkill::icon)
        .method("SetData", &OneLoadingSkill::SetData);
    Component_<MoveFontAni>("MoveFontAni")
        .field("labelFont", &MoveFontAni::labelFont)
        .field("spritemMask", &MoveFontAni::spritemMask)
        .method("OnClick", &MoveFontAni::OnClick)
        .static_method("NewInstance", [](GameObject* p, const String& t) { return MoveFontAni::NewInstance(p, t); });
    // Hide exists without arguments and with two floats, and NewInstance with three or eight
    // arguments. isTaEnable has only a getter.
    Component_<OneDynamicTexture>("OneDynamicTexture")
        .field("tex", &OneDynamicTexture::tex)
        .field("ta", &OneDynamicTexture::ta)
        .property("isTaEnable", [](OneDynamicTexture& t) { return t.isTaEnable(); })
        .method("Hide", [](OneDynamicTexture& t) { t.Hide(); })
        .method("Hide", [](OneDynamicTexture& t, float d, float dur) { t.Hide(d, dur); })
        .static_method("NewInstance", [](GameObject* p, const String& path, const String& f) {
            return OneDynamicTexture::NewInstance(p, path, f);
        })
        .static_method("NewInstance", [](GameObject* p, const String& path, const String& f, const Vector2& size, bool grey,
                                         const Rect& uv, bool alpha, float dur) {
            return OneDynamicTexture::NewInstance(p, path, f, size, grey, uv, alpha, dur);
        });
    // show has a setter and no getter, so scripts can assign it but not read it back. The settings
    // above it are plain fields, and writing them runs no code of the class.
    Component_<OneCommonBG>("OneCommonBG")
        .field("pathName", &OneCommonBG::pathName)
        .field("fileName", &OneCommonBG::fileName)
        .field("texSize", &OneCommonBG::texSize)
        .field("heibai", &OneCommonBG::heibai)
        .field("rectUV", &OneCommonBG::rectUV)
        .field("alpha", &OneCommonBG::alpha)
        .field("duration", &OneCommonBG::duration)
        .field("tex", &OneCommonBG::tex)
        .setter("show", [](OneCommonBG& b, bool v) { b.set_show(v); })
        .property("isTaEnable", [](OneCommonBG& b) { return b.isTaEnable(); })
        .method("SetTexNull", &OneCommonBG::SetTexNull);
}

// Turns what a script passes into a list of strings: a single string gives a list of one, a
// collection gives one entry per element, and null or another value gives an empty list.
std::vector<String> Texts(const Value& v) {
    std::vector<String> out;
    if (v.IsString()) {
        out.push_back(v.AsString());
    } else if (auto* c = v.As<Collection>()) {
        // An element that isn't a string becomes an empty one instead of being dropped, so
        // positions are kept: "a", 5, "b" gives "a", "", "b".
        for (auto e = c->GetEnumerator(); e->MoveNext();)
            out.push_back(e->Current().IsString() ? e->Current().AsString() : String());
    }
    return out;
}

// Binds the running message lines. Their texts come from scripts either as one string or as a
// collection, which Texts evens out before the C++ call.
void BindMarquees() {
    // A plain data type nested in the panel, so it has no component base and isn't registered as a
    // component.
    gs::bind<PanelKvoHorseLight::OneHorseLight>("PanelKvoHorseLight+OneHorseLight")
        .field("msg", &PanelKvoHorseLight::OneHorseLight::msg)
        .field("icon", &PanelKvoHorseLight::OneHorseLight::icon);
    // mInstance is held weakly and reads as null when no panel is alive. The add and clear
    // functions are static, so scripts can call them without an instance in hand.
    Component_<PanelKvoHorseLight>("PanelKvoHorseLight")
        .field("msg", &PanelKvoHorseLight::msg)
        .field("icon", &PanelKvoHorseLight::icon)
        .field("bgGo", &PanelKvoHorseLight::bgGo)
        .field("horseLightGo", &PanelKvoHorseLight::horseLightGo)
        .field("mPlaying", &PanelKvoHorseLight::mPlaying)
        .static_property("mInstance", [] { return PanelKvoHorseLight::mInstance.Lock(); })
        .static_method("AddHorseLight", [](const Value& msgs) { PanelKvoHorseLight::AddHorseLight(Texts(msgs)); })
        .static_method("AddHorseLight", [](const Value& msgs, const Value& icons) {
            // Messages and icons are converted separately, so the two lists can differ in length
            // when they reach AddHorseLight.
            PanelKvoHorseLight::AddHorseLight(Texts(msgs), Texts(icons));
        })
        .static_method("ClearHorseLight", [] { PanelKvoHorseLight::ClearHorseLight(); })
        .method("PlayOneHorseLight", &PanelKvoHorseLight::PlayOneHorseLight)
        .method("OnShowBgDone", &PanelKvoHorseLight::OnShowBgDone)
        .method("OnShowMsgDone", &PanelKvoHorseLight::OnShowMsgDone)
        .method("OnHideBgDone", &PanelKvoHorseLight::OnHideBgDone);
    // Here AddWorldHorseLight is an instance method, unlike the static AddHorseLight of the panel
    // above.
    Component_<PanelKvoWorldHorseLight>("PanelKvoWorldHorseLight")
        .field("labelMsg", &PanelKvoWorldHorseLight::labelMsg)
        .field("spriteBG", &PanelKvoWorldHorseLight::spriteBG)
        .field("ico", &PanelKvoWorldHorseLight::ico)
        .field("mTime", &PanelKvoWorldHorseLight::mTime)
        .field("mD", &PanelKvoWorldHorseLight::mD)
        .field("mPlaying", &PanelKvoWorldHorseLight::mPlaying)
        .method("AddWorldHorseLight", &PanelKvoWorldHorseLight::AddWorldHorseLight)
        .method("ShowWorldHorseMsg", &PanelKvoWorldHorseLight::ShowWorldHorseMsg)
        .method("OnShowMsgFinish", &PanelKvoWorldHorseLight::OnShowMsgFinish);
}

// Same two steps as Component_, but with UITweener as the base, so what is bound on the tweener is
// available on each tween.
template <class T>
Binder<T> Tween_(const char* name) {
    ComponentRegistry::Register<T>(String(name));
    return gs::bind<T>(name).template base<widgets::UITweener>();
}

// Binds the tweens and the small widgets that go with them. Each tween's Begin is wrapped in a
// lambda with its exact arguments and returns the tween, so a script can adjust its fields
// afterwards.
void BindTweens() {
    // alpha is a property because the value lives in the skeleton animations: reading asks the
    // first of them, and writing sets each usable one.
    Tween_<TweenActorAlpha>("TweenActorAlpha")
        .field("from", &TweenActorAlpha::from)
        .field("to", &TweenActorAlpha::to)
        .property("alpha", [](TweenActorAlpha& t) { return t.alpha(); }, [](TweenActorAlpha& t, float a) { t.set_alpha(a); })
        .static_method("Begin", [](GameObject* g, float d, float a) { return TweenActorAlpha::Begin(g, d, a); });
    // The only Begin here that takes both ends; radius and center are set as fields.
    Tween_<TweenCirclePosition>("TweenCirclePosition")
        .field("radius", &TweenCirclePosition::radius)
        .field("center", &TweenCirclePosition::center)
        .field("from", &TweenCirclePosition::from)
        .field("to", &TweenCirclePosition::to)
        .static_method("Begin", [](GameObject* g, float d, float f, float t) { return TweenCirclePosition::Begin(g, d, f, t); });
    // Begin overwrites from with the object's present angles, so a script that wants another start
    // has to set from after the call.
    Tween_<TweenEulerAngle>("TweenEulerAngle")
        .field("from", &TweenEulerAngle::from)
        .field("to", &TweenEulerAngle::to)
        .static_method("Begin", [](GameObject* g, float d, const Vector3& a) { return TweenEulerAngle::Begin(g, d, a); });
    Tween_<TweenFillAmount>("TweenFillAmount")
        .field("from", &TweenFillAmount::from)
        .field("to", &TweenFillAmount::to)
        .static_method("Begin", [](GameObject* g, float d, float f) { return TweenFillAmount::Begin(g, d, f); });
    // Begin takes only the end number. A script that wants to count from something other than the
    // stored from sets that field itself.
    Tween_<TweenNumber>("TweenNumber")
        .field("prefix", &TweenNumber::prefix)
        .field("suffix", &TweenNumber::suffix)
        .field("from", &TweenNumber::from)
        .field("to", &TweenNumber::to)
        .static_method("Begin", [](GameObject* g, float d, int32_t t) { return TweenNumber::Begin(g, d, t); });
    // mCurrentNumer can be written by scripts. Sample redraws only when the new number differs
    // from it, so writing 5 here makes the tween skip the redraw while the count is at 5.
    Tween_<TweenNumberSprite>("TweenNumberSprite")
        .field("prefix", &TweenNumberSprite::prefix)
        .field("from", &TweenNumberSprite::from)
        .field("to", &TweenNumberSprite::to)
        .field("mCurrentNumer", &TweenNumberSprite::mCurrentNumer)
        .static_method("Begin", [](GameObject* g, float d, int32_t t) { return TweenNumberSprite::Begin(g, d, t); });
    Tween_<TweenScrollBar>("TweenScrollBar")
        .field("from", &TweenScrollBar::from)
        .field("to", &TweenScrollBar::to)
        .static_method("Begin", [](GameObject* g, float d, float v) { return TweenScrollBar::Begin(g, d, v); });
    // Names UIButtonMessage as its base, which carries the target and function name; only the
    // added text argument and Send are listed.
    ComponentRegistry::Register<UIButtonMessageEx>(String("UIButtonMessageEx"));
    gs::bind<UIButtonMessageEx>("UIButtonMessageEx")
        .base<widgets::UIButtonMessage>()
        .field("functionNameEx", &UIButtonMessageEx::functionNameEx)
        .method("Send", [](UIButtonMessageEx& b) { b.Send(); });
    // defaultColor goes through accessors that run Init first. A plain field on mColor would read
    // white before Init, and a value written that early would be replaced by the target's own
    // colour.
    Component_<UIButtonPressColor>("UIButtonPressColor")
        .field("tweenTarget", &UIButtonPressColor::tweenTarget)
        .field("pressed", &UIButtonPressColor::pressed)
        .field("duration", &UIButtonPressColor::duration)
        .field("delayHideTime", &UIButtonPressColor::delayHideTime)
        .property("defaultColor", [](UIButtonPressColor& b) { return b.defaultColor(); },
                  [](UIButtonPressColor& b, const Color& c) { b.set_defaultColor(c); })
        .method("OnPress", &UIButtonPressColor::OnPress);
    gs::bind_enum<UIInputValidator::Validation>("UIInputValidator+Validation")
        .value("None", UIInputValidator::Validation::None)
        .value("Username", UIInputValidator::Validation::Username)
        .value("Password", UIInputValidator::Validation::Password);
    // Scripts can drive the check themselves: Validate filters one character and updates the mark,
    // OnSubmit judges a whole text, and setXorV sets the mark directly.
    Component_<UIInputValidator>("UIInputValidator")
        .field("logic", &UIInputValidator::logic)
        .field("minLenght", &UIInputValidator::minLenght)
        .field("maxLenght", &UIInputValidator::maxLenght)
        .field("inputMatch", &UIInputValidator::inputMatch)
        .field("spriteXorV", &UIInputValidator::spriteXorV)
        .method("Validate", &UIInputValidator::Validate)
        .method("OnSubmit", &UIInputValidator::OnSubmit)
        .method("setXorV", &UIInputValidator::setXorV);
    // mIndex is open to scripts as a field; a change shows up when Update next moves on a frame,
    // not at once. After changing mPrefix, RebuildSpriteList has to be called, since the names are
    // gathered there and not on each update.
    ComponentRegistry::Register<UISpriteAnimationIgnoreTime>(String("UISpriteAnimationIgnoreTime"));
    gs::bind<UISpriteAnimationIgnoreTime>("UISpriteAnimationIgnoreTime")
        .base<widgets::IgnoreTimeScale>()
        .field("mSecondFPS", &UISpriteAnimationIgnoreTime::mSecondFPS)
        .field("mPrefix", &UISpriteAnimationIgnoreTime::mPrefix)
        .field("mLoop", &UISpriteAnimationIgnoreTime::mLoop)
        .field("mIndex", &UISpriteAnimationIgnoreTime::mIndex)
        .property("frames", [](UISpriteAnimationIgnoreTime& a) { return a.frames(); })
        .property("loop", [](UISpriteAnimationIgnoreTime& a) { return a.loop(); },
                  [](UISpriteAnimationIgnoreTime& a, bool v) { a.set_loop(v); })
        .property("isPlaying", [](UISpriteAnimationIgnoreTime& a) { return a.isPlaying(); })
        .method("RebuildSpriteList", &UISpriteAnimationIgnoreTime::RebuildSpriteList)
        .method("Reset", &UISpriteAnimationIgnoreTime::Reset);
    Component_<UITextureEnableUV>("UITextureEnableUV").field("mTex", &UITextureEnableUV::mTex);
    // MAX_XIN_COUNT is a compile-time constant, so it gets a getter and no setter. xin goes
    // through set_xin, which switches the stars; binding mXin as a field would change the number
    // and leave the sprites as they were.
    Component_<XinNum>("XinNum")
        .field("xins", &XinNum::xins)
        .static_property("MAX_XIN_COUNT", [] { return XinNum::MAX_XIN_COUNT; })
        .property("xin", [](XinNum& x) { return x.xin(); }, [](XinNum& x, int32_t v) { x.set_xin(v); });
}

// Binds the parts attached to panels and buttons. Nearly all of them offer OnClick, so scripts can
// trigger the same action as a click.
void BindPanelParts() {
    gs::bind_enum<SwitchPanel::MoveEff>("SwitchPanel+MoveEff")
        .value("None", SwitchPanel::MoveEff::None)
        .value("RightToLeft", SwitchPanel::MoveEff::RightToLeft)
        .value("TopToBom", SwitchPanel::MoveEff::TopToBom);
    // The C++ enum begins with a lower-case letter, and the script name repeats it exactly.
    gs::bind_enum<SwitchPanel::parentTransform>("SwitchPanel+parentTransform")
        .value("panelAllMain", SwitchPanel::parentTransform::panelAllMain)
        .value("panelAllPop", SwitchPanel::parentTransform::panelAllPop);
    Component_<SwitchPanel>("SwitchPanel")
        .field("moveEff", &SwitchPanel::moveEff)
        .field("isShow", &SwitchPanel::isShow)
        .field("pos", &SwitchPanel::pos)
        .field("panelClassName", &SwitchPanel::panelClassName)
        .field("mTransform", &SwitchPanel::mTransform)
        .field("obj", &SwitchPanel::obj)
        .field("z", &SwitchPanel::z)
        .method("OnClick", &SwitchPanel::OnClick);
    // beginHide is converted in both directions like the box callbacks. hide and OnClick are
    // separate methods, and ForceDisable is a third.
    Component_<HidePopup>("HidePopup")
        .field("mainPanel", &HidePopup::mainPanel)
        .field("tweenGroup", &HidePopup::tweenGroup)
        .field("isTutorialDisableClick", &HidePopup::isTutorialDisableClick)
        .field("isDestoryAfterHide", &HidePopup::isDestoryAfterHide)
        .field("isStart", &HidePopup::isStart)
        .property("beginHide", [](HidePopup& h) { return CallbackValue(h.beginHide); },
                  [](HidePopup& h, const Value& v) { h.beginHide = ui::Callback::FromValue(v); })
        .method("OnClick", &HidePopup::OnClick)
        .method("hide", &HidePopup::hide)
        .method("ForceDisable", &HidePopup::ForceDisable);
    Component_<ShowTips>("ShowTips")
        .field("reqLv", &ShowTips::reqLv)
        .field("notActiveTips", &ShowTips::notActiveTips)
        .field("notActiveShow", &ShowTips::notActiveShow)
        .field("goActiveShows", &ShowTips::goActiveShows)
        .field("labelLimitLV", &ShowTips::labelLimitLV)
        .method("IsShow", &ShowTips::IsShow)
        .method("RefreshMenu", &ShowTips::RefreshMenu)
        .method("OnClick", &ShowTips::OnClick);
    Component_<ShowLoading>("ShowLoading").field("lv", &ShowLoading::lv).method("OnClick", &ShowLoading::OnClick);
    Component_<PanelDragScroll>("PanelDragScroll")
        .field("draggablePanel", &PanelDragScroll::draggablePanel)
        .field("delta", &PanelDragScroll::delta)
        .field("isLeft", &PanelDragScroll::isLeft)
        .method("OnClick", &PanelDragScroll::OnClick);
    Component_<ButtonMainScale>("ButtonMainScale")
        .field("spriteUp", &ButtonMainScale::spriteUp)
        .field("spriteDown", &ButtonMainScale::spriteDown);
    // scale and offsetX are static, so a script that changes them does so for each instance at
    // once.
    Component_<ShowClickEffect>("ShowClickEffect")
        .static_field("scale", &ShowClickEffect::scale)
        .static_field("offsetX", &ShowClickEffect::offsetX)
        .method("OnClick", &ShowClickEffect::OnClick);
}

}  // namespace

// Can be called from several places and threads. The flag lets the body run once, and a caller
// arriving meanwhile waits until it has finished.
void RegisterUiBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The engine and widget types come first because the groups below name Component,
        // IgnoreTimeScale, UITweener and UIButtonMessage as their bases. A new group belongs after
        // these three calls.
        RegisterEngineBindings();
        widgets::RegisterWidgetComponents();
        widgets::RegisterWidgetBindings();
        BindResources();
        BindEffects();
        BindAdapters();
        BindPanels();
        BindItems();
        BindMarquees();
        BindTweens();
        BindPanelParts();
        // Bound here directly instead of in a group of its own. The slots map and the animation
        // reference aren't offered to scripts; they work through the name and colour lists,
        // SetColor and Recovery.
        Component_<SkeletonAnimationColor>("SkeletonAnimationColor")
            .field("allChangeColor", &SkeletonAnimationColor::allChangeColor)
            .field("allColor", &SkeletonAnimationColor::allColor)
            .field("slotNames", &SkeletonAnimationColor::slotNames)
            .field("slotColors", &SkeletonAnimationColor::slotColors)
            .method("SetColor", &SkeletonAnimationColor::SetColor)
            .method("Recovery", &SkeletonAnimationColor::Recovery);
    });
}

}  // namespace gs

namespace gs {

// Pairs each keyword with its bound type. It runs the registration itself, so callers need no call
// beforehand and the lookups below find the types.
std::vector<std::pair<String, const HostType*>> UiKeywords() {
    RegisterUiBindings();
    // Kept by hand, apart from the bindings. The nested enums and the bases PanelAdapterBase and
    // OneTextItem are bound but not listed, so they don't become keywords by this route.
    static const char* const names[] = {
        "BundleType", "ResourceManager", "DiversePlatformPath", "MusicControl", "playAnimSE", "AnimationPerfabScript",
        "LoadEffect", "AnimationIgronTime", "RenderTextureRoot", "ParabolaScript", "ParticleScaler",
        "ParticleSystemIgnoreTime", "ParticleSystemScale", "OffsetScaleType", "PanelOffset", "PanelOffsetBoxCollider",
        "PanelOffsetSize", "PanelOffsetDrag", "PanelOffsetGrid", "PanelOffsetLabel", "PanelOffsetIpad",
        "PanelOffsetIpadScale", "PanelOffsetScale", "PanelFixFullSrceen",
        "PanelOffsetIphoneX", "MessageBox", "MessageBox2", "PanelWait", "UIManager", "PanelCurrent", "GOButton",
        "KvoGOButton", "GOGrid", "KvoGrid", "OneTipsBox", "OneTipsTop", "OneShowText", "OneKvoPopShowTxt",
        "OneKvoShowUseMoney", "OneKvoSpriteShowAnimation", "OneKvoUpInfo", "OneLoadingSkill", "MoveFontAni",
        "OneDynamicTexture", "OneCommonBG", "PanelKvoHorseLight", "PanelKvoWorldHorseLight", "TweenActorAlpha", "TweenCirclePosition",
        "TweenEulerAngle", "TweenFillAmount", "TweenNumber", "TweenNumberSprite", "TweenScrollBar", "UIButtonMessageEx",
        "UIInputValidator", "UIButtonPressColor", "UISpriteAnimationIgnoreTime", "UITextureEnableUV", "XinNum",
        "SwitchPanel", "HidePopup",
        "ShowTips", "ShowLoading", "PanelDragScroll", "ButtonMainScale", "ShowClickEffect", "SkeletonAnimationColor",
    };
    std::vector<std::pair<String, const HostType*>> out;
    // The result of the lookup is stored as it is, so a name without a bound type stays in the
    // list with a null beside it.
    for (const char* n : names) out.emplace_back(String(n), HostType::Find(String(n)));
    return out;
}

// Adds the UI keywords to one script environment. The bindings are made once for the process, but
// this has to be called for each environment that should know the names.
void RegisterUiKeywords(VKS_Environment& env) {
    for (const auto& [keyword, type] : UiKeywords()) {
        // Skips names without a bound type and keywords the environment already has, so an earlier
        // registration wins and a second call for the same environment doesn't replace the types
        // added by the first.
        if (!type || env.GetTypeByKeywordQuiet(keyword)) continue;
        // If no script type could be made, that keyword is left out and the loop goes on with the
        // next.
        if (auto made = RegHelper_Type::MakeType(type, keyword)) env.RegType(made);
    }
}

}  // namespace gs
