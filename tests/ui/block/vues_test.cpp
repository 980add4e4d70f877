// The block form's 2D views over its model: the top, front and section
// grids, the redraw of the active view, "Basc", the zoom, the markers and
// the value tool tips.
#include "bloc_fixture.h"
#include "app/wingfields.h"

#include "geometry/extents.h"
#include "geometry/profilechart.h"
#include "core/jauge.h"
#include "drive/executeur.h"
#include "ui/block/affichage_bloc.h"
#include "ui/block/bloc_graphique.h"
#include "ui/block/bloc_vues.h"

#include <QCoreApplication>
#include <cmath>
#include <memory>
#include <vector>

using namespace vx::bloc;

namespace {

// A point of series k in a grid, or nothing when a cell is empty.
struct Pt {
    double x, y;
};

std::optional<Pt> at(const vx::PointTable& t, int row, int serie) {
    const auto x = vx::num::system(t.at(row, 2 * serie - 1));
    const auto y = vx::num::system(t.at(row, 2 * serie));
    if (!x || !y) return std::nullopt;
    return Pt{*x, *y};
}

void expectSerie(const vx::PointTable& t, int serie, int first, const std::vector<Pt>& pts, const char* what) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const int row = first + int(i);
        const auto p = at(t, row, serie);
        ASSERT_TRUE(p.has_value()) << what << " row " << row;
        EXPECT_NEAR(p->x, pts[i].x, 1e-9) << what << " row " << row;
        EXPECT_NEAR(p->y, pts[i].y, 1e-9) << what << " row " << row;
    }
}

bool vide(const vx::PointTable& t, int row, int serie) {
    return t.at(row, 2 * serie - 1).isEmpty() && t.at(row, 2 * serie).isEmpty();
}

// A profile chart of n rows: a thin symmetric outline, X from 1 to 0 and back.
vx::PointTable profil(int n, double demiEpaisseur) {
    vx::PointTable t(n, 2);
    for (int i = 1; i <= n; ++i) {
        const double u = double(i - 1) / double(n - 1);
        const double x = std::fabs(1 - 2 * u);
        t.setText7(i, 1, x);
        t.setText7(i, 2, (u < 0.5 ? 1 : -1) * demiEpaisseur * std::sin(M_PI * x));
    }
    return t;
}

class VuesFixture : public BlocFixture {
public:
    void SetUp() override {
        BlocFixture::SetUp();
        vx::resetCharts();
        vx::g().Graphique_Courant = QStringLiteral("MSChart1");
        for (GraphiqueBloc* c : {&vueDessus(), &vueFace(), &vueProfil(), &graphiqueCDS()}) {
            c->setGrille(GraphiqueBloc::grilleVide(0));
            c->reinitialiseTrace();
            c->setInfoBulle(QString());
        }
        installeVues();
        setFormeVisible(true);
    }
    void TearDown() override {
        setChoixObjet3D({});
        setCommandeElargir2D({});
        vx::resetCharts();
        BlocFixture::TearDown();
    }

    // The worked example: a machine 1000 wide, 800 long and 400 high; a block
    // 300 x 400 x 60 at margin 100, start 50 and bottom 20; a panel 250 wide.
    void exemple() {
        vx::config().Machine_Longueur = 800;
        vx::config().Machine_Hauteur = 400;
        const std::pair<const char*, const char*> boxes[] = {
            {"Text3", "1000"}, {"Text1", "100"}, {"Text4", "300"}, {"Text11", "400"}, {"Text5", "60"},
            {"Text10", "250"}, {"Text12", "50"}, {"Text26", "20"}, {"Text18", "30"}, {"Text7", "25"},
            {"Text9", "15"}, {"Text17", "0"}, {"zFleche", "15"},
        };
        for (const auto& [n, t] : boxes) box(n, t);
        const std::pair<vx::bloc::Champ, const char*> champs[] = {
            {Champ::X_BA_Cote0, "260"}, {Champ::X_BA_CoteW, "210"}, {Champ::X_BdF_Cote0, "10"},
            {Champ::X_BdF_CoteW, "210,5"}, {Champ::X_BdF_Panneau0, "50"}, {Champ::X_BA_Panneau0, "250"},
            {Champ::X_BdF_PanneauW, "130"}, {Champ::X_BA_PanneauW, "230"},
        };
        for (const auto& [c, t] : champs) bloc().champ(c).setText(QString::fromLatin1(t));
    }
};

} // namespace

