/*
 * Checks TMathStack, the stack of math objects: pushes, pops and reorderings, command evaluation
 * through the command table, the error text and flag each call leaves, and the byte form Save
 * writes and Load reads. TRecordedStack hooks all nine events into one log, so a case can compare
 * the exact order of notifications. RunCases drives the table tests: it fills a fresh stack bottom
 * first from TItem factories, may set an earlier error, clears the log, runs one operation, then
 * compares display texts, error state, events and the pointer invariant. The save tests build
 * expected bytes from each object's own Save output, so they check the stack's framing around
 * those records.
 */
#include "values/MathStack.h"

#include "platform/Dialogs.h"
#include "tests/values/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A stack whose nine events write their names into Log, in order.
struct TRecordedStack {
    // The handlers capture this, so a TRecordedStack must stay where it was built; a copy or move
    // would leave them writing into the old Stack and Log.
    TRecordedStack() {
        // Builds one handler per event name; each checks that the sender is this stack and appends
        // the name, with a single space before every name but the first.
        const auto record = [this](const char* name) {
            return [this, name](TMathStack* sender) {
                EXPECT_EQ(sender, &Stack);
                Log += Log.empty() ? name : std::string(" ") + name;
            };
        };
        Stack.BeforeUpdate = record("BeforeUpdate");
        Stack.AfterUpdate = record("AfterUpdate");
        Stack.OnPush = record("OnPush");
        Stack.OnPop = record("OnPop");
        Stack.BeforeEval = record("BeforeEval");
        Stack.OnEval = record("OnEval");
        Stack.AfterEval = record("AfterEval");
        Stack.OnError = record("OnError");
        Stack.OnSuccess = record("OnSuccess");
    }

    TMathStack Stack;
    std::string Log;
};

// An item of a stack as a case writes it: a number, a complex number, a
// text (a string value) or a vector.
struct TItem {
    // Integers and doubles both become real complex values through Re, then take the complex path.
    TItem(int x) : TItem(Re(x)) {}
    TItem(double x) : TItem(Re(x)) {}
    // Make is a factory rather than a stored object: initializer-list elements are const, so a
    // unique_ptr could not be moved out of a case table, and a factory gives each Fill a fresh
    // object.
    TItem(TQComplex z) : Make([z] { return std::make_unique<TMathSingle>(z); }) {}
    TItem(const char* s) : Make([s] { return std::make_unique<TMathString>(s); }) {}
    TItem(TQVector v) : Make([v] { return std::make_unique<TMathVector>(v); }) {}

    std::function<std::unique_ptr<TMathObject>()> Make;
};

// Bottom first.
void Fill(TMathStack& stack, const std::vector<TItem>& items) {
    for (const TItem& item : items)
        ASSERT_EQ(stack.Push(item.Make()), nullptr);
}

std::vector<AnsiString> LinesOf(const TMathStack& stack) {
    return std::vector<AnsiString>(stack.Lines().begin(), stack.Lines().end());
}

// The display texts, bottom first, checked against Lines (top first).
std::vector<AnsiString> Texts(const TMathStack& stack) {
    std::vector<AnsiString> texts;
    for (int d = stack.Count() - 1; d >= 0; --d)
        texts.push_back(stack.GetString(d));
    // Lines lists top first, so its reverse must equal the per-depth texts.
    EXPECT_EQ(std::vector<AnsiString>(texts.rbegin(), texts.rend()), LinesOf(stack));
    return texts;
}

// On an unknown name the failure is recorded and kMathStackOpCount is returned, the index of the
// last row, "?", whose handler is null, so a typo in a case fails without running another command.
TMathStackOp OpNamed(const char* name) {
    for (const TMathStackCommand& row : MathStackCommands)
        if (std::strcmp(row.Name, name) == 0) return row.Op;
    ADD_FAILURE() << name;
    return kMathStackOpCount;
}

using TOperation = std::function<void(TMathStack&)>;

// The name is looked up once, when the case table is built, not each time the operation runs.
TOperation Cmd(const char* name) {
    const TMathStackOp op = OpNamed(name);
    return [op](TMathStack& s) { s.Eval(op); };
}

// Passes raw codes, including ones past the table such as 255, straight to Eval.
TOperation Code(int op) {
    return [op](TMathStack& s) { s.Eval(TMathStackOp(op)); };
}

// Every copy ends with a space, so the text that follows joins without one; e.g. Times(kPop, 2) is
// two kPop texts, each followed by a space.
std::string Times(const std::string& events, int n) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += events + " ";
    return all;
}

// A stack change fires its own event, then the update pair, then OnSuccess.
const std::string kPop = "OnPop BeforeUpdate AfterUpdate OnSuccess";
const std::string kPush = "OnPush BeforeUpdate AfterUpdate OnSuccess";
// Too few arguments: no pops and no OnEval, only the error between the evaluation brackets.
const std::string kTooFew = "BeforeEval OnError AfterEval";

