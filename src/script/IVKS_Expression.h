#pragma once
// The node interface. Every node pushes itself on the context's node stack when its
// ComputeValue starts and pops itself on its normal way out; an exception leaves it there.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clr/String.h"
#include "script/VKS_Value.h"

namespace gs {

class VKS_Content;
class IVKS_Expression;
using VKS_ExprPtr = std::shared_ptr<IVKS_Expression>;
using VKS_ExprList = std::vector<VKS_ExprPtr>;

// The few node classes the hot paths single out, so telling them apart costs a load rather
// than a type-info comparison. Each is set by that (final) class's constructor only.
enum class VKS_NodeKind : uint8_t { Other, Block, Logic, GetValue, SelfOp };

class IVKS_Expression {
public:
    virtual ~IVKS_Expression() = default;
    VKS_NodeKind nodeKind() const noexcept { return nodeKind_; }
    // Child nodes (null for literal nodes and other leaves); entries may be null.
    virtual VKS_ExprList* listParam() = 0;
    // The result cell, or null.
    virtual VKS_CellRef ComputeValue(VKS_Content& content) = 0;
    // For a consumer that reads the answer at once and keeps no cell: what ComputeValue's
    // cell would hold goes into `out` (false when it answers no cell). Nodes that would make
    // a new cell just for that answer fill `out` without one.
    virtual bool EvalTemp(VKS_Content& content, VKS_TypedValue& out);
    // True when ComputeValue always answers a new cell no one else holds (literals, operator
    // results): reading such an answer early is the same as reading it late.
    bool answersFresh() const noexcept { return answersFresh_; }
    virtual int32_t tokenBegin() const = 0;
    virtual int32_t tokenEnd() const = 0;
    virtual int32_t lineBegin() const = 0;
    virtual int32_t lineEnd() const = 0;
    // The node's text, used in the debug dumps and error messages.
    virtual String ToString() const = 0;

protected:
    VKS_NodeKind nodeKind_ = VKS_NodeKind::Other;
    bool answersFresh_ = false;
};

// Position fields most nodes share.
class VKS_ExpressionBase : public IVKS_Expression {
public:
    VKS_ExpressionBase(int32_t tbegin, int32_t tend, int32_t lbegin, int32_t lend) noexcept
        : tokenBegin_(tbegin), tokenEnd_(tend), lineBegin_(lbegin), lineEnd_(lend) {}
    int32_t tokenBegin() const override { return tokenBegin_; }
    int32_t tokenEnd() const override { return tokenEnd_; }
    int32_t lineBegin() const override { return lineBegin_; }
    int32_t lineEnd() const override { return lineEnd_; }
    void SetTokenBegin(int32_t v) noexcept { tokenBegin_ = v; }
    void SetTokenEnd(int32_t v) noexcept { tokenEnd_ = v; }
    void SetLineBegin(int32_t v) noexcept { lineBegin_ = v; }
    void SetLineEnd(int32_t v) noexcept { lineEnd_ = v; }

protected:
    int32_t tokenBegin_, tokenEnd_, lineBegin_, lineEnd_;
};

}  // namespace gs
