/*
 * Checks the reflected System.Threading.Thread type by calling its static members by name, as a
 * script would. Find registers the standard types and looks one up, Static picks the overload from
 * the runtime types of the arguments and invokes it, and the installed hook reports the requested
 * sleep through gSlept.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Thread.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/ReflectionErrors.h"

using namespace gs;

namespace {
const HostType* Find(const char* n) {
    RegisterStandardTypes();
    return HostType::Find(String(n));
}
Value Static(const char* type, const char* name, std::vector<Value> args) {
    std::vector<const HostType*> types;
    for (auto& a : args) types.push_back(a.Type());
    const MethodInfo* m = Find(type)->GetMethod(String(name), std::span<const HostType* const>(types));
    if (!m) throw MissingMethodException(String(name));
    return m->Invoke(Value(), args);
}
// The start value differs from both expected readings, 250 and -1, so neither check can pass
// unless the hook really ran.
std::atomic<int32_t> gSlept{-100};
void RecordSleep(int32_t ms) { gSlept = ms; }
}  // namespace

TEST(SystemTypes, ThreadSleepGoesThroughTheHook) {
    Thread::SetSleepHook(&RecordSleep);
    Static("System.Threading.Thread", "Sleep", {Value(int32_t(250))});
    EXPECT_EQ(gSlept.load(), 250);
    Static("System.Threading.Thread", "Sleep", {Value(int32_t(-1))});   // Infinite reaches the hook too
    EXPECT_EQ(gSlept.load(), -1);
    try {
        Static("System.Threading.Thread", "Sleep", {Value(int32_t(-2))});
        FAIL();
    } catch (const TargetInvocationException& e) {
        EXPECT_STREQ(e.InnerException()->ClassName(), "System.ArgumentOutOfRangeException");
    }
    // Passing null puts PlainSleep back, so the zero-length sleep below no longer writes to
    // gSlept.
    Thread::SetSleepHook(nullptr);
    EXPECT_EQ(Thread::GetSleepHook(), &Thread::PlainSleep);
    Static("System.Threading.Thread", "Sleep", {Value(int32_t(0))});
    Value cur = Find("System.Threading.Thread")->GetProperty(String("CurrentThread"))->GetValue(Value());
    EXPECT_GT(cur.Type()->GetProperty(String("ManagedThreadId"))->GetValue(cur).AsInt32(), 0);
}
