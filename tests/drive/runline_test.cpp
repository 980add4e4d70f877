// Run-file lines: their reading, and the check of a whole file before
// anything moves (a count that no move of the machine can hold is malformed).
#include "drivefixture.h"

#include "drive/runline.h"

namespace {

class RunLines : public vxt::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        // 0,01 mm a step: 50000 steps along X, 10000 steps in height.
        vx::config().Machine_Longueur = 500;
        vx::config().Machine_Hauteur = 100;
    }
};

TEST_F(RunLines, FieldsAreFoundByTheirFirstSeparator) {
    const auto l = vx::drive::lireLigneBloc(QStringLiteral("12-1;2*14,5:X1A;99 !retour Saumon "));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->count, 12);
    EXPECT_EQ(l->direction, 1);
    EXPECT_EQ(l->step, 2);
    EXPECT_EQ(l->heat, 14);   // half to even
    EXPECT_EQ(*l->labels, QStringLiteral("X1A;99 !retour Saumon "));
    const auto bare = vx::drive::lireLigneBloc(QStringLiteral("3-0;0*10"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->labels);
    for (const char* bad : {"x-1;2*10:X1A !1", "1-256;2*10:X1A !1", "1-1;2", "1;2*10-3", "1-1;2*:X1A !1", "1-a;2*10"})
        EXPECT_FALSE(vx::drive::lireLigneBloc(QString::fromLatin1(bad))) << bad;
}

TEST_F(RunLines, TheLongestMoveOfAnAxisBoundsTheCount) {
    // X1 steps on bit 2, X2 on 8, Y1 on 32, Y2 on 128.
    EXPECT_EQ(vx::drive::pasMaxLigne(2), 50000);
    EXPECT_EQ(vx::drive::pasMaxLigne(2 | 32), 10000);   // the shorter axis holds the run
    EXPECT_EQ(vx::drive::pasMaxLigne(0), 50000);        // no axis: the longest
    vx::config().X1.mm = 0.03;                          // 500 / 0,03 = 16666,67
    EXPECT_EQ(vx::drive::pasMaxLigne(2), 16666);
    vx::config().X2.mm = 0;
    EXPECT_EQ(vx::drive::pasMaxLigne(8), 0);

    const auto r = vx::drive::lireLignesBloc({QStringLiteral("16666-1;2*10:X1A !1"), QString(),
                                             QStringLiteral("16667-1;2*10:X1A !2"),
                                             QStringLiteral("2147483647-0;32*10:Y1M !3"),
                                             QStringLiteral("10000-0;32*10:Y1M !4"),
                                             QStringLiteral("10000,5-0;32*10:Y1M !5")});
    EXPECT_EQ(r.runs.size(), 2u);
    ASSERT_EQ(r.malformed.size(), 3u);
    EXPECT_EQ(r.malformed[0].first, 3);
    EXPECT_EQ(r.malformed[1], std::make_pair(4, QStringLiteral("2147483647-0;32*10:Y1M !3")));
    EXPECT_EQ(r.malformed[2].first, 6);   // rounded up, as the drive sends it
}

} // namespace
