/*
 * Compiles a node tree, whose main node applies the result function to one argument, into a flat
 * list of scalar steps, and runs it without building argument objects. Build walks the tree depth
 * first through AddArgument, AddNode and AddStep, so each step's operands are constants, variables
 * or earlier steps. A non-scalar constant or an unsupported function or arity makes Build return
 * null. Run loads the named variables from the parser, computes the steps in order into FValues
 * and reads FResult. FNodes and FFuncs record the nodes and functions involved, so ClearOutcomes
 * can reset them.
 */
#include "formula/Umathprog.h"

#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "formula/Umathnode.h"
#include "platform/FloatGuard.h"
#include "values/Uangle.h"

#include <typeinfo>

namespace {

// arArgument converts the input angle before the operation (trigonometric functions), and arResult
// converts the output (inverse ones).
enum TAngleRule : std::uint8_t { arNone, arArgument, arResult };

// The elementary functions of one scalar, as their Calc applies them.
struct TElementaryRow {
    // Rows match the exact dynamic type, so a class derived from a listed function finds no row.
    const std::type_info& Class;
    TQComplex (TQComplex::*Op)() const;
    TAngleRule Rule;
};

// There are 24 rows; a function absent here compiles only if AddStep handles it by name.
const TElementaryRow ElementaryRows[] = {
    {typeid(TSqrtFunc), &TQComplex::Sqrt, arNone},
    {typeid(TSinFunc), &TQComplex::Sin, arArgument},
    {typeid(TCosFunc), &TQComplex::Cos, arArgument},
    {typeid(TTanFunc), &TQComplex::Tan, arArgument},
    {typeid(TCotanFunc), &TQComplex::Cotan, arArgument},
    {typeid(TSecFunc), &TQComplex::Sec, arArgument},
    {typeid(TCosecFunc), &TQComplex::Cosec, arArgument},
    {typeid(TASinFunc), &TQComplex::ASin, arResult},
    {typeid(TACosFunc), &TQComplex::ACos, arResult},
    {typeid(TATanFunc), &TQComplex::ATan, arResult},
    {typeid(TACotanFunc), &TQComplex::ACotan, arResult},
    {typeid(TLnFunc), &TQComplex::Ln, arNone},
    {typeid(TLogFunc), &TQComplex::Log, arNone},
    {typeid(TExpFunc), &TQComplex::Exp, arNone},
    {typeid(TSinhFunc), &TQComplex::Sinh, arNone},
    {typeid(TCoshFunc), &TQComplex::Cosh, arNone},
    {typeid(TTanhFunc), &TQComplex::Tanh, arNone},
    {typeid(TCotanhFunc), &TQComplex::Cotanh, arNone},
    {typeid(TSechFunc), &TQComplex::Sech, arNone},
    {typeid(TCosechFunc), &TQComplex::Cosech, arNone},
    {typeid(TArgSHFunc), &TQComplex::ArgSH, arNone},
    {typeid(TArgCHFunc), &TQComplex::ArgCH, arNone},
    {typeid(TArgTHFunc), &TQComplex::ArgTH, arNone},
    {typeid(TArgCTHFunc), &TQComplex::ArgCTH, arNone},
};

const TElementaryRow* ElementaryOf(const std::type_info& type) {
    for (const TElementaryRow& row : ElementaryRows)
        if (row.Class == type) return &row;
    return nullptr;
}

// A run stops where the tree would not give a value.
struct TStop {};

} // namespace

// ---- Building

std::unique_ptr<TMathProgram> TMathProgram::Build(const TMathNode* main) {
    if (!main || !main->GetFunc() || typeid(*main->GetFunc()) != typeid(TResultFunc) ||
        main->GetArgCount() != 1)
        return nullptr;
    auto program = std::unique_ptr<TMathProgram>(new TMathProgram());
    // The main node gets no step: its single argument's operand becomes FResult.
    program->FNodes.push_back(const_cast<TMathNode*>(main));
    program->FFuncs.push_back(main->GetFunc());
    if (!program->AddArgument(main, 0, program->FResult)) return nullptr;
    // One value per step, and one value and format per distinct variable, are sized only after the
    // whole tree is compiled.
    program->FValues.resize(program->FSteps.size());
    program->FVarValues.resize(program->FVarNames.size());
    program->FVarFormats.resize(program->FVarNames.size());
    return program;
}

