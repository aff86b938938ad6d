/*
 * Checks the math-object value classes through what they do: construction, plain and rounded text,
 * the converting copy constructors, cloning, assignment, and the owning object list. The helpers
 * build named or formatted numbers, plus one object of each of the seven classes. In that set each
 * name comes from the type code and every non-number is set to octal, so a copy that loses the
 * name or the format shows up. A local class carries the fraction type code, which clone and
 * assign answer with null or false. The list tests drive Add, Insert, Delete, Get and Find on one
 * list and read FCount between the calls.
 */
#include "values/Umathobj.h"

#include "platform/CodePage.h"
#include "tests/values/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An object of a type without a value class.
class TFractionObject : public TMathObject {
public:
    // Passes moFraction so FType holds a code that CloneMathObject and AssignMathObject reject;
    // the overrides return fixed values only so the class can be built.
    TFractionObject() : TMathObject(moFraction) {}
    AnsiString GetString() const override { return "1/2"; }
    AnsiString GetRoundedString(int) const override { return "1/2"; }
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource*, int) const override {
        return nullptr;
    }
    int Save(TByteStream*) const override { return 0; }
};

// Sets the public name field directly and hands ownership back, so an object can be named inline
// inside an Add or Insert call.
std::unique_ptr<TMathObject> Named(std::unique_ptr<TMathObject> obj, const AnsiString& name) {
    obj->FName = name;
    return obj;
}

// The format defaults to mfReal, the same as a fresh object, so only cases that pass a format
// change how the number prints.
std::unique_ptr<TMathSingle> Single(double re, double im = 0, TMathFormat format = mfReal) {
    auto s = std::make_unique<TMathSingle>(TQComplex(re, im));
    s->SetFormat(format);
    return s;
}

// One object of each of the seven classes.
std::vector<std::unique_ptr<TMathObject>> EveryClass() {
    std::vector<std::unique_ptr<TMathObject>> all;
    all.push_back(Single(1.5, -2, mfHexadecimal));
    all.push_back(std::make_unique<TMathString>("abc"));
    all.push_back(std::make_unique<TMathBool>(true));
    all.push_back(std::make_unique<TMathResult>(true));
    all.push_back(std::make_unique<TMathExpression>("sin(x)"));
    all.push_back(std::make_unique<TMathVector>(Vec({Re(1), TQComplex(0, 2)})));
    all.push_back(std::make_unique<TMathMatrix>(Mat({{Re(1), Re(2)}, {Re(3), Re(4)}})));
    // Names become "n" plus the type code, so no two match. The number keeps hexadecimal while the
    // rest get octal, so a copy that fell back to mfReal differs from its source.
    for (auto& obj : all) {
        obj->FName = "n" + IntToStr(obj->FType);
        if (obj->FType != moSingle) obj->SetFormat(mfOctal);
    }
    return all;
}

} // namespace

TEST(Umathobj, ConstructionSetsTypeFormatAndName) {
    const auto all = EveryClass();
    // The order must match the push_back order in EveryClass, because entries are compared by
    // index.
    const TMathObjectType types[] = {moSingle,     moString, moBool,  moResult,
                                     moExpression, moVector, moMatrix};
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->FType, types[i]);
    // A fresh object, unlike those from EveryClass, shows the defaults: mfReal, an empty name and
    // zero from Reserved(7).
    const TMathString fresh("x");
    EXPECT_EQ(fresh.GetFormat(), mfReal);
    EXPECT_EQ(fresh.FName, "");
    EXPECT_EQ(fresh.Reserved(7), 0);
}

