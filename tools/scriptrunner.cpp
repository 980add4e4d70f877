#include "tools/scriptrunner.h"

#include "core/globals.h"
#include "core/jauge.h"
#include "core/pintables.h"
#include "drive/course.h"
#include "drive/driveevents.h"
#include "drive/drivestate.h"
#include "drive/executeur.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/panneau.h"
#include "drive/positionnement.h"
#include "drive/reglage.h"
#include "drive/segment.h"
#include "drive/stepfile.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/stepcompact.h"
#include "platform/vxerror.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <set>

namespace vx::tools {

namespace {

double arrondi12(double v) { return num::roundHalfEven(v * 1e12) / 1e12; }

bool arrete() { return g().Flag_Stop.load() == 1; }

QString nombres(std::initializer_list<double> v) {
    QStringList t;
    for (double x : v) t << num::general(x);
    return t.join(u';');
}

// The move and return codes of the axis actions 1 to 8.
struct CodesAxe {
    int aller;
    int retour;
};
constexpr CodesAxe kCodes[8] = {{1, 2}, {2, 1}, {3, 0}, {0, 3}, {5, 6}, {6, 5}, {7, 4}, {4, 7}};

// Whether an axis action moves an X axis (else a Y axis).
bool actionX(int action) { return action == 1 || action == 2 || action == 5 || action == 6; }

// The gauge's axis of a straight move's code (0 Y1 down, 1 X1 forward,
// 2 X1 back, 3 Y1 up, 4 Y2 down, 5 X2 forward, 6 X2 back, 7 Y2 up), its
// sense on the gauge, and the same axis of the other side.
struct AxeCode {
    int axe;
    int sens;
    int autre;
};
constexpr AxeCode kAxeCodes[8] = {{2, -1, 3}, {0, 1, 1}, {0, -1, 1}, {2, 1, 3},
                                  {3, -1, 2}, {1, 1, 0}, {1, -1, 0}, {3, 1, 2}};

// The rows' whole path from the gauge's position, step by step as the moves
// will send them; a path that leaves the machine's travel refuses the run
// before the motors go on or anything heats.
void planScript(const std::vector<Ligne_Script>& rows) {
    drive::Trajet t;
    auto axe = [&t](int code, double d, int sync) {
        if (code < 0 || code > 7) return;
        const AxeCode& a = kAxeCodes[code];
        const double mm = mmParPas(a.axe);
        if (mm == 0) return;
        const std::int64_t n = drive::ceilSteps(d / mm);
        if (n <= 0) return;
        t.pas(a.axe, a.sens * n);
        if (sync == 1) t.pas(a.autre, a.sens * n);
    };
    for (const Ligne_Script& l : rows) {
        const int action = l.action();
        const double v = l.valeur();
        if (action >= 1 && action <= 8) {
            const CodesAxe& c = kCodes[action - 1];
            axe(c.aller, v, l.synchro());
            if (l.guillotine()) axe(c.retour, v, l.synchro());
        } else if (action == 9) {
            axe(2, v / 2, 1);
            axe(4, v, 1);
            axe(5, v, 1);
            axe(3, v, 1);
            axe(2, v / 2, 1);
        } else if (action == 11) {
            // The circle: X from -r to +r about the start, Y from the start
            // down to the diameter below it, back at the start.
            for (int i = 0; i < 4; ++i) {
                const double mm = mmParPas(i);
                if (mm == 0) continue;
                const std::int64_t d = drive::ceilSteps(v / mm);
                if (i < 2) t.etendue(i, -(d + 1) / 2, (d + 1) / 2, 0);
                else t.etendue(i, -d, 0, 0);
            }
        } else if (action == 12) {
            t.allerA({0, 0, 0, 0});
        }
    }
    drive::exigeDansCourse(t);
}

class Run {
public:
    Run(const std::vector<Ligne_Script>& rows, const QString& dossier, const ScriptHooks& h)
        : rows_(rows), dossier_(dossier), h_(h) {}

