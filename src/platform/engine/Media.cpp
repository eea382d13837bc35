// State-keeping media components and the registration of the engine's component types.
#include "platform/engine/Media.h"

#include <algorithm>
#include <mutex>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Value.h"

namespace gs::engine {

// ---------------------------------------------------------------- audio

void AudioSource::Play() {
    // Calling this while the source already plays or is paused restarts it from 0 and counts as
    // another play.
    playing_ = true;
    paused_ = false;
    time_ = 0;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    (void)volumeScale;
    // One-shots are only recorded: the source's own playing state, time and play count stay as
    // they are.
    if (!Alive(clip)) return;
    oneShots_.emplace_back(clip);
    // Keeps the latest 64 entries; the 65th pushes out the oldest, so the list can't grow without
    // end.
    if (oneShots_.size() > 64) oneShots_.erase(oneShots_.begin());
}

void AudioSource::OnEnable() {
    // Without a clip no play is started, so playCount_ doesn't rise either.
    if (playOnAwake_ && clip()) Play();
}

void AudioSource::Update() {
    if (!playing_ || paused_) return;
    // Audio runs on real time, whatever the time scale.
    time_ += static_cast<float>(Engine::Get().unscaledDeltaTime()) * std::max(0.0f, pitch_);
    AudioClip* c = clip();
    float len = c ? c->length() : 0;
    // Covers a missing clip and a zero length, and keeps fmod below from dividing by 0. A looping
    // source stays in the playing state; another one stops at its first update.
    if (len <= 0) {
        if (!loop_) Stop();
        return;
    }
    if (time_ >= len) {
        // The remainder is kept so that loops don't drift: with a length of 2, a time of 2.3
        // becomes 0.3.
        if (loop_) time_ = std::fmod(time_, len);
        else Stop();
    }
}

void AudioSource::Serialize(FieldIO& io) {
    // Only the settings are stored. Playing state, time, play count and one-shots are not.
    Component::Serialize(io);
    io.field("clip", clip_);
    io.field("volume", volume_);
    io.field("pitch", pitch_);
    io.field("loop", loop_);
    io.field("mute", mute_);
    io.field("playOnAwake", playOnAwake_);
}

// ---------------------------------------------------------------- particles

template <class F>
void ParticleSystem::Each(bool withChildren, F f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    // f isn't called on this system separately here, so this branch relies on the search returning
    // it along with the children.
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        // A paused system still has playing_ set, so Play resumes it where it was; a stopped one
        // starts from 0.
        if (!p.playing_) p.time_ = 0;
        p.playing_ = true;
        p.paused_ = false;
    });
}
void ParticleSystem::Stop(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        p.time_ = 0;
    });
}
void ParticleSystem::Pause(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        // Pausing a stopped system does nothing, so a later Play starts it normally.
        if (p.playing_) p.paused_ = true;
    });
}
void ParticleSystem::Clear(bool withChildren) {
    // Rewinds only; a playing system goes on playing from 0.
    Each(withChildren, [](ParticleSystem& p) { p.time_ = 0; });
}

void ParticleSystem::OnEnable() {
    // Children are left out because each system decides by its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    if (!playing_ || paused_) return;
    time_ += static_cast<float>(Engine::Get().deltaTime()) * simulationSpeed;
    // The delay counts as part of the running time: a startDelay of 1 and a duration of 5 end at
    // time 6, which takes 3 seconds at simulationSpeed 2.
    if (!loop && time_ >= startDelay + duration) {
        playing_ = false;
        time_ = 0;
    }
}

void ParticleSystem::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("duration", duration);
    io.field("loop", loop);
    io.field("playOnAwake", playOnAwake);
    io.field("startDelay", startDelay);
    io.field("simulationSpeed", simulationSpeed);
}

// ---------------------------------------------------------------- animation

AnimationClip::AnimationClip(String name, float length, WrapMode wrap) : length_(std::max(0.0f, length)), wrap_(wrap) {
    set_name(std::move(name));
}

