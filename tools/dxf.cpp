/*
 * Reads a DXF drawing into tables of entities, then turns those entities into airfoil outlines
 * written as profile text. Lecteur walks the bytes as pairs of a group code and a value, fills the
 * drawing and its extents, sets blocks aside, and places their copies once the sections have been
 * read. Traceur then scales the visible entities into a fixed frame, cuts them into pieces and
 * joins the open ones end to end. Dxf_Vers_Dat judges the outlines, sorts the usable ones and
 * normalises each to its chord. Coordinates are integers in ten-thousandths of a drawing unit
 * until the frame, whose Y runs downwards. An unusable entity is passed over with its reason,
 * while a group code that is not a number ends the reading.
 */
#include "tools/dxf.h"

#include "core/language.h"

#include "platform/numbers.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace vx::tools {

namespace {

// Both constants are cut at fourteen decimals and the second is exactly twice the first, so angles
// converted with one and wrapped with the other agree.
constexpr double kPi = 3.14159265358979;
constexpr double kDeuxPi = 6.28318530717958;

// Thrown by erreur() to end the whole reading. Dxf_Lire_Sections catches it and hands the line and
// text on with what had been read so far.
struct Arret {
    Dxf_Erreur e;
};

// An entity that cannot be used: it is passed over, the reading goes on.
// The reason's key and the value at fault.
struct Illisible {
    // The language key, not the text: the reason is put into words when it is shown, so it follows
    // the language in use then.
    QString cle;
    QString valeur;
};

// The reasons an entity is passed over: the key of each in the language
// files, with its French text when the file has none.
const QString kNombreNonFini = QStringLiteral("Dxf_Nombre_Non_Fini");
const QString kCoordonneeHorsLimites = QStringLiteral("Dxf_Coordonnee_Hors_Limites");
const QString kNombreTropGrand = QStringLiteral("Dxf_Nombre_Trop_Grand");
const QString kRenflementImpossible = QStringLiteral("Dxf_Renflement_Impossible");

// A key missing from the table serves as its own French text, so an unlisted reason still shows
// something.
QString texteRaison(const QString& cle, const QString& valeur) {
    static const std::pair<QString, QString> kFrancais[] = {
        {kNombreNonFini, QStringLiteral("le nombre « %1 » n'est pas fini")},
        {kCoordonneeHorsLimites, QStringLiteral("la coordonnée « %1 » sort des limites permises (±214748 unités)")},
        {kNombreTropGrand, QStringLiteral("le nombre « %1 » est trop grand")},
        {kRenflementImpossible, QStringLiteral("l'arc d'un sommet de polyligne (renflement %1) ne peut pas être tracé")},
    };
    QString francais = cle;
    for (const auto& [k, t] : kFrancais)
        if (k == cle) francais = t;
    return Texte_Langue(QStringLiteral("Messages"), cle, francais, {valeur});
}

// The extents as they stood before an entity, put back when it is passed over.
struct Etendue {
    // Sixty-four bits, because a centre plus a radius can leave the 32-bit range of the
    // coordinates themselves.
    std::int64_t minx, miny, maxx, maxy;
    bool premier;
};

// Tested on values already rounded and before the cast to int32: converting a double outside the
// range is undefined in C++. The finite test also stops NaN.
bool dans32(double v) { return std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0; }

// The reader of the pairs, with one pair of lookahead. The entity readers that lireEntite() or a
// loop of their own drive stop on the code 0 pair that opens the next entity and leave it in code_
// and valeur_; entites() relies on this and would lose an entity if a reader went one pair
// further.
class Lecteur {
public:
    // The text is decoded once into texte_. The message function, the bulge function and the
    // drawing are held by reference, so they must outlive the reader.
    Lecteur(const QByteArray& bytes, const std::function<void(const QString&)>& message, const Bulge2IJFn& bulge,
            Dxf_Dessin& d)
        : texte_(textfile::decode(bytes)), message_(message), bulge_(bulge), d_(d) {}

    // Looks for the pairs of code 2, whose value names a section, and passes over the pairs
    // between sections. A section without interest is skipped to its ENDSEC.
    void sections() {
        while (!eof()) {
            lirePaire();
            if (code_ != 2) continue;
            const QString nom = valeur_;
            if (nom == QLatin1String("ENTITIES")) {
                entites();
            } else if (nom == QLatin1String("BLOCKS")) {
                blocs();
            } else if (nom == QLatin1String("HEADER") || nom == QLatin1String("CLASSES") ||
                       nom == QLatin1String("TABLES") || nom == QLatin1String("OBJECTS")) {
                sauterSection();
            } else {
                // An unknown section is named to the user once, even if it occurs again.
                if (!inconnues_.contains(nom)) {
                    inconnues_.insert(nom);
                    dire(QStringLiteral("Unkown section found ") + nom);
                }
                sauterSection();
            }
        }
        // Placing waits for the end of the file because an INSERT can name a block from any part
        // of it, and blocks can hold INSERTs of each other.
        placeInsertions();
    }

private:
    // Compared with >= since ligneSuivante() also steps over a line end that is not there: a last
    // line "AB" without one leaves pos_ at 3 for a text of size 2.
    bool eof() const { return pos_ >= texte_.size(); }
    bool sansValeur_ = false;   // the last code had no value line after it

