/*
 * Runs the statement nodes of a script tree. A node evaluates its children against the VKS_Content
 * passed down, which holds the variables, scopes and node stack. Jumps travel upwards as the
 * returned cell: null means carry on, while a cell with breakBlock set passes through if nodes
 * until a loop consumes the break or continue, or hands a return on. Assignments and the for,
 * foreach and while loops first try a fast int or number form, and the nodes take up whatever it
 * leaves. Scopes and frames are closed on normal exits; after an error, LoopTry restores the
 * context to its mark.
 */
#include "script/VKS_Nodes_Flow.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "platform/reflect/Collections.h"
#include "platform/reflect/Errors.h"
#include "script/SType.h"
#include "script/VKS_NodeUtil.h"
#include "script/VKType.h"

namespace gs {

namespace nodes::detail {

// One value per thread, since each thread has its own stack. FindStackFloor never stores 0, so 0
// can stand for a floor not yet looked up.
thread_local std::uintptr_t stackFloor = 0;

// Works out the lowest address the stack may reach before nesting is refused, assuming a stack
// that grows downwards. If the thread's attributes can't be read, the floor stays 1, which no real
// stack address falls below.
std::uintptr_t FindStackFloor() noexcept {
    std::uintptr_t floor = 1;   // unknown: never refuses
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* low = nullptr;
        std::size_t size = 0;
        // The reserve above the lowest address is a quarter of the stack, capped at 1 MiB: an 8
        // MiB stack keeps 1 MiB, a 512 KiB stack keeps 128 KiB. It leaves room to build and throw
        // the error.
        if (pthread_attr_getstack(&attr, &low, &size) == 0 && low && size > 0)
            floor = reinterpret_cast<std::uintptr_t>(low) + std::min<std::size_t>(size / 4, std::size_t{1} << 20);
        // Needed only after pthread_getattr_np succeeded, because that call may allocate memory
        // inside the attribute object.
        pthread_attr_destroy(&attr);
    }
    return stackFloor = floor;
}

void StackTooDeep(const IVKS_Expression& node) { throw Exception(String("嵌套过深:") + node.ToString()); }

}  // namespace nodes::detail

// The outermost destructor on a thread owns the work list and publishes it through `pending`;
// destructors started by its loop only hand over their children. For a chain a, b, c, freeing a
// queues b, freeing b queues c, and the recursion stays two destructors deep however long the
// chain is.
VKS_ExpressionList::~VKS_ExpressionList() {
    // Released one level at a time: a tree as deep as a long operator run would otherwise be
    // freed by a recursion as deep as the tree.
    thread_local std::vector<VKS_ExprPtr>* pending = nullptr;
    if (pending) {
        // Moving the references out leaves null entries, so the list's own destruction afterwards
        // has no children left to free.
        for (VKS_ExprPtr& c : list_)
            if (c) pending->push_back(std::move(c));
        return;
    }
    std::vector<VKS_ExprPtr> work;
    for (VKS_ExprPtr& c : list_)
        if (c) work.push_back(std::move(c));
    // Set before the first node is released, because the destructors that follow find the list
    // through this pointer.
    pending = &work;
    while (!work.empty()) {
        // The reference is taken out before pop_back and released after it. Releasing may push
        // children into `work` and reallocate it, which must not happen while the vector is
        // removing an element.
        VKS_ExprPtr e = std::move(work.back());
        work.pop_back();
        e.reset();   // a last reference frees the node, whose children join `work`
    }
    // `work` is about to go out of scope while the thread-local pointer lives on; the next tree
    // freed on this thread must start as the outermost one again.
    pending = nullptr;
}

using namespace nodes;

