/*
 * Steps small effect components through their engine callbacks, each keeping its progress in its
 * own members. Start, Awake or OnEnable takes the starting state, then Update, LateUpdate or a
 * routine moves it on. Animation sounds take mute state and volume from the hub. Render stages
 * also share static bookkeeping: alls holds the taken numbers and showingParticle the single
 * particle stage, so whatever ends a stage has to release its entry there.
 */
#include "ui/Effects.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/Main.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Value.h"
#include "ui/AnimationPerfabScript.h"
#include "ui/HubLink.h"
#include "ui/ResourceManager.h"

namespace gs {

using namespace engine;

// ---- MusicControl

gs::WeakRef<MusicControl> MusicControl::gMusicControl;

// Publishes this controller through both weak references, so the one started last is the one
// others reach. The login clip is set but not played here, and the member's reference to it is
// dropped afterwards; track0 begins as normalBGM.
void MusicControl::Start() {
    gMusicControl = gs::WeakRef<MusicControl>(this);
    Main::gMusicControl = gs::WeakRef<Component>(this);
    if (Alive(musicSource)) {
        musicSource->set_clip(loginBGM.Get());
        musicSource->set_volume(MAX_MUSIC_VOLUMN);
    }
    loginBGM = nullptr;
    track0 = normalBGM;
    track1 = nullptr;
    track2 = nullptr;
}

// Asking for the clip the source already holds does nothing, so repeated calls do not restart a
// tune. The new clip waits in track2 until Update has faded the old one out; the loop flag is
// applied at once.
void MusicControl::Switch(const gs::Ref<AudioClip>& clip, bool loop) {
    if (!Alive(musicSource)) return;
    if (musicSource->clip() == clip.Get()) return;
    track1 = track0;
    track2 = clip;
    musicSource->set_loop(loop);
    startFade();
}

void MusicControl::startFade() {
    isFading = true;
    track2Playing = false;
    track1Volumn = MAX_MUSIC_VOLUMN;
    track2Volumn = 0;
}

void MusicControl::Update() {
    if (!isFading || !Alive(musicSource)) return;
    // The fade has two halves on one source: down to 0.1, swap the clip, then up to the maximum.
    // With a maximum of 1 the step is twice the frame time, so going from 1 to 0.1 takes about
    // 0.45 s and from 0 to 1 about 0.5 s.
    const float step = MAX_MUSIC_VOLUMN * Time::deltaTime() * 2;
    if (track1Volumn > 0.1f) {
        track1Volumn -= step;
        musicSource->set_volume(std::max(0.0f, track1Volumn));
        return;
    }
    if (!track2Playing) {
        musicSource->set_clip(track2.Get());
        musicSource->Play();
        track0 = track2;
        track2Playing = true;
    }
    if (track2Volumn < MAX_MUSIC_VOLUMN) {
        track2Volumn += step;
        musicSource->set_volume(std::min(MAX_MUSIC_VOLUMN, track2Volumn));
    }
    if (track2Volumn >= MAX_MUSIC_VOLUMN) isFading = false;
}

void MusicControl::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("musicSource", musicSource);
    io.field("normalBGM", normalBGM);
    io.field("battleBGM", battleBGM);
    io.field("loginBGM", loginBGM);
    io.field("winBGM", winBGM);
    io.field("loseBGM", loseBGM);
    io.field("choubaobaoBGM", choubaobaoBGM);
    io.field("MAX_MUSIC_VOLUMN", MAX_MUSIC_VOLUMN);
}

// ---- playAnimSE

void playAnimSE::play(const String& soundName) {
    if (!gameObject()) return;
    // The first use of a name makes its entry and src refers to it, so the source created below is
    // cached there. A source destroyed elsewhere fails Alive and is replaced.
    gs::Ref<AudioSource>& src = audios[soundName];
    if (!Alive(src)) {
        src = gs::Ref<AudioSource>(gameObject()->AddComponent<AudioSource>());
        if (!src) return;
        src->set_clip(Resources::Load<AudioClip>(String("audio/") + soundName));
        src->set_playOnAwake(false);
    }
    // Copied on every call, so a cached source follows later changes of the hub's mute and volume.
    if (AudioSource* hub = ui::FirstSoundSource()) {
        src->set_mute(hub->mute());
        src->set_volume(hub->volume());
    } else {
        src->set_mute(ui::IsSoundMute());
        src->set_volume(1);
    }
    if (src->clip()) src->PlayOneShot(src->clip());
}

// The sources are components added to this object; destroying them here keeps them from piling up,
// and the next play adds them again.
void playAnimSE::OnDisable() {
    for (auto& [name, src] : audios)
        if (Alive(src)) Destroy(src.Get());
    audios.clear();
}

bool playAnimSE::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name != String("play")) return Component::ReceiveMessage(name, arg);
    play(arg && arg->IsString() ? arg->AsString() : String());
    return true;
}

// ---- AnimationPerfabScript

void AnimationPerfabScript::Awake() {
    // Zero or less sets no time limit; the object then lasts until its animation stops or ForceEnd
    // is called.
    if (deadTime > 0) ui::DestroyLater(gameObject(), deadTime);
}

