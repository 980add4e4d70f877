#include "executeur.h"

#include "core/globals.h"
#include "core/jauge.h"
#include "core/language.h"
#include "drive/course.h"
#include "drive/cutenvironment.h"
#include "drive/driveevents.h"
#include "drive/drivestate.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/positionnement.h"
#include "drive/runline.h"
#include "drive/stepoutput.h"
#include "platform/numbers.h"
#include "platform/safestate.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <map>
#include <optional>

namespace vx::drive {

namespace {

bool arrete() { return g().Flag_Stop.load() == 1; }

// The run file read one line at a time, as 8-bit text or UTF-8.
class LecteurRun {
public:
    explicit LecteurRun(const QString& chemin) : fichier_(chemin) {
        if (!fichier_.open(QIODevice::ReadOnly))
            throw VxError(err::FileNotFound,
                          QStringLiteral("Fichier introuvable : %1 (%2)").arg(chemin, fichier_.errorString()));
    }
    // The next line without its line end; nullopt at the end of the file.
    std::optional<QString> suivante() {
        if (fichier_.atEnd()) return std::nullopt;
        QByteArray l = fichier_.readLine();
        while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
        ++numero_;
        return textfile::decode(l);
    }
    int numero() const { return numero_; }
    bool vide() const { return fichier_.size() == 0; }

private:
    QFile fichier_;
    int numero_ = 0;
};

// A line taken apart; a line that breaks the grammar, or whose count no move
// of this machine can hold, throws naming the line.
Ligne_Bloc_Pas analyse(const QString& ligne, int numero, const QString& chemin) {
    const auto l = lireLigneBloc(ligne);
    const bool tient = l && (!(l->count > 0) || std::ceil(l->count - 1e-9) <= double(pasMaxLigne(l->step)));
    if (!tient)
        throw VxError(err::TypeMismatch, QStringLiteral("Ligne %1 du fichier %2 illisible : « %3 »")
                                             .arg(numero)
                                             .arg(QFileInfo(chemin).fileName(), ligne));
    return *l;
}

void supprime(const QString& chemin) { QFile::remove(chemin); }

// What a run that began and did not end says: the phase that ran (its status
// text's key) and where the wire is.
QString texteInterruption(const QString& cle) {
    static const std::map<QString, QString> defauts = {
        {QStringLiteral("Phase_Depart"), QStringLiteral("Départ")},
        {QStringLiteral("Statut_Prechauffe"), QStringLiteral("Préchauffe...")},
        {QStringLiteral("Statut_Hauteur"), QStringLiteral("Positionnement Hauteur")},
        {QStringLiteral("Statut_Rattrapage"), QStringLiteral("Rattrapage Flèche")},
        {QStringLiteral("Phase_Decoupe"), QStringLiteral("Découpe")},
        {QStringLiteral("Statut_Retour_BdF"), QStringLiteral("Retour Bdf")},
        {QStringLiteral("Statut_Retour_Hauteur"), QStringLiteral("Retour Hauteur")},
    };
    const auto d = defauts.find(cle);
    const QString phase = Texte_Langue(QStringLiteral("BLOC"), cle, d == defauts.end() ? cle : d->second);
    QStringList args{phase};
    for (int i = 0; i < 4; ++i) {
        const auto p = jauge().position(i);
        args << (p ? num::fixed(*p, 4) : jauge().texte(i));
    }
    return Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Decoupe_Interrompue"),
                        QStringLiteral("La découpe a commencé et s'est arrêtée pendant « %1 » ; le fil est resté en "
                                       "X1 %2, X2 %3, Y1 %4, Y2 %5 mm."),
                        args);
}

void montre(const QString& texte) {
    events().message(texte, MessageKind::Error);
}

// The counting pass and the plan of a run: every line read, the panel
// against the machine's width, then the whole run in the step counts the
// port will get (the positioning, the catch-up, the lines, the back-off and
// the return to where the cut started) checked against the travel once.
PlanRun planifie(const QString& chemin, CutEnvironment& env, bool script, bool reel, bool forme, bool exige) {
    if (forme && exige) {
        // The panel's span, as the block form shows it.
        const PlacementBox& largeur = env.placement().panelWidth;
        if (!largeur.blank()) exigeLargeur(largeur.whole().value_or(largeur.leading()));
    }
    PlanRun plan;
    plan.forme = forme;
    plan.libre = env.tag() == QLatin1String("free");
    LecteurRun lecteur(chemin);
    // The lines' own path, from where they start: each axis's extremes and
    // end, in steps as the gauge counts them.
    std::array<std::int64_t, 4> cumul{}, bas{}, haut{};
    static const char* const kAxes[4] = {"X1", "X2", "Y1", "Y2"};
    static const char* const kAvant[4] = {"X1A", "X2A", "Y1M", "Y2M"};
    while (const auto l = lecteur.suivante()) {
        if (l->trimmed().isEmpty()) continue;
        const Ligne_Bloc_Pas b = analyse(*l, lecteur.numero(), chemin);
        if (b.count > 0) plan.total += std::int64_t(std::ceil(b.count - 1e-9));
        const std::int64_t n = reel ? ceilSteps(b.count) : num::floorSteps(b.count);
        if (n > 0) plan.pasLignes += n;
        if (n <= 0 || !b.labels) continue;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!b.labels->contains(QLatin1String(kAxes[i]))) continue;
            cumul[i] += b.labels->contains(QLatin1String(kAvant[i])) ? n : -n;
            bas[i] = std::min(bas[i], cumul[i]);
            haut[i] = std::max(haut[i], cumul[i]);
        }
    }

    // A gauge that does not read as a number stops the cut before anything moves.
    if (forme && !plan.libre)
        for (int i = 0; i < 4; ++i) (void)positionJauge(i);
    Trajet t;
    // Where the cut starts from, in the gauge's frame, and the X carriages
    // after the catch-up (before the advance to the trailing edge).
    std::array<double, 4> depart{};
    for (int i = 0; i < 4; ++i) depart[std::size_t(i)] = t.position(i);
    std::array<std::int64_t, 2> apresRattrapage{};
    std::optional<int> axeRattrapage;
    std::int64_t rattrapage = 0;
    if (forme) {
        // A free cut makes the wire's place the origin of its own moves, but
        // the wire is still where the gauge says on the machine: its path is
        // checked from there, as every other one.
        if (plan.libre) {
            t.origineIci();
        } else {
            plan.hauteur = planAller(t, {0, 0, env.placement().bottomRoot.number(), env.placement().bottomTip.number()});
            plan.hauteur->statut = QStringLiteral(">> ") + Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Hauteur"),
                                                                       QStringLiteral("Positionnement Hauteur"));
        }
        const std::array<std::int64_t, 2> avant{t.positionPas(0), t.positionPas(1)};
        plan.rattrapage = planRattrapage(0, env, t);
        for (const MouvementPlan& m : plan.rattrapage) {
            if (m.sorte != MouvementPlan::Sorte::Chariot || m.vide()) continue;
            axeRattrapage = m.pas[0] != 0 ? 0 : 1;
            rattrapage = m.pas[std::size_t(*axeRattrapage)];
        }
        apresRattrapage = {avant[0] + (axeRattrapage == 0 ? rattrapage : 0),
                           avant[1] + (axeRattrapage == 1 ? rattrapage : 0)};
    }
    for (int i = 0; i < 4; ++i) t.etendue(i, bas[std::size_t(i)], haut[std::size_t(i)], cumul[std::size_t(i)]);
    if (forme) {
        // The back-off goes to where the carriages were after the catch-up
        // (5 mm behind it in a free cut), whatever the outline's end; then
        // the catch-up is taken back.
        const std::int64_t recul =
            plan.libre ? std::llround(pasDe(5.0, config().X1.mm, QStringLiteral("X1"))) : 0;
        MouvementPlan retour;
        retour.statut = QStringLiteral(">> ") + Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Retour_BdF"),
                                                             QStringLiteral("Retour Bdf"));
        for (int i = 0; i < 2; ++i) {
            const std::int64_t n = apresRattrapage[std::size_t(i)] - recul - t.positionPas(i);
            retour.pas[std::size_t(i)] = n;
            t.pas(i, n);
        }
        plan.retour.push_back(retour);
        MouvementPlan aligne;
        aligne.sorte = MouvementPlan::Sorte::Chariot;
        aligne.statut = QStringLiteral(">> ") + Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Rattrapage"),
                                                             QStringLiteral("Rattrapage Flèche"));
        if (axeRattrapage) {
            aligne.pas[std::size_t(*axeRattrapage)] = -rattrapage;
            t.pas(*axeRattrapage, -rattrapage);
        }
        plan.retour.push_back(aligne);
        if (!plan.libre) {
            plan.retourHauteur = planAller(t, depart);
            plan.retourHauteur->statut = QStringLiteral(">> ") + Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Retour_Hauteur"),
                                                                              QStringLiteral("Retour Hauteur"));
        }
    } else if (!script) {
        // The executor called with the forms closed: after the lines, the
        // catch-up of the block form's values as a move of its own.
        plan.retour = planRattrapage(1, env, t);
    }
    if (exige) exigeDansCourse(t);
    return plan;
}

} // namespace

