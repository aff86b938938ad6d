// Compiles, draws and executes arbitrary formula text: compilation must end
// with a status, a compiled formula must have its tree and a failed one none,
// execution may fail only by status or by the value classes' exceptions, and
// the variables stay parallel to their names.

#include "formula/MathParser.h"
#include "platform/Classes.h"
#include "platform/Dialogs.h"
#include "tests/fuzz/FuzzSupport.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void ExecuteChecked(TMathParser& parser) {
    try {
        parser.Execute();
    } catch (const Exception&) {
        Check(parser.GetResultObject() == nullptr);
    }
    Check(parser.GetError() != 0 || !parser.GetCompiled() || parser.GetResultObject() ||
          parser.GetResultString() == "NULL");
    parser.GetResultString();
}

} // namespace

// Compilation draws the formula, and text needs the application object.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartOffscreenApplication("fuzz_compile_execute");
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
    TMathParser parser;
    TStringList log;
    parser.SetCaseSensitive(flags & 1);
    parser.SetDefineByFirstUseAllow(flags & 2);
    if (flags & 4) {
        parser.SetLog(&log);
        parser.SetShowParsing(true);
        parser.SetTestMode(true);
    }
    parser.AddObject("y", moString);
    parser.AddObject("m", moMatrix);

    parser.SetFormula(text);
    parser.Compile();
    Check(parser.GetCompiled() == (parser.GetError() == 0));
    Check(!parser.GetCompiled() || parser.GetMainNode() != nullptr);
    Check(parser.GetCompiled() || (parser.GetMainNode() == nullptr && !parser.GetImage()));
    ExecuteChecked(parser);
    // Again with another value, as the plot does.
    parser.SetObject("x", TQComplex(-2.5, 1));
    ExecuteChecked(parser);
    Check(parser.GetObjectCount() == parser.GetVarStrings()->Count());
    return 0;
}
