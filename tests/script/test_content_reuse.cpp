// Contexts hand their tables on to the next context of the same thread: nothing of an
// ended context may show in a later one, and ending contexts from inside another ending,
// on another thread or during thread exit must be safe.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "script/VKS_Content.h"
#include "script/VKType.h"

using namespace gs;

namespace {

VKS_Symbol Sym(const char* name) { return VKS_Symbol::Intern(name); }

class MarkNode : public VKS_ExpressionBase {
public:
    MarkNode() : VKS_ExpressionBase(0, 0, 0, 0) {}
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content&) override { return nullptr; }
    String ToString() const override { return String("mark"); }
};

// A context left as a failed call leaves it: variables, open scopes, nodes on its stack.
Ref<VKS_Content> usedContext(const IVKS_Expression* node) {
    Ref<VKS_Content> c = MakeRef<VKS_Content>(nullptr, true);
    c->DepthAdd();
    for (int i = 0; i < 40; ++i) c->DefineAndSet(Sym(("v" + std::to_string(i)).c_str()), CoreIds().Int32, Value(i));
    c->InStack(node);
    return c;
}

void expectFresh(const VKS_Content& c) {
    EXPECT_TRUE(c.values().empty());
    EXPECT_EQ(c.Depth(), 0);
    EXPECT_TRUE(c.stackExpr().empty());
    EXPECT_TRUE(c.stackContent().empty());
    EXPECT_EQ(c.FindLocal(Sym("v0")), nullptr);
}

}  // namespace

TEST(ContentReuse, LaterContextsStartEmpty) {
    MarkNode node;
    for (int round = 0; round < 3; ++round) {
        std::vector<Ref<VKS_Content>> used;
        for (int i = 0; i < 50; ++i) used.push_back(usedContext(&node));
        used.clear();
        for (int i = 0; i < 50; ++i) {
            Ref<VKS_Content> fresh = MakeRef<VKS_Content>(nullptr, i % 2 == 0);
            expectFresh(*fresh);
            // The first lookups of a fresh table go through the small-table search.
            fresh->DefineAndSet(Sym("v0"), CoreIds().Int32, Value(7));
            ASSERT_NE(fresh->FindLocal(Sym("v0")), nullptr);
            EXPECT_EQ(fresh->FindLocal(Sym("v0"))->value.AsInt32(), 7);
            EXPECT_EQ(fresh->FindLocal(Sym("v1")), nullptr);
        }
    }
}

TEST(ContentReuse, EndingAChainOfContextsFromInsideAnEnding) {
    MarkNode node;
    // Each context's only cell holds the next one: ending the first ends them all, one
    // inside the other's ending.
    Ref<VKS_Content> head = usedContext(&node);
    VKS_Content* last = head.Get();
    for (int i = 0; i < 200; ++i) {
        Ref<VKS_Content> next = usedContext(&node);
        last->DefineAndSet(Sym("next"), nullptr, Value(Ref<Object>(next.Get())));
        last = next.Get();
    }
    head = nullptr;
    Ref<VKS_Content> fresh = MakeRef<VKS_Content>(nullptr, true);
    expectFresh(*fresh);
}

TEST(ContentReuse, OtherThreadsAndThreadExit) {
    MarkNode node;
    std::vector<Ref<VKS_Content>> made;
    for (int i = 0; i < 20; ++i) made.push_back(usedContext(&node));
    std::thread t([&] {
        // Made before the thread's store, so destroyed after it at thread exit: the context
        // it holds then ends without a store.
        struct Holder {
            Ref<VKS_Content> held;
        };
        thread_local Holder holder;
        // Ended here, made on the main thread.
        made.clear();
        Ref<VKS_Content> fresh = MakeRef<VKS_Content>(nullptr, true);
        expectFresh(*fresh);
        fresh = nullptr;
        holder.held = usedContext(&node);
    });
    t.join();
    Ref<VKS_Content> fresh = MakeRef<VKS_Content>(nullptr, true);
    expectFresh(*fresh);
}

TEST(ContentReuse, HintedLookupFollowsTheTable) {
    // A hint is only a guess: a stale one (the scope closed, the name moved, the table grew
    // past the size that gets a hash index) must still answer the variable or nothing.
    for (int extra : {0, 40}) {
        Ref<VKS_Content> c = MakeRef<VKS_Content>(nullptr, true);
        std::atomic<uint32_t> hint{0};
        for (int i = 0; i < extra; ++i) c->DefineAndSet(Sym(("w" + std::to_string(i)).c_str()), CoreIds().Int32, Value(i));
        EXPECT_EQ(c->FindLocal(Sym("x"), hint), nullptr);
        c->DepthAdd();
        c->DefineAndSet(Sym("a"), CoreIds().Int32, Value(1));
        c->DefineAndSet(Sym("x"), CoreIds().Int32, Value(2));
        ASSERT_NE(c->FindLocal(Sym("x"), hint), nullptr);
        EXPECT_EQ(c->FindLocal(Sym("x"), hint)->value.AsInt32(), 2);
        EXPECT_EQ(hint.load(), static_cast<uint32_t>(extra + 1));
        c->DepthRemove();
        EXPECT_EQ(c->FindLocal(Sym("x"), hint), nullptr);   // the hinted slot is gone
        c->DepthAdd();
        c->DefineAndSet(Sym("x"), CoreIds().Int32, Value(3));   // now where "a" was
        c->DefineAndSet(Sym("a"), CoreIds().Int32, Value(4));
        EXPECT_EQ(c->FindLocal(Sym("x"), hint)->value.AsInt32(), 3);
        EXPECT_EQ(c->FindLocal(Sym("a"), hint)->value.AsInt32(), 4);
        EXPECT_EQ(c->FindLocal(Sym("x"), hint)->value.AsInt32(), 3);
        hint.store(1000000);
        EXPECT_EQ(c->FindLocal(Sym("a"), hint)->value.AsInt32(), 4);
        EXPECT_EQ(c->FindLocal(Sym("a"), hint), c->FindLocal(Sym("a")));
    }
}