QString DecoupePubliee::ligne() const {
    std::lock_guard lock(mutex_);
    return ligne_;
}

std::uint64_t DecoupePubliee::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

void DecoupePubliee::setLigne(const QString& ligne) {
    std::lock_guard lock(mutex_);
    ligne_ = ligne;
    ++version_;
}

void DecoupePubliee::efface() { setLigne(QString()); }

DecoupePubliee& decoupePubliee() {
    static DecoupePubliee d;
    return d;
}

QString modeleLigneEnCours() {
    return Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Point"), QStringLiteral("Pt. en cours : %1 / %2"));
}

QString texteLigneEnCours(const QString& modele, const QString& commentaire, int lignesEmplanture) {
    // One pass over the text: a comment holding "%2" stays as it is.
    QString out;
    for (qsizetype i = 0; i < modele.size(); ++i) {
        if (modele[i] == u'%' && i + 1 < modele.size() && (modele[i + 1] == u'1' || modele[i + 1] == u'2')) {
            out += modele[i + 1] == u'1' ? commentaire : QString::number(lignesEmplanture);
            ++i;
        } else {
            out += modele[i];
        }
    }
    return out;
}

QString texteLigneEnCours(const QString& commentaire, int lignesEmplanture) {
    return texteLigneEnCours(modeleLigneEnCours(), commentaire, lignesEmplanture);
}

