#pragma once
// The smaller toolkit pieces: each keeps its template fields and does the one thing its
// name says (anchoring, stretching, localising, fading, flip-books, pop-up lists ...).
#include <map>
#include <vector>

#include "platform/engine/Media.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/reflect/Value.h"
#include "platform/widgets/AnimationOrTween.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"

namespace gs::widgets {

// Keeps its object at a side or corner of the camera's view.
class UIAnchor final : public WidgetComponent {
public:
    enum class Side { BottomLeft = 0, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };
    GS_HOST_OBJECT(UIAnchor)
    const char* KindName() const noexcept override { return "UIAnchor"; }
    gs::Ref<engine::Camera> uiCamera;
    Side side = Side::Center;
    bool halfPixelOffset = true;
    engine::Vector2 relativeOffset;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;
};

// Scales its object to a part of the screen.
class UIStretch final : public WidgetComponent {
public:
    enum class Style { None = 0, Horizontal, Vertical, Both, BasedOnHeight };
    GS_HOST_OBJECT(UIStretch)
    const char* KindName() const noexcept override { return "UIStretch"; }
    gs::Ref<engine::Camera> uiCamera;
    Style style = Style::None;
    engine::Vector2 relativeSize{1, 1};
    void Update() override;
    void Serialize(engine::FieldIO& io) override;
};

// The localisation table the toolkit's pieces read ("key = value" lines).
class Localization final : public gs::Object {
public:
    GS_HOST_OBJECT(Localization)
    static String currentLanguage;
    static void Load(const String& text);
    static void Set(const String& key, const String& value);
    // The value of the key, or the key itself when it has none.
    static String Get(const String& key);
    static String Localize(const String& key) { return Get(key); }
    static void Clear();
};

// Shows the localised text of `key` on the label of its object when enabled.
class UILocalize final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UILocalize)
    const char* KindName() const noexcept override { return "UILocalize"; }
    String key;
    void OnEnable() override;
    void Localize();
    void Serialize(engine::FieldIO& io) override;
};

// Reads lines (and "key = value" dictionaries) from bytes.
class ByteReader final : public gs::Object {
public:
    GS_HOST_OBJECT(ByteReader)
    explicit ByteReader(std::vector<uint8_t> bytes = {}) : bytes_(std::move(bytes)) {}
    bool canRead() const noexcept { return pos_ < bytes_.size(); }
    // The next line (UTF-8, without its line end); empty at the end.
    String ReadLine();
    std::map<String, String> ReadDictionary();

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

// A widget's geometry buffers; headless, only their sizes are kept.
class UIGeometry final : public gs::Object {
public:
    GS_HOST_OBJECT(UIGeometry)
    int32_t vertexCount = 0;
    bool hasVertices() const noexcept { return vertexCount > 0; }
    void Clear() { vertexCount = 0; }
};

// Drives the alpha (or colour) of the widget or panel on its object from a field that
// animation clips change.
class AnimatedAlpha final : public WidgetComponent {
public:
    GS_HOST_OBJECT(AnimatedAlpha)
    const char* KindName() const noexcept override { return "AnimatedAlpha"; }
    float alpha = 1;
    void LateUpdate() override;
    void Serialize(engine::FieldIO& io) override;
};

class AnimatedColor final : public WidgetComponent {
public:
    GS_HOST_OBJECT(AnimatedColor)
    const char* KindName() const noexcept override { return "AnimatedColor"; }
    engine::Color color = engine::Color::white();
    void LateUpdate() override;
    void Serialize(engine::FieldIO& io) override;
};

// Keeps its camera's orthographic size at half the screen height in pixels times the
// object's scale, so one unit is one pixel.
class UIOrthoCamera final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIOrthoCamera)
    const char* KindName() const noexcept override { return "UIOrthoCamera"; }
    void Update() override;
};

// Sets a camera's viewport to the screen rectangle between two transforms.
class UIViewport final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIViewport)
    const char* KindName() const noexcept override { return "UIViewport"; }
    gs::Ref<engine::Camera> sourceCamera;
    gs::Ref<engine::Transform> topLeft, bottomRight;
    float fullSize = 1;
    void LateUpdate() override;
    void Serialize(engine::FieldIO& io) override;
};

// A label that shows the last maxEntries lines added.
class UITextList final : public WidgetComponent {
public:
    enum class Style { Text = 0, Chat = 1 };
    GS_HOST_OBJECT(UITextList)
    const char* KindName() const noexcept override { return "UITextList"; }
    Style style = Style::Text;
    gs::Ref<UILabel> textLabel;
    int32_t maxEntries = 50;
    void Add(const String& text);
    void Clear();
    const std::vector<String>& entries() const noexcept { return mEntries; }
    void Serialize(engine::FieldIO& io) override;

private:
    void Show();
    std::vector<String> mEntries;
};