namespace {

// Marker rule of the loops: true when the loop must stop; a return cell becomes the result.
inline bool LeaveLoop(const VKS_CellRef& r, VKS_CellRef& result) {
    // No cell means the body ran to its end.
    if (!r) return false;
    int32_t b = r->breakBlock;
    // The markers are 1 for continue, 2 for break and 10 for return, so only a return passes this
    // test. It is kept in `result` for the loop to hand to its caller, where an enclosing loop
    // stops on it too.
    if (b >= 3) {
        result = r;
        return true;
    }
    // A break stops this loop but leaves `result` null, so an enclosing loop carries on. A
    // continue gives false, and the loop goes on with its next round.
    return b == VKS_ContentValue::kBreak;
}

// An exception_ptr can't be inspected directly, so the error is rethrown and caught by type.
// Nothing escapes: the caller still holds the pointer and decides what to raise.
bool IsThreadAbort(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const ThreadAbortException&) {
        return true;
    } catch (...) {
        return false;
    }
}

String TypeName(VKType* t) { return t ? t->Name() : String(); }

}  // namespace

namespace nodes {

VKS_Symbol ThisSymbol() {
    static const VKS_Symbol self = VKS_Symbol::Intern(String("this"));
    return self;
}

}  // namespace nodes

// Lets other code treat both loop kinds alike. For a while loop the init and step parts come out
// null; for any other node `out` is left as it was.
bool LoopPartsOf(IVKS_Expression* e, VKS_LoopParts& out) {
    if (auto* l = dynamic_cast<VKS_Expression_LoopFor*>(e)) {
        out = VKS_LoopParts{l->child(0), l->child(1), l->child(2), l->child(3)};
        return true;
    }
    if (auto* l = dynamic_cast<VKS_Expression_LoopWhile*>(e)) {
        out = VKS_LoopParts{nullptr, l->child(0), nullptr, l->child(1)};
        return true;
    }
    return false;
}

// ---- declaration, read, assignment ----

String VKS_Expression_Define::ToString() const {
    String s = String("Define|") + TypeName(value_type()) + String(" ") + value_name.Text();
    if (child(0)) s = s + String("=");
    return s;
}

// Evaluates the initialiser before the name is defined. The value is then stored as it is when the
// types agree, or converted by the value's own type when they differ.
VKS_CellRef VKS_Expression_Define::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKType* type = value_type();
    if (IVKS_Expression* init = child(0)) {
        OperandValue v;
        v.Read(kinds_, 0, init, content);
        // An untyped value, such as a null literal, leaves the declaration as `var`, so a later
        // run can still fix it. Once an int has fixed it, a double met on the next run goes to the
        // conversion branch instead.
        if (type == VarId()) {
            if (v->type) {
                // The first typed value fixes the declaration's type for good.
                type = v->type;
                set_value_type(type);
            }
            content.DefineAndSet(value_name, type, v->value);
        } else if (v->type != type) {
            Value converted = ScriptType(content, v->type).ConvertTo(content, v->value, type);
            content.DefineAndSet(value_name, type, converted);
        } else {
            content.DefineAndSet(value_name, type, v->value);
        }
    } else {
        content.Define(value_name, type);
    }
    frame.Done();
    return nullptr;
}

String VKS_Expression_GetValue::ToString() const { return String("GetValue|") + value_name.Text(); }

bool VKS_Expression_GetValue::EvalTemp(VKS_Content& content, VKS_TypedValue& out) {
    VKS_ContentValue* local = Peek(content);
    // Peek finds only locals and instance fields. Other names go to the base version before this
    // method opens a frame of its own.
    if (!local) return IVKS_Expression::EvalTemp(content, out);
    VKS_NodeFrame frame(content, this);
    // Type and value are copied out, so the caller gets no handle on the variable's cell and can't
    // change the variable through it.
    out.type = local->type;
    out.value = local->value;
    frame.Done();
    return true;
}

VKS_CellRef VKS_Expression_GetValue::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKS_ContentValue* local = Peek(content);
    // Hands out the variable's own cell, not a copy. A caller that writes to it changes the
    // variable, which compound assignment relies on.
    VKS_CellRef c = local ? VKS_CellRef(local) : content.Get(value_name);
    frame.Done();
    return c;
}

String VKS_Expression_SetValue::ToString() const { return String("SetValue|") + value_name.Text() + String("="); }

