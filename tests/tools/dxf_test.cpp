// The DXF reader and the conversion to a profile file: the coordinates, one
// drawing per entity kind, the skip rules, the layers, the worked example
// byte for byte, and the refusals of malformed drawings.
#include "tools/dxf.h"

#include "helperlib/bits.h"
#include "platform/vxerror.h"
#include "../naca4.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

using namespace vx::tools;

namespace {

vx::Bits g_bits;

Bulge2IJFn bulge() {
    return [](std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, float B, std::int32_t& I,
              std::int32_t& J, std::int32_t& R, float& F, float& T) { g_bits.Bulge2IJ(X1, Y1, X2, Y2, B, I, J, R, F, T); };
}

// A drawing from "code value" pairs, with an ENTITIES section around them.
QByteArray entites(const QStringList& pairs, const char* eol = "\r\n") {
    QStringList lines = {QStringLiteral("0"), QStringLiteral("SECTION"), QStringLiteral("2"), QStringLiteral("ENTITIES")};
    for (const QString& p : pairs) {
        const qsizetype sp = p.indexOf(u' ');
        lines << p.left(sp) << p.mid(sp + 1);
    }
    lines << QStringLiteral("0") << QStringLiteral("ENDSEC") << QStringLiteral("0") << QStringLiteral("EOF");
    return (lines.join(QString::fromLatin1(eol)) + QString::fromLatin1(eol)).toUtf8();
}

struct Lu {
    Dxf_Lecture l;
    QStringList messages;
};
Lu lis(const QByteArray& bytes) {
    Lu r;
    r.l = Dxf_Lire_Sections(bytes, [&r](const QString& m) { r.messages << m; }, bulge());
    return r;
}

} // namespace

TEST(Dxf, Coord) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"1", 10000}, {"-1", -10000}, {"12.34567", 123457}, {"0.00011", 2}, {"0.0100", 100}, {"abc", 0},
        {"  7.5xyz", 75000}, {"214748.3646", 2147483646}, {"-214748.3648", -2147483647 - 1},
    };
    for (const auto& [text, v] : cases) EXPECT_EQ(Dxf_Coord(QString::fromLatin1(text)), v) << text;
    EXPECT_FALSE(Dxf_Coord(QStringLiteral("214748.3647")));
    EXPECT_FALSE(Dxf_Coord(QStringLiteral("-300000")));
    EXPECT_FALSE(Dxf_Coord(QStringLiteral("1e400")));
    // The reader reads "," as ".".
    const Lu r = lis(entites({"0 POINT", "8 0", "10 12,5", "20 -1"}));
    ASSERT_EQ(r.l.dessin.Points.size(), 1u);
    EXPECT_EQ(r.l.dessin.Points[0].X, 125000);
    EXPECT_EQ(r.l.dessin.Points[0].Y, -10000);
}

TEST(Dxf, WorkedExampleFitAndALoneLineRefused) {
    const Lu r = lis(entites({"0 LINE", "8 0", "10 0", "20 0", "30 0", "11 0.05", "21 0.02", "31 0"}));
    ASSERT_FALSE(r.l.erreur);
    const Dxf_Dessin& d = r.l.dessin;
    EXPECT_EQ(d.Min_X, 0);
    EXPECT_EQ(d.Max_X, 500);
    EXPECT_EQ(d.Max_Y, 200);
    const Dxf_Conversion c = Dxf_Vers_Dat(d, bulge());
    EXPECT_EQ(c.Facteur, 20.0f);
    EXPECT_EQ(c.Decalage_X, -44);
    EXPECT_EQ(c.Decalage_Y, 316);
    // A line is no airfoil: nothing to write, and the drawing is said to hold a line.
    EXPECT_TRUE(c.candidats.empty());
    EXPECT_EQ(c.choisi, -1);
    EXPECT_TRUE(c.texte.isEmpty());
    EXPECT_EQ(c.contenuAffiche(), QStringLiteral("une ligne"));
    EXPECT_EQ(cheminDatDxf(QStringLiteral("/p/Plans.2024/aile.essai.dxf")), QStringLiteral("/p/Plans.2024/aile.dat"));
    EXPECT_EQ(cheminDatDxf(QStringLiteral("/p/Plans.2024/aile")), QStringLiteral("/p/Plans.2024/aile.dat"));
}

