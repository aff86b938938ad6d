#include "calculator/Uparser.h"

#include "calculator/Uglyphs.h"
#include "formula/MathParser.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

// Lines are written with stand-ins for the LCD's glyphs: "@" the root, "$"
// the square, "~" pi. Expected formulas hold them only inside quotes.
AnsiString G(const std::string& text) {
    AnsiString s;
    for (char c : text)
        s += c == '@' ? glRoot : c == '$' ? glSquare : c == '~' ? glPi : c;
    return s;
}

// An evaluator whose history holds ans(1) = 3 and ans(2) = 0.5.
struct TParserRig {
    TParserRig() {
        Parser.Evaluate("0.5");
        Parser.Evaluate("3");
    }
    AnsiString Rewritten(const std::string& line) {
        AnsiString formula;
        EXPECT_TRUE(Parser.Rewrite(G(line), formula)) << line;
        return formula;
    }
    TScopedMessageRecorder Recorder;
    TCalcParser Parser;
};

TEST(RewriteGlyphs, GlyphsBecomeNamesOutsideQuotes) {
    const struct {
        const char* Line;
        const char* Formula;
    } cases[] = {
        {"3$", "3^2"},
        {"~*2", "pi*2"},
        {"\x85(1)", "SUM(1)"},
        {"\x84(X;X;0;1)", "INTS(X;X;0;1)"},
        {"@2+1", "sqrt(2)+1"},
        {"@(2)", "sqrt(2)"},
        {"@-3", "sqrt(-3)"},
        {"@-(3)", "sqrt(-(3))"},
        {"@~", "sqrt(pi)"},
        {"@@2", "sqrt(sqrt(2))"},
        {"@[1,4]", "sqrt([1,4])"},
        {"@{1;2}*2", "sqrt({1;2})*2"},
        {"@|-4|", "sqrt(|-4|)"},
        {"@2.5", "sqrt(2.5)"},
        {"@SIN(30)+1", "sqrt(SIN(30))+1"},
        {"@x_1", "sqrt(x_1)"},
        {"2@3$", "2sqrt(3)^2"},
        // A glyph inside a quoted part is text.
        {"\"@2$\"", "\"@2$\""},
        {"'~'+@4", "'~'+sqrt(4)"},
        {"@", "sqrt()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RewriteGlyphs(G(c.Line)), G(c.Formula)) << c.Line;
    }
}

TEST(TCalcParser, RewritesLeadingZerosAndAnswerReferences) {
    TParserRig rig;
    const struct {
        const char* Line;
        const char* Formula;
    } cases[] = {
        {".5*2", "0.5*2"},
        {"1.5", "1.5"},
        {"x.5", "x.5"},
        {"(.25+.5)", "(0.25+0.5)"},
        {"-.5", "-0.5"},
        // Arguments under a "," locale stay apart.
        {"DIV(X,.5)", "DIV(X,0.5)"},
        {"DOT([1,2],[3,4])", "DOT([1,2],[3,4])"},
        {"'.5'", "'.5'"},
        // A reference is a bracketed value, so it multiplies.
        {"2ans(1)", "2(3)"},
        {"ans(1)ans(2)", "(3)(0.5)"},
        {"ANS(2)+Ans(1)", "(0.5)+(3)"},
        {"ans( 1 )", "(3)"},
        // A longer name or a quoted part holds no reference.
        {"TRANS(1)", "TRANS(1)"},
        {"\"ans(1)\"", "\"ans(1)\""},
        // The reference is read before the glyphs.
        {"@ans(1)", "sqrt(3)"},
        {"x2ans(1)", "x2ans(1)"},
        {"1.5ans(1)", "1.5(3)"},
        {"ans(1)$", "(3)^2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rig.Rewritten(c.Line), AnsiString(c.Formula)) << c.Line;
}

TEST(TCalcParser, WrongAnswerReferencesEvaluateNothing) {
    for (const char* line :
         {"ans(3)", "ans(0)", "ans(x)", "ans(1", "ans()", "ans(-1)", "1+ans(99999999999)"}) {
        TParserRig rig;
        rig.Parser.GetParser()->SetFormula("7");
        rig.Parser.Evaluate(line);
        EXPECT_TRUE(rig.Parser.HasError()) << line;
        EXPECT_EQ(rig.Parser.ErrorText(), AnsiString("Ans(): Parsing error!")) << line;
        EXPECT_EQ(rig.Parser.GetHistory()->EntryCount(), 2) << line;
        EXPECT_EQ(rig.Parser.GetParser()->GetFormula(), AnsiString("7")) << line;
    }
}

TEST(TCalcParser, EvaluatesLinesIntoTheHistory) {
    const struct {
        const char* Line;
        const char* Text; // the rounded text of the new entry
    } cases[] = {
        {"2+3*4", "14"},         {".5*2", "1"},       {"@16", "4"},    {"3$", "9"},
        {"1/3", "0.333333"},     {"@@16", "2"},       {"@|-16|", "4"}, {"2ans(1)", "6"},
        {"ans(1)ans(2)", "1.5"}, {"@~$", "3.141593"},
    };
    for (const auto& c : cases) {
        TParserRig rig;
        rig.Parser.Evaluate(G(c.Line));
        ASSERT_FALSE(rig.Parser.HasError()) << c.Line << ": " << rig.Parser.ErrorText();
        const TCalcHistory& history = *rig.Parser.GetHistory();
        ASSERT_EQ(history.EntryCount(), 3) << c.Line;
        EXPECT_EQ(history.GetStrings()[0], AnsiString(c.Text)) << c.Line;
        // The line as typed, glyphs and all.
        EXPECT_EQ(history.GetStrings()[1], G(c.Line)) << c.Line;
        EXPECT_EQ(history.GetImages().Count(), 6) << c.Line;
        EXPECT_EQ(history.GetImages().Get(0)->Align(), taRightJustify);
        EXPECT_EQ(history.GetImages().Get(1)->Align(), taLeftJustify);
        EXPECT_GT(history.GetImages().Get(1)->GetWidth(), 0) << c.Line;
    }
}

TEST(TCalcParser, AnswerReferencesGiveBackTheSameValue) {
    // Each value, referred to, must come back as itself, to every digit.
    for (const char* value : {"1/3", "2/3*1E-20", "-7E300", "{1;2}/3", "\"ab c\"", "1<2", "1>2",
                              "[1/3,2]", "[[1,2],[3,4/7]]",
                              // Infinities came back as "(INF)", a syntax error.
                              "1E4000", "-1E4000", "{1;1E4000}", "[1E4000,-1E4000]",
                              "[[1E4000,1],[2,3]]", "[{1E4000;-1E4000},2]"}) {
        TScopedMessageRecorder recorder;
        TCalcParser parser;
        parser.Evaluate(value);
        ASSERT_FALSE(parser.HasError()) << value << ": " << parser.ErrorText();
        parser.Evaluate("ans(1)");
        ASSERT_FALSE(parser.HasError()) << value << ": " << parser.ErrorText();
        const TMathObjectList& results = parser.GetHistory()->GetResults();
        EXPECT_EQ(results.Get(0)->FType, results.Get(1)->FType) << value;
        EXPECT_EQ(results.Get(0)->GetString(), results.Get(1)->GetString()) << value;
        EXPECT_EQ(AnswerText(*results.Get(0)), AnswerText(*results.Get(1))) << value;
    }
}

// A NaN (the engine's arithmetic makes none, a state file may hold one) is
// the invalid operation again, not a syntax error.
TEST(TCalcParser, AReferenceToNaNIsAnInvalidOperation) {
    TScopedMessageRecorder recorder;
    TCalcParser parser;
    const TMathSingle nan(TQComplex::Exact(std::nan(""), 0));
    parser.GetHistory()->Add(&nan, 6, nullptr, nullptr, "x");
    parser.Evaluate("ans(1)");
    EXPECT_TRUE(parser.HasError());
    EXPECT_EQ(parser.ErrorText(), AnsiString("#ERROR: Invalid operation!"));
}

TEST(TCalcParser, FailuresLeaveTheHistoryAlone) {
    TParserRig rig;
    rig.Parser.Evaluate("2+");
    EXPECT_TRUE(rig.Parser.HasError());
    EXPECT_EQ(rig.Parser.ErrorText(), rig.Parser.GetParser()->GetErrorMsg());
    EXPECT_FALSE(rig.Parser.ErrorText().empty());
    EXPECT_EQ(rig.Parser.GetHistory()->EntryCount(), 2);
    // The component keeps the failed formula.
    EXPECT_EQ(rig.Parser.GetParser()->GetFormula(), AnsiString("2+"));

    rig.Parser.Evaluate("(1");
    EXPECT_TRUE(rig.Parser.HasError());
    EXPECT_EQ(rig.Parser.ErrorText(), rig.Parser.GetParser()->GetErrorMsg());

    // A success after failures clears the flag.
    rig.Parser.Evaluate("1");
    EXPECT_FALSE(rig.Parser.HasError());
    EXPECT_EQ(rig.Parser.GetHistory()->EntryCount(), 3);
}

TEST(TCalcParser, AnExceptionBecomesTheInvalidOperationMessage) {
    TParserRig rig;
    // A value that raises inside the calculation: the exception leaves
    // the component's Execute.
    rig.Parser.Evaluate("1E308*1E308");
    ASSERT_TRUE(rig.Parser.HasError());
    EXPECT_EQ(rig.Parser.ErrorText(), AnsiString("#ERROR: Invalid operation!"));
    EXPECT_EQ(rig.Parser.GetHistory()->EntryCount(), 2);
}

TEST(TCalcParser, AngleAndPrecisionReachTheFormulaComponent) {
    TScopedMessageRecorder recorder;
    TCalcParser parser;
    parser.SetAngleMeasure(amDegree);
    parser.SetPrecision(2);
    parser.Evaluate("SIN(30)+1/3");
    ASSERT_FALSE(parser.HasError()) << parser.ErrorText();
    EXPECT_EQ(parser.GetHistory()->GetStrings()[0], AnsiString("0.83"));
}

} // namespace
