// Times the formula text rewriting (every pass, in the compiler's order) on
// the texts that once made it slow: fuzz inputs with nested matrix literals
// and deeply nested literals, next to an ordinary formula.

#include "formula/MathParser_rewrite.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

namespace {

// Reads the whole fixture as bytes and repeats it copies times; if the file is missing, the stream
// yields nothing and the text is empty.
AnsiString Fixture(const char* name, int copies) {
    std::ifstream in(std::string(VQ_SOURCE_DIR "/tests/fixtures/formula/") + name,
                     std::ios::binary);
    const AnsiString once{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    AnsiString text;
    for (int k = 0; k < copies; ++k)
        text += once;
    return text;
}

// The literal 1 is wrapped in levels pairs of brackets, so ("[[", "]]", 2) gives "[[[[1]]]]".
AnsiString Nested(const char* open, const char* close, int levels) {
    AnsiString text;
    for (int k = 0; k < levels; ++k)
        text += open;
    text += "1";
    for (int k = 0; k < levels; ++k)
        text += close;
    return text;
}

// The text is passed as the argument of an R_s_l_t call, with the names list the rewrite treats as
// known. The "in" and "out" counters record the input length and the output length of the last
// iteration.
void Rewrite(benchmark::State& state, const AnsiString& text) {
    const std::vector<AnsiString> names = {"R_s_l_t", "Norm", "Pi", "IntS", "x"};
    std::size_t length = 0;
    for (auto _ : state) {
        const AnsiString out = MathRewrite::PreparseFormula("R_s_l_t(" + text + ")", names);
        length = out.size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["in"] = static_cast<double>(text.size());
    state.counters["out"] = static_cast<double>(length);
}

} // namespace

// The ordinary formula, as a baseline: matrix and vector literals, a complex literal, bars and
// AND.
BENCHMARK_CAPTURE(Rewrite, ordinary, AnsiString("[[1,2],[3,4]]*[1;2]+|x-{3,4i}| AND 2e"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rewrite, slow_1, Fixture("rewrite-slow-1", 1))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rewrite, slow_2, Fixture("rewrite-slow-2", 1))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rewrite, slow_2_twice, Fixture("rewrite-slow-2", 2))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rewrite, matrices_400_deep, Nested("[[", "]]", 400))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rewrite, vectors_400_deep, Nested("[1,", "]", 400))
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
