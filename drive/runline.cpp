/*
 * Turns text lines of the form count-direction;step*heat:labels into runs of steps. Each non-blank
 * line is parsed field by field, then its count is held against the machine's travel for the axes
 * its step byte drives. A line that fails either test is set aside with its number while reading
 * goes on. The limits come from the current configuration and pin tables, so both must be set
 * before a block is read.
 */
#include "runline.h"

#include "core/config.h"
#include "core/pintables.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace vx::drive {

namespace {

// A byte field: digits only, 0 to 255.
std::optional<std::uint8_t> octet(const QString& s) {
    const QString t = s.trimmed();
    // At most three characters, so v cannot pass 999 before the range test.
    if (t.isEmpty() || t.size() > 3) return std::nullopt;
    int v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v > 255) return std::nullopt;
    return std::uint8_t(v);
}

// The step bit of an axis: Bits_Pas at its step pin, 0 for a pin outside the tables.
std::uint8_t bitPas(const Axe& a) {
    // Bounded before the cast, since a double outside int's range has no defined conversion.
    if (!std::isfinite(a.Avance) || std::fabs(a.Avance) > 1e6) return 0;
    const int p = int(num::roundHalfEven(a.Avance));
    return pinValide(p) ? pins().Bits_Pas[std::size_t(p)] : 0;
}

// Whole steps of a travel at a step length; 0 without a step length above 0.
std::int64_t pasDeCourse(double course, double mm) {
    if (!(mm > 0) || !std::isfinite(mm) || !(course > 0) || !std::isfinite(course)) return 0;
    const double steps = course / mm;
    if (!(steps < 9e18)) return std::int64_t(9e18);
    return num::floorSteps(steps);
}

} // namespace

std::optional<Ligne_Bloc_Pas> lireLigneBloc(const QString& line) {
    const qsizetype dash = line.indexOf(u'-');
    const qsizetype semi = line.indexOf(u';');
    const qsizetype star = line.indexOf(u'*');
    // indexOf gives -1 for a missing separator, so these order tests refuse that too.
    if (dash < 0 || semi < dash || star < semi) return std::nullopt;
    const auto count = num::system(line.left(dash));
    const auto dir = octet(line.mid(dash + 1, semi - dash - 1));
    const auto step = octet(line.mid(semi + 1, star - semi - 1));
    if (!count || !dir || !step) return std::nullopt;
    Ligne_Bloc_Pas r;
    r.count = *count;
    r.direction = *dir;
    r.step = *step;
    const qsizetype colon = line.indexOf(u':', star);
    const QString heat = colon < 0 ? line.mid(star + 1) : line.mid(star + 1, colon - star - 1);
    const auto h = num::system(heat);
    if (!h || !std::isfinite(*h)) return std::nullopt;
    r.heat = num::roundHalfEven(*h);
    if (colon >= 0) r.labels = line.mid(colon + 1);
    return r;
}

std::int64_t pasMaxLigne(std::uint8_t step) {
    const Config_Machine& c = config();
    const std::pair<const Axe*, double> axes[] = {
        {&c.X1, c.Machine_Longueur}, {&c.X2, c.Machine_Longueur}, {&c.Y1, c.Machine_Hauteur}, {&c.Y2, c.Machine_Hauteur}};
    std::optional<std::int64_t> smallest;
    std::int64_t largest = 0;
    for (const auto& [axe, course] : axes) {
        const std::int64_t n = pasDeCourse(course, axe->mm);
        largest = std::max(largest, n);
        const std::uint8_t bit = bitPas(*axe);
        // The shortest travel among the driven axes decides: with X1 at 10000 steps and Y1 at
        // 4000, a byte holding both bits allows 4000.
        if (bit != 0 && (step & bit) == bit) smallest = smallest ? std::min(*smallest, n) : n;
    }
    // With no axis matched, the longest of the four travels is the limit.
    return smallest ? *smallest : largest;
}

LignesBloc lireLignesBloc(const QStringList& lines) {
    LignesBloc r;
    int numero = 0;
    for (const QString& line : lines) {
        // Blank lines count too, so a reported number is the line's place in the list, from 1.
        ++numero;
        if (line.trimmed().isEmpty()) continue;
        auto l = lireLigneBloc(line);
        // The drive sends a count rounded up; it must fit in the machine.
        const bool tient = l && (!(l->count > 0) || std::ceil(l->count - 1e-9) <= double(pasMaxLigne(l->step)));
        // Against a limit of 4000, a count of 4000.2 is tested as 4001 and refused, while
        // 4000.0000000001 still passes as 4000.
        if (!l || !tient) {
            r.malformed.emplace_back(numero, line);
            continue;
        }
        r.runs.push_back(*l);
    }
    return r;
}

} // namespace vx::drive
