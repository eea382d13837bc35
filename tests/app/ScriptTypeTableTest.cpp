// The keyword table: the 413 rows in their order, the keywords scripts write, and the rows
// still waiting for their host type, each tagged with the issue that binds it. A row that
// resolves while listed here fails the test: strike it from the list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/ScriptHost.h"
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
const std::map<std::string, int> kPending = {};

std::string K(const ScriptTypeRow& r) { return ScriptRowKeyword(r).ToUtf8(); }

class ScriptTypeTable : public ::testing::Test {
protected:
    void SetUp() override { app::RegisterAllBindings(); }
};

TEST_F(ScriptTypeTable, RowsKeywordsAndOrder) {
    auto rows = ScriptTypeRows();
    ASSERT_EQ(rows.size(), 413u);
    std::map<std::string, int> seen;
    int plain = 0, dele0 = 0, dele1 = 0;
    for (const auto& r : rows) {
        ++seen[K(r)];
        EXPECT_EQ(K(r).find(' '), std::string::npos);
        (r.adapter == ScriptRowAdapter::Plain ? plain : r.adapter == ScriptRowAdapter::DeleAction0 ? dele0 : dele1)++;
    }
    EXPECT_EQ(seen.size(), 409u);
    std::set<std::string> twice;
    for (const auto& [k, n] : seen)
        if (n > 1) twice.insert(k);
    EXPECT_EQ(twice, (std::set<std::string>{"PanelDownloadAndLoading", "List<Vector3>", "AnimationOrTween.Trigger",
                                            "Karth.EventData"}));
    EXPECT_EQ(plain, 395);
    EXPECT_EQ(dele0, 5);
    EXPECT_EQ(dele1, 13);
    // The delegates come last, but for the widget listener's, right after "PrimitiveType".
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (K(rows[i]) == "UIEventListener.VoidDelegate") EXPECT_EQ(K(rows[i - 1]), "PrimitiveType");
        if (i >= rows.size() - 17) EXPECT_NE(rows[i].adapter, ScriptRowAdapter::Plain) << K(rows[i]);
        else if (K(rows[i]) != "UIEventListener.VoidDelegate") EXPECT_EQ(rows[i].adapter, ScriptRowAdapter::Plain) << K(rows[i]);
    }
    EXPECT_EQ(K(rows.back()), "DynScirptBehaviour.OnEvenDynObject");
    for (const char* k : {"int[,]", "float[,]", "DynScirptBehaviour[,]", "System.Collections.Generic.KeyValuePair<int,int>"})
        EXPECT_TRUE(seen.count(k)) << k;
}

TEST_F(ScriptTypeTable, PendingRowsAreExactlyTheUnboundOnes) {
    // An environment exists first: its own host type is made with the first one.
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(std::make_shared<ScriptLogger>());
    std::set<std::string> pending;
    for (const ScriptTypeRow* r : PendingScriptTypeRows()) pending.insert(K(*r));
    for (const auto& [k, issue] : kPending)
        EXPECT_TRUE(pending.count(k)) << "\"" << k << "\" is bound now: strike it from the pending rows of issue "
                                      << issue;
    for (const std::string& k : pending) EXPECT_TRUE(kPending.count(k)) << "\"" << k << "\" does not resolve";
}

TEST_F(ScriptTypeTable, CoreKeywordsAfterRegistration) {
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(std::make_shared<ScriptLogger>());
    IVKS_Type* ushortBefore = env->GetTypeByKeywordQuiet(String("ushort"));
    ForTestScript::init(*env);
    const CoreTypeSet& c = CoreTypes();
    // "string" and "UInt16": plain adapters (with the core fallback); "ushort": the core type.
    auto* str = dynamic_cast<RegHelper_TypeFallback*>(env->GetTypeByKeywordQuiet(String("string")));
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(str->_type, c.String);
    EXPECT_EQ(env->GetType(VKType::From(c.String)), str);   // the last registration holds the identity
    auto* u16 = dynamic_cast<RegHelper_TypeFallback*>(env->GetTypeByKeywordQuiet(String("UInt16")));
    ASSERT_NE(u16, nullptr);
    EXPECT_EQ(u16->_type, c.UInt16);
    EXPECT_EQ(env->GetTypeByKeywordQuiet(String("ushort")), ushortBefore);
    EXPECT_NE(dynamic_cast<RegHelper_Type*>(env->GetTypeByKeywordQuiet(String("int[,]"))), nullptr);
    EXPECT_NE(env->GetTypeByKeywordQuiet(String("DynScirptBehaviour.OnEvenInt")), nullptr);
    EXPECT_NE(env->GetTypeByKeywordQuiet(String("List<string>")), nullptr);
}

}  // namespace
}  // namespace gs
