#pragma once
// The headless player: walks the login road the way a player would, through the toolkit's
// buttons (found by the message they send to the road's components, not by scene paths),
// one step at a time, and leaves by the back key. Called once after every frame; it only
// looks at the scene and presses buttons, so frames and their pacing stay with the caller.
// Every step writes one "road:" line; a step that sees a box or a tip it did not ask for,
// or that does not finish within its time-out, ends the road with status 1 naming it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace gs::engine {
class Engine;
}

namespace gs {

class PanelKvoLogin;

struct AutopilotOptions {
    double stepTimeoutSeconds = 60;   // wall seconds per step (downloads: since the last progress)
    int heartbeats = 3;               // answered heartbeats to wait for in the main scene
    double progressSeconds = 0.5;     // at most one progress line per this many seconds
    std::function<void(const std::string&)> out;   // where the "road:" lines go (default: the log)
    // Seconds on the clock the time-outs run on; default the steady wall clock, so a game
    // clock run fast by a test does not shorten them.
    std::function<double()> clock;
};

class Autopilot {
public:
    enum class Step : uint8_t {
        FirstScreen, Gateway, VersionCheck, ServerList, Agreement, ChannelLogin, Enter, SizeConfirmation,
        Downloads, GameLogin, MainScene, Heartbeats, Leave, Exit, Done
    };

    explicit Autopilot(engine::Engine& engine, AutopilotOptions options = {});
    // demo.stepTimeoutSeconds, demo.heartbeats.
    static AutopilotOptions FromSettings();

    // One look at the scene after a frame; true once the road is over (passed or failed).
    bool AfterFrame();
    // The engine quit (the exit the road ends with, or one from outside).
    void EngineQuit();

    bool finished() const noexcept { return step_ == Step::Done; }
    bool failed() const noexcept { return !failure_.empty(); }
    // 0 after the whole road, 1 after a failed step, -1 while it runs.
    int status() const noexcept;
    Step step() const noexcept { return step_; }
    const std::string& failure() const noexcept { return failure_; }
    const std::vector<std::string>& lines() const noexcept { return lines_; }
    std::string Summary() const;
    static const char* StepName(Step s) noexcept;

    // What is on screen that a step did not ask for: "box \"text\"" or "tip \"text\"", or empty.
    static std::string OnScreen();

private:
    void Enter(Step s);
    void Pass(const std::string& what);
    void Fail(const std::string& why);
    void Line(const std::string& text);
    double Now() const;
    // Presses the active button that sends `function` to `target`'s object (or to itself,
    // when it has no target and sits on that object). Pending: a panel in front of it was
    // being closed by its own close button; Failed: the road failed (covered for good, or
    // the toolkit refused the touch).
    enum class Pressed { Yes, None, Pending, Failed };
    Pressed Press(engine::GameObject* target, const char* function);
    // Presses `button` the same way, `what` naming it in the failure.
    Pressed PressButton(engine::GameObject* button, const char* what);
    // Closes the panel holding `cover` (or one above it) by its close button; false without one.
    bool CloseCover(engine::GameObject* cover);
    // Opens each agreement text the screen offers, waits for its words and closes it; true
    // once all are read (or the screen has none).
    bool ReadAgreementTexts(PanelKvoLogin* login);
    // "closed A, B" for the panels closed during the step, and forgets them.
    std::string Closed();
    bool Look();
    // Clicks a button through the toolkit.
    bool Click(engine::GameObject* button, const char* what);
    // Opens the server list, if the screen has one, and picks the chosen server in it; true
    // once that is done (or there is no list).
    bool ServerListStep(PanelKvoLogin* login);
    // Whether the list and `entry` in it stand still since the last look (no tween running,
    // the entry where it was): a click on something moving misses it.
    bool ListSettled(engine::GameObject* list, engine::GameObject* entry);

    engine::Engine& engine_;
    AutopilotOptions options_;
    Step step_ = Step::FirstScreen;
    double stepStart_ = 0;
    double roadStart_ = 0;
    bool started_ = false;
    bool acted_ = false;         // the step's button was pressed
    bool quit_ = false;
    std::string failure_;
    std::vector<std::string> lines_;
    double lastProgressLine_ = -1e9;
    int64_t lastProgressBytes_ = -1;
    int64_t downloadedBytes_ = 0;
    int64_t heartbeatBase_ = 0;
    int framesHeldBack_ = 0;
    bool leaveBoxSeen_ = false;
    int listLooks_ = 0;
    int coverCloses_ = 0;
    int textIndex_ = 0, textPhase_ = 0;
    std::string read_;
    std::vector<std::string> closed_;
    int listPhase_ = 0;   // 0 closed, 1 opened, 2 entry selected, 3 closing
    bool listPicked_ = false;   // the chosen server was selected in the list
    bool listTabAsked_ = false;
    bool entryAtKnown_ = false;
    engine::Vector3 entryAt_{};
};

}  // namespace gs