// Keeps the events ordered by time, which is the order Advance fires them in. The stable sort lets
// events with equal times fire in the order they were added.
void AnimationClip::AddEvent(AnimationEvent e) {
    events_.push_back(std::move(e));
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void Animation::AddClip(AnimationClip* c, const String& name) {
    if (!Alive(c)) return;
    // version_ tells Update that the states changed while it was advancing a copy, so it must rise
    // on replacement as well as on a new entry.
    ++version_;
    for (auto& [n, st] : states_)
        if (n == name) {
            // Replacing a clip keeps the state's time, enabled flag and wrap mode; only a new
            // entry takes the wrap mode of its clip.
            st.clip = gs::Ref<AnimationClip>(c);
            return;
        }
    AnimationState st;
    st.clip = gs::Ref<AnimationClip>(c);
    st.wrapMode = c->wrapMode();
    states_.emplace_back(name, std::move(st));
    if (defaultClip_.IsEmpty()) defaultClip_ = name;
}

// Returns null both for an unknown name and for a clip that has been destroyed.
AnimationClip* Animation::GetClip(const String& name) const {
    for (auto& [n, st] : states_)
        if (n == name) return Alive(st.clip) ? st.clip.Get() : nullptr;
    return nullptr;
}

AnimationClip* Animation::clip() const { return GetClip(defaultClip_); }

void Animation::set_clip(AnimationClip* c) {
    if (!Alive(c)) {
        // Only the default name is dropped. The states stay, and one that is playing goes on.
        defaultClip_ = String();
        return;
    }
    AddClip(c, c->name());
    defaultClip_ = c->name();
}

bool Animation::Play() { return Play(defaultClip_); }

bool Animation::Play(const String& name) {
    AnimationState* target = (*this)[name];
    // Fails before anything is changed, so an unknown name leaves the current animation running.
    if (!target || !Alive(target->clip)) return false;
    ++version_;
    for (auto& [n, st] : states_) st.enabled = false;   // Play stops the others of the layer
    target->enabled = true;
    target->time = 0;
    return true;
}

void Animation::Stop() {
    ++version_;
    for (auto& [n, st] : states_) {
        st.enabled = false;
        st.time = 0;
    }
}

void Animation::Stop(const String& name) {
    if (AnimationState* st = (*this)[name]) {
        ++version_;
        st->enabled = false;
        st->time = 0;
    }
}

bool Animation::IsPlaying(const String& name) const {
    for (auto& [n, st] : states_)
        if (n == name) return st.enabled;
    return false;
}

bool Animation::isPlaying() const {
    for (auto& [n, st] : states_)
        if (st.enabled) return true;
    return false;
}

// The pointer leads into states_, so don't hold it across AddClip, which may add an entry to that
// container.
AnimationState* Animation::operator[](const String& name) {
    for (auto& [n, st] : states_)
        if (n == name) return &st;
    return nullptr;
}

void Animation::OnEnable() {
    // The isPlaying test keeps an animation that was already started from being rewound to the
    // default clip.
    if (playAutomatically && !isPlaying()) Play();
}

// Stop also rewinds, so enabling the component again doesn't continue from the old position.
void Animation::OnDisable() { Stop(); }

void Animation::Advance(AnimationState& st, const String& name, float dt) {
    (void)name;
    if (!Alive(st.clip)) {
        st.enabled = false;
        return;
    }
    float len = st.clip->length();
    // The state's mode wins, then the component's, then the clip's. AddClip copies the clip's mode
    // into a new state, so the component's mode counts only where the state holds Default.
    WrapMode wrap = st.wrapMode == WrapMode::Default ? (wrapMode == WrapMode::Default ? st.clip->wrapMode() : wrapMode)
                                                     : st.wrapMode;
    float from = st.time;
    float to = from + dt * st.speed;
    gs::Ref<AnimationClip> clip = st.clip;   // events may change the states
    auto fire = [&](float a, float b, bool includeStart) {
        for (const AnimationEvent& e : clip->events()) {
            // The start is normally excluded so that an event on a frame border fires once: at 0.1
            // it falls in the step 0 to 0.1 but not in 0.1 to 0.2.
            bool hit = includeStart ? (e.time >= a && e.time <= b) : (e.time > a && e.time <= b);
            if (!hit || !gameObject()) continue;
            GameObject* go = gameObject();
            gs::Ref<GameObject> guard(go);
            bool handled = false;
            gs::Value arg(e.stringParameter);
            // Only the string reaches the receiver, and an empty one is sent as no argument. The
            // float and int parameters are kept in lastEvent_.
            const gs::Value* argp = e.stringParameter.IsEmpty() ? nullptr : &arg;
            // Iterates over a copy because a receiver may add or remove components. The references
            // keep the entries alive, and those destroyed meanwhile are skipped.
            for (auto& c : std::vector<gs::Ref<Component>>(go->components())) {
                if (c->IsDestroyed()) continue;
                try {
                    // ReceiveMessage stands first so that it runs for each live component; with
                    // handled in front, the first success would short-circuit the rest.
                    handled = c->ReceiveMessage(e.functionName, argp) || handled;
                } catch (const std::exception& ex) {
                    // A receiver that throws still counts as one, so the missing-receiver error
                    // isn't logged on top.
                    handled = true;
                    log::Error(String::FromUtf8("AnimationEvent " + U8(e.functionName) + " on " + U8(objectName()) +
                                                ": " + ex.what()));
                }
            }
            if (!handled)
                log::Error(String::FromUtf8("'" + U8(objectName()) + "' AnimationEvent '" + U8(e.functionName) +
                                            "' has no receiver! Are you missing a component?"));
            // Recorded even when no component handled the event.
            lastEvent_ = e;
            hasEvent_ = true;
        }
    };
    // Play sets the time to 0, so a step starting there also includes events placed exactly at 0.
    bool first = from == 0;
    // Handled apart because fmod by a length of 0 would give NaN. Only events at time 0 can fire
    // here.
    if (len <= 0) {
        fire(0, 0, true);
        if (wrap != WrapMode::ClampForever) st.enabled = false;
        return;
    }
    if (to < len) {
        fire(from, to, first);
        st.time = to;
        return;
    }
    // First finishes the stretch up to the end. When looping with length 1 and a step from 0.9 to
    // 1.2, this fires events after 0.9 up to 1, then the time becomes 0.2 and events from 0 to 0.2
    // fire.
    fire(from, len, first);
    if (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) {
        st.time = std::fmod(to, len);
        fire(0, st.time, true);
    } else if (wrap == WrapMode::ClampForever) {
        // The state stays enabled at the end. The next step runs from len to len, an empty range,
        // so the last events don't fire again.
        st.time = len;
    } else {
        st.enabled = false;
        st.time = 0;
    }
}

void Animation::Update() {
    float dt = static_cast<float>(Engine::Get().deltaTime());
    // With time standing still, a state at 0 would otherwise fire its events at 0 again on each
    // update.
    if (dt <= 0) return;
    // Keeps this object in memory if a receiver drops the last other reference to it; IsDestroyed
    // is read after Advance.
    gs::Ref<Animation> guard(this);
    // An index with the size read afresh each time, because receivers may add states during the
    // loop.
    for (size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].second.enabled) continue;
        // Advance a copy: event receivers may add clips or play and stop this animation.
        String name = states_[i].first;
        AnimationState st = states_[i].second;
        uint32_t before = version_;
        Advance(st, name, dt);
        if (IsDestroyed()) return;
        // If a receiver changed the states, its change wins and the copy is dropped. Were a
        // receiver to play clip b during clip a, writing the copy back would enable a again.
        if (version_ == before && i < states_.size() && states_[i].first == name) states_[i].second = st;
    }
}

