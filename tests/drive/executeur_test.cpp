// The cut executor on the recording fake: an assisted and a free cut from the
// start position to the return, the progress scale, STOP at a line, in the
// pre-heat and in a preparation move, errors (a bad line, a failing output,
// an unreadable box), a simulation that writes nothing, a script's circle,
// and the hand-over from the builder. Every way out leaves the heat and the
// motors off and the run file deleted.
#include "core/formmodel.h"
#include "drive/cutenvironment.h"
#include "drive/driveevents.h"
#include "drive/executeur.h"
#include "drive/panneau.h"
#include "drive/heat.h"
#include "drive/stepfile.h"
#include "jogfixture.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace vxt;
namespace d = vx::drive;

// X1 forward: direction bit 1, step bit 4 (pins 2 and 3).
const QStringList kLignes = {"5-1;4*0:X1A !1", "3-1;4*0:X1A !2", "2-1;4*0:X1A !3"};

class ExecuteurTest : public JogTest {
protected:
    void SetUp() override {
        JogTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto& c = vx::config();
        c.Machine_Longueur = 1000;
        c.Machine_Hauteur = 500;
        c.Machine_Largeur = 800;
        vx::g().Bloc_Ouvert = true;
        env.etat = QStringLiteral("assist");
        env.boites = {};
        env.boites.trailingEdgeRoot.setText(QStringLiteral("0"));
        env.boites.trailingEdgeTip.setText(QStringLiteral("0"));
        env.boites.bottomRoot.setText(QStringLiteral("5"));
        env.boites.bottomTip.setText(QStringLiteral("5"));
        env.boites.preheat.setText(QStringLiteral("2"));
        env.lignesEmplanture = 3;
        chemin = d::cheminFichierRun(dir.path());
    }
    void TearDown() override {
        vx::g().Bloc_Ouvert = false;
        vx::g().Mode_Decoupe = 0;
        JogTest::TearDown();
    }
    void ecrisRun(const QStringList& lignes) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lignes) f.write((l + QStringLiteral("\r\n")).toUtf8());
    }
    bool runPresent() const { return QFile::exists(chemin); }
    // The executor alone (no motion around it, so no safe state after it).
    void execute() {
        vx::g().Flag_Stop = 0;
        d::Execute_Decoupe(chemin, env);
    }
    // Heat and motors off on the port, without the heat request.
    void expectOff() const {
        EXPECT_EQ(m.reg(2) & (1 << 3), 1 << 3) << "motors on";
        EXPECT_EQ(m.reg(2) & (1 << 2), 0) << "heat on";
    }
    int stepsOf(const QString& axe) const {
        int n = 0;
        for (const QString& l : counted)
            if (l.contains(axe)) ++n;
        return n;
    }

    QTemporaryDir dir;
    QString chemin;
    d::MemoryCutEnvironment env;
};

TEST_F(ExecuteurTest, AnAssistedCutGoesToTheBottomLinesRunsAndComesBack) {
    ecrisRun(kLignes);
    setGauge({"0", "0", "10", "12"});
    execute();

    // Down to the bottom lines, then the lines; after them X1 is taken back
    // level with X2 and the heights return to 10 and 12.
    ASSERT_GE(envois.size(), 3u);
    EXPECT_EQ(envois[0].labels, QStringLiteral("Y1DY2D"));
    EXPECT_EQ(stepsOf(QStringLiteral("X1A")), 10);
    EXPECT_EQ(stepsOf(QStringLiteral("X1R")), 10);
    EXPECT_EQ(gauge(), (QStringList{"0,0000", "0", "10,0000", "12,0000"}));

    // The bar's maximum is the sum of all counts; every line's count shows.
    EXPECT_EQ(rapports.kept.progressMaximum(), 10);
    EXPECT_EQ(rapports.kept.progressValues(), (std::vector<std::int64_t>{5, 8, 10}));
    EXPECT_TRUE(rapports.kept.statuses().contains(QStringLiteral(">> Positionnement Hauteur")));
    EXPECT_TRUE(rapports.kept.statuses().contains(QStringLiteral("Pt. en cours : 2 / 3")));
    EXPECT_EQ(rapports.kept.lastStatus(), QStringLiteral(">> Retour Hauteur"));
    // The block form's Tag cleared and its heat button off at the end.
    EXPECT_EQ(rapports.kept.reports(QStringLiteral("tag ")), QStringList{QStringLiteral("tag ")});
    EXPECT_EQ(rapports.kept.reports(QStringLiteral("block heat button")), QStringList{QStringLiteral("block heat button 0")});
    EXPECT_EQ(d::decoupePubliee().ligne(), kLignes[2]);
    EXPECT_TRUE(rapports.kept.phases().isEmpty());  // a real cut's bar shows its percentage alone

    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_FALSE(runPresent());
    expectOff();
}

