/*
 * Checks the parser's function table against kExpected, a hand-written list in binding order, so
 * index i of both names the same function: index 0 is the R_s_l_t result wrapper and index 73 is
 * "+". Each entry's name, operand counts, picture flag, owner, log flag and clear error state are
 * compared. No upper-cased name may be a prefix of a later one, and functions can be made by name.
 * The error texts of "+" and the wrapper's copying rules are tested by calling Calc directly.
 */
#include "FormulaTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One expected entry: the function's name and how many operands it takes on its left and on its
// right, for example "+" takes 1 and 1, "Sin" 0 and 1, and "Pi" none.
struct TExpectedRow {
    const char* name;
    int left;
    int right;
};

// The binding order with the operand counts, written out independently of
// the table: "/" stands before "*".
const TExpectedRow kExpected[MathFuncCount] = {
    {"R_s_l_t", 0, 1},  {"DefVar", 0, 2},     {"DelVar", 0, 1}, {"Hex", 0, 1},
    {"Oct", 0, 1},      {"Bin", 0, 1},        {"Dec", 0, 1},    {"Complex", 0, 2},
    {"__Vect", 0, 999}, {"__Matrix", 0, 999}, {"Length", 0, 1}, {"Len", 0, 1},
    {"Re", 0, 1},       {"Im", 0, 1},         {"Pi", 0, 0},     {"IntS", 0, 5},
    {"XRoot", 0, 2},    {"Abs", 0, 99},       {"Max", 0, 99},   {"Min", 0, 99},
    {"Avg", 0, 99},     {"Sum", 0, 99},       {"Prod", 0, 99},  {"ArgSH", 0, 1},
    {"ArgCH", 0, 1},    {"ArgCTH", 0, 1},     {"ArgTH", 0, 1},  {"ASin", 0, 1},
    {"ACos", 0, 1},     {"ACTan", 0, 1},      {"ATan", 0, 1},   {"SinH", 0, 1},
    {"CosH", 0, 1},     {"CTanH", 0, 1},      {"TanH", 0, 1},   {"CSecH", 0, 1},
    {"SecH", 0, 1},     {"Sin", 0, 1},        {"Cos", 0, 1},    {"CTan", 0, 1},
    {"Tan", 0, 1},      {"CSec", 0, 1},       {"Sec", 0, 1},    {"Arg", 0, 1},
    {"Norm", 0, 1},     {"Conj", 0, 1},       {"Inv", 0, 1},    {"Polar", 0, 2},
    {"Exp", 0, 1},      {"ALog", 0, 1},       {"Ln", 0, 1},     {"Log", 0, 1},
    {"Sqrt", 0, 1},     {"IVar", 0, 0},       {"EVar", 0, 0},   {"Deg2Rad", 0, 1},
    {"Rad2Deg", 0, 1},  {"Det", 0, 1},        {"Trans", 0, 1},  {"Dot", 0, 2},
    {"Cross", 0, 2},    {"INT", 0, 1},        {"MOD", 0, 2},    {"DIV", 0, 2},
    {"|", 1, 1},        {"&", 1, 1},          {"\xB1", 0, 1},   {"!", 1, 0},
    {"^", 1, 1},        {"%", 1, 1},          {"/", 1, 1},      {"*", 1, 1},
    {"-", 1, 1},        {"+", 1, 1},          {":=", 1, 1},     {"<=", 1, 1},
    {">=", 1, 1},       {"<>", 1, 1},         {"<", 1, 1},      {">", 1, 1},
    {"==", 1, 1},       {"=", 1, 1},
};

// Names whose functions report HasOwnPicture; every other name must report false, so a function
// that gains its own drawing needs its name added here.
const std::set<AnsiString> kOwnPictures = {"R_s_l_t", "__Vect", "__Matrix", "Pi",   "IntS", "Abs",
                                           "Sum",     "Sqrt",   "IVar",     "EVar", "MOD",  "DIV",
                                           "|",       "&",      "\xB1",     "^",    "*",    "/",
                                           "-",       "+",      ":=",       ">",    "="};

} // namespace

TEST(FunctionTable, HoldsTheEightyTwoFunctionsInBindingOrder) {
    TMathParser parser;
    // Asserted, not expected: the loop below indexes GetFunc and kExpected up to MathFuncCount and
    // must not run if the parser holds a different number.
    ASSERT_EQ(parser.GetFunctionCount(), MathFuncCount);
    for (int i = 0; i < MathFuncCount; ++i) {
        // Tags each failure with the entry's name, so a mismatch at index 40 reads as "Tan" rather
        // than a bare index.
        SCOPED_TRACE(kExpected[i].name);
        const TMathFunc* func = parser.GetFunc(i);
        ASSERT_NE(func, nullptr);
        EXPECT_EQ(func->GetName(), kExpected[i].name);
        EXPECT_EQ(func->GetLeftCount(), kExpected[i].left);
        EXPECT_EQ(func->GetRightCount(), kExpected[i].right);
        EXPECT_EQ(func->HasOwnPicture(), kOwnPictures.count(kExpected[i].name) == 1);
        EXPECT_EQ(func->GetOwner(), &parser);
        EXPECT_EQ(func->GetLogFlag(), i != 0) << "only the wrapper stays out of the log";
        EXPECT_FALSE(func->GetErrorFlag());
    }
}

