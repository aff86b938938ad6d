#pragma once
// A node of a compiled formula: one application of a function of the
// parser's table to its arguments. The compiler's binding step creates a node
// where it finds a function's name in the token list; the node gathers its
// operand tokens there, decodes them into arguments (constants, variables or
// earlier nodes) and tells how many tokens it consumed, which the compiler
// replaces by one node-reference token. The parser evaluates the last node
// (the main node) and asks it for its picture; both recurse through the
// argument nodes. The parser's node table owns every node: a node never
// destroys its argument nodes.

#include "formula/Utokens.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "values/Umathgraph.h"
#include "values/Umathobj.h"
#include "values/uQBitmap.h"

#include <memory>
#include <vector>

class TMathParser;
class TMathFunc;

class TMathNode : public TMathImageNode {
public:
    TMathNode(TMathParser* owner, TMathFunc* func);
    ~TMathNode() override;
    TMathNode(const TMathNode&) = delete;
    TMathNode& operator=(const TMathNode&) = delete;

    // Gathers the operands of the function token at position k of the
    // compiler's token list, builds the node text and decodes the arguments.
    // Returns the position of the first consumed token (k minus the tokens
    // consumed on the left); 0, and nothing done, without function or owner.
    // The list itself is left as it is: the compiler replaces the consumed
    // tokens.
    int GatherOperands(const TMathTokenList& tokens, int k);
    // Computes the value, or sets the error flag and the error text.
    // Exceptions of the function's calculation pass through.
    void Evaluate();
    // The typeset picture of the application at a font size in points; a
    // new picture owned by the caller, or null.
    std::unique_ptr<TQBitmap> GetImage(int size) override;
    // The name of the node's function; "" without one.
    AnsiString GetFuncName() const override;
    TMathFunc* GetFunc() const { return FFunc; }

    // Append one argument of a kind; ignored once the capacity is reached.
    // The node owns the value.
    void AddArgValue(std::unique_ptr<TMathObject> value);
    void AddArgNode(TMathNode* node);
    void AddArgName(const AnsiString& name);

    int GetArgCount() const { return FArgCount; }
    int GetCapacity() const { return FCapacity; }
    // Argument i is exactly one of: a value, a sub-node, a variable name.
    TMathObject* GetArgValue(int i) const;
    TMathNode* GetArgNode(int i) const;
    AnsiString GetArgName(int i) const;
    TStrings* GetArgNames() { return &FArgNames; }
    // Copies of the operand tokens: the left operand first, then the right
    // operands from left to right.
    const TMathTokenList& GetOperands() const { return FOperands; }

    // The tokens the binding step replaces: the function's own token and
    // what it consumed on each side (operands, separators, list brackets).
    int GetConsumedCount() const { return FConsumed; }
    int GetLeftConsumed() const { return FLeftConsumed; }
    int GetRightConsumed() const { return FRightConsumed; }
    // The scan met a function name where an operand belongs: the function
    // must wait until that name is bound (Sin Cos x is Sin(Cos(x))).
    bool IsBlocked() const { return FBlocked; }
    // The position of that function name.
    int GetBlocker() const { return FBlocker; }
    // Levels of nodes below and including this one: evaluation and pictures
    // recurse this deep.
    int GetDepth() const { return FDepth; }

    // The result of the last evaluation (kept by the node), or null.
    TMathObject* GetValue() const { return FValue.get(); }
    bool GetErrorFlag() const { return FError; }
    // Forgets the last evaluation's value and error, as after a success
    // whose value the caller keeps.
    void ClearOutcome();
    const AnsiString& GetErrorText() const { return FErrorText; }
    // The left operands' texts, " ", the name, " ", the right operands'
    // texts joined with ", ": "2 + 3".
    const AnsiString& GetNodeText() const { return FNodeText; }
    const AnsiString& GetNodeId() const { return FNodeId; }
    void SetNodeId(const AnsiString& id) { FNodeId = id; }

private:
    int Scan(const TMathTokenList& tokens, int k, int dir);
    void BuildNodeText(int leftTexts);
    bool DecodeOperands();
    bool DecodeOperand(const TMathToken& token);
    bool DecodeNodeReference(const AnsiString& s);
    bool DecodeQuoted(const AnsiString& s, char quote);
    bool DecodeValue(const AnsiString& s);
    bool DecodeBased(const AnsiString& s);
    bool DecodeName(const AnsiString& s);
    bool CollectArguments(TMathObjectList& args);
    void Fail(const AnsiString& text);
    // Whether a log is set: every trace line is built only then.
    bool Logging() const;
    bool ParsingTrace() const;
    void Trace(bool wanted, const AnsiString& line) const;
    void TraceVariable(const AnsiString& name, const TMathObject& value) const;

    TMathParser* FOwner;
    std::vector<TMathNode*> FArgNodes;
    std::vector<std::unique_ptr<TMathObject>> FArgValues;
    TStringList FArgNames;
    TMathFunc* FFunc;
    TMathTokenList FOperands;
    int FLeftConsumed = 0;
    int FRightConsumed = 0;
    int FArgCount = 0;
    int FCapacity = 0;
    std::unique_ptr<TMathObject> FValue;
    bool FError = false;
    AnsiString FErrorText;
    int FConsumed = 0;
    AnsiString FNodeText;
    AnsiString FNodeId;
    bool FBlocked = false;
    int FBlocker = -1;
    int FDepth = 1;
};