// The one tooltip: shows a text (ShowText) or hides itself (empty text).
class UITooltip final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UITooltip)
    const char* KindName() const noexcept override { return "UITooltip"; }
    static UITooltip* current();
    gs::Ref<UILabel> text;
    gs::Ref<UISprite> background;
    float appearSpeed = 10;
    static void ShowText(const String& tooltipText);
    void Awake() override;
    void OnDestroy() override;
    void Serialize(engine::FieldIO& io) override;
};

// A flip-book on game time: the atlas sprites named namePrefix…, in name order.
class UISpriteAnimation final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UISpriteAnimation)
    const char* KindName() const noexcept override { return "UISpriteAnimation"; }
    int32_t framesPerSecond = 30;
    String namePrefix;
    bool loop = true;
    bool isPlaying() const noexcept { return mActive; }
    int32_t frames() const noexcept { return static_cast<int32_t>(mNames.size()); }
    void RebuildSpriteList();
    void Reset();
    void Start() override { RebuildSpriteList(); }
    void Update() override;
    void Serialize(engine::FieldIO& io) override;

private:
    std::vector<String> mNames;
    gs::Ref<UISprite> mSprite;
    float mDelta = 0;
    int32_t mIndex = 0;
    bool mActive = true;
};

// A list of choices; choosing one tells eventReceiver's functionName.
class UIPopupList final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIPopupList)
    const char* KindName() const noexcept override { return "UIPopupList"; }
    static UIPopupList* current;
    std::vector<String> items;
    gs::Ref<UILabel> textLabel;
    gs::Ref<engine::GameObject> eventReceiver;
    String functionName = String("OnSelectionChange");
    const String& selection() const noexcept { return mSelection; }
    void set_selection(const String& s);
    void Serialize(engine::FieldIO& io) override;

private:
    String mSelection;
};

// Keeps the state of the checkbox (or pop-up list) on its object in the preferences.
class UISavedOption final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UISavedOption)
    const char* KindName() const noexcept override { return "UISavedOption"; }
    String keyName;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(engine::FieldIO& io) override;

private:
    String key() const;
};

// A slider that sets the toolkit's sound volume.
class UISoundVolume final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UISoundVolume)
    const char* KindName() const noexcept override { return "UISoundVolume"; }
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
};

// Colours a sprite by the slider value, blending along `colors`.
class UISliderColors final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UISliderColors)
    const char* KindName() const noexcept override { return "UISliderColors"; }
    gs::Ref<UISprite> sprite;
    std::vector<engine::Color> colors{engine::Color::red(), engine::Color::yellow(), engine::Color::green()};
    void Update() override;
    void Serialize(engine::FieldIO& io) override;
};

// Sets the alpha of the panel on its object.
class UIPanelAlpha final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIPanelAlpha)
    const char* KindName() const noexcept override { return "UIPanelAlpha"; }
    float alpha = 1;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;
};

// Drags a target transform with the pointer.
class UIDragObject final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIDragObject)
    const char* KindName() const noexcept override { return "UIDragObject"; }
    gs::Ref<engine::Transform> target;
    engine::Vector3 scale{1, 1, 0};
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// A camera moved by drags (the content seems to follow the pointer).
class UIDraggableCamera final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIDraggableCamera)
    const char* KindName() const noexcept override { return "UIDraggableCamera"; }
    gs::Ref<engine::Transform> rootForBounds;
    engine::Vector2 scale{1, 1};
    float scrollWheelFactor = 0;
    void Press(bool pressed);
    void Drag(engine::Vector2 pixelDelta);
    void Scroll(float delta);
    void Serialize(engine::FieldIO& io) override;
};

// Forwards drags on its object to a draggable camera.
class UIDragCamera final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIDragCamera)
    const char* KindName() const noexcept override { return "UIDragCamera"; }
    gs::Ref<UIDraggableCamera> draggableCamera;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// Springs the draggable panel above so the child nearest its centre sits in the middle.
class UICenterOnChild final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UICenterOnChild)
    const char* KindName() const noexcept override { return "UICenterOnChild"; }
    float springStrength = 8;
    gs::Value onFinished;
    engine::GameObject* centeredObject() const;
    void Recenter();
    void Start() override { Recenter(); }
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;

private:
    gs::WeakRef<engine::GameObject> mCentered;
};

// Plays a legacy animation clip and reports its end.
class ActiveAnimation final : public WidgetComponent {
public:
    GS_HOST_OBJECT(ActiveAnimation)
    const char* KindName() const noexcept override { return "ActiveAnimation"; }
    gs::Ref<engine::GameObject> eventReceiver;
    String callWhenFinished;
    bool isPlaying() const;
    static ActiveAnimation* Play(engine::Animation* anim, const String& clipName, AnimationOrTween::Direction dir);
    void Update() override;
    void Serialize(engine::FieldIO& io) override;

private:
    gs::Ref<engine::Animation> mAnim;
    String mClip;
    bool mRunning = false;
};

}  // namespace gs::widgets