TEST(Umathobj, TextsAndRoundedTexts) {
    // Built beforehand and moved into the table, because each entry holds a move-only unique_ptr.
    auto matrix = std::make_unique<TMathMatrix>(Mat({{Re(1.25), TQComplex(0, 2)}, {Re(3), Re(4)}}));
    // Worked rounding: 1.25 at 1 digit gives 1.3, and 0.004i at 2 digits becomes 0, so only "2"
    // prints. For hexadecimal the plain text of 255.7 drops the fraction (#FFh), while rounding at
    // 0 digits gives 256 (#100h). Decimal -2.7 prints -2, scientific prints "?", and a vector at 0
    // digits turns 2.5 into 3.
    const struct {
        const char* what;
        std::unique_ptr<TMathObject> obj;
        int digits;
        const char* text;
        const char* rounded;
    } cases[] = {
        {"single", Single(3.14159), 2, "3.14159", "3.14"},
        {"complex", Single(1.25, -0.5), 1, "{1.25;-0.5i}", "{1.3;-0.5i}"},
        {"tiny imaginary rounds away", Single(2, 0.004), 2, "{2;0.004i}", "2"},
        {"hexadecimal", Single(255.7, 0, mfHexadecimal), 0, "#FFh", "#100h"},
        {"octal", Single(8, 0, mfOctal), 2, "#10o", "#10o"},
        {"binary", Single(5, 0, mfBinary), 2, "#101b", "#101b"},
        {"decimal", Single(-2.7, 0, mfDecimal), 2, "-2", "-2"},
        {"scientific", Single(1, 0, mfScientific), 2, "?", "?"},
        {"string", std::make_unique<TMathString>("abc 1.2345"), 1, "abc 1.2345", "abc 1.2345"},
        {"true", std::make_unique<TMathBool>(true), 2, "True", "True"},
        {"false", std::make_unique<TMathBool>(false), 2, "False", "False"},
        {"ok", std::make_unique<TMathResult>(true), 2, "OK", "OK"},
        {"error", std::make_unique<TMathResult>(false), 2, "Error!", "Error!"},
        {"expression", std::make_unique<TMathExpression>("sin(x)"), 2, "'sin(x)'", "'sin(x)'"},
        {"vector", std::make_unique<TMathVector>(Vec({Re(1), Re(2.5)})), 0, "[1,2.5]", "[1,3]"},
        {"empty vector", std::make_unique<TMathVector>(0), 3, "[]", "[]"},
        {"matrix", std::move(matrix), 1, "[[1.25,{0;2i}],[3,4]]", "[[1.3,{0;2i}],[3,4]]"},
        {"empty matrix", std::make_unique<TMathMatrix>(), 3, "[]", "[]"},
    };
    // The non-number classes ignore the digit count. The label is streamed into each failure so
    // the broken entry can be found.
    for (const auto& c : cases) {
        EXPECT_EQ(c.obj->GetString(), c.text) << c.what;
        EXPECT_EQ(c.obj->GetRoundedString(c.digits), c.rounded) << c.what;
    }
}

TEST(Umathobj, Accessors) {
    TMathSingle s(TQComplex(1, 2));
    s.SetValue(1e-11L); // through the zero rule
    // The comparison is exact, so 1e-11 must come back as zero, not as a tiny number.
    EXPECT_EQ(s.GetValue(), TQComplex());
    s.SetValue(TQComplex(3, 4));
    EXPECT_EQ(s.GetValue(), TQComplex(3, 4));

    // Only "true" in any letter case sets a bool, and only "ok" in any case sets a result. "yes",
    // "1", a trailing space and the empty string all give false.
    const struct {
        const char* text;
        bool isTrue, isOk;
    } flags[] = {{"true", true, false}, {"TRUE", true, false}, {"True", true, false},
                 {"yes", false, false}, {"1", false, false},   {"ok", false, true},
                 {"OK", false, true},   {"Ok ", false, false}, {"", false, false}};
    for (const auto& f : flags) {
        // Each object starts with the opposite of the expected value, so a SetString that left the
        // value unchanged fails.
        TMathBool b(!f.isTrue);
        b.SetString(f.text);
        EXPECT_EQ(b.GetValue(), f.isTrue) << f.text;
        TMathResult r(!f.isOk);
        r.SetString(f.text);
        EXPECT_EQ(r.GetValue(), f.isOk) << f.text;
    }

    // A vector built from a size alone is filled with zeros, and a negative size gives an empty
    // one.
    EXPECT_EQ(TMathVector(3).GetString(), "[0,0,0]");
    EXPECT_EQ(TMathVector(-2).GetValue().GetSize(), 0);
    TMathMatrix m(Mat({{Re(1), Re(2)}, {Re(3), Re(4)}}));
    EXPECT_EQ(m.GetRows(), 2);
    EXPECT_EQ(m.GetCols(), 2);
    EXPECT_EQ(m.GetCell(1, 0), Re(3));
    // Out-of-range cells on this object return zero instead of raising.
    EXPECT_EQ(m.GetCell(5, 5), TQComplex());
    EXPECT_EQ(m.GetCell(-1, 0), TQComplex());
    // SetValue replaces the whole matrix, size included: the 2x2 becomes a 1x3 of zeros.
    m.SetValue(TQMatrix(1, 3));
    EXPECT_EQ(m.GetString(), "[[0,0,0]]");
}

