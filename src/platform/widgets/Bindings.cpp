// Component factories and script bindings of the toolkit.
#include "platform/widgets/Bindings.h"

#include <mutex>

#include "platform/engine/Bindings.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Bind.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UIButtons.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UICheckbox.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UIEventListener.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UIInput.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIRoot.h"
#include "platform/widgets/UISprite.h"
#include "platform/widgets/UITexture.h"
#include "platform/widgets/WidgetTools.h"
#include "platform/widgets/Extras.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"

namespace gs::widgets {

namespace {

// Turns the literal into a String so that the list below stays at one type and one name a line.
// Nothing here compares the two, so a mistyped name would register the type under that wrong name.
template <class T>
void Reg(const char* name) {
    engine::ComponentRegistry::Register<T>(String(name));
}

}  // namespace

// Registers the factories alone, apart from the script bindings, so components can be created by
// name without the reflection work. Callers that arrive at the same time wait for the first to
// finish. If a registration throws, std::call_once leaves the flag unset and the next call runs
// the whole list again from the top.
void RegisterWidgetComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Shared bases such as IgnoreTimeScale, UIWidget and UITweener are listed beside the types
        // built on them, because each name needs its own entry. A new component needs a line here
        // and also a gs::bind below if scripts are to see its members. Helper types such as
        // BMFont, UIGeometry and ByteReader are bound below without a component base and so do not
        // appear in this list.
        Reg<IgnoreTimeScale>("IgnoreTimeScale");
        Reg<UIWidget>("UIWidget");
        Reg<UISprite>("UISprite");
        Reg<UISlicedSprite>("UISlicedSprite");
        Reg<UILabel>("UILabel");
        Reg<UITexture>("UITexture");
        Reg<UIPanel>("UIPanel");
        Reg<UIRoot>("UIRoot");
        Reg<UIAtlas>("UIAtlas");
        Reg<UIFont>("UIFont");
        Reg<UITweener>("UITweener");
        Reg<TweenPosition>("TweenPosition");
        Reg<TweenScale>("TweenScale");
        Reg<TweenRotation>("TweenRotation");
        Reg<TweenTransform>("TweenTransform");
        Reg<TweenAlpha>("TweenAlpha");
        Reg<TweenColor>("TweenColor");
        Reg<TweenVolume>("TweenVolume");
        Reg<TweenFOV>("TweenFOV");
        Reg<TweenOrthoSize>("TweenOrthoSize");
        Reg<SpringPosition>("SpringPosition");
        Reg<SpringPanel>("SpringPanel");
        Reg<UIEventListener>("UIEventListener");
        Reg<UIButtonMessage>("UIButtonMessage");
        Reg<UIButtonSound>("UIButtonSound");
        Reg<UIButtonTween>("UIButtonTween");
        Reg<UIButtonColor>("UIButtonColor");
        Reg<UIButtonScale>("UIButtonScale");
        Reg<UIButtonRotation>("UIButtonRotation");
        Reg<UIButtonActivate>("UIButtonActivate");
        Reg<UIButtonKeys>("UIButtonKeys");
        Reg<UIButtonKeyBinding>("UIButtonKeyBinding");
        Reg<UIButtonPlayAnimation>("UIButtonPlayAnimation");
        Reg<UIImageButton>("UIImageButton");
        Reg<UIForwardEvents>("UIForwardEvents");
        Reg<UICheckbox>("UICheckbox");
        Reg<UIGrid>("UIGrid");
        Reg<UITable>("UITable");
        Reg<UIDraggablePanel>("UIDraggablePanel");
        Reg<UIDragPanelContents>("UIDragPanelContents");
        Reg<UIScrollBar>("UIScrollBar");
        Reg<UISlider>("UISlider");
        Reg<UIInput>("UIInput");
        Reg<UIInputSaved>("UIInputSaved");
        Reg<UICamera>("UICamera");
        Reg<UIAnchor>("UIAnchor");
        Reg<UIStretch>("UIStretch");
        Reg<UILocalize>("UILocalize");
        Reg<AnimatedAlpha>("AnimatedAlpha");
        Reg<AnimatedColor>("AnimatedColor");
        Reg<UIOrthoCamera>("UIOrthoCamera");
        Reg<UIViewport>("UIViewport");
        Reg<UITextList>("UITextList");
        Reg<UITooltip>("UITooltip");
        Reg<UISpriteAnimation>("UISpriteAnimation");
        Reg<UIPopupList>("UIPopupList");
        Reg<UISavedOption>("UISavedOption");
        Reg<UISoundVolume>("UISoundVolume");
        Reg<UISliderColors>("UISliderColors");
        Reg<UIPanelAlpha>("UIPanelAlpha");
        Reg<UIDragObject>("UIDragObject");
        Reg<UIDraggableCamera>("UIDraggableCamera");
        Reg<UIDragCamera>("UIDragCamera");
        Reg<UICenterOnChild>("UICenterOnChild");
        Reg<ActiveAnimation>("ActiveAnimation");
    });
}

