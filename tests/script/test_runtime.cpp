// Execution context, value cells, the block node, core types and literal nodes.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/Gc.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKS_CoreTypes.h"
#include "script/VKS_Dele.h"
#include "script/VKS_Literals.h"
#include "script/VKType.h"

using namespace gs;

namespace {

VKS_Symbol S(const char* name) { return VKS_Symbol::Intern(name); }

// A node that runs a function between its InStack and OutStack, as every node does.
class TestNode : public VKS_ExpressionBase {
public:
    // tb and te are the first and last token index, both inclusive, and lb and le the line range;
    // the stack dumps print from them.
    TestNode(String text, std::function<VKS_CellRef(VKS_Content&)> fn, int32_t tb = 0, int32_t te = 0, int32_t lb = 0,
             int32_t le = 0)
        : VKS_ExpressionBase(tb, te, lb, le), text_(std::move(text)), fn_(std::move(fn)) {}
    VKS_ExprList* listParam() override { return nullptr; }
    // When the function throws, OutStack is skipped and the node stays on the context's expression
    // stack. The exception test below counts on that. A node without a function evaluates to a
    // null cell.
    VKS_CellRef ComputeValue(VKS_Content& c) override {
        c.InStack(this);
        VKS_CellRef r = fn_ ? fn_(c) : nullptr;
        c.OutStack(this);
        return r;
    }
    String ToString() const override { return text_; }

private:
    String text_;
    std::function<VKS_CellRef(VKS_Content&)> fn_;
};

VKS_ExprPtr node(const char* text, std::function<VKS_CellRef(VKS_Content&)> fn = nullptr) {
    return std::make_shared<TestNode>(String(text), std::move(fn));
}

// Null items are pushed like the others, so a test can check how the block treats gaps.
std::shared_ptr<VKS_Expression_Block> block(std::initializer_list<VKS_ExprPtr> items) {
    auto b = std::make_shared<VKS_Expression_Block>(0, 0, 0, 0);
    for (const auto& e : items) b->listParam()->push_back(e);
    return b;
}

// The second argument turns on the debug stacks, which the InStack and OutStack checks and the
// stack dumps depend on.
Ref<VKS_Content> debugContext() { return MakeRef<VKS_Content>(nullptr, true); }

// Returns the message of a thrown gs Exception. The placeholder makes a text comparison fail when
// nothing was thrown, and an exception of another kind passes through to the test framework.
String message(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return String("<no error>");
}

VKType* intId() { return CoreIds().Int32; }

}  // namespace

// A cell prints its type in angle brackets followed by its value. A missing type prints as null
// inside the brackets, while a null value adds nothing after them.
TEST(ValueCell, TextsAndSharedCells) {
    EXPECT_EQ(VKS_ContentValue::New(intId(), Value(int32_t(5)))->ToString(), String("<System.Int32>5"));
    EXPECT_EQ(VKS_ContentValue::New(nullptr, Value())->ToString(), String("<null>"));
    EXPECT_EQ(VKS_ContentValue::New(CoreIds().String, Value())->ToString(), String("<System.String>"));
    EXPECT_EQ(VKS_ContentValue::New(nullptr, Value(String("x")))->ToString(), String("<null>x"));
    EXPECT_EQ(VKS_ContentValue::One()->value.AsInt32(), 1);
    EXPECT_EQ(VKS_ContentValue::OneMinus()->value.AsInt32(), -1);
    EXPECT_EQ(VKS_ContentValue::One()->type, intId());
    EXPECT_EQ(VKS_ContentValue::Void()->type, VKType::From(CoreTypes().Void));
    EXPECT_TRUE(VKS_ContentValue::Void()->value.IsNull());
    // One() hands out the same cell on each call, so a write through it would show up for later
    // callers.
    EXPECT_EQ(VKS_ContentValue::One().Get(), VKS_ContentValue::One().Get());
}

TEST(ValueCell, PoolReusesFreedCells) {
    // The temporary reference dies at the end of this statement and the cell goes back to the
    // pool. The raw pointer is kept for comparing addresses and must not be dereferenced.
    VKS_ContentValue* first = VKS_ContentValue::New(intId(), Value(int32_t(1))).Get();   // freed at once
    VKS_CellRef again = VKS_ContentValue::New(intId(), Value(int32_t(2)));
    EXPECT_EQ(again.Get(), first);
    EXPECT_EQ(again->value.AsInt32(), 2);
    // A reused cell must not carry over a break marker from its previous use, or an ordinary value
    // could end a block early.
    EXPECT_EQ(again->breakBlock, 0);
}

