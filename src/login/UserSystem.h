#pragma once
// The account's per-server records (level, head icon, rank tier, stars) in the preferences
// store under "LoginedAccountLvAndHeadicon" + account: "id:lv:headicon:pin:xing,…".
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/clr/String.h"
#include "platform/engine/Component.h"

namespace gs {

class UserSystem final : public engine::Component {
public:
    GS_HOST_OBJECT(UserSystem)

    static String mUid;
    // Server id → "lv:headicon:pin:xing", in the order loaded or stored.
    static std::vector<std::pair<int32_t, String>> loginedAccountLvAndHeadicon;

    static void LoadLoginedAccountLvAndHeadicon(const String& uid);
    static void SetLoginedAccountLvAndHeadicon(int32_t lv, int32_t headicon, int32_t pin, int32_t xing);
    // The record of a server, or none.
    static const String* Find(int32_t serverId);
};

}  // namespace gs