TEST(Dxf, OneDrawingPerEntityKind) {
    struct Case {
        const char* name;
        QStringList pairs;
        int points, lignes, arcs, cercles, textes, polylignes, vertex, faces;
        std::int64_t minx, miny, maxx, maxy;
        const char* holds;   // what the drawing holds instead of an airfoil
    };
    const std::vector<Case> cases = {
        {"point", {"0 POINT", "10 1", "20 2", "30 9"}, 1, 0, 0, 0, 0, 0, 0, 0, 10000, 20000, 10000, 20000, "un contour réduit à un point"},
        {"text", {"0 TEXT", "1 a,b", "10 1", "20 2"}, 0, 0, 0, 0, 1, 0, 0, 0, 10000, 20000, 10000, 20000, ""},
        {"circle", {"0 CIRCLE", "10 1", "20 1", "40 0.5"}, 0, 0, 0, 1, 0, 0, 0, 0, 5000, 5000, 15000, 15000, "un cercle"},
        {"arc 350 to 10", {"0 ARC", "10 0", "20 0", "40 1", "50 350", "51 10"}, 0, 0, 1, 0, 0, 0, 0, 0,
         9848, -1736, 10000, 1736, "un contour de 3 points"},
        {"arc of 360,000,000 degrees: one turn at most", {"0 ARC", "10 0", "20 0", "40 1", "50 0", "51 360000090"},
         0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10000, 10000, "un arc"},
        {"arc ending at 1e12 degrees", {"0 ARC", "10 0", "20 0", "40 1", "50 0", "51 1e12"}, 0, 0, 1, 0, 0, 0, 0, 0,
         -10000, -10000, 10000, 10000, "un arc"},
        {"arc 0 to 90", {"0 ARC", "10 0", "20 0", "40 1", "50 0", "51 90"}, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10000, 10000,
         "un arc"},
        {"closed polyline", {"0 POLYLINE", "70 129", "0 VERTEX", "10 0", "20 0", "0 VERTEX", "10 1", "20 0", "0 VERTEX",
                             "10 1", "20 1", "0 VERTEX", "10 0", "20 1", "0 SEQEND"},
         0, 0, 0, 0, 0, 1, 4, 0, 0, 0, 10000, 10000, "un cadre"},
        {"bulged vertex: half circle above", {"0 POLYLINE", "70 0", "0 VERTEX", "10 1", "20 0", "42 1", "0 VERTEX",
                                              "10 -1", "20 0", "0 SEQEND"},
         0, 0, 0, 0, 0, 1, 2, 0, -10000, 0, 10000, 10000, "un arc"},
        {"lwpolyline closed, bulged", {"0 LWPOLYLINE", "90 2", "70 1", "10 1", "20 0", "42 1", "10 -1", "20 0"},
         0, 0, 0, 0, 0, 1, 2, 0, -10000, 0, 10000, 10000, "un cercle"},
        {"3dface triangle", {"0 3DFACE", "10 0", "20 1", "11 2", "21 1", "12 2", "22 3", "13 2", "23 3"}, 0, 0, 0, 0, 0, 0,
         0, 1, 0, 10000, 20000, 30000, "un contour de 3 points"},
        {"solid of four", {"0 SOLID", "10 0", "20 1", "11 2", "21 1", "12 2", "22 3", "13 0", "23 3"}, 0, 0, 0, 0, 0, 0, 0,
         1, 0, 10000, 20000, 30000, "un cadre"},
    };
    for (const Case& c : cases) {
        const Lu r = lis(entites(c.pairs));
        const Dxf_Dessin& d = r.l.dessin;
        ASSERT_FALSE(r.l.erreur) << c.name;
        EXPECT_EQ(int(d.Points.size()), c.points) << c.name;
        EXPECT_EQ(int(d.Lignes.size()), c.lignes) << c.name;
        EXPECT_EQ(int(d.Arcs.size()), c.arcs) << c.name;
        EXPECT_EQ(int(d.Cercles.size()), c.cercles) << c.name;
        EXPECT_EQ(int(d.Textes.size()), c.textes) << c.name;
        EXPECT_EQ(int(d.Polylignes.size()), c.polylignes) << c.name;
        EXPECT_EQ(int(d.Vertex.size()), c.vertex) << c.name;
        EXPECT_EQ(int(d.Faces.size()), c.faces) << c.name;
        EXPECT_EQ(d.Min_X, c.minx) << c.name;
        EXPECT_EQ(d.Min_Y, c.miny) << c.name;
        EXPECT_EQ(d.Max_X, c.maxx) << c.name;
        EXPECT_EQ(d.Max_Y, c.maxy) << c.name;
        const Dxf_Conversion conv = Dxf_Vers_Dat(d, bulge());
        EXPECT_TRUE(conv.candidats.empty()) << c.name;
        EXPECT_EQ(conv.contenuAffiche(), QString::fromUtf8(c.holds)) << c.name;
        EXPECT_TRUE(r.messages.isEmpty()) << c.name;
    }
}

TEST(Dxf, TheProfilesOrderAndChord) {
    // A small closed airfoil drawn clockwise from a point of its lower side,
    // 50 units long, beside a square face: the face is a frame, the airfoil
    // is written from its trailing edge (X = 1) along its upper side (Y up)
    // round its leading edge at (0, 0).
    const Lu r = lis(entites({"0 3DFACE", "5 F1", "10 0", "20 0", "11 4", "21 0", "12 4", "22 4", "13 0", "23 4",
                              "0 LWPOLYLINE", "5 A1", "70 1", "10 30", "20 -1", "10 10", "20 -1.5", "10 0", "20 0",
                              "10 5", "20 3", "10 15", "20 4", "10 30", "20 3", "10 40", "20 2", "10 50", "20 0",
                              "10 40", "20 -0.5"}));
    const Dxf_Conversion c = Dxf_Vers_Dat(r.l.dessin, bulge());
    EXPECT_EQ(c.contours, 2);
    ASSERT_EQ(c.candidats.size(), 1u);
    EXPECT_EQ(c.contour, QStringLiteral("A1"));
    EXPECT_TRUE(c.ferme);
    EXPECT_FALSE(c.retourne);
    const std::vector<std::pair<double, double>> attendu = {{1, 0},     {0.8, 0.04},   {0.6, 0.06}, {0.3, 0.08},
                                                            {0.1, 0.06}, {0, 0},       {0.2, -0.03}, {0.6, -0.02},
                                                            {0.8, -0.01}, {1, 0}};
    ASSERT_EQ(c.points.size(), attendu.size());
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        EXPECT_NEAR(c.points[i].x, attendu[i].first, 1e-9) << i;
        EXPECT_NEAR(c.points[i].y, attendu[i].second, 1e-9) << i;
    }
    EXPECT_EQ(c.lignes().front(), QStringLiteral("1,00000000000 0,00000000000"));
    EXPECT_EQ(c.lignes()[5], QStringLiteral("0,00000000000 0,00000000000"));
    EXPECT_EQ(c.contourAffiche(), QStringLiteral("polyligne de 10 points, 50 mm"));
}

TEST(Dxf, SkipsWhatItDoesNotKeep) {
    QByteArray b = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$X\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n"
                   "0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nLINE\r\n10\r\n5\r\n0\r\nENDSEC\r\n";
    b += entites({"0 INSERT", "2 B", "10 1", "0 ATTRIB", "10 3", "0 SEQEND",
                  "0 SPLINE", "10 7", "0 VERTEX", "10 8", "0 POINT", "10 1", "20 1"});
    const Lu r = lis(b);
    EXPECT_EQ(r.l.dessin.Lignes.size(), 0u);
    EXPECT_EQ(r.l.dessin.Vertex.size(), 0u);
    ASSERT_EQ(r.l.dessin.Points.size(), 1u);
    EXPECT_EQ(r.l.dessin.Max_X, 10000);
    EXPECT_TRUE(r.messages.isEmpty());
    // The INSERT names a block the drawing does not hold.
    EXPECT_EQ(r.l.dessin.Ignorees, (std::map<QString, int>{{QStringLiteral("INSERT"), 1}}));
}

