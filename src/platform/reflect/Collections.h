#pragma once
// The platform's collections as host objects, closed at run time over element HostTypes:
// List<T> and ArrayList, Dictionary<K,V> and Hashtable (both enumerate in insertion order),
// SortedDictionary<K,V>, KeyValuePair<K,V> / DictionaryEntry, arrays of one and two
// dimensions (byte[] keeps raw bytes), and their enumerators. One C++ class of Values each;
// elements are converted to the element type on the way in (ArgumentException otherwise).
#include <algorithm>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/reflect/HostType.h"

namespace gs {

// Registers the standard host types (collections, error classes, Convert, JsonCodec ...).
// Idempotent and thread-safe; the accessors below call it themselves.
void RegisterStandardTypes();

// The cell an out parameter writes to (TryGetValue's value).
class ValueCell : public Object {
public:
    ValueCell();
    explicit ValueCell(Value v);
    Value value;
    void Traverse(RefVisitor& v) const override { v.Visit(value); }
    void ClearRefs() override { value = Value(); }
};

const HostType* ListType(const HostType* element);               // List`1[T]
const HostType* DictionaryType(const HostType* key, const HostType* value);
const HostType* SortedDictionaryType(const HostType* key, const HostType* value);
const HostType* KeyValuePairType(const HostType* key, const HostType* value);
const HostType* ArrayListType();
const HostType* HashtableType();
const HostType* DictionaryEntryType();
const HostType* EnumeratorInterface();                            // System.Collections.IEnumerator
const HostType* EnumerableInterface();                            // System.Collections.IEnumerable
const HostType* ValueCellType();
// The open definitions: "List`1", "Dictionary`2", "SortedDictionary`2", "KeyValuePair`2".
const HostType* ListDefinition();
const HostType* DictionaryDefinition();
const HostType* SortedDictionaryDefinition();
const HostType* KeyValuePairDefinition();

// Default ordering of the platform's Comparer: null first, numbers by value, texts by the
// culture-aware comparison, enums by value, bools false < true. InvalidOperationException
// for values that cannot be compared.
int CompareValues(const Value& a, const Value& b);

class Enumerator;

// InvalidOperationException: a collection changed under its enumeration.
[[noreturn]] void ThrowCollectionModified();

// Base of the enumerable collections: foreach support for the script engine.
class Collection : public Object {
public:
    using Object::Object;
    virtual int32_t Count() const = 0;
    virtual Ref<Enumerator> GetEnumerator() const = 0;
};

class Enumerator : public Object {
public:
    using Object::Object;
    virtual bool MoveNext() = 0;
    virtual Value Current() const = 0;
    virtual void Reset() = 0;
};

// List<T> / ArrayList.
class ListObject final : public Collection {
public:
    explicit ListObject(const HostType* listType);   // ListType(T) or ArrayListType()
    const HostType* ElementType() const noexcept { return element_; }
    int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
    const std::vector<Value>& Items() const noexcept { return items_; }
    // Changes with every modification: an enumeration that sees it move raises
    // ThrowCollectionModified, as the list's own enumerator does.
    uint32_t Version() const noexcept { return version_; }

    void Add(const Value& v);
    void Insert(int32_t index, const Value& v);
    bool Remove(const Value& v);
    void RemoveAt(int32_t index);
    void RemoveRange(int32_t index, int32_t count);
    void Clear() { items_.clear(); ++version_; }
    bool Contains(const Value& v) const { return IndexOf(v) >= 0; }
    int32_t IndexOf(const Value& v) const;
    const Value& Get(int32_t index) const;           // ArgumentOutOfRangeException
    void Set(int32_t index, const Value& v);
    void Sort();                                      // CompareValues order, stable
    void Sort(const Value& comparison);               // Comparison<T> delegate
    void Reverse() { std::reverse(items_.begin(), items_.end()); ++version_; }
    // The whole content at once (RemoveAll, Reverse(index, count) ...); elements are taken as
    // they are, so the caller converts them first.
    void Replace(std::vector<Value> items) { items_ = std::move(items); ++version_; }
    Ref<Object> ToArray() const;                      // T[]
    Ref<Enumerator> GetEnumerator() const override;

    void Traverse(RefVisitor& v) const override;
    void ClearRefs() override { items_.clear(); }

private:
    friend class ListEnumerator;
    const HostType* element_;
    std::vector<Value> items_;
    uint32_t version_ = 0;
};

// Dictionary<K,V> / Hashtable: insertion-ordered enumeration (a removed key's slot is
// reused by the next insertion, as the platform's dictionary does in practice).
class DictionaryObject final : public Collection {
public:
    explicit DictionaryObject(const HostType* dictType);   // DictionaryType(K,V) or HashtableType()
    bool IsHashtable() const noexcept { return hashtable_; }
    const HostType* KeyType() const noexcept { return key_; }
    const HostType* ValueType() const noexcept { return value_; }
    int32_t Count() const override { return count_; }

    void Add(const Value& key, const Value& value);        // ArgumentException on a duplicate
    void Set(const Value& key, const Value& value);        // indexer write
    // Indexer read: KeyNotFoundException for a Dictionary, null for a Hashtable.
    Value Get(const Value& key) const;
    bool TryGetValue(const Value& key, Value& out) const;
    // The value of a text key as TryGetValue finds it; none when absent (no default written).
    // A table keyed by object or text is searched without copying the key.
    const Value* FindText(const String& key) const;
    bool ContainsKey(const Value& key) const;
    bool ContainsValue(const Value& value) const;
    bool Remove(const Value& key);
    void Clear();
    std::vector<Value> Keys() const;
    std::vector<Value> Values() const;
    // Entries in enumeration order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.used) f(s.key, s.value);
    }
    Ref<Enumerator> GetEnumerator() const override;

