/*
 * Implements the formula component. The constructor builds one function object per row of
 * MathFuncTable, indexes them by upper-cased name and adds the variable "x". Execute compiles on
 * demand. It first tries the flat program when there is no log and TreeOnly is off; otherwise it
 * evaluates the main node and copies that node's value into FResultObject. Variables live in
 * FVars, with FVarStrings kept at the same indexes. FNodes owns the compiled nodes, while
 * FMainNode and FProgram depend on them, so ClearNodes resets all three together.
 */
#include "formula/MathParser.h"

#include "formula/MathParser_rewrite.h"

namespace {

// Only ASCII letters and "_" count; any other byte, including one above 127, is rejected.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A variable name: a letter or "_", then letters, digits or "_".
bool IsIdentifier(const AnsiString& name) {
    // The loop below checks index 0 again, which is harmless. Examples: "x1" and "_a" pass, while
    // "1x" and "a-b" fail.
    if (name.empty() || !IsIdentStart(name[0])) return false;
    for (char c : name)
        if (!IsIdentStart(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// A moSingle variable, and any type not listed, starts as complex zero. Bool and result variables
// also get the texts "False" and "OK".
std::unique_ptr<TMathObject> NewVariable(TMathObjectType type) {
    switch (type) {
    case moString:
        return std::make_unique<TMathString>("");
    case moBool: {
        auto value = std::make_unique<TMathBool>(false);
        value->SetString("False");
        return value;
    }
    case moResult: {
        auto value = std::make_unique<TMathResult>(false);
        value->SetString("OK");
        return value;
    }
    case moVector:
        return std::make_unique<TMathVector>(0);
    case moMatrix:
        return std::make_unique<TMathMatrix>();
    case moExpression:
        return std::make_unique<TMathExpression>("");
    default:
        return std::make_unique<TMathSingle>(TQComplex());
    }
}

// The formula's result: a copy made by the copy constructor of its class,
// which takes the value (and for a scalar its format), not the name.
std::unique_ptr<TMathObject> CopyResult(const TMathObject* v) {
    // An unlisted type gives null, and Execute then leaves no result, so GetResultString reports
    // "NULL".
    switch (v->FType) {
    case moSingle:
        return std::make_unique<TMathSingle>(v);
    case moString:
        return std::make_unique<TMathString>(v);
    case moBool:
        return std::make_unique<TMathBool>(v);
    case moResult:
        return std::make_unique<TMathResult>(v);
    case moVector:
        return std::make_unique<TMathVector>(v);
    case moMatrix:
        return std::make_unique<TMathMatrix>(v);
    case moExpression:
        return std::make_unique<TMathExpression>(v);
    default:
        return nullptr;
    }
}

} // namespace

// Every function object exists before IndexFuncs runs, so each row's position is in the index.
TMathParser::TMathParser() : FFonts(std::make_unique<TMathParserFonts>(this)) {
    for (const TMathFuncRow& row : MathFuncTable)
        FFuncs.push_back(row.Create(this, row));
    IndexFuncs();
    AddObject("x", moSingle);
}

TMathParser::~TMathParser() {
    ClearNodes();
    ClearFuncs();
}

// ---- Properties

void TMathParser::SetFormula(const AnsiString& text) {
    // Repeating the current text keeps the compiled tree, the error and the result.
    if (text == FFormula) return;
    FFormula = text;
    FCompiled = false;
    FError = 0;
    FErrorMsg.clear();
}

void TMathParser::SetPrecision(int digits) {
    // Values outside the range are ignored; for example, 12 leaves the precision as it was.
    if (digits >= 0 && digits <= 9) FPrecision = digits;
}

void TMathParser::SetBaseSize(int size) {
    if (size >= 6 && size <= 36) FBaseSize = size;
}

AnsiString TMathParser::GetResultString() const {
    if (FError != 0) return FErrorMsg;
    if (!FResultObject) return "NULL";
    return FResultObject->GetRoundedString(FPrecision);
}

// ---- Executing

void TMathParser::Execute() {
    // If compilation failed, FCompiled stays false and the method returns here, so Compile's error
    // code and message survive.
    if (!FCompiled) Compile();
    if (!FCompiled || !FMainNode) return;
    FError = 0;
    FErrorMsg.clear();
    // When the program stops partway, execution falls through to the tree, and the tree decides
    // the outcome.
    if (!FLog && !FTreeOnly && FProgram && RunProgram()) return;
    if (FLog && FShowCalc) WriteLog("----------------- ***Execution started*** ------------------");
    if (FResultObject) {
        if (FLog && FTestMode) WriteLog("Deleting FResultObject=" + FResultObject->GetString());
        FResultObject.reset();
    }
    if (FProgram) FProgram->OutcomesChanged();
    FMainNode->Evaluate();
    if (FLog && FShowCalc)
        WriteLog("----------------- ***Execution finished*** ------------------");
    // FResultObject was already reset, so after an error no result remains from an earlier run.
    if (FMainNode->GetErrorFlag() || !FMainNode->GetValue()) {
        if (FLog) WriteLog("Executing MainNode #ERROR!");
        FError = 1;
        FErrorMsg = FMainNode->GetErrorText();
        return;
    }
    FResultObject = CopyResult(FMainNode->GetValue());
    if (FLog && FShowCalc && FResultObject) WriteLog("Result=" + FResultObject->GetString());
}

bool TMathParser::ExecuteValue(TQComplex& value) {
    // Each case refused here is one where Execute would not use the program, so the caller must
    // fall back to Execute.
    if (!FCompiled || !FMainNode || FLog || FTreeOnly || !FProgram) return false;
    TMathFormat format = mfReal;
    return FProgram->Run(*this, value, format);
}

// The program's value becomes the result, in the object of the last result
// when that is a scalar; the nodes and functions are left as a successful
// evaluation leaves them.
bool TMathParser::RunProgram() {
    TQComplex value;
    TMathFormat format = mfReal;
    if (!FProgram->Run(*this, value, format)) return false;
    FProgram->ClearOutcomes();
    // An existing scalar result object is reused, so a pointer taken from GetResultObject stays
    // valid across program runs.
    if (!FResultObject || FResultObject->FType != moSingle)
        FResultObject = std::make_unique<TMathSingle>(value);
    auto* result = static_cast<TMathSingle*>(FResultObject.get());
    result->SetValue(value);
    result->SetFormat(format);
    return true;
}

// ---- Variables

bool TMathParser::AddObject(const AnsiString& name, TMathObjectType type) {
    // The stored name is upper-cased, but VarStrings receives the name exactly as given; only
    // RefillVarStrings upper-cases VarStrings entries.
    if (!IsIdentifier(name) || ObjectExists(name)) return false;
    std::unique_ptr<TMathObject> value = NewVariable(type);
    value->FName = ::UpperCase(name);
    FVars.Add(std::move(value));
    FVarStrings.Add(name);
    return true;
}

int TMathParser::VariableIndex(const AnsiString& name) const {
    for (int i = 0; i < FVars.FCount; ++i)
        if (SameText(FVars.Get(i)->FName, name)) return i;
    return -1;
}

bool TMathParser::DeleteObject(const AnsiString& name) {
    const int i = VariableIndex(name);
    if (i < 0) return false;
    FVars.Delete(i);
    // VarStrings may hold fewer entries than FVars, so the delete is guarded to avoid an
    // out-of-range index.
    if (i < FVarStrings.Count()) FVarStrings.Delete(i);
    return true;
}

TMathObject* TMathParser::GetObjectA(int index) const {
    return FVars.Get(index);
}

TMathObject* TMathParser::GetObjectA(const AnsiString& name) const {
    return FVars.Find(name);
}

bool TMathParser::SetObject(const AnsiString& name, const TMathObject* value) {
    TMathObject* variable = GetObjectA(name);
    if (!variable || !value || variable->FType != value->FType) return false;
    return AssignMathObject(variable, value);
}

bool TMathParser::SetObject(const AnsiString& name, const TQComplex& value) {
    TMathObject* variable = GetObjectA(name);
    if (!variable || variable->FType != moSingle) return false;
    static_cast<TMathSingle*>(variable)->SetValue(value);
    return true;
}

bool TMathParser::ObjectExists(const AnsiString& name) const {
    return GetObjectA(name) != nullptr;
}

int TMathParser::SaveVars(TByteStream* stream) const {
    if (!stream) return mosNoStream;
    return FVars.Save(stream);
}

int TMathParser::LoadVars(TByteStream* stream) {
    if (!stream) return mosNoStream;
    const int code = FVars.Load(stream);
    // No count leaves the list as it was; every other outcome replaced it.
    if (code != mosNoCount) RefillVarStrings();
    return code;
}

void TMathParser::RefillVarStrings() {
    FVarStrings.Clear();
    for (int i = 0; i < FVars.FCount; ++i)
        FVarStrings.Add(::UpperCase(FVars.Get(i)->FName));
}

// The formula text, the error and the result object are kept; only the variables and the tree are
// reset.
void TMathParser::Reset() {
    FVars.Clear();
    FVarStrings.Clear();
    AddObject("x", moSingle);
    ClearNodes();
    FCompiled = false;
}

std::unique_ptr<TQBitmap> TMathParser::GetObjectImage(int index, int) const {
    const TMathObject* variable = GetObjectA(index);
    if (!variable) return nullptr;
    // The bitmap is sized to the name's text extent, filled with the back colour, and then the
    // name is drawn at its corner.
    auto picture = std::make_unique<TQBitmap>(FBackColor);
    TCanvas* canvas = picture->Canvas();
    canvas->Font.Assign(FFonts->IdentFont());
    canvas->Brush.SetColor(FBackColor);
    const AnsiString& name = variable->FName;
    picture->SetHeight(canvas->TextHeight(name));
    picture->SetWidth(canvas->TextWidth(name) + 1);
    canvas->FillRect(TRect(0, 0, picture->GetWidth(), picture->GetHeight()));
    canvas->TextOut(0, 0, name);
    return picture;
}

std::unique_ptr<TQBitmap> TMathParser::GetObjectImage(const AnsiString& name, int size) const {
    const int i = VariableIndex(name);
    return i < 0 ? nullptr : GetObjectImage(i, size);
}

// ---- The function table

void TMathParser::AddFunc(std::unique_ptr<TMathFunc> func) {
    if (!func) return;
    FFuncs.push_back(std::move(func));
    IndexFuncs();
}

void TMathParser::InsertFunc(std::unique_ptr<TMathFunc> func, int index) {
    if (!func) return;
    // An index of -1 and an index equal to the table size both append the function.
    if (index < 0 || index >= int(FFuncs.size()))
        FFuncs.push_back(std::move(func));
    else
        FFuncs.insert(FFuncs.begin() + index, std::move(func));
    IndexFuncs();
}

void TMathParser::IndexFuncs() {
    // The index is rebuilt from scratch after every change. Duplicate names collect all their
    // positions, so two functions named "sin" at positions 3 and 40 give "SIN" → {3, 40}.
    FFuncIndex.clear();
    for (size_t i = 0; i < FFuncs.size(); ++i)
        FFuncIndex[::UpperCase(FFuncs[i]->GetName())].push_back(int(i));
}

void TMathParser::ClearFuncs() {
    ClearNodes();
    FFuncs.clear();
    FFuncIndex.clear();
}

TMathFunc* TMathParser::GetFunc(int index) const {
    return index >= 0 && index < int(FFuncs.size()) ? FFuncs[size_t(index)].get() : nullptr;
}

bool TMathParser::IsFunc(const AnsiString& name) const {
    // This is a linear scan rather than a lookup in the upper-cased index, so CaseSensitive is
    // respected.
    for (const auto& func : FFuncs)
        if (NamesEqual(func->GetName(), name)) return true;
    return false;
}

bool TMathParser::NamesEqual(const AnsiString& a, const AnsiString& b) const {
    return FCaseSensitive ? a == b : SameText(a, b);
}

// ---- Helpers

TQComplex TMathParser::Round(const TQComplex& z) const {
    return z.Round(FPrecision);
}

AnsiString TMathParser::UpperCase(const AnsiString& text) const {
    // Characters the mask marks as quoted keep their case. For example, sin("ab") becomes
    // SIN("ab").
    const std::vector<bool> quoted = MathRewrite::StringMask(text);
    AnsiString result = text;
    for (size_t i = 0; i < result.size(); ++i)
        if (!quoted[i]) result[i] = UpCase(result[i]);
    return result;
}

void TMathParser::WriteLog(const AnsiString& line) const {
    if (FLog) FLog->Add(line);
}

// ---- The node table

void TMathParser::AddNode(std::unique_ptr<TMathNode> node, const AnsiString& id) {
    if (!node) return;
    node->SetNodeId(id);
    FNodes.push_back(std::move(node));
    FNodeIds.Add(id);
}

void TMathParser::ClearNodes() {
    // The program is dropped before the nodes it steps over. FMainNode only points into FNodes, so
    // it is cleared rather than deleted.
    FProgram.reset();
    FMainNode = nullptr;
    FNodes.clear();
    FNodeIds.Clear();
}

TMathNode* TMathParser::GetNode(int index) const {
    return index >= 0 && index < int(FNodes.size()) ? FNodes[size_t(index)].get() : nullptr;
}
