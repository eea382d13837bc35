// The hub in a running engine: clocks, delayed calls, deferred destruction, the watchdog,
// reconnect budgets, stuck-wait reports, boxes, tips, sounds and bad calls.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "HubFixture.h"
#include "core/BgTheadManager.h"
#include "core/ForTestScript.h"
#include "core/HubRoutines.h"
#include "core/ScriptThread.h"
#include "core/HubSupport.h"
#include "platform/clr/Exceptions.h"
#include "platform/engine/Media.h"
#include "platform/engine/Web.h"
#include "platform/widgets/Tweens.h"
#include "platform/reflect/Collections.h"
#include "script/ScriptRunner.h"
#include "script/RegHelper_Type.h"
#include "script/VKS_Environment.h"

namespace gs::test {
namespace {

TEST_F(HubTest, RealTimeClockCountsWholeMillisecondsAndAtMostOneSecondAFrame) {
    Main* hub = StartHub();
    ASSERT_NE(hub, nullptr);
    // Time already passed in StartHub's first frame, so the test compares differences and not
    // absolute values.
    const float start = Main::mCurrentIgnoreTimeScaleTime;
    Frames(2, 0.0155);   // 15 ms, then 16 ms with the carried half millisecond
    EXPECT_NEAR(Main::mCurrentIgnoreTimeScaleTime - start, 0.031, 1e-6);
    engine->Pause(true);
    engine->Pause(false);
    // Read again after the pause and resume, so that only the 60 second frame is measured.
    const float before = Main::mCurrentIgnoreTimeScaleTime;
    Frames(1, 60);   // a long gap moves the hub clock by one second only
    EXPECT_NEAR(Main::mCurrentIgnoreTimeScaleTime - before, 1.0, 1e-6);
}

TEST_F(HubTest, DelayFamiliesAtTimeScaleZero) {
    Main* hub = StartHub();
    auto* dsb = Behaviour("Panel");
    // With game time stopped, only a delay counted in real time can fall due. 20 frames of 1/30 s
    // are about 0.67 s, beyond the 0.5 s delays.
    engine->set_timeScale(0);
    Main::DelayMemberCallRealtime(dsb, String("Real"), {Value(1), Value(String("a"))}, 0.5f);
    hub->DelayMemberCall(dsb, String("Scaled"), {Value(2)}, 0.5f);
    hub->DelayMemberCall(dsb, String("ScaledNone"), 0.5f);
    Frames(20);
    EXPECT_EQ(Calls("Real,1,a"), 1) << Dump();
    // A count of zero converts to false; the prefix covers both scaled calls at once.
    EXPECT_FALSE(Calls("Scaled"));   // game time stands still
    engine->set_timeScale(1);
    // Another 0.67 s, now of game time as well, lets the two scaled calls fall due.
    Frames(20);
    EXPECT_EQ(Calls("Scaled,2"), 1);
    EXPECT_EQ(Calls("ScaledNone"), 1);
    // Still one after 40 frames: a call that ran has left the queue.
    EXPECT_EQ(Calls("Real"), 1);
}

TEST_F(HubTest, DueRealTimeCallsRunNewestFirstAndSkipInactiveOrDeadBehaviours) {
    StartHub();
    auto* dsb = Behaviour("Panel");
    auto* hidden = Behaviour("Hidden");
    auto* dead = Behaviour("Dead");
    Main::DelayMemberCallRealtime(dsb, String("First"), 0.1f);
    Main::DelayMemberCallRealtime(dsb, String("Second"), 0.1f);
    Main::DelayMemberCallRealtime(hidden, String("Hidden"), 0.1f);
    Main::DelayMemberCallRealtime(dead, String("Dead"), 0.1f);
    Main::DelayMemberCallRealtime(dsb, String(""), 0.1f);   // no name: dropped
    Main::DelayMemberCallRealtime(dsb, String("Negative"), -3.0f);
    // NaN compares false with every time, so such an entry could not be ordered against the clock;
    // it is refused on entry with an exception.
    EXPECT_THROW(Main::DelayMemberCallRealtime(dsb, String("NaN"), std::nanf("")), ArgumentException);
    // Both objects change after their calls were queued, so the check for active and living
    // targets has to happen when a call falls due.
    hidden->gameObject()->SetActive(false);
    engine::Destroy(dead->gameObject());
    Frames(1);
    EXPECT_EQ(Calls("Negative"), 1);   // a negative delay is none
    // Six frames in all, about 0.2 s, take the clock past the 0.1 s delays.
    Frames(5);
    // Comparing the whole list also shows that the hidden, the dead and the nameless call did not
    // run.
    EXPECT_EQ(calls, (std::vector<std::string>{"Negative", "Second", "First"}));
    // Skipped entries leave the queue too; a hidden behaviour does not get its call later when it
    // is shown again.
    EXPECT_TRUE(Main::mIgnoreTimeScaleDelayMemberCallInfos().empty());
}

TEST_F(HubTest, DestoryDelayWaitsForTheNextPassAndSkipsWhatIsGone) {
    StartHub();
    auto a = engine::GameObject::Create(String("A"));
    auto b = engine::GameObject::Create(String("B"));
    // Even a delay of 0 only queues the object: it is still alive after the call and goes in the
    // next frame.
    Main::DestoryDelay(a.Get(), 0);
    Main::DestoryDelay(b.Get(), 0);
    Main::DestoryDelay(nullptr, 0);
    // Destroys an object that is still queued, so the pass meets a stale entry besides the null
    // one and must drop both.
    engine->DestroyImmediate(b.Get());
    EXPECT_TRUE(engine::Alive(a.Get()));
    Frames(1);
    EXPECT_FALSE(engine::Alive(a.Get()));
    EXPECT_TRUE(Main::mDestoryDelay().empty());
}

TEST_F(HubTest, OnlyTheLiveHubRunsThePasses) {
    // A weak reference, so that the test itself does not hold the first hub while it watches it
    // go.
    gs::WeakRef<Main> first(StartHub());
    auto second = engine::GameObject::Create(String("Main2"));
    auto* hub2 = second->AddComponent<Main>();
    EXPECT_EQ(Main::Instance(), hub2);
    const float before = Main::mCurrentIgnoreTimeScaleTime;
    Frames(1, 0.1);
    Frames(1, 0.1);   // the replaced hub is destroyed by the first pass; the clock moved once a frame
    // Two frames of 0.1 s allow 0.2 s. If both hubs moved the shared clock in the first frame, it
    // could reach 0.3 s.
    EXPECT_LE(Main::mCurrentIgnoreTimeScaleTime - before, 0.2f + 1e-5f);
    EXPECT_FALSE(engine::Alive(first.Lock().Get()));
}

TEST_F(HubTest, HeartbeatTimeoutCountsGameTimeAndLeadsToTheOfflineBox) {
    StartHub();
    auto beat = [&] {
        // Idle time already equal to the interval makes a heartbeat due in the very next frame.
        Main::heartbeatInterval.store(2);
        Main::idleTime.store(2);
        Frames(1);
        Main::heartbeatInterval.store(-1);   // no further heartbeats of their own
    };
    beat();
    EXPECT_EQ(ServiceConnection::SendQueueCount(), 1u);   // the heartbeat request
    // Sending set the idle time back from 2, so the next interval counts from this heartbeat.
    EXPECT_LT(Main::idleTime.load(), 1.0f);
    // 90 frames are 3 s, within the time-out of 5 s that the fixture sets.
    Frames(90);
    beat();   // stops the pending time-out before it starts its own
    // 75 frames are 2.5 s, or about 5.5 s since the first heartbeat. If its time-out were still
    // pending, the connection would count as lost here.
    Frames(75);
    EXPECT_FALSE(Main::isConnectionLost.load());
    engine->set_timeScale(0);
    // 10 s of real time at scale 0 must not use up the remaining 2.5 s.
    Frames(300);
    EXPECT_FALSE(Main::isConnectionLost.load());
    EXPECT_EQ(OpenBox(), nullptr);
    engine->set_timeScale(1);
    // 3 s more of game time bring the second time-out to about 5.5 s, past its 5 s.
    Frames(90);
    // The time-out itself stopped the game: the test had set the scale to 1 just before.
    EXPECT_EQ(engine->timeScale(), 0);
    const BoxSetup* box = OpenBox();
    ASSERT_NE(box, nullptr) << Dump();
    EXPECT_TRUE(box->twoButtons);
    EXPECT_EQ(box->text.ToUtf8(), "MSG_OFFLINE_MSG");
    EXPECT_EQ(box->okButton.ToUtf8(), "MSG_OFFLINE_BUTTON_RECONNECT");
    EXPECT_EQ(box->cancelButton.ToUtf8(), "MSG_OFFLINE_BUTTON_BACK2LOGIN");
}

TEST_F(HubTest, LostConnectionAfterBackToLoginShowsNoBox) {
    StartHub();
    // An arbitrary value, checked afterwards to show that this path leaves the interval alone.
    Main::heartbeatInterval.store(7);
    Main::isClickBackToLogin.store(true);
    Main::isConnectionLost.store(true);
    Frames(1);
    EXPECT_FALSE(Main::isConnectionLost.load());
    // An idle time this far below zero cannot reach the interval for a very long time, which holds
    // back further heartbeats.
    EXPECT_LT(Main::idleTime.load(), -1e9f);
    EXPECT_EQ(Main::heartbeatInterval.load(), 7);
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST_F(HubTest, ReconnectWithoutServerGivesTheBoxAfterTenUnscaledSeconds) {
    StartHub();
    Main::StartReconnect();
    EXPECT_TRUE(Main::HasWaiting());
    EXPECT_TRUE(Main::isReconnecting.load());
    engine->set_timeScale(0);   // as the offline box leaves it
    // 9.5 s, just inside the budget of ten. At scale 0 a budget in game time would not move, so
    // the end after 10.5 s shows that it is unscaled.
    Frames(95, 0.1);
    EXPECT_TRUE(Main::isReconnecting.load()) << Dump();
    Frames(10, 0.1);
    EXPECT_FALSE(Main::isReconnecting.load()) << Dump();
    // The waiting display must go with the attempt, or it would stay up together with the box.
    EXPECT_FALSE(Main::HasWaiting());
    const BoxSetup* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text.ToUtf8(), "MSG_OFFLINE_MSG");
    EXPECT_EQ(engine->timeScale(), 0);
}

TEST_F(HubTest, ReconnectRepeatsTheBoxEveryThirtySecondsUntilTheSync) {
    Main* hub = StartHub();
    // Both flags are set by hand to take the routine past the connection phase, to where it waits
    // for the data sync.
    Main::gPlayerConnected.store(true);
    Main::gData().connection.load()->aesReady.store(true);
    hub->StartRoutine(String("CorReconnect"), hub->CorReconnect());
    // Already set without a frame in between, so StartRoutine runs the routine's first part at
    // once.
    EXPECT_TRUE(HubServices::Recorded().dataSync);
    engine->set_timeScale(0);
    // 29 s without a box, then 31 s with one: the first reminder comes at thirty seconds, again
    // with game time stopped.
    Frames(290, 0.1);
    EXPECT_EQ(OpenBox(), nullptr);
    Frames(20, 0.1);
    ASSERT_NE(OpenBox(), nullptr);
    // The box is closed and given a frame to go, so that the one found 30 s later must be a new
    // one.
    Main::CloseMessageBox();
    Frames(1);
    Frames(300, 0.1);
    EXPECT_NE(OpenBox(), nullptr);
    // Clearing the flag plays the part of the arriving sync and ends the wait.
    HubServices::Recorded().dataSync = false;
    // The routine was started directly, so the flag is raised by hand; otherwise the check below
    // could pass on the initial false.
    Main::isReconnecting.store(true);
    Frames(2, 0.1);
    EXPECT_FALSE(Main::isReconnecting.load());
    EXPECT_EQ(HubServices::Recorded().calls.back().ToUtf8(), "ChannelSDKHandle.StartLogin");
}

TEST_F(HubTest, AnErrorInsideTheReconnectRunsTheTimeOutActions) {
    Main* hub = StartHub();
    // Replaces one service of the table with one that throws, to put an error into the middle of
    // the routine.
    HubServices::Get().channelStartLogin = [] { throw InvalidOperationException(String("channel down")); };
    Main::gPlayerConnected.store(true);
    Main::gData().connection.load()->aesReady.store(true);
    // The waiting display and the flag are raised first, so that finding them cleared shows that
    // the routine's error path did it.
    Main::ShowWaiting(-1, true);
    Main::isReconnecting.store(true);
    hub->StartRoutine(String("CorReconnect"), hub->CorReconnect());
    // No frame has run since StartRoutine, so the error was caught and handled within that call.
    EXPECT_TRUE(Logged("channel down"));
    EXPECT_FALSE(Main::HasWaiting());
    EXPECT_FALSE(Main::isReconnecting.load());
    ASSERT_NE(OpenBox(), nullptr);
}

TEST_F(HubTest, StuckPreloadIsReportedOnceAndAThreadWithoutDataCountsAsFailed) {
    // Loaded before the hub starts and after SetUp reset the settings. Two seconds keep the
    // simulated time short.
    Settings::LoadText(R"({"hub": {"stuckRoutineSeconds": 2}})");
    Main* hub = StartHub();
    // Atomic because the jobs poll it from their own threads. It is captured by reference, so it
    // must be released and the jobs ended before this function returns.
    std::atomic<bool> release{false};
    int resets = 0;
    // The job has two parts: the work, which blocks here until released, and a result function,
    // whose false means that there are no data.
    HubServices::Get().preloadSkeleton = [&](engine::Component*) {
        return SkeletonPreloadJob{[&] {
                                      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                  },
                                  [] { return false; }};
    };
    HubServices::Get().resetRenderer = [&](engine::Component*) { ++resets; };
    auto* renderer = Behaviour("Skeleton");
    hub->StartRoutine(hub->CorPreloadSkeleton(String("Skeleton+"), renderer));
    hub->StartRoutine(hub->CorPreloadSkeleton(String("Skeleton+"), renderer));   // waits for the first
    // 4.5 s is more than twice the 2 s limit. A report repeated at each limit would give a count
    // above two.
    Frames(90, 0.05);
    EXPECT_EQ(Count("stuck routine CorPreloadSkeleton"), 2) << Dump();   // one per routine
    // Being reported as stuck does not end a routine; the renderers stay untouched until the job
    // is over.
    EXPECT_EQ(resets, 0);
    release.store(true);
    // The jobs end on their own threads; the bound only tells a hang from a loaded machine.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         resets < 2 && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The routines notice a finished job in a frame, so the loop has to tick and not only
        // sleep.
        Frames(1);
    }
    EXPECT_EQ(resets, 2);
    EXPECT_TRUE(Logged("ended without data"));
    // The key must leave the loading list on failure as well, or a later preload of the same name
    // would wait for a job that is over.
    EXPECT_TRUE(Main::mCorLoadingKarthList().empty());
}

TEST_F(HubTest, BoxesReplaceEachOtherAndButtonsCloseThem) {
    StartHub();
    int pressed = 0;
    Main::ShowMessageBox(String("first"));
    // Held as a strong reference, so the object can still be examined after the next box has taken
    // its place.
    auto first = Main::messageBoxGo.Lock();
    Main::ShowConfirmBox(String("sure?"), [&] { ++pressed; });
    auto second = Main::messageBoxGo.Lock();
    // The replaced box goes by the end of a frame, not within the call that opens the new one.
    Frames(1);
    EXPECT_FALSE(engine::Alive(first.Get()));
    ASSERT_TRUE(engine::Alive(second.Get()));
    EXPECT_EQ(second->transform()->parent()->gameObject()->name().ToUtf8(), "LoginUIRoot");
    EXPECT_EQ(second->transform()->localPosition().z, -5000);
    // Changes the box already open; the new name shows up in its recorded setup.
    Main::SetConfirmBoxCancel(String("OnCancel"));
    EXPECT_EQ(OpenBox()->cancelFunction.ToUtf8(), "OnCancel");
    // True presses the OK button, false the cancel button.
    EXPECT_TRUE(HubServices::PressBoxButton(second.Get(), true));
    EXPECT_EQ(pressed, 1);
    // Pressing clears the hub's reference at once, without a frame, so a new box can be opened
    // straight away.
    EXPECT_EQ(Main::messageBoxGo.Lock().Get(), nullptr);
}

TEST_F(HubTest, TipsShareOneLimitOnGameTime) {
    StartHub();
    Main::ShowTipsBox(String("one"));
    Main::ShowTipsTop(String("two"));   // within a second: dropped
    engine->set_timeScale(0);
    // 60 frames are 2 s of real time but none of game time, so the next tip still falls within the
    // limit.
    Frames(60);
    Main::ShowTipsBox(String("three"));   // game time stood still
    engine->set_timeScale(1);
    // 31 frames are about 1.03 s, one frame more than a second, so rounding cannot decide the
    // result.
    Frames(31);
    Main::ShowTipsTop(String("four"));
    std::vector<std::string> tips;
    for (const auto& t : HubServices::Recorded().tips) tips.push_back(t.ToUtf8());
    // Tips dropped inside the limit are lost, not queued: neither "two" nor "three" turns up
    // later.
    EXPECT_EQ(tips, (std::vector<std::string>{"box:one", "top:four"}));
}

TEST_F(HubTest, LoopSoundsDropDeadSourcesAndRenameReusedOnes) {
    StartHub();
    gs::Ref<engine::AudioClip> clip(new engine::AudioClip(String("clip"), 1));
    // Returns the same clip for any name, so only the names kept in the source list tell the
    // sounds apart.
    HubServices::Get().loadSound = [&](const String&) { return clip; };
    Main::PlayLoopSound(String("rain"));
    ASSERT_EQ(Main::mAudioLoopSources.size(), 1u);
    // A strong reference of its own, since the list drops its entry further down.
    auto rain = Main::mAudioLoopSources[0].second;
    // A stopped source stays in the list as idle, ready for the next loop sound.
    rain->Stop();
    Main::PlayLoopSound(String("wind"));   // reuses the idle source under the new name
    ASSERT_EQ(Main::mAudioLoopSources.size(), 1u);
    // The entry must take the new name, or StopLoopSound with "wind" would not find it.
    EXPECT_EQ(Main::mAudioLoopSources[0].first.ToUtf8(), "wind");
    EXPECT_TRUE(rain->isPlaying());
    // Destroying the object does not touch the list, so a dead entry stays behind for the next
    // PlayLoopSound to remove.
    engine->DestroyImmediate(rain->gameObject());
    Main::PlayLoopSound(String("wind"));   // the dead entry goes, a new source comes
    ASSERT_EQ(Main::mAudioLoopSources.size(), 1u);
    EXPECT_TRUE(engine::Alive(Main::mAudioLoopSources[0].second.Get()));
    // An unknown name is ignored without an error and leaves the other sounds alone.
    Main::StopLoopSound(String("nothing"));
    Main::StopLoopSound(String("wind"));
    EXPECT_TRUE(Main::mAudioLoopSources.empty());
}

TEST_F(HubTest, TweenGroupsPlayAndHideAndReleaseWaitsForGroupOne) {
    StartHub();
    auto* panel = Behaviour("Panel");
    auto child = engine::GameObject::Create(String("Child"));
    kept.push_back(child);
    child->transform()->SetParent(panel->transform(), false);
    auto* hide = child->AddComponent<widgets::TweenScale>();
    // Group 1 is the hide group. The alpha tween in group 2 is there to show that other groups are
    // left alone.
    hide->tweenGroup = 1;
    hide->duration = 0.5f;
    hide->set_enabled(false);
    auto* other = child->AddComponent<widgets::TweenAlpha>();
    other->tweenGroup = 2;
    other->set_enabled(false);
    // The child is inactive while the group is played, so the search for tweens has to include
    // inactive objects.
    child->SetActive(false);
    Main::PlayTweenGroup(panel->gameObject(), 1, true, true, true);
    EXPECT_TRUE(hide->enabled());
    EXPECT_FALSE(other->enabled());
    // Active again before the hide starts, so that its tween can run in the frames below.
    child->SetActive(true);
    // The routine runs on the very panel that it releases at the end.
    panel->StartRoutine(HideAndRelease(panel));
    Frames(6);   // 0.2 s: the hide tween still plays
    EXPECT_TRUE(engine::Alive(panel->gameObject()));
    // 26 frames in all, about 0.87 s, take the 0.5 s tween to its end; only then may the panel go.
    Frames(20);
    EXPECT_FALSE(engine::Alive(panel->gameObject()));
}

TEST_F(HubTest, BadCallsGiveClearErrors) {
    // No hub yet.
    EXPECT_THROW(Main::StartReconnect(), NullReferenceException);
    // A null target is no problem of its own here: the error comes from the absent hub, as the
    // same call needs it to run the request.
    EXPECT_THROW(Main::HttpGet(String("http://127.0.0.1:1/x"), nullptr, String("f")), NullReferenceException);
    StartHub();
    std::string error;
    // An exception that leaves a std::thread function ends the process, so it is caught inside and
    // its text carried out. The join orders the write of `error` before the read below.
    std::thread([&] {
        try {
            Main::ShowWaiting(1, true);
        } catch (const InvalidOperationException& e) {
            error = e.Message().ToUtf8();
        }
    }).join();
    EXPECT_NE(error.find("main thread"), std::string::npos);
    // The list holds a function name followed by its target, so an empty one has no first item to
    // read.
    Ref<ListObject> empty(new ListObject(ArrayListType()));
    EXPECT_THROW(Main::Instance()->CallWithList(empty.Get()), IndexOutOfRangeException);
    Ref<ListObject> texts(new ListObject(ArrayListType()));
    texts->Add(Value(String("f")));
    // Text in the place of the behaviour: the call returns without an exception and leaves the
    // caller's list as it was.
    texts->Add(Value(String("not a behaviour")));
    Main::Instance()->CallWithList(texts.Get());
    EXPECT_EQ(texts->Count(), 2);
}

// Script threads may call the hub's statics; whatever touches the scene, the sound sources
// or the hub's queues and routines refuses there, and nothing is queued half-way.
TEST_F(HubTest, SceneAndQueueStaticsRefuseOffTheMainThread) {
    Main* hub = StartHub();
    DynScirptBehaviour* dsb = Behaviour("B");
    Ref<engine::GameObject> go = engine::GameObject::Create(String("G"));
    Ref<ListObject> list(new ListObject(ArrayListType()));
    list->Add(Value(String("f")));
    list->Add(Value(dsb));
    // This local table hides the fixture's `calls`; the Calls check at the end still reads the
    // member. Each row needs valid arguments, so that the thread is the only reason to refuse.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"DelayMemberCallRealtime", [&] { Main::DelayMemberCallRealtime(dsb, String("f"), {Value(1)}, 1); }},
        {"DelayMemberCall", [&] { hub->DelayMemberCall(dsb, String("f"), 1); }},
        {"SetIntLater", [&] { hub->SetIntLater(String("k"), 1, 1); }},
        {"DestoryDelay", [&] { Main::DestoryDelay(go.Get(), 0); }},
        {"CloseMessageBox", [] { Main::CloseMessageBox(); }},
        {"HideWaiting", [] { Main::HideWaiting(false); }},
        {"PlayLoopSound", [] { Main::PlayLoopSound(String("loop")); }},
        {"SetSoundMute", [] { Main::SetSoundMute(true); }},
        {"BlockPopupClicks", [] { Main::BlockPopupClicks(); }},
        {"PlayTweenGroup", [&] { Main::PlayTweenGroup(go.Get(), 0, true, true, true); }},
        {"HttpGet", [&] { Main::HttpGet(String("http://127.0.0.1:1/x"), dsb, String("f")); }},
        {"CallWithList", [&] { hub->CallWithList(list.Get()); }},
        {"StartReconnect", [] { Main::StartReconnect(); }},
        {"BackToLogin", [] { Main::BackToLogin(); }},
    };
    for (const auto& [name, call] : calls) {
        std::string error;
        // A thread per row, so that one call that fails to refuse does not keep the later rows
        // from being tried.
        std::thread([&] {
            try {
                call();
            } catch (const InvalidOperationException& e) {
                error = e.Message().ToUtf8();
            }
        }).join();
        // A call that returns normally leaves `error` empty, which fails here under the row's
        // name.
        EXPECT_NE(error.find("main thread"), std::string::npos) << name;
    }
    // The refusal must come before any change; an entry left in a queue or a raised flag would act
    // later on the main thread.
    EXPECT_TRUE(Main::mIgnoreTimeScaleDelayMemberCallInfos().empty());
    EXPECT_TRUE(Main::mDestoryDelay().empty());
    EXPECT_FALSE(Main::IsSoundMute());
    EXPECT_FALSE(Main::isClickBackToLogin.load());
    EXPECT_EQ(list->Count(), 2);
    // 40 frames are about 1.33 s, longer than the 1 s delays above, so a call queued in spite of
    // the refusal would have run by now.
    Frames(40);
    EXPECT_EQ(Calls("f"), 0);
}