    void Traverse(RefVisitor& v) const override;
    void ClearRefs() override { Clear(); }

private:
    friend class DictEnumerator;
    struct Slot {
        Value key, value;
        bool used = false;
    };
    Value CheckKey(const Value& key) const;
    bool hashtable_;
    const HostType* key_;
    const HostType* value_;
    std::vector<Slot> slots_;
    std::vector<std::size_t> free_;
    std::unordered_map<Value, std::size_t, ValueHash, ValueEq> index_;
    int32_t count_ = 0;
    uint32_t version_ = 0;
};

class SortedDictionaryObject final : public Collection {
public:
    explicit SortedDictionaryObject(const HostType* type);
    const HostType* KeyType() const noexcept { return key_; }
    const HostType* ValueType() const noexcept { return value_; }
    int32_t Count() const override { return static_cast<int32_t>(map_.size()); }
    void Add(const Value& key, const Value& value);
    void Set(const Value& key, const Value& value);
    Value Get(const Value& key) const;
    bool TryGetValue(const Value& key, Value& out) const;
    bool ContainsKey(const Value& key) const { return map_.count(key) != 0; }
    bool ContainsValue(const Value& value) const;
    bool Remove(const Value& key) { ++version_; return map_.erase(key) != 0; }
    void Clear() { ++version_; map_.clear(); }
    std::vector<Value> Keys() const;
    std::vector<Value> Values() const;
    Ref<Enumerator> GetEnumerator() const override;
    void Traverse(RefVisitor& v) const override;
    void ClearRefs() override { map_.clear(); }

private:
    friend class SortedEnumerator;
    struct Less {
        bool operator()(const Value& a, const Value& b) const { return CompareValues(a, b) < 0; }
    };
    Value CheckKey(const Value& key) const;
    const HostType* key_;
    const HostType* value_;
    std::map<Value, Value, Less> map_;
    uint32_t version_ = 0;
};

// KeyValuePair<K,V> / DictionaryEntry: an immutable value type.
class KeyValuePairObject final : public Object {
public:
    KeyValuePairObject(const HostType* type, Value key, Value value);
    const Value& Key() const noexcept { return key_; }
    const Value& Val() const noexcept { return value_; }
    String ToString() const override;       // "[key, value]"
    bool Equals(const Value& other) const override;
    int32_t GetHashCode() const override;
    Object* CloneBox() const override { return new KeyValuePairObject(GetType(), key_, value_); }
    void Traverse(RefVisitor& v) const override { v.Visit(key_); v.Visit(value_); }
    void ClearRefs() override { key_ = Value(); value_ = Value(); }

private:
    Value key_, value_;
};

// T[] and T[,]: elements start at the element type's default; byte[] keeps raw bytes.
class ArrayObject final : public Collection {
public:
    // `lengths` has one entry per dimension (rank 1 or 2); negative lengths raise
    // OverflowException as the platform does.
    ArrayObject(const HostType* element, std::vector<int32_t> lengths);
    static Ref<ArrayObject> FromBytes(const uint8_t* data, std::size_t n);
    static Ref<ArrayObject> FromValues(const HostType* element, std::vector<Value> values);

    const HostType* ElementType() const noexcept { return element_; }
    int32_t Rank() const noexcept { return static_cast<int32_t>(lengths_.size()); }
    int32_t Length() const noexcept { return total_; }
    int32_t GetLength(int32_t dim) const;   // IndexOutOfRangeException for a bad dimension
    int32_t Count() const override { return total_; }
    bool IsBytes() const noexcept { return bytesMode_; }
    std::vector<uint8_t>& Bytes() noexcept { return bytes_; }               // byte[] only
    const std::vector<uint8_t>& Bytes() const noexcept { return bytes_; }

    // IndexOutOfRangeException outside the bounds; ArgumentException for a wrong rank.
    Value Get(std::span<const int32_t> index) const;
    void Set(std::span<const int32_t> index, const Value& v);
    Value Get(int32_t i) const {
        if (lengths_.size() == 1 && i >= 0 && i < total_) return bytesMode_ ? Value(bytes_[i]) : values_[i];
        return Get(std::span<const int32_t>(&i, 1));   // the errors
    }
    void Set(int32_t i, const Value& v) { Set(std::span<const int32_t>(&i, 1), v); }
    // Element i (0 <= i < Length()) of a rank-1 array, given a value already of the element
    // type: what Set stores, without converting again.
    void SetConverted(int32_t i, Value v) {
        if (bytesMode_) bytes_[static_cast<std::size_t>(i)] = static_cast<uint8_t>(v.AsUInt64());
        else values_[static_cast<std::size_t>(i)] = std::move(v);
    }
    Ref<Enumerator> GetEnumerator() const override;

    void Traverse(RefVisitor& v) const override;
    void ClearRefs() override { values_.clear(); total_ = 0; lengths_.assign(lengths_.size(), 0); }

private:
    std::size_t Offset(std::span<const int32_t> index) const;
    const HostType* element_;
    std::vector<int32_t> lengths_;
    int32_t total_ = 0;
    bool bytesMode_ = false;
    std::vector<Value> values_;
    std::vector<uint8_t> bytes_;
};

Ref<ListObject> MakeList(const HostType* element);
Ref<DictionaryObject> MakeDictionary(const HostType* key, const HostType* value);
Ref<ListObject> MakeArrayList();
Ref<DictionaryObject> MakeHashtable();

}  // namespace gs
