#pragma once
// Log lines of the network client, in the Logger's form; local-time helpers for its texts.
#include <cstdint>
#include <string>

#include "platform/clr/String.h"

namespace gs::net {

void LogInfo(const String& message);
void LogWarning(const String& message);
void LogError(const String& message);
// "yyyy-MM-dd HH:mm:ss" of a local-time tick count.
std::string FormatLocalTicks(int64_t localTicks);
int64_t LocalNowTicks();

}  // namespace gs::net
