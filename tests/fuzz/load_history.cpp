// Feeds arbitrary bytes to the readers of the algebraic screen's blocks of
// the state file: the "History" block and the "Algebra" block. Whatever
// the history accepts must save again and read back to the same texts.

#include "calculator/Ucalcalg.h"
#include "calculator/Ucalchist.h"
#include "calculator/Uparser.h"
#include "platform/ByteStream.h"
#include "platform/Dialogs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/QuietWindow.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void CheckHistory(const std::vector<uint8_t>& bytes) {
    TCalcParser parser;
    TMemoryByteStream stream(bytes);
    const int code = parser.GetHistory()->Load(&stream);
    if (code != 0 && code != 10 && code != 11) std::abort();
    const TCalcHistory& history = *parser.GetHistory();
    if (history.EntryCount() > TCalcHistory::MaxEntries ||
        history.GetStrings().Count() != 2 * history.EntryCount() ||
        history.GetImages().Count() != 2 * history.EntryCount())
        std::abort();
    TMemoryByteStream saved;
    if (history.Save(&saved) != 0) std::abort();
    saved.SetPosition(0);
    TCalcParser again;
    if (again.GetHistory()->Load(&saved) != 0) std::abort();
    if (again.GetHistory()->EntryCount() != history.EntryCount()) std::abort();
    for (int i = 1; i < history.GetStrings().Count(); i += 2)
        if (again.GetHistory()->GetStrings()[i] != history.GetStrings()[i]) std::abort();
}

void CheckAlgebra(const std::vector<uint8_t>& bytes) {
    static TQuietWindow window;
    TCalcAlg screen(&window);
    TMemoryByteStream stream(bytes);
    screen.Load(&stream);
}

} // namespace

// A history entry whose picture was not kept has it drawn again from its
// result, and text needs the application object.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartOffscreenApplication("fuzz_load_history");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No dialog may open: the readers' messages go to a recorder.
    static TMessageRecorder recorder;
    static TMessageService* const previous = SetMessageService(&recorder);
    (void)previous;
    recorder.Clear();

    // The blocks stand behind their tags, so that the fuzzer reaches the
    // entries without guessing them; the raw bytes are tried as well.
    const std::vector<uint8_t> raw(data, data + size);
    std::vector<uint8_t> history{'H', 'i', 's', 't', 'o', 'r', 'y'};
    history.insert(history.end(), data, data + size);
    std::vector<uint8_t> algebra{'A', 'l', 'g', 'e', 'b', 'r', 'a'};
    algebra.insert(algebra.end(), data, data + size);
    CheckHistory(raw);
    CheckHistory(history);
    CheckAlgebra(algebra);
    return 0;
}
