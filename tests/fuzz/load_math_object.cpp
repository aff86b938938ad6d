// Feeds arbitrary bytes to the record reader, as a list and as single
// records. Whatever it accepts must write back a record that reads back to
// the same record.

#include "platform/ByteStream.h"
#include "platform/Dialogs.h"
#include "values/Umathobj.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Saving what was read and reading it again must give the very same bytes.
void CheckRewrite(const TMathObject& obj) {
    TMemoryByteStream first;
    if (obj.Save(&first) != 0) std::abort();
    first.SetPosition(0);
    const std::unique_ptr<TMathObject> again = LoadMathObject(&first);
    if (!again || first.Remaining() != 0) std::abort();
    TMemoryByteStream second;
    if (again->Save(&second) != 0 || second.Bytes() != first.Bytes()) std::abort();
    if (again->GetString() != obj.GetString()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No dialog may open: the reader's message goes to a recorder.
    static TMessageRecorder recorder;
    static TMessageService* const previous = SetMessageService(&recorder);
    (void)previous;
    recorder.Clear();

    const std::vector<uint8_t> bytes(data, data + size);
    {
        TMemoryByteStream stream(bytes);
        TMathObjectList list;
        const int code = list.Load(&stream);
        if (code != 0 && code != 2 && code != 3) std::abort();
        for (int i = 0; i < list.FCount; ++i)
            CheckRewrite(*list.Get(i));
    }
    TMemoryByteStream stream(bytes);
    while (stream.Remaining() > 0) {
        const size_t before = stream.GetPosition();
        const std::unique_ptr<TMathObject> obj = LoadMathObject(&stream);
        if (stream.GetPosition() <= before) break;
        if (!obj) continue;
        // Rounding a part that is not a number raises the math error, as
        // any arithmetic on it does; it must raise nothing else.
        try {
            obj->GetRoundedString(3);
        } catch (const Exception&) {
        }
        CheckRewrite(*obj);
    }
    return 0;
}
