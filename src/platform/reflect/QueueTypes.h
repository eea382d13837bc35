#pragma once
// Queue<T> (first in, first out) and the interface IList<T> (which List<T> answers to by
// name: a variable of IList<T> holds a list).
#include <deque>

#include "platform/reflect/Collections.h"

namespace gs {

class QueueObject final : public Collection {
public:
    explicit QueueObject(const HostType* queueType);
    int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
    void Enqueue(const Value& v) { items_.push_back(v); }
    // InvalidOperationException "Queue empty." on an empty queue.
    Value Dequeue();
    Value Peek() const;
    void Clear() { items_.clear(); }
    bool Contains(const Value& v) const;
    Ref<Enumerator> GetEnumerator() const override;
    void Traverse(RefVisitor& v) const override;
    void ClearRefs() override { items_.clear(); }

private:
    std::deque<Value> items_;
};

// "System.Collections.Generic.Queue`1" and "System.Collections.Generic.IList`1"; idempotent.
void RegisterQueueAndIListTypes();

}  // namespace gs