    // The next line (CR LF, LF or CR ends it) without its end; counts it.
    QStringView ligneSuivante() {
        // The view points into texte_, so no line is copied here. CR LF counts as one line end;
        // taken as two it would give an empty line after each line and shift code and value.
        const qsizetype n = texte_.size();
        const QChar* d = texte_.constData();
        qsizetype i = pos_;
        while (i < n && d[i] != u'\r' && d[i] != u'\n') ++i;
        const QStringView l(d + pos_, i - pos_);
        if (i < n && d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n') ++i;
        pos_ = i + 1;
        ++numero_;
        return l;
    }
    void dire(const QString& t) {
        if (message_) message_(t);
    }
    [[noreturn]] void erreur(int ligne, const QString& t) { throw Arret{Dxf_Erreur{ligne, t}}; }

    // Tabs become blanks, then the blanks around are trimmed.
    static QStringView nettoie(QStringView s) {
        // Works on the view alone; texteDe() makes the copy, when the value is kept.
        qsizetype a = 0, b = s.size();
        while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
        while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
        return s.mid(a, b - a);
    }
    static QString texteDe(QStringView v) {
        QString t = v.toString();
        if (t.contains(u'\t')) t.replace(u'\t', u' ');
        return t;
    }

    // Reads a code line and its value line. The code must be an optional sign followed by digits
    // and fit an int; otherwise the reading ends with the line number of the code. A code with no
    // value line gives an empty value and one "File Error: " message for the whole file. Called
    // when the text is already used up, it meets an empty code and so ends the reading as well.
    void lirePaire() {
        const QStringView c = nettoie(ligneSuivante());
        const int ligneCode = numero_;
        bool ok = !c.isEmpty();
        qsizetype i = 0;
        if (ok && (c[0] == u'-' || c[0] == u'+')) i = 1;
        if (i >= c.size()) ok = false;
        // isDigit() accepts the digits of other scripts too, hence the test below 128.
        for (qsizetype k = i; ok && k < c.size(); ++k) ok = c[k].isDigit() && c[k].unicode() < 128;
        long long code = 0;
        if (ok) code = c.toLongLong(&ok);
        // Two range tests in a row: toLongLong() fails beyond 64 bits, and this one refuses what
        // would not fit code_.
        if (!ok || code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
            erreur(ligneCode, Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Code_Non_Entier"),
                                           QStringLiteral("le code de groupe « %1 » n'est pas un nombre entier"),
                                           {texteDe(c)}));
        code_ = int(code);
        // Taken before the value is read. It tells a code without a value apart from a whole pair
        // that happens to be the last of the file, which must still count.
        sansValeur_ = eof();
        if (eof()) {
            if (!fileError_) {
                fileError_ = true;
                dire(QStringLiteral("File Error: "));
            }
            valeur_.clear();
            ligneValeur_ = ligneCode;
            return;
        }
        valeur_ = texteDe(nettoie(ligneSuivante()));
        ligneValeur_ = numero_;
        // Nothing after the end of the drawing is read.
        if (code_ == 0 && valeur_ == QLatin1String("EOF")) pos_ = texte_.size();
    }

    void sauterSection() {
        // Reads before testing, so the pair that named the section is never mistaken for its end.
        do {
            lirePaire();
        } while (!eof() && !(code_ == 0 && valeur_ == QLatin1String("ENDSEC")));
    }

    void sauterEntite() {
        // Ends with the next code 0 pair current, or at the end of the file.
        do {
            lirePaire();
        } while (!eof() && code_ != 0);
    }

    // The entity loop of the section ENTITIES, or of a block (`dansBloc`:
    // the pair that opens its first entity already read; it ends at ENDBLK).
    void entites(bool dansBloc = false) {
        static const QSet<QString> kSautees = {
            QStringLiteral("DIMENSION"), QStringLiteral("3DSOLID"),
            QStringLiteral("ACAD_PROXY_ENTITY"), QStringLiteral("ATTDEF"), QStringLiteral("ATTRIB"),
            QStringLiteral("BODY"),     QStringLiteral("ELLIPSE"),   QStringLiteral("HATCH"),
            QStringLiteral("IMAGE"),    QStringLiteral("LEADER"),
            QStringLiteral("RAY"),      QStringLiteral("REGION"),    QStringLiteral("SHAPE"),
            QStringLiteral("TOLERANCE"), QStringLiteral("TRACE"),
            QStringLiteral("VIEWPORT"), QStringLiteral("XLINE")};
        // Passed over without being named to the user: no geometry of
        // their own, or part of another entity.
        static const QSet<QString> kSansGeometrie = {
            QStringLiteral("ATTDEF"), QStringLiteral("ATTRIB"), QStringLiteral("VIEWPORT"), QStringLiteral("MTEXT"),
            QStringLiteral("VERTEX"), QStringLiteral("SEQEND"), QStringLiteral("ENDBLK"), QStringLiteral("BLOCK"),
            QStringLiteral("SECTION"), QStringLiteral("EOF")};
        // In the section the current pair is still the name ENTITIES, so the first entity has to
        // be fetched. In a block, bloc() has stopped on it already, and reading here would lose
        // it.
        if (!dansBloc) lirePaire();
        for (;;) {
            if (eof()) return;
            // Pairs that no reader took, such as those after SEQEND or of an unlisted kind, are
            // passed over one by one until the next code 0.
            if (code_ != 0) {
                lirePaire();
                continue;
            }
            const QString v = valeur_;
            // Set before the reader runs: an entity without a handle is named after its line, and
            // the handle of the previous entity must not stay.
            handle_.clear();
            ligneEntite_ = ligneValeur_;
            if (v == QLatin1String("POLYLINE")) polyligne();
            else if (v == QLatin1String("LWPOLYLINE")) lwpolyligne();
            else if (v == QLatin1String("ARC")) arc();
            else if (v == QLatin1String("LINE")) ligne();
            else if (v == QLatin1String("POINT")) point();
            else if (v == QLatin1String("CIRCLE")) cercle();
            else if (v == QLatin1String("TEXT")) texte();
            else if (v == QLatin1String("3DFACE") || v == QLatin1String("SOLID")) face();
            else if (v == QLatin1String("SPLINE")) spline();
            else if (v == QLatin1String("INSERT")) insertion();
            else if (v == QLatin1String("ENDSEC")) return;
            else if (dansBloc && v == QLatin1String("ENDBLK")) return;
            else {
                // Counted through the pointer, so an entity skipped inside a block goes to that
                // block's own counts and reaches the drawing with each copy placed. ATTDEF is in
                // both sets: its pairs are skipped, but it is not counted.
                if (!v.isEmpty() && !kSansGeometrie.contains(v)) ++(*ignorees_)[v];
                if (kSautees.contains(v)) sauterEntite();
                else lirePaire();
            }
        }
    }

    // Reads a pair inside an entity: false at the end of the file.
    // A pair read whole that ends the file (the entity's closing code 0 on
    // the last line) still counts.
    bool paireEntite() {
        // The two tests differ: the first finds nothing left to read, the second a code whose
        // value is missing. In both cases the entity is unfinished and its reader gives it up.
        if (eof()) return false;
        lirePaire();
        if (sansValeur_) return false;
        // Lets a drawing write 1,5 for 1.5. It applies to each value, so a comma in a text or a
        // layer name becomes a point too.
        if (valeur_.contains(u',')) valeur_.replace(u',', u'.');
        return true;
    }

    double nombre() {
        // The finite test comes here so that the later clamps, roundings and scalings of a value
        // never start from NaN or infinity.
        const double v = num::leading(valeur_);
        if (!std::isfinite(v)) throw Illisible{kNombreNonFini, valeur_};
        return v;
    }
    std::int32_t coord() {
        // The result is in ten-thousandths; a value beyond 32 bits throws and makes the entity
        // unusable instead of wrapping round.
        const auto c = Dxf_Coord(valeur_);
        if (!c) throw Illisible{kCoordonneeHorsLimites, valeur_};
        return *c;
    }
    float simple() {
        // A second finite test after the narrowing: 1e39 is finite as a double but infinite as a
        // float.
        const float f = float(nombre());
        if (!std::isfinite(f)) throw Illisible{kNombreTropGrand, valeur_};
        return f;
    }
    // An angle in degrees, taken modulo one turn as drawing programs do (an
    // arc never sweeps more than one turn).
    float angle() {
        // fmod keeps the sign, so a negative angle gets one turn added: -90 becomes 270 degrees,
        // about 4.712 radians, and 450 becomes 90. The arc code counts on start and end within one
        // turn.
        double deg = std::fmod(nombre(), 360.0);
        if (deg < 0) deg += 360.0;
        return float(deg / 180 * kPi);
    }

    // Gives the index of the layer named by the current value, adding the layer at its first use.
    // Entities keep this index, so layers must not be removed or reordered while a drawing is in
    // use.
    std::int32_t calque() {
        QString nom = valeur_;
        nom.replace(u',', u'.');   // CStr_
        // Looked up by name: a drawing may hold a great many layers. The
        // index follows the table (the first layer of a name wins).
        if (indexCalques_.size() != d_.Calques.size()) {
            // Filled from the last layer to the first, so that an earlier one of the same name
            // overwrites a later one.
            indexCalques_.clear();
            for (std::size_t i = d_.Calques.size(); i-- > 0;) indexCalques_[d_.Calques[i].Nom] = std::int32_t(i);
        }
        if (const auto trouve = indexCalques_.find(nom); trouve != indexCalques_.end()) return trouve->second;
        // Taille_Calques goes up in steps of ten and stays ahead of the number of layers after the
        // one added here.
        if (int(d_.Calques.size()) >= d_.Taille_Calques - 1) d_.Taille_Calques += 10;
        Dxf_Calque c;
        c.Nom = nom;
        c.Couleur = couleurCalque(int(d_.Calques.size()));
        d_.Calques.push_back(c);
        // Added to the index along with the table: the sizes would otherwise differ and the whole
        // index be rebuilt at the next call.
        indexCalques_[nom] = std::int32_t(d_.Calques.size() - 1);
        return std::int32_t(d_.Calques.size() - 1);
    }

    // ---- Extents ----
    void premier(std::int64_t x, std::int64_t y) {
        // Collapses the extents onto one point. Until this is done the limits mean nothing, which
        // is what Premier_Point records.
        d_.Min_X = d_.Max_X = x;
        d_.Min_Y = d_.Max_Y = y;
        d_.Premier_Point = false;
    }
    void limites(std::int64_t x, std::int64_t y) {
        // The else branches are enough because minimum and maximum are already ordered: a value
        // above the maximum cannot also be below the minimum. premier() must have run first.
        if (x > d_.Max_X) d_.Max_X = x;
        else if (x < d_.Min_X) d_.Min_X = x;
        if (y > d_.Max_Y) d_.Max_Y = y;
        else if (y < d_.Min_Y) d_.Min_Y = y;
    }
    void apporte(std::int64_t x, std::int64_t y) {
        if (d_.Premier_Point) premier(x, y);
        else limites(x, y);
    }
    void limitesArc(std::int64_t x, std::int64_t y, std::int64_t r, float debut, float fin) {
        // Brings in the points where an arc reaches furthest right, up, left and down. An end
        // smaller than the start has passed angle 0 and gets one turn more. An arc from 300 to 30
        // degrees becomes 300 to 390 and holds k = 4 (360 degrees), so x + r counts.
        if (fin < debut) fin = float(double(fin) + kDeuxPi);
        for (int k = 1; k <= 8; ++k) {
            const double q = k * kPi / 2;
            // Strictly between the ends, as the callers bring the end points in themselves. Eight
            // quarter turns are tried since the end may lie up to two turns from zero.
            if (!(double(debut) < q && q < double(fin))) continue;
            switch (k % 4) {
            case 1: limites(x, y + r); break;
            case 2: limites(x - r, y); break;
            case 3: limites(x, y - r); break;
            default: limites(x + r, y); break;
            }
        }
    }

    // ---- Entity readers ----
    // Reads the pairs of one entity up to the next entity (code 0): the
    // layer (code 8) into `calqueDe`, every other pair handed to `champ`.
    // False when the file ends first: the entity is then dropped.
    // An entity that cannot be used (a number out of range, not finite) is
    // read to its end, noted as passed over and leaves the extents as they were.
    template <class Champ>
    bool lireEntite(std::int32_t& calqueDe, Champ&& champ) {
        // Taken before the pairs are read because a reader may move the extents while reading, as
        // face() does.
        const Etendue avant = etendue();
        std::optional<Illisible> mauvais;
        for (;;) {
            if (!paireEntite()) return false;
            if (code_ == 0) break;
            // The handle is noted even after a bad value, so the entity can still be named among
            // those passed over.
            if (code_ == 5 && handleEntite_) handle_ = valeur_;
            // After the first bad value the rest is read but no longer interpreted. The stream
            // must still reach the next code 0, and the first reason is the one kept.
            if (mauvais) continue;
            try {
                if (code_ == 8) calqueDe = calque();
                else champ();
            } catch (const Illisible& i) {
                mauvais = i;
            }
        }
        if (mauvais) {
            // False tells the caller to store nothing, exactly as when the file ends; the
            // difference is the entry made in Ecartees.
            remet(avant);
            ecarte(*mauvais);
            return false;
        }
        return true;
    }

    Etendue etendue() const { return {d_.Min_X, d_.Min_Y, d_.Max_X, d_.Max_Y, d_.Premier_Point}; }
    // Premier_Point goes back too. If the unusable entity was the first of the drawing, the next
    // one must set the extents afresh instead of widening leftovers.
    void remet(const Etendue& e) {
        d_.Min_X = e.minx;
        d_.Min_Y = e.miny;
        d_.Max_X = e.maxx;
        d_.Max_Y = e.maxy;
        d_.Premier_Point = e.premier;
    }
    void ecarte(const Illisible& i) { d_.Ecartees.push_back({handle_, ligneEntite_, i.cle, i.valeur}); }
    // The handle, or the line of the entity when it has none, by the same rule as for the entities
    // passed over.
    QString nom() const { return Dxf_Ecartee{handle_, ligneEntite_, QString(), QString()}.nom(); }

    void point() {
        // The simplest of the readers and the model of the others: the pairs fill a local entity,
        // and the extents and the table change only once it has been read whole. A coordinate the
        // drawing leaves out keeps its initial value.
        Dxf_Point e;
        if (!lireEntite(e.Calque, [&] {
                if (code_ == 10) e.X = coord();
                else if (code_ == 20) e.Y = coord();
            }))
            return;
        e.Nom = nom();
        apporte(e.X, e.Y);
        d_.Points.push_back(e);
    }

    void texte() {
        Dxf_Texte e;
        if (!lireEntite(e.Calque, [&] {
                if (code_ == 1) e.Texte = valeur_;
                else if (code_ == 10) e.X = coord();
                else if (code_ == 20) e.Y = coord();
            }))
            return;
        // A text takes part in the extents, and so in the later scale, although the conversion
        // draws nothing for it.
        apporte(e.X, e.Y);
        d_.Textes.push_back(e);
    }

    void ligne() {
        Dxf_Ligne e;
        if (!lireEntite(e.Calque, [&] {
                if (code_ == 10) e.X1 = coord();
                else if (code_ == 20) e.Y1 = coord();
                else if (code_ == 11) e.X2 = coord();
                else if (code_ == 21) e.Y2 = coord();
            }))
            return;
        // The first end sets the limits on an empty drawing, then both ends widen them; repeating
        // the first end does no harm.
        if (d_.Premier_Point) premier(e.X1, e.Y1);
        limites(e.X1, e.Y1);
        limites(e.X2, e.Y2);
        e.Nom = nom();
        d_.Lignes.push_back(e);
    }

    void cercle() {
        Dxf_Cercle e;
        if (!lireEntite(e.Calque, [&] {
                if (code_ == 10) e.X = coord();
                else if (code_ == 20) e.Y = coord();
                else if (code_ == 40) e.Rayon = coord();
            }))
            return;
        // The centre sets the limits on an empty drawing and the four sides widen them. Separate
        // tests are used instead of limites() since a circle can pass both ends of an axis at
        // once.
        if (d_.Premier_Point) premier(e.X, e.Y);
        // Widened to 64 bits before the sums: a centre at 2000000000 with a radius of 1000000000
        // reaches 3000000000, beyond int32.
        const std::int64_t x = e.X, y = e.Y, r = e.Rayon;
        if (x + r > d_.Max_X) d_.Max_X = x + r;
        if (x - r < d_.Min_X) d_.Min_X = x - r;
        if (y + r > d_.Max_Y) d_.Max_Y = y + r;
        if (y - r < d_.Min_Y) d_.Min_Y = y - r;
        e.Nom = nom();
        d_.Cercles.push_back(e);
    }

    void arc() {
        Dxf_Arc e;
        if (!lireEntite(e.Calque, [&] {
                if (code_ == 10) e.X = coord();
                else if (code_ == 20) e.Y = coord();
                else if (code_ == 40) e.Rayon = coord();
                else if (code_ == 50) e.Angle_Debut = angle();
                else if (code_ == 51) e.Angle_Fin = angle();
            }))
            return;
        // An end of the arc, rounded to the units of the coordinates.
        auto bout = [&e](float a) {
            return std::pair<std::int64_t, std::int64_t>(
                num::roundHalfEvenInt(double(e.X) + double(e.Rayon) * std::cos(double(a))),
                num::roundHalfEvenInt(double(e.Y) + double(e.Rayon) * std::sin(double(a))));
        };
        const auto [sx, sy] = bout(e.Angle_Debut);
        const auto [ex, ey] = bout(e.Angle_Fin);
        if (d_.Premier_Point) premier(sx, sy);
        // The ends come before the quarter points, because limitesArc() can only widen limits that
        // have been set.
        limites(sx, sy);
        limites(ex, ey);
        limitesArc(e.X, e.Y, e.Rayon, e.Angle_Debut, e.Angle_Fin);
        e.Nom = nom();
        d_.Arcs.push_back(e);
    }

    // The arcs of a polyline's bulged segments, once all its vertices are
    // read. A bulge whose arc lies closer to its chord than the polyline's
    // tolerance (a ten-thousandth of its size, at least one unit of the
    // coordinates) is a straight segment; one whose arc cannot be computed
    // makes the polyline unusable (its reason returned).
    std::optional<Illisible> arcsPolyligne(const Dxf_Polyligne& p) {
        // A polyline without vertices has its last index one below its first; there is nothing to
        // look at then.
        if (p.Dernier_Vertex < p.Premier_Vertex) return std::nullopt;
        std::int64_t x0 = d_.Vertex[std::size_t(p.Premier_Vertex)].X, x1 = x0;
        std::int64_t y0 = d_.Vertex[std::size_t(p.Premier_Vertex)].Y, y1 = y0;
        for (std::int32_t i = p.Premier_Vertex; i <= p.Dernier_Vertex; ++i) {
            const Dxf_Vertex& v = d_.Vertex[std::size_t(i)];
            x0 = std::min<std::int64_t>(x0, v.X);
            x1 = std::max<std::int64_t>(x1, v.X);
            y0 = std::min<std::int64_t>(y0, v.Y);
            y1 = std::max<std::int64_t>(y1, v.Y);
        }
        // In ten-thousandths: a polyline 100 units wide measures 1000000, which gives a tolerance
        // of 100, that is a hundredth of a unit. A tiny one keeps at least 1, the step of the
        // coordinates.
        const double tolerance = std::max(1.0, 1e-4 * double(std::max(x1 - x0, y1 - y0)));
        auto segment = [&](Dxf_Vertex& a, const Dxf_Vertex& b, bool extents) -> std::optional<Illisible> {
            if (a.Bulge == 0) return std::nullopt;
            const double corde = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
            // Half the chord times the bulge is the height of the arc above its chord. With a
            // chord of 10000 and a bulge of 0.0001 it is 0.5, within the smallest tolerance of 1,
            // so the segment is made straight. Zero is written into the vertex itself, and the
            // conversion then draws a line there too.
            if (std::fabs(double(a.Bulge)) * corde / 2 <= tolerance) {
                a.Bulge = 0;
                return std::nullopt;
            }
            std::int32_t I = 0, J = 0, R = 0;
            float from = 0, to = 0;
            bool ok = true;
            try {
                bulge_(a.X, a.Y, b.X, b.Y, a.Bulge, I, J, R, from, to);
            } catch (const VxError&) {
                ok = false;
            }
            if (!ok || !std::isfinite(from) || !std::isfinite(to))
                return Illisible{kRenflementImpossible, num::general(double(a.Bulge))};
            if (extents) limitesArc(std::int64_t(a.X) + I, std::int64_t(a.Y) + J, R, from, to);
            return std::nullopt;
        };
        // The bulge of a vertex belongs to the segment that leaves it, so the last vertex's bulge
        // counts only when the polyline is closed.
        for (std::int32_t i = p.Premier_Vertex; i < p.Dernier_Vertex; ++i)
            if (auto r = segment(d_.Vertex[std::size_t(i)], d_.Vertex[std::size_t(i) + 1], true)) return r;
        // The closing arc brings nothing to the extents.
        if (p.Fermee)
            return segment(d_.Vertex[std::size_t(p.Dernier_Vertex)], d_.Vertex[std::size_t(p.Premier_Vertex)], false);
        return std::nullopt;
    }

    // The end of a polyline: kept, or passed over with its vertices.
    void finPolyligne(Dxf_Polyligne e, const Etendue& avant, std::optional<Illisible> mauvais) {
        // The vertices of the drawing share one table and a polyline is a range of it. This works
        // because a polyline's vertices are appended in one run up to the end of the table.
        e.Dernier_Vertex = std::int32_t(d_.Vertex.size()) - 1;
        if (!mauvais) mauvais = arcsPolyligne(e);
        if (mauvais) {
            // Cutting the table back to the first vertex removes the run just added and leaves
            // earlier ranges as they were.
            d_.Vertex.resize(std::size_t(e.Premier_Vertex));
            remet(avant);
            ecarte(*mauvais);
            return;
        }
        e.Nom = nom();
        d_.Polylignes.push_back(e);
    }

    // A VERTEX; false when it cannot be used (the reason in `mauvais`).
    void vertex(std::optional<Illisible>& mauvais) {
        Dxf_Vertex e;
        // Turned off while the vertex is read, so that the vertex's own handle does not replace
        // the polyline's, which names the whole entity.
        handleEntite_ = false;
        // lireEntite() returns false both at the end of the file and for a bad value. Whether the
        // list of passed-over entities has grown tells the two apart.
        const std::size_t avant = d_.Ecartees.size();
        const bool lu = lireEntite(e.Calque, [&] {
            if (code_ == 10) e.X = coord();
            else if (code_ == 20) e.Y = coord();
            else if (code_ == 42) e.Bulge = simple();
        });
        handleEntite_ = true;
        if (d_.Ecartees.size() > avant) {
            // The vertex's reason is the polyline's.
            if (!mauvais) mauvais = Illisible{d_.Ecartees.back().cle, d_.Ecartees.back().valeur};
            // The entry is taken back: the polyline will be noted once, in finPolyligne(), not
            // once for each bad vertex.
            d_.Ecartees.resize(avant);
            return;
        }
        if (!lu) return;
        apporte(e.X, e.Y);
        d_.Vertex.push_back(e);
    }

    // A pair of a polyline's own, alike in POLYLINE and LWPOLYLINE: the
    // handle (5), the layer (8) and the flags (70, odd: closed); any other
    // code is passed over.
    void pairePolyligne(Dxf_Polyligne& e) {
        if (code_ == 5) {
            handle_ = valeur_;
        } else if (code_ == 8) {
            e.Calque = calque();
        } else if (code_ == 70) {
            // The lowest bit of the flags means closed, so 1 and 129 close the polyline and 128
            // does not. The test stays in doubles because the number read may be too large for an
            // int.
            const double f = num::roundHalfEven(nombre());
            if (std::fmod(std::fabs(f), 2.0) == 1.0) e.Fermee = true;
        }
    }

    void polyligne() {
        Dxf_Polyligne e;
        // The index the first vertex will get: the current size of the shared table.
        e.Premier_Vertex = std::int32_t(d_.Vertex.size());
        const Etendue avant = etendue();
        std::optional<Illisible> mauvais;
        // The current pair is the name POLYLINE itself, which must be passed before the loop looks
        // at the pairs.
        lirePaire();
        for (;;) {
            if (eof()) return;
            // These pairs come from lirePaire() directly, not through paireEntite(), so the
            // decimal comma is replaced here.
            if (valeur_.contains(u',')) valeur_.replace(u',', u'.');
            try {
                if (code_ == 0 && valeur_ == QLatin1String("VERTEX")) {
                    const QString h = handle_;
                    vertex(mauvais);
                    handle_ = h;
                    // No pair is read after a vertex: vertex() has already stopped on the next
                    // code 0, which may be another VERTEX or the SEQEND.
                    continue;
                } else if (code_ == 0 && valeur_ == QLatin1String("SEQEND")) {
                    // SEQEND alone completes a polyline; another code 0 pair met on the way is
                    // passed over by pairePolyligne().
                    finPolyligne(e, avant, mauvais);
                    lirePaire();
                    return;
                } else {
                    pairePolyligne(e);
                }
            } catch (const Illisible& i) {
                // Reading goes on to SEQEND with the first reason kept, and finPolyligne() then
                // drops the vertices collected.
                if (!mauvais) mauvais = i;
            }
            lirePaire();
        }
    }

    // A LWPOLYLINE: its vertices are its own pairs, each 10 starting one.
    void lwpolyligne() {
        Dxf_Polyligne e;
        e.Premier_Vertex = std::int32_t(d_.Vertex.size());
        const Etendue avant = etendue();
        std::optional<Illisible> mauvais;
        // Collected apart from the shared table, so a file that ends inside the entity leaves no
        // vertices behind.
        std::vector<Dxf_Vertex> sommets;
        for (;;) {
            if (!paireEntite()) {
                remet(avant);
                return;
            }
            if (code_ == 0) break;
            if (mauvais) continue;
            try {
                if (code_ == 10) {
                    // Code 10 opens a vertex; the 20 and 42 that follow complete the last one
                    // opened, and are ignored before the first.
                    sommets.emplace_back();
                    sommets.back().X = coord();
                } else if (code_ == 20 && !sommets.empty()) {
                    sommets.back().Y = coord();
                } else if (code_ == 42 && !sommets.empty()) {
                    sommets.back().Bulge = simple();
                } else {
                    pairePolyligne(e);
                }
            } catch (const Illisible& i) {
                mauvais = i;
            }
        }
        for (Dxf_Vertex& v : sommets) {
            // The layer is given once for the whole polyline, so it is copied to the vertices
            // after all the pairs have been read.
            v.Calque = e.Calque;
            apporte(v.X, v.Y);
            d_.Vertex.push_back(v);
        }
        finPolyligne(e, avant, mauvais);
    }

    // A face corner's coordinate in the extents of its axis; the face's first
    // one on a drawing without points yet sets them.
    void coinLimites(std::int64_t v, bool premier, bool& pris, std::int64_t& min, std::int64_t& max) {
        // X and Y are handled apart because the pairs of a face bring one axis at a time. The flag
        // `pris` makes the first value of an axis set both limits, and later ones widen them.
        if (premier && !pris) {
            min = max = v;
            pris = true;
            d_.Premier_Point = false;
        } else if (v > max) {
            max = v;
        } else if (v < min) {
            min = v;
        }
    }

    void face() {
        Dxf_Face e;
        // Copied before reading: the first X clears Premier_Point, yet the first Y must still set
        // its own axis.
        const bool premierX = d_.Premier_Point, premierY = d_.Premier_Point;
        bool xPris = false, yPris = false;
        if (!lireEntite(e.Calque, [&] {
                if (code_ >= 10 && code_ <= 13) {
                    // The last digit is the corner: 10 and 20 are corner 0, 13 and 23 corner 3.
                    // The highest corner seen tells a triangle from a quadrilateral.
                    const int n = code_ % 10;
                    e.Coin_X[n] = coord();
                    if (n > e.Dernier_Coin) e.Dernier_Coin = n;
                    coinLimites(e.Coin_X[n], premierX, xPris, d_.Min_X, d_.Max_X);
                } else if (code_ >= 20 && code_ <= 23) {
                    const int n = code_ % 10;
                    e.Coin_Y[n] = coord();
                    coinLimites(e.Coin_Y[n], premierY, yPris, d_.Min_Y, d_.Max_Y);
                }
            }))
            return;
        // A fourth corner equal to the third is the way the format writes a triangle, so the face
        // goes back to three corners and gets no side of zero length.
        if (e.Dernier_Coin == 3 && e.Coin_X[3] == e.Coin_X[2] && e.Coin_Y[3] == e.Coin_Y[2]) e.Dernier_Coin = 2;
        e.Nom = nom();
        d_.Faces.push_back(e);
    }

    // ---- SPLINE ----
    // A point of the curve in ten-thousandths.
    struct P2 {
        double x = 0, y = 0;
    };
    static double ecart(const P2& a, const P2& b, const P2& m) {
        // The distance from m to the line through a and b. When a and b coincide there is no line,
        // and the distance to a is taken.
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        if (l <= 0) return std::hypot(m.x - a.x, m.y - a.y);
        return std::fabs((m.x - a.x) * dy - (m.y - a.y) * dx) / l;
    }
    // The curve `f` from t0 to t1 as points after C(t0), each chord within
    // `tol` of the curve (halving where it is not; four pieces to start).
    template <class F>
    static void echantillonne(const F& f, double t0, double t1, double tol, std::vector<P2>& out) {
        constexpr std::size_t kMax = 200000;
        std::function<void(double, const P2&, double, const P2&, int)> coupe = [&](double a, const P2& pa, double b,
                                                                                   const P2& pb, int prof) {
            // Three points are tested, not the middle alone: an S-shaped piece can cross its chord
            // at the middle and still bulge on both sides, which the quarter points against the
            // half chords show.
            const double m = (a + b) / 2;
            const P2 pm = f(m);
            const P2 q1 = f((a + m) / 2), q3 = f((m + b) / 2);
            // Both the depth and the number of points are capped, so a curve that never gets close
            // enough to its chords still ends.
            if (prof < 18 && out.size() < kMax &&
                (ecart(pa, pb, pm) > tol || ecart(pa, pm, q1) > tol || ecart(pm, pb, q3) > tol)) {
                coupe(a, pa, m, pm, prof + 1);
                coupe(m, pm, b, pb, prof + 1);
                return;
            }
            // Only the end of a piece is added, since its start is the end of the piece before.
            // The first half is cut before the second, which keeps the points in order.
            out.push_back(pb);
        };
        P2 p = f(t0);
        for (int i = 1; i <= 4; ++i) {
            const double t = t0 + (t1 - t0) * i / 4;
            // The last value is f(t1) itself, not f at a sum that rounding may have moved, so the
            // curve ends exactly where the next span begins.
            const P2 q = i == 4 ? f(t1) : f(t);
            coupe(t0 + (t1 - t0) * (i - 1) / 4, p, t, q, 0);
            p = q;
        }
    }

    // The points of a NURBS curve: degree p, control points, knots, weights.
    static std::vector<P2> nurbs(int p, const std::vector<P2>& c, const std::vector<double>& u,
                                 const std::vector<double>& w, double tol) {
        // Needs one knot more than the control points plus the degree, and a degree of at most 31
        // for the fixed arrays below. spline() sees to both before calling.
        const int n = int(c.size()) - 1;
        auto point = [&](double t) {
            // Finds the knot span that holds t. It stops at n, so the end of the curve is computed
            // in the last span instead of past it.
            int k = p;
            while (k < n && t >= u[std::size_t(k) + 1]) ++k;
            // de Boor in homogeneous coordinates.
            double hx[32], hy[32], hw[32];
            for (int j = 0; j <= p; ++j) {
                const std::size_t i = std::size_t(k - p + j);
                // The points are multiplied by their weights, blended together with them, and
                // divided by the blended weight at the end; this is what makes the curve rational.
                hw[j] = w[i];
                hx[j] = c[i].x * w[i];
                hy[j] = c[i].y * w[i];
            }
            // Runs from the highest j down, as each step needs hx[j - 1] of the round before.
            for (int r = 1; r <= p; ++r)
                for (int j = p; j >= r; --j) {
                    const std::size_t i = std::size_t(k - p + j);
                    const double den = u[i + std::size_t(p) - std::size_t(r) + 1] - u[i];
                    // A repeated knot gives a zero width; the factor is then 0 instead of a
                    // division by zero.
                    const double a = den > 0 ? (t - u[i]) / den : 0;
                    hx[j] = (1 - a) * hx[j - 1] + a * hx[j];
                    hy[j] = (1 - a) * hy[j - 1] + a * hy[j];
                    hw[j] = (1 - a) * hw[j - 1] + a * hw[j];
                }
            return hw[p] != 0 ? P2{hx[p] / hw[p], hy[p] / hw[p]} : P2{hx[p], hy[p]};
        };
        std::vector<P2> out;
        bool premier = true;
        for (int k = p; k <= n; ++k) {
            const double a = u[std::size_t(k)], b = u[std::size_t(k) + 1];
            // Repeated knots make empty spans, which hold no piece of the curve. The others are
            // sampled one by one, so a corner at a knot is kept as a point.
            if (!(b > a)) continue;
            if (premier) {
                // The very first point is added once here, because echantillonne() leaves out the
                // start of its range.
                out.push_back(point(a));
                premier = false;
            }
            echantillonne(point, a, b, tol, out);
        }
        return out;
    }

    // The cubic through the fit points, parametrised by the length of the
    // chords between them; the tangents at the ends when the drawing gives
    // them, else no curvature there.
    static std::vector<P2> parPoints(std::vector<P2> f, const std::optional<P2>& t0, const std::optional<P2>& t1,
                                     double tol) {
        // Two equal points in a row would give a step of zero length, by which the equations below
        // divide.
        f.erase(std::unique(f.begin(), f.end(), [](const P2& a, const P2& b) { return a.x == b.x && a.y == b.y; }),
                f.end());
        // One or two distinct points need no curve and are returned as they are.
        if (f.size() < 3) return f;
        const std::size_t n = f.size();
        std::vector<double> t(n, 0);
        for (std::size_t i = 1; i < n; ++i) t[i] = t[i - 1] + std::hypot(f[i].x - f[i - 1].x, f[i].y - f[i - 1].y);
        // Second derivatives of one coordinate (tridiagonal system).
        auto derivees = [&](auto coord, const std::optional<double>& d0, const std::optional<double>& d1) {
            // One equation per point: a, b and c are the three diagonals and r the right-hand
            // side. The inner rows make the slope continuous where two cubics meet.
            std::vector<double> a(n, 0), b(n, 0), c(n, 0), r(n, 0);
            for (std::size_t i = 1; i + 1 < n; ++i) {
                const double h0 = t[i] - t[i - 1], h1 = t[i + 1] - t[i];
                a[i] = h0;
                b[i] = 2 * (h0 + h1);
                c[i] = h1;
                r[i] = 6 * ((coord(f[i + 1]) - coord(f[i])) / h1 - (coord(f[i]) - coord(f[i - 1])) / h0);
            }
            const double hs = t[1] - t[0], he = t[n - 1] - t[n - 2];
            // A given slope fixes the first row. Without one the row reads M[0] = 0, no curvature
            // at the start, and the same holds for the last row.
            if (d0) {
                b[0] = 2 * hs;
                c[0] = hs;
                r[0] = 6 * ((coord(f[1]) - coord(f[0])) / hs - *d0);
            } else {
                b[0] = 1;
            }
            if (d1) {
                a[n - 1] = he;
                b[n - 1] = 2 * he;
                r[n - 1] = 6 * (*d1 - (coord(f[n - 1]) - coord(f[n - 2])) / he);
            } else {
                b[n - 1] = 1;
            }
            // Elimination downwards, then substitution from the last row up; the cost grows with
            // the number of points, not with its square.
            for (std::size_t i = 1; i < n; ++i) {
                const double m = a[i] / b[i - 1];
                b[i] -= m * c[i - 1];
                r[i] -= m * r[i - 1];
            }
            std::vector<double> M(n, 0);
            M[n - 1] = r[n - 1] / b[n - 1];
            for (std::size_t i = n - 1; i-- > 0;) M[i] = (r[i] - c[i] * M[i + 1]) / b[i];
            return M;
        };
        // The curve is parametrised by length, so its slope has a size near 1 and the drawing's
        // tangent is brought to length 1. A tangent of length zero has no direction and counts as
        // not given.
        auto unite = [](const std::optional<P2>& v, bool x) -> std::optional<double> {
            if (!v) return std::nullopt;
            const double l = std::hypot(v->x, v->y);
            if (!(l > 0) || !std::isfinite(l)) return std::nullopt;
            return (x ? v->x : v->y) / l;
        };
        // X and Y are solved apart over the same parameter, which joins them again into one curve.
        const std::vector<double> mx = derivees([](const P2& q) { return q.x; }, unite(t0, true), unite(t1, true));
        const std::vector<double> my = derivees([](const P2& q) { return q.y; }, unite(t0, false), unite(t1, false));
        std::vector<P2> out{f[0]};
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const double h = t[i + 1] - t[i];
            auto point = [&](double s) {
                // A and B run from 1 to 0 and from 0 to 1 along the piece. At its ends the cubic
                // terms vanish, so the curve passes through the fit points.
                const double A = (t[i + 1] - s) / h, B = (s - t[i]) / h;
                auto v = [&](double y0, double y1, double m0, double m1) {
                    return A * y0 + B * y1 + ((A * A * A - A) * m0 + (B * B * B - B) * m1) * h * h / 6;
                };
                return P2{v(f[i].x, f[i + 1].x, mx[i], mx[i + 1]), v(f[i].y, f[i + 1].y, my[i], my[i + 1])};
            };
            echantillonne(point, t[i], t[i + 1], tol, out);
        }
        return out;
    }

