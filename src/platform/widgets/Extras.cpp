/*
 * Implements a set of small toolkit components that mostly push a value from one object to
 * another: screen size to transforms and cameras, stored text to labels, slider or animation
 * values to colours and alpha, drags to movement. Per-frame work sits in Update or LateUpdate,
 * while input arrives by name through ReceiveMessage, which returns false for names it does not
 * handle. References to other objects are checked with Alive before use, and a missing partner
 * usually makes the method do nothing. State shared between instances is limited to the
 * localisation table, the current tooltip, the current pop-up list and the toolkit's sound volume.
 */
#include "platform/widgets/Extras.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UICheckbox.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIRoot.h"
#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

using detail::Clamp01;

namespace {

// Tries the assigned camera, then the first listed UICamera that has a camera, then the main one.
// The result can still be null, so callers must test it.
engine::Camera* CameraOr(const gs::Ref<engine::Camera>& c) {
    if (engine::Alive(c)) return c.Get();
    for (UICamera* cam : UICamera::list())
        if (engine::Camera* k = cam->cachedCamera()) return k;
    return engine::Camera::main();
}



}  // namespace

// ---- anchor
void UIAnchor::Update() {
    engine::Camera* cam = CameraOr(uiCamera);
    engine::Transform* t = transform();
    if (!cam || !t) return;
    // The tables are indexed together by side and give viewport fractions, with 0,0 at the bottom
    // left. Side 2 is (0, 1), the top left, and side 8 is (0.5, 0.5), the centre. Side 5 with a
    // relativeOffset of (-0.1, 0) ends at (0.9, 0.5).
    static const float vx[] = {0, 0, 0, 0.5f, 1, 1, 1, 0.5f, 0.5f};
    static const float vy[] = {0, 0.5f, 1, 1, 1, 0.5f, 0, 0, 0.5f};
    int s = static_cast<int>(side);
    // Keeps the index inside the nine-entry tables; a new side needs an entry in both and a higher
    // limit here.
    if (s < 0 || s > 8) return;
    engine::Vector3 world = cam->ViewportToWorldPoint({vx[s] + relativeOffset.x, vy[s] + relativeOffset.y, 0});
    engine::Vector3 pos = t->position();
    // Writes only when x or y is off by at least 1e-6, so a settled anchor leaves its transform
    // alone. The object's own z is kept because the viewport point has no useful depth for it.
    if (!(std::fabs(world.x - pos.x) < 1e-6f && std::fabs(world.y - pos.y) < 1e-6f)) t->set_position({world.x, world.y, pos.z});
}

// One function both loads and saves, so these strings are part of the stored format: a renamed
// field no longer matches data saved under its old name.
void UIAnchor::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("uiCamera", uiCamera);
    io.field("side", side);
    io.field("halfPixelOffset", halfPixelOffset);
    io.field("relativeOffset", relativeOffset);
}

// ---- stretch
void UIStretch::Update() {
    engine::Transform* t = transform();
    engine::Engine* e = engine::Engine::Current();
    if (!t || !e || style == Style::None) return;
    float w = static_cast<float>(e->platform().screenWidth());
    float h = static_cast<float>(e->platform().screenHeight());
    if (engine::GameObject* go = gameObject())
        if (UIRoot* root = go->GetComponentInParent<UIRoot>()) {
            // Both sides get the same factor, so the aspect ratio survives: a factor of 0.5 turns
            // 1920 by 1080 into 960 by 540.
            float adj = root->GetPixelSizeAdjustment(static_cast<int32_t>(h));
            w *= adj;
            h *= adj;
        }
    // Starting from the present scale leaves z, and the axis a style does not drive, as they were.
    engine::Vector3 s = t->localScale();
    if (style == Style::Horizontal || style == Style::Both) s.x = relativeSize.x * w;
    if (style == Style::Vertical || style == Style::Both) s.y = relativeSize.y * h;
    // Height drives both axes, so a relativeSize of (1, 1) stays square on a wide screen: 540 by
    // 540 when the adjusted screen is 960 by 540.
    if (style == Style::BasedOnHeight) {
        s.x = relativeSize.x * h;
        s.y = relativeSize.y * h;
    }
    // This runs every frame, so the change mark is raised only when the scale really differs;
    // otherwise the object would be marked as changed each time.
    if (!(s == t->localScale())) {
        t->set_localScale(s);
        WidgetTools::MarkChanged(gameObject());
    }
}

