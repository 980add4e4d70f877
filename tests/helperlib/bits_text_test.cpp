// Decimal-point texts, the filters through the helper object, word removal.
#include "helperlib/bits.h"

#include <gtest/gtest.h>

TEST(BitsText, SetPointDecimalAndCStr) {
    vx::Bits b;
    // In a text with a comma only the first comma becomes a point and the spaces stay. Without one
    // the value is written as a number: the spaces go, and a whole number gets a point and seven
    // zeros.
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(QStringLiteral("0,125")), "0.125"},
        {QVariant(QStringLiteral(" 1,5 ")), " 1.5 "},
        {QVariant(QStringLiteral(" 2.5 ")), "2.5"},
        {QVariant(QStringLiteral("1,2,3")), "1.2,3"},
        {QVariant(QStringLiteral("12")), "12.0000000"},
        {QVariant(7), "7.0000000"},
        {QVariant(7.0), "7.0000000"},
        {QVariant(0.5), "0.5"},
        {QVariant(-3), "-3.0000000"},
    };
    for (const auto& [in, out] : cases) {
        QVariant v = in;
        EXPECT_EQ(b.Set_Point_Decimal(v), out) << in.toString().toStdString();
        EXPECT_EQ(v, in);
    }
    // An empty text, a word and an invalid variant are no numbers, and each must raise a type
    // mismatch.
    for (QVariant bad : {QVariant(QString()), QVariant(QStringLiteral("abc")), QVariant()}) {
        try {
            b.Set_Point_Decimal(bad);
            ADD_FAILURE() << "no error for " << bad.toString().toStdString();
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), vx::err::TypeMismatch);
        }
    }
    EXPECT_EQ(b.CStr_(QVariant(12.5)), "12.5");
    // Here every comma is replaced, unlike in Set_Point_Decimal, and the whole number below gets
    // no zeros.
    EXPECT_EQ(b.CStr_(QVariant(QStringLiteral("1,2,3"))), "1.2.3");
    EXPECT_EQ(b.CStr_(QVariant(12)), "12");
}

TEST(BitsText, FiltersUseTheFocusedOrGivenField) {
    vx::Bits b;
    vx::PlainTextBox focused(QStringLiteral("12"), 0, 0);
    vx::setActiveTextBox(&focused);
    EXPECT_EQ(b.Verif_Integer('-', true), '-');
    // The active box is used by address, so moving its caret here affects the next call: a minus
    // is accepted at position 0 and refused, as 0, after the first digit.
    focused.start_ = 1;
    EXPECT_EQ(b.Verif_Integer('-', true), 0);
    // Clears the pointer before the local box goes out of scope; a later test would otherwise
    // reach a dead object.
    vx::setActiveTextBox(nullptr);
    EXPECT_EQ(b.Verif_Integer('-', true), '-');   // no text field focused: the sign is allowed
    EXPECT_EQ(b.Verif_Integer('-'), 0);

    vx::PlainTextBox field(QStringLiteral("12"));
    // A typed point comes back as a comma.
    EXPECT_EQ(b.Verif_Decimal('.', field), ',');
    field.text_ = QStringLiteral("1.5");
    // The point already in 1.5 counts as the decimal sign, so a comma is refused as a second one.
    EXPECT_EQ(b.Verif_Decimal(',', field), 0);
}

TEST(BitsText, OutChaine) {
    vx::Bits b;
    // A word is removed together with the one letter that follows it: taking X1 out of X1AX2R...
    // drops X1A. At the end of the list the letter may be absent, as in the plain X1.
    const struct { const char* list; const char* word; const char* out; } cases[] = {
        {"X1AX2RY1DY2M", "X1", "X2RY1DY2M"},
        {"X1AX2RY1DY2M", "X2", "X1AY1DY2M"},
        {"X1AX2RY1DY2M", "Y1", "X1AX2RY2M"},
        {"X1AX2RY1DY2M", "Y2", "X1AX2RY1D"},
        {"X1A", "X1", ""},
        {"X1", "X1", ""},
        {"X1AY1D", "Y2", "X1AY1D"},   // an absent word leaves the list unchanged
        {"X1AY1D", "", "X1AY1D"},
    };
    for (const auto& c : cases) {
        QVariant list = QString::fromLatin1(c.list), word = QString::fromLatin1(c.word);
        EXPECT_EQ(b.Out_Chaine(list, word).toString(), QString::fromLatin1(c.out)) << c.list << " - " << c.word;
        // The shortened list is returned; the one passed in stays whole.
        EXPECT_EQ(list.toString(), QString::fromLatin1(c.list));
    }
}
