// Prepare_Decoupe: set-up, the walk of both outlines, the leading-edge
// clearance and the finish.
#include "drive/cutbuilder.h"

#include "core/globals.h"
#include "core/language.h"
#include "drive/driveevents.h"
#include "drive/drivestate.h"
#include "drive/stepfile.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/stepcompact.h"
#include "platform/vxerror.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace vx::drive {

namespace {

using Point = ContourDecoupe::Point;

// A build that cannot go on: its message is shown and it stops.
struct Arret {
    QString message;
};

// One side of the walk.
struct Cote {
    const ContourDecoupe* contour = nullptr;
    // The first row is loaded as the starting point, so reading begins at one. As an index from
    // zero, the same number designates the next row to read.
    std::size_t lues = 1;      // number of the last row read
    Point courant;             // where the wire end is
    Point suivant;             // read, not yet written while enAttente
    bool enAttente = false;
    double pourcentage = 0;    // of the current point along the contour
    std::size_t lignes() const { return contour->points.size(); }
};

// Rounds through decimal text, so the result is the double nearest to the two-decimal number:
// 49.996 becomes 50. The buffer holds even the largest double, whose fixed form has 309 digits
// before the point.
double arrondiDeuxDecimales(double v) {
    if (!std::isfinite(v)) return v;
    char b[400];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 2);
    double out = 0;
    std::from_chars(b, r.ptr, out);
    return out;
}

// Must run before the walk, which takes the first point of each outline and divides by its X
// extent.
void verifieContour(const ContourDecoupe& c, const QString& nom) {
    if (c.points.empty())
        throw Arret{Texte_Langue(QStringLiteral("Machine"), QStringLiteral("ContourVide"), QStringLiteral("Découpe impossible : le contour %1 n'a aucun point."), {nom})};
    if (c.etendueX == 0 || c.etendueY == 0)
        throw Arret{Texte_Langue(QStringLiteral("Machine"), QStringLiteral("ContourNul"), QStringLiteral("Découpe impossible : le contour %1 a une étendue nulle."), {nom})};
}

// The leading-edge clearance moves.
class Degagements {
public:
    // Resolves the pin masks once for all the moves. The tip's own X axis gets separate masks
    // because the horizontal clearance moves it alone, while the other masks join both sides. On X
    // the direct table means forward and the inverse one backward; on Y the direct table means
    // down and the inverse one up.
    Degagements(const CutJob& job, FichierPas& f) : job_(job), f_(f) {
        const Config_Machine& c = job.config;
        const PinTables& t = job.pins;
        const Axe& xs = axeXSaumon(job) == 1 ? c.X1 : c.X2;
        nomSaumon_ = axeXSaumon(job) == 1 ? "X1" : "X2";
        m_ = xs.mm;
        saumonAvant_ = bitDuPin(t.Bits_Sens, xs.Sens);
        saumonArriere_ = bitDuPin(t.Bits_Sens_Inv, xs.Sens);
        saumonPas_ = bitDuPin(t.Bits_Pas, xs.Avance);
        xAvant_ = bitDuPin(t.Bits_Sens, c.X1.Sens) | bitDuPin(t.Bits_Sens, c.X2.Sens);
        xArriere_ = bitDuPin(t.Bits_Sens_Inv, c.X1.Sens) | bitDuPin(t.Bits_Sens_Inv, c.X2.Sens);
        xPas_ = bitDuPin(t.Bits_Pas, c.X1.Avance) | bitDuPin(t.Bits_Pas, c.X2.Avance);
        yDescend_ = bitDuPin(t.Bits_Sens, c.Y1.Sens) | bitDuPin(t.Bits_Sens, c.Y2.Sens);
        yMonte_ = bitDuPin(t.Bits_Sens_Inv, c.Y1.Sens) | bitDuPin(t.Bits_Sens_Inv, c.Y2.Sens);
        yPas_ = bitDuPin(t.Bits_Pas, c.Y1.Avance) | bitDuPin(t.Bits_Pas, c.Y2.Avance);
    }