void UIStretch::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("uiCamera", uiCamera);
    io.field("style", style);
    io.field("relativeSize", relativeSize);
}

// ---- localisation
namespace {
// The table is built on first use, so it also exists for callers that run during static
// initialisation.
std::map<String, String>& Table() {
    static std::map<String, String> t;
    return t;
}
}  // namespace

// A plain value: assigning it does not touch the table. New texts come in through Load or Set, and
// labels already shown need Localize to pick them up.
String Localization::currentLanguage = String("English");

// Adds to the table without clearing it, so a later text overrides equal keys and keeps the rest.
// Call Clear first to replace a language completely.
void Localization::Load(const String& text) {
    for (const String& line : text.Split(u'\n')) {
        // Only the first equals sign splits, so "Sum = a=b" stores "a=b" under "Sum". The test
        // below drops lines with no sign as well as lines that start with one and so have no key.
        int32_t eq = line.IndexOf(u'=');
        if (eq <= 0) continue;
        Set(line.Substring(0, eq).Trim(), line.Substring(eq + 1).Trim());
    }
}

void Localization::Set(const String& key, const String& value) { Table()[key] = value; }

// An unknown key comes back as the text itself, so a missing translation shows its key and not a
// blank.
String Localization::Get(const String& key) {
    auto it = Table().find(key);
    return it == Table().end() ? key : it->second;
}

void Localization::Clear() { Table().clear(); }

void UILocalize::OnEnable() { Localize(); }

void UILocalize::Localize() {
    engine::GameObject* go = gameObject();
    UILabel* label = go ? go->GetComponent<UILabel>() : nullptr;
    if (!label) return;
    // The label's first text becomes the key and must be captured before set_text replaces it. A
    // label reading "Play" keeps the key "Play" after it shows "Jouer", so a later Localize still
    // finds the right entry.
    if (key.IsEmpty()) key = label->text();
    if (!key.IsEmpty()) label->set_text(Localization::Get(key));
}

void UILocalize::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("key", key);
}

// ---- byte reader
String ByteReader::ReadLine() {
    size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\n' && bytes_[pos_] != '\r') ++pos_;
    std::string_view line(reinterpret_cast<const char*>(bytes_.data()) + start, pos_ - start);
    // Testing CR and then LF takes a CRLF pair as one line end, and also accepts either character
    // alone. "a\r\n\r\nb" reads as "a", an empty line and "b". Each call moves forward while bytes
    // remain, which lets ReadDictionary finish.
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    return String::FromUtf8(line);
}

std::map<String, String> ByteReader::ReadDictionary() {
    std::map<String, String> out;
    while (canRead()) {
        String line = ReadLine();
        // The line is not trimmed before this test, so the slashes must be its first two
        // characters to mark a comment.
        if (line.StartsWith(String("//"))) continue;
        int32_t eq = line.IndexOf(u'=');
        if (eq <= 0) continue;
        // A backslash followed by n in the value becomes a real line break, which
        // Localization::Load does not do. A repeated key keeps its last value.
        out[line.Substring(0, eq).Trim()] = line.Substring(eq + 1).Trim().Replace(String("\\n"), String("\n"));
    }
    return out;
}

// ---- animated values
void AnimatedAlpha::LateUpdate() {
    engine::GameObject* go = gameObject();
    if (!go) return;
    // A widget takes precedence: a panel on the same object is changed only when there is no
    // widget.
    if (UIWidget* w = go->GetComponent<UIWidget>())
        w->set_alpha(alpha);
    else if (UIPanel* p = go->GetComponent<UIPanel>())
        p->set_alpha(alpha);
}

