/*
 * Builds pop-up pieces from templates, fills their widgets and arranges their end. The factories
 * go through MakeItem, which loads, places and scales the object; where a required part is
 * missing, most of them hand the half-made object to Fail, so that it does not stay in the scene.
 * An item then ends by a timer, an animation event, a click or a finished fade, depending on its
 * class. Values that a factory stores after MakeItem, such as the picture's info, are read in
 * Start, so Start has to run after the factory has returned.
 */
#include "ui/Items.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Delegate.h"
#include "platform/widgets/Bindings.h"
#include "ui/Boxes.h"
#include "ui/HubLink.h"
#include "ui/ResourceManager.h"

namespace gs {

using namespace engine;

namespace {

// Instantiates the item's template at `world`, attaches it to the parent at `local` with
// scale 1, and answers its component (null when there is none; *made the object, if any).
template <class T>
T* MakeItem(const char* cls, GameObject* parent, Vector3 world, Vector3 local, gs::Ref<GameObject>* made) {
    GameObject* tmpl = Resources::Load<GameObject>(String("Prefab/UI/") + String(cls));
    // Here *made stays empty, so a later Fail has nothing to destroy and only logs.
    if (!tmpl || !Alive(parent)) return nullptr;
    (void)world;   // the local position replaces where it was made
    GameObject* go = ui::InstantiateUnder(tmpl, parent->transform(), local);
    if (!Alive(go)) return nullptr;
    *made = gs::Ref<GameObject>(go);
    go->transform()->set_localScale(Vector3::one());
    // When the component is absent, *made still holds the new object, which lets the caller
    // destroy it.
    return go->GetComponent<T>();
}

// No component: the warning (when given), the object handed over for destruction, none.
template <class T>
T* Fail(const gs::Ref<GameObject>& go, const char* warning) {
    // A null warning means silence, either because the caller has already logged a fuller message
    // or because the item fails quietly.
    if (warning) Logger::LogWarning(warning);
    if (Alive(go)) ui::DestroyLater(go.Get(), 0);
    return nullptr;
}

void SetText(const LabelRef& l, const String& t) {
    if (Alive(l)) l->set_text(t);
}

// Compares with the object's own flag, not with its parents' state, and calls SetActive only on a
// real change. A dead or unset component is ignored, so callers need not check optional widgets.
void Activate(engine::Component* c, bool on) {
    if (Alive(c) && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

}  // namespace

// ---- tips

OneTipsBox* OneTipsBox::NewInstance(GameObject* parent, const String& text) {
    gs::Ref<GameObject> go;
    auto* t = MakeItem<OneTipsBox>("OneTipsBox", parent, Vector3{0, 0, 5}, Vector3{0, 0, -5200}, &go);
    if (!t) return Fail<OneTipsBox>(go, "OneTipsBox==null");
    // The height follows the length of the text as passed in, before Localise: 60 characters give
    // 60 / 30 * 33 + 100 = 166, and an empty text gives 100. The division is in float, so 15
    // characters add 16.5 rather than nothing.
    const float L = static_cast<float>(text.Length());
    if (Alive(t->bg)) t->bg->transform()->set_localScale(Vector3{374, std::max(100.0f, L / 30 * 33 + 100), 1});
    SetText(t->labelTips, ui::Localise(text));
    return t;
}

// The life is counted from Start, not from NewInstance.
void OneTipsBox::Start() { ui::DestroyLater(gameObject(), 3.1f); }

// The strings are the keys under which FieldIO handles the references that NewInstance fills; the
// base class's fields go first.
void OneTipsBox::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("labelTips", labelTips);
    io.field("bg", bg);
}

OneTipsTop* OneTipsTop::NewInstance(GameObject* parent, const String& text) {
    gs::Ref<GameObject> go;
    auto* t = MakeItem<OneTipsTop>("OneTipsTop", parent, Vector3{0, 0, 5}, Vector3{0, 0, -5200}, &go);
    if (!t) return Fail<OneTipsTop>(go, "OneTipsTop==null");
    SetText(t->labelTips, ui::Localise(text));
    return t;
}

void OneTipsTop::Start() {
    auto* anim = gameObject()->GetComponent<Animation>();
    AnimationClip* clip = anim ? anim->GetClip(String("OneTipsTop")) : nullptr;
    // The tip lives exactly as long as its clip. Without an Animation or that clip the delay is 0,
    // so it goes at once instead of staying for good.
    ui::DestroyLater(gameObject(), clip ? clip->length() : 0);
}

void OneTipsTop::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("labelTips", labelTips);
}

// ---- floating texts and sprites

void OneTextItem::OnAniEnd() { ui::DestroyLater(gameObject(), 0); }

// The end event arrives by name, so the string has to match the event set on the clip. True means
// handled; other names go on to the base class.
bool OneTextItem::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name == String("OnAniEnd")) {
        OnAniEnd();
        return true;
    }
    return Component::ReceiveMessage(name, arg);
}