TEST(ValueCell, CellsMoveBetweenThreads) {
    // Made on one thread, freed on another, pooled there and released at its exit.
    std::vector<VKS_CellRef> cells;
    for (int i = 0; i < 1000; ++i) cells.push_back(VKS_ContentValue::New(intId(), Value(int32_t(i))));
    // The lambda is mutable so that clear() can drop the last references on the second thread. The
    // allocations after it then draw on that thread's own pool.
    std::thread t([moved = std::move(cells)]() mutable {
        moved.clear();
        for (int i = 0; i < 100; ++i) VKS_ContentValue::New(intId(), Value(int32_t(i)));
    });
    t.join();
    // Allocation on this thread must still work after the thread that freed its cells has exited.
    EXPECT_EQ(VKS_ContentValue::New(intId(), Value(int32_t(1)))->value.AsInt32(), 1);
}

// Types are interned: the same host type or script class gives the same VKType pointer, so types
// can be compared by address. Converting to the wrong kind returns null, whereas building from a
// null pointer throws.
TEST(TypeIdentity, InterningAndTexts) {
    EXPECT_EQ(VKType::From(CoreTypes().Int32), VKType::From(CoreTypes().Int32));
    Ref<SType> a = MakeRef<SType>(String("A"), String(), String("a.cs"), false);
    Ref<SType> b = MakeRef<SType>(String("B"), String(), String(), false);
    VKType* ia = VKType::From(a);
    EXPECT_EQ(ia, VKType::From(a));
    EXPECT_NE(ia, VKType::From(b));
    EXPECT_EQ(VKType::ToSType(ia), a.Get());
    EXPECT_EQ(VKType::ToHostType(ia), nullptr);
    EXPECT_EQ(VKType::ToHostType(intId()), CoreTypes().Int32);
    EXPECT_EQ(VKType::ToSType(nullptr), nullptr);
    EXPECT_EQ(intId()->ToString(), String("System.Int32"));
    EXPECT_EQ(intId()->Name(), String("Int32"));
    EXPECT_EQ(intId()->NameSpace(), String("System"));
    EXPECT_EQ(ia->Name(), String("A"));
    EXPECT_EQ(ia->ToString(), VKType::From(b)->ToString());   // one text for every class
    // The casts choose the overload, since a bare nullptr would fit both the host type and the
    // script class version.
    EXPECT_THROW(VKType::From(static_cast<const HostType*>(nullptr)), ArgumentException);
    EXPECT_THROW(VKType::From(static_cast<SType*>(nullptr)), ArgumentException);
}

// A name must be unique along the whole chain of open scopes, as for C# locals. Closing a scope
// forgets the names defined in it, which is why siblings can reuse them.
TEST(Content, NoShadowingAcrossScopes) {
    Ref<VKS_Content> c = debugContext();
    c->DepthAdd();
    c->Define(S("x"), intId());
    c->DepthAdd();
    EXPECT_EQ(message([&] { c->Define(S("x"), intId()); }), String("已经定义过"));
    // DefineAndSet reports the type and the name before the text, while Define gives the bare
    // text.
    EXPECT_EQ(message([&] { c->DefineAndSet(S("x"), intId(), Value(int32_t(1))); }), String("System.Int32:x已经定义过"));
    c->Define(S("y"), intId());
    c->DepthRemove();
    EXPECT_EQ(c->GetQuiet(S("y")), nullptr);
    c->DepthAdd();
    c->Define(S("y"), intId());   // a sibling scope may define it again
    c->DepthRemove();
    c->DepthRemove();
    EXPECT_EQ(c->GetQuiet(S("x")), nullptr);
}

// Variables defined before the first DepthAdd belong to no scope, so closing scopes leaves them
// alone. A DepthRemove without a matching DepthAdd throws.
TEST(Content, TopLevelVariablesSurviveScopes) {
    Ref<VKS_Content> c = debugContext();
    c->DefineAndSet(S("top"), intId(), Value(int32_t(3)));
    c->DepthAdd();
    c->Define(S("inner"), intId());
    c->DepthRemove();
    ASSERT_TRUE(c->GetQuiet(S("top")));
    EXPECT_EQ(c->Get(S("top"))->value.AsInt32(), 3);
    EXPECT_THROW(c->DepthRemove(), InvalidOperationException);
}

// Set writes into the existing cell instead of replacing it. Whoever holds the cell sees the new
// value, here 9 through a reference taken while it was 1.
TEST(Content, VariablesAreTheirCells) {
    Ref<VKS_Content> c = debugContext();
    c->DefineAndSet(S("v"), intId(), Value(int32_t(1)));
    VKS_CellRef cell = c->Get(S("v"));
    c->Set(S("v"), Value(int32_t(9)));
    EXPECT_EQ(cell->value.AsInt32(), 9);
    EXPECT_EQ(c->Get(S("v")).Get(), cell.Get());
}