void AnimatedAlpha::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("alpha", alpha);
}

void AnimatedColor::LateUpdate() {
    engine::GameObject* go = gameObject();
    if (UIWidget* w = go ? go->GetComponent<UIWidget>() : nullptr) w->set_color(color);
}

void AnimatedColor::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("color", color);
}

// ---- cameras
void UIOrthoCamera::Update() {
    engine::GameObject* go = gameObject();
    engine::Camera* cam = go ? go->GetComponent<engine::Camera>() : nullptr;
    engine::Engine* e = engine::Engine::Current();
    if (!cam || !e) return;
    // Orthographic size is half the visible height, hence the 0.5. A full-height camera on a
    // 1080-pixel screen at scale 1 gets 540, and one covering half the height gets 270.
    float size = cam->rect.height * static_cast<float>(e->platform().screenHeight()) * 0.5f * transform()->lossyScale().y;
    // A zero or non-finite result, as from a zero scale, keeps the previous size.
    if (size > 0 && std::isfinite(size)) cam->orthographicSize = size;
}

void UIViewport::LateUpdate() {
    engine::GameObject* go = gameObject();
    engine::Camera* cam = go ? go->GetComponent<engine::Camera>() : nullptr;
    engine::Engine* e = engine::Engine::Current();
    if (!cam || !e || !engine::Alive(sourceCamera) || !engine::Alive(topLeft) || !engine::Alive(bottomRight)) return;
    engine::Vector3 tl = sourceCamera->WorldToScreenPoint(topLeft->position());
    engine::Vector3 br = sourceCamera->WorldToScreenPoint(bottomRight->position());
    float w = static_cast<float>(e->platform().screenWidth()), h = static_cast<float>(e->platform().screenHeight());
    if (w <= 0 || h <= 0) return;
    // Screen y grows upwards and a camera rect starts at its bottom left, so x comes from the
    // top-left marker and y from the bottom-right one. On a 1000 by 500 screen, markers at (100,
    // 400) and (600, 100) give (0.1, 0.2, 0.5, 0.6).
    cam->rect = {tl.x / w, br.y / h, (br.x - tl.x) / w, (tl.y - br.y) / h};
    // Scaling by the viewport's share of the screen height keeps content the same size on screen
    // when the viewport shrinks: a share of 0.6 with a fullSize of 1 gives 0.6.
    float size = (tl.y - br.y) / h * fullSize;
    if (size > 0 && std::isfinite(size)) cam->orthographicSize = size;
}

void UIViewport::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("sourceCamera", sourceCamera);
    io.field("topLeft", topLeft);
    io.field("bottomRight", bottomRight);
    io.field("fullSize", fullSize);
}

// ---- text list
void UITextList::Add(const String& text) {
    mEntries.push_back(text);
    // At least one entry is kept even if maxEntries is zero or negative. The loop drops the oldest
    // first and can remove several, which matters when maxEntries was lowered since the last call.
    int32_t cap = std::max(1, maxEntries);
    while (static_cast<int32_t>(mEntries.size()) > cap) mEntries.erase(mEntries.begin());
    Show();
}

void UITextList::Clear() {
    mEntries.clear();
    Show();
}

void UITextList::Show() {
    if (!engine::Alive(textLabel)) return;
    // Reversing works on a copy because mEntries must stay oldest first for the trimming in Add.
    // For entries a, b, c the Chat style shows c on the top line.
    std::vector<String> shown = mEntries;
    if (style == Style::Chat) std::reverse(shown.begin(), shown.end());
    textLabel->set_text(String::Join(String("\n"), shown));
}

void UITextList::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("style", style);
    io.field("textLabel", textLabel);
    io.field("maxEntries", maxEntries);
}

