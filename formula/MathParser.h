#pragma once
// TMathParser, the formula component: it holds a formula text, compiles it
// into a tree of nodes over its table of 82 function objects, executes the
// tree into a result object, keeps named variables, draws the typeset
// picture of the formula and can trace all of this into a log.
//
// Use: SetFormula, Compile, Execute; the outcome is Error, ErrorMsg and the
// result object. Error codes: 0 none; 1 "Empty expression!" or the text of a
// failing node (binding or execution); 2 "Brackets not passed!"; 3 "Formats
// (#) not passed!"; 4 "No Main node!"; 577 "Syntax error!".
//
// Variables live from formula to formula under upper-cased names; VarStrings
// runs parallel to them (entry i names variable i). Exceptions raised by the
// value classes during a calculation leave Execute to its caller.
//
// A function that evaluates a sub-formula, and a value that draws itself from
// its text, use a private parser, never re-enter their owner's.

#include "formula/Umathfnc.h"
#include "formula/Umathnode.h"
#include "formula/Umathprog.h"
#include "formula/Utokens.h"
#include "platform/ByteStream.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "values/Ucomplex.h"
#include "values/Umathgraph.h"
#include "values/Umathobj.h"
#include "values/Umathtypes.h"
#include "values/uMathParserFonts.h"
#include "values/uQBitmap.h"

#include <memory>
#include <unordered_map>
#include <vector>

class TMathParser : public TMathImageSource {
public:
    // Deepest tree a formula may make: evaluation and pictures recurse
    // through it. Deeper formulas fail with error 1 "Expression too complex!".
    static constexpr int MaxNodeDepth = 1000;

    // Creates the 82 function objects in table order and the variable "x".
    TMathParser();
    ~TMathParser() override;
    TMathParser(const TMathParser&) = delete;
    TMathParser& operator=(const TMathParser&) = delete;

