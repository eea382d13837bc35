#include "core/Logger.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/clr/Clock.h"
#include "platform/clr/DateTime.h"
#include "platform/clr/Log.h"

namespace gs {
namespace {

class LoggerTest : public ::testing::Test {
protected:
    // 05:47:05 UTC, local offset +8h: local time of day 13:47:05
    std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(
        DateTime(2024, 3, 7, 5, 47, 5, 999).Ticks(), 8 * TimeSpan::TicksPerHour);
    ScopedClock scopedClock_{clock_};
    log::ScopedCapture capture_;
};

TEST_F(LoggerTest, EntriesAndLevels) {
    struct Case { void (*call)(const String&); const char* msg; log::Level level; const char* want; };
    const Case cases[] = {
        {&Logger::LogInfo, "hello", log::Level::Info, "hello"},
        {&Logger::LogInfo, "", log::Level::Info, ""},
        {&Logger::LogWarning, "low hp", log::Level::Warning, "low hp at 13:47:05"},
        {&Logger::LogWarning, "", log::Level::Warning, " at 13:47:05"},
        {&Logger::LogError, "断开连接", log::Level::Error, "断开连接 at 13:47:05"},
        {&Logger::LogError, "", log::Level::Error, " at 13:47:05"},
    };
    for (const auto& c : cases) c.call(String(c.msg));
    auto entries = capture_.Entries();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].level, cases[i].level) << i;
        EXPECT_EQ(entries[i].text.ToUtf8(), cases[i].want) << i;
    }
    EXPECT_EQ(Logger::LOG_LEVEL, 3);
}

TEST_F(LoggerTest, NullMessageCountsAsEmpty) {
    Logger::LogError(static_cast<const char*>(nullptr));
    ASSERT_EQ(capture_.Entries().size(), 1u);
    EXPECT_EQ(capture_.Entries()[0].text.ToUtf8(), " at 13:47:05");
}

TEST_F(LoggerTest, TimeFollowsTheClockWithoutDate) {
    clock_->Advance(11 * TimeSpan::TicksPerHour);   // past local midnight
    Logger::LogWarning(String("w"));
    EXPECT_EQ(capture_.Entries().at(0).text.ToUtf8(), "w at 00:47:05");
}

TEST_F(LoggerTest, ConcurrentCallsEachWriteOneWholeEntry) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i) Logger::LogInfo(String("x"));
        });
    for (auto& th : threads) th.join();
    auto entries = capture_.Entries();
    ASSERT_EQ(entries.size(), 1000u);
    for (const auto& e : entries) EXPECT_EQ(e.text.ToUtf8(), "x");
}

}  // namespace
}  // namespace gs
