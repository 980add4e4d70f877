// A form control standing for a numeric entry control corrects its text as
// the control does, after the form's handler has seen it.
#include "core/formmodel.h"
#include "core/numentry_model.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Entry {
    vx::Control c{QStringLiteral("Text8")};
    QStringList seen;   // texts the handler saw, in order
    explicit Entry(vx::numentry::Reglages r) {
        QObject::connect(&c, &vx::Control::textChanged, &c, [this] { seen << c.text(); });
        vx::numentry::attach(c, r);
    }
};

TEST(NumEntryModel, CorrectionsAfterTheHandler) {
    struct Case {
        const char* typed;
        const char* result;
        QStringList seen;
    };
    const Case cases[] = {
        {"95", "80", {"95", "80"}},           // above the maximum
        {"2", "7", {"2", "7"}},               // below the minimum
        {"", "7", {"", "7"}},                 // empty: the minimum's text
        {"7.5", "7,5", {"7.5", "7,5"}},       // the point becomes a comma
        {"9.5.1", "9,5,1", {"9.5.1", "9,5.1", "9,5,1"}},   // one point at a time; not a number then
        {"-", "-", {"-"}},                    // not a number: left as it is
        {"40", "40", {"40"}},
    };
    for (const Case& k : cases) {
        Entry e({7, 80, 0.5, false, false});
        e.c.setText(QStringLiteral("10"));
        e.seen.clear();
        e.c.setText(QString::fromUtf8(k.typed));
        EXPECT_EQ(e.c.text(), QString::fromUtf8(k.result)) << k.typed;
        EXPECT_EQ(e.seen, k.seen) << k.typed;
    }
}

TEST(NumEntryModel, BoundsReadAtEachChangeAndKeptOnTheControl) {
    Entry e({0, 150, 1, false, false});
    e.c.setText(QStringLiteral("100"));
    e.c.setRange(0, 12);   // a new maximum takes effect at the next change
    EXPECT_EQ(e.c.text(), QStringLiteral("100"));
    e.c.setText(QStringLiteral("15"));
    EXPECT_EQ(e.c.text(), QStringLiteral("12"));
    EXPECT_TRUE(vx::numentry::attached(e.c));
    EXPECT_EQ(e.c.extra(QStringLiteral("Decimales")).toBool(), false);
}

TEST(NumEntryModel, HandlerWritingTheTextNestsOnePass) {
    vx::Control c(QStringLiteral("Text14"));
    // Like the notch offset: an empty text becomes "0", which the minimum 1 then replaces.
    QObject::connect(&c, &vx::Control::textChanged, &c, [&c] {
        if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
    });
    vx::numentry::attach(c, {1, 80, 0.5, false, false});
    c.setText(QStringLiteral("5"));
    c.setText(QString());
    EXPECT_EQ(c.text(), QStringLiteral("1"));
}

} // namespace
