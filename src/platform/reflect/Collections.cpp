/*
 * Implements the script-visible containers: list, dictionary and hashtable, sorted dictionary,
 * key/value pair and array. Values coming in are converted to the container's element, key or
 * value type before they are stored. The list and the dictionaries raise a version counter when
 * they change; their enumerators remember it, and MoveNext throws once it has moved.
 * ListEnumerator reads the live list, while the other enumerators walk a snapshot, and arrays have
 * no such check. CompareValues gives the default order for Sort.
 */
#include "platform/reflect/Collections.h"

#include <algorithm>
#include <mutex>

#include "platform/reflect/Delegate.h"
#include "platform/reflect/Invoke.h"
#include "platform/reflect/ReflectionErrors.h"

namespace gs {

void ThrowCollectionModified() {
    throw InvalidOperationException(String("Collection was modified; enumeration operation may not execute."));
}

namespace {

[[noreturn]] void ThrowModified() { ThrowCollectionModified(); }

[[noreturn]] void ThrowIndex(const char* param) {
    throw ArgumentOutOfRangeException(String(param),
                                      String("Index was out of range. Must be non-negative and less than the size of the collection."));
}

Value Coerce(const Value& v, const HostType* t) {
    // A primitive or text already of the element's kind passes unchanged.
    ValueKind k = v.Kind();
    // Kind alone settles the match for texts and plain numbers. Objects and enums share one kind
    // across many classes and enum types, so those go on to the full check, as does null.
    if (t && k == t->CarrierKind() && k != ValueKind::Object && k != ValueKind::Enum && k != ValueKind::Null) return v;
    return CoerceArgumentOrThrow(v, t);
}


}  // namespace

// Walks the list itself, without a copy, so MoveNext compares versions before it steps. pos_ is -1
// before the first item and the size after the last: for two items it goes -1, 0, 1, 2. The Ref
// keeps the list alive until ClearRefs or the enumerator's end.
class ListEnumerator final : public Enumerator {
public:
    explicit ListEnumerator(const ListObject* l) : Enumerator(detail::EnumeratorType()), list_(l), version_(l->version_) { GcTrack(); }
    bool MoveNext() override {
        if (!list_) return false;
        if (version_ != list_->version_) ThrowModified();
        if (pos_ + 1 < static_cast<int64_t>(list_->items_.size())) {
            ++pos_;
            return true;
        }
        pos_ = static_cast<int64_t>(list_->items_.size());
        return false;
    }
    Value Current() const override {
        // Answers null outside the items instead of throwing. The bounds test also covers a list
        // that has shrunk since the last MoveNext, as Current does not look at the version.
        if (!list_ || pos_ < 0 || pos_ >= static_cast<int64_t>(list_->items_.size())) return Value();
        return list_->items_[static_cast<std::size_t>(pos_)];
    }
    void Reset() override {
        if (list_ && version_ != list_->version_) ThrowModified();
        pos_ = -1;
    }
    void Traverse(RefVisitor& v) const override { v.Visit(static_cast<const Object*>(list_.Get())); }
    void ClearRefs() override { list_ = nullptr; }

private:
    Ref<const ListObject> list_;
    uint32_t version_;
    int64_t pos_ = -1;
};

// Snapshot enumerator (dictionary entries, array elements, sorted entries).
class SnapshotEnumerator final : public Enumerator {
public:
    // `modified` is asked at each MoveNext, and an empty function means no check. It may hold a
    // bare pointer to the owner, as the dictionaries' functions do, because owner_ keeps that
    // object alive.
    SnapshotEnumerator(const Collection* owner, std::vector<Value> items, std::function<bool()> modified)
        : Enumerator(detail::EnumeratorType()), owner_(owner), items_(std::move(items)), modified_(std::move(modified)) {
        GcTrack();
    }
    bool MoveNext() override {
        if (modified_ && modified_()) ThrowModified();
        if (pos_ + 1 < static_cast<int64_t>(items_.size())) {
            ++pos_;
            return true;
        }
        pos_ = static_cast<int64_t>(items_.size());
        return false;
    }
    Value Current() const override {
        if (pos_ < 0 || pos_ >= static_cast<int64_t>(items_.size())) return Value();
        return items_[static_cast<std::size_t>(pos_)];
    }
    void Reset() override { pos_ = -1; }
    void Traverse(RefVisitor& v) const override {
        v.Visit(static_cast<const Object*>(owner_.Get()));
        for (const Value& i : items_) v.Visit(i);
    }
    void ClearRefs() override {
        owner_ = nullptr;
        items_.clear();
        // Dropped along with owner_, since the function may read through a pointer to the released
        // owner.
        modified_ = nullptr;
    }

private:
    Ref<const Collection> owner_;
    std::vector<Value> items_;
    std::function<bool()> modified_;
    int64_t pos_ = -1;
};

// ---- comparison ----

int CompareValues(const Value& a, const Value& b) {
    // Null sorts before everything else and equals null. Pairs with no common order throw at the
    // end.
    if (a.IsNull()) return b.IsNull() ? 0 : -1;
    if (b.IsNull()) return 1;
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    ValueKind ka = a.Kind(), kb = b.Kind();
    if (ka == ValueKind::String && kb == ValueKind::String) return String::Compare(a.AsString(), b.AsString());
    if (ka == ValueKind::Enum && kb == ValueKind::Enum) return sign(a.EnumValue(), b.EnumValue());
    if (ka == ValueKind::Bool && kb == ValueKind::Bool) return sign(a.AsBool(), b.AsBool());
    if (ka == ValueKind::Char && kb == ValueKind::Char) return sign(a.AsChar(), b.AsChar());
    if (ka == ValueKind::Decimal && kb == ValueKind::Decimal) return Decimal::Compare(a.AsDecimal(), b.AsDecimal());
    bool ia = IsIntegerKind(ka), ib = IsIntegerKind(kb);
    if (ia && ib) {
        // UInt64 has values no int64_t can hold, so mixed signs are settled first: UInt64 5
        // against Int32 -1 answers 1 at once. Cast to uint64_t, -1 would be the largest number and
        // the order would flip.
        bool ua = ka == ValueKind::UInt64, ub = kb == ValueKind::UInt64;
        if (!ua && !ub) return sign(a.AsInt64(), b.AsInt64());
        if (ua && ub) return sign(a.AsUInt64(), b.AsUInt64());
        if (ua) return b.AsInt64() < 0 ? 1 : sign(a.AsUInt64(), static_cast<uint64_t>(b.AsInt64()));
        return a.AsInt64() < 0 ? -1 : sign(static_cast<uint64_t>(a.AsInt64()), b.AsUInt64());
    }
    // Reached when at least one side is not an integer. Converting to double can round: Int64
    // 9007199254740993 against Double 9007199254740992 compares equal, since the first becomes
    // 2^53 as well. Two integers never come here and stay exact.
    auto asDouble = [](const Value& v, double& d) {
        switch (v.Kind()) {
            case ValueKind::Single: d = v.AsSingle(); return true;
            case ValueKind::Double: d = v.AsDouble(); return true;
            case ValueKind::Decimal: d = v.AsDecimal().ToDouble(); return true;
            case ValueKind::UInt64: d = static_cast<double>(v.AsUInt64()); return true;
            default:
                if (IsIntegerKind(v.Kind())) {
                    d = static_cast<double>(v.AsInt64());
                    return true;
                }
                return false;
        }
    };
    double da, db;
    if (asDouble(a, da) && asDouble(b, db)) {
        // The platform orders NaN before every other number.
        bool na = da != da, nb = db != db;
        // NaN fails both < tests in sign, which would make it equal to every number, so it is
        // handled first.
        if (na || nb) return na && nb ? 0 : (na ? -1 : 1);
        return sign(da, db);
    }
    if (a.IsObject() && b.IsObject() && a.ReferenceEquals(b)) return 0;
    throw InvalidOperationException(String("Failed to compare two elements in the array."));
}

// ---- ValueCell ----

ValueCell::ValueCell() : Object(ValueCellType()) { GcTrack(); }
ValueCell::ValueCell(Value v) : Object(ValueCellType()), value(std::move(v)) { GcTrack(); }

// ---- List ----

ListObject::ListObject(const HostType* listType)
    : Collection(listType),
      element_(listType && listType->GenericArguments().size() == 1 ? listType->GenericArguments()[0] : CoreTypes().Object) {
    GcTrack();
}

// Coerce runs before the version is raised and throws on a value that does not fit, so a failed
// Add leaves the list and its enumerators as they were.
void ListObject::Add(const Value& v) {
    items_.push_back(Coerce(v, element_));
    ++version_;
}

void ListObject::Insert(int32_t index, const Value& v) {
    // An index equal to Count is allowed and appends: with three items, 0 to 3 are accepted.
    if (index < 0 || index > Count())
        throw ArgumentOutOfRangeException(String("index"), String("Index must be within the bounds of the List."));
    items_.insert(items_.begin() + index, Coerce(v, element_));
    ++version_;
}

int32_t ListObject::IndexOf(const Value& v) const {
    // A linear search for the first match. Null is tested apart, so Equals is called on stored
    // items that are not null. The searched value is not converted to the element type first.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].IsNull() ? v.IsNull() : items_[i].Equals(v)) return static_cast<int32_t>(i);
    return -1;
}

bool ListObject::Remove(const Value& v) {
    int32_t i = IndexOf(v);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
}

void ListObject::RemoveAt(int32_t index) {
    if (index < 0 || index >= Count()) ThrowIndex("index");
    items_.erase(items_.begin() + index);
    ++version_;
}

void ListObject::RemoveRange(int32_t index, int32_t count) {
    if (index < 0) throw ArgumentOutOfRangeException(String("index"), String("Non-negative number required."));
    if (count < 0) throw ArgumentOutOfRangeException(String("count"), String("Non-negative number required."));
    // Subtracting avoids the overflow that index + count could have. It also catches an index past
    // the end: with five items, index 3 allows a count up to 2, and index 6 gives -1, which is
    // below every allowed count.
    if (Count() - index < count)
        throw ArgumentException(String("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection."));
    items_.erase(items_.begin() + index, items_.begin() + index + count);
    ++version_;
}

// The reference points into the list's storage and may dangle after the next change; copy the
// Value to keep it.
const Value& ListObject::Get(int32_t index) const {
    if (index < 0 || index >= Count()) ThrowIndex("index");
    return items_[static_cast<std::size_t>(index)];
}

void ListObject::Set(int32_t index, const Value& v) {
    if (index < 0 || index >= Count()) ThrowIndex("index");
    items_[static_cast<std::size_t>(index)] = Coerce(v, element_);
    // Replacing an item counts as a change too, so assigning inside an enumeration makes its next
    // MoveNext throw.
    ++version_;
}

namespace {
// Stable merge sort that stays within the range whatever the comparison answers: a script
// comparison may be inconsistent (random, always "less"), which std::stable_sort does not
// allow (its insertion step then reads before the first element). Sorts a copy, so a
// comparison that throws never leaves the list torn.
template <class Less>
std::vector<Value> SortedCopy(const std::vector<Value>& items, Less less) {
    std::vector<Value> a = items, b(items.size());
    const std::size_t n = a.size();
    // Merges neighbouring runs of `width` items, doubling the width per pass: for five items the
    // widths are 1, 2 and 4. The indices are bounded by the run ends, whatever less answers.
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            // The right item is taken when it is strictly less, so equal items keep their order.
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) b[k++] = less(a[j], a[i]) ? a[j++] : a[i++];
            while (i < mid) b[k++] = a[i++];
            while (j < hi) b[k++] = a[j++];
        }
        a.swap(b);
    }
    return a;
}
}  // namespace