    // A SPLINE: its control points with their knots and weights when they
    // make a curve, else the curve through its fit points; evaluated to a
    // polyline within a ten-thousandth of its size of the curve.
    void spline() {
        Dxf_Polyligne e;
        e.Spline = true;
        e.Premier_Vertex = std::int32_t(d_.Vertex.size());
        const Etendue avant = etendue();
        int flags = 0, degre = 3;
        std::vector<double> noeuds, poids;
        std::vector<P2> ctrl, fit;
        std::optional<P2> t0, t1;
        if (!lireEntite(e.Calque, [&] {
                switch (code_) {
                // Clamped before the conversion, since a double too large for an int has no
                // defined result.
                case 70: flags = int(num::roundHalfEven(std::clamp(nombre(), -1e9, 1e9))); break;
                case 71: degre = int(num::roundHalfEven(std::clamp(nombre(), -1e9, 1e9))); break;
                case 40: noeuds.push_back(nombre()); break;
                case 41: poids.push_back(nombre()); break;
                // Code 10 opens a control point and 20 completes it, as 11 and 21 do for the fit
                // points. They go through coord(), so they are in ten-thousandths, whereas knots
                // and weights stay plain numbers.
                case 10: ctrl.push_back({double(coord()), 0}); break;
                case 20: if (!ctrl.empty()) ctrl.back().y = coord(); break;
                case 11: fit.push_back({double(coord()), 0}); break;
                case 21: if (!fit.empty()) fit.back().y = coord(); break;
                // The two halves of a tangent come as separate pairs in either order; each keeps
                // what the other has set.
                case 12: t0 = P2{nombre(), t0 ? t0->y : 0}; break;
                case 22: t0 = P2{t0 ? t0->x : 0, nombre()}; break;
                case 13: t1 = P2{nombre(), t1 ? t1->y : 0}; break;
                case 23: t1 = P2{t1 ? t1->x : 0, nombre()}; break;
                default: break;
                }
            }))
            return;
        e.Fermee = (flags & 1) != 0;
        // Two control points or more take precedence over the fit points, and the size of the
        // chosen set gives the tolerance.
        const std::vector<P2>& def = ctrl.size() >= 2 ? ctrl : fit;
        if (def.empty()) return;
        double x0 = def[0].x, x1 = x0, y0 = def[0].y, y1 = y0;
        for (const P2& q : def) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        // In ten-thousandths: points spanning 2000000 (200 units) give 200, and small curves stay
        // within half a step of the coordinates.
        const double tol = std::max(0.5, 1e-4 * std::max(x1 - x0, y1 - y0));
        std::vector<P2> pts;
        if (ctrl.size() >= 2) {
            // A degree needs one more control point than itself: three points bring degree 3 down
            // to 2. The limit of 31 is that of the arrays in nurbs().
            const int p = std::clamp(degre, 1, std::min(int(ctrl.size()) - 1, 31));
            // The knots are used only if their number fits and they never decrease. nurbs()
            // indexes them without further tests.
            bool bons = noeuds.size() == ctrl.size() + std::size_t(p) + 1;
            for (std::size_t i = 1; bons && i < noeuds.size(); ++i) bons = noeuds[i] >= noeuds[i - 1];
            if (!bons) {
                // Clamped and uniform.
                noeuds.clear();
                // For five control points of degree 3, m is 9 and one knot lies inside: 0 0 0 0
                // 0.5 1 1 1 1. The repeated ends make the curve start and end on its outer control
                // points.
                const int m = int(ctrl.size()) + p + 1;
                const int interieurs = m - 2 * (p + 1);
                for (int i = 0; i <= p; ++i) noeuds.push_back(0);
                for (int i = 1; i <= interieurs; ++i) noeuds.push_back(double(i) / (interieurs + 1));
                for (int i = 0; i <= p; ++i) noeuds.push_back(1);
            }
            // One weight that is missing, zero or negative puts them all to 1, which gives the
            // plain unweighted curve.
            bool poidsBons = poids.size() == ctrl.size();
            for (std::size_t i = 0; poidsBons && i < poids.size(); ++i) poidsBons = poids[i] > 0;
            if (!poidsBons) poids.assign(ctrl.size(), 1.0);
            pts = nurbs(p, ctrl, noeuds, poids, tol);
        } else {
            pts = parPoints(fit, t0, t1, tol);
        }
        // The points are rounded and checked in a list apart, so a curve that leaves the range is
        // refused before the shared table is touched.
        std::vector<Dxf_Vertex> sommets;
        for (const P2& q : pts) {
            const double x = num::roundHalfEven(q.x), y = num::roundHalfEven(q.y);
            if (!dans32(x) || !dans32(y)) {
                remet(avant);
                // Divided by 10000 so the message shows the value in the drawing's own units.
                ecarte(Illisible{kCoordonneeHorsLimites, num::general(q.x / 10000)});
                return;
            }
            Dxf_Vertex v;
            v.Calque = e.Calque;
            v.X = std::int32_t(x);
            v.Y = std::int32_t(y);
            // Close points can fall on the same integer position; the repeat is dropped.
            if (!sommets.empty() && sommets.back().X == v.X && sommets.back().Y == v.Y) continue;
            sommets.push_back(v);
        }
        for (const Dxf_Vertex& v : sommets) {
            apporte(v.X, v.Y);
            d_.Vertex.push_back(v);
        }
        // The vertices carry no bulge, so this only closes the range, gives the name and stores
        // the polyline.
        finPolyligne(e, avant, std::nullopt);
    }