// Argument i of node: a scalar constant, a variable, or a sub-node's steps.
bool TMathProgram::AddArgument(const TMathNode* node, int i, TOperand& at) {
    if (const TMathObject* value = node->GetArgValue(i)) {
        // Only scalar constants compile; any other kind makes the whole build fail.
        if (value->FType != moSingle) return false;
        at = {srConst, int(FConsts.size())};
        FConsts.push_back(static_cast<const TMathSingle*>(value)->GetValue());
        FConstFormats.push_back(value->GetFormat());
        return true;
    }
    if (const TMathNode* sub = node->GetArgNode(i)) return AddNode(sub, at);
    const AnsiString name = node->GetArgName(i);
    int index = 0;
    // Variables are shared by exact name: in x+x both operands refer to variable slot 0.
    while (index < int(FVarNames.size()) && FVarNames[size_t(index)] != name)
        ++index;
    if (index == int(FVarNames.size())) FVarNames.push_back(name);
    at = {srVariable, index};
    return true;
}

bool TMathProgram::AddNode(const TMathNode* node, TOperand& at) {
    if (!node->GetFunc()) return false;
    // Arguments compile before the node's own step, so steps come in dependency order: for
    // (2+3)*x, step 0 is + and step 1 is *.
    std::vector<TOperand> args(size_t(node->GetArgCount()));
    for (int i = 0; i < node->GetArgCount(); ++i)
        if (!AddArgument(node, i, args[size_t(i)])) return false;
    if (!AddStep(node, args, at)) return false;
    FNodes.push_back(const_cast<TMathNode*>(node));
    FFuncs.push_back(node->GetFunc());
    return true;
}

// The step of one node whose arguments are in place; false for a function
// (or a number of arguments) the program does not compute. A constant
// function is a constant; ALog is the power of 10.
bool TMathProgram::AddStep(const TMathNode* node, const std::vector<TOperand>& args, TOperand& at) {
    const std::type_info& type = typeid(*node->GetFunc());
    const size_t n = args.size();
    TStep step;
    // Constant functions add a constant in the plain real format instead of a step.
    const auto constant = [&](const TQComplex& value) {
        at = {srConst, int(FConsts.size())};
        FConsts.push_back(value);
        FConstFormats.push_back(mfReal);
        return true;
    };
    if (n == 0 && type == typeid(TPIFunc)) return constant(TQComplex(3.141592653589793, 0));
    if (n == 0 && type == typeid(T_E_Func)) return constant(TQComplex(2.718281828459045, 0));
    if (n == 0 && type == typeid(T_I_Func)) return constant(TQComplex(0, 1));
    if (n == 2 && type == typeid(TAddFunc))
        step.Op = opAdd;
    else if (n == 2 && type == typeid(TSubFunc))
        step.Op = opSub;
    else if (n == 2 && type == typeid(TMulFunc))
        step.Op = opMul;
    else if (n == 2 && type == typeid(TDivFunc))
        step.Op = opDiv;
    else if (n == 2 && type == typeid(TPowFunc))
        step.Op = opPow;
    else if (n == 1 && type == typeid(TSignFunc))
        step.Op = opNeg;
    else if (n == 1 && type == typeid(TALogFunc)) {
        step.Op = opPow;
        // For ALog x, the constant 10 is appended and at points to it; its value is copied into
        // step.A before at is overwritten by the step.
        constant(TQComplex(10, 0));
        step.A = at;
        step.B = args[0];
        at = {srStep, int(FSteps.size())};
        FSteps.push_back(step);
        return true;
    } else if (const TElementaryRow* row = n == 1 ? ElementaryOf(type) : nullptr) {
        step.Op = opElem;
        step.Elementary = row->Op;
        step.Rule = row->Rule;
    } else
        return false;
    step.A = args[0];
    if (n == 2) step.B = args[1];
    at = {srStep, int(FSteps.size())};
    FSteps.push_back(step);
    return true;
}