    void passe1() {
        etatScript().passe = 1;
        // Every diameter is tried once before anything moves: circles of a
        // diameter already built give the same steps.
        std::set<double> faits;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            cede(int(i) + 1);
            if (arrete()) return;
            if (!rows_[i].cercle()) continue;
            if (!faits.insert(rows_[i].valeur()).second) continue;
            construit(int(i));
        }
    }

    void passe2() {
        etatScript().passe = 2;
        appel(QStringLiteral("Moteurs_On"), QString());
        drive::Moteurs_On();
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const int row = int(i) + 1;
            if (arrete()) break;
            cede(row);
            if (h_.debutLigne) h_.debutLigne(row);
            const Ligne_Script& l = rows_[i];
            chauffe(l.chauffe());
            ligne(int(i), l);
            if (h_.finLigne) h_.finLigne(row);
            cede(row);
        }
    }

    void fin() {
        appel(QStringLiteral("Chauffe_OnOff"), QStringLiteral("0"));
        drive::Chauffe_OnOff(0);
        g().Flag_Stop = 1;
        appel(QStringLiteral("Moteurs_Off"), QString());
        drive::Moteurs_Off();
    }

private:
    void appel(const QString& routine, const QString& args) {
        if (h_.appel) h_.appel(routine, args);
    }

    // The run's turn at each row: the row shown, a look at the clock (the
    // display and a STOP due at a time see it).
    void cede(int row) {
        etatScript().ligne = row;
        (void)io::clock().nowNs();
    }

    void construit(int index) {
        QString erreur;
        const double d = rows_[std::size_t(index)].valeur();
        appel(QStringLiteral("Compact_rs"), dossier_);
        if (construitCercle(d, dossier_, config(), &erreur)) {
            cercleConstruit_ = index;
        } else {
            cercleConstruit_ = -1;
            // Shown once the machine is safe; the circle row then runs nothing.
            throw VxError(err::FileNotFound, erreur);
        }
    }

    // The form's heat button for the row, and the main window's with it.
    void chauffe(bool on) {
        auto& r = drive::reglage();
        if (on) {
            if (r.PB_Chauffe.load() != 1) {
                r.Frequence_QPC = 1000000000;
                r.Debut_Periode_Chauffe = io::clock().nowNs();
            }
            r.PB_Chauffe = 1;
            drive::events().scriptHeatShown(true);
        } else {
            drive::events().scriptHeatShown(false);
            appel(QStringLiteral("Chauffe_OnOff"), QStringLiteral("0"));
            drive::Chauffe_OnOff(0);
            // The main window's heat button off again, whatever the windows.
            drive::events().heatShown(false, drive::OpenWindows{});
        }
    }

    void axe(int code, double d1, double d2, int sync) {
        if (arrete()) return;
        appel(QStringLiteral("Deplacement_Axe"), QString::number(code) + u';' + nombres({d1, d2}) + u';' +
                                                     QString::number(sync));
        drive::Deplacement_Axe(code, d1, d2, sync);
    }

    void ligne(int index, const Ligne_Script& l) {
        const int action = l.action();
        const double v = l.valeur();
        if (action >= 1 && action <= 8) {
            const CodesAxe& c = kCodes[action - 1];
            axe(c.aller, v, v, l.synchro());
            if (l.guillotine()) axe(c.retour, v, v, l.synchro());
        } else if (action == 9) {
            axe(2, v / 2, v / 2, 1);
            axe(4, v, v, 1);
            axe(5, v, v, 1);
            axe(3, v, v, 1);
            axe(2, v / 2, v / 2, 1);
        } else if (action == 10) {
            appel(QStringLiteral("Pause"), num::general(v));
            pauseScript(v);
        } else if (action == 11) {
            cercle(index);
        } else if (action == 12) {
            if (arrete()) return;
            appel(QStringLiteral("Moteurs_On"), QString());
            drive::Moteurs_On();
            appel(QStringLiteral("Aller_Position"), nombres({0, 0, 0, 0}));
            drive::Aller_Position(0, 0, 0, 0);
        }
    }

