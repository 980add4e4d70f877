/*
 * Turns a planned cut into G-code text. Gcode_Decoupe has the run planned and checked first, then
 * reduces its planned moves and the run file's lines to straight runs counted in step periods. A
 * Redacteur strings those runs into points, merges neighbours and writes each result as an
 * absolute move timed by its periods. It carries the position, the last written coordinates and
 * the elapsed time from one phase to the next, so phases must be written in the order the machine
 * runs them.
 */
#include "gcode.h"

#include "core/globals.h"
#include "core/jauge.h"
#include "drive/course.h"
#include "drive/cutenvironment.h"
#include "drive/drivestate.h"
#include "drive/executeur.h"
#include "drive/positionnement.h"
#include "drive/reglage.h"
#include "drive/runline.h"
#include "drive/stepoutput.h"
#include "platform/numbers.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vx::drive {

namespace {

using Pas = std::array<std::int64_t, 4>;

// A straight run of the port: `n` step periods that move each axis by
// `delta` steps.
struct Troncon {
    // Time rather than distance: an axis may move fewer than `n` steps, or none, while the periods
    // still pass.
    std::int64_t n = 0;
    Pas delta{};
};

// A point of the path: its whole steps and the step periods since the
// phase began.
struct Point {
    // Restarts at 0 in each phase; only differences between points of the same phase mean
    // anything.
    std::int64_t k = 0;
    Pas p{};
};

// Goes with the four-digit padding in nombreGcode: changing one alone would shift the decimals.
constexpr std::int64_t kDixMillemes = 10000;

// The largest line a controller's buffer takes.
constexpr qsizetype kLongueurMax = 80;

// A comment: brackets around a text without brackets or commas, ASCII
// only, cut to fit a line.
QString commentaire(const QString& texte) {
    // Forbidden characters become spaces, then runs of spaces collapse, so "a, (b)" gives "(a b)".
    // The text is cut to 78 characters, which leaves room for the two brackets.
    QString t;
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        if (u == u'(' || u == u')' || u == u',' || u < 0x20 || u > 0x7E) t += u' ';
        else t += c;
    }
    t = t.simplified();
    if (t.size() > kLongueurMax - 2) t = t.left(kLongueurMax - 2).trimmed();
    return u'(' + t + u')';
}

// Writes the program and keeps its running state. It holds the options by reference, so they must
// outlive it.
class Redacteur {
public:
    // The start is recorded as already written, not output as a move: the first G1 names only the
    // axes that leave it. The step period is read once and holds for the whole program.
    Redacteur(const OptionsGcode& o, const Pas& depart) : o_(o), pos_(depart) {
        for (int i = 0; i < 4; ++i) mm_[std::size_t(i)] = mmParPas(i);
        periode_ = periodeDuPas(g().Mode_USB.load() != 0, 1);
        for (std::size_t i = 0; i < 4; ++i) ecrit_[i] = nombreGcode(double(pos_[i]) * mm_[i]);
    }

    QStringList lignes;
    double secondes = 0;

    void ligne(const QString& l) { lignes << l; }
    void note(const QString& t) { lignes << commentaire(t); }

    // Counts the dwell as written, after rounding to four decimals. One that rounds to 0 is left
    // out and adds no time.
    void attente(double s) {
        const QString p = nombreGcode(s);
        if (p == QLatin1String("0")) return;
        ligne(QStringLiteral("G4 P") + p);
        secondes += num::system(QString(p).replace(u'.', u',')).value_or(s);
    }

    // A phase of the run: its straight runs, merged where they stay within
    // one step of one move.
    void phase(const std::vector<Troncon>& troncons) {
        // Turns the relative runs into cumulated points starting at the current position. Empty
        // runs are dropped because fusionne divides by the periods between two points, which must
        // stay above zero.
        std::vector<Point> points;
        points.push_back({0, pos_});
        for (const Troncon& t : troncons) {
            if (t.n <= 0) continue;
            Point q = points.back();
            q.k += t.n;
            for (std::size_t i = 0; i < 4; ++i) q.p[i] += t.delta[i];
            points.push_back(q);
        }
        // Each merged move starts where the last one ended. fusionne returns at least a + 1, so
        // the loop always advances.
        std::size_t a = 0;
        while (a + 1 < points.size()) {
            const std::size_t b = fusionne(points, a);
            mouvement(points[a], points[b]);
            a = b;
        }
    }

