// The main window as a project opens in it, on a program folder of its own
// (the shipped language files and settings): what the two profile charts and
// the wing's tabs show once the project is loaded at start-up or from
// "Fichier > Ouvrir".
#include "../program_folder.h"
#include "app/helperloader.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "ui/main/main_services.h"
#include "ui/main/mainwindow.h"
#include "ui/main/profilechart.h"

#include <QAction>
#include <QFile>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>

namespace {

using vxtest::programDir;
using vxtest::writeText;

// Builds the text of a symmetric profile with the NACA four-digit thickness formula. With
// thickness 0.12 the half height at x = 0.3 is about 0.06, above and below. asprintf writes a
// decimal point whatever the locale.
QString profile(const char* title, double thickness) {
    QString t = QString::fromLatin1(title) + QStringLiteral("\r\n");
    const int n = 20;
    auto y = [thickness](double x) {
        return 5 * thickness * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1015 * x * x * x * x);
    };
    for (int i = 0; i <= n; ++i) t += QString::asprintf("%.5f %.5f\r\n", 1.0 - double(i) / n, y(1.0 - double(i) / n));
    // Starts at 1, as the nose at x = 0 is already the last point of the upper side: 21 + 20 = 41
    // points.
    for (int i = 1; i <= n; ++i) t += QString::asprintf("%.5f %.5f\r\n", double(i) / n, -y(double(i) / n));
    return t;
}

// The arguments to arg() follow the numbers in the text, not the order of the parameters: %3 is
// the root chord, %4 and %5 the skins, %6 the tip chord. One arg() call fills them all in a single
// pass, so a percent sign in the folder's path is not taken for a marker.
QString project(const QString& dir, const char* rootSkin, const char* tipSkin, const char* rootChord, const char* tipChord) {
    return QStringLiteral("[Aile]\r\nCorde Emplanture=%3\r\nEpaisseur Emplanture=26\r\n"
                          "Peau Emplanture=%4\r\nPeau Saumon=%5\r\nCorde Saumon=%6\r\n"
                          "Epaisseur Saumon=19\r\nEmplanture=%1\r\nSaumon=%2\r\nVrillage=0\r\n"
                          "Diedre=0\r\nEnvergure=600\r\nAlign_User=20\r\n")
        .arg(dir + QStringLiteral("/root.dat"), dir + QStringLiteral("/tip.dat"), QString::fromLatin1(rootChord),
             QString::fromLatin1(rootSkin), QString::fromLatin1(tipSkin), QString::fromLatin1(tipChord));
}

struct Label {
    QString text;
    QRectF rect;
};

// The X labels a chart view shows: the visible texts below its plot area.
QList<Label> xLabels(vx::ProfileChartView* view) {
    QList<Label> out;
    const QRectF plot = view->chart()->plotArea();
    for (QGraphicsItem* item : view->scene()->items()) {
        auto* label = dynamic_cast<QGraphicsTextItem*>(item);
        // A label hidden or emptied for lack of room must not count as shown.
        if (!label || !label->isVisible() || label->toPlainText().isEmpty()) continue;
        const QRectF r = label->sceneBoundingRect();
        if (r.top() < plot.bottom()) continue;   // a Y label
        out.push_back({label->toPlainText(), r});
    }
    return out;
}

} // namespace

