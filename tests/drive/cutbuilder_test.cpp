// Prepare_Decoupe: the walk of both outlines (merged and lone passes), the
// clearances, the finish (estimate, run, stop) and the mended cases.
#include "cutfixture.h"

#include "drive/cutbuilder.h"
#include "platform/machineio.h"

#include <array>
#include <cmath>
#include <map>

namespace {

using namespace vx::drive;
using vxt::fois;
using vxt::operator+;
using vxt::lignesDe;
using Lines = std::vector<std::string>;

ContourDecoupe contour(std::vector<ContourDecoupe::Point> pts) {
    ContourDecoupe c;
    c.points = std::move(pts);
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const auto& p : c.points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (!c.points.empty()) {
        c.etendueX = maxX - minX;
        c.etendueY = maxY - minY;
    }
    return c;
}

// Trailing edge, leading edge, trailing edge: one segment on each surface.
const std::vector<ContourDecoupe::Point> kTriangle = {{1, 0}, {0, 1}, {1, 1}};

class CutBuilderTest : public vxt::CutTestBase {
protected:
    void SetUp() override {
        CutTestBase::SetUp();
        job.config = vxt::machineDeTest();
        job.dossier = dir.path();
        job.emplanture = contour(kTriangle);
        job.saumon = contour(kTriangle);
        // A right wing: the root on side plane 0, the tip on W; each chord 2 mm
        // long and 1 mm high, the leading edges level.
        auto& p = job.placement;
        p.X_BA_Cote0 = p.X_BA_CoteW = 2;
        p.Y_Haut_Cote0 = p.Y_Haut_CoteW = 1;
        hooks.ligne = [this](std::string_view l) { lignes.emplace_back(l); };
        hooks.progression = [this](double v) { progression.push_back(v); };
        hooks.executer = [this](const QString& f) { executes.push_back(f); };
    }
    CutResult build() {
        lignes.clear();
        return Prepare_Decoupe(job, hooks);
    }
    // Lines by their comment.
    std::map<std::string, int> parTexte() const {
        std::map<std::string, int> n;
        for (const std::string& l : lignes) ++n[l.substr(l.find('!') + 1)];
        return n;
    }
    CutJob job;
    CutHooks hooks;
    Lines lignes;
    std::vector<double> progression;
    QStringList executes;
};

TEST(Pourcentage_Corde, BothSurfacesToTwoDecimals) {
    EXPECT_DOUBLE_EQ(Pourcentage_Corde(0.25, 1, false), 37.5);
    EXPECT_DOUBLE_EQ(Pourcentage_Corde(0.25, 1, true), 62.5);
    EXPECT_DOUBLE_EQ(Pourcentage_Corde(200, 200, false), 0);
    EXPECT_DOUBLE_EQ(Pourcentage_Corde(0, 200, false), 50);
    EXPECT_DOUBLE_EQ(Pourcentage_Corde(0, 200, true), 50);
    EXPECT_DOUBLE_EQ(Pourcentage_Corde(200, 200, true), 100);
    EXPECT_DOUBLE_EQ(Pourcentage_Corde(1, 3, false), 33.33);
    EXPECT_DOUBLE_EQ(Pourcentage_Corde(2, 3, true), 83.33);
}

TEST(ClearanceMoves, LinesAreOneMoreThanTheDistanceOverTheStep) {
    EXPECT_EQ(lignesMouvement(10, 0.05), 201);
    EXPECT_EQ(lignesMouvement(10, 0.1), 101);
    EXPECT_EQ(lignesMouvement(20, 0.1), 201);
    EXPECT_EQ(lignesMouvement(0.07, 0.01), 8);
    EXPECT_EQ(lignesMouvement(0, 0.1), 1);
    EXPECT_EQ(lignesMouvement(0.05, 0.1), 1);
    EXPECT_THROW(lignesMouvement(1, 0), vx::VxError);
}

TEST_F(CutBuilderTest, EqualOutlinesAreMergedPairsEstimateKeepsTheRunFile) {
    job.mode = 99;
    vx::g().Fleche_Aile = 0;
    job.fleche = 12.5;
    const CutResult r = build();
    ASSERT_FALSE(r.arrete) << r.message.toStdString();
    EXPECT_EQ(lignes, (Lines{"5;170*20:X1AY1MX2AY2M !2", "5;10*20:X1AX2A !2", "0;10*20:X1RX2R !3", "0;10*20:X1RX2R !3"}));
    EXPECT_EQ(r.total, 4);
    EXPECT_FALSE(r.execute);
    EXPECT_TRUE(executes.isEmpty());
    EXPECT_FALSE(QFile::exists(cheminFichierPas(dir.path())));
    EXPECT_EQ(lignesDe(r.fichierRun), (Lines{"1-5;170*20:X1AY1MX2AY2M !2", "1-5;10*20:X1AX2A !2", "2-0;10*20:X1RX2R !3"}));
    ASSERT_EQ(progression.size(), 2u);   // the root's last row read over its row count, each pass
    EXPECT_NEAR(progression[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(progression[1], 200.0 / 3, 1e-9);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 0);
    EXPECT_EQ(vx::g().Fleche_Aile, 12.5);
    EXPECT_TRUE(vx::g().Debut_Decoupe.isValid());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CutBuilderTest, ACutHandsTheRunFileToTheExecutor) {
    for (int mode : {0, 1}) {
        executes.clear();
        job.mode = mode;
        const CutResult r = build();
        EXPECT_TRUE(r.execute);
        EXPECT_EQ(executes, QStringList{cheminFichierRun(dir.path())});
        EXPECT_EQ(r.total, 4);
    }
}

TEST_F(CutBuilderTest, BuildingWritesNothingToTheMachine) {
    // Heat and motors stay as they are whichever way a build ends: it writes
    // a file, never an output.
    vx::io::RecordingMachine m;
    vx::io::setPort(&m);
    vx::io::setBoard(&m);
    hooks.executer = nullptr;
    job.degagement = Horizontal;
    EXPECT_FALSE(build().arrete);
    job.saumon = contour({});
    EXPECT_TRUE(build().arrete);
    vx::io::setPort(nullptr);
    vx::io::setBoard(nullptr);
    EXPECT_TRUE(m.writes.empty());
}

TEST_F(CutBuilderTest, LoneAndMergedPasses) {
    // The tip has fewer points: the root advances alone while it is behind.
    job.emplanture = contour({{1, 0}, {0.5, 0}, {0, 1}, {0.5, 1}, {1, 1}});
    build();
    EXPECT_EQ(lignes, (Lines{
                          "5;138*20:X1AX2AY2M !2",  // pass 1, merged (both at 0 %)
                          "4;8*20:X2A !2",
                          "1;34*20:X1AY1M !3",      // pass 2, root alone (25 % against 50 %)
                          "0;10*20:X1RX2R !4",      // pass 3, merged at the leading edge
                          "0;8*20:X2R !4",
                          "0;2*20:X1R !5",          // pass 4, root alone (75 % against 100 %)
                      }));
}

TEST_F(CutBuilderTest, HorizontalClearanceOnceBeforeTheLeadingEdgePass) {
    job.degagement = Horizontal;
    build();
    const std::string catchUp = "4;8*10:X2A;99 !rattrappage Saumon ";   // the tip's X axis is X2, so is its label
    const Lines attendu = Lines{"5;170*20:X1AY1MX2AY2M !2", "5;10*20:X1AX2A !2", catchUp} +
                          fois(11, "5;10*10:X1AX2A;99 !avance_synchro vers ext\xC3\xA9rieur ") +
                          fois(11, "0;10*10:X1RX2R;99 !retour_synchro vers int\xC3\xA9rieur ") +
                          Lines{"0;8*10:X2R;99 !retour Saumon ", "0;10*20:X1RX2R !3", "0;10*20:X1RX2R !3"};
    EXPECT_EQ(lignes, attendu);
}

TEST_F(CutBuilderTest, CatchUpDrivesAndNamesTheTipAxis) {
    // A left wing with Panneau_Moteur 0: the root on side plane W, the tip's X axis X1.
    job.aileGauche = true;
    job.degagement = Horizontal;
    job.placement.X_BA_CoteW = 4.5;   // root leading edge; tip's at 2: D = 2
    build();
    const auto n = parTexte();
    EXPECT_EQ(n.at("rattrappage Saumon "), 3);
    EXPECT_EQ(n.at("retour Saumon "), 3);
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), "1;2*10:X1A;99 !rattrappage Saumon "), 3);
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), "0;2*10:X1R;99 !retour Saumon "), 3);
    // The root (side 1: labels and pins of X2/Y2 on a left wing) spans 4,5 mm
    // on side plane W: 4 X steps in its first segment, the tip's 2 steps on
    // its rows 2 and 4.
    ASSERT_GE(lignes.size(), 2u);
    EXPECT_EQ(lignes[0], "4;136*20:X2AY2M !2");
    EXPECT_EQ(lignes[1], "5;42*20:X2AX1AY1M !2");

    // A right wing with Panneau_Moteur 1 drives X1 too, and uses side plane 0 for the root.
    job.aileGauche = false;
    job.config.Panneau_Moteur = 1;
    job.placement.X_BA_Cote0 = 2;
    job.placement.X_BA_CoteW = 2;
    build();
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), "1;2*10:X1A;99 !rattrappage Saumon "), 1);
}

