// Times the typesetting of the algebraic screen's history in pictures mode:
// BitmapListToBitmap of the pictures of N results (each an expression line
// set left behind its marker and a result line set flush right), what the
// tape export pays and each redraw paid while the screen stacked every
// piece again; then the redraw as the screen does it now, the pieces in
// view of an LCD of the default skin's room put on it from the kept stack.
// The pictures are drawn once beforehand; where the engine draws none for a
// formula or a result, its text piece stands in.

#include "bench/BenchSupport.h"
#include "calculator/Ucalchist.h"
#include "calculator/Uhistpic.h"
#include "formula/MathParser.h"
#include "platform/Graphics.h"
#include "values/Umakegrph.h"
#include "values/uQBitmap.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Formulas of the kind a history holds; those the engine gives no result
// for yet still contribute their expression picture.
const char* const Formulas[] = {
    "1+2*3-4/5",       "(1+2)*(3-4)/(5+6)", "2^10",           "2^0.5*3^1.5",
    "Sqrt(3^2+4^2)",   "12!/(5!*7!)",       "{1;2i}*{3;-4i}", "[[2,1],[0,4]]*[[1,0],[1,1]]",
    "[1,2,3]+[4,5,6]", "x^2+3*x-5",
};
constexpr int FormulaCount = int(sizeof Formulas / sizeof Formulas[0]);
const int Sizes[] = {10, 25, 100};
constexpr int ScreenWidth = 240;
// The default skin's LCD, 288 x 133: the pictures are 3 pixels narrower,
// their room lies between the status row (11, and a line) and the soft keys
// (12).
constexpr int LCDWidth = 288 - 3;
constexpr int LCDRoom = 133 - 11 - 1 - 12;

std::unique_ptr<TQBitmap> OrText(std::unique_ptr<TQBitmap> picture, const AnsiString& text,
                                 const TMathParser& parser) {
    if (picture) return picture;
    return MakeTextImage(text, parser.GetBaseSize(), parser.GetFonts().Color(),
                         parser.GetBackColor());
}

// The expression and result pictures of one evaluation, as the history keeps them.
void AddEntry(TMathParser& parser, const char* formula, TQBitmapList& list, int& standIns) {
    parser.SetFormula(formula);
    parser.Compile();
    try {
        parser.Execute();
    } catch (const Exception&) {
    }
    const TQBitmap* drawn = parser.GetImage();
    standIns += drawn ? 0 : 1;
    std::unique_ptr<TQBitmap> image =
        OrText(drawn ? std::make_unique<TQBitmap>(drawn) : nullptr, formula, parser);
    image->SetAlign(taLeftJustify);
    list.Add(image.get());
    const TMathObject* value = parser.GetError() == 0 ? parser.GetResultObject() : nullptr;
    std::unique_ptr<TQBitmap> result =
        value ? value->GetImage(&parser, parser.GetBaseSize()) : nullptr;
    standIns += result ? 0 : 1;
    result = OrText(std::move(result), parser.GetResultString(), parser);
    result->SetAlign(taRightJustify);
    list.Add(result.get());
}

std::unique_ptr<TQBitmapList> MakeHistory(int results, int& standIns) {
    TMathParser parser;
    auto list = std::make_unique<TQBitmapList>();
    for (int i = 0; i < results; ++i)
        AddEntry(parser, Formulas[i % FormulaCount], *list, standIns);
    return list;
}

// The same pieces as the screen's history holds them.
std::unique_ptr<TCalcHistory> AsHistory(const TQBitmapList& list) {
    auto history = std::make_unique<TCalcHistory>();
    const TMathSingle result(TQComplex(1, 0));
    for (int i = list.Count() - 2; i >= 0; i -= 2)
        history->Add(&result, 6, list.Get(i + 1), list.Get(i), "1");
    return history;
}

