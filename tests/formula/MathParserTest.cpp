#include "FormulaTestSupport.h"

#include "platform/ByteStream.h"
#include "platform/Classes.h"
#include "platform/Dialogs.h"
#include "platform/FloatGuard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A parser with the variables x = 5 and y = 3.
struct TParserWithXY {
    TParserWithXY() {
        parser.SetObject("x", TQComplex(5, 0));
        parser.AddObject("y", moSingle);
        parser.SetObject("y", TQComplex(3, 0));
    }
    TMathParser parser;
};

bool HasLine(const TStrings& log, const AnsiString& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

} // namespace

// Formulas compiled and executed end to end: result text, or "#" error code
// and message.
TEST(MathParser, CompilesAndExecutesFormulas) {
    struct TCase {
        AnsiString formula;
        AnsiString result;
    };
    const std::vector<TCase> cases = {
        {"2+3*4", "14"},
        {"2*3+4", "10"},
        {"(2+3)*4", "20"},
        {"((7))", "7"},
        {"2.5", "2.5"},
        {"-2*3", "-6"},
        {"2*-3", "-6"},
        {"*3", "0"}, // an operator with nothing on its left reads 0 there
        {"+3", "3"},
        {"x", "5"},
        {"X+y", "8"},
        {"x*x*x", "125"},
        {"0.00000000001", "0"},
        {"\"abc\"", "abc"},
        {"'x+1'", "'x+1'"},
        {"#FFH", "#FFh"},
        {"#1AH", "#1Ah"},
        {"#1AH*1", "26"},
        {"#101b+#17o", "20"},
        // identifiers are split at the first table entry or variable that begins them
        {"xy", "15"},
        {"x2", "#577 Syntax error!"},
        // hidden multiplication
        {"2x", "10"},
        {"2(3)", "6"},
        {"(2)(3)", "6"},
        {"x(2)", "10"},
        {"(1+2)x", "15"},
        // errors of compilation
        {"", "#1 Empty expression!"},
        {"foo+1", "#577 Syntax error!"},
        {"(1+2", "#2 Brackets not passed!"},
        {"#12", "#3 Formats (#) not passed!"},
        {"1.2.3", "#1 Cannot convert [1.2.3] to float!"},
        {"#102B", "#1 Cannot convert [102] from BIN to numeric!"},
        {"#12+Hex(1)", "#1 Cannot convert [#12] to numeric!"},
        // errors of execution
        {"   ", "#1 R_s_l_t:ERROR!"},
        {"Sin(\"a\")", "#1 Sin:ERROR!"},
        {"-\"a\"", "#1 \xB1:Invalid argument!"},
        {"2+\"a\"", "#1 +:ERROR!"},
    };
    for (const TCase& c : cases) {
        TParserWithXY p;
        EXPECT_EQ(Evaluated(p.parser, c.formula), c.result) << c.formula;
    }
}

