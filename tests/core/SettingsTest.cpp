/*
 * Exercises the settings store, which parses a JSON document, checks the keys it knows and then
 * answers lookups by dotted path. The store is shared static state: a test loads a text, reads it
 * back through the getters or copies it into a NetSettings with ApplyTo, and the fixture clears it
 * afterwards. A load either replaces the whole state or throws and leaves the previous one in
 * place. Errors belong to loading, while a getter falls back to the caller's default.
 */
#include "core/Settings.h"

#include <gtest/gtest.h>

#include "net/NetSettings.h"

namespace gs {
namespace {

struct SettingsTest : ::testing::Test {
    // Settings is static, so without the reset one test's document and warnings would still be
    // there for the next.
    void TearDown() override { Settings::Reset(); }
};

TEST_F(SettingsTest, DottedPathsWithDefaultsForMissingOrMistypedKeys) {
    Settings::LoadText(R"({"net":{"serverPort":12001,"serverHost":"10.0.0.1"},"flag":true,"ratio":0.5})");
    EXPECT_EQ(Settings::GetInt("net.serverPort", 1), 12001);
    EXPECT_EQ(Settings::GetString("net.serverHost", "x"), "10.0.0.1");
    EXPECT_TRUE(Settings::GetBool("flag", false));
    EXPECT_DOUBLE_EQ(Settings::GetDouble("ratio", 0), 0.5);
    // Each default differs from anything in the document, so a returned 7 or 9 can only be the
    // fallback.
    EXPECT_EQ(Settings::GetInt("net.missing", 7), 7);
    EXPECT_EQ(Settings::GetInt("net.serverHost", 7), 7);    // a text is no integer
    EXPECT_EQ(Settings::GetInt("flag.deeper", 9), 9);        // a path through a non-object
}

TEST_F(SettingsTest, BadDocumentsAreRefusedAndKeepThePreviousSettings) {
    Settings::LoadText(R"({"a":1})");
    EXPECT_THROW(Settings::LoadText("{not json"), std::runtime_error);
    EXPECT_THROW(Settings::LoadText("[1,2]"), std::runtime_error);
    EXPECT_THROW(Settings::LoadFile("/nonexistent/settings.json"), std::runtime_error);
    // Nesting far past any real settings file: refused, not a deep recursion in the message
    // or in a later copy of the section.
    const int deep = 100000;
    for (const char* wrap : {R"({"net":{"serverPort":%})", R"({"engine":{"android":{"x":%}}})"}) {
        std::string doc(wrap);
        doc.replace(doc.find('%'), 1, std::string(deep, '[') + std::string(deep, ']'));
        EXPECT_THROW(Settings::LoadText(doc), std::runtime_error) << wrap;
    }
    // Five refused loads have come between, and the value of the first document still answers.
    EXPECT_EQ(Settings::GetInt("a", 0), 1);
}

TEST_F(SettingsTest, NetSectionOverridesCipherNumbersAndKeepsTheRest) {
    NetSettings net;
    // Taken before ApplyTo, so the test can show that a number the document does not name keeps
    // its built-in value without spelling that value out.
    uint32_t before = net.SecretFor(2802);
    Settings::LoadText(R"({"net":{"secretNumbers":{"2880":5},"dataFileSecret":77,"sendTimeoutMs":300}})");
    Settings::ApplyTo(net);
    EXPECT_EQ(net.SecretFor(2880), 5u);
    // The section is merged number by number; replacing the whole table would lose this entry.
    EXPECT_EQ(net.SecretFor(2802), before);
    EXPECT_EQ(net.dataFileSecret, 77u);
    EXPECT_EQ(net.sendTimeoutMs, 300);
    // The document sets no serverPort, so the default port must survive ApplyTo.
    EXPECT_EQ(net.defaultServerPort, 10000);
}

TEST_F(SettingsTest, BadValuesOfKnownKeysAreErrorsNamingKeyAndValue) {
    struct Case {
        // The text is a std::string because the last row carries a NUL inside, at offset 24, right
        // after a complete 24-byte document. The limits lie just past the types: 70000 is no
        // 16-bit port and 4294967296 is 2^32. Keys of secretNumbers must be plain digits in range;
        // a bad key is reported under the section's path, a bad value under the path with the
        // number added.
        std::string text, key, value;
    } cases[] = {
        {R"({"net":{"serverPort":-1}})", "net.serverPort", "-1"},
        {R"({"net":{"serverPort":"abc"}})", "net.serverPort", R"("abc")"},
        {R"({"net":{"serverPort":70000}})", "net.serverPort", "70000"},
        {R"({"net":{"serverPort":80.5}})", "net.serverPort", "80.5"},
        {R"({"net":{"connectTimeoutMs":-5}})", "net.connectTimeoutMs", "-5"},
        {R"({"net":{"sendTimeoutMs":0}})", "net.sendTimeoutMs", "0"},
        {R"({"net":{"serverHost":123}})", "net.serverHost", "123"},
        {R"({"net":{"dataFileSecret":4294967296}})", "net.dataFileSecret", "4294967296"},
        {R"({"net":"x"})", "net", R"("x")"},
        {R"({"net":{"secretNumbers":[1,2,3]}})", "net.secretNumbers", "[1,2,3]"},
        {R"({"net":{"secretNumbers":{"2880abc":5}}})", "net.secretNumbers", R"("2880abc")"},
        {R"({"net":{"secretNumbers":{" 2880":5}}})", "net.secretNumbers", R"(" 2880")"},
        {R"({"net":{"secretNumbers":{"-1":5}}})", "net.secretNumbers", R"("-1")"},
        {R"({"net":{"secretNumbers":{"70000":1}}})", "net.secretNumbers", R"("70000")"},
        {R"({"net":{"secretNumbers":{"2880":-1}}})", "net.secretNumbers.2880", "-1"},
        {R"({"engine":{"internetReachability":3}})", "engine.internetReachability", "3"},
        {R"({"engine":{"dpi":0}})", "engine.dpi", "0"},
        {R"({"engine":{"permissions":{"camera":"yes"}}})", "engine.permissions.camera", R"("yes")"},
        {R"({"engine":{"shaders":["a",1]}})", "engine.shaders", R"(["a",1])"},
        {R"({"web":{"loginURL":false}})", "web.loginURL", "false"},
        {R"({"hub":{"stuckRoutineSeconds":-3}})", "hub.stuckRoutineSeconds", "-3"},
        {R"({"login":{"timeouts":{"request":0}}})", "login.timeouts.request", "0"},
        {R"({"sdk":{"exitDialog":"no"}})", "sdk.exitDialog", R"("no")"},
        {R"({"sdk":{"functions":[101,"x"]}})", "sdk.functions", R"([101,"x"])"},
        {R"({"pay":{"host":1}})", "pay.host", "1"},
        {std::string(R"({"net":{"serverPort":1}})") + '\0' + R"({"net":{"serverPort":2}})", "NUL byte at offset", "24"},
    };
    // A good document first, so the check after the loop can tell whether a refused one left
    // traces.
    Settings::LoadText(R"({"net":{"serverPort":12001}})");
    for (const auto& c : cases) {
        try {
            Settings::LoadText(c.text, "s.json");
            ADD_FAILURE() << c.text << " was taken";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // rfind with position 0 tests for a prefix: the message has to start with the name
            // handed to LoadText.
            EXPECT_EQ(what.rfind("s.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.key), std::string::npos) << what;
            EXPECT_NE(what.find(c.value), std::string::npos) << what;
        }
    }
    EXPECT_EQ(Settings::GetInt("net.serverPort", 0), 12001);   // the last good file stays
}

TEST_F(SettingsTest, UnknownKeysAreKeptAsWarnings) {
    // An unknown key does not stop the load, and the warning carries its full path. The key under
    // engine.android draws none, so names in that section are not checked against a list.
    Settings::LoadText(R"({"net":{"serverPrt":1,"serverPort":2},"nett":{},"engine":{"android":{"IsLiuHai":false}}})", "s.json");
    EXPECT_EQ(Settings::Warnings(), (std::vector<std::string>{"s.json: unknown key net.serverPrt", "s.json: unknown key nett"}));
    // Warnings belong to the latest document, so a clean load empties them instead of adding to
    // the old ones.
    Settings::LoadText("{}");
    EXPECT_TRUE(Settings::Warnings().empty());
}

}  // namespace
}  // namespace gs
