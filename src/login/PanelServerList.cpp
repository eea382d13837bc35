/*
 * Builds the login screen's server tabs and fills a grid with the servers of the ticked tab.
 * OnEnable makes the tabs from the global server list; a tab receives OnActivate and, when turned
 * on, calls ShowServer through the shared weak instance, and a routine then adds the entries one
 * by one. Each entry fills itself in set_serverList, with the account's saved record when
 * UserSystem has one. A click on an entry hands its server to the login panel. OnDisable stops the
 * routine before it empties both grids, so the tabs are built anew on the next enable.
 */
#include "login/PanelServerList.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "core/Main.h"
#include "login/BuiltInItem.h"
#include "login/PanelKvoLogin.h"
#include "login/UserSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/UIPanel.h"
#include "ui/HubLink.h"
#include "ui/PanelParts.h"
#include "ui/ResourceManager.h"

namespace gs {

using engine::GameObject;
using engine::Vector3;

// Weak, so it keeps no panel alive; users lock it and test Alive before they call through it.
gs::WeakRef<PanelServerList> PanelServerList::instance;

namespace {

String Num(int64_t v) { return String::FromUtf8(std::to_string(v)); }
String Msg(const char* key) { return Main::gData().GetMsg(String(key)); }
GlobalData& G() { return Main::gData(); }

constexpr engine::Vector4 kEntriesClip{0, 0, 590, 480};

// The checkbox's radio group: every option under the item's grandparent.
void JoinGroup(engine::Component* item, widgets::UICheckbox* cb) {
    // The item must already hang under its grid when this runs, because the root is read from the
    // hierarchy at this moment.
    if (!engine::Alive(cb) || !item->gameObject()) return;
    engine::Transform* parent = item->gameObject()->transform()->parent();
    cb->radioButtonRoot = gs::Ref<engine::Transform>(parent ? parent->parent() : nullptr);
}

// Accepts only a whole decimal number that fits 32 bits: "-5" passes, while "", "12a", "+5" and
// "3000000000" fail. from_chars stops at the first character it can't use, so its end pointer has
// to be compared with the end of the text.
bool ParseInt(const String& s, int32_t& out) {
    const std::string t = s.ToUtf8();
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && end == t.data() + t.size() && !t.empty();
}

// Rank tier → frame sprite and how many diamonds of which sprite.
struct Rank {
    const char* frame;
    int diamonds;
    const char* diamond;
};
// Indexed by the record's third number, 0 to 13; 8, for example, gives Frame3 with two zuan3
// sprites. No row may ask for more than three diamonds, since ShowRecord uses that count to index
// an array of three sprites.
constexpr Rank kRanks[] = {
    {"Frame0", 0, ""},      {"Frame1", 0, ""},      {"Frame1", 1, "zuan1"}, {"Frame2", 0, ""},      {"Frame2", 1, "zuan2"},
    {"Frame2", 2, "zuan2"}, {"Frame3", 0, ""},      {"Frame3", 1, "zuan3"}, {"Frame3", 2, "zuan3"}, {"Frame3", 3, "zuan3"},
    {"Frame4", 0, ""},      {"Frame4", 1, "zuan4"}, {"Frame4", 2, "zuan4"}, {"Frame4", 3, "zuan4"},
};

}  // namespace

// ---------------------------------------------------------------- PanelServerList

void PanelServerList::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    io.field("gridServerSelect", gridServerSelect);
    io.field("gridServerInfo", gridServerInfo);
    io.field("dpSelects", dpSelects);
    io.field("dpServerInfos", dpServerInfos);
    io.field("currentLabel", currentLabel);
}

// The two special tabs are tested first because their negative indexes stand for no id group.
// Integer division puts ids 1 to 9 in group 0 and 10 to 19 in group 1. A server can belong to
// several tabs at once, for instance its group and the recommended tab.
bool PanelServerList::InTab(const ServerList& s, int32_t index) {
    if (index == kRecommended) return s.state == 1;
    if (index == kMine) return UserSystem::Find(s.Id) != nullptr;
    return s.Id / 10 == index;
}

String PanelServerList::TabTitle(int32_t index) {
    if (index == kRecommended) return Msg("MSG_RECOMMENT_SERVER");
    if (index == kMine) return Msg("MSG_MY_SERVER");
    // Widened to 64 bits so that the multiplication can't overflow. Group 0 starts at 1 instead of
    // 0 and reads 1-9, while group 3 reads 30-39.
    const int64_t first = static_cast<int64_t>(index) * 10;
    return Num(first == 0 ? 1 : first) + String("-") + Num(first + 9) + Msg("MSG_LOGIN_SERVER_AREA");
}

