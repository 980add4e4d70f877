// Segment_Pas: axis set, step counts, spreading, heat and the merge of two sides.
#include "drive/segment.h"

#include "drive/driveevents.h"
#include "drive/drivestate.h"
#include "drive/stepfile.h"
#include "core/globals.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vx::drive {

namespace {

// A number rounded to `decimales` places as its fixed-decimal text reads back.
double arrondiDecimales(double v, int decimales) {
    if (!std::isfinite(v)) return v;
    char b[400];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimales);
    double out = 0;
    std::from_chars(b, r.ptr, out);
    return out;
}

// A position in whole steps: the distance from the origin x length / extent
// / mm per step, rounded half to even (a count within 1e-9 steps of a whole
// or a half number is taken as that number, so that 0,15 mm at 0,1 mm a step
// is the tie 1,5).
std::int64_t positionPas(double distance, double longueur, double etendue, double mm) {
    double v = distance * longueur;
    if (etendue == 0) throw VxError(err::DivisionByZero, QStringLiteral("Division by zero"));
    v /= etendue;
    if (mm == 0) throw VxError(err::DivisionByZero, QStringLiteral("Division by zero"));
    v /= mm;
    if (!std::isfinite(v) || std::fabs(v) > 9e15) throw VxError(err::Overflow, QStringLiteral("Overflow"));
    const double demi = std::round(v * 2) / 2;
    if (std::fabs(v - demi) < 1e-9) v = demi;
    return std::int64_t(num::roundHalfEven(v));
}

// The steps of one axis over a segment, signed: the planned position of its
// end less that of its start, each counted from the origin. A segment moves
// at most 32767 steps on an axis.
std::int64_t pasDuSegment(double nouveau, double ancien, std::optional<double> origine, double longueur,
                          double etendue, double mm) {
    const double o = origine.value_or(ancien);
    const std::int64_t fin = positionPas(arrondiDecimales(nouveau - o, 7), longueur, etendue, mm);
    const std::int64_t debut = positionPas(arrondiDecimales(ancien - o, 7), longueur, etendue, mm);
    const std::int64_t n = fin - debut;
    if (n < -32767 || n > 32767) throw VxError(err::Overflow, QStringLiteral("Overflow"));
    return n;
}

FichierPas& fichierOuvert(FichierPas* f) {
    if (!f || !f->ouvert()) throw VxError(52, QStringLiteral("Bad file name or number"));
    return *f;
}

} // namespace

AxesSegment axesDuCote(int cote, const ContexteSegment& ctx) {
    const Config_Machine& c = *ctx.config;
    const PinTables& t = *ctx.pins;
    // Carriage 1 (X1/Y1) or 2 (X2/Y2) for the labels and for the pins.
    int chariotLabels = cote == 2 ? 2 : 1;
    int chariotPins = chariotLabels;
    if (ctx.blocOuvert) {
        if (ctx.aileGauche) chariotLabels = 3 - chariotLabels;
        chariotPins = c.Panneau_Moteur == 1 ? 3 - chariotLabels : chariotLabels;
    }
    AxesSegment a;
    a.x[1] = a.y[1] = char('0' + chariotLabels);
    const Axe& ax = chariotPins == 1 ? c.X1 : c.X2;
    const Axe& ay = chariotPins == 1 ? c.Y1 : c.Y2;
    a.pasX = bitDuPin(t.Bits_Pas, ax.Avance);
    a.pasY = bitDuPin(t.Bits_Pas, ay.Avance);
    a.avantX = bitDuPin(t.Bits_Sens, ax.Sens);
    a.arriereX = bitDuPin(t.Bits_Sens_Inv, ax.Sens);
    a.avantY = bitDuPin(t.Bits_Sens, ay.Sens);
    a.arriereY = bitDuPin(t.Bits_Sens_Inv, ay.Sens);
    return a;
}

