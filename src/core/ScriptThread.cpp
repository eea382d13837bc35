#include "core/ScriptThread.h"

#include "platform/reflect/Collections.h"

namespace gs {

class ScriptThreadHandle final : public Object {};

ScriptThread::ScriptThread() = default;
ScriptThread::~ScriptThread() = default;
const char* ScriptThread::CallbackName(int, bool) { return ""; }
bool ScriptThread::Subscribe(const String&, const Value&) { return false; }
bool ScriptThread::Unsubscribe(const String&, const Value&) { return false; }
Ref<Object> ScriptThread::NewThread(ScriptThread*) { return {}; }
void ScriptThread::Clear() {}
bool ScriptThread::JoinAll(std::chrono::milliseconds) { return true; }
int ScriptThread::RunningCount() { return 0; }
void ScriptThread::SetPauseUnits(std::chrono::milliseconds, std::chrono::milliseconds) {}
bool ScriptThread::isDone() const { return false; }
void ScriptThread::run() {}
void ScriptThread::Traverse(RefVisitor&) const {}
void ScriptThread::ClearRefs() {}

MyThreadParam::MyThreadParam() = default;
bool MyThreadParam::running() const { return false; }
void MyThreadParam::set_running(bool) {}
int32_t MyThreadParam::iValue() const { return 0; }
void MyThreadParam::set_iValue(int32_t) {}
bool MyThreadParam::bValue() const { return false; }
void MyThreadParam::set_bValue(bool) {}
float MyThreadParam::fValue() const { return 0; }
void MyThreadParam::set_fValue(float) {}
String MyThreadParam::strValue() const { return String(); }
void MyThreadParam::set_strValue(const String&) {}
Value MyThreadParam::doValue() const { return Value(); }
void MyThreadParam::set_doValue(const Value&) {}
void MyThreadParam::Traverse(RefVisitor&) const {}
void MyThreadParam::ClearRefs() {}

}  // namespace gs
