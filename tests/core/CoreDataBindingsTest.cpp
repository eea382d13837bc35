// The script-facing names of the core data types.
#include <gtest/gtest.h>

#include "core/CoreDataBindings.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "net/ServiceConnection.h"
#include "platform/reflect/HostType.h"

namespace gs {
namespace {

TEST(CoreDataBindingsTest, RegistersOnceAndNamesEveryKeyword) {
    RegisterCoreDataBindings();
    RegisterCoreDataBindings();
    auto keywords = CoreDataKeywords();
    ASSERT_EQ(keywords.size(), 16u);
    for (const auto& [name, type] : keywords) EXPECT_NE(type, nullptr) << name.ToUtf8();
    const HostType* main = HostType::Find(String("Main"));
    ASSERT_NE(main, nullptr);
    EXPECT_NE(TypeOf<GlobalData>()->GetMethod(String("GetCsvRect")), nullptr);
}

// The scripts read the session's objects through gData: none until they exist, then under
// their own script names.
TEST(CoreDataBindingsTest, TheSessionObjectsReadThroughGlobalData) {
    RegisterCoreDataBindings();
    GlobalData& g = Main::gData();
    const Value self(static_cast<const Object*>(&g));
    auto read = [&](const char* name) {
        const PropertyInfo* p = TypeOf<GlobalData>()->GetProperty(String(name));
        return p ? p->GetValue(self) : Value(String("missing"));
    };
    auto kept = g.connection.load();
    g.connection.store(nullptr);
    EXPECT_TRUE(read("connection").IsNull());
    g.connection.store(std::make_shared<ServiceConnection>());
    const Value c = read("connection");
    ASSERT_FALSE(c.IsNull());
    EXPECT_EQ(c.Type()->Name().ToUtf8(), "ServiceConnection");
    g.connection.store(kept);
    for (const char* name : {"player", "messageService"}) EXPECT_NE(read(name).ToString().ToUtf8(), "missing") << name;
}

}  // namespace
}  // namespace gs