void OneTextItem::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("Text", Text);
}

// The caller picks the clip, and no timer is set: the item stays until OnAniEnd arrives. The
// Animation and the clip are therefore checked before anything is shown, and a failure destroys
// the object and answers null.
OneShowText* OneShowText::NewInstance(GameObject* parent, Vector3 pos, const String& text, const String& clip) {
    gs::Ref<GameObject> go;
    auto* t = MakeItem<OneShowText>("OneShowText", parent, Vector3{}, pos, &go);
    if (!t) return Fail<OneShowText>(go, "OneShowText:NewInstance faild,create faild");
    auto* anim = go->GetComponent<Animation>();
    if (!anim) return Fail<OneShowText>(go, "OneShowText:NewInstance faild,animation == null");
    if (!anim->GetClip(clip)) {
        Logger::LogWarning(String("OneShowText:NewInstance faild,not contain ani ") + clip);
        // The warning with the clip's name is already logged, so Fail gets none.
        return Fail<OneShowText>(go, nullptr);
    }
    SetText(t->Text, text);
    anim->Play(clip);
    return t;
}

namespace {

// Shared factory for texts with a fixed life. A null clip plays the animation's default one. The
// OnAniEnd inherited from OneTextItem may end the item before the timer does.
template <class T>
T* TimedText(const char* cls, GameObject* parent, Vector3 pos, const String& text, const char* clip, float life) {
    gs::Ref<GameObject> go;
    auto* t = MakeItem<T>(cls, parent, Vector3{}, pos, &go);
    // go may be empty when t is null, so it is dereferenced only after t has been tested.
    auto* anim = t ? go->GetComponent<Animation>() : nullptr;
    if (!t || !anim) return Fail<T>(go, nullptr);
    SetText(t->Text, text);
    if (clip) anim->Play(String(clip));
    else anim->Play();
    ui::DestroyLater(go.Get(), life);
    return t;
}

}  // namespace

OneKvoPopShowTxt* OneKvoPopShowTxt::NewInstance(GameObject* parent, Vector3 pos, const String& text) {
    return TimedText<OneKvoPopShowTxt>("OneKvoPopShowTxt", parent, pos, text, nullptr, 1.6f);
}

OneKvoShowUseMoney* OneKvoShowUseMoney::NewInstance(GameObject* parent, Vector3 pos, const String& text) {
    return TimedText<OneKvoShowUseMoney>("OneKvoShowUseMoney", parent, pos, text, "UseMoney", 1);
}

// Type 1 shows "Pass" for 1.2 and type 2 shows "money" for 1.0, each with its own clip. Another
// type gets neither clip nor timer here, so its end is left to OnAniEnd or to the caller.
OneKvoSpriteShowAnimation* OneKvoSpriteShowAnimation::NewInstance(GameObject* parent, Vector3 pos, int32_t type) {
    gs::Ref<GameObject> go;
    auto* t = MakeItem<OneKvoSpriteShowAnimation>("OneKvoSpriteShowAnimation", parent, Vector3{}, pos, &go);
    auto* anim = t ? go->GetComponent<Animation>() : nullptr;
    if (!t || !anim) return Fail<OneKvoSpriteShowAnimation>(go, nullptr);
    if (type != 1 && type != 2) return t;   // left as made
    if (Alive(t->spriteShow)) {
        t->spriteShow->set_spriteName(String(type == 1 ? "Pass" : "money"));
        // The size is taken from the current sprite, so this has to follow the change of name.
        t->spriteShow->MakePixelPerfect();
    }
    anim->Play(String(type == 1 ? "OneKvoSpriteShowAnimation1" : "OneKvoSpriteShowAnimation2"));
    ui::DestroyLater(go.Get(), type == 1 ? 1.2f : 1.0f);
    return t;
}

void OneKvoSpriteShowAnimation::OnAniEnd() { ui::DestroyLater(gameObject(), 0); }

bool OneKvoSpriteShowAnimation::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name == String("OnAniEnd")) {
        OnAniEnd();
        return true;
    }
    return Component::ReceiveMessage(name, arg);
}

void OneKvoSpriteShowAnimation::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("spriteShow", spriteShow);
}

// ---- fillers

OneKvoUpInfo* OneKvoUpInfo::InitMenu(GameObject* parent) {
    gs::Ref<GameObject> go;
    return MakeItem<OneKvoUpInfo>("OneKvoUpInfo", parent, Vector3{0, 0, 5}, Vector3{0, 0, -2}, &go);
}

