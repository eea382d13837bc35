#include <gtest/gtest.h>

#include "login/LoginBindings.h"
#include "login/PanelKvoLogin.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/HostType.h"

namespace gs {
namespace {

class LoginBindingsTest : public engine::test::EngineTest {};

TEST_F(LoginBindingsTest, ComponentsAreMadeByNameAndScriptClassesAreBound) {
    RegisterLoginBindings();
    RegisterLoginBindings();
    for (const char* name : {"PanelKvoLogin", "PanelDownloadAndLoading", "ChannelSDKHandle", "QuenlorSDK", "UserSystem"})
        EXPECT_TRUE(engine::ComponentRegistry::Create(String(name))) << name;
    for (const char* name : {"PanelKvoLogin", "QuenlorSDK", "UserSystem", "PanelKvoLogin+AssetContent"})
        EXPECT_TRUE(HostType::Find(String(name))) << name;
    EXPECT_FALSE(HostType::Find(String("ChannelSDKHandle")));
}

}  // namespace
}  // namespace gs