// The binding order and the fixes of the compiler, shown by the shape of the
// tree, whichever functions compute by now.
TEST(MathParser, BindsByTheTableOrder) {
    struct TCase {
        AnsiString formula;
        AnsiString tree;
    };
    const std::vector<TCase> cases = {
        {"2+3*4", "(2+(3*4))"},
        {"2*3+4", "((2*3)+4)"},
        {"1-2+3", "((1-2)+3)"},
        {"2-3-4", "((2-3)-4)"},
        {"1+2|4", "(1+(2|4))"},
        {"-2^2", "(\xB1(2)^2)"},
        {"2^3^2", "((2^3)^2)"},
        {"8/2/2", "((8/2)/2)"},
        {"x=1+2", "(x=(1+2))"},
        {"1<2+3", "(1<(2+3))"},
        {"Sinx+1", "(Sin(x)+1)"},
        {"SinHx", "SinH(x)"},
        {"sinhx", "SinH(x)"},
        {"Max(1,2,3)", "Max(1,2,3)"},
        {"XRoot(3,8)", "XRoot(3,8)"},
        {"|-3|", "Abs(\xB1(3))"},
        {"[1,2]", "__Vect(1,2)"},
        {"[[1,2],[3,4]]", "__Matrix(1,2,3,4,2,2)"},
        {"{1;2}", "Complex(1,2)"},
        {"x:=5", "('x':=5)"},
        {"2 AND 3", "(2&3)"},
        {"e*i", "(EVar()*IVar())"},
        // a function waits for a function name that follows it
        {"SinCosx", "Sin(Cos(x))"},
        {"HexSinx", "Hex(Sin(x))"},
        // "/" binds before "*": 8/2*2 is (8/2)*2 = 8, 2*8/4 is 2*(8/4) = 4
        {"8/2*2", "((8/2)*2)"},
        {"2*8/4", "(2*(8/4))"},
        // the group after a function name stays its argument list
        {"Max(Min(5),3)", "Max(Min(5),3)"},
        {"Max(|-3|,2)", "Max(Abs(\xB1(3)),2)"},
        {"Dot([1],[2])", "Dot(__Vect(1),__Vect(2))"},
        {"Pi()*2", "(Pi()*2)"},
        {"Pi*2", "(Pi()*2)"},
        // a "-" after "!" subtracts
        {"3!-2", "((3!)-2)"},
        // occurrences without a left operand bind from right to left
        {"--3", "\xB1(\xB1(3))"},
        {"2++3", "(2+(0+3))"},
        // a number that reads as one is a number
        {"1E5", "100000"},
        {"2.5E-3", "0.0025"},
        {"1E20", "1E20"},
    };
    TParserWithXY p;
    for (const TCase& c : cases)
        EXPECT_EQ(CompiledTree(p.parser, c.formula), c.tree) << c.formula;
}

// Whatever no function took is a syntax error, not silently dropped.
TEST(MathParser, RejectsLeftOverTokens) {
    for (const char* formula :
         {"Sin(1,2)", "(1,2)+3", "2)+(3", "3!|1", "Pi x", "2,3", ")(", "1)+(2)+(3"}) {
        TMathParser parser;
        EXPECT_EQ(CompiledTree(parser, formula), "#577 Syntax error!") << formula;
        EXPECT_EQ(parser.GetMainNode(), nullptr) << formula;
    }
}

TEST(MathParser, RejectsBracketsItCannotPair) {
    for (const char* formula : {"))((", "2))((3", "2]+[3", "[1", "1]", "(1+2"}) {
        TMathParser parser;
        EXPECT_EQ(CompiledTree(parser, formula), "#2 Brackets not passed!") << formula;
    }
}

// Only function-name tokens bind as functions: with exact names, "SIN" is
// no function, and as a variable it cannot take a bracket.
TEST(MathParser, BindsOnlyFunctionNames) {
    TMathParser parser;
    parser.SetCaseSensitive(true);
    EXPECT_EQ(CompiledTree(parser, "Sin(X)"), "Sin(X)");
    EXPECT_EQ(CompiledTree(parser, "SIN(X)"), "#577 Syntax error!");
    EXPECT_EQ(CompiledTree(parser, "Sin(x)"), "#577 Syntax error!");
    parser.SetDefineByFirstUseAllow(true);
    EXPECT_EQ(CompiledTree(parser, "SIN(2)"), "#577 Syntax error!");
}

// A node reference is a token the compiler made, never text that looks like one.
TEST(MathParser, DecodesByTokenKind) {
    TMathParser parser;
    EXPECT_EQ(Evaluated(parser, "\"x@N1\""), "x@N1");
    EXPECT_EQ(Evaluated(parser, "'@N0'"), "'@N0'");
    EXPECT_EQ(Evaluated(parser, "@N0"), "#577 Syntax error!");
    parser.SetDefineByFirstUseAllow(true);
    EXPECT_EQ(Evaluated(parser, "@N0+1"), "#1 DECODE: No such variable: [@N0]");
}