// A var stays untyped while it is assigned null and takes its type from the first real value. Here
// null keeps Var, the 64-bit 5 makes it Int64, and the string stored afterwards leaves the type at
// Int64.
TEST(Content, VarTakesTheFirstValuesType) {
    Ref<VKS_Content> c = debugContext();
    c->Define(S("a"), CoreIds().Var);
    c->Set(S("a"), Value());
    EXPECT_EQ(c->Get(S("a"))->type, CoreIds().Var);
    c->Set(S("a"), Value(int64_t(5)));
    EXPECT_EQ(c->Get(S("a"))->type, CoreIds().Int64);
    c->Set(S("a"), Value(String("text")));   // no conversion and no second retyping
    EXPECT_EQ(c->Get(S("a"))->type, CoreIds().Int64);
    EXPECT_TRUE(c->Get(S("a"))->value.IsString());
}

TEST(Content, UnknownNamesAndThis) {
    Ref<VKS_Content> c = debugContext();
    EXPECT_EQ(message([&] { c->Get(S("nope")); }), String("值nope没有定义过"));
    // This context has no calling class, so looking up "this" is an error. With a class but no
    // instance it gives a cell holding null, as a later test shows.
    EXPECT_THROW(c->Get(S("this")), ArgumentException);
    EXPECT_EQ(c->GetQuiet(S("nope")), nullptr);
    // Set does not create a variable implicitly; the name has to be defined first.
    EXPECT_THROW(c->Set(S("nope"), Value(int32_t(1))), Exception);
}

namespace {

// A class assembled by hand, without source text: instance field hp = 10, static field count = 2
// and a method Attack. The type member is declared before self and filled in before the instance
// is made from it.
struct ClassFixture {
    Ref<SType> type = MakeRef<SType>(String("Hero"), String(), String("hero.cs"), false);
    Ref<SInstance> self;
    ClassFixture() {
        SType::Member inst;
        inst.bStatic = false;
        type->AddMember(S("hp"), inst);
        SType::Member stat;
        stat.bStatic = true;
        type->AddMember(S("count"), stat);
        type->functions[S("Attack")] = SType::Function{};
        // The static cells sit behind a pointer, so the map has to be created before it is indexed
        // on the next line.
        type->staticMemberInstance = std::make_unique<SType::CellMap>();
        (*type->staticMemberInstance)[S("count")] = VKS_ContentValue::New(intId(), Value(int32_t(2)));
        self = MakeRef<SInstance>(type);
        self->member[S("hp")] = VKS_ContentValue::New(intId(), Value(int32_t(10)));
    }
    // Builds the context of a call to Hero's Update. Passing false leaves CallThis unset, which is
    // how a static method runs.
    Ref<VKS_Content> context(bool withThis = true) {
        Ref<VKS_Content> c = MakeRef<VKS_Content>(nullptr, true);
        c->CallType = type;
        if (withThis) c->CallThis = self;
        c->function = String("Update");
        return c;
    }
};

}  // namespace

TEST(Content, FieldsMethodsAndThisOfTheCallingClass) {
    ClassFixture f;
    Ref<VKS_Content> c = f.context();
    EXPECT_EQ(c->CallName(), String("(hero.cs)Hero:Update"));
    // Names that are not locals resolve to the fields of the calling class. The comparison is by
    // address because the field's own cell must be returned, not a copy; otherwise writes through
    // it would be lost.
    EXPECT_EQ(c->Get(S("hp")).Get(), f.self->member[S("hp")].Get());
    EXPECT_EQ(c->Get(S("count")).Get(), (*f.type->staticMemberInstance)[S("count")].Get());
    VKS_CellRef self = c->Get(S("this"));
    EXPECT_EQ(self->type, VKType::From(f.type));
    EXPECT_EQ(self->value.AsObject(), f.self.Get());

    // A method name gives a new delegate on each lookup, bound to the calling class, the instance
    // and the method symbol. Two lookups therefore differ both in their cells and in their
    // delegate objects.
    VKS_CellRef m1 = c->Get(S("Attack"));
    VKS_CellRef m2 = c->Get(S("Attack"));
    EXPECT_NE(m1.Get(), m2.Get());
    auto* d = m1->value.As<DeleFunction>();
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, m2->value.As<DeleFunction>());
    EXPECT_EQ(d->calltype.Get(), f.type.Get());
    EXPECT_EQ(d->callthis.Get(), f.self.Get());
    EXPECT_EQ(d->function, S("Attack"));
    EXPECT_EQ(m1->type, VKType::From(EngineTypes().DeleFunction));

    c->Set(S("hp"), Value(int32_t(4)));
    EXPECT_EQ(f.self->member[S("hp")]->value.AsInt32(), 4);
    c->Set(S("count"), Value(int32_t(7)));
    EXPECT_EQ((*f.type->staticMemberInstance)[S("count")]->value.AsInt32(), 7);
    // The error names the class and lists its declared fields, each followed by a comma. The
    // method Attack is not among them.
    EXPECT_EQ(message([&] { c->Set(S("mp"), Value(int32_t(1))); }), String("值没有定义过mp,Hero\nhp,count,"));

    // A static method (no instance): instance fields are not found, statics are.
    Ref<VKS_Content> s = f.context(false);
    EXPECT_EQ(s->GetQuiet(S("hp")), nullptr);
    EXPECT_TRUE(s->GetQuiet(S("count")));
    EXPECT_THROW(s->Set(S("hp"), Value(int32_t(1))), Exception);
    EXPECT_EQ(s->Get(S("this"))->value.AsObject(), nullptr);
}

