// The script-facing names of the core data types.
#include <gtest/gtest.h>

#include "core/CoreDataBindings.h"
#include "core/GlobalData.h"
#include "core/Main.h"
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

}  // namespace
}  // namespace gs