void ListObject::Sort() {
    try {
        // items_ is replaced after the whole sort has succeeded; an error from CompareValues
        // travels as the inner exception.
        items_ = SortedCopy(items_, [](const Value& a, const Value& b) { return CompareValues(a, b) < 0; });
    } catch (const Exception& e) {
        throw InvalidOperationException(String("Failed to compare two elements in the array."), e.Clone());
    }
    ++version_;
}

void ListObject::Sort(const Value& comparison) {
    auto* d = comparison.As<Delegate>();
    if (!d) throw ArgumentNullException(String("comparison"));
    Ref<Delegate> keep(d);   // the comparison may drop the last other reference to itself
    try {
        items_ = SortedCopy(items_, [d](const Value& a, const Value& b) {
            Value r = d->Invoke({a, b});
            // The sign alone decides. An answer that is not an integer is refused, and that error
            // becomes the inner one as well.
            if (!r.IsInteger()) throw InvalidOperationException(String("The comparison must answer an integer."));
            return r.AsInt64() < 0;
        });
    } catch (...) {
        // As the platform's sort: whatever the comparison raised becomes the inner error.
        throw InvalidOperationException(String("Failed to compare two elements in the array."), CaptureCurrentException());
    }
    ++version_;
}

Ref<Object> ListObject::ToArray() const { return Ref<Object>(ArrayObject::FromValues(element_, items_).Get()); }

