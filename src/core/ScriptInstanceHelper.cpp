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

// Takes the helper's lock: at once on the thread that holds it, else within the timeout.
class ScriptInstanceHelper::CallLock {
public:
    explicit CallLock(ScriptInstanceHelper& h, const String& name) : h_(h) {
        const auto me = std::this_thread::get_id();
        std::unique_lock<std::mutex> g(h_.mu_);
        if (h_.depth_ > 0 && h_.owner_ == me) {
            ++h_.depth_;
            return;
        }
        if (!h_.freed_.wait_for(g, std::chrono::milliseconds(gLockTimeoutMs.load()), [&] { return h_.depth_ == 0; })) {
            g.unlock();
            String msg = String("ScriptInstanceHelper: ") + name + String(" waited too long for a call on another thread");
            Logger::LogError(msg);
            throw InvalidOperationException(msg);
        }
        h_.owner_ = me;
        h_.depth_ = 1;
    }
    ~CallLock() {
        {
            std::lock_guard<std::mutex> g(h_.mu_);
            if (--h_.depth_ > 0) return;
            h_.owner_ = std::thread::id();
        }
        h_.freed_.notify_one();
    }

private:
    ScriptInstanceHelper& h_;
};

void ScriptInstanceHelper::SetLockTimeout(std::chrono::milliseconds timeout) { gLockTimeoutMs.store(timeout.count()); }

const String& ScriptInstanceHelper::LastFailureStack() { return tLastFailureStack; }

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
    inst_ = instValue;
}

ScriptInstanceHelper::~ScriptInstanceHelper() = default;

bool ScriptInstanceHelper::HasFunction(const String& funName) const { return HasFunction(VKS_Symbol::Intern(funName)); }

bool ScriptInstanceHelper::HasFunction(VKS_Symbol sym) const {
    if (!type_) return false;
    // A static method of that name is no member function.
    if (auto* cls = dynamic_cast<VKS_Type_Class*>(type_)) {
        const SType::Function* f = cls->stype() ? cls->stype()->FindFunction(sym) : nullptr;
        return f && !f->bStatic;
    }
    IVKS_TypeFunction* fn = type_->function();
    return fn && fn->hasMemberCall(sym);
}

VKS_CellRef ScriptInstanceHelper::Invoke(VKS_Symbol name, const VKS_CellList* cells, bool test) {
    if (!type_ || !content) return {};
    if (test && !HasFunction(name)) return {};
    IVKS_TypeFunction* fn = type_->function();
    if (!fn) return {};
    CallLock lock(*this, name.Text());
    Ref<VKS_Content> keep = content;   // the call keeps its context alive
    Value self = inst_;
    const VKS_ContentMark mark = keep->Record();
    try {
        return fn->MemberCall(*keep, self, name, cells);
    } catch (...) {
        tLastFailureStack = keep->DumpStack(nullptr);
        keep->Restore(mark);
        throw;
    }
}

void ScriptInstanceHelper::EventCall(VKS_Symbol name, const Value* arg, const HostType* argType) {
    if (!type_ || !HasFunction(name)) return;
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
    VKS_Symbol sym = VKS_Symbol::Intern(strFuncName);
    if (!type_ || !HasFunction(sym)) return;
    Invoke(sym, nullptr, false);
}
void ScriptInstanceHelper::Update(float deltaTime) {
    Value v(deltaTime);
    EventCall(SymUpdate(), &v, CoreTypes().Single);
}
void ScriptInstanceHelper::ReceiveNetData(const Value& ht) {
    if (!type_) return;
    VKS_CellList cells{VKS_ContentValue::New(VKType::From(HashtableType()), ht)};
    Invoke(SymReceiveNetData(), &cells, false);
}

void ScriptInstanceHelper::CallFunction(const String& funName, std::span<const Value> args) {
    if (!type_) return;
    VKS_Symbol sym = VKS_Symbol::Intern(funName);
    if (!HasFunction(sym)) return;
    if (args.empty()) {
        Invoke(sym, nullptr, false);
        return;
    }
    VKS_CellList cells;
    cells.reserve(args.size());
    VKType* obj = VKType::From(ObjectType());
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
    inst_ = Value();
    content = {};
    sprites_ = labels_ = texs_ = grids_ = gameObjects_ = {};
}

}  // namespace gs
