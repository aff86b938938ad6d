#include "values/Umathcnv.h"

#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

AnsiString ErrorOf(const AnsiString& text) {
    try {
        StrToDouble(text);
    } catch (const Exception& e) {
        return e.Message;
    }
    return "";
}

class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override { SetUserDecimalSeparator(","); }
    void TearDown() override { SetUserDecimalSeparator(""); }
};

} // namespace

TEST(Umathcnv, DoubleToStrWritesTheGeneralFifteenDigitForm) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const struct {
        long double x;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0L, "0"}, // a negative zero has no sign
        {1.5, "1.5"},
        {-1.5, "-1.5"},
        {100, "100"},
        {0.1, "0.1"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {3.141592653589793, "3.14159265358979"},
        {0.001, "0.001"},
        {0.0001, "0.0001"}, // the smallest exponent written in full
        {0.00012, "0.00012"},
        {1e-5, "1E-5"},
        {-0.00002, "-2E-5"},
        {-1.5e-7, "-1.5E-7"},
        {1e-300, "1E-300"},
        {123456789012345.0L, "123456789012345"}, // 15 digits in full
        {999999999999999.0L, "999999999999999"},
        {-100000000000000.0L, "-100000000000000"},
        {1e15, "1E15"},
        {1234567890123456.0L, "1.23456789012346E15"},
        // Integers print their digits alone up to 15 of them, on either side
        // of 0; past that, and far past the 64-bit integers, the general form.
        {-999999999999999.0L, "-999999999999999"},
        {-1e15, "-1E15"},
        {-1234567890123456.0L, "-1.23456789012346E15"},
        {1e14, "100000000000000"},
        {1e16, "1E16"},
        {-1e20, "-1E20"},
        {-1234567890000000000.0L, "-1.23456789E18"},
        {9223372036854775808.0L, "9.22337203685478E18"},
        {-9223372036854775808.0L, "-9.22337203685478E18"},
        {1e20, "1E20"},
        {1.5e300, "1.5E300"},
        {9.99999999999999999L, "10"}, // carries at the 15th digit
        {0.999999999999999999L, "1"},
        {99999999999999.99L, "100000000000000"},
        {999999999999999.9L, "1E15"},
        {0.000999999999999999999L, "0.001"},
        {0.0000999999999999999999L, "0.0001"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleToStr(c.x), c.text) << double(c.x);
}

TEST(Umathcnv, StrToDoubleReadsPointOrComma) {
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"1", 1},           {" 2.5 ", 2.5},        {"-.5", -0.5},
        {"+3", 3},          {"1e3", 1000},         {"1E-3", 0.001L},
        {"2.", 2},          {".5", 0.5},           {"1,5", 1.5},
        {"-1,25e+2", -125}, {"  -1.25E2  ", -125}, {"0", 0},
        {"1e-5000", 0}, // too small reads as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToDouble(c.text), c.value) << c.text;
}

// A number of digits alone is read on a shortcut: at its edges (18 digits,
// 19 below and above the 64-bit integers' end, 20) it reads the value the
// general reader reads from the same digits with an exponent.
TEST(Umathcnv, DigitsAloneReadAsTheGeneralReaderReadsThem) {
    for (const char* digits :
         {"7", "000123", "999999999999999", "1000000000000000", "999999999999999999",
          "100000000000000000", "1000000000000000000", "9223372036854775807", "9223372036854775808",
          "9999999999999999999", "18446744073709551616", "99999999999999999999",
          "123456789012345678901234567890"}) {
        SCOPED_TRACE(digits);
        const long double general = StrToDouble(AnsiString(digits) + "E0");
        EXPECT_EQ(StrToDouble(digits), general);
        EXPECT_GT(general, 0);
    }
    EXPECT_EQ(StrToDouble("9999999999999999999"), 9999999999999999999.0L);
    EXPECT_EQ(StrToDouble("9223372036854775808"), 9223372036854775808.0L);
}

TEST(Umathcnv, StrToDoubleRefusesWhatIsNoNumber) {
    // "." and "-." carry no digit and are no numbers.
    for (const char* text :
         {"",      " ",     ".",   "-.",   ",",   "abc",     "1e",  "1e+", "e5",  "1..2", "1.2.3",
          "1,2,3", "1.2,3", "1 2", "0x10", "--1", "1e99999", "inf", "nan", "\t1", "1\n"})
        EXPECT_EQ(ErrorOf(text), AnsiString("Error converting [") + text + "] to double!") << text;
}

TEST_F(CommaLocale, NumbersAreWrittenWithPointAndReadWithEither) {
    EXPECT_EQ(GetLocaleDecimalSeparator(), ",");
    EXPECT_EQ(DoubleToStr(0.1), "0.1");
    EXPECT_EQ(DoubleToStr(1e20), "1E20");
    EXPECT_EQ(DoubleToStr(-0.00002), "-2E-5");
    EXPECT_EQ(DoubleToStr(-1234.5), "-1234.5");
    EXPECT_EQ(StrToDouble("3,5"), 3.5);
    EXPECT_EQ(StrToDouble("3.5"), 3.5);
    EXPECT_EQ(StrToDouble("-.25e1"), -2.5);
    EXPECT_EQ(ErrorOf("1.5,2"), "Error converting [1.5,2] to double!");
    EXPECT_EQ(ErrorOf("."), "Error converting [.] to double!");
}
