// The superposition preview from small charts worked by hand.
//
// The wing: root chord 200 and thickness 30, tip chord 100 and thickness 20
// (rc = 0.5, rt = 2/3). Both charts hold the same five points, (1, 0),
// (0.5, 0.08), (0, 0), (0.5, -0.04), (1, 0): minY1 = -0.04, maxY1 = 0.08,
// a height of 0.12, so hs = 0.12 / 30 = 0.004. The block is 400 long and
// 200 high, at 10 on the length; the wing sits at 50 on the length and 50 in
// height; half-span 400; sweep 20. Picture4 is 100 units wide (s = 90) and
// the scroll bar at 40.
#include "ui/wizard/cds_superposition.h"

#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace vx::cds {
inline void PrintTo(const Segment& s, std::ostream* os) {
    *os << nomCouleur(s.couleur).toStdString() << '(' << s.x1 << ',' << s.y1 << ")-(" << s.x2 << ',' << s.y2 << ')';
}
} // namespace vx::cds

namespace {

using vx::PointTable;
using vx::cds::Couleur;
using vx::cds::EntreesSuperposition;
using vx::cds::Segment;
using vx::cds::calculeSuperposition;

PointTable profil(std::initializer_list<std::pair<const char*, const char*>> points) {
    PointTable t(int(points.size()), 2);
    int r = 1;
    for (const auto& [x, y] : points) {
        t.set(r, 1, QString::fromLatin1(x));
        t.set(r, 2, QString::fromLatin1(y));
        ++r;
    }
    return t;
}

PointTable cinqPoints() { return profil({{"1", "0"}, {"0,5", "0,08"}, {"0", "0"}, {"0,5", "-0,04"}, {"1", "0"}}); }

EntreesSuperposition entrees() {
    EntreesSuperposition e;
    e.cr = 200;
    e.ct = 100;
    e.tr = 30;
    e.tt = 20;
    e.L = 400;
    e.H = 200;
    e.E = 400;
    e.PL = 10;
    e.ML = 50;
    e.MH = 50;
    e.F = 20;
    e.D = 0;
    e.TS = 20;
    e.minY1 = -0.04;
    e.maxY1 = 0.08;
    e.LE = 3;
    e.racine = cinqPoints();
    e.saumon = cinqPoints();
    e.k = 0;
    e.SW = 100;
    e.V = 40;
    return e;
}

double cell(const PointTable& t, int r, int c) { return t.number(r, c); }

std::vector<Segment> deCouleur(const std::vector<Segment>& s, Couleur c) {
    std::vector<Segment> out;
    for (const Segment& x : s)
        if (x.couleur == c) out.push_back(x);
    return out;
}

void attendSegments(const std::vector<Segment>& vus, const std::vector<Segment>& attendus) {
    ASSERT_EQ(vus.size(), attendus.size());
    for (std::size_t i = 0; i < vus.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vus[i].couleur, attendus[i].couleur);
        EXPECT_NEAR(vus[i].x1, attendus[i].x1, 1e-9);
        EXPECT_NEAR(vus[i].y1, attendus[i].y1, 1e-9);
        EXPECT_NEAR(vus[i].x2, attendus[i].x2, 1e-9);
        EXPECT_NEAR(vus[i].y2, attendus[i].y2, 1e-9);
    }
}

