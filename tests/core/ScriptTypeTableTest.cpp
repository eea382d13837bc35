// The keyword table: the 413 rows in their order, the keywords scripts write, and the rows
// still waiting for their host type, each tagged with the issue that binds it. A row that
// resolves while listed here fails the test: strike it from the list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "core/ScriptLogger.h"
#include "core/ScriptTypeTable.h"
#include "platform/reflect/HostType.h"
#include "script/RegHelper_Type.h"
#include "script/RegHelper_TypeFallback.h"
#include "script/VKS_CoreTypes.h"
#include "script/VKS_Environment.h"
#include "script/VKType.h"

namespace gs {
namespace {

// keyword -> the issue that binds its host type
const std::map<std::string, int> kPending = {
    // issue 12
    {"Buffer", 12}, {"FileStream", 12}, {"FileMode", 12}, {"FileAccess", 12}, {"DayOfWeek", 12},
    {"DateTime", 12},
    // issue 13
    {"UIEventListener", 13}, {"UITextureEnableUV", 13}, {"UITweener.Method", 13}, {"UITweener.Style", 13},
    {"UIPanel", 13}, {"UIPanel[]", 13}, {"UILabel", 13}, {"UILabel[]", 13}, {"List<UILabel>", 13},
    {"UISprite", 13}, {"UISlicedSprite", 13}, {"List<UISprite>", 13}, {"UITexture", 13}, {"UITexture[]", 13},
    {"List<UITexture>", 13}, {"UIDrawCall", 13}, {"UIWidget", 13}, {"UICheckbox", 13}, {"UICheckbox[]", 13},
    {"IgnoreTimeScale", 13}, {"UITweener", 13}, {"UITweener[]", 13}, {"TweenPosition", 13}, {"TweenScale", 13},
    {"TweenScale[]", 13}, {"TweenTransform", 13}, {"TweenTransform[]", 13}, {"TweenVolume", 13},
    {"TweenVolume[]", 13}, {"TweenRotation", 13}, {"TweenRotation[]", 13}, {"TweenAlpha", 13},
    {"TweenCirclePosition", 13}, {"TweenCirclePosition[]", 13}, {"TweenActorAlpha", 13},
    {"TweenEulerAngle", 13}, {"TweenEulerAngle[]", 13}, {"TweenPosition[]", 13}, {"TweenAlpha[]", 13},
    {"TweenFOV", 13}, {"TweenFOV[]", 13}, {"TweenNumber", 13}, {"TweenNumber[]", 13}, {"TweenFillAmount", 13},
    {"TweenFillAmount[]", 13}, {"TweenColor", 13}, {"TweenColor[]", 13}, {"TweenScrollBar", 13},
    {"TweenScrollBar[]", 13}, {"SpringPosition", 13}, {"UIAtlas", 13}, {"UIAtlas.Coordinates", 13},
    {"UIInput", 13}, {"UIGrid", 13}, {"UISlider", 13}, {"UIDraggablePanel", 13}, {"UIButtonMessage", 13},
    {"UIButtonMessageEx", 13}, {"UITools", 13}, {"SpringPanel", 13}, {"UIScrollBar", 13},
    {"TweenOrthoSize", 13}, {"TweenNumberSprite", 13}, {"TweenNumberSprite[]", 13}, {"UISavedOption", 13},
    {"UIButtonScale", 13}, {"UIButtonSound", 13}, {"UIButtonTween", 13}, {"UICenterOnChild", 13},
    {"UIDragCamera", 13}, {"UIDraggableCamera", 13}, {"UIDragObject", 13}, {"UIDragPanelContents", 13},
    {"UIForwardEvents", 13}, {"UIImageButton", 13}, {"UIInputValidator", 13}, {"UIPanelAlpha", 13},
    {"UIPopupList", 13}, {"UISliderColors", 13}, {"UISoundVolume", 13}, {"UITable", 13},
    {"UIButtonActivate", 13}, {"UIButtonColor", 13}, {"UIButtonKeyBinding", 13}, {"UIButtonKeys", 13},
    {"UIButtonPlayAnimation", 13}, {"UIButtonPressColor", 13}, {"UIButtonRotation", 13},
    {"ActiveAnimation", 13}, {"AnimationOrTween.Trigger", 13}, {"AnimationOrTween.Direction", 13},
    {"AnimationOrTween.EnableCondition", 13}, {"AnimationOrTween.DisableCondition", 13}, {"BMFont", 13},
    {"BMGlyph", 13}, {"BMSymbol", 13}, {"ByteReader", 13}, {"Localization", 13}, {"UIDebug", 13},
    {"UIMath", 13}, {"UIGeometry", 13}, {"UIWidget.Pivot", 13}, {"AnimatedAlpha", 13}, {"AnimatedColor", 13},
    {"UIAnchor", 13}, {"UIAnchor.Side", 13}, {"UICamera", 13}, {"UICamera.ClickNotification", 13},
    {"UICamera.MouseOrTouch", 13}, {"UIFont", 13}, {"UIFont.Alignment", 13}, {"UIFont.SymbolStyle", 13},
    {"UIInput.KeyboardType", 13}, {"UIInputSaved", 13}, {"UILabel.Effect", 13}, {"UILabel.Pivot", 13},
    {"UILocalize", 13}, {"UIOrthoCamera", 13}, {"UIPanel.DebugInfo", 13}, {"UIRoot", 13},
    {"UIRoot.Scaling", 13}, {"UISprite.Type", 13}, {"UISprite.FillDirection", 13}, {"UISpriteAnimation", 13},
    {"UIStretch", 13}, {"UITextList", 13}, {"UITextList.Style", 13}, {"UITooltip", 13}, {"UIViewport", 13},
    {"UISprite[]", 13}, {"UIWidget[]", 13}, {"UISpriteAnimationIgnoreTime", 13}, {"TrackEntry", 13},
    {"Karth.AnimationState", 13}, {"AtlasAsset", 13}, {"BoneFollower", 13}, {"BoneFollower[]", 13},
    {"SkeletonUtility", 13}, {"SkeletonUtilityBone", 13}, {"SkeletonRenderer", 13}, {"SkeletonAnimation", 13},
    {"SkeletonAnimation[]", 13}, {"SkeletonAnimationColor", 13}, {"Karth.Animation", 13},
    {"Karth.AnimationStateData", 13}, {"Karth.AttachmentType", 13}, {"Karth.Event", 13},
    {"Karth.EventData", 13}, {"Karth.Bone", 13}, {"Karth.Format", 13}, {"Karth.Skeleton", 13},
    {"Karth.Slot", 13}, {"Karth.SlotData", 13}, {"Karth.Skin", 13}, {"Karth.SkeletonData", 13},
    {"UIEventListener.VoidDelegate", 13}, {"Karth.AnimationState.StartEndDelegate", 13},
    {"UITweener.OnFinished", 13}, {"UIInput.OnSubmit", 13}, {"UIPanel.OnChangeDelegate", 13},
    // issue 14
    {"System.Collections.Generic.KeyValuePair<int,DynNetObject>", 14},
    {"System.Collections.Generic.KeyValuePair<int,DynObject>", 14}, {"DynNetObject", 14},
    {"Dictionary<int,DynNetObject>", 14}, {"Dictionary<int,DynObject>", 14}, {"List<DynNetObject>", 14},
    {"DynNetObject[]", 14}, {"DynNetGroup", 14}, {"DynObject", 14}, {"List<DynObject>", 14},
    {"DynObjectDataType", 14}, {"List<DynNetGroup>", 14}, {"SortedDictionary<int,DynNetObject>", 14},
    {"SortedDictionary<int,DynObject>", 14}, {"GlobalData", 14}, {"Encrypt", 14},
    // issue 15
    {"System.Collections.Generic.KeyValuePair<string,IList<Token>>", 15},
    // issue 16
    {"Main", 16},
    // issue 17
    {"AnimationPerfabScript", 17}, {"DiversePlatformPath", 17}, {"AnimationIgronTime", 17},
    {"RenderTextureRoot", 17}, {"LoadEffect", 17}, {"MusicControl", 17}, {"ParabolaScript", 17},
    {"playAnimSE", 17}, {"ResourceManager", 17}, {"ResourceManager.BundleType", 17}, {"UIManager", 17},
    {"UIManager.PanelType", 17}, {"HidePopup", 17}, {"PanelOffset", 17}, {"PanelDragScroll", 17},
    {"OneTipsBox", 17}, {"OneTipsTop", 17}, {"PanelOffsetBoxCollider", 17}, {"OffsetScaleType", 17},
    {"PanelOffsetDrag", 17}, {"PanelOffsetGrid", 17}, {"PanelOffsetSize", 17}, {"PanelOffsetIpadScale", 17},
    {"PanelOffsetIpad", 17}, {"ParticleSystemScale", 17}, {"ParticleSystemIgnoreTime", 17},
    {"ShowClickEffect", 17}, {"ShowTips", 17}, {"PanelKvoHorseLight", 17},
    {"PanelKvoHorseLight.OneHorseLight", 17}, {"PanelKvoWorldHorseLight", 17}, {"SwitchPanel", 17},
    {"SwitchPanel.MoveEff", 17}, {"SwitchPanel.parentTransform", 17}, {"MessageBox2.OnConfirm", 17},
    {"MessageBox2.OnCancel", 17}, {"MessageBox.OnPopupConfirm", 17},
    // issue 18
    {"UserSystem", 18}, {"PanelDownloadAndLoading", 18}, {"QuenlorSDK", 18}, {"IAPApple", 18},
    {"OneLoadingSkill", 18}, {"OneLoadingSkill[]", 18}, {"ServerList", 18}, {"PanelConfrimUpdate", 18},
    {"PanelKvoLogin", 18}, {"PanelKvoLogin.AssetContent", 18}, {"PanelUser", 18}, {"PushPlugin", 18},
};

// The keyword as UTF-8 std::string, the form in which kPending's keys are written and which gtest
// can print.
std::string K(const ScriptTypeRow& r) { return ScriptRowKeyword(r).ToUtf8(); }

// The three tests look at the table from different sides: its rows alone, which rows resolve to a
// host type, and what an environment answers once the rows are registered in it.
class ScriptTypeTable : public ::testing::Test {
protected:
    // Runs before each test, so the registration has to bear being repeated within one process. It
    // comes before any lookup, because a row whose host type is not registered yet would count as
    // pending.
    void SetUp() override { RegisterScriptHostBindings(); }
};

// Pins the table's shape: total, distinct keywords, adapter counts and the place of the delegate
// rows. Adding, removing or moving a row means updating the matching numbers here.
TEST_F(ScriptTypeTable, RowsKeywordsAndOrder) {
    auto rows = ScriptTypeRows();
    // Fatal when it fails, as the later checks index from the end of the table and rely on its
    // size.
    ASSERT_EQ(rows.size(), 413u);
    // Counts how often each keyword occurs, which serves both the distinct total and the list of
    // repeats below.
    std::map<std::string, int> seen;
    // The third counter takes whatever is neither Plain nor DeleAction0, so a row with some
    // further adapter kind would show up as a wrong dele1 total.
    int plain = 0, dele0 = 0, dele1 = 0;
    for (const auto& r : rows) {
        ++seen[K(r)];
        // Generic keywords are spelled without a space after the comma, as in
        // "Dictionary<int,DynObject>"; a space would make a different key.
        EXPECT_EQ(K(r).find(' '), std::string::npos);
        (r.adapter == ScriptRowAdapter::Plain ? plain : r.adapter == ScriptRowAdapter::DeleAction0 ? dele0 : dele1)++;
    }
    // 413 rows with 409 distinct keywords leave four repeats. Together with the four names
    // expected below, this means each of them occurs exactly twice.
    EXPECT_EQ(seen.size(), 409u);
    std::set<std::string> twice;
    for (const auto& [k, n] : seen)
        if (n > 1) twice.insert(k);
    // Compared as a whole set, so a new repeat and a vanished one both fail, and the message shows
    // the names. Repeats matter because the table's order then decides which row is registered
    // last.
    EXPECT_EQ(twice, (std::set<std::string>{"PanelDownloadAndLoading", "List<Vector3>", "AnimationOrTween.Trigger",
                                            "Karth.EventData"}));
    // The three counts add up to the whole table: 395 + 5 + 13 = 413.
    EXPECT_EQ(plain, 395);
    EXPECT_EQ(dele0, 5);
    EXPECT_EQ(dele1, 13);
    // The delegates come last, but for the widget listener's, right after "PrimitiveType".
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Looks at the row before the listener's delegate, so nothing may be inserted between that
        // pair.
        if (K(rows[i]) == "UIEventListener.VoidDelegate") EXPECT_EQ(K(rows[i - 1]), "PrimitiveType");
        // With 413 rows the tail is indices 396 to 412. The counts above give 18 delegate rows, so
        // 17 in the tail leave exactly one elsewhere. The branch below exempts the listener's row
        // from the Plain check, and the totals are what prove it is a delegate row too.
        if (i >= rows.size() - 17) EXPECT_NE(rows[i].adapter, ScriptRowAdapter::Plain) << K(rows[i]);
        else if (K(rows[i]) != "UIEventListener.VoidDelegate") EXPECT_EQ(rows[i].adapter, ScriptRowAdapter::Plain) << K(rows[i]);
    }
    // The last of the 17 tail rows, index 412; a delegate appended after it has to be named here
    // instead.
    EXPECT_EQ(K(rows.back()), "DynScirptBehaviour.OnEvenDynObject");
    // Spellings that are easy to lose: rank-two arrays with the comma inside the brackets, and a
    // generic type written with its full namespace.
    for (const char* k : {"int[,]", "float[,]", "DynScirptBehaviour[,]", "System.Collections.Generic.KeyValuePair<int,int>"})
        EXPECT_TRUE(seen.count(k)) << k;
}

// Compares the unresolved rows with kPending in both directions, so the list can neither go stale
// nor hide a keyword that stopped resolving.
TEST_F(ScriptTypeTable, PendingRowsAreExactlyTheUnboundOnes) {
    // An environment exists first: its own host type is made with the first one.
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(std::make_shared<ScriptLogger>());
    // A set, because three of the repeated keywords are also pending and kPending names each of
    // them once. Such a keyword stays in the set while either of its two rows is unresolved.
    std::set<std::string> pending;
    for (const ScriptTypeRow* r : PendingScriptTypeRows()) pending.insert(K(*r));
    // First direction: a listed keyword that is no longer pending. The checks are not fatal, so
    // one run names every entry to strike.
    for (const auto& [k, issue] : kPending)
        EXPECT_TRUE(pending.count(k)) << "\"" << k << "\" is bound now: strike it from the pending rows of issue "
                                      << issue;
    // Second direction: a row without a host type that kPending does not mention, such as a new
    // row or one whose binding was dropped.
    for (const std::string& k : pending) EXPECT_TRUE(kPending.count(k)) << "\"" << k << "\" does not resolve";
}

// Follows one environment from creation through init, to show which built-in keywords the table's
// rows take over and which keep the type the environment started with.
TEST_F(ScriptTypeTable, CoreKeywordsAfterRegistration) {
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(std::make_shared<ScriptLogger>());
    // Fetched before init, since only the earlier pointer can show afterwards that the entry was
    // left alone.
    IVKS_Type* ushortBefore = env->GetTypeByKeywordQuiet(String("ushort"));
    // Enters the table's rows into this environment; the lookups below depend on it, except the
    // one for "ushort" made above.
    ForTestScript::init(*env);
    const CoreTypeSet& c = CoreTypes();
    // "string" and "UInt16": plain adapters (with the core fallback); "ushort": the core type.
    auto* str = dynamic_cast<RegHelper_TypeFallback*>(env->GetTypeByKeywordQuiet(String("string")));
    // The cast gives null both for an unknown keyword and for an adapter of another class, so this
    // one check covers both and guards the dereference after it.
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(str->_type, c.String);
    EXPECT_EQ(env->GetType(VKType::From(c.String)), str);   // the last registration holds the identity
    // "UInt16" and "ushort" name the same host type but lead to different script types: the first
    // to the row's adapter, the second to the core type.
    auto* u16 = dynamic_cast<RegHelper_TypeFallback*>(env->GetTypeByKeywordQuiet(String("UInt16")));
    ASSERT_NE(u16, nullptr);
    EXPECT_EQ(u16->_type, c.UInt16);
    // Pointer equality: a new adapter for the same host type under "ushort" would fail.
    EXPECT_EQ(env->GetTypeByKeywordQuiet(String("ushort")), ushortBefore);
    // A rank-two array needs no core fallback, so the check asks only for the RegHelper_Type
    // class.
    EXPECT_NE(dynamic_cast<RegHelper_Type*>(env->GetTypeByKeywordQuiet(String("int[,]"))), nullptr);
    EXPECT_NE(env->GetTypeByKeywordQuiet(String("DynScirptBehaviour.OnEvenInt")), nullptr);
    EXPECT_NE(env->GetTypeByKeywordQuiet(String("List<string>")), nullptr);
}

}  // namespace
}  // namespace gs
