#include "core/Logger.h"

#include "platform/clr/DateTime.h"
#include "platform/clr/Log.h"

namespace gs {
namespace {

// msg + " at " + the local time of day in the long time format.
String Stamped(const String& msg) {
    return msg + String(" at ") + DateTime::Now().ToString(u"HH:mm:ss");
}

}  // namespace

void Logger::LogInfo(const String& msg) { log::Write(log::Level::Info, msg); }
void Logger::LogWarning(const String& msg) { log::Write(log::Level::Warning, Stamped(msg)); }
void Logger::LogError(const String& msg) { log::Write(log::Level::Error, Stamped(msg)); }

}  // namespace gs
