#include <gtest/gtest.h>

#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Gc.h"
#include "platform/reflect/ReflectionErrors.h"

using namespace gs;

namespace {

const HostType* IntAction() {
    static const HostType* t = DefineDelegateType("Test.IntAction", CoreTypes().Void, {CoreTypes().Int32});
    return t;
}

Value Handler(std::string* log, const char* tag) {
    return Value(Delegate::FromFunction(IntAction(), [log, tag](std::span<const Value> a) {
        *log += tag + std::to_string(a[0].AsInt32());
        return Value();
    }));
}

}  // namespace

TEST(Delegates, CombineRemoveEquality) {
    std::string log;
    Value a = Handler(&log, "a"), b = Handler(&log, "b");
    EXPECT_TRUE(Delegate::Combine(Value(), a).ReferenceEquals(a));
    EXPECT_TRUE(Delegate::Combine(a, Value()).ReferenceEquals(a));
    Value aba = Delegate::Combine(Delegate::Combine(a, b), a);
    aba.As<Delegate>()->Invoke({Value(int32_t(1))});
    EXPECT_EQ(log, "a1b1a1");
    EXPECT_EQ(aba.As<Delegate>()->InvocationList().size(), 3u);

    // Remove takes off the last occurrence.
    Value ab = Delegate::Remove(aba, a);
    log.clear();
    ab.As<Delegate>()->Invoke({Value(int32_t(2))});
    EXPECT_EQ(log, "a2b2");
    // A list that does not occur leaves the delegate as it is; removing everything gives null.
    Value ba = Delegate::Combine(b, a);
    EXPECT_TRUE(Delegate::Remove(ab, ba).ReferenceEquals(ab));
    EXPECT_TRUE(Delegate::Remove(ab, ab).IsNull());
    EXPECT_TRUE(Delegate::Remove(Value(), a).IsNull());
    EXPECT_TRUE(Delegate::Remove(a, Value()).ReferenceEquals(a));
    // A sub-list in the middle.
    Value abab = Delegate::Combine(ab, ab);
    Value rest = Delegate::Remove(abab, Delegate::Combine(b, a));
    EXPECT_EQ(rest.As<Delegate>()->InvocationList().size(), 2u);

    // Equality by target and operation: two delegates over one handler are equal.
    Ref<Callable> op = MakeCallable([](std::span<const Value>) { return Value(); });
    Value d1 = Value(Delegate::Create(IntAction(), op));
    Value d2 = Value(Delegate::Create(IntAction(), op));
    EXPECT_FALSE(d1.ReferenceEquals(d2));
    EXPECT_TRUE(d1.Equals(d2));
    EXPECT_FALSE(d1.Equals(a));
    EXPECT_TRUE(Delegate::Remove(Delegate::Combine(a, d1), d2).ReferenceEquals(a) ||
                Delegate::Remove(Delegate::Combine(a, d1), d2).Equals(a));

    // Different delegate types do not combine.
    const HostType* other = DefineDelegateType("Test.Other2", CoreTypes().Void, {});
    Value o = Value(Delegate::FromFunction(other, [](std::span<const Value>) { return Value(); }));
    EXPECT_THROW(Delegate::Combine(a, o), ArgumentException);
}

TEST(Delegates, InvokeAndDynamicInvoke) {
    const HostType* f = DefineDelegateType("Test.IntFunc", CoreTypes().Int32, {CoreTypes().Int32, CoreTypes().Int32});
    ASSERT_NE(f->DelegateInvokeMethod(), nullptr);
    EXPECT_EQ(f->BaseType(), CoreTypes().MulticastDelegate);
    EXPECT_TRUE(CoreTypes().Delegate->IsAssignableFrom(f));
    Ref<Delegate> d = Delegate::FromFunction(f, [](std::span<const Value> a) {
        if (a[1].AsInt32() == 0) throw DivideByZeroException();
        return Value(a[0].AsInt32() / a[1].AsInt32());
    });
    EXPECT_EQ(d->Invoke({Value(int32_t(7)), Value(int32_t(2))}).AsInt32(), 3);
    EXPECT_EQ(d->Invoke({Value(int16_t(8)), Value(uint8_t(2))}).AsInt32(), 4);     // widened
    EXPECT_THROW(d->Invoke({Value(int32_t(7)), Value(int32_t(0))}), DivideByZeroException);   // unwrapped
    std::vector<Value> bad = {Value(int32_t(1)), Value(int32_t(0))};
    try {
        d->DynamicInvoke(bad);
        FAIL();
    } catch (const TargetInvocationException& e) {
        EXPECT_STREQ(e.InnerException()->ClassName(), "System.DivideByZeroException");
    }
    std::vector<Value> one = {Value(int32_t(1))};
    EXPECT_THROW(d->DynamicInvoke(one), TargetParameterCountException);
    std::vector<Value> text = {Value("a"), Value(int32_t(1))};
    EXPECT_THROW(d->DynamicInvoke(text), ArgumentException);
    // Through reflection: the delegate type's Invoke method.
    EXPECT_EQ(f->DelegateInvokeMethod()->Invoke(Value(d), {Value(int32_t(9)), Value(int32_t(3))}).AsInt32(), 3);

    // A delegate over a host method must match the signature.
    const MethodInfo* combine = CoreTypes().Delegate->GetMethod(String("Combine"));
    ASSERT_NE(combine, nullptr);
    EXPECT_THROW(Delegate::Create(f, Value(), combine), ArgumentException);
}

