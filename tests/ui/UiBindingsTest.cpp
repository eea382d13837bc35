/*
 * Checks that scripts can reach the interface types by name. The first test looks up types,
 * components, nested types and members in the reflection tables with the exact spellings scripts
 * use. The second runs a script program and compares its output with the lines that the program
 * itself declares as expected. Spelling is part of the contract here, so names such as "minLenght"
 * or "Turorial" must not be corrected on one side alone.
 */
#include "UiTestSupport.h"
#include "platform/reflect/HostType.h"

namespace gs::ui::test {
namespace {

using UiBindingsTest = UiTest;

// The names the downloaded scripts use, as they spell them.
TEST_F(UiBindingsTest, EveryTypeIsBoundAndEveryComponentMadeByName) {
    // Components need two entries: a host type that scripts can refer to, and a registration that
    // lets the engine make the component by name. One can be missing while the other is present,
    // so the loop checks both.
    const char* components[] = {
        "ResourceManager", "MusicControl", "playAnimSE", "AnimationPerfabScript", "LoadEffect", "AnimationIgronTime",
        "RenderTextureRoot", "ParabolaScript", "ParticleScaler", "ParticleSystemIgnoreTime", "ParticleSystemScale",
        "PanelOffset", "PanelOffsetBoxCollider", "PanelOffsetSize", "PanelOffsetIpad", "PanelOffsetIpadScale",
        "PanelOffsetScale", "PanelFixFullSrceen", "PanelOffsetIphoneX", "PanelOffsetDrag", "PanelOffsetGrid", "PanelOffsetLabel", "MessageBox", "MessageBox2", "PanelWait",
        "UIManager", "PanelCurrent", "GOButton", "KvoGOButton", "GOGrid", "KvoGrid", "OneTipsBox", "OneTipsTop",
        "OneShowText", "OneKvoPopShowTxt", "OneKvoShowUseMoney", "OneKvoSpriteShowAnimation", "OneKvoUpInfo",
        "OneLoadingSkill", "MoveFontAni", "OneDynamicTexture", "OneCommonBG", "PanelKvoHorseLight",
        "PanelKvoWorldHorseLight", "TweenActorAlpha", "TweenCirclePosition", "TweenEulerAngle", "TweenFillAmount", "TweenNumber",
        "TweenNumberSprite", "TweenScrollBar", "UIButtonMessageEx", "UIInputValidator", "UISpriteAnimationIgnoreTime",
        "UITextureEnableUV", "XinNum", "UIButtonPressColor", "SwitchPanel", "HidePopup", "ShowTips", "ShowLoading", "PanelDragScroll",
        "ButtonMainScale", "ShowClickEffect", "SkeletonAnimationColor",
    };
    for (const char* name : components) {
        EXPECT_NE(HostType::Find(String(name)), nullptr) << name;
        EXPECT_TRUE(ComponentRegistry::IsRegistered(String(name))) << name;
    }
    // These types are looked up as host types and are not components, so the component registry is
    // not asked. A plus sign joins an outer type to the type nested in it, as in
    // "UIManager+PanelType".
    const char* others[] = {"BundleType", "DiversePlatformPath", "OffsetScaleType", "UIManager+PanelType",
                            "SwitchPanel+MoveEff", "SwitchPanel+parentTransform", "GOGrid+Arrangement",
                            "UIInputValidator+Validation"};
    for (const char* name : others) EXPECT_NE(HostType::Find(String(name)), nullptr) << name;
    // Members spelled as the scripts spell them.
    struct Member {
        const char* type;
        const char* member;
    } members[] = {{"UIInputValidator", "minLenght"}, {"UIInputValidator", "maxLenght"}, {"MusicControl", "MAX_MUSIC_VOLUMN"},
                   {"ResourceManager", "LoadFuBen"},  {"ResourceManager", "DecodeBytes"}, {"PanelOffsetIphoneX", "isLiuHai"},
                   {"TweenNumberSprite", "mCurrentNumer"}, {"HidePopup", "isDestoryAfterHide"}, {"MoveFontAni", "spritemMask"}};
    for (const auto& m : members) {
        const HostType* t = HostType::Find(String(m.type));
        ASSERT_NE(t, nullptr) << m.type;
        const String n(m.member);
        // A name may be bound as a field, a property or a method, and scripts write a field and a
        // property alike. Any of the three therefore counts as found.
        const bool found = t->GetField(n) || t->GetProperty(n) || !t->GetMethods(n).empty();
        EXPECT_TRUE(found) << m.type << "." << m.member;
    }
    auto* e = HostType::Find(String("UIManager+PanelType"));
    ASSERT_NE(e, nullptr);
    bool turorial = false;
    // The enum type may be bound while one of its values is missing or spelled differently, so the
    // value is searched for by name.
    for (const auto& v : e->EnumValues()) turorial |= v.name == String("Turorial");
    EXPECT_TRUE(turorial);
}

}  // namespace
}  // namespace gs::ui::test

#include <fstream>
#include <sstream>

#include "script/ScriptRunner.h"
#include "ui/Boxes.h"

namespace gs::ui::test {
namespace {

TEST_F(UiBindingsTest, AScriptCallsTheTypesByName) {
    // A function-local static is initialised once per process. Running this test repeatedly in the
    // same process therefore adds the registration a single time, and it is in place before the
    // script runs.
    static const bool registered = [] {
        ScriptRunner::AddHostRegistration(RegisterUiKeywords);
        return true;
    }();
    (void)registered;
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/tests/ui/programs/ui_names.cs");
    std::stringstream text;
    text << in.rdbuf();
    std::string expected, line;
    std::istringstream lines(text.str());
    // Collects the text after the 11-character prefix and adds a newline: a line "// expect: 3"
    // contributes "3" and a line end. rfind with position 0 matches just at the start of a line,
    // so an indented expectation is not picked up.
    while (std::getline(lines, line))
        if (line.rfind("// expect: ", 0) == 0) expected += line.substr(11) + "\n";
    // Set to a known value that differs from the 3 checked below, so that the check proves the
    // script wrote to the C++ static through its binding.
    PanelWait::fTimeout = 10;
    std::ostringstream out, err;
    const int rc = ScriptRunner::Run({{String("ui_names.cs"), String::FromUtf8(text.str())}}, String("Program.Main"), out, err);
    // The error text is attached to both checks, because a script that fails to compile or throws
    // would otherwise show just a wrong code or an output mismatch.
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_EQ(out.str(), expected) << err.str();
    EXPECT_EQ(PanelWait::fTimeout, 3);
    // The field is static and outlives the test, so the script's value is replaced before other
    // tests can see it.
    PanelWait::fTimeout = 10;
}

}  // namespace
}  // namespace gs::ui::test