    // ---- BLOCKS and INSERT ----
    struct Insertion {
        QString bloc;
        double x = 0, y = 0;   // ten-thousandths
        // The scales along the block's own X and Y, and the turn in degrees.
        double sx = 1, sy = 1, rot = 0;
        int colonnes = 1, rangees = 1;
        double pasColonnes = 0, pasRangees = 0;   // ten-thousandths
    };
    struct Bloc {
        double bx = 0, by = 0;
        // The entities with their vertex ranges counted from 0. Their layer numbers still point
        // into the drawing's table, which the block does not copy.
        Dxf_Dessin contenu;
        // INSERTs found inside the block, kept until a copy of the block is placed.
        std::vector<Insertion> insertions;
        std::map<QString, int> ignorees;
    };
    // x' = a x + b y + tx, y' = c x + d y + ty (ten-thousandths).
    struct Affine {
        // The defaults are the identity, which placeInsertions() uses as the parent of the
        // outermost copies.
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        P2 operator()(double x, double y) const { return {a * x + b * y + tx, c * x + d * y + ty}; }
        // The right-hand transform is applied first: parent * local takes a block's point into its
        // parent and then on into the drawing.
        Affine operator*(const Affine& o) const {
            return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                    a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
        }
        // The factor by which areas grow; a negative one means the copy is mirrored.
        double det() const { return a * d - b * c; }
        // A turn, a uniform scale and maybe a mirror: circles stay circles.
        bool similitude() const {
            // Scales of 2 and 2 give a = d = 2 and pass; 2 and 1 differ and fail. A mirror with
            // scales -1 and 1 has a + d = 0 and passes by the second test. The margin takes up the
            // rounding of sine and cosine.
            const double s = std::sqrt(std::fabs(det()));
            const double e = 1e-9 * std::max(1.0, s);
            return det() > 0 ? std::fabs(a - d) <= e && std::fabs(b + c) <= e
                             : std::fabs(a + d) <= e && std::fabs(b - c) <= e;
        }
    };

    void insertion() {
        Insertion e;
        std::int32_t calqueIns = 0;
        if (!lireEntite(calqueIns, [&] {
                switch (code_) {
                case 2: e.bloc = valeur_; break;
                // Kept as a double and not checked against the coordinate range here: what must
                // fit is the placed result, which entier() tests.
                case 10: e.x = nombre() * 10000; break;
                case 20: e.y = nombre() * 10000; break;
                case 41: e.sx = nombre(); break;
                case 42: e.sy = nombre(); break;
                case 50: e.rot = nombre(); break;
                // Clamped first and converted after, so 0 or a missing array counts as one column
                // and a huge number as 1000.
                case 70: e.colonnes = int(std::clamp(nombre(), 1.0, 1000.0)); break;
                case 71: e.rangees = int(std::clamp(nombre(), 1.0, 1000.0)); break;
                case 44: e.pasColonnes = nombre() * 10000; break;
                case 45: e.pasRangees = nombre() * 10000; break;
                default: break;
                }
            }))
            return;
        // Goes to the drawing's list, or to that of the block being read, according to where
        // bloc() has set the pointer.
        insertions_->push_back(e);
    }

    // The section BLOCKS: each block's entities kept apart, placed later by
    // the INSERT entities that name it.
    void blocs() {
        // The current pair is the section's name; from here on the loop looks for the code 0 pairs
        // that open a block.
        lirePaire();
        for (;;) {
            if (eof()) return;
            if (code_ == 0 && valeur_ == QLatin1String("ENDSEC")) return;
            if (code_ == 0 && valeur_ == QLatin1String("BLOCK")) {
                bloc();
                // bloc() has already stopped on the pair to look at next, so none is read here.
                continue;
            }
            lirePaire();
        }
    }

    // Reads the heading, lets entites() fill the drawing's own tables as usual, then cuts off what
    // was added and moves it into the block. The extents, the list of INSERTs and the counts are
    // put back, so that a definition alone leaves no trace of geometry in the drawing.
    void bloc() {
        Bloc b;
        QString nom;
        std::int32_t calqueBloc = 0;
        handle_.clear();
        ligneEntite_ = ligneValeur_;
        // A bad heading does not stop the block's entities from being read: they have to be passed
        // anyway, and the block is dropped at the end.
        const bool bon = lireEntite(calqueBloc, [&] {
            if (code_ == 2) nom = valeur_;
            else if (code_ == 10) b.bx = nombre() * 10000;
            else if (code_ == 20) b.by = nombre() * 10000;
        });
        if (eof()) return;
        const Etendue avant = etendue();
        // The sizes before the block; whatever lies beyond them afterwards belongs to it.
        const std::size_t nP = d_.Points.size(), nL = d_.Lignes.size(), nA = d_.Arcs.size(), nC = d_.Cercles.size(),
                          nT = d_.Textes.size(), nPl = d_.Polylignes.size(), nV = d_.Vertex.size(),
                          nF = d_.Faces.size();
        std::vector<Insertion>* insertionsAvant = insertions_;
        std::map<QString, int>* ignoreesAvant = ignorees_;
        // From here until the pointers are put back, INSERTs and skipped kinds are credited to the
        // block.
        insertions_ = &b.insertions;
        ignorees_ = &b.ignorees;
        entites(true);
        insertions_ = insertionsAvant;
        ignorees_ = ignoreesAvant;
        auto detache = [](auto& table, std::size_t n, auto& dans) {
            dans.assign(table.begin() + std::ptrdiff_t(n), table.end());
            table.resize(n);
        };
        Dxf_Dessin& c = b.contenu;
        detache(d_.Points, nP, c.Points);
        detache(d_.Lignes, nL, c.Lignes);
        detache(d_.Arcs, nA, c.Arcs);
        detache(d_.Cercles, nC, c.Cercles);
        detache(d_.Textes, nT, c.Textes);
        detache(d_.Polylignes, nPl, c.Polylignes);
        detache(d_.Vertex, nV, c.Vertex);
        detache(d_.Faces, nF, c.Faces);
        for (Dxf_Polyligne& p : c.Polylignes) {
            // The ranges move with the vertices: if the table held 40 before the block, vertices
            // 45 to 50 become 5 to 10 of the block.
            p.Premier_Vertex -= std::int32_t(nV);
            p.Dernier_Vertex -= std::int32_t(nV);
        }
        // A block that is never inserted must not widen the drawing.
        remet(avant);
        if (code_ == 0 && valeur_ == QLatin1String("ENDBLK")) sauterEntite();
        // A later block of the same name takes the place of the earlier one.
        if (bon && !nom.isEmpty()) blocs_[nom] = std::move(b);
    }

    void placeInsertions() {
        // The outermost INSERTs in their order in the drawing; place() follows the nested ones.
        for (const Insertion& i : insertionsDessin_) place(i, Affine{}, 0);
    }

