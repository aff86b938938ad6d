/*
 * Implements the three phases of a node. GatherOperands scans the token list on each side of the
 * function token, copies the operand tokens into FOperands and counts what it consumed.
 * DecodeOperands then turns each copy into one argument slot: a constant value, a node pointer
 * from the owner's table, or a variable name. FArgValues, FArgNodes and FArgNames grow together so
 * that index i means the same argument in each. Evaluate walks those slots through
 * CollectArguments, which evaluates sub-nodes first and clones every value before calling the
 * function's Calc, while GetImage passes the same slots uncloned to Draw.
 */
#include "formula/Umathnode.h"

#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "values/Umathcnv.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// A null token counts as no bracket, so callers can pass neighbouring positions without checking
// them first.
bool IsListBracket(const TMathToken* t, const char* text) {
    return t && t->Kind == tkSymbol && t->Text == text;
}

// Only ASCII letters count; DecodeValue uses this to treat a token such as "2x" as a name rather
// than a bad number.
bool HasLetter(const AnsiString& s) {
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// A number beyond the double range becomes an infinity of its sign rather
// than an undefined conversion.
double ToDouble(long double v) {
    if (v > DBL_MAX) return HUGE_VAL;
    if (v < -DBL_MAX) return -HUGE_VAL;
    return double(v);
}

std::unique_ptr<TMathObject> NewNumber(long double v, TMathFormat format) {
    // The value is stored as a complex number with a zero imaginary part, and it carries its
    // format (real, binary, hexadecimal or octal).
    auto value = std::make_unique<TMathSingle>(TQComplex(ToDouble(v), 0));
    value->SetFormat(format);
    return value;
}

} // namespace

// Capacity is the function's left plus right operand counts; with no function it stays 0, so every
// Add call is then ignored.
TMathNode::TMathNode(TMathParser* owner, TMathFunc* func) : FOwner(owner), FFunc(func) {
    if (FFunc) FCapacity = FFunc->GetLeftCount() + FFunc->GetRightCount();
    FArgNodes.reserve(size_t(FCapacity));
}

TMathNode::~TMathNode() = default;

// ---- Arguments

void TMathNode::AddArgValue(std::unique_ptr<TMathObject> value) {
    // An operand beyond the capacity adds no argument and reports no failure.
    if (FArgCount >= FCapacity) return;
    FArgValues.push_back(std::move(value));
    FArgNodes.push_back(nullptr);
    FArgNames.Add("");
    ++FArgCount;
}

void TMathNode::AddArgNode(TMathNode* node) {
    if (FArgCount >= FCapacity) return;
    // Depth is one more than the deepest argument node: a leaf stays 1, and in Sin(2+3) the + node
    // is 1 and the Sin node is 2.
    if (node) FDepth = std::max(FDepth, node->FDepth + 1);
    FArgValues.push_back(nullptr);
    FArgNodes.push_back(node);
    FArgNames.Add("");
    ++FArgCount;
}

void TMathNode::AddArgName(const AnsiString& name) {
    if (FArgCount >= FCapacity) return;
    FArgValues.push_back(nullptr);
    FArgNodes.push_back(nullptr);
    FArgNames.Add(name);
    ++FArgCount;
}

TMathObject* TMathNode::GetArgValue(int i) const {
    // An index out of range gives null instead of reaching into the vectors.
    return i >= 0 && i < FArgCount ? FArgValues[size_t(i)].get() : nullptr;
}

TMathNode* TMathNode::GetArgNode(int i) const {
    return i >= 0 && i < FArgCount ? FArgNodes[size_t(i)] : nullptr;
}

AnsiString TMathNode::GetArgName(int i) const {
    return i >= 0 && i < FArgCount ? FArgNames.Get(i) : AnsiString();
}

// ---- Gathering operands