TEST_F(ExecuteurTest, AFreeCutStartsHereAndGivesTheGaugeBackItsFrame) {
    ecrisRun(kLignes);
    env.etat = QStringLiteral("free");
    // Far enough from X = 0 for the 5 mm back-off to stay on the machine.
    setGauge({"13", "14", "5", "6"});
    QStringList avantRattrapage;
    onStep = [&](int n) {
        if (n == 1) avantRattrapage = gauge();
    };
    execute();
    // The present place became the origin: no positioning, the first step
    // counted from 0.
    EXPECT_EQ(avantRattrapage, (QStringList{"0,0100", "0", "0", "0"}));
    // No advance to the trailing edge before; the back-off of 5 mm after.
    EXPECT_EQ(envois.front().labels, QStringLiteral("X1RX2R"));
    EXPECT_EQ(envois.front().count, 500);
    // The gauge is back in its frame and shows where the wire is: its start
    // plus every step output, the back-off and the line-up included.
    const char* const axes[4] = {"X1", "X2", "Y1", "Y2"};
    const char* const avant[4] = {"X1A", "X2A", "Y1M", "Y2M"};
    const double depart[4] = {13, 14, 5, 6};
    QStringList attendu;
    for (int i = 0; i < 4; ++i) {
        int n = 0;
        for (const QString& l : counted)
            if (l.contains(QLatin1String(axes[i]))) n += l.contains(QLatin1String(avant[i])) ? 1 : -1;
        attendu << vx::num::fixed(depart[i] + n * vx::mmParPas(i), 4);
    }
    EXPECT_EQ(gauge(), attendu);
    EXPECT_NE(gauge().first(), QStringLiteral("13,0000"));   // the wire did move back
    EXPECT_EQ(rapports.kept.lastStatus(), QStringLiteral(">> Rattrapage Flèche"));
    EXPECT_EQ(rapports.kept.reports(QStringLiteral("tag ")), QStringList{QStringLiteral("tag ")});
    EXPECT_FALSE(runPresent());
    expectOff();
}

TEST_F(ExecuteurTest, StopAtALineEndsTheRunWithoutReturn) {
    ecrisRun(kLignes);
    setGauge({"0", "0", "5", "5"});
    onStep = [](int n) {
        if (n == 7) vx::g().Flag_Stop = 1;  // in the second line
    };
    motion([this] { execute(); });
    EXPECT_EQ(counted.size(), 7u);
    EXPECT_EQ(rapports.kept.progressValues(), (std::vector<std::int64_t>{5, 8}));
    // No back-off and no return move after the stop.
    for (const Envoi& e : envois) EXPECT_NE(e.labels, QStringLiteral("X1RX2R"));
    EXPECT_EQ(env.tag(), QStringLiteral("assist"));
    EXPECT_FALSE(runPresent());
    expectSafe();

    // A simulation stopped at a line takes its words off the bar too.
    ecrisRun(kLignes);
    setGauge({"0", "0", "5", "5"});
    vx::g().Mode_Decoupe = 1;
    vx::g().Flag_Stop = 0;
    rapports.kept.clear();
    counted.clear();
    motion([this] { execute(); });
    vx::g().Mode_Decoupe = 0;
    ASSERT_FALSE(rapports.kept.phases().isEmpty());
    EXPECT_EQ(rapports.kept.phases().last(), QString());
    EXPECT_FALSE(runPresent());
}

TEST_F(ExecuteurTest, StopInThePreHeatOrAPreparationMoveMovesNothingAfter) {
    // STOP half a second into a two-second pre-heat: nothing moves afterwards.
    ecrisRun(kLignes);
    env.chauffe = 1;
    env.hscroll9 = 77;
    vx::drive::reglage().PB_Chauffe = 1;
    clock.at = clock.peekNs() + ms(500);
    clock.action = [] { vx::g().Flag_Stop = 1; };
    execute();
    EXPECT_TRUE(counted.empty());
    EXPECT_TRUE(envois.empty());
    // The heat slider is put back where it stood before the pre-heat.
    EXPECT_EQ(rapports.kept.reports(QStringLiteral("block heat slider")), QStringList{QStringLiteral("block heat slider 77")});
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_FALSE(runPresent());
    expectOff();
    EXPECT_FALSE(of(Reg::Control).empty());  // the pre-heat did heat

    // STOP in the move down to the bottom lines: no catch-up, no line.
    ecrisRun(kLignes);
    env.chauffe = 0;
    counted.clear();
    envois.clear();
    setGauge({"0", "0", "10", "10"});
    onStep = [](int n) {
        if (n == 2) vx::g().Flag_Stop = 1;
    };
    execute();
    EXPECT_EQ(counted.size(), 2u);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].labels, QStringLiteral("Y1DY2D"));
    EXPECT_TRUE(rapports.kept.progressValues().empty());
    EXPECT_FALSE(runPresent());
    expectOff();
}