// A block's ordinary results are dropped: it returns null unless an item yields a cell with a
// break marker. That cell ends the block and is passed up unchanged. Null items are skipped.
TEST(Block, ResultsAndMarkers) {
    Ref<VKS_Content> c = debugContext();
    auto empty = block({node("a"), nullptr, node("b")});
    EXPECT_EQ(empty->ComputeValue(*c), nullptr);
    EXPECT_EQ(empty->ToString(), String("Block|"));

    int fourth = 0;
    VKS_CellRef marker = VKS_ContentValue::New();
    marker->breakBlock = VKS_ContentValue::kBreak;
    auto b = block({node("1", [](VKS_Content&) { return VKS_ContentValue::New(intId(), Value(int32_t(1))); }),
                    node("2"), node("3", [&](VKS_Content&) { return marker; }),
                    node("4", [&](VKS_Content&) { ++fourth; return VKS_CellRef(); })});
    // The block returns the marker's own cell, so an enclosing construct can read which kind of
    // break it is. Node 4 must not run, hence its counter stays at 0.
    EXPECT_EQ(b->ComputeValue(*c).Get(), marker.Get());
    EXPECT_EQ(fourth, 0);
    // Stopping early must still close the block's scope and take its nodes off the stack, just as
    // running to the end does.
    EXPECT_TRUE(c->stackExpr().empty());
    EXPECT_EQ(c->Depth(), 0);
}

// An exception skips the normal cleanup, so scopes and stack entries pile up at the point of the
// throw and stay readable there. Restore then cuts them back to the recorded mark.
TEST(Block, ExceptionLeavesScopesAndStacksUntilRestore) {
    Ref<VKS_Content> c = debugContext();
    c->DepthAdd();   // the function body's scope
    auto tryNode = node("Try|");
    // try { int a; { int b; throw } }
    auto inner = block({node("Define|b", [](VKS_Content& cc) { cc.Define(S("b"), intId()); return VKS_CellRef(); }),
                        node("throw|", [](VKS_Content&) -> VKS_CellRef { throw Exception(String("boom")); })});
    auto body = block({node("Define|a", [](VKS_Content& cc) { cc.Define(S("a"), intId()); return VKS_CellRef(); }), inner});
    // A failed call leaves its callee context on the caller's stack as well.
    auto run = [&] {
        c->InStack(tryNode.get());
        // The mark is taken after the try node was pushed and before the body opens scopes, so it
        // stands for depth 1 with the try node on top.
        VKS_ContentMark mark = c->Record();
        try {
            Ref<VKS_Content> callee = debugContext();
            c->InStack(callee.Get());
            body->ComputeValue(*c);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), String("boom"));
            EXPECT_TRUE(c->GetQuiet(S("a")));
            EXPECT_TRUE(c->GetQuiet(S("b")));
            // The depth is made up of the function scope, the outer block and the inner block: 1 +
            // 1 + 1 = 3. Both variables are still visible because neither block closed its scope.
            EXPECT_EQ(c->Depth(), 3);
            // The two Define nodes finished and left the stack, so they are not counted.
            EXPECT_EQ(c->stackExpr().size(), 4u);   // try, block, block, throw
            EXPECT_EQ(c->stackContent().size(), 1u);
        }
        // Drops a and b, returns to depth 1, empties the context stack and cuts the expression
        // stack down to the try node.
        c->Restore(mark, tryNode.get());
        EXPECT_EQ(c->GetQuiet(S("a")), nullptr);
        EXPECT_EQ(c->GetQuiet(S("b")), nullptr);
        EXPECT_EQ(c->Depth(), 1);
        ASSERT_EQ(c->stackExpr().size(), 1u);
        EXPECT_EQ(c->stackExpr().back(), tryNode.get());
        EXPECT_TRUE(c->stackContent().empty());
        // The try node has to be popped after Restore, because OutStack insists that its argument
        // is on top. Left in place, it would make the InStack at the start of the second run fail.
        c->OutStack(tryNode.get());
    };
    run();
    run();   // the same code runs again without "已经定义过"
}

