// Vectors and matrices: Len, the literals __Vect and __Matrix, Dot, Cross,
// Det, Trans.
#include "formula/Umathfnc.h"

#include "formula/MathParser.h"
#include "formula/Umathfnc_pieces.h"

#include <algorithm>
#include <cstdint>

namespace {

// The cast is unchecked, so the caller must already know that argument i is a moVector; the
// reference is valid only while the argument list lives.
const TQVector& VectorArg(const TMathObjectList& args, int i) {
    return static_cast<const TMathVector*>(args.Get(i))->FValue;
}

// Like VectorArg, this needs argument i to be a moMatrix already.
const TQMatrix& MatrixArg(const TMathObjectList& args, int i) {
    return static_cast<const TMathMatrix*>(args.Get(i))->FValue;
}

// Reads arguments 0 and 1, so the caller must have checked for at least two arguments first.
bool BothVectors(const TMathObjectList& args) {
    return args.Get(0)->FType == moVector && args.Get(1)->FType == moVector;
}

} // namespace

std::unique_ptr<TMathObject> TLengthFunc::Calc(const TMathObjectList& args) {
    // A wrong argument count gives null with no message; only a non-vector argument sets one.
    if (args.FCount != 1) return nullptr;
    if (args.Get(0)->FType != moVector) {
        SetError("Invalid arg!");
        return nullptr;
    }
    return std::make_unique<TMathSingle>(VectorArg(args, 0).Norm());
}

// Vectors of different sizes have no dot product: a 0 would pass for one.
std::unique_ptr<TMathObject> TVDotFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    if (!BothVectors(args) || VectorArg(args, 0).GetSize() != VectorArg(args, 1).GetSize()) {
        SetError("Invalid arg!");
        return nullptr;
    }
    const TQVector& a = VectorArg(args, 0);
    const TQVector& b = VectorArg(args, 1);
    // The calc text is the two vectors' own texts joined by a separator byte.
    if (CalcTextWanted()) FCalcText = a.GetString() + " \xB7 " + b.GetString();
    return std::make_unique<TMathSingle>(a.Dot(b));
}

std::unique_ptr<TMathObject> TVCrossFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    if (!BothVectors(args)) {
        SetError("Invalid arg!");
        return nullptr;
    }
    const TQVector& a = VectorArg(args, 0);
    const TQVector& b = VectorArg(args, 1);
    const int n = a.GetSize();
    // Vectors of different sizes, or of a size other than 2 or 3, give null with no message. For
    // example, sizes 3 and 2 do, and so do sizes 4 and 4.
    if (n != b.GetSize() || (n != 2 && n != 3)) return nullptr;
    if (CalcTextWanted()) FCalcText = a.GetString() + " \xD7 " + b.GetString();
    return std::make_unique<TMathVector>(a.Cross(b));
}

// A zero pivot raises; the exception leaves the evaluation.
std::unique_ptr<TMathObject> TMDetFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 1) return nullptr;
    if (args.Get(0)->FType != moMatrix) {
        SetError("Invalid arg!");
        return nullptr;
    }
    const TQMatrix& m = MatrixArg(args, 0);
    // Det needs as many rows as columns, so a 2×3 matrix stops here with a message.
    if (m.GetRows() != m.GetCols()) {
        SetError("Not square matrix!");
        return nullptr;
    }
    if (CalcTextWanted()) FCalcText = "DET( " + m.GetString() + " )";
    return std::make_unique<TMathSingle>(m.Det());
}

std::unique_ptr<TMathObject> TMTransFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 1) return nullptr;
    if (args.Get(0)->FType != moMatrix) {
        SetError("Invalid arg!");
        return nullptr;
    }
    const TQMatrix& m = MatrixArg(args, 0);
    // A matrix with no rows or no columns is refused before Transpose runs.
    if (m.GetRows() == 0 || m.GetCols() == 0) {
        SetError("Empty matrix!");
        return nullptr;
    }
    if (CalcTextWanted()) FCalcText = "TRANS( " + m.GetString() + " )";
    return std::make_unique<TMathMatrix>(m.Transpose());
}