TEST_F(ExecuteurTest, APathOffTheMachineOrAPanelTooWideIsRefusedBeforeAnythingMovesOrHeats) {
    struct Cas {
        const char* quoi;
        const char* etat;
        QStringList gauge;
        vx::drive::PlacementBox vx::drive::BlockPlacement::*boite;   // a block-form box set for the case
        const char* valeur;
        const char* dit;     // a part of the message
    };
    const Cas cas[] = {
        // The 5 mm back-off after a free cut from X = 3 would go to -2.
        {"free cut near X = 0", "free", {"3", "4", "5", "6"}, &vx::drive::BlockPlacement::panelWidth, "", "X1"},
        // The positioning move up to a bottom line above the 500 mm height.
        {"bottom line above the machine", "assist", {"0", "0", "10", "10"}, &vx::drive::BlockPlacement::bottomRoot, "600", "Y1"},
        {"panel wider than the machine", "assist", {"0", "0", "10", "10"}, &vx::drive::BlockPlacement::panelWidth, "900", "900"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        SetUp();
        m.writes.clear();
        dialogs.shown.clear();
        envois.clear();
        vx::drive::reglage().PB_Chauffe = 1;   // the heat asked for
        env.etat = QString::fromLatin1(k.etat);
        env.chauffe = 1;
        (env.boites.*k.boite).setText(QString::fromLatin1(k.valeur));
        ecrisRun(kLignes);
        setGauge(k.gauge);
        motion([this] { execute(); });
        EXPECT_TRUE(counted.empty());
        EXPECT_TRUE(envois.empty());
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromLatin1(k.dit))) << dialogs.shown[0].text.toStdString();
        // Nothing but the safe state reached the port.
        for (const auto& w : m.writes) {
            if (w.reg == Reg::Control) {
                EXPECT_EQ(w.value & (1 << 2), 0) << "heat on";
            }
        }
        EXPECT_EQ(gauge(), k.gauge);
        EXPECT_FALSE(runPresent());
        expectSafe();
    }
}

TEST_F(ExecuteurTest, ASoftwareLimitEndsTheRunSafely) {
    // X1 back from 0: the lower limit stops the run below -0,5 mm (the
    // machine's travel left unset, so that the check before the run lets
    // it start).
    vx::config().Machine_Longueur = 0;
    vx::jauge().setButee_Zero(true);
    ecrisRun({"100-0;4*0:X1R !1", "5-1;4*0:X1A !2"});
    setGauge({"0", "0", "5", "5"});
    motion([this] { execute(); });
    EXPECT_EQ(counted.size(), 51u);
    EXPECT_EQ(vx::jauge().texte(0), QStringLiteral("0"));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_EQ(env.tag(), QStringLiteral("assist"));
    EXPECT_FALSE(runPresent());
    expectSafe();
    vx::jauge().setButee_Zero(false);
}

