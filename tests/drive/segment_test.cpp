// Segment_Pas: axis sets, step counts, spreading, heat values, senses, the
// merge of two sides and the failures.
#include "cutfixture.h"

#include "drive/segment.h"

#include <cmath>

namespace {

using namespace vx::drive;
using vxt::fois;
using vxt::lignesDe;
using Lines = std::vector<std::string>;

class SegmentTest : public vxt::CutTestBase {
protected:
    void SetUp() override {
        CutTestBase::SetUp();
        config = vxt::machineDeTest();
        ctx.config = &config;
        ctx.pins = &pins;
    }
    // A segment whose outline units are millimetres (extents and lengths 1).
    static Segment seg(int mode, int cote, double dx, double dy, std::int64_t point = 5) {
        Segment s;
        s.mode = mode;
        s.cote = cote;
        s.nouveauX = 10 + dx;
        s.ancienX = 10;
        s.nouveauY = 20 + dy;
        s.ancienY = 20;
        s.etendueX = s.etendueY = s.longueurX = s.longueurY = 1;
        s.mmX = s.mmY = 1;
        s.point = point;
        return s;
    }
    // Runs the calls on a fresh step file and returns its lines.
    Lines run(const std::vector<Segment>& calls) {
        {
            FichierPas f(dir.path());
            for (const Segment& s : calls) ok = Segment_Pas(s, stockage, &f, ctx) && ok;
        }
        return lignesDe(cheminFichierPas(dir.path()));
    }
    vx::Config_Machine config;
    PinTables pins;
    ContexteSegment ctx;
    StockageLignes stockage;
    bool ok = true;
};

TEST_F(SegmentTest, NothingToStep) {
    EXPECT_TRUE(run({seg(0, 1, 0, 0)}).empty());
    EXPECT_TRUE(run({seg(0, 1, 0.4, -0.4)}).empty());   // both counts round to 0
    // Deltas are rounded to 7 decimals first: 4e-8 mm is no move at all, even
    // at a step length that would count it.
    Segment s = seg(0, 1, 4e-8, 0);
    s.mmX = 1e-9;
    EXPECT_TRUE(run({s}).empty());
    EXPECT_TRUE(ok);
}

TEST_F(SegmentTest, SpreadingSensesAndLabels) {
    // X forward (delta below 0) 3 steps, Y up 1 step: diagonal first.
    EXPECT_EQ(run({seg(0, 1, -3, 1)}), (Lines{"1;34*19:X1AY1M !5", "1;2*19:X1A !5", "1;2*19:X1A !5"}));
    // X back 2, Y down 2: every line diagonal; back and down give the
    // reverse X bit (0) and the forward Y bit (16).
    EXPECT_EQ(run({seg(0, 1, 2, -2, 9)}), fois(2, "16;34*20:X1RY1D !9"));
    // Equal counts make Y the major axis; Y alone when X does not move.
    EXPECT_EQ(run({seg(0, 1, 0, 2)}), fois(2, "0;32*20:Y1M !5"));
    // 1 X step spread over 4 Y steps: on the first step.
    EXPECT_EQ(run({seg(0, 1, 1, 4)}), (Lines{"0;34*19:X1RY1M !5", "0;32*19:Y1M !5", "0;32*19:Y1M !5", "0;32*19:Y1M !5"}));
}

TEST_F(SegmentTest, UnequalStepLengthsStillMakeEveryMinorStep) {
    // 4 X steps of 0,01 mm, 2 Y steps of 0,02 mm. Comparing millimetres would
    // make one Y step; comparing counts makes both, on steps 1 and 3.
    Segment s = seg(0, 1, -0.04, 0.04);
    s.mmX = 0.01;
    s.mmY = 0.02;
    EXPECT_EQ(run({s}), (Lines{"1;34*19:X1AY1M !5", "1;2*19:X1A !5", "1;34*19:X1AY1M !5", "1;2*19:X1A !5"}));
}

TEST_F(SegmentTest, CountsScaleRoundHalfToEvenPerSegment) {
    // 0,625 outline units on an extent of 1 that stands for 4 mm, 1 mm a step: 2,5 -> 2.
    Segment s = seg(0, 1, -0.625, 0);
    s.longueurX = 4;
    EXPECT_EQ(run({s}).size(), 2u);
    // 3,5 -> 4; the remainder is not carried from one segment to the next.
    s.nouveauX = 10 - 0.875;
    EXPECT_EQ(run({s, s}).size(), 8u);
    // Counts are rounded with a tolerance of 1e-9 steps: 0,15 / 0,1 is the tie 1,5, which gives 2.
    Segment t = seg(0, 1, -0.15, 0);
    t.mmX = 0.1;
    EXPECT_EQ(run({t}).size(), 2u);
    // The X length may be negative (trailing edge beyond the leading edge): its count is |round(..)|.
    s.longueurX = -4;
    EXPECT_EQ(run({s}).size(), 4u);
}

TEST_F(SegmentTest, HeatValueOfOneTo1001Steps) {
    // 20 - n / 5 under 50 steps, 20 - n / 50 from 101 to 499, else 10 (rounded half to even).
    for (int n = 1; n <= 1001; ++n) {
        int attendu = 10;
        if (n < 50) attendu = int(std::nearbyint(20 - n / 5.0));
        else if (n >= 101 && n <= 499) attendu = int(std::nearbyint(20 - n / 50.0));
        EXPECT_EQ(chauffeSegment(n), attendu) << n << " steps";
    }
    const int table[][2] = {{0, 20}, {1, 20}, {2, 20}, {3, 19}, {49, 10}, {100, 10}, {101, 18},
                            {125, 18}, {175, 16}, {250, 15}, {500, 10}, {1000, 10}, {32767, 10}};
    for (const auto& c : table) EXPECT_EQ(chauffeSegment(c[0]), c[1]) << c[0] << " steps";
}

TEST_F(SegmentTest, SixteenBitLimitStopsWithTheErrorText) {
    const Lines avant = run({seg(0, 1, -2, 0)});
    ASSERT_EQ(avant.size(), 2u);
    // 32767 steps still go; 32767,5 rounds to 32768: overflow.
    Segment s = seg(0, 1, 0, 32767);
    s.mmY = 1;
    {
        FichierPas f(dir.path());
        EXPECT_TRUE(Segment_Pas(seg(0, 1, -2, 0), stockage, &f, ctx));
        EXPECT_TRUE(Segment_Pas(s, stockage, &f, ctx));
        EXPECT_EQ(f.lignes(), 2 + 32767);
        s.nouveauY = 20 + 32767.5;
        QString message;
        EXPECT_FALSE(Segment_Pas(s, stockage, &f, ctx, &message));
        EXPECT_TRUE(message.startsWith(QStringLiteral("Overflow"))) << message.toStdString();
        EXPECT_EQ(f.lignes(), 2 + 32767);   // the lines already written stay
    }
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Overflow")));
    EXPECT_EQ(lignesDe(cheminFichierPas(dir.path())).size(), std::size_t(2 + 32767));
}

TEST_F(SegmentTest, ZeroExtentOrClosedFileStopsTheCut) {
    Segment s = seg(0, 1, -2, 0);
    s.etendueX = 0;
    EXPECT_TRUE(run({s}).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Division by zero")));

    vx::g().Flag_Stop = 0;
    EXPECT_FALSE(Segment_Pas(seg(0, 1, -2, 0), stockage, nullptr, ctx));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(SegmentTest, AxisSetByWingSideAndMotorPanel) {
    struct Case {
        bool bloc, gauche;
        int panneau, cote;
        const char* ligne;   // one X forward step
    };
    const Case cases[] = {
        {false, true, 1, 1, "1;2*20:X1A !5"},   // block form not in use: side 1 is X1/Y1
        {false, true, 1, 2, "4;8*20:X2A !5"},
        {true, false, 0, 1, "1;2*20:X1A !5"},
        {true, true, 0, 1, "4;8*20:X2A !5"},    // left wing: side 1 carries X2 labels and pins
        {true, true, 1, 1, "1;2*20:X2A !5"},    // ... with Panneau_Moteur 1 the pins of X1
        {true, false, 1, 1, "4;8*20:X1A !5"},
        {true, true, 0, 2, "1;2*20:X1A !5"},
        {true, false, 1, 2, "1;2*20:X2A !5"},
    };
    for (const Case& c : cases) {
        ctx.blocOuvert = c.bloc;
        ctx.aileGauche = c.gauche;
        config.Panneau_Moteur = c.panneau;
        EXPECT_EQ(run({seg(0, c.cote, -1, 0)}), Lines{c.ligne})
            << c.bloc << c.gauche << c.panneau << " side " << c.cote;
    }
}

TEST_F(SegmentTest, SideTwoFollowsThePlacementSenses) {
    ctx.blocOuvert = true;
    auto lignes = [&](int cote) { return run({seg(0, cote, -1, 1)}); };
    EXPECT_EQ(lignes(2), Lines{"4;136*20:X2AY2M !5"});
    ctx.placement.X_BdF_CoteW = 5;   // trailing edge beyond the leading edge on side plane W
    EXPECT_EQ(lignes(2), Lines{"0;136*20:X2RY2M !5"});
    EXPECT_EQ(lignes(1), Lines{"1;34*20:X1AY1M !5"});   // side 1 keeps its senses
    ctx.placement = {};
    ctx.placement.Y_Bas_CoteW = 1;   // bottom line above the top line on side plane W
    EXPECT_EQ(lignes(2), Lines{"68;136*20:X2AY2D !5"});
    // A left wing with a dihedral: the wing's bottom at the root's end lies
    // above the top line on plane W, where both lines have gone down. The
    // tip is not upside down: it moves as the root does.
    ctx.placement = {};
    ctx.placement.Y_Bas_Cote0 = 38;
    ctx.placement.Y_Haut_Cote0 = 48;
    ctx.placement.Y_Bas_CoteW = -3.8;
    ctx.placement.Y_Haut_CoteW = 6.2;
    ctx.placement.Y_Bas_Fin = 20;
    EXPECT_EQ(lignes(2), Lines{"4;136*20:X2AY2M !5"});
    ctx.blocOuvert = false;
    EXPECT_EQ(lignes(2), Lines{"4;136*20:X2AY2M !5"});
}

TEST_F(SegmentTest, StepsWithoutAStepBitAreSkipped) {
    pins.Bits_Pas[3] = 0;   // X1's step pin gives no bit
    // The diagonal step keeps both labels; the X steps alone are not written.
    EXPECT_EQ(run({seg(0, 1, -3, 1)}), Lines{"1;32*19:X1AY1M !5"});
}

TEST_F(SegmentTest, MergeKeepsThePlacementWhenEverySideTwoRowFits) {
    // N1 = 5, N2 = 2: spacing 2, side-2 rows on side-1 rows 2 and 4; heat and
    // point number of the side-2 call.
    const Lines l = run({seg(1, 1, -5, 0, 1), seg(1, 2, -2, 0, 7)});
    EXPECT_EQ(l, (Lines{"1;2*20:X1A !7", "5;10*20:X1AX2A !7", "1;2*20:X1A !7", "5;10*20:X1AX2A !7", "1;2*20:X1A !7"}));
    // N1 = 4, N2 = 2: spacing 2 again.
    EXPECT_EQ(run({seg(1, 1, -4, 0), seg(1, 2, -2, 0)}),
              (Lines{"1;2*20:X1A !5", "5;10*20:X1AX2A !5", "1;2*20:X1A !5", "5;10*20:X1AX2A !5"}));
}

TEST_F(SegmentTest, MergeDropsNoSideTwoRow) {
    struct Case {
        double n1, n2;
        const char* lignes;   // "1" side-1 row alone, "2" side-2 row alone, "12" both
        int chauffe;          // the side-2 call's heat
    };
    const Case cases[] = {
        // spacing 2 would place side-2 row 1 on side-1 row 2 and lose row 2
        {3, 2, "12 12 1", 20},
        // spacing 0: the Part's rule writes no side-2 row
        {1, 3, "12 2 2", 19},
        {2, 5, "12 2 12 2 2", 19},
        // no side-1 row: side 2 alone
        {0, 2, "2 2", 20},
        // no side-2 row: side 1 alone
        {3, 0, "1 1 1", 20},
    };
    for (const Case& c : cases) {
        const std::string h = std::to_string(c.chauffe);
        Lines attendu;
        for (const QString& k : QString::fromLatin1(c.lignes).split(u' ')) {
            if (k == QLatin1String("1")) attendu.push_back("1;2*" + h + ":X1A !5");
            else if (k == QLatin1String("2")) attendu.push_back("4;8*" + h + ":X2A !5");
            else attendu.push_back("5;10*" + h + ":X1AX2A !5");
        }
        EXPECT_EQ(run({seg(1, 1, -c.n1, 0), seg(1, 2, -c.n2, 0)}), attendu) << c.n1 << " / " << c.n2;
    }
    // The side-1 call empties the row store: a second merge starts afresh.
    EXPECT_EQ(run({seg(1, 1, -3, 0), seg(1, 2, 0, 0), seg(1, 1, -1, 0), seg(1, 2, 0, 0)}), fois(4, "1;2*20:X1A !5"));
}

} // namespace
