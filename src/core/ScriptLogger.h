#pragma once
// The logger every pool environment reports through: trace text is dropped, warnings and
// errors go unchanged to the engine log.
#include "script/IVKS_Environment.h"

namespace gs {

class ScriptLogger final : public IVKS_Logger {
public:
    void Log(const String& text) override;
    void Log_Warn(const String& text) override;
    void Log_Error(const String& text) override;
};

}  // namespace gs