    Pas position() const { return pos_; }
    std::array<double, 4> millimetres() const {
        std::array<double, 4> r{};
        for (std::size_t i = 0; i < 4; ++i) r[i] = double(pos_[i]) * mm_[i];
        return r;
    }
    double periode() const { return periode_; }
    const std::array<double, 4>& mm() const { return mm_; }

private:
    // The farthest point after `a` such that every point between lies within
    // one step of the straight move from a to it at the same moment, and
    // within the box of its two ends on every axis (no extreme is cut off).
    static std::size_t fusionne(const std::vector<Point>& pts, std::size_t a) {
        // Each point passed narrows, per axis, the range of slopes that stay within one step of
        // it. With A at 0, a point still at 0 after 4 periods allows slopes from -0.25 to 0.25:
        // ending at 1 step after 5 periods (0.2) merges, ending at 4 steps after 8 periods (0.5)
        // does not.
        const Point& A = pts[a];
        std::array<double, 4> bas, haut;
        bas.fill(-1e300);
        haut.fill(1e300);
        Pas mini = pts[a + 1].p, maxi = pts[a + 1].p;
        std::size_t b = a + 1;
        for (std::size_t j = a + 2; j < pts.size(); ++j) {
            const Point& P = pts[j];
            const double dk = double(P.k - A.k);
            bool tient = true;
            // Every point between a and j, b included.
            const Point& B = pts[j - 1];
            // The previous candidate now becomes an inner point, so its limits are added before P
            // is tested.
            const double dkb = double(B.k - A.k);
            std::array<double, 4> nb = bas, nh = haut;
            for (std::size_t i = 0; i < 4 && tient; ++i) {
                const double d = double(B.p[i] - A.p[i]);
                nb[i] = std::max(nb[i], (d - 1) / dkb);
                nh[i] = std::min(nh[i], (d + 1) / dkb);
                const double v = double(P.p[i] - A.p[i]) / dk;
                const std::int64_t lo = std::min(A.p[i], P.p[i]), hi = std::max(A.p[i], P.p[i]);
                // The small margin absorbs floating-point rounding when a slope falls exactly on a
                // limit.
                if (v < nb[i] - 1e-12 || v > nh[i] + 1e-12) tient = false;
                // Refuses to pass a turn: from 0 up to 1 and back to 0, the box of the ends is 0
                // to 0 and the inner 1 lies outside it.
                if (std::min(mini[i], B.p[i]) < lo || std::max(maxi[i], B.p[i]) > hi) tient = false;
            }
            // The first point that does not fit ends the search; later ones are not tried.
            if (!tient) break;
            bas = nb;
            haut = nh;
            for (std::size_t i = 0; i < 4; ++i) {
                mini[i] = std::min(mini[i], B.p[i]);
                maxi[i] = std::max(maxi[i], B.p[i]);
            }
            b = j;
        }
        return b;
    }

    // One move from a to b, taking the time of its step periods.
    void mouvement(const Point& a, const Point& b) {
        // Indexed in the gauge's order X1, X2, Y1, Y2, which is why side 2's first letter comes
        // second.
        static const char* const kXYZA[4] = {"X", "Z", "Y", "A"};
        static const char* const kXYUV[4] = {"X", "U", "Y", "V"};
        const char* const* lettres = o_.axes == AxesGcode::XYUV ? kXYUV : kXYZA;
        const double t = double(b.k - a.k) * periode_;
        QString mots;
        double longueur2 = 0;
        // Visits X1, Y1, X2, Y2 so that the words come out as X Y Z A or X Y U V.
        for (std::size_t i : {std::size_t(0), std::size_t(2), std::size_t(1), std::size_t(3)}) {
            // Computed from the total step count, not from the previous coordinate, so rounding
            // never accumulates. An axis whose text is unchanged is omitted, and its small shift
            // shows up in a later move once the text differs.
            const QString v = nombreGcode(double(b.p[i]) * mm_[i]);
            if (v == ecrit_[i]) continue;
            const double d = lit(v) - lit(ecrit_[i]);
            longueur2 += d * d;
            mots += u' ' + QLatin1String(lettres[i]) + v;
            ecrit_[i] = v;
        }
        pos_ = b.p;
        if (mots.isEmpty()) {
            // Steps that move no axis the file can show still take their time.
            attente(t);
            return;
        }
        if (t <= 0) return;
        // Inverse time wants moves per minute: 2 s gives F30. Otherwise F is mm per minute over
        // the length of all four axes: 10 mm in 4 s gives F150.
        double f = 0;
        if (o_.axes == AxesGcode::XYUV) f = 60.0 / t;
        else f = std::sqrt(longueur2) / t * 60.0;
        QString F = nombreGcode(f);
        // A very slow move would round to F0, so it gets the smallest value four decimals can
        // show.
        if (lit(F) <= 0) F = QStringLiteral("0.0001");
        const double fe = lit(F);
        // Uses the F as written, so the total includes its rounding.
        secondes += o_.axes == AxesGcode::XYUV ? 60.0 / fe : std::sqrt(longueur2) / fe * 60.0;
        QString l = QStringLiteral("G1") + mots;
        // In inverse time mode F must stand on every move; in G94 it persists, so it is written
        // only when it changes.
        if (o_.axes == AxesGcode::XYUV || F != dernierF_) l += QStringLiteral(" F") + F;
        dernierF_ = F;
        ligne(l);
    }

