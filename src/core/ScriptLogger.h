#pragma once
// The log sink each script environment gets: ordinary engine messages are dropped, warnings
// and errors go unchanged to the engine log (no time appended, unlike Logger).
#include "script/IVKS_Environment.h"

namespace gs {

class ScriptLogger final : public IVKS_Logger {
public:
    void Log(const String& str) override;
    void Log_Warn(const String& str) override;
    void Log_Error(const String& str) override;
};

}  // namespace gs
