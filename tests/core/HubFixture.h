/*
 * Gives each test a newly built engine over temporary folders and the means to drive frames and
 * observe the hub. The hub keeps queues, flags and services in statics that outlive an engine, so
 * SetUp puts them into a known state first and TearDown undoes hooks and services again. A test
 * that needs a live hub calls StartHub and then moves time on with Frames. What the hub did is
 * read back from three places: script calls from `calls`, log lines from `capture`, boxes from the
 * recording service table.
 */
#pragma once
// A fresh engine per test with the hub in a "Login" scene (a UI root, a sound source), the
// hub's statics and the recording service table reset, and a log capture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/HubSupport.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "net/NetSession.h"
#include "net/ServiceConnection.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"

namespace gs::test {

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep runs in parallel processes out of each other's folders;
        // remove_all clears what an earlier run under the same name left.
        root = std::filesystem::temp_directory_path() /
               ("gs_hub_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        for (const char* d : {"data", "res", "streaming", "scenes"}) std::filesystem::create_directories(root / d);
        engine::EngineConfig cfg;
        cfg.dataFolder = root / "data";
        cfg.resourcesFolder = root / "res";
        cfg.streamingAssetsFolder = root / "streaming";
        cfg.scenesFolder = root / "scenes";
        engine = std::make_unique<engine::Engine>(cfg);
        RegisterHubTypes();
        HubServices::Reset();
        Settings::Reset();
        Main::mIgnoreTimeScaleDelayMemberCallInfos().clear();
        Main::mDestoryDelay().clear();
        Main::mCorLoadingKarthList().clear();
        Main::mAudioSources.clear();
        Main::mAudioLoopSources.clear();
        for (auto* f : {&Main::gPlayerConnected, &Main::isConnectionLost, &Main::isReconnecting,
                        &Main::isClickBackToLogin, &Main::isKickedOff})
            f->store(false);
        // A test that wants a heartbeat sets the interval itself; -1 keeps one from starting.
        Main::heartbeatInterval.store(-1);
        Main::heartbeatTimeout.store(5);
        Main::gData().serverHost = String("127.0.0.1");
        Main::gData().serverPort = 1;   // nothing listens there
        ServiceConnection::ClearSendQueue();
        // A new connection object per test, so flags such as aesReady set on it do not reach the
        // next one.
        Main::gData().connection.store(std::make_shared<ServiceConnection>());
        // The hook captures this, so TearDown must unset it before the fixture goes. Name and
        // arguments are joined by commas: "Real" with 1 and "a" is recorded as "Real,1,a".
        hub::ScriptCalls() = [this](DynScirptBehaviour*, const String& name, std::span<const Value> args) {
            std::string s = name.ToUtf8();
            for (const auto& a : args) s += "," + a.ToString().ToUtf8();
            calls.push_back(s);
        };
    }

    void TearDown() override {
        engine.reset();
        kept.clear();
        keptComponents.clear();
        // The local reference holds the connection through Disconnect and the join, until a new
        // one takes its place.
        auto c = Main::gData().connection.load();
        c->Disconnect();
        c->JoinReceiveThread();
        Main::gData().connection.store(std::make_shared<ServiceConnection>());
        NetSession::ResetHooks();
        hub::ScriptCalls() = nullptr;
        HubServices::Reset();
        Settings::Reset();
        std::filesystem::remove_all(root);
    }

    // Loads the scene and runs its first frame: the hub is created and started.
    Main* StartHub() {
        // The document must be registered before LoadScene can find it by name. The asGO field
        // refers to the child by its path, Main/Sounds.
        engine->RegisterSceneDocument(String("Login"), nlohmann::json::parse(R"({"name": "Login", "objects": [
            {"name": "Main", "components": [{"type": "Main", "fields": {"asGO": {"ref": "Main/Sounds"}}}],
             "children": [{"name": "Sounds", "components": [{"type": "AudioSource"}]}]},
            {"name": "LoginUIRoot"}]})"));
        engine->LoadScene(String("Login"));
        Frames(1);
        return Main::Instance();
    }

    // A script behaviour on its own active object.
    DynScirptBehaviour* Behaviour(const char* name) {
        auto go = engine::GameObject::Create(String(name));
        kept.push_back(go);   // destroyed objects stay readable (as none) while the test holds them
        auto* dsb = go->AddComponent<DynScirptBehaviour>();
        keptComponents.emplace_back(dsb);
        return dsb;
    }

    void Frames(int n, double dt = 1.0 / 30) {
        // With the default step, 30 frames make one second at time scale 1.
        for (int i = 0; i < n; ++i) engine->Tick(dt);
    }
    int Count(const std::string& part) const {
        int n = 0;
        // Adds one per matching entry, however often the text occurs in it.
        for (const auto& e : capture.Entries()) n += e.text.ToUtf8().find(part) != std::string::npos;
        return n;
    }
    bool Logged(const std::string& part) const { return Count(part) > 0; }
    // Script calls the hub made, as "Name,arg,...", that begin with `prefix`.
    int Calls(const std::string& prefix) const {
        int n = 0;
        // Only the start is compared, so "Scaled" also counts calls of "ScaledNone".
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    std::string Dump() const {
        std::string s;
        for (const auto& e : capture.Entries()) s += e.text.ToUtf8() + "\n";
        return s;
    }
    // The setup of the open box, or null.
    const BoxSetup* OpenBox() const {
        // The result points into the recorded table, so it must not be used after its entry is
        // gone.
        auto box = Main::messageBoxGo.Lock();
        if (!engine::Alive(box.Get())) return nullptr;
        auto& boxes = HubServices::Recorded().boxes;
        auto it = boxes.find(box.Get());
        return it == boxes.end() ? nullptr : &it->second;
    }

    log::ScopedCapture capture;
    std::vector<std::string> calls;
    std::vector<gs::Ref<engine::GameObject>> kept;
    std::vector<gs::Ref<engine::Component>> keptComponents;
    std::filesystem::path root;
    // Declared last and so destroyed first, even without TearDown, while the capture and the held
    // objects still exist.
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace gs::test