Ref<Enumerator> ListObject::GetEnumerator() const { return Ref<Enumerator>(new ListEnumerator(this)); }

void ListObject::Traverse(RefVisitor& v) const {
    for (const Value& i : items_) v.Visit(i);
}

// ---- Dictionary / Hashtable ----

DictionaryObject::DictionaryObject(const HostType* t)
    : Collection(t), hashtable_(t == HashtableType()),
      key_(t && t->GenericArguments().size() == 2 ? t->GenericArguments()[0] : CoreTypes().Object),
      value_(t && t->GenericArguments().size() == 2 ? t->GenericArguments()[1] : CoreTypes().Object) {
    // hashtable_ is settled once by type identity. It decides whether Get answers null or throws
    // for a missing key, which duplicate-key message is used and which entry type is enumerated.
    GcTrack();
}

// For calls that must have a usable key: null and keys that cannot be converted throw. Get,
// ContainsKey and Remove use CoerceArgument instead and treat an unconvertible key as absent.
Value DictionaryObject::CheckKey(const Value& key) const {
    if (key.IsNull()) throw ArgumentNullException(String("key"));
    return Coerce(key, key_);
}

void DictionaryObject::Add(const Value& key, const Value& value) {
    Value k = CheckKey(key);
    if (index_.count(k)) {
        if (hashtable_) {
            std::u16string m = u"Item has already been added. Key in dictionary: '";
            m += k.ToString().View();
            m += u"'  Key being added: '";
            m += k.ToString().View();
            m += u"'";
            throw ArgumentException(String(std::u16string_view(m)));
        }
        throw ArgumentException(String("An item with the same key has already been added."));
    }
    // Converted before a slot is taken, so a value that does not fit leaves no half-filled slot.
    Value v = Coerce(value, value_);
    std::size_t slot;
    // Slots freed by Remove are used again, the last freed first. After adding A, B, C to an empty
    // dictionary and removing B, slot 1 is free and D goes there, ahead of C.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = slots_.size();
        slots_.emplace_back();
    }
    slots_[slot].key = k;
    slots_[slot].value = std::move(v);
    slots_[slot].used = true;
    index_.emplace(std::move(k), slot);
    ++count_;
    ++version_;
}

