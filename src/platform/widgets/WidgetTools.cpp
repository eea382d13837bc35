/*
 * Helpers that act on the scene sit beside helpers that only compute. Those that run foreign
 * handlers hold references across the calls, since a handler may destroy the objects being worked
 * on. NotifyFinished picks the route for a by-name finish message, and InvokeDelegate keeps a
 * handler's exception from reaching the caller. The colour and number helpers settle odd input
 * with a fallback value instead of an error.
 */
#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/WidgetTools.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Delegate.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIWidget.h"
#include "platform/widgets/WidgetHost.h"

namespace gs::widgets {

using detail::Clamp01;

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit; callers test for the negative value.
int Hex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}


}  // namespace

float WidgetTools::soundVolume = 1;

// Expects eight characters from offset: a bracket, six hex digits and a bracket. [FF8000] gives
// red 1, green 128 / 255 = 0.502, blue 0 and alpha 1. On failure out is left untouched.
bool WidgetTools::ParseColorCode(const String& text, int32_t offset, engine::Color& out) {
    if (offset < 0 || offset + 8 > text.Length()) return false;
    const char16_t* p = text.Data() + offset;
    if (p[0] != u'[' || p[7] != u']') return false;
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = Hex(p[1 + i])) < 0) return false;
    out = {static_cast<float>(v[0] * 16 + v[1]) / 255.0f, static_cast<float>(v[2] * 16 + v[3]) / 255.0f,
           static_cast<float>(v[4] * 16 + v[5]) / 255.0f, 1};
    return true;
}

String WidgetTools::StripColorCodes(const String& text) {
    const int32_t n = text.Length();
    const char16_t* p = text.Data();
    std::u16string out;
    out.reserve(static_cast<size_t>(n));
    engine::Color unused;
    for (int32_t i = 0; i < n; ++i) {
        if (p[i] == u'[') {
            if (i + 2 < n && p[i + 1] == u'-' && p[i + 2] == u']') {
                // Skips two characters here and the third through the loop's own increment; the
                // colour code below likewise skips seven plus one. So a[FF0000]b[-] becomes ab.
                i += 2;
                continue;
            }
            if (ParseColorCode(text, i, unused)) {
                i += 7;
                continue;
            }
        }
        out.push_back(p[i]);
    }
    // Each removal shortens the text, so an equal length means that nothing was removed and the
    // original string can be returned.
    if (static_cast<int32_t>(out.size()) == n) return text;
    return String(std::u16string_view(out));
}

// Alpha is dropped and each channel is clamped and rounded: 0.5 * 255 = 127.5 becomes 128, written
// as 80. The result has no brackets, which is the form ParseColor reads.
String WidgetTools::EncodeColor(engine::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
    static const char* digits = "0123456789ABCDEF";
    char buf[7];
    int ch[3] = {byte(c.r), byte(c.g), byte(c.b)};
    for (int i = 0; i < 3; ++i) {
        buf[i * 2] = digits[(ch[i] >> 4) & 15];
        buf[i * 2 + 1] = digits[ch[i] & 15];
    }
    buf[6] = 0;
    return String(buf);
}

// Too short a text or a bad digit gives white, which a caller cannot tell from a real FFFFFF.
engine::Color WidgetTools::ParseColor(const String& text, int32_t offset) {
    if (offset < 0 || offset + 6 > text.Length()) return engine::Color::white();
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = Hex(text.Data()[offset + i])) < 0) return engine::Color::white();
    return {static_cast<float>(v[0] * 16 + v[1]) / 255.0f, static_cast<float>(v[2] * 16 + v[3]) / 255.0f,
            static_cast<float>(v[4] * 16 + v[5]) / 255.0f, 1};
}

void WidgetTools::SetActive(engine::GameObject* go, bool state) {
    if (!engine::Alive(go)) return;
    if (state) {
        // Parents first, so the object is really active afterwards. Held: an enable handler
        // may destroy part of the chain at once.
        std::vector<gs::Ref<engine::GameObject>> chain;
        for (engine::Transform* t = go->transform(); t; t = t->parent())
            if (engine::GameObject* g = t->gameObject()) chain.emplace_back(g);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (engine::Alive(*it) && !(*it)->activeSelf()) (*it)->SetActive(true);
        // The front of the chain is the object itself, because the walk started there. An enable
        // handler may have destroyed it, and then its children must not be searched.
        if (chain.empty() || !engine::Alive(chain.front())) return;
        for (UIWidget* w : go->GetComponentsInChildren<UIWidget>()) w->MarkAsChanged();
    } else {
        // Only this object is switched off; parents that an earlier activation switched on stay
        // active.
        go->SetActive(false);
    }
}

