#pragma once
// Typesetting: pictures of text, prefix and infix operators, function calls
// and parentheses built from the pictures of their arguments.
//
// Every picture returned is new and the caller's; argument lists and
// argument pictures stay the caller's. Layouts share one axis row A, the
// largest Y of their arguments: each argument is copied with its Y on row A,
// texts are centred on it, the layout is A + the largest (height - Y) rows
// high, its Y is A and its X the centre column. They are drawn on the
// parser's BackColor in its fonts; size is a font size in points.

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "values/Umathgraph.h"
#include "values/Umathobj.h"
#include "values/uQBitmap.h"

#include <memory>

// picture's pixels with its top left corner at (x, y) of canvas, as
// canvas->Draw of its bitmap puts them, but a laid-out picture is drawn
// straight there rather than on its own first. The canvas keeps its font
// and brush.
void DrawPicture(TCanvas* canvas, int x, int y, const TQBitmap* picture);

// The larger of the two heights; a missing piece counts as 0 high.
int MaxImageHeight(const TQBitmap* a, const TQBitmap* b);

// text in bold "Arial" at size in color on backColor: text width + 1 wide,
// text height high, reference point in the centre, type moExpression.
std::unique_ptr<TQBitmap> MakeTextImage(const AnsiString& text, int size, TColor color,
                                        TColor backColor);

// "(" or ")" for a picture height high, in the fonts' Color on BackColor,
// drawn into canvas as a 4 x (height - 1) strip at (x, y); nothing for a
// height of 1 or less. They return the advance: 4 and 5.
int DrawLeftBracket(TCanvas* canvas, const TMathImageSource* parser, int height, int x, int y);
int DrawRightBracket(TCanvas* canvas, const TMathImageSource* parser, int height, int x, int y);

// op then the one picture of args, bracketed on request; null unless args
// holds exactly one picture.
std::unique_ptr<TQBitmap> MakePrefixImage(const AnsiString& op, const TQBitmapList* args,
                                          const TMathImageSource* parser, int size, bool brackets);
// The two pictures of args with op between them, each bracketed on
// request; null unless args holds exactly two pictures. op brings its own
// spacing.
std::unique_ptr<TQBitmap> MakeInfixImage(const AnsiString& op, const TQBitmapList* args,
                                         const TMathImageSource* parser, int size, bool bracketLeft,
                                         bool bracketRight);
// name(P1, P2, ...) over the pictures of args (none for a null list).
std::unique_ptr<TQBitmap> MakeFunctionImage(const AnsiString& name, const TQBitmapList* args,
                                            const TMathImageSource* parser, int size);

// The arguments of a tree node, as its function's drawing receives them:
// argument i is values[i] when that is set (a constant), else nodes[i] (a
// sub-node), else line i of names (a variable's name; a missing line or
// list counts as ""). values and nodes, when given, hold count entries.
using TMathArgValues = const TMathObject* const*;
using TMathArgNodes = TMathImageNode* const*;
using TMathArgNames = const TStrings*;

// The pictures of the arguments in order: a value's own picture, a node's
// picture, or the name as a text piece; an argument without one leaves no
// gap. Never null.
std::unique_ptr<TQBitmapList> MakeArgImages(TMathArgValues values, TMathArgNodes nodes,
                                            TMathArgNames names, const TMathImageSource* parser,
                                            int count, int size);

// A prefix operator over the node's arguments, the operand bracketed when
// it is a "+" or "-" node; the text "NULL(2)" when no argument has a
// picture; null when the pictures are not exactly one.
std::unique_ptr<TQBitmap> MakePrefixOperatorImage(const AnsiString& op, TMathArgValues values,
                                                  TMathArgNodes nodes, TMathArgNames names,
                                                  const TMathImageSource* parser, int count,
                                                  int size);
// An infix operator over the node's arguments. A "+" or "-" node is
// bracketed as either operand of "\xD7" (times) and "^", and as the right
// operand of "-"; "NULL(2)" when no argument has a picture; null when the
// pictures are not exactly two.
std::unique_ptr<TQBitmap> MakeInfixOperatorImage(const AnsiString& op, TMathArgValues values,
                                                 TMathArgNodes nodes, TMathArgNames names,
                                                 const TMathImageSource* parser, int count,
                                                 int size);
// name(arguments): the function-call notation; null when no argument has a
// picture.
std::unique_ptr<TQBitmap> MakeFunctionCallImage(const AnsiString& name, TMathArgValues values,
                                                TMathArgNodes nodes, TMathArgNames names,
                                                const TMathImageSource* parser, int count,
                                                int size);