// ---- Running

// One guard for the whole run: a raised flag means some operation would
// have failed under its own guard, and the tree, run instead, fails there.
bool TMathProgram::Run(const TMathParser& owner, TQComplex& value, TMathFormat& format) {
    if (!LoadVariables(owner)) return false;
    const TAngleMeasure measure = owner.GetAngleMeasure();
    {
        // Variables are loaded before the guard starts; only the steps run under it.
        TFloatRun run;
        try {
            for (size_t i = 0; i < FSteps.size(); ++i)
                FValues[i] = Compute(FSteps[i], measure);
        } catch (...) {
            return false;
        }
        if (!run.Clean()) return false;
    }
    value = Read(FResult);
    // The wrapper keeps the format of its argument; every step's value is
    // a new scalar in the plain real format.
    switch (FResult.Source) {
    case srConst:
        format = FConstFormats[size_t(FResult.Index)];
        break;
    case srVariable:
        format = FVarFormats[size_t(FResult.Index)];
        break;
    case srStep:
        format = mfReal;
        break;
    }
    return true;
}

// The variables by name, once per change of the owner's list.
bool TMathProgram::FindVariables(const TMathParser& owner) {
    // The lookup is cached by owner and objects stamp; after a failed lookup FFoundIn stays null,
    // so the next call searches again.
    if (FFoundIn == &owner && FFoundStamp == owner.GetObjectsStamp()) return true;
    FFoundIn = nullptr;
    FVarObjects.clear();
    for (const AnsiString& name : FVarNames) {
        const TMathObject* variable = owner.GetObjectA(name);
        if (!variable) return false;
        FVarObjects.push_back(variable);
    }
    FFoundIn = &owner;
    FFoundStamp = owner.GetObjectsStamp();
    return true;
}

// Each variable must exist and hold a scalar, as the steps read it.
bool TMathProgram::LoadVariables(const TMathParser& owner) {
    if (!FindVariables(owner)) return false;
    for (size_t i = 0; i < FVarObjects.size(); ++i) {
        const TMathObject* variable = FVarObjects[i];
        // A variable that now holds a non-scalar fails the run, even though its lookup is cached.
        if (variable->FType != moSingle) return false;
        FVarValues[i] = static_cast<const TMathSingle*>(variable)->GetValue();
        FVarFormats[i] = variable->GetFormat();
    }
    return true;
}

const TQComplex& TMathProgram::Read(const TOperand& operand) const {
    switch (operand.Source) {
    case srConst:
        return FConsts[size_t(operand.Index)];
    case srVariable:
        return FVarValues[size_t(operand.Index)];
    // This branch serves step operands.
    default:
        return FValues[size_t(operand.Index)];
    }
}

// The operations of the functions' Calc on scalars; TStop where a Calc
// gives no value.
TQComplex TMathProgram::Compute(const TStep& step, TAngleMeasure measure) const {
    const TQComplex& a = Read(step.A);
    switch (step.Op) {
    case opAdd:
        return a + Read(step.B);
    case opSub:
        return a - Read(step.B);
    case opMul:
        return a * Read(step.B);
    case opDiv: {
        const TQComplex& b = Read(step.B);
        // Only an exact zero divisor stops the run; other values go to the complex division.
        if (b == TQComplex()) throw TStop();
        return a / b;
    }
    case opPow:
        return a.Pow(Read(step.B));
    case opNeg:
        // Negation is computed as 0 - a.
        return TQComplex() - a;
    case opElem: {
        TQComplex z = a;
        if (step.Rule == arArgument) z = AngleArgument(z, measure);
        TQComplex result = (z.*step.Elementary)();
        if (step.Rule == arResult) result = AngleResult(result, measure);
        return result;
    }
    default:
        throw TStop();
    }
}

void TMathProgram::ClearOutcomes() const {
    // The flag makes a second call do nothing; the pass resets each recorded node's value and
    // error and each function's error.
    if (FOutcomesClear) return;
    FOutcomesClear = true;
    for (TMathNode* node : FNodes)
        node->ClearOutcome();
    for (TMathFunc* func : FFuncs)
        func->ClearError();
}
