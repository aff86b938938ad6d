#pragma once
// One formula executed on two parsers of the same settings, one through its
// flat program where it has one and one through the tree only: what each
// execution left, to be compared bit for bit.

#include "formula/MathParser.h"

#include <cstring>
#include <vector>

struct TExecutionOutcome {
    AnsiString Exception; // the text of an exception that left Execute
    int Error = 0;
    AnsiString ErrorMsg;
    AnsiString ResultString;
    bool HasResult = false;
    int ResultType = -1;
    int Format = -1;
    unsigned char Bits[2 * sizeof(double)] = {}; // a scalar result's parts
    AnsiString Variables;                        // every variable's text
    std::vector<AnsiString> FuncErrors;          // each node's function's flag and message
    std::vector<AnsiString> NodeErrors;          // each node's flag and text

    bool operator==(const TExecutionOutcome& b) const {
        return Exception == b.Exception && Error == b.Error && ErrorMsg == b.ErrorMsg &&
               ResultString == b.ResultString && HasResult == b.HasResult &&
               ResultType == b.ResultType && Format == b.Format &&
               std::memcmp(Bits, b.Bits, sizeof Bits) == 0 && Variables == b.Variables &&
               FuncErrors == b.FuncErrors && NodeErrors == b.NodeErrors;
    }
    bool operator!=(const TExecutionOutcome& b) const { return !(*this == b); }
};

inline TExecutionOutcome ExecuteOutcome(TMathParser& parser) {
    TExecutionOutcome o;
    try {
        parser.Execute();
    } catch (const Exception& e) {
        o.Exception = "!" + e.Message;
    }
    o.Error = parser.GetError();
    o.ErrorMsg = parser.GetErrorMsg();
    o.ResultString = parser.GetResultString();
    if (const TMathObject* r = parser.GetResultObject()) {
        o.HasResult = true;
        o.ResultType = int(r->FType);
        o.Format = int(r->GetFormat());
        if (r->FType == moSingle) {
            const TQComplex z = static_cast<const TMathSingle*>(r)->GetValue();
            const double parts[2] = {double(z.GetRe()), double(z.GetIm())};
            std::memcpy(o.Bits, parts, sizeof parts);
        }
    }
    for (int i = 0; i < parser.GetObjectCount(); ++i)
        if (const TMathObject* v = parser.GetObjectA(i))
            o.Variables += v->FName + "=" + v->GetString() + ";";
    for (int i = 0; i < parser.GetNodeCount(); ++i) {
        const TMathNode* node = parser.GetNode(i);
        if (const TMathFunc* f = node->GetFunc())
            o.FuncErrors.push_back((f->GetErrorFlag() ? "1:" : "0:") + f->GetErrorMsg());
        o.NodeErrors.push_back((node->GetErrorFlag() ? "1:" : "0:") + node->GetErrorText());
    }
    return o;
}
