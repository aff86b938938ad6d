// Compiles arbitrary formula text twice, on a parser that executes through
// its flat program where it has one and on one that executes through the
// tree only, and requires identical outcomes bit for bit: exception, status,
// message, result value and format, variables, and the error flags of every
// node and function, over several values of x and both angle measures.

#include "formula/MathParser.h"
#include "platform/Classes.h"
#include "platform/Dialogs.h"
#include "tests/formula/TreeAndProgram.h"

#include "tests/fuzz/FuzzSupport.h"

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void Configure(TMathParser& parser, std::uint8_t flags, bool treeOnly) {
    parser.SetTreeOnly(treeOnly);
    parser.SetCaseSensitive(flags & 1);
    parser.SetDefineByFirstUseAllow(flags & 2);
    parser.SetAngleMeasure(flags & 4 ? amDegree : amRadian);
    parser.AddObject("y", moString);
    parser.AddObject("m", moMatrix);
    parser.AddObject("z", moSingle);
    parser.SetObject("z", TQComplex(0.5, -2));
}

} // namespace

// Compilation draws the formula, and text needs the application object.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartOffscreenApplication("fuzz_compiled_vs_tree");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static TMessageRecorder recorder;
    SetMessageService(&recorder);
    recorder.Clear();

    // The first byte chooses the switches.
    const std::uint8_t flags = data[0];
    const AnsiString text(reinterpret_cast<const char*>(data + 1), size - 1);
    TMathParser program;
    TMathParser tree;
    Configure(program, flags, false);
    Configure(tree, flags, true);
    program.SetFormula(text);
    tree.SetFormula(text);
    program.Compile();
    tree.Compile();
    Check(program.GetError() == tree.GetError() && program.GetErrorMsg() == tree.GetErrorMsg());

    const TQComplex xs[] = {TQComplex(0, 0),        TQComplex(1.5, 0),   TQComplex(-2.5, 1),
                            TQComplex(90, 0),       TQComplex(1e308, 0), TQComplex(-1e-300, 0),
                            TQComplex(HUGE_VAL, 0), TQComplex(NAN, 0)};
    for (const TQComplex& x : xs) {
        program.SetObject("x", x);
        tree.SetObject("x", x);
        Check(ExecuteOutcome(program) == ExecuteOutcome(tree));
    }
    // The other angle measure on the same compiled formula.
    program.SetAngleMeasure(flags & 4 ? amRadian : amDegree);
    tree.SetAngleMeasure(flags & 4 ? amRadian : amDegree);
    Check(ExecuteOutcome(program) == ExecuteOutcome(tree));
    return 0;
}