// ---- tooltip
namespace {
// The slot is weak, so it does not keep a tooltip alive; current() therefore checks it at each
// use.
gs::WeakRef<UITooltip>& TooltipSlot() {
    static gs::WeakRef<UITooltip> slot;
    return slot;
}
}  // namespace

UITooltip* UITooltip::current() {
    auto r = TooltipSlot().Lock();
    return engine::Alive(r) ? r.Get() : nullptr;
}

// The tooltip that woke last takes over the slot.
void UITooltip::Awake() { TooltipSlot() = gs::WeakRef<UITooltip>(this); }

void UITooltip::OnDestroy() {
    // Only the registered tooltip empties the slot, so destroying an older one does not unregister
    // its successor.
    if (current() == this) TooltipSlot() = gs::WeakRef<UITooltip>();
}

// Empty text is the way to hide the tooltip: label and background go to alpha 0. Without a current
// tooltip the call does nothing.
void UITooltip::ShowText(const String& tooltipText) {
    UITooltip* t = current();
    if (!t) return;
    bool show = !tooltipText.IsEmpty();
    if (engine::Alive(t->text)) {
        t->text->set_text(tooltipText);
        t->text->set_alpha(show ? 1.0f : 0.0f);
    }
    if (engine::Alive(t->background)) t->background->set_alpha(show ? 1.0f : 0.0f);
}

void UITooltip::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("text", text);
    io.field("background", background);
    io.field("appearSpeed", appearSpeed);
}

// ---- flip-book
void UISpriteAnimation::RebuildSpriteList() {
    if (!engine::Alive(mSprite) && gameObject()) mSprite = gs::Ref<UISprite>(gameObject()->GetComponent<UISprite>());
    // Cleared before the early return, so a sprite without an atlas leaves no stale frames and
    // Update stays idle. mIndex is not reset here; Update checks it against the new size after its
    // increment.
    mNames.clear();
    if (!engine::Alive(mSprite) || !mSprite->atlas()) return;
    for (const String& n : mSprite->atlas()->GetListOfSprites())
        if (namePrefix.IsEmpty() || n.StartsWith(namePrefix)) mNames.push_back(n);
    // Frames play in name order, not atlas order. The comparison is by character, so numbers need
    // leading zeros: "run_10" sorts before "run_2".
    std::stable_sort(mNames.begin(), mNames.end(), [](const String& a, const String& b) { return String::Compare(a, b) < 0; });
}

void UISpriteAnimation::Reset() {
    mActive = true;
    mIndex = 0;
    if (engine::Alive(mSprite) && !mNames.empty()) {
        mSprite->set_spriteName(mNames[0]);
        mSprite->MakePixelPerfect();
    }
}

void UISpriteAnimation::Update() {
    // A rate of zero or less must stop here, before the division below, and fewer than two frames
    // leave nothing to animate.
    if (!mActive || mNames.size() < 2 || framesPerSecond <= 0 || !engine::Alive(mSprite)) return;
    mDelta += engine::Time::deltaTime();
    float rate = 1.0f / static_cast<float>(framesPerSecond);
    if (mDelta < rate) return;
    // Keeps only the part of a frame left over, so a long pause advances one frame and does not
    // race to catch up. At 10 frames per second, 0.35 seconds moves one frame on and leaves about
    // 0.05.
    mDelta = rate > 0 ? std::fmod(mDelta, rate) : 0;
    if (++mIndex >= static_cast<int32_t>(mNames.size())) {
        mIndex = 0;
        // Without loop, playback stops here and the block below is skipped, so the last frame
        // stays visible although mIndex is back at 0.
        mActive = loop;
    }
    if (mActive) {
        mSprite->set_spriteName(mNames[static_cast<size_t>(mIndex)]);
        mSprite->MakePixelPerfect();
    }
}

void UISpriteAnimation::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("framesPerSecond", framesPerSecond);
    io.field("namePrefix", namePrefix);
    io.field("loop", loop);
}

