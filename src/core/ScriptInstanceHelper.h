#pragma once
// The script instance behind one DynScirptBehaviour: the class found in the pool, one
// instance of it and the execution context every call runs in. Calls are serialised by a
// re-entrant lock of the helper's own; a call from another thread waits at most 2 s, then
// fails with InvalidOperationException. A helper without class does nothing.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/Collections.h"
#include "platform/engine/Math.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"
#include "platform/reflect/Value.h"
#include "script/SType.h"
#include "script/VKS_Symbol.h"
#include "script/VKS_Value.h"

namespace gs {

class DynScirptBehaviour;
class IVKS_Type;
class VKS_Content;
class ListObject;

namespace engine {
class GameObject;
}

// The seven properties the host sees of a script instance.
class IScriptInstance {
public:
    virtual ~IScriptInstance() = default;
    virtual DynScirptBehaviour* dsb() const = 0;
    virtual void set_dsb(DynScirptBehaviour* v) = 0;
    virtual engine::GameObject* gameObject() const = 0;
    virtual void set_gameObject(engine::GameObject* v) = 0;
    virtual Ref<ListObject> sprites() const = 0;
    virtual void set_sprites(Ref<ListObject> v) = 0;
    virtual Ref<ListObject> labels() const = 0;
    virtual void set_labels(Ref<ListObject> v) = 0;
    virtual Ref<ListObject> texs() const = 0;
    virtual void set_texs(Ref<ListObject> v) = 0;
    virtual Ref<ListObject> grids() const = 0;
    virtual void set_grids(Ref<ListObject> v) = 0;
    virtual Ref<ListObject> gameObjects() const = 0;
    virtual void set_gameObjects(Ref<ListObject> v) = 0;
};

class ScriptInstanceHelper final : public Object, public IScriptInstance {
public:
    // Binds the class `scriptTypeName` to `dsb` (may wait up to 4.8 s for the class). The
    // key-not-found error of a class lacking a written member passes to the caller.
    ScriptInstanceHelper(const String& scriptTypeName, DynScirptBehaviour* dsb);
    ~ScriptInstanceHelper() override;
    GS_HOST_OBJECT(ScriptInstanceHelper)

    // How long a call from another thread waits for the helper.
    static void SetLockTimeout(std::chrono::milliseconds timeout);
    // The script stack of the last call that failed on this thread (the worker logs it).
    static const String& LastFailureStack();
    static void ClearLastFailureStack();

    bool HasClass() const noexcept { return type_ != nullptr; }
    IVKS_Type* type() const noexcept { return type_; }
    const Value& inst() const noexcept { return inst_; }
    Ref<VKS_Content> content;

    // Event forwarders.
    void OnScriptAwake();
    void OnScriptStart();
    void OnScriptEnable();
    void OnScriptDisable();
    void OnScriptDestroy();
    void OnScriptClick();
    void OnScriptPress(bool isPressed);
    void OnScriptDrag(engine::Vector2 delta);
    void OnScriptClickMessage(const String& strFuncName);
    void Update(float deltaTime);
    void ReceiveNetData(const Value& ht);
    void Save() {}

    // Calls by name, every argument typed object; nothing when the class lacks the function.
    void CallFunction(const String& funName, std::span<const Value> args = {});
    void CallFunction1(const String& f, const Value& v1) { CallFunction(f, {v1}); }
    void CallFunction2(const String& f, const Value& v1, const Value& v2) { CallFunction(f, {v1, v2}); }
    void CallFunction3(const String& f, const Value& v1, const Value& v2, const Value& v3) {
        CallFunction(f, {v1, v2, v3});
    }
    void CallFunction(const String& funName, std::initializer_list<Value> args) {
        CallFunction(funName, std::span<const Value>(args.begin(), args.size()));
    }
    // The cells unchanged; the script's result, or null when the class lacks the function.
    VKS_CellRef CallFunction(const String& funName, const VKS_CellList& args);
    bool HasFunction(const String& funName) const;

    // IScriptInstance
    DynScirptBehaviour* dsb() const override;
    void set_dsb(DynScirptBehaviour* v) override;
    engine::GameObject* gameObject() const override;
    void set_gameObject(engine::GameObject* v) override;
    Ref<ListObject> sprites() const override { return sprites_; }
    void set_sprites(Ref<ListObject> v) override { sprites_ = std::move(v); }
    Ref<ListObject> labels() const override { return labels_; }
    void set_labels(Ref<ListObject> v) override { labels_ = std::move(v); }
    Ref<ListObject> texs() const override { return texs_; }
    void set_texs(Ref<ListObject> v) override { texs_ = std::move(v); }
    Ref<ListObject> grids() const override { return grids_; }
    void set_grids(Ref<ListObject> v) override { grids_ = std::move(v); }
    Ref<ListObject> gameObjects() const override { return gameObjects_; }
    void set_gameObjects(Ref<ListObject> v) override { gameObjects_ = std::move(v); }

    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

private:
    class CallLock;
    // One call: method `name` with `cells` (null: no list) under the helper's lock.
    VKS_CellRef Invoke(VKS_Symbol name, const VKS_CellList* cells, bool test);
    void EventCall(VKS_Symbol name, const Value* arg, const HostType* argType);
    bool HasFunction(VKS_Symbol name) const;
    // The script class's member function `name` (stype_ set); null when absent or static.
    const SType::Function* Method(VKS_Symbol name) const;
    // `call(context, instance)` under the lock, the context cut back when it fails.
    template <class F>
    VKS_CellRef Guarded(VKS_Symbol name, F&& call);
    // Method `rec` with the call's own cells args[0..n) (none: no list).
    VKS_CellRef Run(const SType::Function& rec, VKS_Symbol name, VKS_CellRef* cells, std::size_t n);

    // Read by every call, kept together (after `content`).
    IVKS_Type* type_ = nullptr;
    SType* stype_ = nullptr;   // the class's table when the class is a script class
    Value inst_;
    // The re-entrant lock: the owning thread's token (0: free) and its depth (owner only).
    // Threads that must wait sleep on freed_ under mu_.
    std::atomic<uintptr_t> owner_{0};
    int depth_ = 0;
    std::atomic<int> waiters_{0};
    // Where "Update" was found last in the class's table.
    SType::CallSiteCache updateSite_;

    Ref<IVKS_Type> typeRef_;
    Ref<ListObject> sprites_, labels_, texs_, grids_, gameObjects_;
    std::mutex mu_;
    std::condition_variable freed_;
};

}  // namespace gs