TEST(MathParser, ReadsNumbersWithExponents) {
    TMathParser parser;
    EXPECT_EQ(Evaluated(parser, "1E5+1"), "100001");
    EXPECT_EQ(Evaluated(parser, "2.5E-3*2"), "0.005");
    EXPECT_EQ(Evaluated(parser, "1E20"), "1E20");
    EXPECT_EQ(Evaluated(parser, "1e-5*1e5"), "1");
    // the zero rule of the scalar makes a part below 1e-10 exactly 0
    EXPECT_EQ(Evaluated(parser, "1e-20*1e20"), "0");
}

TEST(MathParser, DefinesNamesByFirstUseWhenAllowed) {
    TMathParser parser;
    parser.SetDefineByFirstUseAllow(true);
    EXPECT_EQ(Evaluated(parser, "foo+1"), "1");
    ASSERT_NE(parser.GetObjectA("FOO"), nullptr);
    EXPECT_EQ(parser.GetObjectA("FOO")->FType, moSingle);
}

TEST(MathParser, WorkedExampleShowsItsNodesInTheLog) {
    TMathParser parser;
    TStringList log;
    parser.SetLog(&log);
    parser.SetShowParsing(true);
    parser.SetFormula("2+3*4");
    parser.Execute();
    EXPECT_EQ(parser.GetResultString(), "14");
    EXPECT_TRUE(HasLine(log, "----------------- ***Compilation started*** ------------------"));
    EXPECT_TRUE(HasLine(log, "New Node <3 * 4>"));
    EXPECT_TRUE(HasLine(log, "New Node <2 + @N0>"));
    EXPECT_TRUE(HasLine(log, "New Node < R_s_l_t @N1>"));
    EXPECT_TRUE(HasLine(log, "Before analize symbols : R_s_l_t\xB7(\xB7"
                             "2\xB7+\xB7"
                             "3\xB7*\xB7"
                             "4\xB7)"));
    EXPECT_TRUE(HasLine(log, "Brackets check: OK!"));
    EXPECT_TRUE(HasLine(log, "Formats check: OK!"));
    const auto nodes = std::find(log.begin(), log.end(), "Nodes:");
    ASSERT_NE(nodes, log.end());
    ASSERT_GE(log.end() - nodes, 5);
    EXPECT_EQ(nodes[1], "@N0");
    EXPECT_EQ(nodes[2], "@N1");
    EXPECT_EQ(nodes[3], "@N2");
    EXPECT_EQ(nodes[4], "MainNode:\"@N2\"=>[ R_s_l_t @N1]");
    // ShowCalc logs each calculation, but never the wrapper's.
    EXPECT_TRUE(HasLine(log, "3 * 4 = 3 * 4 = 12"));
    EXPECT_TRUE(HasLine(log, "2 + @N0 = 2 + 12 = 14"));
    EXPECT_TRUE(HasLine(log, "Result=14"));
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const AnsiString& l) { return l.find("R_s_l_t") == 0; }),
              0);
}

TEST(MathParser, LogsWhatItRefuses) {
    TMathParser parser;
    TStringList log;
    parser.SetLog(&log);
    parser.SetShowParsing(true);
    parser.SetClearLog(true);
    log.Add("old line");
    parser.SetFormula("foo+1");
    parser.Compile();
    EXPECT_FALSE(HasLine(log, "old line"));
    EXPECT_TRUE(HasLine(log, "Adding by first use not allowed: [foo]"));
    // Error lines need only a log, not a switch.
    parser.SetShowParsing(false);
    parser.SetShowCalc(false);
    parser.SetFormula("2+\"a\"");
    parser.Execute();
    EXPECT_TRUE(HasLine(log, "@N0: FuncErr +:ERROR!"));
    EXPECT_TRUE(HasLine(log, "@N1: NodeErr +:ERROR!"));
    EXPECT_TRUE(HasLine(log, "Executing MainNode #ERROR!"));
}