TEST_F(CutBuilderTest, SquareAndRectangleClearances) {
    job.config = vxt::machineDeTest(0.1);
    job.epaisseurEmplanture = 20;
    job.degagement = Carre;
    build();
    auto n = parTexte();
    EXPECT_EQ(n["degagement vert descend"], 202);
    EXPECT_EQ(n["degagement horiz avance"], 201);
    EXPECT_EQ(n["degagement vert monte"], 201);
    EXPECT_EQ(n["degagement horiz recule"], 201);
    // The order of the moves and their bytes.
    const auto debut = std::find(lignes.begin(), lignes.end(), "80;160*10:Y1DY2D;99 !degagement vert descend");
    ASSERT_NE(debut, lignes.end());
    EXPECT_EQ(*(debut + 101), "5;10*10:X1AX2A;99 !degagement horiz avance");
    EXPECT_EQ(*(debut + 302), "0;160*10:Y1MY2M;99 !degagement vert monte");
    EXPECT_EQ(*(debut + 503), "0;10*10:X1RX2R;99 !degagement horiz recule");
    EXPECT_EQ(*(debut + 704), "80;160*10:Y1DY2D;99 !degagement vert descend");
    EXPECT_EQ(*(debut + 805), "0;10*16:X1RX2R !3");   // then the pass's 20 merged steps

    job.degagement = Rectangle;
    build();
    n = parTexte();
    EXPECT_EQ(n["degagement vert descend"], 202);
    EXPECT_EQ(n["degagement horiz avance"], 101);
    EXPECT_EQ(n["degagement vert monte"], 201);
    EXPECT_EQ(n["degagement horiz recule"], 101);

    for (int kind : {int(Aucun), -1, 4}) {
        job.degagement = kind;
        build();
        EXPECT_EQ(lignes.size(), 2u * 20) << kind;   // outline steps only
    }
}

