// The numeric entry controls of the four forms that have them, in their real
// windows: a window filled from its model shows the model's texts and never
// writes a bound (or the minimum that an empty text shows as) back into the
// model, neither when the window is built over models not filled yet nor
// when the model is filled afterwards with values inside the bounds.
#include "controls/numentry/kivra.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/numentry_model.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "ui/block/bloc_forme.h"
#include "ui/block/blocwindow.h"
#include "ui/config/config_form.h"
#include "ui/config/configwindow.h"
#include "ui/main/main_controller.h"
#include "ui/main/mainwindow.h"
#include "ui/wizard/cds_form.h"
#include "ui/wizard/cds_window.h"

#include <QHash>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// A value strictly inside the control's bounds, other than its text, in the
// control's own notation (whole numbers unless it takes decimals).
QString inside(const vx::Control& c) {
    const double lo = std::min(c.minimum(), c.maximum());
    const double hi = std::max(c.minimum(), c.maximum());
    const bool decimals = c.extra(QStringLiteral("Decimales")).toBool();
    const QString now = c.text();
    // A small value first (a dihedral of 1 fits any block), then values
    // about the middle of the range.
    for (double f : {-1.0, 0.5, 0.3, 0.7, 0.45}) {
        double v = f < 0 ? 1 : lo + (hi - lo) * f;
        v = decimals ? std::round(v * 10) / 10 : std::round(v);
        if (v <= lo || v >= hi) continue;
        const QString t = vx::num::general(v);
        if (t != now) return t;
    }
    return QString();
}

std::unique_ptr<QWidget> window(const QString& forme) {
    if (forme == QLatin1String("Main")) return std::make_unique<vx::MainWindow>();
    if (forme == QLatin1String("BLOC")) return std::make_unique<vx::BlocWindow>();
    if (forme == QLatin1String("F_CDS")) return std::make_unique<vx::cds::CdsWindow>();
    return std::make_unique<vx::frmconfig::ConfigWindow>();
}

} // namespace

class NumEntryFillTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    vx::ScriptedDialogs dialogs;

private slots:
    void init() {
        QVERIFY(tmp.isValid());
        vx::setDialogs(&dialogs);
        vx::folder::setProgram(tmp.path());
        vx::resetForms();
        vx::mainwin::install();
        vx::frmconfig::install();
        vx::bloc::installeForme();
        vx::cds::install();
    }
    void cleanup() {
        vx::resetForms();
        vx::g().CDS_Actif = false;
        vx::folder::setProgram(QString());
        vx::setDialogs(nullptr);
    }

    void windowsNeverWriteABoundIntoTheirModels_data() {
        QTest::addColumn<QString>("forme");
        for (const char* f : {"Main", "BLOC", "F_CDS", "FrmConfig"}) QTest::newRow(f) << QString::fromLatin1(f);
    }
    void windowsNeverWriteABoundIntoTheirModels() {
        QFETCH(QString, forme);
        vx::FormModel& f = vx::form(forme);
        // The models as the form's install leaves them, some texts not set yet.
        QHash<QString, QString> avant;
        for (const QString& n : f.names())
            if (vx::numentry::attached(f[n])) avant.insert(n.toLower(), f[n].text());
        QVERIFY(!avant.isEmpty());

        std::unique_ptr<QWidget> w = window(forme);
        const QList<kivra::UserControl1*> entrees = w->findChildren<kivra::UserControl1*>();
        QVERIFY(!entrees.isEmpty());
        for (kivra::UserControl1* k : entrees) {
            const QString n = k->objectName();
            QVERIFY2(avant.contains(n.toLower()), qPrintable(forme + u'.' + n));
            QCOMPARE(f[n].text(), avant.value(n.toLower()));
        }

        // Filled from the model with values inside the bounds, the form in
        // its filling state (the block form's is its state text "1"): each
        // control shows its value and the model keeps it.
        const QVariant etat = f.value(QStringLiteral("Tag"));
        if (forme == QLatin1String("BLOC")) f.setValue(QStringLiteral("Tag"), QStringLiteral("1"));
        for (kivra::UserControl1* k : entrees) {
            vx::Control& c = f[k->objectName()];
            const QString v = inside(c);
            if (v.isEmpty()) continue;
            // The block form's dihedral is checked against a placement that
            // these bare models do not have; the first half covers it.
            if (forme == QLatin1String("BLOC") && k->objectName() == QLatin1String("Text17")) continue;
            f.filling = true;
            c.setText(v);
            f.filling = false;
            QVERIFY2(c.text() == v, qPrintable(forme + u'.' + k->objectName() + u'=' + c.text()));
            QCOMPARE(k->Text(), v);
        }
        f.setValue(QStringLiteral("Tag"), etat);
    }
};

QTEST_MAIN(NumEntryFillTest)
#include "numentry_fill_test.moc"