    // Reads a coordinate or F back from its text, so lengths and times follow what the program
    // really says.
    static double lit(const QString& t) { return num::system(QString(t).replace(u'.', u',')).value_or(0); }

    const OptionsGcode& o_;
    Pas pos_;
    std::array<double, 4> mm_{};
    // The last coordinate text given for each axis, compared to decide which words a move needs.
    std::array<QString, 4> ecrit_;
    QString dernierF_;
    double periode_ = 0;
};

// The straight runs of a planned move, as the stepping loops send them.
std::vector<Troncon> troncons(const MouvementPlan& m) {
    std::vector<Troncon> out;
    if (m.vide()) return out;
    // Kinds other than Position go out as one run with all axes spread over its periods; a
    // Position move is split into slices below.
    if (m.sorte != MouvementPlan::Sorte::Position) {
        out.push_back({m.pasEnvoyes(), m.pas});
        return out;
    }
    for (const Tranche& t : tranches(m.pas)) {
        Troncon r;
        r.n = t.pas;
        // In a slice, each axis whose bit is set moves one step per period, in the direction of
        // its total; the others stand still.
        for (std::size_t i = 0; i < 4; ++i)
            if (t.axes & (1u << i)) r.delta[i] = m.pas[i] < 0 ? -t.pas : t.pas;
        out.push_back(r);
    }
    return out;
}

// The run file's lines as straight runs: each line's steps, every axis its
// labels name moving by one step at each of them.
std::vector<Troncon> lignesRun(const QString& chemin) {
    static const char* const kAxes[4] = {"X1", "X2", "Y1", "Y2"};
    static const char* const kAvant[4] = {"X1A", "X2A", "Y1M", "Y2M"};
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw VxError(err::FileNotFound, QStringLiteral("Fichier introuvable : %1 (%2)").arg(chemin, f.errorString()));
    QStringList lignes;
    while (!f.atEnd()) {
        QByteArray l = f.readLine();
        while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
        lignes << textfile::decode(l);
    }
    const LignesBloc lb = lireLignesBloc(lignes);
    const bool reel = g().Mode_Decoupe != 1;
    std::vector<Troncon> out;
    for (const Ligne_Bloc_Pas& b : lb.runs) {
        // The rounding must follow the run mode, or the program would differ from the run in steps
        // and time. Lines left with no step are skipped.
        const std::int64_t n = reel ? ceilSteps(b.count) : num::floorSteps(b.count);
        if (n <= 0) continue;
        Troncon t;
        t.n = n;
        // A line without labels keeps a zero delta: it takes its time but moves nothing.
        if (b.labels)
            for (std::size_t i = 0; i < 4; ++i) {
                if (!b.labels->contains(QLatin1String(kAxes[i]))) continue;
                // The labels X1A, X2A, Y1M and Y2M mean the positive direction; any other label
                // naming the axis means the negative one.
                t.delta[i] = b.labels->contains(QLatin1String(kAvant[i])) ? n : -n;
            }
        out.push_back(t);
    }
    return out;
}

} // namespace

QString texteAxesGcode(AxesGcode a) { return a == AxesGcode::XYUV ? QStringLiteral("XYUV") : QStringLiteral("XYZA"); }

AxesGcode axesGcode(const QString& texte) {
    return texte.trimmed().compare(QLatin1String("XYUV"), Qt::CaseInsensitive) == 0 ? AxesGcode::XYUV : AxesGcode::XYZA;
}

// Works on whole ten-thousandths: 1.05 becomes 10500, split into 1 and 0500, then trimmed to
// "1.05". The sign is taken after rounding, so -0.00004 gives "0" and not "-0". A value that is
// not finite is written as 0.
QString nombreGcode(double v) {
    if (!std::isfinite(v)) v = 0;
    std::int64_t n = std::llround(v * double(kDixMillemes));
    const bool negatif = n < 0;
    if (negatif) n = -n;
    QString t = QString::number(n / kDixMillemes);
    std::int64_t frac = n % kDixMillemes;
    if (frac != 0) {
        QString d = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (d.endsWith(u'0')) d.chop(1);
        t += u'.' + d;
    }
    if (negatif && n != 0) t.prepend(u'-');
    return t;
}