// A failed compilation leaves no tree of the formula before it.
TEST(MathParser, FailedCompilationClearsTheTree) {
    TMathParser parser;
    EXPECT_EQ(Evaluated(parser, "2+3"), "5");
    ASSERT_NE(parser.GetMainNode(), nullptr);
    for (const char* formula : {"(1+2", "foo", "#1", "2,3", "1.2.3"}) {
        parser.SetFormula(formula);
        parser.Compile();
        EXPECT_FALSE(parser.GetCompiled()) << formula;
        EXPECT_EQ(parser.GetMainNode(), nullptr) << formula;
        EXPECT_EQ(parser.GetNodeCount(), 0) << formula;
        EXPECT_EQ(parser.GetImage(), nullptr) << formula;
        parser.Execute();
        EXPECT_NE(parser.GetError(), 0) << formula;
        EXPECT_EQ(parser.GetResultString(), parser.GetErrorMsg()) << formula;
    }
}

// One compiled formula executed for many values: a failing value does not
// stop the next ones, and a failure reports only its own message.
TEST(MathParser, ExecutesAgainAfterAFailedExecution) {
    TMathParser parser;
    ASSERT_TRUE(parser.AddObject("m", moMatrix));
    parser.SetFormula("m+m");
    parser.Execute();
    EXPECT_EQ(parser.GetError(), 1);
    EXPECT_EQ(parser.GetErrorMsg(), "+:Invalid dimensions!");
    TQMatrix two(1, 1);
    two.SetCell(0, 0, TQComplex(2, 0));
    ASSERT_TRUE(parser.SetObject("m", std::make_unique<TMathMatrix>(two).get()));
    parser.Execute();
    EXPECT_EQ(parser.GetError(), 0);
    EXPECT_EQ(parser.GetResultString(), "[[4]]");

    ASSERT_TRUE(parser.AddObject("n", moMatrix));
    ASSERT_TRUE(parser.SetObject("n", std::make_unique<TMathMatrix>(TQMatrix(1, 2)).get()));
    EXPECT_EQ(Evaluated(parser, "m+n"), "#1 +:Invalid dimensions!");
    // the same object fails again without a message of its own
    EXPECT_EQ(Evaluated(parser, "m+\"a\""), "#1 +:ERROR!");
}

TEST(MathParser, LetsExceptionsOfTheValuesReachTheCaller) {
    TMathParser parser;
    EXPECT_EQ(Evaluated(parser, "1"), "1");
    parser.SetFormula("1E308*1E308");
    EXPECT_THROW(parser.Execute(), EMathError);
    EXPECT_EQ(parser.GetResultObject(), nullptr);
    EXPECT_EQ(parser.GetResultString(), "NULL");
}

TEST(MathParser, Properties) {
    TMathParser parser;
    EXPECT_EQ(parser.GetPrecision(), 6);
    parser.SetPrecision(12);
    EXPECT_EQ(parser.GetPrecision(), 6);
    parser.SetPrecision(0);
    EXPECT_EQ(parser.GetPrecision(), 0);
    EXPECT_EQ(parser.GetBaseSize(), 10);
    parser.SetBaseSize(5);
    EXPECT_EQ(parser.GetBaseSize(), 10);
    parser.SetBaseSize(36);
    EXPECT_EQ(parser.GetBaseSize(), 36);
    EXPECT_EQ(parser.GetAngleMeasure(), amRadian);
    EXPECT_TRUE(parser.GetShowCalc());
    EXPECT_FALSE(parser.GetShowParsing());
    EXPECT_TRUE(parser.GetApproximate());
    EXPECT_EQ(parser.GetResultString(), "NULL");

    parser.SetFormula("2*x");
    parser.Compile();
    ASSERT_TRUE(parser.GetCompiled());
    parser.SetFormula("2*x");
    EXPECT_TRUE(parser.GetCompiled()) << "the same text keeps the compilation";
    parser.SetFormula("2*x+1");
    EXPECT_FALSE(parser.GetCompiled());

    parser.SetPrecision(2);
    EXPECT_EQ(Evaluated(parser, "3.14159"), "3.14");
    EXPECT_EQ(parser.GetResultObject()->GetString(), "3.14159");
}

