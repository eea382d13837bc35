#pragma once
// Helpers the node implementations share (not for use outside the node files).
#include <typeinfo>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "script/IVKS_Environment.h"
#include "script/IVKS_Type.h"
#include "script/VKS_Content.h"
#include "script/VKS_Value.h"

namespace gs::nodes {

// A child that must answer a cell: a missing child or a null answer is the null-reference
// error.
inline VKS_CellRef EvalCell(IVKS_Expression* e, VKS_Content& content) {
    if (!e) throw NullReferenceException();
    VKS_CellRef c = e->ComputeValue(content);
    if (!c) throw NullReferenceException();
    return c;
}

// The truth value of a condition: a boxed bool, whatever the cell's type says.
inline bool Truth(const VKS_ContentValue* c) {
    if (!c || c->value.IsNull()) throw NullReferenceException();
    if (c->value.Kind() != ValueKind::Bool) throw InvalidCastException();
    return c->value.AsBool();
}

inline bool EvalTruth(IVKS_Expression* e, VKS_Content& content) {
    if (!e) throw NullReferenceException();
    VKS_CellRef c = e->ComputeValue(content);
    return Truth(c.Get());
}

// A branch or loop body: a block opens its own scope; any other node runs in one made here.
inline VKS_CellRef RunBody(IVKS_Expression* body, VKS_Content& content) {
    if (typeid(*body) == typeid(VKS_Expression_Block)) return body->ComputeValue(content);
    content.DepthAdd();
    VKS_CellRef r = body->ComputeValue(content);
    content.DepthRemove();
    return r;
}

inline IVKS_Environment& Env(VKS_Content& content) {
    if (!content.environment) throw NullReferenceException();
    return *content.environment;
}

// The script type of a cell's identity (the null type for none); never null.
inline IVKS_Type& ScriptType(VKS_Content& content, VKType* t) {
    IVKS_Type* st = Env(content).GetType(t);
    if (!st) throw NullReferenceException();
    return *st;
}

// The member table of a script type; a type without one supports no member operation.
inline IVKS_TypeFunction& Table(IVKS_Type& t) {
    IVKS_TypeFunction* f = t.function();
    if (!f) throw NotImplementedException();
    return *f;
}

// Argument lists come from a per-thread pool, so a call allocates nothing once the pool
// is warm. Re-entrant calls simply take further lists.
class ArgList {
public:
    ArgList() {
        auto& pool = Pool();
        if (pool.empty()) {
            list_ = new VKS_CellList();
        } else {
            list_ = pool.back();
            pool.pop_back();
        }
    }
    ~ArgList() {
        list_->clear();
        auto& pool = Pool();
        if (list_->capacity() <= 64 && pool.size() < 256) pool.push_back(list_);
        else delete list_;
    }
    ArgList(const ArgList&) = delete;
    ArgList& operator=(const ArgList&) = delete;

    VKS_CellList& operator*() noexcept { return *list_; }
    VKS_CellList* operator->() noexcept { return list_; }
    VKS_CellList* get() noexcept { return list_; }

private:
    struct Holder {
        std::vector<VKS_CellList*> lists;
        ~Holder() {
            for (VKS_CellList* l : lists) delete l;
        }
    };
    static std::vector<VKS_CellList*>& Pool() {
        thread_local Holder h;
        return h.lists;
    }
    VKS_CellList* list_;
};

// Evaluates children [from, end) into `out`, in order; a child answering nothing gives a
// null entry.
inline void EvalArgs(const VKS_ExprList& list, std::size_t from, VKS_Content& content, VKS_CellList& out) {
    out.reserve(list.size() > from ? list.size() - from : 0);
    for (std::size_t i = from; i < list.size(); ++i) {
        IVKS_Expression* e = list[i].get();
        out.push_back(e ? e->ComputeValue(content) : VKS_CellRef());
    }
}

inline String IntText(int64_t v) { return Value(v).ToString(); }
inline String CharText(char16_t c) { return String(std::u16string_view(&c, 1)); }

}  // namespace gs::nodes
