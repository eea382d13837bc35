/*
 * Gives the login screen tests a known starting state. Much of what they touch is static (Main,
 * the global data, the hub's records, the loaded account records) and outlives an engine, so SetUp
 * puts it back by hand before the objects are created. The helpers feed servers and stored records
 * in, and read child names and tips out as plain strings. A derived fixture calls this SetUp first
 * and this TearDown last, since the engine is there only between the two.
 */
#pragma once
// Shared fixture of the login screen tests: a fresh engine with content/'s built-in templates,
// every binding registered, the hub's deferred destruction pumped each frame, and a login
// controller under "LoginUIRoot".
#include <filesystem>
#include <string>
#include <vector>

#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "login/LoginBindings.h"
#include "login/PanelKvoLogin.h"
#include "login/UserSystem.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/widgets/Bindings.h"
#include "ui/UiBindings.h"

namespace gs::login::test {

using engine::GameObject;
using engine::test::S;

// The hub's deferred destructions, run at each late update as the hub does.
class DestroyPump final : public engine::Component {
public:
    void LateUpdate() override {
        // The list is swapped out before it is run. An entry queued by one of the Destory calls
        // then lands in the emptied list and waits for the next frame, instead of changing the
        // vector during the loop.
        std::vector<Main::stDestoryDelay> old;
        old.swap(Main::mDestoryDelay());
        for (const auto& d : old) d.Destory();
    }
};

class LoginScreenTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        Main::mDestoryDelay().clear();
        EngineTest::SetUp();
        // The tests work on a copy under root, so they may delete or change templates without
        // touching the source tree.
        std::filesystem::copy(std::filesystem::path(GS_SOURCE_DIR) / "content/resources", root / "res",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        widgets::RegisterWidgetBindings();
        RegisterUiBindings();
        RegisterLoginBindings();
        HubServices::Reset();
        GlobalData& g = Main::gData();
        g.gServerList.Clear();
        g.ClearValues();
        g.loginServerId = 0;
        Main::ServerName = String();
        Main::ServerId = 0;
        // Loads an account for which this fixture stores nothing, so that the records of an
        // earlier test's account do not linger.
        UserSystem::LoadLoginedAccountLvAndHeadicon(String("nobody"));
        pump = GameObject::Create(String("Pump"));
        pump->AddComponent<DestroyPump>();
        uiRoot = GameObject::Create(String("LoginUIRoot"));
        loginGo = GameObject::Create(String("Login"));
        login = loginGo->AddComponent<PanelKvoLogin>();
    }
    void TearDown() override {
        // Destructions still pending are dropped here, not run.
        Main::mDestoryDelay().clear();
        pump = uiRoot = loginGo = nullptr;
        HubServices::Reset();
        EngineTest::TearDown();
    }
    void AddServer(int32_t id, int32_t state, const char* name = nullptr) {
        gs::Ref<ServerList> s = MakeRef<ServerList>();
        s->Id = id;
        s->state = state;
        // Without a name, id 7 becomes "S7". The temporary string lives to the end of the
        // statement, so its c_str() is still valid while the String is built.
        s->HostName = String(name ? name : ("S" + std::to_string(id)).c_str());
        s->Host = String("127.0.0.1");
        Main::gData().gServerList.Set(id, s);
    }
    // The account's records as stored, then loaded.
    void Records(const std::string& stored) {
        // The key is a fixed prefix with the account name "me" appended, which is why the load
        // below asks for "me".
        engine::PlayerPrefs::SetString(String("LoginedAccountLvAndHeadiconme"), String::FromUtf8(stored));
        UserSystem::LoadLoginedAccountLvAndHeadicon(String("me"));
    }
    // Returns null if there is no template at the path; with a null parent the copy gets no parent
    // transform.
    GameObject* Spawn(const char* path, GameObject* parent) {
        GameObject* tmpl = engine::Resources::Load<GameObject>(String(path));
        if (!tmpl) return nullptr;
        return engine::EngineObject::Instantiate(tmpl, parent ? parent->transform() : nullptr);
    }
    // A null or destroyed object gives an empty list. activeOnly looks at the child's own flag, so
    // an active child of an inactive parent is still listed.
    static std::vector<std::string> ChildNames(GameObject* go, bool activeOnly = false) {
        std::vector<std::string> out;
        if (!engine::Alive(go)) return out;
        for (int i = 0; i < go->transform()->childCount(); ++i) {
            GameObject* c = go->transform()->GetChild(i)->gameObject();
            if (engine::Alive(c) && (!activeOnly || c->activeSelf())) out.push_back(S(c->name()));
        }
        return out;
    }
    std::vector<std::string> Tips() const {
        std::vector<std::string> out;
        for (const auto& t : HubServices::Recorded().tips) out.push_back(S(t));
        return out;
    }

    gs::Ref<GameObject> pump, uiRoot, loginGo;
    PanelKvoLogin* login = nullptr;
};

}  // namespace gs::login::test