namespace {

int gDestroyed = 0;

class Node : public Object {
public:
    Node() { GcTrack(); }
    ~Node() override { ++gDestroyed; }
    Value other;
    Value callback;
    void Traverse(RefVisitor& v) const override {
        v.Visit(other);
        v.Visit(callback);
    }
    void ClearRefs() override {
        other = Value();
        callback = Value();
    }
};

// A closure: a handler holding a captured reference, reported to the collector.
class Closure : public Callable {
public:
    explicit Closure(Value captured) : captured_(std::move(captured)) { GcTrack(); }
    ~Closure() override { ++gDestroyed; }
    Value Call(std::span<const Value>) override { return captured_; }
    void Traverse(RefVisitor& v) const override { v.Visit(captured_); }
    void ClearRefs() override { captured_ = Value(); }

private:
    Value captured_;
};

}  // namespace

TEST(CycleCollector, CollectsTwoNodesAndAClosure) {
    gDestroyed = 0;
    WeakRef<Node> wa, wb;
    {
        Ref<Node> a(new Node()), b(new Node());
        a->other = Value(b);
        b->other = Value(a);
        // b holds a delegate over a closure that captured a.
        b->callback = Value(Delegate::Create(IntAction(), Ref<Callable>(new Closure(Value(a)))));
        wa = WeakRef<Node>(a);
        wb = WeakRef<Node>(b);
        CollectCycles();
        EXPECT_EQ(gDestroyed, 0);   // still held from outside
        EXPECT_TRUE(wa.IsAlive());
    }
    EXPECT_EQ(gDestroyed, 0);       // refcounts alone cannot free a cycle
    EXPECT_TRUE(wb.IsAlive());
    EXPECT_GE(CollectCycles(), 4u);  // two nodes, the delegate, the closure
    EXPECT_EQ(gDestroyed, 3);        // both nodes and the closure
    EXPECT_FALSE(wa.IsAlive());
    EXPECT_FALSE(wb.IsAlive());
    EXPECT_FALSE(wa.Lock());
}

TEST(CycleCollector, KeepsWhatIsReachableFromOutside) {
    gDestroyed = 0;
    Ref<ListObject> root = MakeList(CoreTypes().Object);
    {
        Ref<Node> a(new Node()), b(new Node());
        a->other = Value(b);
        b->other = Value(a);
        root->Add(Value(a));   // reachable through a live list
    }
    CollectCycles();
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_TRUE(root->Get(0).As<Node>()->other.As<Node>() != nullptr);
    root = nullptr;
    CollectCycles();
    EXPECT_EQ(gDestroyed, 2);
}

TEST(WeakHandles, DestroyedObjectComparesAsNone) {
    class Thing : public Object {
    public:
        bool destroyed = false;
        bool IsDestroyed() const noexcept override { return destroyed; }
    };
    Ref<Thing> t(new Thing());
    WeakRef<Thing> w(t);
    Value v(t);
    EXPECT_TRUE(w.Lock());
    EXPECT_FALSE(v.IsNone());
    t->destroyed = true;
    EXPECT_FALSE(w.Lock());
    EXPECT_TRUE(v.IsNone());
    v = Value();
    t = nullptr;
    EXPECT_FALSE(w.Lock());
}

TEST(CycleCollector, DictionaryKeyedByItsOwnCycle) {
    gDestroyed = 0;
    {
        Ref<DictionaryObject> d = MakeHashtable();
        Ref<Node> n(new Node());
        n->other = Value(d);
        d->Add(Value(n), Value(n));   // the node is key and value; the node holds the table
    }
    CollectCycles();
    EXPECT_EQ(gDestroyed, 1);
}

namespace {

// Tracks itself, then fails: the half-built object must not stay on the collector's list.
class FailingNode : public Node {
public:
    explicit FailingNode(Value held) {
        other = std::move(held);
        throw InvalidOperationException(String("refused"));
    }
};

}  // namespace

TEST(CycleCollector, ObjectsEndedWithoutReleaseLeaveTheList) {
    CollectCycles();
    const std::size_t before = GcTrackedCount();
    Ref<Node> held(new Node());
    {
        // Constructor throws after GcTrack(); the new-expression frees the storage.
        EXPECT_THROW((void)new FailingNode(Value(held)), InvalidOperationException);
        EXPECT_EQ(held->RefCount(), 1);   // the failed object's members were released
        // A tracked object with automatic storage.
        Node onStack;
        onStack.other = Value(held);
        EXPECT_EQ(GcTrackedCount(), before + 2);
    }
    EXPECT_EQ(GcTrackedCount(), before + 1);
    // Would read freed storage if either were still listed.
    CollectCycles();
    EXPECT_EQ(held->RefCount(), 1);
    held = nullptr;
    EXPECT_EQ(GcTrackedCount(), before);
}
