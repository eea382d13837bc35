/*
 * Gives each test its own Engine over four empty folders and lets it step time by hand. SetUp
 * builds the config and the engine, the test calls Frames or engine->Tick, and Logged searches the
 * text that ScopedCapture gathered. A derived fixture that needs settings must fill them before it
 * calls SetUp here. Recorder writes to a static sink, which a fixture points at its own list and
 * clears again.
 */
#pragma once
// Shared fixture: a fresh engine per test in a scratch folder, and a recording component.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"

namespace gs::engine::test {

inline std::string S(const String& s) { return s.ToUtf8(); }

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart; the test name separates
        // tests within one process.
        root = std::filesystem::temp_directory_path() /
               ("gs_engine_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "res");
        std::filesystem::create_directories(root / "streaming");
        std::filesystem::create_directories(root / "scenes");
        EngineConfig cfg;
        cfg.dataFolder = root / "data";
        cfg.resourcesFolder = root / "res";
        cfg.streamingAssetsFolder = root / "streaming";
        cfg.scenesFolder = root / "scenes";
        cfg.settings = settings;
        engine = std::make_unique<Engine>(cfg);
    }
    void TearDown() override {
        // The engine goes first, so whatever its shutdown still does finds the folders in place.
        engine.reset();
        std::filesystem::remove_all(root);
    }
    void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) engine->Tick(dt);
    }
    bool Logged(const std::string& part) const {
        for (const auto& e : capture.Entries())
            if (e.text.ToUtf8().find(part) != std::string::npos) return true;
        return false;
    }

    nlohmann::json settings = nlohmann::json::object();
    log::ScopedCapture capture;
    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

// Records its events as "<object>.<event>" into a shared list.
class Recorder : public Component {
public:
    static std::vector<std::string>* sink;
    void Note(const char* ev) {
        // With no sink set the event is dropped, so Recorder also works in a fixture that doesn't
        // listen.
        if (sink) sink->push_back(S(objectName()) + "." + ev);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
};
// inline gives the sources that include this header one shared sink.
inline std::vector<std::string>* Recorder::sink = nullptr;

}  // namespace gs::engine::test
