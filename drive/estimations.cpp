#include "estimations.h"

#include "core/config.h"
#include "core/globals.h"
#include "drive/cutenvironment.h"
#include "drive/driveevents.h"
#include "drive/executeur.h"
#include "drive/stepoutput.h"
#include "platform/numbers.h"
#include "platform/safestate.h"
#include "platform/vxerror.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace vx::drive {

namespace {

// A handler step that cannot go on (the material's fields, equal speeds or
// chords): the rest of the handler is left out, without a message.
struct Fin {};

// A number of a box or a field: the comma notation, else the number the
// text begins with.
double nombre(const QString& t) {
    if (const auto v = num::system(t)) return *v;
    return num::leading(t);
}

// A field of the material's law: one that holds nothing ends the step.
double champ(const std::optional<double>& v) {
    if (!v) throw Fin{};
    return *v;
}

double divise(double a, double b) {
    if (b == 0) throw Fin{};
    return a / b;
}

// The straight line through (x0, y0) and (x1, y1), at x.
double interpole(double x0, double y0, double x1, double y1, double x) {
    const double s = divise(y1 - y0, x1 - x0);
    const double b = divise(y0 * x1 - y1 * x0, x1 - x0);
    return b + x * s;
}

QString deuxChiffres(std::int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

} // namespace

QString texteDuree(double secondes) {
    const double minutes = std::floor(secondes / 60);
    const double reste = std::floor(secondes - 60 * minutes);
    return deuxChiffres(std::int64_t(minutes)) + u':' + deuxChiffres(std::int64_t(reste));
}

double periodeEstimee(double vitesse, bool carte) {
    const double v = vitesse * diviseurDuPas(carte);
    if (v == 0) throw VxError(err::DivisionByZero, QStringLiteral("Division by zero : vitesse nulle"));
    return 1000.0 * config().X1.mm / v;
}

EstimationRun estimeRun(std::int64_t total, const QString& fichierRun, CutEnvironment& env) {
    EstimationRun e;
    e.total = total;
    std::optional<PlanRun> plan;
    try {
        plan = Planifie_Decoupe(fichierRun, env);
    } catch (const VxError& err) {
        e.refus = err.text();
        plan = Planifie_Decoupe(fichierRun, env, false);
    }
    e.pasRun = plan->pasEnvoyes();
    if (env.chauffeStatut() == 1) e.prechauffe = std::max(0.0, double(num::roundHalfEvenInt(env.placement().preheat.leading())));
    return e;
}

double EstimationRun::secondes(double vitesse, bool carte) const {
    return double(pasRun) * periodeEstimee(vitesse, carte) + prechauffe;
}

MaterialLaw MaterialLaw::depuisListe(const QString& liste) {
    const QStringList parties = liste.split(u';').mid(0, 11);
    auto partie = [&](int k) { return k < parties.size() ? parties[k] : QString(); };
    MaterialLaw m;
    std::optional<double>* champs[] = {&m.chauffeMin, &m.vMin,     &m.chauffeMax,     &m.vMax,          &m.epaisseur,
                                       &m.cordeMin,   &m.cordeMax, &m.rayonnementMin, &m.rayonnementMax};
    for (int k = 0; k < 9; ++k) *champs[k] = num::system(partie(1 + k));
    m.rayonnementMaxTexte = partie(9);
    return m;
}

double Estimations::secondesRun() const {
    return run_ ? run_->secondes(entrees_.vitesseDecoupe, carte()) : 0;
}

bool Estimations::carte() { return g().Mode_USB.load() != 0; }

Estimations::Estimations(Calcul calcul) : calcul_(std::move(calcul)) { boites_.fill(QStringLiteral("0")); }

QString Estimations::texte(int i) const { return boites_.at(size_t(i)); }

void Estimations::ecrit(int i, const QString& t) {
    QString& b = boites_.at(size_t(i));
    if (b == t) return;
    b = t;
    if (boiteChangee) boiteChangee(i, t);
    safety::runHandler([this, i] { Text1_Change(i); });
}

double Estimations::valeur(int i) const { return nombre(texte(i)); }

void Estimations::barre(bool visible, int valeur) {
    if (visible == barreVisible_ && valeur == barreValeur_) return;
    barreVisible_ = visible;
    barreValeur_ = valeur;
    if (etatChange) etatChange();
}

void Estimations::Form_Load(const EstimationInputs& entrees) {
    entrees_ = entrees;
    ecrit(11, entrees.materiau.trimmed());
    ecrit(1, entrees.peauEmplanture);
    ecrit(2, entrees.peauSaumon);
    const QString vitesse = QString::number(entrees.vitesse);
    ecrit(3, vitesse);
    ecrit(7, vitesse);
    ecrit(4, entrees.chauffe);
    ecrit(8, entrees.chauffe);
    ecrit(12, entrees.cordeEmplanture);
    ecrit(13, entrees.cordeSaumon);
    // The material's law comes last: the boxes above were written without it.
    loi_ = MaterialLaw::depuisListe(texte(11));
}

void Estimations::Command2_Click() {
    barre(true, barreValeur_);
    std::optional<EstimationRun> run;
    {
        // The estimate's run mode holds only while the builder runs.
        struct Mode {
            Mode() { g().Mode_Decoupe = 99; }
            ~Mode() { g().Mode_Decoupe = 0; }
        } mode;
        run = calcul_([this](double p) { barre(barreVisible_, int(p)); });
    }
    // The bar starts the next estimate from 0, not where this one ended.
    if (!run) {
        barre(false, 0);
        return;
    }
    run_ = run;
    ecrit(0, texteDuree(secondesRun()));
    ecrit(10, QString::number(run->total));
    // A run that would leave the machine is said here as the cut says it.
    if (!run->refus.isEmpty()) events().message(run->refus, MessageKind::Warning);
    Text1_Change(7);
    barre(false, 0);
    if (!valideActif_) {
        valideActif_ = true;
        if (etatChange) etatChange();
    }
}

void Estimations::Text1_Change(int index) {
    const MaterialLaw& m = loi_;
    // The root skin: interpolated at the root chord as the tip's is at the
    // tip chord; the material's Rayonnement_Max when that cannot be done.
    auto peauEmplanture = [&] {
        try {
            ecrit(5, num::general(interpole(champ(m.cordeMin), champ(m.rayonnementMin), champ(m.cordeMax),
                                             champ(m.rayonnementMax), valeur(12))));
        } catch (const Fin&) {
            ecrit(5, m.rayonnementMaxTexte);
        }
    };
    if (index == 0) ecrit(9, texte(0));
    if (index == 7 || index == 8) {
        const double v = valeur(7);
        // The whole run at the suggested feed, the moves to and from the
        // wing included (before a "Calc", the run file's steps alone).
        const double periode = periodeEstimee(v, carte());
        ecrit(9, texteDuree(run_ ? run_->secondes(v, carte()) : valeur(10) * periode));
        try {
            // Heat: the line through (V_Min, Chauffe_Min) and (V_Max_Mat, Chauffe_Max).
            ecrit(8, num::fixed(interpole(champ(m.vMin), champ(m.chauffeMin), champ(m.vMax), champ(m.chauffeMax), v),
                                2));
            // Tip skin at the tip chord.
            ecrit(6, num::general(interpole(champ(m.cordeMin), champ(m.rayonnementMin), champ(m.cordeMax),
                                            champ(m.rayonnementMax), valeur(13))));
        } catch (const Fin&) {
            return;
        }
    }
    peauEmplanture();
}

void Estimations::Command3_Click(int index) {
    const double v = valeur(7);
    if (index == 0 && v < config().V_Max) ecrit(7, num::general(v + 1));
    if (index == 1 && v > 1) ecrit(7, num::general(v - 1));
}

EstimationChoice Estimations::Command1_Click() const {
    EstimationChoice c;
    c.vitesse = int(num::roundHalfEvenInt(valeur(7)));
    c.chauffe = int(num::roundHalfEvenInt(valeur(8) / 100 * entrees_.chauffeMaximum));
    c.peauEmplanture = texte(5);
    c.peauSaumon = texte(6);
    return c;
}

} // namespace vx::drive