QString commentaireLigne(const QString& ligne) {
    const qsizetype i = ligne.indexOf(u'!');
    return i < 0 ? QString() : ligne.mid(i + 1);
}

namespace {

// The executor over an environment, or over none (a script's circle: `env`
// is then an empty environment that nothing reads from).
void execute(const QString& chemin, CutEnvironment& env, bool script) {
    Globals& G = g();
    const int mode = G.Mode_Decoupe;
    const bool reel = mode == 0;
    const bool forme = !script && (G.Bloc_Ouvert.load() || G.CDS_Actif.load());
    // A simulation writes nothing, up to the safe state that ends it.
    if (!reel) sansSortiesAuRetour();

    // Every way out after the start: the run file deleted and, in a real
    // cut, the heat and the motors off.
    auto coupe = [&] {
        if (reel) Moteurs_Off();
    };

    // A simulation's progress bar names the phase that runs, so that what it
    // shows is not read as a cut's; the words go on every way out.
    auto phase = [&](const QString& nom) {
        if (forme && !reel)
            events().progressPhase(Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Phase_Simulation"),
                                   QStringLiteral("Simulation : %1"), {nom}));
    };
    // A move to a position of the run: its status, the phase's name, the
    // port's control register at 0, then its planned steps.
    auto envoieAvecPhase = [&](MouvementPlan m, const QString& cle, const QString& defaut) {
        if (m.statut) events().statusShown(*m.statut);
        m.statut.reset();
        phase(Texte_Langue(QStringLiteral("BLOC"), cle, defaut));
        controleAZero();
        envoieMouvement(m);
    };
    struct FinPhase {
        bool actif;
        ~FinPhase() {
            if (!actif) return;
            try {
                events().progressPhase(QString());
            } catch (...) {
            }
        }
    } finPhase{forme && !reel};

