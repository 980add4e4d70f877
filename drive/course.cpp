/*
 * Follows a planned path in whole steps per axis and refuses it when one of its extremes leaves
 * the machine's travel. A Trajet starts from the gauge's position, each move shifts its step
 * counts and widens its extremes, and exigeDansCourse() has refus() compare those extremes with
 * the configured length and height. A refusal is recorded in the shared VerdictCourse, which the
 * text functions turn into messages, and then thrown. A per-thread counter lets the moves of a run
 * already checked as a whole skip the path check.
 */
#include "course.h"

#include "core/config.h"
#include "core/jauge.h"
#include "core/language.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <algorithm>
#include <cmath>

namespace vx::drive {

namespace {

const char* const kAxes[5] = {"X1", "X2", "Y1", "Y2", "Z"};
const char* const kAvant[4] = {"X1A", "X2A", "Y1M", "Y2M"};

QString texteLangue(const char* cle, const QString& repli) {
    const QString t = Lit_Chaine_Langue(QStringLiteral("Machine"), QString::fromLatin1(cle));
    // A key missing from the language file reads as its default "0".
    return t.isEmpty() || t == QLatin1String("0") ? repli : t;
}

} // namespace

// The position is split into whole steps and a remainder: 1.234 mm with steps of 0.01 mm gives 123
// steps and 0.004 mm. An axis whose gauge value is not a number starts at step 0.
Trajet::Trajet() {
    const Jauge_Position::Etat e = jauge().etat();
    for (std::size_t i = 0; i < 4; ++i) {
        mm_[i] = mmParPas(int(i));
        if (e.nombre[i]) {
            // The gauge's steps, taken over into this axis's step length.
            const double v = double(e.pas[i]) * e.mm[i] + e.reste[i];
            pas_[i] = mm_[i] != 0 ? std::llround(v / mm_[i]) : 0;
            reste_[i] = v - double(pas_[i]) * mm_[i];
        }
        // The extremes start at the current step, not at 0, so the starting place itself is
        // checked too.
        min_[i] = max_[i] = pas_[i];
    }
    // The remainder also becomes the frame's offset, so position() gives back the gauge's own
    // value before the first move.
    repere_ = reste_;
}

void Trajet::pas(int i, std::int64_t n) {
    const std::size_t k = std::size_t(i);
    pas_[k] += n;
    min_[k] = std::min(min_[k], pas_[k]);
    max_[k] = std::max(max_[k], pas_[k]);
}

// Direction comes from the exact forward label: 5 steps of "X1AX2R" add 5 to X1 and take 5 from
// X2. Unlike the signed overload, this one ignores a zero or negative count.
void Trajet::pas(const QString& labels, std::int64_t n) {
    if (n <= 0) return;
    for (int i = 0; i < 4; ++i) {
        if (!labels.contains(QLatin1String(kAxes[i]))) continue;
        pas(i, labels.contains(QLatin1String(kAvant[i])) ? n : -n);
    }
}

// The extremes must be widened before the position changes, because both are relative to the start
// of the stretch. From step 100, -3, 8 and 5 reach down to 97 and up to 108, and end at 105.
void Trajet::etendue(int i, std::int64_t bas, std::int64_t haut, std::int64_t fin) {
    const std::size_t k = std::size_t(i);
    min_[k] = std::min(min_[k], pas_[k] + bas);
    max_[k] = std::max(max_[k], pas_[k] + haut);
    pas_[k] += fin;
}

std::array<std::int64_t, 4> Trajet::pasVers(const std::array<double, 4>& cibles) const {
    const Config_Machine& c = config();
    std::array<std::int64_t, 4> n{};
    for (int i = 0; i < 4; ++i) {
        const std::size_t k = std::size_t(i);
        const double mm = mm_[k];
        if (mm == 0 || !std::isfinite(cibles[k])) continue;
        // The step of the gauge's frame nearest the target.
        std::int64_t cible = decalage_[k] + std::llround((cibles[k] - repere_[k]) / mm);
        // Where that step lies on the machine; a target on the machine keeps
        // its wire on it.
        const double limite = i < 2 ? c.Machine_Longueur : c.Machine_Hauteur;
        const double marge = 1e-6;
        const double surMachine = cibles[k] - repere_[k] + double(decalage_[k]) * mm + reste_[k];
        // With 0.01 mm steps, a remainder of 0.004 mm and a limit of 500 mm, a target of 500
        // rounds to step 50000, which lies at 500.004 mm. The floor below takes step 49999
        // instead, at 499.994 mm. A target outside the travel is left as it is, so that refus()
        // can report it.
        if (limite > 0 && surMachine >= -marge && surMachine <= limite + marge) {
            const double ou = double(cible) * mm + reste_[k];
            if (ou < -marge) cible = std::int64_t(std::ceil((-marge - reste_[k]) / mm));
            else if (ou > limite + marge) cible = std::int64_t(std::floor((limite + marge - reste_[k]) / mm));
        }
        // The difference is taken from the followed position, so rounding errors do not add up
        // from one move to the next.
        n[k] = cible - pas_[k];
    }
    return n;
}

std::array<std::int64_t, 4> Trajet::allerA(const std::array<double, 4>& cibles) {
    const auto n = pasVers(cibles);
    for (int i = 0; i < 4; ++i) pas(i, n[std::size_t(i)]);
    return n;
}

// Only the frame moves: the steps, the extremes and the machine remainder stay, so refus() still
// measures against the machine's travel.
void Trajet::origineIci() {
    decalage_ = pas_;
    repere_ = {};
}

double Trajet::position(int i) const {
    const std::size_t k = std::size_t(i);
    return double(pas_[k] - decalage_[k]) * mm_[k] + repere_[k];
}

// Axes are tested in index order and the low end before the high one, so a path that leaves in
// several places reports the first found. The margin keeps floating-point noise at a limit from
// counting as a refusal.
std::optional<RefusCourse> Trajet::refus() const {
    const Config_Machine& c = config();
    for (int i = 0; i < 4; ++i) {
        const std::size_t k = std::size_t(i);
        const double limite = i < 2 ? c.Machine_Longueur : c.Machine_Hauteur;
        // A machine whose travel is not set has nothing to check against.
        if (!(limite > 0)) continue;
        const double bas = double(min_[k]) * mm_[k] + reste_[k];
        const double haut = double(max_[k]) * mm_[k] + reste_[k];
        const double marge = 1e-6;
        if (bas < -marge) return RefusCourse{i, bas, 0};
        if (haut > limite + marge) return RefusCourse{i, haut, limite};
    }
    return std::nullopt;
}

QString texteRefusCourse(const RefusCourse& r) {
    const QString t = texteLangue("Course", QStringLiteral("Le trajet prévu sort de la course de la machine : l'axe "
                                                           "%1 irait jusqu'à %2 mm, limite %3 mm. Rien n'a bougé ni "
                                                           "chauffé."));
    return t.arg(QLatin1String(kAxes[std::size_t(std::clamp(r.axe, 0, 4))]), num::fixed(r.prevu, 4),
                 num::general(r.limite));
}

QString texteRefusLargeur(double largeur, double machine) {
    const QString t = texteLangue("Largeur", QStringLiteral("Le panneau est plus large que la machine : %1 mm pour "
                                                            "une largeur de %2 mm. La découpe n'est pas lancée."));
    return t.arg(num::general(largeur), num::general(machine));
}

VerdictCourse& verdictCourse() {
    static VerdictCourse v;
    return v;
}

namespace {
// A counter rather than a flag, so that the end of a nested CourseVerifiee leaves the outer one in
// force.
thread_local int g_courseVerifiee = 0;
}

CourseVerifiee::CourseVerifiee() { ++g_courseVerifiee; }
CourseVerifiee::~CourseVerifiee() { --g_courseVerifiee; }
bool courseDejaVerifiee() { return g_courseVerifiee > 0; }

// The check is marked as done before its result is known, so a passing path reads "ok" and not
// "unchecked". A later refusal still throws its own message but does not replace the first one
// recorded.
void exigeDansCourse(const Trajet& t) {
    if (courseDejaVerifiee()) return;
    VerdictCourse& v = verdictCourse();
    v.verifie = true;
    const auto r = t.refus();
    if (!r) return;
    if (!v.refus) v.refus = r;
    throw VxError(err::InvalidCall, texteRefusCourse(*r));
}

} // namespace vx::drive

