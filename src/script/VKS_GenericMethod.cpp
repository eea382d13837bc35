/*
 * Keeps a process-wide table of generic method definitions by declaring type, and turns a
 * definition into a closed MethodInfo on demand. DefineGenericMethod fills the table,
 * GenericMethodsOf reads it up the chain of base types, and MakeGenericMethod keeps what the
 * definition's closer makes for each argument list. The table has one lock and each definition has
 * another for its closed methods, so closing a method does not hold up lookups.
 */
#include "script/VKS_GenericMethod.h"

#include <unordered_map>

#include "platform/clr/Exceptions.h"

namespace gs {
namespace {

struct Registry {
    std::mutex lock;
    // Each definition sits behind a unique_ptr, so the raw pointers handed out stay valid when a
    // vector grows or the map rehashes.
    std::unordered_map<const HostType*, std::vector<std::unique_ptr<GenericMethodDefinition>>> byType;
};

Registry& registry() {
    static Registry* r = new Registry();   // definitions live for the whole process
    return *r;
}

}  // namespace

GenericMethodDefinition::GenericMethodDefinition(const HostType* declaring, String name, bool isStatic,
                                                 int32_t arity, std::vector<const HostType*> pattern,
                                                 Closer closer)
    : declaring_(declaring), name_(std::move(name)), static_(isStatic), arity_(arity), pattern_(std::move(pattern)),
      closer_(std::move(closer)) {}

const MethodInfo* GenericMethodDefinition::MakeGenericMethod(std::span<const HostType* const> typeArgs) const {
    if (static_cast<int32_t>(typeArgs.size()) != arity_)
        throw ArgumentException(String("The number of generic arguments provided doesn't equal the arity of the "
                                       "generic type definition."),
                                String("methodInstantiation"));
    for (const HostType* t : typeArgs)
        if (!t) throw ArgumentNullException(String("methodInstantiation"));
    std::vector<const HostType*> key(typeArgs.begin(), typeArgs.end());
    // The lock stays held while closer_ runs, so two threads asking for the same list get one
    // MethodInfo. std::mutex is not recursive: a closer must not close this same definition again.
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& c : closed_)
        if (c.first == key) return c.second.get();
    Closed made = closer_(typeArgs);
    // A closer that sets no return type makes a void method.
    if (!made.returnType) made.returnType = CoreTypes().Void;
    auto m = std::make_unique<MethodInfo>(MemberKind::Method, name_, declaring_, static_, made.returnType,
                                          std::move(made.params), std::move(made.body));
    const MethodInfo* out = m.get();
    closed_.emplace_back(std::move(key), std::move(m));
    return out;
}

const GenericMethodDefinition* DefineGenericMethod(const HostType* declaring, String name, bool isStatic,
                                                   int32_t arity, std::vector<const HostType*> pattern,
                                                   GenericMethodDefinition::Closer closer) {
    if (!declaring) throw ArgumentNullException(String("declaring"));
    if (arity <= 0) throw ArgumentOutOfRangeException(String("arity"));
    auto def = std::make_unique<GenericMethodDefinition>(declaring, std::move(name), isStatic, arity,
                                                         std::move(pattern), std::move(closer));
    const GenericMethodDefinition* out = def.get();
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.byType[declaring].push_back(std::move(def));
    return out;
}

std::vector<const GenericMethodDefinition*> GenericMethodsOf(const HostType* type) {
    std::vector<const GenericMethodDefinition*> out;
    if (!type) return out;
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    // Statics are left out of this walk: a base's static methods are not offered through a derived
    // type.
    for (const HostType* t = type; t; t = t->BaseType()) {
        auto it = r.byType.find(t);
        if (it == r.byType.end()) continue;
        for (const auto& d : it->second)
            if (!d->IsStatic()) out.push_back(d.get());
    }
    auto own = r.byType.find(type);
    if (own != r.byType.end())
        for (const auto& d : own->second)
            if (d->IsStatic()) out.push_back(d.get());
    return out;
}

}  // namespace gs
