#pragma once
// What the block form asks of the machine drive, through one narrow
// interface: start a real or simulated run of the cut, switch the motors on,
// the heat on or off, stop, redraw the wire position, send the wire to the
// start point. The form calls nothing else of the drive, so that its tests
// answer these calls with a fake.
//
// The program's own pilot reads what a run needs from the models when the
// run starts: the profile charts' outlines ("MSChart1", "MSChart3"), the
// block form's placement, wing side, clearance, state text and preheat
// (through the drive's CutEnvironment over the model "BLOC"), the machine
// configuration and the pin tables. The run goes on the motion thread (inline
// in tests and the probe); whichever way it ends, the machine is left safe
// (heat and motors off) before `fin` runs on the window thread.
#include "drive/course.h"
#include "drive/estimations.h"

#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::drive {
class CutEnvironment;
struct CutJob;
}

namespace vx {

class PiloteBloc {
public:
    virtual ~PiloteBloc() = default;

    // Builds and runs the cut (Prepare_Decoupe) for the present Mode_Decoupe
    // (0 a real cut, 1 a simulation); `fin` runs once the run has ended or
    // has been stopped, and also when the run could not start.
    virtual void decoupe(std::function<void()> fin) = 0;
    // Motors on (the STOP buttons turn yellow); false when the outputs failed.
    virtual bool moteursOn() = 0;
    // Heat on (non-zero) or off.
    virtual void chauffe(int on) = 0;
    // Raises the stop flag: the running move ends at its next step.
    virtual void stop() = 0;
    // Redraws the wire position in the block form's views (only while its
    // state text is "0").
    virtual void afficheProgression() = 0;
    // Deletes both step files of the program folder ("DECOUPE.TXT",
    // "DECOUPE.DPC"); a missing file is no error.
    virtual void supprimeFichiers() = 0;
    // The wire to the start point of the cut (Positionner_Depart with 0);
    // `fin` runs once the move has ended or has been stopped.
    virtual void positionnerDepart(std::function<void()> fin) = 0;
};

// The pilot the block form uses: the program's own until setPiloteBloc()
// gives another (not owned; nullptr restores the program's own).
PiloteBloc& piloteBloc();
void setPiloteBloc(PiloteBloc* p);

// The program's pilot over the drive.
class PiloteMachine : public PiloteBloc {
public:
    void decoupe(std::function<void()> fin) override;
    bool moteursOn() override;
    void chauffe(int on) override;
    void stop() override;
    void afficheProgression() override;
    void supprimeFichiers() override;
    void positionnerDepart(std::function<void()> fin) override;
};

// The cut job of the block form as the models hold it now: both outlines
// from the profile charts (each cell read in the comma notation, else as
// its leading number, the extents measured over the rows), the placement from the block form's
// boxes, wing side and clearance, the root thickness (Main's Text1), the
// sweep (zFleche of the block form), the configuration, the pin tables and
// Mode_Decoupe.
drive::CutJob travailBloc();

// The estimates form's "Calc": the cut file builder run over the block
// form's job as the models hold it now (travailBloc(), with the present
// Mode_Decoupe, 99 while the estimate runs), reporting its progress (0 to
// 100), and its whole run planned from the gauge as the cut would run it
// (time and travel verdict), or nullopt when the build stopped. Nothing
// reaches the machine.
std::optional<drive::EstimationRun> estimationBloc(const std::function<void(double)>& progression);

// The block's cut against the machine, checked as the cut itself checks it
// before its first step (one computation, from the same step counts): the
// panel's width, then the cut built from both profiles and its whole run
// from the gauge as it stands (the positioning to the bottom lines, the
// catch-up, the outline, the return). Without a profile only the moves
// around the outline are checked. Unchecked when the form is not open.
// Nothing reaches the machine; the verdict is also left in verdictCourse().
drive::VerdictCourse verdictBloc();

// A cut built only to be looked at (the verdict, a G-code export) is no
// run: for its life the cut mode is a real cut's, and at its end the mode,
// the stop flag and the run's start time are back as they were (a time
// shown is the run's; a cut called off stays called off).
class ConstructionSeule {
public:
    ConstructionSeule();
    ~ConstructionSeule();
    ConstructionSeule(const ConstructionSeule&) = delete;
    ConstructionSeule& operator=(const ConstructionSeule&) = delete;

private:
    int mode_;
    int arret_;
    QTime debut_;
};

// The cut executor: receives the run file of a complete build with the
// block form's environment, and runs it. The drive's executor
// (drive::Execute_Decoupe) unless another is put in its place; an empty one
// ends a build after its files are written.
using ExecuteurDecoupe = std::function<void(const QString& fichierRun, drive::CutEnvironment& env)>;
ExecuteurDecoupe& executeurDecoupe();

// The redraw of the wire position in the block form's views: the gauge's
// redraw hook (which the live display fills), only while the block form's
// state text is "0".
void Affiche_Progression_Decoupe();

} // namespace vx
