#pragma once
// The machine's travel under every motion that follows a planned path (a cut,
// a simulation, the positioning moves, a script's rows): before the first
// step the whole path is followed in whole steps from the gauge's position,
// and a path that leaves 0 to Machine_Longueur on X1 and X2 or 0 to
// Machine_Hauteur on Y1 and Y2 is refused before anything moves or heats.
// The manual jogs keep only the gauge's own limits.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace vx::drive {

// The first axis that leaves the travel: its name ("X1", "X2", "Y1", "Y2"),
// the planned extreme and the limit it passes, in mm. Axis 4 ("Z", along the
// wire) is a panel wider than the machine: its width and the machine's.
struct RefusCourse {
    int axe = 0;
    double prevu = 0;
    double limite = 0;
};

// A planned path in whole steps of each axis, from the gauge's position.
class Trajet {
public:
    Trajet();  // at the gauge's position

    // n steps of each axis named in `labels` (a step-file line's labels):
    // up for its forward label ("X1A", "X2A", "Y1M", "Y2M"), down otherwise.
    void pas(const QString& labels, std::int64_t n);
    // n steps (signed) of axis i (0 X1, 1 X2, 2 Y1, 3 Y2).
    void pas(int i, std::int64_t n);
    // A stretch of lines whose own extremes from its start are known: axis i
    // goes between `bas` and `haut` steps from here and ends `fin` from here.
    void etendue(int i, std::int64_t bas, std::int64_t haut, std::int64_t fin);
    // The whole steps of a move to these positions (mm, in the gauge's
    // frame), from where the path is: each axis to the step nearest its
    // target, counted once. When the target lies on the machine but that
    // step does not (the gauge keeps a part below one step), the nearest
    // step inside the travel. Signed, per axis; 0 for an axis without a
    // step length.
    std::array<std::int64_t, 4> pasVers(const std::array<double, 4>& cibles) const;
    // The same move followed on the path; gives its steps.
    std::array<std::int64_t, 4> allerA(const std::array<double, 4>& cibles);
    // Puts every axis back to the gauge frame's origin without a move (a free
    // cut makes the wire's place the origin): later positions count from here.
    void origineIci();

    double position(int i) const;  // mm, in the gauge's frame
    std::int64_t positionPas(int i) const { return pas_[std::size_t(i)]; }

    // The first axis whose extremes leave the travel, or nothing.
    std::optional<RefusCourse> refus() const;

private:
    std::array<std::int64_t, 4> pas_{}, min_{}, max_{};
    std::array<double, 4> mm_{}, reste_{};
    // The gauge's frame: its shift from the machine's in steps (a free cut
    // makes the wire's place the origin) and its part below one step.
    std::array<std::int64_t, 4> decalage_{};
    std::array<double, 4> repere_{};
};

// The message of a refused path, in the user's language.
QString texteRefusCourse(const RefusCourse& r);
// The message of a panel wider than the machine.
QString texteRefusLargeur(double largeur, double machine);

// The last verdict of the travel check in the running program (the probe
// prints it): reset at each motion's start, set by each check.
struct VerdictCourse {
    bool verifie = false;
    std::optional<RefusCourse> refus;
};
VerdictCourse& verdictCourse();

// Checks a path; on a refusal records it and throws vx::VxError with the
// message (the motion's guard makes the machine safe and shows it). Inside a
// run whose whole path was checked (CourseVerifiee), the moves of that run
// are not checked again: nothing refuses a part of a run under way.
void exigeDansCourse(const Trajet& t);

// Held by a run (a script) once its whole path has been checked: the moves
// and cuts it makes on this thread are not checked one by one.
class CourseVerifiee {
public:
    CourseVerifiee();
    ~CourseVerifiee();
    CourseVerifiee(const CourseVerifiee&) = delete;
    CourseVerifiee& operator=(const CourseVerifiee&) = delete;
};
bool courseDejaVerifiee();
// The same for a panel's width against Machine_Largeur (unchecked when the
// machine's width is not set).
void exigeLargeur(double largeur);

// The verdict as one line of the block form, in the user's language: the
// cut stays on the machine, or which axis leaves it and by how much.
QString texteLigneVerdict(const VerdictCourse& v);

// The last verdict as a line's value: "ok", "unchecked" when nothing was
// checked, or "refused;axis=X1;planned=-20,0000;limit=0,0000".
QString texteVerdict(const VerdictCourse& v);

} // namespace vx::drive