void OneKvoUpInfo::SetData(const String& nz, const String& headStr, const String& oldStr, const String& newStr, bool bBG) {
    // An empty nz selects the plain head label; otherwise nz is the sprite name shown beside the
    // second head label. Both branches set the opposite state too, so the same item can be filled
    // again with the other layout.
    Activate(spriteBG.Get(), bBG);
    if (nz.IsEmpty()) {
        if (Alive(nzOBJ)) nzOBJ->SetActive(false);
        Activate(nzTexture.Get(), false);
        Activate(labelHeadNZ.Get(), false);
        Activate(labelHead.Get(), true);
    } else {
        Activate(labelHead.Get(), false);
        if (Alive(nzOBJ)) nzOBJ->SetActive(true);
        if (Alive(spriteOcc)) spriteOcc->set_spriteName(nz);
        Activate(spriteOcc.Get(), true);
        SetText(labelHeadNZ, headStr);
        Activate(labelHeadNZ.Get(), true);
    }
    // Written in both layouts, even while labelHead is hidden.
    SetText(labelHead, headStr);
    SetText(labelNew, newStr);
    SetText(labelOld, oldStr);
}

void OneKvoUpInfo::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("labelHead", labelHead);
    io.field("labelNew", labelNew);
    io.field("labelOld", labelOld);
    io.field("labelHeadNZ", labelHeadNZ);
    io.field("spriteBG", spriteBG);
    io.field("spriteOcc", spriteOcc);
    io.field("nzTexture", nzTexture);
    io.field("nzOBJ", nzOBJ);
}

// Fills an item that already exists and turns its labels on in case they were off. The icon is
// requested from the "Skill" folder by file name.
void OneLoadingSkill::SetData(const String& type, const String& name, const String& iconFile) {
    SetText(skillType, type);
    Activate(skillType.Get(), true);
    SetText(skillName, name);
    Activate(skillName.Get(), true);
    ResourceManager::LoadImage(String("Skill"), iconFile, icon.Get());
}

void OneLoadingSkill::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("skillType", skillType);
    io.field("skillName", skillName);
    io.field("icon", icon);
}

// ---- MoveFontAni

MoveFontAni* MoveFontAni::NewInstance(GameObject* parent, const String& text) {
    gs::Ref<GameObject> go;
    auto* m = MakeItem<MoveFontAni>("MoveFontAni", parent, Vector3{0, 0, 5}, Vector3{0, 0, -20}, &go);
    if (!m) return Fail<MoveFontAni>(go, "MoveFontAni == null");
    const int32_t len = text.Length();
    // Rounds up to whole lines of 16 and stops at five: 40 characters give (40 + 15) / 16 = 3
    // lines, an empty text gives 0, and anything past character 80 is not shown.
    const int32_t chunks = std::min(5, (len + 15) / 16);
    for (int32_t k = 0; k < 5; ++k) {
        // Masks and labels are checked separately, since either list may be shorter than five or
        // hold a dead entry.
        if (k < static_cast<int32_t>(m->spritemMask.size()) && Alive(m->spritemMask[k])) {
            GameObject* mask = m->spritemMask[k]->gameObject();
            mask->SetActive(true);
            // The resting place is read before the tween begins and then set as its start. x is
            // kept, so the mask slides only in y, to -580, with z going to -20.
            Vector3 p = mask->transform()->localPosition();
            if (auto* tw = widgets::TweenPosition::Begin(mask, 6, Vector3{p.x, -580, -20})) {
                tw->from = p;
                // Each mask waits for those before it: mask 0 moves from 0 to 6, mask 1 from 6 to
                // 12, and mask 4 from 24 to 30. They move even where the line beneath is hidden.
                tw->delay = 6.0f * static_cast<float>(k);
            }
        }
        if (k < static_cast<int32_t>(m->labelFont.size()) && Alive(m->labelFont[k])) {
            const int32_t start = 16 * k;
            const bool shown = k < chunks;
            if (shown) m->labelFont[k]->set_text(text.Substring(start, std::min(16, len - start)));
            m->labelFont[k]->gameObject()->SetActive(shown);
        }
    }
    return m;
}

// The click destroys the whole item shortly afterwards, whether or not the masks have finished.
void MoveFontAni::OnClick() { ui::DestroyLater(gameObject(), 0.1f); }

bool MoveFontAni::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name == String("OnClick")) {
        OnClick();
        return true;
    }
    return Component::ReceiveMessage(name, arg);
}

void MoveFontAni::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("labelFont", labelFont);
    io.field("spritemMask", spritemMask);
}

