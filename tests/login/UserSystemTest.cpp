/*
 * Drives the per-account record map through its stored text. A string is put into PlayerPrefs,
 * loaded into the static map, changed through the setter and read back from PlayerPrefs. The map
 * and the current account are shared state, so the steps depend on their order.
 */
#include <gtest/gtest.h>

#include "core/GlobalData.h"
#include "core/Main.h"
#include "login/UserSystem.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/PlayerPrefs.h"

namespace gs {
namespace {

using engine::test::S;

class UserSystemTest : public engine::test::EngineTest {};

TEST_F(UserSystemTest, RecordsLoadPerAccountAndStoreTheWholeMap) {
    // Six ids go in and two stay: 8 has three numbers after its id and 9 has five, where four are
    // needed.
    engine::PlayerPrefs::SetString(String("LoginedAccountLvAndHeadicon") + String("A_5_1"),
                                   String("7:12:3:5:2,7:1:1:1:1,8:1:2:3,9:1:2:3:4:5,4:x:1:1:1,6:99:1:0:0"));
    UserSystem::LoadLoginedAccountLvAndHeadicon(String("A_5_1"));
    ASSERT_EQ(UserSystem::loginedAccountLvAndHeadicon.size(), 2u);
    EXPECT_EQ(S(*UserSystem::Find(7)), "12:3:5:2");   // the first of two for one id stays
    EXPECT_FALSE(UserSystem::Find(4));                // a non-decimal piece
    EXPECT_FALSE(UserSystem::Find(8));

    Main::gData().loginServerId = 6;
    // The id comes from loginServerId, so 6 loses its loaded 99:1:0:0.
    UserSystem::SetLoginedAccountLvAndHeadicon(100, 2, 14, 7);
    EXPECT_EQ(S(engine::PlayerPrefs::GetString(String("LoginedAccountLvAndHeadiconA_5_1"))), "7:12:3:5:2,6:100:2:14:7");

    UserSystem::LoadLoginedAccountLvAndHeadicon(String("other"));
    EXPECT_TRUE(UserSystem::loginedAccountLvAndHeadicon.empty());
    Main::gData().loginServerId = 0;
    UserSystem::SetLoginedAccountLvAndHeadicon(1, 1, 1, 1);
    EXPECT_EQ(S(engine::PlayerPrefs::GetString(String("LoginedAccountLvAndHeadiconother"))), "0:1:1:1:1");
}

}  // namespace
}  // namespace gs
