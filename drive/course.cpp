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
        min_[i] = max_[i] = pas_[i];
    }
    repere_ = reste_;
}

void Trajet::pas(int i, std::int64_t n) {
    const std::size_t k = std::size_t(i);
    pas_[k] += n;
    min_[k] = std::min(min_[k], pas_[k]);
    max_[k] = std::max(max_[k], pas_[k]);
}

void Trajet::pas(const QString& labels, std::int64_t n) {
    if (n <= 0) return;
    for (int i = 0; i < 4; ++i) {
        if (!labels.contains(QLatin1String(kAxes[i]))) continue;
        pas(i, labels.contains(QLatin1String(kAvant[i])) ? n : -n);
    }
}

void Trajet::etendue(int i, std::int64_t bas, std::int64_t haut, std::int64_t fin) {
    const std::size_t k = std::size_t(i);
    min_[k] = std::min(min_[k], pas_[k] + bas);
    max_[k] = std::max(max_[k], pas_[k] + haut);
    pas_[k] += fin;
}

void Trajet::allerA(const std::array<double, 4>& cibles) {
    for (int i = 0; i < 4; ++i) {
        const std::size_t k = std::size_t(i);
        if (mm_[k] == 0) continue;
        const double delta = position(i) - cibles[k];
        const std::int64_t n = num::floorSteps(std::fabs(delta) / mm_[k]);
        pas(i, delta > 0 ? -n : n);
    }
}

void Trajet::origineIci() {
    decalage_ = pas_;
    repere_ = {};
}

double Trajet::position(int i) const {
    const std::size_t k = std::size_t(i);
    return double(pas_[k] - decalage_[k]) * mm_[k] + repere_[k];
}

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

void exigeDansCourse(const Trajet& t) {
    VerdictCourse& v = verdictCourse();
    v.verifie = true;
    const auto r = t.refus();
    if (!r) return;
    if (!v.refus) v.refus = r;
    throw VxError(err::InvalidCall, texteRefusCourse(*r));
}

} // namespace vx::drive

namespace vx::drive {

void exigeLargeur(double largeur) {
    VerdictCourse& v = verdictCourse();
    v.verifie = true;
    const double machine = config().Machine_Largeur;
    if (!(machine > 0) || !(largeur > machine + 1e-6)) return;
    if (!v.refus) v.refus = RefusCourse{4, largeur, machine};
    throw VxError(err::InvalidCall, texteRefusLargeur(largeur, machine));
}

QString texteVerdict(const VerdictCourse& v) {
    if (!v.refus) return v.verifie ? QStringLiteral("ok") : QStringLiteral("unchecked");
    return QStringLiteral("refused;axis=%1;planned=%2;limit=%3")
        .arg(QLatin1String(kAxes[std::size_t(std::clamp(v.refus->axe, 0, 4))]), num::fixed(v.refus->prevu, 4),
             num::fixed(v.refus->limite, 4));
}

} // namespace vx::drive
