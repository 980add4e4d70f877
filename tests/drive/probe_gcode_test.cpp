// vorlix-probe gcode-export: a panel's cut as G-code against the run the
// port gets from the same job (run-cut's sends on the recording fake): the
// file's points on the port's path, its end and extremes, its time, the two
// axis lettings, what a controller takes, a refused run, and the file read
// by a real CNC interpreter.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "../naca4.h"
#include "../probe_support.h"

namespace {

using Pas = std::array<long long, 4>;  // 0 X1, 1 X2, 2 Y1, 3 Y2

// X on 0,0125 mm a step, Y on 0,00625.
constexpr std::array<double, 4> kMm{0.0125, 0.0125, 0.00625, 0.00625};

QString valeur(const QStringList& lignes, const QString& cle) {
    for (const QString& l : lignes)
        if (l.startsWith(cle + u'=')) return l.mid(cle.size() + 1);
    return QString();
}

double nombre(const QString& t) { return QString(t).replace(u',', u'.').toDouble(); }

// The port's path as the recording fake got it: after each write of the
// data register that steps an axis, the whole steps of every axis and the
// step periods so far (one a write). Step pins 3, 5, 7, 9 and direction
// pins 2, 4, 6, 8 (data bits 1, 3, 5, 7 and 0, 2, 4, 6), none inverted: X
// goes forward with its direction bit set, Y up with it clear. `runs`
// counts the straight runs (a change of the axes stepped or their directions).
struct Sommet {
    long long k = 0;
    Pas p{};
};
std::vector<Sommet> cheminPort(const QString& sortie, const Pas& depart, int* runs = nullptr) {
    static const QRegularExpression ecriture(QStringLiteral("^t=[^;]*;reg=data;value=(\\d+)$"),
                                             QRegularExpression::MultilineOption);
    std::vector<Sommet> c{{0, depart}};
    int avant = 0, motif = -1;
    if (runs) *runs = 0;
    for (auto it = ecriture.globalMatch(sortie); it.hasNext();) {
        const int v = it.next().captured(1).toInt();
        const int montants = v & ~avant & 0xAA;
        avant = v;
        if (!montants) continue;
        Sommet s = c.back();
        s.k += 1;
        for (int i = 0; i < 4; ++i) {
            if (!(montants & (2 << (2 * i)))) continue;
            const bool dir = v & (1 << (2 * i));
            s.p[std::size_t(i)] += (i < 2 ? dir : !dir) ? 1 : -1;
        }
        const int m = montants | (v & 0x55);
        if (m != motif && runs) ++*runs;
        motif = m;
        c.push_back(s);
    }
    return c;
}

// A G-code file as a controller reads it: its moves' ends (mm, gauge axis
// order), its time from its F words and dwells, and every rule it breaks.
struct Fichier {
    std::vector<std::array<double, 4>> points;
    double secondes = 0;
    int mouvements = 0;
    QStringList fautes;
    QStringList lignes;
};
Fichier litGcode(const QString& chemin, const QString& axes) {
    Fichier r;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        r.fautes << QStringLiteral("unreadable");
        return r;
    }
    const QString texte = QString::fromUtf8(f.readAll());
    r.lignes = texte.split(u'\n');
    if (!r.lignes.isEmpty() && r.lignes.back().isEmpty()) r.lignes.removeLast();
    // Letters of X1, X2, Y1, Y2.
    const std::array<QChar, 4> lettres = axes == QLatin1String("XYUV") ? std::array<QChar, 4>{u'X', u'U', u'Y', u'V'}
                                                                       : std::array<QChar, 4>{u'X', u'Z', u'Y', u'A'};
    static const QRegularExpression mot(QStringLiteral("^([GMFSPXYZAUV])(-?\\d+(\\.\\d{1,4})?)$"));
    static const QStringList gAdmis{"0", "1", "4", "17", "21", "90", "91", "93", "94"};
    static const QStringList mAdmis{"2", "3", "5", "30"};
    std::array<double, 4> pos{};
    bool inverse = false, fin = false;
    double F = 0;
    for (const QString& l : r.lignes) {
        if (l.size() > 80) r.fautes << QStringLiteral("long: ") + l;
        if (l.contains(u',')) r.fautes << QStringLiteral("comma: ") + l;
        if (l.contains(u'\r')) r.fautes << QStringLiteral("CR: ") + l;
        // Comments: in brackets, none nested.
        QString code;
        int prof = 0;
        for (QChar c : l) {
            if (c == u'(') ++prof;
            if (prof == 0) code += c;
            if (c == u')') --prof;
            if (prof < 0 || prof > 1) r.fautes << QStringLiteral("brackets: ") + l;
        }
        if (prof != 0) r.fautes << QStringLiteral("brackets: ") + l;
        // Where the program starts from: the gauge when it was written.
        if (l.startsWith(QLatin1String("(start "))) {
            const QStringList v = l.mid(7).chopped(1).split(u' ');
            for (std::size_t i = 0; i < 4 && 2 * i + 1 < std::size_t(v.size()); ++i) pos[i] = v[qsizetype(2 * i + 1)].toDouble();
        }
        int g = -1;
        std::array<std::optional<double>, 4> cible{};
        std::optional<double> p;
        for (const QString& w : code.split(u' ', Qt::SkipEmptyParts)) {
            const auto m = mot.match(w);
            if (!m.hasMatch()) {
                r.fautes << QStringLiteral("word: ") + w;
                continue;
            }
            const QChar c = m.captured(1)[0];
            const QString v = m.captured(2);
            if (c == u'G') {
                if (!gAdmis.contains(v)) r.fautes << QStringLiteral("G") + v;
                if (v == QLatin1String("93")) inverse = true;
                if (v == QLatin1String("94")) inverse = false;
                if (v == QLatin1String("1") || v == QLatin1String("4")) g = v.toInt();
            } else if (c == u'M') {
                if (!mAdmis.contains(v)) r.fautes << QStringLiteral("M") + v;
                if (v == QLatin1String("2")) fin = true;
            } else if (c == u'F') F = v.toDouble();
            else if (c == u'P') p = v.toDouble();
            else if (c == u'S') {
            } else {
                const auto k = std::find(lettres.begin(), lettres.end(), c);
                if (k == lettres.end()) r.fautes << QStringLiteral("letter: ") + w;
                else cible[std::size_t(k - lettres.begin())] = v.toDouble();
            }
        }
        if (g == 4 && p) r.secondes += *p;
        if (g == 1) {
            double l2 = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                if (!cible[i]) continue;
                l2 += (*cible[i] - pos[i]) * (*cible[i] - pos[i]);
                pos[i] = *cible[i];
            }
            if (F <= 0) r.fautes << QStringLiteral("no F: ") + l;
            else r.secondes += inverse ? 60.0 / F : std::sqrt(l2) / F * 60.0;
            r.points.push_back(pos);
            ++r.mouvements;
        }
    }
    if (!fin || r.lignes.size() < 2 || r.lignes.back() != QLatin1String("M2") ||
        r.lignes[r.lignes.size() - 2] != QLatin1String("M5"))
        r.fautes << QStringLiteral("does not end with M5 M2");
    return r;
}

