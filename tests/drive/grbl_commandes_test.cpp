// The other commands on a grbl controller (the stand-in on a pseudo-terminal):
// the manual moves as jogs, the positioning moves as absolute moves, the
// heat as the spindle, a held key's jog cancelled on its release, and the
// controller left with its spindle off whichever way the motion ends.
#include "grblstandin.h"
#include "jogfixture.h"

#include "app/blocpilote.h"
#include "drive/cutenvironment.h"
#include "drive/grblcut.h"
#include "drive/heat.h"
#include "drive/positionnement.h"
#include "platform/parport.h"
#include "platform/vxerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

namespace gr = vx::drive::grbl;
using vxt::GrblStandIn;

class GrblCommandes : public vxt::JogTest {
protected:
    void SetUp() override {
        JogTest::SetUp();
        auto& c = vx::config();
        c.Carte = QStringLiteral("GRBL");
        c.Grbl_Vitesse = 115200;
        c.Gcode_Axes = QStringLiteral("XYZA");
        c.Gcode_SMax = 1000;
    }
    void TearDown() override {
        vx::config().Carte = QStringLiteral("KORVEN");
        JogTest::TearDown();
    }
    void branche(const GrblStandIn& s) { vx::config().Grbl_Port = s.port(); }
    // The lines the controller got, less the status and work-frame lines.
    static QStringList commandes(const GrblStandIn& s) {
        QStringList out;
        for (const QByteArray& l : s.lignes())
            if (!l.startsWith("G10")) out << QString::fromLatin1(l);
        return out;
    }
    static std::array<double, 4> jaugeMm() {
        std::array<double, 4> p{};
        for (int i = 0; i < 4; ++i) p[std::size_t(i)] = vx::jauge().position(i).value_or(-1e9);
        return p;
    }
    // The gauge is where the controller is (X1 X2 Y1 Y2 from X Y Z A).
    static void memePosition(const GrblStandIn& s) {
        const std::array<double, 4> w = s.wpos();
        const std::array<double, 4> j = jaugeMm();
        const std::array<double, 4> attendu{w[0], w[2], w[1], w[3]};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(j[std::size_t(i)], attendu[std::size_t(i)], vx::drive::axeN(i).mm / 2 + 1e-9) << i;
    }
};