namespace vx::drive {

// This check does not consult courseDejaVerifiee(), so it also runs inside a run already checked.
// The negated comparison lets a width that is not a number pass.
void exigeLargeur(double largeur) {
    VerdictCourse& v = verdictCourse();
    v.verifie = true;
    const double machine = config().Machine_Largeur;
    if (!(machine > 0) || !(largeur > machine + 1e-6)) return;
    if (!v.refus) v.refus = RefusCourse{4, largeur, machine};
    throw VxError(err::InvalidCall, texteRefusLargeur(largeur, machine));
}

QString texteLigneVerdict(const VerdictCourse& v) {
    if (!v.refus) return texteLangue("Course_Ok", QStringLiteral("La découpe reste dans la course."));
    const RefusCourse& r = *v.refus;
    if (r.axe == 4)
        return texteLangue("Course_Largeur_Ligne", QStringLiteral("Panneau plus large que la machine : %1 mm pour %2"))
            .arg(num::general(r.prevu), num::general(r.limite));
    // How far the axis leaves its travel.
    const double depasse = r.prevu < r.limite ? r.limite - r.prevu : r.prevu - r.limite;
    // The excess is positive at either end: -20 against 0 gives 20 mm, and 505 against 500 gives 5
    // mm.
    return texteLangue("Course_Ligne", QStringLiteral("Hors course : %1 jusqu'à %2 mm (limite %3, %4 mm de trop)"))
        .arg(QLatin1String(kAxes[std::size_t(std::clamp(r.axe, 0, 4))]), num::fixed(r.prevu, 4), num::general(r.limite),
             num::fixed(depasse, 4));
}

QString texteVerdict(const VerdictCourse& v) {
    if (!v.refus) return v.verifie ? QStringLiteral("ok") : QStringLiteral("unchecked");
    return QStringLiteral("refused;axis=%1;planned=%2;limit=%3")
        .arg(QLatin1String(kAxes[std::size_t(std::clamp(v.refus->axe, 0, 4))]), num::fixed(v.refus->prevu, 4),
             num::fixed(v.refus->limite, 4));
}

} // namespace vx::drive