// A command that took n arguments and pushed its result.
std::string Done(int n) {
    // e.g. Done(2) is BeforeEval, two pops, OnEval OnSuccess, one push of the result, AfterEval;
    // the success is reported before the result's push.
    return "BeforeEval " + Times(kPop, n) + "OnEval OnSuccess " + kPush + " AfterEval";
}

// A command that took n arguments and gave them back.
std::string GaveBack(int n) {
    // The n arguments are pushed back after OnEval and OnError follows them, so a failed command
    // ends with the stack as it began.
    return "BeforeEval " + Times(kPop, n) + "OnEval " + Times(kPush, n) + "OnError AfterEval";
}

struct TStackCase {
    const char* what;
    std::vector<TItem> before; // bottom first
    TOperation operation;
    std::vector<AnsiString> after; // display texts, bottom first
    bool error;
    AnsiString errorMsg;
    std::string events;
    TAngleMeasure angle = amRadian;
    // Lets a case show that an operation leaves the status untouched: ErrorMsg still reads this
    // text afterwards.
    const char* priorError = nullptr; // set before the operation
};

// The text of a computation that met a zero divisor (two blanks after the colon).
AnsiString Caught(const AnsiString& name) {
    // The exact message a zero divisor leaves, spelling and double blank included, as the cases
    // compare it letter for letter.
    return "(" + name + "):  Arguments decriminant is equal zero!";
}

// The text of a computation that raised anything else: what it raised.
AnsiString Raised(const AnsiString& name, const AnsiString& text) {
    return "(" + name + "): " + text;
}

const TQComplex kI(0, 1);

void RunCases(const std::vector<TStackCase>& cases) {
    for (const TStackCase& c : cases) {
        SCOPED_TRACE(c.what);
        TRecordedStack r;
        // The angle is set before filling so it is in force for the operation; the fill itself
        // does not depend on it.
        r.Stack.SetAngleMeasure(c.angle);
        Fill(r.Stack, c.before);
        // Set after Fill, because each push writes its own status and would overwrite an earlier
        // error.
        if (c.priorError) r.Stack.SetError(c.priorError);
        // Clearing here keeps the fill's events out, so events holds only what the operation
        // fired.
        r.Log.clear();
        c.operation(r.Stack);
        EXPECT_EQ(Texts(r.Stack), c.after);
        EXPECT_EQ(r.Stack.Error(), c.error);
        EXPECT_EQ(r.Stack.ErrorMsg(), c.errorMsg);
        EXPECT_EQ(r.Log, c.events);
        // Every operation must leave Evaluating false and Ptr one below Count, whether it
        // succeeded or failed.
        EXPECT_FALSE(r.Stack.Evaluating());
        EXPECT_EQ(r.Stack.Ptr(), r.Stack.Count() - 1);
    }
}

} // namespace

TEST(MathStack, NewStack) {
    TMathStack s;
    EXPECT_EQ(s.Count(), 0);
    // An empty stack has Ptr -1, keeping Ptr == Count() - 1.
    EXPECT_EQ(s.Ptr(), -1);
    EXPECT_EQ(s.Size(), 256);
    EXPECT_EQ(s.Precision(), 6);
    EXPECT_EQ(s.AngleMeasure(), amRadian);
    EXPECT_EQ(s.ErrorMsg(), "");
    EXPECT_FALSE(s.Error());
    EXPECT_FALSE(s.Evaluating());
    EXPECT_EQ(s.Lines().Count(), 0);
    EXPECT_EQ(s.Result(), nullptr);
}

// Arity 9999 marks the aggregates, which take every item on the stack, and -1 the final "?" row.
TEST(MathStack, CommandTable) {
    const std::vector<std::pair<const char*, int>> rows = {
        {"+", 2},       {"-", 2},       {"*", 2},       {"/", 2},         {"^", 2},
        {"SQ", 1},      {"SQRT", 1},    {"XROOT", 2},   {"LN", 1},        {"LOG", 1},
        {"EXP", 1},     {"ALOG", 1},    {"DEG2RAD", 1}, {"RAD2DEG", 1},   {"SIN", 1},
        {"COS", 1},     {"TAN", 1},     {"COTAN", 1},   {"SEC", 1},       {"COSEC", 1},
        {"ASIN", 1},    {"ACOS", 1},    {"ATAN", 1},    {"ACOTAN", 1},    {"SINH", 1},
        {"COSH", 1},    {"TANH", 1},    {"COTANH", 1},  {"SECH", 1},      {"COSECH", 1},
        {"ARGSINH", 1}, {"ARGCOSH", 1}, {"ARGTANH", 1}, {"ARGCOTANH", 1}, {"ARG", 1},
        {"CONJ", 1},    {"NORM", 1},    {"ABS", 1},     {"INV", 1},       {"SIGN", 1},
        {"POLAR", 2},   {"SUM", 9999},  {"AVG", 9999},  {"MIN", 9999},    {"MAX", 9999},
        {"?", -1},
    };
    ASSERT_EQ(rows.size(), MathStackCommands.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TMathStackCommand& row = MathStackCommands[i];
        EXPECT_STREQ(row.Name, rows[i].first);
        EXPECT_LT(std::strlen(row.Name), 20u);
        // Op equals the row's index, so a code indexes the table directly.
        EXPECT_EQ(row.Op, i);
        EXPECT_EQ(row.Arity, rows[i].second) << row.Name;
        // Only the last row, at kMathStackOpCount, has no handler; that is why Eval of that code
        // fires no OnEval.
        EXPECT_EQ(row.Handler == nullptr, i == kMathStackOpCount) << row.Name;
    }
}

