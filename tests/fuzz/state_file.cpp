// Feeds arbitrary bytes to the state file's reader with the real block
// owners: the algebraic screen, the RPN screen and the history. Whatever it
// reads, it must write again whole.

#include "calculator/Ucalcalg.h"
#include "calculator/Ucalchist.h"
#include "calculator/Ucalclinks.h"
#include "calculator/Ucalcrpn.h"
#include "calculator/Ustatefile.h"
#include "platform/Dialogs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/QuietWindow.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

TStateBlock BlockOf(TCalcObject& screen) {
    return {[&screen](TByteStream* f) { return screen.Save(f); },
            [&screen](TByteStream* f) { return screen.Load(f); }, nullptr};
}

} // namespace

// A history entry whose picture was not kept has it drawn again from its
// result, and text needs the application object.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartOffscreenApplication("fuzz_state_file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TMessageRecorder recorder;
    static TMessageService* const previous = SetMessageService(&recorder);
    (void)previous;
    recorder.Clear();
    static TQuietWindow window;

    TCalcAlg alg(&window);
    TCalcRPN rpn(&window);
    TCalcHistory* history = alg.GetHistoryLink()->GetHistory();
    TStateParts parts{BlockOf(alg),
                      BlockOf(rpn),
                      {[history](TByteStream* f) { return history->Save(f); },
                       [history](TByteStream* f) { return history->Load(f); }, nullptr}};
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadState(bytes, parts, [](const TStateHeader&) {});
    const std::string again = BuildState(TStateHeader{}, parts);
    if (again.size() < std::size_t(kStateHeaderSize) + 7 + 5 + 7) std::abort();
    return 0;
}