void WidgetTools::SetActiveChildren(engine::GameObject* go, bool state) {
    if (!engine::Alive(go)) return;
    // Listed first and held: a child's enable or disable handler may destroy the parent.
    std::vector<gs::Ref<engine::GameObject>> children;
    engine::Transform* t = go->transform();
    for (int i = 0; t && i < t->childCount(); ++i)
        if (engine::Transform* c = t->GetChild(i)) children.emplace_back(c->gameObject());
    // With state true this also activates the parent and everything above it, since SetActive
    // walks up from each child.
    for (const auto& c : children) SetActive(c.Get(), state);
}

engine::GameObject* WidgetTools::AddChild(engine::GameObject* parent) {
    gs::Ref<engine::GameObject> go = engine::GameObject::Create();
    if (engine::Alive(parent)) {
        go->transform()->SetParent(parent->transform(), false);
        go->set_layer(parent->layer());
    }
    return go.Get();
}

engine::GameObject* WidgetTools::AddChild(engine::GameObject* parent, engine::GameObject* prefab) {
    if (!engine::Alive(prefab)) return nullptr;
    // A missing or dead parent is passed on as null, and the clone then keeps its own layer.
    engine::GameObject* go = engine::Instantiate(prefab, engine::Alive(parent) ? parent->transform() : nullptr, false);
    if (go && engine::Alive(parent)) go->set_layer(parent->layer());
    return go;
}

String WidgetTools::GetHierarchy(const engine::GameObject* go) {
    if (!engine::Alive(go)) return String();
    std::vector<String> parts;
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (const engine::GameObject* g = t->gameObject()) parts.push_back(g->name());
    // The walk goes from the object up to its root, so the names are reversed to read like
    // Root/Panel/Button.
    std::reverse(parts.begin(), parts.end());
    return String::Join(String("/"), parts);
}

int32_t WidgetTools::CalculateNextDepth(engine::GameObject* go) {
    if (!engine::Alive(go)) return 0;
    // Starting at -1 makes an object without widgets answer 0. Depths 0 and 3 give 4, while
    // widgets with only negative depths also give 0.
    int32_t depth = -1;
    for (UIWidget* w : go->GetComponentsInChildren<UIWidget>(true)) depth = std::max(depth, w->depth());
    return depth + 1;
}

void WidgetTools::MarkParentAsChanged(engine::GameObject* go) {
    if (!engine::Alive(go)) return;
    for (UIWidget* w : go->GetComponentsInChildren<UIWidget>()) w->MarkAsChanged();
}

// Looks at the object's own components only, whereas MarkParentAsChanged also reaches widgets
// further down.
void WidgetTools::MarkChanged(engine::GameObject* go) {
    if (!engine::Alive(go)) return;
    for (const auto& c : go->components())
        if (auto* w = dynamic_cast<UIWidget*>(c.Get()); w && !w->IsDestroyed()) w->MarkAsChanged();
}

engine::AudioSource* WidgetTools::PlaySound(engine::AudioClip* clip, float volume, float pitch) {
    volume *= soundVolume;
    // The negated comparison refuses a NaN volume too. A request of 0.5 with soundVolume at 0.01
    // comes to 0.005 and counts as silent.
    if (!engine::Alive(clip) || !(volume > 0.01f)) return nullptr;
    engine::GameObject* host = nullptr;
    // The first interface camera that has an object hosts the sound, and the main camera is the
    // fallback.
    for (UICamera* cam : UICamera::list())
        if ((host = cam->gameObject())) break;
    if (!host)
        if (engine::Camera* main = engine::Camera::main()) host = main->gameObject();
    if (!host) return nullptr;
    engine::AudioSource* src = host->GetComponent<engine::AudioSource>();
    if (!src) src = host->AddComponent<engine::AudioSource>();
    if (!src) return nullptr;
    // The source is reused between calls, so the pitch is set each time; otherwise a sound would
    // inherit the pitch of the one before.
    src->set_pitch(pitch);
    src->PlayOneShot(clip, volume);
    return src;
}

void WidgetTools::Broadcast(const String& funcName, const gs::Value* arg) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    // An earlier handler may destroy an object later in the list, hence the check before each
    // send.
    for (engine::GameObject* go : e->AllSceneObjects(false))
        if (engine::Alive(go)) go->SendMessage(funcName, arg, engine::SendMessageOptions::DontRequireReceiver);
}

// The walk begins at child itself, so a transform counts as its own child.
bool WidgetTools::IsChild(const engine::Transform* parent, const engine::Transform* child) {
    if (!parent || !child) return false;
    for (const engine::Transform* t = child; t; t = t->parent())
        if (t == parent) return true;
    return false;
}

