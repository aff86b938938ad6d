/*
 * Tests the bounded calculator stack of operator and value pairs. It checks last-in-first-out
 * order, refusal with an error text when the stack is full, the error clearing on the next
 * successful pop, the error on an empty pop, Reset, and capacities below one.
 */
#include "calculator/Ustack.h"

#include <gtest/gtest.h>

TEST(CalcStack, PushesAndPopsPairsLastInFirstOut) {
    TCalcStack stack(2);
    EXPECT_TRUE(stack.IsEmpty());
    // Peek gives a pointer to the top item, and null while nothing is stored.
    EXPECT_EQ(stack.Peek(), nullptr);
    stack.Push(3, TQComplex(2, 0));
    stack.Push(5, TQComplex(0, 1));
    EXPECT_EQ(stack.Depth(), 2);
    EXPECT_EQ(stack.Peek()->op, 5);

    // Full: refused and recorded, the stack unchanged.
    stack.Push(6, TQComplex(9, 0));
    EXPECT_TRUE(stack.GetError());
    EXPECT_EQ(stack.GetErrorText(), "Stack is full!");
    EXPECT_EQ(stack.Depth(), 2);

    TStackItem item;
    // Given a pointer, Pop copies the whole item out as well as returning its value. This
    // successful pop also clears the full-stack error left by the refused push.
    EXPECT_EQ(stack.Pop(&item), TQComplex(0, 1));
    EXPECT_EQ(item.op, 5);
    EXPECT_FALSE(stack.GetError());
    EXPECT_EQ(stack.GetErrorText(), "");
    EXPECT_EQ(stack.Pop(), TQComplex(2, 0));
    EXPECT_TRUE(stack.IsEmpty());

    // The out item is preset to op 9, so the check below can tell whether the failed pop wrote to
    // it.
    item = TStackItem{TQComplex(7, 0), 9};
    EXPECT_EQ(stack.Pop(&item), TQComplex());
    EXPECT_TRUE(stack.GetError());
    EXPECT_EQ(stack.GetErrorText(), "Empty Stack");
    EXPECT_EQ(item.op, 9) << "a failed pop leaves out alone";
    stack.ClearError();
    EXPECT_FALSE(stack.GetError());
    EXPECT_EQ(stack.GetErrorText(), "");
}

TEST(CalcStack, ResetEmptiesAndFreedItemsHoldNothing) {
    TCalcStack stack(3);
    stack.Push(3, TQComplex(1, 0));
    stack.Push(4, TQComplex(2, 0));
    stack.Reset();
    EXPECT_EQ(stack.Depth(), 0);
    // A pushed item after a reset starts from (0, 0), not from what was there.
    stack.Push(0, TQComplex());
    TStackItem item;
    stack.Pop(&item);
    EXPECT_EQ(item.op, 0);
    EXPECT_EQ(item.value, TQComplex());
}

TEST(CalcStack, ACapacityBelowOneGivesAStackThatRefusesEverything) {
    for (int capacity : {0, -5}) {
        // Both 0 and -5 leave the not-initialized error from construction. Push keeps that text,
        // while Pop replaces it with the empty-stack text.
        TCalcStack stack(capacity);
        EXPECT_TRUE(stack.GetError());
        EXPECT_EQ(stack.GetErrorText(), "Stack not initialized!");
        EXPECT_EQ(stack.Depth(), 0);
        stack.Push(3, TQComplex(1, 0));
        EXPECT_EQ(stack.GetErrorText(), "Stack not initialized!");
        EXPECT_EQ(stack.Depth(), 0);
        stack.Pop();
        EXPECT_EQ(stack.GetErrorText(), "Empty Stack");
        stack.Reset();
        EXPECT_EQ(stack.Depth(), 0);
    }
}
