#include "core/Settings.h"

#include <gtest/gtest.h>

#include "net/NetSettings.h"

namespace gs {
namespace {

struct SettingsTest : ::testing::Test {
    void TearDown() override { Settings::Reset(); }
};

TEST_F(SettingsTest, DottedPathsWithDefaultsForMissingOrMistypedKeys) {
    Settings::LoadText(R"({"net":{"serverPort":12001,"serverHost":"10.0.0.1"},"flag":true,"ratio":0.5})");
    EXPECT_EQ(Settings::GetInt("net.serverPort", 1), 12001);
    EXPECT_EQ(Settings::GetString("net.serverHost", "x"), "10.0.0.1");
    EXPECT_TRUE(Settings::GetBool("flag", false));
    EXPECT_DOUBLE_EQ(Settings::GetDouble("ratio", 0), 0.5);
    EXPECT_EQ(Settings::GetInt("net.missing", 7), 7);
    EXPECT_EQ(Settings::GetInt("net.serverHost", 7), 7);    // a text is no integer
    EXPECT_EQ(Settings::GetInt("flag.deeper", 9), 9);        // a path through a non-object
}

TEST_F(SettingsTest, BadDocumentsAreRefusedAndKeepThePreviousSettings) {
    Settings::LoadText(R"({"a":1})");
    EXPECT_THROW(Settings::LoadText("{not json"), std::runtime_error);
    EXPECT_THROW(Settings::LoadText("[1,2]"), std::runtime_error);
    EXPECT_THROW(Settings::LoadFile("/nonexistent/settings.json"), std::runtime_error);
    EXPECT_EQ(Settings::GetInt("a", 0), 1);
}

TEST_F(SettingsTest, NetSectionOverridesCipherNumbersAndKeepsTheRest) {
    NetSettings net;
    uint32_t before = net.SecretFor(2802);
    Settings::LoadText(R"({"net":{"secretNumbers":{"2880":5},"dataFileSecret":77,"serverPort":70000}})");
    Settings::ApplyTo(net);
    EXPECT_EQ(net.SecretFor(2880), 5u);
    EXPECT_EQ(net.SecretFor(2802), before);
    EXPECT_EQ(net.dataFileSecret, 77u);
    EXPECT_EQ(net.defaultServerPort, 10000);  // out of range: default kept

    for (const char* bad : {R"({"net":{"secretNumbers":{"abc":5}}})", R"({"net":{"secretNumbers":{"2880":-1}}})",
                            R"({"net":{"secretNumbers":{"70000":1}}})"}) {
        Settings::LoadText(bad);
        EXPECT_THROW(Settings::ApplyTo(net), std::runtime_error) << bad;
    }
}

}  // namespace
}  // namespace gs
