// A form control standing for a numeric entry control corrects its text as
// the control does, after the form's handler has seen it.
#include "core/formmodel.h"
#include "core/numentry_model.h"
#include "platform/numbers.h"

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

// Typing digit by digit into a bounded field (30 to 1500): each key's text
// stays as typed, a text within the bounds is taken at once, and the entry is
// settled when the field is left.
TEST(NumEntryModel, TypingIsSettledWhenTheFieldIsLeft) {
    struct Case {
        const char* keys;          // "\b" is Backspace
        QStringList shownAfterEachKey;
        QStringList seenWhileTyping;   // texts the handler saw
        const char* kept;          // the text once the field is left
        QStringList seenOnLeaving;
    };
    const Case cases[] = {
        {"800", {"8", "80", "800"}, {"80", "800"}, "800", {}},
        {"8", {"8"}, {}, "30", {"8", "30"}},
        {"05", {"0", "05"}, {}, "30", {"05", "30"}},
        {"\b", {""}, {}, "30", {"", "30"}},
        {"99999", {"9", "99", "999", "9999", "99999"}, {"99", "999"}, "1500", {"99999", "1500"}},
        {"1x2", {"1", "12"}, {}, "30", {"12", "30"}},   // a letter is dropped by the key filter
        {"400", {"4", "40", "400"}, {"40", "400"}, "400", {}},
    };
    for (const Case& k : cases) {
        Entry e({30, 1500, 10, false, false});
        e.c.setText(QStringLiteral("500"));
        e.seen.clear();
        QStringList shown;
        for (const QChar ch : QString::fromUtf8(k.keys)) {
            const bool taken = vx::numentry::typeKey(e.c, ch);
            if (taken) shown << vx::numentry::shown(e.c);
        }
        EXPECT_EQ(shown, k.shownAfterEachKey) << k.keys;
        EXPECT_EQ(e.seen, k.seenWhileTyping) << k.keys;
        e.seen.clear();
        vx::numentry::leave(e.c);
        EXPECT_EQ(e.c.text(), QString::fromUtf8(k.kept)) << k.keys;
        EXPECT_EQ(vx::numentry::shown(e.c), QString::fromUtf8(k.kept)) << k.keys;
        EXPECT_FALSE(vx::numentry::holding(e.c)) << k.keys;
        EXPECT_EQ(e.seen, k.seenOnLeaving) << k.keys;
    }
}

// The keys as the probe types them go through the same key handling as the
// control's box (its own widget test has the same table): the editing keys
// edit, a paste is filtered, and what was typed is settled on leaving. Each
// row starts with a click at the end of "100" in a field of 30 to 1500.
TEST(NumEntryModel, EditingKeysAndPastesAsTheBoxTakesThem) {
    struct Case {
        const char* keys;
        const char* shown;
        const char* kept;
        int refused;
    };
    const Case cases[] = {
        {"{ctrl+a}150", "150", "150", 0},
        {"{ctrl+a}5", "5", "30", 0},
        {"{backspace}{backspace}{backspace}", "", "30", 0},
        {"{end}{backspace}4", "104", "104", 0},
        {"{home}{delete}{delete}", "0", "30", 0},
        {"{left}{left}9", "1900", "1500", 0},
        {"{ctrl+a}150{ctrl+z}", "100", "100", 0},
        {"{ctrl+a}{ctrl+v:12a}", "12", "30", 1},
        {"{ctrl+a}{ctrl+v:2 5 0}", "250", "250", 2},
    };
    for (const Case& k : cases) {
        Entry e({30, 1500, 10, false, false});
        e.c.setText(QStringLiteral("100"));
        int refused = 0;
        const QString erreur = vx::numentry::typeKeys(e.c, QStringLiteral("{click}") + QString::fromUtf8(k.keys), {},
                                                      [&](const vx::keys::BoiteSaisie::Effet& r) { refused += r.refuses; });
        EXPECT_TRUE(erreur.isEmpty()) << k.keys;
        EXPECT_EQ(vx::numentry::shown(e.c), QString::fromUtf8(k.shown)) << k.keys;
        EXPECT_EQ(refused, k.refused) << k.keys;
        vx::numentry::leave(e.c);
        EXPECT_EQ(e.c.text(), QString::fromUtf8(k.kept)) << k.keys;
    }
    // Without a click the entry's first key replaces the text (entered with
    // Tab); a name that is no key is said, the keys before it typed.
    Entry e({30, 1500, 10, false, false});
    e.c.setText(QStringLiteral("100"));
    EXPECT_EQ(vx::numentry::typeKeys(e.c, QStringLiteral("4{nokey}5")), QStringLiteral("unknown key {nokey}"));
    EXPECT_EQ(vx::numentry::shown(e.c), QStringLiteral("4"));
    vx::numentry::leave(e.c);
    vx::numentry::typeKeys(e.c, QStringLiteral("{click}0"));
    EXPECT_EQ(e.c.text(), QStringLiteral("300"));
}

