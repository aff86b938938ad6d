/*
 * Checks that the pictures the engine draws for a fixed set of formulas stay exactly as they are.
 * For each row a fresh parser with the variable x compiles the formula, and PictureSum hashes the
 * compiled picture. The parser then executes the formula, and the picture of its result object is
 * hashed as well. Both sums are compared with the recorded ones, so the failure names only the
 * formula.
 */
#include "FormulaTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// FNV-1a over the size, the reference point, the paper and every pixel: two
// pictures with the same sum are, for this table, the same picture.
std::uint64_t PictureSum(const TQBitmap& picture) {
    // Starts from the FNV-1a 64-bit offset basis; the multiplier below is the FNV 64-bit prime.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        // Feeds the eight bytes of v, low byte first, so a negative coordinate enters as its two's
        // complement bytes.
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint64_t>(picture.GetWidth()));
    mix(static_cast<std::uint64_t>(picture.GetHeight()));
    // The reference point and the background go into the sum along with the size, so a shifted
    // baseline fails the row even when every pixel matches.
    mix(static_cast<std::uint64_t>(picture.X()));
    mix(static_cast<std::uint64_t>(picture.Y()));
    mix(static_cast<std::uint64_t>(picture.BackColor()));
    // Pixels are read row by row from the underlying bitmap, bounded by that bitmap's own Width
    // and Height.
    const TBitmap& b = *picture.Bitmap();
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            mix(static_cast<std::uint64_t>(b.Pixels(x, y)));
    return h;
}

struct TPictureCase {
    const char* Formula;
    // Rows that share a ResultSum, such as "-(x+1)" and "x-(x+1)", draw their results to the same
    // picture by this measure.
    std::uint64_t FormulaSum; // the compiled formula's picture
    std::uint64_t ResultSum;  // the picture of its result
};

// Pixel sums of pictures drawn by the engine as it stands; any change of a
// pixel, a size or a reference point shows here.
const TPictureCase kCases[] = {
    {"1+2*3-4/5", 6186702597635257818u, 762828369222254046u},
    {"(1+2)*(3-4)/(5+6)", 4559321233262372397u, 2783929932039166480u},
    {"((2.5+3.5)*(4-1.5))/((7-2)*(1+1))", 18118427111053806235u, 2378411969228180542u},
    {"2^10", 10586325697726473380u, 3255075185956175149u},
    {"2^0.5*3^1.5", 968256088480843572u, 10786318933256277247u},
    {"Sqrt(3^2+4^2)", 6305114121193517649u, 5221267031182510902u},
    {"Sin(30)+Cos(60)", 3637370027542247316u, 1570673570396335376u},
    {"Sin(1)*Cos(2)+Tan(0.5)", 8516847717579378899u, 16639566168136745887u},
    {"Ln(10)+Log(100)", 11815884386705766028u, 4759937486382883775u},
    {"Exp(2)-Sqrt(16)", 7305282526992583824u, 14048043787730638175u},
    {"x^2+3*x-5", 14191676491525133609u, 4728178252363128177u},
    {"Sin(x)*Exp(-x/5)", 17718035654642848447u, 5050114668089130635u},
    {"10!", 17547870868393772024u, 1387171880775519904u},
    {"12!/(5!*7!)", 1003726961929012282u, 4138444710229688093u},
    {"{1;2i}*{3;-4i}", 7322345930345092527u, 14481499720121816974u},
    {"Det([[2,1,3],[0,4,1],[5,2,6]])", 2786751093413363301u, 17899277599731848257u},
    {"[[2,1,3],[0,4,1],[5,2,6]]^(-1)", 1031503975703420012u, 188654653071661233u},
    {"Dot([1,2,3],[4,5,6])", 18178255608710664313u, 11343105822190165971u},
    {"Sum('n',1,10,'1/n^2')", 17915974480663434105u, 11562238739491612642u},
    {"IntS(Sin(x),x,0,Pi)", 8837241223407130465u, 15197879156930289323u},
    {"-(x+1)", 14141924245017985606u, 9608974722133248657u},
    {"x-(x+1)", 18203411297123436686u, 9608974722133248657u},
    {"(x+1)^(x-1)", 2372697724933410840u, 6524681746648175894u},
    {"-x*-x", 3769894261929969672u, 5050114668089130635u},
    {"Pi*x", 10150601855362198348u, 5050114668089130635u},
    {"Sin(x)/Cos(x)", 4333969239695972219u, 5050114668089130635u},
    {"1/(1/(1/(x+1)+1)+1)", 1985855278351099619u, 4754456398926864703u},
    {"Sqrt(Sqrt(Sqrt(2)))", 11037385804731147668u, 18188330449096980418u},
    {"1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20", 9508311544073986220u,
     14244660964284283044u},
    {"Sin(Cos(Tan(x^2)))^2", 14943594401120911799u, 10626761202046587647u},
    {"[1,2,3]+[x,x^2,x^3]", 10442331372088023997u, 8361641400436796934u},
};

} // namespace

TEST(FormulaPictureTable, PixelsOfTheTableStayAsTheyAre) {
    for (const TPictureCase& c : kCases) {
        SCOPED_TRACE(c.Formula);
        TMathParser parser;
        // Each row gets its own parser with x declared, so no variable or setting carries over
        // from one row to the next.
        parser.AddObject("x", moSingle);
        TQBitmap* image = CompiledImage(parser, c.Formula);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(PictureSum(*image), c.FormulaSum);
        parser.Execute();
        const TMathObject* result = parser.GetResultObject();
        // The result picture is owned here, unlike the compiled picture, which the parser keeps; a
        // missing result or picture is compared as sum 0.
        const std::unique_ptr<TQBitmap> shown =
            result != nullptr ? result->GetImage(&parser, parser.GetBaseSize()) : nullptr;
        EXPECT_EQ(shown != nullptr ? PictureSum(*shown) : 0u, c.ResultSum);
    }
}