// ---- pop-up list
UIPopupList* UIPopupList::current = nullptr;

void UIPopupList::set_selection(const String& s) {
    // Choosing the present value again sends no message, which also ends the recursion if the
    // receiver sets the same selection from its handler.
    if (s == mSelection) return;
    mSelection = s;
    if (engine::Alive(textLabel)) textLabel->set_text(s);
    if (engine::Alive(eventReceiver) && !functionName.IsEmpty()) {
        // The handler may drop the last outside reference to this list, so one is held until the
        // call is over.
        gs::Ref<UIPopupList> keep(this);
        // Saved and put back so that a handler that changes another list still sees this one as
        // current when that inner call returns.
        UIPopupList* prev = current;
        current = this;
        gs::Value arg(s);
        eventReceiver->SendMessage(functionName, &arg, engine::SendMessageOptions::DontRequireReceiver);
        current = prev;
    }
}

void UIPopupList::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("items", items);
    io.field("textLabel", textLabel);
    io.field("eventReceiver", eventReceiver);
    io.field("functionName", functionName);
    String sel = mSelection;
    io.field("selection", sel);
    // Loading writes the field directly and bypasses set_selection, so it neither changes the
    // label nor notifies the receiver.
    if (io.reading()) mSelection = sel;
}

// ---- saved option
String UISavedOption::key() const { return keyName.IsEmpty() ? String("SavedOption: ") + objectName() : keyName; }

void UISavedOption::OnEnable() {
    engine::GameObject* go = gameObject();
    if (!go) return;
    // Without a keyName the key is built from the object's name, so an object called "Music" uses
    // "SavedOption: Music". Objects of the same name then share one saved value.
    String saved = engine::PlayerPrefs::GetString(key());
    if (saved.IsEmpty()) return;
    if (UIPopupList* list = go->GetComponent<UIPopupList>()) {
        // Goes through the normal setter, so restoring a value that differs from the present one
        // also updates the label and notifies the list's receiver.
        list->set_selection(saved);
    } else if (UICheckbox* cb = go->GetComponent<UICheckbox>()) {
        // Must match the words written in OnDisable; a saved text other than "true" unchecks the
        // box.
        cb->set_isChecked(saved == String("true"));
    }
}

// Saving happens on disable, and the pop-up list is looked up before the checkbox, as in OnEnable,
// so both sides agree on whose value the key holds.
void UISavedOption::OnDisable() {
    engine::GameObject* go = gameObject();
    if (!go) return;
    if (UIPopupList* list = go->GetComponent<UIPopupList>())
        engine::PlayerPrefs::SetString(key(), list->selection());
    else if (UICheckbox* cb = go->GetComponent<UICheckbox>())
        engine::PlayerPrefs::SetString(key(), String(cb->isChecked() ? "true" : "false"));
}

void UISavedOption::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("keyName", keyName);
}

// ---- sound volume
bool UISoundVolume::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name.View() != u"OnSliderChange") return false;
    WidgetTools::soundVolume = Clamp01(static_cast<float>(detail::ArgNumber(arg, 1)));
    return true;
}

// ---- slider colours
void UISliderColors::Update() {
    engine::GameObject* go = gameObject();
    UISlider* slider = go ? go->GetComponent<UISlider>() : nullptr;
    if (!slider || !engine::Alive(sprite) || colors.empty()) return;
    // Spreads the slider over the gaps between colours. With three colours, 0.75 gives v = 1.5, so
    // i = 1 and f = 0.5: halfway between the second and third.
    float v = slider->sliderValue() * static_cast<float>(colors.size() - 1);
    size_t i = static_cast<size_t>(std::floor(v));
    // At the top of the slider there is no next colour to blend with. This also covers a list of
    // one, where colors[i + 1] would be out of range.
    if (i >= colors.size() - 1) {
        sprite->set_color(colors.back());
        return;
    }
    float f = v - static_cast<float>(i);
    engine::Color a = colors[i], b = colors[i + 1];
    sprite->set_color({a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f});
}

