#pragma once
// The script behaviour component. Here only the network receiver the command replies reach;
// the script binding arrives with the script host.
#include "platform/reflect/Value.h"

namespace gs {

class DynScirptBehaviour {
public:
    // The network receiver; created on first use.
    static DynScirptBehaviour* ProcessNetwork();
    static bool HasProcessNetwork();
    // Calls the script function "ReceiveNetData" with the reply table (a Hashtable).
    // Main thread only, like every table of the platform.
    void ReceiveNetData(const Value& table);
};

}  // namespace gs