TEST(Dxf, PolylineWithoutSeqendTakesLaterVertices) {
    const Lu r = lis(entites({"0 POLYLINE", "70 0", "0 VERTEX", "10 0", "20 0", "0 LINE", "10 5", "20 5", "11 6", "21 6",
                              "0 POLYLINE", "0 VERTEX", "10 1", "20 1", "0 SEQEND", "0 POINT", "10 2", "20 2"}));
    const Dxf_Dessin& d = r.l.dessin;
    ASSERT_EQ(d.Polylignes.size(), 1u);
    EXPECT_EQ(d.Polylignes[0].Premier_Vertex, 0);
    EXPECT_EQ(d.Polylignes[0].Dernier_Vertex, 1);
    EXPECT_EQ(d.Lignes.size(), 0u);
    EXPECT_EQ(d.Points.size(), 1u);
}

TEST(Dxf, LayersByExactNameAndTheirColours) {
    QStringList pairs;
    for (int i = 0; i < 17; ++i) pairs << QStringLiteral("0 POINT") << QStringLiteral("8 L%1").arg(i) << "10 1" << "20 1";
    pairs << "0 POINT" << "8 l0" << "0 POINT" << "8 L0" << "0 POINT" << "8 a,b";
    const Lu r = lis(entites(pairs));
    const Dxf_Dessin& d = r.l.dessin;
    ASSERT_EQ(d.Calques.size(), 19u);   // "l0" and "L0" are two layers
    EXPECT_EQ(d.Taille_Calques, 26);
    EXPECT_EQ(d.Calques[1].Couleur, 0x0000FFu);   // red
    EXPECT_EQ(d.Calques[2].Couleur, 0xFF0000u);   // blue
    EXPECT_EQ(d.Calques[7].Couleur, 0xFFFFFFu);
    EXPECT_EQ(d.Calques[16].Couleur, 0u);
    EXPECT_EQ(d.Calques[18].Nom, QStringLiteral("a.b"));
    EXPECT_EQ(d.Points[18].Calque, 0);
}

TEST(Dxf, LineEndsEofAndMessages) {
    const QByteArray crlf = entites({"0 POINT", "10 1", "20 2"}, "\r\n");
    for (const char* eol : {"\n", "\r"}) {
        const Lu r = lis(entites({"0 POINT", "10 1", "20 2"}, eol));
        EXPECT_EQ(r.l.dessin.Points.size(), 1u) << eol;
        EXPECT_EQ(r.l.dessin.Max_Y, 20000) << eol;
    }
    // Nothing after (0, EOF) is read, not even a malformed line.
    const Lu apres = lis(crlf + "garbage\r\n\r\n");
    EXPECT_FALSE(apres.l.erreur);
    EXPECT_EQ(apres.l.dessin.Points.size(), 1u);

    // A section the reader does not know: one message per name, skipped to its ENDSEC.
    const Lu inconnue = lis("0\r\nSECTION\r\n2\r\nTHUMBNAILIMAGE\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n"
                            "0\r\nSECTION\r\n2\r\nTHUMBNAILIMAGE\r\n0\r\nENDSEC\r\n" + crlf);
    EXPECT_EQ(inconnue.messages, QStringList{QStringLiteral("Unkown section found THUMBNAILIMAGE")});
    EXPECT_EQ(inconnue.l.dessin.Points.size(), 1u);

    // A file that ends after a group-code line: "File Error: " once, what came before kept.
    const Lu coupe = lis("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOINT\r\n10\r\n1\r\n0\r\nLINE\r\n10\r\n");
    EXPECT_EQ(coupe.messages, QStringList{QStringLiteral("File Error: ")});
    EXPECT_FALSE(coupe.l.erreur);
    EXPECT_EQ(coupe.l.dessin.Points.size(), 1u);
    EXPECT_EQ(coupe.l.dessin.Lignes.size(), 0u);
    // A code after a tab and blanks is a number.
    EXPECT_EQ(lis("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOINT\r\n\t 10 \r\n3\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n").l.dessin.Max_X, 30000);
}

TEST(Dxf, MalformedDrawingsNameTheirLine) {
    struct Case {
        QByteArray bytes;
        int ligne;
    };
    const std::vector<Case> cases = {
        {entites({"0 POINT", "1x0 5"}), 7},            // a code that is not a whole number
        {"0\r\nSECTION\r\n\r\nENTITIES\r\n", 3},       // an empty code line
    };
    for (const Case& c : cases) {
        const Lu r = lis(c.bytes);
        ASSERT_TRUE(r.l.erreur) << c.bytes.constData();
        EXPECT_EQ(r.l.erreur->ligne, c.ligne) << c.bytes.constData();
        EXPECT_FALSE(r.l.erreur->message.isEmpty());
    }
}

TEST(Dxf, UnusableEntitiesArePassedOverByHandleOrLine) {
    // Each drawing: the unusable entity first, then a line that is read.
    struct Case {
        const char* what;
        QStringList pairs;
        const char* nom;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"beyond the 32-bit range", {"0 POINT", "5 2A", "10 300000"}, "2A", "300000"},
        {"not finite", {"0 ARC", "50 1e400"}, "line 6", "1e400"},
        {"a bulge that cannot be an arc",
         {"0 POLYLINE", "5 P9", "0 VERTEX", "5 V1", "10 -200000", "20 0", "42 1e9", "0 VERTEX", "10 200000", "20 0",
          "0 SEQEND"},
         "P9", "renflement"},
        {"a vertex beyond the range", {"0 POLYLINE", "5 P8", "0 VERTEX", "10 1", "0 VERTEX", "10 900000", "0 SEQEND"},
         "P8", "900000"},
        {"a lwpolyline bulge that cannot be an arc", {"0 LWPOLYLINE", "5 W1", "10 0", "20 0", "42 1e30", "10 1", "20 0"},
         "W1", "renflement"},
    };
    for (const Case& c : cases) {
        QStringList pairs = c.pairs;
        pairs << "0 LINE" << "10 0" << "20 0" << "11 1" << "21 1";
        const Lu r = lis(entites(pairs));
        const Dxf_Dessin& d = r.l.dessin;
        ASSERT_FALSE(r.l.erreur) << c.what;
        ASSERT_EQ(d.Ecartees.size(), 1u) << c.what;
        EXPECT_EQ(d.Ecartees[0].nom(), QString::fromLatin1(c.nom)) << c.what;
        EXPECT_TRUE(d.Ecartees[0].raison().contains(QString::fromLatin1(c.says))) << c.what << d.Ecartees[0].raison().toStdString();
        EXPECT_EQ(d.entitesLues(), 1) << c.what;
        EXPECT_EQ(d.Vertex.size(), 0u) << c.what;
        // The extents are the line's alone.
        EXPECT_EQ(d.Min_X, 0) << c.what;
        EXPECT_EQ(d.Max_X, 10000) << c.what;
        EXPECT_EQ(d.Max_Y, 10000) << c.what;
    }
}

