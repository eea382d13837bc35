/*
 * Declares components that mostly pair a static factory with widget references bound through
 * Serialize. A factory answers null when its item cannot be made, so callers must check the
 * result. Items with a timer, event or fade destroy their own object, so a reference kept to one
 * has to be tested with Alive before use. The background component differs: it stays, and makes
 * and hides a picture item on demand.
 */
#pragma once
// Short-lived pop-up pieces: tips, floating texts and sprites, an attribute line, a
// loading-screen skill tip, a scrolling text and a fading picture with its background.
// Each is made from its template "Prefab/UI/" + class name.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"
#include "platform/widgets/UITexture.h"

namespace gs {

using LabelRef = gs::Ref<widgets::UILabel>;
using SpriteRef = gs::Ref<widgets::UISprite>;

// A tip whose background grows with its text and which removes itself 3.1 after Start.
class OneTipsBox final : public engine::Component {
public:
    GS_HOST_OBJECT(OneTipsBox)
    const char* KindName() const noexcept override { return "OneTipsBox"; }
    LabelRef labelTips;
    // Scaled to 374 wide and at least 100 high; when it is missing, only the label is filled.
    gs::Ref<engine::GameObject> bg;
    static OneTipsBox* NewInstance(engine::GameObject* parent, const String& text);
    void Start() override;
    void Serialize(engine::FieldIO& io) override;
};

// A tip that lasts as long as the "OneTipsTop" clip on its own object.
class OneTipsTop final : public engine::Component {
public:
    GS_HOST_OBJECT(OneTipsTop)
    const char* KindName() const noexcept override { return "OneTipsTop"; }
    LabelRef labelTips;
    static OneTipsTop* NewInstance(engine::GameObject* parent, const String& text);
    void Start() override;
    void Serialize(engine::FieldIO& io) override;
};

// Items with one label "Text", destroyed at their clip's end event (OnAniEnd).
class OneTextItem : public engine::Component {
public:
    GS_HOST_OBJECT(OneTextItem)
    const char* KindName() const noexcept override { return "OneTextItem"; }
    // The factories of the derived classes fill this; an unset label is skipped without failing
    // the item.
    LabelRef Text;
    void OnAniEnd();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// Has no timer, so the chosen clip must send OnAniEnd for the item to go away by itself.
class OneShowText final : public OneTextItem {
public:
    GS_HOST_OBJECT(OneShowText)
    const char* KindName() const noexcept override { return "OneShowText"; }
    static OneShowText* NewInstance(engine::GameObject* parent, engine::Vector3 pos, const String& text,
                                    const String& clip);
};

// Plays its default clip and is destroyed after 1.6 at the latest.
class OneKvoPopShowTxt final : public OneTextItem {
public:
    GS_HOST_OBJECT(OneKvoPopShowTxt)
    const char* KindName() const noexcept override { return "OneKvoPopShowTxt"; }
    static OneKvoPopShowTxt* NewInstance(engine::GameObject* parent, engine::Vector3 pos, const String& text);
};

// Plays the "UseMoney" clip and is destroyed after 1 at the latest.
class OneKvoShowUseMoney final : public OneTextItem {
public:
    GS_HOST_OBJECT(OneKvoShowUseMoney)
    const char* KindName() const noexcept override { return "OneKvoShowUseMoney"; }
    static OneKvoShowUseMoney* NewInstance(engine::GameObject* parent, engine::Vector3 pos, const String& text);
};

// A sprite with one of two looks, chosen by type (1 or 2), ended by a timer or by OnAniEnd,
// whichever comes first.
class OneKvoSpriteShowAnimation final : public engine::Component {
public:
    GS_HOST_OBJECT(OneKvoSpriteShowAnimation)
    const char* KindName() const noexcept override { return "OneKvoSpriteShowAnimation"; }
    SpriteRef spriteShow;
    static OneKvoSpriteShowAnimation* NewInstance(engine::GameObject* parent, engine::Vector3 pos, int32_t type);
    void OnAniEnd();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// One line with a head, an old and a new value. It never destroys itself; its owner does that.
class OneKvoUpInfo final : public engine::Component {
public:
    GS_HOST_OBJECT(OneKvoUpInfo)
    const char* KindName() const noexcept override { return "OneKvoUpInfo"; }
    // labelHead and labelHeadNZ take turns: SetData shows the second one only when nz is not
    // empty.
    LabelRef labelHead, labelNew, labelOld, labelHeadNZ;
    SpriteRef spriteBG, spriteOcc;
    gs::Ref<widgets::UITexture> nzTexture;
    gs::Ref<engine::GameObject> nzOBJ;
    // Makes the item without any data, so SetData has to follow.
    static OneKvoUpInfo* InitMenu(engine::GameObject* parent);
    void SetData(const String& nz, const String& headStr, const String& oldStr, const String& newStr, bool bBG);
    void Serialize(engine::FieldIO& io) override;
};

// Has no factory of its own: SetData works on an object that is already in place.
class OneLoadingSkill final : public engine::Component {
public:
    GS_HOST_OBJECT(OneLoadingSkill)
    const char* KindName() const noexcept override { return "OneLoadingSkill"; }
    LabelRef skillType, skillName;
    gs::Ref<widgets::UITexture> icon;
    void SetData(const String& type, const String& name, const String& iconFile);
    void Serialize(engine::FieldIO& io) override;
};

// A text of up to five lines of 16 characters uncovered one after another.
class MoveFontAni final : public engine::Component {
public:
    GS_HOST_OBJECT(MoveFontAni)
    const char* KindName() const noexcept override { return "MoveFontAni"; }
    // Entry k shows characters 16k to 16k + 15 and belongs to entry k of spritemMask, so both
    // lists must keep the same order.
    std::vector<LabelRef> labelFont;      // 5
    std::vector<SpriteRef> spritemMask;   // 5
    static MoveFontAni* NewInstance(engine::GameObject* parent, const String& text);
    void OnClick();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// A texture widget that fades in and out.
class OneDynamicTexture final : public engine::Component {
public:
    GS_HOST_OBJECT(OneDynamicTexture)
    const char* KindName() const noexcept override { return "OneDynamicTexture"; }
    struct initInfo {
        String pathName, fileName;
        // Near zero means taking the size from the texture itself.
        engine::Vector2 texSize;
        // True tints the widget black, false leaves it white.
        bool heibai = false;
        engine::Rect rectUV{0, 0, 1, 1};
        // False turns off both fades: the picture appears at once and Hide removes it at once.
        bool alpha = true;
        float duration = 0.5f;
    };
    gs::Ref<widgets::UITexture> tex;
    initInfo info;
    // Found in Start, and only when info.alpha is set. Until then it is null, so isTaEnable is
    // false and Hide destroys the item without a fade.
    gs::Ref<widgets::TweenAlpha> ta;

