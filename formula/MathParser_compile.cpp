// The formula compiler: text rewriting, tokenizing, token passes, two checks
// on the text, and binding, bracket pair by bracket pair from the innermost,
// within one pair the functions of the table in table order.
#include "formula/MathParser.h"

#include "formula/MathParser_rewrite.h"

#include <algorithm>

namespace {

const char* const TokenSeparator = "\xB7"; // "·" between tokens in the trace
const char* const UnaryMinus = "\xB1";     // "±"

bool IsSymbol(const TMathToken* t, const char* text) {
    return t && t->Kind == tkSymbol && t->Text == text;
}

bool IsFunctionName(const TMathToken* t) {
    return t && t->Kind == tkIdent && t->Value == tvFunction;
}

// A symbol after which a "-" subtracts: it ends an operand.
bool EndsOperand(const TMathToken* t) {
    return IsSymbol(t, ")") || IsSymbol(t, "]") || IsSymbol(t, "}") || IsSymbol(t, "!");
}

// Operators are the functions named by symbols.
bool IsOperator(const TMathFunc& func) {
    const AnsiString& name = func.GetName();
    const char c = name.empty() ? 'A' : name[0];
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_');
}

// Only function-name tokens and operator symbols bind as functions; binding
// ignores case.
bool Binds(const TMathToken* t, const TMathFunc& func) {
    if (!t) return false;
    if (t->Kind == tkSymbol) return t->Text == func.GetName();
    return IsFunctionName(t) && SameText(t->Text, func.GetName());
}

std::unique_ptr<TMathToken> NewToken(std::uint8_t kind, const AnsiString& text, int value = 0) {
    auto token = std::make_unique<TMathToken>(kind);
    token->Text = text;
    token->Value = value;
    return token;
}

} // namespace

// ---- Text passes

namespace {

MathRewrite::TRewriteLog RewriteLog(const TMathParser& parser) {
    if (!parser.GetLog() || !parser.GetShowParsing()) return {};
    return [&parser](const AnsiString& line) { parser.WriteLog(line); };
}

} // namespace

AnsiString TMathParser::PreparseCommas(const AnsiString& text) const {
    return MathRewrite::PreparseCommas(text);
}
AnsiString TMathParser::RemoveSpaces(const AnsiString& text) const {
    return MathRewrite::RemoveSpaces(text, RewriteLog(*this));
}
AnsiString TMathParser::PreparseComplex(const AnsiString& text) const {
    return MathRewrite::PreparseComplex(text, RewriteLog(*this));
}
AnsiString TMathParser::PreparseMatrix(const AnsiString& text) const {
    return MathRewrite::PreparseMatrix(text, RewriteLog(*this));
}
AnsiString TMathParser::MakeMatrixArgList(const AnsiString& inner) const {
    return MathRewrite::MakeMatrixArgList(inner);
}
AnsiString TMathParser::PreparseVector(const AnsiString& text) const {
    return MathRewrite::PreparseVector(text, RewriteLog(*this));
}
AnsiString TMathParser::PreparseAbs(const AnsiString& text) const {
    return MathRewrite::PreparseAbs(text, RewriteLog(*this));
}
AnsiString TMathParser::PreparseLogic(const AnsiString& text) const {
    // Most formulas hold no AND or OR: they need no list of the names.
    const bool needsNames = MathRewrite::HoldsLogicLetters(text);
    return MathRewrite::PreparseLogic(text, needsNames ? KnownNames() : std::vector<AnsiString>(),
                                      RewriteLog(*this));
}
AnsiString TMathParser::PreparseE(const AnsiString& text) const {
    return MathRewrite::PreparseE(text, RewriteLog(*this));
}
AnsiString TMathParser::PreparseI(const AnsiString& text) const {
    return MathRewrite::PreparseI(text, RewriteLog(*this));
}
AnsiString TMathParser::PreparseIntS(const AnsiString& text) const {
    return MathRewrite::PreparseIntS(text, RewriteLog(*this));
}
AnsiString TMathParser::PrepIntSimp(const AnsiString& call) const {
    return MathRewrite::PrepIntSimp(call);
}
bool TMathParser::IsArgument(const AnsiString& text, const AnsiString& name, int position) const {
    return MathRewrite::IsArgument(text, name, position);
}
bool TMathParser::PosInString(const AnsiString& text, int position) const {
    return MathRewrite::PosInString(text, position);
}

