#pragma once
// The script behaviour component: binds a script class (scriptFileName) to a scene object,
// forwards the object's life events, widget notifications, a throttled update and calls by
// name to the script instance (ScriptInstanceHelper). Its statics are the script layer's
// panel manager (the registry of open script panels) and the network receiver.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/Collections.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/reflect/Value.h"

namespace gs {

class ListObject;
class HostType;
class ScriptInstanceHelper;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class DynScirptBehaviour : public engine::Component {
public:
    DynScirptBehaviour();
    ~DynScirptBehaviour() override;
    GS_HOST_OBJECT(DynScirptBehaviour)
    const char* KindName() const noexcept override { return "DynScirptBehaviour"; }

    // The nested delegate types scripts attach functions to (and script threads raise).
    enum class Even : uint8_t { Void, Int, Float, Bool, String, IntList, StringList, IntMap, StringMap, DynObject };
    static constexpr int kEvenCount = 10;
    // "DynScirptBehaviour+OnEvenInt" ... (bound on first use).
    static const HostType* EvenType(Even kind);

    // ---- fields set on templates ----
    Ref<ListObject> sprites, labels, texs, grids, gameObjects;   // may be null
    String scriptFileName;
    bool keepInMemory = false;
    // Reads as a float. A write tells the engine whether the component needs its per-frame
    // call: only a positive rate does anything there. Any thread may write it.
    class UpdateRate {
    public:
        explicit UpdateRate(DynScirptBehaviour& owner) : owner_(owner) {}
        UpdateRate(const UpdateRate&) = delete;
        operator float() const noexcept { return value_.load(std::memory_order_relaxed); }
        UpdateRate& operator=(float v);

    private:
        DynScirptBehaviour& owner_;
        std::atomic<float> value_{-1};
    };
    UpdateRate scriptUpdateFPS{*this};
    bool enableOnDrag = false;
    float deltaTime = 0;
    float mFrameTime = 0;
    Ref<ScriptInstanceHelper> instanceHelper;

    // ---- the panel registry (main thread) ----
    static DynScirptBehaviour* GetPanel(const String& name);
    static void ShowPanel(const String& name);
    static DynScirptBehaviour* ShowPanel(const String& name, engine::Transform* parent);
    static DynScirptBehaviour* ShowPanel(const String& name, engine::Transform* parent, engine::Vector3 localPosition);
    static void ClosePanel(const String& name, bool bDel);
    static bool IsShow(const String& name);
    static bool isExist(const String& name);
    static bool isNotExist(const String& name);
    static bool IsPanelHidden(const String& name);
    static DynScirptBehaviour* NewInstance(const String& name, engine::Transform* parent);
    static DynScirptBehaviour* NewInstance(const String& name, engine::Transform* parent, engine::Vector3 localPosition);
    static DynScirptBehaviour* NewInstance(const String& name, engine::Transform* parent, engine::Vector3 localPosition,
                                           engine::Vector3 localScale);
    // The panel template: LoadInterface(name), else the built-in "Interface/Prefab/" + name.
    static engine::GameObject* LoadHotUpdatePrefab(const String& name);
    // The script-panel bundle's loader (the resource layer installs it; LoadInterface).
    static void SetInterfaceLoader(std::function<engine::GameObject*(const String&)> loader);
    // The network receiver, made on first use from the template "ProcessNetwork".
    static DynScirptBehaviour* ProcessNetwork();
    static bool HasProcessNetwork();
    static void ClearProcessNetwork();
    // Every start of the hub: destroys the registered panels, empties the registry and the
    // network-record registry.
    static void Init();
    // Removes the entry `name` only while it holds `panel` (HideAndRelease).
    static void Unregister(const String& name, const DynScirptBehaviour* panel);
    // The name ShowPanel registered this component under (empty when none).
    const String& registeredName() const noexcept { return registeredName_; }

    // ---- instance operations ----
    bool ColliderEnabled() const;
    void set_ColliderEnabled(bool value);
    void SetObject(const String& key, const Value& v);
    void SetInt(const String& key, int32_t v);
    void SetString(const String& key, const String& v);
    void SetFloat(const String& key, float v);
    void SetBool(const String& key, bool v);
    Value GetObject(const String& key, const Value& def) const;
    int32_t GetInt(const String& key, int32_t def) const;
    String GetString(const String& key, const String& def) const;
    float GetFloat(const String& key, float def) const;
    bool GetBool(const String& key, bool def) const;

    // Calls the script's "ReceiveNetData" with the reply table (a Hashtable).
    void ReceiveNetData(const Value& table);
    void Save();
    // The script function of that name with 0 ... 10 arguments (typed object), when the
    // class declares it; the result is dropped.
    void CallFunction(const String& name, std::span<const Value> args = {});
    void CallFunction(const String& name, std::initializer_list<Value> args) {
        CallFunction(name, std::span<const Value>(args.begin(), args.size()));
    }
    // Element 0 the name, then 0 ... 8 arguments; other shapes do nothing.
    void CallWithList(const Value& list);
    // "name+arg+arg": logs "MemberCallEx:" + text and calls with text arguments.
    void MemberCallEx(const String& text);
    // Calls after `delay` seconds of game time (0 ... 9 arguments).
    void CallFunctionDelay(const String& name, std::span<const Value> args, float delay);
    void OnClickMessage(const String& name);

    // Widget notifications.
    void OnClick();
    void OnPress(bool isPressed);
    void OnDrag(engine::Vector2 delta);

    // ---- engine events ----
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    void EnsureHelper();
    String registeredName_;
    std::unique_ptr<std::map<String, Value>> mObjectDatas;
    std::unique_ptr<std::map<String, int32_t>> mIntDatas;
    std::unique_ptr<std::map<String, String>> mStringDatas;
    std::unique_ptr<std::map<String, float>> mFloatDatas;
    std::unique_ptr<std::map<String, bool>> mBoolDatas;
    bool helperFailed_ = false;
};

// Binds DynScirptBehaviour, its delegate types and the helper, pool, worker and thread types.
void RegisterScriptHostBindings();

}  // namespace gs