TEST_F(VuesFixture, TopViewOfTheWorkedExample) {
    exemple();
    vx::g().Fleche_Aile = 0;
    Trace_Vue_Dessus();

    const vx::PointTable& t = vueDessus().grille();
    ASSERT_EQ(t.rowCount(), 5);
    ASSERT_EQ(t.columnCount(), 12);
    expectSerie(t, 1, 1, {{125, 50}, {375, 130}, {375, 230}, {125, 250}, {125, 50}}, "panel");
    expectSerie(t, 2, 1, {{100, 50}, {400, 50}, {400, 450}, {100, 450}, {100, 50}}, "block");
    expectSerie(t, 3, 1, {{0, 260}, {1000, 210}, {0, 260}, {0, 0}, {0, 0}}, "leading edge");
    expectSerie(t, 4, 1, {{0, 10}, {1000, 210.5}, {0, 10}, {0, 0}, {0, 0}}, "trailing edge");
    expectSerie(t, 5, 1, {{0, 0}, {0, 800}, {0, 0}, {0, 0}, {0, 0}}, "side 0");
    expectSerie(t, 6, 1, {{1000, 0}, {1000, 800}, {1000, 0}, {1000, 0}, {1000, 800}}, "side W");
    EXPECT_EQ(t.at(4, 5), QStringLiteral("0"));
    EXPECT_EQ(vx::g().Fleche_Aile, 15);

    // A cut wrote the wire into series 5: the next redraw puts the side back.
    vueDessus().setCellule(1, 9, QStringLiteral("500"));
    Trace_Vue_Dessus();
    EXPECT_EQ(vueDessus().grille().at(1, 9), QStringLiteral("0"));
}

TEST_F(VuesFixture, FrontViewOfTheWorkedExample) {
    exemple();
    vueFace().setGrille(GraphiqueBloc::grilleVide(25));
    vueFace().setCellule(3, 11, QStringLiteral("42"));   // the wire of a cut
    Trace_Vue_Face();

    const vx::PointTable& t = vueFace().grille();
    ASSERT_EQ(t.rowCount(), 20);
    ASSERT_EQ(t.columnCount(), 12);
    expectSerie(t, 1, 1, {{0, 0}, {10, 0}, {10, 400}, {0, 400}, {0, 0}, {1000, 0}, {1010, 0}, {1010, 400},
                          {1000, 400}, {1000, 0}}, "towers");
    // The block shifted by 10 mm and closed on its first corner.
    expectSerie(t, 2, 11, {{110, 20}, {410, 20}, {410, 80}, {110, 80}, {110, 20}}, "block");
    // Dihedral 0: a level bottom at Wz, the root end er high (right wing: at x0).
    expectSerie(t, 3, 16, {{135, 30}, {385, 30}, {385, 45}, {135, 55}, {135, 30}}, "panel");
    for (int r = 1; r <= 20; ++r) EXPECT_TRUE(vide(t, r, 6)) << "series 6 row " << r;
    for (int r = 3; r <= 20; ++r) EXPECT_TRUE(vide(t, r, 4) && vide(t, r, 5)) << "wire lines row " << r;
    EXPECT_EQ(text(Champ::Y_Fin_Entier), QStringLiteral("30"));
}