// Every pair i < j is checked, so the order holds over the whole table: "IntS" at 15 passes
// against "INT" at 61, while with the two swapped "INT" would begin "INTS" and the split would
// stop at it.
TEST(FunctionTable, LongerNamesStandBeforeTheirPrefixes) {
    // The identifier split takes the first entry that begins a name.
    for (int i = 0; i < MathFuncCount; ++i)
        for (int j = i + 1; j < MathFuncCount; ++j) {
            const AnsiString a = UpperCase(MathFuncTable[i].Name);
            const AnsiString b = UpperCase(MathFuncTable[j].Name);
            // b.compare(0, a.size(), a) == 0 means b starts with a; the size test keeps equal
            // names from counting, so only a strictly shorter earlier name fails.
            EXPECT_FALSE(a.size() < b.size() && b.compare(0, a.size(), a) == 0)
                << a << " stands before " << b;
        }
}

TEST(FunctionTable, CreatesEachFunctionByName) {
    TMathParser parser;
    auto plus = CreateMathFunc(&parser, "+");
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->GetName(), "+");
    // An unknown name gives nullptr rather than throwing.
    EXPECT_EQ(CreateMathFunc(&parser, "NoSuchFunction"), nullptr);
}

// GetError is the name and a colon followed by the last message, or by "ERROR!" while no message
// is set.
TEST(FunctionProtocol, GetErrorGivesTheMessageOrTheGenericText) {
    TMathParser parser;
    TMathObjectList args;
    // "+" of two matrices of different sizes writes a message.
    TMathFunc* plus = parser.GetFunc(73);
    ASSERT_EQ(plus->GetName(), "+");
    EXPECT_EQ(plus->GetError(), "+:ERROR!");
    TQMatrix one(1, 1);
    args.Add(std::make_unique<TMathMatrix>(one));
    // A 1x1 and a 2x1 matrix: the sizes differ, so Calc fails and stores its message.
    args.Add(std::make_unique<TMathMatrix>(TQMatrix(2, 1)));
    EXPECT_EQ(plus->Calc(args), nullptr);
    EXPECT_TRUE(plus->GetErrorFlag());
    EXPECT_EQ(plus->GetError(), "+:Invalid dimensions!");
    // ClearError drops the message as well as the flag, so the text falls back to the generic one.
    plus->ClearError();
    EXPECT_EQ(plus->GetError(), "+:ERROR!");
    EXPECT_TRUE(plus->Reserved1());
    EXPECT_EQ(plus->Reserved2(), 1);
}

// The wrapper takes exactly one argument: none or two give nullptr.
TEST(ResultWrapper, CopiesItsOneArgumentWithItsFormat) {
    TMathParser parser;
    TMathFunc* wrapper = parser.GetFunc(0);
    TMathObjectList none;
    EXPECT_EQ(wrapper->Calc(none), nullptr);
    EXPECT_EQ(wrapper->GetError(), "R_s_l_t:ERROR!");

    TMathObjectList one;
    auto hex = std::make_unique<TMathSingle>(TQComplex(255, 0));
    // 255 in hexadecimal format prints as "#FFh", which shows the format was carried over to the
    // result.
    hex->SetFormat(mfHexadecimal);
    hex->FName = "H";
    one.Add(std::move(hex));
    auto result = wrapper->Calc(one);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->FType, moSingle);
    EXPECT_EQ(result->GetFormat(), mfHexadecimal);
    EXPECT_EQ(result->FName, "") << "a scalar is built anew";
    EXPECT_EQ(result->GetString(), "#FFh");

    TMathObjectList text;
    auto s = std::make_unique<TMathString>("abc");
    s->FName = "S";
    text.Add(std::move(s));
    result = wrapper->Calc(text);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetString(), "abc");
    EXPECT_EQ(result->FName, "S") << "other values are cloned with their name";

    TMathObjectList two;
    two.Add(std::make_unique<TMathSingle>(TQComplex(1, 0)));
    two.Add(std::make_unique<TMathSingle>(TQComplex(2, 0)));
    EXPECT_EQ(wrapper->Calc(two), nullptr);
}
