#pragma once
// The host's one logging entry point, also visible to scripts as "Logger". Information
// entries carry the message unchanged; warnings and errors get " at " and the local time
// of day ("HH:mm:ss", no date). Every call writes one entry to the engine log, from any thread.
#include <cstdint>
#include <string>

#include "platform/clr/String.h"

namespace gs {

class Logger {
public:
    // Declared for scripts; no operation consults it.
    static constexpr int32_t LOG_LEVEL = 3;

    static void LogInfo(const String& msg);
    static void LogWarning(const String& msg);
    static void LogError(const String& msg);

    // UTF-8 conveniences for host code.
    static void LogInfo(const char* msg) { LogInfo(String(msg)); }
    static void LogWarning(const char* msg) { LogWarning(String(msg)); }
    static void LogError(const char* msg) { LogError(String(msg)); }
    static void LogInfo(const std::string& msg) { LogInfo(String::FromUtf8(msg)); }
    static void LogWarning(const std::string& msg) { LogWarning(String::FromUtf8(msg)); }
    static void LogError(const std::string& msg) { LogError(String::FromUtf8(msg)); }
};

}  // namespace gs