// clang-format off
TEST(MathStack, StackOperations) {
    // Depths count from the top, and -1 also means the top: Get(-1) equals Get(0), and Swap(1, -1)
    // on a b c swaps b and c. Swapping the top with itself fails, so do single-item swaps. Pop and
    // ToTop keep an earlier status, Clear sets its OK text without OnSuccess, and Drop(2) on three
    // items removes the bottom one.
    RunCases({
        {"push onto a full stack", {1, 2}, [](TMathStack& s) { s.SetSize(2); s.Push(3); },
         {"1", "2"}, true, "(PUSH): Stack is full!", "OnPush OnError"},
        // A null item would trip every later text, command and save.
        {"push of null", {1},
         [](TMathStack& s) { EXPECT_EQ(s.Push(std::unique_ptr<TMathObject>()), nullptr); },
         {"1"}, true, "(PUSH): Null object!", "OnPush OnError"},
        {"push of a text", {1}, [](TMathStack& s) { s.Push("ab"); },
         {"1", "ab"}, false, "(PUSH): OK!", kPush},
        {"pop of an empty stack", {}, [](TMathStack& s) { EXPECT_EQ(s.Pop(), nullptr); },
         {}, true, "(POP): Stack is empty!", "OnPop OnError"},
        {"pop keeps the status", {1, 2}, [](TMathStack& s) { s.Pop(); },
         {"1"}, true, "earlier", kPop, amRadian, "earlier"},
        {"get -1", {1, 2}, [](TMathStack& s) { EXPECT_EQ(s.Get(-1), s.Get(0)); },
         {"1", "2"}, false, "(GET): OK!", "OnSuccess OnSuccess"},
        {"get below the bottom", {1, 2}, [](TMathStack& s) { EXPECT_EQ(s.Get(2), nullptr); },
         {"1", "2"}, true, "(GET): Index out of range!", "OnError"},
        {"get of an empty stack", {}, [](TMathStack& s) { EXPECT_EQ(s.Get(0), nullptr); },
         {}, true, "(GET): Stack is empty!", "OnError"},
        {"swap 1 -1", {"a", "b", "c"}, [](TMathStack& s) { s.Swap(1, -1); },
         {"a", "c", "b"}, false, "(SWAP): OK!", "BeforeUpdate OnSuccess AfterUpdate"},
        {"swap 2 0", {"a", "b", "c"}, [](TMathStack& s) { s.Swap(2, 0); },
         {"c", "b", "a"}, false, "(SWAP): OK!", "BeforeUpdate OnSuccess AfterUpdate"},
        {"swap 0 -1", {"a", "b"}, [](TMathStack& s) { s.Swap(0, -1); },
         {"a", "b"}, true, "(SWAP): Swap error!", "OnError"},
        {"swap of one item", {"a"}, [](TMathStack& s) { s.Swap(0, 0); },
         {"a"}, true, "(SWAP): Swap error!", "OnError"},
        {"to top 2", {"a", "b", "c"}, [](TMathStack& s) { s.ToTop(2); },
         {"b", "c", "a"}, true, "earlier", "BeforeUpdate AfterUpdate OnSuccess", amRadian, "earlier"},
        {"to top 0", {"a", "b"}, [](TMathStack& s) { s.ToTop(0); },
         {"a", "b"}, true, "(2TOP): Index out of range!", "OnError"},
        {"to top below the bottom", {"a", "b"}, [](TMathStack& s) { s.ToTop(2); },
         {"a", "b"}, true, "(2TOP): Index out of range!", "OnError"},
        {"drop 0", {"a", "b", "c"}, [](TMathStack& s) { s.Drop(0); },
         {"a", "b"}, false, "(DROP): OK!", "BeforeUpdate OnSuccess AfterUpdate"},
        {"drop 2", {"a", "b", "c"}, [](TMathStack& s) { s.Drop(2); },
         {"b", "c"}, false, "(DROP): OK!", "BeforeUpdate OnSuccess AfterUpdate"},
        {"drop -1", {"a"}, [](TMathStack& s) { s.Drop(-1); },
         {"a"}, true, "(DROP): Index out of range!", "OnError"},
        {"clear", {"a", 1}, [](TMathStack& s) { s.Clear(); },
         {}, false, "(CLR): OK!", "BeforeUpdate AfterUpdate", amRadian, "earlier"},
    });
}

