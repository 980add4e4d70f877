// The former editor form: opened on its list, the pictures choose the view,
// "Avant" sends the grid to the root chart, "&Quitter" empties the counts.
#include "ui/editors/editfuselages.h"
#include "app/wingfields.h"
#include "ui/editors/pointeditorwidget.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTableView>
#include <QLineEdit>
#include <QGroupBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

class EditFuselagesTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnItsListAndSendsTheFormer();
    void anOpenedFormerStaysDrawnAndTheCouplesButtonsNeedAChosenFormer();
    void aFormerWithoutPointsIsNeverSaved();
    void aPictureAsksBeforeReadingAChangedFormerAgain();
    void theListFindsItsFormersInTheProgramFolder();
};

namespace {

// A former of 13 points, as "Couple1.FUS" holds one.
QByteArray treizePoints() {
    QByteArray b;
    for (int i = 0; i < 13; ++i) {
        const double x = i / 12.0, y = 0.3 * (1 - (2 * x - 1) * (2 * x - 1));
        b += QByteArray::number(x, 'f', 7) + ' ' + QByteArray::number(y, 'f', 7) + "\r\n";
    }
    return b;
}

QPushButton* bouton(editors::EditFuselagesForm& f, const char* name) {
    return qobject_cast<QPushButton*>(f.control(QString::fromLatin1(name)));
}

// A program folder, also the current folder, for one test; the form models
// and charts fresh. Files are written there or in another folder.
struct Dossier {
    QTemporaryDir prog;
    Dossier() {
        resetForms();
        resetCharts();
        folder::setProgram(prog.path());
        folder::setCurrent(prog.path());
    }
    ~Dossier() {
        folder::setProgram(QString());
        folder::setCurrent(QString());
    }
    static QString ecrit(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        return path;
    }
};

QByteArray lit(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void EditFuselagesTest::opensOnItsListAndSendsTheFormer() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    resetForms();
    resetCharts();
    vx::initMainFields();
    QTemporaryDir prog;
    folder::setProgram(prog.path());
    folder::setCurrent(prog.path());
    QFile list(prog.filePath(QStringLiteral("COUPLES.REP")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Nez\r\n");
    list.close();
    QFile nez(prog.filePath(QStringLiteral("Nez.FUS")));
    QVERIFY(nez.open(QIODevice::WriteOnly));
    nez.write("0 0\r\n0.25 0.3\r\n0.5 0.4\r\n0.75 0.3\r\n1 0\r\n");
    nez.close();
    rootChart().setVisible(false);

    editors::EditFuselagesForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.load();
    tools::FormerDocument& m = f.model();
    QCOMPARE(f.windowTitle(), QStringLiteral("Nez.FUS"));
    QCOMPARE(f.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("Nez"));
    QCOMPARE(m.editor().Nb_Points, 5);

    qobject_cast<QPushButton*>(f.control(QStringLiteral("Image6")))->click();
    QCOMPARE(m.view, tools::FormerView::Lower);
    QCOMPARE(m.editor().Grille[3][2], QStringLiteral("-0,4000000"));
    QVERIFY(f.control(QStringLiteral("zFrame1"))->isVisible());

    qobject_cast<QPushButton*>(f.control(QStringLiteral("Command10")))->click();
    QVERIFY(rootChart().isVisible());
    QCOMPARE(rootChart().cell(3, 2), QStringLiteral("-0,4000000"));
    QCOMPARE(form(QStringLiteral("Main")).control(QStringLiteral("Text5"), 0).text(), QStringLiteral("Nez.FUS"));

    f.action(QStringLiteral("mnuEsci"))->trigger();
    QVERIFY(!f.isVisible());
    QCOMPARE(m.Nb_Inferieur, 0.0);
    folder::setProgram(QString());
    folder::setCurrent(QString());
}

// "Fichiers > Ouvrir" on a former while the former list is empty: the former
// is drawn, stands in the list as the chosen former, and the couples buttons
// read its halves from that file. Without a chosen former a couples button
// says so and leaves the drawing, the grid and the title as they were.
void EditFuselagesTest::anOpenedFormerStaysDrawnAndTheCouplesButtonsNeedAChosenFormer() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    Dossier dossier;
    QTemporaryDir formes;
    const QString couple1 = Dossier::ecrit(formes.filePath(QStringLiteral("Couple1.FUS")), treizePoints());

    editors::EditFuselagesForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.load();   // no list file yet: the list stays empty for this opening
    tools::FormerDocument& m = f.model();
    auto* combo = f.findChild<QComboBox*>(QStringLiteral("Combo1"));
    QCOMPARE(combo->count(), 0);

    d.files = {couple1};
    f.action(QStringLiteral("IM_OPEN"))->trigger();
    QCOMPARE(m.editor().Nb_Points, 13);
    QCOMPARE(combo->currentText(), QStringLiteral("Couple1"));
    QVERIFY(combo->isEnabled());
    QVERIFY(!f.windowTitle().startsWith(u'*'));

    // "○": the assembly, its lower half read from the opened file.
    d.shown.clear();
    bouton(f, "Image7")->click();
    QVERIFY(d.messages().isEmpty());
    QCOMPARE(m.view, tools::FormerView::Assembly);
    QCOMPARE(m.editor().Nb_Points, 13);
    QCOMPARE(m.editor().Grille[7][2], QStringLiteral("-0,3000000"));
    // "◠": the upper half, from the same file.
    bouton(f, "Image5")->click();
    QCOMPARE(m.view, tools::FormerView::Upper);
    QCOMPARE(m.editor().Grille[7][2], QStringLiteral("0,3000000"));
    // "Symétrie" on a symmetric half changes nothing and marks nothing.
    bouton(f, "Command6")->click();
    QVERIFY(!f.windowTitle().startsWith(u'*'));
    QVERIFY(!m.modifie);

    // Opened again, then taken out of the list with ">>": no former chosen.
    d.files = {couple1};
    f.action(QStringLiteral("IM_OPEN"))->trigger();
    bouton(f, "Command2")->click();
    QCOMPARE(combo->count(), 0);
    QCOMPARE(m.editor().Nb_Points, 13);
    for (const char* image : {"Image7", "Image5", "Image6"}) {
        d.shown.clear();
        bouton(f, image)->click();
        QCOMPARE(d.messages().size(), 1);
        QVERIFY2(d.messages()[0].contains(QStringLiteral("Aucun couple choisi")), image);
        QCOMPARE(m.view, tools::FormerView::Whole);
        QCOMPARE(m.editor().Nb_Points, 13);
        QCOMPARE(int(m.editor().Grille.size()), 14);
        QVERIFY(!f.windowTitle().startsWith(u'*'));
    }
    f.close();
    QVERIFY(!f.isVisible());   // nothing changed: nothing asked
}

// A former without points is not written over a file: "Sauvegarder sous"
// says so, asks for no file name and the file keeps its former. An empty
// former file opened says that it holds no former.
void EditFuselagesTest::aFormerWithoutPointsIsNeverSaved() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    Dossier dossier;
    const QString couple1 = Dossier::ecrit(dossier.prog.filePath(QStringLiteral("Couple1.FUS")), treizePoints());
    const QString vide = Dossier::ecrit(dossier.prog.filePath(QStringLiteral("Vide.FUS")), QByteArray());

    editors::EditFuselagesForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.load();
    tools::FormerDocument& m = f.model();
    QCOMPARE(int(m.editor().Grille.size()), 1);   // no former loaded: no point row

    d.shown.clear();
    d.files = {couple1};
    f.action(QStringLiteral("IM_Save"))->trigger();
    QCOMPARE(d.messages().size(), 1);
    QVERIFY(d.messages()[0].contains(QStringLiteral("aucun point")));
    QCOMPARE(d.files.size(), std::size_t(1));   // no file name asked
    QCOMPARE(lit(couple1), treizePoints());

    d.shown.clear();
    d.files = {vide};
    f.action(QStringLiteral("IM_OPEN"))->trigger();
    QCOMPARE(d.messages().size(), 1);
    QVERIFY(d.messages()[0].contains(QStringLiteral("Erreur 9")));
    QVERIFY(d.messages()[0].contains(QStringLiteral("aucun couple")));
    QCOMPARE(int(m.editor().Grille.size()), 1);
    f.close();
}

namespace {
// Edits a cell of the grid as the user does: a click on the cell, the text
// typed over the cell's, Enter.
void editeCellule(editors::EditFuselagesForm& f, int row, int col, const QString& text) {
    QTableView* g = f.editorWidget()->grid();
    const QPoint cell = g->visualRect(g->model()->index(row - 1, col)).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QLineEdit* box = f.editorWidget()->editBox();
    QVERIFY(box->isVisible());
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

int questions(const ScriptedDialogs& d) {
    int n = 0;
    for (const auto& m : d.shown) n += m.buttons == int(Buttons::YesNoCancel) ? 1 : 0;
    return n;
}
} // namespace

// A whole former opened and changed ("*" in the title): "◠" would read the
// upper half again from the file, so it asks first. Cancel keeps the change
// and the whole former; Discard reads the file (the change is gone, no "*");
// Save writes the former under the name chosen, whose halves the pictures
// then read, with the change. Keys refused in a cell change nothing.
void EditFuselagesTest::aPictureAsksBeforeReadingAChangedFormerAgain() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    Dossier dossier;
    QTemporaryDir formes;
    const QString couple1 = Dossier::ecrit(formes.filePath(QStringLiteral("Couple1.FUS")), treizePoints());

