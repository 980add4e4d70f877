// The resampling commands on the profile charts: the new outline, the
// question that keeps or undoes it, the refusal for two sides of the same
// name, the cut outlines switched off, and the recovery after a failure.
#include "../../app/exchange/exchange_fixture.h"
#include "app/wingfields.h"
#include "app/helperloader.h"
#include "geometry/resample.h"
#include "platform/numbers.h"

#include <QFileInfo>

namespace {

// Chart rows and columns count from 1, the vector from 0. Only the first two columns are read, as
// X and Y.
std::vector<vx::geometry::SplinePoint> pointsOf(const vx::PointTable& t) {
    std::vector<vx::geometry::SplinePoint> p;
    for (int r = 1; r <= t.rowCount(); ++r) p.push_back({t.number(r, 1), t.number(r, 2)});
    return p;
}

// Builds the expected chart with the same seven-decimal texts that the charts hold. Comparing the
// tables then compares rounded texts, so differences beyond the seventh decimal don't show.
vx::PointTable tableOf(const std::vector<vx::geometry::SplinePoint>& q) {
    vx::PointTable t(int(q.size()), 2);
    for (int r = 1; r <= t.rowCount(); ++r) {
        t.setText7(r, 1, q[std::size_t(r - 1)].x);
        t.setText7(r, 2, q[std::size_t(r - 1)].y);
    }
    return t;
}

} // namespace

class Harmonise : public ExchangeTest {
protected:
    // The two outlines have different point counts, 9 and 5, so a test can tell from the row count
    // alone which side's count was used. The asserts stop a test early if a file was not loaded as
    // expected.
    void SetUp() override {
        ExchangeTest::SetUp();
        rootFile_ = work() + QStringLiteral("/ROOT.DAT");
        tipFile_ = work() + QStringLiteral("/TIP.DAT");
        writeBytes(rootFile_, "root\r\n1.0 0.0\r\n0.7 0.05\r\n0.4 0.08\r\n0.1 0.04\r\n0.0 0.0\r\n"
                              "0.1 -0.02\r\n0.4 -0.03\r\n0.7 -0.02\r\n1.0 0.0\r\n");
        writeBytes(tipFile_, "tip\r\n1.0 0.0\r\n0.5 0.06\r\n0.0 0.0\r\n0.5 -0.03\r\n1.0 0.0\r\n");
        load(1, rootFile_);
        load(2, tipFile_);
        ASSERT_EQ(vx::rootChart().rowCount(), 9);
        ASSERT_EQ(vx::tipChart().rowCount(), 5);
    }
    // Charge_Profil is given only the side and the chart, so the path must be in the global for
    // that side before the call.
    void load(int side, const QString& file) {
        if (side == 1) vx::g().Fichier_Emplanture = file;
        else vx::g().Fichier_Saumon = file;
        vx::Charge_Profil(side, side == 1 ? vx::rootChart() : vx::tipChart());
    }
    QString rootFile_, tipFile_;
};

