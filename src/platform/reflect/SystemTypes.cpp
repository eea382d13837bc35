// Host types of the standard library beyond the core ones: Thread, DateTime, TimeSpan,
// DayOfWeek, Buffer, FileStream with FileMode/FileAccess.
#include <mutex>
#include <unordered_map>

#include "platform/clr/DateTime.h"
#include "platform/clr/Thread.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/SystemTypes.h"

namespace gs {

namespace {

void RegisterThread() {
    bind<ThreadObject>("System.Threading.Thread")
        .static_method("Sleep", [](int32_t ms) { Thread::Sleep(ms); })
        .static_method("Sleep", [](TimeSpan t) {
            int64_t ms = t.Ticks() / TimeSpan::TicksPerMillisecond;
            if (ms < -1 || ms > INT32_MAX)
                throw ArgumentOutOfRangeException(String("timeout"), String("Number must be either non-negative and less than or equal to Int32.MaxValue or -1."));
            Thread::Sleep(static_cast<int32_t>(ms));
        })
        .static_method("SpinWait", [](int32_t) {})
        .static_property("CurrentThread", [] { return ThreadObject::Current(); })
        .property("ManagedThreadId", [](ThreadObject& t) { return t.id; })
        .property("Name", [](ThreadObject& t) { return t.nameSet ? Value(t.name) : Value(); }, [](ThreadObject& t, const String& n) {
            if (t.nameSet) throw InvalidOperationException(String("This property has already been set and cannot be modified."));
            t.name = n;
            t.nameSet = true;
        })
        .property("IsBackground", [](ThreadObject& t) { return t.background; },
                  [](ThreadObject& t, bool b) { t.background = b; })
        .property("IsAlive", [](ThreadObject&) { return true; })
        .property("IsThreadPoolThread", [](ThreadObject&) { return false; });
}

using TO = TypeObject*;
const HostType* H(TO t) { return t ? t->Type() : nullptr; }

void RegisterType() {
    bind<TypeObject>("System.Type")
        .property("Name", [](TO t) { return t->Type()->Name(); })
        .property("FullName", [](TO t) { return t->Type()->FullName(); })
        .property("Namespace", [](TO t) { return t->Type()->Namespace(); })
        .property("BaseType", [](TO t) { return TypeObject::Of(t->Type()->BaseType()); })
        .property("IsValueType", [](TO t) { return t->Type()->IsValueType(); })
        .property("IsEnum", [](TO t) { return t->Type()->IsEnum(); })
        .property("IsArray", [](TO t) { return t->Type()->IsArray(); })
        .property("IsClass", [](TO t) { return !t->Type()->IsValueType() && !t->Type()->IsInterface(); })
        .property("IsInterface", [](TO t) { return t->Type()->IsInterface(); })
        .property("IsPrimitive", [](TO t) { return t->Type()->IsPrimitive(); })
        .property("IsGenericType", [](TO t) { return t->Type()->IsGenericType(); })
        .property("IsAbstract", [](TO t) { return t->Type()->Has(TypeFlags::Abstract); })
        .property("IsSealed", [](TO t) { return t->Type()->Has(TypeFlags::Sealed); })
        .method("GetElementType", [](TO t) { return TypeObject::Of(t->Type()->ElementType()); })
        .method("IsSubclassOf", [](TO t, TO o) { return t->Type()->IsSubclassOf(H(o)); })
        .method("IsAssignableFrom", [](TO t, TO o) { return t->Type()->IsAssignableFrom(H(o)); })
        .method("IsInstanceOfType", [](TO t, const Value& v) { return t->Type()->IsInstanceOfType(v); })
        .method("ToString", [](TO t) { return t->Type()->FullName(); })
        .static_method("GetType", [](const StringOrNull& n) {
            return TypeObject::Of(HostType::Find(n.Required("typeName")));
        })
        .op("op_Equality", [](TO a, TO b) { return a == b; })
        .op("op_Inequality", [](TO a, TO b) { return a != b; });
    extend<Value>().method("GetType", [](const Value& self) { return TypeObject::Of(self.Type()); });
}

}  // namespace

Ref<TypeObject> TypeObject::Of(const HostType* t) {
    if (!t) return Ref<TypeObject>();
    static std::mutex lock;
    static auto* all = new std::unordered_map<const HostType*, Ref<TypeObject>>();   // process lifetime
    std::lock_guard<std::mutex> g(lock);
    Ref<TypeObject>& slot = (*all)[t];
    if (!slot) slot = Ref<TypeObject>(new TypeObject(t));
    return slot;
}

String TypeObject::ToString() const { return type_->FullName(); }

const HostType* HostTypeOfTypeObject(const Value& v) {
    if (v.IsNull()) return nullptr;
    auto* t = v.As<TypeObject>();
    if (!t) throw ArgumentException(String("Type must be a type provided by the runtime."), String("type"));
    return t->Type();
}

Ref<ThreadObject> ThreadObject::Current() {
    thread_local Ref<ThreadObject> me = [] {
        Ref<ThreadObject> t(new ThreadObject());
        t->id = Thread::CurrentManagedThreadId();
        return t;
    }();
    return me;
}

namespace detail {
void RegisterSystemTypes() {
    RegisterType();
    RegisterThread();
}
}  // namespace detail

}  // namespace gs
