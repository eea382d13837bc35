#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/Settings.h"
#include "net/NetSettings.h"

namespace gs::app {
namespace {

struct CommandLineTest : ::testing::Test {
    void TearDown() override {
        Settings::Reset();
        for (const auto& f : files_) std::remove(f.c_str());
    }
    std::string File(const std::string& text) {
        // ctest runs the tests of this file side by side in processes of their own.
        files_.push_back(::testing::TempDir() + "cl_" + std::to_string(::getpid()) + "_" + std::to_string(files_.size()) +
                         ".json");
        std::ofstream(files_.back(), std::ios::binary) << text;
        return files_.back();
    }
    std::vector<std::string> files_;
};

TEST_F(CommandLineTest, BadOptionsAndSettingsGiveTheUsageAndExitTwo) {
    const std::string bad = File(R"({"net":{"serverPort":-1}})");
    const std::string broken = File("{not json");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--version", "extra"}, "unknown option extra"},
        {{"--settings"}, "--settings needs a file"},
        {{"--settings", ""}, "--settings needs a file"},
        {{"--settings", "/nonexistent/s.json"}, "/nonexistent/s.json: cannot be read"},
        {{"--settings", bad, "--version"}, "net.serverPort: -1"},
        {{"--settings", broken}, "not valid JSON"},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        std::ostringstream err;
        EXPECT_EQ(ParseCommandLine(c.args, cl, err), std::optional<int>(2)) << c.args[0];
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(kUsage), std::string::npos) << err.str();
    }
}

TEST_F(CommandLineTest, SettingsReachTheNetworkAndScriptArgumentsPassThrough) {
    const std::string good = File(R"({"net":{"connectTimeoutMs":1234},"nett":1})");
    CommandLine cl;
    std::ostringstream err;
    const int32_t saved = GetNetSettings().connectTimeoutMs;
    EXPECT_EQ(ParseCommandLine({"--settings", good, "script", "--entry", "A.B", "--bogus"}, cl, err), std::nullopt);
    EXPECT_EQ(GetNetSettings().connectTimeoutMs, 1234);
    GetNetSettings().connectTimeoutMs = saved;
    EXPECT_TRUE(cl.script);
    EXPECT_EQ(cl.scriptArgs, (std::vector<std::string>{"--entry", "A.B", "--bogus"}));
    EXPECT_NE(err.str().find("warning: " + good + ": unknown key nett"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace gs::app
