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
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/widgets/Bindings.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIRoot.h"
#include "platform/widgets/WidgetHost.h"

namespace gs::widgets::test {

inline std::string S(const String& s) { return s.ToUtf8(); }

// Records the by-name messages it receives as "Name(arg)"; a list argument (CallWithList)
// is written "[a,b,...]" with objects as their names.
class Recorder : public engine::Component {
public:
    std::vector<std::string> got;
    bool getMessageWhileNotActive = false;   // the script behaviour's bool slot
    static std::string Text(const gs::Value* v);
    bool ReceiveMessage(const String& name, const gs::Value* arg) override {
        got.push_back(S(name) + "(" + Text(arg) + ")");
        return true;
    }
};

// Destroys an object at once when enabled (a script doing so in its OnEnable): its own, or
// the one named (not held, as a script's plain reference would not keep it either).
class DestroyOnEnable : public engine::Component {
public:
    engine::GameObject* victim = nullptr;
    void OnEnable() override { engine::DestroyImmediate(victim ? victim : gameObject()); }
};

// A host whose script behaviours are Recorders, with an optional hub object.
struct FakeHost {
    engine::GameObject* hub = nullptr;
    bool mute = false;
    int blocks = 0;
    void Install() {
        auto& h = WidgetHost::Get();
        h.scriptBehaviour = [](engine::GameObject* go) -> engine::Component* { return go->GetComponent<Recorder>(); };
        h.getMessageWhileNotActiveInHierarchy = [](engine::Component* c) {
            auto* r = dynamic_cast<Recorder*>(c);
            return r && r->getMessageWhileNotActive;
        };
        h.hubObject = [this] { return hub; };
        h.isSoundMute = [this] { return mute; };
        h.blockPopupClicks = [this] { ++blocks; };
    }
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterWidgetBindings();
        engine::ComponentRegistry::Register<Recorder>(String("Recorder"));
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

    // "UI" (UIRoot, scale 2/640) with a child "Panel" (UIPanel), and a root "Camera"
    // (orthographic size 1, UICamera): 1 unit under the panel is one screen pixel, the
    // screen centre (480, 320) is (0, 0).
    engine::GameObject* MakeInterface() {
        uiRoot = engine::GameObject::Create(String("UI")).Get();
        uiRoot->AddComponent<UIRoot>()->Update();
        camera = engine::GameObject::Create(String("Camera")).Get();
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

inline std::string Recorder::Text(const gs::Value* v) {
    if (!v || v->IsNull()) return "";
    if (auto* list = v->As<gs::ListObject>()) {
        std::string out = "[";
        for (size_t i = 0; i < list->Items().size(); ++i) {
            if (i) out += ",";
            out += Text(&list->Items()[i]);
        }
        return out + "]";
    }
    if (auto* b = v->As<gs::Boxed<engine::Vector2>>()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", b->value.x, b->value.y);
        return buf;
    }
    if (auto* c = v->As<engine::Component>()) return S(c->TypeName()) + "@" + S(c->objectName());
    if (auto* o = v->As<engine::EngineObject>()) return S(o->name());
    return S(v->ToString());
}

}  // namespace gs::widgets::test