TEST(MathParser, KeepsVariables) {
    TMathParser parser;
    EXPECT_EQ(parser.GetVarStrings()->Count(), 1);
    EXPECT_EQ(parser.GetVarStrings()->Get(0), "x");
    ASSERT_NE(parser.GetObjectA("x"), nullptr);
    EXPECT_EQ(parser.GetObjectA("x")->FName, "X");

    EXPECT_TRUE(parser.AddObject("abc", moBool));
    EXPECT_EQ(parser.GetObjectA("ABC")->GetString(), "False");
    EXPECT_EQ(parser.GetVarStrings()->Get(1), "abc");
    EXPECT_FALSE(parser.AddObject("ABC", moSingle));
    EXPECT_TRUE(parser.AddObject("r", moResult));
    EXPECT_EQ(parser.GetObjectA("R")->GetString(), "OK");
    EXPECT_TRUE(parser.AddObject("_v1", moVector));
    // only identifiers name variables
    for (const char* bad : {"", "1x", "a b", "x-y", "@N0", "\xE9"})
        EXPECT_FALSE(parser.AddObject(bad, moSingle)) << bad;

    const std::unique_ptr<TMathObject> text = std::make_unique<TMathString>("t");
    EXPECT_FALSE(parser.SetObject("x", text.get()));
    EXPECT_TRUE(parser.SetObject("x", TQComplex(7, 0)));
    EXPECT_FALSE(parser.SetObject("abc", TQComplex(7, 0)));
    EXPECT_EQ(Evaluated(parser, "x+1"), "8");

    EXPECT_TRUE(parser.DeleteObject("ABC"));
    EXPECT_FALSE(parser.DeleteObject("ABC"));
    EXPECT_EQ(parser.GetObjectCount(), parser.GetVarStrings()->Count());
    EXPECT_EQ(parser.GetVarStrings()->Get(1), "r");

    parser.Reset();
    EXPECT_EQ(parser.GetObjectCount(), 1);
    EXPECT_EQ(parser.GetVarStrings()->Get(0), "x");
    EXPECT_FALSE(parser.GetCompiled());
}

TEST(MathParser, SavesAndLoadsVariables) {
    TMathParser source;
    source.SetObject("x", TQComplex(1.5, -2));
    source.AddObject("name", moString);
    EXPECT_EQ(source.SaveVars(nullptr), mosNoStream);
    TMemoryByteStream stream;
    ASSERT_EQ(source.SaveVars(&stream), mosOk);

    TMathParser target;
    target.AddObject("old", moBool);
    EXPECT_EQ(target.LoadVars(nullptr), mosNoStream);
    stream.SetPosition(0);
    ASSERT_EQ(target.LoadVars(&stream), mosOk);
    ASSERT_EQ(target.GetObjectCount(), 2);
    ASSERT_EQ(target.GetVarStrings()->Count(), 2);
    EXPECT_EQ(target.GetVarStrings()->Get(1), "NAME");
    EXPECT_EQ(target.GetObjectA("x")->GetString(), "{1.5;-2i}");
    EXPECT_FALSE(target.ObjectExists("old"));

    // A cut record keeps what was read before it, and the names follow.
    std::vector<uint8_t> bytes = stream.Bytes();
    bytes.resize(bytes.size() - 3);
    TMemoryByteStream cut(bytes);
    TScopedMessageRecorder recorder;
    EXPECT_EQ(target.LoadVars(&cut), mosBadRecord);
    EXPECT_EQ(target.GetObjectCount(), target.GetVarStrings()->Count());
    TMemoryByteStream empty;
    EXPECT_EQ(target.LoadVars(&empty), mosNoCount);
    EXPECT_EQ(target.GetObjectCount(), target.GetVarStrings()->Count());
}