// Without a script behaviour the named function is sent straight to the receiver. With one, name
// and source travel in a list to CallWithList: on the receiver while it is active, otherwise on
// the hub, provided the behaviour accepts messages while inactive. If neither applies, the message
// is dropped.
void WidgetTools::NotifyFinished(engine::GameObject* receiver, const String& functionName, engine::Component* source) {
    if (!engine::Alive(receiver) || functionName.IsEmpty()) return;
    gs::Ref<engine::GameObject> keep(receiver);
    gs::Value who(static_cast<const gs::Object*>(source));
    engine::Component* dsb = WidgetHost::ScriptBehaviourOf(receiver);
    if (!dsb) {
        receiver->SendMessage(functionName, &who, engine::SendMessageOptions::DontRequireReceiver);
        return;
    }
    gs::Ref<gs::ListObject> list = gs::MakeList(gs::CoreTypes().Object);
    list->Add(gs::Value(functionName));
    list->Add(who);
    if (receiver->activeInHierarchy()) {
        gs::Value arg(static_cast<const gs::Object*>(list.Get()));
        receiver->SendMessage(String("CallWithList"), &arg, engine::SendMessageOptions::DontRequireReceiver);
        return;
    }
    engine::GameObject* hub = WidgetHost::HubObject();
    if (!hub || !WidgetHost::GetMessageWhileNotActive(dsb)) return;
    // The hub is not the target itself, so the behaviour goes along as a third item to say whom
    // the call is meant for.
    list->Add(gs::Value(static_cast<const gs::Object*>(dsb)));
    gs::Value arg(static_cast<const gs::Object*>(list.Get()));
    hub->SendMessage(String("CallWithList"), &arg, engine::SendMessageOptions::DontRequireReceiver);
}

void WidgetTools::InvokeDelegate(const gs::Value& d, std::initializer_list<gs::Value> args, const char* what) {
    auto* del = d.As<gs::Delegate>();
    if (!del) return;
    // The handler may overwrite the very field that d refers to, as UITweener::Restart does with
    // onFinished, so the delegate is held until the call returns.
    gs::Ref<gs::Delegate> keep(del);
    // A throwing handler is logged under the name in what, and the caller goes on;
    // UITweener::Finish can still notify its receiver and disable itself.
    try {
        del->Invoke(args);
    } catch (const std::exception& e) {
        log::Error(String::FromUtf8(std::string(what) + ": " + e.what()));
    } catch (...) {
        log::Error(String::FromUtf8(std::string(what) + ": unknown error"));
    }
}

// Subtracting the world point of pixel (0, 0) cancels the camera's position and leaves a pure
// offset.
engine::Vector3 detail::PixelsToWorld(engine::Vector2 px) {
    for (UICamera* cam : UICamera::list())
        if (engine::Camera* c = cam->cachedCamera())
            return c->ScreenToWorldPoint({px.x, px.y, 0}) - c->ScreenToWorldPoint({0, 0, 0});
    return {px.x, px.y, 0};
}

// ---- debug
bool WidgetDebug::debugRaycast = false;

std::vector<String>& WidgetDebug::lines() {
    static std::vector<String> l;
    return l;
}

void WidgetDebug::Log(const String& text) {
    auto& l = lines();
    // Keeps at most 64 lines by dropping the oldest before a new one is added.
    if (l.size() >= 64) l.erase(l.begin());
    l.push_back(text);
    log::Info(text);
}

void WidgetDebug::Clear() { lines().clear(); }

// ---- maths
float WidgetMath::Lerp(float from, float to, float factor) { return from * (1.0f - factor) + to * factor; }

// Here max is a count, not the last index: value 7 with max 5 gives 4.
int32_t WidgetMath::ClampIndex(int32_t val, int32_t max) { return val < 0 ? 0 : (val < max ? val : max - 1); }

int32_t WidgetMath::RepeatIndex(int32_t val, int32_t max) {
    if (max < 1) return 0;
    // The remainder keeps the sign of val, so a negative one is shifted up: -1 with max 5 gives 4.
    val %= max;
    return val < 0 ? val + max : val;
}

