#include "core/ScriptInstanceHelper.h"

#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "core/Logger.h"
#include "platform/clr/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "script/IVKS_Type.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKS_Type_Class.h"
#include "script/VKType.h"

namespace gs {

namespace {
std::atomic<int64_t> gLockTimeoutMs{2000};
thread_local String tLastFailureStack;

VKS_Symbol Sym(const char* s) { return VKS_Symbol::Intern(String(s)); }

const HostType* ObjectType() { return CoreTypes().Object; }
}  // namespace

// A token per thread: the address of a thread-local byte, never 0.
thread_local char tThreadToken;
uintptr_t ThisThread() noexcept { return reinterpret_cast<uintptr_t>(&tThreadToken); }

// Takes the helper's lock: at once on the thread that holds it or when it is free (one
// atomic exchange, no clock); else within the timeout, asleep on the helper's condition.
class ScriptInstanceHelper::CallLock {
public:
    CallLock(ScriptInstanceHelper& h, const String& name) : h_(h) {
        const uintptr_t me = ThisThread();
        // Only this thread ever stores its own token: seeing it means holding the lock.
        if (h_.owner_.load(std::memory_order_relaxed) == me) {
            ++h_.depth_;
            return;
        }
        uintptr_t free = 0;
        if (!h_.owner_.compare_exchange_strong(free, me, std::memory_order_acquire, std::memory_order_relaxed))
            Wait(me, name);
        h_.depth_ = 1;
    }
    ~CallLock() {
        if (--h_.depth_ > 0) return;
        // Paired with the waiter's count-then-take: either the waiter takes the free lock
        // itself, or the count is seen here and the waiter is woken.
        h_.owner_.store(0, std::memory_order_seq_cst);
        if (h_.waiters_.load(std::memory_order_seq_cst) > 0) {
            { std::lock_guard<std::mutex> g(h_.mu_); }
            h_.freed_.notify_one();
        }
    }
    CallLock(const CallLock&) = delete;
    CallLock& operator=(const CallLock&) = delete;

private:
    void Wait(uintptr_t me, const String& name) {
        std::unique_lock<std::mutex> g(h_.mu_);
        h_.waiters_.fetch_add(1, std::memory_order_seq_cst);
        const bool got = h_.freed_.wait_for(g, std::chrono::milliseconds(gLockTimeoutMs.load()), [&] {
            uintptr_t free = 0;
            return h_.owner_.compare_exchange_strong(free, me, std::memory_order_seq_cst);
        });
        h_.waiters_.fetch_sub(1, std::memory_order_seq_cst);
        if (got) return;
        g.unlock();
        String msg = String("ScriptInstanceHelper: ") + name + String(" waited too long for a call on another thread");
        Logger::LogError(msg);
        throw InvalidOperationException(msg);
    }