VKS_CellRef VKS_Expression_SetValue::ComputeValue(VKS_Content& content) {
    // An int computed into an int variable: the value goes straight into its cell. The
    // program has no effect of its own, so when the variable is not found the nodes run.
    if (const VKS_IntProgram* p = program_.Get(child(0))) {
        int32_t v;
        // A comparison also runs as an int program, but its 0 or 1 stands for a bool. Storing that
        // as an int would lose the type, so comparisons go the general way.
        if (p->Run(content, v) && !p->IsComparison()) {
            VKS_ContentValue* cell = hint_.Find(content, value_name);
            if (!cell) cell = content.FindOwnField(value_name, field_);
            // Only a cell typed exactly int may take the raw number; a `var` or double cell needs
            // the typing or conversion below. Up to this point nothing has been changed, so
            // falling through evaluates the value afresh.
            if (cell && cell->type == IntId() && !LeftOnStack(content, this)) {
                cell->value.SetInt32(v);
                return nullptr;
            }
        }
    }
    VKS_NodeFrame frame(content, this);
    OperandValue v;
    // The value is read before the target is looked up, because its script code may itself define
    // or change variables. The raw cell pointers below are therefore fetched only afterwards.
    v.Read(kinds_, 0, child(0), content);
    VKS_ContentValue* local = hint_.Find(content, value_name);
    VKS_ContentValue* field = local ? nullptr : content.FindOwnField(value_name, field_);
    VKType* target = nullptr;
    if (local) {
        target = local->type;
    } else if (field) {
        target = field->type;
    } else if (SType* cls = content.CallType.Get()) {
        if (const SType::Member* m = cls->FindMember(value_name)) {
            const VKS_CellRef* cell = nullptr;
            if (m->bStatic) {
                if (cls->staticMemberInstance) {
                    auto it = cls->staticMemberInstance->find(value_name);
                    if (it != cls->staticMemberInstance->end()) cell = &it->second;
                }
            } else if (content.CallThis) {
                cell = content.CallThis->FindMember(value_name);
            }
            if (cell && *cell) target = (*cell)->type;
        }
    }
    // A `var` target accepts a value of any type as it stands, and equal types need no conversion.
    const bool convert = target != VarId() && target != v->type;
    if (local) {
        // The variable's own cell: the context's assignment rule, without a second lookup.
        Value value = convert ? ScriptType(content, v->type).ConvertTo(content, v->value, target) : v->value;
        // A variable still typed `var` takes the type of its first non-null value: after `var x;`,
        // the assignment `x = 5` makes it an int, and later values are converted to int. Assigning
        // null leaves it open.
        if (local->type == VarId() && !value.IsNull()) {
            if (const HostType* ht = value.Type()) local->type = VKType::From(ht);
        }
        // Moved last, because the type above is read from `value` while it still holds its
        // content.
        local->value = std::move(value);
    } else if (field) {
        // A field's cell keeps its type: stored as the context's assignment stores it.
        field->value = convert ? ScriptType(content, v->type).ConvertTo(content, v->value, target) : v->value;
    } else if (convert) {
        content.Set(value_name, ScriptType(content, v->type).ConvertTo(content, v->value, target));
    } else {
        content.Set(value_name, v->value);
    }
    frame.Done();
    return nullptr;
}

// ---- if and loops ----

VKS_CellRef VKS_Expression_LoopIf::ComputeValue(VKS_Content& content) {
    // Nested ifs recurse through here, so the remaining stack is tested before anything is
    // evaluated.
    CheckStack(*this);
    VKS_NodeFrame frame(content, this);
    VKS_CellRef r;
    IVKS_Expression* branch = EvalTruth(child(0), content) ? child(1) : (childCount() >= 3 ? child(2) : nullptr);
    // The branch's marker cell is returned untouched; this is how a break written inside an if
    // reaches the loop around it.
    if (branch) r = RunBody(branch, content);
    frame.Done();
    return r;
}

