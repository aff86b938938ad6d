#pragma once
// Tables of formulas and what they give, for the tests of the function
// families.

#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "formula/Umathnode.h"

#include <gtest/gtest.h>

#include <vector>

// One formula, the angle measure it runs in, and what it gives (Outcome).
struct TFormulaCase {
    const char* Formula;
    TAngleMeasure Angle;
    const char* Expected;
};

// The function of the formula's top call (below the wrapper R_s_l_t), or null.
inline TMathFunc* TopFunc(const TMathParser& parser) {
    const TMathNode* main = parser.GetMainNode();
    if (main == nullptr || main->GetArgCount() != 1 || main->GetArgNode(0) == nullptr)
        return nullptr;
    return main->GetArgNode(0)->GetFunc();
}

// Compiles and executes formula: the result rounded to the parser's
// precision, followed by " | " and the top function's message when it set
// one (the variable functions report failures so); or "#" + error code +
// " " + message; or "!" + the text of an exception that left Execute.
inline AnsiString Outcome(TMathParser& parser, const AnsiString& formula) {
    parser.SetFormula(formula);
    try {
        parser.Execute();
    } catch (const Exception& e) {
        return "!" + e.Message;
    }
    if (parser.GetError() != 0)
        return "#" + IntToStr(parser.GetError()) + " " + parser.GetErrorMsg();
    AnsiString text = parser.GetResultString();
    if (const TMathFunc* top = TopFunc(parser))
        if (top->GetErrorFlag()) text += " | " + top->GetErrorMsg();
    return text;
}

// Runs the cases in order on one parser, so that variables carry over.
inline void ExpectOutcomes(TMathParser& parser, const std::vector<TFormulaCase>& cases) {
    for (const TFormulaCase& c : cases) {
        parser.SetAngleMeasure(c.Angle);
        EXPECT_EQ(Outcome(parser, c.Formula), AnsiString(c.Expected))
            << c.Formula << " (angle " << int(c.Angle) << ")";
    }
}

// Runs the cases in order on one parser: each formula gives a result, and
// its top function wrote the calc text Expected. Calc texts are written for
// the evaluation log, so the parser gets one for the run.
inline void ExpectCalcTexts(TMathParser& parser, const std::vector<TFormulaCase>& cases) {
    TStrings* const previous = parser.GetLog();
    TStringList log;
    parser.SetLog(&log);
    for (const TFormulaCase& c : cases) {
        parser.SetAngleMeasure(c.Angle);
        EXPECT_NE(Outcome(parser, c.Formula).substr(0, 1), "#") << c.Formula;
        ASSERT_NE(TopFunc(parser), nullptr) << c.Formula;
        EXPECT_EQ(TopFunc(parser)->GetCalcText(), AnsiString(c.Expected)) << c.Formula;
    }
    parser.SetLog(previous);
}
