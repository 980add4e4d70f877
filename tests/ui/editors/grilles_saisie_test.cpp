// Typing a number into the point grids of the profile editor and the former
// editor, in their real windows: "." is a decimal separator as in every
// number field ("0.31" is 0,31, never 31), a paste goes through the same
// filter, and a refused key is never dropped without a sign.
#include "ui/editors/editfuselages.h"
#include "ui/editors/editprofil.h"
#include "app/wingfields.h"
#include "ui/editors/pointeditorwidget.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/progfolder.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace vx;

class GrillesSaisieTest : public QObject {
    Q_OBJECT
private slots:
    void profileGridTakesThePoint();
    void formerGridTakesThePoint();
};

namespace {

// Opens the grid's box over row `row`, column 2 (Y), types `keys` (a paste
// when it starts with "^V"), then Enter. Returns the box's text before Enter.
QString tape(editors::PointEditorWidget& w, int row, const QString& keys) {
    QTableView* g = w.grid();
    const QPoint cell = g->visualRect(g->model()->index(row, 2)).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QLineEdit* box = w.editBox();
    if (!box->isVisible()) return QStringLiteral("<no box>");
    if (keys.startsWith(QLatin1String("^V"))) {
        QGuiApplication::clipboard()->setText(keys.mid(2));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box, keys);   // the box opens with its text selected
    }
    const QString typed = box->text();
    QTest::keyClick(box, Qt::Key_Return);
    return typed;
}

// The cases of both grids: what the box shows, what the row then holds.
struct Cas {
    const char* keys;
    const char* shown;
    const char* cell;
};
const Cas kCas[] = {
    {"0.31", "0,31", "0,3100000"},
    {"0.05", "0,05", "0,0500000"},
    {"^V0.12", "0,12", "0,1200000"},
    {"^V0.2x", "0,2", "0,2000000"},   // the refused "x" is not kept
};

void verifie(editors::PointEditorWidget& w, const tools::PointEditor& e, int row) {
    for (const Cas& c : kCas) {
        QCOMPARE(tape(w, row, QString::fromLatin1(c.keys)), QString::fromLatin1(c.shown));
        QCOMPARE(e.Grille[std::size_t(row) + 1][2], QString::fromLatin1(c.cell));   // the grid's row under its header
    }
    // A refused key is said beside the box.
    keys::setNoteNombres([] { return QStringLiteral("nombres seulement"); });
    QToolTip::hideText();
    QTableView* g = w.grid();
    const QPoint cell = g->visualRect(g->model()->index(row, 2)).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::keyClicks(w.editBox(), QStringLiteral("x"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("nombres seulement"));
    QTest::keyClick(w.editBox(), Qt::Key_Escape);
    keys::setNoteNombres(nullptr);
}

QByteArray treizePoints() {
    QByteArray b;
    for (int i = 0; i < 13; ++i) {
        const double x = i / 12.0, y = 0.3 * (1 - (2 * x - 1) * (2 * x - 1));
        b += QByteArray::number(x, 'f', 7) + ' ' + QByteArray::number(y, 'f', 7) + "\r\n";
    }
    return b;
}

} // namespace

void GrillesSaisieTest::profileGridTakesThePoint() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    resetForms();
    resetCharts();
    vx::initMainFields();
    form(QStringLiteral("Main")).control(QStringLiteral("Text5"), 0).setText(QStringLiteral("ROOT.DAT"));
    g().Graphique_Courant = QStringLiteral("MSChart1");
    PointTable t(3, 2);
    t.set(1, 1, QStringLiteral("1")); t.set(1, 2, QStringLiteral("0"));
    t.set(2, 1, QStringLiteral("0,5")); t.set(2, 2, QStringLiteral("0,06"));
    t.set(3, 1, QStringLiteral("0")); t.set(3, 2, QStringLiteral("0"));
    geometry::Data_Emplanture() = t;
    rootChart().setChartData(t);
    rootChart().setVisible(true);
    editors::EditProfilForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.load();
    auto* w = f.findChild<editors::PointEditorWidget*>();
    QVERIFY(w);
    verifie(*w, f.model().editor(), 2);
    d.answers = {answer::No};
    f.close();
}

void GrillesSaisieTest::formerGridTakesThePoint() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    QTemporaryDir prog;
    resetForms();
    resetCharts();
    folder::setProgram(prog.path());
    folder::setCurrent(prog.path());
    const QString couple = prog.filePath(QStringLiteral("Couple1.FUS"));
    {
        QFile fichier(couple);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(treizePoints());
    }
    {
        editors::EditFuselagesForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.load();
        d.files = {couple};
        f.action(QStringLiteral("IM_OPEN"))->trigger();
        QCOMPARE(f.model().editor().Nb_Points, 13);
        auto* w = f.findChild<editors::PointEditorWidget*>();
        QVERIFY(w);
        verifie(*w, f.model().editor(), 7);
        d.answers = {answer::No, answer::No};
        f.close();
    }
    folder::setProgram(QString());
    folder::setCurrent(QString());
}

QTEST_MAIN(GrillesSaisieTest)
#include "grilles_saisie_test.moc"