TEST_F(CutBuilderTest, ASideReachesItsEndOnlyOnceItsLastPointIsWritten) {
    // The root reads its last row in pass 2 and keeps 25 % until that point
    // is written; the tip's last segment, still pending when both outlines are
    // out of rows, is written before the finish.
    job.emplanture = contour({{1, 0}, {0.5, 0}, {0, 1}});
    job.saumon = contour({{1, 0}, {0.8, 0}, {0.6, 0}, {0.4, 0}, {0, 1}});
    job.placement.X_BA_Cote0 = job.placement.X_BA_CoteW = 10;
    build();
    const Lines attendu = Lines{"1;2*20:X1A !2", "5;10*20:X1AX2A !2", "1;2*20:X1A !2", "5;10*20:X1AX2A !2", "1;2*20:X1A !2"} +
                          fois(2, "4;8*20:X2A !3") + fois(2, "4;8*20:X2A !3") +      // tip alone: 10 %, 20 % against 25 %
                          Lines{"1;34*19:X1AY1M !3"} + fois(4, "1;2*19:X1A !3") +    // root's last segment: 25 % against 30 %
                          Lines{"4;136*19:X2AY2M !3"} + fois(3, "4;8*19:X2A !3");    // tip's last segment
    EXPECT_EQ(lignes, attendu);
}