VKS_IntLoop::Stop VKS_FastLoops::Run(IVKS_Expression* loop, VKS_Content& content, std::size_t& at) {
    if (const VKS_IntLoop* fast = ints.Get(loop)) {
        const VKS_IntLoop::Stop stop = fast->Run(content, at);
        // Any other answer means the int loop has taken over and says where the nodes must resume.
        // Trying the number loop as well would repeat rounds already done.
        if (stop != VKS_IntLoop::Stop::NotRun) return stop;
    }
    if (const VKS_NumLoop* fast = numbers.Get(loop)) return fast->Run(content, at);
    return VKS_IntLoop::Stop::NotRun;
}

// Opens the loop's scope before the initialiser, so a variable declared there ends with the loop.
// Fast rounds come first, then the nodes resume in the middle of a round if need be; a missing
// condition loops until a jump or an error.
VKS_CellRef VKS_Expression_LoopFor::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    content.DepthAdd();
    IVKS_Expression* init = child(0);
    IVKS_Expression* cond = child(1);
    IVKS_Expression* step = child(2);
    IVKS_Expression* body = child(3);
    VKS_CellRef result;
    if (init) init->ComputeValue(content);
    const LoopCond test(cond);
    const LoopStep next(step);
    if (body) {
        const LoopBody run(body);
        bool done = false;
        // The rounds a fast loop can do; the nodes carry on from where it stopped.
        std::size_t at = 0;
        switch (fast_.Run(this, content, at)) {
            case VKS_IntLoop::Stop::Done: done = true; break;
            case VKS_IntLoop::Stop::AtStatement:
                // The round was left inside the body: its remaining statements run from `at`, and
                // the step follows unless they broke out or returned. Only then may the ordinary
                // loop begin, as it starts with the condition.
                done = LeaveLoop(run.From(content, at), result);
                if (!done) next(content);
                break;
            // The body of this round is already complete and only its step is owed. Skipping it
            // would run the same round twice.
            case VKS_IntLoop::Stop::AtStep: next(content); break;
            case VKS_IntLoop::Stop::AtCondition:
            case VKS_IntLoop::Stop::NotRun: break;
        }
        while (!done) {
            if (cond && !test(content)) break;
            // Leaving here skips the step, as break and return require, while a continue still
            // reaches it.
            if (LeaveLoop(run(content), result)) break;
            next(content);
        }
    } else {
        for (;;) {
            // With no body, no statement runs between rounds, so the stop check is made here at
            // the start of each one.
            VKS_CheckStop();
            if (cond && !test(content)) break;
            next(content);
        }
    }
    content.DepthRemove();
    frame.Done();
    return result;
}