class ProbeGcode : public vxtest::FolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("job")));
        write(QStringLiteral("VORLIX.INI"),
              "[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\n"
              "X1_mm=0,0125\r\nX2_mm=0,0125\r\nY1_mm=0,00625\r\nY2_mm=0,00625\r\n[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\n"
              "Y1_Sens=6\r\nY2_Sens=8\r\n[Vitesse]\r\nV_Max=6\r\n[Machine]\r\nLargeur=1000\r\nHauteur=300\r\n"
              "Longueur=1000\r\n[Chauffe]\r\nTimer_Chauffe=250\r\n[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\n"
              "Pin_Chauffe=16\r\n");
        write(QStringLiteral("job/n2412.dat"), vxtest::seligFile(vxtest::naca2412()));
        // A tapered and swept panel: the two sides follow different paths.
        write(QStringLiteral("job/panel.job"),
              "[Cut]\r\nRoot=n2412.dat\r\nTip=n2412.dat\r\n"
              "[Placement]\r\nX_BA_Cote0=250\r\nX_BdF_Cote0=50\r\nX_BA_CoteW=220\r\nX_BdF_CoteW=100\r\n"
              "Y_Haut_Cote0=64\r\nY_Bas_Cote0=40\r\nY_Haut_CoteW=54,4\r\nY_Bas_CoteW=40\r\n");
    }
    QString job() const { return dir.filePath(QStringLiteral("job/panel.job")); }
    vxtest::ProbeRun exporte(const QString& out, const QStringList& options) {
        return vxtest::runProbe(QStringList{QStringLiteral("gcode-export"), dir.path(), job(), out} + options,
                                std::nullopt, 120000);
    }
    vxtest::ProbeRun runCut(const QStringList& options) {
        return vxtest::runProbe(QStringList{QStringLiteral("run-cut"), dir.path(), job(), QStringLiteral("--feed"),
                                            QStringLiteral("5")} + options,
                                std::nullopt, 240000);
    }
};