    ScriptInstanceHelper& h_;
};

void ScriptInstanceHelper::SetLockTimeout(std::chrono::milliseconds timeout) { gLockTimeoutMs.store(timeout.count()); }

const String& ScriptInstanceHelper::LastFailureStack() { return tLastFailureStack; }
void ScriptInstanceHelper::ClearLastFailureStack() { tLastFailureStack = String(); }

ScriptInstanceHelper::ScriptInstanceHelper(const String& scriptTypeName, DynScirptBehaviour* owner) {
    Ref<VKS_Content> ctx;
    IVKS_Type* t = ForTestScript::GetScriptType(scriptTypeName, ctx);
    if (!t || !ctx) {
        if (DynScirptBehaviour::HasProcessNetwork()) Logger::LogError(String("null Type:") + scriptTypeName);
        return;
    }
    IVKS_TypeFunction* fn = t->function();
    if (!fn) return;
    content = ctx;
    struct ListSlot {
        const char* name;
        Ref<ListObject> list;
    };
    const ListSlot lists[] = {
        {"sprites", owner ? owner->sprites : Ref<ListObject>()},
        {"labels", owner ? owner->labels : Ref<ListObject>()},
        {"texs", owner ? owner->texs : Ref<ListObject>()},
        {"grids", owner ? owner->grids : Ref<ListObject>()},
        {"gameObjects", owner ? owner->gameObjects : Ref<ListObject>()},
    };
    for (const ListSlot& l : lists)
        if (l.list) content->DefineAndSet(Sym(l.name), VKType::From(l.list->GetType()), Value(l.list));
    VKS_CellRef made;
    {
        CallLock lock(*this, scriptTypeName);
        made = fn->New(*content, nullptr);
    }
    if (!made) return;
    Value instValue = made->value;
    auto* inst = instValue.As<SInstance>();
    content->CallType = inst ? inst->type : Ref<SType>();
    content->CallThis = Ref<SInstance>(inst);
    auto write = [&](const char* name, const Value& v) {
        VKS_CellRef* cell = inst ? inst->FindMember(Sym(name)) : nullptr;
        if (!cell || !*cell) throw KeyNotFoundException(String("The given key was not present in the dictionary: ") + String(name));
        (*cell)->value = v;
    };
    for (const ListSlot& l : lists)
        if (l.list) write(l.name, Value(l.list));
    write("gameObject", owner ? Value(static_cast<const Object*>(owner->gameObject())) : Value());
    write("dsb", Value(static_cast<const Object*>(owner)));
    // Only a complete binding gets a class: a half-made instance answers nothing.
    typeRef_ = Ref<IVKS_Type>(t);
    type_ = t;
    if (auto* cls = dynamic_cast<VKS_Type_Class*>(t)) stype_ = cls->stype();
    inst_ = instValue;
}

ScriptInstanceHelper::~ScriptInstanceHelper() = default;

bool ScriptInstanceHelper::HasFunction(const String& funName) const { return HasFunction(VKS_Symbol::Intern(funName)); }

bool ScriptInstanceHelper::HasFunction(VKS_Symbol sym) const {
    if (!type_) return false;
    if (stype_) return Method(sym) != nullptr;
    IVKS_TypeFunction* fn = type_->function();
    return fn && fn->hasMemberCall(sym);
}

const SType::Function* ScriptInstanceHelper::Method(VKS_Symbol sym) const {
    // A static method of that name is no member function.
    const SType::Function* f = stype_->FindFunction(sym);
    return f && !f->bStatic ? f : nullptr;
}

VKS_CellRef ScriptInstanceHelper::Invoke(VKS_Symbol name, const VKS_CellList* cells, bool test) {
    if (!type_ || !content) return {};
    if (stype_) {
        const SType::Function* rec = Method(name);
        if (!rec) {
            if (test) return {};
            // Not a method: the class's own call decides (a field holding a delegate, or
            // the engine's error).
            return Guarded(name, [&](VKS_Content& c, const Value& self) {
                return stype_->MemberCall(c, self, name, cells);
            });
        }
        return Guarded(name, [&](VKS_Content& c, const Value& self) {
            return stype_->Invoke(c, *rec, false, self.As<SInstance>(), name, cells, false);
        });
    }
    if (test && !HasFunction(name)) return {};
    IVKS_TypeFunction* fn = type_->function();
    if (!fn) return {};
    return Guarded(name, [&](VKS_Content& c, const Value& self) { return fn->MemberCall(c, self, name, cells); });
}

template <class F>
VKS_CellRef ScriptInstanceHelper::Guarded(VKS_Symbol name, F&& call) {
    // The call keeps the helper, and with it its context and instance, alive: the script may
    // drop the component's last reference to it ("dsb.instanceHelper = null").
    Ref<ScriptInstanceHelper> hold(this);
    CallLock lock(*this, name.Text());
    VKS_Content& c = *content;
    const VKS_ContentMark mark = c.Record();
    try {
        return call(c, inst_);
    } catch (...) {
        tLastFailureStack = c.DumpStack(nullptr);
        c.Restore(mark);
        throw;
    }
}

VKS_CellRef ScriptInstanceHelper::Run(const SType::Function& rec, VKS_Symbol name, VKS_CellRef* cells, std::size_t n) {
    // The cells are this call's own: a parameter may take its cell rather than a copy.
    return Guarded(name, [&](VKS_Content& c, const Value& self) {
        return stype_->InvokeOwn(c, rec, false, self.As<SInstance>(), name, cells, n);
    });
}

void ScriptInstanceHelper::EventCall(VKS_Symbol name, const Value* arg, const HostType* argType) {
    if (!type_ || !content) return;
    if (stype_) {
        const SType::Function* rec = Method(name);
        if (!rec) return;
        if (!arg) {
            Run(*rec, name, nullptr, 0);
            return;
        }
        VKS_CellRef cell = VKS_ContentValue::New(VKType::From(argType), *arg);
        Run(*rec, name, &cell, 1);
        return;
    }
    if (!HasFunction(name)) return;
    if (!arg) {
        Invoke(name, nullptr, false);
        return;
    }
    VKS_CellList cells{VKS_ContentValue::New(VKType::From(argType), *arg)};
    Invoke(name, &cells, false);
}

namespace {
// The event names, interned once.
#define GS_EVENT_SYM(Name)                                   \
    VKS_Symbol Sym##Name() {                                 \
        static const VKS_Symbol s = Sym(#Name);              \
        return s;                                            \
    }
GS_EVENT_SYM(OnScriptAwake)
GS_EVENT_SYM(OnScriptStart)
GS_EVENT_SYM(OnScriptEnable)
GS_EVENT_SYM(OnScriptDisable)
GS_EVENT_SYM(OnScriptDestroy)
GS_EVENT_SYM(OnScriptClick)
GS_EVENT_SYM(OnScriptPress)
GS_EVENT_SYM(OnScriptDrag)
GS_EVENT_SYM(Update)
GS_EVENT_SYM(ReceiveNetData)
#undef GS_EVENT_SYM
}  // namespace

void ScriptInstanceHelper::OnScriptAwake() { EventCall(SymOnScriptAwake(), nullptr, nullptr); }
void ScriptInstanceHelper::OnScriptStart() { EventCall(SymOnScriptStart(), nullptr, nullptr); }
void ScriptInstanceHelper::OnScriptEnable() { EventCall(SymOnScriptEnable(), nullptr, nullptr); }
void ScriptInstanceHelper::OnScriptDisable() { EventCall(SymOnScriptDisable(), nullptr, nullptr); }
void ScriptInstanceHelper::OnScriptDestroy() { EventCall(SymOnScriptDestroy(), nullptr, nullptr); }
void ScriptInstanceHelper::OnScriptClick() { EventCall(SymOnScriptClick(), nullptr, nullptr); }
void ScriptInstanceHelper::OnScriptPress(bool isPressed) {
    Value v(isPressed);
    EventCall(SymOnScriptPress(), &v, CoreTypes().Boolean);
}
void ScriptInstanceHelper::OnScriptDrag(engine::Vector2 delta) {
    Value v = bind_detail::ToValue(delta);
    EventCall(SymOnScriptDrag(), &v, TypeOf<engine::Vector2>());
}
void ScriptInstanceHelper::OnScriptClickMessage(const String& strFuncName) {
    if (!type_) return;
    EventCall(VKS_Symbol::Intern(strFuncName), nullptr, nullptr);
}
void ScriptInstanceHelper::Update(float deltaTime) {
    // Every frame: where the class keeps "Update" is remembered while its table is unchanged.
    if (stype_ && content) {
        const VKS_Symbol name = SymUpdate();
        const SType::Function* rec = updateSite_.Resolve(stype_->functions, name);
        if (!rec || rec->bStatic) return;
        static VKType* const single = VKType::From(CoreTypes().Single);
        VKS_CellRef cell = VKS_ContentValue::New(single, Value(deltaTime));
        Run(*rec, name, &cell, 1);
        return;
    }
    Value v(deltaTime);
    EventCall(SymUpdate(), &v, CoreTypes().Single);
}
void ScriptInstanceHelper::ReceiveNetData(const Value& ht) {
    if (!type_) return;
    VKS_CellList cells{VKS_ContentValue::New(VKType::From(HashtableType()), ht)};
    Invoke(SymReceiveNetData(), &cells, false);
}

void ScriptInstanceHelper::CallFunction(const String& funName, std::span<const Value> args) {
    if (!type_ || !content) return;
    VKS_Symbol sym = VKS_Symbol::Intern(funName);
    if (args.empty()) {
        EventCall(sym, nullptr, nullptr);
        return;
    }
    VKType* obj = VKType::From(ObjectType());
    if (stype_) {
        const SType::Function* rec = Method(sym);
        if (!rec) return;
        // Up to ten on the stack (the host's calls), more in a vector of their own.
        VKS_CellRef few[10];
        std::vector<VKS_CellRef> many;
        VKS_CellRef* cells = few;
        if (args.size() > std::size(few)) {
            many.resize(args.size());
            cells = many.data();
        }
        for (std::size_t i = 0; i < args.size(); ++i) cells[i] = VKS_ContentValue::New(obj, args[i]);
        Run(*rec, sym, cells, args.size());
        return;
    }
    if (!HasFunction(sym)) return;
    VKS_CellList cells;
    cells.reserve(args.size());
    for (const Value& v : args) cells.push_back(VKS_ContentValue::New(obj, v));
    Invoke(sym, &cells, false);
}

VKS_CellRef ScriptInstanceHelper::CallFunction(const String& funName, const VKS_CellList& args) {
    return Invoke(VKS_Symbol::Intern(funName), &args, true);
}

DynScirptBehaviour* ScriptInstanceHelper::dsb() const {
    auto* inst = inst_.As<SInstance>();
    VKS_CellRef* cell = inst ? inst->FindMember(Sym("dsb")) : nullptr;
    return cell && *cell ? (*cell)->value.As<DynScirptBehaviour>() : nullptr;
}

void ScriptInstanceHelper::set_dsb(DynScirptBehaviour* v) {
    auto* inst = inst_.As<SInstance>();
    if (VKS_CellRef* cell = inst ? inst->FindMember(Sym("dsb")) : nullptr; cell && *cell)
        (*cell)->value = Value(static_cast<const Object*>(v));
}

engine::GameObject* ScriptInstanceHelper::gameObject() const {
    auto* inst = inst_.As<SInstance>();
    VKS_CellRef* cell = inst ? inst->FindMember(Sym("gameObject")) : nullptr;
    if (!cell || !*cell) return nullptr;
    Object* o = (*cell)->value.AsObject();
    return o && typeid(*o) == typeid(engine::GameObject) ? static_cast<engine::GameObject*>(o) : nullptr;
}

void ScriptInstanceHelper::set_gameObject(engine::GameObject* v) {
    auto* inst = inst_.As<SInstance>();
    if (VKS_CellRef* cell = inst ? inst->FindMember(Sym("gameObject")) : nullptr; cell && *cell)
        (*cell)->value = Value(static_cast<const Object*>(v));
}

void ScriptInstanceHelper::Traverse(RefVisitor& v) const {
    v.Visit(typeRef_.Get());
    v.Visit(inst_);
    v.Visit(content.Get());
    v.Visit(sprites_.Get());
    v.Visit(labels_.Get());
    v.Visit(texs_.Get());
    v.Visit(grids_.Get());
    v.Visit(gameObjects_.Get());
}

void ScriptInstanceHelper::ClearRefs() {
    typeRef_ = {};
    type_ = nullptr;
    stype_ = nullptr;
    inst_ = Value();
    content = {};
    sprites_ = labels_ = texs_ = grids_ = gameObjects_ = {};
}

}  // namespace gs
