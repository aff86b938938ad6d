// The flat program of scalar formulas against the tree: which formulas get
// one, and that executing through it leaves exactly what the tree leaves.

#include "formula/MathParser.h"
#include "tests/formula/TreeAndProgram.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TProgramCase {
    const char* Formula;
    bool Program; // whether the compiled formula has a flat program
};

// Scalar calculations get a program; anything else, or a failure, runs on
// the tree as before.
const TProgramCase Cases[] = {
    {"x^2+3*x-5", true},
    {"Exp(-x/10)*Sin(x)", true},
    {"((1+2)*(3+4)-5)/(6-7)", true},
    {"-x+Pi*e-i", true},
    {"Sqrt(x)+Ln(x)+Log(x)+ALog(x)", true},
    {"ASin(x/10)+ACos(0.5)+ATan(x)+ACTan(x)+Tan(x)+CTan(x)", true},
    {"SinH(x)+CosH(x)+TanH(x)+ArgSH(x)", true},
    {"1/(x-x)", true},         // the zero divisor: the tree gives the message
    {"Ln(x-x)", true},         // a failure of the value classes
    {"Tan(90)", true},         // an exception in degrees
    {"z*x", true},             // z is a vector in the fixture
    {"#FFH", true},            // the constant's format is the result's
    {"w+1", false},            // no such variable: compilation fails
    {"[1,2]*x", false},        // a vector
    {"Abs(x)", false},         // a function the program does not know
    {"x=3", false},            // an assignment changes a variable
    {"Sum('k',k,1,3)", false}, // a series
    {"2!+1", false},
};

const TQComplex Xs[] = {TQComplex(0, 0),        TQComplex(2.5, 0),   TQComplex(-1, 0.5),
                        TQComplex(90, 0),       TQComplex(1e308, 0), TQComplex(NAN, 0),
                        TQComplex(-HUGE_VAL, 0)};

void Configure(TMathParser& parser, bool treeOnly) {
    parser.SetTreeOnly(treeOnly);
    parser.AddObject("z", moVector);
}

TEST(MathProgram, GivesWhatTheTreeGives) {
    for (const TProgramCase& c : Cases) {
        for (TAngleMeasure measure : {amRadian, amDegree}) {
            TMathParser program;
            TMathParser tree;
            Configure(program, false);
            Configure(tree, true);
            program.SetFormula(c.Formula);
            tree.SetFormula(c.Formula);
            program.Compile();
            tree.Compile();
            EXPECT_EQ(program.GetProgram() != nullptr, c.Program) << c.Formula;
            program.SetAngleMeasure(measure);
            tree.SetAngleMeasure(measure);
            for (const TQComplex& x : Xs) {
                program.SetObject("x", x);
                tree.SetObject("x", x);
                const TExecutionOutcome a = ExecuteOutcome(program);
                const TExecutionOutcome b = ExecuteOutcome(tree);
                EXPECT_TRUE(a == b) << c.Formula << " x=" << x.GetString() << ": " << a.ResultString
                                    << a.Exception << " against " << b.ResultString << b.Exception;
            }
        }
    }
}

// A failed run on the tree leaves its flags; a later success through the
// program clears them as the tree would.
TEST(MathProgram, ClearsTheFlagsOfAnEarlierFailure) {
    TMathParser parser;
    parser.SetFormula("1/x");
    parser.SetObject("x", TQComplex(0, 0));
    parser.Execute();
    EXPECT_EQ(parser.GetError(), 1);
    EXPECT_EQ(parser.GetErrorMsg(), "/:Divide by zero!");
    parser.SetObject("x", TQComplex(4, 0));
    parser.Execute();
    EXPECT_EQ(parser.GetError(), 0);
    EXPECT_EQ(parser.GetResultString(), "0.25");
    for (int i = 0; i < parser.GetNodeCount(); ++i) {
        EXPECT_FALSE(parser.GetNode(i)->GetErrorFlag());
        EXPECT_FALSE(parser.GetNode(i)->GetFunc()->GetErrorFlag());
    }
}

// The program finds its variables once, and again whenever the list of
// variables changes: a deleted variable fails as on the tree, one added
// again is read, and so is a list read back from a record.
TEST(MathProgram, FindsItsVariablesAgainWhenTheListChanges) {
    TMathParser program;
    TMathParser tree;
    tree.SetTreeOnly(true);
    for (TMathParser* p : {&program, &tree}) {
        p->AddObject("y", moSingle);
        p->SetObject("y", TQComplex(2, 0));
        p->SetFormula("x*10+y");
        p->SetObject("x", TQComplex(1, 0));
    }
    auto same = [&](const char* step) {
        const TExecutionOutcome a = ExecuteOutcome(program);
        const TExecutionOutcome b = ExecuteOutcome(tree);
        EXPECT_TRUE(a == b) << step << ": " << a.ResultString << " against " << b.ResultString;
        return a.ResultString;
    };
    EXPECT_EQ(same("first"), "12");
    ASSERT_NE(program.GetProgram(), nullptr);
    for (TMathParser* p : {&program, &tree})
        p->DeleteObject("y");
    EXPECT_EQ(same("deleted"), "EVAL:No such var:[y]");
    for (TMathParser* p : {&program, &tree}) {
        p->AddObject("y", moSingle);
        p->SetObject("y", TQComplex(5, 0));
    }
    EXPECT_EQ(same("added again"), "15");
    TMathParser source;
    source.AddObject("y", moSingle);
    source.SetObject("x", TQComplex(3, 0));
    source.SetObject("y", TQComplex(7, 0));
    TMemoryByteStream record;
    ASSERT_EQ(source.SaveVars(&record), mosOk);
    for (TMathParser* p : {&program, &tree}) {
        record.SetPosition(0);
        ASSERT_EQ(p->LoadVars(&record), mosOk);
    }
    EXPECT_EQ(same("read back"), "37");
}

// With a log the tree runs, so the log holds every calculation.
TEST(MathProgram, ALogGetsTheTreesLines) {
    TMathParser program;
    TMathParser tree;
    tree.SetTreeOnly(true);
    TStringList a;
    TStringList b;
    program.SetLog(&a);
    tree.SetLog(&b);
    program.SetFormula("x^2+3*x-5");
    tree.SetFormula("x^2+3*x-5");
    program.Execute();
    tree.Execute();
    ASSERT_NE(program.GetProgram(), nullptr);
    EXPECT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count() && i < b.Count(); ++i)
        EXPECT_EQ(a.Get(i), b.Get(i));
    bool calculation = false;
    for (int i = 0; i < a.Count(); ++i)
        calculation = calculation || a.Get(i) == "3 * 0 = 0";
    EXPECT_TRUE(calculation);
}

} // namespace