// With debug stacks on, pushes and pops must pair up. Pushing the entry that is already on top is
// refused, and so is popping something other than the top. The pop error names the requested entry
// first, then the one found.
TEST(Content, DebugStackErrors) {
    Ref<VKS_Content> c = debugContext();
    auto a = node("NodeA");
    auto b = node("NodeB");
    c->InStack(a.get());
    EXPECT_EQ(message([&] { c->InStack(a.get()); }), String("InStack error"));
    EXPECT_EQ(message([&] { c->OutStack(b.get()); }), String("OutStack error:NodeB err:NodeA"));
    // The refused calls must have left NodeA on top, otherwise this pop would be refused too.
    c->OutStack(a.get());
    Ref<VKS_Content> callee = debugContext();
    Ref<VKS_Content> other = debugContext();
    c->InStack(callee.Get());
    EXPECT_EQ(message([&] { c->InStack(callee.Get()); }), String("InStackContent error"));
    EXPECT_EQ(message([&] { c->OutStack(other.Get()); }), String("OutStackContent error:Vusk.VKS_Content err:Vusk.VKS_Content"));
    c->OutStack(callee.Get());
    // Without debug stacks nothing is kept or checked.
    Ref<VKS_Content> plain = MakeRef<VKS_Content>(nullptr, false);
    // The mismatched pair a and b goes unnoticed here, since a context without debug stacks does
    // no checking.
    plain->InStack(a.get());
    plain->OutStack(b.get());
    EXPECT_TRUE(plain->stackExpr().empty());
    EXPECT_EQ(plain->DumpStack(nullptr), String());
}

// Dumps start at the innermost call: the callee pushed on the outer context is printed before the
// outer context itself. Each context keeps its own expression stack, and within it the last pushed
// node comes first.
TEST(Content, DumpTexts) {
    ClassFixture f;
    Ref<VKS_Content> outer = debugContext();
    outer->DefineAndSet(S("n"), intId(), Value(int32_t(1)));
    outer->DefineAndSet(S("s"), CoreIds().String, Value(String("hi")));
    // A variable defined without a type and never assigned has neither part to show and prints as
    // <null>.
    outer->Define(S("e"), nullptr);
    Ref<VKS_Content> callee = f.context();
    callee->DefineAndSet(S("k"), intId(), Value(int32_t(2)));
    outer->InStack(callee.Get());

    EXPECT_EQ(outer->DumpValue(), String("DumpValue:(hero.cs)Hero:Update\nV:k=<System.Int32>2\n"
                                         "DumpValue:\nV:n=<System.Int32>1\nV:s=<System.String>hi\nV:e=<null>\n"));

    std::vector<Token> tokens;
    // The tokens are t0 to t29, so each token's text shows its index in the expected dumps.
    for (int i = 0; i < 30; ++i) tokens.emplace_back(String("t") + Value(int32_t(i)).ToString(), 0, 1, TokenType::IDENTIFIER);
    TestNode wide(String("wide"), nullptr, 2, 26, 3, 4);
    TestNode narrow(String("narrow"), nullptr, 5, 7, 5, 5);
    TestNode zero(String("zero"), nullptr, 0, 3, 8, 9);
    outer->InStack(&wide);
    outer->InStack(&narrow);
    callee->InStack(&zero);
    // Token ranges include both ends, so 0 to 3 prints four tokens. The range 2 to 26 holds 25
    // tokens and is shortened to the first eight, t2 to t9, and the last eight, t19 to t26, with
    // dots between.
    EXPECT_EQ(outer->DumpStack(&tokens),
              String("DumpStack:(hero.cs)Hero:Update\n<Vusk>:line(8-9)t0 t1 t2 t3 \n"
                     "DumpStack:\n<Vusk>:line(5-5)t5 t6 t7 \n"
                     "<Vusk>:line(3-4)t2 t3 t4 t5 t6 t7 t8 t9 ...t19 t20 t21 t22 t23 t24 t25 t26 \n"));
    // Without a token list the line ranges are still printed, just with no text after them.
    EXPECT_EQ(outer->DumpStack(nullptr), String("DumpStack:(hero.cs)Hero:Update\n<Vusk>:line(8-9)\n"
                                                "DumpStack:\n<Vusk>:line(5-5)\n<Vusk>:line(3-4)\n"));
    EXPECT_EQ(outer->Dump(), outer->DumpValue() + outer->DumpStack(nullptr));
    // A class that kept its tokens prints from them; indexes outside the list are skipped.
    auto shortList = std::make_shared<std::vector<Token>>(std::vector<Token>{Token(String("only"), 0, 1, TokenType::IDENTIFIER)});
    // The callee's class now has a list of one token, so of the range 0 to 3 just index 0 prints.
    // The outer context has no class and goes on using the list passed in.
    f.type->EmbDebugToken(shortList);
    EXPECT_EQ(outer->DumpStack(&tokens), String("DumpStack:(hero.cs)Hero:Update\n<Vusk>:line(8-9)only \n"
                                                "DumpStack:\n<Vusk>:line(5-5)t5 t6 t7 \n"
                                                "<Vusk>:line(3-4)t2 t3 t4 t5 t6 t7 t8 t9 ...t19 t20 t21 t22 t23 t24 t25 t26 \n"));
    // The nodes are locals declared after the contexts and are destroyed before them, so they are
    // popped here rather than left on the stacks. Pops run in reverse order of the pushes, each on
    // the context that was pushed to.
    callee->OutStack(&zero);
    outer->OutStack(&narrow);
    outer->OutStack(&wide);
    outer->OutStack(callee.Get());
}