// Runs the real main window on a temporary copy of the program folder and compares the X labels
// painted in both profile charts with the scale held by each chart's model. initTestCase prepares
// the folder and the projects once; the test then keeps one window open through a series of
// projects and languages, so labels left over from an earlier scale would show. cleanup() takes
// the window and the shared state down after the test.
class ProjectDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        dir = tmp.path();
        QVERIFY(vxtest::copyProgram(dir));
        writeText(dir + QStringLiteral("/root.dat"), profile("ROOT", 0.12));
        writeText(dir + QStringLiteral("/tip.dat"), profile("TIP", 0.12));
        writeText(dir + QStringLiteral("/skins.cvb"), project(dir, "1", "1", "220", "160"));
        writeText(dir + QStringLiteral("/bare.cvb"), project(dir, "0", "0", "220", "160"));
        writeText(dir + QStringLiteral("/mixed.cvb"), project(dir, "0", "1,5", "300", "120"));
        // Two formers (the shipped ones) in place of the profiles.
        QString formers = project(dir, "1", "1", "220", "160");
        // project() writes the profile paths itself, so the two paths are swapped in its finished
        // text.
        formers.replace(dir + QStringLiteral("/root.dat"), programDir() + QStringLiteral("/Couple1.FUS"));
        formers.replace(dir + QStringLiteral("/tip.dat"), programDir() + QStringLiteral("/TUBE.FUS"));
        writeText(dir + QStringLiteral("/formers.cvb"), formers);
        vx::folder::setProgram(dir);
        // Created from programDir(), whereas the window works on the temporary copy set just
        // above.
        vx::g().Lib_Bits = vx::createHelperObject(nullptr, programDir());
        vx::mainwin::services().Kill_Process = [](int) {};
        vx::setDialogs(&dlg);
    }
    // The dialogs object is a member of this class, so the global pointer to it is cleared before
    // it goes.
    void cleanupTestCase() {
        vx::setDialogs(nullptr);
        vx::folder::setProgram(QString());
    }

    // QtTest calls this after a failed test too, which is why the window is deleted here and not
    // at the end of the test. It goes before the forms and charts are reset, since its views are
    // built on them. resetServices also drops the empty Kill_Process, so it is put back.
    void cleanup() {
        delete w;
        w = nullptr;
        vx::resetForms();
        vx::resetCharts();
        vx::mainwin::resetServices();
        vx::mainwin::services().Kill_Process = [](int) {};
    }

    // Each chart shows the X labels of its own scale, and only those: every
    // label is a number inside the range of its axis, at its place along the
    // axis. The project is reopened at start-up from the settings, then
    // others are opened from "Fichier > Ouvrir".
    void chartsShowOnlyTheLabelsOfTheirOwnScale() {
        startWith(QStringLiteral("skins.cvb"));
        checkCharts(QStringLiteral("start-up, skins"));
        // Each project changes the scale left by the one before: no skin, then different chords
        // and skins for root and tip, then formers, then the first project again.
        for (const char* name : {"bare.cvb", "mixed.cvb", "formers.cvb", "skins.cvb"}) {
            // The answer for the file dialog has to be ready before the action opens it.
            dlg.files = {dir + u'/' + QString::fromLatin1(name)};
            w->action(QStringLiteral("MN_Open"))->trigger();
            QTest::qWait(50);
            // Were the project not opened, the charts would still show the previous one and could
            // pass the check.
            QCOMPARE(vx::g().Projet_Courant, dir + u'/' + QString::fromLatin1(name));
            checkCharts(QString::fromLatin1(name));
        }
        // Another language lays the window out again: the same labels.
        for (const char* entry : {"IM_Language(1)", "IM_Language(2)", "IM_Language(0)"}) {
            w->action(QString::fromLatin1(entry))->trigger();
            QTest::qWait(30);
            checkCharts(QString::fromLatin1(entry));
        }
    }

