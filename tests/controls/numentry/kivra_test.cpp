// The numeric entry control: change processing and its Change events,
// clamping, buttons and the held-button repeat, key filters, layout and the
// stored properties.
#include "controls/numentry/kivra.h"
#include "platform/saisie.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using kivra::UserControl1;

namespace {

// Records the text the host sees at every Change.
struct ChangeLog {
    // One entry per Change, in the order raised, so a correction made inside another Change shows
    // up as a later entry.
    QStringList texts;
    explicit ChangeLog(UserControl1& c) {
        // The text is read while the Change is being raised, so an entry keeps what stood at that
        // moment even if it is corrected right after. The lambda holds the address of this log and
        // the connection lasts as long as the control, not the log, so a ChangeLog must stay where
        // it was built and no Change may come after it is gone.
        QObject::connect(&c, &UserControl1::Change, &c, [this, &c] { texts << c.Text(); });
    }
};

// The child is looked up by its object name. findChild answers null when name and type do not both
// match, and callers use the pointer unchecked, so renaming an inner widget in the control means
// changing these helpers too.
QLineEdit* box(UserControl1& c) { return c.findChild<QLineEdit*>(QStringLiteral("Kivra_Text1")); }
// Index 0 is the "+" button; 1, like any other value, gives the "-" button.
QAbstractButton* button(UserControl1& c, int index) {
    return c.findChild<QAbstractButton*>(index == 0 ? QStringLiteral("Kivra_Picture1_0")
                                                    : QStringLiteral("Kivra_Picture1_1"));
}
// Gives access to the repeat timer's state and interval. Most tests call Timer1_Timer themselves,
// so they get an exact number of ticks without waiting.
QTimer* timer(UserControl1& c) { return c.findChild<QTimer*>(QStringLiteral("Kivra_Timer1")); }

// A field set up as a form sets it up.
void setUp(UserControl1& c, double min, double max, double step, bool decimals, bool negative, const QString& text) {
    c.setMinimum(min);
    c.setMaximum(max);
    c.setPas(step);
    c.setDecimales(decimals);
    c.setNegatif(negative);
    // The text goes last because a write is clamped against the bounds in force at that moment. A
    // new control runs from 30 to 500, so writing "10" before the bounds were set to 0 and 100
    // would leave "30".
    c.setText(text);
}

} // namespace