// Jogs and slopes from a gauge away from 0, with four different step
// lengths and both letter sets: one jog each, the port's whole steps times
// each axis's step length, the gauge where the controller ends; the work
// frame set from the gauge first; the spindle off at the end.
TEST_F(GrblCommandes, ManualMovesAreJogsOfThePortsWholeSteps) {
    struct Cas {
        const char* axes;
        std::function<void()> mouvement;
        const char* jog;
        std::array<double, 4> fin;
    };
    const std::array<double, 4> mm{0.01, 0.0125, 0.00625, 0.02};
    const std::vector<Cas> cas = {
        // X1 forward 10 mm.
        {"XYZA", [] { vx::drive::Deplacement_Axe(1, 10, 0, 0); }, "$J=G91 G21 X10 Y0 Z0 A0 F300", {13.5, 1.25, 2, 0}},
        // Y2 down 7,5 mm with Y1 the same count of its own steps (375).
        {"XYUV", [] { vx::drive::Deplacement_Axe(4, 0, 7.5, 1); }, "$J=G91 G21 X0 Y-2.3438 U0 V-7.5 F300",
         {3.5, 1.25, 2 - 2.34375, -7.5}},
        // X2 back 0,01 mm: one step of 0,0125 (counts rounded up, as the port's).
        {"XYZA", [] { vx::drive::Deplacement_Axe(6, 0, 0.01, 0); }, "$J=G91 G21 X0 Y0 Z-0.0125 A0 F300",
         {3.5, 1.25 - 0.0125, 2, 0}},
        // Side 1 forward and up at 30°: 1000 X steps, 800 Y steps.
        {"XYZA", [] { vx::drive::Deplacement_Pente(2, 30, 10, 0, 0); }, "$J=G91 G21 X10 Y5 Z0 A0 F300", {13.5, 1.25, 7, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.jog);
        vx::config().X1.mm = mm[0];
        vx::config().X2.mm = mm[1];
        vx::config().Y1.mm = mm[2];
        vx::config().Y2.mm = mm[3];
        vx::config().Gcode_Axes = QString::fromLatin1(c.axes);
        setGauge({QStringLiteral("3,5"), QStringLiteral("1,25"), QStringLiteral("2"), QStringLiteral("0")});
        GrblStandIn s;
        branche(s);
        motion(c.mouvement);
        EXPECT_EQ(commandes(s), (QStringList{QString::fromLatin1(c.jog), QStringLiteral("M5")}));
        const QString cale = QString::fromLatin1(s.lignes().value(0));
        EXPECT_TRUE(cale.startsWith(QStringLiteral("G10 L20 P1 X3.5 Y2 "))) << cale.toStdString();
        const std::array<double, 4> j = jaugeMm();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(j[std::size_t(i)], c.fin[std::size_t(i)], 1e-9) << i;
        memePosition(s);
        EXPECT_FALSE(s.broche());
        EXPECT_TRUE(envois.empty()) << "steps sent to the port";
        vx::g().Flag_Stop = 0;
    }
}

// "Ret Origine" and a move to a position are absolute moves to the planned
// whole steps; the travel check still refuses a target off the machine
// before anything is sent.
TEST_F(GrblCommandes, PositioningMovesAreAbsoluteMoves) {
    vx::config().X1.mm = vx::config().X2.mm = 0.01;
    vx::config().Y1.mm = vx::config().Y2.mm = 0.00625;
    setGauge({QStringLiteral("12"), QStringLiteral("8"), QStringLiteral("3"), QStringLiteral("4")});
    GrblStandIn s;
    branche(s);
    motion([] { vx::drive::Aller_Position(20.004, 20, 5, 5.01); });
    EXPECT_EQ(commandes(s), (QStringList{QStringLiteral("G90 G1 X20 Y5 Z20 A5.0125 F300"), QStringLiteral("M5")}));
    memePosition(s);
    vx::g().Flag_Stop = 0;
    ASSERT_TRUE(vx::drive::Command2_Click_Jauge());
    EXPECT_EQ(commandes(s).mid(2), (QStringList{QStringLiteral("G90 G1 X0 Y0 Z0 A0 F300"), QStringLiteral("M5")}));
    EXPECT_EQ(jaugeMm(), (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(s.broche());
}

// The heat buttons' request goes as the spindle before the moves, at the
// heat percentage of S max; the motion's end turns it off, also when the
// motion ends on an error.
TEST_F(GrblCommandes, TheHeatIsTheSpindleAndEveryWayOutTurnsItOff) {
    GrblStandIn s;
    branche(s);
    vx::drive::reglage().Indice = 40;
    vx::drive::reglage().PB_Chauffe = 1;
    motion([] { vx::drive::Deplacement_Axe(3, 5, 0, 0); });
    EXPECT_EQ(commandes(s), (QStringList{QStringLiteral("M3 S400"), QStringLiteral("$J=G91 G21 X0 Y5 Z0 A0 F300"),
                                         QStringLiteral("M5")}));
    EXPECT_FALSE(s.broche());
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);

    // An error in the middle of a motion with the heat on.
    vx::g().Flag_Stop = 0;
    bool chaud = false;
    motion([&] {
        vx::drive::Chauffe_OnOff(1);
        chaud = s.broche();
        throw vx::VxError(vx::err::InvalidCall, QStringLiteral("panne"));
    });
    EXPECT_TRUE(chaud);
    EXPECT_FALSE(s.broche());
    EXPECT_EQ(commandes(s).last(), QStringLiteral("M5"));

    // STOP in the middle of a long jog: feed hold, then the soft reset.
    vx::g().Flag_Stop = 0;
    vx::drive::reglage().PB_Chauffe = 1;
    std::thread stop([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        vx::g().Flag_Stop = 1;
    });
    GrblStandIn lent({.jogMmParS = 20});
    branche(lent);
    motion([] { vx::drive::Deplacement_Axe(1, 100, 0, 0); });
    stop.join();
    EXPECT_TRUE(lent.tempsReel().contains(QByteArray("!")));
    EXPECT_EQ(lent.resets(), 1);
    EXPECT_FALSE(lent.broche());
    const double x = vx::jauge().position(0).value_or(-1);
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 100);
}

// The configuration form's heat test on the controller: the spindle at the
// slider's value, again when the slider moves, off when the test is stopped.
TEST_F(GrblCommandes, TheHeatTestHoldsTheSpindleAtTheSlidersValue) {
    GrblStandIn s;
    branche(s);
    auto& in = vx::drive::inputs();
    in.configVisible = true;
    in.heatTestRunning = true;
    vx::drive::reglage().Indice = 40;
    bool chaud = false;
    std::thread test([&] {
        for (int i = 0; i < 400 && !s.lignes().contains("M3 S400"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        vx::drive::reglage().Indice = 60;
        for (int i = 0; i < 400 && !s.lignes().contains("M3 S600"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        chaud = s.broche();
        in.heatTestRunning = false;
    });
    motion([] { vx::drive::Test_Chauffe(); });
    test.join();
    in.configVisible = false;
    EXPECT_TRUE(chaud);
    EXPECT_EQ(commandes(s), (QStringList{QStringLiteral("M3 S400"), QStringLiteral("M3 S600"), QStringLiteral("M5")}));
    EXPECT_FALSE(s.broche());
}

// A jog key held: its jog is cancelled (0x85) when the key is let go, even
// when the release comes before the jog is under way; a button's jog is not
// cut by a release that was not its own.
TEST_F(GrblCommandes, AHeldKeysJogEndsOnItsRelease) {
    GrblStandIn s({.jogMmParS = 50});
    branche(s);
    gr::toucheEnfoncee();
    std::thread relache([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        gr::annuleJog();
    });
    motion([] { vx::drive::Deplacement_Axe(1, 100, 0, 0); });
    relache.join();
    EXPECT_TRUE(s.tempsReel().contains(char(0x85)));
    EXPECT_EQ(s.jogsAnnules(), 1);
    const double x = vx::jauge().position(0).value_or(-1);
    EXPECT_GT(x, 5);
    EXPECT_LT(x, 60);
    memePosition(s);
    EXPECT_FALSE(s.broche());

    // Let go at once.
    vx::g().Flag_Stop = 0;
    gr::toucheEnfoncee();
    gr::annuleJog();
    motion([] { vx::drive::Deplacement_Axe(3, 100, 0, 0); });
    EXPECT_EQ(s.jogsAnnules(), 2);
    EXPECT_LT(vx::jauge().position(2).value_or(-1), 20);
    memePosition(s);

    // A button's jog after a stale release runs whole.
    vx::g().Flag_Stop = 0;
    gr::annuleJog();
    GrblStandIn vite;
    branche(vite);
    motion([] { vx::drive::Deplacement_Axe(5, 0, 30, 0); });
    EXPECT_EQ(vite.jogsAnnules(), 0);
    EXPECT_NEAR(vx::jauge().position(1).value_or(-1), 30, 1e-9);
}

// A controller in alarm refuses the move and says so; a port that
// disappears stops the motion naming the port; a port never there is said.
TEST_F(GrblCommandes, RefusalsAndLostPortsStopTheMotionAndSayWhy) {
    {
        GrblStandIn s({.alarmeAuDepart = true});
        branche(s);
        motion([] { vx::drive::Deplacement_Axe(1, 10, 0, 0); });
        EXPECT_TRUE(commandes(s).isEmpty());
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_TRUE(dialogs.messages().last().contains(QStringLiteral("$X")));
        EXPECT_NEAR(vx::jauge().position(0).value_or(-1), 0, 1e-12);
    }
    {
        vx::g().Flag_Stop = 0;
        GrblStandIn s({.perteALigne = 2, .jogMmParS = 20});
        branche(s);
        motion([] {
            vx::drive::Deplacement_Axe(1, 100, 0, 0);
            vx::drive::Deplacement_Axe(3, 100, 0, 0);  // not tried after the loss
        });
        EXPECT_EQ(s.lignes().size(), 2) << QString::fromLatin1(s.lignes().join('|')).toStdString();
        EXPECT_TRUE(dialogs.messages().last().contains(s.port())) << dialogs.messages().last().toStdString();
    }
    {
        vx::g().Flag_Stop = 0;
        vx::config().Grbl_Port = QStringLiteral("/dev/vorlix-no-such-tty");
        motion([] { vx::drive::Deplacement_Axe(1, 10, 0, 0); });
        EXPECT_TRUE(dialogs.messages().last().contains(QStringLiteral("/dev/vorlix-no-such-tty")));
    }
}

// A grbl user's computer has no parallel port: the moves on the controller
// say nothing about it (the same moves with a port board do).
TEST_F(GrblCommandes, AMissingParallelPortIsNoFailureWithTheController) {
    if (QFileInfo::exists(QStringLiteral("/dev/parport0"))) GTEST_SKIP() << "this system has a parallel port";
    vx::io::ParallelPort port;
    vx::io::setPort(&port);
    struct Retour {
        vx::io::RecordingMachine& m;
        ~Retour() { vx::io::setPort(&m); }
    } retour{m};
    GrblStandIn s;
    branche(s);
    auto mouvements = [] {
        vx::drive::Moteurs_On();
        vx::drive::Deplacement_Axe(1, 10, 0, 0);
        vx::drive::Moteurs_Off();
        vx::drive::Chauffe_OnOff(0);
    };
    motion(mouvements);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
    EXPECT_NEAR(vx::jauge().position(0).value_or(-1), 10, 1e-9);
    vx::g().Flag_Stop = 0;
    vx::config().Carte = QStringLiteral("KORVEN");
    vx::drive::forgetFailures();
    motion(mouvements);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.messages().last().contains(QStringLiteral("/dev/parport0"))) << dialogs.messages().last().toStdString();
}

// The block form's cut with the grbl board: a simulation writes nothing to
// the controller; the real cut streams the cut's lines to it.
TEST_F(GrblCommandes, ASimulationSendsNothingToTheController) {
    QTemporaryDir d;
    const QString run = d.filePath(QStringLiteral("DECOUPE.DPC"));
    auto fichier = [&run] {
        QFile f(run);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    vx::drive::MemoryCutEnvironment env;
    GrblStandIn s;
    branche(s);
    const auto avant = gr::generateurGcode();
    gr::generateurGcode() = [](const QString&, vx::drive::CutEnvironment&) -> std::optional<QStringList> {
        return QStringList{QStringLiteral("G1 X1 Y1 Z1 A1 F100")};
    };
    struct Retour {
        gr::GenerateurGcode avant;
        ~Retour() {
            gr::generateurGcode() = avant;
            vx::g().Mode_Decoupe = 0;
        }
    } retour{avant};
    fichier();
    vx::g().Mode_Decoupe = 1;
    motion([&] { vx::executeurDecoupe()(run, env); });
    EXPECT_TRUE(s.lignes().isEmpty()) << s.lignes().join('|').constData();
    fichier();
    vx::g().Mode_Decoupe = 0;
    vx::g().Flag_Stop = 0;
    motion([&] { vx::executeurDecoupe()(run, env); });
    EXPECT_TRUE(s.lignes().contains("G1 X1 Y1 Z1 A1 F100")) << s.lignes().join('|').constData();
    EXPECT_FALSE(s.broche());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