TEST_F(ExecuteurTest, AnErrorStopsSafelyDeletesTheRunFileAndSaysSo) {
    struct Cas {
        const char* nom;
        QStringList lignes;
        std::function<void()> prepare;
        int pasAttendus;
        bool portOk;
    };
    const std::vector<Cas> cas = {
        // A broken line: found by the counting pass, before anything moves.
        {"bad line", {"5-1;4*0:X1A !1", "3-1;x*0:X1A !2"}, [] {}, 0, true},
        // A count that no move of the machine can hold.
        {"count", {"5-1;4*0:X1A !1", "999999-1;4*0:X1A !2"}, [] {}, 0, true},
        // A bottom line that is not a number.
        {"box", kLignes, [this] { env.boites.bottomRoot.setText(QStringLiteral("abc")); }, 0, true},
        // The port fails in the middle of the lines (and stays broken).
        {"output", kLignes, [this] { m.failAfter = int(m.writes.size()) + 12; }, -1, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        env.boites.bottomRoot.setText(QStringLiteral("5"));
        m.failAfter = -1;
        m.writes.clear();
        counted.clear();
        dialogs.shown.clear();
        vx::drive::forgetFailures();
        setGauge({"0", "0", "5", "5"});
        ecrisRun(c.lignes);
        c.prepare();
        motion([this] { execute(); });
        if (c.pasAttendus >= 0) EXPECT_EQ(int(counted.size()), c.pasAttendus);
        else EXPECT_LT(counted.size(), 10u);
        EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
        EXPECT_FALSE(runPresent());
        EXPECT_GE(messages(), 1);
        if (c.portOk) expectSafe();
        m.failAfter = -1;
    }
    // The message names the line.
    ecrisRun({"5-1;4*0:X1A !1", "3-1;x*0:X1A !2"});
    dialogs.shown.clear();
    execute();
    ASSERT_EQ(messages(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("Ligne 2")));
    expectOff();
}

// A run that fails once it has begun never says that nothing moved: it says
// which phase ran and where the wire is; a refusal before the first step
// still says that nothing moved or heated.
TEST_F(ExecuteurTest, AFailureUnderWaySaysWhatRanAndWhereTheWireIs) {
    setGauge({"0", "0", "5", "5"});
    ecrisRun(kLignes);
    vx::drive::forgetFailures();
    // The port fails in the middle of the lines.
    m.failAfter = int(m.writes.size()) + 40;
    motion([this] { execute(); });
    m.failAfter = -1;
    QStringList textes;
    for (const auto& d : dialogs.shown) textes << d.text;
    const QString tout = textes.join(u'|');
    EXPECT_TRUE(tout.contains(QStringLiteral("La découpe a commencé et s'est arrêtée pendant « "))) << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral("le fil est resté en X1 "))) << tout.toStdString();
    EXPECT_FALSE(tout.contains(QStringLiteral("Rien n'a bougé"))) << tout.toStdString();

    // Refused before anything moves: said so, and nothing moved.
    dialogs.shown.clear();
    counted.clear();
    vx::config().Machine_Hauteur = 3;
    setGauge({"0", "0", "1", "1"});
    ecrisRun(kLignes);
    motion([this] { execute(); });
    vx::config().Machine_Hauteur = 0;
    EXPECT_TRUE(counted.empty());
    ASSERT_EQ(messages(), 1);
    EXPECT_FALSE(dialogs.shown[0].text.contains(QStringLiteral("le fil est resté"))) << dialogs.shown[0].text.toStdString();
}

// A refused run is told in the chosen language from its first word, with
// the shipped language files.
TEST_F(ExecuteurTest, ARefusedRunSpeaksTheChosenLanguage) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Lang")));
    for (const char* f : {"FRANCAIS.LNG", "ANGLAIS.LNG", "ESPAGNOL.LNG"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_SOURCE_LANG_DIR "/") + QLatin1String(f),
                                dir.path() + QStringLiteral("/Lang/") + QLatin1String(f)));
    vx::folder::setProgram(dir.path());
    const char* const debut[3] = {"Découpe arrêtée : ", "Cut stopped: ", "Corte detenido: "};
    for (int lang = 0; lang < 3; ++lang) {
        SCOPED_TRACE(lang);
        vx::g().Langue = QString::number(lang);
        ecrisRun({"5-1;4*0:X1A !1", "3-1;x*0:X1A !2"});
        dialogs.shown.clear();
        execute();
        ASSERT_EQ(messages(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(QString::fromUtf8(debut[lang]))) << dialogs.shown[0].text.toStdString();
        EXPECT_FALSE(runPresent());
        expectOff();
    }
    vx::g().Langue = QStringLiteral("0");
    vx::folder::setProgram(QString());
}