ProgrammeGcode Gcode_Decoupe(const QString& runFile, CutEnvironment& env, const OptionsGcode& o) {
    // The run's own plan and travel check: a refusal throws before anything is written.
    const PlanRun plan = Planifie_Decoupe(runFile, env, true);
    const std::vector<Troncon> lignesCoupe = lignesRun(runFile);

    Pas depart{};
    {
        // The start in whole steps, from which every later coordinate is counted.
        const Trajet t;
        for (int i = 0; i < 4; ++i) depart[std::size_t(i)] = t.positionPas(i);
    }
    Redacteur r(o, depart);
    const bool xyuv = o.axes == AxesGcode::XYUV;
    const double pourcent = o.chauffe.value_or(double(reglage().Indice.load()));
    // A negative percentage counts as 0; 45 % with an sMax of 1000 gives S450.
    const QString S = nombreGcode(std::max(0.0, pourcent) / 100.0 * o.sMax);
    // Only shown in the header comment; the moves take their speed from the writer's step period.
    const int feed = std::max(1, reglage().HScroll1.load());
    const auto mm = r.mm();
    const auto debut = r.millimetres();

    r.note(QStringLiteral("VORLIX hot-wire cut - project ") + (o.projet.isEmpty() ? QStringLiteral("-") : o.projet));
    r.note(xyuv ? QStringLiteral("axes XYUV - X Y side 1 (X1 Y1) - U V side 2 (X2 Y2) - inverse time")
                : QStringLiteral("axes XYZA - X Y side 1 (X1 Y1) - Z A side 2 (X2 Y2)"));
    r.note(QStringLiteral("step mm X1 %1 X2 %2 Y1 %3 Y2 %4")
               .arg(num::generalPoint(mm[0]), num::generalPoint(mm[1]), num::generalPoint(mm[2]), num::generalPoint(mm[3])));
    r.note(QStringLiteral("feed %1 - step period %2 s - heat %3 % = S%4")
               .arg(QString::number(feed), num::generalPoint(r.periode()), nombreGcode(pourcent), S));
    r.note(QStringLiteral("start X1 %1 X2 %2 Y1 %3 Y2 %4")
               .arg(nombreGcode(debut[0]), nombreGcode(debut[1]), nombreGcode(debut[2]), nombreGcode(debut[3])));
    // G90 matches the absolute coordinates, and G93 or G94 must match the way mouvement computes
    // F.
    r.ligne(xyuv ? QStringLiteral("G17 G21 G90 G93") : QStringLiteral("G17 G21 G90 G94"));
    // Heat off before the first move, whatever state the controller was left in.
    r.ligne(QStringLiteral("M5"));

    if (plan.hauteur) {
        r.note(QStringLiteral("positioning"));
        r.phase(troncons(*plan.hauteur));
    }
    if (!plan.rattrapage.empty()) {
        r.note(QStringLiteral("catch-up"));
        // The catch-up's moves are joined into one phase so that merging can run across their
        // boundaries.
        std::vector<Troncon> t;
        for (const MouvementPlan& m : plan.rattrapage) {
            const auto u = troncons(m);
            t.insert(t.end(), u.begin(), u.end());
        }
        r.phase(t);
    }
    r.note(QStringLiteral("heat on"));
    r.ligne(QStringLiteral("M3 S") + S);
    // The dwell follows M3 so that the wire warms while standing still; a zero or negative setting
    // writes none.
    const double prechauffe = std::max(0.0, double(num::roundHalfEvenInt(env.placement().preheat.leading())));
    if (prechauffe > 0) r.attente(prechauffe);
    r.note(QStringLiteral("cut"));
    r.phase(lignesCoupe);
    // Heat goes off before the back-off, so the wire is not powered on the way back.
    r.ligne(QStringLiteral("M5"));
    std::vector<Troncon> retour;
    for (const MouvementPlan& m : plan.retour) {
        const auto u = troncons(m);
        retour.insert(retour.end(), u.begin(), u.end());
    }
    if (!retour.empty()) {
        r.note(QStringLiteral("back-off"));
        r.phase(retour);
    }
    if (plan.retourHauteur && !plan.retourHauteur->vide()) {
        r.note(QStringLiteral("return"));
        r.phase(troncons(*plan.retourHauteur));
    }
    // Leaves inverse time mode, so that the controller does not keep it after the program.
    if (xyuv) r.ligne(QStringLiteral("G94"));
    r.ligne(QStringLiteral("M5"));
    r.ligne(QStringLiteral("M2"));

    ProgrammeGcode p;
    p.lignes = r.lignes;
    p.secondes = r.secondes;
    // The end comes from the planned whole steps, not from the rounded text of the last move.
    p.fin = r.millimetres();
    return p;
}

} // namespace vx::drive
