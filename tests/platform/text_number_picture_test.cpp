/*
 * Pins down how numbers are laid out through picture strings such as "#,###" and how grouped text
 * is read back to a value. The cases are written as text and turned into decimals by one helper,
 * so none of them passes through a double. The table tests compare complete output strings and
 * print the input beside a failing row.
 */
#include "platform/text/OldForms.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the parse result without a check, so it may only be given literals that parse as a
// number.
db::Decimal dec(const char *text)
{
    return *db::Decimal::parse(QString::fromLatin1(text));
}

} // namespace

TEST(NumberPicture, FormsOfTheOldFormatFunction)
{
    // '#' leaves a missing digit blank, so 0 and 0.4 both vanish under "#,###", while '0' holds
    // its place: 42 under "000000" gives 000042. Whole digits beyond the picture are kept, as with
    // 1234567.
    const struct {
        const char *value;
        const char *picture;
        const char *expected;
    } cases[] = {
        {"1234.5", "#,###", "1,235"},
        {"840", "#,###", "840"},
        {"0", "#,###", ""},
        {"0.4", "#,###", ""},
        {"1234567", "#,###", "1,234,567"},
        {"-1234", "#,###", "-1,234"},
        {"42", "000000", "000042"},
        {"1234567", "000000", "1234567"},
        {"12.5", "###0.00", "12.50"},
        {"0", "###0.00", "0.00"},
        {"12.5", "####.############", "12.5"},
        {"12", "####.############", "12"},
        {"12.5", "####.000000000000", "12.500000000000"},
        {"0.1234", "####.000000000000", ".123400000000"},
        {"7", "CS-0000", "CS-0007"},
        {"455.5", "#,###", "456"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::formatNumber(dec(c.value), QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected))
            << c.value << " " << c.picture;
}

TEST(NumberPicture, TextNumbersAndAmounts)
{
    EXPECT_EQ(text::formatNumber(QString(), "#,###"), "");
    EXPECT_EQ(text::formatNumber(QString("  "), "#,###"), "");
    EXPECT_EQ(text::formatNumber(QString("2500"), "#,###"), "2,500");
    EXPECT_EQ(text::formatNumber(QString("0"), "#,###"), "");

    // Parentheses replace the minus sign, but only if something is left after rounding: -0.001
    // becomes a plain 0.00.
    EXPECT_EQ(text::parenthesizedAmount(dec("-12.5")), "(12.50)");
    EXPECT_EQ(text::parenthesizedAmount(dec("0")), "0.00");
    EXPECT_EQ(text::parenthesizedAmount(dec("0.5")), "0.50");
    EXPECT_EQ(text::parenthesizedAmount(dec("1234567.891")), "1,234,567.89");
    EXPECT_EQ(text::parenthesizedAmount(dec("-0.001")), "0.00");
}

// A figure the windows show grouped reads back to its value, and laying it
// out again gives the same text; the leading number of a typed quantity
// still stops at the first comma.
TEST(NumberPicture, GroupedFiguresReadBackToTheirValue)
{
    const struct {
        const char *text;
        const char *value;
        const char *regrouped;  // through "#,###"
    } cases[] = {
        {"999", "999", "999"},
        {"1,000", "1000", "1,000"},
        {"4,500", "4500", "4,500"},
        {"12,500", "12500", "12,500"},
        {"1,234,567.5", "1234567.5", "1,234,568"},
        {"1,2345", "12345", "12,345"},  // a fifth digit typed after "1,234"
        {"-1,500.25", "-1500.25", "-1,500"},
        {" 2,700 ", "2700", "2,700"},
        {"", "0", ""},
        {"ABC", "0", ""},
    };
    for (const auto &c : cases) {
        // Both calls get the same raw text, so reading and laying out must agree on it.
        EXPECT_EQ(text::groupedNumber(QString::fromLatin1(c.text)), dec(c.value)) << c.text;
        EXPECT_EQ(text::formatNumber(QString::fromLatin1(c.text), "#,###"), QString::fromLatin1(c.regrouped)) << c.text;
    }
    EXPECT_EQ(text::formatNumber(QString("1,234.5"), "#,##0.00"), "1,234.50");
    EXPECT_EQ(text::leadingNumber("4,500"), dec("4"));
}
