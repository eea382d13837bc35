// Host types of the script host: the behaviour component and its delegate types, the pool,
// the helper, the worker, the script threads, the logger, and the network classes by name.
#include <mutex>

#include "core/BgTheadManager.h"
#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "core/Logger.h"
#include "core/ScriptInstanceHelper.h"
#include "core/ScriptThread.h"
#include "net/NetBindings.h"
#include "platform/clr/Thread.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InertTypes.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Delegate.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Stop.h"

namespace gs {

class ScriptThreadHandle;
void RegisterScriptEngineBindings();   // ScriptEngineBindings.cpp
void BindScriptThreadHandle();         // ScriptThread.cpp

namespace {

using V = const Value&;
using DSB = DynScirptBehaviour;

const HostType* gEven[DSB::kEvenCount] = {};

void DefineEvens() {
    const CoreTypeSet& c = CoreTypes();
    const HostType* dynObject = HostType::Find(String("DynObject"));
    const HostType* params[DSB::kEvenCount] = {
        nullptr,
        c.Int32,
        c.Single,
        c.Boolean,
        c.String,
        ListType(c.Int32),
        ListType(c.String),
        DictionaryType(c.Int32, c.Int32),
        DictionaryType(c.String, c.String),
        dynObject ? dynObject : c.Object,
    };
    const char* names[DSB::kEvenCount] = {
        "DynScirptBehaviour+OnEvenVoid",      "DynScirptBehaviour+OnEvenInt",        "DynScirptBehaviour+OnEvenFloat",
        "DynScirptBehaviour+OnEvenBool",      "DynScirptBehaviour+OnEvenString",     "DynScirptBehaviour+OnEvenIntList",
        "DynScirptBehaviour+OnEvenStringList", "DynScirptBehaviour+OnEvenIntMap",    "DynScirptBehaviour+OnEvenStringMap",
        "DynScirptBehaviour+OnEvenDynObject",
    };
    for (int i = 0; i < DSB::kEvenCount; ++i) {
        std::vector<const HostType*> p;
        if (params[i]) p.push_back(params[i]);
        gEven[i] = DefineDelegateType(names[i], c.Void, std::move(p));
    }
}

// CallFunction-style overloads with 0 ... N object arguments after the name.
template <class Binder, class F>
void Arities(Binder& b, const char* name, int maxArgs, F call) {
    if (maxArgs >= 0) b.method(name, [call](DSB& d, const String& n) { call(d, n, {}); });
    if (maxArgs >= 1) b.method(name, [call](DSB& d, const String& n, V a) { call(d, n, {a}); });
    if (maxArgs >= 2) b.method(name, [call](DSB& d, const String& n, V a, V b2) { call(d, n, {a, b2}); });
    if (maxArgs >= 3) b.method(name, [call](DSB& d, const String& n, V a, V b2, V c) { call(d, n, {a, b2, c}); });
    if (maxArgs >= 4)
        b.method(name, [call](DSB& d, const String& n, V a, V b2, V c, V e) { call(d, n, {a, b2, c, e}); });
    if (maxArgs >= 5)
        b.method(name, [call](DSB& d, const String& n, V a, V b2, V c, V e, V f) { call(d, n, {a, b2, c, e, f}); });
    if (maxArgs >= 6)
        b.method(name, [call](DSB& d, const String& n, V a, V b2, V c, V e, V f, V g) {
            call(d, n, {a, b2, c, e, f, g});
        });
    if (maxArgs >= 7)
        b.method(name, [call](DSB& d, const String& n, V a, V b2, V c, V e, V f, V g, V h) {
            call(d, n, {a, b2, c, e, f, g, h});
        });
    if (maxArgs >= 8)
        b.method(name, [call](DSB& d, const String& n, V a, V b2, V c, V e, V f, V g, V h, V i) {
            call(d, n, {a, b2, c, e, f, g, h, i});
        });
    if (maxArgs >= 9)
        b.method(name, [call](DSB& d, const String& n, V a, V b2, V c, V e, V f, V g, V h, V i, V j) {
            call(d, n, {a, b2, c, e, f, g, h, i, j});
        });
    if (maxArgs >= 10)
        b.method(name, [call](DSB& d, const String& n, V a, V b2, V c, V e, V f, V g, V h, V i, V j, V k) {
            call(d, n, {a, b2, c, e, f, g, h, i, j, k});
        });
}

using ArgList = std::initializer_list<Value>;

void BindBehaviour() {
    auto b = bind<DSB>("DynScirptBehaviour");
    b.base<engine::Component>()
        .static_method("GetPanel", [](const String& n) { return DSB::GetPanel(n); })
        .static_method("ShowPanel", [](const String& n) { DSB::ShowPanel(n); })
        .static_method("ShowPanel", [](const String& n, engine::Transform* p) { return DSB::ShowPanel(n, p); })
        .static_method("ShowPanel", [](const String& n, engine::Transform* p, engine::Vector3 pos) {
            return DSB::ShowPanel(n, p, pos);
        })
        .static_method("ClosePanel", [](const String& n, bool del) { DSB::ClosePanel(n, del); })
        .static_method("IsShow", [](const String& n) { return DSB::IsShow(n); })
        .static_method("isExist", [](const String& n) { return DSB::isExist(n); })
        .static_method("isNotExist", [](const String& n) { return DSB::isNotExist(n); })
        .static_method("IsPanelHidden", [](const String& n) { return DSB::IsPanelHidden(n); })
        .static_method("NewInstance", [](const String& n, engine::Transform* p) { return DSB::NewInstance(n, p); })
        .static_method("NewInstance", [](const String& n, engine::Transform* p, engine::Vector3 pos) {
            return DSB::NewInstance(n, p, pos);
        })
        .static_method("NewInstance", [](const String& n, engine::Transform* p, engine::Vector3 pos, engine::Vector3 s) {
            return DSB::NewInstance(n, p, pos, s);
        })
        .static_method("LoadHotUpdatePrefab", [](const String& n) { return DSB::LoadHotUpdatePrefab(n); })
        .static_property("ProcessNetwork", [] { return DSB::ProcessNetwork(); })
        .static_method("ClearProcessNetwork", [] { DSB::ClearProcessNetwork(); })
        .static_method("Init", [] { DSB::Init(); })
        .property("HasProcessNetwork", [](DSB&) { return DSB::HasProcessNetwork(); })
        .property("ColliderEnabled", [](DSB& d) { return d.ColliderEnabled(); },
                  [](DSB& d, bool v) { d.set_ColliderEnabled(v); })
        .field("scriptFileName", &DSB::scriptFileName)
        .field("keepInMemory", &DSB::keepInMemory);
    // A field to scripts; each write goes through the rate's own assignment.
    const_cast<HostType*>(TypeOf<DSB>())
        ->AddField(std::make_unique<FieldInfo>(
            String("scriptUpdateFPS"), TypeOf<DSB>(), false, CoreTypes().Single,
            [](const Value& self) { return Value(static_cast<float>(bind_detail::Self<DSB>(self).scriptUpdateFPS)); },
            [](const Value& self, const Value& v) {
                bind_detail::Self<DSB>(self).scriptUpdateFPS = bind_detail::FromValue<float>(v);
            }));
    b.field("enableOnDrag", &DSB::enableOnDrag)
        .field("sprites", &DSB::sprites)
        .field("labels", &DSB::labels)
        .field("texs", &DSB::texs)
        .field("grids", &DSB::grids)
        .field("gameObjects", &DSB::gameObjects)
        .field("instanceHelper", &DSB::instanceHelper)
        .method("SetObject", [](DSB& d, const String& k, V v) { d.SetObject(k, v); })
        .method("SetInt", [](DSB& d, const String& k, int32_t v) { d.SetInt(k, v); })
        .method("SetString", [](DSB& d, const String& k, const String& v) { d.SetString(k, v); })
        .method("SetFloat", [](DSB& d, const String& k, float v) { d.SetFloat(k, v); })
        .method("SetBool", [](DSB& d, const String& k, bool v) { d.SetBool(k, v); })
        .method("GetObject", [](DSB& d, const String& k, V def) { return d.GetObject(k, def); })
        .method("GetInt", [](DSB& d, const String& k, int32_t def) { return d.GetInt(k, def); })
        .method("GetString", [](DSB& d, const String& k, const String& def) { return d.GetString(k, def); })
        .method("GetFloat", [](DSB& d, const String& k, float def) { return d.GetFloat(k, def); })
        .method("GetBool", [](DSB& d, const String& k, bool def) { return d.GetBool(k, def); })
        .method("ReceiveNetData", [](DSB& d, V t) { d.ReceiveNetData(t); })
        .method("Save", [](DSB& d) { d.Save(); })
        .method("CallWithList", [](DSB& d, V l) { d.CallWithList(l); })
        .method("MemberCallEx", [](DSB& d, const String& t) { d.MemberCallEx(t); })
        .method("OnClickMessage", [](DSB& d, const String& n) { d.OnClickMessage(n); });
    Arities(b, "CallFunction", 10, [](DSB& d, const String& n, ArgList a) {
        d.CallFunction(n, std::span<const Value>(a.begin(), a.size()));
    });
    // CallFunctionDelay(name, v1 ... vn, delay): the delay is the last argument.
    b.method("CallFunctionDelay", [](DSB& d, const String& n, float delay) { d.CallFunctionDelay(n, {}, delay); });
    for (int k = 1; k <= 9; ++k) {
        std::vector<ParameterInfo> ps;
        ps.push_back(ParameterInfo{String("name"), CoreTypes().String});
        for (int i = 0; i < k; ++i) ps.push_back(ParameterInfo{String("v"), CoreTypes().Object});
        ps.push_back(ParameterInfo{String("delay"), CoreTypes().Single});
        const_cast<HostType*>(TypeOf<DSB>())
            ->AddMethod(String("CallFunctionDelay"), false, CoreTypes().Void, std::move(ps),
                        [k](const Value& self, const Value* a) -> Value {
                            std::span<const Value> args(a, static_cast<std::size_t>(k) + 2);
                            auto* d = self.As<DSB>();
                            if (!d) return Value();
                            std::vector<Value> vs(args.begin() + 1, args.end() - 1);
                            const Value& delay = args.back();
                            d->CallFunctionDelay(args[0].IsString() ? args[0].AsString() : String(),
                                                 std::span<const Value>(vs.data(), vs.size()),
                                                 delay.IsNumeric() ? static_cast<float>(delay.AsDouble()) : 0.0f);
                            return Value();
                        });
    }
    engine::ComponentRegistry::Register<DSB>(String("DynScirptBehaviour"));
}

// Environments pass as plain values: their host type is the engine's own, not a bound one.
Value EnvValue(const Ref<VKS_Environment>& e) { return e ? Value(static_cast<const Object*>(e.Get())) : Value(); }
Ref<VKS_Environment> EnvOf(const Value& v) { return Ref<VKS_Environment>(v.As<VKS_Environment>()); }

void BindPool() {
    bind<ForTestScript>("ForTestScript")
        .base<engine::Component>()
        .static_property("gGo", [] { return ForTestScript::gGo; })
        .static_property("projectCompiled", [] { return ForTestScript::projectCompiled.load(); },
                         [](bool v) { ForTestScript::projectCompiled.store(v); })
        .static_property("IsReady", [] { return ForTestScript::IsReady(); })
        .static_method("Init", [] { ForTestScript::Init(); })
        .static_method("GetThreadCount", [] { return ForTestScript::GetThreadCount(); })
        .static_method("ReleaseEnv", [](V e) { ForTestScript::ReleaseEnv(EnvOf(e)); })
        .static_method("SubCountSpecial", [](V e) { ForTestScript::SubCountSpecial(EnvOf(e)); })
        .static_method("GetCountSpecial", [] { return ForTestScript::GetCountSpecial(); })
        .static_method("AddLoadingScript", [](const String& n, V e) { return ForTestScript::AddLoadingScript(n, EnvOf(e)); })
        .static_method("AddLoadedScript", [](const String& n, V e, bool toFree) {
            ForTestScript::AddLoadedScript(n, EnvOf(e), toFree);
        })
        .static_method("Force", [] { ForTestScript::Force(); })
        .static_method("ResetEnvs", [] { ForTestScript::ResetEnvs(); })
        .static_method("RunCode", [](const String& t) { ForTestScript::RunCodeIn0(t); })
        .method("RunCode", [](ForTestScript&, const String& t) { ForTestScript::RunCodeIn0(t); })
        .method("CompileProject", [](ForTestScript&, const String& t) { ForTestScript::CompileProjectIn0(t); });
    // Typed by the environment's own host type, so that scripts index the list and call the
    // environment's members.
    HostType* fts = const_cast<HostType*>(TypeOf<ForTestScript>());
    const HostType* envType = HostType::Find(String("Vusk.VKS_Environment"));
    const HostType* envList = ListType(envType);
    const MethodInfo* getEnvs = fts->AddMethod(String("get_envs"), true, envList, {}, [envType](const Value&, const Value*) {
        auto list = MakeList(envType);
        for (auto& e : ForTestScript::envs()) list->Add(EnvValue(e));
        return Value(list);
    });
    fts->AddProperty(String("envs"), true, envList, getEnvs, nullptr);
    fts->AddMethod(String("GetFreeEnv"), true, envType, {},
                   [](const Value&, const Value*) { return EnvValue(ForTestScript::GetFreeEnv()); });
    ParameterInfo old;
    old.name = String("old");
    old.type = envType;
    fts->AddMethod(String("NewEnv"), true, envType, {old},
                   [](const Value&, const Value* a) { return EnvValue(ForTestScript::NewEnv(EnvOf(a[0]))); });
    engine::ComponentRegistry::Register<ForTestScript>(String("ForTestScript"));
}

void BindHelperWorkerThreads() {
    bind<ScriptInstanceHelper>("ScriptInstanceHelper")
        .property("dsb", [](ScriptInstanceHelper& h) { return h.dsb(); },
                  [](ScriptInstanceHelper& h, DSB* v) { h.set_dsb(v); })
        .property("gameObject", [](ScriptInstanceHelper& h) { return h.gameObject(); },
                  [](ScriptInstanceHelper& h, engine::GameObject* v) { h.set_gameObject(v); })
        .method("CallFunction", [](ScriptInstanceHelper& h, const String& n) { h.CallFunction(n); })
        .method("Save", [](ScriptInstanceHelper& h) { h.Save(); });

    bind<AsyncTheadOperation>("AsyncTheadOperation")
        .ctor<>()
        .field("dsb", &AsyncTheadOperation::dsb)
        .field("strFuncName", &AsyncTheadOperation::strFuncName)
        .field("param", &AsyncTheadOperation::param)
        .method("run", [](AsyncTheadOperation& o) { o.run(); });

    auto w = bind<BgTheadManager>("BgTheadManager");
    w.static_property("running", [] { return BgTheadManager::running.load(); },
                      [](bool v) { BgTheadManager::running.store(v); });
    for (int k = 0; k <= 9; ++k) {
        std::vector<ParameterInfo> ps;
        ps.push_back(ParameterInfo{String("dsb"), TypeOf<DSB>()});
        ps.push_back(ParameterInfo{String("strFuncName"), CoreTypes().String});
        for (int i = 0; i < k; ++i) ps.push_back(ParameterInfo{String("v"), CoreTypes().Object});
        const_cast<HostType*>(TypeOf<BgTheadManager>())
            ->AddMethod(String("AddOperation"), true, CoreTypes().Void, std::move(ps),
                        [k](const Value&, const Value* a) -> Value {
                            std::span<const Value> args(a, static_cast<std::size_t>(k) + 2);
                            BgTheadManager::AddOperation(args[0].As<DSB>(),
                                                         args[1].IsString() ? args[1].AsString() : String(),
                                                         args.subspan(2));
                            return Value();
                        });
    }

    bind<ScriptThread>("ScriptThread")
        .ctor<>()
        .field("iCount", &ScriptThread::iCount)
        .field("iValue", &ScriptThread::iValue)
        .field("doValue", &ScriptThread::doValue)
        .field("fValue", &ScriptThread::fValue)
        .field("bValue", &ScriptThread::bValue)
        .field("strValue", &ScriptThread::strValue)
        .field("iListValues", &ScriptThread::iListValues)
        .field("strListValues", &ScriptThread::strListValues)
        .field("iMapValues", &ScriptThread::iMapValues)
        .field("strMapValues", &ScriptThread::strMapValues)
        .property("isDone", [](ScriptThread& t) { return t.isDone(); })
        .static_method("NewThread", [](ScriptThread* t) { return ScriptThread::NewThread(t); })
        .static_method("Clear", [] { ScriptThread::Clear(); })
        .method("run", [](ScriptThread& t) { t.run(); });
    // The callbacks as events: add_X / remove_X with the delegate type of their row.
    HostType* st = const_cast<HostType*>(TypeOf<ScriptThread>());
    for (int i = 0; i < ScriptThread::kCallbacks; ++i)
        for (int e = 0; e < 2; ++e) {
            String name(ScriptThread::CallbackName(i, e == 1));
            const HostType* dt = gEven[i];
            auto* add = st->AddMethod(String("add_") + name, false, CoreTypes().Void, {ParameterInfo{String("value"), dt}},
                                      [name](const Value& self, const Value* a) -> Value {
                                          if (auto* t = self.As<ScriptThread>()) t->Subscribe(name, a[0]);
                                          return Value();
                                      });
            auto* rem = st->AddMethod(String("remove_") + name, false, CoreTypes().Void,
                                      {ParameterInfo{String("value"), dt}},
                                      [name](const Value& self, const Value* a) -> Value {
                                          if (auto* t = self.As<ScriptThread>()) t->Unsubscribe(name, a[0]);
                                          return Value();
                                      });
            st->AddEvent(name, false, dt, add, rem);
        }

    bind<MyThreadParam>("MyThreadParam")
        .ctor<>()
        .property("running", [](MyThreadParam& p) { return p.running(); }, [](MyThreadParam& p, bool v) { p.set_running(v); })
        .property("iValue", [](MyThreadParam& p) { return p.iValue(); }, [](MyThreadParam& p, int32_t v) { p.set_iValue(v); })
        .property("bValue", [](MyThreadParam& p) { return p.bValue(); }, [](MyThreadParam& p, bool v) { p.set_bValue(v); })
        .property("fValue", [](MyThreadParam& p) { return p.fValue(); }, [](MyThreadParam& p, float v) { p.set_fValue(v); })
        .property("strValue", [](MyThreadParam& p) { return p.strValue(); },
                  [](MyThreadParam& p, const String& v) { p.set_strValue(v); })
        .property("doValue", [](MyThreadParam& p) { return p.doValue(); }, [](MyThreadParam& p, V v) { p.set_doValue(v); })
        .field("retryNextMs", &MyThreadParam::retryNextMs)
        .field("retryCount", &MyThreadParam::retryCount);

    bind<Logger>("Logger")
        .static_method("LogInfo", [](const String& m) { Logger::LogInfo(m); })
        .static_method("LogWarning", [](const String& m) { Logger::LogWarning(m); })
        .static_method("LogError", [](const String& m) { Logger::LogError(m); });
}

// The network classes with their members (the network folder binds them).
void BindNetworkNames() { RegisterNetBindings(); }

}  // namespace

const HostType* DynScirptBehaviour::EvenType(Even kind) {
    RegisterScriptHostBindings();
    const int i = static_cast<int>(kind);
    return i >= 0 && i < kEvenCount ? gEven[i] : nullptr;
}

void RegisterScriptHostBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterEngineBindings();
        engine::RegisterInertEngineTypes();
        RegisterScriptEngineBindings();
        DefineEvens();
        BindBehaviour();
        BindPool();
        BindHelperWorkerThreads();
        BindNetworkNames();
        BindScriptThreadHandle();
        // Thread.Sleep of a script thread or the worker ends early, by abort, when stopped.
        Thread::SetSleepHook([](int32_t ms) {
            if (ms >= 0) {
                VKS_Sleep(std::chrono::milliseconds(ms));
                return;
            }
            if (!VKS_CurrentStop()) {
                Thread::PlainSleep(ms);
                return;
            }
            for (;;) VKS_Sleep(std::chrono::hours(1));
        });
    });
}

}  // namespace gs
