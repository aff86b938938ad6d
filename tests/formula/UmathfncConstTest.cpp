// Constants and the variable functions.

#include "tests/formula/FormulaCaseSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr TAngleMeasure R = amRadian;

TEST(Constants, Values) {
    TMathParser parser;
    ExpectOutcomes(parser, {
                               {"Pi", R, "3.141593"},
                               {"2*EVar", R, "5.436564"},
                               {"e", R, "2.718282"},
                               {"IVar*IVar", R, "-1"},
                               {"i", R, "{0;1i}"},
                               {"EVar==Exp(1)", R, "True"},
                           });
    // The calc text is written for the evaluation log, so only with one.
    TStringList log;
    parser.SetLog(&log);
    parser.SetFormula("Pi");
    parser.Execute();
    ASSERT_NE(parser.GetResultObject(), nullptr);
    EXPECT_EQ(static_cast<const TMathSingle*>(parser.GetResultObject())->GetValue(),
              TQComplex(3.141592653589793, 0));
    EXPECT_EQ(TopFunc(parser)->GetCalcText(), "PI");
}

// One parser through the whole table: each row sees the variables the rows
// before it left. x exists from the start (0).
TEST(VariableFunctions, DefineAssignDelete) {
    TMathParser parser;
    ExpectOutcomes(parser,
                   {
                       // ":=" defines when needed and gives a copy of the variable.
                       {"x:=5", R, "5"},
                       {"x", R, "5"},
                       {"y:=\"abc\"", R, "abc"},
                       {"u:=[1,2]", R, "[1,2]"},
                       {"u:=3", R, "#1 :=:Assignment type mismatch!"},
                       {"u=[3,4]", R, "OK"},
                       {"u", R, "[3,4]"},
                       {"x=[1,2]", R, "Error! | SET(): Types missmatch!"},
                       {"y:=3", R, "#1 :=:Assignment type mismatch!"},
                       {"y", R, "abc"},
                       {"q:=x*2", R, "10"},
                       {"q", R, "10"},
                       // Only identifiers that name no function are targets.
                       {"'1a':=4", R, "Error! | Wrong argument: ['1a']"},
                       {"'':=4", R, "Error! | Wrong argument: ['']"},
                       {"5:=3", R, "Error! | Wrong argument: [5]"},
                       {"sin:=3", R, "Error! | Wrong argument: ['sin']"},
                       // "=" assigns to an existing variable of the same type.
                       {"x=7", R, "OK"},
                       {"x", R, "7"},
                       {"x=1+2", R, "OK"},
                       {"x", R, "3"},
                       {"x=\"s\"", R, "Error! | SET(): Types missmatch!"},
                       // ... and only to an operand written as a variable.
                       {"1=2", R, "Error! | SET(): Wrong argument: [1]"},
                       {"Hex(x)=5", R, "Error! | SET(): Wrong argument: [#3h]"},
                       {"(x:=4)=5", R, "Error! | SET(): Wrong argument: [4]"},
                       {"x", R, "4"},
                       // DefVar defines a new variable, of the value's type when given.
                       {"DefVar('w')", R, "OK"},
                       {"w", R, "0"},
                       {"DefVar('w')", R, "Error! | DEFVAR() : Variable exists: [w]"},
                       {"DefVar('W',1)", R, "Error! | DEFVAR() : Variable exists: [W]"},
                       {"DefVar('s','text')", R, "OK"},
                       {"s", R, "'text'"},
                       {"DefVar('n',x*2)", R, "OK"},
                       {"n", R, "8"},
                       {"DefVar(3)", R, "Error! | DEFVAR() : Wrong argument: [3]"},
                       {"DefVar('')", R, "Error! | DEFVAR() : Wrong argument: ['']"},
                       {"DefVar('1a')", R, "Error! | DEFVAR() : Wrong argument: ['1a']"},
                       {"DefVar('a b')", R, "Error! | DEFVAR() : Wrong argument: ['a b']"},
                       {"DefVar('Sin')", R, "Error! | DEFVAR() : Wrong argument: ['Sin']"},
                       {"DefVar('ivar')", R, "Error! | DEFVAR() : Wrong argument: ['ivar']"},
                       {"DefVar('_a1')", R, "OK"},
                       // DelVar deletes one.
                       {"DelVar('w')", R, "OK"},
                       {"w", R, "#577 Syntax error!"},
                       {"DelVar('w')", R, "Error! | DELVAR() : Variable not exists: [w]"},
                       {"DelVar(3)", R, "Error! | DELVAR() : Wrong argument: [3]"},
                       {"DelVar('S')", R, "OK"},
                   });
    EXPECT_EQ(parser.GetObjectA("S"), nullptr);
    ASSERT_NE(parser.GetObjectA("Y"), nullptr);
    EXPECT_EQ(parser.GetObjectA("Y")->FType, moString);
    // Nothing was defined under a refused name.
    for (const char* name : {"1a", "", "sin", "ivar"})
        EXPECT_FALSE(parser.ObjectExists(name)) << name;
}

// ":=" gives the variable's copy with its stored name; "=" logs the value.
TEST(VariableFunctions, ResultsAndCalcTexts) {
    TMathParser parser;
    TStringList log;
    parser.SetLog(&log);
    parser.SetFormula("abc:=2");
    parser.Execute();
    const TMathNode* assignment = parser.GetMainNode()->GetArgNode(0);
    ASSERT_NE(assignment->GetValue(), nullptr);
    EXPECT_EQ(assignment->GetValue()->FName, "ABC");
    EXPECT_EQ(parser.GetVarStrings()->Get(1), "abc");
    EXPECT_EQ(Outcome(parser, "abc=7"), "OK");
    EXPECT_EQ(TopFunc(parser)->GetCalcText(), "7");
}

// The functions called without a formula: no owner, and a value whose
// origin is not known.
TEST(VariableFunctions, WithoutOwner) {
    auto set = CreateMathFunc(nullptr, "=");
    TMathObjectList args;
    auto target = std::make_unique<TMathSingle>(TQComplex(1, 0));
    target->FName = "x";
    args.Add(std::move(target));
    args.Add(std::make_unique<TMathSingle>(TQComplex(2, 0)));
    auto result = set->Calc(args);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetString(), "Error!");
    EXPECT_EQ(set->GetErrorMsg(), "SET(): No owner!");
    auto def = CreateMathFunc(nullptr, "DefVar");
    TMathObjectList one;
    one.Add(std::make_unique<TMathExpression>("a"));
    EXPECT_EQ(def->Calc(one)->GetString(), "Error!");
    EXPECT_EQ(CreateMathFunc(nullptr, "DefVar")->Calc(TMathObjectList()), nullptr);
}

} // namespace
