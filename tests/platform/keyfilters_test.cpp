/*
 * Checks, through tables of cases, what the numeric input filters let through and how numbers
 * become text with a decimal point. A key filter takes the typed character with a text box's
 * content, caret and selection, and gives back the character to insert, possibly a different one,
 * or 0 to drop the key. Each case builds its own PlainTextBox, so no case depends on the one
 * before it. The last two tests need no box: they convert texts, doubles and variants directly.
 */
#include "platform/keyfilters.h"

#include <gtest/gtest.h>

using vx::PlainTextBox;
namespace keys = vx::keys;

namespace {
// One key press on a field in a given state. The integer, decimal and exponent tests share this
// layout, so a change in field order shifts the values in all three tables.
struct FilterCase {
    const char* text;
    // Counted from 0; with a selection it is where the selection starts, so "-12" with caret 0 and
    // selLength 3 is wholly selected.
    int caret;
    int selLength;
    char key;
    // Whether a minus sign is allowed at all; its position is still checked when this is true.
    bool neg;
    // The character code to insert, or 0 when the key is dropped.
    int expected;
};
} // namespace

TEST(KeyFilters, VerifInteger) {
    const FilterCase cases[] = {
        {"12", 2, 0, '7', false, '7'},
        {"12", 2, 0, ',', false, 0},
        {"12", 2, 0, '.', false, 0},
        {"12", 0, 0, '-', false, 0},
        {"12", 0, 0, '-', true, '-'},
        {"12", 1, 0, '-', true, 0},
        {"-12", 0, 0, '-', true, 0},
        {"-12", 0, 3, '-', true, '-'},    // the whole text selected
        {"-12", 0, 2, '-', true, 0},      // only part of it
        {"", 0, 0, '-', true, '-'},
        {"12", 2, 0, 8, false, 8},
        {"12", 2, 0, 'a', false, 0},
        {"12", 2, 0, ' ', false, 0},
        {"12", 2, 0, 13, false, 0},
        {"12", 2, 0, 22, false, 0},       // Ctrl+V
    };
    for (const auto& c : cases) {
        PlainTextBox box(QString::fromLatin1(c.text), c.caret, c.selLength);
        // The key is printed as a number because codes such as 8 and 13 have no visible character.
        EXPECT_EQ(keys::verifInteger(c.key, &box, c.neg), c.expected)
            << c.text << " caret " << c.caret << " key " << int(c.key) << " neg " << c.neg;
    }
}

// Without a box there is no caret or text to check, so the flag alone decides about the minus
// sign.
TEST(KeyFilters, VerifIntegerWithoutTextFieldAllowsTheSignOnlyWhenNegative) {
    EXPECT_EQ(keys::verifInteger('-', nullptr, true), '-');
    EXPECT_EQ(keys::verifInteger('-', nullptr, false), 0);
    EXPECT_EQ(keys::verifInteger('5', nullptr, false), '5');
}

TEST(KeyFilters, VerifDecimal) {
    const FilterCase cases[] = {
        {"12", 2, 0, '.', false, ','},   // the point becomes the comma
        {"12", 2, 0, ',', false, ','},
        {"1,5", 3, 0, ',', false, 0},
        {"1.5", 3, 0, ',', false, 0},
        {"1.5", 3, 0, '.', false, 0},
        {"1,5", 0, 3, ',', false, 0},    // the selection does not matter
        {"12", 0, 0, '-', true, '-'},
        {"12", 0, 0, '-', false, 0},
        {"12", 1, 0, '-', true, 0},
        {"-12", 0, 0, '-', true, 0},
        {"-12", 0, 3, '-', true, 0},     // even with the whole text selected
        {"12", 2, 0, 8, false, 8},
        {"12", 2, 0, 'a', false, 0},
        {"12", 2, 0, '9', false, '9'},
        {"12", 2, 0, 13, false, 0},
    };
    for (const auto& c : cases) {
        PlainTextBox box(QString::fromLatin1(c.text), c.caret, c.selLength);
        EXPECT_EQ(keys::verifDecimal(c.key, &box, c.neg), c.expected)
            << c.text << " caret " << c.caret << " key " << int(c.key) << " neg " << c.neg;
    }
    EXPECT_EQ(keys::verifDecimal('5', nullptr, true), 0);   // unreadable field: every key dropped
}

