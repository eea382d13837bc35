// Host types of the standard library beyond the core ones: Thread, DateTime, TimeSpan,
// DayOfWeek, Buffer, FileStream with FileMode/FileAccess.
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

}  // namespace

Ref<ThreadObject> ThreadObject::Current() {
    thread_local Ref<ThreadObject> me = [] {
        Ref<ThreadObject> t(new ThreadObject());
        t->id = Thread::CurrentManagedThreadId();
        return t;
    }();
    return me;
}

namespace detail {
void RegisterSystemTypes() { RegisterThread(); }
}  // namespace detail

}  // namespace gs