TEST_F(Harmonise, EachSideTakesTheOtherSidesCountOrTheGivenOne) {
    // A copy is taken first because the command overwrites the chart that the expected outline is
    // computed from.
    const vx::PointTable rootBefore = vx::rootChart().chartData();
    // A count of 0 means the other side's count: the root goes from 9 points to the tip's 5. The
    // result is 1 for the root and 0 for the tip.
    EXPECT_EQ(vx::Harmoniser_Profil(QStringLiteral("E"), 0), 1);
    EXPECT_EQ(vx::rootChart().chartData(), tableOf(vx::geometry::resamplePoints(pointsOf(rootBefore), 5)));
    EXPECT_EQ(vx::rootChart().columnCount(), 2);
    EXPECT_EQ(vx::rootChart().cell(1, 1), QStringLiteral("1,0000000"));
    EXPECT_EQ(vx::rootChart().cell(5, 2), QStringLiteral("0,0000000"));
    // The profile as loaded is not changed.
    EXPECT_EQ(vx::geometry::Data_Emplanture().rowCount(), 9);

    const vx::PointTable tipBefore = vx::tipChart().chartData();
    // A count above 0 is used as given, whatever the other side has: the tip goes from 5 points to
    // 12.
    EXPECT_EQ(vx::Harmoniser_Profil(QStringLiteral("S"), 12), 0);
    EXPECT_EQ(vx::tipChart().chartData(), tableOf(vx::geometry::resamplePoints(pointsOf(tipBefore), 12)));
    // Any letter but "E" is the tip.
    EXPECT_EQ(vx::Harmoniser_Profil(QStringLiteral("e"), 5), 0);
    EXPECT_EQ(vx::tipChart().rowCount(), 5);
    // Harmoniser_Profil changes the chart without asking. The question belongs to
    // Harmoniser_Confirme.
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(Harmonise, TheAnswerKeepsOrUndoesTheNewOutline) {
    // The answer must be queued before the command, which asks its question and acts on the reply
    // within the same call.
    dialogs_.answers.push_back(vx::answer::Yes);
    vx::Harmoniser_Confirme(QStringLiteral("E"));
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("Garder ?"));
    EXPECT_EQ(dialogs_.shown[0].title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(dialogs_.shown[0].buttons, int(vx::Buttons::YesNo));
    EXPECT_EQ(vx::rootChart().rowCount(), 5);

    // No: the grid as it was before the command, with two columns.
    vx::PointTable wide(7, 4);
    for (int r = 1; r <= 7; ++r) {
        // X falls from 0.9 to 0.3 while Y alternates between 0.01 and -0.01, so each row is
        // distinct and a restored grid with rows missing or out of order would not match.
        wide.set(r, 1, vx::num::text7(1.0 - r / 10.0));
        wide.set(r, 2, vx::num::text7(r % 2 ? 0.01 : -0.01));
        wide.set(r, 3, QStringLiteral("9"));
    }
    vx::tipChart().setChartData(wide);
    dialogs_.answers.push_back(vx::answer::No);
    vx::Harmoniser_Confirme(QStringLiteral("S"), 20);
    // Undoing brings back the seven rows but not the width: columns 3 and 4 are gone, with the "9"
    // marks in column 3.
    vx::PointTable back = wide;
    back.resize(7, 2);
    EXPECT_EQ(vx::tipChart().chartData(), back);
}

TEST_F(Harmonise, SameNamesRefuseHarmonisingButNotAChosenCount) {
    // The two name boxes now hold the same text. This blocks taking over the other side's count,
    // and the chart stays untouched.
    main("Text5(1)").setText(main("Text5(0)").text());
    const vx::PointTable before = vx::rootChart().chartData();
    vx::Harmoniser_Confirme(QStringLiteral("E"));
    EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Noms identiques")});
    EXPECT_EQ(vx::rootChart().chartData(), before);

    // Emptying the list makes the last check see only the dialogs of the second command.
    dialogs_.shown.clear();
    dialogs_.answers.push_back(vx::answer::Yes);
    // With a count of its own the command doesn't depend on the other side, so equal names are no
    // obstacle: only the question appears.
    vx::Harmoniser_Confirme(QStringLiteral("E"), 17);
    EXPECT_EQ(vx::rootChart().rowCount(), 17);
    EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Garder ?")});
}

TEST_F(Harmonise, CutOutlinesAreSwitchedOffAndStayOff) {
    // The main window's handling: switching the cut outlines off puts the
    // profiles as loaded back into both charts.
    vx::Control& cuts = main("Togglebutton3");
    // The value is set before the handler is connected, so the handler runs only when the command
    // switches the button off.
    cuts.setValue(1);
    // Twelve identical points stand in the chart as a cut outline. If the command read its points
    // before switching the button off, the result would come from these and not from the loaded
    // profile.
    vx::PointTable outline(12, 4);
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 4; ++c) outline.set(r, c, QStringLiteral("0,5"));
    vx::rootChart().setChartData(outline);
    QObject::connect(&cuts, &vx::Control::valueChanged, [](int v) {
        if (v) return;
        vx::rootChart().setChartData(vx::geometry::Data_Emplanture());
        vx::tipChart().setChartData(vx::geometry::Data_Saumon());
    });
    dialogs_.answers.push_back(vx::answer::Yes);
    vx::Harmoniser_Confirme(QStringLiteral("E"), 10);
    EXPECT_EQ(cuts.value(), 0);
    // The expected outline starts from the loaded profile, which proves the order: button off,
    // charts restored by the handler, then resampling.
    EXPECT_EQ(vx::rootChart().chartData(),
              tableOf(vx::geometry::resamplePoints(pointsOf(vx::geometry::Data_Emplanture()), 10)));
}