// The minus flag governs only the leading sign: after "1,5E" a minus passes even with the flag
// false. A typed "e" comes back as "E".
TEST(KeyFilters, NumericKeyFilterWithExponent) {
    const FilterCase cases[] = {
        // minus allowed, empty text
        {"", 0, 0, '-', true, '-'},
        {"", 0, 0, '3', true, '3'},
        {"", 0, 0, ',', true, ','},
        {"", 0, 0, 'E', true, 0},
        {"", 0, 0, 'e', true, 0},
        // "1,5", caret at the end
        {"1,5", 3, 0, 'e', true, 'E'},
        {"1,5", 3, 0, 'E', false, 'E'},
        {"1,5", 3, 0, ',', true, 0},
        {"1,5", 3, 0, '-', false, 0},
        // "1,5E", caret at the end: the exponent's sign, no separator
        {"1,5E", 4, 0, '-', false, '-'},
        {"1,5E", 4, 0, ',', true, 0},
        {"1,5E", 4, 0, 'e', true, 0},
        {"15E", 3, 0, ',', true, 0},     // no separator after the "E"
        {"15E", 1, 0, ',', true, ','},   // but before it
        // leading "-", caret at 0, nothing selected
        {"-12", 0, 0, '-', true, 0},
        {"-12", 0, 0, ',', true, 0},
        // digits wholly selected, caret at 0
        {"123", 0, 3, ',', true, ','},
        {"123", 0, 3, 'E', true, 0},
        {"123", 0, 3, '-', true, '-'},
        // the "E" after a minus sign, or in a wholly selected text
        {"-", 1, 0, 'E', true, 0},
        {"12", 0, 2, 'E', true, 0},
        {"12", 2, 0, 'E', true, 'E'},
        {"12", 2, 0, 'x', true, 0},
        {"12", 2, 0, 8, true, 8},
        // a typed "." is the separator too, never dropped: "0.31" is 0,31
        {"0", 1, 0, '.', true, ','},
        {"0,3", 3, 0, '.', true, 0},     // a second separator is still refused
        {"15E", 3, 0, '.', true, 0},
        {"12", 2, 0, '-', false, 0},
        {"12", 0, 0, '-', false, 0},
    };
    for (const auto& c : cases) {
        PlainTextBox box(QString::fromLatin1(c.text), c.caret, c.selLength);
        // This filter takes the box itself rather than a pointer, and the decimal separator as an
        // argument.
        EXPECT_EQ(keys::numericKeyFilter(c.key, box, c.neg, u','), c.expected)
            << c.text << " caret " << c.caret << " key " << int(c.key) << " minus " << c.neg;
    }
}

// Only the first comma becomes a point, and the blanks around such a text stay. A text with
// neither comma nor point must read as a number and gets seven decimals, so "12" gives
// "12.0000000".
TEST(KeyFilters, SetPointDecimal) {
    const std::pair<const char*, const char*> cases[] = {
        {"0,125", "0.125"},
        {" 1,5 ", " 1.5 "},
        {" 2.5 ", "2.5"},
        {"1,2,3", "1.2,3"},
        {"1,2.3", "1.2.3"},
        {"12", "12.0000000"},
        {"-3", "-3.0000000"},
        {" 7 ", "7.0000000"},
    };
    for (auto [in, out] : cases) {
        const auto r = keys::setPointDecimal(QString::fromLatin1(in));
        // Must stop the test here, since the next line dereferences the result.
        ASSERT_TRUE(r.has_value()) << in;
        EXPECT_EQ(*r, QString::fromLatin1(out)) << in;
    }
    for (const char* bad : {"", "abc", "  ", "1-2"}) EXPECT_FALSE(keys::setPointDecimal(QString::fromLatin1(bad)).has_value()) << bad;

    // A whole double gets seven zeros, while one with a fraction keeps just the digits it needs.
    EXPECT_EQ(keys::setPointDecimal(7.0), "7.0000000");
    EXPECT_EQ(keys::setPointDecimal(0.5), "0.5");
    EXPECT_EQ(keys::setPointDecimal(-12.25), "-12.25");
}

TEST(KeyFilters, PointText) {
    EXPECT_EQ(keys::pointText(QVariant(12.5)), "12.5");
    // Every comma is replaced here, whereas setPointDecimal turns the same text into "1.2,3".
    EXPECT_EQ(keys::pointText(QVariant(QStringLiteral("1,2,3"))), "1.2.3");
    EXPECT_EQ(keys::pointText(QVariant(12)), "12");
    // A float has to be written at its own precision: widened to double, 0.1f is about
    // 0.10000000149.
    EXPECT_EQ(keys::pointText(QVariant(0.1f)), "0.1");
    EXPECT_EQ(keys::pointText(QVariant(true)), "True");
    EXPECT_EQ(keys::pointText(QVariant()), "");
}
