// Hashes for the scripts, the script logger and the singleton registry.
#include <gtest/gtest.h>

#include "core/Encrypt.h"
#include "core/ScriptLogger.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/GameObject.h"

namespace gs {
namespace {

std::string S(const String& s) { return s.ToUtf8(); }

TEST(EncryptTest, Vectors) {
    // The capture opens before the first hash, so the final check covers both digests and the
    // salted and unsalted login hashes.
    log::ScopedCapture capture;
    EXPECT_EQ(S(Encrypt::SHA1Base64(String(""))), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    EXPECT_EQ(S(Encrypt::MD5Base64(String(""))), "1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_EQ(S(Encrypt::HashLoginPassword(String("玩家abc"), String("pa55word"))), "8F29FsYnOZO5TK1G7FSHKUJFmGO=");
    // The emoji lies outside the basic Unicode plane and takes a surrogate pair in UTF-16, so a
    // wrong text encoding would change this hash.
    EXPECT_EQ(S(Encrypt::HashLoginPassword(String("a😀"), String(""))), "+4WVjSEcedAl6OapQaLY+9COUvy=");
    // Account and password stay the same as in the unsalted case above and the hash differs, so
    // the salt is picked up from the settings at the time of the call.
    Settings::LoadText(R"({"core": {"loginHashSalt": "pepper"}})");
    EXPECT_EQ(S(Encrypt::HashLoginPassword(String("玩家abc"), String("pa55word"))), "WDl7zHvjXiYby6KnnaiNCWbOmCK=");
    Settings::Reset();
    EXPECT_TRUE(capture.Entries().empty());   // neither the password nor a hash reaches the log
}

TEST(ScriptLoggerTest, DropsMessagesAndPassesWarningsAndErrorsUnchanged) {
    log::ScopedCapture capture;
    ScriptLogger logger;
    logger.Log(String("dropped"));
    logger.Log_Warn(String("w"));
    logger.Log_Error(String("e"));
    auto entries = capture.Entries();
    // Stops the test here on a wrong count, since the lines below index into the entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, log::Level::Warning);
    EXPECT_EQ(S(entries[0].text), "w");
    EXPECT_EQ(entries[1].level, log::Level::Error);
    EXPECT_EQ(S(entries[1].text), "e");
}

class SingletonTest : public engine::test::EngineTest {};

TEST_F(SingletonTest, RegistryByTypeName) {
    engine::ComponentRegistry::Register<QuenlorDump>(String("QuenlorDump"));
    const String name("QuenlorDump");
    EXPECT_FALSE(Singleton::IsCreatedInstance(name));
    engine::Component* a = Singleton::getInstance(name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Singleton::getInstance(name), a);
    EXPECT_TRUE(Singleton::IsCreatedInstance(name));
    engine::GameObject* container = Singleton::Container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(S(container->name()), "Singleton");
    EXPECT_EQ(container->components().size(), 3u);   // transform, registry, the one entry
    EXPECT_THROW(Singleton::getInstance(String("NoSuchType")), KeyNotFoundException);

    // The pointer a dangles from here on. The new instance is checked for non-null and not
    // compared with a, because its memory may be reused at the same address.
    engine::EngineObject::DestroyImmediate(a);   // a destroyed component counts as absent
    EXPECT_FALSE(Singleton::IsCreatedInstance(name));
    engine::Component* b = Singleton::getInstance(name);
    EXPECT_NE(b, nullptr);
    EXPECT_TRUE(Singleton::IsCreatedInstance(name));

    container->GetComponent<Singleton>()->RemoveInstance(name);
    EXPECT_FALSE(Singleton::IsCreatedInstance(name));
    // Creates the entry again so that quitting has something to drop; without it the last check
    // would already hold from RemoveInstance.
    Singleton::getInstance(name);
    container->GetComponent<Singleton>()->OnApplicationQuit();
    EXPECT_TRUE(Singleton::IsDestroying());
    EXPECT_FALSE(Singleton::IsCreatedInstance(name));
}

}  // namespace
}  // namespace gs
