/*
 * Checks Payment's static helpers: the screenshot rectangle and file, local prices, one-time event
 * marks, ids and random strings, and a payment that stops early. Results are read from return
 * values, PlayerPrefs, the log and an installed ChannelSdk.
 */
#include <regex>

#include <gtest/gtest.h>

#include "login/Payment.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/ChannelSdk.h"

namespace gs {
namespace {

using engine::test::S;

class PaymentTest : public engine::test::EngineTest {};

TEST_F(PaymentTest, ScreenshotRectangleIsScaledCentredAndClamped) {
    // The first row scales by 720 / 640 = 1.125: 960 becomes 1080, centred at (1280 - 1080) / 2 =
    // 100. In the third, height is cut to 640 - 600 = 40. In the fourth, x is (960 - 100) / 2 =
    // 430 and the negative y becomes 0. A screen of size zero gives an empty rectangle.
    const struct {
        engine::Rect rect;
        int w, h;
        Payment::ShotRect want;
    } cases[] = {
        {{0, 0, 960, 640}, 1280, 720, {100, 0, 1080, 720}},
        {{0, 0, 960, 640}, 960, 640, {0, 0, 960, 640}},
        {{0, 600, 2000, 2000}, 960, 640, {0, 600, 960, 40}},   // taller than the screen
        {{-50, -50, 100, 100}, 960, 640, {430, 0, 100, 100}},
        {{0, 0, 100, 100}, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Payment::ShotRect r = Payment::ScreenshotRect(c.rect, c.w, c.h);
        EXPECT_EQ(std::vector<int>({r.x, r.y, r.width, r.height}),
                  std::vector<int>({c.want.x, c.want.y, c.want.width, c.want.height}))
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " on " << c.w;
    }
    const std::string path = S(Payment::TakePhoto({0, 0, 100, 100}, 80));
    EXPECT_TRUE(std::regex_search(path, std::regex("ScreenShot[0-9]{14}\\.jpg$"))) << path;
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(PaymentTest, PricesEventsAndPaysWithoutAnAccount) {
    // '_' separates products and '#' the price. The first price of a repeated product stays, and
    // "c" has no price, so it is not stored.
    Payment::OnGetLocalPrices(String("a#1_b#2_a#3_c"));
    EXPECT_EQ(Payment::LocalPrices().size(), 2u);
    EXPECT_EQ(S(Payment::GetLocalPriceByProductId(String("a"))), "1");
    EXPECT_EQ(S(Payment::GetLocalPriceByProductId(String("c"))), "");

    // Only the true flag leaves a mark, under "Event" plus the name.
    Payment::LogEvent(String("open"), true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(String("Eventopen")), 1);
    Payment::LogEvent(String("other"), false);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(String("Eventother")));
    const String id = Payment::GetUUID();
    EXPECT_FALSE(id.IsEmpty());
    EXPECT_EQ(Payment::GetUUID(), id);

    const std::string r = S(Payment::GetRandomStr(32));
    EXPECT_TRUE(std::regex_match(r, std::regex("[0-9a-zA-Z]{32}")));

    sdk::ChannelSdk& sdk = sdk::ChannelSdk::Install(*engine);
    // The payment is logged and dropped before it reaches the SDK. The checks are EXPECTs, so
    // Uninstall runs even when one fails.
    Payment::Pay(String("com.morvanesk.wbx.huodong.x"), String("n"), 6);
    EXPECT_TRUE(Logged("Pay null"));
    EXPECT_FALSE(sdk.Called("pay"));
    sdk::ChannelSdk::Uninstall();
}

}  // namespace
}  // namespace gs
