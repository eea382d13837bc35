#include "platform/reflect/QueueTypes.h"

#include <mutex>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/HostType.h"

namespace gs {

QueueObject::QueueObject(const HostType* queueType) : Collection(queueType) {}

Value QueueObject::Dequeue() {
    if (items_.empty()) throw InvalidOperationException(String("Queue empty."));
    Value v = items_.front();
    items_.pop_front();
    return v;
}

Value QueueObject::Peek() const {
    if (items_.empty()) throw InvalidOperationException(String("Queue empty."));
    return items_.front();
}

bool QueueObject::Contains(const Value& v) const {
    for (const Value& e : items_)
        if (e.Equals(v)) return true;
    return false;
}

Ref<Enumerator> QueueObject::GetEnumerator() const {
    const HostType* t = GetType();
    const HostType* elem = t && !t->GenericArguments().empty() ? t->GenericArguments()[0] : CoreTypes().Object;
    Ref<ListObject> copy = MakeList(elem);
    for (const Value& e : items_) copy->Add(e);
    return copy->GetEnumerator();
}

void QueueObject::Traverse(RefVisitor& v) const {
    for (const Value& e : items_) v.Visit(e);
}

namespace {

QueueObject& Me(const Value& self) {
    auto* q = self.As<QueueObject>();
    if (!q) throw NullReferenceException();
    return *q;
}

void QueueMembers(HostType& t, const HostType* e) {
    const HostType* self = &t;
    const CoreTypeSet& c = CoreTypes();
    t.AddConstructor({}, [self](const Value&, const Value*) { return Value(Ref<Object>(new QueueObject(self))); });
    t.AddMethod(String("Enqueue"), false, c.Void, {ParameterInfo{String("item"), e}},
                [](const Value& s, const Value* a) {
                    Me(s).Enqueue(a[0]);
                    return Value();
                });
    t.AddMethod(String("Dequeue"), false, e, {}, [](const Value& s, const Value*) { return Me(s).Dequeue(); });
    t.AddMethod(String("Peek"), false, e, {}, [](const Value& s, const Value*) { return Me(s).Peek(); });
    t.AddMethod(String("Clear"), false, c.Void, {}, [](const Value& s, const Value*) {
        Me(s).Clear();
        return Value();
    });
    t.AddMethod(String("Contains"), false, c.Boolean, {ParameterInfo{String("item"), e}},
                [](const Value& s, const Value* a) { return Value(Me(s).Contains(a[0])); });
    const MethodInfo* count = t.AddMethod(String("get_Count"), false, c.Int32, {},
                                          [](const Value& s, const Value*) { return Value(Me(s).Count()); });
    t.AddProperty(String("Count"), false, c.Int32, count, nullptr);
}

}  // namespace

void RegisterQueueAndIListTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterStandardTypes();
        const String gen("System.Collections.Generic");
        HostType* queue = HostType::Create(String("Queue`1"), gen, TypeFlags::None, CoreTypes().Object);
        queue->SetGenericDefinition(1, [](HostType& t, std::span<const HostType* const> a) { QueueMembers(t, a[0]); });
        HostType::Register(queue);
        HostType* ilist = HostType::Create(String("IList`1"), gen, TypeFlags::Interface | TypeFlags::Abstract, nullptr);
        // List<T> answers to IList<T>: a variable of the interface holds a list.
        ilist->SetGenericDefinition(1, [](HostType& closed, std::span<const HostType* const> a) {
            const_cast<HostType*>(ListType(a[0]))->AddInterface(&closed);
        });
        HostType::Register(ilist);
    });
}

}  // namespace gs