// Assisted from the origin and from elsewhere, and free: every point of the
// file is a point of the port's path, in order; every point of the port's
// path lies within one step of the file's move at the same step; the file
// ends where the run ends, reaches the same extremes on every axis, and
// takes the run's time within 3 %. Straight runs of lines are merged.
TEST_F(ProbeGcode, TheFileFollowsThePortsPathWithinOneStep) {
    struct Cas {
        QStringList options;
        Pas depart;
    };
    const Cas cas[] = {
        {{QStringLiteral("--preheat"), QStringLiteral("0")}, {0, 0, 0, 0}},
        {{QStringLiteral("--gauge"), QStringLiteral("15;15;19,79;19,79"), QStringLiteral("--preheat"), QStringLiteral("0")},
         {1200, 1200, 3166, 3166}},
        {{QStringLiteral("--gauge"), QStringLiteral("15;15;19,79;19,79"), QStringLiteral("--free"), QStringLiteral("--preheat"),
          QStringLiteral("0")},
         {1200, 1200, 3166, 3166}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const QString out = dir.filePath(QStringLiteral("panel.gcode"));
        const vxtest::ProbeRun g = exporte(out, c.options);
        const vxtest::ProbeRun run = runCut(c.options);
        ASSERT_TRUE(g.finished && run.finished);
        ASSERT_EQ(g.code, 0) << g.out.toStdString();
        EXPECT_EQ(valeur(run.lines(), QStringLiteral("travel")), QStringLiteral("ok"));
        int runs = 0;
        const std::vector<Sommet> port = cheminPort(run.out, c.depart, &runs);
        ASSERT_GT(port.size(), 20000u);
        const Fichier f = litGcode(out, QStringLiteral("XYZA"));
        EXPECT_TRUE(f.fautes.isEmpty()) << f.fautes.join(u'\n').toStdString();
        EXPECT_EQ(valeur(g.lines(), QStringLiteral("lines")).toInt(), f.lignes.size());
        // Merged: far fewer moves than the port's straight runs.
        EXPECT_LT(f.mouvements * 3, runs) << f.mouvements << " moves, " << runs << " runs";

        // The file's points in whole steps, found in order on the port's path.
        std::vector<std::size_t> places{0};
        std::size_t q = 0;
        for (const auto& mm : f.points) {
            Pas s{};
            for (int i = 0; i < 4; ++i) {
                const double v = mm[std::size_t(i)] / kMm[std::size_t(i)];
                s[std::size_t(i)] = std::llround(v);
                ASSERT_NEAR(v, double(s[std::size_t(i)]), 0.02) << "not on a step";
            }
            while (q < port.size() && port[q].p != s) ++q;
            ASSERT_LT(q, port.size()) << "a point of the file off the port's path";
            places.push_back(q);
        }
        ASSERT_EQ(places.back(), port.size() - 1) << "the file does not end where the run ends";
        // Each port point within one step of the file's move at the same step.
        for (std::size_t m = 1; m < places.size(); ++m) {
            const Sommet& a = port[places[m - 1]];
            const Sommet& b = port[places[m]];
            for (std::size_t j = places[m - 1]; j <= places[m]; ++j) {
                const double t = b.k == a.k ? 0 : double(port[j].k - a.k) / double(b.k - a.k);
                for (std::size_t i = 0; i < 4; ++i)
                    ASSERT_LE(std::fabs(double(port[j].p[i]) - (double(a.p[i]) + t * double(b.p[i] - a.p[i]))),
                              1.0 + 1e-9)
                        << "port point " << j << " axis " << i;
            }
        }
        // The same extremes.
        for (std::size_t i = 0; i < 4; ++i) {
            long long bas = port[0].p[i], haut = bas, fbas = bas, fhaut = bas;
            for (const Sommet& s : port) {
                bas = std::min(bas, s.p[i]);
                haut = std::max(haut, s.p[i]);
            }
            for (const auto& mm : f.points) {
                fbas = std::min(fbas, std::llround(mm[i] / kMm[i]));
                fhaut = std::max(fhaut, std::llround(mm[i] / kMm[i]));
            }
            EXPECT_EQ(fbas, bas) << "axis " << i;
            EXPECT_EQ(fhaut, haut) << "axis " << i;
        }
        // The run's time, and the probe's figure is the file's.
        const double tRun = nombre(valeur(run.lines(), QStringLiteral("time")));
        ASSERT_GT(tRun, 60);
        EXPECT_NEAR(f.secondes, tRun, 0.03 * tRun);
        EXPECT_NEAR(nombre(valeur(g.lines(), QStringLiteral("time"))), f.secondes, 0.002 * f.secondes);
    }
}

// The pre-heat is a dwell after the heat comes on, counted in the time; the
// heat is M3 S at the heat percentage of "S max"; XYZA and XYUV give the
// same points and the same time, XYUV in inverse time.
TEST_F(ProbeGcode, PreheatHeatAndBothAxisLettings) {
    const QString a = dir.filePath(QStringLiteral("a.gcode")), u = dir.filePath(QStringLiteral("u.ngc"));
    const QStringList options{QStringLiteral("--gauge"), QStringLiteral("15;15;19,79;19,79"), QStringLiteral("--preheat"),
                              QStringLiteral("7")};
    const vxtest::ProbeRun ga = exporte(a, options + QStringList{QStringLiteral("--axes"), QStringLiteral("XYZA")});
    const vxtest::ProbeRun gu = exporte(u, options + QStringList{QStringLiteral("--axes"), QStringLiteral("XYUV")});
    const vxtest::ProbeRun run = runCut(options + QStringList{QStringLiteral("--heat"), QStringLiteral("50")});
    ASSERT_TRUE(ga.finished && gu.finished && run.finished);
    ASSERT_EQ(ga.code, 0) << ga.out.toStdString();
    ASSERT_EQ(gu.code, 0) << gu.out.toStdString();
    const Fichier fa = litGcode(a, QStringLiteral("XYZA")), fu = litGcode(u, QStringLiteral("XYUV"));
    EXPECT_TRUE(fa.fautes.isEmpty()) << fa.fautes.join(u'\n').toStdString();
    EXPECT_TRUE(fu.fautes.isEmpty()) << fu.fautes.join(u'\n').toStdString();
    EXPECT_EQ(fa.points, fu.points);
    EXPECT_NEAR(fa.secondes, fu.secondes, 0.002 * fa.secondes);
    const double tRun = nombre(valeur(run.lines(), QStringLiteral("time")));
    EXPECT_NEAR(fa.secondes, tRun, 0.03 * tRun);

    EXPECT_TRUE(fa.lignes.contains(QStringLiteral("G17 G21 G90 G94")));
    EXPECT_TRUE(fu.lignes.contains(QStringLiteral("G17 G21 G90 G93")));
    // The heat after the positioning and the catch-up, its dwell, the cut,
    // the heat off before the way back.
    const qsizetype m3 = fa.lignes.indexOf(QStringLiteral("M3 S500"));
    ASSERT_GT(m3, 0);
    EXPECT_EQ(fa.lignes[m3 + 1], QStringLiteral("G4 P7"));
    EXPECT_EQ(fa.lignes[m3 + 2], QStringLiteral("(cut)"));
    EXPECT_LT(fa.lignes.indexOf(QStringLiteral("(positioning)")), m3);
    const qsizetype retour = fa.lignes.indexOf(QStringLiteral("(back-off)"));
    ASSERT_GT(retour, m3);
    EXPECT_EQ(fa.lignes[retour - 1], QStringLiteral("M5"));
    // The first lines say the project, the letters, the step lengths and the feed.
    EXPECT_TRUE(fa.lignes[0].contains(QLatin1String("panel")));
    EXPECT_TRUE(fa.lignes[1].contains(QLatin1String("XYZA")));
    EXPECT_EQ(fa.lignes[2], QStringLiteral("(step mm X1 0.0125 X2 0.0125 Y1 0.00625 Y2 0.00625)"));
    EXPECT_TRUE(fa.lignes[3].startsWith(QLatin1String("(feed 5 ")));
}

// A run that leaves the machine is refused with the cut's message: no file
// is written, and a file of that name stays as it was.
TEST_F(ProbeGcode, ARefusedRunWritesNothing) {
    const QString ancien = dir.filePath(QStringLiteral("old.gcode")), neuf = dir.filePath(QStringLiteral("new.nc"));
    write(QStringLiteral("old.gcode"), "(old)\nM2\n");
    // Free from X = 0: the back-off 5 mm behind the start leaves the machine.
    const QStringList options{QStringLiteral("--free"), QStringLiteral("--gauge"), QStringLiteral("0;0;20;20")};
    for (const QString& out : {ancien, neuf}) {
        const vxtest::ProbeRun g = exporte(out, options);
        ASSERT_TRUE(g.finished);
        EXPECT_EQ(g.code, 1);
        EXPECT_TRUE(valeur(g.lines(), QStringLiteral("travel")).startsWith(QLatin1String("refused;axis=X"))) << g.out.toStdString();
        EXPECT_FALSE(valeur(g.lines(), QStringLiteral("error")).isEmpty());
        EXPECT_TRUE(valeur(g.lines(), QStringLiteral("lines")).isEmpty());
    }
    QFile f(ancien);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("(old)\nM2\n"));
    EXPECT_FALSE(QFileInfo::exists(neuf));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.gcode*"), QStringLiteral("*.nc*")}, QDir::Files),
              QStringList{QStringLiteral("old.gcode")});
}

