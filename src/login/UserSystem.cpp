/*
 * Holds one account's per-server records in a static list and mirrors that list as text in the
 * preferences store. Loading picks the account, empties the list and refills it from the stored
 * text; setting changes the record of the current login server and writes the whole list back.
 * Both share mUid, so loading has to come first: it decides under which key a later save lands.
 */
#include "login/UserSystem.h"

#include "core/GlobalData.h"
#include "core/Main.h"
#include "platform/clr/Log.h"
#include "platform/clr/Number.h"
#include "platform/engine/PlayerPrefs.h"

namespace gs {

String UserSystem::mUid;
std::vector<std::pair<int32_t, String>> UserSystem::loginedAccountLvAndHeadicon;

namespace {
String Key(const String& uid) { return String("LoginedAccountLvAndHeadicon") + uid; }

// Takes an optional minus and ASCII digits, at most 11 characters, as in -2147483648; TryParse
// then settles the range. A lone minus fails because i already equals the length.
bool IsDecimal(const String& s) {
    std::u16string_view v = s.View();
    size_t i = !v.empty() && v[0] == u'-' ? 1 : 0;
    if (i >= v.size() || v.size() > 11) return false;
    for (; i < v.size(); ++i)
        if (v[i] < u'0' || v[i] > u'9') return false;
    int32_t n = 0;
    return Number::TryParse(s, n);
}
}  // namespace

const String* UserSystem::Find(int32_t serverId) {
    for (const auto& e : loginedAccountLvAndHeadicon)
        if (e.first == serverId) return &e.second;
    return nullptr;
}

void UserSystem::LoadLoginedAccountLvAndHeadicon(const String& uid) {
    mUid = uid;
    loginedAccountLvAndHeadicon.clear();
    String text = engine::PlayerPrefs::GetString(Key(uid), String());
    if (text.IsEmpty()) return;
    for (const String& entry : text.Split(u',')) {
        std::vector<String> p = entry.Split(u':');
        if (p.size() != 5) continue;
        bool ok = true;
        for (const String& piece : p) ok = ok && IsDecimal(piece);
        if (!ok) {
            log::Warning(String("UserSystem: a stored record with a non-decimal piece is skipped"));
            continue;
        }
        int32_t id = Number::ParseInt32(p[0]);
        // The first record of a server wins: from 7:1:2:3:4,7:9:9:9:9 the list keeps 1:2:3:4.
        if (Find(id)) continue;
        loginedAccountLvAndHeadicon.emplace_back(id, String::Join(String(":"), {p[1], p[2], p[3], p[4]}));
    }
}

void UserSystem::SetLoginedAccountLvAndHeadicon(int32_t lv, int32_t headicon, int32_t pin, int32_t xing) {
    const int32_t id = Main::gData().loginServerId;
    auto num = [](int32_t v) { return String::FromUtf8(std::to_string(v)); };
    String record = String::Join(String(":"), {num(lv), num(headicon), num(pin), num(xing)});
    bool replaced = false;
    for (auto& e : loginedAccountLvAndHeadicon)
        if (e.first == id) {
            e.second = record;
            replaced = true;
        }
    if (!replaced) loginedAccountLvAndHeadicon.emplace_back(id, record);
    std::vector<String> parts;
    // Server 3 with the values 10, 2, 1 and 0 is written as 3:10:2:1:0, the five pieces that
    // loading expects.
    for (const auto& e : loginedAccountLvAndHeadicon) parts.push_back(num(e.first) + String(":") + e.second);
    engine::PlayerPrefs::SetString(Key(mUid), String::Join(String(","), parts));
    engine::PlayerPrefs::Save();
}

}  // namespace gs