int TMathNode::GatherOperands(const TMathTokenList& tokens, int k) {
    // The counters, the blocker and the operand copies restart at zero on each call; the decoded
    // arguments are not reset here.
    if (!FFunc || !FOwner) return 0;
    FLeftConsumed = FRightConsumed = FConsumed = 0;
    FBlocked = false;
    FBlocker = -1;
    FOperands.Clear();
    // The left side is scanned first; if it meets an unbound function name, the right side is left
    // unscanned because the node must wait anyway.
    int leftTaken = FFunc->GetLeftCount() > 0 ? Scan(tokens, k, -1) : 0;
    if (!FBlocked && FFunc->GetRightCount() > 0) Scan(tokens, k, +1);
    // A function without operands takes the empty list written after it: Pi().
    if (FFunc->GetLeftCount() == 0 && FFunc->GetRightCount() == 0 &&
        IsListBracket(tokens.Items(k + 1), "[") && IsListBracket(tokens.Items(k + 2), "]")) {
        // The brackets count as right-side tokens, so Pi [ ] consumes 3 tokens in all once the
        // function's own token is added.
        FRightConsumed = 2;
        FConsumed = 2;
    }
    // This adds the function's own token to the count.
    ++FConsumed;
    // A blocked node skips the zero operand, the text and the decoding; the caller reads IsBlocked
    // and GetBlocker.
    if (FBlocked) return k - FLeftConsumed;
    // An operator with nothing on its left reads 0 there: "*3" is 0*3. Insert
    // refuses an empty list, so a lone operator gets no 0.
    if (FFunc->GetLeftCount() != 0 && FLeftConsumed == 0) {
        // For "*3" the left scan takes nothing, so the operands become "0", "3", leftTaken becomes
        // 1 and the text reads "0 * 3".
        auto zero = std::make_unique<TMathToken>(tkNumber);
        zero->Text = "0";
        if (FOperands.Insert(0, std::move(zero))) leftTaken = 1;
    }
    BuildNodeText(leftTaken);
    // Decoding stops at the first operand that fails; arguments decoded before it stay, and the
    // error text goes to the log.
    if (!FError && !DecodeOperands()) Trace(true, "#ERR:" + FErrorText);
    // For "2 + 3" with + at k = 5 and one left token consumed, this returns 4.
    return k - FLeftConsumed;
}

// Scans one side of the function token at k (dir -1 left, +1 right). An
// operand is expected at even steps, a separator at odd ones; "[" and "]" of
// an argument list are consumed. Returns the number of operands taken.
int TMathNode::Scan(const TMathTokenList& tokens, int k, int dir) {
    const int wanted = dir < 0 ? FFunc->GetLeftCount() : FFunc->GetRightCount();
    // sideConsumed aliases this side's counter, so consume updates it and the total together.
    int& sideConsumed = dir < 0 ? FLeftConsumed : FRightConsumed;
    const auto consume = [&] {
        ++sideConsumed;
        ++FConsumed;
    };
    std::vector<std::unique_ptr<TMathToken>> taken;
    bool openSeen = false;
    bool closeSeen = false;
    // i counts operand and separator positions only; list brackets are consumed without moving the
    // even/odd alternation.
    for (int p = k + dir, i = 0; p >= 0 && p < tokens.Count(); p += dir) {
        const TMathToken* t = tokens.Items(p);
        if (IsListBracket(t, "[") || IsListBracket(t, "]")) {
            consume();
            const bool open = t->Text == "[";
            openSeen |= open;
            closeSeen |= !open;
            // Going right, a "]" ends the side; going left, a "[" does. A bracket on the near side
            // is consumed and the scan goes on.
            if ((dir > 0 && !open) || (dir < 0 && open)) break;
            continue;
        }
        if (i % 2 == 0) {
            // Any other symbol where an operand belongs ends the side, possibly with fewer
            // operands than wanted.
            if (t->Kind == tkSymbol) break;
            if (t->Kind == tkIdent && t->Value == tvFunction) {
                FBlocked = true;
                FBlocker = p;
                break;
            }
            // The token is cloned so that FOperands owns copies independent of the compiler's
            // list.
            taken.push_back(t->Clone());
            consume();
        } else {
            // Only "," or ";" separate operands: after a two-operand function, "2 3" yields only
            // the 2.
            if (t->Kind != tkSymbol || (t->Text != "," && t->Text != ";")) break;
            consume();
        }
        ++i;
        // The closing bracket is consumed only if its opening one was seen: f [ a , b ] consumes 5
        // tokens on the right.
        if (int(taken.size()) == wanted) {
            if (dir > 0 && openSeen && IsListBracket(tokens.Items(p + 1), "]")) consume();
            if (dir < 0 && closeSeen && IsListBracket(tokens.Items(p - 1), "[")) consume();
            break;
        }
    }
    // Left operands were collected nearest first, so reversing them restores source order: in "a ;
    // b f" the scan takes b then a, and they are added as a, b.
    if (dir < 0)
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            FOperands.Add(std::move(*it));
    else
        for (auto& t : taken)
            FOperands.Add(std::move(t));
    return int(taken.size());
}

