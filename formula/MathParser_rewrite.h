#pragma once
// Text rewriting that runs before the formula is tokenized: the surface
// notation of the formula language becomes plain calls and operators.
//   ";" -> ","          blanks go          {a,b} -> Complex(a,b)
//   [[a,b],[c,d]] -> __Matrix(a,b,c,d,2,2)  [a,b] -> __Vect(a,b)
//   |x| -> Abs(x)       AND, OR -> &, |    lone e, i -> EVar, IVar
//   IntS(f,v,...) -> IntS('f','v',...)
// The compiler runs the passes in the order of PreparseFormula on the text
// "R_s_l_t(" + formula + ")". Every pass leaves quoted parts alone (double-
// quoted strings and single-quoted expressions), and every pass ends: what it
// cannot pair is left as it stands for the compiler to report.
//
// The passes belong to the formula component, which calls them with a sink
// for its trace lines (set only when it traces parsing).

#include "platform/SysUtils.h"

#include <functional>
#include <vector>

namespace MathRewrite {

// Receives one trace line; an empty sink writes nothing.
using TRewriteLog = std::function<void(const AnsiString&)>;

// True when the character at position (from 1) lies inside a quoted part. A
// double quote opens or closes a double-quoted part unless a single-quoted one
// is open, and the other way round, so a quote of the other kind inside a
// quoted part changes nothing. The opening quote counts as inside, the
// closing one as outside.
bool PosInString(const AnsiString& text, int position);
// PosInString of every character at once: element i is PosInString(i + 1).
std::vector<bool> StringMask(const AnsiString& text);

// True when name, standing at position (from 1), is an operand of its own:
// the character before it is one of ( , + - * / ^ ! & | % = < > : (or it
// starts the text) and the character after it is one of
// ) , + - * / ^ ! & | % = < > : (or it ends the text).
bool IsArgument(const AnsiString& text, const AnsiString& name, int position);

AnsiString PreparseCommas(const AnsiString& text);
// Also drops control characters (tabs, line breaks, DEL) outside quotes.
AnsiString RemoveSpaces(const AnsiString& text, const TRewriteLog& log = {});
// "i}" and "I}" become ")" only where the i stands alone, not where it ends a
// name: {3,4i} is Complex(3,4), {0,Pi} is Complex(0,Pi).
AnsiString PreparseComplex(const AnsiString& text, const TRewriteLog& log = {});
AnsiString PreparseMatrix(const AnsiString& text, const TRewriteLog& log = {});
// The text between "[[" and "]]" as a __Matrix call: cells row by row, then
// the row and column counts; short rows and empty cells are filled with 0.
AnsiString MakeMatrixArgList(const AnsiString& inner);
AnsiString PreparseVector(const AnsiString& text, const TRewriteLog& log = {});
// A bar opens a pair only where an operand is expected (at the start, after
// an opening bracket, a comma or an operator); elsewhere it closes the
// innermost open pair of its bracket level, or else is the operator "|".
AnsiString PreparseAbs(const AnsiString& text, const TRewriteLog& log = {});
// names: the function names and the existing variables' names, which are
// never broken up (see the rule in the source).
AnsiString PreparseLogic(const AnsiString& text, const std::vector<AnsiString>& names,
                         const TRewriteLog& log = {});
// Whether the letters AND or OR (any case) occur anywhere in text: without
// them PreparseLogic returns the text as it is, and needs no names.
bool HoldsLogicLetters(const AnsiString& text);
AnsiString PreparseE(const AnsiString& text, const TRewriteLog& log = {});
AnsiString PreparseI(const AnsiString& text, const TRewriteLog& log = {});
AnsiString PreparseIntS(const AnsiString& text, const TRewriteLog& log = {});
// One call "IntS(...)": each of its first two arguments (split at the commas
// outside brackets and quotes) single-quoted unless it is quoted already.
AnsiString PrepIntSimp(const AnsiString& call);

// All passes in the compiler's order.
AnsiString PreparseFormula(const AnsiString& text, const std::vector<AnsiString>& names,
                           const TRewriteLog& log = {});

} // namespace MathRewrite