// ---- The literals: [a, b, ...] and [[a, b], [c, d]]

namespace {

// Checks the half-open range from .. to-1; an empty range counts as a match.
bool AllOfType(const TMathObjectList& args, int from, int to, TMathObjectType type) {
    for (int i = from; i < to; ++i)
        if (args.Get(i)->FType != type) return false;
    return true;
}

} // namespace

// A vector of the numbers (complex ones kept whole), or a matrix whose rows
// are the vectors (shorter rows filled with 0).
std::unique_ptr<TMathObject> TVectorFunc::Calc(const TMathObjectList& args) {
    const int n = args.FCount;
    if (n == 0) return nullptr;
    // Cleared on every call, so a call that wants no calc text leaves none from an earlier call.
    FCalcText.clear();
    const TMathObjectType kind = args.Get(0)->FType;
    // The first argument decides the kind, and every argument must share it. So [1, [2, 3]] mixes
    // a number with a vector and gives null.
    if ((kind != moSingle && kind != moVector) || !AllOfType(args, 0, n, kind)) return nullptr;
    if (kind == moSingle) {
        TQVector v;
        v.SetSize(n);
        for (int i = 0; i < n; ++i)
            v.Set(i, static_cast<const TMathSingle*>(args.Get(i))->GetValue());
        if (CalcTextWanted()) FCalcText = v.GetString();
        return std::make_unique<TMathVector>(v);
    }
    // The matrix is as wide as its longest row. Rows of sizes 2 and 3 give a 2×3 matrix, and the
    // missing cell of the first row stays as the constructor made it.
    int cols = 0;
    for (int i = 0; i < n; ++i)
        cols = std::max(cols, static_cast<const TMathVector*>(args.Get(i))->GetValue().GetSize());
    TQMatrix m(n, cols);
    if (CalcTextWanted()) FCalcText = "[";
    for (int r = 0; r < n; ++r) {
        const TQVector row = static_cast<const TMathVector*>(args.Get(r))->GetValue();
        for (int c = 0; c < row.GetSize(); ++c)
            m.SetCell(r, c, row.Get(c));
        // The text is "[" followed by each row's own text, with nothing between the rows, and then
        // "]".
        if (CalcTextWanted()) FCalcText += row.GetString();
    }
    if (CalcTextWanted()) FCalcText += "]";
    return std::make_unique<TMathMatrix>(m);
}

// The cells row by row, then the row count and the column count.
std::unique_ptr<TMathObject> TMatrixFunc::Calc(const TMathObjectList& args) {
    const int n = args.FCount;
    // At least one cell is needed besides the two counts.
    if (n <= 2) return nullptr;
    // Every cell must be a number as well as the two counts.
    if (!AllOfType(args, 0, n, moSingle)) {
        SetError("Invalid arguments!");
        return nullptr;
    }
    // The counts come from the real parts of the last two arguments, truncated by TruncInt32.
    const int32_t rows =
        TruncInt32(static_cast<const TMathSingle*>(args.Get(n - 2))->GetValue().GetRe());
    const int32_t cols =
        TruncInt32(static_cast<const TMathSingle*>(args.Get(n - 1))->GetValue().GetRe());
    // The product is taken in 64 bits, so large counts cannot wrap. A 2×3 shape needs exactly 6
    // cells plus 2 counts, so n must be 8.
    if (rows <= 0 || cols <= 0 || int64_t(rows) * cols + 2 != n) {
        SetError("Invalid dimension:[" + IntToStr(rows) + "][" + IntToStr(cols) + "]!");
        return nullptr;
    }
    TQMatrix m(rows, cols);
    // Cells are stored row by row. With cols = 3, cell s = 4 goes to row 1, column 1.
    for (int s = 0; s < n - 2; ++s)
        m.SetCell(s / cols, s % cols, static_cast<const TMathSingle*>(args.Get(s))->GetValue());
    return std::make_unique<TMathMatrix>(m);
}