    // ---- Properties
    const AnsiString& GetFormula() const { return FFormula; }
    // A new text resets Compiled, Error and ErrorMsg; the same text changes nothing.
    void SetFormula(const AnsiString& text);
    int GetFunctionCount() const { return int(FFuncs.size()); }
    void SetFuncCount(int) {} // the count follows the table
    bool GetCompiled() const { return FCompiled; }
    bool GetClearLog() const { return FClearLog; }
    void SetClearLog(bool on) { FClearLog = on; }
    int GetError() const { return FError; }
    const AnsiString& GetErrorMsg() const { return FErrorMsg; }
    // The sink of the trace lines (borrowed); null traces nothing.
    TStrings* GetLog() const { return FLog; }
    void SetLog(TStrings* log) { FLog = log; }
    bool GetCaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool on) { FCaseSensitive = on; }
    bool GetApproximate() const { return FApproximate; }
    void SetApproximate(bool on) { FApproximate = on; }
    // Trace of node evaluation, pictures and result deletion.
    bool GetTestMode() const { return FTestMode; }
    void SetTestMode(bool on) { FTestMode = on; }
    // Trace of execution and of each calculation.
    bool GetShowCalc() const { return FShowCalc; }
    void SetShowCalc(bool on) { FShowCalc = on; }
    // Trace of compilation and decoding.
    bool GetShowParsing() const { return FShowParsing; }
    void SetShowParsing(bool on) { FShowParsing = on; }
    // A name that is not a variable creates a moSingle variable instead of failing.
    bool GetDefineByFirstUseAllow() const { return FDefineByFirstUseAllow; }
    void SetDefineByFirstUseAllow(bool on) { FDefineByFirstUseAllow = on; }
    TAngleMeasure GetAngleMeasure() const { return FAngleMeasure; }
    void SetAngleMeasure(TAngleMeasure measure) { FAngleMeasure = measure; }
    // Digits after the point of result texts and pictures; 0 to 9, others ignored.
    int GetPrecision() const override { return FPrecision; }
    void SetPrecision(int digits);
    TMathFormat GetResultFormat() const { return FResultFormat; }
    void SetResultFormat(TMathFormat format) { FResultFormat = format; }
    // ErrorMsg when Error is set; else the result rounded to Precision
    // digits; "NULL" without a result.
    AnsiString GetResultString() const;
    // The variables' names, parallel to the variables (kept by the parser).
    TStringList* GetVarStrings() { return &FVarStrings; }
    // The picture of the formula after a successful compilation (kept by
    // the parser), or null.
    TQBitmap* GetImage() const { return FImage.get(); }
    // Font size of the formula picture: 6 to 36, others ignored.
    int GetBaseSize() const override { return FBaseSize; }
    void SetBaseSize(int size);
    // The four fonts and the ink colour of the pictures.
    const TMathParserFonts& GetFonts() const override { return *FFonts; }
    TMathParserFonts& GetFonts() { return *FFonts; }
    // Takes the fonts and the colour of fonts; null changes nothing.
    void SetFonts(const TMathParserFonts* fonts) { FFonts->Assign(fonts); }
    // The paper of the pictures; clWhite at first.
    TColor GetBackColor() const override { return FBackColor; }
    void SetBackColor(TColor color) { FBackColor = color; }

    // ---- Compiling and executing
    void Compile();
    // Compiles first when needed; then, whenever the formula is compiled,
    // clears the error of an earlier execution and evaluates the main node.
    // Without a log, a formula of scalar calculations runs as its flat
    // program (same value, same outcome), falling back to the tree wherever
    // the program stops.
    void Execute();
    // Execute's value for a compiled formula with a flat program and no
    // log, for a caller that evaluates it many times: true with the value,
    // leaving the result object, the error and the nodes as they are; false
    // when the program stops or there is none, and Execute gives the outcome.
    bool ExecuteValue(TQComplex& value);
    // The flat program of the compiled formula, or null when it has none.
    const TMathProgram* GetProgram() const { return FProgram.get(); }
    // Every execution through the tree, never the program: the reference
    // the program is compared with.
    bool GetTreeOnly() const { return FTreeOnly; }
    void SetTreeOnly(bool on) { FTreeOnly = on; }
    // The result of the last successful execution (kept by the parser), or null.
    TMathObject* GetResultObject() const { return FResultObject.get(); }

    // ---- Variables. Names are identifiers (a letter or "_", then letters,
    // digits or "_") and compare without regard to case.
    // False, and nothing changed, for a name that exists or is no identifier.
    bool AddObject(const AnsiString& name, TMathObjectType type);
    bool DeleteObject(const AnsiString& name);
    TMathObject* GetObjectA(int index) const;
    TMathObject* GetObjectA(const AnsiString& name) const;
    // Copies the value (not the name or format) into an existing variable of
    // the same type.
    bool SetObject(const AnsiString& name, const TMathObject* value);
    // Sets an existing moSingle variable.
    bool SetObject(const AnsiString& name, const TQComplex& value);
    bool ObjectExists(const AnsiString& name) const;
    int GetObjectCount() const { return FVars.FCount; }
    // Changes whenever a variable is added, deleted or the list replaced
    // (TMathObjectList::GetStamp): variables found before stay valid while
    // it stays.
    std::uint64_t GetObjectsStamp() const { return FVars.GetStamp(); }
    // The variable list record: 0 written, -1 no stream, else the list's code.
    int SaveVars(TByteStream* stream) const;
    // Replaces the variables: 0 read, -1 no stream, else the list's code;
    // VarStrings follows the variables (upper-cased names).
    int LoadVars(TByteStream* stream);
    // Clears the variables, adds "x" again and forgets the compiled tree.
    void Reset();
    // The variable's name in the identifier font on BackColor (text width +
    // 1 by text height); null for no such variable. size is not used.
    std::unique_ptr<TQBitmap> GetObjectImage(int index, int size) const;
    std::unique_ptr<TQBitmap> GetObjectImage(const AnsiString& name, int size) const;

    // ---- The function table
    void AddFunc(std::unique_ptr<TMathFunc> func);
    // Before position index; an index outside the table appends.
    void InsertFunc(std::unique_ptr<TMathFunc> func, int index);
    void ClearFuncs();
    TMathFunc* GetFunc(int index) const;
    // A function of that name (exact with CaseSensitive, else ignoring case).
    bool IsFunc(const AnsiString& name) const;

    // ---- Helpers
    // Each part rounded to Precision digits, halves away from zero.
    TQComplex Round(const TQComplex& z) const;
    // The characters outside quotes upper-cased.
    AnsiString UpperCase(const AnsiString& text) const;
    // Appends one line to the log when one is set.
    void WriteLog(const AnsiString& line) const;

    // ---- The compiled tree
    // The node at index in creation order, null outside the table.
    TMathNode* GetNode(int index) const;
    int GetNodeCount() const { return int(FNodes.size()); }
    TMathNode* GetMainNode() const { return FMainNode; }
    const TStringList& GetNodeIds() const { return FNodeIds; }
    const TMathTokenList& GetTokens() const { return FTokens; }

    // ---- The compiler's stages, in the order Compile runs them.
    AnsiString PreparseCommas(const AnsiString& text) const;
    AnsiString RemoveSpaces(const AnsiString& text) const;
    AnsiString PreparseComplex(const AnsiString& text) const;
    AnsiString PreparseMatrix(const AnsiString& text) const;
    AnsiString MakeMatrixArgList(const AnsiString& inner) const;
    AnsiString PreparseVector(const AnsiString& text) const;
    AnsiString PreparseAbs(const AnsiString& text) const;
    AnsiString PreparseLogic(const AnsiString& text) const;
    AnsiString PreparseE(const AnsiString& text) const;
    AnsiString PreparseI(const AnsiString& text) const;
    AnsiString PreparseIntS(const AnsiString& text) const;
    AnsiString PrepIntSimp(const AnsiString& call) const;
    bool IsArgument(const AnsiString& text, const AnsiString& name, int position) const;
    bool PosInString(const AnsiString& text, int position) const;
    // Token passes and checks: true for a failure.
    bool AnalizeSymbols();
    bool AnalizeIdents();
    bool AnalizeHiddenMul();
    bool CheckBrackets(const AnsiString& text) const;
    bool CheckFormats(const AnsiString& text) const;
    // Binding.
    void ParseBracket();
    // Binds the functions of the table within the tokens from..to; returns
    // the position of the range's last token afterwards.
    int ParseFunc(int from, int to);
    void AddNode(std::unique_ptr<TMathNode> node, const AnsiString& id);
    void ClearNodes();