TEST(Dxf, BulgesFromStraightToImpossible) {
    // One segment from (0, 0) to (100, 0): a bulge whose arc lies within a
    // ten-thousandth of the polyline's size of the chord is straight.
    struct Case {
        const char* bulge;
        int kept;   // 0: the polyline is passed over
        std::int64_t maxy;
    };
    const Case cases[] = {
        {"0", 1, 0}, {"1e-6", 1, 0}, {"1e-4", 1, 0}, {"-1e-4", 1, 0}, {"0.4142", 1, 0}, {"1", 1, 0},
        {"-1", 1, 500000}, {"1e9", 0, 0},
    };
    for (const Case& c : cases) {
        // The point below gives the drawing its height.
        const Lu r = lis(entites({"0 POLYLINE", "70 0", "0 VERTEX", "10 0", "20 0",
                                  QStringLiteral("42 ") + QLatin1String(c.bulge), "0 VERTEX", "10 100", "20 0",
                                  "0 SEQEND", "0 POINT", "10 0", "20 -60"}));
        ASSERT_FALSE(r.l.erreur) << c.bulge;
        const Dxf_Dessin& d = r.l.dessin;
        EXPECT_EQ(int(d.Polylignes.size()), c.kept) << c.bulge;
        EXPECT_EQ(int(d.Ecartees.size()), 1 - c.kept) << c.bulge;
        if (c.kept) {
            EXPECT_EQ(d.Vertex.size(), 2u) << c.bulge;
            EXPECT_EQ(d.Max_Y, c.maxy) << c.bulge;
        }
    }
}

namespace {

// One airfoil of chord 200 drawn three ways: its leading edge is a half
// circle of radius 5 about (5, 0), from (5, 5) round to (5, -5).
const char* const kDessus[] = {"200 0", "150 8", "100 12", "50 12", "20 8", "5 5"};
const char* const kDessous[] = {"5 -5", "20 -6", "50 -7", "100 -6", "150 -3"};

QStringList sommet(const char* xy, const char* bulge = nullptr) {
    const QStringList v = QString::fromLatin1(xy).split(u' ');
    QStringList out = {"0 VERTEX", "8 0", "10 " + v[0], "20 " + v[1]};
    if (bulge) out << QStringLiteral("42 ") + QLatin1String(bulge);
    return out;
}

QStringList polylineR12() {
    QStringList p = {"0 POLYLINE", "5 20", "8 0", "66 1", "70 1"};
    for (const char* v : kDessus) p << sommet(v, QByteArray(v) == "5 5" ? "1" : nullptr);
    for (const char* v : kDessous) p << sommet(v);
    p << "0 SEQEND";
    return p;
}

QStringList lwpolylineR2000() {
    QStringList p = {"0 LWPOLYLINE", "5 2F", "100 AcDbEntity", "8 0", "100 AcDbPolyline", "90 11", "70 1"};
    for (const char* v : kDessus) {
        const QStringList xy = QString::fromLatin1(v).split(u' ');
        p << "10 " + xy[0] << "20 " + xy[1];
        if (QByteArray(v) == "5 5") p << "42 1.0";
    }
    for (const char* v : kDessous) {
        const QStringList xy = QString::fromLatin1(v).split(u' ');
        p << "10 " + xy[0] << "20 " + xy[1];
    }
    return p;
}

QStringList linesAndArcR12() {
    // The segments in no particular order or direction, and the arc.
    QStringList pts;
    for (const char* v : kDessus) pts << QString::fromLatin1(v);
    for (const char* v : kDessous) pts << QString::fromLatin1(v);
    pts << QStringLiteral("200 0");
    QStringList p;
    for (int i = int(pts.size()) - 2; i >= 0; --i) {
        if (pts[i] == QLatin1String("5 5")) continue;   // the arc joins (5, 5) to (5, -5)
        QStringList a = pts[i].split(u' '), b = pts[i + 1].split(u' ');
        if (i % 2) std::swap(a, b);
        p << "0 LINE" << QStringLiteral("5 %1").arg(100 + i) << "8 0" << "10 " + a[0] << "20 " + a[1] << "11 " + b[0]
          << "21 " + b[1];
    }
    p << "0 ARC" << "5 A0" << "8 0" << "10 5" << "20 0" << "40 5" << "50 90" << "51 270";
    return p;
}

} // namespace

