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

constexpr double kPi = 3.14159265358979;
constexpr double kDeuxPi = 6.28318530717958;

struct Arret {
    Dxf_Erreur e;
};

// An entity that cannot be used: it is passed over, the reading goes on.
// The reason's key and the value at fault.
struct Illisible {
    QString cle;
    QString valeur;
};

// The reasons an entity is passed over: the key of each in the language
// files, with its French text when the file has none.
const QString kNombreNonFini = QStringLiteral("Dxf_Nombre_Non_Fini");
const QString kCoordonneeHorsLimites = QStringLiteral("Dxf_Coordonnee_Hors_Limites");
const QString kNombreTropGrand = QStringLiteral("Dxf_Nombre_Trop_Grand");
const QString kRenflementImpossible = QStringLiteral("Dxf_Renflement_Impossible");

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
    std::int64_t minx, miny, maxx, maxy;
    bool premier;
};

bool dans32(double v) { return std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0; }

class Lecteur {
public:
    Lecteur(const QByteArray& bytes, const std::function<void(const QString&)>& message, const Bulge2IJFn& bulge,
            Dxf_Dessin& d)
        : texte_(textfile::decode(bytes)), message_(message), bulge_(bulge), d_(d) {}

    void sections() {
        while (!eof()) {
            lirePaire();
            if (code_ != 2) continue;
            const QString nom = valeur_;
            if (nom == QLatin1String("ENTITIES")) {
                entites();
            } else if (nom == QLatin1String("HEADER") || nom == QLatin1String("CLASSES") ||
                       nom == QLatin1String("BLOCKS") || nom == QLatin1String("TABLES") ||
                       nom == QLatin1String("OBJECTS")) {
                sauterSection();
            } else {
                if (!inconnues_.contains(nom)) {
                    inconnues_.insert(nom);
                    dire(QStringLiteral("Unkown section found ") + nom);
                }
                sauterSection();
            }
        }
    }

private:
    bool eof() const { return pos_ >= texte_.size(); }
    bool sansValeur_ = false;   // the last code had no value line after it

