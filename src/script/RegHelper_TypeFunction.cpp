#include "script/RegHelper_TypeFunction.h"

#include "platform/clr/Exceptions.h"

namespace gs {
namespace {

// Placeholder table until the reflection member calls are in: every operation refuses.
class PendingTypeFunction final : public IVKS_TypeFunction {
public:
    explicit PendingTypeFunction(const HostType* t) : type_(t) {}
    VKS_CellRef New(VKS_Content&, const VKS_CellList*) override { throw NotImplementedException(); }
    VKS_CellRef StaticCall(VKS_Content&, VKS_Symbol, const VKS_CellList*) override { throw NotImplementedException(); }
    VKS_CellRef StaticCall(VKS_Content&, VKS_Symbol, const VKS_CellList*, MethodCache*) override {
        throw NotImplementedException();
    }
    VKS_CellRef StaticCallCache(VKS_Content&, const VKS_CellList*, MethodCache*) override {
        throw NotImplementedException();
    }
    VKS_CellRef StaticValueGet(VKS_Content&, VKS_Symbol) override { throw NotImplementedException(); }
    bool StaticValueSet(VKS_Content&, VKS_Symbol, const Value&) override { throw NotImplementedException(); }
    bool hasMemberCall(VKS_Symbol) override { throw NotImplementedException(); }
    VKS_CellRef MemberCall(VKS_Content&, const Value&, VKS_Symbol, const VKS_CellList*) override {
        throw NotImplementedException();
    }
    VKS_CellRef MemberCall(VKS_Content&, const Value&, VKS_Symbol, const VKS_CellList*, MethodCache*) override {
        throw NotImplementedException();
    }
    VKS_CellRef MemberValueGet(VKS_Content&, const Value&, VKS_Symbol) override { throw NotImplementedException(); }
    VKS_CellRef MemberCallCache(VKS_Content&, const Value&, const VKS_CellList*, MethodCache*) override {
        throw NotImplementedException();
    }
    bool MemberValueSet(VKS_Content&, const Value&, VKS_Symbol, const Value&) override {
        throw NotImplementedException();
    }
    VKS_CellRef IndexGet(VKS_Content&, const Value&, const Value&) override { throw NotImplementedException(); }
    void IndexSet(VKS_Content&, const Value&, const Value&, const Value&) override { throw NotImplementedException(); }

private:
    const HostType* type_;
};

}  // namespace

std::unique_ptr<IVKS_TypeFunction> MakeRegHelperTypeFunction(const HostType* type) {
    return std::make_unique<PendingTypeFunction>(type);
}

}  // namespace gs