// The panel's ends lie on the wire lines that the placement computed, for
// both wing sides, and the rotated end is the one away from the root.
TEST_F(VuesFixture, FrontPanelWithADihedralMeetsTheWireLines) {
    for (int cote : {1, 0}) {
        SCOPED_TRACE(cote == 0 ? "left wing" : "right wing");
        open(cote);
        box("Text17", "2,5");
        Calcul_Dessus();
        Calcul_Face();
        Trace_Vue_Face();
        const vx::PointTable& t = vueFace().grille();
        const auto b0 = at(t, 1, 5), bW = at(t, 2, 5), h0 = at(t, 1, 4), hW = at(t, 2, 4);
        ASSERT_TRUE(b0 && bW && h0 && hW);
        auto ligne = [](Pt a, Pt b, double x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
        // The angle is taken with seven decimals, as the placement takes it.
        const double Yr = 50 + 400 * std::tan(vx::num::system(vx::num::fixed(2.5 * M_PI / 180, 7)).value());
        // Panel ends at zA = 200 and zB = 600, drawn at 210 and 610.
        const std::vector<Pt> attendu = cote == 0
            ? std::vector<Pt>{{210, Yr}, {610, 50}, {610, 50 + 30}, {210, Yr + 20}, {210, Yr}}
            : std::vector<Pt>{{210, 50}, {610, Yr}, {610, Yr + 20}, {210, 50 + 30}, {210, 50}};
        for (std::size_t i = 0; i < attendu.size(); ++i) {
            const auto p = at(t, 16 + int(i), 3);
            ASSERT_TRUE(p.has_value());
            EXPECT_NEAR(p->x, attendu[i].x, 1e-9) << "row " << 16 + i;
            EXPECT_NEAR(p->y, attendu[i].y, 1e-6) << "row " << 16 + i;
        }
        // Bottom corners on the lower wire line, top corners on the upper one.
        for (int row : {16, 17}) {
            const auto p = at(t, row, 3);
            EXPECT_NEAR(p->y, ligne(*b0, *bW, p->x), 1e-6) << "row " << row;
        }
        for (int row : {18, 19}) {
            const auto p = at(t, row, 3);
            EXPECT_NEAR(p->y, ligne(*h0, *hW, p->x), 1e-6) << "row " << row;
        }
        EXPECT_EQ(text(Champ::Y_Fin_Entier), QStringLiteral("67"));
    }
}

namespace {

EntreesProfils section(int nr, int nt) {
    EntreesProfils e;
    e.racine = profil(nr, 0.06);
    e.saumon = profil(nt, 0.06);
    e.cr = 200;
    e.ct = 100;
    e.er = 30;
    e.et = 20;
    e.minY = -0.06;
    e.maxY = 0.06;
    e.bl = 400;
    e.bh = 200;
    e.B0 = 10;
    e.Bz = 20;
    e.Wz = 50;
    e.Yf = 50;
    e.TEr = 50;
    e.TEt = 130;
    return e;
}

vx::PointTable sectionComplete(const EntreesProfils& e) {
    vx::PointTable t = grilleBlocSection(e);
    ajouteProfilsSection(t, e);
    return t;
}

} // namespace

TEST(SectionView, RowsOfEachSeries) {
    struct Cas {
        int nr, nt, rows, blocRows;
    };
    for (const Cas& c : {Cas{10, 12, 12, 0}, Cas{40, 12, 40, 40}, Cas{20, 20, 20, 20}}) {
        SCOPED_TRACE(testing::Message() << "root " << c.nr << ", tip " << c.nt);
        const vx::PointTable t = sectionComplete(section(c.nr, c.nt));
        ASSERT_EQ(t.rowCount(), c.rows);
        for (int r = 1; r <= c.rows; ++r) {
            EXPECT_EQ(vide(t, r, 1), r > c.nr) << "root row " << r;
            EXPECT_EQ(vide(t, r, 3), r > c.nt - 1) << "tip row " << r;
            const bool bloc = r <= 4 || (r >= 15 && r <= c.blocRows);
            EXPECT_EQ(vide(t, r, 2), !bloc) << "block row " << r;
            for (int s = 4; s <= 6; ++s) EXPECT_TRUE(vide(t, r, s));
        }
        // The block: 400 / 200 chords long, 200 mm high in root chart units.
        expectSerie(t, 2, 1, {{0, 0}, {2, 0}, {2, 0.8}, {0, 0.8}}, "block");
        for (int r = 15; r <= c.blocRows; ++r) expectSerie(t, 2, r, {{0, 0}}, "block tail");
    }
}

TEST(SectionView, ProfilesPlacedInTheBlock) {
    EntreesProfils e = section(10, 12);
    const vx::PointTable t = sectionComplete(e);
    // Root: shifted by (410 - 250) / 200 chords, lowest point (Wz - Bz) = 30 mm
    // above the block's bottom: 30 x 0.12 / 30 = 0.12 units.
    const double gr = 0.8;
    for (int i = 1; i <= 10; ++i) {
        const auto p = at(t, i, 1);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->x, gr + e.racine.number(i, 1), 1e-12);
        EXPECT_NEAR(p->y, e.racine.number(i, 2) - (20 - 50) * 0.004 + 0.06, 1e-7);
    }
    // Tip: scaled by 100 / 200 in X and 20 / 30 in Y, shifted by
    // ((410 - 230) / 100) x 0.5 chords; no rise at Yf = Wz.
    for (int i = 1; i <= 11; ++i) {
        const auto p = at(t, i, 3);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->x, 0.9 + 0.5 * e.saumon.number(i, 1), 1e-12);
        EXPECT_NEAR(p->y, e.saumon.number(i, 2) * 2.0 / 3.0 + 0.12 + 0.06, 1e-7);
    }
    // Heights are rounded to seven decimals.
    const QString y = t.at(3, 2);
    const auto v = vx::num::system(y);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, vx::num::system(vx::num::text7(*v)).value());
}