void AnimationPerfabScript::Update() {
    auto* anim = gameObject() ? gameObject()->GetComponent<Animation>() : nullptr;
    if (anim && !anim->isPlaying()) Destroy(gameObject());
}

void AnimationPerfabScript::ForceEnd() { Destroy(gameObject()); }

void AnimationPerfabScript::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("deadTime", deadTime);
    io.field("offset", offset);
    io.field("scale", scale);
    io.field("flyAngle", flyAngle);
    io.field("moveSpeed", moveSpeed);
    io.field("flyWidth", flyWidth);
    io.field("rotation", rotation);
    io.field("upAndDown", upAndDown);
}

// ---- LoadEffect

void LoadEffect::OnEnable() {
    // One effect at a time: while the last one lives, enabling again keeps it.
    if (Alive(goEffect) || effectName.IsEmpty()) return;
    goEffect = gs::Ref<GameObject>(
        ResourceManager::LoadEffect(effectName, transform(), effectPos, effectScale, effectDestroyTime, effectFlip));
}

void LoadEffect::OnDisable() {
    if (!effectDestroyAfterDisable) return;
    // The reference is dropped at once though the object goes later, so enabling again before then
    // loads a fresh effect.
    ui::DestroyLater(goEffect.Get(), 0);
    goEffect = nullptr;
}

void LoadEffect::ChangeEffectScale(Vector3 scale) {
    if (Alive(goEffect)) goEffect->transform()->set_localScale(scale);
}

void LoadEffect::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("effectName", effectName);
    io.field("effectPos", effectPos);
    io.field("effectScale", effectScale);
    io.field("effectDestroyTime", effectDestroyTime);
    io.field("effectFlip", effectFlip);
    io.field("effectDestroyAfterDisable", effectDestroyAfterDisable);
}

// ---- AnimationIgronTime

void AnimationIgronTime::Start() {
    Animation* anim = gameObject()->GetComponent<Animation>();
    if (!anim || anim->GetClipCount() == 0) {
        Logger::LogWarning(objectName() + String(" not has Animation"));
        return;
    }
    String name = clipName;
    if (name.IsEmpty()) name = anim->ClipNames().front();   // the first in the component's order
    StartRoutine(String("PlayIgronAnimation"), PlayIgronAnimation(anim, name, false));
}

// Plays the clip by writing its time from the real clock each frame, so the time scale does not
// slow it. With useTimeScale the engine plays it alone and the routine ends.
Routine AnimationIgronTime::PlayIgronAnimation(Animation* animation, String name, bool useTimeScale) {
    // Held weakly because the component may be destroyed while the routine waits; it is locked
    // afresh after each frame.
    gs::WeakRef<Animation> weak(animation);
    if (!Alive(animation)) co_return;
    if (useTimeScale) {
        animation->Play(name);
        co_return;
    }
    if (!(*animation)[name]) co_return;
    animation->Play(name);
    double last = Time::realtimeSinceStartup();
    double progress = 0;
    for (;;) {
        co_await EndOfFrame();
        gs::Ref<Animation> anim = weak.Lock();
        if (!anim) co_return;
        AnimationState* st = (*anim)[name];
        if (!st || !st->clip) co_return;
        double now = Time::realtimeSinceStartup();
        progress += now - last;
        last = now;
        const double len = st->length();
        // A length of 0 would divide by zero; such a clip gets time 0 and, with progress not below
        // 0, counts as finished at once.
        st->time = static_cast<float>(len > 0 ? progress / len * len : 0);
        if (progress >= len) {
            // Either the clip or its state may ask for looping. The overshoot is dropped: with a
            // length of 1 s and progress 1.02 the next round starts at 0, not 0.02.
            if (st->clip->wrapMode() == WrapMode::Loop || st->wrapMode == WrapMode::Loop) {
                progress = 0;
                st->time = 0;
                continue;
            }
            anim->Stop(name);
            co_await NextFrame();
            co_return;
        }
    }
}

void AnimationIgronTime::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("clipName", clipName);
}

// ---- RenderTextureRoot

std::map<int32_t, int32_t> RenderTextureRoot::alls;
bool RenderTextureRoot::showingParticle = false;

// Hands out the lowest free number from 1 to 24 and records it as taken; 0 means all are in use.
int32_t RenderTextureRoot::GetFreeIndex() {
    for (int32_t i = 1; i <= maxCount; ++i)
        if (!alls.count(i)) {
            alls[i] = i;
            return i;
        }
    return 0;
}

void RenderTextureRoot::Reset() {
    alls.clear();
    showingParticle = false;
}

