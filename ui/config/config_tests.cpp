// The machine tests of the configuration form: the jog pads, STOP, the speed
// and heat mirrors of the main window, the heat calibration, the external
// timer test and the port test. Jogs, the calibration's heat modulation and
// the timer sampling run as motions (the drive's motion thread), one at a
// time; whichever way they end the machine is left safe.
#include "config_form.h"

#include "core/language.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/windowhelpers.h"
#include "drive/drivestate.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/numbers.h"

#include <atomic>
#include <cmath>
#include <mutex>

namespace vx::frmconfig {

namespace {

// The timer test's loop reads this (its stop button "Command4(3)" is shown).
std::atomic<bool> g_timerActif{false};

// The guillotine's return codes.
constexpr int kRetour[8] = {3, 2, 1, 0, 7, 6, 5, 4};
const char* const kAxeDuCode[8] = {"Y1", "X1", "X1", "Y1", "Y2", "X2", "X2", "Y2"};
const char* const kAutreAxe[8] = {"Y2", "X2", "X2", "Y2", "Y1", "X1", "X1", "Y1"};

int numeroAxe(const char* nom) {
    const QString n = QString::fromLatin1(nom);
    return n == QLatin1String("X1") ? 1 : n == QLatin1String("X2") ? 2 : n == QLatin1String("Y1") ? 3 : 4;
}

void message(const QString& texte) { dialogs().message(texte, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation); }

// The external-timer test's loop, on the motion thread.
void boucleTimer() {
    g().Flag_Stop = 0;
    const int status = g().Port_LPT + 1;
    bool montreManuel = false;
    while (g_timerActif.load() && g().Flag_Stop.load() != 1) {
        std::optional<std::uint8_t> lu;
        {
            std::lock_guard lock(drive::outputLock());
            if (g().Flag_Stop.load() == 1) break;
            drive::preparePort();
            lu = io::port().in(status);
        }
        // A port that is not there reads as no bit set.
        const int s = lu ? *lu : 0;
        const bool manuel = (s & (1 << 5)) != 0;
        // "Manuel" is shown once when the bit comes up, not at every look.
        if (manuel && !montreManuel)
            drive::toUi([] {
                FormModel& f = form(QStringLiteral("FrmConfig"));
                f[QStringLiteral("Label42")].setCaption(QStringLiteral("Manuel"));
                f[QStringLiteral("Text11")].setText(QStringLiteral("0"));
            });
        montreManuel = manuel;
        if (g().Mode_USB.load() == -1 || !manuel) {
            const double mesure = drive::Mesure_Timer_Externe();
            if (g().Flag_Stop.load() == 1) break;
            montreManuel = false;
            drive::toUi([mesure] {
                FormModel& f = form(QStringLiteral("FrmConfig"));
                f[QStringLiteral("Label42")].setCaption(QStringLiteral("PC"));
                f[QStringLiteral("Text11")].setText(QString::number(std::int64_t(std::floor(mesure))));
            });
        }
        drive::boucle::ceder();
        // One look a millisecond.
        io::Clock& c = io::clock();
        c.sleepUntilNs(c.nowNs() + 1000000);
    }
}

} // namespace

bool ConfigController::testEnCours() { return drive::mouvementEnCours(); }

bool ConfigController::refuseSiOccupe() {
    if (!testEnCours()) return false;
    message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Test_En_Cours"), QStringLiteral("Test en cours")));
    return true;
}

void ConfigController::connecteTests() {
    auto onValue = [this](const QString& name, std::function<void()> fn) {
        connect(&f_[name], &Control::valueChanged, this, [this, fn] { handler(fn); });
    };
    onValue(QStringLiteral("Check11"), [this] { Check11_Click(); });
    onValue(QStringLiteral("HScroll1"), [this] { HScroll1_Change(); });
    onValue(QStringLiteral("HScroll11"), [this] { HScroll11_Change(); });
    onValue(QStringLiteral("HScroll2"), [this] { HScroll2_Change(); });
    onValue(QStringLiteral("PB_Chauffe"), [this] { PB_Chauffe_Change(); });
    Control& stopTimer = f_.control(QStringLiteral("Command4"), 3);
    connect(&stopTimer, &Control::propertiesChanged, this, [&stopTimer] { g_timerActif = stopTimer.visible(); });
    g_timerActif = stopTimer.visible();
}

// ------------------------------------------------------------------- jogs

void ConfigController::Command1_Click(int index) {
    handler([this, index] {
        if (index < 0 || index > 7 || refuseSiOccupe()) return;
        const bool gauche = index < 4;
        const QString boite = gauche ? QStringLiteral("Text12") : QStringLiteral("Text9");
        const QString texte = f_[boite].text();
        const auto lu = num::system(texte);
        const double distance = lu ? *lu : num::leading(texte);
        if (texte.trimmed().isEmpty() || distance == 0) {
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Distance_Nulle"),
                                 QStringLiteral("La distance du déplacement (%1) est vide ou nulle : rien ne bouge."),
                                 {f_[gauche ? QStringLiteral("Label_Gauche") : QStringLiteral("Label_Droit")].caption()}));
            return;
        }
        const bool sync = f_[QStringLiteral("Check10")].value() == 1;
        for (const char* axe : {kAxeDuCode[index], sync ? kAutreAxe[index] : nullptr}) {
            if (!axe) continue;
            const double mm = config().axe(numeroAxe(axe))->mm;
            if (!(mm > 0)) {
                message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Mm_Par_Pas_Nul"),
                                     QStringLiteral("Le nombre de mm par pas de l'axe %1 n'est pas supérieur à 0 : rien ne bouge."),
                                     {QLatin1String(axe)}));
                return;
            }
        }
        const double d1 = gauche ? distance : 0;
        const double d2 = gauche ? 0 : distance;
        const int synchro = sync ? 1 : 0;
        const bool guillotine = f_[QStringLiteral("Check11")].value() == 1;
        g().Flag_Stop = 0;
        drive::lanceMouvement([index, d1, d2, synchro, guillotine] {
            drive::Deplacement_Axe(index, d1, d2, synchro);
            // The way back is asked for whatever happened to the first move;
            // after a STOP it ends at its first poll.
            if (guillotine) drive::Deplacement_Axe(kRetour[index], d1, d2, synchro);
            g().Flag_Stop = 1;
            drive::Moteurs_Off();
            drive::Chauffe_OnOff(0);
        });
    });
}