TEST_F(Harmonise, AFailureLoadsBothProfilesAgain) {
    // A root of two points has no spline.
    writeBytes(rootFile_, "1.0 0.0\r\n0.0 0.0\r\n");
    // A single wrong row in the tip chart makes the reload visible there too, although the command
    // is for the root.
    vx::tipChart().setChartData(table({"5;5"}));
    main("Check6").setValue(1);
    main("Check7").setValue(1);
    // Rewriting the file doesn't change the chart, so the two points are put there as well. The
    // file matters later, when the recovery loads it.
    vx::PointTable twoPoints(2, 2);
    twoPoints.set(1, 1, QStringLiteral("1"));
    twoPoints.set(1, 2, QStringLiteral("0"));
    twoPoints.set(2, 1, QStringLiteral("0"));
    twoPoints.set(2, 2, QStringLiteral("0"));
    vx::rootChart().setChartData(twoPoints);

    vx::Harmoniser_Confirme(QStringLiteral("E"), 9);
    // No question: the message of the failure only.
    EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Profils rechargés")});
    EXPECT_EQ(vx::tipChart().chartData(), vx::geometry::Data_Saumon());
    EXPECT_EQ(vx::tipChart().rowCount(), 5);
    EXPECT_EQ(vx::rootChart().rowCount(), 2);
    EXPECT_EQ(vx::rootChart().columnCount(), 2);
    // The recovery also clears both check boxes, which were set to 1 above.
    EXPECT_EQ(main("Check6").value(), 0);
    EXPECT_EQ(main("Check7").value(), 0);

    // A cell that is not a number fails the same way.
    dialogs_.shown.clear();
    // The tip chart was reloaded just before, so this cell held 0,5000000. The last check expects
    // that text back, which shows that the bad cell was replaced from the file.
    vx::tipChart().setCell(2, 1, QStringLiteral("x"));
    // 99 marks a failure, as distinct from the 1 and 0 of a successful run.
    EXPECT_EQ(vx::Harmoniser_Profil(QStringLiteral("S"), 9), 99);
    EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Profils rechargés")});
    EXPECT_EQ(vx::tipChart().cell(2, 1), QStringLiteral("0,5000000"));
}

TEST_F(Harmonise, TheQuestionGoesThroughTheHelperObjectWhenItIsLoaded) {
    vx::IBits* bits = vx::createHelperObject(nullptr, qEnvironmentVariable("VX_PROGRAM_DIR"));
    ASSERT_NE(bits, nullptr);
    vx::g().Lib_Bits = bits;
    dialogs_.answers.push_back(vx::answer::No);
    const vx::PointTable before = vx::rootChart().chartData();
    vx::Harmoniser_Confirme(QStringLiteral("E"), 30);
    // The global is cleared before the checks, because a failing ASSERT leaves the test at once
    // and would otherwise leave the pointer set for the tests that follow.
    vx::g().Lib_Bits = nullptr;
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("Garder ?"));
    EXPECT_EQ(dialogs_.shown[0].title, QStringLiteral("ATTENTION"));
    // The answer No given through the helper object must undo the 30-point outline just as it does
    // without it.
    EXPECT_EQ(vx::rootChart().chartData(), before);
}