TEST(NumEntryModel, HeldTextEndsWithTheFormOrAWriteByCode) {
    vx::FormModel f(QStringLiteral("FrmConfig"));
    vx::numentry::attach(f[QStringLiteral("Text7")], {30, 1500, 10, false, false});
    vx::numentry::attach(f[QStringLiteral("Text8")], {30, 1500, 10, false, false});
    f[QStringLiteral("Text7")].setText(QStringLiteral("600"));
    f[QStringLiteral("Text8")].setText(QStringLiteral("600"));
    // A decimal field with a sign: "-" and "0," are not numbers yet.
    vx::Control& d = f[QStringLiteral("Text9")];
    vx::numentry::attach(d, {-5, 5, 1, true, true});
    for (const QChar ch : QStringLiteral("-0."))
        vx::numentry::typeKey(d, ch);
    EXPECT_EQ(vx::numentry::shown(d), QStringLiteral("-0,"));
    vx::numentry::typeKey(d, u'5');
    EXPECT_EQ(d.text(), QStringLiteral("-0,5"));

    vx::numentry::typeKey(f[QStringLiteral("Text7")], u'8');
    vx::numentry::typeKey(f[QStringLiteral("Text8")], u'2');
    // A write by code replaces what was being typed.
    f[QStringLiteral("Text8")].setText(QStringLiteral("700"));
    EXPECT_FALSE(vx::numentry::holding(f[QStringLiteral("Text8")]));
    // The form reading its values settles every held entry.
    vx::numentry::leaveAll(f);
    EXPECT_EQ(f[QStringLiteral("Text7")].text(), QStringLiteral("30"));
    EXPECT_EQ(f[QStringLiteral("Text8")].text(), QStringLiteral("700"));
    // A text that is not a number when the entry ends becomes the minimum.
    vx::numentry::leave(d);
    d.setText(QStringLiteral("3"));
    vx::numentry::typeKey(d, u'-');
    EXPECT_TRUE(vx::numentry::holding(d));
    vx::numentry::leave(d);
    EXPECT_EQ(d.text(), QStringLiteral("-5"));
}

// A field whose handler rewrites it (a fit check) takes the typed text only
// when the entry ends: every key is held, in range or not; leaving runs the
// handler once on the whole text; a write by code runs it at once. A plain
// field (no bounds) settles the same way.
TEST(NumEntryModel, SettledOnLeavingHoldsEveryKey) {
    for (const bool borne : {true, false}) {
        vx::FormModel f(QStringLiteral("BLOC"));
        vx::Control& c = f[QStringLiteral("Text18")];
        QStringList vus;
        QObject::connect(&c, &vx::Control::textChanged, &c, [&] {
            vus << c.text();
            // A fit check: below 20 the text becomes 20.
            if (vx::num::leading(c.text()) < 20) c.setText(QStringLiteral("20"));
        });
        vx::numentry::settleOnLeave(c);
        vx::numentry::settleOnLeave(c);   // twice: no second hold
        if (borne) vx::numentry::attach(c, {0, 5000, 5, false, false});
        c.setText(QStringLiteral("20"));
        vus.clear();
        QStringList montres;
        for (const QChar ch : QStringLiteral("60")) {
            vx::numentry::typeKey(c, ch);
            montres << vx::numentry::shown(c);
        }
        EXPECT_EQ(montres, (QStringList{"6", "60"})) << borne;
        EXPECT_TRUE(vus.isEmpty()) << borne;
        EXPECT_EQ(c.text(), QStringLiteral("20")) << borne;
        vx::numentry::leave(c);
        EXPECT_EQ(vus, QStringList{"60"}) << borne;
        EXPECT_EQ(c.text(), QStringLiteral("60")) << borne;

        // A key then the form reading its values: the check runs then, once.
        vus.clear();
        vx::numentry::typeKey(c, u'6');
        EXPECT_TRUE(vus.isEmpty()) << borne;
        vx::numentry::leaveAll(f);
        EXPECT_EQ(vus, (QStringList{"6", "20"})) << borne;
        EXPECT_EQ(c.text(), QStringLiteral("20")) << borne;

        // Code writing the field while a text is held: the held text is dropped.
        vx::numentry::typeKey(c, u'7');
        vx::numentry::typeKey(c, u'0');
        c.setText(QStringLiteral("45"));
        EXPECT_FALSE(vx::numentry::holding(c)) << borne;
        vx::numentry::leave(c);
        EXPECT_EQ(c.text(), QStringLiteral("45")) << borne;
        EXPECT_TRUE(vx::numentry::settlesOnLeave(c));
    }
}