// The receive thread asks for the data-sync flag when it caches the send queue, while the
// reconnect sets it on the main thread (the thread sanitizer run checks this one).
TEST_F(HubTest, DataSyncFlagIsSharedWithTheReceiveThread) {
    StartHub();
    // The hook is a function object and must be set before the reader starts: calling an empty one
    // throws, and on that thread this would end the process.
    ASSERT_TRUE(ServiceConnection::waittingDataSynFromServer);
    std::atomic<bool> stop{false};
    // Only takes up the results. Its value depends on how the threads are scheduled and is not
    // checked.
    std::atomic<int> seen{0};
    std::thread reader([&] {
        while (!stop.load()) seen += ServiceConnection::waittingDataSynFromServer() ? 1 : 0;
    });
    // The last round, i = 1999, leaves the flag false, so the true expected at the end can only
    // come from the call after the join.
    for (int i = 0; i < 2000; ++i) hub::Services::SetDataSync(i % 2 == 0);
    // Must come before the join, which would otherwise wait forever on the reader's loop.
    stop.store(true);
    reader.join();
    hub::Services::SetDataSync(true);
    EXPECT_TRUE(ServiceConnection::waittingDataSynFromServer());
}

TEST_F(HubTest, LastInstalledPackageIsDeletedOnlyInsideTheDataFolder) {
    namespace fs = std::filesystem;
    const fs::path inside = root / "data" / "old.apk";
    const fs::path outside = root / "outside.apk";
    const fs::path link = root / "data" / "link.apk";
    for (const auto& p : {inside, outside}) std::ofstream(p) << "apk";
    // By its path the link lies in the data folder, while its target does not, so comparing paths
    // as text would let it through.
    fs::create_symlink(outside, link);
    hub::DeleteInstalledPackage(String::FromUtf8(inside.string()));
    hub::DeleteInstalledPackage(String::FromUtf8(link.string()));
    // The data folder itself is the third case: inside the limits, but not a file.
    hub::DeleteInstalledPackage(String::FromUtf8((root / "data").string()));
    EXPECT_FALSE(fs::exists(inside));
    EXPECT_TRUE(fs::exists(outside));
    // Two refusals, one for the link and one for the folder; the plain file is deleted without
    // this message.
    EXPECT_EQ(Count("lastInstallApk: not a file in the data folder"), 2);
}

