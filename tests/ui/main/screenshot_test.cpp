// The main window on a real X display (Xvfb) after the start-up has reopened
// a project with its two profiles: every field of the layout is on the
// screen, inside the window, apart from its neighbours, with its French
// label readable in full. One picture per tab of the wing data is written
// to VX_SCREENSHOT_DIR for a look by eye.
#include "../program_folder.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "app/helperloader.h"
#include "geometry/profilechart.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/main/main_controller.h"
#include "ui/main/main_services.h"
#include "ui/main/gaugewindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/profilechart.h"

#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

using vxtest::programDir;
using vxtest::writeText;

// A symmetric profile of 12 % thickness, trailing edge first, with a decimal point.
QString profile(const char* title) {
    QString t = QString::fromLatin1(title) + QStringLiteral("\r\n");
    const int n = 30;
    auto y = [](double x) {
        return 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1015 * x * x * x * x);
    };
    for (int i = 0; i <= n; ++i) {
        const double x = 1.0 - double(i) / n;
        t += QString::asprintf("%.5f %.5f\r\n", x, y(x));
    }
    for (int i = 1; i <= n; ++i) {
        const double x = double(i) / n;
        t += QString::asprintf("%.5f %.5f\r\n", x, -y(x));
    }
    return t;
}

struct Field {
    const char* name;
    int tab;            // -1: outside the tabs
    const char* label;  // the control holding its French caption ("" for none)
};

// The fields of the wing record, the cut settings and the chart options.
const Field kFields[] = {
    {"Text2", -1, "Label2"},   {"Text1", -1, "Label40"},  {"Check6", -1, ""},      {"Text3", -1, "Label3"},
    {"Text4", -1, "Label41"},  {"Check7", -1, ""},        {"Text17", -1, "Label42"}, {"Check1", 0, ""},
    {"Check2", 0, ""},         {"Option3", 0, ""},        {"Option4", 0, ""},      {"Text8", 0, "Label48"},
    {"Text16", 0, "Label49"},  {"Text9", 0, "Label50"},   {"Text10", 0, "Label51"}, {"Check4", 0, ""},
    {"Combo3", 0, ""},         {"Text23", 0, "Label52"},  {"Text24", 0, "Label53"}, {"Option1", 1, ""},
    {"Combo4", 1, ""},         {"Text14", 1, "Label54"},  {"Text11", 1, "Label55"}, {"Text22", 2, "Label45"},
    {"Text28", 2, "Label46"},  {"Text20", 2, "Label47"},  {"Combo1", 3, ""},       {"zFleche", 3, "Label43"},
    {"Text15", 3, "Label16"},  {"Text27", 3, "Label44"},  {"Togglebutton1", -1, ""}, {"Togglebutton2", -1, ""},
    {"Togglebutton3", -1, ""}, {"MSChart1", -1, ""},      {"MSChart3", -1, ""},    {"Text5(0)", -1, ""},
    {"Text5(1)", -1, ""},      {"Text26(0)", -1, ""},     {"Text26(1)", -1, ""},   {"HScroll11", -1, ""},
    {"Indice", -1, "Label61"}, {"PB_Chauffe", -1, ""},    {"HScroll1", -1, ""},    {"Indice1", -1, "Label62"},
    {"Pente", -1, "Label56"},  {"Check10", -1, ""},       {"Check11", -1, ""},     {"Text12", -1, "Label57"},
    {"Text13", -1, "Label58"}, {"Command2", -1, ""},      {"Command3", -1, ""},    {"Command4", -1, ""},
    {"Command8", -1, ""},      {"Led_USB", -1, "Label65"},
};

} // namespace

class MainScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        const QString dir = tmp.path();
        QVERIFY(vxtest::copyLanguages(dir));
        writeText(dir + QStringLiteral("/root.dat"), profile("ROOT 12"));
        writeText(dir + QStringLiteral("/tip.dat"), profile("TIP 12"));
        project = dir + QStringLiteral("/wing.cvb");
        writeText(project, QStringLiteral("[Aile]\r\nCorde Emplanture=220\r\nEpaisseur Emplanture=26\r\n"
                                          "Peau Emplanture=1\r\nPeau Saumon=1\r\nCorde Saumon=160\r\n"
                                          "Epaisseur Saumon=19\r\nEmplanture=%1\r\nSaumon=%2\r\nVrillage=-1,5\r\n"
                                          "Diedre=2\r\nEnvergure=600\r\nAlign_User=60\r\n")
                               .arg(dir + QStringLiteral("/root.dat"), dir + QStringLiteral("/tip.dat")));
        QFile ini(programDir() + QStringLiteral("/VORLIX.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QString settings = QString::fromUtf8(ini.readAll());
        settings.replace(QRegularExpression(QStringLiteral("CVB=[^\\r\\n]*")), QStringLiteral("CVB=") + project);
        if (!settings.contains(QStringLiteral("CVB="))) settings += QStringLiteral("\r\n[Projet]\r\nCVB=") + project + QStringLiteral("\r\n");
        writeText(dir + QStringLiteral("/VORLIX.INI"), settings);
        vx::folder::setProgram(dir);
        vx::g().Lib_Bits = vx::createHelperObject(nullptr, programDir());
        QVERIFY(vx::g().Lib_Bits);
        // Nothing of the program may end the test process.
        vx::mainwin::services().Kill_Process = [](int) {};
        vx::setDialogs(&dlg);
    }

    // The start as the program makes it (the window made, loaded, shown):
    // the first paint of the client area already shows the loaded project,
    // its charts and the captions of the language file, and nothing paints
    // the whole client area again once the window is on the screen.
    void startupPaintsTheWindowOnceWithItsContent() {
        struct Peintures : QObject {
            QWidget* client = nullptr;
            int entieres = 0;
            bool contenu = false;   // the content at the first paint
            QStringList traces;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (o == client && e->type() == QEvent::Paint) {
                    const QRect r = static_cast<QPaintEvent*>(e)->rect();
                    const QRect vu = client->visibleRegion().boundingRect();
                    traces << QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                    if (r.contains(vu)) {
                        if (++entieres == 1)
                            contenu = vx::rootChart().rowCount() > 50 && vx::tipChart().rowCount() > 50 &&
                                      vx::form(QStringLiteral("Main"))[QStringLiteral("Label2")].caption() ==
                                          QStringLiteral("Corde emplanture (mm)");
                    }
                }
                return QObject::eventFilter(o, e);
            }
        } peintures;
        vx::MainWindow w;
        peintures.client = w.findChild<QWidget*>(QStringLiteral("MainClient"));
        QVERIFY(peintures.client);
        peintures.client->installEventFilter(&peintures);
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(peintures.entieres >= 1);
        // The window settles: the first activation, the charts, the captions.
        QTest::qWait(500);
        QVERIFY(peintures.contenu);
        QVERIFY2(peintures.entieres == 1, qPrintable(peintures.traces.join(u' ')));
    }

    void everyFieldOnScreenWithItsFrenchLabel() {
        vx::MainWindow w;
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(300);
        QCOMPARE(w.windowTitle(), QStringLiteral("VORLIX - ") + project);
        QVERIFY(vx::rootChart().isVisible());
        QVERIFY(vx::tipChart().isVisible());
        QVERIFY(vx::rootChart().rowCount() > 50);
        QCOMPARE(vx::form(QStringLiteral("Main"))[QStringLiteral("Text5(0)")].text(), QStringLiteral("ROOT.DAT"));

        // The boxes laid over each chart leave its plot and axis labels free.
        for (int side = 0; side < 2; ++side) {
            auto* view = qobject_cast<vx::ProfileChartView*>(w.widget(side == 0 ? QStringLiteral("MSChart1") : QStringLiteral("MSChart3")));
            QVERIFY(view);
            const QStringList boxes = side == 0 ? QStringList{"Text5(0)", "Text26(0)", "Command5(0)", "Command5(2)", "Text18", "Text19", "Text32"}
                                                : QStringList{"Text5(1)", "Text26(1)", "Command5(1)", "Command5(3)", "Text6", "Text7", "Text31"};
            for (const QString& b : boxes) {
                QWidget* box = w.widget(b);
                QVERIFY2(box, qPrintable(b));
                const QRect r(view->mapFrom(box->parentWidget(), box->pos()), box->size());
                QVERIFY2(!view->labelledRect().intersects(r), qPrintable(b + QStringLiteral(" covers the chart's labels")));
            }
        }
        auto* tabs = qobject_cast<QTabWidget*>(w.widget(QStringLiteral("sstab1")));
        QVERIFY(tabs);
        const QString shots = qEnvironmentVariable("VX_SCREENSHOT_DIR");
        for (int tab = 0; tab < 4; ++tab) {
            tabs->setCurrentIndex(tab);
            QTest::qWait(100);
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                const QPixmap shot = w.screen()->grabWindow(w.winId());
                QVERIFY(!shot.isNull());
                QVERIFY(shot.save(shots + QStringLiteral("/main_tab%1.png").arg(tab)));
            }
            for (const Field& f : kFields) {
                if (f.tab != -1 && f.tab != tab) continue;
                checkField(w, QString::fromLatin1(f.name), QString::fromLatin1(f.label));
            }
            checkApart(w, tab);
        }
    }

    // F12 shows the position gauge above the main window and hands the focus
    // back; pressed again it hides the gauge.
    void f12ShowsTheGaugeAboveMain() {
        vx::MainWindow w;
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F12);
        QTRY_VERIFY(w.gauge() && w.gauge()->isVisible());
        QVERIFY(w.gauge()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QTRY_VERIFY(w.isActiveWindow());
        QTest::keyClick(&w, Qt::Key_F12);
        QTRY_VERIFY(!w.gauge()->isVisible());
    }

    // The same window in English on a laptop screen of 1366 x 768: every
    // caption in the language file's words and readable in full.
    void everyCaptionFitsInEnglishAt1366x768() {
        vx::MainWindow w;
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(1366, 768);
        vx::mainwin::MainController::instance()->IM_Language_Click(1);
        QTest::qWait(300);
        QCOMPARE(vx::form(QStringLiteral("Main"))[QStringLiteral("Label2")].caption(), QStringLiteral("Root chord (mm)"));
        QVERIFY(w.frameGeometry().height() <= 768 && w.frameGeometry().width() <= 1366);
        auto* tabs = qobject_cast<QTabWidget*>(w.widget(QStringLiteral("sstab1")));
        QVERIFY(tabs);
        const QString shots = qEnvironmentVariable("VX_SCREENSHOT_DIR");
        for (int tab = 0; tab < 4; ++tab) {
            tabs->setCurrentIndex(tab);
            QTest::qWait(100);
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                QVERIFY(w.screen()->grabWindow(w.winId()).save(shots + QStringLiteral("/main_en_tab%1.png").arg(tab)));
            }
            for (const Field& f : kFields) {
                if (f.tab != -1 && f.tab != tab) continue;
                checkField(w, QString::fromLatin1(f.name), QString::fromLatin1(f.label));
            }
            checkApart(w, tab);
        }
    }