// ---- Pictures of the literals

namespace {

// One picture for each argument from 0 to count-1. ArgPicture never gives null, so every entry can
// be dereferenced.
std::vector<std::unique_ptr<TQBitmap>> ElementPictures(TMathArgValues objects, TMathArgNodes nodes,
                                                       TMathArgNames names,
                                                       const TMathParser& parser, int count,
                                                       int size) {
    std::vector<std::unique_ptr<TQBitmap>> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back(ArgPicture(objects, nodes, names, parser, i, size));
    return pictures;
}

// A square bracket height high, its serifs pointing right (dir 1) or left
// (dir -1) from column x.
void DrawSquareBracket(TCanvas* canvas, int x, int dir, int height) {
    // Draws the top serif, the upright and the bottom serif, each serif 3 pixels long.
    canvas->MoveTo(x + 3 * dir, 0);
    canvas->LineTo(x, 0);
    canvas->LineTo(x, height - 1);
    canvas->LineTo(x + 3 * dir, height - 1);
}

// The paper is filled with the background colour. The pen takes the font colour, so later brackets
// are drawn in ink.
std::unique_ptr<TQBitmap> NewPaper(const TMathParser& parser, int width, int height) {
    auto piece = std::make_unique<TQBitmap>(parser.GetBackColor());
    piece->SetWidth(width);
    piece->SetHeight(height);
    TCanvas* canvas = piece->Canvas();
    canvas->Brush.SetColor(parser.GetBackColor());
    canvas->FillRect(TRect(0, 0, width, height));
    canvas->Pen.SetColor(parser.GetFonts().Color());
    return piece;
}

// The row and column counts of a matrix literal's last two arguments, when
// both are constant numbers.
bool MatrixShape(TMathArgValues objects, int count, int32_t& rows, int32_t& cols) {
    // The shape is known only when both counts are already evaluated numbers. Counts that exist
    // only as nodes or names give false.
    if (count < 2 || objects == nullptr) return false;
    const TMathObject* r = objects[count - 2];
    const TMathObject* c = objects[count - 1];
    if (r == nullptr || c == nullptr || r->FType != moSingle || c->FType != moSingle) return false;
    rows = TruncInt32(static_cast<const TMathSingle*>(r)->GetValue().GetRe());
    cols = TruncInt32(static_cast<const TMathSingle*>(c)->GetValue().GetRe());
    return true;
}

} // namespace

std::unique_ptr<TQBitmap> TVectorFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                            TMathArgNames names, int count, int size) {
    if (FOwner == nullptr) return nullptr;
    const TMathParser& parser = *FOwner;
    const TColor ink = parser.GetFonts().Color();
    // 1. No elements.
    if (count <= 0) return MakeTextImage("__Vector[?]", size, ink, parser.GetBackColor());
    // 2. The elements on one axis.
    const auto pictures = ElementPictures(objects, nodes, names, parser, count, size);
    // height is the tallest element, axis is the lowest reference point, and working allows 20
    // spare columns per element; the width is cut to size later.
    int height = 0, axis = 0, working = 0;
    for (const auto& p : pictures) {
        height = std::max(height, p->GetHeight());
        axis = std::max(axis, p->Y());
        working += p->GetWidth() + 20;
    }
    // 3-4. The paper and the left bracket.
    auto piece = NewPaper(parser, working, height);
    piece->SetFY(axis);
    TCanvas* canvas = piece->Canvas();
    DrawSquareBracket(canvas, 1, 1, height);
    // 5. Elements with commas between them.
    canvas->Font.SetName("Arial");
    canvas->Font.SetSize(size);
    canvas->Font.SetColor(ink);
    // Elements start at column 5, just past the left bracket at column 1 and its serifs.
    int x = 5;
    for (int i = 0; i < count; ++i) {
        const TQBitmap& p = *pictures[size_t(i)];
        canvas->Draw(x, axis - p.Y(), p.Bitmap());
        x += p.GetWidth();
        // Stops before a comma would follow the last element.
        if (i + 1 == count) break;
        canvas->TextOut(x, axis - canvas->TextHeight(",") / 2, ",");
        x += canvas->TextWidth(",") + 2;
    }
    // 6-7. The right bracket, then the width cut behind it.
    DrawSquareBracket(canvas, x + 3, -1, height);
    // The right bracket stands at x+3 with its serifs pointing back to x, so x+6 keeps it and a
    // small margin.
    piece->SetWidth(x + 6);
    // The reference point is the horizontal middle on the elements' shared axis.
    piece->SetFX(piece->GetWidth() / 2);
    piece->SetFY(axis);
    return piece;
}