TEST(MathParser, HelpersOfTheComponent) {
    TMathParser parser;
    EXPECT_EQ(parser.UpperCase("sin('x')+\"ab\""), "SIN('x')+\"ab\"");
    EXPECT_TRUE(parser.IsFunc("sinh"));
    parser.SetCaseSensitive(true);
    EXPECT_FALSE(parser.IsFunc("sinh"));
    EXPECT_TRUE(parser.IsFunc("SinH"));
    parser.SetPrecision(2);
    const TQComplex r = parser.Round(TQComplex(1.125, -2.375));
    EXPECT_DOUBLE_EQ(double(r.GetRe()), 1.13);
    EXPECT_DOUBLE_EQ(double(r.GetIm()), -2.38);
    parser.InsertFunc(CreateMathFunc(&parser, "+"), 0);
    EXPECT_EQ(parser.GetFunctionCount(), 83);
    EXPECT_EQ(parser.GetFunc(0)->GetName(), "+");
    // "+" now binds before everything, also before "*".
    parser.SetCaseSensitive(false);
    EXPECT_EQ(Evaluated(parser, "2*3+4"), "14");
}

// Evaluation recurses through the tree, so its depth is bounded: a deeper
// formula overflowed the stack.
TEST(MathParser, RefusesTreesDeeperThanItsLimit) {
    TMathParser parser;
    AnsiString sum = "1";
    for (int i = 1; i < TMathParser::MaxNodeDepth; ++i)
        sum += "+1";
    EXPECT_EQ(Evaluated(parser, sum), "1000");
    EXPECT_EQ(Evaluated(parser, sum + "+1"), "#1 Expression too complex!");
    AnsiString nested;
    for (int i = 0; i < 20000; ++i)
        nested += "-(";
    nested += "1" + AnsiString(20000, ')');
    EXPECT_EQ(Evaluated(parser, nested), "#1 Expression too complex!");
}

TEST(MathParser, TracesDecodingAndEvaluation) {
    TMathParser parser;
    parser.SetObject("x", TQComplex(5, 0));
    TStringList log;
    parser.SetLog(&log);
    parser.SetShowParsing(true);
    parser.SetTestMode(true);
    parser.SetFormula("x*2+\"s\"");
    parser.Execute();
    for (const char* line :
         {"Now decoding:\"x\"", "Text to add as single value: x", "Adding variable by name: x",
          "Variable [x] was added by name...", "Adding single value: 2",
          "Adding string variable:[s]", "Adding single node: (@N0)",
          "Evaluate node:Name=[@N1];Value=[@N0 + \"s\"]...", "x = 5", "@N0: x * 2 = 5 * 2 = 10",
          "@N1: FuncErr +:ERROR!", "Graph Evaluate node:Name=[@N2];Value=[ R_s_l_t @N1]..."})
        EXPECT_TRUE(HasLine(log, line)) << line;
}

// Damaged and oversized formulas, each row with what it once gave wrongly.
TEST(MathParser, DamagedFormulas) {
    AnsiString vector999 = "[1", vector1000, args1000 = "Max(1";
    for (int i = 2; i <= 999; ++i)
        vector999 += "," + IntToStr(i);
    vector1000 = vector999 + ",1000]";
    vector999 += "]";
    for (int i = 2; i <= 1000; ++i)
        args1000 += ",1";
    args1000 += ")";
    AnsiString lists = "Max(Sum([1"; // two lists of 600 in one call: each counts apart
    for (int i = 0; i < 599; ++i)
        lists += ",1";
    lists += "]),Sum([2";
    for (int i = 0; i < 599; ++i)
        lists += ",2";
    lists += "]))";
    const struct {
        AnsiString Formula;
        AnsiString Expected;
    } cases[] = {
        {"Sum(" + vector999 + ")", "499500"},
        // 1000 items used to say only "Syntax error!".
        {"Sum(" + vector1000 + ")", "#577 Too many arguments!"},
        {args1000, "#577 Too many arguments!"},
        {lists, "1200"},
        // A number beyond the long double range used to be looked up as a name.
        {"1e99999999999999999999", "INF"},
        {"-1E99999", "-INF"},
        {"1e-99999", "0"},
        {"\"1E99999\"", "1E99999"},
        // Typed integers of 18 digits and more, past the 64-bit integers and
        // printed past the integers written in full.
        {"999999999999999999", "1E18"},
        {"9223372036854775808", "9.22337203685478E18"},
        {"9999999999999999999", "1E19"},
        {"-1E20", "-1E20"},
        {"-123456789*1E10", "-1.23456789E18"},
        {"999999999999999", "999999999999999"},
        {"-999999999999999", "-999999999999999"},
        // A zero byte was dropped, or cut a string short, without an error.
        {AnsiString("1+\0"
                    "2",
                    4),
         "#577 Syntax error!"},
        {AnsiString("\"a\0b\"", 5), "#577 Syntax error!"},
        {AnsiString("1\0", 2), "#577 Syntax error!"},
    };
    for (const auto& c : cases) {
        TMathParser parser;
        EXPECT_EQ(Evaluated(parser, c.Formula), c.Expected) << c.Formula.substr(0, 40);
    }
}