// Brings an angle into -180..180 with both ends allowed: 270 becomes -90 and -190 becomes 170.
// Non-finite input gives 0.
float WidgetMath::WrapAngle(float angle) {
    if (!std::isfinite(angle)) return 0;
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

float WidgetMath::Wrap01(float val) {
    if (!std::isfinite(val)) return 0;
    // Floor rounds downward, so negative values wrap upward: -0.25 gives 0.75, and exactly 1 gives
    // 0.
    return val - std::floor(val);
}

int32_t WidgetMath::HexToDecimal(char16_t ch) {
    int v = Hex(ch);
    return v < 0 ? 15 : v;
}

// Out-of-range numbers are clamped, so a negative gives 0 and anything above 15 gives F.
char16_t WidgetMath::DecimalToHexChar(int32_t num) {
    if (num > 15) return u'F';
    if (num < 10) return static_cast<char16_t>(u'0' + (num < 0 ? 0 : num));
    return static_cast<char16_t>(u'A' + num - 10);
}

String WidgetMath::DecimalToHex(int32_t num) {
    // The mask keeps 24 bits, so the text is exactly six digits and fits the buffer: -1 gives
    // FFFFFF.
    uint32_t v = static_cast<uint32_t>(num) & 0xFFFFFFu;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", v);
    return String(buf);
}

int32_t WidgetMath::ColorToInt(engine::Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    // Red takes the top byte and alpha the lowest. The packing is unsigned because red reaches the
    // sign bit; opaque white comes out as -1.
    uint32_t r = (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
    return static_cast<int32_t>(r);
}

engine::Color WidgetMath::IntToColor(int32_t val) {
    uint32_t v = static_cast<uint32_t>(val);
    float inv = 1.0f / 255.0f;
    return {((v >> 24) & 0xFF) * inv, ((v >> 16) & 0xFF) * inv, ((v >> 8) & 0xFF) * inv, (v & 0xFF) * inv};
}

String WidgetMath::IntToBinary(int32_t val, int32_t bits) {
    // A shift by 32 or more is undefined for a 32-bit value, hence the limit. Digits run from the
    // highest bit down, so 5 in 4 bits is 0101.
    bits = std::clamp(bits, 0, 32);
    std::string s;
    for (int i = bits - 1; i >= 0; --i) s.push_back((static_cast<uint32_t>(val) >> i) & 1 ? '1' : '0');
    return String(s.c_str());
}

engine::Rect WidgetMath::ConvertToTexCoords(engine::Rect rect, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return rect;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // Pixel rectangles count y from the top and texture coordinates from the bottom. In a 128 by
    // 128 texture, (0, 0, 64, 32) becomes (0, 0.75, 0.5, 0.25); ConvertToPixels turns it back.
    return {rect.x / w, 1.0f - (rect.y + rect.height) / h, rect.width / w, rect.height / h};
}

engine::Rect WidgetMath::ConvertToPixels(engine::Rect rect, int32_t width, int32_t height, bool round) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    engine::Rect r{rect.x * w, (1.0f - rect.y - rect.height) * h, rect.width * w, rect.height * h};
    return round ? MakePixelPerfect(r) : r;
}

engine::Rect WidgetMath::MakePixelPerfect(engine::Rect rect) {
    return {std::round(rect.x), std::round(rect.y), std::round(rect.width), std::round(rect.height)};
}

float WidgetMath::SpringLerp(float strength, float deltaTime) {
    // The negated comparisons also catch NaN, and the cap below treats a long pause as one second.
    if (!(deltaTime > 0) || !(strength > 0)) return 0;
    if (deltaTime > 1) deltaTime = 1;
    int ms = static_cast<int>(std::round(deltaTime * 1000.0f));
    // One lerp towards 1 per millisecond, in closed form.
    double step = std::min(1.0, 0.001 * static_cast<double>(strength));
    // Strength 10 over 0.1 seconds has a step of 0.01 and 100 milliseconds: 1 - 0.99^100 is about
    // 0.63. Times that round to 0 milliseconds give 0, and a strength of 1000 or more arrives
    // within one millisecond.
    return static_cast<float>(1.0 - std::pow(1.0 - step, ms));
}

float WidgetMath::SpringLerp(float from, float to, float strength, float deltaTime) {
    return Lerp(from, to, SpringLerp(strength, deltaTime));
}

engine::Vector3 WidgetMath::SpringLerp(engine::Vector3 from, engine::Vector3 to, float strength, float deltaTime) {
    float f = SpringLerp(strength, deltaTime);
    return from + (to - from) * f;
}

float WidgetMath::RotateTowards(float from, float to, float maxAngle) {
    // Wrapping the difference picks the shorter way round: from 350 to 10 is 20, not -340, so a
    // maxAngle of 5 gives 355. The result itself is not wrapped, and a maxAngle of 30 gives 370.
    float diff = WrapAngle(to - from);
    if (std::fabs(diff) > maxAngle) diff = maxAngle * (diff > 0 ? 1.0f : -1.0f);
    return from + diff;
}

}  // namespace gs::widgets