// A literal that cannot be drawn logs why and gives a placeholder: drawing
// never stops for a dialog.
std::unique_ptr<TQBitmap> TMatrixFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                            TMathArgNames names, int count, int size) {
    if (FOwner == nullptr) return nullptr;
    const TMathParser& parser = *FOwner;
    const TColor ink = parser.GetFonts().Color();
    const TColor paper = parser.GetBackColor();
    // 1-2. The shape.
    int32_t rows = 0, cols = 0;
    if (!MatrixShape(objects, count, rows, cols)) {
        // A shape that is not known logs "Error in args" and returns placeholder (1). A bad shape
        // returns placeholder (2), so the two cases can be told apart.
        parser.WriteLog("Error in args");
        return MakeTextImage("__Matrix[?](1)", size, ink, paper);
    }
    // The same shape rule as in Calc: positive counts and exactly rows × cols cells before the two
    // counts.
    if (rows <= 0 || cols <= 0 || int64_t(rows) * cols + 2 != count) {
        parser.WriteLog("Error in Row(" + IntToStr(rows) + ") or Col(" + IntToStr(cols) + ")");
        return MakeTextImage("__Matrix[?](2)", size, ink, paper);
    }
    // 3. Cell pictures and the boxes of rows and columns.
    const auto cells = ElementPictures(objects, nodes, names, parser, count - 2, size);
    // Each row box is its tallest cell plus 3, and each column box is its widest cell plus 3.
    std::vector<int> rowHeight(size_t(rows), 0), colWidth(size_t(cols), 0);
    for (int s = 0; s < count - 2; ++s) {
        const TQBitmap& p = *cells[size_t(s)];
        int& h = rowHeight[size_t(s / cols)];
        int& w = colWidth[size_t(s % cols)];
        h = std::max(h, p.GetHeight() + 3);
        w = std::max(w, p.GetWidth() + 3);
    }
    // Width starts at 6: a 3-column margin on each side for the brackets.
    int width = 6, height = 0;
    for (int w : colWidth)
        width += w;
    for (int h : rowHeight)
        height += h;
    auto piece = NewPaper(parser, width, height);
    TCanvas* canvas = piece->Canvas();
    // 4. Each cell centred on its reference point in its box.
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        int x = 3;
        for (int c = 0; c < cols; ++c) {
            const TQBitmap& p = *cells[size_t(r * cols + c)];
            // Places the cell's reference point at the centre of its box. With a column width of
            // 20 and p.X() = 4, the cell is drawn at x + 6.
            canvas->Draw(x + colWidth[size_t(c)] / 2 - p.X(), y + rowHeight[size_t(r)] / 2 - p.Y(),
                         p.Bitmap());
            x += colWidth[size_t(c)];
        }
        y += rowHeight[size_t(r)];
    }
    // 5-6. The brackets; the reference point in the middle.
    DrawSquareBracket(canvas, 1, 1, height);
    // The right bracket stands at column width-2, and its serifs point left into the margin.
    DrawSquareBracket(canvas, width - 2, -1, height);
    // Unlike the vector literal, the reference point here is the centre of the whole picture, not
    // an element axis.
    piece->SetPoint(width / 2, height / 2);
    return piece;
}
