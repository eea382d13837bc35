#include "script/SType.h"

#include "platform/clr/Exceptions.h"
#include "script/VKS_Content.h"
#include "script/VKType.h"

namespace gs {

String SType::Function::GetParamSign() const {
    String s;
    if (_returntype && _returntype->type() != CoreIds().Void) s = _returntype->keyword();
    for (const auto& p : _paramtypes) s = s + String(",") + (p ? p->keyword() : String());
    return s;
}

SType::SType(String name, String ns, String file, bool isInterface)
    : filename(std::move(file)), bInterface(isInterface), Namespace(std::move(ns)), Name(std::move(name)) {}

SType::~SType() = default;

const HostType* SType::GetType() const noexcept { return EngineTypes().SType; }

void SType::AddMember(VKS_Symbol name, Member member) {
    auto it = memberIndex_.find(name);
    if (it != memberIndex_.end()) {
        members_[it->second].second = std::move(member);
        return;
    }
    memberIndex_.emplace(name, static_cast<uint32_t>(members_.size()));
    members_.emplace_back(name, std::move(member));
}

const SType::Member* SType::FindMember(VKS_Symbol name) const noexcept {
    auto it = memberIndex_.find(name);
    return it == memberIndex_.end() ? nullptr : &members_[it->second].second;
}

const SType::Function* SType::FindFunction(VKS_Symbol name) const noexcept {
    auto it = functions.find(name);
    return it == functions.end() ? nullptr : &it->second;
}

// The class's run-time operations come with the script-class support; until then a class
// record answers what it knows and refuses the rest.
VKS_CellRef SType::New(VKS_Content&, const VKS_CellList*) { throw NotImplementedException(); }
VKS_CellRef SType::StaticCall(VKS_Content& c, VKS_Symbol f, const VKS_CellList* p) { return StaticCall(c, f, p, nullptr); }
VKS_CellRef SType::StaticCall(VKS_Content&, VKS_Symbol, const VKS_CellList*, MethodCache* cache) {
    if (cache) cache->cachefail = true;
    throw NotImplementedException();
}
VKS_CellRef SType::StaticCallCache(VKS_Content&, const VKS_CellList*, MethodCache*) { throw NotImplementedException(); }
VKS_CellRef SType::StaticValueGet(VKS_Content&, VKS_Symbol) { throw NotImplementedException(); }
bool SType::StaticValueSet(VKS_Content&, VKS_Symbol, const Value&) { throw NotImplementedException(); }
bool SType::hasMemberCall(VKS_Symbol func) { return functions.find(func) != functions.end(); }
VKS_CellRef SType::MemberCall(VKS_Content& c, const Value& o, VKS_Symbol f, const VKS_CellList* p) {
    return MemberCall(c, o, f, p, nullptr);
}
VKS_CellRef SType::MemberCall(VKS_Content&, const Value&, VKS_Symbol, const VKS_CellList*, MethodCache* cache) {
    if (cache) cache->cachefail = true;
    throw NotImplementedException();
}
VKS_CellRef SType::MemberValueGet(VKS_Content&, const Value&, VKS_Symbol) { throw NotImplementedException(); }
VKS_CellRef SType::MemberCallCache(VKS_Content&, const Value&, const VKS_CellList*, MethodCache*) {
    throw NotImplementedException();
}
bool SType::MemberValueSet(VKS_Content&, const Value&, VKS_Symbol, const Value&) { throw NotImplementedException(); }
VKS_CellRef SType::IndexGet(VKS_Content&, const Value&, const Value&) { throw NotImplementedException(); }
void SType::IndexSet(VKS_Content&, const Value&, const Value&, const Value&) { throw NotImplementedException(); }

void SType::Traverse(RefVisitor& visitor) const {
    if (staticMemberInstance) {
        for (const auto& kv : *staticMemberInstance)
            if (kv.second) visitor.Visit(kv.second->value);
    }
    for (const auto& d : deles)
        for (const auto& kv : d.second) visitor.Visit(kv.second);
}

void SType::ClearRefs() {
    staticMemberInstance.reset();
    deles.clear();
    contentMemberCalc = nullptr;
}

SInstance::SInstance(Ref<SType> t) : type(std::move(t)) {}

const HostType* SInstance::GetType() const noexcept { return EngineTypes().SInstance; }

void SInstance::Traverse(RefVisitor& visitor) const {
    if (type) visitor.Visit(static_cast<const Object*>(type.Get()));
    for (const auto& kv : member)
        if (kv.second) visitor.Visit(kv.second->value);
    for (const auto& d : deles)
        for (const auto& kv : d.second) visitor.Visit(kv.second);
}

void SInstance::ClearRefs() {
    member.clear();
    deles.clear();
}

}  // namespace gs