    // The phase under way once the run has begun (empty before): a failure
    // or an output fault then says what ran and where the wire is.
    QString enCours;
    const std::uint64_t echecsAvant = failuresSeen();
    auto interrompue = [&] {
        if (enCours.isEmpty() || failuresSeen() == echecsAvant) return;
        montre(texteInterruption(enCours));
    };
    try {
        std::optional<LecteurRun> lecteur;
        lecteur.emplace(chemin);
        if (arrete() || lecteur->vide()) return;

        // The counting pass: every line is checked before anything moves;
        // the progress total is the sum of all counts. Then the whole path
        // against the machine's travel, before the motors, the heat or a step.
        lecteur.reset();
        const PlanRun plan = planifie(chemin, env, script, reel, forme, true);
        const std::int64_t total = plan.total;

        if (forme) events().progressRange(total);

        std::int64_t compte = 0;
        const Jauge_Position::Etat gardees = jauge().etat();

        enCours = QStringLiteral("Phase_Depart");
        if (reel && !Moteurs_On()) G.Flag_Stop = 1;

        const bool libre = env.tag() == QLatin1String("free");
        // A free cut counts from the wire's place; whichever way the run
        // ends, the gauge goes back to the machine's frame with every step
        // the run made, so that it shows where the wire really is.
        struct RepereLibre {
            const Jauge_Position::Etat& origine;
            bool actif = false;
            ~RepereLibre() {
                if (!actif) return;
                try {
                    jauge().rameneRepere(origine);
                } catch (...) {
                }
            }
        } repereLibre{gardees};
        if (forme && !arrete()) {
            if (env.chauffeStatut() == 1) {
                const int curseur = env.curseurChauffe();
                enCours = QStringLiteral("Statut_Prechauffe");
                events().statusShown(Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Prechauffe"),
                                        QStringLiteral("Préchauffe...")));
                phase(Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Statut_Prechauffe"), QStringLiteral("Préchauffe...")));
                boucle::ceder();
                const int secondes =
                    int(num::roundHalfEvenInt(env.placement().preheat.leading()));
                Lance_Prechauffe(secondes);
                events().blockHeatSliderShown(curseur);
            }
            if (!arrete()) {
                if (libre) {
                    repereLibre.actif = true;
                    for (int i = 0; i < 4; ++i) jauge().ecrit(i, QStringLiteral("0"));
                } else if (plan.hauteur) {
                    boucle::ceder();
                    enCours = QStringLiteral("Statut_Hauteur");
                    envoieAvecPhase(*plan.hauteur, QStringLiteral("Statut_Hauteur"), QStringLiteral("Positionnement Hauteur"));
                }
            }
            enCours = QStringLiteral("Statut_Rattrapage");
            for (const MouvementPlan& m : plan.rattrapage)
                if (arrete() || !envoieMouvement(m)) break;
        }

        // The line loop; a stop raised before it (in the pre-heat or a
        // preparation move) ends the run here.
        if (!arrete()) {
            lecteur.emplace(chemin);
            enCours = QStringLiteral("Phase_Decoupe");
            decoupePubliee().efface();
            phase(Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Phase_Decoupe"), QStringLiteral("Découpe")));
            const int lignesEmplanture = env.pointsEmplanture();
            const QString modele = modeleLigneEnCours();
            while (const auto l = lecteur->suivante()) {
                if (l->trimmed().isEmpty()) continue;
                decoupePubliee().setLigne(*l);
                // A script's lines have no status line to show them.
                if (!script) events().statusShown(texteLigneEnCours(modele, commentaireLigne(*l), lignesEmplanture));
                boucle::ceder();
                const Ligne_Bloc_Pas b = analyse(*l, lecteur->numero(), chemin);
                if (b.count > 0) compte += std::int64_t(std::ceil(b.count - 1e-9));
                Envoi_Pas(b.count, b.direction, b.step, mode, b.heat, b.labels);
                if (forme && compte <= total) events().progressShown(compte);
                if (arrete()) break;
            }
            lecteur.reset();
        }

        if (arrete()) {
            supprime(chemin);
            coupe();
            interrompue();
            return;
        }

        // A script's circle ends here: the script goes on from where the
        // wire is, with its own stop flag.
        if (script) {
            supprime(chemin);
            return;
        }

        // The way back, as planned before the first step: nothing here is
        // checked again.
        enCours = QStringLiteral("Statut_Retour_BdF");
        for (const MouvementPlan& m : plan.retour)
            if (arrete() || !envoieMouvement(m)) break;
        if (forme) {
            if (plan.retourHauteur && !arrete()) {
                boucle::ceder();
                enCours = QStringLiteral("Statut_Retour_Hauteur");
                envoieAvecPhase(*plan.retourHauteur, QStringLiteral("Statut_Retour_Hauteur"), QStringLiteral("Retour Hauteur"));
            }
            if (libre) {
                repereLibre.actif = false;
                jauge().rameneRepere(gardees);
            }
            events().blockTagShown(QString());
            events().blockHeatButtonShown(0);
            coupe();
        }
        const bool arreteeAuRetour = arrete();
        G.Flag_Stop = 1;
        supprime(chemin);
        if (arreteeAuRetour) interrompue();
    } catch (...) {
        QString texte;
        try {
            throw;
        } catch (const VxError& e) {
            texte = e.text();
        } catch (const std::exception& e) {
            texte = QString::fromLocal8Bit(e.what());
        } catch (...) {
            texte = QStringLiteral("Erreur inconnue");
        }
        G.Flag_Stop = 1;
        if (reel) safety::makeSafe();
        supprime(chemin);
        // Once the run has begun, the message says what ran and where the wire is.
        if (!enCours.isEmpty()) texte += u'\n' + texteInterruption(enCours);
        montre(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Decoupe_Arretee"), QStringLiteral("Découpe arrêtée : %1"), {texte}));
    }
}

} // namespace

void Execute_Decoupe(const QString& chemin, CutEnvironment& env) { execute(chemin, env, false); }

void Verifie_Decoupe(const QString& chemin, CutEnvironment& env) { (void)Planifie_Decoupe(chemin, env); }

PlanRun Planifie_Decoupe(const QString& chemin, CutEnvironment& env, bool exige) {
    return planifie(chemin, env, false, g().Mode_Decoupe != 1, true, exige);
}

std::int64_t PlanRun::pasEnvoyes() const {
    std::int64_t n = pasLignes;
    auto ajoute = [&n](const MouvementPlan& m) { n += m.pasEnvoyes(); };
    if (hauteur) ajoute(*hauteur);
    for (const MouvementPlan& m : rattrapage) ajoute(m);
    for (const MouvementPlan& m : retour) ajoute(m);
    if (retourHauteur) ajoute(*retourHauteur);
    return n;
}

void Execute_Decoupe(const QString& chemin) {
    MemoryCutEnvironment aucun;
    execute(chemin, aucun, true);
}

CutResult Decoupe(const CutJob& job, CutEnvironment& env, CutHooks hooks) {
    hooks.executer = [&env](const QString& fichierRun) { Execute_Decoupe(fichierRun, env); };
    return Prepare_Decoupe(job, hooks);
}

} // namespace vx::drive
