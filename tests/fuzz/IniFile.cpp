// Skin files come from anywhere: whatever their bytes, a write of one key
// reads back and leaves every other key's value as it was.

#include "platform/Classes.h"
#include "platform/IniFiles.h"
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using TValues = std::map<std::pair<AnsiString, AnsiString>, AnsiString>;

// Reads every key of every section into a map keyed by upper-cased section and key names, so the
// comparison ignores the case of names.
TValues ValuesOf(const TIniFile& ini) {
    TValues values;
    TStringList sections, keys;
    ini.ReadSections(&sections);
    for (const AnsiString& s : sections) {
        ini.ReadSection(s, &keys);
        for (const AnsiString& k : keys)
            values[{UpperCase(s), UpperCase(k)}] = ini.ReadString(s, k, "");
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LeaveFlushesOut();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static char path[] = "/tmp/vq-fuzz-ini-XXXXXX";
    // Runs once per process: it makes one temporary file shared by all inputs and deletes it at
    // exit; if the file cannot be made, each input is skipped.
    static const bool made = [] {
        const int fd = mkstemp(path);
        if (fd < 0) return false;
        close(fd);
        std::atexit([] { unlink(path); });
        return true;
    }();
    if (!made) return 0;
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    TIniFile ini(path);
    TValues before = ValuesOf(ini);
    ini.WriteString("Fuzz Section", "Key", "value");
    // A lookup with different letter case must find the value just written.
    if (ini.ReadString("fuzz section", "KEY", "") != "value") std::abort();
    TValues after = ValuesOf(ini);
    // The only change allowed between the two reads is the new key, whatever the file held before;
    // any other difference aborts the run.
    before[{"FUZZ SECTION", "KEY"}] = "value";
    if (before != after) std::abort();
    return 0;
}