void TMathNode::BuildNodeText(int leftTexts) {
    // Left texts are joined with no separator; with no right operands, the text ends with the name
    // and a space.
    FNodeText = FOperands.Join(0, leftTexts, "") + " " + FFunc->GetName() + " ";
    if (FOperands.Count() > leftTexts) FNodeText += FOperands.Join(leftTexts, -1, ", ");
}

// ---- Decoding

bool TMathNode::DecodeOperands() {
    // Operands are decoded in FOperands order, so argument i comes from operand i.
    for (int i = 0; i < FOperands.Count(); ++i) {
        const TMathToken& token = *FOperands.Items(i);
        if (ParsingTrace()) Trace(true, "Now decoding:\"" + token.Text + "\"");
        if (!DecodeOperand(token)) return false;
    }
    return true;
}

// By the token's kind: only a reference the compiler made is a node, so a
// string "x@N1" stays a string.
bool TMathNode::DecodeOperand(const TMathToken& token) {
    const AnsiString& s = token.Text;
    if (token.Kind == tkIdent && token.Value == tvNode) return DecodeNodeReference(s);
    if (token.Kind == tkString) return DecodeQuoted(s, '"');
    if (token.Kind == tkExpression) return DecodeQuoted(s, '\'');
    if (ParsingTrace()) Trace(true, "Text to add as single value: " + s);
    // A "#" marks a based number in any token that is not an identifier; an identifier holding "#"
    // goes to DecodeName.
    if (token.Kind == tkBased || (token.Kind != tkIdent && s.find('#') != AnsiString::npos))
        return DecodeBased(s);
    if (token.Kind == tkIdent) return DecodeName(s);
    return DecodeValue(s);
}

bool TMathNode::DecodeNodeReference(const AnsiString& s) {
    if (ParsingTrace()) Trace(true, "Adding single node: \"" + s + "\"");
    // "@N" or "@n" may appear anywhere in the text, and the digits right after it are read:
    // "x@N12" gives node 12.
    size_t at = s.find("@N");
    if (at == AnsiString::npos) at = s.find("@n");
    AnsiString digits;
    for (size_t p = at + 2; at != AnsiString::npos && p < s.size() && isdigit((unsigned char)s[p]);
         ++p) {
        if (ParsingTrace())
            Trace(true, "Processed J=" + IntToStr(static_cast<long long>(digits.size())));
        digits += s[p];
    }
    // Nine digits stay below 2^31, so std::stoi on a 32-bit int cannot overflow here.
    if (digits.empty() || digits.size() > 9) {
        Trace(true, "Error Adding single node: Not valid number (" + s + ")");
        Fail("");
        return false;
    }
    if (ParsingTrace()) Trace(true, "Adding single node: (@N" + digits + ")");
    TMathNode* node = FOwner->GetNode(std::stoi(digits));
    if (!node) {
        Fail("NULL node: @N" + digits);
        Trace(true, FErrorText);
        return false;
    }
    // AddArgNode also raises this node's depth from the referenced node.
    AddArgNode(node);
    return true;
}

bool TMathNode::DecodeQuoted(const AnsiString& s, char quote) {
    const AnsiString q(1, quote);
    // Only the text between the first quote and the next one is kept; for "ab"x, anything after
    // the second quote is dropped.
    const size_t open = s.find(quote);
    if (open == AnsiString::npos) {
        Fail("DECODE: Missing left quota (" + q + "): [" + s + "]");
        Trace(true, FErrorText);
        return false;
    }
    const size_t close = s.find(quote, open + 1);
    if (close == AnsiString::npos) {
        Fail("DECODE: Missing right quota (" + q + "): [" + s + "]");
        Trace(true, FErrorText);
        return false;
    }
    const AnsiString text = s.substr(open + 1, close - open - 1);
    // Double quotes give a string value, single quotes an expression value.
    if (quote == '"') {
        if (ParsingTrace()) Trace(true, "Adding string variable:[" + text + "]");
        AddArgValue(std::make_unique<TMathString>(text));
    } else {
        auto expression = std::make_unique<TMathExpression>(text);
        if (ParsingTrace())
            Trace(true, "Adding expression variable:[" + expression->GetString() + "]");
        AddArgValue(std::move(expression));
    }
    return true;
}

