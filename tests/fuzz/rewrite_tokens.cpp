// Runs the formula text rewriting and the tokenizer on arbitrary text: every
// pass must end, and the tokens must cover the text exactly.

#include "formula/MathParser_rewrite.h"
#include "formula/Utokens.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace MathRewrite;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Tokenizes the text and requires that each token is non-empty with a kind no greater than
// tkBased, that the tokens joined in order and Join(-1, -1, "") both give the text back, that the
// last token has no next one, and that searching for the first token's text from index 0 finds
// index 0.
void CheckTokens(const AnsiString& text) {
    TMathTokenList list;
    list.Tokenize(text);
    AnsiString joined;
    for (int i = 0; i < list.Count(); ++i) {
        const TMathToken* token = list.Items(i);
        Check(!token->Text.empty() && token->Kind <= tkBased);
        joined += token->Text;
    }
    Check(joined == text);
    Check(list.Join(-1, -1, "") == text);
    if (list.Count() > 0) {
        Check(list.Next(list.Items(list.Count() - 1)) == nullptr);
        Check(list.Find(0, list.Count() - 1, false, list.Items(0)->Text) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    const std::vector<AnsiString> names = {"R_s_l_t", "Norm", "Pi", "IntS", "x", "color"};
    std::size_t traced = 0;
    // The log only adds up the lengths of the lines traced, so every pass runs its logging path
    // without keeping anything.
    const TRewriteLog log = [&traced](const AnsiString& line) { traced += line.size(); };

    // The comma pass must keep the length of the text.
    Check(PreparseCommas(text).size() == text.size());
    RemoveSpaces(text, log);
    PreparseComplex(text, log);
    PreparseMatrix(text, log);
    PreparseVector(text, log);
    PreparseAbs(text, log);
    PreparseLogic(text, names, log);
    PreparseE(text, log);
    PreparseI(text, log);
    PreparseIntS(text, log);
    MakeMatrixArgList(text);
    PrepIntSimp(text);

    const std::vector<bool> mask = StringMask(text);
    // Only the first 64 characters are checked; PosInString takes 1-based positions while the mask
    // is 0-based, so i = 0 checks position 1 against mask[0].
    for (std::size_t i = 0; i < text.size() && i < 64; ++i) {
        Check(PosInString(text, static_cast<int>(i) + 1) == mask[i]);
        IsArgument(text, "e", static_cast<int>(i) + 1);
    }

    // The text wrapped in a call is rewritten whole, and both the raw and the rewritten text must
    // tokenize exactly.
    const AnsiString rewritten = PreparseFormula("R_s_l_t(" + text + ")", names, log);
    CheckTokens(text);
    CheckTokens(rewritten);
    return 0;
}