    static OneDynamicTexture* NewInstance(engine::GameObject* parent, const String& path, const String& file);
    static OneDynamicTexture* NewInstance(engine::GameObject* parent, const String& path, const String& file,
                                          engine::Vector2 texSize, bool heibai, engine::Rect rectUV, bool alpha,
                                          float duration);
    static OneDynamicTexture* NewInstance(engine::GameObject* parent, const initInfo& info);
    void Hide();
    void Hide(float delayTime, float duration);
    // True while a fade runs in either direction, so it does not tell showing from hiding.
    bool isTaEnable() const;
    void Start() override;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;

private:
    // Tells the two fades apart: the tween is disabled after the fade-in as well, but only an end
    // reached with this flag set destroys the item.
    bool hiding_ = false;
};

// Holds the settings for a background picture and creates it as a child when shown. Changes to the
// fields take effect with the next picture made, not on one already there.
class OneCommonBG final : public engine::Component {
public:
    GS_HOST_OBJECT(OneCommonBG)
    const char* KindName() const noexcept override { return "OneCommonBG"; }
    String pathName = String("Kvo/BattleMap/");
    String fileName = String("commonBg.jpg");
    engine::Vector2 texSize;
    bool heibai = false;
    engine::Rect rectUV{0, 0, 1, 1};
    bool alpha = true;
    float duration = 0.3f;
    gs::Ref<OneDynamicTexture> tex;

    void set_show(bool value);
    bool isTaEnable() const;
    // Only forgets the picture, without hiding or destroying it. The next set_show(true) then
    // makes another.
    void SetTexNull() { tex = nullptr; }
    void Serialize(engine::FieldIO& io) override;
};

}  // namespace gs