// The tip rises by half of (Yf - Wz) millimetres, in the root chart's
// units whatever the tip's thickness.
TEST(SectionView, TipRiseIsInRootUnits) {
    for (double et : {10.0, 20.0, 30.0}) {
        SCOPED_TRACE(et);
        EntreesProfils bas = section(10, 12);
        bas.et = et;
        EntreesProfils haut = bas;
        haut.Yf = 70;
        const vx::PointTable t0 = sectionComplete(bas), t1 = sectionComplete(haut);
        // 20 mm of rise, half of it drawn: 10 mm x 0.12 / 30 units per mm.
        for (int i = 1; i <= 11; ++i) EXPECT_NEAR(at(t1, i, 3)->y - at(t0, i, 3)->y, 0.04, 2e-7) << "row " << i;
        // The root does not move.
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(at(t1, i, 1)->y, at(t0, i, 1)->y);
    }
}

TEST(SectionView, EmptyCells) {
    EntreesProfils e = section(10, 12);
    e.racine.set(4, 2, QString());
    e.racine.set(5, 1, QString());
    e.saumon.set(6, 1, QString());
    const vx::PointTable t = sectionComplete(e);
    EXPECT_NEAR(at(t, 4, 1)->y, 0 + 0.12 + 0.06, 1e-7);   // an empty Y reads 0
    EXPECT_NEAR(at(t, 5, 1)->x, 0.8, 1e-12);              // an empty X reads 0
    EXPECT_TRUE(vide(t, 6, 3));                            // a tip row without X is skipped
    EXPECT_FALSE(vide(t, 7, 3));
}

TEST_F(VuesFixture, SectionFromTheMainWindowsCharts) {
    open();
    Calcul_Dessus();
    Calcul_Face();
    vx::PointTable racine = profil(10, 0.06);
    racine.set(4, 2, QString());
    vx::rootChart().setChartData(racine);
    vx::tipChart().setChartData(profil(12, 0.06));
    vx::extentBox(vx::geometry::Extent::MinY, true).setText(QStringLiteral("-0,06"));
    vx::extentBox(vx::geometry::Extent::MaxY, true).setText(QStringLiteral("0,06"));
    vx::g().Graphique_Courant = QStringLiteral("MSChart3");

    Trace_Vue_Active();
    const vx::PointTable& t = vueProfil().grille();
    ASSERT_EQ(t.rowCount(), 12);
    EXPECT_FALSE(vide(t, 10, 1));
    // Drawn as 0, left empty in the main window's chart.
    EXPECT_TRUE(vx::rootChart().cell(4, 2).isEmpty());
    EXPECT_FALSE(vide(t, 4, 1));

    // The form hidden: the wizard's chart takes the section, the form's stays.
    const int avant = vueProfil().ecritures();
    setFormeVisible(false);
    Trace_Vue_Active();
    EXPECT_EQ(vueProfil().ecritures(), avant);
    EXPECT_EQ(graphiqueCDS().grille(), t);

    // A chord of 0 draws nothing.
    setFormeVisible(true);
    main("Text3", "0");
    Trace_Vue_Active();
    EXPECT_EQ(vueProfil().ecritures(), avant);
}

