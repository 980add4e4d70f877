// The project's notes document: its path beside the project, the summary's
// 32 lines for a known project, and the OpenDocument text written whole or
// not at all.
#include "app/notes.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Notes, DocumentPath) {
    struct Case { const char* projet; const char* expected; };
    const Case cases[] = {
        {"/home/u/Ailes.2007/aile1.cvb", "/home/u/Ailes.2007/aile1.odt"},
        {"/home/u/aile1.CVB", "/home/u/aile1.odt"},
        {"/home/u/aile.v2.cvb", "/home/u/aile.v2.odt"},
        {"New.PRJ", "/prog/New.odt"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::Chemin_Document_Projet(QString::fromUtf8(c.projet), QStringLiteral("/prog")), QString::fromUtf8(c.expected))
            << c.projet;
}

// The search ignores case, but what comes back is cut from the input itself: "/a/x.dat.bak" with
// ".DAT" ends right after the match and gives "/a/x.dat", not "/a/x.DAT". When the extension isn't
// found the whole text comes back.
TEST(Notes, CutAfterAnExtensionFoundInAnyCase) {
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    };
    // A project saved by the program ends in ".cvb"; a profile may end in
    // ".Dat": the whole path stays, in its own letters.
    const Case cases[] = {
        {"/a/aile1.CVB", ".CVB", "/a/aile1.CVB"},
        {"/tmp/aile1.cvb", ".CVB", "/tmp/aile1.cvb"},
        {"/a/Naca.Dat", ".DAT", "/a/Naca.Dat"},
        {"/a/x.DAT.bak", ".DAT", "/a/x.DAT"},
        {"/a/x.dat.bak", ".DAT", "/a/x.dat"},
        {"Default", ".TAB", "Default"},
        {"", ".CVB", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::Coupe_Apres(QString::fromUtf8(c.path), QString::fromUtf8(c.ext)), QString::fromUtf8(c.expected))
            << c.path;
}

TEST(Notes, SummaryLinesOfAKnownProject) {
    // The form model is shared by the whole test program, so it is reset before the fields are
    // filled and again at the end, to leave no values for the next test.
    vx::resetForms();
    vx::Globals& G = vx::g();
    G.Projet_Courant = QStringLiteral("/w/aile1.cvb");
    G.Fichier_Emplanture = QStringLiteral("/w/NACA.DAT");
    G.Fichier_Saumon = QStringLiteral("/w/tip.dat");
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    const std::pair<const char*, const char*> fields[] = {
        {"Text2", "200"}, {"Text1", "24"}, {"Text22", "0,5"}, {"Text3", "150"}, {"Text4", "18"}, {"Text28", "0"},
        {"Text15", "-1,5"}, {"Text17", "600"}, {"zFleche", "50"}, {"Text27", "2"},
    };
    for (const auto& [n, t] : fields) m[QLatin1String(n)].setText(QString::fromUtf8(t));
    vx::Config_Machine& c = vx::config();
    c.Table_Courante = QStringLiteral("Default");
    c.Machine_Largeur = 1000;
    // A fraction in a machine size: the summary must write 600,5 with a comma, though the number
    // is held as a double.
    c.Machine_Longueur = 600.5;
    c.Machine_Hauteur = 300;
    c.Carte = QStringLiteral("PARA");
    c.Pin_Moteur = 17;
    c.Pin_Timer = 10;
    c.Pin_Chauffe = 16;

    const QStringList expected = {
        "PROJET : /w/aile1.cvb",
        "",
        "",
        "EMPLANTURE\r",
        "Profil    : /w/NACA.DAT",
        "Corde     : 200 m/m\r",
        "Epaisseur : 24 m/m\r",
        "Peau      : 0,5 m/m\r",
        "",
        "SAUMON",
        "Profil    : /w/tip.dat",
        "Corde     : 150 m/m",
        "Epaisseur : 18 m/m",
        "Peau      : 0 m/m\r",
        "Vrillage  : -1,5 °",
        "",
        "Panneau : 600 m/m",
        "Flèche  : 50 °",
        "Dièdre  : 2 °",
        "",
        "TABLE : ",
        "Table actuelle   : Default",
        "Largeur          : 1000 m/m",
        "Longueur         : 600,5 m/m",
        "Hauteur Potences : 300 m/m",
        "Type carte       : PARA",
        "Pin Moteur       : 17",
        "Pin Timer        : 10",
        "Pin Chauffe      : 16",
        "",
        "",
        "COMMENTAIRES",
    };
    const QStringList lines = vx::Resume_Projet();
    // Stops here on a wrong count, since the loop below indexes both lists up to 31.
    ASSERT_EQ(lines.size(), 32);
    // Compared line by line, so a failure names the line; the carriage returns that end some lines
    // are part of the text and must match too.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(lines[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
    vx::resetForms();
}

TEST(Notes, DocumentWrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aile1.odt"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Thirty-two empty lines, the length of a real summary, with only three of them filled.
    QStringList lines(32);
    lines[0] = QStringLiteral("PROJET : x");
    lines[3] = QStringLiteral("EMPLANTURE\r");
    lines[31] = QStringLiteral("COMMENTAIRES");
    ASSERT_TRUE(vx::Ecrit_Document_Projet(path, lines, picture, picture));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An OpenDocument file is a ZIP whose first entry, mimetype, is stored uncompressed. Its
    // 30-byte header and 8-letter name put the type text at byte 38; the text has 39 characters
    // and ends at byte 77, so 80 bytes are enough to see it.
    const QByteArray head = f.read(80);
    EXPECT_TRUE(head.startsWith("PK"));
    EXPECT_TRUE(head.contains("application/vnd.oasis.opendocument.text"));

    // A folder that does not exist: false, and no file.
    const QString bad = dir.filePath(QStringLiteral("none/aile1.odt"));
    // The writer doesn't create the folder that is lacking: it returns false and leaves nothing
    // behind.
    EXPECT_FALSE(vx::Ecrit_Document_Projet(bad, lines, picture, picture));
    EXPECT_FALSE(QFileInfo::exists(bad));
}

} // namespace