TEST_F(CutBuilderTest, EmptyOrFlatOutlinesStopWithAMessage) {
    struct Case {
        const char* nom;
        ContourDecoupe emplanture, saumon;
    };
    ContourDecoupe plat = contour(kTriangle);
    plat.etendueY = 0;
    const Case cases[] = {
        {"root without rows", contour({}), contour(kTriangle)},
        {"tip without rows", contour(kTriangle), contour({})},
        {"zero X extent", contour({{1, 0}, {1, 1}}), contour(kTriangle)},
        {"zero Y extent", contour(kTriangle), plat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        dialogs.shown.clear();
        executes.clear();
        job.emplanture = c.emplanture;
        job.saumon = c.saumon;
        const CutResult r = build();
        EXPECT_TRUE(r.arrete);
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(dialogs.messages(), QStringList{r.message});
        EXPECT_TRUE(executes.isEmpty());
        EXPECT_FALSE(QFile::exists(cheminFichierRun(dir.path())));
        EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    }
}

// A NACA four-digit section (camber m, its place p, thickness t), chord 1,
// from the trailing edge over the upper surface to the leading edge and back
// under it, on n + 1 points a surface spaced by the cosine, as airfoil files
// give them.
std::vector<ContourDecoupe::Point> naca(double m, double p, double t, int n = 80) {
    const double pi = std::acos(-1.0);
    std::vector<ContourDecoupe::Point> haut, bas;
    for (int i = 0; i <= n; ++i) {
        const double x = (1 - std::cos(pi * i / n)) / 2;
        const double yt = 5 * t * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                                   0.1015 * x * x * x * x);
        double yc = 0, pente = 0;
        if (m > 0) {
            yc = x < p ? m / (p * p) * (2 * p * x - x * x) : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
            pente = x < p ? 2 * m / (p * p) * (p - x) : 2 * m / ((1 - p) * (1 - p)) * (p - x);
        }
        const double th = std::atan(pente);
        // Five decimals, as the files write them.
        auto r5 = [](double v) { return std::round(v * 1e5) / 1e5; };
        haut.push_back({r5(x - yt * std::sin(th)), r5(yc + yt * std::cos(th))});
        bas.push_back({r5(x + yt * std::sin(th)), r5(yc - yt * std::cos(th))});
    }
    std::vector<ContourDecoupe::Point> out(haut.rbegin(), haut.rend());
    out.insert(out.end(), bas.begin() + 1, bas.end());
    // Both surfaces end at x = 1, open by the trailing edge's thickness.
    out.front().x = out.back().x = 1;
    return out;
}

// Steps of each axis (X1, X2, Y1, Y2) summed along the step lines, with the
// lowest and highest sums reached.
struct Chemin {
    std::array<std::int64_t, 4> fin{}, bas{}, haut{};
};
Chemin chemin(const Lines& lignes) {
    static const char* const axes[4] = {"X1", "X2", "Y1", "Y2"};
    static const char* const avant[4] = {"X1A", "X2A", "Y1M", "Y2M"};
    Chemin c;
    for (const std::string& l : lignes) {
        const std::string labels = l.substr(l.find(':') + 1, l.find(" !") - l.find(':') - 1);
        for (std::size_t i = 0; i < 4; ++i) {
            if (labels.find(axes[i]) == std::string::npos) continue;
            c.fin[i] += labels.find(avant[i]) != std::string::npos ? 1 : -1;
            c.bas[i] = std::min(c.bas[i], c.fin[i]);
            c.haut[i] = std::max(c.haut[i], c.fin[i]);
        }
    }
    return c;
}

