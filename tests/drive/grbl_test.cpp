// The grbl link against a stand-in controller on a pseudo-terminal: a whole
// program streamed within the receive buffer, STOP as a feed hold then a
// soft reset, errors and alarms that stop the run with their meaning, a port
// that disappears, and the spindle (the heat) off on every way out.
#include "grblstandin.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "drive/cutenvironment.h"
#include "drive/driveevents.h"
#include "drive/grblcut.h"
#include "platform/lastgasp.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

namespace gr = vx::drive::grbl;
using vxt::GrblStandIn;

// A program of `n` moves over the four axes, of varied lengths (and so
// varied line lengths), ending at (n/10, n/20, n/10 + 5, n/20 + 5) in XYZA.
QStringList programme(int n, const QString& axes = QStringLiteral("XYZA")) {
    QStringList p{QStringLiteral("G21 G90"), QStringLiteral("M3 S500")};
    for (int i = 1; i <= n; ++i) {
        const double x = i / 10.0, y = i / 20.0;
        const double ondule = (i % 7) * 0.123456;
        const bool fin = i == n;
        const double dx = fin ? 0 : ondule, dy = fin ? 0 : -ondule;
        p << QStringLiteral("G1 %1%2 %3%4 %5%6 %7%8 F%9")
                 .arg(axes.at(0)).arg(gr::nombreGcode(x + dx))
                 .arg(axes.at(1)).arg(gr::nombreGcode(y + dy))
                 .arg(axes.at(2)).arg(gr::nombreGcode(x + 5 + dx))
                 .arg(axes.at(3)).arg(gr::nombreGcode(y + 5 + dy))
                 .arg(i % 3 == 0 ? 600.5 : 1200);
    }
    p << QStringLiteral("M5") << QStringLiteral("M2");
    return p;
}

class GrblTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::g().Flag_Stop = 0;
        for (vx::Axe* a : {&vx::config().X1, &vx::config().X2, &vx::config().Y1, &vx::config().Y2}) a->mm = 0.00625;
        vx::jauge().reinitialise();
        vx::drive::setEvents(&events);
    }
    void TearDown() override {
        vx::drive::setEvents(nullptr);
        vx::g().Flag_Stop = 0;
    }
    gr::Options options(const GrblStandIn& s) {
        gr::Options o;
        o.port = s.port();
        o.attenteBanniereMs = 300;
        return o;
    }
    // Every line the program sent reached the controller once, in order,
    // ended by one '\n' (no '\r' left in a line).
    static void attendLignes(const GrblStandIn& s, const QStringList& p, int n, const QString& axes) {
        const QList<QByteArray> recues = s.lignes();
        ASSERT_GE(recues.size(), n + 1);
        // The work frame first: the gauge's position (0 everywhere here).
        const QString cale = QStringLiteral("G10 L20 P1 %1 0 %2 0 %3 0 %4 0").arg(axes.at(0), axes.at(1), axes.at(2), axes.at(3)).remove(u' ');
        QByteArray premiere = recues[0];
        EXPECT_EQ(QString::fromLatin1(premiere.replace(' ', "")), cale) << recues[0].constData();
        for (int i = 0; i < n; ++i) EXPECT_EQ(recues[i + 1], p[i].toLatin1()) << i;
        for (const QByteArray& l : recues) EXPECT_FALSE(l.contains('\r'));
    }
    vx::drive::RecordingDriveEvents events;
};

TEST_F(GrblTest, AWholeProgramStreamsWithinTheReceiveBufferAndEndsWhereTheFileEnds) {
    for (const QString& axes : {QStringLiteral("XYZA"), QStringLiteral("XYUV")}) {
        SCOPED_TRACE(axes.toStdString());
        vx::jauge().reinitialise();
        GrblStandIn s;
        const QStringList p = programme(300, axes);
        gr::Options o = options(s);
        o.axes = axes;
        const gr::Resultat r = gr::envoie(p, o);
        ASSERT_TRUE(r.erreur.isEmpty()) << r.erreur.toStdString();
        EXPECT_TRUE(r.connecte);
        EXPECT_EQ(r.banniere, QStringLiteral("Grbl 1.1h ['$' for help]"));
        EXPECT_FALSE(r.arrete);
        EXPECT_EQ(r.lignes, p.size());
        // Never more than 127 bytes waiting, and the buffer was used (lines
        // were not sent one at a time).
        EXPECT_LE(r.maxEnAttente, gr::kTampon);
        EXPECT_GT(r.maxEnAttente, 60);
        EXPECT_LE(s.maxRx(), gr::kTampon);
        EXPECT_EQ(s.debordements(), 0);
        attendLignes(s, p, int(p.size()), axes);
        EXPECT_EQ(s.lignes().back(), QByteArray("M5"));
        // Status reports were asked along the way.
        EXPECT_GT(s.tempsReel().count('?'), 1);
        EXPECT_FALSE(s.tempsReel().contains('!'));
        // The end: the file's last point, on the gauge too (X1 X2 Y1 Y2).
        ASSERT_TRUE(r.position.has_value());
        const std::array<double, 4> fin{30, 35, 15, 20};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR((*r.position)[std::size_t(i)], fin[std::size_t(i)], 1e-3) << i;
            EXPECT_NEAR(vx::jauge().position(i).value_or(-1), fin[std::size_t(i)], 0.00625 / 2 + 1e-9) << i;
        }
        EXPECT_FALSE(s.broche());
        const auto progres = events.progressValues();
        ASSERT_FALSE(progres.empty());
        EXPECT_EQ(progres.back(), p.size());
        EXPECT_EQ(events.progressMaximum(), p.size());
        events.clear();
    }
}