TEST(Umathobj, CopyConstructorsTakeTheValueOfTheirOwnClassOnly) {
    const auto all = EveryClass();
    const TMathString text("abc");
    // The value of a source of the same class; the name stays behind.
    TMathSingle single(all[0].get());
    EXPECT_EQ(single.GetValue(), TQComplex(1.5, -2));
    EXPECT_EQ(single.GetFormat(), mfHexadecimal); // a number takes the format too
    EXPECT_EQ(single.FName, "");
    TMathString string(all[1].get());
    EXPECT_EQ(string.GetValue(), "abc");
    // The source string was set to octal by EveryClass, yet the copy keeps mfReal: only a number
    // takes the format.
    EXPECT_EQ(string.GetFormat(), mfReal);
    EXPECT_TRUE(TMathBool(all[2].get()).GetValue());
    EXPECT_TRUE(TMathResult(all[3].get()).GetValue());
    EXPECT_EQ(TMathExpression(all[4].get()).GetValue(), "sin(x)");
    EXPECT_EQ(TMathVector(all[5].get()).GetString(), "[1,{0;2i}]");
    EXPECT_EQ(TMathMatrix(all[6].get()).GetString(), "[[1,2],[3,4]]");

    // Null and a source of another class both give the default value.
    for (const TMathObject* src :
         {static_cast<const TMathObject*>(nullptr), static_cast<const TMathObject*>(&text)}) {
        const TMathSingle s(src);
        EXPECT_EQ(s.GetValue(), TQComplex());
        EXPECT_EQ(s.GetFormat(), mfReal);
        EXPECT_EQ(TMathBool(src).GetValue(), false);
        EXPECT_EQ(TMathResult(src).GetValue(), false);
        EXPECT_EQ(TMathExpression(src).GetValue(), "");
        EXPECT_EQ(TMathVector(src).GetString(), "[]");
        EXPECT_TRUE(TMathMatrix(src).GetValue().IsEmpty());
    }
    // Built from a number, TMathString does not turn the value into text; it stays empty.
    EXPECT_EQ(TMathString(static_cast<const TMathObject*>(all[0].get())).GetValue(), "");
    EXPECT_EQ(TMathString(static_cast<const TMathObject*>(nullptr)).GetValue(), "");
}

TEST(Umathobj, CloneCopiesValueNameAndFormat) {
    for (const auto& obj : EveryClass()) {
        // Unlike the converting constructors, a clone is a new object of the same dynamic type
        // with the same text, name and format.
        const std::unique_ptr<TMathObject> copy = CloneMathObject(obj.get());
        ASSERT_NE(copy, nullptr) << obj->FType;
        EXPECT_NE(copy.get(), obj.get());
        const TMathObject &got = *copy, &want = *obj;
        EXPECT_EQ(typeid(got), typeid(want));
        EXPECT_EQ(copy->GetString(), obj->GetString());
        EXPECT_EQ(copy->FName, obj->FName);
        EXPECT_EQ(copy->GetFormat(), obj->GetFormat());
    }
    // An unknown type code and a null source both give null.
    const TFractionObject fraction;
    EXPECT_EQ(CloneMathObject(&fraction), nullptr);
    EXPECT_EQ(CloneMathObject(nullptr), nullptr);
}