void ConfigController::Check11_Click() {
    Control& sync = f_[QStringLiteral("Check10")];
    if (f_[QStringLiteral("Check11")].value() == 1) {
        sync.setValue(1);
        sync.setEnabled(false);
    } else {
        sync.setEnabled(true);
    }
}

void ConfigController::arreteTests() {
    {
        // Taken under the output lock: a loop's pass in flight ends its
        // output first, every later pass sees the stop.
        std::lock_guard lock(drive::outputLock());
        g().Flag_Stop = 1;
        g_timerActif = false;
        drive::inputs().heatTestRunning = false;
    }
    f_[QStringLiteral("Frame9")].setEnabled(true);
    drive::Chauffe_OnOff(0);
    f_.control(QStringLiteral("Command4"), 1).setVisible(false);
    f_.control(QStringLiteral("Command4"), 0).setVisible(true);
    f_[QStringLiteral("PB_Chauffe")].setValue(0);
    f_.control(QStringLiteral("Command4"), 2).setVisible(true);
    f_.control(QStringLiteral("Command4"), 3).setVisible(false);
}

void ConfigController::Command2_Click() {
    handler([this] {
        arreteTests();
        drive::Chauffe_OnOff(0);
        f_[QStringLiteral("PB_Chauffe")].setValue(0);
    });
}

// ------------------------------------------------------ speed and heat

void ConfigController::HScroll1_Change() {
    const int v = f_[QStringLiteral("HScroll1")].value();
    f_[QStringLiteral("Indice1")].setCaption(QString::number(v));
    form(QStringLiteral("Main"))[QStringLiteral("HScroll1")].setValue(v);
    drive::reglage().HScroll1 = v;
}

void ConfigController::HScroll11_Change() {
    Control& c = f_[QStringLiteral("HScroll11")];
    if (c.maximum() <= 0) return;
    const int pourcent = Pourcentage(c.value(), int(c.maximum()));
    f_[QStringLiteral("Indice")].setText(QString::number(pourcent));
    drive::reglage().Valeur_Chauffe = std::floor(double(pourcent) * config().Timer_Chauffe / 100);
    form(QStringLiteral("Main"))[QStringLiteral("HScroll11")].setValue(c.value());
}

void ConfigController::HScroll2_Change() {
    Control& c = f_[QStringLiteral("HScroll2")];
    if (c.maximum() <= 0) return;
    f_[QStringLiteral("Text5")].setText(QString::number(Pourcentage(c.value(), int(c.maximum()))));
    f_[QStringLiteral("HScroll11")].setValue(c.value());
}