// The names that the logic pass must never break up: the functions' and
// the variables'.
std::vector<AnsiString> TMathParser::KnownNames() const {
    std::vector<AnsiString> names;
    for (const auto& func : FFuncs)
        names.push_back(func->GetName());
    for (int i = 0; i < FVars.FCount; ++i)
        names.push_back(FVars.Get(i)->FName);
    return names;
}

// ---- Compile

void TMathParser::Compile() {
    if (Tracing()) {
        if (FClearLog) FLog->Clear();
        WriteLog("----------------- ***Compilation started*** ------------------");
    }
    FError = 0;
    FErrorMsg.clear();
    FCompiled = false;
    if (FFormula.empty()) return FailCompile(1, "Empty expression!");

    AnsiString text = "R_s_l_t(" + FFormula + ")";
    text = PreparseCommas(text);
    text = RemoveSpaces(text);
    text = PreparseComplex(text);
    text = PreparseMatrix(text);
    text = PreparseVector(text);
    text = PreparseAbs(text);
    text = PreparseLogic(text);
    text = PreparseE(text);
    text = PreparseI(text);
    text = PreparseIntS(text);
    FTokens.Tokenize(text);

    if (AnalizeSymbols() || AnalizeIdents() || AnalizeHiddenMul())
        return FailCompile(577, "Syntax error!");
    const bool bracketsFailed = CheckBrackets(text);
    TraceParsing(AnsiString("Brackets check: ") + (bracketsFailed ? "Error" : "OK!"));
    if (bracketsFailed) return FailCompile(2, "Brackets not passed!");
    const bool formatsFailed = CheckFormats(text);
    TraceParsing(AnsiString("Formats check: ") + (formatsFailed ? "Error" : "OK!"));
    if (formatsFailed) return FailCompile(3, "Formats (#) not passed!");

    TraceParsing("Before clearing nodes!");
    ClearNodes();
    TraceParsing("After clearing nodes!");
    ParseBracket();
    FinishCompile();
}

// Steps after binding: the main node and its picture, or the error.
void TMathParser::FinishCompile() {
    if (FError == 0) {
        if (FNodes.empty()) {
            FError = 4;
            FErrorMsg = "No Main node!";
        } else if (FTokens.Count() != 0 ||
                   !dynamic_cast<const TResultFunc*>(FNodes.back()->GetFunc())) {
            // Something was typed that no function took: Sin(1,2), (1,2)+3.
            FError = 577;
            FErrorMsg = "Syntax error!";
            WriteLog("#ERROR:" + FErrorMsg);
        } else {
            FMainNode = FNodes.back().get();
            FProgram = TMathProgram::Build(FMainNode);
            FImage = DrawFormula();
            FCompiled = true;
        }
        if (FError != 577) TraceNodes();
    } else {
        WriteLog("#ERROR:" + FErrorMsg);
    }
    if (!FCompiled) FailCompile(FError, FErrorMsg);
}

// The picture is the formula's look, not its meaning: a formula whose
// picture cannot be drawn (too large a bitmap, no text without the
// application object) still compiles, without a picture.
std::unique_ptr<TQBitmap> TMathParser::DrawFormula() {
    try {
        return FMainNode->GetImage(FBaseSize);
    } catch (const Exception&) {
        return nullptr;
    }
}

void TMathParser::TraceNodes() const {
    if (!Tracing()) return;
    WriteLog("Nodes:");
    for (int i = 0; i < FNodeIds.Count(); ++i)
        WriteLog(FNodeIds.Get(i));
    if (FMainNode)
        WriteLog("MainNode:\"" + FMainNode->GetNodeId() + "\"=>[" + FMainNode->GetNodeText() + "]");
    else
        WriteLog("#ERROR:" + FErrorMsg);
}

// No tree or picture of an earlier formula survives a failed compilation.
void TMathParser::FailCompile(int error, const AnsiString& message) {
    FError = error;
    FErrorMsg = message;
    FCompiled = false;
    ClearNodes();
    FImage.reset();
}

void TMathParser::TraceParsing(const AnsiString& line) const {
    if (Tracing()) WriteLog(line);
}

void TMathParser::TraceTokens(const char* caption) const {
    if (Tracing()) WriteLog(caption + FTokens.Join(-1, -1, TokenSeparator));
}

// ---- Token passes