TEST_F(CutBuilderTest, RealSectionsEndWhereTheyStartedAndNeverPassTheirStartOnX) {
    // Steps of 0,00625 mm: the lines' own roundings would add up to several
    // steps over an outline; the wire planned from the start ends on it.
    job.config = vxt::machineDeTest(0.00625);
    struct Section {
        const char* nom;
        double m, p, t;
    };
    const Section sections[] = {{"0012", 0, 0, 0.12}, {"2412", 0.02, 0.4, 0.12}, {"2415", 0.02, 0.4, 0.15},
                                {"4412", 0.04, 0.4, 0.12}, {"6409", 0.06, 0.4, 0.09}};
    for (const Section& sec : sections) {
        for (const double corde : {80.0, 150.0, 250.0}) {
            for (const int degagement : {int(Aucun), int(Horizontal)}) {
                SCOPED_TRACE(std::string(sec.nom) + " " + std::to_string(corde) + " " + std::to_string(degagement));
                job.emplanture = contour(naca(sec.m, sec.p, sec.t));
                // A slightly smaller tip section, so that the two sides step apart.
                job.saumon = contour(naca(sec.m, sec.p, sec.t, 60));
                job.degagement = degagement;
                job.epaisseurEmplanture = corde * sec.t;
                auto& pl = job.placement;
                pl = {};
                pl.X_BdF_Cote0 = 10;
                pl.X_BA_Cote0 = 10 + corde;
                pl.X_BdF_CoteW = 30;
                pl.X_BA_CoteW = 30 + corde * 0.7;
                pl.Y_Bas_Cote0 = 20;
                pl.Y_Haut_Cote0 = 20 + corde * job.emplanture.etendueY;
                pl.Y_Bas_CoteW = 25;
                pl.Y_Haut_CoteW = 25 + corde * 0.7 * job.saumon.etendueY;
                job.mode = 99;
                const CutResult r = build();
                ASSERT_FALSE(r.arrete) << r.message.toStdString();
                const Chemin c = chemin(lignes);
                // X back on the start; Y on the outline's open end, below its start.
                EXPECT_EQ(c.fin[0], 0);
                EXPECT_EQ(c.fin[1], 0);
                auto ouverture = [&](const ContourDecoupe& k, double hauteur) {
                    return std::llround((k.points.back().y - k.points.front().y) * hauteur / k.etendueY / 0.00625);
                };
                EXPECT_EQ(c.fin[2], ouverture(job.emplanture, pl.Y_Haut_Cote0 - pl.Y_Bas_Cote0));
                EXPECT_EQ(c.fin[3], ouverture(job.saumon, pl.Y_Haut_CoteW - pl.Y_Bas_CoteW));
                // The outline runs forward from the trailing edge and back.
                EXPECT_EQ(c.bas[0], 0);
                EXPECT_EQ(c.bas[1], 0);
                EXPECT_GT(c.haut[0], 0);
            }
        }
    }
}

TEST_F(CutBuilderTest, ASegmentFailureLeavesNoStepFileAndNoNewRunFile) {
    {
        QFile old(dir.filePath(QStringLiteral("DECOUPE.DPC")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("1-1;2*15:X1A !1\r\n");
    }
    // The tip's second segment needs 36000 steps.
    job.saumon = contour({{1, 0}, {0.9, 0}, {0, 1}});
    job.config.X2.mm = 1.0 / 20000;
    const CutResult r = build();
    EXPECT_TRUE(r.arrete);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Overflow"))) << r.message.toStdString();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(r.total, 0);
    EXPECT_TRUE(executes.isEmpty());
    // The lines of the first pass are not left behind as a step file.
    EXPECT_FALSE(QFile::exists(cheminFichierPas(dir.path())));
    EXPECT_EQ(lignesDe(cheminFichierRun(dir.path())), Lines{"1-1;2*15:X1A !1"});
}

TEST_F(CutBuilderTest, AFailedCompactionStopsWithAMessage) {
    // The run file's name is taken by a folder: the compaction cannot create it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DECOUPE.DPC")));
    const CutResult r = build();
    EXPECT_TRUE(r.arrete);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(executes.isEmpty());
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
}

} // namespace
