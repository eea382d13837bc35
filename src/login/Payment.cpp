/*
 * Builds the role and order data of a purchase as JSON and passes them to the channel's payment
 * call, next to helpers for the same login and shop flow. Both Pay overloads read the
 * ST_ChargeShop table, take the role from GetGameRoleInfo and join the two in Order. The role
 * comes from the Account object in the global data, so that has to be stored first. Local prices
 * arrive as one text and stay in a shared map until the next one. Other helpers keep a device id
 * and event marks in PlayerPrefs and save a cropped screenshot.
 */
#include "login/Payment.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/DynNetObject.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "login/ChannelSDKHandle.h"
#include "login/QuenlorSDK.h"
#include "platform/clr/DateTime.h"
#include "platform/clr/Log.h"
#include "platform/clr/Number.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/ChannelSdk.h"
#include "ui/DiversePlatformPath.h"

namespace gs::Payment {

namespace {

GlobalData& G() { return Main::gData(); }
std::string U(const String& s) { return s.ToUtf8(); }
String Num(int64_t v) { return String::FromUtf8(std::to_string(v)); }
// Created on first use and shared by the price functions below.
std::map<String, String>& Prices() {
    static std::map<String, String> p;
    return p;
}

// Gives null when the key holds nothing or an object of another type. The pointer is borrowed from
// the global data, so use it at once and don't keep it.
DynNetObject* Stored(const char* key) {
    Value v = G().GetObject(String(key), Value());
    return dynamic_cast<DynNetObject*>(v.AsObject());
}

// Seconds since 1970-01-01 00:00 taken as universal time and shown in local time.
int32_t DateTimeToTimestamp(const DateTime& time) {
    // The offset is local time minus universal time. At UTC+8 the epoch reads 08:00 local, so
    // 1970-01-02 08:00 gives 86400. Rounding absorbs the tiny gap between the two clock readings.
    const int64_t offset = DateTime::Now().Ticks() - DateTime::UtcNow().Ticks();
    const double s = static_cast<double>(time.Ticks() - (DateTime::UnixEpochTicks + offset)) / TimeSpan::TicksPerSecond;
    return static_cast<int32_t>(std::nearbyint(s));
}

String Csv(const String& row, const char* column) { return G().GetCsvString(String("ST_ChargeShop"), row, String(column)); }
int32_t CsvInt(const String& row, const char* column) { return G().GetCsvInt(String("ST_ChargeShop"), row, String(column)); }

}  // namespace

String CheckAddress() {
    return String::FromUtf8("https://" + Settings::GetString("pay.host", "127.0.0.1") + ":9999/Pelqo/Check.php");
}

String GetRandomStr(int32_t length) {
    static const char chars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    // 62 is the count of characters above: 10 digits, 26 small and 26 capital letters. Change both
    // together. A length of zero or less gives an empty string.
    for (int32_t i = 0; i < length; ++i) s.push_back(chars[GlobalData::RandomRange(0, 62)]);
    return String::FromUtf8(s);
}

nlohmann::json GetGameRoleInfo() {
    DynNetObject* a = Stored("Account");
    if (!a) {
        log::Warning(String("LogAccount null"));
        // An empty object, not a null value: Order calls value() on the result, which throws in
        // nlohmann::json for anything but an object.
        return nlohmann::json::object();
    }
    // Numbers are passed on as text, and a missing field becomes "0".
    auto i = [&](const char* k) { return std::to_string(a->GetInt(String(k), 0)); };
    DynNetObject* ally = Stored("Ally");
    return {
        {"serverName", U(Main::ServerName)},
        {"serverId", i("serverID")},
        {"roleName", U(a->GetString(String("nickName"), String()))},
        {"roleId", i("UID")},
        {"balance", i("money")},
        {"vip", i("vip")},
        {"roleLevel", i("LV")},
        {"partyName", ally ? U(ally->GetString(String("Name"), String())) : U(G().GetMsg(String("MSG_CHAT_GONGHUI_WU")))},
        {"roleCreateTime", std::to_string(DateTimeToTimestamp(a->GetTime(String("createTime"))))},
        {"profession", "无"},
        {"gender", "男"},
        {"power", i("Power")},
        {"partyId", i("AllyUID")},
        {"professionId", "0"},
        {"partyRoleId", "0"},
        {"partyRoleName", "无"},
        {"friendList", "无"},
    };
}

// Makes a fresh 32-character order id on each call. extraParam joins server, price, role, product
// and pid with colons: server 3, price 6, role 1001, product "a.b" and pid 2 give
// "3:6:1001:a.b:2". The count is 1, so amount equals price.
nlohmann::json Order(const String& productId, const String& name, int64_t price, const String& callback,
                     const nlohmann::json& role, int32_t pid) {
    const std::string server = role.value("serverId", std::string()), roleId = role.value("roleId", std::string());
    return {
        {"goodsId", U(productId)},
        {"goodsName", U(name)},
        {"goodsDesc", U(name)},
        {"quantifier", "个"},
        {"cpOrderId", U(GetRandomStr(32))},
        {"callbackUrl", U(callback)},
        {"extraParam", server + ":" + std::to_string(price) + ":" + roleId + ":" + U(productId) + ":" + std::to_string(pid)},
        {"price", static_cast<double>(price)},
        {"amount", static_cast<double>(price)},
        {"count", 1},
    };
}

// Here pid serves as the table row as well. The money column is divided by 100, so 600 becomes a
// price of 6.
void Pay(int32_t pid) {
    const nlohmann::json role = GetGameRoleInfo();
    const String row = Num(pid);
    RequestChannelPay(Order(Csv(row, "iap_productID"), Csv(row, "name"), CsvInt(row, "money") / 100, CheckAddress(), role, pid),
                      role);
}

// The texts are taken by value because the table may replace them below. Unlike the other
// overload, this one passes an empty callback.
void Pay(String productId, String productName, int32_t price) {
    if (!Stored("Account")) {
        log::Warning(String("Pay null"));
        return;
    }
    int32_t row = 1;
    for (int32_t i = 1; i <= 12; ++i) {
        const String id = Csv(Num(i), "iap_productID");
        // The scan ends at the first row without an id, so the rows have to follow one another
        // from 1 without a gap.
        if (id.IsEmpty()) break;
        if (id == productId) {
            row = i;
            break;
        }
    }
    const String prefix = String::FromUtf8(Settings::GetString("pay.eventProductPrefix", "com.morvanesk.wbx.huodong"));
    // An event product carries its row after the last dot: the prefix followed by ".gift.25"
    // selects row 25 and drops ".25" from the id. Text that isn't a number ends the call before
    // any request.
    if (productId.Contains(prefix)) {
        const int32_t dot = productId.LastIndexOf(u'.');
        const String last = productId.Substring(dot + 1);
        productId = productId.Substring(0, dot);
        if (!Number::TryParse(last, row)) {
            log::Warning(String("Pay: the event product id has no number, nothing paid: ") + productId);
            return;
        }
    }
    const String r = Num(row);
    const int32_t pid = CsvInt(r, "pid");
    // A row with a positive pid overrides the caller's name and price. For the id, the column with
    // the package suffix wins over plain ExProductId, which wins over the id passed in.
    if (pid > 0) {
        if (!Csv(r, "ExProductId").IsEmpty()) productId = Csv(r, "ExProductId");
        const String ex = G().GetCsvString(String("ST_ChargeShop"), r, String("ExProductId") + QuenlorSDK::mPackageNameSuffix);
        if (!ex.IsEmpty()) productId = ex;
        productName = Csv(r, "name");
        price = CsvInt(r, "money") / 100;
    }
    const nlohmann::json role = GetGameRoleInfo();
    Main::ShowWaiting(100000, true);
    RequestChannelPay(Order(productId, productName, price, String(), role, pid), role);
}

void LogAccount(const String& logType) {
    log::Info(String("QuenlorSDK.LogAccount(") + logType + String(")"));
    sdk::ChannelSdk* s = sdk::ChannelSdk::Instance();
    if (!s) return;
    // The match is exact and case-sensitive; other types are logged above and go no further.
    const std::string t = U(logType);
    if (t == "createrole") s->CreateRole(GetGameRoleInfo());
    else if (t == "levelup") s->UpdateRole(GetGameRoleInfo());
    else if (t == "enterServer") s->EnterGame(GetGameRoleInfo());
}

// Replaces all prices with those in a text such as "a#1_b#2", which gives a = 1 and b = 2. Ids and
// prices can contain neither separator. Pieces without exactly two parts are dropped, and the
// first of two equal ids wins.
void OnGetLocalPrices(const String& prices) {
    Prices().clear();
    log::Warning(String("QuenlorSDK:OnGetLocalPrices:") + prices);
    for (const String& piece : prices.Split(u'_')) {
        std::vector<String> kv = piece.Split(u'#');
        if (kv.size() == 2 && !Prices().count(kv[0])) Prices()[kv[0]] = kv[1];
    }
}

// An empty result means that no price was received for the product.
String GetLocalPriceByProductId(const String& productId) {
    auto it = Prices().find(productId);
    return it == Prices().end() ? String() : it->second;
}

// Refers to the live map, so its contents change with the next OnGetLocalPrices.
const std::map<String, String>& LocalPrices() { return Prices(); }

String GetUUID() {
    String id = engine::PlayerPrefs::GetString(String("UUID"), String());
    // The device identifier is read only while nothing is stored; later calls return the saved
    // one, even if the device would now report another.
    if (id.IsEmpty()) {
        id = engine::SystemInfo::deviceUniqueIdentifier();
        engine::PlayerPrefs::SetString(String("UUID"), id);
        engine::PlayerPrefs::Save();
    }
    return id;
}

void LogEvent(const String& strEvent, bool bUnique) {
    const String key = String("Event") + strEvent;
    // The mark is written once per event name; a later call finds 1 and skips the write and the
    // save.
    if (bUnique && engine::PlayerPrefs::GetInt(key, 0) == 0) {
        engine::PlayerPrefs::SetInt(key, 1);
        engine::PlayerPrefs::Save();
    }
}

// Scales a layout 640 units high to the screen and centres it horizontally; rect.x is not used. On
// a 1920 x 1280 screen the factor is 2, so a 400 x 300 rectangle at y 50 becomes 800 x 600 at
// (560, 100).
ShotRect ScreenshotRect(engine::Rect rect, int W, int H) {
    ShotRect r;
    if (W <= 0 || H <= 0) return r;
    const float a = static_cast<float>(H) / 640.0f;
    const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    r.width = a * w > W ? W : static_cast<int>(a * w);
    r.height = static_cast<int>(a * h);
    r.x = static_cast<int>(std::max(0.0f, W * 0.5f - w * 0.5f * a));
    r.y = static_cast<int>(std::max(0.0f, a * rect.y));
    // Inside the screen, whatever the layout asked for.
    r.x = std::clamp(r.x, 0, W);
    r.y = std::clamp(r.y, 0, H);
    // x and y are clamped first, because the room left for the size depends on them and must not
    // be negative.
    r.width = std::clamp(r.width, 0, W - r.x);
    r.height = std::clamp(r.height, 0, H - r.y);
    return r;
}

// Returns the path of the saved file, or an empty string on failure.
String TakePhoto(engine::Rect rect, int32_t qualityJPG) {
    gs::Ref<engine::Texture2D> screen = engine::CaptureScreenshotAsTexture();
    const ShotRect r = ScreenshotRect(rect, engine::Screen::width(), engine::Screen::height());
    if (!screen || r.width <= 0 || r.height <= 0) {
        log::Warning(String("screenshot: empty rectangle"));
        return String();
    }
    auto shot = MakeRef<engine::Texture2D>(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) shot->SetPixel(x, y, screen->GetPixel(r.x + x, r.y + y));
    // The pixels set above take effect in the texture only with Apply.
    shot->Apply();
    const String path = DiversePlatformPath::GetLocalDataPath() + String("ScreenShot") +
                        DateTime::Now().ToString(u"yyyyMMddHHmmss") + String(".jpg");
    const engine::Bytes jpg = shot->EncodeToJPG(std::clamp(qualityJPG, 1, 100));
    std::ofstream out(U(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpg.data()), static_cast<std::streamsize>(jpg.size()));
    // A stream that failed to open is still in a failed state here, so the open needs no test of
    // its own.
    if (!out) {
        log::Warning(String("screenshot: cannot write ") + path);
        return String();
    }
    return path;
}

}  // namespace gs::Payment