bool TMathParser::AnalizeSymbols() {
    TraceTokens("Before analize symbols : ");
    for (int i = 0; i < FTokens.Count(); ++i) {
        TMathToken* t = FTokens.Items(i);
        if (t->Kind != tkSymbol) continue;
        for (;;) {
            const TMathToken* next = FTokens.Items(i + 1);
            const AnsiString n = next && next->Kind == tkSymbol ? next->Text : AnsiString();
            AnsiString merged;
            if (t->Text == "=" && (n == ">" || n == "<" || n == "=")) merged = n + "=";
            if (t->Text == ">" && n == "=") merged = ">=";
            if (t->Text == "<" && (n == "=" || n == ">")) merged = "<" + n;
            if (merged.empty()) break;
            t->Text = merged;
            FTokens.Delete(i + 1);
        }
        TMathToken* prev = FTokens.Items(i - 1);
        if (t->Text == ":=" && prev && prev->Kind == tkIdent) {
            prev->Kind = tkExpression;
            prev->Text = "'" + prev->Text + "'";
        }
        if (t->Text == "-" && (!prev || (prev->Kind == tkSymbol && !EndsOperand(prev))))
            t->Text = UnaryMinus;
    }
    TraceTokens("After analize symbols : ");
    return false;
}

bool TMathParser::AnalizeIdents() {
    TraceTokens("Before analize idents : ");
    for (int i = 0; i < FTokens.Count(); ++i) {
        TMathToken* t = FTokens.Items(i);
        if (t->Kind != tkIdent) continue;
        if (IsFunc(t->Text)) {
            t->Value = tvFunction;
            continue;
        }
        bool variable = false;
        for (int v = 0; v < FVars.FCount && !variable; ++v)
            variable = NamesEqual(FVars.Get(v)->FName, t->Text);
        if (variable) {
            t->Value = tvVariable;
            continue;
        }
        bool split = false;
        for (size_t f = 0; f < FFuncs.size() && !split; ++f)
            split = SplitIdent(i, FFuncs[f]->GetName(), tvFunction);
        for (int v = 0; v < FVars.FCount && !split; ++v)
            split = SplitIdent(i, FVars.Get(v)->FName, tvVariable);
        if (split) continue;
        if (FDefineByFirstUseAllow) {
            TraceParsing("Adding by first use : [" + t->Text + "]");
            continue;
        }
        TraceParsing("Adding by first use not allowed: [" + t->Text + "]");
        return true;
    }
    TraceTokens("After analize idents : ");
    return false;
}

// When name is a proper prefix of the identifier at i, the token becomes the
// name (as the table or the variable list writes it) and the rest follows as
// a new identifier, classified in its turn.
bool TMathParser::SplitIdent(int i, const AnsiString& name, int value) {
    TMathToken* t = FTokens.Items(i);
    if (name.empty() || name.size() >= t->Text.size()) return false;
    for (size_t c = 0; c < name.size(); ++c)
        if (FCaseSensitive ? name[c] != t->Text[c] : UpCase(name[c]) != UpCase(t->Text[c]))
            return false;
    auto rest = NewToken(tkIdent, t->Text.substr(name.size()));
    if (!FTokens.Insert(i + 1, std::move(rest))) return false;
    t->Text = name;
    t->Value = value;
    return true;
}

bool TMathParser::AnalizeHiddenMul() {
    TraceTokens("Before hidden * : ");
    for (int i = 0; i + 1 < FTokens.Count(); ++i) {
        const TMathToken* t = FTokens.Items(i);
        const TMathToken* n = FTokens.Items(i + 1);
        const bool left = t->Kind == tkNumber || (t->Kind == tkIdent && t->Value == tvVariable) ||
                          IsSymbol(t, ")");
        const bool right = n->Kind == tkNumber || n->Kind == tkIdent || IsSymbol(n, "(");
        if (left && right) FTokens.Insert(i + 1, NewToken(tkSymbol, "*"));
    }
    TraceTokens("After hidden * : ");
    return false;
}

// ---- Checks on the rewritten text

bool TMathParser::CheckBrackets(const AnsiString& text) const {
    const std::vector<bool> quoted = MathRewrite::StringMask(text);
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (quoted[i]) continue;
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
    }
    return depth != 0;
}

// Every "#" must be closed by a later H, B or O.
bool TMathParser::CheckFormats(const AnsiString& text) const {
    const AnsiString upper = ::UpperCase(text);
    const std::vector<bool> quoted = MathRewrite::StringMask(upper);
    int count = 0;
    bool open = false;
    for (size_t i = 0; i < upper.size(); ++i) {
        if (quoted[i]) continue;
        const char c = upper[i];
        if (c == '#') {
            ++count;
            open = true;
        } else if (open && (c == 'H' || c == 'B' || c == 'O')) {
            --count;
            open = false;
        }
    }
    return count != 0;
}

// ---- Binding

