#pragma once
// The script behaviour component: binds a script class to a scene object and forwards its
// events; its statics are the registry of open script panels and the network receiver.
#include <map>
#include <span>

#include "platform/clr/String.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/reflect/Value.h"

namespace gs {

class ListObject;

class DynScirptBehaviour : public engine::Component {
public:
    GS_HOST_OBJECT(DynScirptBehaviour)
    const char* KindName() const noexcept override { return "DynScirptBehaviour"; }

    String scriptFileName;
    bool keepInMemory = false;

    // The registry of open script panels by name.
    static std::map<String, gs::WeakRef<DynScirptBehaviour>>& allHotUpdatePanels();
    static DynScirptBehaviour* GetPanel(const String& name);
    static DynScirptBehaviour* ShowPanel(const String& name, engine::Transform* parent);
    // Destroys the registered panels, empties the registry and the network-record registry.
    static void Init();

    // The network receiver; created on first use.
    static DynScirptBehaviour* ProcessNetwork();
    static bool HasProcessNetwork();

    // Calls the script function with 0 … 10 arguments; skipped when the class has none of that name.
    void CallFunction(const String& funName, std::span<const Value> args = {});
    // Element 0 is the function name, the rest its arguments.
    void CallWithList(ListObject* list);
    // Calls the script function "ReceiveNetData" with the reply table (a Hashtable).
    // Main thread only, like every table of the platform.
    void ReceiveNetData(const Value& table);
};

}  // namespace gs