TEST_F(GrblTest, StopIsAFeedHoldThenASoftResetOnHold) {
    GrblStandIn s;
    const QStringList p = programme(400);
    gr::Options o = options(s);
    o.arretApresLigne = 60;
    const gr::Resultat r = gr::envoie(p, o);
    EXPECT_TRUE(r.arrete);
    EXPECT_GE(r.lignes, 60);
    EXPECT_LT(r.lignes, p.size());
    // '!' first, the reset after it, and only once the controller held.
    const QByteArray rt = s.tempsReel();
    const qsizetype hold = rt.indexOf('!');
    const qsizetype reset = rt.indexOf(char(0x18));
    ASSERT_GE(hold, 0);
    ASSERT_GT(reset, hold);
    ASSERT_EQ(s.etatsAuReset().size(), 1);
    EXPECT_EQ(s.etatsAuReset().front(), QByteArray("Hold:0"));
    EXPECT_FALSE(s.broche());
    // No line after the stop.
    EXPECT_LE(s.lignes().size(), r.lignes + 1 + 15 + 10);
    // The gauge is the controller's last position.
    ASSERT_TRUE(r.position.has_value());
    const auto m = s.mpos();
    const auto w = s.wco();
    EXPECT_NEAR((*r.position)[0], m[0] - w[0], 1e-3);
    EXPECT_NEAR((*r.position)[1], m[2] - w[2], 1e-3);
    EXPECT_EQ(vx::g().Flag_Stop, 1);
}