TEST(Umathobj, AssignCopiesTheValueBetweenObjectsOfOneClass) {
    TMathSingle dst(TQComplex(1, 0));
    dst.FName = "a";
    dst.SetFormat(mfBinary);
    TMathSingle src(TQComplex(5, 0));
    src.FName = "b";
    // Only the value moves: the destination keeps its own name "a" and its binary format.
    EXPECT_TRUE(AssignMathObject(&dst, &src));
    EXPECT_EQ(dst.GetValue(), TQComplex(5, 0));
    EXPECT_EQ(dst.FName, "a");
    EXPECT_EQ(dst.GetFormat(), mfBinary);

    TMathString text("x");
    // A source of another class gives false and leaves the destination's value unchanged.
    EXPECT_FALSE(AssignMathObject(&dst, &text));
    EXPECT_EQ(dst.GetValue(), TQComplex(5, 0));
    TFractionObject f1, f2;
    // Two objects of the same unknown type also fail.
    EXPECT_FALSE(AssignMathObject(&f1, &f2));
    EXPECT_FALSE(AssignMathObject(nullptr, &src));
    EXPECT_FALSE(AssignMathObject(&dst, nullptr));

    const auto all = EveryClass();
    auto others = EveryClass();
    // Pairs each source with the next class in the cycle, (i + 1) % 7, so every class meets a
    // different class. For example, i = 6 (matrix) targets others[0] (single). The targets come
    // from a second set.
    for (size_t i = 0; i < all.size(); ++i) {
        TMathObject* target = others[(i + 1) % all.size()].get();
        EXPECT_FALSE(AssignMathObject(target, all[i].get()));
    }
}

TEST(Umathobj, ListAddInsertDeleteGet) {
    TMathObjectList list;
    // Joins the names in index order, giving a short picture of the list after each call.
    auto names = [&list] {
        AnsiString s;
        for (int i = 0; i < list.FCount; ++i)
            s += list.Get(i)->FName;
        return s;
    };
    list.Add(Named(Single(1), "a"));
    list.Add(Named(Single(2), "b"));
    // Null is ignored, so the count stays at 2.
    list.Add(nullptr);
    EXPECT_EQ(names(), "ab");
    list.Insert(5, Named(Single(3), "c")); // out of range appends
    list.Insert(0, Named(Single(4), "d"));
    // A negative index also appends, and inserting null is ignored. Trace: abc, then dabc, then
    // dabce, then dfabce.
    list.Insert(-1, Named(Single(5), "e"));
    list.Insert(1, Named(Single(6), "f"));
    list.Insert(1, nullptr);
    EXPECT_EQ(names(), "dfabce");
    // A Get out of range returns null instead of raising.
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(list.FCount), nullptr);
    // Removes "f" at index 1, and the later entries move down.
    list.Delete(1);
    EXPECT_EQ(names(), "dabce");
    // Deletes out of range, and a Delete on the empty list below, do nothing.
    list.Delete(9);
    list.Delete(-1);
    EXPECT_EQ(names(), "dabce");
    list.Clear();
    EXPECT_EQ(list.FCount, 0);
    list.Delete(0);
    list.Add(Named(Single(1), "z"));
    list.Delete(0);
    EXPECT_EQ(list.FCount, 0);
}

TEST(Umathobj, ListKeepsOneOwnerPerObject) {
    TMathObjectList list;
    list.Add(Named(Single(1), "a"));
    // a stays owned by the list; the unique_ptrs below are built from it on purpose.
    TMathObject* a = list.Get(0);
    // Handing the list an object it already owns changes nothing (and the
    // object is not freed twice).
    list.Add(std::unique_ptr<TMathObject>(a));
    list.Insert(0, std::unique_ptr<TMathObject>(a));
    EXPECT_EQ(list.FCount, 1);
    EXPECT_EQ(list.Get(0), a);
}

TEST(Umathobj, ListFindIgnoresCaseByTheCodePageTable) {
    TMathObjectList list;
    // "X" and "x" match each other regardless of case, so Find returns the first in list order
    // (index 0) for either spelling.
    list.Add(Named(Single(1), "X"));
    list.Add(Named(Single(2), "x"));
    // The non-ASCII name is converted to the ANSI code page, so its upper and lower forms differ
    // in bytes outside ASCII.
    list.Add(Named(Single(3), Utf8ToAnsi("żółw")));
    list.Add(Named(Single(4), "alpha"));
    EXPECT_EQ(list.Find("x"), list.Get(0));
    EXPECT_EQ(list.Find("X"), list.Get(0));
    EXPECT_EQ(list.Find(Utf8ToAnsi("ŻÓŁW")), list.Get(2));
    EXPECT_EQ(list.Find("ALPHA"), list.Get(3));
    // Only whole names match: a prefix and the empty string give null.
    EXPECT_EQ(list.Find("alph"), nullptr);
    EXPECT_EQ(list.Find(""), nullptr);
}