TEST_F(HubTest, ScriptsCallMainByName) {
    ScriptRunner::AddHostRegistration([](VKS_Environment& env) {
        RegisterHubTypes();
        // Registers the keyword only if the environment does not know it yet, so the callback may
        // run again on the same one.
        if (!env.GetTypeByKeywordQuiet(String("Main")))
            env.RegType(RegHelper_Type::MakeType(TypeOf<Main>(), String("Main")));
    });
    std::ostringstream out, err;
    // No hub is started, so these statics must work without one. 3661 s are 1 h, 1 min and 1 s; 15
    // is put together from the parts 1, 10 and 5, whose text keys appear as they are.
    const int rc = ScriptRunner::Run({{String("p.cs"), String(R"(
        class Program {
            public static void Run() {
                trace Main.SecondsToHms(3661);
                trace Main.Md5Hex("a");
                trace Main.FormatChineseNumber(15);
                trace Main.IsGameObjectAlive(null);
            }
        })")}},
                                     String("Program.Run"), out, err);
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_EQ(out.str(), "01:01:01\n0cc175b9c0f1b6a831c399e269772661\nMSG_CN_NUM1MSG_CN_NUM10MSG_CN_NUM5\nFalse\n");
}


// A pool of one environment built after the hub's first start (which builds one of its own),
// with `code` compiled into environment 0; shut down with the test.
class HubPool {
public:
    // One processor gives a pool of one environment. The platform has to be set before ResetEnvs,
    // which builds the pool from it.
    explicit HubPool(const char* code) {
        ForTestScript::Platform p;
        p.processorCount = [] { return 1; };
        ForTestScript::SetPlatform(p);
        ForTestScript::ResetEnvs();
        // Without code the pool stays empty of script classes, for tests that compile their own
        // program.
        if (!code) return;
        Ref<VKS_Environment> env = ForTestScript::envs().at(0);
        VKS_Project project;
        // The tokens come from the environment that also compiles them.
        project.Set(String("t.cs"), env->ParserToken(String::FromUtf8(code)));
        env->Project_Compile(project, true);
    }
    // A pool is a local of the test body, so this runs before TearDown takes the engine down. The
    // default platform returns only after the shutdown.
    ~HubPool() {
        ForTestScript::Shutdown();
        ForTestScript::SetPlatform({});
    }
};

// The members scripts reach besides the helpers above: each row runs in a function of its
// own and traces what it saw; the effects that come later are checked after the run.
TEST_F(HubTest, ScriptsReachTheRestOfThePublicMembersByName) {
    Main* hub = StartHub();
    ASSERT_NE(hub, nullptr);
    Frames(2);
    HubPool pool(nullptr);
    ScriptRunner::AddHostRegistration([](VKS_Environment& env) {
        RegisterHubTypes();
        RegisterScriptHostBindings();
        const std::pair<const char*, const HostType*> keywords[] = {
            {"Main", TypeOf<Main>()},
            {"ForTestScript", TypeOf<ForTestScript>()},
            {"WWWForm", TypeOf<engine::WWWForm>()},
        };
        for (const auto& [k, t] : keywords)
            if (!env.GetTypeByKeywordQuiet(String(k))) env.RegType(RegHelper_Type::MakeType(t, String(k)));
    });
    // Writes the reset into the recorded calls, so the end of the preload can be seen from
    // outside. The renderer passed below sits on the object Main, hence "reset Main".
    HubServices::Get().resetRenderer = [](engine::Component* r) {
        HubServices::Recorded().calls.push_back(String("reset ") + r->objectName());
    };
    // `member` only labels a failure, `code` is the body of a script function, and `traced` holds
    // the expected lines joined by line breaks.
    struct Row {
        const char* member;
        const char* code;
        const char* traced;
    };
    // Row order matters: the message box comes before the confirm box, which is the one still open
    // after the run. In the first row 331257600 s are 3834 days from the start of 1970, 1 July
    // 1980, so no time zone can shift the year. In the last row the scene's single sound source
    // gives 1 * 10 + 0 + 0 = 10.
    const Row rows[] = {
        {"GetServerTime", "Main.SetServerTime(331257600); trace Main.GetServerTime().Year;", "1980"},
        {"CompileScript",
         "var env = ForTestScript.envs[0]; var tokens = env.ParserToken(\"class Compiled { public int x; }\");"
         " Main.CompileScript(\"c.cs\", tokens, true, env); trace env.HasType(\"Compiled\");",
         "True"},
        {"HttpPost", "WWWForm form = new WWWForm(); form.AddField(\"k\", \"v\");"
                     " Main.HttpPost(\"http://127.0.0.1:1/post?token=1\", form, null, \"\"); trace \"posted\";",
         "posted"},
        {"DispatchChatMessages", "Main.instance.DispatchChatMessages(null); trace \"none\";", "none"},
        {"CorPreloadSkeleton",
         "Main.instance.StartCoroutine(Main.instance.CorPreloadSkeleton(\"hero\", Main.instance)); trace \"preloading\";",
         "preloading"},
        {"a routine starts once",
         "var r = Main.instance.CorUnloadUnusedAssets(0); Main.instance.StartCoroutine(r);"
         " try { Main.instance.StartCoroutine(r); } catch (Exception e) { trace \"once\"; }",
         "once"},
        {"ShowMessageBox with a callback",
         "Main.ShowMessageBox(\"title\", \"text\", \"button\", () => { Main.strSpace = \"confirmed\"; });"
         " trace Main.messageBoxGo != null;",
         "True"},
        {"ShowConfirmBox with callbacks",
         "Main.ShowConfirmBox(\"sure?\", () => { Main.strSpace = \"ok\"; }, () => { Main.strSpace = \"cancel\"; });"
         " trace Main.messageBoxGo != null;",
         "True"},
        {"OnPushRequestSucc",
         "Main.instance.OnPushRequestSucc(\"{\\\"selector\\\":\\\"bindDeviceToken:\\\"}\"); trace Main.isPushRegistered;",
         "True"},
        {"scene fields and registered objects",
         "trace Main.instance.bgmGO == null && Main.instance.asGO != null && Main.instance.mLastEscapeTime == 0"
         " && Main.musicSource == null && Main.gMusicControl == null && Main.unloadOperation == null;",
         "True"},
        {"bad arguments",   // host errors reach the script wrapped, as reflection reports them
         "List<int> ints = new List<int>(); ints.Add(1);"
         " try { Main.CompileScript(\"x.cs\", ints, true, null); }"
         " catch (Exception e) { trace e.ToString().Contains(\"ArgumentException: CompileScript\"); }"
         " try { Main.CompileScript(\"y.cs\", ForTestScript.envs[0].ParserToken(\"class Y { }\"), true, null); }"
         " catch (Exception e) { trace e.ToString().Contains(\"ArgumentNullException\"); }",
         "True\nTrue"},
        {"sound collections", "trace Main.soundSources.Length * 10 + Main.mAudioSources.Count + Main.mAudioLoopSources.Count;",
         "10"},
    };
    std::string program = "class Program {\n";
    // Rows become R0, R1 and so on, each with its own scope, so names such as `r` or `e` cannot
    // clash between them.
    for (size_t i = 0; i < std::size(rows); ++i)
        program += "    public static void R" + std::to_string(i) + "() { " + rows[i].code + " }\n";
    program += "    public static void Run() {";
    for (size_t i = 0; i < std::size(rows); ++i) program += " R" + std::to_string(i) + "();";
    program += " }\n}\n";
    std::ostringstream out, err;
    const int rc = ScriptRunner::Run({{String("p.cs"), String::FromUtf8(program)}}, String("Program.Run"), out, err);
    // Without a clean run the traced lines mean nothing, so the test stops here and prints what
    // the script, its errors and the log say.
    ASSERT_EQ(rc, 0) << out.str() << err.str() << Dump();
    std::istringstream got(out.str());
    for (const Row& row : rows) {
        std::string g, line;
        // Reads as many lines as the row expects: "True\nTrue" has one line break, so two. A row
        // that traces too few or too many lines therefore also shifts the rows after it.
        for (size_t n = 1 + std::count(row.traced, row.traced + std::strlen(row.traced), '\n'); n-- > 0;) {
            std::getline(got, line);
            g += (g.empty() ? "" : "\n") + line;
        }
        EXPECT_EQ(g, row.traced) << row.member;
    }
    // The later effects: the confirm box replaced the first one and its buttons call the
    // script's lambdas; the preload reset its renderer; the post failed and was logged.
    const BoxSetup* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->twoButtons);
    EXPECT_EQ(box->text.ToUtf8(), "sure?");
    // False presses cancel, which runs the second lambda. The script can hand its result back only
    // through a static, here strSpace.
    ASSERT_TRUE(HubServices::PressBoxButton(Main::messageBoxGo.Lock().Get(), false));
    EXPECT_EQ(Main::strSpace.ToUtf8(), "cancel");
    // SetUp does not reset this static, so the test clears it for the next one.
    Main::strSpace = String();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Joins the recorded calls into one text to search and to print; the name hides the fixture's
    // list of script calls.
    auto calls = [] {
        std::string all;
        for (const auto& c : HubServices::Recorded().calls) all += c.ToUtf8() + ";";
        return all;
    };
    // Waits for both late effects, the renderer reset and the failed post. Frames let the hub pick
    // up results, the short sleep leaves time to the threads that produce them.
    while (std::chrono::steady_clock::now() < deadline &&
           (calls().find("reset Main") == std::string::npos || !Logged("HTTP POST"))) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_NE(calls().find("reset Main"), std::string::npos) << calls();
    EXPECT_TRUE(Logged("HTTP POST http://127.0.0.1:1/post")) << Dump();
    // The logged address ends before the question mark, so query values do not get into the log.
    EXPECT_FALSE(Logged("token=1"));
    engine->Quit();   // joins the preload thread
}

// Quit stops script code that would otherwise never end: a script thread in an endless loop
// and the worker.
TEST_F(HubTest, QuitStopsTheScriptThreadsAndTheWorker) {
    StartHub();
    Frames(2);
    // With an iValue of 1 the loop counts on without end and without calling the host, so it can
    // only be stopped from outside.
    HubPool pool(R"(
class Looper {
    public static void Spin(int v) { int i = 0; while (true) { i = i + v; } }
    public static void Go() {
        ScriptThread st = new ScriptThread();
        st.iValue = 1;
        st.onEvenInt += Spin;
        ScriptThread.NewThread(st).Start();
    }
})");
    ForTestScript::RunCodeIn0(String("Looper.Go();"));
    // One deadline serves both waits below; it only bounds a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The script thread must be running before Quit, or the test would pass without having stopped
    // anything.
    while (ScriptThread::RunningCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(ScriptThread::RunningCount(), 1) << Dump();
    // Adding an operation starts the worker, so that Quit has one to end.
    BgTheadManager::AddOperation(Behaviour("Worker"), String("Nothing"));
    ASSERT_TRUE(BgTheadManager::Started());
    engine->Quit();
    EXPECT_FALSE(BgTheadManager::Started());   // the worker is joined by then
    // Unlike the worker, the script thread may take a moment after Quit to reach its end, so its
    // count is polled.
    while (ScriptThread::RunningCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(ScriptThread::RunningCount(), 0);
    EXPECT_FALSE(Logged("crack in thread"));   // stopped, not failed
}

}  // namespace
}  // namespace gs::test
