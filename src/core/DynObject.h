#pragma once
// A typed value bag for scripts and script threads: integer, float, text and object stores
// under keys that pass the key-renaming maps. Entries keep their insertion order.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/reflect/HostType.h"
#include "platform/reflect/Value.h"

namespace gs {

enum class DynObjectDataType : int32_t { DT_NONE = 0, DT_INT = 1, DT_STRING = 2, DT_OBJECT = 4, DT_FLOAT = 8, DT_ALL = 15 };

// An insertion-ordered map from text to T.
template <class T>
class OrderedStore {
public:
    const T* Find(const String& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    void Set(const String& key, T v) {
        auto [it, added] = index_.emplace(key, items_.size());
        if (added) items_.emplace_back(key, std::move(v));
        else items_[it->second].second = std::move(v);
    }
    const std::vector<std::pair<String, T>>& Items() const noexcept { return items_; }
    std::size_t Size() const noexcept { return items_.size(); }
    void Clear() {
        index_.clear();
        items_.clear();
    }

private:
    std::unordered_map<String, std::size_t, StringHash> index_;
    std::vector<std::pair<String, T>> items_;
};

class DynObject final : public Object {
public:
    GS_HOST_OBJECT(DynObject)

    // Any dt of 0 or more makes all four stores; a negative one makes none, and then every
    // accessor throws NullReferenceException.
    explicit DynObject(DynObjectDataType dt = DynObjectDataType::DT_NONE);
    static Ref<DynObject> NewInstance(DynObjectDataType dt);
    // A copy with the same stores; object values are shared.
    Ref<DynObject> Duplicate() const;

    void SetInt(const String& key, int32_t v);
    void SetFloat(const String& key, float v);
    void SetString(const String& key, const String& v);
    void SetObject(const String& key, const Value& v);
    int32_t GetInt(const String& key, int32_t iDefault) const;
    float GetFloat(const String& key, float fDefault) const;
    String GetString(const String& key, const String& strDefault) const;
    Value GetObject(const String& key, const Value& oDefault) const;
    bool getMask(const String& key, int32_t mask) const;
    // One info line: "[key=value]" for every entry of the integer, text, object and float
    // stores in that order, joined without separator.
    void DumpInfo() const;
    String DumpText() const;

    bool HasStores() const noexcept { return static_cast<bool>(mInts); }

    void Traverse(RefVisitor& v) const override;
    void ClearRefs() override;

private:
    std::unique_ptr<OrderedStore<int32_t>> mInts;
    std::unique_ptr<OrderedStore<float>> mFloats;
    std::unique_ptr<OrderedStore<String>> mStrings;
    std::unique_ptr<OrderedStore<Value>> mObjects;
};

}  // namespace gs