void DictionaryObject::Set(const Value& key, const Value& value) {
    Value k = CheckKey(key);
    auto it = index_.find(k);
    if (it == index_.end()) {
        Add(k, value);
        return;
    }
    slots_[it->second].value = Coerce(value, value_);
    ++version_;
}

Value DictionaryObject::Get(const Value& key) const {
    if (key.IsNull()) throw ArgumentNullException(String("key"));
    bool ok;
    Value k = CoerceArgument(key, key_, ok);
    // A key that cannot be converted cannot be in the table, so it ends like a missing one: null
    // from a Hashtable, KeyNotFoundException otherwise.
    auto it = ok ? index_.find(k) : index_.end();
    if (it == index_.end()) {
        if (hashtable_) return Value();
        throw KeyNotFoundException();
    }
    return slots_[it->second].value;
}

bool DictionaryObject::TryGetValue(const Value& key, Value& out) const {
    Value k = CheckKey(key);
    auto it = index_.find(k);
    if (it == index_.end()) {
        out = value_->DefaultValue();
        return false;
    }
    out = slots_[it->second].value;
    return true;
}

const Value* DictionaryObject::FindText(const String& key) const {
    // Looks up by the String itself, without building a Value. The pointer answered refers into
    // slots_, so use it before the next change to the dictionary; null means the key is missing.
    // Other key types go through CheckKey, which throws when the text cannot be converted.
    if (key_ == CoreTypes().Object || (key_ && key_->CarrierKind() == ValueKind::String)) {
        auto it = index_.find(key);   // a text passes to these key types unchanged
        return it == index_.end() ? nullptr : &slots_[it->second].value;
    }
    auto it = index_.find(CheckKey(Value(key)));
    return it == index_.end() ? nullptr : &slots_[it->second].value;
}

