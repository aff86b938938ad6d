/*
 * Tests the skin editor's button record and its list. A new TCalcButton keeps only the name it is
 * given and starts every coordinate, text field and kind empty or zero. TCalcButtonList takes
 * ownership of the buttons handed to it, keeps them in the order added, and throws Exception for
 * any index outside 0..Count()-1, whether reading or deleting. Clear and Delete free buttons but
 * leave the list usable, and the buttons that remain keep their identity.
 */
#include "skineditor/Ubuttons.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TCalcButton, StartsNamedWithNothingElseSet) {
    const TCalcButton b("Button 3");
    EXPECT_EQ(b.Name, "Button 3");
    EXPECT_EQ(b.Left, 0);
    EXPECT_EQ(b.Right, 0);
    EXPECT_EQ(b.Top, 0);
    EXPECT_EQ(b.Bottom, 0);
    EXPECT_EQ(b.Key, "");
    EXPECT_EQ(b.Action1, "");
    EXPECT_EQ(b.Action2, "");
    EXPECT_EQ(b.Action3, "");
    EXPECT_EQ(b.Char, "");
    EXPECT_EQ(b.Kind, 0);
}

TEST(TCalcButtonList, KeepsTheButtonsItTakesInOrder) {
    TCalcButtonList list;
    EXPECT_EQ(list.Count(), 0);
    TCalcButton* added[3];
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_unique<TCalcButton>("Button " + IntToStr(i + 1));
        added[i] = b.get();
        list.Add(std::move(b));
        EXPECT_EQ(b, nullptr); // the list took it over
    }
    // Adding a null pointer is ignored: the count stays at three, so a null entry never becomes an
    // item.
    list.Add(nullptr);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.Items(i), added[i]);
    EXPECT_EQ(list.Items(2)->Name, "Button 3");
}

TEST(TCalcButtonList, IndexOutOfRangeRaises) {
    TCalcButtonList list;
    list.Add(std::make_unique<TCalcButton>("a"));
    // -1 is below the range, 1 equals Count (one past the last item) and 1000 is far beyond it;
    // each must throw with the index in the message, and ADD_FAILURE catches a call that returns
    // normally.
    for (int index : {-1, 1, 1000}) {
        try {
            list.Items(index);
            ADD_FAILURE() << index;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "List index out of bounds (" + IntToStr(index) + ")");
        }
    }
}

TEST(TCalcButtonList, ClearDeletesEveryButtonAndTheListFillsAgain) {
    TCalcButtonList list;
    list.Add(std::make_unique<TCalcButton>("a"));
    list.Add(std::make_unique<TCalcButton>("b"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // After Clear, index 0 is already past the end, so it throws like any other out-of-range
    // index.
    EXPECT_THROW(list.Items(0), Exception);
    list.Add(std::make_unique<TCalcButton>("c"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->Name, "c");
}

TEST(TCalcButtonList, DeleteRemovesOneButtonAndKeepsTheOthersInOrder) {
    TCalcButtonList list;
    for (const char* name : {"a", "b", "c"})
        list.Add(std::make_unique<TCalcButton>(name));
    // The pointer is taken before the delete so the test can show that the third button moves down
    // to index 1 as the same object, not as a copy.
    TCalcButton* c = list.Items(2);
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->Name, "a");
    EXPECT_EQ(list.Items(1), c); // the later buttons are the same objects
    // With two items left, index 2 is out of range; the failed Delete must not change the count.
    EXPECT_THROW(list.Delete(2), Exception);
    EXPECT_EQ(list.Count(), 2);
}

} // namespace
