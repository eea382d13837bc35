#include "platform/clr/Exceptions.h"
#include "script/RegHelper_Type.h"

namespace gs {
namespace {

// Stands for the delegate adapter family until the delegate bridge is in: it carries the
// delegate type's keyword, identity and member table like any adapter.
class PendingDeleAdapter final : public RegHelper_Type {
public:
    PendingDeleAdapter(const HostType* t, const std::optional<String>& k, VKS_DeleShapeInfo shape)
        : RegHelper_Type(t, k, DeleTag{}), shape_(std::move(shape)) {}

private:
    VKS_DeleShapeInfo shape_;
};

}  // namespace

Ref<RegHelper_Type> MakeDelegateAdapter(const VKS_DeleShapeInfo& shape, const HostType* type,
                                        const std::optional<String>& keyword) {
    return Ref<RegHelper_Type>(new PendingDeleAdapter(type, keyword, shape));
}

}  // namespace gs