TEST(Superposition, TableOfRootBlockAndTip) {
    const auto r = calculeSuperposition(entrees());
    ASSERT_TRUE(r.dessinable);
    const PointTable& T = r.table;
    ASSERT_EQ(T.rowCount(), 5);
    ASSERT_EQ(T.columnCount(), 12);
    // The block: (0, 0), (400 / 200, 0), (2, 200 hs), (0, 0.8), (0, 0).
    const double bloc[5][2] = {{0, 0}, {2, 0}, {2, 0.8}, {0, 0.8}, {0, 0}};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(cell(T, i, 3), bloc[i - 1][0], 1e-12) << i;
        EXPECT_NEAR(cell(T, i, 4), bloc[i - 1][1], 1e-12) << i;
    }
    // The root: X + (10 + 400 - 200 - 50) / 200 = X + 0.8; Y + 50 hs + 0.04,
    // as seven-decimal texts.
    const double xr[] = {1.8, 1.3, 0.8, 1.3, 1.8};
    const char* yr[] = {"0,2400000", "0,3200000", "0,2400000", "0,2000000", "0,2400000"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(cell(T, i, 1), xr[i - 1], 1e-12) << i;
        EXPECT_EQ(T.at(i, 2), QString::fromLatin1(yr[i - 1])) << i;
    }
    // The tip: X x 0.5 + (160 + 20) / 200; Y x 2/3 + 0.04 + 0.2 (no
    // dihedral, no gain); its last row is left out.
    const double xt[] = {1.4, 1.15, 0.9, 1.15};
    const char* yt[] = {"0,2400000", "0,2933333", "0,2400000", "0,2133333"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(cell(T, i, 5), xt[i - 1], 1e-12) << i;
        EXPECT_EQ(T.at(i, 6), QString::fromLatin1(yt[i - 1])) << i;
    }
    EXPECT_TRUE(T.at(5, 5).isEmpty());
    EXPECT_TRUE(T.at(5, 6).isEmpty());
    for (int c = 7; c <= 12; ++c)
        for (int i = 1; i <= 5; ++i) EXPECT_TRUE(T.at(i, c).isEmpty());
}

TEST(Superposition, TipGainFollowsTheDihedralOfThePlacement) {
    // 2 degrees: the angle -0.0349066 (seven decimals); the tip's bottom at
    // 50 + 400 tan(0.0349066) = 63.968, 63 rounded down; the gain
    // (63 - 50) x 0.12 / 30 = 0.052, half of it added.
    EntreesSuperposition e = entrees();
    e.D = 2;
    const auto r = calculeSuperposition(e);
    const char* yt[] = {"0,2660000", "0,3193333", "0,2660000", "0,2393333"};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(r.table.at(i, 6), QString::fromLatin1(yt[i - 1])) << i;
    // A dihedral the other way lowers the tip: 50 - 13.968 = 36.03, 36; gain
    // -14 x 0.004 = -0.056, half -0.028.
    e.D = -2;
    EXPECT_EQ(calculeSuperposition(e).table.at(1, 6), QStringLiteral("0,2120000"));
}

TEST(Superposition, BlockRowsFromFifteenAreZeroUpToTheRootsLastButOne) {
    EntreesSuperposition e = entrees();
    PointTable racine(17, 2);
    for (int i = 1; i <= 17; ++i) {
        racine.setNumber(i, 1, 1.0 - i / 17.0);
        racine.setNumber(i, 2, 0);
    }
    e.racine = racine;
    const auto r = calculeSuperposition(e);
    ASSERT_EQ(r.table.rowCount(), 17);
    for (int i = 6; i <= 14; ++i) EXPECT_TRUE(r.table.at(i, 3).isEmpty()) << i;
    for (int i = 15; i <= 16; ++i) {
        EXPECT_EQ(r.table.at(i, 3), QStringLiteral("0")) << i;
        EXPECT_EQ(r.table.at(i, 4), QStringLiteral("0")) << i;
    }
    EXPECT_TRUE(r.table.at(17, 3).isEmpty());
    // The root fills all 17 rows.
    EXPECT_FALSE(r.table.at(17, 1).isEmpty());
}

TEST(Superposition, RootGreenAndTipBlueShiftedBySweep) {
    const auto r = calculeSuperposition(entrees());
    // Root: (30 + 90 X, 40 - 90 Y), rows 1-2, 2-3, 3-4; not to row 5.
    attendSegments(deCouleur(r.segments, Couleur::Vert), {{Couleur::Vert, 120, 40, 75, 32.8},
                                                          {Couleur::Vert, 75, 32.8, 30, 40},
                                                          {Couleur::Vert, 30, 40, 75, 43.6}});
    // Tip: dx = 90 x 20 / 200 = 9; (30 + 9 + 45 X, 40 - 60 Y).
    attendSegments(deCouleur(r.segments, Couleur::Bleu), {{Couleur::Bleu, 84, 40, 61.5, 35.2},
                                                          {Couleur::Bleu, 61.5, 35.2, 39, 40},
                                                          {Couleur::Bleu, 39, 40, 61.5, 42.4}});
    EXPECT_TRUE(deCouleur(r.segments, Couleur::Jaune).empty());
}