void UISliderColors::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("sprite", sprite);
    io.field("colors", colors);
}

// ---- panel alpha
void UIPanelAlpha::Update() {
    engine::GameObject* go = gameObject();
    // Written on each update, so an alpha set directly on the panel is soon replaced by this one.
    if (UIPanel* p = go ? go->GetComponent<UIPanel>() : nullptr) p->set_alpha(alpha);
}

void UIPanelAlpha::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("alpha", alpha);
}

// ---- dragging
bool UIDragObject::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name.View() != u"OnDrag") return false;
    engine::Transform* t = engine::Alive(target) ? target.Get() : transform();
    // A disabled component still reports the message as handled; it just does not move anything.
    if (!enabled() || !t) return true;
    engine::Vector3 world = detail::PixelsToWorld(detail::ArgVector2(arg));
    // Scale works per axis, so (1, 0, 0) limits the drag to horizontal movement.
    engine::Vector3 move{world.x * scale.x, world.y * scale.y, world.z * scale.z};
    if (std::isfinite(move.x) && std::isfinite(move.y) && std::isfinite(move.z)) t->Translate(move);
    WidgetTools::MarkParentAsChanged(t->gameObject());
    return true;
}

void UIDragObject::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("target", target);
    io.field("scale", scale);
}

void UIDraggableCamera::Press(bool pressed) { (void)pressed; }

void UIDraggableCamera::Drag(engine::Vector2 pixelDelta) {
    engine::Transform* t = transform();
    if (!t || !enabled()) return;
    engine::Vector3 world = detail::PixelsToWorld(pixelDelta);
    // The camera moves against the drag so that the content appears to follow the pointer.
    engine::Vector3 move{-world.x * scale.x, -world.y * scale.y, 0};
    if (std::isfinite(move.x) && std::isfinite(move.y)) t->Translate(move);
}

void UIDraggableCamera::Scroll(float delta) {
    // The wheel is treated as a vertical drag: a delta of 0.1 with a factor of 50 equals 5 pixels.
    // Passing through Drag means that scale and the enabled state apply here too, and a factor of
    // 0 switches scrolling off.
    if (scrollWheelFactor != 0 && std::isfinite(delta)) Drag({0, delta * scrollWheelFactor});
}

void UIDraggableCamera::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("rootForBounds", rootForBounds);
    io.field("scale", scale);
    io.field("scrollWheelFactor", scrollWheelFactor);
}

bool UIDragCamera::ReceiveMessage(const String& name, const gs::Value* arg) {
    // With no camera to forward to, even the names handled below are reported as not handled.
    if (!engine::Alive(draggableCamera)) return false;
    const std::u16string_view n = name.View();
    if (n == u"OnPress") draggableCamera->Press(detail::ArgBool(arg));
    else if (n == u"OnDrag") draggableCamera->Drag(detail::ArgVector2(arg));
    else if (n == u"OnScroll") draggableCamera->Scroll(static_cast<float>(detail::ArgNumber(arg)));
    else return false;
    return true;
}

void UIDragCamera::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("draggableCamera", draggableCamera);
}

// ---- centre on child
engine::GameObject* UICenterOnChild::centeredObject() const {
    auto r = mCentered.Lock();
    return engine::Alive(r) ? r.Get() : nullptr;
}