TEST(Dxf, OneAirfoilDrawnThreeWaysGivesOneProfile) {
    std::vector<std::vector<Dxf_Conversion::Point>> profils;
    for (const QStringList& pairs : {polylineR12(), lwpolylineR2000(), linesAndArcR12()}) {
        const Lu r = lis(entites(pairs));
        ASSERT_FALSE(r.l.erreur);
        EXPECT_TRUE(r.l.dessin.Ecartees.empty());
        const Dxf_Conversion c = Dxf_Vers_Dat(r.l.dessin, bulge());
        EXPECT_EQ(c.contours, 1);
        EXPECT_TRUE(c.ferme);
        const auto& p = c.points;
        ASSERT_GT(p.size(), 20u);
        // From the trailing edge along the upper side (Y up), round to it again.
        EXPECT_EQ(p.front().x, 1);
        EXPECT_EQ(p.front().x, p.back().x);
        EXPECT_EQ(p.front().y, p.back().y);
        EXPECT_GT(p[1].y, 0);
        // The leading edge at (0, 0), on the chord line of the drawing.
        bool origine = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_GE(p[i].x, 0);
            origine = origine || (p[i].x == 0 && p[i].y == 0);
            if (i) {
                EXPECT_FALSE(p[i].x == p[i - 1].x && p[i].y == p[i - 1].y) << i;
            }
        }
        EXPECT_TRUE(origine);
        profils.push_back(p);
    }
    // The same profile within 0.01 mm of the 200 mm chord.
    const double mm = profils[0].front().x / 200;
    for (std::size_t k = 1; k < profils.size(); ++k) {
        ASSERT_EQ(profils[k].size(), profils[0].size()) << k;
        for (std::size_t i = 0; i < profils[0].size(); ++i) {
            EXPECT_NEAR(profils[k][i].x, profils[0][i].x, 0.01 * mm) << k << ' ' << i;
            EXPECT_NEAR(profils[k][i].y, profils[0][i].y, 0.01 * mm) << k << ' ' << i;
        }
    }
    // A stray open polyline beside the outline changes nothing and is named.
    QStringList deux = lwpolylineR2000();
    deux << "0 POLYLINE" << "5 99" << "8 0" << "70 0" << sommet("0 0") << sommet("50 40") << sommet("100 0") << "0 SEQEND";
    const Lu r = lis(entites(deux));
    const Dxf_Conversion c = Dxf_Vers_Dat(r.l.dessin, bulge());
    EXPECT_EQ(c.contours, 2);
    EXPECT_EQ(c.contour, QStringLiteral("2F"));
    EXPECT_EQ(c.points.size(), profils[0].size());
}

// A NACA 2412 of chord 200 as CAD programs draw it, open at the trailing
// edge: one POLYLINE, one LWPOLYLINE, or 159 LINEs beside a spar hole (a
// CIRCLE) and a small ARC across the upper surface. All three give the
// airfoil, the same profile within 0,01 mm, and the outline taken is named
// as the user sees it.
TEST(Dxf, TheAirfoilIsTheOutlineOfLargestExtentAlongX) {
    const vxtest::Naca4 s = vxtest::naca2412();
    struct Case {
        const char* name;
        QByteArray drawing;
        int contours;
        Dxf_Conversion::Genre genre;
        const char* shown;
    };
    const Case cases[] = {
        {"polyline", vxtest::dxfPolyline(s), 1, Dxf_Conversion::Genre::Polyligne, "polyligne de 159 points, 200 mm"},
        {"lwpolyline", vxtest::dxfLwpolyline(s), 1, Dxf_Conversion::Genre::Polyligne, "polyligne de 159 points, 200 mm"},
        {"lines, circle and arc", vxtest::dxfLines(s), 3, Dxf_Conversion::Genre::Contour,
         "contour de 159 points, 200 mm"},
    };
    std::vector<std::vector<Dxf_Conversion::Point>> profils;
    for (const Case& c : cases) {
        const Lu r = lis(c.drawing);
        ASSERT_FALSE(r.l.erreur) << c.name;
        const Dxf_Conversion conv = Dxf_Vers_Dat(r.l.dessin, bulge());
        EXPECT_EQ(conv.contours, c.contours) << c.name;
        EXPECT_FALSE(conv.ferme) << c.name;
        EXPECT_EQ(conv.genre, c.genre) << c.name;
        EXPECT_NEAR(conv.etendueX, 200, 0.05) << c.name;
        EXPECT_EQ(conv.contourAffiche(), QString::fromUtf8(c.shown)) << c.name;
        ASSERT_EQ(conv.points.size(), 159u) << c.name;
        // Scaled to the 200 mm chord.
        double x0 = conv.points[0].x, x1 = x0;
        for (const auto& p : conv.points) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
        }
        std::vector<Dxf_Conversion::Point> mm;
        for (const auto& p : conv.points) mm.push_back({(p.x - x0) * 200 / (x1 - x0), p.y * 200 / (x1 - x0)});
        // From the trailing edge along the upper surface (Y up) to the leading edge at (0, 0).
        EXPECT_GT(mm.front().x, 199.9) << c.name;
        EXPECT_GT(mm[1].y, 0) << c.name;
        EXPECT_NEAR(mm[79].x, 0, 1e-9) << c.name;
        EXPECT_NEAR(mm[79].y, 0, 1e-9) << c.name;
        profils.push_back(mm);
    }
    for (std::size_t k = 1; k < profils.size(); ++k)
        for (std::size_t i = 0; i < profils[0].size(); ++i) {
            EXPECT_NEAR(profils[k][i].x, profils[0][i].x, 0.01) << cases[k].name << ' ' << i;
            EXPECT_NEAR(profils[k][i].y, profils[0][i].y, 0.01) << cases[k].name << ' ' << i;
        }
}

