#include "positionnement.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "core/language.h"
#include "core/pintables.h"
#include "drive/course.h"
#include "drive/cutenvironment.h"
#include "drive/driveevents.h"
#include "drive/drivestate.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <algorithm>
#include <cmath>

namespace vx::drive {

namespace {

const char* const kNoms[4] = {"X1", "X2", "Y1", "Y2"};

bool arrete() { return g().Flag_Stop.load() == 1; }

// A gauge text read with the short parse: the number it
// begins with, written with a decimal point ("12,75" gives 12).
double lectureCourte(const QString& t) { return num::leading(t); }

// The trailing-edge X of the cut: the smaller of the two trailing-edge lines.
double bordDeFuite(const CutEnvironment& env) {
    return std::min(env.placement().trailingEdgeRoot.leading(), env.placement().trailingEdgeTip.leading());
}

// The X mm per step of the motor that drives the tip: X2 for a right wing,
// X1 for a left wing, the other one when the motors are the other way round.
struct MmSaumon {
    double mm;
    QString axe;
};
MmSaumon mmSaumon(const CutEnvironment& env) {
    bool x2 = !env.aileGauche();
    if (config().Panneau_Moteur == 1) x2 = !x2;
    return x2 ? MmSaumon{config().X2.mm, QStringLiteral("X2")} : MmSaumon{config().X1.mm, QStringLiteral("X1")};
}

// A move of one X carriage, named by its gauge label ("X1A", "X1R", "X2A",
// "X2R"): the pins of that carriage, or of the other one when the motors
// are the other way round.
void chariot(const QString& label, double count) {
    int axe = label.startsWith(QLatin1String("X1")) ? 0 : 1;
    if (config().Panneau_Moteur == 1) axe = 1 - axe;
    const bool avant = label.endsWith(u'A');
    const PinTables& t = pins();
    const std::uint8_t dir = bitDuPin(avant ? t.Bits_Sens : t.Bits_Sens_Inv, axeN(axe).Sens);
    const std::uint8_t step = bitDuPin(t.Bits_Pas, axeN(axe).Avance);
    envoi(count, dir, step, g().Mode_Decoupe, label);
}

// Both X carriages together, forward ("X1AX2A") or back ("X1RX2R"); the
// count is a length over X1_mm.
void deuxChariots(bool avant, double longueur) {
    const PinTables& t = pins();
    const auto& table = avant ? t.Bits_Sens : t.Bits_Sens_Inv;
    const std::uint8_t dir = std::uint8_t(bitDuPin(table, config().X1.Sens) | bitDuPin(table, config().X2.Sens));
    const std::uint8_t step =
        std::uint8_t(bitDuPin(t.Bits_Pas, config().X1.Avance) | bitDuPin(t.Bits_Pas, config().X2.Avance));
    envoi(pasDe(longueur, config().X1.mm, QStringLiteral("X1")), dir, step, g().Mode_Decoupe,
          avant ? QStringLiteral("X1AX2A") : QStringLiteral("X1RX2R"));
}

} // namespace

double positionJauge(int i) {
    if (const auto v = jauge().position(i)) return *v;
    const QString t = jauge().texte(i);
    throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch : la position %1 de la jauge (« %2 ») n'est pas "
                                                    "un nombre ; le mouvement est arrêté.")
                                         .arg(Jauge_Position::legende(i), t));
}

void Aller_Position(double x1, double x2, double y1, double y2) {
    // A stop raised earlier in the same motion stands.
    if (arrete()) return;
    for (int i = 0; i < 4; ++i) (void)pasDe(1, axeN(i).mm, QLatin1String(kNoms[i]));
    {
        Trajet t;
        t.allerA({x1, x2, y1, y2});
        exigeDansCourse(t);
    }
    const int mode = g().Mode_Decoupe;
    if (mode == 0) {
        // Control register 0, on the port whichever output is in use; a port
        // that is not there (the board's machine) is no failure here.
        std::lock_guard lock(outputLock());
        preparePort();
        if (io::port().isOpen()) io::port().out(g().Port_LPT + 2, 0);
    }
    const double cibles[4] = {x1, x2, y1, y2};
    double reste[4];
    std::uint8_t dirs[4], steps[4];
    QString labels;
    const PinTables& t = pins();
    for (int i = 0; i < 4; ++i) {
        const QString nom = QLatin1String(kNoms[i]);
        const double delta = positionJauge(i) - cibles[i];
        reste[i] = pasDe(std::fabs(delta), axeN(i).mm, nom);
        const bool estX = i < 2;
        // X: above the target goes back ("R", reverse table); Y: above the
        // target goes down ("D", forward table).
        const bool tableAvant = estX ? !(delta > 0) : delta > 0;
        dirs[i] = bitDuPin(tableAvant ? t.Bits_Sens : t.Bits_Sens_Inv, axeN(i).Sens);
        steps[i] = bitDuPin(t.Bits_Pas, axeN(i).Avance);
        labels += nom + (estX ? (delta > 0 ? u'R' : u'A') : (delta > 0 ? u'D' : u'M'));
    }
    for (;;) {
        std::int64_t entiers = 0;
        for (double r : reste)
            if (r > 0) entiers += num::floorSteps(r);
        if (entiers <= 0) return;
        // While X1 moves the chunk is the smallest remaining count; once it
        // has arrived, at most 999 steps.
        double tranche = reste[0] > 0 ? reste[0] : 999;
        for (int i = 1; i < 4; ++i)
            if (reste[i] > 0 && reste[i] < tranche) tranche = reste[i];
        std::uint8_t dir = 0, step = 0;
        for (int i = 0; i < 4; ++i) {
            if (reste[i] > 0) {
                step |= steps[i];
                dir |= dirs[i];
                reste[i] -= tranche;
            } else {
                labels = Out_Chaine(labels, QLatin1String(kNoms[i]));
            }
        }
        envoi(tranche, dir, step, mode, labels);
        if (arrete()) return;
    }
}

