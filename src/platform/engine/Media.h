#pragma once
// Components that keep and report state and play nothing: audio sources, particle systems,
// legacy animations (whose events fire on the game clock), cameras, renderers, colliders.
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"

namespace gs::engine {

class AudioSource final : public Component {
public:
    GS_HOST_OBJECT(AudioSource)
    const char* KindName() const noexcept override { return "AudioSource"; }
    AudioClip* clip() const noexcept { return Alive(clip_) ? clip_.Get() : nullptr; }
    void set_clip(AudioClip* c) { clip_ = gs::Ref<AudioClip>(c); }
    float volume() const noexcept { return volume_; }
    void set_volume(float v) noexcept { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    float pitch() const noexcept { return pitch_; }
    void set_pitch(float p) noexcept { pitch_ = p; }
    bool loop() const noexcept { return loop_; }
    void set_loop(bool v) noexcept { loop_ = v; }
    bool mute() const noexcept { return mute_; }
    void set_mute(bool v) noexcept { mute_ = v; }
    bool playOnAwake() const noexcept { return playOnAwake_; }
    void set_playOnAwake(bool v) noexcept { playOnAwake_ = v; }
    bool isPlaying() const noexcept { return playing_ && !paused_; }
    float time() const noexcept { return time_; }
    void set_time(float t) noexcept { time_ = t < 0 ? 0 : t; }

    void Play();
    void Stop();
    void Pause() { if (playing_) paused_ = true; }
    void UnPause() { paused_ = false; }
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    // What PlayOneShot played, oldest first (for inspection).
    const std::vector<gs::Ref<AudioClip>>& oneShots() const noexcept { return oneShots_; }
    int playCount() const noexcept { return playCount_; }

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Update() override;
    void Serialize(FieldIO& io) override;

private:
    gs::Ref<AudioClip> clip_;
    float volume_ = 1, pitch_ = 1, time_ = 0;
    bool loop_ = false, mute_ = false, playOnAwake_ = true, playing_ = false, paused_ = false;
    int playCount_ = 0;
    std::vector<gs::Ref<AudioClip>> oneShots_;
};

class ParticleSystem final : public Component {
public:
    GS_HOST_OBJECT(ParticleSystem)
    const char* KindName() const noexcept override { return "ParticleSystem"; }
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float simulationSpeed = 1;
    bool isPlaying() const noexcept { return playing_ && !paused_; }
    bool isPaused() const noexcept { return paused_; }
    bool isStopped() const noexcept { return !playing_; }
    bool IsAlive() const noexcept { return playing_; }
    float time() const noexcept { return time_; }
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);

    void OnEnable() override;
    void OnDisable() override { playing_ = false; }
    void Update() override;
    void Serialize(FieldIO& io) override;

private:
    template <class F> void Each(bool withChildren, F f);
    float time_ = 0;
    bool playing_ = false, paused_ = false;
};

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationEvent {
    float time = 0;
    String functionName;
    String stringParameter;
    float floatParameter = 0;
    int32_t intParameter = 0;
};

class AnimationClip final : public EngineObject {
public:
    GS_HOST_OBJECT(AnimationClip)
    AnimationClip(String name, float length, WrapMode wrap = WrapMode::Default);
    const char* KindName() const noexcept override { return "AnimationClip"; }
    float length() const noexcept { return length_; }
    WrapMode wrapMode() const noexcept { return wrap_; }
    void set_wrapMode(WrapMode w) noexcept { wrap_ = w; }
    void AddEvent(AnimationEvent e);
    const std::vector<AnimationEvent>& events() const noexcept { return events_; }

private:
    float length_;
    WrapMode wrap_;
    std::vector<AnimationEvent> events_;
};

struct AnimationState {
    gs::Ref<AnimationClip> clip;
    float time = 0;
    float speed = 1;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;
    float length() const { return clip ? clip->length() : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
};

// Legacy animation. Events of a clip are delivered by name to the object's components
// (as messages) when the clip's game-time playback reaches them; an event at the clip's
// length fires as the clip ends.
class Animation final : public Component {
public:
    GS_HOST_OBJECT(Animation)
    const char* KindName() const noexcept override { return "Animation"; }
    void AddClip(AnimationClip* clip, const String& name);
    AnimationClip* GetClip(const String& name) const;
    AnimationClip* clip() const;   // the default clip
    void set_clip(AnimationClip* c);
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    bool Play();   // the default clip
    bool Play(const String& name);
    void CrossFade(const String& name, float fadeLength = 0.3f) { (void)fadeLength; Play(name); }
    void Stop();
    void Stop(const String& name);
    bool IsPlaying(const String& name) const;
    bool isPlaying() const;
    AnimationState* operator[](const String& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // The clips' names in the component's order (as iterating the animation gives its states).
    std::vector<String> ClipNames() const {
        std::vector<String> names;
        names.reserve(states_.size());
        for (const auto& s : states_) names.push_back(s.first);
        return names;
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Serialize(FieldIO& io) override;

private:
    void Advance(AnimationState& st, const String& name, float dt);
    std::vector<std::pair<String, AnimationState>> states_;
    AnimationEvent lastEvent_;
    bool hasEvent_ = false;
    uint32_t version_ = 0;   // bumped by Play, Stop and AddClip (event receivers may call them)
    String defaultClip_;
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class RenderTexture;

class Camera final : public Component {
public:
    GS_HOST_OBJECT(Camera)
    const char* KindName() const noexcept override { return "Camera"; }
    bool orthographic = true;
    float orthographicSize = 1;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int32_t cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    Rect rect{0, 0, 1, 1};
    RenderTexture* targetTexture() const;
    void set_targetTexture(RenderTexture* rt);
    float aspect() const;
    int renderCount() const noexcept { return renders_; }
    void Render() { ++renders_; }

    // Orthographic mapping between screen pixels and world units.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // The first enabled camera tagged "MainCamera"; every enabled camera by depth.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    void Serialize(FieldIO& io) override;

private:
    gs::Ref<RenderTexture> target_;
    int renders_ = 0;
};

class Renderer final : public Component {
public:
    GS_HOST_OBJECT(Renderer)
    const char* KindName() const noexcept override { return "Renderer"; }
    Material* sharedMaterial() const { return materials_.empty() || !Alive(materials_[0]) ? nullptr : materials_[0].Get(); }
    void set_sharedMaterial(Material* m);
    // A copy of the shared material made on first use, as the platform does.
    Material* material();
    void set_material(Material* m) { set_sharedMaterial(m); }
    int32_t sortingOrder = 0;
    String sortingLayerName = String("Default");
    int32_t renderQueue = -1;
    bool isVisible() const { return isActiveAndEnabled(); }
    void Serialize(FieldIO& io) override;

private:
    std::vector<gs::Ref<Material>> materials_;
    bool instanced_ = false;
};

// Colliders keep their enabled flag and shape.
class BoxCollider final : public Component {
public:
    GS_HOST_OBJECT(BoxCollider)
    const char* KindName() const noexcept override { return "BoxCollider"; }
    Vector3 center, size{1, 1, 1};
    bool isTrigger = false;
    void Serialize(FieldIO& io) override;
};

class Collider2D final : public Component {
public:
    GS_HOST_OBJECT(Collider2D)
    const char* KindName() const noexcept override { return "Collider2D"; }
    Vector2 offset, size{1, 1};
    float radius = 0.5f;
    bool isTrigger = false;
    void Serialize(FieldIO& io) override;
};

}  // namespace gs::engine