void Animation::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("playAutomatically", playAutomatically);
    io.field("wrapMode", wrapMode);
    Json clips = Json::array();
    if (!io.reading()) {
        for (auto& [n, st] : states_) {
            // Destroyed clips are left out, since their length and events could no longer be read.
            if (!Alive(st.clip)) continue;
            Json c = {{"name", n.ToUtf8()}, {"length", st.clip->length()}, {"wrapMode", static_cast<int>(st.clip->wrapMode())}};
            Json ev = Json::array();
            for (const auto& e : st.clip->events())
                ev.push_back({{"time", e.time}, {"function", e.functionName.ToUtf8()},
                              {"string", e.stringParameter.ToUtf8()}, {"float", e.floatParameter}, {"int", e.intParameter}});
            c["events"] = ev;
            clips.push_back(c);
        }
    }
    io.field("clips", clips);
    // Read into a copy, because the name can be checked only once the clips below have been added.
    String def = defaultClip_;
    io.field("clip", def);
    if (!io.reading()) return;
    if (!clips.is_array()) return;
    for (const Json& c : clips) {
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) continue;
        String name = String::FromUtf8(c["name"].get<std::string>());
        float len = c.contains("length") && c["length"].is_number() ? c["length"].get<float>() : 0;
        WrapMode wm = WrapMode::Default;
        // Accepts the number written above or one of four lower-case words; an unknown word means
        // Default.
        if (auto w = c.find("wrapMode"); w != c.end()) {
            if (w->is_number_integer()) wm = static_cast<WrapMode>(w->get<int>());
            else if (w->is_string()) {
                std::string s = w->get<std::string>();
                wm = s == "loop" ? WrapMode::Loop : s == "once" ? WrapMode::Once : s == "pingpong" ? WrapMode::PingPong
                     : s == "clampforever" ? WrapMode::ClampForever : WrapMode::Default;
            }
        }
        gs::Ref<AnimationClip> clip(new AnimationClip(name, len, wm));
        if (auto ev = c.find("events"); ev != c.end() && ev->is_array())
            for (const Json& e : *ev) {
                if (!e.is_object()) continue;
                AnimationEvent a;
                a.time = e.value("time", 0.0f);
                a.functionName = String::FromUtf8(e.value("function", std::string()));
                a.stringParameter = String::FromUtf8(e.value("string", std::string()));
                a.floatParameter = e.value("float", 0.0f);
                a.intParameter = e.value("int", 0);
                clip->AddEvent(std::move(a));
            }
        // Adds to the states already present: a clip of the same name is replaced, others stay.
        AddClip(clip.Get(), name);
    }
    // A name without a living clip is ignored, which leaves the earlier default or the first clip
    // added.
    if (!def.IsEmpty() && GetClip(def)) defaultClip_ = def;
}