// Finds the active child nearest to the centre of the panel's clip area, remembers it, and starts
// a spring that moves the panel until that child is centred.
void UICenterOnChild::Recenter() {
    engine::GameObject* go = gameObject();
    UIDraggablePanel* drag = go ? go->GetComponentInParent<UIDraggablePanel>() : nullptr;
    UIPanel* panel = drag ? drag->panel() : nullptr;
    if (!drag || !panel) return;
    engine::Transform* pt = panel->transform();
    engine::Vector4 cr = panel->clipRange();
    engine::Vector3 centre{cr.x, cr.y, 0};
    engine::Transform* best = nullptr;
    float bestD = 0;
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* c = t->GetChild(i);
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        // Children are measured in the panel's space because clipRange is given there too.
        engine::Vector3 p = pt->InverseTransformPoint(c->position());
        float d = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
        // Squared distances are enough for comparing, and the strict test keeps the earlier child
        // on a tie.
        if (!best || d < bestD) best = c, bestD = d;
    }
    if (!best) return;
    mCentered = gs::WeakRef<engine::GameObject>(best->gameObject());
    engine::Vector3 p = pt->InverseTransformPoint(best->position());
    engine::Vector3 local = pt->localPosition();
    engine::Vector3 s = pt->localScale();
    // The offset is in panel space while localPosition is in the parent's, hence the factor s. A
    // child at x = 120 with the centre at 0 and scales of 1 moves the panel by -120. A drag scale
    // of 0 on an axis leaves that axis where it is.
    engine::Vector3 target{local.x + (centre.x - p.x) * s.x * drag->scale.x, local.y + (centre.y - p.y) * s.y * drag->scale.y, local.z};
    SpringPanel* sp = SpringPanel::Begin(pt->gameObject(), target, springStrength);
    // Replaces the spring's callback at each recentre, so set onFinished on this component and not
    // on the spring.
    if (sp) sp->onFinished = onFinished;
}

bool UICenterOnChild::ReceiveMessage(const String& name, const gs::Value* arg) {
    (void)arg;
    if (name.View() != u"OnDragFinished") return false;
    if (enabled()) Recenter();
    return true;
}

void UICenterOnChild::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("springStrength", springStrength);
}

// The callback can refer back to objects that hold this component. It is reported here and
// released in ClearRefs, and the two must cover the same fields.
void UICenterOnChild::Traverse(gs::RefVisitor& v) const {
    engine::Component::Traverse(v);
    v.Visit(onFinished);
}

void UICenterOnChild::ClearRefs() {
    onFinished = gs::Value();
    engine::Component::ClearRefs();
}

// ---- active animation
bool ActiveAnimation::isPlaying() const {
    if (!engine::Alive(mAnim)) return false;
    // With no clip name, any clip playing on the animation counts.
    return mClip.IsEmpty() ? mAnim->isPlaying() : mAnim->IsPlaying(mClip);
}

ActiveAnimation* ActiveAnimation::Play(engine::Animation* anim, const String& clipName, AnimationOrTween::Direction dir) {
    (void)dir;
    if (!engine::Alive(anim)) return nullptr;
    engine::GameObject* go = anim->gameObject();
    if (!go->activeInHierarchy()) WidgetTools::SetActive(go, true);
    // An existing component is reused, so a second Play on the same object replaces the clip being
    // watched.
    ActiveAnimation* aa = go->GetComponent<ActiveAnimation>();
    if (!aa) aa = go->AddComponent<ActiveAnimation>();
    if (!aa) return nullptr;
    aa->mAnim = gs::Ref<engine::Animation>(anim);
    aa->mClip = clipName;
    if (clipName.IsEmpty())
        anim->Play();
    else
        anim->Play(clipName);
    // The end is noticed only in a later Update, which gives the caller time to set eventReceiver
    // and callWhenFinished on the returned component.
    aa->mRunning = true;
    aa->set_enabled(true);
    return aa;
}

void ActiveAnimation::Update() {
    if (!mRunning || isPlaying()) return;
    // Cleared before the notification so that it fires once per Play, and so that a handler
    // calling Play again is not undone afterwards.
    mRunning = false;
    gs::Ref<ActiveAnimation> keep(this);
    if (engine::Alive(eventReceiver) && !callWhenFinished.IsEmpty())
        WidgetTools::NotifyFinished(eventReceiver.Get(), callWhenFinished, this);
}

void ActiveAnimation::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("eventReceiver", eventReceiver);
    io.field("callWhenFinished", callWhenFinished);
}

}  // namespace gs::widgets