TEST_F(VuesFixture, ActiveViewByName) {
    exemple();
    int scenes = 0;
    setChoixObjet3D([&] { ++scenes; });
    struct Cas {
        const char* graphe;
        GraphiqueBloc* dessine;
    };
    for (const Cas& c : {Cas{"MSChart1", &vueDessus()}, Cas{"MSChart2", &vueFace()}, Cas{"Picture3", nullptr}}) {
        SCOPED_TRACE(c.graphe);
        const int avant[2] = {vueDessus().ecritures(), vueFace().ecritures()};
        vx::g().Graphique_Courant = QString::fromLatin1(c.graphe);
        Trace_Vue_Active();
        EXPECT_EQ(vueDessus().ecritures() - avant[0], c.dessine == &vueDessus() ? 1 : 0);
        EXPECT_EQ(vueFace().ecritures() - avant[1], c.dessine == &vueFace() ? 1 : 0);
    }
    EXPECT_EQ(scenes, 0);
    bloc().box(QStringLiteral("PB_3d")).setCaption(QStringLiteral("3D On"));
    Trace_Vue_Active();
    EXPECT_EQ(scenes, 1);

    // "1/2 Panneaux" only redraws.
    bloc().box(QStringLiteral("Check1")).setValue(1);
    EXPECT_EQ(scenes, 2);
}

TEST_F(VuesFixture, BascCyclesTheViews) {
    int redraws = 0;
    setTraceVueActive([&] { ++redraws; });
    Charge_Vues();
    vueDessus().auPremierPlan();
    vx::Control& check2 = bloc().box(QStringLiteral("Check2"));
    struct Etape {
        const char* graphe;
        bool check2;
    };
    const Etape etapes[] = {{"MSChart2", false}, {"MSChart3", true}, {"MSChart1", false}};
    for (const Etape& e : etapes) {
        Command8_Click();
        EXPECT_EQ(vx::g().Graphique_Courant, QString::fromLatin1(e.graphe));
        EXPECT_EQ(grapheDevant(), QString::fromLatin1(e.graphe));
        EXPECT_EQ(check2.visible(), e.check2) << e.graphe;
    }
    EXPECT_EQ(redraws, 3);

    // The washout box selects the section without bringing it forward; Basc
    // goes on from the active chart.
    vx::g().Graphique_Courant = QStringLiteral(" MSChart3 ");
    Command8_Click();
    EXPECT_EQ(vx::g().Graphique_Courant, QStringLiteral("MSChart1"));
    vx::g().Graphique_Courant = QStringLiteral("MSChart9");
    Command8_Click();
    EXPECT_EQ(vx::g().Graphique_Courant, QStringLiteral("MSChart9"));
    EXPECT_FALSE(check2.visible());
}

TEST_F(VuesFixture, MarkersFollowPointsOnOff) {
    vx::Control& check2 = bloc().box(QStringLiteral("Check2"));
    check2.setValue(1);
    for (int k = 1; k <= 3; ++k) {
        const GraphiqueBloc::Marqueur& m = vueProfil().marqueur(k);
        EXPECT_TRUE(m.visible);
        EXPECT_FALSE(m.choixAuto);
        EXPECT_EQ(m.style, 8);
        EXPECT_EQ(m.taille, 30);
        EXPECT_EQ(m.couleur, QColor(255, 255, 125));
    }
    EXPECT_FALSE(vueProfil().marqueur(4).visible);
    EXPECT_FALSE(vueDessus().marqueur(1).visible);
    check2.setValue(0);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(vueProfil().marqueur(k).visible);
        EXPECT_TRUE(vueProfil().marqueur(k).choixAuto);
        EXPECT_EQ(vueProfil().marqueur(k).taille, 0);
    }
}