namespace {

// No function takes more arguments than this.
constexpr int MaxArguments = 999;

// The innermost group open .. close holds more items than any function
// takes; the argument lists within it ("[" .. "]", not bound yet) count apart.
bool TooManyArguments(const TMathTokenList& tokens, int open, int close) {
    int commas = 0;
    int depth = 0;
    for (int i = open + 1; i < close; ++i) {
        const TMathToken* t = tokens.Items(i);
        if (IsSymbol(t, "["))
            ++depth;
        else if (IsSymbol(t, "]"))
            --depth;
        else if (depth == 0 && IsSymbol(t, ","))
            ++commas;
    }
    return commas >= MaxArguments;
}

} // namespace

void TMathParser::ParseBracket() {
    // The rewriting turned every list in square brackets into a call; one
    // that is left has no partner.
    for (int i = 0; i < FTokens.Count(); ++i)
        if (IsSymbol(FTokens.Items(i), "[") || IsSymbol(FTokens.Items(i), "]")) {
            FError = 2;
            FErrorMsg = "Brackets not passed!";
            return;
        }
    // Tokens before the last pair's "(" hold no ")" any more.
    int resume = 0;
    FBindingStopped = false;
    while (!FBindingStopped) {
        int close = resume;
        while (close < FTokens.Count() && !IsSymbol(FTokens.Items(close), ")"))
            ++close;
        if (close == FTokens.Count()) break;
        int open = close - 1;
        while (open >= 0 && !IsSymbol(FTokens.Items(open), "("))
            --open;
        if (open < 0) {
            FError = 2;
            FErrorMsg = "Brackets not passed!";
            return;
        }
        TMathToken* openToken = FTokens.Items(open);
        TMathToken* closeToken = FTokens.Items(close);
        if (TooManyArguments(FTokens, open, close)) {
            FError = 577;
            FErrorMsg = "Too many arguments!";
            return;
        }
        if (close - open > 1) close = ParseFunc(open + 1, close - 1) + 1;
        if (FTokens.Items(close) != closeToken) {
            FError = 2;
            FErrorMsg = "Brackets not passed!";
            return;
        }
        resume = open;
        // The group of a function name stays its argument list, also around
        // one operand or none: Max(Min(5),3), Pi().
        if (close - open == 2 && !IsFunctionName(FTokens.Items(open - 1))) {
            FTokens.Delete(close);
            FTokens.Delete(open);
        } else {
            openToken->Text = "[";
            closeToken->Text = "]";
        }
    }
    if (FTokens.Count() > 1 && !FBindingStopped) ParseFunc(0, FTokens.Count() - 1);
}

// An operand stands before the token at position: a non-symbol, or a
// symbol that ends an operand.
bool TMathParser::HasLeftOperand(int position) const {
    const TMathToken* prev = FTokens.Items(position - 1);
    return prev && (prev->Kind != tkSymbol || EndsOperand(prev));
}

// Binds the occurrence of func at k when its operands allow; the consumed
// tokens give way to one node-reference token and `to` follows.
TMathParser::TBinding TMathParser::BindAt(TMathFunc& func, int k, int from, int& to,
                                          AnsiString& lastFunc) {
    if (Tracing())
        WriteLog("Parsing [" + func.GetName() + "] on Token=" + IntToStr(k) + " at [" +
                 FTokens.Join(from, to - from + 1, "") +
                 "]...(NodeCount=" + IntToStr(long(FNodes.size())) + ")...");
    auto node = std::make_unique<TMathNode>(this, &func);
    const int start = node->GatherOperands(FTokens, k);
    const int consumed = node->GetConsumedCount();
    if (node->IsBlocked()) return {bdBlocked, node->GetBlocker()};
    const bool tooDeep = node->GetDepth() > MaxNodeDepth;
    if (node->GetErrorFlag() || tooDeep || start < from || start + consumed - 1 > to) {
        TraceParsing("Error adding Node [" + node->GetNodeText() + "]");
        TraceParsing("Func [" + lastFunc + "]");
        FError = node->GetErrorFlag() || tooDeep ? 1 : 577;
        // Too deep a tree fails as a whole: binding stops.
        FBindingStopped |= tooDeep;
        FErrorMsg = node->GetErrorFlag() ? node->GetErrorText()
                    : tooDeep            ? AnsiString("Expression too complex!")
                                         : AnsiString("Syntax error!");
        return {bdFailed, k};
    }
    const AnsiString id = "@N" + IntToStr(long(FNodes.size()));
    // The consumed text and the node's text are for the trace alone.
    const bool tracing = Tracing();
    if (tracing) lastFunc = FTokens.Join(start, consumed, "");
    // The first consumed token becomes the reference, unless the run ended
    // the list: nothing needs a reference to the wrapper.
    const bool referenced = start + consumed < FTokens.Count();
    for (int i = start + consumed - 1; i >= start + (referenced ? 1 : 0); --i)
        FTokens.Delete(i);
    if (referenced) {
        TMathToken* reference = FTokens.Items(start);
        reference->Kind = tkIdent;
        reference->Value = tvNode;
        reference->Text = id;
    }
    to = to - consumed + (referenced ? 1 : 0);
    const AnsiString nodeText = tracing ? node->GetNodeText() : AnsiString();
    AddNode(std::move(node), id);
    if (tracing) {
        WriteLog("Delete " + IntToStr(consumed) + " token(s)... " + lastFunc);
        WriteLog("New Node <" + nodeText + ">");
        WriteLog("Func <" + lastFunc + ">");
    }
    return {bdBound, start};
}