TEST_F(ExecuteurTest, ASimulationWritesNothingToTheMachine) {
    ecrisRun(kLignes);
    vx::g().Mode_Decoupe = 1;
    env.chauffe = 1;  // the pre-heat is only waited for
    vx::drive::reglage().PB_Chauffe = 1;
    setGauge({"0", "0", "10", "12"});
    m.writes.clear();
    motion([this] { execute(); });
    EXPECT_TRUE(m.writes.empty());
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);
    EXPECT_EQ(stepsOf(QStringLiteral("X1A")), 10);
    EXPECT_EQ(gauge(), (QStringList{"0,0000", "0", "10,0000", "12,0000"}));
    EXPECT_FALSE(runPresent());
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    // The progress bar names each phase as a simulation's, and the words go
    // when the run ends.
    EXPECT_EQ(rapports.kept.phases(), (QStringList{QStringLiteral("Simulation : Préchauffe..."),
                                       QStringLiteral("Simulation : Positionnement Hauteur"),
                                       QStringLiteral("Simulation : Découpe"),
                                       QStringLiteral("Simulation : Retour Hauteur"), QString()}));

    // The next motion, a real one, ends with the safe state written again.
    m.writes.clear();
    vx::g().Mode_Decoupe = 0;
    motion([] {});
    EXPECT_FALSE(m.writes.empty());
    expectSafe();
}

TEST_F(ExecuteurTest, NothingHappensOnAnEmptyRunFileOrAnEarlierStop) {
    ecrisRun({});
    execute();
    EXPECT_TRUE(runPresent());
    EXPECT_TRUE(m.writes.empty());
    EXPECT_TRUE(rapports.kept.statuses().isEmpty());

    ecrisRun(kLignes);
    vx::g().Flag_Stop = 1;
    d::Execute_Decoupe(chemin, env);
    EXPECT_TRUE(runPresent());
    EXPECT_TRUE(m.writes.empty());
    EXPECT_TRUE(counted.empty());
}

TEST_F(ExecuteurTest, AScriptCircleRunsOnlyTheLinesAndTheBackOff) {
    vx::g().Bloc_Ouvert = false;
    ecrisRun(kLignes);
    setGauge({"2", "0", "0", "0"});
    execute();
    // Lines, then X1 taken back level with X2; no positioning, no progress.
    EXPECT_EQ(stepsOf(QStringLiteral("X1A")), 10);
    EXPECT_EQ(envois.back().labels, QStringLiteral("X1R"));
    EXPECT_EQ(rapports.kept.progressMaximum(), 0);
    EXPECT_TRUE(rapports.kept.progressValues().empty());
    EXPECT_EQ(env.tag(), QStringLiteral("assist"));
    EXPECT_FALSE(runPresent());
    // The motors stay on for the script; the motion that runs it ends safe.
    EXPECT_EQ(m.reg(2) & (1 << 3), 0);
    ecrisRun(kLignes);
    motion([this] { execute(); });
    expectSafe();
}

TEST_F(ExecuteurTest, AScriptCircleWithNoEnvironmentRunsOnlyItsLines) {
    // The block form open with its fields filled: a script's circle reads
    // none of them and makes no move of its own around the lines.
    ecrisRun(kLignes);
    setGauge({"2", "0", "0", "0"});
    vx::g().Flag_Stop = 0;
    d::Execute_Decoupe(chemin);
    EXPECT_EQ(stepsOf(QStringLiteral("X1A")), 10);
    EXPECT_EQ(counted.size(), 10u);   // no positioning, catch-up or return
    EXPECT_TRUE(rapports.kept.statuses().isEmpty());
    EXPECT_EQ(vx::drive::decoupePubliee().ligne(), kLignes.last());
    EXPECT_FALSE(runPresent());
    // The script goes on: the stop flag stays down and the motors on.
    EXPECT_EQ(vx::g().Flag_Stop.load(), 0);
    EXPECT_EQ(m.reg(2) & (1 << 3), 0);

    // A stop at a line, a bad line: the run file deleted, the flag raised,
    // heat and motors off.
    struct Cas {
        const char* nom;
        QStringList lignes;
        int stopA;
        std::size_t pas;
    };
    for (const Cas& c : {Cas{"stop", kLignes, 7, 7u}, Cas{"bad line", {"5-1;4*0:X1A !1", "3-1;x*0:X1A !2"}, -1, 0u}}) {
        SCOPED_TRACE(c.nom);
        counted.clear();
        dialogs.shown.clear();
        ecrisRun(c.lignes);
        onStep = [&c](int n) {
            if (n == c.stopA) d::Stop_Mouvement();
        };
        vx::g().Flag_Stop = 0;
        d::Execute_Decoupe(chemin);
        EXPECT_EQ(counted.size(), c.pas);
        EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
        EXPECT_FALSE(runPresent());
        expectOff();
    }
}