TEST(Superposition, SameRootAndTipCoverEachOther) {
    EntreesSuperposition e = entrees();
    e.ct = e.cr;
    e.tt = e.tr;
    e.F = 0;
    const auto r = calculeSuperposition(e);
    auto vert = deCouleur(r.segments, Couleur::Vert);
    auto bleu = deCouleur(r.segments, Couleur::Bleu);
    for (Segment& s : bleu) s.couleur = Couleur::Vert;
    attendSegments(bleu, vert);
}

TEST(Superposition, DihedralLiftsTheTipDrawing) {
    // 2 degrees over a tip thickness field of 20: lift 0.1, drawn
    // rt x s x 0.1 = 6 units higher.
    EntreesSuperposition e = entrees();
    const auto plat = deCouleur(calculeSuperposition(e).segments, Couleur::Bleu);
    e.D = 2;
    auto leve = deCouleur(calculeSuperposition(e).segments, Couleur::Bleu);
    ASSERT_EQ(leve.size(), plat.size());
    for (std::size_t i = 0; i < plat.size(); ++i) {
        EXPECT_NEAR(leve[i].x1, plat[i].x1, 1e-9);
        EXPECT_NEAR(leve[i].y1, plat[i].y1 - 6, 1e-9);
        EXPECT_NEAR(leve[i].y2, plat[i].y2 - 6, 1e-9);
    }
    // A tip thickness field of 0 draws the tip without the lift.
    e.TS = 0;
    attendSegments(deCouleur(calculeSuperposition(e).segments, Couleur::Bleu), plat);
}

TEST(Superposition, ScrollMovesTheDrawingOnly) {
    EntreesSuperposition e = entrees();
    const auto avant = calculeSuperposition(e);
    e.V = 50;
    const auto apres = calculeSuperposition(e);
    EXPECT_EQ(apres.table, avant.table);
    ASSERT_EQ(apres.segments.size(), avant.segments.size());
    for (std::size_t i = 0; i < avant.segments.size(); ++i) {
        EXPECT_NEAR(apres.segments[i].y1, avant.segments[i].y1 + 10, 1e-9);
        EXPECT_NEAR(apres.segments[i].x1, avant.segments[i].x1, 1e-9);
    }
    // The root point (0, 0) is drawn at (30, V).
    EXPECT_NEAR(apres.segments[1].x2, 30, 1e-12);
    EXPECT_NEAR(apres.segments[1].y2, 50, 1e-12);
}

