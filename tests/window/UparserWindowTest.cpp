// Answer references typed in the real main window on the default skin.

#include "window/FMainFrm.h"

#include "calculator/Ucalcalg.h"
#include "calculator/Uparser.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "tests/window/WindowRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ANS(1) of an infinity became "(INF)", which the engine called a syntax error.
TEST(AnswerReferenceWindow, AnInfiniteResultReadsBackAsTheSameInfinity) {
    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
    const auto calc = StartCalc(CopyDefaultSkin("ans-window"), machine);
    ASSERT_TRUE(calc->Started());
    // 1E4000 Enter (E is the EEX key), then ANS(1) Enter.
    for (Qt::Key key : {Qt::Key_1, Qt::Key_E, Qt::Key_4, Qt::Key_0, Qt::Key_0, Qt::Key_0})
        TypeKey(*calc, key);
    TypeKey(*calc, Qt::Key_Enter, Qt::KeypadModifier);
    TypeKey(*calc, Qt::Key_A);
    TypeKey(*calc, Qt::Key_Enter, Qt::KeypadModifier);

    const TCalcParser* parser =
        static_cast<TCalcAlg*>(calc->Dispatcher().Screen(scAlg))->GetCalcParser();
    EXPECT_FALSE(parser->HasError()) << parser->ErrorText();
    const TCalcHistory& history = *parser->GetHistory();
    ASSERT_EQ(history.EntryCount(), 2);
    EXPECT_EQ(history.GetStrings()[1], "ANS(1)");
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(history.GetResults().Get(k)->FType, moSingle);
        const TQComplex z =
            static_cast<const TMathSingle*>(history.GetResults().Get(k))->GetValue();
        EXPECT_TRUE(std::isinf(double(z.GetRe())) && z.GetRe() > 0) << k;
        EXPECT_EQ(z.GetIm(), 0) << k;
    }
}

} // namespace
