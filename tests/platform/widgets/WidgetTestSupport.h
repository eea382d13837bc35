#pragma once
// Shared fixture: a fresh engine per test with the toolkit registered, a manual real-time
// clock, and an interface root (UIRoot + camera + UICamera) to build screens under.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/Bindings.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIRoot.h"
#include "platform/widgets/WidgetHost.h"

namespace gs::widgets::test {

inline std::string S(const String& s) { return s.ToUtf8(); }

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterWidgetComponents();
        WidgetHost::Reset();
        root = std::filesystem::temp_directory_path() /
               ("gs_widgets_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        engine::EngineConfig cfg;
        cfg.dataFolder = root / "data";
        cfg.resourcesFolder = root / "res";
        cfg.streamingAssetsFolder = root / "streaming";
        cfg.scenesFolder = root / "scenes";
        engine = std::make_unique<engine::Engine>(cfg);
    }
    void TearDown() override {
        engine.reset();
        WidgetHost::Reset();
        std::filesystem::remove_all(root);
    }
    // One frame of dt real seconds (game time follows the time scale).
    void Frame(double dt = 1.0 / 30) { engine->Tick(dt); }
    void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    bool Logged(const std::string& part) const {
        for (const auto& e : capture.Entries())
            if (e.text.ToUtf8().find(part) != std::string::npos) return true;
        return false;
    }

    // "UI" (UIRoot, scale 2/640) with a child "Camera" (orthographic size 1, UICamera) and
    // a child "Panel" (UIPanel); 1 unit under the panel is one screen pixel, the screen
    // centre is (0, 0).
    engine::GameObject* MakeInterface() {
        uiRoot = engine::GameObject::Create(String("UI")).Get();
        uiRoot->AddComponent<UIRoot>()->Update();
        camera = engine::GameObject::Create(String("Camera")).Get();
        camera->transform()->SetParent(uiRoot->transform(), false);
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<UICamera>();
        panel = engine::GameObject::Create(String("Panel")).Get();
        panel->transform()->SetParent(uiRoot->transform(), false);
        panel->AddComponent<UIPanel>();
        return panel;
    }
    engine::GameObject* Child(engine::GameObject* parent, const char* name, engine::Vector3 pos = {}) {
        engine::GameObject* go = engine::GameObject::Create(String(name)).Get();
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->set_localPosition(pos);
        return go;
    }

    log::ScopedCapture capture;
    std::filesystem::path root;
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* panel = nullptr;
};

}  // namespace gs::widgets::test