TEST(Superposition, ClearanceShapesInTwoPasses) {
    // The anchor is tip row 3, (0, 0): first pass at 30 + 9, then without the
    // sweep shift at 30; u = 10.
    const Couleur J = Couleur::Jaune;
    struct Cas {
        int k;
        std::vector<Segment> attendus;
    };
    const Cas cas[] = {
        {0, {}},
        {1, {{J, 39, 40, 38, 40}, {J, 38, 40, 9, 40}, {J, 30, 40, 29, 40}, {J, 29, 40, 9, 40}}},
        {2, {{J, 39, 40, 38, 40}, {J, 38, 40, 38, 30}, {J, 38, 30, 18, 30}, {J, 18, 30, 18, 50},
             {J, 18, 50, 38, 50}, {J, 38, 50, 38, 40},
             {J, 30, 40, 29, 40}, {J, 29, 40, 29, 30}, {J, 29, 30, 9, 30}, {J, 9, 30, 9, 50},
             {J, 9, 50, 29, 50}, {J, 29, 50, 29, 40}}},
        {3, {{J, 39, 40, 38, 40}, {J, 38, 40, 38, 20}, {J, 38, 20, 18, 20}, {J, 18, 20, 18, 60},
             {J, 18, 60, 38, 60}, {J, 38, 60, 38, 40},
             {J, 30, 40, 29, 40}, {J, 29, 40, 29, 20}, {J, 29, 20, 9, 20}, {J, 9, 20, 9, 60},
             {J, 9, 60, 29, 60}, {J, 29, 60, 29, 40}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.k);
        EntreesSuperposition e = entrees();
        e.k = c.k;
        attendSegments(deCouleur(calculeSuperposition(e).segments, J), c.attendus);
    }
    // With the dihedral, the first pass is lifted and the second is not.
    EntreesSuperposition e = entrees();
    e.k = 2;
    e.D = 2;
    const auto j = deCouleur(calculeSuperposition(e).segments, J);
    ASSERT_EQ(j.size(), 12u);
    EXPECT_NEAR(j[0].y1, 40 - 6, 1e-9);
    EXPECT_NEAR(j[6].y1, 40, 1e-9);
}

TEST(Superposition, EmptyCells) {
    EntreesSuperposition e = entrees();
    // An empty root cell counts as 0.
    e.racine.set(2, 2, QString());
    // A tip row with an empty X is skipped, in the table and in the drawing.
    e.saumon.set(2, 1, QString());
    const auto r = calculeSuperposition(e);
    EXPECT_EQ(r.table.at(2, 2), QStringLiteral("0,2400000"));
    EXPECT_TRUE(r.table.at(2, 5).isEmpty());
    EXPECT_TRUE(r.table.at(2, 6).isEmpty());
    EXPECT_FALSE(r.table.at(3, 5).isEmpty());
    const auto vert = deCouleur(r.segments, Couleur::Vert);
    ASSERT_EQ(vert.size(), 3u);
    EXPECT_NEAR(vert[0].y2, 40, 1e-12);
    // Rows 1-2 and 2-3 of the tip touch the empty row: only 3-4 remains.
    attendSegments(deCouleur(r.segments, Couleur::Bleu), {{Couleur::Bleu, 39, 40, 61.5, 42.4}});
}

TEST(Superposition, NothingDrawnWithoutDivisorOrRows) {
    struct Cas {
        const char* nom;
        void (*change)(EntreesSuperposition&);
    };
    const Cas cas[] = {
        {"cr", [](EntreesSuperposition& e) { e.cr = 0; }},
        {"ct", [](EntreesSuperposition& e) { e.ct = 0; }},
        {"tr", [](EntreesSuperposition& e) { e.tr = 0; }},
        {"tt", [](EntreesSuperposition& e) { e.tt = 0; }},
        {"four rows", [](EntreesSuperposition& e) {
             e.racine.resize(4, 2);
             e.saumon.resize(4, 2);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EntreesSuperposition e = entrees();
        e.k = 2;
        c.change(e);
        const auto r = calculeSuperposition(e);
        EXPECT_FALSE(r.dessinable);
        EXPECT_EQ(r.table.rowCount(), 0);
        EXPECT_TRUE(r.segments.empty());
    }
    // Four root rows beside a tip of five still make five rows.
    EntreesSuperposition e = entrees();
    e.racine.resize(4, 2);
    EXPECT_TRUE(calculeSuperposition(e).dessinable);
}

TEST(Superposition, BadCellsFailWithTheirNumber) {
    EntreesSuperposition e = entrees();
    e.racine.set(3, 1, QStringLiteral("abc"));
    try {
        calculeSuperposition(e);
        FAIL();
    } catch (const vx::VxError& x) {
        EXPECT_EQ(x.number(), 13);
    }
    // A clearance anchored outside the tip chart.
    e = entrees();
    e.k = 1;
    e.LE = 0;
    try {
        calculeSuperposition(e);
        FAIL();
    } catch (const vx::VxError& x) {
        EXPECT_EQ(x.number(), 9);
    }
}

} // namespace