private:
    // On the screen, inside the window, with its label in full.
    void checkField(vx::MainWindow& w, const QString& name, const QString& labelName) {
        QWidget* field = w.widget(name);
        QVERIFY2(field, qPrintable(name));
        QVERIFY2(field->isVisible(), qPrintable(name + QStringLiteral(" hidden")));
        const QRect r(field->mapTo(&w, QPoint(0, 0)), field->size());
        QVERIFY2(w.rect().contains(r), qPrintable(name + QStringLiteral(" outside the window")));
        QVERIFY2(field->width() >= 12 && field->height() >= 12, qPrintable(name + QStringLiteral(" too small")));
        if (auto* b = qobject_cast<QAbstractButton*>(field); b && !b->text().isEmpty()) checkReadable(b, b->text());
        if (labelName.isEmpty()) return;
        auto* label = qobject_cast<QLabel*>(w.widget(labelName));
        QVERIFY2(label && label->isVisible(), qPrintable(labelName));
        const QString caption = vx::form(QStringLiteral("Main"))[labelName].caption();
        QCOMPARE(label->text(), caption);
        checkReadable(label, caption);
    }

    // A text of at least 7 points shown in full.
    void checkReadable(QWidget* w, const QString& text) {
        QVERIFY2(w->font().pointSizeF() >= 7 || w->font().pixelSize() >= 9, qPrintable(w->objectName()));
        // A push button's own hint has a minimum width; its text is what must fit.
        int needed = w->sizeHint().width();
        if (qobject_cast<QPushButton*>(w)) {
            QString shown = text;
            shown.remove(u'&');
            needed = w->fontMetrics().horizontalAdvance(shown) + 8;
        }
        QVERIFY2(needed <= w->width(),
                 qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(w->objectName(), text).arg(needed).arg(w->width())));
    }

    // The fields and labels of one parent do not overlap one another.
    void checkApart(vx::MainWindow& w, int tab) {
        QList<QWidget*> shown;
        for (const Field& f : kFields) {
            if (f.tab != -1 && f.tab != tab) continue;
            for (const char* n : {f.name, f.label}) {
                if (!*n) continue;
                QWidget* x = w.widget(QString::fromLatin1(n));
                if (x && x->isVisible() && !QString::fromLatin1(n).startsWith(QLatin1String("MSChart"))) shown << x;
            }
        }
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j) {
                if (shown[i]->parentWidget() != shown[j]->parentWidget()) continue;
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                         qPrintable(shown[i]->objectName() + QStringLiteral(" overlaps ") + shown[j]->objectName()));
            }
    }

    QTemporaryDir tmp;
    QString project;
    vx::ScriptedDialogs dlg;
};

QTEST_MAIN(MainScreenshot)
#include "screenshot_test.moc"