    editors::EditFuselagesForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.load();
    tools::FormerDocument& m = f.model();
    auto* frame = f.findChild<QGroupBox*>(QStringLiteral("Frame3"));
    QVERIFY(frame);

    auto ouvre = [&] {
        d.files = {couple1};
        f.action(QStringLiteral("IM_OPEN"))->trigger();
        QCOMPARE(m.view, tools::FormerView::Whole);
        QCOMPARE(frame->title(), QStringLiteral("Couple entier"));
        // "abc" is refused: the cell keeps its text, the former is not changed.
        editeCellule(f, 6, 2, QStringLiteral("abc"));
        QVERIFY(!f.windowTitle().startsWith(u'*'));
        editeCellule(f, 6, 2, QStringLiteral("0,5"));
        QCOMPARE(m.editor().Grille[6][2], QStringLiteral("0,5000000"));
        QVERIFY(f.windowTitle().startsWith(u'*'));
    };

    // Cancel: nothing read, the change kept.
    ouvre();
    d.shown.clear();
    d.answers = {answer::Cancel};
    bouton(f, "Image5")->click();
    QCOMPARE(questions(d), 1);
    QCOMPARE(m.view, tools::FormerView::Whole);
    QCOMPARE(m.editor().Grille[6][2], QStringLiteral("0,5000000"));
    QVERIFY(f.windowTitle().startsWith(u'*'));

