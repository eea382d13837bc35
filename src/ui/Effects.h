#pragma once
// Sound and visual effect components: music cross-fades, animation-event sounds, effect
// loading, real-time legacy animation and particles, a parabola mover and the
// render-texture stages models are shown on inside the interface. They keep state and
// play nothing (the engine draws and sounds nothing).
#include <map>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Media.h"

namespace gs {

class MusicControl final : public engine::Component {
public:
    GS_HOST_OBJECT(MusicControl)
    const char* KindName() const noexcept override { return "MusicControl"; }

    gs::Ref<engine::AudioSource> musicSource;
    gs::Ref<engine::AudioClip> normalBGM, battleBGM, loginBGM, winBGM, loseBGM, choubaobaoBGM;
    bool isFading = false;
    gs::Ref<engine::AudioClip> track0, track1, track2;
    float MAX_MUSIC_VOLUMN = 1;
    float track1Volumn = 1;
    float track2Volumn = 0;
    bool track2Playing = false;

    // The live controller (the hub's gMusicControl).
    static gs::WeakRef<MusicControl> gMusicControl;

    void Start() override;
    void Update() override;
    void PlayNormalBGM() { Switch(normalBGM, true); }
    void PlayBattleBGM() { Switch(battleBGM, true); }
    void PlayWinBGM() { Switch(winBGM, false); }
    void PlayLoseBGM() { Switch(loseBGM, false); }
    void PlayChouBaoBaoBGM() { Switch(choubaobaoBGM, true); }
    void startFade();
    void Serialize(engine::FieldIO& io) override;

private:
    void Switch(const gs::Ref<engine::AudioClip>& clip, bool loop);
};

// Plays sounds named by animation events on sources of its own object.
class playAnimSE final : public engine::Component {
public:
    GS_HOST_OBJECT(playAnimSE)
    const char* KindName() const noexcept override { return "playAnimSE"; }
    std::map<String, gs::Ref<engine::AudioSource>> audios;
    void play(const String& soundName);
    void OnDisable() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
};

// Loads an effect under its own object when enabled.
class LoadEffect final : public engine::Component {
public:
    GS_HOST_OBJECT(LoadEffect)
    const char* KindName() const noexcept override { return "LoadEffect"; }
    String effectName;
    engine::Vector3 effectPos;
    float effectScale = 1;
    float effectDestroyTime = 0;
    bool effectFlip = false;
    bool effectDestroyAfterDisable = false;
    gs::Ref<engine::GameObject> goEffect;

    void OnEnable() override;
    void OnDisable() override;
    void ChangeEffectScale(engine::Vector3 scale);
    void Serialize(engine::FieldIO& io) override;
};

// Plays a legacy animation clip on real time, so a paused game keeps it moving.
class AnimationIgronTime final : public engine::Component {
public:
    GS_HOST_OBJECT(AnimationIgronTime)
    const char* KindName() const noexcept override { return "AnimationIgronTime"; }
    String clipName;
    void Start() override;
    engine::Routine PlayIgronAnimation(engine::Animation* animation, String clipName, bool useTimeScale);
    void Serialize(engine::FieldIO& io) override;
};

// A stage on which a model is shown inside the interface; 24 numbered stages and one for
// particles.
class RenderTextureRoot final : public engine::Component {
public:
    GS_HOST_OBJECT(RenderTextureRoot)
    const char* KindName() const noexcept override { return "RenderTextureRoot"; }
    gs::Ref<engine::GameObject> go;
    gs::Ref<engine::Transform> mParent;
    int32_t mIndex = 0;

    static std::map<int32_t, int32_t> alls;
    static constexpr int32_t maxCount = 24;
    static bool showingParticle;

    static int32_t NewInstance(engine::Transform* parent, engine::GameObject* obj);
    static int32_t NewInstanceParticle(engine::Transform* parent, engine::GameObject* obj);
    static int32_t GetFreeIndex();
    static void Reset();
    void SetData(engine::Transform* parent, int32_t index);
    void LateUpdate() override;
    void Serialize(engine::FieldIO& io) override;
};

class ParabolaScript final : public engine::Component {
public:
    GS_HOST_OBJECT(ParabolaScript)
    const char* KindName() const noexcept override { return "ParabolaScript"; }
    float g = -98;
    engine::Vector3 speed{0, 100, 0};
    float duration = 1;
    float timeScale = 1;
    float mDeltaTime = 0;
    engine::Vector3 mStartPosition;
    void Awake() override;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;
};

// Feeds the particle shader its root position in view space and its world scale.
class ParticleScaler final : public engine::Component {
public:
    GS_HOST_OBJECT(ParticleScaler)
    const char* KindName() const noexcept override { return "ParticleScaler"; }
    // Just before the renderer draws for a camera (the headless engine never draws).
    void OnWillRenderObject();
};

class ParticleSystemIgnoreTime final : public engine::Component {
public:
    GS_HOST_OBJECT(ParticleSystemIgnoreTime)
    const char* KindName() const noexcept override { return "ParticleSystemIgnoreTime"; }
    gs::Ref<engine::ParticleSystem> mParticle;
    float mLastTime = 0;
    float advanced = 0;   // real seconds the system was moved on
    void Awake() override;
    void Update() override;
};

class ParticleSystemScale final : public engine::Component {
public:
    GS_HOST_OBJECT(ParticleSystemScale)
    const char* KindName() const noexcept override { return "ParticleSystemScale"; }
    float scaleSize = -1;
    float scaleSpeed = -1;
    bool includeInactive = true;
    void Start() override;
    void Serialize(engine::FieldIO& io) override;
};

}  // namespace gs