TEST(Content, DumpsAreBounded) {
    Ref<VKS_Content> c = debugContext();
    const std::u16string big(50000, u'x');
    c->DefineAndSet(S("big"), CoreIds().String, Value(String(std::u16string_view(big))));
    c->DefineAndSet(S("n"), intId(), Value(int32_t(7)));
    const std::string dump = c->DumpValue().ToUtf8();
    // The limit covers the whole printed text, type included. "<System.String>" takes 15 code
    // units, which leaves the limit minus 15 for the x characters, and the reported length is 15 +
    // 50000 = 50015.
    const std::string kept = "V:big=<System.String>" + std::string(VKS_Content::kDumpValueLimit - 15, 'x');
    // Cutting one long value must not end the dump: n still follows it in full.
    EXPECT_NE(dump.find(kept + "...(50015 code units)\nV:n=<System.Int32>7\n"), std::string::npos) << dump.substr(0, 200);
    // Many values: the dump stops at its bound and says so.
    for (int i = 0; i < 200; ++i) c->DefineAndSet(S(("v" + std::to_string(i)).c_str()), CoreIds().String, Value(String(std::u16string_view(big))));
    const String all = c->DumpValue();
    // The extra 20 leaves room for the closing "...(dump cut)" notice, which takes 14 code units
    // with its newline.
    EXPECT_LE(static_cast<std::size_t>(all.Length()), VKS_Content::kDumpPartLimit + 20);
    EXPECT_TRUE(all.ToUtf8().ends_with("...(dump cut)\n"));
}

// A clone copies the table of names but points to the same cells. Assignments show on both sides,
// while names defined later stay with the context that defined them.
TEST(Content, CloneSharesCellsNotDefinitions) {
    ClassFixture f;
    Ref<VKS_Content> c = f.context();
    c->DepthAdd();
    c->DefineAndSet(S("x"), intId(), Value(int32_t(1)));
    Ref<VKS_Content> copy = c->Clone();
    EXPECT_EQ(copy->CallType.Get(), f.type.Get());
    EXPECT_EQ(copy->CallThis.Get(), f.self.Get());
    // The calling class and instance are carried over, but the function name is not, and the clone
    // starts at depth 0 although the source has an open scope.
    EXPECT_TRUE(copy->function.IsEmpty());
    EXPECT_EQ(copy->Depth(), 0);
    copy->Set(S("x"), Value(int32_t(5)));
    EXPECT_EQ(c->Get(S("x"))->value.AsInt32(), 5);
    copy->Define(S("y"), intId());
    EXPECT_EQ(c->GetQuiet(S("y")), nullptr);
    c->Define(S("z"), intId());
    EXPECT_EQ(copy->GetQuiet(S("z")), nullptr);
    c->DepthRemove();
    EXPECT_TRUE(copy->GetQuiet(S("x")));   // the clone keeps what it copied
}

// Fills the table far beyond the other tests, with 50 top-level names and 150 in one scope.
// Closing the scope must remove exactly those 150, and the clone must then still find the cells of
// the first 50.
TEST(Content, LargeTablesStayConsistent) {
    Ref<VKS_Content> c = MakeRef<VKS_Content>(nullptr, false);
    std::vector<VKS_Symbol> names;
    for (int i = 0; i < 200; ++i) names.push_back(VKS_Symbol::Intern(String("v") + Value(int32_t(i)).ToString()));
    for (int i = 0; i < 50; ++i) c->DefineAndSet(names[i], intId(), Value(int32_t(i)));
    c->DepthAdd();
    for (int i = 50; i < 200; ++i) c->DefineAndSet(names[i], intId(), Value(int32_t(i)));
    // A top-level name must still be found as a duplicate after many more were added in the inner
    // scope.
    EXPECT_THROW(c->Define(names[10], intId()), Exception);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(c->Get(names[i])->value.AsInt32(), i);
    c->DepthRemove();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(static_cast<bool>(c->GetQuiet(names[i])), i < 50);
    Ref<VKS_Content> copy = c->Clone();
    for (int i = 0; i < 50; ++i) ASSERT_EQ(copy->Get(names[i]).Get(), c->Get(names[i]).Get());
}

// ---- core types ----