    // Discard: the upper half as the file holds it.
    d.shown.clear();
    d.answers = {answer::No};
    bouton(f, "Image5")->click();
    QCOMPARE(questions(d), 1);
    QCOMPARE(m.view, tools::FormerView::Upper);
    QCOMPARE(m.editor().Grille[6][2], QString::number(0.3 * (1 - (2 * 5 / 12.0 - 1) * (2 * 5 / 12.0 - 1)), 'f', 7).replace(u'.', u','));
    QVERIFY(!f.windowTitle().startsWith(u'*'));

    // Save: written under another name, which the title then shows; the
    // upper half read from it holds the change.
    ouvre();
    const QString autre = formes.filePath(QStringLiteral("Autre.FUS"));
    d.shown.clear();
    d.answers = {answer::Yes};
    d.files = {autre};
    bouton(f, "Image5")->click();
    QCOMPARE(questions(d), 1);
    QVERIFY(QFileInfo::exists(autre));
    QCOMPARE(m.view, tools::FormerView::Upper);
    QCOMPARE(m.editor().Grille[6][2], QStringLiteral("0,5000000"));
    QVERIFY(!f.windowTitle().startsWith(u'*'));
    QVERIFY2(f.windowTitle().endsWith(QStringLiteral("Autre.FUS")), qPrintable(f.windowTitle()));
    f.close();
}

// The former list's entries are the program's own files: found in the
// program folder, whatever folder a file dialog visited last.
void EditFuselagesTest::theListFindsItsFormersInTheProgramFolder() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    Dossier dossier;
    Dossier::ecrit(dossier.prog.filePath(QStringLiteral("COUPLES.REP")), "Couple1\r\n");
    Dossier::ecrit(dossier.prog.filePath(QStringLiteral("Couple1.FUS")), treizePoints());
    // Another folder, visited by a file dialog, with a former of the same name.
    QTemporaryDir dxf;
    Dossier::ecrit(dxf.filePath(QStringLiteral("Couple1.FUS")), "0 0\r\n0.5 0.2\r\n1 0\r\n");
    const QString nez = Dossier::ecrit(dxf.filePath(QStringLiteral("Nez.FUS")), "0 0\r\n0.5 0.4\r\n1 0\r\n0.5 -0.1\r\n");
    folder::setCurrent(dxf.path());

    editors::EditFuselagesForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.load();
    tools::FormerDocument& m = f.model();
    QVERIFY2(d.messages().isEmpty(), qPrintable(d.messages().join(u'|')));
    QCOMPARE(m.editor().Nb_Points, 13);

    // A former opened from the other folder, then the list's entry again.
    d.files = {nez};
    f.action(QStringLiteral("IM_OPEN"))->trigger();
    QCOMPARE(m.editor().Nb_Points, 4);
    auto* combo = f.findChild<QComboBox*>(QStringLiteral("Combo1"));
    combo->setCurrentIndex(0);
    QVERIFY2(d.messages().isEmpty(), qPrintable(d.messages().join(u'|')));
    QCOMPARE(m.editor().Nb_Points, 13);
    f.close();
}

QTEST_MAIN(EditFuselagesTest)
#include "editfuselages_test.moc"
