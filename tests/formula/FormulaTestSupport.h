#pragma once
// Helpers shared by the tests of the formula engine.

#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "formula/Umathnode.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

// The shape of a compiled tree, independent of what the functions compute:
// a binary operator as (a op b), "!" as (a!), any other function as
// name(args), a constant as its text, a variable as its name. The wrapper
// R_s_l_t is left out.
inline AnsiString TreeText(const TMathNode* node) {
    if (!node) return "<null>";
    std::vector<AnsiString> args;
    for (int i = 0; i < node->GetArgCount(); ++i) {
        if (const TMathObject* v = node->GetArgValue(i))
            args.push_back(v->GetString());
        else if (const TMathNode* n = node->GetArgNode(i))
            args.push_back(TreeText(n));
        else
            args.push_back(node->GetArgName(i));
    }
    const TMathFunc& func = *node->GetFunc();
    const AnsiString& name = func.GetName();
    if (name == "R_s_l_t" && args.size() == 1) return args[0];
    if (func.GetLeftCount() == 1 && func.GetRightCount() == 1 && args.size() == 2)
        return "(" + args[0] + name + args[1] + ")";
    if (name == "!" && args.size() == 1) return "(" + args[0] + "!)";
    AnsiString text = name + "(";
    for (size_t i = 0; i < args.size(); ++i)
        text += (i ? "," : "") + args[i];
    return text + ")";
}

// Compiles formula in parser and gives the tree of its main node, or
// "#" + the error code and message.
inline AnsiString CompiledTree(TMathParser& parser, const AnsiString& formula) {
    parser.SetFormula(formula);
    parser.Compile();
    if (parser.GetError() != 0)
        return "#" + IntToStr(parser.GetError()) + " " + parser.GetErrorMsg();
    return TreeText(parser.GetMainNode());
}

// Compiles and executes formula; the result text or "#" + code and message.
inline AnsiString Evaluated(TMathParser& parser, const AnsiString& formula) {
    parser.SetFormula(formula);
    parser.Execute();
    if (parser.GetError() != 0)
        return "#" + IntToStr(parser.GetError()) + " " + parser.GetErrorMsg();
    return parser.GetResultString();
}

// The picture of formula compiled by parser (owned by the parser), or null;
// a formula that does not compile fails the test.
inline TQBitmap* CompiledImage(TMathParser& parser, const AnsiString& formula) {
    parser.SetFormula(formula);
    parser.Compile();
    EXPECT_TRUE(parser.GetCompiled()) << formula;
    return parser.GetImage();
}

// The width of text in the parser's symbol font at its base size.
inline int SymbolTextWidth(const TMathParser& parser, const AnsiString& text) {
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font.Assign(parser.GetFonts().SymbolFont());
    scratch.Canvas()->Font.SetSize(parser.GetBaseSize());
    return scratch.Canvas()->TextWidth(text);
}