int chauffeSegment(std::int64_t majeur) {
    double c = double(majeur);
    int k = 0;
    while (c > 100) {
        c /= 10;
        ++k;
    }
    const double A = k == 0 ? 100 : 1000.0 * k;
    const double B = k == 0 ? 10 : 100.0 * k;
    const double chauffe = num::roundHalfEven((A - double(majeur)) / (B / 2));
    return chauffe < 10 ? 10 : int(chauffe);
}

void segmentPas(const Segment& s, StockageLignes& stockage, FichierPas* fichier, const ContexteSegment& ctx) {
    const bool fusion = s.mode != 0;
    if (fusion && s.cote != 2) stockage.clear();

    const AxesSegment axes = axesDuCote(s.cote, ctx);

    // The senses come from the deltas, rounded to 7 decimals (a delta that
    // rounds to nothing is no move at all), the counts from the planned
    // positions of the segment's ends.
    double dx = arrondiDecimales(s.nouveauX - s.ancienX, 7);
    double dy = arrondiDecimales(s.nouveauY - s.ancienY, 7);
    std::int64_t pasX = 0, pasY = 0;
    if (dx != 0) pasX = std::abs(pasDuSegment(s.nouveauX, s.ancienX, s.origineX, s.longueurX, s.etendueX, s.mmX));
    if (dy != 0) pasY = std::abs(pasDuSegment(s.nouveauY, s.ancienY, s.origineY, s.longueurY, s.etendueY, s.mmY));

    // Side 2 follows the placement's senses on the block form: a trailing
    // edge beyond the leading edge, or a bottom line above the top line, on
    // either machine side plane. Each line is compared with the other on
    // the same plane: the wing's bottom at the panel's end against the top
    // line on plane W would turn the tip upside down under a dihedral.
    if (ctx.blocOuvert && s.cote == 2) {
        const PlacementMachine& p = ctx.placement;
        if (p.X_BdF_Cote0 > p.X_BA_Cote0 || p.X_BdF_CoteW > p.X_BA_CoteW) dx = -dx;
        if (p.Y_Bas_Cote0 > p.Y_Haut_Cote0 || p.Y_Bas_CoteW > p.Y_Haut_CoteW) dy = -dy;
    }

    const bool xMajeur = pasX > pasY;
    const std::int64_t majeur = xMajeur ? pasX : pasY;
    const std::int64_t mineur = xMajeur ? pasY : pasX;
    const int chauffe = chauffeSegment(majeur);

    char point[24];
    const auto pr = std::to_chars(point, point + sizeof point, s.point);
    const std::string_view pointTexte(point, std::size_t(pr.ptr - point));

    // Senses and labels of each axis for the whole segment.
    const bool xAvant = dx < 0;
    const bool yMonte = dy > 0;
    const std::uint8_t dirX = xAvant ? axes.avantX : axes.arriereX;
    const std::uint8_t dirY = yMonte ? axes.arriereY : axes.avantY;
    const char labelX[4] = {axes.x[0], axes.x[1], xAvant ? 'A' : 'R', 0};
    const char labelY[4] = {axes.y[0], axes.y[1], yMonte ? 'M' : 'D', 0};

    // The two kinds of step of this segment: the major axis alone, both axes.
    StockageLignes cote2;
    StockageLignes& cible = !fusion || s.cote == 2 ? cote2 : stockage;
    int sorte[2] = {-1, -1};
    auto sorteDuPas = [&](bool diagonal) {
        int& k = sorte[diagonal ? 1 : 0];
        if (k >= 0) return k;
        RangeePas r;
        const bool bougeX = xMajeur || diagonal;
        const bool bougeY = !xMajeur || diagonal;
        if (bougeX) {
            r.direction |= dirX;
            r.pas |= axes.pasX;
            r.labels += labelX;
        }
        if (bougeY) {
            r.direction |= dirY;
            r.pas |= axes.pasY;
            r.labels += labelY;
        }
        k = int(cible.sortes.size());
        cible.sortes.push_back(std::move(r));
        return k;
    };
    // d minor steps made; step i is diagonal while i x minor / major > d.
    std::int64_t d = 0;
    for (std::int64_t i = 1; i <= majeur; ++i) {
        const bool diagonal = mineur > 0 && i * mineur > d * majeur;
        if (diagonal) ++d;
        const int k = sorteDuPas(diagonal);
        if (cible.sortes[std::size_t(k)].pas == 0) continue;
        cible.rangees.push_back(std::uint8_t(k));
    }

    // The text of a line from a side-1 kind and a side-2 kind (-1 none), composed once.
    std::string textes[3][3];
    auto texte = [&](const StockageLignes* s1, int k1, const StockageLignes* s2, int k2) -> const std::string& {
        std::string& t = textes[k1 + 1][k2 + 1];
        if (!t.empty()) return t;
        std::uint8_t dir = 0, pas = 0;
        std::string labels;
        if (k1 >= 0) {
            const RangeePas& r = s1->sortes[std::size_t(k1)];
            dir |= r.direction;
            pas |= r.pas;
            labels += r.labels;
        }
        if (k2 >= 0) {
            const RangeePas& r = s2->sortes[std::size_t(k2)];
            dir |= r.direction;
            pas |= r.pas;
            labels += r.labels;
        }
        ajouteLignePas(t, dir, pas, chauffe, labels, pointTexte);
        return t;
    };

    if (!fusion) {
        if (cote2.rangees.empty()) return;
        FichierPas& f = fichierOuvert(fichier);
        for (std::uint8_t k : cote2.rangees) f.ecris(texte(&cote2, k, nullptr, -1));
        return;
    }
    if (s.cote != 2) return;

    // The merge: side-1 rows from the row store, side-2 rows of this call.
    FichierPas& f = fichierOuvert(fichier);
    const std::int64_t n1 = std::int64_t(stockage.size());
    const std::int64_t n2 = std::int64_t(cote2.size());
    auto ecris = [&](int k1, int k2) { f.ecris(texte(&stockage, k1, &cote2, k2)); };
    const std::int64_t espacement = n2 > 0 ? num::roundHalfEvenInt(double(n1) / double(n2)) : 0;
    if (n2 > 0 && espacement >= 1 && espacement * n2 <= n1) {
        // Side-2 rows on side-1 rows espacement, 2 x espacement, ...
        std::int64_t compteur = 1, j = 0;
        for (std::uint8_t k1 : stockage.rangees) {
            if (compteur == espacement && j < n2) {
                ecris(k1, cote2.rangees[std::size_t(j)]);
                ++j;
                compteur = 0;
            } else {
                ecris(k1, -1);
            }
            ++compteur;
        }
    } else {
        // Both sides spread evenly over max(N1, N2) lines: line k carries the
        // side-1 row ceil(k N1 / L) and the side-2 row ceil(k N2 / L), each
        // on the line where its number grows.
        const std::int64_t L = std::max(n1, n2);
        std::int64_t avant1 = 0, avant2 = 0;
        for (std::int64_t k = 1; k <= L; ++k) {
            const std::int64_t a = (k * n1 + L - 1) / L;
            const std::int64_t b = (k * n2 + L - 1) / L;
            ecris(a > avant1 ? stockage.rangees[std::size_t(a - 1)] : -1, b > avant2 ? cote2.rangees[std::size_t(b - 1)] : -1);
            avant1 = a;
            avant2 = b;
        }
    }
}

bool Segment_Pas(const Segment& s, StockageLignes& stockage, FichierPas* fichier, const ContexteSegment& ctx,
                 QString* message) {
    QString erreur;
    try {
        segmentPas(s, stockage, fichier, ctx);
        return true;
    } catch (const VxError& e) {
        erreur = e.text();
    } catch (const std::exception& e) {
        erreur = QString::fromUtf8(e.what());
    }
    erreur += QStringLiteral("\n(step file, segment of side %1, point %2)").arg(s.cote).arg(s.point);
    g().Flag_Stop = 1;
    if (message) *message = erreur;
    events().message(erreur, MessageKind::Plain);
    return false;
}

} // namespace vx::drive