TEST_F(ExecuteurTest, OnlyTheRunFileTheBuilderJustWroteIsRun) {
    // A run file left by an earlier estimate, and a build that stops (an
    // outline without points): nothing runs.
    ecrisRun(kLignes);
    d::CutJob job;
    job.dossier = dir.path();
    job.config = vx::config();
    job.pins = vx::drive::pins();
    motion([&] { d::Decoupe(job, env); });
    EXPECT_TRUE(counted.empty());
    EXPECT_TRUE(rapports.kept.statuses().isEmpty());
    EXPECT_EQ(messages(), 1);
}

// What the drive tells the windows, with a recording in their place: every
// way out of a cut reports the safe state (heat and STOP buttons) after the
// last motor report, then the end of the motion; an error is told once.
class CutReportsTest : public ExecuteurTest {
protected:
    void SetUp() override {
        ExecuteurTest::SetUp();
        d::setEvents(&rec);
    }
    void TearDown() override {
        vx::installeDriveEventsUi();
        ExecuteurTest::TearDown();
    }
    d::RecordingDriveEvents rec;
};

TEST_F(CutReportsTest, EveryWayOutOfACutReportsTheSafeStateThenTheEnd) {
    struct Cas {
        const char* nom;
        QStringList lignes;
        int stopA;  // STOP at this step, 0 for none
        const char* message;  // the one message expected, "" for none
        bool bouge;           // the motors went on (a bad line is found before)
    };
    const std::vector<Cas> cas = {
        {"end", kLignes, 0, "", true},
        {"stop", kLignes, 7, "", true},
        {"bad line", {"5-1;4*0:X1A !1", "3-1;x*0:X1A !2"}, 0, "Ligne 2", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        rec.clear();
        ecrisRun(c.lignes);
        setGauge({"0", "0", "10", "12"});
        onStep = [&c](int n) {
            if (n == c.stopA) vx::g().Flag_Stop = 1;
        };
        vx::drive::reglage().PB_Chauffe = 1;
        motion([this] { execute(); });
        expectSafe();
        EXPECT_FALSE(runPresent());
        // The motors were shown on while the block form was open (when they
        // went on), then off;
        // the safe state comes after them and the end of the motion last.
        const QStringList r = rec.reports();
        const qsizetype sur = r.indexOf(QStringLiteral("safe main bloc"));
        ASSERT_GE(sur, 0);
        const QStringList avant = r.mid(0, sur);
        EXPECT_EQ(avant.contains(QStringLiteral("motors on main bloc")), c.bouge);
        if (c.bouge) {
            ASSERT_FALSE(avant.isEmpty());
            EXPECT_EQ(avant.last(), QStringLiteral("motors off main bloc"));
        }
        for (const QString& l : r.mid(sur)) EXPECT_FALSE(l.startsWith(QStringLiteral("motors on"))) << l.toStdString();
        EXPECT_EQ(r.mid(r.size() - 2), (QStringList{QStringLiteral("safe main bloc"), QStringLiteral("motion ended")}));
        // An error is told once, with the machine already safe.
        const QStringList messages = rec.reports(QStringLiteral("error: "));
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message)));
            EXPECT_GT(r.indexOf(messages[0]), sur);
        } else {
            EXPECT_TRUE(messages.isEmpty());
        }
        // No window was asked to show anything in their place.
        EXPECT_EQ(vx::form(QStringLiteral("Main"))[QStringLiteral("Command2")].extra(QStringLiteral("BackColor")),
                  QVariant());
    }
}

TEST_F(CutReportsTest, AnErrorThatEndsAMotionIsToldOnceAfterTheSafeState) {
    vx::g().CDS_Actif = true;
    motion([] {
        d::Moteurs_On();
        d::Chauffe_OnOff(1);
        throw vx::VxError(vx::err::FileNotFound, QStringLiteral("Fichier introuvable"));
    });
    vx::g().CDS_Actif = false;
    expectSafe();
    EXPECT_EQ(rec.reports(), (QStringList{QStringLiteral("motors on main bloc wizard"),
                                          QStringLiteral("heat on main bloc wizard"),
                                          QStringLiteral("safe main bloc wizard"),
                                          QStringLiteral("motion ended: Fichier introuvable")}));

    // An output that keeps failing is told once, and the motion still ends safe.
    rec.clear();
    m.failWrites = true;
    motion([] {
        d::Moteurs_On();
        d::Moteurs_On();
    });
    m.failWrites = false;
    EXPECT_EQ(rec.reports(QStringLiteral("warning: ")).size(), 1);
    EXPECT_EQ(rec.reports().last(), QStringLiteral("motion ended"));
    EXPECT_EQ(rec.reports(QStringLiteral("safe ")).size(), 1);
}

} // namespace