// "#" digits and a base letter: B binary, H hexadecimal, O octal.
bool TMathNode::DecodeBased(const AnsiString& s) {
    // Upper-casing first makes "#ffh" and "#FFH" read alike.
    const AnsiString t = Trim(UpperCase(s));
    const size_t hash = t.find('#');
    const char last = t.empty() ? '\0' : t.back();
    int base = 0;
    TMathFormat format = mfReal;
    const char* baseName = "";
    // The base is the last character, so "#1011B" is binary 11, while a "B" before the suffix is a
    // hex digit: "#1BH" is 27.
    if (last == 'B') base = 2, format = mfBinary, baseName = "BIN";
    if (last == 'H') base = 16, format = mfHexadecimal, baseName = "HEX";
    if (last == 'O') base = 8, format = mfOctal, baseName = "OCT";
    if (hash == AnsiString::npos || base == 0 || hash + 1 >= t.size()) {
        Fail("Cannot convert [" + s + "] to numeric!");
        return false;
    }
    // The digits lie between "#" and the suffix letter; characters before "#" are ignored, so
    // "#FFH" gives "FF", which is 255.
    const AnsiString digits = t.substr(hash + 1, t.size() - hash - 2);
    long double v = 0;
    for (char c : digits) {
        // Any character outside 0-9 and A-F maps to 99, which every base rejects.
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
        if (d >= base) {
            Fail("Cannot convert [" + digits + "] from " + baseName + " to numeric!");
            return false;
        }
        // Accumulating in long double lets a long digit string grow past the double range, and
        // NewNumber then makes it an infinity.
        v = v * base + d;
    }
    AddArgValue(NewNumber(v, format));
    return true;
}

// A number token that reads as a number is one (1E5, 2.5E-3); one that does
// not is a name when it holds a letter, else a conversion error.
bool TMathNode::DecodeValue(const AnsiString& s) {
    long double v = 0;
    try {
        v = StrToDouble(s);
    } catch (const Exception&) {
        // Both paths end in Fail on error; a conversion exception never leaves this method.
        if (HasLetter(s)) return DecodeName(s);
        Fail("Cannot convert [" + s + "] to float!");
        return false;
    }
    auto value = NewNumber(v, mfReal);
    if (ParsingTrace())
        Trace(true, "Adding single value: " +
                        DoubleToStr(static_cast<TMathSingle*>(value.get())->GetValue().GetRe()));
    AddArgValue(std::move(value));
    return true;
}

bool TMathNode::DecodeName(const AnsiString& s) {
    if (ParsingTrace()) Trace(true, "Adding variable by name: " + s);
    // With define-by-first-use on, an unknown name is created as a scalar before the existence
    // check; otherwise an unknown name fails.
    if (FOwner->GetDefineByFirstUseAllow() && !FOwner->ObjectExists(s) &&
        FOwner->AddObject(s, moSingle) && ParsingTrace())
        Trace(true, "Adding by first use is allowed, added [" + s + "] variable...");
    if (!FOwner->ObjectExists(s)) {
        Fail("DECODE: No such variable: [" + s + "]");
        Trace(true, FErrorText);
        return false;
    }
    // Only the name is stored: the variable's value is looked up at each evaluation.
    AddArgName(s);
    if (ParsingTrace()) Trace(true, "Variable [" + s + "] was added by name...");
    return true;
}

// ---- Evaluation

void TMathNode::Evaluate() {
    if (Logging() && FOwner->GetTestMode())
        Trace(true, "Evaluate node:Name=[" + FNodeId + "];Value=[" + FNodeText + "]...");
    // The outcome is reset first, so every failure path below leaves a null value.
    FError = false;
    FErrorText.clear();
    FValue.reset();
    if (!FFunc || !FOwner) {
        Fail("No function!");
        return;
    }
    TMathObjectList args;
    if (!CollectArguments(args)) {
        if (Logging()) Trace(true, FNodeId + ": NodeErr " + FErrorText);
        return;
    }
    FFunc->ClearError();
    std::unique_ptr<TMathObject> result;
    // The caller is set only during Calc; the catch clears it before rethrowing, so no function
    // keeps pointing at this node.
    FFunc->SetCaller(this);
    try {
        result = FFunc->Calc(args);
    } catch (...) {
        FFunc->SetCaller(nullptr);
        throw;
    }
    FFunc->SetCaller(nullptr);
    // A null result is the function's signal of failure, and its error text becomes the node's.
    if (!result) {
        Fail(FFunc->GetError());
        if (Logging()) Trace(true, FNodeId + ": FuncErr " + FErrorText);
        return;
    }
    // The node keeps the result; a parent node clones it in CollectArguments.
    FValue = std::move(result);
    if (Logging() && FOwner->GetShowCalc() && FFunc->GetLogFlag()) {
        AnsiString line = FOwner->GetTestMode() ? FNodeId + ": " : AnsiString();
        if (FOwner->GetShowParsing()) line += FNodeText + " = ";
        Trace(true, line + FFunc->GetCalcText() + " = " + FValue->GetString());
    }
}