    // The next line (CR LF, LF or CR ends it) without its end; counts it.
    QStringView ligneSuivante() {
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

    void lirePaire() {
        const QStringView c = nettoie(ligneSuivante());
        const int ligneCode = numero_;
        bool ok = !c.isEmpty();
        qsizetype i = 0;
        if (ok && (c[0] == u'-' || c[0] == u'+')) i = 1;
        if (i >= c.size()) ok = false;
        for (qsizetype k = i; ok && k < c.size(); ++k) ok = c[k].isDigit() && c[k].unicode() < 128;
        long long code = 0;
        if (ok) code = c.toLongLong(&ok);
        if (!ok || code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
            erreur(ligneCode, Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Code_Non_Entier"),
                                           QStringLiteral("le code de groupe « %1 » n'est pas un nombre entier"),
                                           {texteDe(c)}));
        code_ = int(code);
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
        do {
            lirePaire();
        } while (!eof() && !(code_ == 0 && valeur_ == QLatin1String("ENDSEC")));
    }

    void sauterEntite() {
        do {
            lirePaire();
        } while (!eof() && code_ != 0);
    }

    void entites() {
        static const QSet<QString> kSautees = {
            QStringLiteral("INSERT"),   QStringLiteral("DIMENSION"), QStringLiteral("3DSOLID"),
            QStringLiteral("ACAD_PROXY_ENTITY"), QStringLiteral("ATTDEF"), QStringLiteral("ATTRIB"),
            QStringLiteral("BODY"),     QStringLiteral("ELLIPSE"),   QStringLiteral("HATCH"),
            QStringLiteral("IMAGE"),    QStringLiteral("LEADER"),
            QStringLiteral("RAY"),      QStringLiteral("REGION"),    QStringLiteral("SHAPE"),
            QStringLiteral("SPLINE"),   QStringLiteral("TOLERANCE"), QStringLiteral("TRACE"),
            QStringLiteral("VIEWPORT"), QStringLiteral("XLINE")};
        lirePaire();
        for (;;) {
            if (eof()) return;
            if (code_ != 0) {
                lirePaire();
                continue;
            }
            const QString v = valeur_;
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
            else if (kSautees.contains(v)) sauterEntite();
            else if (v == QLatin1String("ENDSEC")) return;
            else lirePaire();
        }
    }

    // Reads a pair inside an entity: false at the end of the file.
    // A pair read whole that ends the file (the entity's closing code 0 on
    // the last line) still counts.
    bool paireEntite() {
        if (eof()) return false;
        lirePaire();
        if (sansValeur_) return false;
        if (valeur_.contains(u',')) valeur_.replace(u',', u'.');
        return true;
    }

    double nombre() {
        const double v = num::leading(valeur_);
        if (!std::isfinite(v)) throw Illisible{kNombreNonFini, valeur_};
        return v;
    }
    std::int32_t coord() {
        const auto c = Dxf_Coord(valeur_);
        if (!c) throw Illisible{kCoordonneeHorsLimites, valeur_};
        return *c;
    }
    float simple() {
        const float f = float(nombre());
        if (!std::isfinite(f)) throw Illisible{kNombreTropGrand, valeur_};
        return f;
    }
    // An angle in degrees, taken modulo one turn as drawing programs do (an
    // arc never sweeps more than one turn).
    float angle() {
        double deg = std::fmod(nombre(), 360.0);
        if (deg < 0) deg += 360.0;
        return float(deg / 180 * kPi);
    }

    std::int32_t calque() {
        QString nom = valeur_;
        nom.replace(u',', u'.');   // CStr_
        // Looked up by name: a drawing may hold a great many layers. The
        // index follows the table (the first layer of a name wins).
        if (indexCalques_.size() != d_.Calques.size()) {
            indexCalques_.clear();
            for (std::size_t i = d_.Calques.size(); i-- > 0;) indexCalques_[d_.Calques[i].Nom] = std::int32_t(i);
        }
        if (const auto trouve = indexCalques_.find(nom); trouve != indexCalques_.end()) return trouve->second;
        if (int(d_.Calques.size()) >= d_.Taille_Calques - 1) d_.Taille_Calques += 10;
        Dxf_Calque c;
        c.Nom = nom;
        c.Couleur = couleurCalque(int(d_.Calques.size()));
        d_.Calques.push_back(c);
        indexCalques_[nom] = std::int32_t(d_.Calques.size() - 1);
        return std::int32_t(d_.Calques.size() - 1);
    }

    // ---- Extents ----
    void premier(std::int64_t x, std::int64_t y) {
        d_.Min_X = d_.Max_X = x;
        d_.Min_Y = d_.Max_Y = y;
        d_.Premier_Point = false;
    }
    void limites(std::int64_t x, std::int64_t y) {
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
        if (fin < debut) fin = float(double(fin) + kDeuxPi);
        for (int k = 1; k <= 8; ++k) {
            const double q = k * kPi / 2;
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
        const Etendue avant = etendue();
        std::optional<Illisible> mauvais;
        for (;;) {
            if (!paireEntite()) return false;
            if (code_ == 0) break;
            if (code_ == 5 && handleEntite_) handle_ = valeur_;
            if (mauvais) continue;
            try {
                if (code_ == 8) calqueDe = calque();
                else champ();
            } catch (const Illisible& i) {
                mauvais = i;
            }
        }
        if (mauvais) {
            remet(avant);
            ecarte(*mauvais);
            return false;
        }
        return true;
    }

    Etendue etendue() const { return {d_.Min_X, d_.Min_Y, d_.Max_X, d_.Max_Y, d_.Premier_Point}; }
    void remet(const Etendue& e) {
        d_.Min_X = e.minx;
        d_.Min_Y = e.miny;
        d_.Max_X = e.maxx;
        d_.Max_Y = e.maxy;
        d_.Premier_Point = e.premier;
    }
    void ecarte(const Illisible& i) { d_.Ecartees.push_back({handle_, ligneEntite_, i.cle, i.valeur}); }
    QString nom() const { return Dxf_Ecartee{handle_, ligneEntite_, QString(), QString()}.nom(); }

    void point() {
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
        if (d_.Premier_Point) premier(e.X, e.Y);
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
        auto bout = [&e](float a) {
            return std::pair<std::int64_t, std::int64_t>(
                num::roundHalfEvenInt(double(e.X) + double(e.Rayon) * std::cos(double(a))),
                num::roundHalfEvenInt(double(e.Y) + double(e.Rayon) * std::sin(double(a))));
        };
        const auto [sx, sy] = bout(e.Angle_Debut);
        const auto [ex, ey] = bout(e.Angle_Fin);
        if (d_.Premier_Point) premier(sx, sy);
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
        const double tolerance = std::max(1.0, 1e-4 * double(std::max(x1 - x0, y1 - y0)));
        auto segment = [&](Dxf_Vertex& a, const Dxf_Vertex& b, bool extents) -> std::optional<Illisible> {
            if (a.Bulge == 0) return std::nullopt;
            const double corde = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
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
        for (std::int32_t i = p.Premier_Vertex; i < p.Dernier_Vertex; ++i)
            if (auto r = segment(d_.Vertex[std::size_t(i)], d_.Vertex[std::size_t(i) + 1], true)) return r;
        // The closing arc brings nothing to the extents.
        if (p.Fermee)
            return segment(d_.Vertex[std::size_t(p.Dernier_Vertex)], d_.Vertex[std::size_t(p.Premier_Vertex)], false);
        return std::nullopt;
    }

    // The end of a polyline: kept, or passed over with its vertices.
    void finPolyligne(Dxf_Polyligne e, const Etendue& avant, std::optional<Illisible> mauvais) {
        e.Dernier_Vertex = std::int32_t(d_.Vertex.size()) - 1;
        if (!mauvais) mauvais = arcsPolyligne(e);
        if (mauvais) {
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
        handleEntite_ = false;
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
            const double f = num::roundHalfEven(nombre());
            if (std::fmod(std::fabs(f), 2.0) == 1.0) e.Fermee = true;
        }
    }

    void polyligne() {
        Dxf_Polyligne e;
        e.Premier_Vertex = std::int32_t(d_.Vertex.size());
        const Etendue avant = etendue();
        std::optional<Illisible> mauvais;
        lirePaire();
        for (;;) {
            if (eof()) return;
            if (valeur_.contains(u',')) valeur_.replace(u',', u'.');
            try {
                if (code_ == 0 && valeur_ == QLatin1String("VERTEX")) {
                    const QString h = handle_;
                    vertex(mauvais);
                    handle_ = h;
                    continue;
                } else if (code_ == 0 && valeur_ == QLatin1String("SEQEND")) {
                    finPolyligne(e, avant, mauvais);
                    lirePaire();
                    return;
                } else {
                    pairePolyligne(e);
                }
            } catch (const Illisible& i) {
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
            v.Calque = e.Calque;
            apporte(v.X, v.Y);
            d_.Vertex.push_back(v);
        }
        finPolyligne(e, avant, mauvais);
    }

    // A face corner's coordinate in the extents of its axis; the face's first
    // one on a drawing without points yet sets them.
    void coinLimites(std::int64_t v, bool premier, bool& pris, std::int64_t& min, std::int64_t& max) {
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
        const bool premierX = d_.Premier_Point, premierY = d_.Premier_Point;
        bool xPris = false, yPris = false;
        if (!lireEntite(e.Calque, [&] {
                if (code_ >= 10 && code_ <= 13) {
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
        if (e.Dernier_Coin == 3 && e.Coin_X[3] == e.Coin_X[2] && e.Coin_Y[3] == e.Coin_Y[2]) e.Dernier_Coin = 2;
        e.Nom = nom();
        d_.Faces.push_back(e);
    }

    QString texte_;
    qsizetype pos_ = 0;
    int numero_ = 0;   // number of the last line read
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
    std::unordered_map<QString, std::int32_t> indexCalques_;   // layer name -> index in d_.Calques
};

// ---- Conversion ----

using Pt = Dxf_Conversion::Point;

using Genre = Dxf_Conversion::Genre;

// The points of one entity in frame units.
struct Morceau {
    std::vector<Pt> pts;
    QString nom;
    bool ferme = false;
    Genre genre = Genre::Ligne;
};

struct Contour {
    std::vector<Pt> pts;
    QString nom;
    bool ferme = false;
    Genre genre = Genre::Points;
};

class Traceur {
public:
    Traceur(const Dxf_Dessin& d, const Bulge2IJFn& bulge, Dxf_Conversion& c) : d_(d), bulge_(bulge), c_(c) {}

    void echelle() {
        const double dx = double(d_.Max_X - d_.Min_X);
        const double dy = double(d_.Max_Y - d_.Min_Y);
        const float sx = dx != 0 ? float(9911.0 / dx) : 0.0f;
        const float sy = dy != 0 ? float(4631.0 / dy) : 0.0f;
        float f = sx > sy ? sy : sx;
        if (f > 10) f = float(num::roundHalfEven(double(f)));
        c_.Facteur = f;
        c_.Decalage_X = std::int32_t(num::roundHalfEvenInt((9913.0 - double(f) * dx) / 2));
        c_.Decalage_Y = std::int32_t(num::roundHalfEvenInt((4633.0 - double(f) * dy) / 2));
    }

    // Every visible entity in the order of kinds: points and texts as loose
    // points, the others as pieces.
    void trace() {
        auto visible = [this](std::int32_t calque) {
            return calque < 0 || std::size_t(calque) >= d_.Calques.size() || d_.Calques[std::size_t(calque)].Visible;
        };
        for (const auto& e : d_.Points)
            if (visible(e.Calque)) isole(e.X, e.Y);
        for (const auto& e : d_.Lignes)
            if (visible(e.Calque)) {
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
        for (const auto& e : d_.Textes)
            if (visible(e.Calque)) isole(e.X, e.Y);
        for (const auto& e : d_.Polylignes)
            if (visible(e.Calque)) {
                nouveau(e.Nom, e.Fermee, Genre::Polyligne);
                polyligne(e);
            }
        for (const auto& e : d_.Faces) {
            if (!visible(e.Calque)) continue;
            nouveau(e.Nom, true, Genre::Face);
            ligne(e.Coin_X[0], e.Coin_Y[0], e.Coin_X[1], e.Coin_Y[1]);
            ligne(e.Coin_X[1], e.Coin_Y[1], e.Coin_X[2], e.Coin_Y[2]);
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
        tol_ = std::max(1e-9, double(c_.Facteur) * std::max(1.0, 1e-4 * std::max(dx, dy)));
        std::vector<Contour> out;
        std::vector<std::size_t> ouverts;
        for (std::size_t i = 0; i < morceaux_.size(); ++i) {
            Morceau& m = morceaux_[i];
            sansDoubles(m.pts, tol_ / 100);
            if (m.pts.empty()) continue;
            if (m.ferme) {
                Contour c{m.pts, m.nom, true, m.genre};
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

private:
    // Joins the open pieces: from the first piece left, the pieces whose
    // ends meet its ends within the tolerance, turned as needed.
    void chaine(const std::vector<std::size_t>& ouverts, std::vector<Contour>& out) {
        struct Bout {
            std::size_t piece;
            bool fin;
        };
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
        std::vector<char> pris(morceaux_.size(), 1);
        for (std::size_t i : ouverts) {
            pris[i] = 0;
            grille[cle(morceaux_[i].pts.front())].push_back({i, false});
            grille[cle(morceaux_[i].pts.back())].push_back({i, true});
        }
        // An unused piece with an end near `p` (the used ones are dropped
        // from the grid as they are met).
        auto cherche = [&](const Pt& p) -> std::optional<Bout> {
            const auto [kx, ky] = cle(p);
            for (std::int64_t ax = kx - 1; ax <= kx + 1; ++ax)
                for (std::int64_t ay = ky - 1; ay <= ky + 1; ++ay) {
                    auto it = grille.find({ax, ay});
                    if (it == grille.end()) continue;
                    auto& v = it->second;
                    for (std::size_t n = 0; n < v.size();) {
                        if (pris[v[n].piece]) {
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
            pris[i] = 1;
            Contour c{morceaux_[i].pts, morceaux_[i].nom, false, morceaux_[i].genre};
            std::vector<Pt> avant;   // the points joined before the first piece, from the far end
            auto debut = [&]() -> const Pt& { return avant.empty() ? c.pts.front() : avant.back(); };
            auto boucle = [&] { return c.pts.size() + avant.size() > 2 && proche(debut(), c.pts.back()); };
            for (bool versFin : {true, false}) {
                while (!boucle()) {
                    const auto b = cherche(versFin ? c.pts.back() : debut());
                    if (!b) break;
                    pris[b->piece] = 1;
                    c.genre = Genre::Contour;   // pieces joined
                    std::vector<Pt> pts = morceaux_[b->piece].pts;
                    // Turned so that it starts at the joint.
                    if (b->fin) std::reverse(pts.begin(), pts.end());
                    for (std::size_t n = 1; n < pts.size(); ++n) (versFin ? c.pts : avant).push_back(pts[n]);
                }
                if (boucle()) {
                    c.ferme = true;
                    break;
                }
            }
            if (!avant.empty()) {
                std::reverse(avant.begin(), avant.end());
                avant.insert(avant.end(), c.pts.begin(), c.pts.end());
                c.pts = std::move(avant);
            }
            if (c.ferme) c.pts.back() = c.pts.front();
            out.push_back(std::move(c));
        }
    }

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
    double rayon(double R) const { return num::roundHalfEven(double(c_.Facteur) * R); }
    void cercle(double X, double Y, double R) {
        const double cx = mx(X), cy = my(Y), r = rayon(R);
        const double pi = 4.0 * std::atan(1.0);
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
        if (a1 < a0) a1 += kDeuxPi;
        const double balayage = a1 - a0;
        const double pas = 10.0 * kPi / 180;
        const int n = std::clamp(int(std::ceil(balayage / pas - 1e-6)), 1, 36);
        for (int i = 0; i <= n; ++i) {
            const double a = inverse ? a1 - balayage * i / n : a0 + balayage * i / n;
            ajoute(cx + r * std::cos(a), cy - r * std::sin(a));
        }
    }
    void segment(const Dxf_Vertex& a, const Dxf_Vertex& b) {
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
        if (p.Fermee) segment(d_.Vertex[std::size_t(p.Dernier_Vertex)], d_.Vertex[std::size_t(p.Premier_Vertex)]);
    }

    const Dxf_Dessin& d_;
    const Bulge2IJFn& bulge_;
    Dxf_Conversion& c_;
    std::vector<Morceau> morceaux_;
    std::vector<Pt> isoles_;
    double tol_ = 1e-9;
};

// The box of an outline: its extents along X and Y.
struct Boite {
    double dx = 0, dy = 0;
};
Boite boite(const std::vector<Pt>& v) {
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
    double a = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) a += v[i].x * -v[i + 1].y - v[i + 1].x * -v[i].y;
    if (v.size() > 2) a += v.back().x * -v.front().y - v.front().x * -v.back().y;
    return a;
}

// A profile's order: a closed outline starts at its point of largest X and,
// like an open one, runs first along its upper side (counter-clockwise, Y up).
void ordreProfil(Contour& c) {
    std::vector<Pt>& v = c.pts;
    if (c.ferme && v.size() > 2) {
        v.pop_back();
        std::size_t bord = 0;
        for (std::size_t i = 1; i < v.size(); ++i)
            if (v[i].x > v[bord].x) bord = i;
        std::rotate(v.begin(), v.begin() + std::ptrdiff_t(bord), v.end());
        if (aire(v) < 0) std::reverse(v.begin() + 1, v.end());
        v.push_back(v.front());
    } else if (aire(v) < 0) {
        std::reverse(v.begin(), v.end());
    }
}

// A number as the file writes it: eleven decimals, the decimal comma (as
// num::fixed, without the text's allocation).
char* nombre11(char* p, char* fin, double v) {
    if (!std::isfinite(v)) {
        const QByteArray t = num::fixed(v, 11).toLatin1();
        std::memcpy(p, t.constData(), std::size_t(t.size()));
        return p + t.size();
    }
    const auto r = std::to_chars(p, fin, v, std::chars_format::fixed, 11);
    char* e = r.ptr;
    if (v == 0.0 && *p == '-') {
        std::memmove(p, p + 1, std::size_t(e - p - 1));
        --e;
    }
    for (char* q = p; q < e; ++q)
        if (*q == '.') *q = ',';
    return e;
}

} // namespace

std::uint32_t couleurCalque(int i) {
    // Black, red, blue, green, yellow, magenta, cyan, white, green, yellow,
    // black, red, blue, green, yellow, black.
    static const std::uint32_t kCouleurs[16] = {0x000000, 0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF,
                                                0xFFFF00, 0xFFFFFF, 0x00FF00, 0x00FFFF, 0x000000, 0x0000FF,
                                                0xFF0000, 0x00FF00, 0x00FFFF, 0x000000};
    return i >= 0 && i < 16 ? kCouleurs[i] : 0;
}

std::optional<std::int32_t> Dxf_Coord(const QString& value) {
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
        l.erreur = a.e;
    }
    return l;
}

Dxf_Conversion Dxf_Vers_Dat(const Dxf_Dessin& d, const Bulge2IJFn& bulge2IJ) {
    Dxf_Conversion c;
    Traceur t(d, bulge2IJ, c);
    t.echelle();
    t.trace();
    std::vector<Contour> contours = t.contours();
    c.contours = int(contours.size());
    Contour pris;
    if (contours.empty()) {
        // Points and texts alone: their points in order.
        pris.pts = t.isoles();
    } else {
        // The airfoil: the outline of largest extent along X, closed or open
        // (airfoils are often open at the trailing edge); between outlines
        // of the same extent a closed one, then the one of larger box.
        const double egal = 1e-6;   // frame units: the frame is some 10000 wide
        const Contour* meilleur = nullptr;
        Boite bm;
        for (const Contour& k : contours) {
            const Boite b = boite(k.pts);
            bool mieux = !meilleur || b.dx > bm.dx + egal;
            if (!mieux && b.dx >= bm.dx - egal) {
                if (k.ferme != meilleur->ferme) mieux = k.ferme;
                else mieux = std::hypot(b.dx, b.dy) > std::hypot(bm.dx, bm.dy);
            }
            if (mieux) {
                meilleur = &k;
                bm = b;
            }
        }
        pris = *meilleur;
        ordreProfil(pris);
    }
    c.contour = pris.nom;
    c.ferme = pris.ferme;
    c.genre = pris.genre;
    {
        // What the user can see of it: its extents in drawing units, whether
        // it encloses an area.
        const Boite b = boite(pris.pts);
        const double unite = double(c.Facteur) * 10000;
        // A drawing flat along X or Y has no fit (a factor of 0): its
        // outlines are then as large as the drawing.
        c.etendueX = unite > 0 ? b.dx / unite : double(d.Max_X - d.Min_X) / 10000;
        c.etendueY = unite > 0 ? b.dy / unite : double(d.Max_Y - d.Min_Y) / 10000;
        const double a = std::fabs(aire(pris.pts)) / 2;
        c.sansSurface = b.dx <= 0 || b.dy <= 0 || (pris.ferme && a <= 1e-9 * b.dx * b.dy);
    }

    // The largest frame coordinate, signed, the list's two first entries
    // (0, 0) included, gives the power of ten.
    double m = 0;
    for (const auto& p : pris.pts) m = std::max({m, p.x, p.y});
    int k = 0;
    while (m > 1.01) {
        m /= 10;
        ++k;
    }
    c.k = k;
    const double diviseur = std::pow(10.0, k);
    // The leading edge: the first point of smallest X.
    Pt bord;
    for (std::size_t i = 0; i < pris.pts.size(); ++i)
        if (i == 0 || pris.pts[i].x < bord.x) bord = pris.pts[i];
    // No line repeats the one before.
    c.texte.reserve(qsizetype(pris.pts.size()) * 34);
    char buf[800];
    QByteArray avant;
    for (const Pt& p : pris.pts) {
        const Pt q{(p.x - bord.x) / diviseur, (bord.y - p.y) / diviseur};
        char* e = nombre11(buf, buf + 400, q.x);
        *e++ = ' ';
        e = nombre11(e, buf + sizeof buf - 2, q.y);
        *e++ = '\r';
        *e++ = '\n';
        const QByteArray ligne(buf, qsizetype(e - buf));
        if (ligne == avant) continue;
        avant = ligne;
        c.points.push_back(q);
        c.texte.append(ligne);
    }
    return c;
}

QString Dxf_Ecartee::nom() const {
    return handle.isEmpty() ? QStringLiteral("line %1").arg(ligne) : handle;
}

QString Dxf_Ecartee::nomAffiche() const {
    if (!handle.isEmpty()) return handle;
    return Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Ligne"), QStringLiteral("ligne %1"),
                        {QString::number(ligne)});
}

QString Dxf_Ecartee::raison() const { return texteRaison(cle, valeur); }

QString Dxf_Conversion::contourAffiche() const {
    const char* cle = "Dxf_Genre_Contour";
    const char* francais = "contour";
    switch (genre) {
    case Genre::Points: cle = "Dxf_Genre_Points"; francais = "ensemble"; break;
    case Genre::Ligne: cle = "Dxf_Genre_Ligne"; francais = "ligne"; break;
    case Genre::Arc: cle = "Dxf_Genre_Arc"; francais = "arc"; break;
    case Genre::Cercle: cle = "Dxf_Genre_Cercle"; francais = "cercle"; break;
    case Genre::Polyligne: cle = "Dxf_Genre_Polyligne"; francais = "polyligne"; break;
    case Genre::Face: cle = "Dxf_Genre_Face"; francais = "face"; break;
    case Genre::Contour: break;
    }
    const QString nom = Texte_Langue(QStringLiteral("Messages"), QString::fromLatin1(cle), QString::fromLatin1(francais));
    // To a tenth: a drawing unit is a millimetre for the program.
    const QString x = num::general(std::round(etendueX * 10) / 10);
    return Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Contour"), QStringLiteral("%1 de %2 points, %3 mm"),
                        {nom, QString::number(points.size()), x});
}

int Dxf_Dessin::entitesLues() const {
    return int(Points.size() + Lignes.size() + Arcs.size() + Cercles.size() + Textes.size() + Polylignes.size() +
               Faces.size());
}

QStringList Dxf_Conversion::lignes() const {
    QStringList out;
    for (const QByteArray& l : texte.split('\n'))
        if (!l.isEmpty()) out << QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l);
    return out;
}

QString cheminDatDxf(const QString& drawing) {
    const QFileInfo fi(drawing);
    const QString nom = fi.fileName();
    const qsizetype point = nom.indexOf(u'.');
    return fi.dir().filePath((point < 0 ? nom : nom.left(point)) + QStringLiteral(".dat"));
}

} // namespace vx::tools
