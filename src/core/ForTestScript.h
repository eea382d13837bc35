#pragma once
// The process-wide environment pool, registry of host types and book of loaded script classes.
#include <atomic>

#include "platform/clr/String.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace gs {

class ForTestScript : public engine::Component {
public:
    GS_HOST_OBJECT(ForTestScript)
    const char* KindName() const noexcept override { return "ForTestScript"; }

    // Replaces the pool's component with a new one on a scene object that survives scene loads.
    static void Init();
    // The component's scene object; the boot loader sends "CompileProject" to it.
    static gs::WeakRef<engine::GameObject> gGo;
    // False while CompileProject runs, true after it.
    static std::atomic<bool> projectCompiled;

    void Start() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
};

}  // namespace gs
