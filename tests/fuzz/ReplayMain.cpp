// A fuzz target as a plain program: every file of the seed folders (or the
// files) given is fed to the entry point once, in name order, with no time
// budget, so that what fuzzing once found stays fixed. A seed that takes over
// 10 s is a finding, as a hang is in a fuzz run: the replay fails naming it.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Defined by the targets that set something up once.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

constexpr double kSlowSeconds = 10;

// The regular files of the folders and the files named, sorted.
std::vector<std::filesystem::path> Seeds(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> seeds;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (!fs::is_directory(argv[i], error)) {
            seeds.emplace_back(argv[i]);
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(argv[i], error))
            if (entry.is_regular_file(error)) seeds.push_back(entry.path());
    }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const std::vector<std::filesystem::path> seeds = Seeds(argc, argv);
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds in the folders given\n");
        return 2;
    }
    using TClock = std::chrono::steady_clock;
    const TClock::time_point start = TClock::now();
    int slow = 0;
    for (const std::filesystem::path& seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", seed.c_str());
            return 2;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const TClock::time_point began = TClock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const double seconds = std::chrono::duration<double>(TClock::now() - began).count();
        if (seconds > kSlowSeconds) {
            std::fprintf(stderr, "slow seed: %s took %.1f s\n", seed.c_str(), seconds);
            ++slow;
        }
    }
    const double total = std::chrono::duration<double>(TClock::now() - start).count();
    std::printf("replayed %zu seeds in %.1f s\n", seeds.size(), total);
    return slow == 0 ? 0 : 1;
}
