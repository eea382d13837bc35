#include "core/ScriptLogger.h"

#include "platform/clr/Log.h"

namespace gs {

void ScriptLogger::Log(const String&) {}
void ScriptLogger::Log_Warn(const String& text) { log::Warning(text); }
void ScriptLogger::Log_Error(const String& text) { log::Error(text); }

}  // namespace gs