    void place(const Insertion& ins, const Affine& parent, int profondeur) {
        // Places the copies of one block, then those of the blocks inside it. Recursion stops at a
        // depth of 16 and at a block already being placed, so blocks that hold each other come to
        // an end; such an INSERT is counted as ignored.
        const auto it = blocs_.find(ins.bloc);
        // A block that is not there, or one that holds itself.
        if (it == blocs_.end() || profondeur >= 16 ||
            std::find(pile_.begin(), pile_.end(), ins.bloc) != pile_.end()) {
            ++d_.Ignorees[QStringLiteral("INSERT")];
            return;
        }
        const Bloc& b = it->second;
        const double r = ins.rot / 180 * kPi, co = std::cos(r), si = std::sin(r);
        if (!std::isfinite(co) || !std::isfinite(si) || !std::isfinite(ins.x) || !std::isfinite(ins.y)) return;
        for (int rg = 0; rg < ins.rangees; ++rg)
            for (int col = 0; col < ins.colonnes; ++col) {
                // Every copy counts, an empty one too: arrays of arrays end.
                if (++places_ > 2000000) {
                    // Counts copies as well as the entities and vertices placed. Without the
                    // limit, nested arrays of 1000 by 1000 would multiply almost without end.
                    ++d_.Ignorees[QStringLiteral("INSERT")];
                    return;
                }
                // The block's base point to the insertion point, scaled, turned,
                // then the place of this copy in the array.
                const double ox = col * ins.pasColonnes, oy = rg * ins.pasRangees;
                // The turn times the scale in a to d. The shift sends the base point to the
                // insertion point: with base X 10, insertion X 100, scale 2 and no turn, tx is 100
                // - 20 = 80, and 10 * 2 + 80 is 100 again. The array step is turned but not
                // scaled.
                Affine local;
                local.a = co * ins.sx;
                local.b = -si * ins.sy;
                local.c = si * ins.sx;
                local.d = co * ins.sy;
                local.tx = ins.x + co * ox - si * oy - (local.a * b.bx + local.b * b.by);
                local.ty = ins.y + si * ox + co * oy - (local.c * b.bx + local.d * b.by);
                const Affine t = parent * local;
                placeContenu(b.contenu, t);
                // The kinds skipped inside the block count again for each copy, like the entities
                // that were placed.
                for (const auto& [k, n] : b.ignorees) d_.Ignorees[k] += n;
                // The name stays on the stack while the nested INSERTs are placed, which is how a
                // block that contains itself is found.
                pile_.push_back(ins.bloc);
                for (const Insertion& n : b.insertions) place(n, t, profondeur + 1);
                pile_.pop_back();
            }
    }

    // A transformed point in range, else nothing.
    static std::optional<std::pair<std::int32_t, std::int32_t>> entier(const P2& p) {
        // Rounds first and tests after, so the value tested is the one that is cast.
        const double x = num::roundHalfEven(p.x), y = num::roundHalfEven(p.y);
        if (!dans32(x) || !dans32(y)) return std::nullopt;
        return std::pair<std::int32_t, std::int32_t>(std::int32_t(x), std::int32_t(y));
    }

    // The points of an arc about (X, Y), counter-clockwise from `debut` by
    // `balayage` (radians, negative: clockwise), every 10 degrees at most.
    static void pointsArc(double X, double Y, double R, double debut, double balayage, bool premier,
                          std::vector<P2>& out) {
        // The small 1e-6 keeps a rounding error from adding a step: 90 degrees give 9 steps, not
        // 10. A tiny arc still has one step.
        const int n = std::clamp(int(std::ceil(std::fabs(balayage) / (10.0 * kPi / 180) - 1e-6)), 1, 72);
        // Without `premier` the start is left out, for a caller that has already added it.
        for (int i = premier ? 0 : 1; i <= n; ++i) {
            const double a = debut + balayage * i / n;
            out.push_back({X + R * std::cos(a), Y + R * std::sin(a)});
        }
    }

    // A block's entities placed by `t` into the drawing, with the extents.
    void placeContenu(const Dxf_Dessin& c, const Affine& t) {
        // Decides whether circles and arcs can stay what they are. When the copy is stretched
        // unevenly they become ellipses, and their points are placed as a polyline instead.
        const bool sim = t.similitude();
        // The uniform scale applied to radii; it has this meaning only when `sim` is true.
        const double s = std::sqrt(std::fabs(t.det()));
        // The direction that the block's X axis takes in the drawing, added to the angles of the
        // arcs.
        const double phi = std::atan2(t.c, t.a);
        const bool miroir = t.det() < 0;
        auto horsLimites = [this](const QString& nom, const P2& p) {
            // The name, already a handle or a line, goes in as the handle, so the line number
            // beside it is 0 and is not used to name the entity.
            d_.Ecartees.push_back({nom, 0, kCoordonneeHorsLimites, num::general(p.x / 10000)});
        };
        for (const Dxf_Point& e : c.Points) {
            const P2 p = t(e.X, e.Y);
            const auto q = entier(p);
            if (!q) {
                horsLimites(e.Nom, p);
                continue;
            }
            Dxf_Point n = e;
            n.X = q->first;
            n.Y = q->second;
            apporte(n.X, n.Y);
            d_.Points.push_back(n);
            // Each entity placed counts towards the limit kept in place().
            ++places_;
        }
        for (const Dxf_Texte& e : c.Textes) {
            const auto q = entier(t(e.X, e.Y));
            if (!q) continue;
            Dxf_Texte n = e;
            n.X = q->first;
            n.Y = q->second;
            apporte(n.X, n.Y);
            d_.Textes.push_back(n);
            ++places_;
        }
        for (const Dxf_Ligne& e : c.Lignes) {
            const P2 p1 = t(e.X1, e.Y1), p2 = t(e.X2, e.Y2);
            const auto q1 = entier(p1), q2 = entier(p2);
            if (!q1 || !q2) {
                horsLimites(e.Nom, q1 ? p2 : p1);
                continue;
            }
            Dxf_Ligne n = e;
            n.X1 = q1->first;
            n.Y1 = q1->second;
            n.X2 = q2->first;
            n.Y2 = q2->second;
            if (d_.Premier_Point) premier(n.X1, n.Y1);
            limites(n.X1, n.Y1);
            limites(n.X2, n.Y2);
            d_.Lignes.push_back(n);
            ++places_;
        }
        // A polyline of the given points (a curve that no longer is a
        // circle or an arc once placed).
        auto polyligne = [&](const QString& nom, std::int32_t calqueDe, bool fermee, const std::vector<P2>& pts) {
            Dxf_Polyligne p;
            p.Calque = calqueDe;
            p.Fermee = fermee;
            p.Nom = nom;
            p.Premier_Vertex = std::int32_t(d_.Vertex.size());
            const Etendue avant = etendue();
            for (const P2& q : pts) {
                const auto v = entier(q);
                if (!v) {
                    // A single point out of range undoes the polyline: the vertices added so far
                    // and the extents go back, and the entity is noted.
                    d_.Vertex.resize(std::size_t(p.Premier_Vertex));
                    remet(avant);
                    horsLimites(nom, q);
                    return;
                }
                Dxf_Vertex x;
                x.Calque = calqueDe;
                x.X = v->first;
                x.Y = v->second;
                apporte(x.X, x.Y);
                d_.Vertex.push_back(x);
            }
            p.Dernier_Vertex = std::int32_t(d_.Vertex.size()) - 1;
            d_.Polylignes.push_back(p);
            places_ += pts.size();
        };
        for (const Dxf_Cercle& e : c.Cercles) {
            if (sim) {
                const P2 ct = t(e.X, e.Y);
                const auto q = entier(ct);
                const double R = num::roundHalfEven(double(e.Rayon) * s);
                if (!q || !dans32(R)) {
                    horsLimites(e.Nom, ct);
                    continue;
                }
                Dxf_Cercle n = e;
                n.X = q->first;
                n.Y = q->second;
                n.Rayon = std::int32_t(R);
                // The same as for a circle read directly: the centre first, then the four sides in
                // 64 bits.
                if (d_.Premier_Point) premier(n.X, n.Y);
                const std::int64_t x = n.X, y = n.Y, r = n.Rayon;
                if (x + r > d_.Max_X) d_.Max_X = x + r;
                if (x - r < d_.Min_X) d_.Min_X = x - r;
                if (y + r > d_.Max_Y) d_.Max_Y = y + r;
                if (y - r < d_.Min_Y) d_.Min_Y = y - r;
                d_.Cercles.push_back(n);
                ++places_;
                continue;
            }
            std::vector<P2> pts;
            // A full turn in steps of 10 degrees gives 37 points, the last on top of the first. It
            // is removed and the polyline marked closed, which leaves 36.
            pointsArc(e.X, e.Y, e.Rayon, 0, 2 * kPi, true, pts);
            pts.pop_back();
            // The points are taken in the block's own coordinates and transformed afterwards,
            // which is what turns the circle into the right ellipse.
            for (P2& p : pts) p = t(p.x, p.y);
            polyligne(e.Nom, e.Calque, true, pts);
        }
        for (const Dxf_Arc& e : c.Arcs) {
            double a0 = e.Angle_Debut, a1 = e.Angle_Fin;
            // Unwrapped so that a1 - a0 is the sweep, never negative.
            if (a1 < a0) a1 += kDeuxPi;
            if (sim) {
                const P2 ct = t(e.X, e.Y);
                const auto q = entier(ct);
                const double R = num::roundHalfEven(double(e.Rayon) * s);
                if (!q || !dans32(R)) {
                    horsLimites(e.Nom, ct);
                    continue;
                }
                auto dans2Pi = [](double a) {
                    a = std::fmod(a, kDeuxPi);
                    return float(a < 0 ? a + kDeuxPi : a);
                };
                Dxf_Arc n = e;
                n.X = q->first;
                n.Y = q->second;
                n.Rayon = std::int32_t(R);
                // A mirror reverses the sense of turning, so the ends change places and the arc
                // still runs counter-clockwise. Mirrored about X (phi = 0), an arc from 0 to 90
                // degrees becomes 270 to 0.
                n.Angle_Debut = dans2Pi(miroir ? phi - a1 : phi + a0);
                n.Angle_Fin = dans2Pi(miroir ? phi - a0 : phi + a1);
                auto bout = [&n](float a) {
                    return std::pair<std::int64_t, std::int64_t>(
                        num::roundHalfEvenInt(double(n.X) + double(n.Rayon) * std::cos(double(a))),
                        num::roundHalfEvenInt(double(n.Y) + double(n.Rayon) * std::sin(double(a))));
                };
                const auto [sx, sy] = bout(n.Angle_Debut);
                const auto [ex, ey] = bout(n.Angle_Fin);
                if (d_.Premier_Point) premier(sx, sy);
                limites(sx, sy);
                limites(ex, ey);
                limitesArc(n.X, n.Y, n.Rayon, n.Angle_Debut, n.Angle_Fin);
                d_.Arcs.push_back(n);
                ++places_;
                continue;
            }
            std::vector<P2> pts;
            pointsArc(e.X, e.Y, e.Rayon, a0, a1 - a0, true, pts);
            for (P2& p : pts) p = t(p.x, p.y);
            polyligne(e.Nom, e.Calque, false, pts);
        }
        for (const Dxf_Polyligne& e : c.Polylignes) {
            // A polyline without vertices or with a range outside the block's table is left out
            // before it is indexed.
            if (e.Dernier_Vertex < e.Premier_Vertex || e.Premier_Vertex < 0 ||
                std::size_t(e.Dernier_Vertex) >= c.Vertex.size())
                continue;
            bool bombee = false;
            for (std::int32_t i = e.Premier_Vertex; i <= e.Dernier_Vertex; ++i)
                bombee = bombee || c.Vertex[std::size_t(i)].Bulge != 0;
            // Straight segments stay straight under any transform, so only bulges combined with an
            // uneven scale need the slower way further down.
            if (sim || !bombee) {
                Dxf_Polyligne n = e;
                n.Premier_Vertex = std::int32_t(d_.Vertex.size());
                const Etendue avant = etendue();
                bool ok = true;
                for (std::int32_t i = e.Premier_Vertex; ok && i <= e.Dernier_Vertex; ++i) {
                    const Dxf_Vertex& v = c.Vertex[std::size_t(i)];
                    const P2 p = t(v.X, v.Y);
                    const auto q = entier(p);
                    if (!q) {
                        horsLimites(e.Nom, p);
                        ok = false;
                        break;
                    }
                    Dxf_Vertex w = v;
                    w.X = q->first;
                    w.Y = q->second;
                    // A bulge's sign gives the side on which the arc lies, and a mirror changes
                    // that side.
                    if (miroir) w.Bulge = -w.Bulge;
                    apporte(w.X, w.Y);
                    d_.Vertex.push_back(w);
                }
                if (ok) {
                    // The range must be complete before arcsPolyligne() runs: it reads the placed
                    // vertices, brings their arcs into the extents and judges small bulges again
                    // at the new size.
                    n.Dernier_Vertex = std::int32_t(d_.Vertex.size()) - 1;
                    if (auto mauvais = arcsPolyligne(n)) ok = false;
                }
                if (!ok) {
                    // Undoes the vertices and the extents, as finPolyligne() does for a polyline
                    // read directly.
                    d_.Vertex.resize(std::size_t(n.Premier_Vertex));
                    remet(avant);
                    continue;
                }
                d_.Polylignes.push_back(n);
                places_ += std::size_t(e.Dernier_Vertex - e.Premier_Vertex + 1);
                continue;
            }
            // Scaled unevenly: the bulged segments become their points.
            std::vector<P2> pts;
            auto segment = [&](const Dxf_Vertex& a, const Dxf_Vertex& b) {
                if (a.Bulge == 0) {
                    pts.push_back({double(b.X), double(b.Y)});
                    return;
                }
                // A bulge is the tangent of a quarter of the arc's angle: a bulge of 1 gives a
                // half turn.
                const double theta = 4 * std::atan(double(a.Bulge));
                const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, corde = std::hypot(dx, dy);
                if (corde <= 0) return;
                // How far the centre lies from the middle of the chord, to its left when positive.
                // For a half turn it is almost 0, and for a negative bulge it changes side with
                // the sign of theta.
                const double h = corde / 2 / std::tan(theta / 2);
                const double cx = (double(a.X) + b.X) / 2 - dy / corde * h;
                const double cy = (double(a.Y) + b.Y) / 2 + dx / corde * h;
                // The start is left out since the segment before has already added it.
                pointsArc(cx, cy, std::hypot(a.X - cx, a.Y - cy), std::atan2(a.Y - cy, a.X - cx), theta, false, pts);
            };
            const Dxf_Vertex& v0 = c.Vertex[std::size_t(e.Premier_Vertex)];
            pts.push_back({double(v0.X), double(v0.Y)});
            for (std::int32_t i = e.Premier_Vertex; i < e.Dernier_Vertex; ++i)
                segment(c.Vertex[std::size_t(i)], c.Vertex[std::size_t(i) + 1]);
            if (e.Fermee) {
                segment(c.Vertex[std::size_t(e.Dernier_Vertex)], v0);
                // The closing segment ends on the first vertex, which is already in the list.
                pts.pop_back();
            }
            for (P2& p : pts) p = t(p.x, p.y);
            polyligne(e.Nom, e.Calque, e.Fermee, pts);
        }
        for (const Dxf_Face& e : c.Faces) {
            Dxf_Face n = e;
            bool ok = true;
            for (int k = 0; k < 4 && ok; ++k) {
                const auto q = entier(t(e.Coin_X[k], e.Coin_Y[k]));
                ok = bool(q);
                if (q) {
                    n.Coin_X[k] = q->first;
                    n.Coin_Y[k] = q->second;
                }
            }
            if (!ok) continue;
            // Only the corners in use widen the extents; a triangle's fourth does not count.
            for (int k = 0; k <= n.Dernier_Coin; ++k) apporte(n.Coin_X[k], n.Coin_Y[k]);
            d_.Faces.push_back(n);
            ++places_;
        }
    }