TEST_F(VuesFixture, ZoomCompoundsOnTheActiveChart) {
    vueFace().setTaille(400, 300);
    vueDessus().setTaille(420, 300);
    vueFace().setRectangle(RectangleTrace{50, 40, 380, 280});
    vx::g().Graphique_Courant = QStringLiteral("MSChart2");
    Loupe_Click(0);
    EXPECT_FALSE(vueFace().layoutAuto());
    EXPECT_TRUE(vueDessus().layoutAuto());
    Loupe_Click(1);
    const RectangleTrace r = vueFace().rectangle();
    EXPECT_DOUBLE_EQ(r.minX, 0.4 * 50);
    EXPECT_DOUBLE_EQ(r.minY, 0.4 * 40);
    EXPECT_EQ(r.maxX, 420);   // the top view's width
    EXPECT_EQ(r.maxY, 280);   // 1.25 x 0.8
    Loupe_Click(1);
    EXPECT_DOUBLE_EQ(vueFace().rectangle().maxY, 280 * 0.8);
    // A new form starts with the designed layout.
    Charge_Vues();
    EXPECT_TRUE(vueFace().layoutAuto());
    EXPECT_EQ(vueFace().maximumY().value_or(-1), 300.0);
}

namespace {

// A hit test that answers from a list, the last answer repeating.
struct Touches {
    std::vector<Touche> reponses;
    std::size_t n = 0;
    Touche operator()() {
        const Touche t = reponses[std::min(n, reponses.size() - 1)];
        ++n;
        return t;
    }
};

} // namespace

TEST_F(VuesFixture, ValueToolTipOfTheBlockForm) {
    exemple();
    Trace_Vue_Dessus();
    Charge_Vues();
    GraphiqueBloc& c = vueDessus();
    EXPECT_EQ(c.infoBulle(), QStringLiteral("0"));
    EXPECT_EQ(vueFace().infoBulle(), QString());

    struct Cas {
        const char* quoi;
        std::vector<Touche> touches;
        const char* attendu;
    };
    const Cas cas[] = {
        {"a block corner", {{7, 3, 2}}, "400 50"},
        {"the plot", {{4, 0, 0}}, "400 50"},
        {"a series line", {{5, 1, 3}}, "375 230"},
        {"an axis", {{9, 1, 0}}, "375 230"},
        {"a row outside the grid", {{7, 3, 9}}, "375 230"},
        {"the last Y column", {{7, 11, 5}}, "1000 800"},
        {"a point that moved away", {{7, 3, 2}, {4, 0, 0}}, "1000 800"},
    };
    for (const Cas& k : cas) {
        Touches t{k.touches};
        Survol_Point(c, std::ref(t));
        EXPECT_EQ(c.infoBulle(), QString::fromLatin1(k.attendu)) << k.quoi;
    }
    EXPECT_EQ(c.ligne(), 5);
    EXPECT_EQ(c.colonne(), 12);
    EXPECT_EQ(c.genreSelection(), 7);
    EXPECT_EQ(c.indexSelection(), 3);

    bloc().box(QStringLiteral("Pts")).setValue(0);
    Touches t{{{7, 3, 2}}};
    Survol_Point(c, std::ref(t));
    EXPECT_EQ(c.infoBulle(), QString());
}

TEST(MaterialsToolTip, SeriesLinesOnly) {
    vx::PointTable g(3, 4);
    for (int r = 1; r <= 3; ++r)
        for (int col = 1; col <= 4; ++col) g.setNumber(r, col, r * 10 + col + 0.126);
    struct Cas {
        std::vector<Touche> touches;
        const char* attendu;
    };
    const Cas cas[] = {
        {{{5, 2, 3}}, "32,13"},
        {{{7, 2, 3}}, ""},
        {{{5, 5, 1}}, ""},
        {{{5, 1, 0}}, ""},
        {{{4, 0, 0}}, ""},
    };
    for (const Cas& k : cas) {
        Touches t{k.touches};
        EXPECT_EQ(infoBulleMateriaux(g, std::ref(t)), QString::fromLatin1(k.attendu));
    }
}