bool DictionaryObject::ContainsKey(const Value& key) const {
    if (key.IsNull()) throw ArgumentNullException(String("key"));
    bool ok;
    Value k = CoerceArgument(key, key_, ok);
    return ok && index_.count(k) != 0;
}

bool DictionaryObject::ContainsValue(const Value& value) const {
    // The used test matters for null: freed slots hold an empty value and would otherwise match
    // it.
    for (const Slot& s : slots_)
        if (s.used && (s.value.IsNull() ? value.IsNull() : s.value.Equals(value))) return true;
    return false;
}

bool DictionaryObject::Remove(const Value& key) {
    if (key.IsNull()) throw ArgumentNullException(String("key"));
    bool ok;
    Value k = CoerceArgument(key, key_, ok);
    if (!ok) return false;
    auto it = index_.find(k);
    if (it == index_.end()) return false;
    std::size_t slot = it->second;
    index_.erase(it);
    // Resetting drops the key and value references now; the slot stays in place, so the numbers in
    // index_ for other entries remain right.
    slots_[slot] = Slot();
    free_.push_back(slot);
    --count_;
    ++version_;
    return true;
}

void DictionaryObject::Clear() {
    // free_ must go together with slots_: a number left in it would point past the emptied array
    // at the next Add.
    slots_.clear();
    free_.clear();
    index_.clear();
    count_ = 0;
    ++version_;
}

std::vector<Value> DictionaryObject::Keys() const {
    std::vector<Value> out;
    ForEach([&](const Value& k, const Value&) { out.push_back(k); });
    return out;
}

std::vector<Value> DictionaryObject::Values() const {
    std::vector<Value> out;
    ForEach([&](const Value&, const Value& v) { out.push_back(v); });
    return out;
}

Ref<Enumerator> DictionaryObject::GetEnumerator() const {
    const HostType* pairType = hashtable_ ? DictionaryEntryType() : KeyValuePairType(key_, value_);
    std::vector<Value> items;
    ForEach([&](const Value& k, const Value& v) { items.push_back(Value(Ref<Object>(new KeyValuePairObject(pairType, k, v)))); });
    uint32_t ver = version_;
    // The bare pointer is enough because the enumerator holds a Ref to this dictionary; a second
    // Ref inside the function would be hidden from Traverse.
    const DictionaryObject* raw = this;
    return Ref<Enumerator>(new SnapshotEnumerator(this, std::move(items), [raw, ver] { return raw->version_ != ver; }));
}

void DictionaryObject::Traverse(RefVisitor& v) const {
    for (const Slot& s : slots_) {
        v.Visit(s.key);
        v.Visit(s.value);
    }
    for (const auto& [k, slot] : index_) v.Visit(k);   // the index holds its own key references
}

// ---- SortedDictionary ----

SortedDictionaryObject::SortedDictionaryObject(const HostType* t)
    : Collection(t),
      key_(t && t->GenericArguments().size() == 2 ? t->GenericArguments()[0] : CoreTypes().Object),
      value_(t && t->GenericArguments().size() == 2 ? t->GenericArguments()[1] : CoreTypes().Object) {
    GcTrack();
}

Value SortedDictionaryObject::CheckKey(const Value& key) const {
    if (key.IsNull()) throw ArgumentNullException(String("key"));
    return Coerce(key, key_);
}

