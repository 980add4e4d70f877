// The sections calculator's window: opened through the window registry, its
// fields bound to the calculator, the views painted to scale, the focus
// moved off the result boxes, and its working size.
#include "ui/editors/tronconsform.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/common/formregistry.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The tests share dlg, while each test builds its own windows; init() refills the main form that
// the calculator takes its starting values from.
class TronconsWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        vx::resetForms();
        vx::g().Langue = QStringLiteral("0");
        vx::folder::setProgram(qEnvironmentVariable("VX_PROGRAM_DIR"));
        vx::setDialogs(&dlg);
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        const std::pair<const char*, const char*> texts[] = {
            {"Text2", "200"}, {"Text3", "100"}, {"Text17", "350"}, {"Text1", "20"}, {"Text4", "10"}, {"zFleche", "100"},
        };
        for (const auto& [n, t] : texts) m[QLatin1String(n)].setText(QLatin1String(t));
        m[QStringLiteral("Combo1")].setListIndex(0);
    }
    void cleanup() {
        vx::setDialogs(nullptr);
        // The registry is global: without this, the "X" and "TRONCONS" entries would still be
        // there for the next test.
        vx::forms::clearRegistry();
        vx::resetForms();
    }

    void fieldsViewsAndFocus() {
        vx::editors::TronconsForm w;
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The working size, widened where the captions need more room, with
        // every frame inside the window.
        QCOMPARE(w.height(), 552);
        QVERIFY(w.width() >= 730 && w.width() <= 760);
        for (const char* f : {"Frame1", "Frame2", "Frame3"}) {
            QWidget* cadre = w.findChild<QWidget*>(QString::fromLatin1(f));
            QVERIFY2(cadre, f);
            // mapTo() gives the frame's corner in window coordinates even when the frame sits
            // inside another widget. The name f is the failure message, so the log tells which
            // frame sticks out.
            QVERIFY2(w.rect().contains(QRect(cadre->mapTo(&w, QPoint(0, 0)), cadre->size())), f);
        }
        auto* span = qobject_cast<QLineEdit*>(w.widget(QStringLiteral("Text17")));
        QVERIFY(span);
        QCOMPARE(span->text(), QStringLiteral("350"));
        auto* area = qobject_cast<QLineEdit*>(w.widget(QStringLiteral("Text8")));
        // The mean of the chords 200 and 100 is 150 mm; times the span of 350 mm it makes 52500
        // mm², which is 5,25 dm².
        QCOMPARE(area->text(), QStringLiteral("5,25"));
        QVERIFY(area->isReadOnly());

        // Typing a station: only digits reach the field, never the decimals
        // of a refused comma (17,5 never becomes 175).
        auto* st = qobject_cast<QLineEdit*>(w.widget(QStringLiteral("Text1(0)")));
        st->setFocus();
        st->selectAll();
        QTest::keyClicks(st, QStringLiteral("1a7,5"));
        // "1" and "7" are kept and "a" is refused; after the refused comma, the "5" is dropped as
        // well.
        QCOMPARE(st->text(), QStringLiteral("17"));
        // The chord falls from 200 to 100 over 350 mm, so at 17 mm it is 200 - 17 * 100 / 350 =
        // 195.14, shown with one decimal.
        QCOMPARE(qobject_cast<QLineEdit*>(w.widget(QStringLiteral("Text4(0)")))->text(), QStringLiteral("195,1"));

        // The root chord line of the top view is drawn in green at x 37,5 mm.
        QWidget* pic = w.widget(QStringLiteral("Picture1"));
        QImage img = pic->grab().toImage();
        // The factor 1440 / 25.4 / 15 is about 3.78 pixels per millimetre: 37.5 mm gives 141.7,
        // cut to 141, and the 35 mm below gives 132.
        const int x = static_cast<int>(37.5 * 1440 / 25.4 / 15);
        const int y = static_cast<int>(35 * 1440 / 25.4 / 15);
        bool green = false;
        // Looks one pixel to each side, because 141.7 may be drawn at 142 where the cast gives
        // 141.
        for (int dx = -1; dx <= 1; ++dx) green = green || img.pixelColor(x + dx, y) == QColor(0, 0xC0, 0);
        QVERIFY(green);
        QCOMPARE(img.pixelColor(2, 2), QColor(Qt::black));

        // The focus never stays on a result box.
        w.widget(QStringLiteral("Text5(2)"))->setFocus();
        // QTRY_COMPARE keeps the event loop running while it waits, so the focus may move after
        // setFocus() has returned. It must land on the station with the same index, 2.
        QTRY_COMPARE(QApplication::focusWidget(), w.widget(QStringLiteral("Text1(2)")));
    }

    void anOpenWindowIsBroughtToTheFrontNotCopied() {
        int made = 0;
        vx::forms::registerForm(QStringLiteral("X"), [&](QWidget*) -> QWidget* {
            ++made;
            return new QWidget;
        });
        QVERIFY(vx::forms::openForm(QStringLiteral("X"), nullptr, {false, false}));
        // The options differ from the first call, yet the window already open is used again: the
        // factory is not called and made stays at 1.
        QVERIFY(vx::forms::openForm(QStringLiteral("X"), nullptr, {true, false}));
        QCOMPARE(made, 1);
        for (QWidget* t : QApplication::topLevelWidgets()) t->close();
        // Once closed, the window no longer counts as open, so the factory runs a second time.
        QVERIFY(vx::forms::openForm(QStringLiteral("X"), nullptr, {false, false}));
        QCOMPARE(made, 2);
        for (QWidget* t : QApplication::topLevelWidgets()) t->close();
    }

    void openedModallyThroughTheRegistry() {
        vx::editors::TronconsForm::registerForm();
        QVERIFY(vx::forms::isRegistered(QStringLiteral("TRONCONS")));
        bool closed = false;
        // The modal openForm() below returns only after the window is closed, so the check and the
        // close are queued beforehand and run inside the window's own event loop.
        QTimer::singleShot(0, [&] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == QLatin1String("TRONCONS") && t->isVisible()) {
                    QCOMPARE(qobject_cast<QLineEdit*>(t->findChild<QLineEdit*>(QStringLiteral("Fleche")))->text(),
                             QStringLiteral("100"));
                    t->close();
                    closed = true;
                }
        });
        QVERIFY(vx::forms::openForm(QStringLiteral("TRONCONS"), nullptr, {true, false}));
        // Shows that the timer found the window visible under its object name; openForm()
        // returning true would not prove that.
        QVERIFY(closed);
        QVERIFY(!vx::forms::openForm(QStringLiteral("NOPE"), nullptr, {true, false}));
    }

private:
    vx::ScriptedDialogs dlg;
};

QTEST_MAIN(TronconsWindow)
#include "troncons_form_test.moc"