namespace {

// Loads and places a stage; null (with the warning) when it cannot be made.
RenderTextureRoot* MakeStage(const String& path, Vector3 where, Transform* parent, GameObject* obj, int32_t index) {
    GameObject* tmpl = Resources::Load<GameObject>(path);
    if (!tmpl) {
        Logger::LogWarning("RenderTextureRoot:Load faild");
        return nullptr;
    }
    GameObject* stage = Instantiate(tmpl);
    RenderTextureRoot* root = Alive(stage) ? stage->GetComponent<RenderTextureRoot>() : nullptr;
    if (!root) {
        Logger::LogWarning("RenderTextureRoot:Instantiate faild");
        if (Alive(stage)) Destroy(stage);
        return nullptr;
    }
    stage->transform()->set_localPosition(where);
    stage->transform()->set_localScale(Vector3{0.003125f, 0.003125f, 0.003125f});
    if (Alive(obj) && Alive(root->go)) {
        obj->transform()->SetParent(root->go->transform(), true);
        obj->transform()->set_localPosition(Vector3{});
        obj->transform()->set_localScale(Vector3::one());
    }
    root->SetData(parent, index);
    return root;
}

}  // namespace

int32_t RenderTextureRoot::NewInstance(Transform* parent, GameObject* obj) {
    int32_t index = GetFreeIndex();
    if (index == 0) {
        Logger::LogError("RenderTextureRoot:is max");
        return 0;
    }
    String path = String("Static/RenderTextureRoot/RenderTextureRoot") + String(std::to_string(index).c_str());
    // Stages stand ten units apart along x: number 1 at 60, number 24 at 290.
    if (!MakeStage(path, Vector3{index * 10.0f + 50, 10, 0}, parent, obj, index)) {
        alls.erase(index);   // a stage that was never made holds no index
        return 0;
    }
    return index;
}

int32_t RenderTextureRoot::NewInstanceParticle(Transform* parent, GameObject* obj) {
    if (showingParticle) {
        Logger::LogWarning("RenderTextureRoot:only show 1");
        return 0;
    }
    // 255 lies outside 1 to 24, so this stage never appears in alls and LateUpdate can tell it
    // apart. The returned 1 just means success.
    if (!MakeStage(String("Static/RenderTextureRoot/RenderTextureRoot"), Vector3{-10, 10, 0}, parent, obj, 255))
        return 0;
    showingParticle = true;
    return 1;
}

void RenderTextureRoot::SetData(Transform* parent, int32_t index) {
    mParent = gs::Ref<Transform>(parent);
    mIndex = index;
}

// A stage ends when the transform it was made for is gone: its number or the particle flag is
// released, then the object is destroyed.
void RenderTextureRoot::LateUpdate() {
    if (mIndex <= 0 || Alive(mParent)) return;
    if (alls.count(mIndex))
        alls.erase(mIndex);
    else if (mIndex == 255)
        showingParticle = false;
    mIndex = 0;   // freed once: a later frame must not free an index another stage took
    ui::DestroyLater(gameObject(), 0);
}

void RenderTextureRoot::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("go", go);
}

// ---- ParabolaScript

void ParabolaScript::Awake() { mStartPosition = transform()->localPosition(); }

void ParabolaScript::Update() {
    // The position is computed afresh from the start and the elapsed time, so no error builds up.
    // With the default values t stops at 1 and the object rests 100 - 98 / 2 = 51 above its start.
    mDeltaTime = std::min(duration, mDeltaTime + Time::deltaTime() * timeScale);
    const float t = mDeltaTime;
    transform()->set_localPosition(mStartPosition +
                                   Vector3{speed.x * t, speed.y * t + g / 2 * t * t, speed.z * t});
}

void ParabolaScript::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("g", g);
    io.field("speed", speed);
    io.field("duration", duration);
    io.field("timeScale", timeScale);
}

// ---- particles

void ParticleScaler::OnWillRenderObject() {
    auto* r = gameObject()->GetComponent<Renderer>();
    Camera* cam = Camera::main();
    if (!r || !cam || !r->material()) return;
    // The position is that of the topmost transform, while the scale below is this object's own.
    Vector3 root = transform()->root()->position();
    Vector3 view = cam->transform()->InverseTransformPoint(root);
    r->material()->SetVector(String("_Position"), Vector4{view.x, view.y, view.z, 0});
    Vector3 s = transform()->lossyScale();
    r->material()->SetVector(String("_Scale"), Vector4{s.x, s.y, s.z, 0});
}

void ParticleSystemIgnoreTime::Awake() {
    mParticle = gs::Ref<ParticleSystem>(gameObject()->GetComponent<ParticleSystem>());
    // Taken here so that the first Update does not count the time since startup.
    mLastTime = Time::realtimeSinceStartup();
}

void ParticleSystemIgnoreTime::Update() {
    float now = Time::realtimeSinceStartup();
    if (Alive(mParticle)) advanced += now - mLastTime;
    // Moved on even without a particle system, so that gap is not counted later.
    mLastTime = now;
}

// Values of 0 or less, such as the default -1, mean not set and take the local x scale; y and z
// are not read.
void ParticleSystemScale::Start() {
    const float x = transform()->localScale().x;
    if (scaleSize <= 0) scaleSize = x;
    if (scaleSpeed <= 0) scaleSpeed = x;
}

void ParticleSystemScale::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("scaleSize", scaleSize);
    io.field("scaleSpeed", scaleSpeed);
    io.field("includeInactive", includeInactive);
}

}  // namespace gs
