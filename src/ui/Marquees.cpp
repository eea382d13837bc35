/*
 * Shows queued texts one at a time in two marquees. The system one is driven by its clips:
 * PlayOneHorseLight takes a text and starts a clip, and the names arriving in ReceiveMessage move
 * it on to the next text or to the hide clip. Once it is idle, the routine Test waits a minute and
 * queues a configured text. The world one is driven by Update, which compares the time a text has
 * been up with mTime.
 */
#include "ui/Marquees.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Serialize.h"
#include "ui/HubLink.h"

namespace gs {

using namespace engine;

std::vector<PanelKvoHorseLight::OneHorseLight> PanelKvoHorseLight::mHorseLight;
gs::WeakRef<PanelKvoHorseLight> PanelKvoHorseLight::mInstance;
gs::Random PanelKvoHorseLight::mRandom;

namespace {
// Rewinds the object's animation and plays the clip from its start.
void Rewind(GameObject* go, const char* clip) {
    // A null clip only stops the animation, which ShowWorldHorseMsg uses before it looks at its
    // queue.
    auto* anim = go ? go->GetComponent<Animation>() : nullptr;
    if (!anim) return;
    anim->Stop();
    if (clip) anim->Play(String(clip));
}
}  // namespace

void PanelKvoHorseLight::Start() {
    mInstance = gs::WeakRef<PanelKvoHorseLight>(this);
    StartRoutine(String("Test"));
}

Routine PanelKvoHorseLight::MakeRoutine(const String& name) {
    if (name == String("Test")) return Test();
    return Component::MakeRoutine(name);
}

Routine PanelKvoHorseLight::Test() {
    co_await WaitForSeconds(60);
    std::vector<String> config = ui::HorseLightConfig();
    // The size is tested first, as an empty list has no index to draw. With no configured text the
    // routine ends without queueing anything.
    if (!config.empty()) AddHorseLight(config[static_cast<size_t>(mRandom.Next(static_cast<int32_t>(config.size())))]);
}

void PanelKvoHorseLight::AddHorseLight(const std::vector<String>& msgs, const std::vector<String>& icons) {
    // Icons may be fewer than texts; the rest get an empty string. Without a live instance the
    // texts just stay in the static queue.
    for (size_t i = 0; i < msgs.size(); ++i) mHorseLight.push_back({msgs[i], i < icons.size() ? icons[i] : String()});
    if (auto m = mInstance.Lock(); m && Alive(m.Get())) m->PlayOneHorseLight();
}

void PanelKvoHorseLight::ClearHorseLight() {
    mHorseLight.clear();
    auto m = mInstance.Lock();
    if (!m || !Alive(m.Get())) return;
    if (Alive(m->bgGo)) m->bgGo->SetActive(false);
    if (Alive(m->horseLightGo)) m->horseLightGo->SetActive(false);
    m->mPlaying = false;
}

void PanelKvoHorseLight::Play(const char* clip) { Rewind(gameObject(), clip); }

void PanelKvoHorseLight::TakeNext() {
    // Needs a non-empty queue, which both callers check. The text is copied before the erase,
    // which would invalidate a reference to the front.
    String text = mHorseLight.front().msg;
    mHorseLight.erase(mHorseLight.begin());
    if (Alive(msg)) msg->set_text(text);
}

void PanelKvoHorseLight::PlayOneHorseLight() {
    if (mPlaying || mHorseLight.empty()) return;
    mPlaying = true;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    TakeNext();
    if (Alive(bgGo) && bgGo->activeSelf())
        MessageStep();
    else
        Play("HorseLightShowBG");
}

void PanelKvoHorseLight::MessageStep() {
    // TakeNext has already removed the text on show, so only the ones behind it count: 15 queued
    // leave 14 and give X1, 16 leave 15 and give X2.
    const size_t waiting = mHorseLight.size();
    Play(waiting < 15   ? "HorseLightShowOneMsgX1"
         : waiting < 25 ? "HorseLightShowOneMsgX2"
         : waiting < 35 ? "HorseLightShowOneMsgX3"
                        : "HorseLightShowOneMsgX4");
}

void PanelKvoHorseLight::OnShowBgDone() { MessageStep(); }

void PanelKvoHorseLight::OnShowMsgDone() {
    if (mHorseLight.empty()) {
        Play("HorseLightHide");
        return;
    }
    TakeNext();
    MessageStep();
}

void PanelKvoHorseLight::OnHideBgDone() {
    mPlaying = false;
    // Texts queued during the hide clip were held back by mPlaying, so they are tried first. Only
    // if none started does the wait begin anew, with the old routine stopped so that two never run
    // side by side.
    PlayOneHorseLight();
    if (!mPlaying && !ui::HorseLightConfig().empty()) {
        StopRoutine(String("Test"));
        StartRoutine(String("Test"));
    }
}

bool PanelKvoHorseLight::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name == String("OnShowBgDone")) OnShowBgDone();
    else if (name == String("OnShowMsgDone")) OnShowMsgDone();
    else if (name == String("OnHideBgDone")) OnHideBgDone();
    else return Component::ReceiveMessage(name, arg);
    return true;
}

void PanelKvoHorseLight::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("msg", msg);
    io.field("icon", icon);
    io.field("bgGo", bgGo);
    io.field("horseLightGo", horseLightGo);
}

// ---- world marquee

void PanelKvoWorldHorseLight::Play(const char* clip) { Rewind(gameObject(), clip); }

void PanelKvoWorldHorseLight::AddWorldHorseLight(const String& m) {
    defaultWorldHorseLights.push_back(m);
    // Counted before ShowWorldHorseMsg takes one out. Two or more waiting texts cut the time to 5
    // seconds, also for the text on show: if it has been up for 6, the next Update ends it.
    mTime = defaultWorldHorseLights.size() < 2 ? 10.0f : 5.0f;
    if (!mPlaying) ShowWorldHorseMsg();
}

void PanelKvoWorldHorseLight::ShowWorldHorseMsg() {
    Play(nullptr);
    if (defaultWorldHorseLights.empty()) return;
    if (Alive(spriteBG)) spriteBG->gameObject()->SetActive(true);
    if (Alive(labelMsg)) labelMsg->set_text(defaultWorldHorseLights.front());
    defaultWorldHorseLights.erase(defaultWorldHorseLights.begin());
    Play("WorldHorseShow");
    mPlaying = true;
    mD = 0;
}

void PanelKvoWorldHorseLight::OnShowMsgFinish() {
    if (!mPlaying) return;
    if (!defaultWorldHorseLights.empty()) {
        ShowWorldHorseMsg();
        return;
    }
    Play("WorldHorseOut");
    mPlaying = false;
    if (Alive(spriteBG)) spriteBG->gameObject()->SetActive(false);
}

void PanelKvoWorldHorseLight::Update() {
    if (!mPlaying) return;
    mD += Time::deltaTime();
    if (mD > mTime) {
        mD = 0;
        OnShowMsgFinish();
    }
}

void PanelKvoWorldHorseLight::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("labelMsg", labelMsg);
    io.field("spriteBG", spriteBG);
    io.field("ico", ico);
    io.field("mTime", mTime);
}

}  // namespace gs