TEST_F(GrblTest, AnErrorOrAnAlarmStopsTheRunWithItsMeaning) {
    struct Cas {
        const char* nom;
        GrblStandIn::Reglages r;
        const char* attendu;
        const char* sens;
    };
    GrblStandIn::Reglages erreur;
    erreur.erreurALigne = 31;
    erreur.codeErreur = 22;
    GrblStandIn::Reglages alarme;
    alarme.alarmeALigne = 41;
    alarme.codeAlarme = 1;
    const Cas cas[] = {
        {"error", erreur, "error:22 à la ligne 30", "Vitesse d'avance F non définie."},
        {"alarm", alarme, "ALARM:1", "Fin de course matériel atteinte"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        vx::g().Flag_Stop = 0;
        GrblStandIn s(c.r);
        const gr::Resultat r = gr::envoie(programme(300), options(s));
        EXPECT_TRUE(r.arrete);
        EXPECT_TRUE(r.erreur.contains(QString::fromUtf8(c.attendu))) << r.erreur.toStdString();
        EXPECT_TRUE(r.erreur.contains(QString::fromUtf8(c.sens))) << r.erreur.toStdString();
        EXPECT_LT(r.lignes, 300);
        EXPECT_GE(s.tempsReel().indexOf(char(0x18)), 0);
        EXPECT_FALSE(s.broche());
    }
}

TEST_F(GrblTest, APortThatDisappearsStopsTheRunAndNamesThePort) {
    GrblStandIn::Reglages reg;
    reg.perteALigne = 40;
    GrblStandIn s(reg);
    const gr::Resultat r = gr::envoie(programme(300), options(s));
    EXPECT_TRUE(s.perdu());
    EXPECT_TRUE(r.arrete);
    EXPECT_TRUE(r.erreur.contains(s.port())) << r.erreur.toStdString();
    EXPECT_LT(r.lignes, 300);
}

TEST_F(GrblTest, ConnectionBannerAfterASoftResetAndAnAlarmStateRefused) {
    {
        GrblStandIn::Reglages reg;
        reg.banniereALOuverture = false;
        GrblStandIn s(reg);
        const gr::Resultat t = gr::teste(s.port(), 115200);
        // No banner within 2 s: a soft reset brings it.
        EXPECT_TRUE(t.connecte) << t.erreur.toStdString();
        EXPECT_TRUE(t.banniere.startsWith(QStringLiteral("Grbl 1.1")));
        EXPECT_EQ(t.etat, QStringLiteral("Idle"));
        EXPECT_EQ(s.resets(), 1);
    }
    {
        GrblStandIn::Reglages reg;
        reg.alarmeAuDepart = true;
        GrblStandIn s(reg);
        const gr::Resultat t = gr::teste(s.port(), 115200);
        EXPECT_TRUE(t.connecte);
        EXPECT_EQ(t.etat, QStringLiteral("Alarm"));
        EXPECT_TRUE(t.erreur.contains(QStringLiteral("$X"))) << t.erreur.toStdString();
        // A run is refused: nothing sent, nothing unlocked.
        const gr::Resultat r = gr::envoie(programme(10), options(s));
        EXPECT_TRUE(r.arrete);
        EXPECT_TRUE(s.lignes().isEmpty());
    }
    // A port that does not exist: the system's reason.
    const gr::Resultat absent = gr::teste(QStringLiteral("/dev/vorlix-no-such-tty"), 115200);
    EXPECT_FALSE(absent.connecte);
    EXPECT_TRUE(absent.erreur.contains(QStringLiteral("/dev/vorlix-no-such-tty"))) << absent.erreur.toStdString();
}

// The program's safe state from another thread (a quit, a signal) reaches an
// open port at once: feed hold and soft reset; the run then ends.
TEST_F(GrblTest, TheSafeStateReachesAnOpenPort) {
    GrblStandIn s;
    gr::Resultat r;
    std::thread run([&] { r = gr::envoie(programme(2000), options(s)); });
    for (int i = 0; i < 500 && s.lignes().size() < 50; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(vx::safety::haltSerial());
    run.join();
    EXPECT_TRUE(r.arrete);
    EXPECT_TRUE(s.tempsReel().contains(QByteArray("!") + char(0x18)));
    EXPECT_FALSE(s.broche());
    EXPECT_FALSE(vx::safety::haltSerial());  // the port closed, nothing registered
}

// The cut through the hook: without the G-code export nothing is sent and
// the run file is deleted.
TEST_F(GrblTest, ACutWithoutTheExportSendsNothing) {
    QTemporaryDir d;
    const QString run = d.filePath(QStringLiteral("x.dpc"));
    QFile f(run);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    GrblStandIn s;
    vx::drive::MemoryCutEnvironment env;
    gr::generateurGcode() = nullptr;
    const gr::Resultat r = gr::Execute_Decoupe_Grbl(run, env, options(s));
    EXPECT_TRUE(r.arrete);
    EXPECT_FALSE(r.erreur.isEmpty());
    EXPECT_FALSE(QFile::exists(run));
    EXPECT_TRUE(s.lignes().isEmpty());
    // With the hook filled, its lines go.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    vx::g().Flag_Stop = 0;
    gr::generateurGcode() = [](const QString&, vx::drive::CutEnvironment&) -> std::optional<QStringList> { return programme(20); };
    const gr::Resultat r2 = gr::Execute_Decoupe_Grbl(run, env, options(s));
    gr::generateurGcode() = nullptr;
    EXPECT_FALSE(r2.arrete) << r2.erreur.toStdString();
    EXPECT_EQ(r2.lignes, programme(20).size());
    EXPECT_FALSE(QFile::exists(run));
}

TEST(GrblLines, ShortCommandsAndStatusReports) {
    EXPECT_EQ(gr::ligneJog({1, 2, -0.5, 0}, 600, QStringLiteral("XYZA")), QByteArray("$J=G91 G21 X1 Y-0.5 Z2 A0 F600"));
    EXPECT_EQ(gr::ligneDeplacement({10.00004, 20.5, 3.25, 4}, 300, QStringLiteral("XYUV")),
              QByteArray("G90 G1 X10 Y3.25 U20.5 V4 F300"));
    EXPECT_EQ(gr::ligneChauffe(true, 450), QByteArray("M3 S450"));
    EXPECT_EQ(gr::ligneChauffe(false, 450), QByteArray("M5"));
    const auto s = gr::litStatut("<Hold:0|MPos:1.000,2.500,-3.000,4.125|FS:0,0|WCO:0.000,0.500,0.000,0.000>");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->etat, QStringLiteral("Hold:0"));
    ASSERT_TRUE(s->mpos && s->wco);
    EXPECT_DOUBLE_EQ((*s->mpos)[3], 4.125);
    EXPECT_DOUBLE_EQ((*s->wco)[1], 0.5);
    EXPECT_FALSE(gr::litStatut("ok").has_value());
    EXPECT_FALSE(gr::litStatut("<Idle|MPos:1,x,2,3>")->mpos.has_value());
    EXPECT_EQ(gr::nombreGcode(-0.00001), QStringLiteral("0"));
    EXPECT_EQ(gr::nombreGcode(12.345678), QStringLiteral("12.3457"));
    EXPECT_TRUE(gr::sensErreur(99).contains(QStringLiteral("inconnu")));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
