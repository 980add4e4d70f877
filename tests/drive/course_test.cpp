// The machine's travel under a planned path: a table of paths from the
// gauge's position (inside, each axis past each end, a huge span), the
// positioning move, and the message that names the axis, the planned extreme
// and the limit.
#include "core/jauge.h"
#include "drive/course.h"
#include "jogfixture.h"
#include "platform/vxerror.h"

namespace {

using namespace vxt;
namespace d = vx::drive;

class CourseTest : public JogTest {
protected:
    void SetUp() override {
        JogTest::SetUp();
        auto& c = vx::config();
        c.Machine_Longueur = 500;
        c.Machine_Hauteur = 300;
        c.Machine_Largeur = 800;
        d::verdictCourse() = {};
    }
};

TEST_F(CourseTest, PlannedPathsAgainstTheTravel) {
    struct Cas {
        const char* quoi;
        int axe;            // the axis that moves
        std::int64_t pas;   // steps of 0,01 mm from the start below
        int refus;          // the axis refused, -1 none
        double prevu, limite;
    };
    // From X1 100, X2 200, Y1 50, Y2 60.
    const Cas cas[] = {
        {"inside", 0, 40000, -1, 0, 0},
        {"inside to the very end", 1, 30000, -1, 0, 0},
        {"X1 below 0", 0, -10001, 0, -0.01, 0},
        {"X1 past the length", 0, 40001, 0, 500.01, 500},
        {"X2 below 0", 1, -20500, 1, -5, 0},
        {"X2 past the length", 1, 30100, 1, 501, 500},
        {"Y1 below 0", 2, -5001, 2, -0.01, 0},
        {"Y1 past the height", 2, 25001, 2, 300.01, 300},
        {"Y2 below 0", 3, -7000, 3, -10, 0},
        {"Y2 past the height", 3, 24001, 3, 300.01, 300},
        {"a span of 1e11 mm", 2, std::int64_t(1e13), 2, 1e11 + 50, 300},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        setGauge({"100", "200", "50", "60"});
        d::Trajet t;
        t.pas(k.axe, k.pas);
        // The path comes back: only its extreme counts.
        t.pas(k.axe, -k.pas);
        const auto r = t.refus();
        if (k.refus < 0) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->axe, k.refus);
        EXPECT_NEAR(r->prevu, k.prevu, 1e-6 * std::max(1.0, std::fabs(k.prevu)));
        EXPECT_EQ(r->limite, k.limite);
    }
}

TEST_F(CourseTest, ARefusalNamesTheAxisTheExtremeAndTheLimit) {
    setGauge({"0", "0", "10", "10"});
    d::Trajet t;
    // The positioning move to a height of 10 000 mm on a 300 mm machine.
    t.allerA({0, 0, 10000, 10000});
    try {
        d::exigeDansCourse(t);
        FAIL() << "not refused";
    } catch (const vx::VxError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Y1"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("10000,0000"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("300"))) << e.text().toStdString();
    }
    EXPECT_EQ(d::texteVerdict(d::verdictCourse()), QStringLiteral("refused;axis=Y1;planned=10000,0000;limit=300,0000"));

    // A panel wider than the machine, then one that fits.
    d::verdictCourse() = {};
    EXPECT_THROW(d::exigeLargeur(800.5), vx::VxError);
    EXPECT_EQ(d::texteVerdict(d::verdictCourse()), QStringLiteral("refused;axis=Z;planned=800,5000;limit=800,0000"));
    d::verdictCourse() = {};
    EXPECT_NO_THROW(d::exigeLargeur(800));
    EXPECT_EQ(d::texteVerdict(d::verdictCourse()), QStringLiteral("ok"));
}

} // namespace