void PanelServerList::OnEnable() {
    instance = gs::WeakRef<PanelServerList>(this);
    GameObject* tabs = gridServerSelect ? gridServerSelect->gameObject() : nullptr;
    // Copied: a tab's creation must not see the list change under it.
    const auto servers = G().gServerList.Items();
    // A single tab serves all servers the account has a record for, hence the break at the first
    // match.
    for (const auto& [id, s] : servers)
        if (s && UserSystem::Find(id)) {
            OneServerSelect::NewInstance(tabs, kMine);   // not entered in mAllServerSelects
            break;
        }
    for (const auto& [id, s] : servers) {
        if (!s) continue;
        const int32_t n = s->Id / 10;
        // The map doubles as the record of groups that already have a tab. A failed creation is
        // not entered, so the next server of that group tries again.
        if (mAllServerSelects.count(n)) continue;
        if (OneServerSelect* tab = OneServerSelect::NewInstance(tabs, n)) mAllServerSelects[n] = gs::Ref<OneServerSelect>(tab);
    }
    for (const auto& [id, s] : servers)
        if (s && s->state == 1) {
            if (OneServerSelect* tab = OneServerSelect::NewInstance(tabs, kRecommended)) {
                mAllServerSelects[kRecommended] = gs::Ref<OneServerSelect>(tab);
                // This is the only tab ticked here, so without a server in state 1 the method
                // leaves every tab unticked.
                if (tab->cbSelect) tab->cbSelect->set_isChecked(true);
            }
            break;
        }
    if (gridServerSelect) gridServerSelect->repositionNow = true;
}

void PanelServerList::OnDisable() {
    StopRoutine(String("CorShowServer"));
    // Clearing by grid also removes the tab of the account's own servers, which the map doesn't
    // hold.
    if (gridServerSelect) GlobalData::DestroyChildren(gridServerSelect->gameObject()->transform());
    if (gridServerInfo) GlobalData::DestroyChildren(gridServerInfo->gameObject()->transform());
    if (gridServerSelect) gridServerSelect->repositionNow = true;
    // The map must be emptied along with the grid, or the next OnEnable would take the destroyed
    // tabs for existing ones and skip their groups.
    mAllServerSelects.clear();
}

void PanelServerList::Start() { StartRoutine(String("CorStart"), CorStart()); }

// Builds a routine from its name alone, so CorShowServer isn't listed: it needs a tab index that
// the name doesn't carry.
engine::Routine PanelServerList::MakeRoutine(const String& name) {
    if (name == String("CorStart")) return CorStart();
    return Component::MakeRoutine(name);
}

engine::Routine PanelServerList::CorStart() {
    co_await engine::WaitForSeconds(0.1);
    if (dpSelects) {
        if (widgets::UIPanel* p = dpSelects->panel()) {
            // Only x changes; the tabs' clip keeps its other three values, whereas the entries'
            // panel gets a fixed range.
            engine::Vector4 r = p->clipRange();
            r.x = 0;
            p->set_clipRange(r);
        }
    }
    if (dpServerInfos)
        if (widgets::UIPanel* p = dpServerInfos->panel()) p->set_clipRange(kEntriesClip);
    ResetEntriesPanel();
}

void PanelServerList::ResetEntriesPanel() {
    if (!engine::Alive(dpServerInfos)) return;
    dpServerInfos->ResetPosition();
    dpServerInfos->gameObject()->transform()->set_localPosition(Vector3{143, -40, -5});
    // Set last, so that the fixed range holds whatever ResetPosition did to the clip.
    if (widgets::UIPanel* p = dpServerInfos->panel()) p->set_clipRange(kEntriesClip);
}

// Replaces the entries of the previous tab. The running routine is stopped first, otherwise it
// would go on adding the old tab's servers to the emptied grid.
void PanelServerList::ShowServer(int32_t index) {
    StopRoutine(String("CorShowServer"));
    if (gridServerInfo) {
        GlobalData::DestroyChildren(gridServerInfo->gameObject()->transform());
        gridServerInfo->Reposition(true);
    }
    StartRoutine(String("CorShowServer"), CorShowServer(index));
}

// Adds one entry every 0.05 seconds, so 20 matching servers take about a second, and sets the
// title after the last one. The grid and the entry can go away during a wait, which is why both
// are tested again after it.
engine::Routine PanelServerList::CorShowServer(int32_t index) {
    // Copied: the list may be refilled by a reply while the entries appear.
    const auto servers = G().gServerList.Items();
    for (const auto& [id, s] : servers) {
        if (!s || !InTab(*s, index)) continue;
        if (!gridServerInfo) break;
        OneServerInfo* entry = OneServerInfo::NewInstance(gridServerInfo->gameObject(), s);
        co_await engine::WaitForSeconds(0.05);
        if (gridServerInfo) gridServerInfo->repositionNow = true;
        if (engine::Alive(entry) && entry->cbSelect && s->Id == G().loginServerId) entry->cbSelect->set_isChecked(true);
    }
    if (currentLabel) currentLabel->set_text(TabTitle(index));
}