// The live cut display draws on the form's own charts and controls: the
// wire line of the view in front, the status line, the point reached in the
// section view; a refresh that finds nothing moved writes nothing.
// The view in front follows Graphique_Courant: the top or the front view,
// blanks around the name allowed; any other chart puts none in front.
TEST(LiveDisplay, TheViewInFrontFollowsTheChartDrawn) {
    using vx::drive::VueGraphique;
    const std::pair<const char*, VueGraphique> cas[] = {
        {"MSChart1", VueGraphique::Dessus}, {" MSChart2 ", VueGraphique::Face}, {"MSChart3", VueGraphique::Aucune},
        {"Picture3", VueGraphique::Aucune}, {"", VueGraphique::Aucune},         {"mschart1", VueGraphique::Aucune}};
    for (const auto& [nom, vue] : cas) EXPECT_EQ(vx::bloc::vueDevant(QString::fromLatin1(nom)), vue) << nom;
}

TEST_F(VuesFixture, TheLiveDisplayDrawsOnTheFormsCharts) {
    exemple();
    vx::config().Machine_Largeur = 1000;
    Trace_Vue_Dessus();
    vx::PointTable section = GraphiqueBloc::grilleVide(3);
    section.setNumber(2, 1, 0.5);
    section.setNumber(2, 2, 0.25);
    section.setNumber(2, 5, 0.75);
    section.setNumber(2, 6, -0.125);
    vueProfil().setGrille(section);
    vx::g().Bloc_Ouvert = true;
    vx::g().Graphique_Courant = QStringLiteral("MSChart1");
    vx::g().Debut_Decoupe = QTime::currentTime();
    bloc().setEtat(QStringLiteral("0"));
    const QString positions[4] = {"12,5", "20", "3", "4"};
    for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, positions[i]);
    vx::drive::decoupePubliee().setLigne(QStringLiteral("5-1;4*0:X1A !2"));
    vx::Control& etat = vx::bloc::blocForm()[QStringLiteral("Text14")];
    etat.setVisible(false);
    etat.setText(QString());

    // The display's timer needs an event dispatcher.
    int argc = 1;
    char nom[] = "test";
    char* argv[] = {nom, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    AffichageDirect direct;
    direct.demarre();
    EXPECT_TRUE(direct.actif());
    direct.rafraichit();
    const vx::PointTable& dessus = vueDessus().grille();
    EXPECT_EQ(dessus.at(1, 9), "0");
    EXPECT_EQ(dessus.at(1, 10), "12,5");
    EXPECT_EQ(dessus.at(2, 9), "1000");
    EXPECT_EQ(dessus.at(2, 10), "20");
    EXPECT_EQ(dessus.at(3, 10), "12,5");
    EXPECT_TRUE(etat.visible());
    EXPECT_EQ(etat.text(), "Pt. en cours : 2");
    EXPECT_EQ(vueProfil().grille().at(2, 7), "0,5");
    EXPECT_EQ(vueProfil().grille().at(2, 8), "0,26");
    EXPECT_EQ(vueProfil().grille().at(2, 9), "0,75");

    const int ecritures = vueDessus().ecritures() + vueProfil().ecritures();
    direct.rafraichit();
    EXPECT_EQ(vueDessus().ecritures() + vueProfil().ecritures(), ecritures);

    // The wire moves; the end of the run draws it once more and stops.
    vx::jauge().ecrit(0, QStringLiteral("30"));
    const int avant = direct.rafraichissements();
    direct.arrete();
    EXPECT_FALSE(direct.actif());
    EXPECT_EQ(direct.rafraichissements(), avant + 1);
    EXPECT_EQ(vueDessus().grille().at(1, 10), "30");

    vx::drive::decoupePubliee().efface();
    for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, QStringLiteral("0"));
    vx::g().Bloc_Ouvert = false;
}