void Rattrapage_Fleche(int phase, CutEnvironment& env) {
    const double bdf = bordDeFuite(env);
    const MmSaumon m = mmSaumon(env);
    const bool libre = env.tag() == QLatin1String("free");
    if (phase == 0) {
        events().statusShown(QStringLiteral(">> ") + Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Rattrapage"), QStringLiteral("Rattrapage Flèche")));
        const double d1 = env.placement().trailingEdgeRoot.leading() - lectureCourte(jauge().texte(0));
        const double d2 = env.placement().trailingEdgeTip.leading() - lectureCourte(jauge().texte(1));
        if (d2 > d1) chariot(QStringLiteral("X2A"), pasDe(d2 - d1, m.mm, m.axe));
        else if (d1 > d2) chariot(QStringLiteral("X1A"), pasDe(d1 - d2, m.mm, m.axe));
        if (!libre) {
            events().statusShown(QStringLiteral(">> ") + Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Avance_BdF"), QStringLiteral("Avance vers BdF")));
            deuxChariots(true, bdf);
        }
        events().statusShown(QString());
        return;
    }
    events().statusShown(QStringLiteral(">> ") + Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Retour_BdF"), QStringLiteral("Retour Bdf")));
    deuxChariots(false, libre ? 5.0 : bdf);
    events().statusShown(QStringLiteral(">> ") + Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Rattrapage"), QStringLiteral("Rattrapage Flèche")));
    const double p1 = lectureCourte(jauge().texte(0));
    const double p2 = lectureCourte(jauge().texte(1));
    if (p1 > p2) chariot(QStringLiteral("X1R"), pasDe(p1 - p2, m.mm, m.axe));
    else if (p2 > p1) chariot(QStringLiteral("X2R"), pasDe(p2 - p1, m.mm, m.axe));
}

void planRattrapage(int phase, CutEnvironment& env, Trajet& t) {
    const double bdf = bordDeFuite(env);
    const MmSaumon m = mmSaumon(env);
    const bool libre = env.tag() == QLatin1String("free");
    // The carriage a label moves in the gauge: the gauge counts the labels.
    auto chariotPlan = [&](int axe, bool avant, double count) {
        const std::int64_t n = num::floorSteps(count);
        t.pas(axe, avant ? n : -n);
    };
    auto court = [&](int i) { return lectureCourte(num::fixed(t.position(i), 4)); };
    const std::int64_t bdfPas = num::floorSteps(pasDe(phase == 0 || !libre ? bdf : 5.0, config().X1.mm, QStringLiteral("X1")));
    if (phase == 0) {
        const double d1 = env.placement().trailingEdgeRoot.leading() - court(0);
        const double d2 = env.placement().trailingEdgeTip.leading() - court(1);
        if (d2 > d1) chariotPlan(1, true, pasDe(d2 - d1, m.mm, m.axe));
        else if (d1 > d2) chariotPlan(0, true, pasDe(d1 - d2, m.mm, m.axe));
        if (!libre) {
            t.pas(0, bdfPas);
            t.pas(1, bdfPas);
        }
        return;
    }
    t.pas(0, -bdfPas);
    t.pas(1, -bdfPas);
    const double p1 = court(0);
    const double p2 = court(1);
    if (p1 > p2) chariotPlan(0, false, pasDe(p1 - p2, m.mm, m.axe));
    else if (p2 > p1) chariotPlan(1, false, pasDe(p2 - p1, m.mm, m.axe));
}

void Positionner_Depart(int flag, CutEnvironment& env) {
    double x = bordDeFuite(env);
    const double offset = env.placement().blockOffset.leading();
    if (flag == 0 && offset < x) x = offset;
    Aller_Position(x, x, env.placement().bottomRoot.number(), env.placement().bottomTip.number());
}

void Retour_Origine() {
    Moteurs_On();
    Aller_Position(0, 0, 0, 0);
    Moteurs_Off();
    Chauffe_OnOff(0);
}

bool Command2_Click_Jauge() {
    if (mouvementEnCours()) return false;
    const bool bloc = g().Bloc_Ouvert.load();
    events().blockTagShown(bloc ? QStringLiteral("Pos") : QStringLiteral("0"));
    g().Flag_Stop = 0;
    return lanceMouvement(Retour_Origine, [bloc] {
        if (!bloc) return;
        events().blockTagShown(QStringLiteral("0"));
        if (jauge().hooks.redessine) jauge().hooks.redessine();
    });
}

} // namespace vx::drive