void SortedDictionaryObject::Add(const Value& key, const Value& value) {
    Value k = CheckKey(key);
    if (map_.count(k)) throw ArgumentException(String("An entry with the same key already exists."));
    map_.emplace(std::move(k), Coerce(value, value_));
    ++version_;
}

void SortedDictionaryObject::Set(const Value& key, const Value& value) {
    Value k = CheckKey(key);
    // The right side is evaluated first, so a value that fails to convert throws before map_[k]
    // can insert an empty entry.
    map_[k] = Coerce(value, value_);
    ++version_;
}

Value SortedDictionaryObject::Get(const Value& key) const {
    // Unlike DictionaryObject::Get, a key of the wrong type throws the conversion error here, not
    // KeyNotFoundException.
    Value k = CheckKey(key);
    auto it = map_.find(k);
    if (it == map_.end()) throw KeyNotFoundException();
    return it->second;
}

bool SortedDictionaryObject::TryGetValue(const Value& key, Value& out) const {
    Value k = CheckKey(key);
    auto it = map_.find(k);
    if (it == map_.end()) {
        out = value_->DefaultValue();
        return false;
    }
    out = it->second;
    return true;
}

bool SortedDictionaryObject::ContainsValue(const Value& value) const {
    for (auto& [k, v] : map_)
        if (v.IsNull() ? value.IsNull() : v.Equals(value)) return true;
    return false;
}

std::vector<Value> SortedDictionaryObject::Keys() const {
    std::vector<Value> out;
    for (auto& [k, v] : map_) out.push_back(k);
    return out;
}

std::vector<Value> SortedDictionaryObject::Values() const {
    std::vector<Value> out;
    for (auto& [k, v] : map_) out.push_back(v);
    return out;
}

Ref<Enumerator> SortedDictionaryObject::GetEnumerator() const {
    const HostType* pairType = KeyValuePairType(key_, value_);
    std::vector<Value> items;
    for (auto& [k, v] : map_) items.push_back(Value(Ref<Object>(new KeyValuePairObject(pairType, k, v))));
    uint32_t ver = version_;
    const SortedDictionaryObject* raw = this;
    return Ref<Enumerator>(new SnapshotEnumerator(this, std::move(items), [raw, ver] { return raw->version_ != ver; }));
}

void SortedDictionaryObject::Traverse(RefVisitor& v) const {
    for (auto& [k, val] : map_) {
        v.Visit(k);
        v.Visit(val);
    }
}

// ---- KeyValuePair ----

KeyValuePairObject::KeyValuePairObject(const HostType* type, Value key, Value value)
    : Object(type), key_(std::move(key)), value_(std::move(value)) {
    GcTrack();
}

String KeyValuePairObject::ToString() const {
    std::u16string s = u"[";
    s += key_.ToString().View();
    s += u", ";
    s += value_.ToString().View();
    s += u"]";
    return String(std::u16string_view(s));
}

bool KeyValuePairObject::Equals(const Value& other) const {
    auto* o = other.As<KeyValuePairObject>();
    // Pairs of different pair types are unequal even when key and value match.
    if (!o || o->GetType() != GetType()) return false;
    auto eq = [](const Value& a, const Value& b) { return a.IsNull() ? b.IsNull() : a.Equals(b); };
    return eq(key_, o->key_) && eq(value_, o->value_);
}

int32_t KeyValuePairObject::GetHashCode() const { return key_.GetHashCode() ^ (value_.GetHashCode() * 31); }

// ---- arrays ----