    QString texte_;
    // Just past the last line end read; it can exceed the size of the text by one.
    qsizetype pos_ = 0;
    int numero_ = 0;   // number of the last line read
    // The current pair, shared by all the readers: code_ and valeur_ change together in
    // lirePaire().
    int code_ = 0;
    QString valeur_;
    int ligneValeur_ = 0;
    bool fileError_ = false;
    QSet<QString> inconnues_;
    QString handle_;            // the handle (code 5) of the entity being read
    int ligneEntite_ = 0;       // the line of its name
    bool handleEntite_ = true;  // false inside a polyline's VERTEX
    const std::function<void(const QString&)>& message_;
    const Bulge2IJFn& bulge_;
    Dxf_Dessin& d_;
    std::map<QString, Bloc> blocs_;
    // The pointer below starts on this list and is moved only while a block is being read.
    std::vector<Insertion> insertionsDessin_;                 // those of the section ENTITIES
    std::vector<Insertion>* insertions_ = &insertionsDessin_; // where INSERT entities go now
    std::map<QString, int>* ignorees_ = &d_.Ignorees;         // where skipped kinds are counted now
    std::size_t places_ = 0;                                  // entities and vertices placed by INSERTs
    std::vector<QString> pile_;                               // the blocks being placed, outermost first
    std::unordered_map<QString, std::int32_t> indexCalques_;   // layer name -> index in d_.Calques
};

// ---- Conversion ----

using Pt = Dxf_Conversion::Point;

using Genre = Dxf_Conversion::Genre;

// The points of one entity in frame units.
struct Morceau {
    std::vector<Pt> pts;
    QString nom;
    // True for pieces closed by their kind, such as a circle, a face or a closed polyline; these
    // are never joined to others.
    bool ferme = false;
    Genre genre = Genre::Ligne;
};

struct Contour {
    // In a closed outline the last point repeats the first; sommets() takes it off where it would
    // count twice.
    std::vector<Pt> pts;
    QString nom;
    bool ferme = false;
    Genre genre = Genre::Points;
};

// Turns the drawing into outlines in frame units. The calls depend on each other in this order:
// echelle() sets the factor and the offsets, trace() makes the pieces with them, and contours()
// sets the tolerance and joins the pieces. isoles() and tolerance() are meaningful after that.
class Traceur {
public:
    Traceur(const Dxf_Dessin& d, const Bulge2IJFn& bulge, Dxf_Conversion& c) : d_(d), bulge_(bulge), c_(c) {}

    // Takes the smaller of the two fits so that the drawing keeps its proportions. 1000 by 100
    // units are 10000000 by 1000000: the fits are 0.0009911 and 0.004631, the first wins, and the
    // offsets centre the result at 1 along X and 1821 along Y.
    void echelle() {
        const double dx = double(d_.Max_X - d_.Min_X);
        const double dy = double(d_.Max_Y - d_.Min_Y);
        const float sx = dx != 0 ? float(9911.0 / dx) : 0.0f;
        const float sy = dy != 0 ? float(4631.0 / dy) : 0.0f;
        float f = sx > sy ? sy : sx;
        // A drawing flat along one axis keeps the fit of the other (its
        // points stay apart: a lone line is seen as a line); a drawing of
        // one point keeps its size.
        if (f == 0) f = sx > 0 ? sx : (sy > 0 ? sy : 1.0f);
        // Large factors, from very small drawings, are made whole numbers.
        if (f > 10) f = float(num::roundHalfEven(double(f)));
        c_.Facteur = f;
        c_.Decalage_X = std::int32_t(num::roundHalfEvenInt((9913.0 - double(f) * dx) / 2));
        c_.Decalage_Y = std::int32_t(num::roundHalfEvenInt((4633.0 - double(f) * dy) / 2));
    }

    // Every visible entity in the order of kinds: points as loose points,
    // the others (texts aside) as pieces.
    void trace() {
        // A layer number outside the table hides nothing: the entity counts as visible.
        auto visible = [this](std::int32_t calque) {
            return calque < 0 || std::size_t(calque) >= d_.Calques.size() || d_.Calques[std::size_t(calque)].Visible;
        };
        for (const auto& e : d_.Points)
            if (visible(e.Calque)) isole(e.X, e.Y);
        for (const auto& e : d_.Lignes)
            if (visible(e.Calque)) {
                // nouveau() must come before the drawing calls, because they add their points to
                // the last piece opened.
                nouveau(e.Nom, false, Genre::Ligne);
                ligne(e.X1, e.Y1, e.X2, e.Y2);
            }
        for (const auto& e : d_.Arcs)
            if (visible(e.Calque)) {
                nouveau(e.Nom, false, Genre::Arc);
                arc(e.X, e.Y, e.Rayon, e.Angle_Debut, e.Angle_Fin, false);
            }
        for (const auto& e : d_.Cercles)
            if (visible(e.Calque)) {
                nouveau(e.Nom, true, Genre::Cercle);
                cercle(e.X, e.Y, e.Rayon);
            }
        // A text's insertion point is no part of an outline.
        for (const auto& e : d_.Polylignes)
            if (visible(e.Calque)) {
                nouveau(e.Nom, e.Fermee, e.Spline ? Genre::Spline : Genre::Polyligne);
                polyligne(e);
            }
        for (const auto& e : d_.Faces) {
            if (!visible(e.Calque)) continue;
            nouveau(e.Nom, true, Genre::Face);
            ligne(e.Coin_X[0], e.Coin_Y[0], e.Coin_X[1], e.Coin_Y[1]);
            ligne(e.Coin_X[1], e.Coin_Y[1], e.Coin_X[2], e.Coin_Y[2]);
            // Four sides for a quadrilateral, three for a triangle. The corners that two sides
            // share come twice and are thinned out in contours().
            if (e.Dernier_Coin == 3) {
                ligne(e.Coin_X[2], e.Coin_Y[2], e.Coin_X[3], e.Coin_Y[3]);
                ligne(e.Coin_X[3], e.Coin_Y[3], e.Coin_X[0], e.Coin_Y[0]);
            } else {
                ligne(e.Coin_X[2], e.Coin_Y[2], e.Coin_X[0], e.Coin_Y[0]);
            }
        }
    }

    // The outlines: each closed piece alone, the open ones joined end to end.
    std::vector<Contour> contours() {
        const double dx = double(d_.Max_X - d_.Min_X), dy = double(d_.Max_Y - d_.Min_Y);
        // The tolerance of the reader carried into frame units: with a factor of 0.0009911 and a
        // drawing 10000000 wide it is 1000 times the factor, about 0.99. The lower bound keeps the
        // grid of chaine() from having cells of width zero.
        tol_ = std::max(1e-9, double(c_.Facteur) * std::max(1.0, 1e-4 * std::max(dx, dy)));
        std::vector<Contour> out;
        std::vector<std::size_t> ouverts;
        for (std::size_t i = 0; i < morceaux_.size(); ++i) {
            Morceau& m = morceaux_[i];
            // A hundred times finer than the joining tolerance, so that repeats go but real detail
            // stays.
            sansDoubles(m.pts, tol_ / 100);
            if (m.pts.empty()) continue;
            if (m.ferme) {
                Contour c{m.pts, m.nom, true, m.genre};
                // Makes sure the last point repeats the first, whether or not the piece was drawn
                // back to its start.
                if (!proche(c.pts.front(), c.pts.back())) c.pts.push_back(c.pts.front());
                out.push_back(std::move(c));
            } else {
                ouverts.push_back(i);
            }
        }
        chaine(ouverts, out);
        return out;
    }

    const std::vector<Pt>& isoles() const { return isoles_; }
    // Two points closer than this along both axes are one (frame units).
    double tolerance() const { return tol_; }

private:
    // Joins the open pieces: from the first piece left, the pieces whose
    // ends meet its ends within the tolerance, turned as needed.
    void chaine(const std::vector<std::size_t>& ouverts, std::vector<Contour>& out) {
        struct Bout {
            std::size_t piece;
            bool fin;
        };
        // Cells twice as wide as the tolerance: two points that match are then at most one cell
        // apart, and looking at the nine cells around a point is enough.
        const double cell = tol_ * 2;
        auto cle = [cell](const Pt& p) {
            return std::pair<std::int64_t, std::int64_t>(std::int64_t(std::floor(p.x / cell)),
                                                         std::int64_t(std::floor(p.y / cell)));
        };
        struct Hash {
            std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const {
                return std::hash<std::int64_t>()(k.first * 1000003 ^ k.second);
            }
        };
        std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::vector<Bout>, Hash> grille;
        // Everything starts as taken and only the open pieces are freed, so closed or empty ones
        // can never be joined.
        std::vector<char> pris(morceaux_.size(), 1);
        for (std::size_t i : ouverts) {
            pris[i] = 0;
            // Each piece is listed under both ends, because it may be met from either side.
            grille[cle(morceaux_[i].pts.front())].push_back({i, false});
            grille[cle(morceaux_[i].pts.back())].push_back({i, true});
        }
        // An unused piece with an end near `p` (the used ones are dropped
        // from the grid as they are met).
        auto cherche = [&](const Pt& p) -> std::optional<Bout> {
            // Returns the first match found in the cells around p; the caller marks it as taken.
            const auto [kx, ky] = cle(p);
            for (std::int64_t ax = kx - 1; ax <= kx + 1; ++ax)
                for (std::int64_t ay = ky - 1; ay <= ky + 1; ++ay) {
                    auto it = grille.find({ax, ay});
                    if (it == grille.end()) continue;
                    auto& v = it->second;
                    for (std::size_t n = 0; n < v.size();) {
                        if (pris[v[n].piece]) {
                            // The last entry takes the freed place and n stays where it is, so
                            // that the moved entry is looked at too.
                            v[n] = v.back();
                            v.pop_back();
                            continue;
                        }
                        const Morceau& m = morceaux_[v[n].piece];
                        if (proche(v[n].fin ? m.pts.back() : m.pts.front(), p)) return v[n];
                        ++n;
                    }
                }
            return std::nullopt;
        };
        for (std::size_t i : ouverts) {
            if (pris[i]) continue;
            // Taken before the search, otherwise the piece would find its own ends.
            pris[i] = 1;
            Contour c{morceaux_[i].pts, morceaux_[i].nom, false, morceaux_[i].genre};
            std::vector<Pt> avant;   // the points joined before the first piece, from the far end
            // The current start of the chain: the last point added in front, or the first of the
            // piece if there is none.
            auto debut = [&]() -> const Pt& { return avant.empty() ? c.pts.front() : avant.back(); };
            // More than two points are asked for, so that a tiny segment with both ends within the
            // tolerance is not taken for a loop.
            auto boucle = [&] { return c.pts.size() + avant.size() > 2 && proche(debut(), c.pts.back()); };
            // Grows from the end as far as it can and then from the start. A chain that meets
            // itself on the way is closed and stops growing.
            for (bool versFin : {true, false}) {
                while (!boucle()) {
                    const auto b = cherche(versFin ? c.pts.back() : debut());
                    if (!b) break;
                    pris[b->piece] = 1;
                    c.genre = Genre::Contour;   // pieces joined
                    std::vector<Pt> pts = morceaux_[b->piece].pts;
                    // Turned so that it starts at the joint.
                    if (b->fin) std::reverse(pts.begin(), pts.end());
                    // Starts at 1: the first point is the joint, already present in the chain to
                    // within the tolerance.
                    for (std::size_t n = 1; n < pts.size(); ++n) (versFin ? c.pts : avant).push_back(pts[n]);
                }
                if (boucle()) {
                    c.ferme = true;
                    break;
                }
            }
            if (!avant.empty()) {
                // The points in front were collected going away from the piece, so they are turned
                // round before the rest is put behind them.
                std::reverse(avant.begin(), avant.end());
                avant.insert(avant.end(), c.pts.begin(), c.pts.end());
                c.pts = std::move(avant);
            }
            // The two ends agree only within the tolerance; they are made exactly equal because
            // ordreProfil() removes the last as a repeat.
            if (c.ferme) c.pts.back() = c.pts.front();
            out.push_back(std::move(c));
        }
    }