    // Horizontal moves the tip wire end alone, takes both ends 10 mm forward and back, then
    // returns the tip. The other two go round a box that starts and ends at mid-height: with a
    // thickness of 20, Carre goes down 10, forward 20, up 20, back 20 and down 10, while Rectangle
    // goes forward and back by 10 only.
    void ecris(int kind) {
        const double h = job_.epaisseurEmplanture;
        switch (kind) {
        case Horizontal: {
            // The floor comes before the absolute value, so the sign matters: a difference of
            // -15.5 gives 16, and 15.5 gives 15.
            const double D = std::fabs(std::floor(valeursEmplanture(job_).bordAttaque - valeursSaumon(job_).bordAttaque));
            const std::string avance = nomSaumon_ + "A";
            const std::string retour = nomSaumon_ + "R";
            mouvement(D, saumonAvant_, saumonPas_, avance, MouvementFixe::RattrapageAvant);
            mouvement(10, xAvant_, xPas_, "X1AX2A", MouvementFixe::AvanceSynchro);
            mouvement(10, xArriere_, xPas_, "X1RX2R", MouvementFixe::RetourSynchro);
            mouvement(D, saumonArriere_, saumonPas_, retour, MouvementFixe::RattrapageRetour);
            break;
        }
        case Carre:
        case Rectangle: {
            const double x = kind == Carre ? h : h / 2;
            const double monte = kind == Carre ? h : 2 * (h / 2);
            mouvement(h / 2, yDescend_, yPas_, "Y1DY2D", MouvementFixe::DegagementDescend);
            mouvement(x, xAvant_, xPas_, "X1AX2A", MouvementFixe::DegagementAvance);
            mouvement(monte, yMonte_, yPas_, "Y1MY2M", MouvementFixe::DegagementMonte);
            mouvement(x, xArriere_, xPas_, "X1RX2R", MouvementFixe::DegagementRecule);
            mouvement(h / 2, yDescend_, yPas_, "Y1DY2D", MouvementFixe::DegagementDescend);
            break;
        }
        default:
            break;
        }
    }

private:
    void mouvement(double distance, std::uint8_t direction, std::uint8_t pas, std::string_view labels,
                   MouvementFixe m) {
        const std::int64_t n = lignesMouvement(distance, m_);
        // Each repetition is one step of the same move, so the text is built once and written n
        // times.
        std::string ligne;
        ajouteLignePas(ligne, direction, pas, kChauffeMouvementFixe, labels, texteMouvementFixe(m), true);
        for (std::int64_t i = 0; i < n; ++i) f_.ecris(ligne);
    }

    const CutJob& job_;
    FichierPas& f_;
    std::string nomSaumon_;
    double m_ = 0;
    std::uint8_t saumonAvant_ = 0, saumonArriere_ = 0, saumonPas_ = 0;
    std::uint8_t xAvant_ = 0, xArriere_ = 0, xPas_ = 0;
    std::uint8_t yDescend_ = 0, yMonte_ = 0, yPas_ = 0;
};

void montre(const QString& message) {
    events().message(message, MessageKind::Warning);
}

} // namespace

// Maps the whole contour to 0 to 100 %, with the first surface running from x = c down to 0 and
// the second back up to c. With c = 200 and x = 50 the first surface gives 37.5 and the second
// 62.5; both give 50 at x = 0. The caller must make sure that c is not zero.
double Pourcentage_Corde(double x, double c, bool secondeSurface) {
    const double p = secondeSurface ? 100 * (0.5 + x / (2 * c)) : 100 * (1 - x / c) / 2;
    return arrondiDeuxDecimales(p);
}

// The root lies on side W for a left wing and on side 0 otherwise; valeursSaumon() makes the
// opposite choice, so the two must change together.
ValeursCote valeursEmplanture(const CutJob& job) {
    const PlacementMachine& p = job.placement;
    if (job.aileGauche) return {p.X_BA_CoteW - p.X_BdF_CoteW, std::fabs(p.Y_Haut_CoteW - p.Y_Bas_CoteW), p.X_BA_CoteW};
    return {p.X_BA_Cote0 - p.X_BdF_Cote0, std::fabs(p.Y_Haut_Cote0 - p.Y_Bas_Cote0), p.X_BA_Cote0};
}

ValeursCote valeursSaumon(const CutJob& job) {
    const PlacementMachine& p = job.placement;
    if (job.aileGauche) return {p.X_BA_Cote0 - p.X_BdF_Cote0, std::fabs(p.Y_Haut_Cote0 - p.Y_Bas_Cote0), p.X_BA_Cote0};
    return {p.X_BA_CoteW - p.X_BdF_CoteW, std::fabs(p.Y_Haut_CoteW - p.Y_Bas_CoteW), p.X_BA_CoteW};
}

