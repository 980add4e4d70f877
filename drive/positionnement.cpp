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
#include "drive/grbl.h"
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

// The labels of a move of axis i by n steps: "X1A"/"X1R" for X, "Y1M"/"Y1D" for Y.
QString label(int i, std::int64_t n) {
    return QLatin1String(kNoms[i]) + (i < 2 ? (n > 0 ? u'A' : u'R') : (n > 0 ? u'M' : u'D'));
}

// A move of one X carriage by n whole steps (its gauge label "X1A", "X1R",
// "X2A" or "X2R"): the pins of that carriage, or of the other one when the
// motors are the other way round.
bool chariot(int axeJauge, std::int64_t n) {
    int axe = axeJauge;
    if (config().Panneau_Moteur == 1) axe = 1 - axe;
    const bool avant = n > 0;
    const PinTables& t = pins();
    const std::uint8_t dir = bitDuPin(avant ? t.Bits_Sens : t.Bits_Sens_Inv, axeN(axe).Sens);
    const std::uint8_t step = bitDuPin(t.Bits_Pas, axeN(axe).Avance);
    return envoi(double(n > 0 ? n : -n), dir, step, g().Mode_Decoupe, label(axeJauge, n));
}

// Both X carriages together by n whole steps, forward ("X1AX2A") or back ("X1RX2R").
bool deuxChariots(std::int64_t n) {
    const bool avant = n > 0;
    const PinTables& t = pins();
    const auto& table = avant ? t.Bits_Sens : t.Bits_Sens_Inv;
    const std::uint8_t dir = std::uint8_t(bitDuPin(table, config().X1.Sens) | bitDuPin(table, config().X2.Sens));
    const std::uint8_t step =
        std::uint8_t(bitDuPin(t.Bits_Pas, config().X1.Avance) | bitDuPin(t.Bits_Pas, config().X2.Avance));
    return envoi(double(n > 0 ? n : -n), dir, step, g().Mode_Decoupe,
                 avant ? QStringLiteral("X1AX2A") : QStringLiteral("X1RX2R"));
}

// Each axis by its own whole count, in chunks that keep them arriving
// together; the labels of the axes that have arrived are taken out.
bool allerPas(const std::array<std::int64_t, 4>& n) {
    std::uint8_t dirs[4], steps[4];
    QString labels;
    const PinTables& t = pins();
    for (int i = 0; i < 4; ++i) {
        // X: back takes the reverse table; Y: down takes the forward table.
        const bool tableAvant = i < 2 ? n[std::size_t(i)] >= 0 : n[std::size_t(i)] < 0;
        dirs[i] = bitDuPin(tableAvant ? t.Bits_Sens : t.Bits_Sens_Inv, axeN(i).Sens);
        steps[i] = bitDuPin(t.Bits_Pas, axeN(i).Avance);
        labels += label(i, n[std::size_t(i)] == 0 && i >= 2 ? 1 : n[std::size_t(i)]);
    }
    for (const Tranche& tr : tranches(n)) {
        std::uint8_t dir = 0, step = 0;
        for (int i = 0; i < 4; ++i) {
            if (tr.axes & (1u << i)) {
                step |= steps[i];
                dir |= dirs[i];
            } else {
                labels = Out_Chaine(labels, QLatin1String(kNoms[i]));
            }
        }
        if (!envoi(double(tr.pas), dir, step, g().Mode_Decoupe, labels)) return false;
        if (arrete()) return false;
    }
    return true;
}

// The whole steps of a length over a step length, to the nearest step.
std::int64_t pasEntiers(double longueur, double mm, const QString& axe) {
    return std::llround(pasDe(longueur, mm, axe));
}

} // namespace

bool MouvementPlan::vide() const {
    for (std::int64_t n : pas)
        if (n != 0) return false;
    return true;
}

std::int64_t MouvementPlan::pasEnvoyes() const {
    if (sorte != Sorte::Position) {
        std::int64_t m = 0;
        for (std::int64_t n : pas) m = std::max(m, n < 0 ? -n : n);
        return m;
    }
    std::int64_t total = 0;
    for (const Tranche& t : tranches(pas)) total += t.pas;
    return total;
}

std::vector<Tranche> tranches(const std::array<std::int64_t, 4>& pas) {
    std::array<std::int64_t, 4> reste{};
    for (std::size_t i = 0; i < 4; ++i) reste[i] = pas[i] < 0 ? -pas[i] : pas[i];
    std::vector<Tranche> out;
    for (;;) {
        std::int64_t somme = 0;
        for (std::int64_t r : reste) somme += r;
        if (somme <= 0) return out;
        std::int64_t tranche = reste[0] > 0 ? reste[0] : 999;
        for (std::size_t i = 1; i < 4; ++i)
            if (reste[i] > 0 && reste[i] < tranche) tranche = reste[i];
        unsigned axes = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            if (reste[i] <= 0) continue;
            axes |= 1u << i;
            reste[i] -= tranche;
        }
        out.push_back({tranche, axes});
    }
}

MouvementPlan planAller(Trajet& t, const std::array<double, 4>& cibles) {
    MouvementPlan m;
    m.pas = t.allerA(cibles);
    return m;
}