    // Compared along each axis, not by distance, which matches the square cells of the grid.
    bool proche(const Pt& a, const Pt& b) const { return std::fabs(a.x - b.x) <= tol_ && std::fabs(a.y - b.y) <= tol_; }
    // Drops the points that repeat the one before within `tol` (the end of
    // an arc and the start of the next segment of a polyline, computed apart).
    static void sansDoubles(std::vector<Pt>& v, double tol) {
        v.erase(std::unique(v.begin(), v.end(),
                            [tol](const Pt& a, const Pt& b) {
                                return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
                            }),
                v.end());
    }

    // The drawing's lowest X lands on the offset, and its lowest Y near the bottom of the frame,
    // since the frame's Y runs down.
    double mx(double X) const { return (X - double(d_.Min_X)) * double(c_.Facteur) + c_.Decalage_X; }
    double my(double Y) const { return 4635.0 - (Y - double(d_.Min_Y)) * double(c_.Facteur) - c_.Decalage_Y; }
    void nouveau(const QString& nom, bool ferme, Genre genre) {
        morceaux_.push_back(Morceau{{}, nom, ferme, genre});
    }
    void ajoute(double x, double y) {
        if (x == 0 && y == 0) return;
        morceaux_.back().pts.push_back({x, y});
    }
    void isole(double X, double Y) {
        const double x = mx(X), y = my(Y);
        if (x == 0 && y == 0) return;
        isoles_.push_back({x, y});
    }
    void point(double X, double Y) { ajoute(mx(X), my(Y)); }
    void ligne(double X1, double Y1, double X2, double Y2) {
        point(X1, Y1);
        point(X2, Y2);
    }
    // Rounded to a whole frame unit, for circles only; arc() works with the exact radius.
    double rayon(double R) const { return num::roundHalfEven(double(c_.Facteur) * R); }
    void cercle(double X, double Y, double R) {
        const double cx = mx(X), cy = my(Y), r = rayon(R);
        const double pi = 4.0 * std::atan(1.0);
        // Twelve steps of 30 degrees make 13 points, the last back on the first.
        for (int i = 0; i <= 360; i += 30) {
            const double a = 2 * pi * i / 360;
            ajoute(cx + r * std::sin(a), cy + r * std::cos(a));
        }
    }
    // Even steps of at most 10 degrees, both ends, counter-clockwise from
    // `debut` to `fin` (one turn at most); `inverse` gives the same points
    // from `fin` back to `debut`.
    // The radius is not rounded: an arc's ends meet the segments and vertices
    // they join exactly, and a drawn leading edge keeps its place.
    void arc(double X, double Y, double R, float debut, float fin, bool inverse) {
        const double cx = mx(X), cy = my(Y), r = double(c_.Facteur) * R;
        double a0 = std::fmod(double(debut), kDeuxPi), a1 = std::fmod(double(fin), kDeuxPi);
        if (!std::isfinite(a0) || !std::isfinite(a1)) return;
        // An end below the start has passed angle 0: from 350 to 10 degrees becomes 350 to 370, a
        // sweep of 20 in two steps.
        if (a1 < a0) a1 += kDeuxPi;
        const double balayage = a1 - a0;
        const double pas = 10.0 * kPi / 180;
        const int n = std::clamp(int(std::ceil(balayage / pas - 1e-6)), 1, 36);
        for (int i = 0; i <= n; ++i) {
            const double a = inverse ? a1 - balayage * i / n : a0 + balayage * i / n;
            // Minus the sine because the frame's Y points down: an angle that goes up in the
            // drawing must lower Y here.
            ajoute(cx + r * std::cos(a), cy - r * std::sin(a));
        }
    }
    void segment(const Dxf_Vertex& a, const Dxf_Vertex& b) {
        // Bulges too slight to matter were set to 0 by the reader and are drawn here as straight
        // lines.
        if (a.Bulge == 0) {
            ligne(a.X, a.Y, b.X, b.Y);
            return;
        }
        std::int32_t I = 0, J = 0, R = 0;
        float from = 0, to = 0;
        try {
            bulge_(a.X, a.Y, b.X, b.Y, a.Bulge, I, J, R, from, to);
        } catch (const VxError&) {
            // The reader keeps no such polyline; a straight segment otherwise.
            ligne(a.X, a.Y, b.X, b.Y);
            return;
        }
        // From the start vertex to the end vertex: a clockwise segment runs
        // back from AlphaTo (its start point's angle).
        arc(double(a.X) + I, double(a.Y) + J, R, from, to, a.Bulge < 0);
    }
    void polyligne(const Dxf_Polyligne& p) {
        if (p.Dernier_Vertex < p.Premier_Vertex || p.Premier_Vertex < 0 ||
            std::size_t(p.Dernier_Vertex) >= d_.Vertex.size())
            return;
        for (std::int32_t i = p.Premier_Vertex; i < p.Dernier_Vertex; ++i)
            segment(d_.Vertex[std::size_t(i)], d_.Vertex[std::size_t(i) + 1]);
        // The closing side uses the last vertex's own bulge, so it may be an arc too.
        if (p.Fermee) segment(d_.Vertex[std::size_t(p.Dernier_Vertex)], d_.Vertex[std::size_t(p.Premier_Vertex)]);
    }

    const Dxf_Dessin& d_;
    const Bulge2IJFn& bulge_;
    Dxf_Conversion& c_;
    std::vector<Morceau> morceaux_;
    std::vector<Pt> isoles_;
    // Has its real value only once contours() has run.
    double tol_ = 1e-9;
};

// The box of an outline: its extents along X and Y.
struct Boite {
    double dx = 0, dy = 0;
};
Boite boite(const std::vector<Pt>& v) {
    // An outline without points has an empty box, which juge() then takes for a point.
    if (v.empty()) return {};
    double x0 = v[0].x, x1 = x0, y0 = v[0].y, y1 = y0;
    for (const Pt& p : v) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x1 - x0, y1 - y0};
}

// Twice the signed area, Y up (the frame's Y turned over).
double aire(const std::vector<Pt>& v) {
    // The sum of cross products of neighbouring points, with each Y negated; positive means
    // counter-clockwise as seen with Y up. A unit square drawn that way gives 2. The closing term
    // adds 0 when the last point already repeats the first.
    double a = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) a += v[i].x * -v[i + 1].y - v[i + 1].x * -v[i].y;
    if (v.size() > 1) a += v.back().x * -v.front().y - v.front().x * -v.back().y;
    return a;
}

// A profile's order: a closed outline starts at its point of largest X and,
// like an open one, runs first along its upper side (counter-clockwise, Y up).
void ordreProfil(Contour& c) {
    std::vector<Pt>& v = c.pts;
    if (c.ferme && v.size() > 2) {
        // The repeated point is removed before the rotation, as it would otherwise end up in the
        // middle of the list; it is added again at the end.
        v.pop_back();
        std::size_t bord = 0;
        for (std::size_t i = 1; i < v.size(); ++i)
            if (v[i].x > v[bord].x) bord = i;
        std::rotate(v.begin(), v.begin() + std::ptrdiff_t(bord), v.end());
        // Only the points after the first are reversed, so the outline still starts at its largest
        // X.
        if (aire(v) < 0) std::reverse(v.begin() + 1, v.end());
        v.push_back(v.front());
    } else if (aire(v) < 0) {
        std::reverse(v.begin(), v.end());
    }
}

// A number as the file writes it: eleven decimals, the decimal comma (as
// num::fixed, without the text's allocation).
char* nombre11(char* p, char* fin, double v) {
    // Writes at p and returns the position after the last character. The caller provides the room,
    // and no terminating zero is written.
    if (!std::isfinite(v)) {
        const QByteArray t = num::fixed(v, 11).toLatin1();
        std::memcpy(p, t.constData(), std::size_t(t.size()));
        return p + t.size();
    }
    const auto r = std::to_chars(p, fin, v, std::chars_format::fixed, 11);
    char* e = r.ptr;
    // A negative zero would print with a minus sign; the text is moved one place left over it.
    if (v == 0.0 && *p == '-') {
        std::memmove(p, p + 1, std::size_t(e - p - 1));
        --e;
    }
    for (char* q = p; q < e; ++q)
        if (*q == '.') *q = ',';
    return e;
}


using Refus = Dxf_Conversion::Refus;

// The points of an outline once: a closed one without its closing point.
std::vector<Pt> sommets(const Contour& c) {
    std::vector<Pt> v = c.pts;
    // A closed outline repeats its first point, which would count twice in the number of points,
    // in the circle fit and in the corners.
    if (c.ferme && v.size() > 1) v.pop_back();
    return v;
}

// A closed outline of 4 or 5 points whose sides meet at right angles (a
// point on a straight side is allowed): a frame drawn around something.
bool cadre(const std::vector<Pt>& v) {
    const std::size_t n = v.size();
    if (n != 4 && n != 5) return false;
    int droits = 0;
    // Walks round with the index wrapping, so the corner at the first point is examined as well.
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& a = v[(i + n - 1) % n];
        const Pt& b = v[i];
        const Pt& c = v[(i + 1) % n];
        const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - b.x, wy = c.y - b.y;
        const double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
        if (lu <= 0 || lw <= 0) return false;
        // The cosine of the turn between two sides: near 0 at a right angle, near 1 where the side
        // goes straight on. Anything else rules out a frame, so five points pass only with four
        // corners and one point along a side.
        const double cs = (ux * wx + uy * wy) / (lu * lw);
        if (std::fabs(cs) < 1e-2) ++droits;
        else if (cs < 0.9999) return false;
    }
    return droits == 4;
}

// Every point at one distance from a centre, within 1 % (the circle fitted
// by least squares), five points at least.
bool surUnCercle(const std::vector<Pt>& v) {
    // Any three points lie on a circle: it takes more to tell one.
    if (v.size() < 5) return false;
    // Coordinates are taken about the mean, which keeps the sums small enough for the squares and
    // cubes not to lose the shape of the outline.
    double mx = 0, my = 0;
    for (const Pt& p : v) {
        mx += p.x;
        my += p.y;
    }
    mx /= double(v.size());
    my /= double(v.size());
    // x² + y² + D x + E y + F = 0 in coordinates about the mean.
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, sxz = 0, syz = 0, sz = 0;
    const double n = double(v.size());
    for (const Pt& p : v) {
        const double x = p.x - mx, y = p.y - my, z = x * x + y * y;
        sxx += x * x;
        sxy += x * y;
        syy += y * y;
        sx += x;
        sy += y;
        sxz += x * z;
        syz += y * z;
        sz += z;
    }
    // Normal equations of [x y 1] (D E F) = -z.
    double m[3][4] = {{sxx, sxy, sx, -sxz}, {sxy, syy, sy, -syz}, {sx, sy, n, -sz}};
    // Solves the three equations by clearing each column above and below its largest entry. A
    // column without a usable entry means that the points do not fix a circle.
    for (int c = 0; c < 3; ++c) {
        int piv = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[piv][c])) piv = r;
        if (std::fabs(m[piv][c]) < 1e-300) return false;
        if (piv != c)
            for (int k = 0; k < 4; ++k) std::swap(m[c][k], m[piv][k]);
        for (int r = 0; r < 3; ++r) {
            if (r == c) continue;
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < 4; ++k) m[r][k] -= f * m[c][k];
        }
    }
    const double D = m[0][3] / m[0][0], E = m[1][3] / m[1][1], F = m[2][3] / m[2][2];
    // The centre is (-D/2, -E/2) and the squared radius follows from F: D = E = 0 and F = -4 is
    // the circle of radius 2 about the mean.
    const double cx = -D / 2, cy = -E / 2, r2 = cx * cx + cy * cy - F;
    if (!(r2 > 0) || !std::isfinite(r2)) return false;
    const double r = std::sqrt(r2);
    for (const Pt& p : v)
        if (std::fabs(std::hypot(p.x - mx - cx, p.y - my - cy) - r) > 0.01 * r) return false;
    return true;
}

// Whether an outline can be an airfoil, and why not.
Refus juge(const Contour& c, double tol) {
    // The order of the tests is the order of the explanations: something reduced to a point would
    // also pass as a line, and a plain rectangle would also be too short. Aucun means that nothing
    // speaks against an airfoil.
    const std::vector<Pt> v = sommets(c);
    const Boite b = boite(v);
    if (b.dx <= tol && b.dy <= tol) return Refus::Point;
    // The area of an open outline is taken as if closed by its chord. A box of 100 by 10 needs
    // more than 1 of area; less counts as a line, slanted ones included.
    const double a = std::fabs(aire(v)) / 2;
    if (b.dx <= 0 || b.dy <= 0 || a <= 1e-3 * b.dx * b.dy) return Refus::Ligne;
    if (c.ferme && cadre(v)) return Refus::Cadre;
    if (surUnCercle(v)) return c.ferme ? Refus::Cercle : Refus::Arc;
    if (v.size() < 8) return Refus::Court;
    return Refus::Aucun;
}

// The height of an outline across the vertical line at `x`: from its lowest
// to its highest crossing (the closing chord of an open outline included).
double hauteur(const std::vector<Pt>& v, double x) {
    // With no crossing, lo stays above hi and the result is 0.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& a = v[i];
        const Pt& b = v[(i + 1) % n];
        // The product is positive when both ends lie on the same side of x. A vertical side is
        // left out because the interpolation divides by its width; its neighbours give the
        // crossing.
        if ((a.x - x) * (b.x - x) > 0 || a.x == b.x) continue;
        const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return hi > lo ? hi - lo : 0;
}