TEST(MathStack, Commands) {
    // The last status a successful command writes is its result's push, hence the PUSH text.
    const AnsiString ok = "(PUSH): OK!";
    // Codes 45 and 255 run no handler: only the evaluation brackets fire and the message stays
    // empty. Degrees convert circular arguments and inverse results, so TAN 90 degrees raises on
    // 1.5707963267949 rad; grads are treated as radians. A raised exception gives every argument
    // back, and aggregates pop every item, hence Done(3).
    RunCases({
        // Arithmetic: y is the item below the top, x the top.
        {"+", {2, 3}, Cmd("+"), {"5"}, false, ok, Done(2)},
        {"-", {2, 3}, Cmd("-"), {"-1"}, false, ok, Done(2)},
        {"/", {2, 3}, Cmd("/"), {"0.666666666666667"}, false, ok, Done(2)},
        {"^", {2, 3}, Cmd("^"), {"8"}, false, ok, Done(2)},
        {"XROOT", {8, 3}, Cmd("XROOT"), {"2"}, false, ok, Done(2)},
        {"SQRT of -4", {-4}, Cmd("SQRT"), {"{0;2i}"}, false, ok, Done(1)},
        {"ALOG", {2}, Cmd("ALOG"), {"100"}, false, ok, Done(1)},
        {"NORM", {TQComplex(3, 4)}, Cmd("NORM"), {"25"}, false, ok, Done(1)},
        {"ABS", {TQComplex(3, 4)}, Cmd("ABS"), {"5"}, false, ok, Done(1)},
        {"SIGN", {TQComplex(1, -2)}, Cmd("SIGN"), {"{-1;2i}"}, false, ok, Done(1)},
        {"only the top items", {"a", 2, 3}, Cmd("*"), {"a", "6"}, false, ok, Done(2)},
        // Failures give the arguments back in their places.
        {"/ by 0", {2, 3, 0}, Cmd("/"), {"2", "3", "0"}, true, Caught("/"), GaveBack(2)},
        {"+ with a text on top", {2, "a"}, Cmd("+"), {"2", "a"}, true, "(+): Invalid arguments!", GaveBack(2)},
        {"SQ of a vector", {Vec({Re(1)})}, Cmd("SQ"), {"VEctor"}, true, "(SQ): Invalid arguments!", GaveBack(1)},
        {"+ of one item", {3}, Cmd("+"), {"3"}, true, "(+): Too few arguments!", kTooFew},
        {"SUM of nothing", {}, Cmd("SUM"), {}, true, "(SUM): Too few arguments!", kTooFew},
        {"op 45", {1}, Code(45), {"1"}, false, "", "BeforeEval AfterEval"},
        {"op 255", {1}, Code(255), {"1"}, false, "", "BeforeEval AfterEval"},
        // Degrees convert the argument of the circular functions and the
        // result of their inverses; radians and grads are both radians.
        {"SIN 90 degrees", {90}, Cmd("SIN"), {"1"}, false, ok, Done(1), amDegree},
        {"SIN 90 radians", {90}, Cmd("SIN"), {"0.893996663600558"}, false, ok, Done(1)},
        {"SIN 90 grads", {90}, Cmd("SIN"), {"0.893996663600558"}, false, ok, Done(1), amGrad},
        {"COS 60 degrees", {60}, Cmd("COS"), {"0.5"}, false, ok, Done(1), amDegree},
        {"TAN 45 degrees", {45}, Cmd("TAN"), {"1"}, false, ok, Done(1), amDegree},
        {"ASIN 1 degrees", {1}, Cmd("ASIN"), {"90"}, false, ok, Done(1), amDegree},
        {"ASIN 1 radians", {1}, Cmd("ASIN"), {"1.5707963267949"}, false, ok, Done(1)},
        {"ATAN 1 degrees", {1}, Cmd("ATAN"), {"45"}, false, ok, Done(1), amDegree},
        {"ARG of i in degrees", {kI}, Cmd("ARG"), {"1.5707963267949"}, false, ok, Done(1), amDegree},
        {"DEG2RAD in radians", {180}, Cmd("DEG2RAD"), {"3.14159265358979"}, false, ok, Done(1)},
        {"POLAR in degrees", {0.5, 2}, Cmd("POLAR"), {"{1.75516512378075;0.958851077208406i}"}, false, ok, Done(2), amDegree},
        // The hyperbolic functions and their inverses never convert.
        {"SINH 1 degrees", {1}, Cmd("SINH"), {"1.1752011936438"}, false, ok, Done(1), amDegree},
        {"ARGSINH 1 degrees", {1}, Cmd("ARGSINH"), {"0.881373587019543"}, false, ok, Done(1), amDegree},
        // SEC and COSEC compute, converting as COS and SIN do.
        {"SEC 60 degrees", {60}, Cmd("SEC"), {"2"}, false, ok, Done(1), amDegree},
        {"COSEC 30 degrees", {30}, Cmd("COSEC"), {"2"}, false, ok, Done(1), amDegree},
        {"SEC 0 radians", {0}, Cmd("SEC"), {"1"}, false, ok, Done(1)},
        // Whatever a command raises costs no stack level.
        // Each says what it raised; every exception once read "decriminant".
        {"TAN 90 degrees", {90}, Cmd("TAN"), {"90"}, true,
         Raised("TAN", "Invalid tangent argument: 1.5707963267949 rad"), GaveBack(1), amDegree},
        {"ARGTANH 1", {1}, Cmd("ARGTANH"), {"1"}, true,
         Raised("ARGTANH", "Evaluating Can't Complete Because Dividing By Zero"), GaveBack(1)},
        {"EXP 1000", {1000}, Cmd("EXP"), {"1000"}, true, Raised("EXP", "Floating point overflow"), GaveBack(1)},
        {"0 to a negative power", {0, -1}, Cmd("^"), {"0", "-1"}, true, Caught("^"), GaveBack(2)},
        {"LN 0", {0}, Cmd("LN"), {"0"}, true, Caught("LN"), GaveBack(1)},
        {"INV 0", {0}, Cmd("INV"), {"0"}, true, Caught("INV"), GaveBack(1)},
        {"* overflows", {1e300, 1e300}, Cmd("*"), {"1E300", "1E300"}, true,
         Raised("*", "Floating point overflow"), GaveBack(2)},
        // The aggregates take every item.
        {"SUM", {1, 2, TQComplex(0, 1)}, Cmd("SUM"), {"{3;1i}"}, false, ok, Done(3)},
        {"AVG", {1, 2, 6}, Cmd("AVG"), {"3"}, false, ok, Done(3)},
        // MIN and MAX follow the complex numbers' order: reals as reals.
        {"MAX of reals", {-5, 3, -7}, Cmd("MAX"), {"3"}, false, ok, Done(3)},
        {"MIN of reals", {3, -5, 1}, Cmd("MIN"), {"-5"}, false, ok, Done(3)},
        {"MAX of a complex value", {TQComplex(0, 3), 2}, Cmd("MAX"), {"{0;3i}"}, false, ok, Done(2)},
        {"MAX tie keeps the top", {TQComplex(0, 2), 2}, Cmd("MAX"), {"2"}, false, ok, Done(2)},
        // A stack holding anything but numbers is refused, not consumed.
        {"SUM with a text", {1, "a", 2}, Cmd("SUM"), {"1", "a", "2"}, true, "(SUM): Invalid arguments!", GaveBack(3)},
        {"AVG with a vector", {Vec({Re(1)}), 2}, Cmd("AVG"), {"VEctor", "2"}, true, "(AVG): Invalid arguments!", GaveBack(2)},
        {"MIN with a text on top", {5, "a"}, Cmd("MIN"), {"5", "a"}, true, "(MIN): Invalid arguments!", GaveBack(2)},
        {"MAX with a text below", {"a", 5}, Cmd("MAX"), {"a", "5"}, true, "(MAX): Invalid arguments!", GaveBack(2)},
    });
}
// clang-format on

