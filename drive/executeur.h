#pragma once
// Execute_Decoupe: the cut executor. Runs the run file of a cut from the
// pre-heat and the start position to the return: the counting pass (every
// line checked before anything moves), motor power, pre-heat, the free or
// assisted start, the sweep catch-up, the line loop through Envoi_Pas, and
// after it the back-off, the return, the form's state and the run file's
// removal.
//
// It runs on the motion thread (inline in tests and the probe) and talks to
// the launching form only through a CutEnvironment; the run line being
// executed is published (decoupePubliee()) for the live display, which the
// window draws at its own rate.
//
// Whichever way it ends (its end, STOP, an output failure, a bad line, an
// exception), a real cut leaves the heat and the motors off and the run file
// deleted; a simulation writes nothing to the machine at all.
#include "drive/cutbuilder.h"
#include "drive/positionnement.h"

#include <QString>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace vx::drive {

class CutEnvironment;

// What the executor publishes while it runs.
class DecoupePubliee {
public:
    // The run line being executed (empty before the first line).
    QString ligne() const;
    // Grows by one at every line.
    std::uint64_t version() const;
    void setLigne(const QString& ligne);
    void efface();

private:
    mutable std::mutex mutex_;
    QString ligne_;
    std::uint64_t version_ = 0;
};
DecoupePubliee& decoupePubliee();

// The status line during the line loop: "Pt. en cours : " + comment + " / "
// + the root profile's row count.
QString texteLigneEnCours(const QString& commentaire, int lignesEmplanture);
// The same from the status text of the current language, read once before a
// run's line loop ("%1" the comment, "%2" the count).
QString modeleLigneEnCours();
QString texteLigneEnCours(const QString& modele, const QString& commentaire, int lignesEmplanture);

// The comment of a run line: the text after its first "!" (empty when none).
QString commentaireLigne(const QString& ligne);

// Runs the run file `chemin` with the run mode Mode_Decoupe (0 a cut, else a
// simulation). The block form or the wizard is in use while Bloc_Ouvert or
// CDS_Actif is true; otherwise (a script's circle) only the lines and the
// after-cut catch-up run. With Flag_Stop already 1, or an empty run file,
// nothing happens and the file stays. Otherwise it ends with Flag_Stop 1 and
// the file deleted. A bad line, a missing file or any other error stops the
// run safely and shows its message; nothing is thrown.
void Execute_Decoupe(const QString& chemin, CutEnvironment& env);

// A cut's whole run planned in the step counts the port gets, from the
// gauge's position: the positioning to the bottom lines (assisted), the
// sweep catch-up and the advance to the trailing edge, the lines of the run
// file, the back-off to where the carriages were after the catch-up (5 mm
// behind it in a free cut), the catch-up taken back and, in an assisted cut,
// the return to the positions the cut started from. The moves around the
// lines are planned only while the block form or the wizard is in use.
struct PlanRun {
    std::int64_t total = 0;      // the progress total: the sum of the lines' counts
    std::int64_t pasLignes = 0;  // the steps the lines output
    bool forme = false;
    bool libre = false;
    std::optional<MouvementPlan> hauteur;
    std::vector<MouvementPlan> rattrapage;
    std::vector<MouvementPlan> retour;
    std::optional<MouvementPlan> retourHauteur;

    // Every step the run outputs, each taking one step period.
    std::int64_t pasEnvoyes() const;
};

// Plans the run of the block form's or the wizard's cut and, unless `exige`
// is false, checks it as the run does before its first step (the panel's
// width, the whole path against the travel); a refusal is recorded in
// verdictCourse() and throws vx::VxError with its message.
PlanRun Planifie_Decoupe(const QString& chemin, CutEnvironment& env, bool exige = true);

// The checks a cut's run makes before anything moves, without the run: the
// run file read, the panel's width and the whole path against the machine
// (from the gauge's position, in the present Mode_Decoupe). A refusal is
// recorded in verdictCourse() and throws vx::VxError with its message.
void Verifie_Decoupe(const QString& chemin, CutEnvironment& env);

// A script's circle: the run file with no cut environment at all. Only the
// lines run (no pre-heat, positioning, catch-up or end-of-cut returns, the
// block form's fields never read, whether or not it is open). A stop, an
// error or a refused motor power ends it as above, the file deleted and the
// motors off; at its normal end the file is deleted and the stop flag is
// left as it is, so that the script goes on unless a stop was raised
// meanwhile, and the motors stay on for the script's next row.
void Execute_Decoupe(const QString& chemin);

// The cut file builder with the executor as its hand-over: the executor
// runs the run file that this build has just written, and no other; a build
// that stops runs nothing.
CutResult Decoupe(const CutJob& job, CutEnvironment& env, CutHooks hooks = {});

} // namespace vx::drive