// The function that a function-name token names.
TMathFunc* TMathParser::FuncOf(const TMathToken* token) const {
    for (const auto& func : FFuncs)
        if (Binds(token, *func)) return func.get();
    return nullptr;
}

// Binds the occurrence of func at k. A function name where its operand
// belongs is bound first, and so on along a chain (Sin Cos Tan x): such a
// name only stands to the right, so the positions waiting to its left stay
// valid. A name to the left (after a failed function) makes the occurrence
// wait for another pass.
TMathParser::TBinding TMathParser::BindChain(TMathFunc& func, int k, int from, int& to,
                                             AnsiString& lastFunc) {
    struct TPending {
        TMathFunc* Func;
        int Position;
    };
    std::vector<TPending> pending{{&func, k}};
    TBinding b{bdBlocked, k};
    while (!pending.empty()) {
        const TPending top = pending.back();
        b = BindAt(*top.Func, top.Position, from, to, lastFunc);
        if (b.Outcome == bdFailed) return b;
        if (b.Outcome == bdBound) {
            pending.pop_back();
            continue;
        }
        TMathFunc* blocker = FuncOf(FTokens.Items(b.Position));
        if (b.Position <= top.Position || !blocker) return {bdBlocked, k};
        pending.push_back({blocker, b.Position});
    }
    return b;
}

// Binds every occurrence of func within from..to: occurrences of an operator
// without a left operand from right to left (--3 is -(-3)), then the others
// from left to right (8/2/2 is (8/2)/2). False after a node error.
bool TMathParser::BindFunction(TMathFunc& func, int from, int& to, bool& deferred, bool& progress) {
    AnsiString lastFunc;
    const auto bind = [&](int& p) {
        const TBinding b = BindChain(func, p, from, to, lastFunc);
        deferred |= b.Outcome == bdBlocked;
        progress |= b.Outcome == bdBound;
        if (b.Outcome == bdBound) p = b.Position;
        return b.Outcome != bdFailed;
    };
    if (IsOperator(func))
        for (int p = to; p >= from; --p) {
            if (!Binds(FTokens.Items(p), func)) continue;
            if (func.GetLeftCount() != 0 && HasLeftOperand(p)) continue;
            if (!bind(p)) return false;
        }
    for (int p = from; p <= to; ++p)
        if (Binds(FTokens.Items(p), func) && !bind(p)) return false;
    return true;
}

int TMathParser::ParseFunc(int from, int to) {
    // Only the functions whose names occur in the range can bind there; the
    // set only shrinks while binding goes on.
    // They are taken in table order; the list of them, not the table, is
    // what a run passes over.
    std::vector<int> present;
    for (int p = from; p <= to && p < FTokens.Count(); ++p) {
        const TMathToken* t = FTokens.Items(p);
        if (t->Kind != tkSymbol && !IsFunctionName(t)) continue;
        const auto found = FFuncIndex.find(t->Kind == tkSymbol ? t->Text : ::UpperCase(t->Text));
        if (found == FFuncIndex.end()) continue;
        present.insert(present.end(), found->second.begin(), found->second.end());
    }
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    // A function whose operand is still an unbound function name waits for
    // it; the table is run again while that brings progress.
    bool deferred = true;
    bool progress = true;
    while (deferred && progress) {
        deferred = progress = false;
        // After a node error binding goes on with the next function.
        for (size_t k = 0; k < present.size() && !FBindingStopped; ++k)
            BindFunction(*FFuncs[size_t(present[k])], from, to, deferred, progress);
    }
    return to;
}
