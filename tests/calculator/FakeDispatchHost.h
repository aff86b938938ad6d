#pragma once
// The main window as the dispatcher sees it: the one fake window's LCD, and
// the dispatcher itself serving ShowMsg, GetAngle and Close, as TCalc does.

#include "calculator/Udispatch.h"
#include "tests/calculator/FakeCalcWindow.h"

#include <memory>

class TFakeDispatchHost : public TDispatchHost {
public:
    TFakeDispatchHost() : Dispatcher(std::make_unique<TActionDispatcher>(*this)) {}

    TLCDDisplay* GetDisplay() override { return &LCD; }
    void ShowMsg(const AnsiString& text) override { Dispatcher->ShowMsg(text); }
    TAngleMeasure GetAngle() const override { return Dispatcher->Angle(); }
    void Close() override { Dispatcher->CloseProgram(); }
    void Update() override { ++Updated; }
    void MinimizeApplication() override { ++Minimized; }
    void CloseForm() override { ++Closed; }
    bool StayOnTop() const override { return OnTop; }
    void SetStayOnTop(bool onTop) override { OnTop = onTop; }

    TFakeCalcWindow Window;
    TLCDDisplay& LCD = Window.LCD;
    std::unique_ptr<TActionDispatcher> Dispatcher;
    int Updated = 0;
    int Minimized = 0;
    int Closed = 0;
    bool OnTop = false;
};