// A drawing without an outline that can be an airfoil says what it holds.
TEST(Dxf, DrawingsWithoutAnAirfoilSayWhatTheyHold) {
    struct Case {
        const char* name;
        QStringList pairs;
        const char* holds;
    };
    const Case cases[] = {
        {"a circle", {"0 CIRCLE", "10 50", "20 0", "40 30"}, "un cercle"},
        {"a line", {"0 LINE", "10 0", "20 0", "11 200", "21 0"}, "une ligne"},
        {"a frame", {"0 LWPOLYLINE", "70 1", "10 0", "20 0", "10 200", "20 0", "10 200", "20 50", "10 0", "20 50"},
         "un cadre"},
        {"a frame of four lines and a fifth point",
         {"0 LINE", "10 0", "20 0", "11 100", "21 0", "0 LINE", "10 100", "20 0", "11 200", "21 0", "0 LINE", "10 200",
          "20 0", "11 200", "21 50", "0 LINE", "10 200", "20 50", "11 0", "21 50", "0 LINE", "10 0", "20 50", "11 0",
          "21 0"},
         "un cadre"},
        {"a face below the reader's resolution",
         {"0 3DFACE", "10 1", "20 1", "11 0.99999", "21 1", "12 0.99999", "22 0.99999", "13 1", "23 0.99999"},
         "un contour réduit à un point"},
        {"a face of three points on one line", {"0 3DFACE", "10 0", "20 0", "11 1", "21 1", "12 2", "22 2"},
         "une ligne"},
        {"a small triangle", {"0 3DFACE", "10 0", "20 0", "11 0.001", "21 0", "12 0.001", "22 0.001"},
         "un contour de 3 points"},
        {"seven points of an airfoil, and two circles",
         {"0 LWPOLYLINE", "70 1", "10 100", "20 0", "10 60", "20 6", "10 20", "20 8", "10 0", "20 0", "10 20",
          "20 -4", "10 60", "20 -3", "10 90", "20 -1", "0 CIRCLE", "10 30", "20 0", "40 2", "0 CIRCLE", "10 60",
          "20 0", "40 1"},
         "2 cercles, un contour de 7 points"},
    };
    for (const Case& c : cases) {
        const Lu r = lis(entites(c.pairs));
        const Dxf_Conversion conv = Dxf_Vers_Dat(r.l.dessin, bulge());
        EXPECT_TRUE(conv.candidats.empty()) << c.name;
        EXPECT_TRUE(conv.points.empty()) << c.name;
        EXPECT_TRUE(conv.texte.isEmpty()) << c.name;
        EXPECT_EQ(conv.contenuAffiche(), QString::fromUtf8(c.holds)) << c.name;
    }
}

namespace {

using Profil = std::vector<Dxf_Conversion::Point>;

// The distance from p to the polyline q.
double aLaLigne(const Dxf_Conversion::Point& p, const Profil& q) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < q.size(); ++i) {
        const double ax = q[i].x, ay = q[i].y, bx = q[i + 1].x, by = q[i + 1].y;
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((p.x - ax) * dx + (p.y - ay) * dy) / l2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - ax - t * dx, p.y - ay - t * dy));
    }
    return best;
}
// How far apart two profiles lie as curves: each point of one from the other.
double ecartProfils(const Profil& a, const Profil& b) {
    double e = 0;
    for (const auto& p : a) e = std::max(e, aLaLigne(p, b));
    for (const auto& p : b) e = std::max(e, aLaLigne(p, a));
    return e;
}

QString n6(double v) { return vxtest::num6(v); }

// The outline of the NACA 2412 at `chord`, moved by (x, y), mirrored along X
// when asked, as LWPOLYLINE pairs.
QStringList aile(const vxtest::Naca4& s, double chord, double x = 0, double y = 0, bool miroir = false,
                 const char* handle = "2F") {
    const auto o = vxtest::outline(s);
    QStringList p = {"0 LWPOLYLINE", QStringLiteral("5 ") + QLatin1String(handle), "8 0",
                     QStringLiteral("90 %1").arg(o.size()), "70 0"};
    for (const auto& [px, py] : o)
        p << "10 " + n6(x + (miroir ? chord - px * chord : px * chord)) << "20 " + n6(y + py * chord);
    return p;
}

// The same outline turned by -`deg` about the origin and scaled by (kx, ky)
// before: what an INSERT turning it by `deg` and scaling it by (1/kx, 1/ky)
// puts back.
QStringList aileDansBloc(const vxtest::Naca4& s, double chord, double deg, double kx, double ky, double bx,
                         double by) {
    const double r = -deg * 3.14159265358979323846 / 180;
    const auto o = vxtest::outline(s);
    QStringList p = {"0 POLYLINE", "5 B1", "8 0", "66 1", "70 0"};
    for (const auto& [px, py] : o) {
        const double x = px * chord * std::cos(r) - py * chord * std::sin(r);
        const double y = px * chord * std::sin(r) + py * chord * std::cos(r);
        p << "0 VERTEX" << "8 0" << "10 " + n6(bx + x * kx) << "20 " + n6(by + y * ky);
    }
    p << "0 SEQEND";
    return p;
}

// A drawing with a BLOCKS section before its ENTITIES.
QByteArray avecBlocs(const QStringList& blocs, const QStringList& entitesPairs) {
    QStringList lines = {"0", "SECTION", "2", "BLOCKS"};
    for (const QString& p : blocs) {
        const qsizetype sp = p.indexOf(u' ');
        lines << p.left(sp) << p.mid(sp + 1);
    }
    lines << "0" << "ENDSEC";
    const QByteArray e = entites(entitesPairs);
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8() + e;
}

} // namespace

