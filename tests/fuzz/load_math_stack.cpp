// Feeds arbitrary bytes to the stack's block reader on a small stack. The
// stack must stay whole, and whatever it took must save and load back to
// the same block.

#include "platform/ByteStream.h"
#include "platform/Dialogs.h"
#include "values/MathStack.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No dialog may open: the record reader's message goes to a recorder.
    static TMessageRecorder recorder;
    static TMessageService* const previous = SetMessageService(&recorder);
    (void)previous;
    recorder.Clear();

    TMathStack stack;
    stack.SetSize(8);
    TMemoryByteStream stream(std::vector<uint8_t>(data, data + size));
    const int code = stack.Load(&stream);
    if (code != mssOk && code != mssNoCount && code != mssBadRecord && code != mssRefused)
        std::abort();
    if (stack.Count() > stack.Size() || stack.Ptr() != stack.Count() - 1 ||
        stack.Lines().Count() != stack.Count())
        std::abort();

    TMemoryByteStream first;
    if (stack.Save(&first) != mssOk) std::abort();
    first.SetPosition(0);
    TMathStack again;
    if (again.Load(&first) != mssOk || again.Count() != stack.Count()) std::abort();
    TMemoryByteStream second;
    if (again.Save(&second) != mssOk || second.Bytes() != first.Bytes()) std::abort();
    return 0;
}