void TMathNode::ClearOutcome() {
    FError = false;
    FErrorText.clear();
    FValue.reset();
}

// Copies of the argument values in argument order; false at the first
// failure, with the node's error set.
bool TMathNode::CollectArguments(TMathObjectList& args) {
    for (int i = 0; i < FArgCount; ++i) {
        // A constant is cloned, so Calc receives its own copy and the node's value stays as
        // decoded.
        if (TMathObject* value = FArgValues[size_t(i)].get()) {
            args.Add(CloneMathObject(value));
        } else if (TMathNode* node = FArgNodes[size_t(i)]) {
            // A sub-node is evaluated again on each call, and its first error becomes this node's
            // error with the same text.
            node->Evaluate();
            if (node->GetErrorFlag()) {
                Fail(node->GetErrorText());
                return false;
            }
            args.Add(CloneMathObject(node->GetValue()));
        } else {
            const AnsiString name = FArgNames.Get(i);
            // The name is created again at evaluation if it is missing and define-by-first-use is
            // on.
            if (FOwner->GetDefineByFirstUseAllow() && !FOwner->ObjectExists(name))
                FOwner->AddObject(name, moSingle);
            TMathObject* variable = FOwner->GetObjectA(name);
            if (!variable) {
                if (Logging())
                    Trace(FOwner->GetShowCalc(), "EVAL: No such variable: [" + name + "]");
                Fail("EVAL:No such var:[" + name + "]");
                return false;
            }
            std::unique_ptr<TMathObject> copy = CloneMathObject(variable);
            if (copy) {
                // The copy carries the variable's name.
                copy->FName = name;
                if (Logging()) TraceVariable(name, *copy);
            }
            args.Add(std::move(copy));
        }
    }
    return true;
}

void TMathNode::TraceVariable(const AnsiString& name, const TMathObject& value) const {
    if (FOwner->GetShowCalc())
        Trace(true, name + " = " + value.GetString());
    else
        Trace(FOwner->GetTestMode(),
              "Adding variable argument: [" + name + "]=" + value.GetString());
}

// ---- Picture

std::unique_ptr<TQBitmap> TMathNode::GetImage(int size) {
    if (!FFunc || !FOwner) return nullptr;
    if (Logging() && FOwner->GetTestMode())
        Trace(true, "Graph Evaluate node:Name=[" + FNodeId + "];Value=[" + FNodeText + "]...");
    FError = false;
    // The pointers follow argument order, with one value and one node per slot; exactly one of
    // value, node or name is set in each slot.
    std::vector<const TMathObject*> values;
    std::vector<TMathImageNode*> nodes;
    for (int i = 0; i < FArgCount; ++i) {
        values.push_back(FArgValues[size_t(i)].get());
        nodes.push_back(FArgNodes[size_t(i)]);
    }
    std::unique_ptr<TQBitmap> picture =
        FFunc->Draw(values.data(), nodes.data(), &FArgNames, FArgCount, size);
    // The size trace is written only in test mode with a log.
    if (!Logging() || !FOwner->GetTestMode()) return picture;
    if (picture)
        Trace(true, "QBitmap:Y=[" + IntToStr(picture->Y()) + "];X=[" + IntToStr(picture->X()) +
                        "];Size=[" + IntToStr(picture->GetWidth()) + "x" +
                        IntToStr(picture->GetHeight()) + "]...");
    else
        Trace(true, "NULL QBitmap!");
    return picture;
}

AnsiString TMathNode::GetFuncName() const {
    return FFunc ? FFunc->GetName() : AnsiString();
}

// ---- Helpers

void TMathNode::Fail(const AnsiString& text) {
    // Each call replaces the previous text.
    FError = true;
    FErrorText = text;
}

bool TMathNode::Logging() const {
    return FOwner && FOwner->GetLog();
}

// The parsing trace lines are built only when a log records them.
bool TMathNode::ParsingTrace() const {
    return FOwner && FOwner->GetLog() && FOwner->GetShowParsing();
}

void TMathNode::Trace(bool wanted, const AnsiString& line) const {
    // wanted lets callers pass a log setting as the condition.
    if (wanted && FOwner) FOwner->WriteLog(line);
}
