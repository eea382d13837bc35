// Identities of host types come from a per-thread memory of recent look-ups before the
// shared map: many types sharing memory slots, and other threads, still get the one identity.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/reflect/HostType.h"
#include "script/VKType.h"

using namespace gs;

TEST(IdentityCache, EveryTypeKeepsItsOneIdentity) {
    std::vector<const HostType*> types;
    for (int i = 0; i < 300; ++i)
        types.push_back(HostType::Create(String::FromUtf8("IdentityCacheTest" + std::to_string(i)), String("Tests"),
                                         TypeFlags::None, CoreTypes().Object));
    std::vector<VKType*> ids;
    for (const HostType* t : types) ids.push_back(VKType::From(t));
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < types.size(); ++i) {
            VKType* id = VKType::From(types[i]);
            ASSERT_EQ(id, ids[i]);
            ASSERT_EQ(VKType::ToHostType(id), types[i]);
        }
    }
    std::vector<VKType*> seen(types.size());
    std::thread other([&] {
        for (std::size_t i = types.size(); i-- > 0;) seen[i] = VKType::From(types[i]);
    });
    other.join();
    EXPECT_EQ(seen, ids);
}
