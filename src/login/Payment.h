#pragma once
// Payment, role reporting and platform services of the facade: the order and role records
// handed to the channel SDK, the two pay forms, the store's local prices, once-only events,
// the device id and screenshots for sharing.
#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/clr/String.h"
#include "platform/engine/Math.h"

namespace gs {

namespace Payment {

// "https://" + pay.host + ":9999/Pelqo/Check.php".
String CheckAddress();
// length characters of [0-9a-zA-Z].
String GetRandomStr(int32_t length);
// The role record of the "Account" record (all fields unset without one, logged).
nlohmann::json GetGameRoleInfo();
// The order record.
nlohmann::json Order(const String& productId, const String& name, int64_t price, const String& callback,
                     const nlohmann::json& role, int32_t pid);
// Pay with a charge-shop row; and with a product id, name and price (the event form reads
// its row from the id's last '.' piece: no number there, nothing is paid).
void Pay(int32_t pid);
void Pay(String productId, String productName, int32_t price);
// "roleevent": "createrole", "levelup", "enterServer"; others only log.
void LogAccount(const String& logType);

void OnGetLocalPrices(const String& prices);
String GetLocalPriceByProductId(const String& productId);
const std::map<String, String>& LocalPrices();
String GetUUID();
void LogEvent(const String& strEvent, bool bUnique);

struct ShotRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// The screen rectangle of a share shot: the layout's rectangle scaled by the screen's
// height / 640, centred, clamped to the screen.
ShotRect ScreenshotRect(engine::Rect rect, int screenWidth, int screenHeight);
// Takes the shot and writes it as "ScreenShot" + local "yyyyMMddHHmmss" + ".jpg" in the data
// folder; the path, or empty text when it could not be written (logged).
String TakePhoto(engine::Rect rect, int32_t qualityJPG);

}  // namespace Payment

}  // namespace gs
