/*
 * Walks the login screens as a state machine that takes one look at the scene per call of
 * AfterFrame. AfterFrame handles a quit first, then lets Look test or act on the current step, and
 * last applies the time-out. A step ends through Pass, which writes its line and moves to the next
 * Step in enum order, or through Fail, which keeps the reason and jumps to Done. Named buttons go
 * from Press through PressButton to Click, and a press may first spend looks on closing panels in
 * front. What must survive between looks sits in acted_, textPhase_, listPhase_ and their
 * neighbours.
 */
#include "login/Autopilot.h"

#include <chrono>
#include <cstdio>

#include "core/Main.h"
#include "core/Settings.h"
#include "login/ChannelSDKHandle.h"
#include "login/PanelConfrimUpdate.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/PanelKvoLogin.h"
#include "login/PanelServerList.h"
#include "net/RPCServices.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Platform.h"
#include "platform/widgets/UIButtons.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UIDriver.h"
#include "platform/widgets/UITweener.h"
#include "platform/widgets/WidgetTools.h"
#include "ui/Boxes.h"
#include "ui/Items.h"
#include "ui/PanelParts.h"

namespace gs {

namespace {

std::string Text(const gs::Ref<widgets::UILabel>& l) { return l ? l->text().ToUtf8() : std::string(); }

// Units are powers of 1024 with one decimal: 1536 gives "1.5 KiB" and 1572864 gives "1.5 MiB".
// Zero gives "0.0 KiB".
std::string MiB(int64_t bytes) {
    char b[32];
    if (bytes < 1048576) std::snprintf(b, sizeof b, "%.1f KiB", static_cast<double>(bytes) / 1024.0);
    else std::snprintf(b, sizeof b, "%.1f MiB", static_cast<double>(bytes) / 1048576.0);
    return b;
}

// The order matters: null and dead components are ruled out before the component is asked for its
// object. A null argument is simply false, so lookups can be passed in unchecked.
bool ActiveObject(const engine::Component* c) {
    return c && engine::Alive(c) && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// Null when the login panel is missing or the loading panel is no longer alive. Callers fetch it
// anew on each look and do not keep the pointer.
PanelDownloadAndLoading* Loading(PanelKvoLogin* login) {
    if (!login) return nullptr;
    PanelDownloadAndLoading* d = login->downloadAndLoading.Lock().Get();
    return engine::Alive(d) ? d : nullptr;
}

}  // namespace

const char* Autopilot::StepName(Step s) noexcept {
    // Indexed by the value of Step, so the names must stay in the enum's order; a new step needs
    // its name at the same position.
    static const char* const names[] = {"first screen", "gateway", "version check", "server list", "agreement",
                                        "channel login", "enter", "size confirmation", "downloads", "game login",
                                        "main scene", "heartbeats", "leave", "exit", "done"};
    const auto i = static_cast<size_t>(s);
    return i < sizeof names / sizeof names[0] ? names[i] : "?";
}

Autopilot::Autopilot(engine::Engine& engine, AutopilotOptions options) : engine_(engine), options_(std::move(options)) {
    // Written as a negated comparison so that NaN is caught too: 0, -5 and NaN all become 60.
    if (!(options_.stepTimeoutSeconds > 0)) options_.stepTimeoutSeconds = 60;
    if (options_.heartbeats < 0) options_.heartbeats = 0;
}

// Only these two options come from the settings; the progress interval, the output and the clock
// keep their defaults.
AutopilotOptions Autopilot::FromSettings() {
    AutopilotOptions o;
    o.stepTimeoutSeconds = Settings::GetDouble("demo.stepTimeoutSeconds", 60);
    o.heartbeats = static_cast<int>(Settings::GetInt("demo.heartbeats", 3));
    return o;
}

int Autopilot::status() const noexcept {
    if (step_ != Step::Done) return -1;
    // Done is reached both by finishing and by Fail; only the stored reason tells the two apart.
    return failure_.empty() ? 0 : 1;
}

double Autopilot::Now() const {
    // Times are used only as differences, so the clock may start from any point.
    if (options_.clock) return options_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Autopilot::Line(const std::string& text) {
    lines_.push_back("road: " + text);
    if (options_.out) options_.out(lines_.back());
    else log::Info(String::FromUtf8(lines_.back()));
}

// Resets what belongs to whichever step is current. The text, list and leave fields serve a single
// step each and are not touched here.
void Autopilot::Enter(Step s) {
    step_ = s;
    stepStart_ = Now();
    acted_ = false;
    coverCloses_ = 0;
}

void Autopilot::Pass(const std::string& what) {
    // Closed empties its list, so it is called once and the result kept. With "Notice" closed and
    // "ticked" passed in, the agreement step writes "road: agreement: closed Notice; ticked".
    const std::string closed = Closed();
    const std::string detail = closed.empty() ? what : closed + "; " + what;
    Line(std::string(StepName(step_)) + (detail.empty() ? "" : ": " + detail));
    // The next step is the next enum value, so the enum's order is the order of the road. Pass
    // must not be called in Done, which has no successor.
    Enter(static_cast<Step>(static_cast<uint8_t>(step_) + 1));
}

void Autopilot::Fail(const std::string& why) {
    // The first failure wins: a caller further up that fails again for the same cause does not
    // replace the reason.
    if (step_ == Step::Done) return;
    // The step's name has to be taken before step_ becomes Done.
    failure_ = std::string(StepName(step_)) + ": " + why;
    Line("failed at " + failure_);
    step_ = Step::Done;
    Line(Summary());
}

std::string Autopilot::Summary() const {
    char b[160];
    // The heartbeat counter is shared and not reset here, so the count is the difference from the
    // road's start: a base of 5 and a counter of 8 give 3.
    std::snprintf(b, sizeof b, "%s after %.1f s, %s downloaded, %lld heartbeats answered",
                  failure_.empty() ? (step_ == Step::Done ? "done" : "running") : "stopped",
                  Now() - roadStart_, MiB(downloadedBytes_).c_str(),
                  static_cast<long long>(Player_Client::heartbeatsAnswered.load() - heartbeatBase_));
    return std::string("summary: ") + b;
}

std::string Autopilot::OnScreen() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return {};
    // Boxes are reported before tips, and only the first active one found is named.
    for (auto* b : e->FindObjectsOfType<MessageBox>())
        if (ActiveObject(b)) return "box \"" + Text(b->labelContent) + "\"";
    for (auto* b : e->FindObjectsOfType<MessageBox2>())
        if (ActiveObject(b)) return "box \"" + Text(b->labelContent) + "\"";
    for (auto* t : e->FindObjectsOfType<OneTipsBox>())
        if (ActiveObject(t)) return "tip \"" + Text(t->labelTips) + "\"";
    return {};
}

bool Autopilot::Click(engine::GameObject* button, const char* what) {
    if (!engine::Alive(button)) return false;
    widgets::UIDriver driver(engine_);
    const String path = widgets::WidgetTools::GetHierarchy(button);
    // The driver clicks by path, and a path need not be unique. The lookup must lead back to this
    // very button, or the click could land on another one.
    if (engine::GameObject::Find(path) == button && driver.Click(path)) return true;
    // A scene without a camera takes no touch at all: the click the camera would have sent.
    if (widgets::UICamera::list().empty()) {
        // No receiver is required, so true here means that the message was sent, not that
        // something handled it.
        button->SendMessage(String("OnClick"), nullptr, engine::SendMessageOptions::DontRequireReceiver);
        return true;
    }
    Fail(std::string("cannot press ") + what + ": " + driver.error());
    return false;
}

// Climbs from the covering object towards the root and searches the children at each level, so the
// close button nearest to the cover is taken before one of an outer panel.
bool Autopilot::CloseCover(engine::GameObject* cover) {
    for (engine::GameObject* go = cover; engine::Alive(go);
         go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
        for (auto* b : go->GetComponentsInChildren<widgets::UIButtonMessage>()) {
            const std::string fn = b->functionName.ToUtf8();
            // The match is case-sensitive and on any part of the name: "HideUserRule" qualifies,
            // "OnClickOK" does not.
            if (fn.find("Close") == std::string::npos && fn.find("Hide") == std::string::npos) continue;
            // Remembered for the step's line, which Closed puts together later.
            closed_.push_back(go->name().ToUtf8());
            return Click(b->gameObject(), fn.c_str());
        }
        // The other kind of close button sends no named message but switches its target off; it
        // counts only if that target is the panel at this level.
        for (auto* b : go->GetComponentsInChildren<widgets::UIButtonActivate>())
            if (!b->state && b->target.Get() == go) {
                closed_.push_back(go->name().ToUtf8());
                return Click(b->gameObject(), "a close button");
            }
    }
    return false;
}

Autopilot::Pressed Autopilot::Press(engine::GameObject* target, const char* function) {
    if (!engine::Alive(target)) return Pressed::None;
    const String fn(function);
    for (auto* b : engine_.FindObjectsOfType<widgets::UIButtonMessage>()) {
        if (!ActiveObject(b) || b->functionName != fn) continue;
        // A button without a living target sends to its own object. Comparing the receiver keeps
        // apart buttons of different panels that send the same message.
        engine::GameObject* to = engine::Alive(b->target) ? b->target.Get() : b->gameObject();
        if (to != target) continue;
        return PressButton(b->gameObject(), function);
    }
    return Pressed::None;
}

Autopilot::Pressed Autopilot::PressButton(engine::GameObject* button, const char* what) {
    if (!engine::Alive(button)) return Pressed::None;
    // A panel in front (a notice, a text) is closed first, by its own button, as a player would.
    widgets::UIDriver driver(engine_);
    engine::Vector3 at;
    // Without a camera, or without a screen point for the button, nothing can be tested for cover
    // and the click goes ahead directly.
    if (!widgets::UICamera::list().empty() && driver.ScreenPoint(button, at)) {
        engine::GameObject* hit = widgets::UICamera::Raycast(at);
        if (hit && hit != button) {
            // Ten closes are allowed per step; the eleventh attempt fails, so a panel that keeps
            // coming back cannot hold the road in a loop.
            if (++coverCloses_ > 10 || !CloseCover(hit)) {
                // A failed click inside CloseCover has already ended the road with its own reason,
                // which stands.
                if (step_ != Step::Done)
                    Fail(std::string("the ") + what + " button is covered by \"" +
                         widgets::WidgetTools::GetHierarchy(hit).ToUtf8() + "\"");
                return Pressed::Failed;
            }
            // The cover was only just told to close, so the button itself is left for a later
            // look.
            return step_ == Step::Done ? Pressed::Failed : Pressed::Pending;
        }
    }
    return Click(button, what) ? Pressed::Yes : Pressed::Failed;
}

// Runs over many looks. For each text, textPhase_ goes from 0 (open) through 1 (wait for words,
// then close) to 2 (wait until it is gone), then textIndex_ moves on. A false return means only
// that more looks are needed, or that the road failed.
bool Autopilot::ReadAgreementTexts(PanelKvoLogin* login) {
    static const char* const kOpen[] = {"OpenYHFWXY", "OpenYSXY"};
    static const char* const kWhat[] = {"user agreement", "privacy policy"};
    engine::GameObject* panel = login->ruleInfo.Get();
    // Taken once, before any press of this call, so the effect of a press is judged on the next
    // look at the earliest.
    const bool shown = engine::Alive(panel) && panel->activeInHierarchy();
    while (textIndex_ < 2) {
        if (textPhase_ == 0) {   // open the text
            const Pressed p = Press(login->gameObject(), kOpen[textIndex_]);
            if (p == Pressed::None) {   // this screen has no such text
                ++textIndex_;
                continue;
            }
            // A pending press leaves the phase at 0, and the same button is tried again on the
            // next look.
            if (p == Pressed::Yes) textPhase_ = 1;
            return false;
        }
        if (textPhase_ == 1) {   // wait for its words, then close it
            if (!shown) return false;
            auto* label = login->userRuleInfo ? login->userRuleInfo->GetComponentInChildren<widgets::UILabel>() : nullptr;
            // An empty label means the words have not arrived; closing now would count a text that
            // was not shown.
            if (!label || label->text().IsEmpty()) return false;
            const Pressed p = Press(login->gameObject(), "HideUserRule");
            if (p == Pressed::None) {
                Fail("the agreement text has no close button");
                return false;
            }
            if (p == Pressed::Yes) {
                read_ += std::string(kWhat[textIndex_]) + " read (" + std::to_string(label->text().Length()) + " characters); ";
                textPhase_ = 2;
            }
            return false;
        }
        // Closing one text may open the next of the sequence: close until none is shown.
        if (shown) {
            // Back to waiting for words and closing. Each such round adds another entry to read_
            // under the same text's name.
            textPhase_ = 1;
            return false;
        }
        // The loop goes on in the same call, so the next text may be opened in the look that saw
        // this one gone.
        textPhase_ = 0;
        ++textIndex_;
    }
    return true;
}

std::string Autopilot::Closed() {
    std::string out;
    for (const auto& c : closed_) out += (out.empty() ? "closed " : ", ") + c;
    // Emptied so that each closed panel is reported by one step only.
    closed_.clear();
    return out;
}

// Needs two looks at least, as the first has no earlier position to compare with. Positions y 300,
// 280, 280 give false, false, true, provided no tween is enabled.
bool Autopilot::ListSettled(engine::GameObject* list, engine::GameObject* entry) {
    widgets::UIDriver driver(engine_);
    engine::Vector3 at;
    if (!driver.ScreenPoint(entry, at)) at = entry->transform()->position();
    const bool same = entryAtKnown_ && at.x == entryAt_.x && at.y == entryAt_.y;
    // Stored before the tween test, so a look that fails on a running tween still serves as the
    // comparison for the next one.
    entryAt_ = at;
    entryAtKnown_ = true;
    for (auto* t : list->GetComponentsInChildren<widgets::UITweener>(false))
        if (t->enabled()) return false;
    return same;
}

bool Autopilot::ServerListStep(PanelKvoLogin* login) {
    ServerList* chosen = login->selectServer();
    // No server chosen yet: keep waiting; the step's time-out limits this.
    if (!chosen) return false;
    // The list panel sits inactive in the scene until its button opens it.
    PanelServerList* list = nullptr;
    for (engine::GameObject* go : engine_.AllSceneObjects(true))
        if (auto* p = go ? go->GetComponent<PanelServerList>() : nullptr) list = p;
    if (!list || !list->gameObject()) return true;   // no list on this screen: the gateway's choice stands
    engine::GameObject* listGo = list->gameObject();
    if (listPhase_ == 0) {
        // The opener is a button that switches exactly this list on; one that switches it off has
        // a false state and is passed over.
        for (auto* b : engine_.FindObjectsOfType<widgets::UIButtonActivate>())
            if (ActiveObject(b) && b->target.Get() == listGo && b->state) {
                if (PressButton(b->gameObject(), "server list") == Pressed::Yes) listPhase_ = 1;
                return false;
            }
        return true;   // nothing opens it
    }
    if (!listGo->activeInHierarchy()) return true;   // closed again: the selection stands
    if (listPhase_ == 3) return false;                 // closing
    OneServerInfo* entry = nullptr;
    for (auto* info : engine_.FindObjectsOfType<OneServerInfo>())
        if (ActiveObject(info) && !info->gameObject()->IsDestroyed() && info->serverList() && info->serverList()->Id == chosen->Id)
            entry = info;
    if (!entry) {
        // The remembered position belongs to an entry no longer seen, so the next one found must
        // again be seen at rest twice.
        entryAtKnown_ = false;
        // The first 59 looks without the entry just wait, since the list may still be filling; the
        // 60th goes on to the tabs.
        if (++listLooks_ < 60) return false;
        // Not in the tab shown at opening: the tab of its group of ten, once.
        listLooks_ = 0;
        if (!listTabAsked_) {
            listTabAsked_ = true;
            for (auto* tab : engine_.FindObjectsOfType<OneServerSelect>())
                if (ActiveObject(tab) && tab->serverIndex() == chosen->Id / 10) {
                    Click(tab->gameObject(), "a server tab");
                    return false;
                }
        }
        log::Warning(String("road: the server list does not show the chosen server"));
        listPhase_ = 3;
        // Not finding the entry is no failure: the road goes on with the server already selected.
        return true;
    }
    HidePopup* hider = entry->gameObject()->GetComponent<HidePopup>();
    if (listPhase_ == 2 && hider && hider->isStart) {   // closing as the game closes it
        listPhase_ = 3;
        return false;
    }
    // A click inside the game's short block after a pop-up click would be lost.
    if (!ListSettled(listGo, entry->gameObject()) || (listPhase_ == 2 && !Main::popupClickEnabled)) return false;
    // The first click selects the server, the next one on it closes the list.
    if (!Click(entry->gameObject(), "a server entry")) return false;
    // The click may have destroyed the entry, so it is tested before being touched. A HidePopup on
    // it is taken as the sign of selection; without one the phase stays 1 and the entry is clicked
    // again.
    if (listPhase_ == 1 && engine::Alive(entry) && entry->gameObject()->GetComponent<HidePopup>()) {
        listPicked_ = true;
        listPhase_ = 2;
    }
    return false;
}

void Autopilot::EngineQuit() {
    quit_ = true;
    // AfterFrame and an outside caller may both report the quit; once the road is over, a further
    // report changes nothing.
    if (step_ == Step::Done) return;
    if (step_ == Step::Leave || step_ == Step::Exit) {
        // A quit can come while still in Leave, with no box confirmed. Moving to Exit first gives
        // the line the right name and lets Pass arrive at Done.
        step_ = Step::Exit;
        Pass(leaveBoxSeen_ ? "after the leave box" : "through the channel's exit");
        step_ = Step::Done;
        Line(Summary());
        return;
    }
    Fail("the engine quit" + (OnScreen().empty() ? std::string() : " with " + OnScreen() + " on screen"));
}

bool Autopilot::AfterFrame() {
    if (step_ == Step::Done) return true;
    if (!started_) {
        // Time and heartbeats count from the first frame, not from construction, so a late start
        // does not use up the first step's time.
        started_ = true;
        roadStart_ = stepStart_ = Now();
        heartbeatBase_ = Player_Client::heartbeatsAnswered.load();
    }
    // Tested before the scene is looked at, so a quit is judged as a quit and not as a step that
    // found its objects missing.
    if (engine_.quitRequested()) {
        EngineQuit();
        return true;
    }
    // Look's return value is not used; whether a step moved is read from step_ alone.
    const Step before = step_;
    Look();
    if (step_ == Step::Done) return true;
    // A step that moved on gets its own time-out; one that stays past it fails.
    if (step_ == before && Now() - stepStart_ > options_.stepTimeoutSeconds) {
        const std::string shown = OnScreen();
        char b[64];
        std::snprintf(b, sizeof b, "no progress in %.0f s", options_.stepTimeoutSeconds);
        Fail(shown.empty() ? std::string(b) : shown + " on screen (" + b + ")");
    }
    return step_ == Step::Done;
}

bool Autopilot::Look() {
    PanelKvoLogin* login = PanelKvoLogin::Current();
    GlobalData& g = Main::gData();
    // Until the main scene, a box or a tip the road did not ask for ends it.
    const bool screenChecked = step_ >= Step::Gateway && step_ <= Step::MainScene && step_ != Step::SizeConfirmation;
    // The size confirmation makes the same test itself. From the heartbeats on boxes are
    // tolerated, because leaving is expected to bring one up.
    if (screenChecked) {
        if (const std::string shown = OnScreen(); !shown.empty()) {
            Fail(shown);
            return false;
        }
    }
    switch (step_) {
    case Step::FirstScreen:
        if (ActiveObject(login)) Pass("login scene");
        return true;
    case Step::Gateway:
        if (!login) return false;
        if (login->initDone) Pass(std::to_string(g.gServerList.Count()) + " servers");
        return true;
    case Step::VersionCheck: {
        // The flag changes only the wording of the line; the road goes on either way.
        const int need = g.GetInt(String("needUpdate"), 0);
        Pass("server " + g.GetString(String("ServerVersion"), String("?")).ToUtf8() + ", client " +
             engine::Application::version().ToUtf8() + (need >= 1 ? ", update needed" : ", current"));
        return true;
    }
    case Step::ServerList: {
        if (!login) return false;
        if (!ServerListStep(login)) return true;
        if (ServerList* s = login->selectServer())
            Pass(std::string(listPicked_ ? "chosen from the list: " : "as the gateway chose: ") + std::to_string(s->Id) + " \"" + s->HostName.ToUtf8() + "\" state " + std::to_string(s->state) + " at " +
                 g.serverHost.ToUtf8() + ":" + std::to_string(g.serverPort));
        return true;
    }
    case Step::Agreement:
        if (!login) return false;
        if (!ReadAgreementTexts(login)) return true;
        // The object's own active state decides, not the press: if it is on at the first look the
        // line says "already ticked", after a press "ticked". A screen without it counts as
        // ticked.
        if (!login->gou || login->gou->activeSelf()) {
            Pass(read_ + (acted_ ? "ticked" : "already ticked"));
            return true;
        }
        if (!acted_) {
            const Pressed p = Press(login->gameObject(), "OnClickXieYi");
            if (p == Pressed::None) Fail("no button ticks the agreement");
            // Set only by a press that went through, so a pending one is repeated on the next
            // look.
            acted_ = p == Pressed::Yes;
        }
        return true;
    case Step::ChannelLogin:
        // Nothing is pressed here; the step waits until a login name has been set elsewhere.
        if (!ChannelSDKHandle::loginName.IsEmpty())
            Pass("account " + ChannelSDKHandle::loginName.ToUtf8());
        return true;
    case Step::Enter: {
        if (!login) return false;
        if (!acted_) {
            const Pressed p = Press(login->gameObject(), "OnClickEnterGame");
            if (p == Pressed::None) Fail("no enter button");
            acted_ = p == Pressed::Yes;
            return true;
        }
        // After the press either the size question or the loading panel appears; whichever is seen
        // first decides the way on.
        for (auto* c : engine_.FindObjectsOfType<PanelConfrimUpdate>())
            if (ActiveObject(c)) {
                Pass("the download size is asked");
                return true;
            }
        if (PanelDownloadAndLoading* d = Loading(login); ActiveObject(d)) {
            Pass("no size to confirm");
            // The first Pass moved to the size confirmation, so this second one writes that step's
            // line and goes on to the downloads.
            Pass("skipped");   // the size confirmation
        }
        return true;
    }
    case Step::SizeConfirmation: {
        if (const std::string shown = OnScreen(); !shown.empty()) {
            Fail(shown);
            return false;
        }
        // The loading panel being active is the proof that the confirmation took effect; pressing
        // OK alone does not end the step.
        if (PanelDownloadAndLoading* d = Loading(login); ActiveObject(d)) {
            Pass("confirmed");
            return true;
        }
        if (!acted_) {
            for (auto* c : engine_.FindObjectsOfType<PanelConfrimUpdate>())
                if (ActiveObject(c)) {
                    const Pressed p = Press(c->gameObject(), "OnClickOK");
                    if (p == Pressed::None) Fail("the size confirmation has no OK button");
                    acted_ = p == Pressed::Yes;
                }
        }
        return true;
    }
    case Step::Downloads: {
        PanelDownloadAndLoading* d = Loading(login);
        if (!d) return false;
        // Finished bytes plus those of the running request: 3 MiB done and 1.5 MiB under way show
        // as 4.5 MiB.
        const int64_t got = d->mDownloadedSize + (d->mUWR ? static_cast<int64_t>(d->mUWR->downloadedBytes()) : 0);
        // Any change counts, even a drop when a request starts over. The initial -1 makes the
        // first look count as progress at zero bytes.
        if (got != lastProgressBytes_) {
            lastProgressBytes_ = got;
            stepStart_ = Now();   // the time-out counts from the last progress
            if (d->state == PanelDownloadAndLoading::State::Download && Now() - lastProgressLine_ >= options_.progressSeconds) {
                lastProgressLine_ = Now();
                Line("downloads: " + MiB(got) + " of " + MiB(d->mTotalDownloadSize));
            }
        }
        // Relies on the order of the panel's State values: whatever comes after Download means the
        // downloads are finished.
        if (d->state > PanelDownloadAndLoading::State::Download) {
            downloadedBytes_ = d->mDownloadedSize;
            Pass(d->mTotalDownloadSize > 0 ? MiB(d->mDownloadedSize) + " checked" : "nothing to download");
        }
        return true;
    }
    case Step::GameLogin: {
        PanelDownloadAndLoading* d = Loading(login);
        // The panel can be gone before this state is seen, so a missing login panel together with
        // the MainMenu scene counts as well.
        if (d && d->state >= PanelDownloadAndLoading::State::loadingMainMenu) Pass("logged in");
        else if (!login && engine_.GetSceneByName(String("MainMenu"))) Pass("logged in");
        return true;
    }
    case Step::MainScene: {
        // The scene existing is not enough: it must be loaded, and both the login panel and the
        // Login scene must be gone.
        engine::Scene* menu = engine_.GetSceneByName(String("MainMenu"));
        if (menu && menu->isLoaded() && !PanelKvoLogin::Current() && !engine_.GetSceneByName(String("Login")))
            Pass("MainMenu");
        return true;
    }
    case Step::Heartbeats: {
        // Counted from the start of the road, so heartbeats answered before this step count too; a
        // wanted number of 0 passes at once.
        const int64_t n = Player_Client::heartbeatsAnswered.load() - heartbeatBase_;
        if (n >= options_.heartbeats) Pass(std::to_string(n) + " answered");
        return true;
    }
    case Step::Leave: {
        if (!acted_) {
            engine_.platform().SetKey(engine::KeyCode::Escape, true);
            // The key goes down in this look and up in the next, when the counter drops from 1 to
            // 0, so it is held across one frame.
            framesHeldBack_ = 1;
            acted_ = true;
            return true;
        }
        if (framesHeldBack_ > 0 && --framesHeldBack_ == 0) engine_.platform().SetKey(engine::KeyCode::Escape, false);
        for (auto* b : engine_.FindObjectsOfType<MessageBox2>())
            if (ActiveObject(b) && !leaveBoxSeen_) {
                // Read before the press, which may take the box away.
                const std::string text = Text(b->labelContent);
                const Pressed p = Press(b->gameObject(), "OnClickConfirm");
                if (p == Pressed::None) Fail("the leave box has no confirm button");
                leaveBoxSeen_ = p == Pressed::Yes;
                if (leaveBoxSeen_) Pass("box \"" + text + "\" confirmed");
                return true;
            }
        return true;
    }
    case Step::Exit:
        // AfterFrame sees the quit before Look is called; if none comes, the time-out fails this
        // step like any other.
        return true;   // ends when the engine quits
    case Step::Done:
        return true;
    }
    return true;
}

}  // namespace gs
