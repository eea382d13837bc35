#include "core/ScriptLogger.h"

#include "platform/clr/Log.h"

namespace gs {

void ScriptLogger::Log(const String&) {}
void ScriptLogger::Log_Warn(const String& str) { log::Write(log::Level::Warning, str); }
void ScriptLogger::Log_Error(const String& str) { log::Write(log::Level::Error, str); }

}  // namespace gs
