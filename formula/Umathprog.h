#pragma once
// The flat form of a compiled formula whose every node computes on complex
// scalars: one step per node, in the order the tree evaluates them, each
// reading constants, variables or earlier steps' values from a fixed table
// of complex numbers. A run allocates nothing and formats no text.
//
// A step calls the very value-class operation the node's function calls, so
// a run gives the tree's value bit for bit. It covers only the way to a
// value: wherever the tree would fail, log or throw (a zero divisor, a
// variable missing or of another type, an exception of the value classes),
// the run stops and reports it, having changed nothing, and the caller runs
// the tree, which produces the failure itself.

#include "values/Uangle.h"
#include "values/Ucomplex.h"
#include "values/Umathobj.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMathParser;
class TMathNode;
class TMathFunc;

class TMathProgram {
public:
    // The program of the tree under main, or null when one of its nodes or
    // values is not a scalar calculation the program knows.
    static std::unique_ptr<TMathProgram> Build(const TMathNode* main);

    // Runs on owner's variables and angle measure: true with the formula's
    // value and display format; false when the tree must run instead.
    bool Run(const TMathParser& owner, TQComplex& value, TMathFormat& format);

    // What a successful evaluation of the tree leaves in the nodes and their
    // functions: no error flag, no error text (the nodes keep no value).
    // Only the tree changes them: after one clearing, the next runs skip it
    // until OutcomesChanged.
    void ClearOutcomes() const;
    // The tree is about to evaluate these nodes.
    void OutcomesChanged() const { FOutcomesClear = false; }

    int GetStepCount() const { return int(FSteps.size()); }

private:
    enum TOp : std::uint8_t { opAdd, opSub, opMul, opDiv, opPow, opNeg, opElem };
    // Where an operand comes from: a constant, a variable or a step.
    enum TSource : std::uint8_t { srConst, srVariable, srStep };
    struct TOperand {
        TSource Source = srConst;
        int Index = 0;
    };
    using TElementaryOp = TQComplex (TQComplex::*)() const;
    struct TStep {
        TOp Op = opAdd;
        std::uint8_t Rule = 0; // of an elementary function: the angle conversion
        TElementaryOp Elementary = nullptr;
        TOperand A;
        TOperand B;
    };

    bool AddNode(const TMathNode* node, TOperand& at);
    bool AddArgument(const TMathNode* node, int i, TOperand& at);
    bool AddStep(const TMathNode* node, const std::vector<TOperand>& args, TOperand& at);
    bool FindVariables(const TMathParser& owner);
    bool LoadVariables(const TMathParser& owner);
    const TQComplex& Read(const TOperand& operand) const;
    TQComplex Compute(const TStep& step, TAngleMeasure measure) const;

    std::vector<TStep> FSteps;
    std::vector<TQComplex> FConsts;
    std::vector<TMathFormat> FConstFormats;
    std::vector<AnsiString> FVarNames;
    // The owner's variables of those names, found again when its list changes.
    const TMathParser* FFoundIn = nullptr;
    std::uint64_t FFoundStamp = 0;
    std::vector<const TMathObject*> FVarObjects;
    std::vector<TQComplex> FVarValues;
    std::vector<TMathFormat> FVarFormats;
    std::vector<TQComplex> FValues; // one per step
    std::vector<TMathNode*> FNodes;
    std::vector<TMathFunc*> FFuncs;
    TOperand FResult;
    mutable bool FOutcomesClear = false;
};
