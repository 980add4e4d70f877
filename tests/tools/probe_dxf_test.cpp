// vorlix-probe dxf-read and dxf-import: the menu command on the main
// window's models, the profile file it writes, and the drawings it refuses
// with one message, writing nothing and changing nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "../naca4.h"
#include "../probe_support.h"

namespace {

// Runs the probe's dxf commands on drawings written into the test's folder, then checks the name
// and value pairs it prints, its messages, its exit code and the profile files left on disk. Each
// test writes a drawing, calls probe() and looks values up in the Sortie it gets back. The files
// of a test stay in its folder from one run to the next, so the order of runs matters: a profile
// written by one import makes the next one ask before it writes.
struct Sortie {
    // A name printed twice keeps its last value, since insert() replaces; messages are therefore
    // gathered apart, in order.
    QHash<QString, QString> v;
    QStringList messages;
    // Stays -1 when the run did not finish, so a check for a real exit code fails.
    int code = -1;
};

class ProbeDxf : public vxtest::FolderTest {
protected:
    // A file that cannot be opened gives "(none)", which tells a missing file from an empty one
    // and shows in the failure text.
    QByteArray read(const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    Sortie probe(const QStringList& args) {
        const vxtest::ProbeRun r = vxtest::runProbe(args);
        Sortie s;
        // An unfinished run gives no pairs, and a lookup of an absent name yields an empty string.
        // A check that expects an empty value therefore proves something only beside one that
        // expects a printed value or a message.
        if (!r.finished) return s;
        s.code = r.code;
        vxtest::eachPair(r.lines(), [&s](const QString& nom, const QString& valeur) {
            if (nom == QLatin1String("message")) s.messages << valeur;
            else s.v.insert(nom, valeur);
        });
        return s;
    }
};

// One LINE on layer 0 from (0, 0) to (0.05, 0.02). A DXF file alternates a group code and its
// value, a line each: 10 and 20 hold the start point, 11 and 21 the end point.
const QByteArray kLigne = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n10\r\n0\r\n20\r\n0\r\n11\r\n0.05\r\n21\r\n"
                          "0.02\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";

// The NACA 2412 at chord 200 beside a smaller NACA 0009 (chord 120, at X =
// 300), and a frame around both.
QByteArray deuxAiles() {
    const auto grande = vxtest::outline(vxtest::naca2412());
    // With 40 as the last argument the tests expect 79 points, 2 * 40 - 1.
    const auto petite = vxtest::outline(vxtest::naca4(0, 0, 9, 40));
    // Each string holds a group code and its value. Code 5 is the entity's handle, which the
    // import prints back as "outline"; 70 with 0 leaves the polyline open.
    QStringList p = {"0 LWPOLYLINE", "5 2F", "8 0", "70 0"};
    for (const auto& [x, y] : grande) p << "10 " + vxtest::num6(x * 200) << "20 " + vxtest::num6(y * 200);
    p << "0 LWPOLYLINE" << "5 3A" << "8 0" << "70 0";
    // The small wing spans X = 300 to 420, clear of the large one (0 to 200) and inside the frame,
    // which ends at 430.
    for (const auto& [x, y] : petite) p << "10 " + vxtest::num6(300 + x * 120) << "20 " + vxtest::num6(y * 120);
    // The frame is closed (70 with 1) and has no handle. It counts among the outlines but must not
    // be offered as an airfoil.
    p << "0 LWPOLYLINE" << "70 1" << "10 -10" << "20 -30" << "10 430" << "20 -30" << "10 430" << "20 30" << "10 -10"
      << "20 30";
    return vxtest::dxfOf(p);
}

TEST_F(ProbeDxf, ImportWritesTheProfileBesideTheDrawingAndLoadsIt) {
    // Both the folder and the file name hold a dot. The profile's name is cut at the first dot of
    // the file name alone: plans.2024/aile.essai.dxf gives plans.2024/aile.dat.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("plans.2024")));
    write(QStringLiteral("plans.2024/aile.essai.dxf"), vxtest::dxfPolyline(vxtest::naca2412()));
    Sortie s = probe({QStringLiteral("dxf-import"), dir.filePath(QStringLiteral("plans.2024/aile.essai.dxf"))});
    EXPECT_EQ(s.v.value(QStringLiteral("path")), dir.filePath(QStringLiteral("plans.2024/aile.dat")));
    EXPECT_EQ(s.v.value(QStringLiteral("candidates")), QStringLiteral("1"));
    EXPECT_EQ(s.v.value(QStringLiteral("picked")), QStringLiteral("1"));
    EXPECT_EQ(s.v.value(QStringLiteral("mirrored")), QStringLiteral("0"));
    EXPECT_EQ(s.v.value(QStringLiteral("count")), QStringLiteral("159"));
    // At chord 1: the trailing edge first, the leading edge at (0, 0).
    EXPECT_TRUE(s.v.value(QStringLiteral("line1")).startsWith(QStringLiteral("1,00000000000 ")));
    EXPECT_EQ(s.v.value(QStringLiteral("line80")), QStringLiteral("0,00000000000 0,00000000000"));
    // The boxes of root and tip show the name in capitals, though the file on disk is aile.dat.
    EXPECT_EQ(s.v.value(QStringLiteral("Text5(0)")), QStringLiteral("AILE.DAT"));
    EXPECT_EQ(s.v.value(QStringLiteral("Text5(1)")), QStringLiteral("AILE.DAT"));
    EXPECT_EQ(s.v.value(QStringLiteral("rows_root")), QStringLiteral("159"));
    EXPECT_EQ(s.v.value(QStringLiteral("rows_tip")), QStringLiteral("159"));
    // line1 is what the probe printed; this reads the file itself, which has decimal commas and a
    // blank between X and Y.
    EXPECT_TRUE(read(QStringLiteral("plans.2024/aile.dat")).startsWith("1,00000000000 "));
    EXPECT_EQ(s.v.value(QStringLiteral("entities_read")), QStringLiteral("1"));
    EXPECT_EQ(s.v.value(QStringLiteral("entities_skipped")), QStringLiteral("0"));

    // An existing profile file: the question names it; No writes nothing.
    write(QStringLiteral("plans.2024/aile.dat"), "old\r\n");
    // Run without --answer, the probe ends as after a No.
    s = probe({QStringLiteral("dxf-import"), dir.filePath(QStringLiteral("plans.2024/aile.essai.dxf"))});
    EXPECT_EQ(s.v.value(QStringLiteral("path")), QString());
    // The question itself counts as the one message; the size is asserted first because
    // messages[0] is read next.
    ASSERT_EQ(s.messages.size(), 1);
    EXPECT_TRUE(s.messages[0].contains(QStringLiteral("aile.dat")));
    EXPECT_EQ(read(QStringLiteral("plans.2024/aile.dat")), QByteArray("old\r\n"));
    // Without a written file nothing is loaded either, so the root's name stays empty.
    EXPECT_EQ(s.v.value(QStringLiteral("Text5(0)")), QString());
    s = probe({QStringLiteral("dxf-import"), dir.filePath(QStringLiteral("plans.2024/aile.essai.dxf")),
               QStringLiteral("--answer"), QStringLiteral("yes")});
    // Fifteen characters take in the first digit of Y, so the first point has no minus sign there.
    EXPECT_EQ(read(QStringLiteral("plans.2024/aile.dat")).left(15), QByteArray("1,00000000000 0"));
}

// Two airfoils: the largest unless another is picked; both listed by kind,
// points and extent along X.
TEST_F(ProbeDxf, TwoAirfoilsTheLargestOrThePickedOne) {
    write(QStringLiteral("deux.dxf"), deuxAiles());
    for (const char* pick : {"", "1", "2"}) {
        // The first pass leaves deux.dat behind, so the later passes meet an existing file and
        // need the yes.
        QStringList args = {QStringLiteral("dxf-import"), dir.filePath(QStringLiteral("deux.dxf")),
                            QStringLiteral("--answer"), QStringLiteral("yes")};
        // The empty pick stands for a run without the option, which must give the same result as
        // "1".
        if (*pick) args << QStringLiteral("--pick") << QString::fromLatin1(pick);
        const Sortie s = probe(args);
        // Three outlines with the frame, two candidates without it.
        EXPECT_EQ(s.v.value(QStringLiteral("outlines")), QStringLiteral("3")) << pick;
        EXPECT_EQ(s.v.value(QStringLiteral("candidates")), QStringLiteral("2")) << pick;
        EXPECT_EQ(s.v.value(QStringLiteral("candidate1")), QStringLiteral("polyligne de 159 points, 200 mm"));
        EXPECT_EQ(s.v.value(QStringLiteral("candidate2")), QStringLiteral("polyligne de 79 points, 120 mm"));
        const bool seconde = QByteArray(pick) == "2";
        EXPECT_EQ(s.v.value(QStringLiteral("picked")), seconde ? QStringLiteral("2") : QStringLiteral("1")) << pick;
        // The handle proves which polyline was taken, apart from its place in the list.
        EXPECT_EQ(s.v.value(QStringLiteral("outline")), seconde ? QStringLiteral("3A") : QStringLiteral("2F")) << pick;
        EXPECT_EQ(s.v.value(QStringLiteral("count")), seconde ? QStringLiteral("79") : QStringLiteral("159")) << pick;
        EXPECT_EQ(s.v.value(QStringLiteral("rows_root")), s.v.value(QStringLiteral("count"))) << pick;
        // Both wings come out at chord 1 from X = 0: the small one's trailing edge is (420 - 300)
        // / 120 = 1.
        EXPECT_TRUE(s.v.value(QStringLiteral("line1")).startsWith(QStringLiteral("1,00000000000 "))) << pick;
    }
    // Picks count from 1, so 0 ends with exit code 2.
    EXPECT_EQ(probe({QStringLiteral("dxf-import"), dir.filePath(QStringLiteral("deux.dxf")), QStringLiteral("--pick"),
                     QStringLiteral("0")})
                  .code,
              2);
}

TEST_F(ProbeDxf, BadDrawingsShowOneMessageAndWriteNothing) {
    struct Case {
        const char* name;
        QByteArray bytes;
        // A part the message must contain; it is decoded as UTF-8 because of the accents.
        const char* says;
    };
    // In code.dxf the seventh line, where a group code is due, has a letter O in place of a zero.
    // In circle.dxf the message names the circle and adds the ellipse as ignored; the doubled
    // backslash expects a backslash and an n, so the line break is printed escaped and the message
    // stays on one output line.
    const std::vector<Case> cases = {
        {"code.dxf", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOINT\r\n1O\r\n5\r\n", "ligne 7"},
        {"empty.dxf", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nSPLINE\r\n10\r\n1\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n",
         "aucun point"},
        {"line.dxf", kLigne, "il contient une ligne. Rien n'est importé."},
        {"circle.dxf", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nCIRCLE\r\n10\r\n5\r\n20\r\n5\r\n40\r\n3\r\n"
                       "0\r\nELLIPSE\r\n10\r\n1\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n",
         "il contient un cercle. Rien n'est importé.\\n1 entité ELLIPSE ignorée"},
    };
    for (const Case& c : cases) {
        write(QString::fromLatin1(c.name), c.bytes);
        const Sortie s = probe({QStringLiteral("dxf-import"), dir.filePath(QString::fromLatin1(c.name))});
        EXPECT_EQ(s.v.value(QStringLiteral("path")), QString()) << c.name;
        ASSERT_EQ(s.messages.size(), 1) << c.name;
        EXPECT_TRUE(s.messages[0].contains(QString::fromUtf8(c.says))) << c.name << s.messages[0].toStdString();
        EXPECT_EQ(s.v.value(QStringLiteral("Text5(0)")), QString()) << c.name;
        // A printed "0", unlike the empty values above, shows that the probe got as far as listing
        // its state.
        EXPECT_EQ(s.v.value(QStringLiteral("rows_root")), QStringLiteral("0")) << c.name;
    }
    // Counted once after all the cases, which share the folder. QDir matches name filters without
    // regard to case, so a .DAT file would count too.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.dat")}, QDir::Files).size(), 0);

    // An entity out of range is passed over by name; nothing else here, so no file.
    write(QStringLiteral("range.dxf"),
          "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOINT\r\n5\r\n1C\r\n10\r\n-999999\r\n0\r\nENDSEC\r\n");
    // The point with handle 1C is the drawing's only entity, so skipping it leaves nothing to
    // import.
    const Sortie range = probe({QStringLiteral("dxf-import"), dir.filePath(QStringLiteral("range.dxf"))});
    EXPECT_EQ(range.v.value(QStringLiteral("path")), QString());
    EXPECT_EQ(range.v.value(QStringLiteral("entities_read")), QStringLiteral("0"));
    EXPECT_EQ(range.v.value(QStringLiteral("entities_skipped")), QStringLiteral("1"));
    EXPECT_TRUE(range.v.value(QStringLiteral("skipped")).startsWith(QStringLiteral("1C;reason=")));
    // Two messages here: first the entity passed over, then the drawing left without a point.
    ASSERT_EQ(range.messages.size(), 2);
    EXPECT_TRUE(range.messages[0].contains(QStringLiteral("1C")));
    EXPECT_TRUE(range.messages[1].contains(QStringLiteral("aucun point")));

    // Reads the code.dxf written by the loop above; dxf-read gives the line number before the
    // semicolon instead of a sentence.
    const Sortie r = probe({QStringLiteral("dxf-read"), dir.filePath(QStringLiteral("code.dxf"))});
    EXPECT_TRUE(r.v.value(QStringLiteral("error")).startsWith(QStringLiteral("7;")));
    const Sortie absent = probe({QStringLiteral("dxf-import"), dir.filePath(QStringLiteral("absent.dxf"))});
    ASSERT_EQ(absent.messages.size(), 1);
    EXPECT_TRUE(absent.messages[0].contains(QStringLiteral("absent.dxf")));
}

TEST_F(ProbeDxf, ReadCountsAndExtents) {
    // Line ends are plain "\n" here, where the drawings above use "\r\n". An unknown section comes
    // first, and reading must go on to the entities after it.
    write(QStringLiteral("k.dxf"), "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                   "0\nCIRCLE\n8\nA\n10\n1\n20\n1\n40\n0.5\n0\nPOINT\n8\na\n10\n2\n20\n3\n"
                                   "0\nHATCH\n10\n0\n0\nENDSEC\n0\nEOF\n");
    const Sortie s = probe({QStringLiteral("dxf-read"), dir.filePath(QStringLiteral("k.dxf"))});
    EXPECT_EQ(s.v.value(QStringLiteral("circles")), QStringLiteral("1"));
    EXPECT_EQ(s.v.value(QStringLiteral("points")), QStringLiteral("1"));
    // Layers "A" and "a" count as two: names are compared with their case.
    EXPECT_EQ(s.v.value(QStringLiteral("layers")), QStringLiteral("2"));
    // Extents are in ten-thousandths of a drawing unit: the circle's left side is 1 - 0.5 = 0.5,
    // printed as 5000. The highest Y is the point's 3, printed as 30000, above the circle's top at
    // 1.5.
    EXPECT_EQ(s.v.value(QStringLiteral("minx")), QStringLiteral("5000"));
    EXPECT_EQ(s.v.value(QStringLiteral("maxy")), QStringLiteral("30000"));
    // The whole list is compared, so no other message may appear; the text must match letter for
    // letter.
    EXPECT_EQ(s.messages, QStringList{QStringLiteral("Unkown section found THUMBNAILIMAGE")});
    EXPECT_EQ(s.v.value(QStringLiteral("ignored")), QStringLiteral("HATCH;1"));
}

} // namespace