// The leading edge is the rounded end, on the side of the greatest
// thickness: the outline's heights near its right end outweigh those near
// its left end when it is drawn backwards.
bool aLEnvers(const std::vector<Pt>& v) {
    // Compares the sums of six heights, from 2 to 25 per cent of the width in from either end. The
    // end with the larger sum is the rounded one and belongs on the left. The slight margin leaves
    // a symmetric outline as drawn.
    const Boite b = boite(v);
    if (v.empty() || b.dx <= 0) return false;
    double x0 = v[0].x;
    for (const Pt& p : v) x0 = std::min(x0, p.x);
    const double x1 = x0 + b.dx;
    double gauche = 0, droite = 0;
    for (double f : {0.02, 0.05, 0.1, 0.15, 0.2, 0.25}) {
        gauche += hauteur(v, x0 + f * b.dx);
        droite += hauteur(v, x1 - f * b.dx);
    }
    return droite > gauche * (1 + 1e-9);
}

// The profile of an outline: mirrored along X when drawn backwards, in the
// profile's order, normalised to its chord (leading edge at (0, 0), the
// farthest point of the trailing edge at X = 1), Y up.
void profil(Contour c, Dxf_Conversion::Candidat& k) {
    // Judged before anything is changed. The outline comes in by value, so mirroring and
    // reordering do not touch the caller's list.
    k.retourne = aLEnvers(sommets(c));
    if (k.retourne)
        for (Pt& p : c.pts) p.x = -p.x;
    // After the mirroring, not before: a mirror reverses the direction of travel, and the order is
    // set by that direction.
    ordreProfil(c);
    const std::vector<Pt>& v = c.pts;
    // The leading edge: the first point of smallest X.
    Pt bord;
    double x1 = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i == 0 || v[i].x < bord.x) bord = v[i];
        if (i == 0 || v[i].x > x1) x1 = v[i].x;
    }
    // Greater than zero, since juge() refuses outlines without width before they get here.
    const double corde = x1 - bord.x;
    k.texte.reserve(qsizetype(v.size()) * 34);
    // Room for two numbers of any size: the largest double has 309 digits, which with sign, comma
    // and eleven decimals makes 322 characters, under the 400 given to the first.
    char buf[800];
    QByteArray avant;
    for (const Pt& p : v) {
        // Both axes are divided by the chord, so the thickness stays in proportion. With the
        // leading edge at (100, 2000) and a chord of 9000, the point (4600, 1550) becomes (0.5,
        // 0.05); the subtraction for Y is turned round because the frame's Y points down.
        Pt q{(p.x - bord.x) / corde, (bord.y - p.y) / corde};
        if (p.x == x1) q.x = 1;   // exactly, whatever the division gives
        char* e = nombre11(buf, buf + 400, q.x);
        *e++ = ' ';
        e = nombre11(e, buf + sizeof buf - 2, q.y);
        *e++ = '\r';
        *e++ = '\n';
        const QByteArray ligne(buf, qsizetype(e - buf));
        // Compared as text: two points that print alike would give a repeated line. Points and
        // text are added together, so they keep the same count.
        if (ligne == avant) continue;
        avant = ligne;
        k.points.push_back(q);
        k.texte.append(ligne);
    }
}

QString genreAffiche(Dxf_Conversion::Genre genre) {
    using Genre = Dxf_Conversion::Genre;
    // The joined outline is the default, and its case below leaves it as it is.
    const char* cle = "Dxf_Genre_Contour";
    const char* francais = "contour";
    switch (genre) {
    case Genre::Points: cle = "Dxf_Genre_Points"; francais = "ensemble"; break;
    case Genre::Ligne: cle = "Dxf_Genre_Ligne"; francais = "ligne"; break;
    case Genre::Arc: cle = "Dxf_Genre_Arc"; francais = "arc"; break;
    case Genre::Cercle: cle = "Dxf_Genre_Cercle"; francais = "cercle"; break;
    case Genre::Polyligne: cle = "Dxf_Genre_Polyligne"; francais = "polyligne"; break;
    case Genre::Face: cle = "Dxf_Genre_Face"; francais = "face"; break;
    case Genre::Spline: cle = "Dxf_Genre_Spline"; francais = "spline"; break;
    case Genre::Contour: break;
    }
    return Texte_Langue(QStringLiteral("Messages"), QString::fromLatin1(cle), QString::fromLatin1(francais));
}

} // namespace

// Red is in the low byte: 0x0000FF is red and 0xFF0000 blue. A layer past the sixteenth is black.
std::uint32_t couleurCalque(int i) {
    // Black, red, blue, green, yellow, magenta, cyan, white, green, yellow,
    // black, red, blue, green, yellow, black.
    static const std::uint32_t kCouleurs[16] = {0x000000, 0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF,
                                                0xFFFF00, 0xFFFFFF, 0x00FF00, 0x00FFFF, 0x000000, 0x0000FF,
                                                0xFF0000, 0x00FF00, 0x00FFFF, 0x000000};
    return i >= 0 && i < 16 ? kCouleurs[i] : 0;
}

std::optional<std::int32_t> Dxf_Coord(const QString& value) {
    // Ten-thousandths in 32 bits reach about ±214748 units. For "1.5" the sum is 15000.5, and the
    // tie goes to the even 15000. NaN and infinity are refused by dans32().
    const double v = num::leading(value) * 10000 + 0.5;
    const double r = num::roundHalfEven(v);
    if (!dans32(r)) return std::nullopt;
    return std::int32_t(r);
}

Dxf_Lecture Dxf_Lire_Sections(const QByteArray& bytes, const std::function<void(const QString&)>& message,
                              const Bulge2IJFn& bulge2IJ) {
    Dxf_Lecture l;
    try {
        Lecteur(bytes, message, bulge2IJ, l.dessin).sections();
    } catch (const Arret& a) {
        // The entities read before the error stay in the result with it, but no block copies do:
        // they are placed only after a complete reading.
        l.erreur = a.e;
    }
    return l;
}

// Draws, joins, judges and sorts, then normalises the usable outlines and picks one. The refused
// ones are counted by reason, so the user can be told what the drawing holds instead.
Dxf_Conversion Dxf_Vers_Dat(const Dxf_Dessin& d, const Bulge2IJFn& bulge2IJ, int choix) {
    Dxf_Conversion c;
    Traceur t(d, bulge2IJ, c);
    t.echelle();
    t.trace();
    std::vector<Contour> contours = t.contours();
    // POINT entities alone: one outline through them in their order.
    if (contours.empty() && !t.isoles().empty()) contours.push_back(Contour{t.isoles(), QString(), false, Genre::Points});
    // Counts the refused outlines too.
    c.contours = int(contours.size());
    // Drawing units per frame unit (a flat drawing has no fit: its outlines
    // are then as large as the drawing).
    const double unite = double(c.Facteur) * 10000;
    // Holds pointers into `contours`, which must not change size from here on.
    std::vector<std::pair<const Contour*, Boite>> bons;
    for (const Contour& k : contours) {
        const Refus r = juge(k, t.tolerance());
        if (r == Refus::Aucun) {
            bons.emplace_back(&k, boite(k.pts));
            continue;
        }
        ++c.refusees[r];
        // Keeps the number of points, which contenuAffiche() names when there is just one such
        // outline.
        if (r == Refus::Court) c.courts.push_back(int(sommets(k).size()));
    }
    // The largest along X first; between outlines of the same extent a
    // closed one, then the one of larger box.
    const double egal = 1e-6;   // frame units: the frame is some 10000 wide
    // Stable, so outlines that tie on all three rules keep the order in which they were found, and
    // a choice by number means the same outline each time.
    std::stable_sort(bons.begin(), bons.end(), [egal](const auto& a, const auto& b) {
        if (std::fabs(a.second.dx - b.second.dx) > egal) return a.second.dx > b.second.dx;
        if (a.first->ferme != b.first->ferme) return a.first->ferme;
        return std::hypot(a.second.dx, a.second.dy) > std::hypot(b.second.dx, b.second.dy);
    });
    for (const auto& [k, b] : bons) {
        Dxf_Conversion::Candidat cand;
        cand.nom = k->nom;
        cand.genre = k->genre;
        cand.ferme = k->ferme;
        // Dividing by `unite` brings frame units back to drawing units: with a factor of 0.0009911
        // it is 9.911, and a width of 9911 is 1000 units.
        cand.etendueX = unite > 0 ? b.dx / unite : double(d.Max_X - d.Min_X) / 10000;
        cand.etendueY = unite > 0 ? b.dy / unite : double(d.Max_Y - d.Min_Y) / 10000;
        profil(*k, cand);
        c.candidats.push_back(std::move(cand));
    }
    // A choice out of range goes to the nearest candidate: -1 to the first, 99 of 3 to the last.
    // Without candidates nothing is chosen.
    if (!c.candidats.empty()) c.choisir(std::clamp(choix, 0, int(c.candidats.size()) - 1));
    return c;
}

void Dxf_Conversion::choisir(int i) {
    // An index out of range leaves the present choice as it is. Otherwise the candidate's values
    // are copied together, so points, text and extents always describe the same outline.
    if (i < 0 || i >= int(candidats.size())) return;
    const Candidat& k = candidats[std::size_t(i)];
    choisi = i;
    points = k.points;
    contour = k.nom;
    ferme = k.ferme;
    retourne = k.retourne;
    genre = k.genre;
    etendueX = k.etendueX;
    etendueY = k.etendueY;
    texte = k.texte;
}

QString Dxf_Conversion::Candidat::affiche() const {
    // To a tenth: a drawing unit is a millimetre for the program.
    const QString x = num::general(std::round(etendueX * 10) / 10);
    return Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Contour"), QStringLiteral("%1 de %2 points, %3 mm"),
                        {genreAffiche(genre), QString::number(points.size()), x});
}

QString Dxf_Conversion::contourAffiche() const {
    // The text is empty while nothing has been chosen.
    if (choisi >= 0 && choisi < int(candidats.size())) return candidats[std::size_t(choisi)].affiche();
    return QString();
}

QString Dxf_Conversion::contenuAffiche() const {
    struct Texte {
        Refus r;
        const char* un;
        const char* unFr;
        const char* plusieurs;
        const char* plusieursFr;
    };
    // The order of this table is the order of the sentence, whatever the order in which the
    // reasons were counted.
    static const Texte kTextes[] = {
        {Refus::Cadre, "Dxf_Contient_Cadre", "un cadre", "Dxf_Contient_Cadres", "%1 cadres"},
        {Refus::Cercle, "Dxf_Contient_Cercle", "un cercle", "Dxf_Contient_Cercles", "%1 cercles"},
        {Refus::Arc, "Dxf_Contient_Arc", "un arc", "Dxf_Contient_Arcs", "%1 arcs"},
        {Refus::Ligne, "Dxf_Contient_Ligne", "une ligne", "Dxf_Contient_Lignes", "%1 lignes"},
        {Refus::Point, "Dxf_Contient_Point", "un contour réduit à un point", "Dxf_Contient_Points",
         "%1 contours réduits à un point"},
        {Refus::Court, "Dxf_Contient_Court", "un contour de %1 points", "Dxf_Contient_Courts",
         "%1 contours de moins de 8 points"},
    };
    QStringList parts;
    for (const Texte& t : kTextes) {
        const auto it = refusees.find(t.r);
        if (it == refusees.end() || it->second <= 0) continue;
        const int n = it->second;
        if (n == 1) {
            // A single short outline is described by its own number of points; several are given
            // by how many there are.
            const QString arg = t.r == Refus::Court && !courts.empty() ? QString::number(courts.front()) : QString();
            parts << Texte_Langue(QStringLiteral("Messages"), QString::fromLatin1(t.un), QString::fromUtf8(t.unFr),
                                  {arg});
        } else {
            parts << Texte_Langue(QStringLiteral("Messages"), QString::fromLatin1(t.plusieurs),
                                  QString::fromUtf8(t.plusieursFr), {QString::number(n)});
        }
    }
    return parts.join(QStringLiteral(", "));
}

QStringList ignoreesAffichees(const Dxf_Dessin& d) {
    QStringList out;
    // One line per kind, in the order of the map, which sorts by the kind's name.
    for (const auto& [genre, n] : d.Ignorees) {
        if (n <= 0) continue;
        out << (n == 1 ? Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Entite_Ignoree"),
                                      QStringLiteral("1 entité %1 ignorée"), {genre})
                       : Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Entites_Ignorees"),
                                      QStringLiteral("%1 entités %2 ignorées"), {QString::number(n), genre}));
    }
    return out;
}

QString Dxf_Ecartee::nom() const {
    // The fixed form, the same in any language, that is stored as an entity's name; nomAffiche()
    // gives the translated one.
    return handle.isEmpty() ? QStringLiteral("line %1").arg(ligne) : handle;
}

QString Dxf_Ecartee::nomAffiche() const {
    if (!handle.isEmpty()) return handle;
    return Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Ligne"), QStringLiteral("ligne %1"),
                        {QString::number(ligne)});
}

// Put into words at each call from the stored key and value, so it follows the current language.
QString Dxf_Ecartee::raison() const { return texteRaison(cle, valeur); }

int Dxf_Dessin::entitesLues() const {
    // Vertices are left out, as they belong to polylines. The copies placed from blocks are
    // included, since they sit in the same tables.
    return int(Points.size() + Lignes.size() + Arcs.size() + Cercles.size() + Textes.size() + Polylignes.size() +
               Faces.size());
}

QStringList Dxf_Conversion::lignes() const {
    QStringList out;
    // The text ends its lines with CR LF: the split leaves the CR, taken off here, and an empty
    // piece after the last line, which is dropped.
    for (const QByteArray& l : texte.split('\n'))
        if (!l.isEmpty()) out << QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l);
    return out;
}

QString cheminDatDxf(const QString& drawing) {
    const QFileInfo fi(drawing);
    const QString nom = fi.fileName();
    // Cut at the first point, not the last: "aile.v2.dxf" gives "aile.dat" in the same folder. A
    // name without a point simply gets the ending.
    const qsizetype point = nom.indexOf(u'.');
    return fi.dir().filePath((point < 0 ? nom : nom.left(point)) + QStringLiteral(".dat"));
}

} // namespace vx::tools