private:
    // The path goes into the settings file before the window is created, because load() reopens
    // the project named there.
    void startWith(const QString& name) {
        QFile ini(dir + QStringLiteral("/VORLIX.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QString settings = QString::fromUtf8(ini.readAll());
        ini.close();
        // The pattern stops before the line end, so only the value of the entry is replaced.
        settings.replace(QRegularExpression(QStringLiteral("CVB=[^\\r\\n]*")), QStringLiteral("CVB=") + dir + u'/' + name);
        // Settings without such an entry get one in a section of its own.
        if (!settings.contains(QStringLiteral("CVB=")))
            settings += QStringLiteral("\r\n[Projet]\r\nCVB=") + dir + u'/' + name + QStringLiteral("\r\n");
        writeText(dir + QStringLiteral("/VORLIX.INI"), settings);
        w = new vx::MainWindow;
        w->load();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        QVERIFY(vx::rootChart().isVisible() && vx::tipChart().isVisible());
    }

    // The problems of both charts are joined into one message. A failure returns from this helper
    // only, so the projects that follow are still checked.
    void checkCharts(const QString& when) {
        const QStringList p = chartProblems(when);
        QVERIFY2(p.isEmpty(), qPrintable(p.join(u'\n')));
    }

    // What a chart shows that is not its own scale's X labels.
    QStringList chartProblems(const QString& when) {
        QStringList out;
        for (const char* name : {"MSChart1", "MSChart3"}) {
            auto* view = qobject_cast<vx::ProfileChartView*>(w->widget(QString::fromLatin1(name)));
            if (!view) return {QStringLiteral("no view")};
            const vx::ProfileChart::Axis& a = view->model()->axis(0);
            const QString where = when + u' ' + QString::fromLatin1(name);
            if (a.valueAuto) out << where + QStringLiteral(": automatic scale");
            // Compared exactly, as the view should have the model's own numbers and not rounded
            // ones.
            if (view->axisX()->min() != a.minimum || view->axisX()->max() != a.maximum)
                out << where + QStringLiteral(": axis %1 … %2, scale %3 … %4").arg(view->axisX()->min()).arg(view->axisX()->max()).arg(a.minimum).arg(a.maximum);
            const QList<Label> labels = xLabels(view);
            // An empty chart would otherwise have no label to complain about.
            if (labels.size() < 4) out << where + QStringLiteral(": %1 X labels").arg(labels.size());
            const QRectF plot = view->chart()->plotArea();
            const double step = (a.maximum - a.minimum) / a.majorDivision;
            for (const Label& l : labels) {
                const auto x = vx::num::system(l.text);
                if (!x) {
                    out << where + QStringLiteral(": X label \"%1\"").arg(l.text);
                    // The remaining checks need the number.
                    continue;
                }
                // A hundredth of a division allows for the rounding of the text. Written as a
                // negated range, the test also reports a value that is not a number.
                if (!(*x >= a.minimum - step / 100 && *x <= a.maximum + step / 100))
                    out << where + QStringLiteral(": X label %1 outside %2 … %3").arg(l.text).arg(a.minimum).arg(a.maximum);
                // On a division of the scale.
                const double k = (*x - a.minimum) / step;
                // k is the label's position counted in divisions, and its distance from the
                // nearest whole one is turned back into axis units. The limit 0.0006 lies just
                // above the 0.0005 that rounding to three decimals can cost. For a scale from -0.1
                // with steps of 0.05262, the label 0,005 gives k = 1.995, off by 0.0002.
                if (std::abs(k - std::round(k)) * step > 0.0006)
                    out << where + QStringLiteral(": X label %1 on no division of %2 … %3 (%4)").arg(l.text).arg(a.minimum).arg(a.maximum).arg(a.majorDivision);
                // At its place: an upright label is centred on its tick.
                const double at = plot.left() + (*x - a.minimum) / (a.maximum - a.minimum) * plot.width();
                // The expected place is worked out from the number the label shows, so a wrong
                // text on a correct tick is reported as well. The tolerance is 6 pixels.
                if (std::abs(l.rect.center().x() - at) >= 6)
                    out << where + QStringLiteral(": X label %1 at %2, its tick at %3").arg(l.text).arg(l.rect.center().x()).arg(at);
            }
        }
        return out;
    }

    QTemporaryDir tmp;
    QString dir;
    vx::ScriptedDialogs dlg;
    // Created in startWith() and deleted in cleanup(); null in between, which delete accepts.
    vx::MainWindow* w = nullptr;
};

QTEST_MAIN(ProjectDisplay)
#include "project_display_test.moc"