    // A circle row runs the step file of its own diameter (the one pass 1
    // left when it is this row's, else built again now) through the cut
    // executor, with no cut environment: the lines only. A circle that runs
    // to its end leaves the stop flag as it was, so the script goes on; a
    // stop or an error leaves it raised and the run ends.
    void cercle(int index) {
        if (arrete()) return;
        if (cercleConstruit_ != index) construit(index);
        cercleConstruit_ = -1;
        const QString chemin = drive::cheminFichierRun(dossier_);
        appel(QStringLiteral("Execute_Decoupe"), chemin);
        drive::Execute_Decoupe(chemin);
    }

    const std::vector<Ligne_Script>& rows_;
    QString dossier_;
    const ScriptHooks& h_;
    int cercleConstruit_ = -1;
};

} // namespace

std::vector<PointCercle> cercleScript(double d) {
    std::vector<PointCercle> out;
    const double r = d / 2;
    const double diametre = 2 * r;
    const double pi = 4.0 * std::atan(1.0);
    for (int a = 30; a <= 360; a += 15) {
        PointCercle p;
        if (a != 360) {
            const double angle = pi * 2 * a / 360;
            p.x = arrondi12(r * std::sin(angle) / diametre);
            p.y = arrondi12((r * std::cos(angle) - r) / diametre);
        }
        out.push_back(p);
    }
    return out;
}

bool construitCercle(double d, const QString& dossier, const Config_Machine& config, QString* erreur) {
    const QString lieu = dossier.isEmpty() ? folder::program() : dossier;
    try {
        drive::ContexteSegment ctx;
        ctx.blocOuvert = false;
        ctx.config = &config;
        ctx.pins = &drive::pins();
        drive::StockageLignes stockage;
        {
            drive::FichierPas fichier(lieu);
            PointCercle avant;
            const double diametre = 2 * (d / 2);
            for (const PointCercle& p : cercleScript(d)) {
                for (int cote = 1; cote <= 2; ++cote) {
                    drive::Segment s;
                    s.mode = 1;
                    s.cote = cote;
                    s.nouveauX = p.x;
                    s.ancienX = avant.x;
                    s.nouveauY = p.y;
                    s.ancienY = avant.y;
                    s.etendueX = 1;
                    s.etendueY = 1;
                    s.longueurX = diametre;
                    s.longueurY = diametre;
                    s.mmX = cote == 1 ? config.X1.mm : config.X2.mm;
                    s.mmY = cote == 1 ? config.Y1.mm : config.Y2.mm;
                    // The wire goes round from the circle's start and back to it.
                    s.origineX = 0;
                    s.origineY = 0;
                    drive::segmentPas(s, stockage, cote == 2 ? &fichier : nullptr, ctx);
                }
                avant = p;
            }
            fichier.ferme();
        }
        compact::Progress progress;
        compact::compactStepFile(lieu, progress);
        return true;
    } catch (const VxError& e) {
        // Neither a part of this circle's step file nor the run file of an
        // older one is left to be taken for it.
        drive::supprimeFichiersDecoupe(lieu);
        if (erreur) *erreur = QStringLiteral("Le cercle de diamètre %1 mm n'a pas pu être préparé : %2")
                                  .arg(num::general(d), e.text());
        return false;
    }
}