// Changing either the wing or the motor side swaps the axis: a left wing with the motor on side 0
// gives X1, and a right wing with that motor gives X2.
int axeXSaumon(const CutJob& job) {
    const bool moteur0 = job.config.Panneau_Moteur == 0;
    if (job.aileGauche) return moteur0 ? 1 : 2;
    return moteur0 ? 2 : 1;
}

// The range is checked before the conversion to whole steps, and a quotient that is not finite is
// refused as an overflow. One is added to the floored count, so a distance of zero still gives one
// line.
std::int64_t lignesMouvement(double distance, double mm) {
    if (mm == 0) throw VxError(err::DivisionByZero, QStringLiteral("Division by zero"));
    const double pas = distance / mm;
    if (!std::isfinite(pas) || std::fabs(pas) > double(std::numeric_limits<std::int32_t>::max()))
        throw VxError(err::Overflow, QStringLiteral("Overflow"));
    return num::floorSteps(pas) + 1;
}

// Opens the step file, checks both outlines, walks them into step lines, closes and compacts the
// file, then hands the run file to the executer hook if there is one. A VxError or Arret raised
// inside the build does not leave this method: it comes back as a result with arrete set and its
// message.
CutResult Prepare_Decoupe(const CutJob& job, const CutHooks& hooks) {
    CutResult res;
    Globals& G = g();
    G.Debut_Decoupe = QTime::currentTime();
    StockageLignes stockage;
    std::optional<FichierPas> fichier;

    // A build that stops leaves no part of its step file behind: a partial
    // step file is never taken for a cut. A failed file or compaction takes
    // the run file with it too.
    const QString lieu = job.dossier.isEmpty() ? folder::program() : job.dossier;
    // The stop flag is raised first, and the step file object is destroyed before the deletion
    // because Windows normally refuses to delete a file that is still open.
    auto arrete = [&](const QString& message, bool runAussi) {
        G.Flag_Stop = 1;
        fichier.reset();
        if (runAussi) supprimeFichiersDecoupe(lieu);
        else QFile::remove(cheminFichierPas(lieu));
        res.arrete = true;
        res.message = message;
        return res;
    };

    try {
        try {
            fichier.emplace(job.dossier);
        } catch (const VxError& e) {
            throw Arret{e.text()};
        }
        fichier->observateur = hooks.ligne;
        // Clears a stop left from before this build. From here on, a value of 1 seen after a
        // segment ends the walk.
        G.Flag_Stop = 0;
        G.Fleche_Aile = job.fleche;

        const ValeursCote vE = valeursEmplanture(job);
        const ValeursCote vS = valeursSaumon(job);
        verifieContour(job.emplanture, QStringLiteral("d'emplanture"));
        verifieContour(job.saumon, QStringLiteral("de saumon"));

        ContexteSegment ctx;
        ctx.blocOuvert = job.blocOuvert;
        ctx.aileGauche = job.aileGauche;
        ctx.placement = job.placement;
        ctx.config = &job.config;
        ctx.pins = &job.pins;

        Cote cotes[2];
        cotes[0].contour = &job.emplanture;
        cotes[1].contour = &job.saumon;
        for (Cote& c : cotes) c.courant = c.contour->points.front();
        Cote& E = cotes[0];
        Cote& S = cotes[1];

        bool degagementFait = false;
        bool secondeSurface = false;
        QString erreurSegment;

        // Writes one side's move from courant to suivant without changing the side, so avance()
        // must come after it. Only the first failure message is kept; the walk itself ends on
        // Flag_Stop, not on the returned value.
        auto segment = [&](int mode, int numero) {
            Cote& c = cotes[numero - 1];
            const ValeursCote& v = numero == 1 ? vE : vS;
            Segment s;
            s.mode = mode;
            s.cote = numero;
            s.nouveauX = c.suivant.x;
            s.ancienX = c.courant.x;
            s.nouveauY = c.suivant.y;
            s.ancienY = c.courant.y;
            s.etendueX = c.contour->etendueX;
            s.etendueY = c.contour->etendueY;
            s.longueurY = v.longueurY;
            s.longueurX = v.longueurX;
            s.mmX = numero == 1 ? job.config.X1.mm : job.config.X2.mm;
            s.mmY = numero == 1 ? job.config.Y1.mm : job.config.Y2.mm;
            // The root's row number is used for both sides, even when the tip advances alone.
            s.point = std::int64_t(E.lues);
            // Each wire end is planned from the outline's first point, where it starts.
            s.origineX = c.contour->points.front().x;
            s.origineY = c.contour->points.front().y;
            QString message;
            if (!Segment_Pas(s, stockage, &*fichier, ctx, &message) && erreurSegment.isEmpty()) erreurSegment = message;
        };
        // The percentage is taken from the point just written, with the formula of the surface
        // that both sides currently share.
        auto avance = [&](Cote& c) {
            c.pourcentage = Pourcentage_Corde(c.suivant.x, c.contour->etendueX, secondeSurface);
            c.courant = c.suivant;
            c.enAttente = false;
        };

        // Each turn keeps at most one point pending per side and writes the side that lags, or
        // both when their rounded percentages agree. With the root at 20 % and the tip at 35 %,
        // the root moves alone until it catches up. Every turn writes at least one pending point,
        // so the walk ends.
        for (;;) {
            // Both outlines read to their last row and every point written.
            if (E.lues == E.lignes() && S.lues == S.lignes() && !E.enAttente && !S.enAttente) break;

            if (hooks.progression) hooks.progression(double(E.lues) / double(E.lignes()) * 100);

            for (Cote& c : cotes) {
                if (!c.enAttente && c.lues < c.lignes()) {
                    c.suivant = c.contour->points[c.lues];
                    ++c.lues;
                    c.enAttente = true;
                }
                // A side reaches 100 % once its last point is written.
                if (c.lues == c.lignes() && !c.enAttente) c.pourcentage = 100;
            }

            if (job.degagement == Aucun) degagementFait = true;
            // Rounding to whole percents lets points that nearly match move together: 19.6 and
            // 20.4 both count as 20. Halves go to the even number, so 49.5 already counts as 50
            // and 20.5 as 20.
            const double pE = num::roundHalfEven(E.pourcentage);
            const double pS = num::roundHalfEven(S.pourcentage);
            // Both ends must have reached the leading edge, and the flag keeps the clearance from
            // being written twice. It goes into the file here, before the next outline segment.
            if (!degagementFait && pE >= 50 && pS >= 50) {
                Degagements(job, *fichier).ecris(job.degagement);
                degagementFait = true;
            }
            // The switch waits for both sides because they share one formula. Without it, x
            // growing again on the second surface would bring the percentages back down from 50
            // and upset the choice of the lagging side.
            if (!secondeSurface && pE >= 50 && pS >= 50) secondeSurface = true;

            // A side with nothing left to write leaves the other to advance alone.
            const bool ensemble = E.enAttente && S.enAttente && pE == pS;
            // If this is false and the sides do not move together, the tip has a pending point:
            // the test at the top of the loop has already ruled out that neither side has one.
            const bool emplantureSeule = E.enAttente && (!S.enAttente || pE < pS);
            if (ensemble) {
                segment(1, 1);
                segment(1, 2);
                avance(E);
                avance(S);
            } else if (emplantureSeule) {
                segment(0, 1);
                avance(E);
            } else {
                segment(0, 2);
                avance(S);
            }

            // A step file the disk could not hold takes the older run file with it.
            if (G.Flag_Stop.load() == 1) return arrete(erreurSegment, fichier->echecEcriture());
        }

        // The file is closed and released before compaction, which reads it back from disk.
        try {
            fichier->ferme();
        } catch (const VxError& e) {
            throw Arret{e.text()};
        }
        fichier.reset();

        compact::Progress progress;
        try {
            compact::compactStepFile(job.dossier.isEmpty() ? folder::program() : job.dossier, progress);
        } catch (const VxError& e) {
            throw Arret{Texte_Langue(QStringLiteral("Machine"), QStringLiteral("Compactage"), QStringLiteral("Compactage impossible : %1"), {e.text()})};
        }
        res.total = progress.total;
        res.fichierRun = cheminFichierRun(job.dossier);
        // Mode 99 stops here with the run file built and its total known, but nothing executed.
        if (job.mode == 99) return res;
        if (hooks.executer) {
            // Set before the call, so it stays true even if the hook throws a VxError, which the
            // handlers below then turn into a stopped result.
            res.execute = true;
            hooks.executer(res.fichierRun);
        }
        return res;
    } catch (const Arret& a) {
        // Errors that arrive here are shown at once, and both the step file and the run file are
        // removed, so an earlier run file cannot be taken for this cut.
        montre(a.message);
        return arrete(a.message, true);
    } catch (const VxError& e) {
        montre(e.text());
        return arrete(e.text(), true);
    }
}

} // namespace vx::drive