// Defines the delegate types once, on first use, inside the initialiser of a local static, which
// C++ runs for one thread while others wait. The reference stays good for the rest of the program.
// The Bind functions take their handler types from here, so a field and the code that raises it
// can share one definition.
const WidgetDelegateTypes& WidgetDelegates() {
    static const WidgetDelegateTypes types = [] {
        // The signatures below use engine types such as GameObject, Vector2 and KeyCode, so the
        // engine's bindings are set up first. That makes this function usable on its own, before
        // RegisterWidgetBindings has run.
        engine::RegisterEngineBindings();
        const gs::HostType* go = gs::TypeOf<engine::GameObject>();
        const gs::HostType* v = gs::CoreTypes().Void;
        // The braces set each member to null before the assignments, so a member added to the
        // struct but forgotten here would be null rather than garbage.
        WidgetDelegateTypes t{};
        // A plus sign parts an outer type from a type nested in it, as in .NET reflection names.
        // The listener's delegates all take the GameObject first; the ones after this add a second
        // argument with the details of the event.
        t.voidDelegate = gs::DefineDelegateType("UIEventListener+VoidDelegate", v, {go});
        t.boolDelegate = gs::DefineDelegateType("UIEventListener+BoolDelegate", v, {go, gs::CoreTypes().Boolean});
        t.floatDelegate = gs::DefineDelegateType("UIEventListener+FloatDelegate", v, {go, gs::CoreTypes().Single});
        t.vectorDelegate = gs::DefineDelegateType("UIEventListener+VectorDelegate", v, {go, gs::TypeOf<engine::Vector2>()});
        // Both arguments are GameObjects. The onDrop field of UIEventListener uses this type.
        t.objectDelegate = gs::DefineDelegateType("UIEventListener+ObjectDelegate", v, {go, go});
        t.stringDelegate = gs::DefineDelegateType("UIEventListener+StringDelegate", v, {go, gs::CoreTypes().String});
        t.keyCodeDelegate = gs::DefineDelegateType("UIEventListener+KeyCodeDelegate", v, {go, gs::TypeOf<engine::KeyCode>()});
        // UITweener is named here before BindTweens describes its members, and UIScrollBar below
        // before BindControls does. Only the type handles are needed for a signature, so this
        // order works.
        t.onFinished = gs::DefineDelegateType("UITweener+OnFinished", v, {gs::TypeOf<UITweener>()});
        t.onSubmit = gs::DefineDelegateType("UIInput+OnSubmit", v, {gs::CoreTypes().String});
        t.onChange = gs::DefineDelegateType("UIPanel+OnChangeDelegate", v, {});
        // Takes no arguments. In spite of its name it is shared: SpringPosition, SpringPanel and
        // UICenterOnChild all declare their onFinished with it, so a change to this signature
        // reaches all three.
        t.springFinished = gs::DefineDelegateType("SpringPosition+OnFinished", v, {});
        t.scrollBarChange = gs::DefineDelegateType("UIScrollBar+OnScrollBarChange", v, {gs::TypeOf<UIScrollBar>()});
        return t;
    }();
    return types;
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// An enum value must be one the enum defines.
template <class E>
E Checked(E v) {
    // A value counts as defined when the reflected enum has a name for it.
    // AnimationOrTween::Direction has names for -1, 0 and 1, so 1 passes and 2 throws. Combined
    // flags without a name of their own are refused as well. The lookup rests on the names given
    // in BindEnums for the toolkit's enums, which must therefore be complete.
    if (!gs::TypeOf<E>()->EnumName(static_cast<int64_t>(v))) throw gs::ArgumentOutOfRangeException(String("value"));
    return v;
}

// A field holding a delegate of `type` (null or a delegate).
template <class T>
void DelegateField(gs::Binder<T>& b, const char* name, gs::Value T::*pm, const gs::HostType* type) {
    // Adds the field straight to the reflected type, with accessors that reach the member through
    // the captured pointer `pm`. The C++ member is a plain gs::Value, so its type alone would tell
    // scripts nothing; `type` supplies the declared delegate type instead.
    b.mutable_type()->AddField(std::make_unique<gs::FieldInfo>(
        String(name), b.type(), false, type,
        [pm](const gs::Value& target) { return gs::bind_detail::Self<T>(target).*pm; },
        [pm](const gs::Value& target, const gs::Value& v) {
            // Tested before the write, so a refused value leaves the earlier handler in place.
            // Null is accepted, which is how a handler is taken off.
            if (!v.IsNull() && !v.As<gs::Delegate>()) throw gs::ArgumentException(String("A delegate is expected."));
            gs::bind_detail::Self<T>(target).*pm = v;
        }));
}

// An enum field whose setter refuses undefined values.
template <class T, class E>
void EnumField(gs::Binder<T>& b, const char* name, E T::*pm) {
    // Does for a public enum member what the Checked calls in the property setters do for members
    // with a set function. The enum type E is deduced from the member pointer, so the declared
    // field type follows the C++ member without being named at the call.
    b.mutable_type()->AddField(std::make_unique<gs::FieldInfo>(
        String(name), b.type(), false, gs::TypeOf<E>(),
        [pm](const gs::Value& target) { return gs::bind_detail::ToValue<const E&>(gs::bind_detail::Self<T>(target).*pm); },
        [pm](const gs::Value& target, const gs::Value& v) {
            // FromValue converts first and Checked then tests the result; when either throws, the
            // member keeps its old value.
            gs::bind_detail::Self<T>(target).*pm = Checked(gs::bind_detail::FromValue<E>(v));
        }));
}

// Makes a new list on each call, so a script that adds to or sorts the result does not change the
// C++ vector. An empty vector gives an empty list, not null.
gs::Ref<gs::ListObject> StringList(const std::vector<String>& names) {
    gs::Ref<gs::ListObject> list = gs::MakeList(gs::CoreTypes().String);
    for (const String& n : names) list->Add(gs::Value(n));
    return list;
}

// Gives the enums their script names. Checked and EnumField accept only values that have a name,
// so an enumerator added to one of the C++ enums must be added here too, or setters will refuse
// it. The script names are string literals that must be kept in step by hand.
void BindEnums() {
    using AnimationOrTween::Direction;
    using AnimationOrTween::DisableCondition;
    using AnimationOrTween::EnableCondition;
    using AnimationOrTween::Trigger;
    // UIWidget.pivot is set through Checked, so these nine places are the only ones a script can
    // assign. Sprites, textures and labels inherit the property and with it the same limit.
    gs::bind_enum<UIWidget::Pivot>("UIWidget+Pivot")
        .value("TopLeft", UIWidget::Pivot::TopLeft).value("Top", UIWidget::Pivot::Top)
        .value("TopRight", UIWidget::Pivot::TopRight).value("Left", UIWidget::Pivot::Left)
        .value("Center", UIWidget::Pivot::Center).value("Right", UIWidget::Pivot::Right)
        .value("BottomLeft", UIWidget::Pivot::BottomLeft).value("Bottom", UIWidget::Pivot::Bottom)
        .value("BottomRight", UIWidget::Pivot::BottomRight);
    gs::bind_enum<UITweener::Method>("UITweener+Method")
        .value("Linear", UITweener::Method::Linear).value("EaseIn", UITweener::Method::EaseIn)
        .value("EaseOut", UITweener::Method::EaseOut).value("EaseInOut", UITweener::Method::EaseInOut)
        .value("BounceIn", UITweener::Method::BounceIn).value("BounceOut", UITweener::Method::BounceOut);
    gs::bind_enum<UITweener::Style>("UITweener+Style")
        .value("Once", UITweener::Style::Once).value("Loop", UITweener::Style::Loop).value("PingPong", UITweener::Style::PingPong);
    gs::bind_enum<UIAtlas::Coordinates>("UIAtlas+Coordinates")
        .value("Pixels", UIAtlas::Coordinates::Pixels).value("TexCoords", UIAtlas::Coordinates::TexCoords);
    // The dot, where the nested enums have a plus sign, follows from AnimationOrTween being a
    // namespace here and not a class. The same holds for the three enums that come next.
    gs::bind_enum<Trigger>("AnimationOrTween.Trigger")
        .value("OnClick", Trigger::OnClick).value("OnHover", Trigger::OnHover).value("OnPress", Trigger::OnPress)
        .value("OnHoverTrue", Trigger::OnHoverTrue).value("OnHoverFalse", Trigger::OnHoverFalse)
        .value("OnPressTrue", Trigger::OnPressTrue).value("OnPressFalse", Trigger::OnPressFalse)
        .value("OnActivate", Trigger::OnActivate).value("OnActivateTrue", Trigger::OnActivateTrue)
        .value("OnActivateFalse", Trigger::OnActivateFalse).value("OnDoubleClick", Trigger::OnDoubleClick)
        .value("OnSelect", Trigger::OnSelect);
    // Has negative and zero members, so a test such as "value is not 0" does not tell whether it
    // is defined. ActiveAnimation.Play takes this enum and checks it.
    gs::bind_enum<Direction>("AnimationOrTween.Direction")
        .value("Reverse", Direction::Reverse).value("Toggle", Direction::Toggle).value("Forward", Direction::Forward);
    gs::bind_enum<EnableCondition>("AnimationOrTween.EnableCondition")
        .value("DoNothing", EnableCondition::DoNothing).value("EnableThenPlay", EnableCondition::EnableThenPlay)
        .value("IgnoreDisabledState", EnableCondition::IgnoreDisabledState);
    // Its numbers are signed like those of Direction, with DoNotDisable at 0 between the two cases
    // that disable.
    gs::bind_enum<DisableCondition>("AnimationOrTween.DisableCondition")
        .value("DisableAfterReverse", DisableCondition::DisableAfterReverse)
        .value("DoNotDisable", DisableCondition::DoNotDisable)
        .value("DisableAfterForward", DisableCondition::DisableAfterForward);
    gs::bind_enum<UIAnchor::Side>("UIAnchor+Side")
        .value("BottomLeft", UIAnchor::Side::BottomLeft).value("Left", UIAnchor::Side::Left)
        .value("TopLeft", UIAnchor::Side::TopLeft).value("Top", UIAnchor::Side::Top)
        .value("TopRight", UIAnchor::Side::TopRight).value("Right", UIAnchor::Side::Right)
        .value("BottomRight", UIAnchor::Side::BottomRight).value("Bottom", UIAnchor::Side::Bottom)
        .value("Center", UIAnchor::Side::Center);
    gs::bind_enum<UIStretch::Style>("UIStretch+Style")
        .value("None", UIStretch::Style::None).value("Horizontal", UIStretch::Style::Horizontal)
        .value("Vertical", UIStretch::Style::Vertical).value("Both", UIStretch::Style::Both)
        .value("BasedOnHeight", UIStretch::Style::BasedOnHeight);
    gs::bind_enum<UICamera::ClickNotification>("UICamera+ClickNotification")
        .value("None", UICamera::ClickNotification::None).value("Always", UICamera::ClickNotification::Always)
        .value("BasedOnDelta", UICamera::ClickNotification::BasedOnDelta);
    gs::bind_enum<UIFont::Alignment>("UIFont+Alignment")
        .value("Left", UIFont::Alignment::Left).value("Center", UIFont::Alignment::Center).value("Right", UIFont::Alignment::Right);
    // Nested in UIFont but set on the label: UILabel.symbolStyle is the property that checks
    // against these names.
    gs::bind_enum<UIFont::SymbolStyle>("UIFont+SymbolStyle")
        .value("None", UIFont::SymbolStyle::None).value("Uncolored", UIFont::SymbolStyle::Uncolored)
        .value("Colored", UIFont::SymbolStyle::Colored);
    gs::bind_enum<UIInput::KeyboardType>("UIInput+KeyboardType")
        .value("Default", UIInput::KeyboardType::Default).value("ASCIICapable", UIInput::KeyboardType::ASCIICapable)
        .value("NumbersAndPunctuation", UIInput::KeyboardType::NumbersAndPunctuation)
        .value("URL", UIInput::KeyboardType::URL).value("NumberPad", UIInput::KeyboardType::NumberPad)
        .value("PhonePad", UIInput::KeyboardType::PhonePad).value("NamePhonePad", UIInput::KeyboardType::NamePhonePad)
        .value("EmailAddress", UIInput::KeyboardType::EmailAddress);
    gs::bind_enum<UILabel::Effect>("UILabel+Effect")
        .value("None", UILabel::Effect::None).value("Shadow", UILabel::Effect::Shadow).value("Outline", UILabel::Effect::Outline);
    gs::bind_enum<UIPanel::DebugInfo>("UIPanel+DebugInfo")
        .value("None", UIPanel::DebugInfo::None).value("Gizmos", UIPanel::DebugInfo::Gizmos)
        .value("Geometry", UIPanel::DebugInfo::Geometry);
    // UIPanel.clipping is checked against these four names before it reaches set_clipping.
    gs::bind_enum<UIPanel::Clipping>("UIPanel+Clipping")
        .value("None", UIPanel::Clipping::None).value("HardClip", UIPanel::Clipping::HardClip)
        .value("AlphaClip", UIPanel::Clipping::AlphaClip).value("SoftClip", UIPanel::Clipping::SoftClip);
    gs::bind_enum<UIRoot::Scaling>("UIRoot+Scaling")
        .value("PixelPerfect", UIRoot::Scaling::PixelPerfect).value("FixedSize", UIRoot::Scaling::FixedSize)
        .value("FixedSizeOnMobiles", UIRoot::Scaling::FixedSizeOnMobiles);
    gs::bind_enum<UISprite::Type>("UISprite+Type")
        .value("Simple", UISprite::Type::Simple).value("Sliced", UISprite::Type::Sliced)
        .value("Tiled", UISprite::Type::Tiled).value("Filled", UISprite::Type::Filled);
    gs::bind_enum<UISprite::FillDirection>("UISprite+FillDirection")
        .value("Horizontal", UISprite::FillDirection::Horizontal).value("Vertical", UISprite::FillDirection::Vertical)
        .value("Radial90", UISprite::FillDirection::Radial90).value("Radial180", UISprite::FillDirection::Radial180)
        .value("Radial360", UISprite::FillDirection::Radial360);
    gs::bind_enum<UITextList::Style>("UITextList+Style")
        .value("Text", UITextList::Style::Text).value("Chat", UITextList::Style::Chat);
    gs::bind_enum<UIGrid::Arrangement>("UIGrid+Arrangement")
        .value("Horizontal", UIGrid::Arrangement::Horizontal).value("Vertical", UIGrid::Arrangement::Vertical);
    // UITable, UIScrollBar and UISlider each nest a Direction of their own, and AnimationOrTween
    // has another. They are separate types in C++ and in scripts, so the full name matters when
    // one is looked up.
    gs::bind_enum<UITable::Direction>("UITable+Direction").value("Down", UITable::Direction::Down).value("Up", UITable::Direction::Up);
    gs::bind_enum<UIDraggablePanel::DragEffect>("UIDraggablePanel+DragEffect")
        .value("None", UIDraggablePanel::DragEffect::None).value("Momentum", UIDraggablePanel::DragEffect::Momentum)
        .value("MomentumAndSpring", UIDraggablePanel::DragEffect::MomentumAndSpring);
    gs::bind_enum<UIDraggablePanel::ShowCondition>("UIDraggablePanel+ShowCondition")
        .value("Always", UIDraggablePanel::ShowCondition::Always)
        .value("OnlyIfNeeded", UIDraggablePanel::ShowCondition::OnlyIfNeeded)
        .value("WhenDragging", UIDraggablePanel::ShowCondition::WhenDragging);
    gs::bind_enum<UIScrollBar::Direction>("UIScrollBar+Direction")
        .value("Horizontal", UIScrollBar::Direction::Horizontal).value("Vertical", UIScrollBar::Direction::Vertical);
    gs::bind_enum<UISlider::Direction>("UISlider+Direction")
        .value("Horizontal", UISlider::Direction::Horizontal).value("Vertical", UISlider::Direction::Vertical);
    // Separate from AnimationOrTween.Trigger and from the sound button's enum below, although
    // several names are the same. This one names OnDoubleClick, which the list for UIButtonSound
    // does not.
    gs::bind_enum<UIButtonMessage::Trigger>("UIButtonMessage+Trigger")
        .value("OnClick", UIButtonMessage::Trigger::OnClick).value("OnMouseOver", UIButtonMessage::Trigger::OnMouseOver)
        .value("OnMouseOut", UIButtonMessage::Trigger::OnMouseOut).value("OnPress", UIButtonMessage::Trigger::OnPress)
        .value("OnRelease", UIButtonMessage::Trigger::OnRelease).value("OnDoubleClick", UIButtonMessage::Trigger::OnDoubleClick);
    gs::bind_enum<UIButtonSound::Trigger>("UIButtonSound+Trigger")
        .value("OnClick", UIButtonSound::Trigger::OnClick).value("OnMouseOver", UIButtonSound::Trigger::OnMouseOver)
        .value("OnMouseOut", UIButtonSound::Trigger::OnMouseOut).value("OnPress", UIButtonSound::Trigger::OnPress)
        .value("OnRelease", UIButtonSound::Trigger::OnRelease);
}

// Binds the widgets, panels, atlases and fonts. A base is bound before the types that name it in
// .base, here and in the later functions: UIWidget precedes UISprite, which precedes
// UISlicedSprite, and IgnoreTimeScale is ready by the time BindTweens uses it. Keep that order
// when adding a type.
void BindWidgets() {
    const auto& D = WidgetDelegates();
    // A property given only a getter is read-only to scripts, as realTime and realTimeDelta are.
    // The fields below them reach the working values directly, so a script that writes one changes
    // what the next UpdateRealTimeDelta starts from.
    gs::bind<IgnoreTimeScale>("IgnoreTimeScale")
        .base<engine::Component>()
        .method("UpdateRealTimeDelta", &IgnoreTimeScale::UpdateRealTimeDelta)
        .property("realTime", &IgnoreTimeScale::realTime)
        .property("realTimeDelta", &IgnoreTimeScale::realTimeDelta)
        .field("mRt", &IgnoreTimeScale::mRt)
        .field("mTimeStart", &IgnoreTimeScale::mTimeStart)
        .field("mTimeDelta", &IgnoreTimeScale::mTimeDelta)
        .field("mActual", &IgnoreTimeScale::mActual)
        .field("mTimeStarted", &IgnoreTimeScale::mTimeStarted);

    // Setters are wrapped in lambdas that give the binder a plain call with the object and one
    // value. Writes then go through the set functions and not straight to a member. localSize and
    // relativeSize read the same getter here, so on a plain widget they are equal; UILabel binds
    // relativeSize again to a function of its own.
    gs::bind<UIWidget>("UIWidget")
        .base<engine::Component>()
        .property("color", &UIWidget::color, [](UIWidget& w, Color c) { w.set_color(c); })
        .property("alpha", &UIWidget::alpha, [](UIWidget& w, float a) { w.set_alpha(a); })
        .property("finalAlpha", &UIWidget::finalAlpha)
        .property("depth", &UIWidget::depth, [](UIWidget& w, int32_t d) { w.set_depth(d); })
        .property("pivot", &UIWidget::pivot, [](UIWidget& w, UIWidget::Pivot p) { w.set_pivot(Checked(p)); })
        .property("localSize", &UIWidget::localSize)
        .property("relativeSize", &UIWidget::localSize)
        .property("pivotOffset", &UIWidget::pivotOffset)
        .property("panel", &UIWidget::panel)
        .property("visibleFlag", &UIWidget::visibleFlag)
        .method("MarkAsChanged", &UIWidget::MarkAsChanged)
        .method("MakePixelPerfect", &UIWidget::MakePixelPerfect)
        .method("CheckParent", &UIWidget::CheckParent);

    // The two enum properties pass through Checked, while fillAmount is handed to its setter as
    // given, so limits on it are the setter's business. fillCenter is a bare field: writing it
    // stores the value and calls no set function. pixelSize can only be read.
    gs::bind<UISprite>("UISprite")
        .base<UIWidget>()
        .property("atlas", &UISprite::atlas, [](UISprite& s, UIAtlas* a) { s.set_atlas(a); })
        .property("spriteName", [](const UISprite& s) { return s.spriteName(); },
                  [](UISprite& s, const String& n) { s.set_spriteName(n); })
        .property("type", &UISprite::type, [](UISprite& s, UISprite::Type t) { s.set_type(Checked(t)); })
        .property("fillDirection", &UISprite::fillDirection,
                  [](UISprite& s, UISprite::FillDirection d) { s.set_fillDirection(Checked(d)); })
        .property("fillAmount", &UISprite::fillAmount, [](UISprite& s, float f) { s.set_fillAmount(f); })
        .property("invert", &UISprite::invert, [](UISprite& s, bool v) { s.set_invert(v); })
        .field("fillCenter", &UISprite::fillCenter)
        .property("pixelSize", [](const UISprite& s) { return s.pixelSize(); });
    // Adds no members; scripts see what UISprite offers, under a type name of its own.
    gs::bind<UISlicedSprite>("UISlicedSprite").base<UISprite>();

    // Each of the three properties is written through its set function, so a change to one passes
    // through the widget's own code. The color, depth and pivot members come from UIWidget.
    gs::bind<UITexture>("UITexture")
        .base<UIWidget>()
        .property("mainTexture", &UITexture::mainTexture, [](UITexture& t, engine::Texture* x) { t.set_mainTexture(x); })
        .property("material", &UITexture::material, [](UITexture& t, engine::Material* m) { t.set_material(m); })
        .property("uvRect", &UITexture::uvRect, [](UITexture& t, engine::Rect r) { t.set_uvRect(r); });

    // The enums symbolStyle and effectStyle are checked before they are set. processedText,
    // lineCount, relativeSize and printedSize have no setter, since they are read from the label's
    // other settings. printedSize is the C++ pixelSize() under another name, so look for that
    // function when tracing it.
    gs::bind<UILabel>("UILabel")
        .base<UIWidget>()
        .property("text", [](const UILabel& l) { return l.text(); }, [](UILabel& l, const String& t) { l.set_text(t); })
        .property("font", &UILabel::font, [](UILabel& l, UIFont* f) { l.set_font(f); })
        .property("supportEncoding", &UILabel::supportEncoding, [](UILabel& l, bool v) { l.set_supportEncoding(v); })
        .property("symbolStyle", &UILabel::symbolStyle,
                  [](UILabel& l, UIFont::SymbolStyle s) { l.set_symbolStyle(Checked(s)); })
        .property("lineWidth", &UILabel::lineWidth, [](UILabel& l, int32_t w) { l.set_lineWidth(w); })
        .property("lineHeight", &UILabel::lineHeight, [](UILabel& l, int32_t h) { l.set_lineHeight(h); })
        .property("maxLineCount", &UILabel::maxLineCount, [](UILabel& l, int32_t n) { l.set_maxLineCount(n); })
        .property("multiLine", &UILabel::multiLine, [](UILabel& l, bool v) { l.set_multiLine(v); })
        .property("password", &UILabel::password, [](UILabel& l, bool v) { l.set_password(v); })
        .property("showLastPasswordChar", &UILabel::showLastPasswordChar,
                  [](UILabel& l, bool v) { l.set_showLastPasswordChar(v); })
        .property("effectStyle", &UILabel::effectStyle, [](UILabel& l, UILabel::Effect e) { l.set_effectStyle(Checked(e)); })
        .property("effectColor", &UILabel::effectColor, [](UILabel& l, Color c) { l.set_effectColor(c); })
        .property("processedText", [](const UILabel& l) { return l.processedText(); })
        .property("lineCount", &UILabel::lineCount)
        .property("relativeSize", &UILabel::relativeSize)
        .property("printedSize", [](const UILabel& l) { return l.pixelSize(); });

    // Bound without a constructor and without a base, unlike the plain data types further down, so
    // this entry describes draw calls that already exist and offers no way to make one.
    gs::bind<UIDrawCall>("UIDrawCall")
        .field("depth", &UIDrawCall::depth)
        .field("widgetCount", &UIDrawCall::widgetCount);

    // The binder is kept in a variable because EnumField and DelegateField are free functions that
    // take it by reference and cannot be part of the chain. The same pattern is used wherever a
    // type has an enum field or a handler.
    auto panel = gs::bind<UIPanel>("UIPanel");
    // IsVisible has two overloads told apart by argument type: a world point or a widget. Find is
    // told apart by count: Find(t) is the same as Find(t, true), and only the longer form can pass
    // false for `create`. The two counts are turned from size_t into int32_t, the integer that
    // scripts are given.
    panel.base<engine::Component>()
        .property("alpha", &UIPanel::alpha, [](UIPanel& p, float a) { p.set_alpha(a); })
        .property("clipping", &UIPanel::clipping, [](UIPanel& p, UIPanel::Clipping c) { p.set_clipping(Checked(c)); })
        .property("clipRange", &UIPanel::clipRange, [](UIPanel& p, Vector4 r) { p.set_clipRange(r); })
        .field("clipSoftness", &UIPanel::clipSoftness)
        .field("orgClipRange", &UIPanel::orgClipRange)
        .field("depthPass", &UIPanel::depthPass)
        .method("Refresh", &UIPanel::Refresh)
        .method("IsVisible", [](const UIPanel& p, Vector3 w) { return p.IsVisible(w); })
        .method("IsVisible", [](const UIPanel& p, UIWidget* w) { return p.IsVisible(w); })
        .property("widgetCount", [](const UIPanel& p) { return static_cast<int32_t>(p.widgets().size()); })
        .property("drawCallCount", [](const UIPanel& p) { return static_cast<int32_t>(p.drawCalls().size()); })
        .static_method("Find", [](engine::Transform* t) { return UIPanel::Find(t, true); })
        .static_method("Find", [](engine::Transform* t, bool create) { return UIPanel::Find(t, create); });
    // Set through Checked like clipping above, but stored straight into the member, with no set
    // function run.
    EnumField(panel, "debugInfo", &UIPanel::debugInfo);
    // Declared with the type that takes no arguments, so a handler is not told which panel
    // changed.
    DelegateField(panel, "onChange", &UIPanel::onChange, D.onChange);

    auto root = gs::bind<UIRoot>("UIRoot");
    // activeHeight is read-only, while the three heights are plain fields: a write stores the
    // number and does nothing more at that moment.
    root.base<engine::Component>()
        .field("manualHeight", &UIRoot::manualHeight)
        .field("minimumHeight", &UIRoot::minimumHeight)
        .field("maximumHeight", &UIRoot::maximumHeight)
        .property("activeHeight", &UIRoot::activeHeight)
        .method("GetPixelSizeAdjustment", &UIRoot::GetPixelSizeAdjustment);
    EnumField(root, "scalingStyle", &UIRoot::scalingStyle);

    auto atlas = gs::bind<UIAtlas>("UIAtlas");
    // The sprite lists are handed out as new script lists, so editing one leaves the atlas alone.
    // HasSprite reduces the pointer from GetSprite to a bool, so scripts can ask for a sprite
    // without being given the C++ object. The fields are stored directly, and MarkAsDirty is
    // offered beside them as a separate call.
    atlas.base<engine::Component>()
        .field("pixelSize", &UIAtlas::pixelSize)
        .field("spriteMaterial", &UIAtlas::spriteMaterial)
        .field("replacement", &UIAtlas::replacement)
        .property("texture", &UIAtlas::texture)
        .method("GetListOfSprites", [](const UIAtlas& a) { return StringList(a.GetListOfSprites()); })
        .method("GetListOfSprites", [](const UIAtlas& a, const String& m) { return StringList(a.GetListOfSprites(m)); })
        .method("HasSprite", [](const UIAtlas& a, const String& n) { return a.GetSprite(n) != nullptr; })
        .method("MarkAsDirty", &UIAtlas::MarkAsDirty);
    EnumField(atlas, "coordinates", &UIAtlas::coordinates);

    // Plain data with a constructor, so scripts can create glyphs and fill them in. No component
    // base is given, so it is not something to attach to an object.
    gs::bind<BMGlyph>("BMGlyph")
        .ctor<>()
        .field("index", &BMGlyph::index).field("x", &BMGlyph::x).field("y", &BMGlyph::y)
        .field("width", &BMGlyph::width).field("height", &BMGlyph::height)
        .field("offsetX", &BMGlyph::offsetX).field("offsetY", &BMGlyph::offsetY)
        .field("advance", &BMGlyph::advance).field("channel", &BMGlyph::channel);
    // `length` has only a getter, while `sequence` can be written.
    gs::bind<BMSymbol>("BMSymbol")
        .ctor<>()
        .field("sequence", &BMSymbol::sequence)
        .field("spriteName", &BMSymbol::spriteName)
        .property("length", &BMSymbol::length);
    // Can be made by scripts like the glyph and symbol above. isValid is computed by the object
    // and cannot be set.
    gs::bind<BMFont>("BMFont")
        .ctor<>()
        .field("charSize", &BMFont::charSize)
        .field("baseOffset", &BMFont::baseOffset)
        .field("texWidth", &BMFont::texWidth)
        .field("texHeight", &BMFont::texHeight)
        .field("spriteName", &BMFont::spriteName)
        .property("isValid", &BMFont::isValid);
    // All members are bare fields, so replacing the atlas, material or bmFont from a script runs
    // no set function. BMFont is bound just before, so the type of the bmFont field is already
    // described.
    gs::bind<UIFont>("UIFont")
        .base<engine::Component>()
        .field("size", &UIFont::size)
        .field("spacingX", &UIFont::spacingX)
        .field("spacingY", &UIFont::spacingY)
        .field("atlas", &UIFont::atlas)
        .field("spriteName", &UIFont::spriteName)
        .field("material", &UIFont::material)
        .field("bmFont", &UIFont::bmFont);
}

// Binds the tweens and the springs. UITweener carries the timing, play and finish members once,
// and each kind of tween below adds its end values, a property for the present value where it has
// one, and a static Begin.
void BindTweens() {
    const auto& D = WidgetDelegates();
    auto tw = gs::bind<UITweener>("UITweener");
    // tweenFactor can be written, but amountPerDelta and direction are read-only, so scripts
    // change the way of play through Play, PlayForward, PlayReverse or Toggle. Sample is wrapped
    // so that scripts pass both arguments.
    tw.base<IgnoreTimeScale>()
        .field("ignoreTimeScale", &UITweener::ignoreTimeScale)
        .field("delay", &UITweener::delay)
        .field("duration", &UITweener::duration)
        .field("steeperCurves", &UITweener::steeperCurves)
        .field("tweenGroup", &UITweener::tweenGroup)
        .field("eventReceiver", &UITweener::eventReceiver)
        .field("callWhenFinished", &UITweener::callWhenFinished)
        .property("tweenFactor", &UITweener::tweenFactor, [](UITweener& t, float f) { t.set_tweenFactor(f); })
        .property("amountPerDelta", &UITweener::amountPerDelta)
        .property("direction", &UITweener::direction)
        .method("Play", &UITweener::Play)
        .method("PlayForward", &UITweener::PlayForward)
        .method("PlayReverse", &UITweener::PlayReverse)
        .method("Toggle", &UITweener::Toggle)
        .method("Reset", &UITweener::Reset)
        .method("Sample", [](UITweener& t, float f, bool fin) { t.Sample(f, fin); });
    // Both enums are checked against the names from BindEnums: six for the method and three for
    // the style. These fields sit on the base, so the limit holds for each kind of tween.
    EnumField(tw, "method", &UITweener::method);
    EnumField(tw, "style", &UITweener::style);
    // The handler is given the tween, so one handler can serve several. This stands beside the
    // older-looking pair eventReceiver and callWhenFinished, which are bound as separate plain
    // fields.
    DelegateField(tw, "onFinished", &UITweener::onFinished, D.onFinished);

    // The pattern for the tweens that follow: `from` and `to` are bare fields, the property goes
    // through its set function, and Begin passes its arguments on unchanged and returns what the
    // C++ Begin returns. No constructor is bound, so Begin is the way offered here to start one
    // from a script.
    gs::bind<TweenPosition>("TweenPosition")
        .base<UITweener>()
        .field("from", &TweenPosition::from)
        .field("to", &TweenPosition::to)
        .property("position", &TweenPosition::position, [](TweenPosition& t, Vector3 p) { t.set_position(p); })
        .static_method("Begin", [](GameObject* go, float d, Vector3 p) { return TweenPosition::Begin(go, d, p); });
    // Has one field more than the position tween, updateTable; the rest has the same shape.
    gs::bind<TweenScale>("TweenScale")
        .base<UITweener>()
        .field("from", &TweenScale::from)
        .field("to", &TweenScale::to)
        .field("updateTable", &TweenScale::updateTable)
        .property("scale", &TweenScale::scale, [](TweenScale& t, Vector3 s) { t.set_scale(s); })
        .static_method("Begin", [](GameObject* go, float d, Vector3 s) { return TweenScale::Begin(go, d, s); });
    // The property and Begin both work with a Quaternion, not with angles, so a script has to
    // build one before calling Begin.
    gs::bind<TweenRotation>("TweenRotation")
        .base<UITweener>()
        .field("from", &TweenRotation::from)
        .field("to", &TweenRotation::to)
        .property("rotation", &TweenRotation::rotation, [](TweenRotation& t, engine::Quaternion q) { t.set_rotation(q); })
        .static_method("Begin", [](GameObject* go, float d, engine::Quaternion q) { return TweenRotation::Begin(go, d, q); });
    // The overloads of Begin differ in count. The one with three arguments gives just the end
    // transform and leaves the start to the C++ overload; the one with four gives both. No
    // property for a present value is bound, unlike in the other tweens.
    gs::bind<TweenTransform>("TweenTransform")
        .base<UITweener>()
        .field("from", &TweenTransform::from)
        .field("to", &TweenTransform::to)
        .static_method("Begin", [](GameObject* go, float d, engine::Transform* to) { return TweenTransform::Begin(go, d, to); })
        .static_method("Begin", [](GameObject* go, float d, engine::Transform* from, engine::Transform* to) {
            return TweenTransform::Begin(go, d, from, to);
        });
    // Takes a single float where the colour tween below takes a whole Color. The volume, field of
    // view and orthographic size tweens have the same one-float shape.
    gs::bind<TweenAlpha>("TweenAlpha")
        .base<UITweener>()
        .field("from", &TweenAlpha::from)
        .field("to", &TweenAlpha::to)
        .property("alpha", &TweenAlpha::alpha, [](TweenAlpha& t, float a) { t.set_alpha(a); })
        .static_method("Begin", [](GameObject* go, float d, float a) { return TweenAlpha::Begin(go, d, a); });
    gs::bind<TweenColor>("TweenColor")
        .base<UITweener>()
        .field("from", &TweenColor::from)
        .field("to", &TweenColor::to)
        .property("color", &TweenColor::color, [](TweenColor& t, Color c) { t.set_color(c); })
        .static_method("Begin", [](GameObject* go, float d, Color c) { return TweenColor::Begin(go, d, c); });
    gs::bind<TweenVolume>("TweenVolume")
        .base<UITweener>()
        .field("from", &TweenVolume::from)
        .field("to", &TweenVolume::to)
        .property("volume", &TweenVolume::volume, [](TweenVolume& t, float v) { t.set_volume(v); })
        .static_method("Begin", [](GameObject* go, float d, float v) { return TweenVolume::Begin(go, d, v); });
    gs::bind<TweenFOV>("TweenFOV")
        .base<UITweener>()
        .field("from", &TweenFOV::from)
        .field("to", &TweenFOV::to)
        .property("fov", &TweenFOV::fov, [](TweenFOV& t, float v) { t.set_fov(v); })
        .static_method("Begin", [](GameObject* go, float d, float v) { return TweenFOV::Begin(go, d, v); });
    gs::bind<TweenOrthoSize>("TweenOrthoSize")
        .base<UITweener>()
        .field("from", &TweenOrthoSize::from)
        .field("to", &TweenOrthoSize::to)
        .property("orthoSize", &TweenOrthoSize::orthoSize, [](TweenOrthoSize& t, float v) { t.set_orthoSize(v); })
        .static_method("Begin", [](GameObject* go, float d, float v) { return TweenOrthoSize::Begin(go, d, v); });

    auto sp = gs::bind<SpringPosition>("SpringPosition");
    // Derives from IgnoreTimeScale and not from UITweener, so tween members such as Play, duration
    // or tweenFactor are not available on a spring. The third argument of Begin is a float that is
    // passed straight on.
    sp.base<IgnoreTimeScale>()
        .field("target", &SpringPosition::target)
        .field("strength", &SpringPosition::strength)
        .field("worldSpace", &SpringPosition::worldSpace)
        .field("ignoreTimeScale", &SpringPosition::ignoreTimeScale)
        .field("eventReceiver", &SpringPosition::eventReceiver)
        .field("callWhenFinished", &SpringPosition::callWhenFinished)
        .static_method("Begin", [](GameObject* go, Vector3 p, float s) { return SpringPosition::Begin(go, p, s); });
    // Uses the handler type without arguments, unlike UITweener.onFinished, which is given the
    // tween. A handler written for one does not fit the other.
    DelegateField(sp, "onFinished", &SpringPosition::onFinished, D.springFinished);
    auto spp = gs::bind<SpringPanel>("SpringPanel");
    // Has fewer settings than SpringPosition: worldSpace, ignoreTimeScale, eventReceiver and
    // callWhenFinished are not bound here. SpringPanel is a separate type and not a subclass, so
    // the members they share are listed again.
    spp.base<IgnoreTimeScale>()
        .field("target", &SpringPanel::target)
        .field("strength", &SpringPanel::strength)
        .static_method("Begin", [](GameObject* go, Vector3 p, float s) { return SpringPanel::Begin(go, p, s); });
    DelegateField(spp, "onFinished", &SpringPanel::onFinished, D.springFinished);
}

// Binds the event listener, the UI camera and the text input. The listener's handlers come first,
// since their delegate types set what a script has to accept for each event.
void BindInput() {
    const auto& D = WidgetDelegates();
    auto el = gs::bind<UIEventListener>("UIEventListener");
    // Get is the static entry to a listener from a GameObject; it forwards the object and gives
    // scripts back whatever the C++ Get returns.
    el.base<engine::Component>()
        .field("parameter", &UIEventListener::parameter)
        .static_method("Get", [](GameObject* go) { return UIEventListener::Get(go); });
    // The delegate type fixes what a handler is given. These first three events carry no more than
    // the object. This onSubmit is not the one on UIInput, which is given the text instead of a
    // GameObject.
    DelegateField(el, "onSubmit", &UIEventListener::onSubmit, D.voidDelegate);
    DelegateField(el, "onClick", &UIEventListener::onClick, D.voidDelegate);
    DelegateField(el, "onDoubleClick", &UIEventListener::onDoubleClick, D.voidDelegate);
    // Hover, press and select come with a bool, so one handler deals with both the start and the
    // end of the state.
    DelegateField(el, "onHover", &UIEventListener::onHover, D.boolDelegate);
    DelegateField(el, "onPress", &UIEventListener::onPress, D.boolDelegate);
    DelegateField(el, "onSelect", &UIEventListener::onSelect, D.boolDelegate);
    // From here on each event brings its own kind of second argument: a float for scroll, a
    // Vector2 for drag, another GameObject for drop, a string for input and a KeyCode for keys. A
    // new event needs its type added to WidgetDelegates first.
    DelegateField(el, "onScroll", &UIEventListener::onScroll, D.floatDelegate);
    DelegateField(el, "onDrag", &UIEventListener::onDrag, D.vectorDelegate);
    DelegateField(el, "onDrop", &UIEventListener::onDrop, D.objectDelegate);
    DelegateField(el, "onInput", &UIEventListener::onInput, D.stringDelegate);
    DelegateField(el, "onKey", &UIEventListener::onKey, D.keyCodeDelegate);

    // Has a constructor, so scripts can make their own touch record as well as read the one from
    // UICamera.currentTouch. Its fields are written directly.
    gs::bind<UICamera::MouseOrTouch>("UICamera+MouseOrTouch")
        .ctor<>()
        .field("pos", &UICamera::MouseOrTouch::pos)
        .field("delta", &UICamera::MouseOrTouch::delta)
        .field("totalDelta", &UICamera::MouseOrTouch::totalDelta)
        .field("current", &UICamera::MouseOrTouch::current)
        .field("pressed", &UICamera::MouseOrTouch::pressed)
        .field("dragged", &UICamera::MouseOrTouch::dragged)
        .field("clickTime", &UICamera::MouseOrTouch::clickTime)
        .field("clickNotification", &UICamera::MouseOrTouch::clickNotification);
    // Static state is bound in two ways. A static_field such as lastTouchPosition or
    // currentTouchID can be read and written in place. A static_property goes through functions:
    // selectedObject, fallThrough and genericEventHandler have a setter, while currentTouch,
    // currentCamera, hoveredObject and inputHasFocus can only be read.
    gs::bind<UICamera>("UICamera")
        .base<engine::Component>()
        .field("useMouse", &UICamera::useMouse)
        .field("useTouch", &UICamera::useTouch)
        .field("useKeyboard", &UICamera::useKeyboard)
        .field("eventReceiverMask", &UICamera::eventReceiverMask)
        .field("mouseDragThreshold", &UICamera::mouseDragThreshold)
        .field("mouseClickThreshold", &UICamera::mouseClickThreshold)
        .field("touchDragThreshold", &UICamera::touchDragThreshold)
        .field("touchClickThreshold", &UICamera::touchClickThreshold)
        .property("cachedCamera", &UICamera::cachedCamera)
        .static_field("lastTouchPosition", &UICamera::lastTouchPosition)
        .static_field("currentTouchID", &UICamera::currentTouchID)
        .static_property("currentTouch", [] { return UICamera::currentTouch; })
        .static_property("currentCamera", [] { return UICamera::currentCamera(); })
        .static_property("hoveredObject", [] { return UICamera::hoveredObject(); })
        .static_property("selectedObject", [] { return UICamera::selectedObject(); },
                         [](GameObject* go) { UICamera::set_selectedObject(go); })
        .static_property("fallThrough", [] { return UICamera::fallThrough(); },
                         [](GameObject* go) { UICamera::set_fallThrough(go); })
        .static_property("genericEventHandler", [] { return UICamera::genericEventHandler(); },
                         [](GameObject* go) { UICamera::set_genericEventHandler(go); })
        .static_property("inputHasFocus", [] { return UICamera::inputHasFocus(); })
        .static_field("isDragging", &UICamera::isDragging)
        .static_method("Raycast", [](Vector3 p) { return UICamera::Raycast(p); });

    auto in = gs::bind<UIInput>("UIInput");
    // text, defaultText and selected go through set functions, while limits such as maxChars are
    // bare fields, so changing a limit does not by itself run a check on the text already there.
    // `current` is handed out by a lambda that reads the static at the time of the call, and
    // scripts cannot assign it.
    in.base<engine::Component>()
        .field("label", &UIInput::label)
        .field("maxChars", &UIInput::maxChars)
        .field("caratChar", &UIInput::caratChar)
        .field("isPassword", &UIInput::isPassword)
        .field("autoCorrect", &UIInput::autoCorrect)
        .field("useLabelTextAtStart", &UIInput::useLabelTextAtStart)
        .field("activeColor", &UIInput::activeColor)
        .field("selectOnTab", &UIInput::selectOnTab)
        .field("eventReceiver", &UIInput::eventReceiver)
        .field("functionName", &UIInput::functionName)
        .field("maxCharsIsChinese", &UIInput::maxCharsIsChinese)
        .field("limitLoginName", &UIInput::limitLoginName)
        .property("text", [](const UIInput& i) { return i.text(); }, [](UIInput& i, const String& t) { i.set_text(t); })
        .property("defaultText", [](const UIInput& i) { return i.defaultText(); },
                  [](UIInput& i, const String& t) { i.set_defaultText(t); })
        .property("selected", &UIInput::selected, [](UIInput& i, bool v) { i.set_selected(v); })
        .method("CheckMaxChars", &UIInput::CheckMaxChars)
        .method("CheckLimitLoginNameInvalid", &UIInput::CheckLimitLoginNameInvalid)
        .method("CheckIsEmpty", &UIInput::CheckIsEmpty)
        .method("Submit", &UIInput::Submit)
        .method("UpdateLabel", &UIInput::UpdateLabel)
        .static_property("current", [] { return UIInput::current; });
    EnumField(in, "type", &UIInput::type);
    // The handler is given the text alone and not the input it came from.
    DelegateField(in, "onSubmit", &UIInput::onSubmit, D.onSubmit);
    // Bound after UIInput because it names it as its base; it adds one field and inherits the text
    // members and onSubmit.
    gs::bind<UIInputSaved>("UIInputSaved").base<UIInput>().field("playerPrefsField", &UIInputSaved::playerPrefsField);
}

// Binds the buttons, the checkbox, the layout components and the scrolling controls. Most are bare
// fields; the variables such as bm, bs and bt exist only so that enum fields and handlers can be
// added after the chain.
void BindControls() {
    const auto& D = WidgetDelegates();
    auto bm = gs::bind<UIButtonMessage>("UIButtonMessage");
    // Send is bound as a method, so a script can send the message itself without waiting for the
    // trigger.
    bm.base<engine::Component>()
        .field("target", &UIButtonMessage::target)
        .field("functionName", &UIButtonMessage::functionName)
        .field("includeChildren", &UIButtonMessage::includeChildren)
        .method("Send", &UIButtonMessage::Send);
    // Named `trigger` like the fields of the sound, tween and animation buttons, but the accepted
    // values depend on the enum type of each member, which EnumField deduces. A value that fits
    // one button may be refused by another.
    EnumField(bm, "trigger", &UIButtonMessage::trigger);
    auto bs = gs::bind<UIButtonSound>("UIButtonSound");
    bs.base<engine::Component>()
        .field("audioClip", &UIButtonSound::audioClip)
        .field("volume", &UIButtonSound::volume)
        .field("pitch", &UIButtonSound::pitch);
    EnumField(bs, "trigger", &UIButtonSound::trigger);
    auto bt = gs::bind<UIButtonTween>("UIButtonTween");
    // Play is offered to scripts directly, next to the trigger. The four enum fields that follow
    // are each checked on their own, so a refused one leaves the others as they were set.
    bt.base<engine::Component>()
        .field("tweenTarget", &UIButtonTween::tweenTarget)
        .field("tweenGroup", &UIButtonTween::tweenGroup)
        .field("resetOnPlay", &UIButtonTween::resetOnPlay)
        .field("includeChildren", &UIButtonTween::includeChildren)
        .field("eventReceiver", &UIButtonTween::eventReceiver)
        .field("callWhenFinished", &UIButtonTween::callWhenFinished)
        .method("Play", &UIButtonTween::Play);
    EnumField(bt, "trigger", &UIButtonTween::trigger);
    EnumField(bt, "playDirection", &UIButtonTween::playDirection);
    EnumField(bt, "ifDisabledOnPlay", &UIButtonTween::ifDisabledOnPlay);
    EnumField(bt, "disableWhenFinished", &UIButtonTween::disableWhenFinished);
    // The getter lambda takes the button by non-const reference, so reading defaultColor is
    // allowed to change the button. The setter goes through set_defaultColor, while hover and
    // pressed are stored directly.
    gs::bind<UIButtonColor>("UIButtonColor")
        .base<engine::Component>()
        .field("tweenTarget", &UIButtonColor::tweenTarget)
        .field("hover", &UIButtonColor::hover)
        .field("pressed", &UIButtonColor::pressed)
        .field("duration", &UIButtonColor::duration)
        .property("defaultColor", [](UIButtonColor& b) { return b.defaultColor(); },
                  [](UIButtonColor& b, Color c) { b.set_defaultColor(c); });
    // Same four fields as the rotation button below; neither offers the default value that
    // UIButtonColor does.
    gs::bind<UIButtonScale>("UIButtonScale")
        .base<engine::Component>()
        .field("tweenTarget", &UIButtonScale::tweenTarget)
        .field("hover", &UIButtonScale::hover)
        .field("pressed", &UIButtonScale::pressed)
        .field("duration", &UIButtonScale::duration);
    gs::bind<UIButtonRotation>("UIButtonRotation")
        .base<engine::Component>()
        .field("tweenTarget", &UIButtonRotation::tweenTarget)
        .field("hover", &UIButtonRotation::hover)
        .field("pressed", &UIButtonRotation::pressed)
        .field("duration", &UIButtonRotation::duration);
    gs::bind<UIButtonActivate>("UIButtonActivate")
        .base<engine::Component>()
        .field("target", &UIButtonActivate::target)
        .field("state", &UIButtonActivate::state);
    // The four selectOn directions and selectOnClick are separate fields, each set on its own.
    // Setting a link on one button does not add the way back on the other.
    gs::bind<UIButtonKeys>("UIButtonKeys")
        .base<engine::Component>()
        .field("startsSelected", &UIButtonKeys::startsSelected)
        .field("selectOnClick", &UIButtonKeys::selectOnClick)
        .field("selectOnUp", &UIButtonKeys::selectOnUp)
        .field("selectOnDown", &UIButtonKeys::selectOnDown)
        .field("selectOnLeft", &UIButtonKeys::selectOnLeft)
        .field("selectOnRight", &UIButtonKeys::selectOnRight);
    auto kb = gs::bind<UIButtonKeyBinding>("UIButtonKeyBinding");
    // Nothing is chained after the base, because the single member is an enum and is added through
    // EnumField. Only key codes that have a name in the KeyCode enum can be assigned.
    kb.base<engine::Component>();
    EnumField(kb, "keyCode", &UIButtonKeyBinding::keyCode);
    auto pa = gs::bind<UIButtonPlayAnimation>("UIButtonPlayAnimation");
    // Shares its trigger, playDirection and resetOnPlay names with UIButtonTween but has no Play
    // method bound, so from a script it is set up and not started.
    pa.base<engine::Component>()
        .field("target", &UIButtonPlayAnimation::target)
        .field("clipName", &UIButtonPlayAnimation::clipName)
        .field("resetOnPlay", &UIButtonPlayAnimation::resetOnPlay)
        .field("clearSelection", &UIButtonPlayAnimation::clearSelection)
        .field("eventReceiver", &UIButtonPlayAnimation::eventReceiver)
        .field("callWhenFinished", &UIButtonPlayAnimation::callWhenFinished);
    EnumField(pa, "trigger", &UIButtonPlayAnimation::trigger);
    EnumField(pa, "playDirection", &UIButtonPlayAnimation::playDirection);
    // isEnabled goes through its set function, while the sprite names are stored as they are.
    // Renaming a sprite from a script therefore runs no code of the button at that moment.
    gs::bind<UIImageButton>("UIImageButton")
        .base<engine::Component>()
        .field("target", &UIImageButton::target)
        .field("normalSprite", &UIImageButton::normalSprite)
        .field("hoverSprite", &UIImageButton::hoverSprite)
        .field("pressedSprite", &UIImageButton::pressedSprite)
        .field("disabledSprite", &UIImageButton::disabledSprite)
        .property("isEnabled", &UIImageButton::isEnabled, [](UIImageButton& b, bool v) { b.set_isEnabled(v); });
    // These on-fields carry the same names as the handlers of UIEventListener but are bound with
    // .field and not DelegateField, so they follow the type of the C++ member and have no delegate
    // check.
    gs::bind<UIForwardEvents>("UIForwardEvents")
        .base<engine::Component>()
        .field("target", &UIForwardEvents::target)
        .field("onHover", &UIForwardEvents::onHover)
        .field("onPress", &UIForwardEvents::onPress)
        .field("onClick", &UIForwardEvents::onClick)
        .field("onDoubleClick", &UIForwardEvents::onDoubleClick)
        .field("onSelect", &UIForwardEvents::onSelect)
        .field("onDrag", &UIForwardEvents::onDrag)
        .field("onDrop", &UIForwardEvents::onDrop)
        .field("onSubmit", &UIForwardEvents::onSubmit);

    // startsChecked is a bare field, while isChecked goes through its set function, so the second
    // is the one to use for a running checkbox. `current` can only be read.
    gs::bind<UICheckbox>("UICheckbox")
        .base<engine::Component>()
        .field("checkSprite", &UICheckbox::checkSprite)
        .field("checkAnimation", &UICheckbox::checkAnimation)
        .field("startsChecked", &UICheckbox::startsChecked)
        .field("radioButtonRoot", &UICheckbox::radioButtonRoot)
        .field("optionCanBeNone", &UICheckbox::optionCanBeNone)
        .field("eventReceiver", &UICheckbox::eventReceiver)
        .field("functionName", &UICheckbox::functionName)
        .property("isChecked", &UICheckbox::isChecked, [](UICheckbox& c, bool v) { c.set_isChecked(v); })
        .static_property("current", [] { return UICheckbox::current; });

    auto grid = gs::bind<UIGrid>("UIGrid");
    // Reposition without an argument is the same as Reposition(true), where the flag stands for
    // ascending order. The two sort functions are static and take two transforms, so scripts can
    // also use them as comparisons of their own. repositionNow is a bare field beside the method:
    // setting it stores the flag and moves nothing by itself.
    grid.base<engine::Component>()
        .field("maxPerLine", &UIGrid::maxPerLine)
        .field("cellWidth", &UIGrid::cellWidth)
        .field("cellHeight", &UIGrid::cellHeight)
        .field("repositionNow", &UIGrid::repositionNow)
        .field("sorted", &UIGrid::sorted)
        .field("hideInactive", &UIGrid::hideInactive)
        .field("oppositeDir", &UIGrid::oppositeDir)
        .field("repositionStrength", &UIGrid::repositionStrength)
        .method("Reposition", [](UIGrid& g) { g.Reposition(true); })
        .method("Reposition", [](UIGrid& g, bool asc) { g.Reposition(asc); })
        .static_method("SortByNameASC", [](engine::Transform* a, engine::Transform* b) { return UIGrid::SortByNameASC(a, b); })
        .static_method("SortByNameDESC", [](engine::Transform* a, engine::Transform* b) { return UIGrid::SortByNameDESC(a, b); });
    EnumField(grid, "arrangement", &UIGrid::arrangement);
    auto table = gs::bind<UITable>("UITable");
    // Has a single Reposition without an order flag, unlike the grid. `columns`, `padding` and the
    // other settings are stored directly.
    table.base<engine::Component>()
        .field("columns", &UITable::columns)
        .field("padding", &UITable::padding)
        .field("sorted", &UITable::sorted)
        .field("hideInactive", &UITable::hideInactive)
        .field("repositionNow", &UITable::repositionNow)
        .field("keepWithinPanel", &UITable::keepWithinPanel)
        .method("Reposition", &UITable::Reposition);
    EnumField(table, "direction", &UITable::direction);

    auto dp = gs::bind<UIDraggablePanel>("UIDraggablePanel");
    // panel, shouldMoveHorizontally and shouldMoveVertically are worked out by the component and
    // can only be read. The movement functions are bound as methods with the C++ parameters
    // unchanged, so Press, Drag and Scroll can be driven from a script just as from C++.
    dp.base<engine::Component>()
        .field("restrictWithinPanel", &UIDraggablePanel::restrictWithinPanel)
        .field("disableDragIfFits", &UIDraggablePanel::disableDragIfFits)
        .field("scale", &UIDraggablePanel::scale)
        .field("scrollWheelFactor", &UIDraggablePanel::scrollWheelFactor)
        .field("momentumAmount", &UIDraggablePanel::momentumAmount)
        .field("relativePositionOnReset", &UIDraggablePanel::relativePositionOnReset)
        .field("repositionClipping", &UIDraggablePanel::repositionClipping)
        .field("horizontalScrollBar", &UIDraggablePanel::horizontalScrollBar)
        .field("verticalScrollBar", &UIDraggablePanel::verticalScrollBar)
        .property("panel", &UIDraggablePanel::panel)
        .property("shouldMoveHorizontally", &UIDraggablePanel::shouldMoveHorizontally)
        .property("shouldMoveVertically", &UIDraggablePanel::shouldMoveVertically)
        .method("MoveRelative", &UIDraggablePanel::MoveRelative)
        .method("MoveAbsolute", &UIDraggablePanel::MoveAbsolute)
        .method("SetDragAmount", &UIDraggablePanel::SetDragAmount)
        .method("ResetPosition", &UIDraggablePanel::ResetPosition)
        .method("UpdateScrollbars", &UIDraggablePanel::UpdateScrollbars)
        .method("RestrictWithinBounds", &UIDraggablePanel::RestrictWithinBounds)
        .method("Scroll", &UIDraggablePanel::Scroll)
        .method("Press", &UIDraggablePanel::Press)
        .method("Drag", &UIDraggablePanel::Drag);
    // The drag effect and the condition for showing scroll bars are separate enums, both checked,
    // each with its own three names.
    EnumField(dp, "dragEffect", &UIDraggablePanel::dragEffect);
    EnumField(dp, "showScrollBars", &UIDraggablePanel::showScrollBars);
    gs::bind<UIDragPanelContents>("UIDragPanelContents")
        .base<engine::Component>()
        .field("draggablePanel", &UIDragPanelContents::draggablePanel);
    auto sb = gs::bind<UIScrollBar>("UIScrollBar");
    // scrollValue, barSize and alpha go through set functions, which is where a write can take
    // effect; `inverted` and the two sprites are stored directly, and ForceUpdate is there to ask
    // for a refresh.
    sb.base<engine::Component>()
        .field("background", &UIScrollBar::background)
        .field("foreground", &UIScrollBar::foreground)
        .field("inverted", &UIScrollBar::inverted)
        .property("scrollValue", &UIScrollBar::scrollValue, [](UIScrollBar& b, float v) { b.set_scrollValue(v); })
        .property("barSize", &UIScrollBar::barSize, [](UIScrollBar& b, float v) { b.set_barSize(v); })
        .property("alpha", &UIScrollBar::alpha, [](UIScrollBar& b, float a) { b.set_alpha(a); })
        .method("ForceUpdate", &UIScrollBar::ForceUpdate);
    EnumField(sb, "direction", &UIScrollBar::direction);
    // The handler is given the scroll bar itself and reads the new value from it.
    DelegateField(sb, "onChange", &UIScrollBar::onChange, D.scrollBarChange);
    auto sl = gs::bind<UISlider>("UISlider");
    // Has no delegate field: changes are announced through eventReceiver and functionName, and
    // `current` gives the slider a handler can read. sliderValue passes through its set function,
    // while numberOfSteps and fullSize are stored directly.
    sl.base<engine::Component>()
        .field("foreground", &UISlider::foreground)
        .field("thumb", &UISlider::thumb)
        .field("eventReceiver", &UISlider::eventReceiver)
        .field("functionName", &UISlider::functionName)
        .field("numberOfSteps", &UISlider::numberOfSteps)
        .field("fullSize", &UISlider::fullSize)
        .property("sliderValue", &UISlider::sliderValue, [](UISlider& s, float v) { s.set_sliderValue(v); })
        .method("ForceUpdate", &UISlider::ForceUpdate)
        .static_property("current", [] { return UISlider::current; });
    EnumField(sl, "direction", &UISlider::direction);
}

// Binds three groups of free functions with bind_static, so scripts get names to call on but no
// type to create. Most entries are lambdas with exact parameter types, which picks one C++
// overload and fills in nothing silently.
void BindTools() {
    // Overloads are told apart by count: AddChild with a parent alone or with a prefab, and
    // PlaySound with one to three arguments. Broadcast passes the address of its optional value,
    // which is good only during the call, and the short form passes none. soundVolume is a static
    // field, so scripts can write it directly.
    gs::bind_static("WidgetTools")
        .static_method("StripColorCodes", [](const String& s) { return WidgetTools::StripColorCodes(s); })
        .static_method("EncodeColor", [](Color c) { return WidgetTools::EncodeColor(c); })
        .static_method("ParseColor", [](const String& s, int32_t o) { return WidgetTools::ParseColor(s, o); })
        .static_method("SetActive", [](GameObject* go, bool s) { WidgetTools::SetActive(go, s); })
        .static_method("SetActiveChildren", [](GameObject* go, bool s) { WidgetTools::SetActiveChildren(go, s); })
        .static_method("AddChild", [](GameObject* p) { return WidgetTools::AddChild(p); })
        .static_method("AddChild", [](GameObject* p, GameObject* prefab) { return WidgetTools::AddChild(p, prefab); })
        .static_method("GetHierarchy", [](GameObject* go) { return WidgetTools::GetHierarchy(go); })
        .static_method("CalculateNextDepth", [](GameObject* go) { return WidgetTools::CalculateNextDepth(go); })
        .static_method("MarkParentAsChanged", [](GameObject* go) { WidgetTools::MarkParentAsChanged(go); })
        .static_method("PlaySound", [](engine::AudioClip* c) { return WidgetTools::PlaySound(c); })
        .static_method("PlaySound", [](engine::AudioClip* c, float v) { return WidgetTools::PlaySound(c, v); })
        .static_method("PlaySound", [](engine::AudioClip* c, float v, float p) { return WidgetTools::PlaySound(c, v, p); })
        .static_method("Broadcast", [](const String& f) { WidgetTools::Broadcast(f); })
        .static_method("Broadcast", [](const String& f, const gs::Value& a) { WidgetTools::Broadcast(f, &a); })
        .static_method("IsChild", [](engine::Transform* p, engine::Transform* c) { return WidgetTools::IsChild(p, c); })
        .static_field("soundVolume", &WidgetTools::soundVolume);
    // debugRaycast can be switched from a script at any time, since it is bound as a static field
    // and not as a getter.
    gs::bind_static("WidgetDebug")
        .static_field("debugRaycast", &WidgetDebug::debugRaycast)
        .static_method("Log", [](const String& t) { WidgetDebug::Log(t); })
        .static_method("Clear", [] { WidgetDebug::Clear(); });
    // SpringLerp has three forms: two floats, four floats, or two vectors followed by two floats.
    // The forms with four arguments are told apart by the type of the first two. HexToDecimal
    // takes one UTF-16 unit, so a script passes a character and not a string.
    gs::bind_static("WidgetMath")
        .static_method("Lerp", [](float a, float b, float f) { return WidgetMath::Lerp(a, b, f); })
        .static_method("ClampIndex", [](int32_t v, int32_t m) { return WidgetMath::ClampIndex(v, m); })
        .static_method("RepeatIndex", [](int32_t v, int32_t m) { return WidgetMath::RepeatIndex(v, m); })
        .static_method("WrapAngle", [](float a) { return WidgetMath::WrapAngle(a); })
        .static_method("Wrap01", [](float v) { return WidgetMath::Wrap01(v); })
        .static_method("HexToDecimal", [](char16_t c) { return WidgetMath::HexToDecimal(c); })
        .static_method("DecimalToHexChar", [](int32_t n) { return WidgetMath::DecimalToHexChar(n); })
        .static_method("DecimalToHex", [](int32_t n) { return WidgetMath::DecimalToHex(n); })
        .static_method("ColorToInt", [](Color c) { return WidgetMath::ColorToInt(c); })
        .static_method("IntToColor", [](int32_t v) { return WidgetMath::IntToColor(v); })
        .static_method("IntToBinary", [](int32_t v, int32_t b) { return WidgetMath::IntToBinary(v, b); })
        .static_method("ConvertToTexCoords", [](engine::Rect r, int32_t w, int32_t h) { return WidgetMath::ConvertToTexCoords(r, w, h); })
        .static_method("ConvertToPixels",
                       [](engine::Rect r, int32_t w, int32_t h, bool round) { return WidgetMath::ConvertToPixels(r, w, h, round); })
        .static_method("MakePixelPerfect", [](engine::Rect r) { return WidgetMath::MakePixelPerfect(r); })
        .static_method("SpringLerp", [](float s, float d) { return WidgetMath::SpringLerp(s, d); })
        .static_method("SpringLerp", [](float a, float b, float s, float d) { return WidgetMath::SpringLerp(a, b, s, d); })
        .static_method("SpringLerp", [](Vector3 a, Vector3 b, float s, float d) { return WidgetMath::SpringLerp(a, b, s, d); })
        .static_method("RotateTowards", [](float a, float b, float m) { return WidgetMath::RotateTowards(a, b, m); });
}

// Binds the remaining components together with some helper types that are not components, such as
// Localization, ByteReader and UIGeometry.
void BindExtras() {
    auto anchor = gs::bind<UIAnchor>("UIAnchor");
    anchor.base<engine::Component>()
        .field("uiCamera", &UIAnchor::uiCamera)
        .field("halfPixelOffset", &UIAnchor::halfPixelOffset)
        .field("relativeOffset", &UIAnchor::relativeOffset);
    EnumField(anchor, "side", &UIAnchor::side);
    auto stretch = gs::bind<UIStretch>("UIStretch");
    stretch.base<engine::Component>().field("uiCamera", &UIStretch::uiCamera).field("relativeSize", &UIStretch::relativeSize);
    EnumField(stretch, "style", &UIStretch::style);
    // Only static members are bound, so scripts work on one shared table and language.
    // currentLanguage is a field: assigning it stores the name and does not call Load.
    gs::bind<Localization>("Localization")
        .static_field("currentLanguage", &Localization::currentLanguage)
        .static_method("Get", [](const String& k) { return Localization::Get(k); })
        .static_method("Localize", [](const String& k) { return Localization::Localize(k); })
        .static_method("Set", [](const String& k, const String& v) { Localization::Set(k, v); })
        .static_method("Load", [](const String& t) { Localization::Load(t); });
    gs::bind<UILocalize>("UILocalize").base<engine::Component>().field("key", &UILocalize::key).method("Localize", &UILocalize::Localize);
    // Built by a factory and not by .ctor, because the script's array has to be turned into a byte
    // vector first.
    gs::bind<ByteReader>("ByteReader")
        .factory([](gs::ArrayObject* bytes) {
            std::vector<uint8_t> b;
            // A null array, or one that does not hold bytes, gives a reader over no data and not
            // an exception. Otherwise the bytes are copied, so later changes to the script's array
            // do not reach the reader.
            if (bytes && bytes->IsBytes()) b = bytes->Bytes();
            return gs::MakeRef<ByteReader>(std::move(b));
        })
        .property("canRead", &ByteReader::canRead)
        .method("ReadLine", &ByteReader::ReadLine);
    gs::bind<UIGeometry>("UIGeometry").ctor<>().property("hasVertices", &UIGeometry::hasVertices).method("Clear", &UIGeometry::Clear);
    gs::bind<AnimatedAlpha>("AnimatedAlpha").base<engine::Component>().field("alpha", &AnimatedAlpha::alpha);
    gs::bind<AnimatedColor>("AnimatedColor").base<engine::Component>().field("color", &AnimatedColor::color);
    // No members are offered; the binding lets scripts name the type and find the component.
    gs::bind<UIOrthoCamera>("UIOrthoCamera").base<engine::Component>();
    gs::bind<UIViewport>("UIViewport")
        .base<engine::Component>()
        .field("sourceCamera", &UIViewport::sourceCamera)
        .field("topLeft", &UIViewport::topLeft)
        .field("bottomRight", &UIViewport::bottomRight)
        .field("fullSize", &UIViewport::fullSize);
    auto tl = gs::bind<UITextList>("UITextList");
    // Text goes in through Add and out through Clear; the entries themselves are not exposed.
    // maxEntries is a bare field, so lowering it does not drop entries at that moment.
    tl.base<engine::Component>()
        .field("textLabel", &UITextList::textLabel)
        .field("maxEntries", &UITextList::maxEntries)
        .method("Add", &UITextList::Add)
        .method("Clear", &UITextList::Clear);
    EnumField(tl, "style", &UITextList::style);
    // ShowText is static, so a script can call it without holding a tooltip.
    gs::bind<UITooltip>("UITooltip")
        .base<engine::Component>()
        .field("text", &UITooltip::text)
        .field("background", &UITooltip::background)
        .field("appearSpeed", &UITooltip::appearSpeed)
        .static_method("ShowText", [](const String& t) { UITooltip::ShowText(t); });
    // Changing namePrefix only stores the text, and RebuildSpriteList is a separate call.
    // isPlaying and frames can only be read.
    gs::bind<UISpriteAnimation>("UISpriteAnimation")
        .base<engine::Component>()
        .field("framesPerSecond", &UISpriteAnimation::framesPerSecond)
        .field("namePrefix", &UISpriteAnimation::namePrefix)
        .field("loop", &UISpriteAnimation::loop)
        .property("isPlaying", &UISpriteAnimation::isPlaying)
        .property("frames", &UISpriteAnimation::frames)
        .method("RebuildSpriteList", &UISpriteAnimation::RebuildSpriteList)
        .method("Reset", &UISpriteAnimation::Reset);
    // `items` gives a fresh copy, so adding "x" to that list leaves the popup as it was; AddItem
    // is the call that changes it. The selection goes through set_selection, and no check against
    // the items is made here.
    gs::bind<UIPopupList>("UIPopupList")
        .base<engine::Component>()
        .field("textLabel", &UIPopupList::textLabel)
        .field("eventReceiver", &UIPopupList::eventReceiver)
        .field("functionName", &UIPopupList::functionName)
        .property("items", [](const UIPopupList& p) { return StringList(p.items); })
        .method("AddItem", [](UIPopupList& p, const String& s) { p.items.push_back(s); })
        .property("selection", [](const UIPopupList& p) { return p.selection(); },
                  [](UIPopupList& p, const String& s) { p.set_selection(s); })
        .static_property("current", [] { return UIPopupList::current; });
    gs::bind<UISavedOption>("UISavedOption").base<engine::Component>().field("keyName", &UISavedOption::keyName);
    gs::bind<UISoundVolume>("UISoundVolume").base<engine::Component>();
    gs::bind<UISliderColors>("UISliderColors").base<engine::Component>().field("sprite", &UISliderColors::sprite);
    gs::bind<UIPanelAlpha>("UIPanelAlpha").base<engine::Component>().field("alpha", &UIPanelAlpha::alpha);
    gs::bind<UIDragObject>("UIDragObject").base<engine::Component>().field("target", &UIDragObject::target).field("scale", &UIDragObject::scale);
    // Press, Drag and Scroll carry the same names as on UIDraggablePanel, but the two types are
    // not related, and each binds its own.
    gs::bind<UIDraggableCamera>("UIDraggableCamera")
        .base<engine::Component>()
        .field("rootForBounds", &UIDraggableCamera::rootForBounds)
        .field("scale", &UIDraggableCamera::scale)
        .field("scrollWheelFactor", &UIDraggableCamera::scrollWheelFactor)
        .method("Press", &UIDraggableCamera::Press)
        .method("Drag", &UIDraggableCamera::Drag)
        .method("Scroll", &UIDraggableCamera::Scroll);
    gs::bind<UIDragCamera>("UIDragCamera").base<engine::Component>().field("draggableCamera", &UIDragCamera::draggableCamera);
    auto coc = gs::bind<UICenterOnChild>("UICenterOnChild");
    coc.base<engine::Component>()
        .field("springStrength", &UICenterOnChild::springStrength)
        .property("centeredObject", &UICenterOnChild::centeredObject)
        .method("Recenter", &UICenterOnChild::Recenter);
    // The types are fetched by a direct call because this function keeps no local reference to
    // them. The handler takes no arguments, so it has to read centeredObject to learn which child
    // was chosen.
    DelegateField(coc, "onFinished", &UICenterOnChild::onFinished, WidgetDelegates().springFinished);
    gs::bind<ActiveAnimation>("ActiveAnimation")
        .base<engine::Component>()
        .field("eventReceiver", &ActiveAnimation::eventReceiver)
        .field("callWhenFinished", &ActiveAnimation::callWhenFinished)
        .property("isPlaying", &ActiveAnimation::isPlaying)
        .static_method("Play", [](engine::Animation* a, const String& clip) {
            return ActiveAnimation::Play(a, clip, AnimationOrTween::Direction::Forward);
        })
        .static_method("Play", [](engine::Animation* a, const String& clip, AnimationOrTween::Direction d) {
            // The value comes from the script, so it is checked before the animation is touched:
            // -1, 0 and 1 pass, and 5 throws.
            return ActiveAnimation::Play(a, clip, Checked(d));
        });
}

}  // namespace

// The entry point for scripts; calling it again does nothing once it has succeeded. It has its own
// flag, apart from the one in RegisterWidgetComponents, so the nested call below does not wait on
// itself.
void RegisterWidgetBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterWidgetComponents();
        // WidgetDelegates makes this call as well, so it has to bear being repeated. Here it makes
        // sure that engine::Component and the engine's value types are set up before they are
        // named as bases, fields or parameters.
        engine::RegisterEngineBindings();
        WidgetDelegates();
        // The enums come before the types that use them, so the names are there when fields and
        // properties refer to them. BindWidgets then has to precede BindTweens, which builds on
        // IgnoreTimeScale.
        BindEnums();
        BindWidgets();
        BindTweens();
        BindInput();
        BindControls();
        BindTools();
        BindExtras();
    });
}

}  // namespace gs::widgets