// 500 nested braces around a complex literal took 5 s: compiling grew with
// the square of the depth. Complex of one number keeps its real part, so
// braces beyond the second change nothing.
TEST(MathParser, NestedComplexLiterals) {
    const struct {
        int Depth;
        const char* Expected;
    } cases[] = {{1, "{1;2i}"}, {2, "1"}, {3, "1"}, {500, "1"}, {100000, "1"}};
    for (const auto& c : cases) {
        TMathParser parser;
        const AnsiString nested =
            AnsiString(std::size_t(c.Depth), '{') + "1;2" + AnsiString(std::size_t(c.Depth), '}');
        EXPECT_EQ(Evaluated(parser, nested), c.Expected) << c.Depth;
    }
    TMathParser parser;
    EXPECT_EQ(Evaluated(parser, "{{{\"}}}\"}}}"), "#1 Complex:ERROR!"); // quoted braces stay
}

// The limits as the README gives them: it promised 999 arguments to every
// function and an infinity for every overflow.
TEST(MathParser, TheLimitsTheReadmeGives) {
    auto call = [](const char* name, int count) {
        AnsiString s = AnsiString(name) + "(1";
        for (int i = 1; i < count; ++i)
            s += ",1";
        return s + ")";
    };
    auto matrix = [](int cells) { // one row
        AnsiString s = "[[1";
        for (int i = 1; i < cells; ++i)
            s += ",1";
        return s + "]]";
    };
    const struct {
        AnsiString Formula;
        AnsiString Expected;
    } cases[] = {
        {call("Max", 99), "1"},
        {call("Max", 100), "#577 Syntax error!"},
        {call("Sum", 99), "99"},
        {call("Sum", 100), "#577 Syntax error!"},
        {call("Max", 999), "#577 Syntax error!"},
        {call("Max", 1000), "#577 Too many arguments!"},
        {call("Sin", 999), "#577 Syntax error!"},
        {call("Sin", 1000), "#577 Too many arguments!"},
        {matrix(998), "#577 Too many arguments!"},
        // Typed numbers beyond the double range are infinities...
        {"1E999", "INF"},
        {"-1E999+1", "-INF"},
        // ...and functions that catch their overflow say so.
        {"Exp(1000)", "#1 Exp:Floating point overflow"},
    };
    for (const auto& c : cases) {
        TMathParser parser;
        EXPECT_EQ(Evaluated(parser, c.Formula), c.Expected) << c.Formula.substr(0, 40);
    }
    TMathParser literal;
    EXPECT_EQ(Evaluated(literal, matrix(997)).substr(0, 1), "["); // 997 cells and the two counts
    // Arithmetic that overflows raises its message to the caller (the
    // algebraic screen's "#ERROR: Invalid operation!"); it gives no infinity.
    for (const char* formula : {"1E308*10", "10^400", "1E308+1E308"}) {
        TMathParser parser;
        parser.SetFormula(formula);
        try {
            parser.Execute();
            ADD_FAILURE() << formula << " gave " << parser.GetResultString();
        } catch (const Exception& e) {
            EXPECT_EQ(AnsiString(e.what()), "Floating point overflow") << formula;
        }
    }
}