// The NACA 2412 of chord 200 beside what CAD drawings hold around an
// airfoil, kept in a block, drawn as a SPLINE or backwards: each gives the
// profile of the airfoil drawn alone, at chord 1, within 0,002 of the chord.
TEST(Dxf, TheAirfoilAtItsOwnChordWhateverTheDrawingHolds) {
    const vxtest::Naca4 s = vxtest::naca2412();
    const auto o = vxtest::outline(s);
    const Lu seule = lis(entites(aile(s, 200)));
    const Dxf_Conversion ref = Dxf_Vers_Dat(seule.l.dessin, bulge());
    ASSERT_EQ(ref.points.size(), 159u);
    EXPECT_EQ(ref.points.front().x, 1);
    EXPECT_NEAR(ref.points[79].x, 0, 1e-12);

    QStringList texteDessous = aile(s, 200);
    texteDessous << "0 TEXT" << "8 0" << "10 60" << "20 -120" << "40 5" << "1 NACA 2412";
    QStringList longeronEtTexte = aile(s, 200);
    longeronEtTexte << "0 CIRCLE" << "10 60" << "20 4" << "40 6" << "0 TEXT" << "10 260" << "20 0" << "1 Nervure 3";
    QStringList cadre = aile(s, 200);
    cadre << "0 LWPOLYLINE" << "70 1" << "10 -20" << "20 -40" << "10 230" << "20 -40" << "10 230" << "20 40"
          << "10 -20" << "20 40";
    QStringList axe = aile(s, 200);
    axe << "0 LINE" << "10 -30" << "20 0" << "11 240" << "21 0";
    QStringList deuxAiles = aile(s, 200);
    deuxAiles << aile(vxtest::naca4(0, 0, 9, 40), 120, 300, 0, false, "3A");
    QStringList ellipses = aile(s, 200);
    for (int i = 0; i < 3; ++i) ellipses << "0 ELLIPSE" << "10 50" << "20 0" << "11 10" << "21 0" << "40 0.5";
    QStringList pouces = aile(s, 200 / 25.4);
    // One SPLINE through the points; one by control points (cubic, knots
    // clamped, every weight 2: the same curve).
    QStringList parPoints = {"0 SPLINE", "5 S1", "8 0", "70 8", "71 3", "72 0", "73 0",
                             QStringLiteral("74 %1").arg(o.size())};
    for (const auto& [x, y] : o) parPoints << "11 " + n6(x * 200) << "21 " + n6(y * 200) << "31 0";
    QStringList parPoles = {"0 SPLINE", "5 S2", "8 0", "70 12", "71 3", QStringLiteral("72 %1").arg(o.size() + 4),
                            QStringLiteral("73 %1").arg(o.size())};
    for (int i = 0; i < 4; ++i) parPoles << "40 0";
    for (std::size_t i = 1; i + 3 < o.size(); ++i) parPoles << "40 " + n6(double(i) / double(o.size() - 3));
    for (int i = 0; i < 4; ++i) parPoles << "40 1";
    for (const auto& [x, y] : o) parPoles << "10 " + n6(x * 200) << "20 " + n6(y * 200) << "41 2";
    // In a block drawn at chord 100, turned by -30 degrees and squashed to
    // half its height, based at (10, 5); the INSERT at (500, 200) scales it
    // by (2, 4) and turns it by 30 degrees. Then the same block inside
    // another one, placed at (-100, 50) in it.
    const QStringList bloc = QStringList{"0 BLOCK", "8 0", "2 AILE", "70 0", "10 10", "20 5"} +
                             aileDansBloc(s, 100, 30, 1, 0.5, 10, 5) + QStringList{"0 ENDBLK", "8 0"};
    const QStringList insertion = {"0 INSERT", "5 I1", "8 0", "2 AILE", "10 500", "20 200", "41 2", "42 4", "50 30"};
    const QStringList plan = QStringList{"0 BLOCK", "8 0", "2 PLAN", "10 0", "20 0", "0 INSERT", "8 0", "2 AILE",
                                         "10 -100", "20 50", "41 2", "42 4", "50 30", "0 ENDBLK"};
    const QStringList insertionPlan = {"0 INSERT", "8 0", "2 PLAN", "10 1000", "20 -300"};

    struct Case {
        const char* name;
        QByteArray drawing;
        Dxf_Conversion::Genre genre;
        int candidats;
        bool retourne;
    };
    using G = Dxf_Conversion::Genre;
    const Case cases[] = {
        {"a text below", entites(texteDessous), G::Polyligne, 1, false},
        {"a spar circle inside, a text to the right", entites(longeronEtTexte), G::Polyligne, 1, false},
        {"a frame around", entites(cadre), G::Polyligne, 1, false},
        {"an axis longer than the chord", entites(axe), G::Polyligne, 1, false},
        {"a second, smaller airfoil", entites(deuxAiles), G::Polyligne, 2, false},
        {"three ellipses", entites(ellipses), G::Polyligne, 1, false},
        {"in inches", entites(pouces), G::Polyligne, 1, false},
        {"lines beside a circle and an arc", vxtest::dxfLines(s), G::Contour, 1, false},
        {"a block moved, scaled and turned", avecBlocs(bloc, insertion), G::Polyligne, 1, false},
        {"a block in a block", avecBlocs(bloc + plan, insertionPlan), G::Polyligne, 1, false},
        {"a spline through its points", entites(parPoints), G::Spline, 1, false},
        {"a spline by its control points", entites(parPoles), G::Spline, 1, false},
        {"mirrored", entites(aile(s, 200, 40, 10, true)), G::Polyligne, 1, true},
    };
    for (const Case& c : cases) {
        const Lu r = lis(c.drawing);
        ASSERT_FALSE(r.l.erreur) << c.name;
        const Dxf_Conversion conv = Dxf_Vers_Dat(r.l.dessin, bulge());
        ASSERT_EQ(int(conv.candidats.size()), c.candidats) << c.name;
        EXPECT_EQ(conv.choisi, 0) << c.name;
        EXPECT_EQ(conv.genre, c.genre) << c.name;
        EXPECT_EQ(conv.retourne, c.retourne) << c.name;
        ASSERT_GE(conv.points.size(), 100u) << c.name;
        // Chord 1: the trailing edge first at X = 1, the leading edge at (0, 0).
        double x0 = 1e300, x1 = -1e300;
        for (const auto& p : conv.points) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
        }
        EXPECT_EQ(x0, 0) << c.name;
        EXPECT_EQ(x1, 1) << c.name;
        EXPECT_EQ(conv.points.front().x, 1) << c.name;
        EXPECT_GT(conv.points[1].y, conv.points.back().y) << c.name;   // the upper side first
        EXPECT_LT(ecartProfils(conv.points, ref.points), 0.002) << c.name;
        EXPECT_NEAR(conv.etendueX, c.genre == G::Polyligne && QByteArray(c.name) == "in inches" ? 200 / 25.4 : 200,
                    0.05)
            << c.name;
    }
}

