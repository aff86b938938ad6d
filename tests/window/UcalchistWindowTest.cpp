// The history's pictures through the real window, after a restart: as they
// were on the same skin, on the new paper after the skin's colours changed.

#include "window/FMainFrm.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcalg.h"
#include "calculator/Ucalchist.h"
#include "calculator/Ucalclinks.h"
#include "calculator/Uparser.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "tests/TestSupport.h"
#include "tests/window/WindowRig.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TPixels {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Colors;
    bool operator==(const TPixels& o) const {
        return Width == o.Width && Height == o.Height && Colors == o.Colors;
    }
};

TPixels PixelsOf(const TBitmap& b) {
    TPixels p{b.Width(), b.Height(), {}};
    for (int y = 0; y < b.Height(); ++y)
        p.Colors.insert(p.Colors.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    return p;
}

bool Holds(const TBitmap& b, TColor c) {
    const std::vector<TColor> colors = PixelsOf(b).Colors;
    return std::find(colors.begin(), colors.end(), c) != colors.end();
}

const TCalcHistory& HistoryOf(TCalc& calc) {
    return *calc.Dispatcher().Screen(scAlg)->GetHistoryLink()->GetHistory();
}

std::vector<TPixels> Pictures(TCalc& calc) {
    std::vector<TPixels> out;
    const TQBitmapList& images = HistoryOf(calc).GetImages();
    for (int i = 0; i < images.Count(); ++i)
        out.push_back(PixelsOf(*images.Get(i)->Bitmap()));
    return out;
}

void SetSkinPaper(const std::string& base, const std::string& paper) {
    const std::string path = base + "/Skins/Default/Skin.csk";
    std::string text = ExpectFileBytes(path);
    const std::string key = "BackColor=199,211,174";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, key.size(), "BackColor=" + paper);
    ASSERT_TRUE(WriteWholeFile(path, text));
}

} // namespace

// A picture drawn on the paper of its time showed as a patch of that paper
// once the skin's LCD colours had changed.
TEST(HistoryWindow, PicturesComeBackAsDrawnOrOnTheNewPaper) {
    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
    const std::string base = CopyDefaultSkin("history-paper");
    TColor oldPaper = 0;
    std::vector<TPixels> drawn;
    {
        auto calc = StartCalc(base, machine);
        ASSERT_TRUE(calc->Started());
        TCalcObject* screen = calc->Dispatcher().Screen(scAlg);
        screen->GetGraphicsLink()->SetGraphics(true);
        TCalcParser* parser = static_cast<TCalcAlg*>(screen)->GetCalcParser();
        for (const char* line : {"1+2", "Sqrt(2)/3", "[1,2]*2"}) {
            parser->Evaluate(line);
            ASSERT_FALSE(parser->HasError()) << line << ": " << parser->ErrorText();
        }
        oldPaper = ColorToRGB(calc->GetDisplay()->Color());
        drawn = Pictures(*calc);
    }
    // 1. The same skin: every picture as it was drawn.
    {
        auto calc = StartCalc(base, machine);
        ASSERT_TRUE(calc->Started());
        EXPECT_TRUE(Pictures(*calc) == drawn);
    }
    // 2. A skin with another paper: every picture, and the LCD, on that one.
    SetSkinPaper(base, "255,255,255");
    auto calc = StartCalc(base, machine);
    ASSERT_TRUE(calc->Started());
    QCoreApplication::processEvents();
    const TColor paper = ColorToRGB(calc->GetDisplay()->Color());
    ASSERT_NE(paper, oldPaper);
    const TQBitmapList& images = HistoryOf(*calc).GetImages();
    ASSERT_EQ(images.Count(), 6);
    for (int i = 0; i < images.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(images.Get(i)->BackColor(), paper);
        EXPECT_FALSE(Holds(*images.Get(i)->Bitmap(), oldPaper));
    }
    EXPECT_FALSE(Holds(calc->GetDisplay()->GetCanvasBitmap(), oldPaper));
}

// After the skin's paper changed, an entry came back as its typed line in
// text while the same line computed afresh was typeset.
TEST(HistoryWindow, OnANewPaperEntriesComeBackAsComputedAfreshThere) {
    TScopedMessageRecorder quiet;
    TSystemStartEnvironment machine;
    // The answer references name the entries before theirs.
    const std::vector<const char*> lines{"1/7", "2^10", "Sqrt(2)/3", "ans(1)+ans(3)"};
    const auto compute = [&](TCalc& calc) {
        TCalcObject* screen = calc.Dispatcher().Screen(scAlg);
        screen->GetGraphicsLink()->SetGraphics(true);
        TCalcParser* parser = static_cast<TCalcAlg*>(screen)->GetCalcParser();
        for (const char* line : lines) {
            parser->Evaluate(line);
            ASSERT_FALSE(parser->HasError()) << line << ": " << parser->ErrorText();
        }
    };
    const std::string base = CopyDefaultSkin("history-remade");
    {
        auto calc = StartCalc(base, machine);
        ASSERT_TRUE(calc->Started());
        compute(*calc);
    }
    SetSkinPaper(base, "255,255,255");
    std::vector<TPixels> loaded;
    {
        auto calc = StartCalc(base, machine);
        ASSERT_TRUE(calc->Started());
        ASSERT_EQ(HistoryOf(*calc).EntryCount(), int(lines.size()));
        loaded = Pictures(*calc);
    }
    const std::string fresh = CopyDefaultSkin("history-fresh");
    SetSkinPaper(fresh, "255,255,255");
    auto calc = StartCalc(fresh, machine);
    ASSERT_TRUE(calc->Started());
    compute(*calc);
    const std::vector<TPixels> computed = Pictures(*calc);
    ASSERT_EQ(loaded.size(), computed.size());
    for (size_t i = 0; i < computed.size(); ++i) {
        SCOPED_TRACE(i % 2 ? "the formula's picture" : "the result's picture");
        SCOPED_TRACE(lines[lines.size() - 1 - i / 2]);
        EXPECT_TRUE(loaded[i] == computed[i]);
    }
}