// The screen's way before it kept the stack: the pieces that reach into
// the room copied and stacked afresh, their lowest rows put on the LCD.
void DrawAfresh(const TCalcHistory& history, TCanvas* lcd) {
    const TQBitmapList& images = history.GetImages();
    TQBitmapList shown;
    int height = 3;
    for (int i = 0; i < images.Count() && height <= LCDRoom; ++i) {
        shown.Add(images.Get(i));
        height += images.Get(i)->GetHeight() + 1;
    }
    const std::unique_ptr<TBitmap> picture = BitmapListToBitmap(&shown, LCDWidth, clBlack, clWhite);
    const int rows = std::min(picture->Height(), LCDRoom);
    lcd->CopyRect(TRect(1, LCDRoom - rows, 1 + LCDWidth, LCDRoom), picture->Canvas(),
                  TRect(0, picture->Height() - rows, LCDWidth, picture->Height()));
}

} // namespace

int main(int argc, char** argv) {
    TBenchApp app(argc, argv);
    std::vector<std::unique_ptr<TQBitmapList>> histories;
    std::vector<int> standIns;
    for (int n : Sizes) {
        standIns.push_back(0);
        histories.push_back(MakeHistory(n, standIns.back()));
        const TQBitmapList* list = histories.back().get();
        benchmark::RegisterBenchmark(("history/" + std::to_string(n)).c_str(),
                                     [list](benchmark::State& s) {
                                         for (auto _ : s) {
                                             std::unique_ptr<TBitmap> b = BitmapListToBitmap(
                                                 list, ScreenWidth, clBlack, clWhite);
                                             benchmark::DoNotOptimize(b.get());
                                         }
                                     })
            ->MinTime(0.2);
    }
    // The screen's redraw of the largest history, afresh and kept.
    const std::unique_ptr<TCalcHistory> history = AsHistory(*histories.back());
    TBitmap lcd(LCDWidth + 3, LCDRoom);
    THistoryPicture kept;
    benchmark::RegisterBenchmark("afresh", [&history, &lcd](benchmark::State& s) {
        for (auto _ : s)
            DrawAfresh(*history, lcd.Canvas());
    })->MinTime(0.2);
    benchmark::RegisterBenchmark("kept", [&history, &lcd, &kept](benchmark::State& s) {
        for (auto _ : s)
            kept.Draw(*history, LCDWidth, clBlack, clWhite, LCDRoom, lcd.Canvas(), 1, LCDRoom);
    })->MinTime(0.2);
    TCollectingReporter reporter;
    RunBenchmarks(argc, argv, reporter);

    std::printf("\nBitmapListToBitmap of a history, %d pixels wide\n\n", ScreenWidth);
    std::printf("| %8s | %8s | %10s | %14s | %12s | %14s |\n", "results", "pieces", "text only",
                "bitmap", "us/redraw", "us per result");
    std::printf("|%s|\n", std::string(83, '-').c_str());
    for (size_t i = 0; i < histories.size(); ++i) {
        const int n = Sizes[i];
        const double us = reporter.Micros("history/" + std::to_string(n));
        std::unique_ptr<TBitmap> b =
            BitmapListToBitmap(histories[i].get(), ScreenWidth, clBlack, clWhite);
        const std::string size =
            b ? std::to_string(b->Width()) + " x " + std::to_string(b->Height()) : "none";
        std::printf("| %8d | %8d | %10d | %14s | %12.1f | %14.2f |\n", n, histories[i]->Count(),
                    standIns[i], size.c_str(), us, us / n);
    }
    std::printf("\n\"text only\": pieces the engine draws no picture for yet, set as their "
                "text in bold Arial instead.\n");
    std::printf("\nThe screen's redraw of the %d results, a room of %d x %d pixels:\n"
                "  stacked afresh (the pieces in view copied):  %8.1f us\n"
                "  from the kept stack:                         %8.1f us\n",
                history->EntryCount(), LCDWidth, LCDRoom, reporter.Micros("afresh"),
                reporter.Micros("kept"));
    return 0;
}
