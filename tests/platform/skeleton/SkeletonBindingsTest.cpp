// Every member of the folder README's table is bound, and nothing else is; scripts reach
// the tracks through reflection with the runtime's errors.
#include <fstream>
#include <set>
#include <sstream>

#include "SkeletonTestSupport.h"
#include "platform/clr/Log.h"
#include "platform/reflect/ReflectionErrors.h"
#include "platform/skeleton/Bindings.h"

namespace gs::skeleton::test {
namespace {

struct Row {
    std::string type;
    std::set<std::string> members;
};

std::string Trim(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<Row> ReadmeRows() {
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/src/platform/skeleton/README.md");
    std::vector<Row> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("| type | members |", 0) == 0) {
            inTable = true;
            std::getline(in, line);   // the rule under the header
            continue;
        }
        if (!inTable) continue;
        if (line.empty() || line[0] != '|') break;
        std::vector<std::string> cells;
        std::stringstream ss(line.substr(1));
        std::string cell;
        while (std::getline(ss, cell, '|')) cells.push_back(Trim(cell));
        Row r{cells.at(0), {}};
        std::stringstream ms(cells.at(1));
        while (std::getline(ms, cell, ',')) r.members.insert(Trim(cell));
        rows.push_back(std::move(r));
    }
    return rows;
}

// The type's own members by script name (accessors under their property or event).
std::set<std::string> Declared(const HostType* t) {
    std::set<std::string> out;
    for (const auto* m : t->Methods()) {
        if (m->DeclaringType() != t) continue;
        std::string n = S(m->Name());
        for (const char* p : {"get_", "set_", "add_", "remove_"})
            if (n.rfind(p, 0) == 0) n = n.substr(std::string(p).size());
        out.insert(n);
    }
    for (const auto* f : t->Fields())
        if (f->DeclaringType() == t) out.insert(S(f->Name()));
    for (const auto& e : t->EnumValues()) out.insert(S(e.name));
    return out;
}

TEST(SkeletonBindingsTest, EveryTableRowIsBoundAndNothingElse) {
    RegisterSkeletonBindings();
    RegisterSkeletonBindings();   // idempotent
    std::vector<Row> rows = ReadmeRows();
    ASSERT_GE(rows.size(), 20u);
    for (const Row& r : rows) {
        const HostType* t = HostType::Find(String(r.type.c_str()));
        ASSERT_TRUE(t) << r.type;
        EXPECT_EQ(Declared(t), r.members) << r.type;
    }
    EXPECT_TRUE(HostType::Find(String("Karth.Skeleton"))->GetMethod(String("FindBoneEx")));
    const HostType* startEnd = HostType::Find(String("Karth.AnimationState+StartEndDelegate"));
    ASSERT_TRUE(startEnd && startEnd->DelegateInvokeMethod());
    ASSERT_EQ(startEnd->DelegateInvokeMethod()->Parameters().size(), 1u);
    EXPECT_EQ(startEnd->DelegateInvokeMethod()->Parameters()[0].type, gs::TypeOf<int32_t>());
}

// The runtime's script keywords, each with the bound type it names (arrays are made from
// their element type when registered).
TEST(SkeletonBindingsTest, EveryKeywordOfTheRuntimeResolves) {
    RegisterSkeletonBindings();
    const char* keywords[] = {"TrackEntry", "Karth.AnimationState", "AtlasAsset", "BoneFollower", "BoneFollower[]",
                              "SkeletonUtility", "SkeletonUtilityBone", "SkeletonRenderer", "SkeletonAnimation",
                              "SkeletonAnimation[]", "Karth.Animation", "Karth.AnimationStateData", "Karth.AttachmentType",
                              "Karth.Event", "Karth.EventData", "Karth.Bone", "Karth.Format", "Karth.Skeleton", "Karth.Slot",
                              "Karth.SlotData", "Karth.Skin", "Karth.SkeletonData", "Karth.AnimationState.StartEndDelegate"};
    for (std::string k : keywords) {
        if (k.size() > 2 && k.substr(k.size() - 2) == "[]") k.resize(k.size() - 2);
        if (k == "TrackEntry") k = "Karth.TrackEntry";
        if (auto dot = k.rfind(".StartEndDelegate"); dot != std::string::npos) k[dot] = '+';
        EXPECT_TRUE(HostType::Find(String(k.c_str()))) << k;
    }
    EXPECT_TRUE(HostType::Find(String("SkeletonAnimation"))->IsSubclassOf(HostType::Find(String("IgnoreTimeScale"))));
}

TEST(SkeletonBindingsTest, ScriptsPlayTracksByName) {
    RegisterSkeletonBindings();
    auto state = gs::MakeRef<AnimationState>(gs::MakeRef<AnimationStateData>(HeroData()));
    const HostType* t = HostType::Find(String("Karth.AnimationState"));
    const MethodInfo* set = t->GetMethod(String("SetAnimation"), {gs::TypeOf<int32_t>(), gs::TypeOf<String>(), gs::TypeOf<bool>()});
    ASSERT_TRUE(set);
    gs::Value entry = set->Invoke(gs::Value(state), {gs::Value(0), gs::Value(String("walk")), gs::Value(true)});
    ASSERT_TRUE(entry.As<TrackEntry>());
    int started = -1;
    const HostType* te = HostType::Find(String("Karth.TrackEntry"));
    ASSERT_TRUE(te->GetEvent(String("onEnd")));
    te->GetEvent(String("onEnd"))->GetAddMethod()->Invoke(entry, {gs::Value(gs::Delegate::FromFunction(
                                                                 StartEndDelegateType(), [&](std::span<const gs::Value> a) {
                                                                     started = a[0].AsInt32();
                                                                     return gs::Value();
                                                                 }))});
    {
        log::ScopedCapture capture;
        gs::Value none = set->Invoke(gs::Value(state), {gs::Value(0), gs::Value(String("fly")), gs::Value(true)});
        EXPECT_FALSE(none.As<TrackEntry>());   // none, and no exception for the script
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(S(capture.Entries()[0].text), "Animation not found: fly");
    }
    EXPECT_EQ(state->GetCurrent(0), entry.As<TrackEntry>());
    t->GetMethod(String("ClearTrack"))->Invoke(gs::Value(state), {gs::Value(0)});
    EXPECT_EQ(started, 0);
}

}  // namespace
}  // namespace gs::skeleton::test