// Declares the loop variable, evaluates the source, then stores each element straight into the
// variable's one cell. Strings are walked by index, plain lists in place, and other collections
// through their enumerator.
VKS_CellRef VKS_Expression_LoopForEach::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    content.DepthAdd();
    auto* decl = dynamic_cast<VKS_Expression_Define*>(child(0));
    if (!decl) throw NullReferenceException();
    decl->ComputeValue(content);
    VKS_CellRef source = EvalCell(child(1), content);
    IVKS_Expression* body = child(2);
    // The loop variable's cell lives in the loop's own scope for the whole loop.
    VKS_CellRef var = content.Get(decl->value_name);
    VKS_CellRef result;
    // Stores an element without converting it. A `var` loop variable takes the type of the first
    // non-null element and keeps it: for null, 3, 4 it stays open for the first round and is int
    // from the second.
    auto store = [&](Value element) {
        if (var->type == VarId() && !element.IsNull()) {
            if (const HostType* ht = element.Type()) var->type = VKType::From(ht);
        }
        var->value = std::move(element);
    };
    const Value& src = source->value;
    if (src.IsString()) {
        const String text = src.AsString();   // the loop keeps its own reference
        for (int32_t i = 0; i < text.Length(); ++i) {
            store(Value(text[i]));
            if (body && LeaveLoop(RunBody(body, content), result)) break;
        }
    } else {
        auto* coll = src.As<Collection>();
        if (!coll) throw NullReferenceException();
        Ref<Object> keep(coll);   // the body may reassign the variable that held it
        // The exact type is compared, so a class derived from ListObject keeps its own enumerator.
        if (typeid(*coll) == typeid(ListObject)) {
            // A list walked in place, as its enumerator walks it: the change check before
            // each step, then the end test.
            const auto* list = static_cast<const ListObject*>(coll);
            const uint32_t version = list->Version();
            std::size_t pos = 0;
            if (body) {
                if (const VKS_IntLoop* fast = intLoop_.Get(this)) {
                    // The rounds it can do; the nodes carry on from where it stopped.
                    std::size_t at = 0;
                    switch (fast->RunEach(content, *list, version, *var, pos, at)) {
                        case VKS_IntLoop::Stop::Done:
                            content.DepthRemove();
                            frame.Done();
                            return result;
                        case VKS_IntLoop::Stop::AtStatement:
                            if (LeaveLoop(LoopBody(body).From(content, at), result)) {
                                content.DepthRemove();
                                frame.Done();
                                return result;
                            }
                            // The nodes have just finished the round for the element at `pos`, so
                            // the walk below must start at the next one.
                            ++pos;
                            break;
                        default: break;
                    }
                }
            }
            auto walk = [&](auto&& leave) {
                for (;; ++pos) {
                    // Checked before the end test, so a change made in the last round is reported
                    // too: with two elements, adding one during the second round throws at `pos` 2
                    // instead of visiting a third.
                    if (list->Version() != version) ThrowCollectionModified();
                    const std::vector<Value>& items = list->Items();
                    if (pos >= items.size()) break;
                    store(items[pos]);
                    if (leave()) break;
                }
            };
            if (body) {
                const LoopBody run(body);
                walk([&] { return LeaveLoop(run(content), result); });
            } else {
                // Even without a body the elements are stored one by one, with the same change
                // check.
                walk([] { return false; });
            }
            content.DepthRemove();
            frame.Done();
            return result;
        }
        Ref<Enumerator> it = coll->GetEnumerator();
        if (!it) throw NullReferenceException();
        if (body) {
            const LoopBody run(body);
            while (it->MoveNext()) {
                store(it->Current());
                if (LeaveLoop(run(content), result)) break;
            }
        } else {
            while (it->MoveNext()) store(it->Current());
        }
    }
    content.DepthRemove();
    frame.Done();
    return result;
}

// Same hand-over as the for loop but with no step: after an interrupted round is finished, control
// goes straight back to the condition.
VKS_CellRef VKS_Expression_LoopWhile::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    content.DepthAdd();
    IVKS_Expression* cond = child(0);
    IVKS_Expression* body = child(1);
    VKS_CellRef result;
    const LoopCond test(cond);
    bool done = false;
    if (body) {
        // As in a for loop: the nodes carry on from where the fast rounds stopped.
        std::size_t at = 0;
        switch (fast_.Run(this, content, at)) {
            case VKS_IntLoop::Stop::Done: done = true; break;
            case VKS_IntLoop::Stop::AtStatement: done = LeaveLoop(LoopBody(body).From(content, at), result); break;
            default: break;
        }
    }
    while (!done && test(content)) {
        if (body && LeaveLoop(RunBody(body, content), result)) break;
    }
    content.DepthRemove();
    frame.Done();
    return result;
}

VKS_CellRef VKS_Expression_LoopDowhile::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    content.DepthAdd();
    IVKS_Expression* body = child(0);
    IVKS_Expression* cond = child(1);
    VKS_CellRef result;
    const LoopCond test(cond);
    do {
        // A break or return skips the condition, while a continue goes on to test it.
        if (body && LeaveLoop(RunBody(body, content), result)) break;
    } while (test(content));
    content.DepthRemove();
    frame.Done();
    return result;
}

VKS_CellRef VKS_Expression_LoopBreak::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    // The marker needs a cell of its own, since breakBlock is written into it.
    VKS_CellRef c = VKS_ContentValue::New();
    c->breakBlock = VKS_ContentValue::kBreak;
    frame.Done();
    return c;
}