TEST(CoreTypes, StringType) {
    Ref<VKS_Type_String> t(new VKS_Type_String);
    Ref<VKS_Content> c = debugContext();
    VKType* rt = nullptr;
    auto cell = [](VKType* type, Value v) { return VKS_ContentValue::New(type, std::move(v)); };
    // A null on the right is joined as the word null, so "a" + null gives "anull". rt is an output
    // that receives the type of the result.
    EXPECT_EQ(t->Math2Value(*c, u'+', Value(String("a")), *cell(CoreIds().String, Value()), rt).AsString(), String("anull"));
    EXPECT_EQ(rt, CoreIds().String);
    EXPECT_EQ(t->Math2Value(*c, u'+', Value(String("a")), *cell(intId(), Value(int32_t(3))), rt).AsString(), String("a3"));
    // A null on the left adds nothing, so null + 3 gives "3" and not "null3".
    EXPECT_EQ(t->Math2Value(*c, u'+', Value(), *cell(intId(), Value(int32_t(3))), rt).AsString(), String("3"));
    rt = nullptr;
    EXPECT_THROW(t->Math2Value(*c, u'*', Value(String("a")), *cell(intId(), Value(int32_t(3))), rt), NotImplementedException);
    // The result type is written before the operator is rejected, so rt is set even though the
    // call threw.
    EXPECT_EQ(rt, CoreIds().String);
    EXPECT_THROW(t->Math2Value(*c, u'+', Value(int32_t(1)), *cell(intId(), Value(int32_t(3))), rt), InvalidCastException);

    // Comparing with a non-null value of another type throws instead of giving false. Null is
    // accepted on either side, and two nulls are equal.
    EXPECT_THROW(t->MathLogic(*c, logictoken::equal, Value(String("1")), *cell(intId(), Value(int32_t(1)))),
                 InvalidCastException);
    EXPECT_FALSE(t->MathLogic(*c, logictoken::equal, Value(String("a")), *cell(nullptr, Value())));
    EXPECT_TRUE(t->MathLogic(*c, logictoken::not_equal, Value(String("a")), *cell(nullptr, Value())));
    EXPECT_TRUE(t->MathLogic(*c, logictoken::equal, Value(), *cell(nullptr, Value())));
    EXPECT_TRUE(t->MathLogic(*c, logictoken::equal, Value(String("a")), *cell(CoreIds().String, Value(String("a")))));
    EXPECT_THROW(t->MathLogic(*c, logictoken::less, Value(String("a")), *cell(CoreIds().String, Value(String("b")))),
                 NotImplementedException);

    EXPECT_EQ(t->ConvertTo(*c, Value(String("s")), CoreIds().Object).AsString(), String("s"));
    // Unsupported targets give null rather than an exception, so a caller has to check the result.
    // The conversion to Object above keeps the string.
    EXPECT_TRUE(t->ConvertTo(*c, Value(String("s")), intId()).IsNull());
    EXPECT_TRUE(t->ConvertTo(*c, Value(String("s")), CoreIds().Void).IsNull());
    Ref<SType> cls = MakeRef<SType>(String("C"), String(), String(), false);
    EXPECT_TRUE(t->ConvertTo(*c, Value(String("s")), VKType::From(cls)).IsNull());
    EXPECT_EQ(t->keyword(), String("string"));
    EXPECT_EQ(t->type(), CoreIds().String);
    EXPECT_NE(t->function(), nullptr);
    auto lit = t->MakeValue(Value(String("v")));
    EXPECT_EQ(lit->ToString(), String("String|v"));
}

TEST(CoreTypes, NullBoolAndVar) {
    Ref<VKS_Content> c = debugContext();
    Ref<VKS_Type_NULL> n(new VKS_Type_NULL);
    VKType* rt = nullptr;
    auto cell = [](VKType* type, Value v) { return VKS_ContentValue::New(type, std::move(v)); };
    // With a string on the right the operator is not considered: even minus joins, giving "nullx".
    // Here the left null is written out, unlike in the string type, where it adds nothing.
    EXPECT_EQ(n->Math2Value(*c, u'-', Value(), *cell(CoreIds().String, Value(String("x"))), rt).AsString(), String("nullx"));
    EXPECT_EQ(rt, CoreIds().String);
    // A null string on the right adds nothing, so the result is "null" and not "nullnull".
    EXPECT_EQ(n->Math2Value(*c, u'+', Value(), *cell(CoreIds().String, Value()), rt).AsString(), String("null"));
    EXPECT_THROW(n->Math2Value(*c, u'+', Value(), *cell(intId(), Value(int32_t(1))), rt), NotImplementedException);
    EXPECT_TRUE(n->MathLogic(*c, logictoken::equal, Value(), *cell(nullptr, Value())));
    // Equality looks at whether the other value is null. The integer 0 is not null, so it is
    // unequal.
    EXPECT_FALSE(n->MathLogic(*c, logictoken::equal, Value(), *cell(intId(), Value(int32_t(0)))));
    EXPECT_TRUE(n->MathLogic(*c, logictoken::not_equal, Value(), *cell(intId(), Value(int32_t(0)))));
    EXPECT_THROW(n->MathLogic(*c, logictoken::less, Value(), *cell(nullptr, Value())), NotImplementedException);
    EXPECT_TRUE(n->ConvertTo(*c, Value(int32_t(1)), intId()).IsNull());
    EXPECT_EQ(n->type(), nullptr);
    // The argument 3 is dropped, because a null type has one literal to offer.
    EXPECT_EQ(n->MakeValue(Value(int32_t(3)))->ToString(), String("<unknown> null"));

    Ref<VKS_Type_Bool> b(new VKS_Type_Bool);
    Ref<VKS_Type_Var> v(new VKS_Type_Var);
    EXPECT_EQ(b->DefValue().AsBool(), false);
    EXPECT_EQ(b->type(), CoreIds().Bool);
    EXPECT_EQ(v->type(), CoreIds().Var);
    EXPECT_EQ(v->type()->ToString(), String("Vusk.VKS_Type_Var+var"));
    EXPECT_EQ(EngineTypes().NotScipt->FullName(), String("Vusk.NotScipt"));
    // Bool and var have a type identity, but the operations below are not implemented and throw.
    // The casts give both pointers one common type for the list, and the references above keep the
    // objects alive.
    for (IVKS_Type* t : {static_cast<IVKS_Type*>(b.Get()), static_cast<IVKS_Type*>(v.Get())}) {
        EXPECT_THROW(t->ConvertTo(*c, Value(true), intId()), NotImplementedException);
        EXPECT_THROW(t->Math2Value(*c, u'+', Value(true), *cell(CoreIds().Bool, Value(true)), rt), NotImplementedException);
        EXPECT_THROW(t->MathLogic(*c, logictoken::equal, Value(true), *cell(CoreIds().Bool, Value(true))),
                     NotImplementedException);
        EXPECT_THROW(t->function(), NotImplementedException);
        EXPECT_THROW(t->MakeValue(Value(true)), NotImplementedException);
    }
}

