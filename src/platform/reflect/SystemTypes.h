#pragma once
// Host objects behind the standard-library types bound in SystemTypes.cpp.
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"

namespace gs {

// System.Threading.Thread as scripts see it: the calling thread (CurrentThread) and the
// statics. Scripts start threads through the script host, not through this type.
class ThreadObject final : public Object {
public:
    GS_HOST_OBJECT(ThreadObject)
    static Ref<ThreadObject> Current();
    int32_t id = 0;
    String name;
    bool nameSet = false;
    bool background = false;
};

}  // namespace gs