void ConfigController::PB_Chauffe_Change() {
    const int etat = f_[QStringLiteral("PB_Chauffe")].value();
    form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].setValue(etat);
    // The heat request of the moves: on only for the pressed state; the
    // calibration modulates the heat itself.
    drive::Reglage_Decoupe& r = drive::reglage();
    if (etat == 1) {
        r.Frequence_QPC = 1000000000;
        r.Debut_Periode_Chauffe = io::clock().nowNs();
    }
    r.PB_Chauffe = etat == 1 ? 1 : 0;
}

// ------------------------------------------- calibration and timer test

void ConfigController::Command4_Click(int index) {
    handler([this, index] {
        switch (index) {
        case 0: {
            if (refuseSiOccupe()) return;
            f_[QStringLiteral("PB_Chauffe")].setValue(2);
            f_.control(QStringLiteral("Command4"), 1).setVisible(true);
            f_.control(QStringLiteral("Command4"), 0).setVisible(false);
            f_[QStringLiteral("Frame9")].setEnabled(false);
            f_.setValue(QStringLiteral("Focus"), QStringLiteral("HScroll2"));
            drive::inputs().heatTestRunning = true;
            drive::lanceMouvement([] { drive::Test_Chauffe(); },
                                  [this] {
                                      // Ended by itself (an output failure): the buttons follow.
                                      if (f_.control(QStringLiteral("Command4"), 1).visible()) arreteTests();
                                  });
            break;
        }
        case 1:
            arreteTests();
            break;
        case 2: {
            if (refuseSiOccupe()) return;
            f_[QStringLiteral("Label42")].setVisible(true);
            f_.control(QStringLiteral("Command4"), 2).setVisible(false);
            f_.control(QStringLiteral("Command4"), 3).setVisible(true);
            drive::lanceMouvement([] { boucleTimer(); },
                                  [this] {
                                      f_.control(QStringLiteral("Command4"), 2).setVisible(true);
                                      f_.control(QStringLiteral("Command4"), 3).setVisible(false);
                                  });
            break;
        }
        case 3:
            f_[QStringLiteral("Label42")].setVisible(false);
            f_.control(QStringLiteral("Command4"), 2).setVisible(true);
            f_.control(QStringLiteral("Command4"), 3).setVisible(false);
            break;
        default:
            break;
        }
    });
}

// ------------------------------------------------------------ port test

void ConfigController::Port_Test() {
    handler([this] {
        // Never while the machine moves or heats through the same port.
        if (refuseSiOccupe()) return;
        Control& t = f_[QStringLiteral("Text10")];
        bool ok = true;
        dernierLu_ = -1;
        int ecrit = -1;
        QString raison;
        {
            std::lock_guard lock(drive::outputLock());
            drive::preparePort();
            io::PortIO& port = io::port();
            const int base = g().Port_LPT;
            // Motors off (and the heat) before the data lines move.
            ok = port.isOpen() && port.out(base + 2, drive::controleMoteursOff());
            for (int v = 155; ok && v <= 255; ++v) {
                ecrit = v;
                if (!port.out(base, std::uint8_t(v))) {
                    ok = false;
                    break;
                }
                const auto lu = port.in(base);
                if (lu) dernierLu_ = *lu;
                ok = lu && *lu == v;
            }
            // Why it failed, as the port says it: the device and the system's
            // reason; a port that answers with other data lines than those
            // written says what it read.
            if (!ok) {
                if (port.lastFault().kind != io::OutputFault::Kind::None || !port.isOpen() || dernierLu_ < 0)
                    raison = drive::portFailureText();
                else
                    raison = Texte_Langue(QStringLiteral("Machine"), QStringLiteral("PortRelu"),
                                          QStringLiteral("Port parallèle %1 : %2 écrit sur les données, %3 relu."),
                                          {QString::number(base), QString::number(ecrit), QString::number(dernierLu_)});
            }
            // The step and direction lines back to 0, whatever the outcome.
            if (port.isOpen()) port.out(base, 0);
        }
        t.setText(ok ? QStringLiteral("OK") : QStringLiteral("NOK"));
        t.setExtra(QStringLiteral("BackColor"), ok ? 0x00FF00 : 0x0000FF);
        t.setToolTip(raison);
        f_[QStringLiteral("Label_Port")].setCaption(raison);
    });
}

} // namespace vx::frmconfig