// A literal makes a new cell for each evaluation because cells can be written to. If it shared
// one, storing false in the first result would turn the literal true into false for the next
// evaluation.
TEST(Literals, NewCellEveryEvaluation) {
    Ref<VKS_Content> c = debugContext();
    VKS_Value_Value<bool> t(true);
    VKS_CellRef first = t.ComputeValue(*c);
    first->value = Value(false);
    VKS_CellRef second = t.ComputeValue(*c);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_TRUE(second->value.AsBool());
    EXPECT_EQ(second->type, CoreIds().Bool);
    // Evaluation has to leave the debug stack balanced even for a node this simple.
    EXPECT_TRUE(c->stackExpr().empty());

    EXPECT_EQ(VKS_Value_Value<int32_t>(5).ToString(), String("Int32|5"));
    EXPECT_EQ(VKS_Value_Value<double>(0.5).ToString(), String("Double|0.5"));
    EXPECT_EQ(VKS_Value_Value<char16_t>(u'a').ToString(), String("Char|a"));
    EXPECT_EQ(VKS_Value_Value<int64_t>(5).type(), CoreIds().Int64);
    EXPECT_EQ(VKS_Value_Value<float>(1.5f).type(), CoreIds().Single);
    EXPECT_EQ(VKS_Value_Null().listParam(), nullptr);
    EXPECT_EQ(VKS_Value_Null().Dump(), String("<unknown> null"));
    VKS_CellRef n = VKS_Value_Null().ComputeValue(*c);
    EXPECT_EQ(n->type, nullptr);
    EXPECT_TRUE(n->value.IsNull());

    VKS_Value_Object o(CoreTypes().Object);
    // The value is assigned separately from the type given to the constructor, so an integer 4 can
    // sit under the type Object.
    o.value_value = Value(int32_t(4));
    EXPECT_EQ(o.type(), CoreIds().Object);
    EXPECT_EQ(VKS_ContentValue::FromIVKS_Value(o)->value.AsInt32(), 4);

    ClassFixture f;
    VKS_Value_ScriptValue sv(f.type, f.self);
    VKS_CellRef s1 = sv.ComputeValue(*c);
    EXPECT_EQ(s1->type, VKType::From(f.type));
    EXPECT_EQ(s1->value.AsObject(), f.self.Get());
    // The text before the bar is the class name, the text after it that of the instance object.
    EXPECT_EQ(sv.ToString(), String("Hero|Vusk.SInstance"));
}

// The context holds the cell of its variable, and that cell holds the context. Reference counts
// alone never reach zero here, so a collection pass has to find and free the loop.
TEST(Content, CycleThroughACellIsCollectable) {
    WeakRef<VKS_Content> weak;
    {
        Ref<VKS_Content> c = MakeRef<VKS_Content>(nullptr, false);
        // Collection is switched on for this context before the loop is built.
        c->EnableCycleCollection();
        c->DefineAndSet(S("self"), VKType::From(EngineTypes().Content), Value(c));
        weak = WeakRef<VKS_Content>(c);
    }
    // The last outside reference is gone by now, so being alive shows that the loop itself keeps
    // the context. Without this check the test could pass with no cycle at all.
    ASSERT_TRUE(weak.IsAlive());
    CollectCycles();
    EXPECT_FALSE(weak.IsAlive());
}