std::vector<MouvementPlan> planRattrapage(int phase, CutEnvironment& env, Trajet& t) {
    const double bdf = bordDeFuite(env);
    const MmSaumon m = mmSaumon(env);
    const bool libre = env.tag() == QLatin1String("free");
    auto statut = [](const char* cle, const char* defaut) {
        return QStringLiteral(">> ") + Texte_Langue(QStringLiteral("BLOC"), QLatin1String(cle), QString::fromUtf8(defaut));
    };
    // A gauge position as the catch-up reads it: the number its text (four
    // decimals) begins with.
    auto court = [&](int i) { return lectureCourte(num::fixed(t.position(i), 4)); };
    std::vector<MouvementPlan> out;
    auto ajoute = [&](MouvementPlan::Sorte sorte, int axe, std::int64_t n, std::optional<QString> st) {
        MouvementPlan p;
        p.sorte = sorte;
        p.statut = std::move(st);
        if (sorte == MouvementPlan::Sorte::DeuxChariots) {
            p.pas[0] = p.pas[1] = n;
            t.pas(0, n);
            t.pas(1, n);
        } else if (axe >= 0) {
            p.pas[std::size_t(axe)] = n;
            t.pas(axe, n);
        }
        out.push_back(p);
    };
    const auto C = MouvementPlan::Sorte::Chariot;
    const auto D = MouvementPlan::Sorte::DeuxChariots;
    if (phase == 0) {
        const double d1 = env.placement().trailingEdgeRoot.leading() - court(0);
        const double d2 = env.placement().trailingEdgeTip.leading() - court(1);
        const QString s = statut("Statut_Rattrapage", "Rattrapage Flèche");
        if (d2 > d1) ajoute(C, 1, pasEntiers(d2 - d1, m.mm, m.axe), s);
        else if (d1 > d2) ajoute(C, 0, pasEntiers(d1 - d2, m.mm, m.axe), s);
        else ajoute(C, -1, 0, s);
        if (!libre) ajoute(D, -1, pasEntiers(bdf, config().X1.mm, QStringLiteral("X1")), statut("Statut_Avance_BdF", "Avance vers BdF"));
        ajoute(C, -1, 0, QString());
        return out;
    }
    ajoute(D, -1, -pasEntiers(libre ? 5.0 : bdf, config().X1.mm, QStringLiteral("X1")), statut("Statut_Retour_BdF", "Retour Bdf"));
    const double p1 = court(0);
    const double p2 = court(1);
    const QString s = statut("Statut_Rattrapage", "Rattrapage Flèche");
    if (p1 > p2) ajoute(C, 0, -pasEntiers(p1 - p2, m.mm, m.axe), s);
    else if (p2 > p1) ajoute(C, 1, -pasEntiers(p2 - p1, m.mm, m.axe), s);
    else ajoute(C, -1, 0, s);
    return out;
}

bool envoieMouvement(const MouvementPlan& m) {
    if (m.statut) events().statusShown(*m.statut);
    if (m.vide() || arrete()) return !arrete();
    if (grbl::actif()) {
        // The planned whole steps as one absolute move of the controller.
        std::array<std::int64_t, 4> d = m.pas;
        if (m.sorte == MouvementPlan::Sorte::DeuxChariots) d[1] = d[0];
        std::array<double, 4> cible{};
        for (int i = 0; i < 4; ++i)
            cible[std::size_t(i)] = double(jauge().pas(i) + d[std::size_t(i)]) * axeN(i).mm;
        return grbl::deplacement(cible);
    }
    switch (m.sorte) {
    case MouvementPlan::Sorte::Position:
        return allerPas(m.pas);
    case MouvementPlan::Sorte::Chariot:
        return chariot(m.pas[0] != 0 ? 0 : 1, m.pas[0] != 0 ? m.pas[0] : m.pas[1]);
    case MouvementPlan::Sorte::DeuxChariots:
        return deuxChariots(m.pas[0]);
    }
    return false;
}

double positionJauge(int i) {
    if (const auto v = jauge().position(i)) return *v;
    const QString t = jauge().texte(i);
    throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch : la position %1 de la jauge (« %2 ») n'est pas "
                                                    "un nombre ; le mouvement est arrêté.")
                                         .arg(Jauge_Position::legende(i), t));
}

void controleAZero() {
    if (g().Mode_Decoupe != 0) return;
    std::lock_guard lock(outputLock());
    preparePort();
    if (io::port().isOpen()) io::port().out(g().Port_LPT + 2, 0);
}

void Aller_Position(double x1, double x2, double y1, double y2) {
    // A stop raised earlier in the same motion stands.
    if (arrete()) return;
    for (int i = 0; i < 4; ++i) {
        (void)pasDe(1, axeN(i).mm, QLatin1String(kNoms[i]));
        (void)positionJauge(i);
    }
    Trajet t;
    const MouvementPlan m = planAller(t, {x1, x2, y1, y2});
    exigeDansCourse(t);
    controleAZero();
    envoieMouvement(m);
}

void Rattrapage_Fleche(int phase, CutEnvironment& env) {
    Trajet t;
    for (const MouvementPlan& m : planRattrapage(phase, env, t))
        if (!envoieMouvement(m)) return;
}

void Positionner_Depart(int flag, CutEnvironment& env) {
    double x = bordDeFuite(env);
    const double offset = env.placement().blockOffset.leading();
    if (flag == 0 && offset < x) x = offset;
    Aller_Position(x, x, env.placement().bottomRoot.number(), env.placement().bottomTip.number());
}

void Retour_Origine() {
    const bool port = !grbl::actif();
    if (port) Moteurs_On();
    Aller_Position(0, 0, 0, 0);
    if (port) Moteurs_Off();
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
