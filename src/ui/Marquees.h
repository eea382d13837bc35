/*
 * Declares two queue-fed text components that differ in where the queue lives and what moves it
 * on. The system one keeps its queue static, so texts can be added before a panel exists, and
 * waits for messages named after its steps. The world one keeps a queue per instance and counts
 * frame time.
 */
#pragma once
// The system marquee (a process-wide queue played by a chain of clips whose end events
// drive it, topped up with configured texts when idle) and the world marquee.
#include <vector>

#include "platform/clr/Random.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"

namespace gs {

class PanelKvoHorseLight final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelKvoHorseLight)
    const char* KindName() const noexcept override { return "PanelKvoHorseLight"; }
    struct OneHorseLight {
        String msg;
        String icon;
    };
    static std::vector<OneHorseLight> mHorseLight;
    // Set by Start, so the panel started last is the one AddHorseLight and ClearHorseLight act on.
    static gs::WeakRef<PanelKvoHorseLight> mInstance;
    // Picks the configured text; replaceable (tests seed it).
    static gs::Random mRandom;

    gs::Ref<widgets::UILabel> msg;
    gs::Ref<widgets::UISprite> icon;
    gs::Ref<engine::GameObject> bgGo, horseLightGo;
    // True from the first text until the hide clip's message or ClearHorseLight; while it is set,
    // PlayOneHorseLight does nothing and new texts only wait.
    bool mPlaying = false;

    static void AddHorseLight(const std::vector<String>& msgs, const std::vector<String>& icons);
    static void AddHorseLight(const std::vector<String>& msgs) { AddHorseLight(msgs, {}); }
    static void AddHorseLight(const String& one) { AddHorseLight(std::vector<String>{one}, {}); }
    static void ClearHorseLight();
    void PlayOneHorseLight();
    void OnShowBgDone();
    void OnShowMsgDone();
    void OnHideBgDone();

    void Start() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    engine::Routine Test();
    void MessageStep();
    void Play(const char* clip);
    void TakeNext();
};

class PanelKvoWorldHorseLight final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelKvoWorldHorseLight)
    const char* KindName() const noexcept override { return "PanelKvoWorldHorseLight"; }
    std::vector<String> defaultWorldHorseLights;
    gs::Ref<widgets::UILabel> labelMsg;
    gs::Ref<widgets::UISprite> spriteBG;
    gs::Ref<engine::GameObject> ico;
    // Seconds a text stays up. AddWorldHorseLight overwrites it with 5 or 10, whatever value was
    // loaded.
    float mTime = 3;
    float mD = 0;
    bool mPlaying = false;

    void AddWorldHorseLight(const String& msg);
    void ShowWorldHorseMsg();
    void OnShowMsgFinish();
    void Update() override;
    void Serialize(engine::FieldIO& io) override;

private:
    void Play(const char* clip);
};

}  // namespace gs
