/*
 * Declares the state that screen components carry between a click and its result. SwitchPanel
 * leaves the rest of its work to a named routine, HidePopup to isStart, which Update polls.
 * ShowTips also refreshes itself whenever it is enabled. The click effect keeps its screen
 * measures in statics shared by its instances.
 */
#pragma once
// Click components of the screens: sliding script panels, closing pop-ups, level-locked
// entries, a scroll button, a button without behaviour and the click effect.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"
#include "platform/widgets/UITweener.h"
#include "ui/Callback.h"

namespace gs {

class SwitchPanel final : public engine::Component {
public:
    GS_HOST_OBJECT(SwitchPanel)
    const char* KindName() const noexcept override { return "SwitchPanel"; }
    enum class MoveEff : int32_t { None = 0, RightToLeft = 1, TopToBom = 2 };
    enum class parentTransform : int32_t { panelAllMain = 0, panelAllPop = 1 };
    MoveEff moveEff = MoveEff::RightToLeft;
    // A click runs Show or Hide by this flag and does not toggle it, so one component does one of
    // the two.
    bool isShow = false;
    // Show replaces this with the slide's start when there is a slide, so the loaded x and y last
    // only for None. The depth survives.
    engine::Vector3 pos{0, 0, -250};
    String panelClassName;
    parentTransform mTransform = parentTransform::panelAllMain;
    // The panel's object as last looked up by Show or Hide; null if there was none.
    gs::Ref<engine::GameObject> obj;
    float z = 0;

    void OnClick();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    void Show();
    void Hide();
    engine::Routine CorHide();
};

class HidePopup final : public engine::Component {
public:
    GS_HOST_OBJECT(HidePopup)
    const char* KindName() const noexcept override { return "HidePopup"; }
    gs::Ref<engine::GameObject> mainPanel;
    int32_t tweenGroup = 0;
    bool isTutorialDisableClick = false;
    bool isDestoryAfterHide = false;
    ui::Callback beginHide;
    // Holds tweens of any group found under mainPanel and is filtered by tweenGroup at use, so a
    // changed group number takes effect without gathering again.
    std::vector<gs::Ref<widgets::UITweener>> mTweens;
    bool isStart = false;

    void OnClick();
    void hide();
    // Ends the wait without deactivating mainPanel; tweens already reversed are not stopped here.
    void ForceDisable() { isStart = false; }
    void Update() override;
    // Without this reset, a component disabled midway would go on to hide mainPanel once it is
    // enabled again.
    void OnDisable() override { isStart = false; }
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    bool collected_ = false;
};

class ShowTips final : public engine::Component {
public:
    GS_HOST_OBJECT(ShowTips)
    const char* KindName() const noexcept override { return "ShowTips"; }
    int32_t reqLv = 0;
    // Both defaults are Chinese prompts to enter the texts for a level not yet reached. This one
    // goes to a tips box on a click, the next through ui::Msg to the label.
    String notActiveTips = String("编辑你的尚未达到指定等级时候的提示语,MSG_XXXXXX");
    String notActiveShow = String("编辑你的尚未达到指定等级时候的显示词,MSG_XXXXXX");
    std::vector<gs::Ref<engine::GameObject>> goActiveShows;
    gs::Ref<widgets::UILabel> labelLimitLV;

    bool IsShow() const;
    void RefreshMenu();
    void OnClick();
    void Start() override;
    void OnEnable() override { RefreshMenu(); }
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

class ShowLoading final : public engine::Component {
public:
    GS_HOST_OBJECT(ShowLoading)
    const char* KindName() const noexcept override { return "ShowLoading"; }
    int32_t lv = 0;   // 0..255
    void OnClick();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelDragScroll final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelDragScroll)
    const char* KindName() const noexcept override { return "PanelDragScroll"; }
    gs::Ref<widgets::UIDraggablePanel> draggablePanel;
    // Scroll amount per click; isLeft turns its sign, so 1 becomes -1.
    float delta = 1;
    bool isLeft = false;
    void OnClick();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

class ButtonMainScale final : public engine::Component {
public:
    GS_HOST_OBJECT(ButtonMainScale)
    const char* KindName() const noexcept override { return "ButtonMainScale"; }
    gs::Ref<widgets::UISprite> spriteUp, spriteDown;
    void Serialize(engine::FieldIO& io) override;
};

// Shows the click effect under the finger on each click of its object.
class ShowClickEffect final : public engine::Component {
public:
    GS_HOST_OBJECT(ShowClickEffect)
    const char* KindName() const noexcept override { return "ShowClickEffect"; }
    // Negative until the first click works it out; then kept together with offsetX, also if the
    // screen size changes.
    static float scale;
    static float offsetX;
    void OnClick();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
};

}  // namespace gs
