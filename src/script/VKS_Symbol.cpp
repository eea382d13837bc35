/*
 * Gives each distinct text one permanent entry in a mutex-guarded table, so symbols can later be
 * compared by pointer without taking the lock. Ids count up from 1 in order of first interning,
 * which keeps 0 free for the null symbol.
 */
#include "script/VKS_Symbol.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace gs {
namespace {

struct SymbolTable {
    std::mutex lock;
    std::unordered_map<String, const VKS_Symbol::Entry*, StringHash> ids;
    std::deque<VKS_Symbol::Entry> entries;   // deque: entries never move while it grows
};

SymbolTable& table() {
    static SymbolTable* t = new SymbolTable();   // never destroyed: symbols outlive statics
    return *t;
}

const String& emptyText() {
    static const String* s = new String();
    return *s;
}

}  // namespace

VKS_Symbol VKS_Symbol::Intern(const String& text) {
    SymbolTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.ids.find(text);
    if (it != t.ids.end()) return VKS_Symbol(it->second);
    // The size is read before the push, so the first entry gets id 1.
    t.entries.push_back(Entry{static_cast<uint32_t>(t.entries.size() + 1), text});
    const Entry* e = &t.entries.back();
    t.ids.emplace(text, e);
    return VKS_Symbol(e);
}

const String& VKS_Symbol::Text() const noexcept { return e_ ? e_->text : emptyText(); }

}  // namespace gs