ArrayObject::ArrayObject(const HostType* element, std::vector<int32_t> lengths)
    : Collection(element ? element->MakeArrayType(static_cast<int32_t>(lengths.size())) : nullptr),
      element_(element), lengths_(std::move(lengths)) {
    // The initialisers run first: the base guards against a null element so that this check can
    // report it, and it reads the lengths before they are moved into lengths_.
    if (!element_) throw ArgumentNullException(String("elementType"));
    // Multiplied in 64 bits and checked at every step: the running total stays at or below the
    // cap, so one more int32_t factor cannot overflow. Lengths 2 and 3 give 6; 100000 and 100000
    // give 10000000000 and throw.
    int64_t total = 1;
    for (int32_t n : lengths_) {
        if (n < 0) throw OverflowException(String("Arithmetic operation resulted in an overflow."));
        total *= n;
        if (total > 0x7FFFFFC7) throw OverflowException(String("Array dimensions exceeded supported range."));
    }
    total_ = static_cast<int32_t>(total);
    // One-dimensional Byte arrays keep raw bytes in bytes_ and leave values_ empty; other arrays
    // do the reverse. Code that touches elements must handle both.
    bytesMode_ = element_ == CoreTypes().Byte && lengths_.size() == 1;
    if (bytesMode_) bytes_.assign(static_cast<std::size_t>(total_), 0);
    else values_.assign(static_cast<std::size_t>(total_), element_->DefaultValue());
    // Boxed value-type elements each need their own box.
    if (!bytesMode_ && element_->IsValueType() && element_->CarrierKind() == ValueKind::Object)
        for (Value& v : values_) v = element_->DefaultValue();
    GcTrack();
}

Ref<ArrayObject> ArrayObject::FromBytes(const uint8_t* data, std::size_t n) {
    // Checked before the cast, which could turn a larger size into a wrong or negative length.
    if (n > 0x7FFFFFC7) throw OverflowException();
    Ref<ArrayObject> a(new ArrayObject(CoreTypes().Byte, {static_cast<int32_t>(n)}));
    if (n) std::copy(data, data + n, a->bytes_.begin());
    return a;
}

Ref<ArrayObject> ArrayObject::FromValues(const HostType* element, std::vector<Value> values) {
    if (values.size() > 0x7FFFFFC7) throw OverflowException();
    Ref<ArrayObject> a(new ArrayObject(element, {static_cast<int32_t>(values.size())}));
    for (std::size_t i = 0; i < values.size(); ++i) a->Set(static_cast<int32_t>(i), values[i]);
    return a;
}

int32_t ArrayObject::GetLength(int32_t dim) const {
    if (dim < 0 || dim >= Rank()) throw IndexOutOfRangeException();
    return lengths_[static_cast<std::size_t>(dim)];
}

std::size_t ArrayObject::Offset(std::span<const int32_t> index) const {
    if (index.size() != lengths_.size()) throw ArgumentException(String("Indices length does not match the array rank."));
    std::size_t off = 0;
    // Goes row by row, with the last index fastest: in a 2 by 3 array, index {1, 2} gives 0 * 2 +
    // 1 = 1, then 1 * 3 + 2 = 5, the last of six. Each index is checked against its own length,
    // since {0, 4} would otherwise reach offset 4, which belongs to the other row.
    for (std::size_t d = 0; d < index.size(); ++d) {
        if (index[d] < 0 || index[d] >= lengths_[d]) throw IndexOutOfRangeException();
        off = off * static_cast<std::size_t>(lengths_[d]) + static_cast<std::size_t>(index[d]);
    }
    return off;
}

Value ArrayObject::Get(std::span<const int32_t> index) const {
    std::size_t off = Offset(index);
    if (bytesMode_) return Value(bytes_[off]);
    return values_[off];
}

void ArrayObject::Set(std::span<const int32_t> index, const Value& v) {
    std::size_t off = Offset(index);
    bool ok;
    Value c = CoerceArgument(v, element_, ok);
    if (!ok) throw InvalidCastException(String("Object cannot be stored in an array of this type."));
    if (bytesMode_) bytes_[off] = static_cast<uint8_t>(c.AsUInt64());
    else values_[off] = std::move(c);
}

Ref<Enumerator> ArrayObject::GetEnumerator() const {
    // Works on a copy, so writes made during the loop are not seen and, with no modified function,
    // do not make it throw.
    std::vector<Value> items;
    items.reserve(static_cast<std::size_t>(total_));
    if (bytesMode_)
        for (uint8_t b : bytes_) items.emplace_back(b);
    else
        items = values_;
    return Ref<Enumerator>(new SnapshotEnumerator(this, std::move(items), nullptr));
}

void ArrayObject::Traverse(RefVisitor& v) const {
    // Nothing is visited in bytes mode: values_ is empty and raw bytes refer to no objects.
    for (const Value& i : values_) v.Visit(i);
}

}  // namespace gs