// ---------------------------------------------------------------- camera

RenderTexture* Camera::targetTexture() const { return Alive(target_) ? target_.Get() : nullptr; }
void Camera::set_targetTexture(RenderTexture* rt) { target_ = gs::Ref<RenderTexture>(rt); }

float Camera::aspect() const {
    Platform& p = Engine::Get().platform();
    // Uses the camera's share of the screen: 1920 by 1080 gives about 1.78 for a full rect and
    // 0.89 for one of half width.
    float w = static_cast<float>(p.screenWidth()) * rect.width;
    float h = static_cast<float>(p.screenHeight()) * rect.height;
    return h > 0 ? w / h : 1;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Platform& p = Engine::Get().platform();
    float h = static_cast<float>(p.screenHeight());
    float w = static_cast<float>(p.screenWidth());
    Transform* t = transform();
    Vector3 local = t ? t->InverseTransformPoint(world) : world;
    // orthographicSize is half the visible height, so 5 on a screen 1080 high gives 10 / 1080
    // units per pixel, and a point 5 units above the centre lands at y = 1080. The same scale
    // serves x, which keeps pixels square. The fallback of 1 avoids dividing by 0.
    float unitsPerPixel = orthographicSize > 0 && h > 0 ? 2 * orthographicSize / h : 1;
    return {w / 2 + local.x / unitsPerPixel, h / 2 + local.y / unitsPerPixel, local.z};
}

// Reverses WorldToScreenPoint and must keep the same scale and centre. z is the depth in the
// camera's space and passes through unscaled.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Platform& p = Engine::Get().platform();
    float h = static_cast<float>(p.screenHeight());
    float w = static_cast<float>(p.screenWidth());
    float unitsPerPixel = orthographicSize > 0 && h > 0 ? 2 * orthographicSize / h : 1;
    Vector3 local{(screen.x - w / 2) * unitsPerPixel, (screen.y - h / 2) * unitsPerPixel, screen.z};
    Transform* t = transform();
    return t ? t->TransformPoint(local) : local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Platform& p = Engine::Get().platform();
    float w = static_cast<float>(p.screenWidth()), h = static_cast<float>(p.screenHeight());
    // Divides by the whole screen, not by rect, and gives 0 on an axis without size.
    return {w > 0 ? screen.x / w : 0, h > 0 ? screen.y / h : 0, screen.z};
}