// ---------------------------------------------------------------- OneServerSelect

void OneServerSelect::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    io.field("labelName", labelName);
    io.field("cbSelect", cbSelect);
}

OneServerSelect* OneServerSelect::NewInstance(GameObject* parent, int32_t index) {
    OneServerSelect* t = NewBuiltInItem<OneServerSelect>("Static/Prefab/OneServerSelect", "OneServerSelect==null", parent, Vector3{0, 0, 0});
    if (t) t->set_serverIndex(index);
    return t;
}

void OneServerSelect::set_serverIndex(int32_t index) {
    // Done before the early return, so the checkbox joins its group even when the index is
    // unchanged.
    JoinGroup(this, cbSelect.Get());
    if (mServerIndex == index) return;
    mServerIndex = index;
    // The number in a group's name falls as the index rises: group 0 ends in 2147483647 and group
    // 3 in 2147483644, so an ordering by name puts higher groups first. The LL constant keeps the
    // subtraction in 64 bits.
    String name;
    if (index == PanelServerList::kMine) name = String("OneServerSelect_1");
    else if (index == PanelServerList::kRecommended) name = String("OneServerSelect_0");
    else name = String("OneServerSelect") + Num(2147483647LL - index);
    if (gameObject()) gameObject()->set_name(name);
    if (labelName) labelName->set_text(PanelServerList::TabTitle(index));
}

void OneServerSelect::OnActivate(bool state) {
    PanelServerList* list = PanelServerList::instance.Lock().Get();
    if (labelName)
        labelName->set_color(state ? engine::Color(252 / 255.f, 218 / 255.f, 155 / 255.f, 1)
                                   : engine::Color(221 / 255.f, 188 / 255.f, 169 / 255.f, 1));
    // ShowServer comes first, so the new tab's routine is already started when the panel goes back
    // to its start. A tab that is turned off also resets the panel but leaves the entries alone.
    if (state && engine::Alive(list)) list->ShowServer(mServerIndex);
    if (engine::Alive(list)) list->ResetEntriesPanel();
}

bool OneServerSelect::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name != String("OnActivate")) return Component::ReceiveMessage(name, arg);
    // A missing argument, or one that isn't a Bool, counts as turned off.
    OnActivate(arg && arg->Kind() == ValueKind::Bool && arg->AsBool());
    return true;
}

// ---------------------------------------------------------------- OneServerInfo

void OneServerInfo::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    io.field("spriteStateIcon", spriteStateIcon);
    io.field("spriteSelfInfoFrame", spriteSelfInfoFrame);
    io.field("zuan01", zuan01);
    io.field("zuan02", zuan02);
    io.field("zuan03", zuan03);
    io.field("labelId", labelId);
    io.field("labelName", labelName);
    io.field("texIcon", texIcon);
    io.field("goSelfInfo", goSelfInfo);
    io.field("star", star);
    io.field("cbSelect", cbSelect);
    io.field("lvGrid", lvGrid);
}

OneServerInfo* OneServerInfo::NewInstance(GameObject* parent, const gs::Ref<ServerList>& server) {
    OneServerInfo* t = NewBuiltInItem<OneServerInfo>("Static/Prefab/OneServerInfo", "OneServerInfo==null", parent, Vector3{0, 0, -10});
    if (t) t->set_serverList(server);
    return t;
}

void OneServerInfo::set_serverList(const gs::Ref<ServerList>& server) {
    // Compares the objects, not their contents: a server changed in place isn't drawn again by
    // passing the same reference.
    if (server.Get() == mServerList.Get()) return;
    JoinGroup(this, cbSelect.Get());
    mServerList = server;
    // A null server clears the reference and leaves the widgets as they were.
    if (!server) return;
    // Falls with the id as the tab names do: id 12 ends in 2147483635.
    if (gameObject()) gameObject()->set_name(String("OneServerInfo") + Num(2147483647LL - server->Id));
    if (spriteStateIcon) spriteStateIcon->set_spriteName(String("stateLight") + Num(server->state));
    if (labelId) labelId->set_text(Num(server->Id) + Msg("MSG_LOGIN_SERVER_AREA"));
    if (labelName) labelName->set_text(server->HostName);
    const String* record = UserSystem::Find(server->Id);
    if (!record) {
        if (goSelfInfo) goSelfInfo->SetActive(false);
        return;
    }
    if (goSelfInfo) goSelfInfo->SetActive(true);
    Logger::LogInfo(*record);
    ShowRecord(*record);
}