// LinuxCNC's standalone interpreter reads the XYZA file without an error,
// and its straight moves are the file's, move for move.
TEST_F(ProbeGcode, ACncInterpreterReadsTheFile) {
    const QString rs274 = QStandardPaths::findExecutable(QStringLiteral("rs274"));
    ASSERT_FALSE(rs274.isEmpty()) << "rs274 not found: ./vorlix.sh test installs linuxcnc-uspace";
    const QString out = dir.filePath(QStringLiteral("panel.ngc"));
    const vxtest::ProbeRun g =
        exporte(out, {QStringLiteral("--gauge"), QStringLiteral("15;15;19,79;19,79"), QStringLiteral("--preheat"), QStringLiteral("3")});
    ASSERT_TRUE(g.finished);
    ASSERT_EQ(g.code, 0) << g.out.toStdString();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(rs274, {QStringLiteral("-g"), out});
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << erreurs.toStdString();
    // "STRAIGHT_FEED(x, y, z, a, b, c)": X Y Z A are X1 Y1 X2 Y2.
    static const QRegularExpression feed(QStringLiteral("STRAIGHT_FEED\\(([^)]*)\\)"));
    std::vector<std::array<double, 4>> moves;
    for (auto it = feed.globalMatch(sortie); it.hasNext();) {
        const QStringList v = it.next().captured(1).split(u',');
        ASSERT_GE(v.size(), 4);
        moves.push_back({v[0].trimmed().toDouble(), v[2].trimmed().toDouble(), v[1].trimmed().toDouble(),
                         v[3].trimmed().toDouble()});
    }
    const Fichier f = litGcode(out, QStringLiteral("XYZA"));
    ASSERT_EQ(moves.size(), f.points.size());
    for (std::size_t m = 0; m < moves.size(); ++m)
        for (std::size_t i = 0; i < 4; ++i) ASSERT_NEAR(moves[m][i], f.points[m][i], 1e-4) << "move " << m;
    EXPECT_TRUE(sortie.contains(QLatin1String("DWELL(3.0000)")));
    EXPECT_TRUE(sortie.contains(QLatin1String("START_SPINDLE_CLOCKWISE")));
    EXPECT_TRUE(sortie.contains(QLatin1String("PROGRAM_END()")));
}

} // namespace