// ---- OneDynamicTexture

OneDynamicTexture* OneDynamicTexture::NewInstance(GameObject* parent, const String& path, const String& file) {
    // Size, tint, UV, fade and duration keep the defaults of initInfo.
    initInfo i;
    i.pathName = path;
    i.fileName = file;
    return NewInstance(parent, i);
}

OneDynamicTexture* OneDynamicTexture::NewInstance(GameObject* parent, const String& path, const String& file,
                                                  Vector2 texSize, bool heibai, Rect rectUV, bool alpha,
                                                  float duration) {
    // Aggregate initialisation goes by position, so these values must stay in the order of
    // initInfo's fields.
    initInfo i{path, file, texSize, heibai, rectUV, alpha, duration};
    return NewInstance(parent, i);
}

OneDynamicTexture* OneDynamicTexture::NewInstance(GameObject* parent, const initInfo& info) {
    gs::Ref<GameObject> go;
    auto* t = MakeItem<OneDynamicTexture>("OneDynamicTexture", parent, Vector3{0, 0, 5}, Vector3{}, &go);
    if (!t) return Fail<OneDynamicTexture>(go, "OneDynamicTexture:NewInstance faild");
    // Only stored here; Start applies it.
    t->info = info;
    return t;
}

void OneDynamicTexture::Start() {
    if (!Alive(tex)) return;
    tex->set_color(info.heibai ? Color::black() : Color::white());
    Vector2 size = info.texSize;
    // A size shorter than 1e-5 counts as not given. The texture's own pixel size is used then, or
    // the widget's present scale when it has no texture.
    if (size.x * size.x + size.y * size.y < 1e-10f) {
        Texture* main = tex->mainTexture();
        size = main ? Vector2{static_cast<float>(main->width()), static_cast<float>(main->height())}
                    : Vector2{tex->transform()->localScale().x, tex->transform()->localScale().y};
    }
    tex->transform()->set_localScale(Vector3{size.x, size.y, 1});
    tex->gameObject()->SetActive(true);
    // Without alpha, ta stays null, which later makes Hide destroy the item at once.
    if (!info.alpha) return;
    ta = gs::Ref<widgets::TweenAlpha>(tex->gameObject()->GetComponent<widgets::TweenAlpha>());
    if (!ta) return;
    // The duration is set and the tween rewound before it plays, so that the fade-in starts from
    // its beginning with the requested length.
    ta->duration = info.duration;
    ta->Reset();
    ta->PlayForward();
}

void OneDynamicTexture::Hide() {
    if (!Alive(ta)) {
        // Nothing fades: the item goes at once.
        ui::DestroyLater(gameObject(), 0);
        return;
    }
    // The fade-out's end destroys the item (watched in Update).
    hiding_ = true;
    ta->PlayReverse();
}

void OneDynamicTexture::Hide(float delayTime, float duration) {
    // With no live tween both values are ignored, and Hide() removes the item without waiting for
    // delayTime.
    if (Alive(ta)) {
        ta->delay = delayTime;
        ta->duration = duration;
    }
    Hide();
}

void OneDynamicTexture::Update() {
    // A disabled tween is taken as a finished fade. A tween that has died counts as well, so the
    // item cannot wait for it forever. Clearing hiding_ makes the destruction be requested once.
    if (hiding_ && (!Alive(ta) || !ta->enabled())) {
        hiding_ = false;
        ui::DestroyLater(gameObject(), 0);
    }
}

bool OneDynamicTexture::isTaEnable() const { return Alive(ta) && ta->enabled(); }

void OneDynamicTexture::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("tex", tex);
}

// ---- OneCommonBG

void OneCommonBG::set_show(bool value) {
    if (value) {
        // Keeps to one picture: while the last one is alive, showing again makes no second. Once
        // it has been destroyed the reference is no longer alive, and the next call makes a new
        // one from the current fields.
        if (!Alive(tex))
            tex = gs::Ref<OneDynamicTexture>(OneDynamicTexture::NewInstance(
                gameObject(), pathName, fileName, texSize, heibai, rectUV, alpha, duration));
        return;
    }
    // tex is not cleared here, so isTaEnable can still report the fade-out.
    if (Alive(tex)) tex->Hide();
}

bool OneCommonBG::isTaEnable() const { return Alive(tex) && tex->isTaEnable(); }

// Covers the settings only; tex is made at run time and is left out.
void OneCommonBG::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("pathName", pathName);
    io.field("fileName", fileName);
    io.field("texSize", texSize);
    io.field("heibai", heibai);
    io.field("rectUV", rectUV);
    io.field("alpha", alpha);
    io.field("duration", duration);
}

}  // namespace gs