// Reads level, head icon, rank and stars from a text such as "35:12:8:3". With any other number of
// parts it returns before touching a widget. mServerList must already be set, since its state is
// read below.
void OneServerInfo::ShowRecord(const String& record) {
    const std::vector<String> parts = record.Split(u":");
    if (parts.size() != 4) return;
    int32_t lv = 0, headicon = 0, pin = 0, xing = 0;
    // All four numbers are parsed before anything is drawn, so a bad part can't leave a
    // half-filled entry.
    if (!ParseInt(parts[0], lv) || !ParseInt(parts[1], headicon) || !ParseInt(parts[2], pin) || !ParseInt(parts[3], xing)) {
        Logger::LogWarning(String("OneServerInfo: a record that is not four numbers: ") + record);
        return;
    }
    ResourceManager::LoadImage(String("CharHead"), String("charhead") + parts[1] + String(".png"), texIcon.Get(),
                               engine::Rect(0, 0, 1, 1), mServerList->state == 0, false, String(), String(), nullptr,
                               nullptr);
    if (pin >= 0) {
        // Ranks from 14 up fall back to Frame4 without diamonds. The conditional yields a
        // temporary, which the const reference keeps alive to the end of the block.
        const Rank& r = pin < static_cast<int32_t>(std::size(kRanks)) ? kRanks[pin] : Rank{"Frame4", 0, ""};
        if (spriteSelfInfoFrame) spriteSelfInfoFrame->set_spriteName(String(r.frame));
        widgets::UISprite* zuans[] = {zuan01.Get(), zuan02.Get(), zuan03.Get()};
        for (int i = 0; i < r.diamonds; ++i)
            if (engine::Alive(zuans[i])) {
                zuans[i]->set_spriteName(String(r.diamond));
                zuans[i]->gameObject()->SetActive(true);
            }
    }
    if (engine::Alive(star)) {
        engine::Transform* t = star->transform();
        // With xing 3 the first three children are on and the rest of the first seven are off;
        // children past the seventh aren't touched.
        for (int k = 0; k < 7 && k < t->childCount(); ++k)
            if (engine::Transform* c = t->GetChild(k)) c->gameObject()->SetActive(k < xing);
    }
    if (engine::Alive(lvGrid)) {
        std::string digits;
        for (char c : std::to_string(lv))
            if (c >= '0' && c <= '9') digits.push_back(c);
        int i = 0;
        // The true argument asks for inactive sprites too, so digits hidden for a shorter level
        // can come back. Level 35 puts number3 and number5 on the first two sprites and hides the
        // others.
        for (widgets::UISprite* d : lvGrid->gameObject()->GetComponentsInChildren<widgets::UISprite>(true)) {
            if (i < static_cast<int>(digits.size())) {
                d->set_spriteName(String("number") + String::FromUtf8(std::string(1, digits[i])));
                d->MakePixelPerfect();
                d->gameObject()->SetActive(true);
            } else {
                d->gameObject()->SetActive(false);
            }
            ++i;
        }
        lvGrid->repositionNow = true;
        // Each further digit moves the grid 7.5 to the left: one digit gives x = (10 - 1) * 7.5 -
        // 40 = 27.5, two digits give 20.
        lvGrid->gameObject()->transform()->set_localPosition(
            Vector3{(10 - static_cast<float>(digits.size())) * 7.5f - 40, -29, 0});
    }
}

// The login panel and the list may each be absent. The server is handed over only if there is a
// login panel; the hider is added or reused in either case, with a null mainPanel if the list is
// gone.
void OneServerInfo::OnClick() {
    if (cbSelect) cbSelect->set_isChecked(true);
    if (PanelKvoLogin* login = PanelKvoLogin::Current()) login->set_selectServer(mServerList);
    PanelServerList* list = PanelServerList::instance.Lock().Get();
    if (!gameObject()) return;
    // One hider per entry: a second pick must not stack another.
    HidePopup* hider = gameObject()->GetComponent<HidePopup>();
    if (!hider) hider = gameObject()->AddComponent<HidePopup>();
    if (hider) {
        hider->mainPanel = gs::Ref<GameObject>(engine::Alive(list) ? list->gameObject() : nullptr);
        hider->tweenGroup = 1;
    }
}

bool OneServerInfo::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name != String("OnClick")) return Component::ReceiveMessage(name, arg);
    OnClick();
    return true;
}

}  // namespace gs