VKS_CellRef VKS_Expression_LoopContinue::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKS_CellRef c = VKS_ContentValue::New();
    c->breakBlock = VKS_ContentValue::kContinue;
    frame.Done();
    return c;
}

VKS_CellRef VKS_Expression_LoopReturn::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKS_CellRef c;
    if (IVKS_Expression* e = child(0)) {
        Operand v;
        v.Read(kinds_, 0, e, content);
        // A result no one else holds carries the return itself; a variable's cell is copied.
        c = v.TakeTemp();
        // Marking a variable's own cell as a return would leave the mark on the variable, and
        // later reads of it would look like a return. So `return x` marks a fresh cell with the
        // same type and value.
        if (!c) c = VKS_ContentValue::New(v->type, v->value);
    } else {
        // A bare return still needs a cell, because a null result would mean carry on.
        c = VKS_ContentValue::New(CoreIds().Void, Value());
    }
    c->breakBlock = VKS_ContentValue::kReturn;
    frame.Done();
    return c;
}

// ---- try and throw ----

VKS_CellRef VKS_Expression_LoopTry::ComputeValue(VKS_Content& content) {
    content.InStack(this);
    // Recorded after the node has entered the stack, so restoring the mark keeps this node's entry
    // and OutStack can then remove it.
    const VKS_ContentMark mark = content.Record();
    Ref<ExceptionObject> error;
    std::exception_ptr raised;
    if (IVKS_Expression* body = child(0)) {
        try {
            RunBody(body, content);
        } catch (...) {
            // Both forms are kept: `raised` to rethrow the original error unchanged, `error` as
            // the object that clauses are matched against and the catch variable receives.
            raised = std::current_exception();
            error = CaptureExceptionObject();
        }
    }
    if (error) {
        const HostType* errorType = error->GetType();
        VKS_Expression_Define* decl = nullptr;
        IVKS_Expression* clause = nullptr;
        // Clauses sit in pairs, declaration then body: children 1 and 2, then 3 and 4. The first
        // match wins, so a base class listed early hides its subclasses listed later.
        for (std::size_t k = 1; k < childCount(); k += 2) {
            auto* d = dynamic_cast<VKS_Expression_Define*>(child(k));
            if (!d) throw NullReferenceException();
            // Script classes are never raised, so a clause naming one never matches;
            // interfaces never match either.
            const HostType* want = VKType::ToHostType(d->value_type());
            if (!want || want->IsInterface()) continue;
            if (errorType == want || (errorType && errorType->IsSubclassOf(want))) {
                decl = d;
                clause = child(k + 1);
                break;
            }
        }
        if (!decl) std::rethrow_exception(raised);   // the very same error, nothing unwound
        // The catch variable gets a scope of its own, opened on top of whatever the failed body
        // left behind; the Restore below clears both.
        content.DepthAdd();
        content.DefineAndSet(decl->value_name, decl->value_type(), Value(error));
        if (clause) clause->ComputeValue(content);
        content.DepthRemove();
        // A stopped thread's abort survives every catch.
        if (IsThreadAbort(raised)) {
            content.Restore(mark, this);
            std::rethrow_exception(raised);
        }
    }
    // Runs after success as well as after a handled error, so the context leaves the statement as
    // it was at the mark.
    content.Restore(mark, this);
    content.OutStack(this);
    return nullptr;
}

VKS_CellRef VKS_Expression_Throw::ComputeValue(VKS_Content& content) {
    // There is no matching OutStack, because this node never returns normally.
    content.InStack(this);
    if (childCount() == 0) throw IndexOutOfRangeException();
    VKS_CellRef v = EvalCell(child(0), content);
    // An exception object is raised as itself; a value of any other kind becomes the message of a
    // new Exception.
    if (auto* e = v->value.As<ExceptionObject>()) e->Throw();
    throw Exception(v->ToString());
}

}  // namespace gs