// Qt Test runs each private slot as one test; a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row. Every test builds its own control, so no control
// state passes from one to the next.
class KivraTest : public QObject {
    Q_OBJECT
private slots:
    // These are the values of a freshly constructed control. They differ from what loading an
    // empty property set gives (see loadingDefaults): here the range is 30 to 500 and the control
    // is enabled.
    void newControlHasItsDesignedValues() {
        UserControl1 c;
        QCOMPARE(c.Text(), QStringLiteral("100"));
        QCOMPARE(c.Maximum(), 500.0);
        QCOMPARE(c.Minimum(), 30.0);
        QCOMPARE(c.Pas(), 1.0);
        QVERIFY(!c.Decimales());
        QVERIFY(!c.Negatif());
        QVERIFY(!c.Locked());
        QVERIFY(c.Enabled());
        QCOMPARE(c.Alignment(), 2);
        QCOMPARE(c.BackColor(), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(c.BorderColor(), 0u);
        QCOMPARE(c.height(), UserControl1::kHeight);
        QVERIFY(!timer(c)->isActive());
        // The inner names never collide with a form's own control names.
        QVERIFY(!c.findChild<QObject*>(QStringLiteral("Text1")));
    }

    // Every write runs the change processing: Change first with the text as
    // written, then one nested Change per correction.
    void writesRaiseChangeThenCorrections_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("written");
        // "seen" lists the text at every Change, corrections included; "result" is the text left
        // when the write returns.
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QString>("result");
        QTest::newRow("within") << 30.0 << 500.0 << "250" << QStringList{"250"} << "250";
        QTest::newRow("above") << 30.0 << 500.0 << "600" << QStringList{"600", "500"} << "500";
        QTest::newRow("below") << 30.0 << 500.0 << "10" << QStringList{"10", "30"} << "30";
        QTest::newRow("at maximum stays") << 30.0 << 500.0 << "500" << QStringList{"500"} << "500";
        QTest::newRow("at minimum stays") << 30.0 << 500.0 << "30" << QStringList{"30"} << "30";
        QTest::newRow("emptied") << 30.0 << 500.0 << "" << QStringList{"", "30"} << "30";
        // The minimum is written as text with a decimal comma, so 0.5 must come back as "0,5" and
        // not "0.5".
        QTest::newRow("emptied, minimum 0,5") << 0.5 << 15.0 << "" << QStringList{"", "0,5"} << "0,5";
        QTest::newRow("point") << 0.0 << 100.0 << "12.5" << QStringList{"12.5", "12,5"} << "12,5";
        // Two corrections follow each other: "5.5" becomes "5,5", and that write starts a new pass
        // which finds 5,5 above 5 and writes "5". Three Changes in all.
        QTest::newRow("point then bound") << 0.0 << 5.0 << "5.5" << QStringList{"5.5", "5,5", "5"} << "5";
        // A pass replaces a single point and writes the text back, which starts the next pass.
        // After the second replacement no point is left, and "1,2,3" is not corrected further.
        QTest::newRow("two points, one per pass")
            << 0.0 << 100.0 << "1.2.3" << QStringList{"1.2.3", "1,2.3", "1,2,3"} << "1,2,3";
        // A lone sign or comma may be the start of an entry, so it is not clamped, unlike the
        // empty text, which goes to the minimum.
        QTest::newRow("lone minus is left alone") << -10.0 << 10.0 << "-" << QStringList{"-"} << "-";
        QTest::newRow("lone comma is left alone") << 0.0 << 10.0 << "," << QStringList{","} << ",";
        QTest::newRow("negative below") << -10.0 << 10.0 << "-12" << QStringList{"-12", "-10"} << "-10";
        QTest::newRow("fraction above") << 0.0 << 5.0 << "5,01" << QStringList{"5,01", "5"} << "5";
        // "100" is the text a new control already shows. Writing an equal text raises no Change
        // and so starts no processing.
        QTest::newRow("same text: nothing") << 30.0 << 500.0 << "100" << QStringList{} << "100";
    }
    void writesRaiseChangeThenCorrections() {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, written);
        QFETCH(QStringList, seen);
        QFETCH(QString, result);
        UserControl1 c;
        c.setMinimum(min);
        c.setMaximum(max);
        ChangeLog log(c);
        c.setText(written);
        QCOMPARE(log.texts, seen);
        QCOMPARE(c.Text(), result);
    }

    // A Change handler that writes the text nests a further pass; the outer
    // pass then reads the text anew.
    void handlerWritesNestInsideTheChange() {
        // Trace: the empty text raises Change, the handler writes "0", and that nested write
        // raises Change with "0" and then with "30" once it is clamped. Only then does the inner
        // setText return, so the handler reads "30". The outer pass finds a valid text and raises
        // no fourth Change.
        UserControl1 c;   // 30..500
        QStringList seen;
        QStringList afterWrite;
        QObject::connect(&c, &UserControl1::Change, &c, [&] {
            seen << c.Text();
            if (c.Text().isEmpty()) {
                c.setText(QStringLiteral("0"));
                afterWrite << c.Text();   // the nested pass has finished here
            }
        });
        c.setText(QString());
        QCOMPARE(seen, (QStringList{"", "0", "30"}));
        QCOMPARE(afterWrite, QStringList{"30"});
        QCOMPARE(c.Text(), QStringLiteral("30"));
    }

    // With the minimum at 10 and the maximum at 5, no number satisfies both bounds. The result 5
    // is itself below the minimum, so the processing has to come to rest there instead of swapping
    // 5 and 10 for ever.
    void boundsWrongWayRoundEndWithTheMaximum() {
        UserControl1 c;
        c.setMinimum(10);
        c.setMaximum(5);
        for (const QString& t : {QStringLiteral("7"), QStringLiteral("3"), QString()}) {
            c.setText(t);
            QCOMPARE(c.Text(), QStringLiteral("5"));
        }
    }

    void settingsRaiseNothingAndActAtTheNextChange() {
        UserControl1 c;
        setUp(c, 0, 500, 1, false, false, QStringLiteral("300"));
        ChangeLog log(c);
        c.setMaximum(200);
        c.setMinimum(100);
        c.setPas(5);
        c.setDecimales(true);
        c.setNegatif(true);
        QVERIFY(log.texts.isEmpty());
        // 300 is above the new maximum of 200 yet stays, because setting a bound does not look at
        // the present text. The next write, 250, is the one that is brought down to 200.
        QCOMPARE(c.Text(), QStringLiteral("300"));
        c.setText(QStringLiteral("250"));
        QCOMPARE(c.Text(), QStringLiteral("200"));
        // Stored as their text: 0.1 + 0.2 is kept as 0,3.
        c.setPas(0.1 + 0.2);
        QCOMPARE(c.Pas(), 0.3);
    }

    void qtPropertiesReachTheSameValues() {
        UserControl1 c;
        ChangeLog log(c);
        // setProperty answers true only for a property declared on the class; an unknown name
        // would be stored as a dynamic property and answer false. The check therefore catches a
        // missing or renamed declaration.
        QVERIFY(c.setProperty("Maximum", 50.0));
        QVERIFY(c.setProperty("Text", QStringLiteral("80")));
        QCOMPARE(log.texts, (QStringList{"80", "50"}));
        QCOMPARE(c.property("Text").toString(), QStringLiteral("50"));
        QCOMPARE(c.property("Minimum").toDouble(), 30.0);
        // The property has to reach the widget's own enabled state, so it is compared both through
        // isEnabled and through the property itself.
        QVERIFY(c.setProperty("Enabled", false));
        QVERIFY(!c.isEnabled());
        QVERIFY(!c.property("Enabled").toBool());
    }

    // ---- buttons -----------------------------------------------------------

    void clickSteps_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("+ within") << 0 << 1.0 << "100" << QStringList{"101"};
        // A step is written like any other text: the overshoot 501 is seen by the host first, then
        // the clamped 500. The button does not stop short of the bound by itself.
        QTest::newRow("+ at maximum") << 0 << 1.0 << "500" << QStringList{"501", "500"};
        QTest::newRow("+ at maximum, step 10") << 0 << 10.0 << "495" << QStringList{"505", "500"};
        QTest::newRow("- step 0,5") << 1 << 0.5 << "40" << QStringList{"39,5"};
        QTest::newRow("- at minimum") << 1 << 1.0 << "30" << QStringList{"29", "30"};
        // Fractions such as 0,1 and 0,2 have no exact binary form. The stepped text must still
        // read "30,3", without a tail of rounding digits.
        QTest::newRow("+ 0,1 + 0,2") << 0 << 0.2 << "30,1" << QStringList{"30,3"};
    }
    void clickSteps() {
        QFETCH(int, index);
        QFETCH(double, step);
        QFETCH(QString, start);
        QFETCH(QStringList, seen);
        UserControl1 c;   // 30..500
        c.setPas(step);
        c.setText(start);
        // The log is attached after the start text is written, so it holds only what the click
        // causes.
        ChangeLog log(c);
        // mouseClick sends a press and a release. The press starts the repeat and the release must
        // stop it before a tick occurs, so a short click gives the one step reported by the
        // button.
        QTest::mouseClick(button(c, index), Qt::LeftButton);
        QCOMPARE(log.texts, seen);
        QVERIFY(!timer(c)->isActive());
    }

    // Held: one step of exactly 1 per tick, whatever the step; the release
    // stops the repeat, and the click the button reports adds its own step.
    void heldButtonRepeatsByOne() {
        UserControl1 c;
        setUp(c, 0, 100, 0.5, true, false, QStringLiteral("10"));
        ChangeLog log(c);
        QTest::mousePress(button(c, 1), Qt::LeftButton);
        QVERIFY(timer(c)->isActive());
        QCOMPARE(timer(c)->interval(), UserControl1::kRepeatDown);
        // Ticks are called directly, so exactly three occur however slow the machine is. Each
        // takes 1 off although the step is 0,5: 10, 9, 8, 7.
        c.Timer1_Timer();
        c.Timer1_Timer();
        c.Timer1_Timer();
        QCOMPARE(log.texts, (QStringList{"9", "8", "7"}));
        QTest::mouseRelease(button(c, 1), Qt::LeftButton);
        QVERIFY(!timer(c)->isActive());
        // The release counts as a click and takes off the real step: 7 less 0,5 is 6,5.
        QCOMPARE(c.Text(), QStringLiteral("6,5"));
        // The interval keeps its last value while idle.
        QCOMPARE(timer(c)->interval(), UserControl1::kRepeatDown);

        QTest::mousePress(button(c, 0), Qt::LeftButton);
        // The press picks the interval for its direction, so it changes here from kRepeatDown to
        // kRepeatUp. One tick then gives 7,5 and the click on release 8.
        QCOMPARE(timer(c)->interval(), UserControl1::kRepeatUp);
        c.Timer1_Timer();
        QCOMPARE(c.Text(), QStringLiteral("7,5"));
        QTest::mouseRelease(button(c, 0), Qt::LeftButton);
        QCOMPARE(c.Text(), QStringLiteral("8"));
    }

    void anyMouseButtonRepeatsButOnlyTheLeftClicks() {
        UserControl1 c;
        setUp(c, 0, 100, 5, false, false, QStringLiteral("50"));
        QTest::mousePress(button(c, 0), Qt::RightButton);
        QVERIFY(timer(c)->isActive());
        c.Timer1_Timer();
        QTest::mouseRelease(button(c, 0), Qt::RightButton);
        QVERIFY(!timer(c)->isActive());
        // One tick adds 1 and the right button's release reports no click. Had it counted as one,
        // the step of 5 would have given 56.
        QCOMPARE(c.Text(), QStringLiteral("51"));
    }

    void repeatTicksAreClamped() {
        UserControl1 c;
        setUp(c, 0, 100, 1, false, false, QStringLiteral("1"));
        ChangeLog log(c);
        c.Picture1_MouseDown(1);
        c.Timer1_Timer();
        c.Timer1_Timer();
        // The second tick goes from 0 to -1 before the minimum brings it back. Negatif is off
        // here, which does not keep a step from writing a negative text; the bound alone corrects
        // it.
        QCOMPARE(log.texts, (QStringList{"0", "-1", "0"}));
        c.Picture1_MouseUp(1);
    }

    // The real timer: ticks arrive while the button is held and stop with the
    // release. Only events are counted, no time is asserted.
    void realTimerTicksUntilRelease() {
        UserControl1 c;
        // The range is wide enough that no step is clamped, since a correction would raise a
        // Change of its own. With the step at 1, tick and click both add exactly 1, so the number
        // of Changes must equal the distance from 1000: three ticks and the click give 1004.
        setUp(c, 0, 100000, 1, false, false, QStringLiteral("1000"));
        ChangeLog log(c);
        QTest::mousePress(button(c, 0), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(log.texts.size() >= 3, 10000);
        QTest::mouseRelease(button(c, 0), Qt::LeftButton);
        // One Change per tick and one for the click the release reports.
        QCOMPARE(c.Text(), QString::number(1000 + log.texts.size()));
        const qsizetype count = log.texts.size();
        // qWait keeps the event loop running, so a timer still active after the release would get
        // the chance to tick and raise the count.
        QTest::qWait(400);
        QCOMPARE(log.texts.size(), count);
    }

    void textThatIsNoNumberIsNotStepped() {
        UserControl1 c;
        // A lone "-" survives the set-up because the change processing leaves it alone, so the
        // buttons can really meet a text that is no number. They must leave it as it is and raise
        // nothing.
        setUp(c, -10, 10, 1, false, true, QStringLiteral("-"));
        ChangeLog log(c);
        c.Picture1_Click(0);
        c.Picture1_MouseDown(0);
        c.Timer1_Timer();
        c.Picture1_MouseUp(0);
        QVERIFY(log.texts.isEmpty());
        QCOMPARE(c.Text(), QStringLiteral("-"));
    }

    void lockedControlIsNotSteppedButTakesWrites() {
        UserControl1 c;
        c.setText(QStringLiteral("100"));
        c.setLocked(true);
        QVERIFY(box(c)->isReadOnly());
        ChangeLog log(c);
        QTest::mouseClick(button(c, 0), Qt::LeftButton);
        QTest::mousePress(button(c, 1), Qt::LeftButton);
        // The tick is called while the "-" button is held down, so the lock has to stop the repeat
        // path as well as the click.
        c.Timer1_Timer();
        QTest::mouseRelease(button(c, 1), Qt::LeftButton);
        QTest::keyClicks(box(c), QStringLiteral("5"));
        QVERIFY(log.texts.isEmpty());
        QCOMPARE(c.Text(), QStringLiteral("100"));
        c.setText(QStringLiteral("900"));
        // Locking is for the user only: a write by code goes through, with the usual clamping from
        // 900 to 500.
        QCOMPARE(log.texts, (QStringList{"900", "500"}));
    }

    // A disabled control changes its value neither through its buttons nor
    // its keys and raises no Change; code still writes it.
    void disabledControlIgnoresButtonsAndKeys() {
        UserControl1 c;
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        c.setEnabled(false);
        QVERIFY(!c.Enabled());
        QVERIFY(!box(c)->isEnabled());
        QVERIFY(!button(c, 0)->isEnabled());
        ChangeLog log(c);
        QTest::mouseClick(button(c, 0), Qt::LeftButton);
        // Qt keeps mouse events from a disabled button, but these direct calls go round that. The
        // methods must look at the enabled state themselves, and a press must not even start the
        // timer.
        c.Picture1_Click(0);
        c.Picture1_MouseDown(1);
        QVERIFY(!timer(c)->isActive());
        c.Timer1_Timer();
        QTest::keyClicks(box(c), QStringLiteral("7"));
        QVERIFY(log.texts.isEmpty());
        QCOMPARE(c.Text(), QStringLiteral("100"));
        c.setText(QStringLiteral("120"));
        QCOMPARE(log.texts, QStringList{"120"});
    }

    void disablingWhileHeldStopsTheRepeatForGood() {
        UserControl1 c;
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        QTest::mousePress(button(c, 0), Qt::LeftButton);
        QVERIFY(timer(c)->isActive());
        // No release is sent after this point, so disabling has to stop the repeat by itself.
        // Enabling again must not resume it, or the value would run on with no button held. The
        // text is still "100", so neither a tick nor a click took effect.
        c.setEnabled(false);
        QVERIFY(!timer(c)->isActive());
        c.setEnabled(true);
        QVERIFY(!timer(c)->isActive());
        QCOMPARE(c.Text(), QStringLiteral("100"));
    }

    // ---- keys --------------------------------------------------------------

    void typedKeysAreFiltered_data() {
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("selStart");   // -1: select the whole text
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // Integer mode.
        QTest::newRow("int digits") << false << false << "12" << 2 << "34" << "1234";
        QTest::newRow("int separators and letters refused") << false << false << "12" << 2 << ",.a e" << "12";
        QTest::newRow("int minus without sign") << false << false << "12" << 0 << "-" << "12";
        QTest::newRow("int minus at 0") << false << true << "12" << 0 << "-" << "-12";
        QTest::newRow("int minus after 0") << false << true << "12" << 1 << "-" << "12";
        // With the cursor before an existing minus, a second one is refused; otherwise the text
        // would become "--12".
        QTest::newRow("int minus over minus") << false << true << "-12" << 0 << "-" << "-12";
        // The selected text holds the old minus and is about to be replaced, so the new sign is
        // accepted and "-5" results. Had the minus been refused, the 5 alone would have replaced
        // everything.
        QTest::newRow("int minus over whole minus text") << false << true << "-12" << -1 << "-5" << "-5";
        // Decimal mode.
        QTest::newRow("dec point becomes comma") << true << false << "12" << 2 << ".5" << "12,5";
        QTest::newRow("dec second separator") << true << false << "1,5" << 3 << ",." << "1,5";
        // The separator is refused even though the selection covering the old comma would be
        // replaced, so the text stays "1,5".
        QTest::newRow("dec separator over selection") << true << false << "1,5" << -1 << "," << "1,5";
        QTest::newRow("dec minus at 0") << true << true << "12" << 0 << "-" << "-12";
        QTest::newRow("dec minus after 0") << true << true << "12" << 1 << "-" << "12";
        // Decimal mode is stricter than integer mode here: the minus already in the text blocks a
        // new one even when it is selected. Do not merge the two filters without keeping this
        // difference.
        QTest::newRow("dec minus over whole minus text") << true << true << "-12" << -1 << "-" << "-12";
        QTest::newRow("dec minus without sign") << true << false << "12" << 0 << "-" << "12";
    }
    void typedKeysAreFiltered() {
        QFETCH(bool, decimals);
        QFETCH(bool, negative);
        QFETCH(QString, start);
        QFETCH(int, selStart);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        UserControl1 c;
        // Bounds of plus and minus 10000 lie well outside every text in the table, so no clamping
        // interferes and the result shows the key filter alone.
        setUp(c, -10000, 10000, 1, decimals, negative, start);
        QCOMPARE(c.Text(), start);
        if (selStart < 0) box(c)->selectAll();
        else box(c)->setCursorPosition(selStart);
        QTest::keyClicks(box(c), typed);
        QCOMPARE(c.Text(), result);
    }

    // Typing digit by digit into a field of 30 to 1500: the texts seen after
    // each key, the Change events raised, and the value once the entry ends.
    void typingIsSettledWhenTheEntryEnds_data() {
        // While typing, "shown" is the raw text after each key and "changes" holds the Changes
        // raised, which come only for texts in range. "endChanges" holds those raised by the end
        // of the entry.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");      // after each key
        QTest::addColumn<QStringList>("changes");    // while typing
        QTest::addColumn<QString>("end");            // how the entry ends
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("endChanges");
        const QStringList none;
        // "8" is below 30 and is held without a Change; "80" and "800" are in range and raise one
        // each. Leaving then finds nothing to settle.
        QTest::newRow("800 left") << "800" << QStringList{"8", "80", "800"} << QStringList{"80", "800"} << "focus"
                                  << "800" << none;
        QTest::newRow("8 left") << "8" << QStringList{"8"} << none << "focus" << "30" << QStringList{"8", "30"};
        QTest::newRow("05 Enter") << "05" << QStringList{"0", "05"} << none << "enter" << "30"
                                  << QStringList{"05", "30"};
        QTest::newRow("empty read by the form") << "\b" << QStringList{""} << none << "read" << "30"
                                                << QStringList{"", "30"};
        // "9" is held for being too small, "99" and "999" pass, and from "9999" on the text is
        // above 1500 and held again. Leaving raises Change for the held "99999" first, then for
        // the corrected "1500".
        QTest::newRow("99999 left") << "99999" << QStringList{"9", "99", "999", "9999", "99999"}
                                    << QStringList{"99", "999"} << "focus" << "1500" << QStringList{"99999", "1500"};
        // A click on "+" ends the entry, then steps the settled value.
        QTest::newRow("8 then +") << "8" << QStringList{"8"} << none << "plus" << "40"
                                  << QStringList{"8", "30", "40"};
    }
    void typingIsSettledWhenTheEntryEnds() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, changes);
        QFETCH(QString, end);
        QFETCH(QString, kept);
        QFETCH(QStringList, endChanges);
        QWidget host;
        auto* c = new UserControl1(&host);
        // A second field gives the focus somewhere to go, which is how an entry is ended by
        // leaving. Both widgets belong to the host and are deleted with it.
        auto* other = new QLineEdit(&host);
        other->move(0, 40);
        setUp(*c, 30, 1500, 10, false, false, QStringLiteral("500"));
        host.show();
        host.activateWindow();
        // Focus changes take effect only in an active window, so the test waits for activation
        // before it moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(&host));
        c->setFocus(Qt::TabFocusReason);   // entered by Tab: the whole text selected
        box(*c)->selectAll();
        ChangeLog log(*c);
        int typing = 0, left = 0;
        connect(c, &UserControl1::Typing, c, [&typing] { ++typing; });
        connect(c, &UserControl1::Left, c, [&left] { ++left; });
        QStringList seen;
        for (const QChar ch : typed) {
            if (ch == u'\b') QTest::keyClick(box(*c), Qt::Key_Backspace);
            else QTest::keyClicks(box(*c), QString(ch));
            seen << c->Text();
        }
        QCOMPARE(seen, shown);
        QCOMPARE(log.texts, changes);
        // A text out of range is shown in red and raises Typing, not Change.
        const bool out = kept != shown.last();
        // "out" is true when the last typed text is not the one finally kept, that is, when it
        // cannot stand: true for "8", which ends as 30, false for "800".
        QCOMPARE(c->holding(), out);
        QCOMPARE(box(*c)->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red), out);
        // The red is put on the inner box's palette only. ForeColor must go on reporting the
        // host's colour, not the temporary mark.
        QCOMPARE(c->ForeColor() == QColor(Qt::red), false);
        QVERIFY(out ? typing > 0 : true);
        // The Changes raised while typing are checked by now; clearing them leaves only those of
        // the ending to compare.
        log.texts.clear();
        if (end == QLatin1String("focus")) other->setFocus(Qt::TabFocusReason);
        else if (end == QLatin1String("enter")) QTest::keyClick(box(*c), Qt::Key_Return);
        else if (end == QLatin1String("plus")) QTest::mouseClick(button(*c, 0), Qt::LeftButton);
        else c->finishEntry();
        QCOMPARE(c->Text(), kept);
        QCOMPARE(log.texts, endChanges);
        QVERIFY(!c->holding());
        // Each way of ending raises Left exactly once, also when nothing was held, as in the "800"
        // row.
        QCOMPARE(left, 1);
        QVERIFY(box(*c)->palette().color(QPalette::Active, QPalette::Text) != QColor(Qt::red));
    }

    // With SaisieDifferee every typed text is held, in range or not: the
    // host's Change comes once, when the entry ends; red only marks a text
    // that cannot stand. Code still changes the text at once.
    void deferredEntryRaisesChangeOnlyWhenItEnds() {
        QWidget host;
        auto* c = new UserControl1(&host);
        auto* other = new QLineEdit(&host);
        other->move(0, 40);
        setUp(*c, 30, 1500, 10, false, false, QStringLiteral("500"));
        c->setSaisieDifferee(true);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        c->setFocus(Qt::TabFocusReason);
        box(*c)->selectAll();
        ChangeLog log(*c);
        int typing = 0, left = 0;
        connect(c, &UserControl1::Typing, c, [&typing] { ++typing; });
        connect(c, &UserControl1::Left, c, [&left] { ++left; });
        const QStringList shown{"8", "80", "800"};
        // In deferred mode holding and red are separate: all three texts are held, but only 8 lies
        // below 30 and is marked.
        const QList<bool> red{true, false, false};
        for (int i = 0; i < shown.size(); ++i) {
            // right(1) takes the newest character of each text, so the keys sent are 8, 0 and 0.
            QTest::keyClicks(box(*c), shown[i].right(1));
            QCOMPARE(c->Text(), shown[i]);
            QVERIFY(c->holding());
            QCOMPARE(box(*c)->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red), red[i]);
        }
        QCOMPARE(log.texts, QStringList());
        // Each key raises Typing, in range or not, so a host can follow the entry without any
        // Change.
        QCOMPARE(typing, 3);
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(log.texts, QStringList{"800"});
        QCOMPARE(c->Text(), QStringLiteral("800"));
        QVERIFY(!c->holding());
        QCOMPARE(left, 1);

        // Enter ends it as well; an out-of-range entry is corrected then.
        c->setFocus(Qt::TabFocusReason);
        box(*c)->selectAll();
        log.texts.clear();
        QTest::keyClicks(box(*c), QStringLiteral("9"));
        QCOMPARE(log.texts, QStringList());
        QTest::keyClick(box(*c), Qt::Key_Return);
        QCOMPARE(log.texts, (QStringList{"9", "30"}));
        // Code: at once.
        log.texts.clear();
        c->setText(QStringLiteral("70"));
        QCOMPARE(log.texts, QStringList{"70"});
    }

    void writesByCodeAndKeysOtherThanTypingKeepTheirCorrections() {
        UserControl1 c;   // 30..500
        ChangeLog log(c);
        box(c)->selectAll();
        QTest::keyClicks(box(c), QStringLiteral("4"));
        QCOMPARE(log.texts, QStringList());
        // The write drops the held "4" without ever raising a Change for it; only "7" and its
        // correction are seen.
        c.setText(QStringLiteral("7"));   // code: clamped at once, whatever was typed
        QCOMPARE(log.texts, (QStringList{"7", "30"}));
        QVERIFY(!c.holding());
        box(c)->setCursorPosition(0);
        // Delete at position 0 turns "30" into "0". The text is below the minimum but came from a
        // key, so it is held until finishEntry brings it back to 30.
        QTest::keyClick(box(c), Qt::Key_Delete);   // not filtered; "0" is held
        QCOMPARE(c.Text(), QStringLiteral("0"));
        c.finishEntry();
        QCOMPARE(c.Text(), QStringLiteral("30"));
    }

    // The editing keys are never taken for typed characters: Ctrl+A selects,
    // Ctrl+Z undoes, Backspace may empty the box (the entry then ends on the
    // minimum), and a paste goes through the filter: what it refuses is
    // signalled, never kept. Each row starts from a click at the end of "100"
    // in a field of 30 to 1500.
    void editingKeysAndPastes_data() {
        // The rows are small key scripts: names in braces are editing keys, plain characters are
        // typed, and "{ctrl+v:...}" pastes the text after the colon.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");   // after the keys
        QTest::addColumn<QString>("kept");    // once the field is left
        QTest::newRow("Ctrl+A then digits replaces") << "{ctrl+a}150" << "150" << "150";
        QTest::newRow("Ctrl+A then a digit out of range") << "{ctrl+a}5" << "5" << "30";
        QTest::newRow("Backspace to empty, then leave") << "{backspace}{backspace}{backspace}" << "" << "30";
        QTest::newRow("End, Backspace, a digit") << "{end}{backspace}4" << "104" << "104";
        QTest::newRow("Home, Delete") << "{home}{delete}{delete}" << "0" << "30";
        // Two steps left from the end of "100" put the cursor after the 1, so typing 9 makes
        // "1900", which is cut to 1500 on leaving.
        QTest::newRow("arrows") << "{left}{left}9" << "1900" << "1500";
        // A single undo takes back all three digits and the replacement of the selection, and
        // returns to "100".
        QTest::newRow("Ctrl+Z") << "{ctrl+a}150{ctrl+z}" << "100" << "100";
        QTest::newRow("paste of 12a") << "{ctrl+a}{ctrl+v:12a}" << "12" << "30";
        // The spaces are dropped and the digits kept, so a number pasted with gaps arrives whole
        // as 250.
        QTest::newRow("paste over the selection") << "{ctrl+a}{ctrl+v:2 5 0}" << "250" << "250";
    }
    void editingKeysAndPastes() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, kept);
        QWidget host;
        auto* c = new UserControl1(&host);
        auto* other = new QLineEdit(&host);
        other->move(0, 40);
        setUp(*c, 30, 1500, 10, false, false, QStringLiteral("100"));
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        c->setFocus(Qt::MouseFocusReason);
        // The cursor is set explicitly so that each script starts from the end of "100" with
        // nothing selected, whatever the focus change did to the selection.
        box(*c)->deselect();
        box(*c)->end(false);   // a click at the end of the text
        for (const vx::keys::Touche& t : vx::keys::touches(keys)) {
            if (!t.colle.isEmpty()) {
                // The text is put on the clipboard just before the shortcut, so the paste takes
                // the control's own Ctrl+V path. This overwrites the clipboard shared with the
                // rest of the program.
                QGuiApplication::clipboard()->setText(t.colle);
                QTest::keyClick(box(*c), Qt::Key_V, Qt::ControlModifier);
            } else if (t.mods == Qt::NoModifier && t.text.size() == 1 && t.text[0].isPrint()) {
                QTest::keyClicks(box(*c), t.text);
            } else {
                // Keys without a printable character, or with a modifier, go out as key codes.
                // Sent as typed text, Ctrl+A would arrive as a letter and test the filter instead
                // of the shortcut.
                QTest::keyClick(box(*c), Qt::Key(t.key), t.mods);
            }
        }
        QCOMPARE(c->Text(), shown);
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(c->Text(), kept);
    }

    void filterMethodsFollowTheModes() {
        UserControl1 c;
        const vx::PlainTextBox t(QStringLiteral("12"), 2, 0);
        // The mode belongs to the method called, not to the property: the control is in integer
        // mode here, yet Verif_Decimal still turns 46 into 44. An answer of 0 means the key is
        // refused.
        QCOMPARE(c.Verif_Decimal(46, t), qint16(44));
        QCOMPARE(c.Verif_Integer(46, t), qint16(0));
        // The last argument admits the sign. Left out, as in the next check, it refuses 45 even at
        // the start of the text.
        QCOMPARE(c.Verif_Integer(45, vx::PlainTextBox(QStringLiteral("12"), 0, 0), true), qint16(45));
        QCOMPARE(c.Verif_Integer(45, vx::PlainTextBox(QStringLiteral("12"), 0, 0)), qint16(0));
    }

    void clickingTheBoxRaisesClickButtonsDoNot() {
        UserControl1 c;
        int clicks = 0;
        QObject::connect(&c, &UserControl1::Click, &c, [&] { ++clicks; });
        // The point lies near the left edge, away from the buttons, which cover the right end of
        // the box.
        QTest::mouseClick(box(c), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks, 1);
        QTest::mouseClick(button(c, 0), Qt::LeftButton);
        QTest::mouseClick(button(c, 1), Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // ---- layout and look ----------------------------------------------------

    void heightIsFixedAndButtonsSitAtTheRightEdge_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("55 x 40") << 55 << 40;
        QTest::newRow("73 x 10") << 73 << 10;
        QTest::newRow("120 x 22") << 120 << 22;
    }
    void heightIsFixedAndButtonsSitAtTheRightEdge() {
        QFETCH(int, width);
        QFETCH(int, height);
        QWidget host;
        auto* c = new UserControl1(&host);
        host.resize(200, 60);
        host.show();
        // The geometry is set once the host is visible, because Qt puts off the resize event of a
        // hidden widget and the inner layout could not be checked yet.
        c->setGeometry(3, 4, width, height);
        QCOMPARE(c->height(), UserControl1::kHeight);
        QCOMPARE(c->width(), width);
        QCOMPARE(box(*c)->geometry(), QRect(0, 0, width, UserControl1::kBoxHeight));
        // For a width of 55 both buttons start at x = 38. The upper one takes rows 2 to 11 and the
        // lower rows 10 to 19, so they share two rows.
        QCOMPARE(button(*c, 0)->geometry(), QRect(width - 17, 2, 17, 10));
        QCOMPARE(button(*c, 1)->geometry(), QRect(width - 17, 10, 17, 10));
    }

    // Each round button shows its whole caption: the ink of "+" clear of the
    // upper button's top and of the lower button that covers its last rows,
    // both strokes of the plus there, the "-" inside the lower button.
    void captionsDrawnWhole() {
        UserControl1 c;
        c.resize(64, UserControl1::kHeight);
        for (int i = 0; i < 2; ++i) {
            QPalette pal = button(c, i)->palette();
            // White faces and edges with red captions let the strokes be told from everything else
            // by colour alone.
            pal.setColor(QPalette::Button, Qt::white);
            pal.setColor(QPalette::Dark, Qt::white);
            pal.setColor(QPalette::ButtonText, Qt::red);
            button(c, i)->setPalette(pal);
        }
        const QImage shot = c.grab().toImage();
        // Gives the smallest rectangle around the red pixels of an area, in the control's
        // coordinates. With no such pixel the rectangle stays invalid, which the callers check
        // first.
        auto ink = [&shot](QRect area) {
            QRect found;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor p = shot.pixelColor(x, y);
                    if (p.red() > 200 && p.green() < 140) found |= QRect(x, y, 1, 1);
                }
            return found;
        };
        const QRect upper = button(c, 0)->geometry();
        const QRect lower = button(c, 1)->geometry();
        // The search area is stretched up to row 0, so ink that strays above the button is found
        // and fails the check instead of being missed.
        const QRect plus = ink(upper.adjusted(0, -upper.top(), 0, 0));
        QVERIFY(plus.isValid());
        QVERIFY2(plus.top() > upper.top() && plus.bottom() < lower.top() - 1,
                 qPrintable(QStringLiteral("plus ink rows %1..%2").arg(plus.top()).arg(plus.bottom())));
        // Width alone would also pass for a bare horizontal stroke; the height shows that the
        // vertical one is there too.
        QVERIFY(plus.width() >= 4 && plus.height() >= 4);
        // The search starts below the upper button's last row, so ink in the rows the two buttons
        // share is not counted.
        const QRect minus = ink(QRect(lower.left(), upper.bottom() + 1, lower.width(), lower.bottom() - upper.bottom()));
        QVERIFY(minus.isValid());
        QVERIFY(minus.width() >= 3 && minus.bottom() < lower.bottom());
    }

    void fontGoesToTheTextBoxOnly() {
        UserControl1 c;
        const QFont caption = button(c, 0)->font();
        QFont big = c.font();
        big.setPointSize(20);
        big.setItalic(true);
        // Qt normally hands a widget's font down to its children. The captions must keep their own
        // bold font, because larger ones would not fit the ten-pixel buttons.
        c.setFont(big);
        QCOMPARE(box(c)->font().pointSize(), 20);
        QCOMPARE(button(c, 0)->font(), caption);
        QCOMPARE(button(c, 0)->font().weight(), QFont::Bold);
    }

    void colorsAndAlignment() {
        UserControl1 c;
        c.setBackColor(Qt::black);
        c.setForeColor(Qt::yellow);
        c.setAlignment(1);
        c.setBorderColor(0xFF);
        QCOMPARE(c.BackColor(), QColor(Qt::black));
        QCOMPARE(c.ForeColor(), QColor(Qt::yellow));
        QCOMPARE(c.Alignment(), 1);
        QVERIFY(box(c)->alignment() & Qt::AlignRight);
        QCOMPARE(c.BorderColor(), 0xFFu);
    }

    // ---- stored properties ---------------------------------------------------

    void loadingClampsTheStoredTextAgainstTheStoredBounds() {
        UserControl1 c;
        ChangeLog log(c);
        // 80 would stand under a new control's range of 30 to 500. Its correction to 50 shows that
        // ReadProperties sets the bounds before it writes the text.
        c.ReadProperties({{"Maximum", 50.0}, {"Minimum", 10.0}, {"Text", QStringLiteral("80")},
                          {"Enabled", true}});
        QCOMPARE(log.texts, (QStringList{"80", "50"}));
        QCOMPARE(c.Text(), QStringLiteral("50"));
        QVERIFY(c.Enabled());
    }

    void loadingDefaults() {
        UserControl1 c;
        c.ReadProperties({});
        QCOMPARE(c.Maximum(), 100.0);
        QCOMPARE(c.Minimum(), 1.0);
        QCOMPARE(c.Pas(), 1.0);
        QCOMPARE(c.Text(), QStringLiteral("100"));
        QCOMPARE(c.Alignment(), 2);
        QVERIFY(!c.Enabled());   // an absent "Enabled" reads as False
        QVERIFY(!c.Locked());
        // A value equal to its loading default is not written, so a control loaded from nothing
        // saves nothing, its disabled state included.
        QVERIFY(c.WriteProperties().isEmpty());
    }

    void designedValuesSurviveSaveAndLoad() {
        UserControl1 first;
        first.setDecimales(true);
        first.setNegatif(true);
        first.setPas(0.1);
        first.setText(QStringLiteral("-2,5"));   // clamped to 30
        // The minimum has to drop before the text is written again: under the old bound of 30 the
        // same "-2,5" had just been corrected.
        first.setMinimum(-10);
        first.setText(QStringLiteral("-2,5"));
        const auto bag = first.WriteProperties();
        QStringList names;
        QVariantMap map;
        for (const auto& [name, value] : bag) {
            names << name;
            map.insert(name, value);
        }
        // The order of the stored names is checked as well, which is why they are collected from
        // the list and not from the map, which sorts its keys. Locked and Alignment still have
        // their loading defaults and are left out; Enabled is stored because its absence would
        // load as False.
        QCOMPARE(names, (QStringList{"Maximum", "Minimum", "Pas", "Decimales", "Negatif", "Text", "Enabled"}));
        UserControl1 second;
        second.ReadProperties(map);
        QCOMPARE(second.Maximum(), 500.0);
        QCOMPARE(second.Minimum(), -10.0);
        QCOMPARE(second.Pas(), 0.1);
        QVERIFY(second.Decimales());
        QVERIFY(second.Negatif());
        QCOMPARE(second.Text(), QStringLiteral("-2,5"));
        QVERIFY(second.Enabled());
    }
};

// Supplies main with the application object the widgets need and runs every test slot. The moc
// file is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(KivraTest)
#include "kivra_test.moc"