private:
    bool Tracing() const { return FLog && FShowParsing; }
    void TraceParsing(const AnsiString& line) const;
    void TraceTokens(const char* caption) const;
    std::vector<AnsiString> KnownNames() const;
    bool SplitIdent(int i, const AnsiString& name, int value);
    bool NamesEqual(const AnsiString& a, const AnsiString& b) const;
    enum TBindOutcome { bdBound, bdBlocked, bdFailed };
    struct TBinding {
        TBindOutcome Outcome;
        int Position; // where the node's reference stands when bound
    };
    TBinding BindAt(TMathFunc& func, int k, int from, int& to, AnsiString& lastFunc);
    TBinding BindChain(TMathFunc& func, int k, int from, int& to, AnsiString& lastFunc);
    TMathFunc* FuncOf(const TMathToken* token) const;
    bool BindFunction(TMathFunc& func, int from, int& to, bool& deferred, bool& progress);
    bool HasLeftOperand(int position) const;
    void FailCompile(int error, const AnsiString& message);
    void FinishCompile();
    bool RunProgram();
    std::unique_ptr<TQBitmap> DrawFormula();
    void TraceNodes() const;
    void IndexFuncs();
    int VariableIndex(const AnsiString& name) const;
    void RefillVarStrings();

    AnsiString FFormula;
    bool FCompiled = false;
    bool FClearLog = false;
    int FError = 0;
    AnsiString FErrorMsg;
    TStrings* FLog = nullptr;
    bool FCaseSensitive = false;
    bool FApproximate = true;
    bool FTestMode = false;
    bool FShowCalc = true;
    bool FShowParsing = false;
    bool FDefineByFirstUseAllow = false;
    TAngleMeasure FAngleMeasure = amRadian;
    int FPrecision = 6;
    TMathFormat FResultFormat = mfReal;
    TStringList FVarStrings;
    std::unique_ptr<TQBitmap> FImage;
    int FBaseSize = 10;
    std::unique_ptr<TMathParserFonts> FFonts;
    TColor FBackColor = clWhite;

    std::vector<std::unique_ptr<TMathFunc>> FFuncs;
    // Positions in the table by upper-cased name.
    std::unordered_map<AnsiString, std::vector<int>> FFuncIndex;
    TMathObjectList FVars;
    TMathTokenList FTokens;
    std::vector<std::unique_ptr<TMathNode>> FNodes;
    TStringList FNodeIds;
    TMathNode* FMainNode = nullptr;
    bool FBindingStopped = false;
    std::unique_ptr<TMathObject> FResultObject;
    std::unique_ptr<TMathProgram> FProgram; // steps over FNodes, cleared with them
    bool FTreeOnly = false;
};