// A second airfoil can be taken instead of the largest; a mirrored drawing
// says so; the kinds still skipped are named.
TEST(Dxf, TheOtherAirfoilAndWhatTheUserIsTold) {
    const vxtest::Naca4 s = vxtest::naca2412();
    const vxtest::Naca4 petite = vxtest::naca4(0, 0, 9, 40);
    QStringList deux = aile(petite, 120, 300, 0, false, "3A");
    deux << aile(s, 200);
    for (int i = 0; i < 3; ++i) deux << "0 ELLIPSE" << "10 50" << "20 0" << "11 10" << "21 0" << "40 0.5";
    deux << "0 HATCH" << "10 0" << "20 0";
    const Lu r = lis(entites(deux));
    Dxf_Conversion c = Dxf_Vers_Dat(r.l.dessin, bulge(), 1);
    ASSERT_EQ(c.candidats.size(), 2u);
    EXPECT_EQ(c.candidats[0].affiche(), QStringLiteral("polyligne de 159 points, 200 mm"));
    EXPECT_EQ(c.candidats[1].affiche(), QStringLiteral("polyligne de 79 points, 120 mm"));
    EXPECT_EQ(c.choisi, 1);
    EXPECT_EQ(c.contour, QStringLiteral("3A"));
    const Lu seule = lis(entites(aile(petite, 120)));
    EXPECT_LT(ecartProfils(c.points, Dxf_Vers_Dat(seule.l.dessin, bulge()).points), 1e-6);
    c.choisir(0);
    EXPECT_EQ(c.contour, QStringLiteral("2F"));
    EXPECT_EQ(c.texte, c.candidats[0].texte);
    EXPECT_EQ(ignoreesAffichees(r.l.dessin),
              (QStringList{QStringLiteral("3 entités ELLIPSE ignorées"), QStringLiteral("1 entité HATCH ignorée")}));
}

// A NURBS arc (a quarter circle of radius 100, weights 1, 1/sqrt 2, 1) is
// flattened into a polyline whose every vertex lies on the circle and every
// chord within a ten-thousandth of its size of it.
TEST(Dxf, ARationalSplineIsEvaluatedWithinItsTolerance) {
    const Lu r = lis(entites({"0 SPLINE", "70 4", "71 2", "72 6", "73 3", "40 0", "40 0", "40 0", "40 1", "40 1",
                              "40 1", "10 100", "20 0", "41 1", "10 100", "20 100", "41 0.70710678118", "10 0",
                              "20 100", "41 1"}));
    ASSERT_EQ(r.l.dessin.Polylignes.size(), 1u);
    EXPECT_TRUE(r.l.dessin.Polylignes[0].Spline);
    const auto& v = r.l.dessin.Vertex;
    ASSERT_GE(v.size(), 20u);
    EXPECT_EQ(v.front().X, 1000000);
    EXPECT_EQ(v.front().Y, 0);
    EXPECT_EQ(v.back().X, 0);
    EXPECT_EQ(v.back().Y, 1000000);
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(std::hypot(double(v[i].X), double(v[i].Y)), 1000000, 1) << i;
        if (i) {
            // The middle of each chord, from the circle.
            const double mx = (double(v[i].X) + v[i - 1].X) / 2, my = (double(v[i].Y) + v[i - 1].Y) / 2;
            EXPECT_LE(1000000 - std::hypot(mx, my), 1e-4 * 1000000 + 1) << i;
        }
    }
}

// Blocks: the entities of each kind placed by an INSERT that moves, mirrors
// and scales them; a block that holds itself, or is not there, is named.
TEST(Dxf, InsertsPlaceEveryKindOfEntity) {
    const QStringList bloc = {"0 BLOCK", "2 B", "10 1", "20 1",
                              "0 POINT", "10 2", "20 1",
                              "0 LINE", "10 1", "20 1", "11 3", "21 1",
                              "0 CIRCLE", "10 1", "20 1", "40 0.5",
                              "0 ARC", "10 1", "20 1", "40 1", "50 0", "51 90",
                              "0 3DFACE", "10 1", "20 1", "11 2", "21 1", "12 2", "22 2", "13 2", "23 2",
                              "0 ELLIPSE", "10 0", "20 0",
                              "0 INSERT", "2 B", "10 0", "20 0",
                              "0 ENDBLK"};
    // At (10, 0), mirrored along X and doubled: X' = 10 - 2 (X - 1), Y' = 2 (Y - 1).
    const Lu r = lis(avecBlocs(bloc, {"0 INSERT", "2 B", "10 10", "20 0", "41 -2", "42 2", "0 INSERT", "2 NONE"}));
    ASSERT_FALSE(r.l.erreur);
    const Dxf_Dessin& d = r.l.dessin;
    ASSERT_EQ(d.Points.size(), 1u);
    EXPECT_EQ(d.Points[0].X, 80000);
    EXPECT_EQ(d.Points[0].Y, 0);
    ASSERT_EQ(d.Lignes.size(), 1u);
    EXPECT_EQ(d.Lignes[0].X2, 60000);
    ASSERT_EQ(d.Cercles.size(), 1u);
    EXPECT_EQ(d.Cercles[0].X, 100000);
    EXPECT_EQ(d.Cercles[0].Rayon, 10000);
    ASSERT_EQ(d.Arcs.size(), 1u);
    // The quarter from 0 to 90 degrees, mirrored: from 90 to 180.
    EXPECT_NEAR(d.Arcs[0].Angle_Debut, 3.14159265 / 2, 1e-6);
    EXPECT_NEAR(d.Arcs[0].Angle_Fin, 3.14159265, 1e-6);
    EXPECT_EQ(d.Arcs[0].Rayon, 20000);
    ASSERT_EQ(d.Faces.size(), 1u);
    EXPECT_EQ(d.Faces[0].Coin_X[2], 80000);
    EXPECT_EQ(d.Faces[0].Coin_Y[2], 20000);
    EXPECT_EQ(d.Min_X, 60000);
    EXPECT_EQ(d.Max_X, 100000 + 10000);
    // The ellipse of the block once; the block inside itself at the depth
    // limit, and the block that is not there, as INSERTs ignored.
    EXPECT_GE(d.Ignorees.at(QStringLiteral("ELLIPSE")), 1);
    EXPECT_GE(d.Ignorees.at(QStringLiteral("INSERT")), 2);
    // Scaled unevenly, a circle is no longer one: it becomes a closed
    // polyline through its placed points.
    const Lu e = lis(avecBlocs({"0 BLOCK", "2 C", "10 0", "20 0", "0 CIRCLE", "10 0", "20 0", "40 1", "0 ENDBLK"},
                               {"0 INSERT", "2 C", "10 0", "20 0", "41 3", "42 1"}));
    ASSERT_EQ(e.l.dessin.Polylignes.size(), 1u);
    EXPECT_TRUE(e.l.dessin.Polylignes[0].Fermee);
    EXPECT_EQ(e.l.dessin.Max_X, 30000);
    EXPECT_EQ(e.l.dessin.Max_Y, 10000);
}