// MAX and MIN once took pairs in mixed orders (reals as reals, others by
// modulus), so MAX of {0;3i} -4 2 was {0;3i} but of -4 {0;3i} 2 was -4.
TEST(MathStack, MaxAndMinIgnoreTheOrderOfItems) {
    // Each row is tried in every order of its items, for both MAX and MIN, and must give one
    // answer.
    struct TRow {
        const char* what;
        std::vector<TQComplex> items;
        const char* max;
        const char* min;
    };
    // With only reals the values compare directly; once a complex value is present all compare by
    // modulus, so -4 (modulus 4) is the largest and 2 the smallest, and a second 2 changes
    // nothing.
    const std::vector<TRow> rows = {
        {"reals", {Re(-4), Re(2), Re(3)}, "3", "-4"},
        {"reals and a complex value: all by modulus", {Re(-4), Re(2), TQComplex(0, 3)}, "-4", "2"},
        {"a tie of equal values", {Re(-4), Re(2), TQComplex(0, 3), Re(2)}, "-4", "2"},
    };
    for (const TRow& row : rows) {
        // next_permutation walks every order only from the sorted start, so the indices begin 0,
        // 1, 2 and the items are pushed through them.
        std::vector<int> order(row.items.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        do {
            for (const bool largest : {true, false}) {
                TMathStack s;
                for (const int i : order)
                    s.Push(std::make_unique<TMathSingle>(row.items[i]));
                s.Eval(OpNamed(largest ? "MAX" : "MIN"));
                // MAX and MIN consume the whole stack, leaving only their result.
                ASSERT_EQ(s.Count(), 1) << row.what;
                EXPECT_EQ(s.GetString(0), largest ? row.max : row.min) << row.what;
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(MathStack, EvaluatingOnlyInsideEval) {
    // One code that computes, one that raises (TAN of 90 degrees), and 45, which has no handler.
    for (const TMathStackOp op : {OpNamed("+"), OpNamed("TAN"), TMathStackOp(45)}) {
        TMathStack s;
        s.SetAngleMeasure(amDegree);
        s.Push(45);
        s.Push(90);
        std::vector<bool> seen;
        s.BeforeEval = [&](TMathStack* t) { seen.push_back(t->Evaluating()); };
        s.OnEval = [&](TMathStack* t) { seen.push_back(t->Evaluating()); };
        s.AfterEval = [&](TMathStack* t) { seen.push_back(t->Evaluating()); };
        s.Eval(op);
        // Evaluating is true only inside OnEval; code 45 fires no OnEval, so only two values are
        // seen.
        const std::vector<bool> want =
            op == 45 ? std::vector<bool>{false, false} : std::vector<bool>{false, true, false};
        EXPECT_EQ(seen, want) << int(op);
    }
}

TEST(MathStack, CalculateCodesAndResult) {
    TMathStack s;
    TMathObjectList args;
    // The list holds the top first: 3 is x and 2 is y, so "-" gives 2 - 3 = -1.
    args.Add(std::make_unique<TMathSingle>(Re(3)));
    args.Add(std::make_unique<TMathSingle>(Re(2)));
    EXPECT_EQ(s.Calculate(OpNamed("-"), &args), mscDone);
    ASSERT_NE(s.Result(), nullptr);
    EXPECT_EQ(s.Result()->GetString(), "-1");
    EXPECT_EQ(args.FCount, 2); // the caller keeps the arguments

    // A code with no handler reports done but leaves no result.
    EXPECT_EQ(s.Calculate(45, &args), mscDone);
    EXPECT_EQ(s.Result(), nullptr);

    EXPECT_EQ(s.Calculate(OpNamed("/"), nullptr), mscInvalidArgs);
    // Inserting 0 in front makes it x, the divisor; only the first two entries matter for "/".
    args.Insert(0, std::make_unique<TMathSingle>(Re(0)));
    EXPECT_EQ(s.Calculate(OpNamed("/"), &args), mscCaught);
    // After a caught zero divisor a result still exists, holding 0.
    ASSERT_NE(s.Result(), nullptr); // kept with its value 0
    EXPECT_EQ(s.Result()->GetString(), "0");

    // A boolean in front makes SQ and SUM both refuse the list; SUM checks every entry, and after
    // the Delete 0 + 3 + 2 gives 5.
    args.Insert(0, std::make_unique<TMathBool>(true));
    EXPECT_EQ(s.Calculate(OpNamed("SQ"), &args), mscInvalidArgs);
    EXPECT_EQ(s.Result(), nullptr);
    EXPECT_EQ(s.Calculate(OpNamed("SUM"), &args), mscInvalidArgs);
    args.Delete(0);
    EXPECT_EQ(s.Calculate(OpNamed("SUM"), &args), mscDone);
    EXPECT_EQ(s.Result()->GetString(), "5");
}

// Pop returns a new object, not the one stored, with the value, FName and format copied.
TEST(MathStack, PopGivesADistinctCopy) {
    TMathStack s;
    auto top = std::make_unique<TMathSingle>(TQComplex(1, 2));
    top->FName = "z";
    top->SetFormat(mfHexadecimal);
    s.Push(1);
    TMathObject* kept = top.get();
    s.Push(std::move(top));
    EXPECT_EQ(s.Get(), kept);
    std::unique_ptr<TMathObject> copy = s.Pop();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), kept);
    EXPECT_EQ(typeid(*copy), typeid(TMathSingle));
    EXPECT_EQ(static_cast<TMathSingle&>(*copy).GetValue(), TQComplex(1, 2));
    EXPECT_EQ(copy->FName, "z");
    EXPECT_EQ(copy->GetFormat(), mfHexadecimal);
    // Destroying the popped copy leaves the stack's remaining item unchanged.
    copy.reset();
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.GetString(0), "1");
}

TEST(MathStack, RefusedPushGivesTheObjectBack) {
    TMathStack s;
    // Size 0 makes every push fail with "Stack is full!".
    s.SetSize(0);
    auto obj = std::make_unique<TMathString>("x");
    TMathObject* raw = obj.get();
    std::unique_ptr<TMathObject> back = s.Push(std::move(obj));
    // The refused object comes back in the returned pointer, still owned by the caller.
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(s.ErrorMsg(), "(PUSH): Stack is full!");
    // The long double, complex and text overloads are refused alike.
    s.Push(1.5L);
    s.Push(TQComplex(1, 1));
    s.Push(AnsiString("a"));
    EXPECT_EQ(s.Count(), 0);
}

// Lines is top first; booleans, results, expressions, vectors and matrices show fixed texts, and a
// complex shows as {re;imi}.
TEST(MathStack, DisplayTexts) {
    TMathStack s;
    s.Push(1);
    s.Push("ab");
    EXPECT_EQ(LinesOf(s), (std::vector<AnsiString>{"ab", "1"}));

    s.Push(std::make_unique<TMathBool>(true));
    s.Push(std::make_unique<TMathResult>(true));
    s.Push(std::make_unique<TMathExpression>("x+1"));
    s.Push(std::make_unique<TMathVector>(Vec({Re(1), Re(2)})));
    s.Push(std::make_unique<TMathMatrix>(Mat({{Re(1)}})));
    s.Push(TQComplex(1.25, -1));
    EXPECT_EQ(LinesOf(s), (std::vector<AnsiString>{"{1.25;-1i}", "MAtrix", "VEctor", "'x+1'",
                                                   "Unknown", "True", "ab", "1"}));
    // A depth outside 0..Count() - 1 gives an empty text.
    EXPECT_EQ(s.GetString(-1), "");
    EXPECT_EQ(s.GetString(s.Count()), "");
}

TEST(MathStack, SetSize) {
    TMathStack s;
    for (int i = 1; i <= 5; ++i)
        s.Push(i);
    // A negative size is ignored; the stack keeps 256.
    s.SetSize(-1); // ignored
    EXPECT_EQ(s.Size(), 256);
    EXPECT_EQ(s.Count(), 5);

    // Shrinking to 3 drops the top items, 5 and 4, and keeps the bottom 1 2 3; Ptr follows to 2.
    s.SetSize(3);
    EXPECT_EQ(s.Size(), 3);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(s.Ptr(), 2);
    EXPECT_EQ(LinesOf(s), (std::vector<AnsiString>{"3", "2", "1"}));
    s.Push(9);
    EXPECT_EQ(s.ErrorMsg(), "(PUSH): Stack is full!");

    // Growing again does not bring the dropped items back; the next push lands above 3.
    s.SetSize(1024);
    s.Push(4);
    EXPECT_EQ(LinesOf(s), (std::vector<AnsiString>{"4", "3", "2", "1"}));

    // Size 0 empties the stack and its Lines, and every later push fails.
    s.SetSize(0);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Lines().Count(), 0);
    s.Push(1);
    EXPECT_TRUE(s.Error());
}

TEST(MathStack, Precision) {
    // The recorder counts the message boxes that SetPrecision shows instead of a real dialog.
    TScopedMessageRecorder recorder;
    TMathStack s;
    // Precision accepts 0..9; 10 and -1 are each refused with one box and leave 6, while 0 and 9
    // add no box.
    s.SetPrecision(10);
    s.SetPrecision(-1);
    EXPECT_EQ(s.Precision(), 6);
    ASSERT_EQ(recorder.Count(TMessageRecorder::rkMessageBox), 2);
    const TMessageRecorder::TEntry* box = recorder.Last(TMessageRecorder::rkMessageBox);
    EXPECT_EQ(box->Text, "Precision value is out of range (0..9)!");
    EXPECT_EQ(box->Caption, "ZI DareRavuv Error!");
    EXPECT_EQ(box->Flags, unsigned(MB_ICONERROR));
    s.SetPrecision(0);
    s.SetPrecision(9);
    EXPECT_EQ(s.Precision(), 9);
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkMessageBox), 2);
}