std::optional<RefusScript> verifieScript(const std::vector<Ligne_Script>& rows, const Config_Machine& config) {
    const double X = config.Machine_Longueur;
    const double Y = config.Machine_Hauteur;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Ligne_Script& l = rows[i];
        const int row = int(i) + 1;
        const int action = l.action();
        const bool cercle = action == 11 || l.cercle();
        if (action == 0 && !cercle) continue;
        const double v = l.valeur();
        auto refus = [&](const QString& pourquoi) {
            return RefusScript{row, QStringLiteral("Ligne %1 du script (« %2 », valeur « %3 ») : %4. Le script ne "
                                                   "démarre pas.")
                                        .arg(row)
                                        .arg(l.cells[0], l.cells[3], pourquoi)};
        };
        if (action == 12) continue;
        if (!std::isfinite(v)) return refus(QStringLiteral("la valeur n'est pas un nombre fini"));
        if (cercle) {
            if (v <= 0) return refus(QStringLiteral("un cercle demande un diamètre supérieur à 0"));
            if (v > X || v > Y)
                return refus(QStringLiteral("le cercle dépasse la course de la machine (longueur %1 mm, hauteur %2 mm)")
                                 .arg(num::general(X), num::general(Y)));
        } else if (action == 9) {
            if (v > X || v > Y)
                return refus(QStringLiteral("le carré dépasse la course de la machine (longueur %1 mm, hauteur %2 mm)")
                                 .arg(num::general(X), num::general(Y)));
        } else if (action >= 1 && action <= 8) {
            const bool x = actionX(action);
            const double course = x ? X : Y;
            if (v > course)
                return refus(QStringLiteral("le déplacement dépasse la course de la machine (%1 %2 mm)")
                                 .arg(x ? QStringLiteral("longueur") : QStringLiteral("hauteur"), num::general(course)));
        }
    }
    return std::nullopt;
}

bool pauseScript(double v) {
    float duree = float(v * 1000);
    if (duree > 10000.0f) duree = 10000.0f;
    if (!(duree > 0)) return true;
    const std::int64_t dureeNs = std::int64_t(double(duree) * 1e6);
    io::Clock& c = io::clock();
    const std::int64_t debut = c.nowNs();
    for (;;) {
        if (arrete()) return false;
        const std::int64_t t = c.nowNs();
        if (t < debut || t - debut >= dureeNs) return true;
        c.sleepNs(std::min(kTranchePauseNs, dureeNs - (t - debut)));
    }
}

EtatScript& etatScript() {
    static EtatScript e;
    return e;
}

void Execute_Script(const std::vector<Ligne_Script>& rows, const QString& dossier, const ScriptHooks& hooks) {
    EtatScript& e = etatScript();
    e.enCours = true;
    Run run(rows, dossier, hooks);
    struct Fin {
        Run& run;
        ~Fin() {
            // The end sequence on every way out; the motion's own guard then
            // makes the machine safe again.
            try {
                run.fin();
            } catch (...) {
                g().Flag_Stop = 1;
            }
            etatScript().ligne = 0;
            etatScript().passe = 0;
            etatScript().enCours = false;
        }
    } fin{run};
    // The whole path first: a refused script builds no circle and leaves no
    // step file behind.
    planScript(rows);
    // The whole path is checked: the script's own moves and circles are not
    // checked again one by one, so nothing refuses a part of it under way.
    const drive::CourseVerifiee verifiee;
    run.passe1();
    if (arrete()) return;
    run.passe2();
}

Lancement Command4_Click(const std::vector<Ligne_Script>& rows, const QString& dossier, const ScriptHooks& hooks,
                         std::function<void()> fin, RefusScript* refus) {
    if (rows.empty()) return Lancement::Vide;
    if (drive::mouvementEnCours() || etatScript().enCours.load()) return Lancement::Occupe;
    if (const auto r = verifieScript(rows, config())) {
        if (refus) *refus = *r;
        drive::events().message(r->message, drive::MessageKind::Warning);
        return Lancement::Refuse;
    }
    g().Flag_Stop = 0;
    auto corps = [copie = rows, dossier, hooks] { Execute_Script(copie, dossier, hooks); };
    if (!drive::lanceMouvement(corps, std::move(fin))) return Lancement::Occupe;
    return Lancement::Lance;
}

void Command7_Click() { drive::Stop_Mouvement(); }

} // namespace vx::tools