// Goes through pixels so that the scale lives in one place: (0.5, 0.5) becomes the screen centre,
// which is local (0, 0).
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Platform& p = Engine::Get().platform();
    return ScreenToWorldPoint({v.x * static_cast<float>(p.screenWidth()), v.y * static_cast<float>(p.screenHeight()), v.z});
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (Engine* e = Engine::Current())
        for (GameObject* g : e->AllSceneObjects(false))
            for (Camera* c : g->GetComponents<Camera>())
                if (c->enabled()) out.push_back(c);
    // Lowest depth first; cameras of equal depth keep the order of the scene walk.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

// With several enabled cameras under the tag, the one with the lowest depth is returned.
Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject()->CompareTag(String("MainCamera"))) return c;
    return nullptr;
}

void Camera::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("orthographic", orthographic);
    io.field("orthographicSize", orthographicSize);
    io.field("fieldOfView", fieldOfView);
    io.field("nearClipPlane", nearClipPlane);
    io.field("farClipPlane", farClipPlane);
    io.field("depth", depth);
    io.field("cullingMask", cullingMask);
    io.field("clearFlags", clearFlags);
    io.field("backgroundColor", backgroundColor);
    io.field("rect", rect);
    io.field("targetTexture", target_);
}

// ---------------------------------------------------------------- renderer, colliders

void Renderer::set_sharedMaterial(Material* m) {
    // Replaces the whole list, so at most one material remains, and none for null. Clearing
    // instanced_ makes the next material() call copy the new one.
    materials_.clear();
    if (m) materials_.emplace_back(m);
    instanced_ = false;
}

Material* Renderer::material() {
    Material* shared = sharedMaterial();
    if (!shared) return nullptr;
    // The first call swaps in a private copy, so changes made through it don't reach other users
    // of the shared material. Later calls return that same copy.
    if (!instanced_) {
        gs::Ref<Material> copy(new Material(*shared));
        std::u16string n(shared->name().View());
        n += u" (Instance)";
        copy->set_name(String(n));
        materials_[0] = copy;
        instanced_ = true;
    }
    return materials_[0].Get();
}

void Renderer::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("materials", materials_);
    io.field("sortingOrder", sortingOrder);
    io.field("sortingLayerName", sortingLayerName);
    io.field("renderQueue", renderQueue);
}

void BoxCollider::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("center", center);
    io.field("size", size);
    io.field("isTrigger", isTrigger);
}

void Collider2D::Serialize(FieldIO& io) {
    Component::Serialize(io);
    // One class serves circle, box and the other 2D shapes, so size and radius are both stored
    // whatever the shape.
    io.field("offset", offset);
    io.field("size", size);
    io.field("radius", radius);
    io.field("isTrigger", isTrigger);
}

// ---------------------------------------------------------------- registry

void RegisterBuiltinComponents() {
    // Lets this be called repeatedly and from several threads: the names are registered once, and
    // other callers wait until that is done.
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* n : {"CircleCollider2D", "EdgeCollider2D", "CapsuleCollider2D", "PolygonCollider2D",
                              "BoxCollider2D"})
            ComponentRegistry::Register<Collider2D>(String(n));
        // Several names lead to one class here, so components made under them differ by name and
        // not by behaviour.
        for (const char* n : {"MeshRenderer", "SpriteRenderer", "ParticleSystemRenderer", "Renderer"})
            ComponentRegistry::Register<Renderer>(String(n));
        ComponentRegistry::Register<AudioSource>(String("AudioSource"));
        ComponentRegistry::Register<ParticleSystem>(String("ParticleSystem"));
        ComponentRegistry::Register<Animation>(String("Animation"));
        ComponentRegistry::Register<Camera>(String("Camera"));
        ComponentRegistry::Register<BoxCollider>(String("BoxCollider"));
    });
}

}  // namespace gs::engine