// ---- Saved form

namespace {

std::unique_ptr<TMathObject> Named(std::unique_ptr<TMathObject> obj, const AnsiString& name,
                                   TMathFormat format = mfReal) {
    obj->FName = name;
    obj->SetFormat(format);
    return obj;
}

// One item of every class, bottom first.
void FillEveryClass(TMathStack& s) {
    // One item of each of the seven classes, some with a non-default format, so the round trip
    // checks type, text, name and format.
    s.Push(Named(std::make_unique<TMathSingle>(TQComplex(1.5, -2)), "x", mfHexadecimal));
    s.Push(Named(std::make_unique<TMathString>("text"), "s", mfString));
    s.Push(Named(std::make_unique<TMathBool>(true), "b"));
    s.Push(Named(std::make_unique<TMathResult>(false), "r"));
    s.Push(Named(std::make_unique<TMathExpression>("sin(x)"), "f"));
    s.Push(Named(std::make_unique<TMathVector>(Vec({Re(1), TQComplex(0, 2)})), "v"));
    s.Push(Named(std::make_unique<TMathMatrix>(Mat({{Re(1), Re(2)}, {Re(3), kI}})), "m"));
}

std::vector<uint8_t> Record(const TMathObject& obj) {
    TMemoryByteStream stream;
    // Save returns 0 on success; the bytes are one object's record as it writes it.
    EXPECT_EQ(obj.Save(&stream), 0);
    return stream.Bytes();
}

std::vector<uint8_t> Int32Bytes(int32_t n) {
    std::vector<uint8_t> bytes;
    // PutInt32LE writes the four bytes low first, as the stack's count is written.
    PutInt32LE(bytes, n);
    return bytes;
}

// The count and the records of items, bottom first.
std::vector<uint8_t> Block(int32_t count, const std::vector<const TMathObject*>& items) {
    // A stack block is a 32-bit count followed by the items' records bottom first; e.g. an empty
    // stack saves as four zero bytes.
    std::vector<uint8_t> bytes = Int32Bytes(count);
    for (const TMathObject* item : items) {
        const std::vector<uint8_t> record = Record(*item);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

} // namespace

TEST(MathStack, SaveAndLoadEveryClass) {
    TRecordedStack saved;
    FillEveryClass(saved.Stack);
    saved.Stack.SetError("earlier");
    saved.Log.clear();

    TMemoryByteStream stream;
    // Bytes written first show that Save writes from the stream's position and Load reads from
    // wherever it is set.
    stream.Write("Stack", 5); // the block sits inside a larger file
    ASSERT_EQ(saved.Stack.Save(&stream), mssOk);
    // Save reads each of the seven items through Get, so seven OnSuccess events fire and the
    // earlier error becomes "(GET): OK!".
    EXPECT_EQ(saved.Log, "OnSuccess OnSuccess OnSuccess OnSuccess OnSuccess OnSuccess OnSuccess");
    EXPECT_EQ(saved.Stack.ErrorMsg(), "(GET): OK!");
    EXPECT_FALSE(saved.Stack.Error());
    std::vector<const TMathObject*> items;
    // Collected bottom first, the order the block stores them.
    for (int d = saved.Stack.Count() - 1; d >= 0; --d)
        items.push_back(saved.Stack.Get(d));
    std::vector<uint8_t> want = {'S', 't', 'a', 'c', 'k'};
    const std::vector<uint8_t> block = Block(7, items);
    want.insert(want.end(), block.begin(), block.end());
    EXPECT_EQ(stream.Bytes(), want);

    TMathStack loaded;
    // Load pushes onto what the stack holds, so "below" ends at depth 7, under the seven loaded
    // items.
    loaded.Push("below");
    stream.SetPosition(5);
    ASSERT_EQ(loaded.Load(&stream), mssOk);
    // Load consumes exactly the block and nothing past it.
    EXPECT_EQ(stream.Remaining(), 0);
    ASSERT_EQ(loaded.Count(), 8); // on top of what it held
    EXPECT_EQ(loaded.GetString(7), "below");
    for (int d = 0; d < 7; ++d) {
        const TMathObject* got = loaded.Get(d);
        const TMathObject* want = saved.Stack.Get(d);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(typeid(*got), typeid(*want));
        EXPECT_EQ(got->GetString(), want->GetString());
        EXPECT_EQ(got->FName, want->FName);
        EXPECT_EQ(got->GetFormat(), want->GetFormat());
    }
}

TEST(MathStack, SaveCodes) {
    TMathStack s;
    EXPECT_EQ(s.Save(nullptr), mssNoStream);

    TMemoryByteStream empty;
    EXPECT_EQ(s.Save(&empty), mssOk);
    // An empty stack still writes its count, 0.
    EXPECT_EQ(empty.Bytes(), Int32Bytes(0));

    FillEveryClass(s);
    TMemoryByteStream full;
    // A 20-byte limit is too small for seven records, so the write comes up short.
    full.SetSizeLimit(20);
    EXPECT_EQ(s.Save(&full), mssShortWrite);
}

TEST(MathStack, LoadCodes) {
    TScopedMessageRecorder recorder;
    const TMathSingle one(Re(1));
    const TMathString two("two");
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
        std::vector<AnsiString> after; // bottom first
        int messages;
    } cases[] = {
        {"no count", {1, 0}, mssNoCount, {}, 0},
        {"a negative count", Int32Bytes(-1), mssNoCount, {}, 0},
        {"empty", Int32Bytes(0), mssOk, {}, 0},
        {"a record missing", Block(3, {&one, &two}), mssBadRecord, {"1", "two"}, 1},
        {"a record cut short",
         [&] {
             std::vector<uint8_t> b = Block(2, {&one, &two});
             b.pop_back();
             return b;
         }(),
         mssBadRecord,
         {"1"},
         1},
        {"a record longer than the stream",
         [&] {
             std::vector<uint8_t> b = Block(1, {&one});
             // Byte 8 lies inside the first record, after the 4-byte count; the case makes that
             // record claim more bytes than the stream holds.
             b[8] = 0xFF; // its length
             return b;
         }(),
         mssBadRecord,
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.Clear();
        TMathStack s;
        TMemoryByteStream stream(c.bytes);
        EXPECT_EQ(s.Load(&stream), c.code);
        EXPECT_EQ(Texts(s), c.after);
        EXPECT_EQ(int(recorder.Messages().size()), c.messages);
        if (c.messages) {
            EXPECT_EQ(recorder.Messages().back(), "Error loading object!");
        }
    }
    TMathStack s;
    EXPECT_EQ(s.Load(nullptr), mssNoStream);
}

TEST(MathStack, LoadIntoAFullStackFreesTheRestAndReadsPastIt) {
    const TMathSingle one(Re(1));
    const TMathString two("two");
    const TMathSingle three(Re(3));
    TMemoryByteStream stream(Block(3, {&one, &two, &three}));
    // Trailing data goes after the block, then the stream is rewound, to show where Load leaves
    // it.
    stream.SetPosition(stream.Bytes().size());
    stream.Write("History", 7);
    stream.SetPosition(0);

    TRecordedStack r;
    // Size 2 lets two of the three records on; the third is refused with the push's full-stack
    // error.
    r.Stack.SetSize(2);
    EXPECT_EQ(r.Stack.Load(&stream), mssRefused);
    EXPECT_EQ(Texts(r.Stack), (std::vector<AnsiString>{"1", "two"}));
    EXPECT_EQ(r.Log, kPush + " " + kPush + " OnPush OnError");
    EXPECT_EQ(r.Stack.ErrorMsg(), "(PUSH): Stack is full!");
    char tag[7];
    // The refused record is still read past, so the next read finds the trailing data.
    ASSERT_EQ(stream.Read(tag, 7), 7u);
    EXPECT_EQ(std::string(tag, 7), "History");
}
