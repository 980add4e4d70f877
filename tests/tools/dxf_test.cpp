// The DXF reader and the conversion to a profile file: the coordinates, one
// drawing per entity kind, the skip rules, the layers, the worked example
// byte for byte, and the refusals of malformed drawings.
#include "tools/dxf.h"

#include "helperlib/bits.h"
#include "platform/vxerror.h"
#include "../naca4.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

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

TEST(Dxf, WorkedExampleByteForByte) {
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
    EXPECT_EQ(c.k, 4);
    // The frame's points (-44, 4319) and (9956, 319), divided by 10^4, Y up,
    // the leading edge at (0, 0).
    EXPECT_EQ(c.lignes(), (QStringList{QStringLiteral("0,00000000000 0,00000000000"),
                                     QStringLiteral("1,00000000000 0,40000000000")}));
    EXPECT_EQ(cheminDatDxf(QStringLiteral("/p/Plans.2024/aile.essai.dxf")), QStringLiteral("/p/Plans.2024/aile.dat"));
    EXPECT_EQ(cheminDatDxf(QStringLiteral("/p/Plans.2024/aile")), QStringLiteral("/p/Plans.2024/aile.dat"));
}

TEST(Dxf, OneDrawingPerEntityKind) {
    struct Case {
        const char* name;
        QStringList pairs;
        int points, lignes, arcs, cercles, textes, polylignes, vertex, faces;
        std::int64_t minx, miny, maxx, maxy;
        int emis;   // points emitted
    };
    const std::vector<Case> cases = {
        {"point", {"0 POINT", "10 1", "20 2", "30 9"}, 1, 0, 0, 0, 0, 0, 0, 0, 10000, 20000, 10000, 20000, 1},
        {"text", {"0 TEXT", "1 a,b", "10 1", "20 2"}, 0, 0, 0, 0, 1, 0, 0, 0, 10000, 20000, 10000, 20000, 1},
        {"circle", {"0 CIRCLE", "10 1", "20 1", "40 0.5"}, 0, 0, 0, 1, 0, 0, 0, 0, 5000, 5000, 15000, 15000, 13},
        {"arc 350 to 10", {"0 ARC", "10 0", "20 0", "40 1", "50 350", "51 10"}, 0, 0, 1, 0, 0, 0, 0, 0,
         9848, -1736, 10000, 1736, 3},
        {"arc of 360,000,000 degrees: one turn at most", {"0 ARC", "10 0", "20 0", "40 1", "50 0", "51 360000090"},
         0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10000, 10000, 10},
        {"arc ending at 1e12 degrees", {"0 ARC", "10 0", "20 0", "40 1", "50 0", "51 1e12"}, 0, 0, 1, 0, 0, 0, 0, 0,
         -10000, -10000, 10000, 10000, 29},
        {"arc 0 to 90", {"0 ARC", "10 0", "20 0", "40 1", "50 0", "51 90"}, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10000, 10000,
         10},
        {"closed polyline", {"0 POLYLINE", "70 129", "0 VERTEX", "10 0", "20 0", "0 VERTEX", "10 1", "20 0", "0 VERTEX",
                             "10 1", "20 1", "0 VERTEX", "10 0", "20 1", "0 SEQEND"},
         0, 0, 0, 0, 0, 1, 4, 0, 0, 0, 10000, 10000, 5},
        {"bulged vertex: half circle above", {"0 POLYLINE", "70 0", "0 VERTEX", "10 1", "20 0", "42 1", "0 VERTEX",
                                              "10 -1", "20 0", "0 SEQEND"},
         0, 0, 0, 0, 0, 1, 2, 0, -10000, 0, 10000, 10000, 19},
        {"lwpolyline closed, bulged", {"0 LWPOLYLINE", "90 2", "70 1", "10 1", "20 0", "42 1", "10 -1", "20 0"},
         0, 0, 0, 0, 0, 1, 2, 0, -10000, 0, 10000, 10000, 20},
        {"3dface triangle", {"0 3DFACE", "10 0", "20 1", "11 2", "21 1", "12 2", "22 3", "13 2", "23 3"}, 0, 0, 0, 0, 0, 0,
         0, 1, 0, 10000, 20000, 30000, 4},
        {"solid of four", {"0 SOLID", "10 0", "20 1", "11 2", "21 1", "12 2", "22 3", "13 0", "23 3"}, 0, 0, 0, 0, 0, 0, 0,
         1, 0, 10000, 20000, 30000, 5},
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
        EXPECT_EQ(int(Dxf_Vers_Dat(d, bulge()).points.size()), c.emis) << c.name;
        EXPECT_TRUE(r.messages.isEmpty()) << c.name;
    }
}

TEST(Dxf, OutlinesAndTheirOrder) {
    // A face and a line: the closed outline is taken, the user told which.
    const Lu r = lis(entites({"0 3DFACE", "5 F1", "10 0", "20 0", "11 4", "21 0", "12 4", "22 4", "13 0", "23 4",
                              "0 LINE", "5 L1", "10 0", "20 0", "11 4", "21 4", "0 POINT", "10 2", "20 2"}));
    const Dxf_Conversion c = Dxf_Vers_Dat(r.l.dessin, bulge());
    EXPECT_EQ(c.contours, 2);
    EXPECT_EQ(c.contour, QStringLiteral("F1"));
    EXPECT_TRUE(c.ferme);
    // The square from its point of largest X, counter-clockwise (Y up): the
    // corner (4, 0) first, then (4, 4), (0, 4), (0, 0) and back; the first
    // point of smallest X met, (0, 4), is the leading edge.
    ASSERT_EQ(c.points.size(), 5u);
    const double e = std::pow(10, c.k);
    const double cote = 4 * 10000 * double(c.Facteur) / e;
    const std::vector<std::pair<double, double>> carre = {
        {cote, -cote}, {cote, 0}, {0, 0}, {0, -cote}, {cote, -cote}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(c.points[i].x, carre[i].first, 1e-9) << i;
        EXPECT_NEAR(c.points[i].y, carre[i].second, 1e-9) << i;
    }

    // A circle gives 13 points, the first equal to the last; the point is no outline.
    const Lu ci = lis(entites({"0 CIRCLE", "10 0", "20 0", "40 1", "0 POINT", "10 3", "20 0"}));
    const QStringList q = Dxf_Vers_Dat(ci.l.dessin, bulge()).lignes();
    ASSERT_EQ(q.size(), 13);
    EXPECT_EQ(q[0], q[12]);

    // Points alone are taken in order.
    const Lu pts = lis(entites({"0 POINT", "10 1", "20 0", "0 POINT", "10 0", "20 1", "0 TEXT", "10 2", "20 2"}));
    EXPECT_EQ(Dxf_Vers_Dat(pts.l.dessin, bulge()).points.size(), 3u);

    // All points on one line: factor 0, every point at the same place, written once.
    const Lu flat = lis(entites({"0 LINE", "10 0", "20 5", "11 9", "21 5"}));
    const Dxf_Conversion f = Dxf_Vers_Dat(flat.l.dessin, bulge());
    EXPECT_EQ(f.Facteur, 0.0f);
    EXPECT_EQ(f.lignes(), QStringList{QStringLiteral("0,00000000000 0,00000000000")});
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
        std::size_t points;   // 0: the polyline is passed over
        std::int64_t maxy;
    };
    const Case cases[] = {
        {"0", 2, 0}, {"1e-6", 2, 0}, {"1e-4", 2, 0}, {"-1e-4", 2, 0}, {"0.4142", 10, 0}, {"1", 19, 0},
        {"-1", 19, 500000}, {"1e9", 0, 0},
    };
    for (const Case& c : cases) {
        // The point below gives the drawing its height.
        const Lu r = lis(entites({"0 POLYLINE", "70 0", "0 VERTEX", "10 0", "20 0",
                                  QStringLiteral("42 ") + QLatin1String(c.bulge), "0 VERTEX", "10 100", "20 0",
                                  "0 SEQEND", "0 POINT", "10 0", "20 -60"}));
        ASSERT_FALSE(r.l.erreur) << c.bulge;
        const Dxf_Dessin& d = r.l.dessin;
        EXPECT_EQ(d.Polylignes.size(), c.points ? 1u : 0u) << c.bulge;
        EXPECT_EQ(d.Ecartees.size(), c.points ? 0u : 1u) << c.bulge;
        const Dxf_Conversion conv = Dxf_Vers_Dat(d, bulge());
        // A polyline passed over leaves the drawing's other entities: the
        // point alone is then the whole conversion.
        EXPECT_EQ(conv.contours, c.points ? 1 : 0) << c.bulge;
        EXPECT_EQ(conv.points.size(), c.points ? c.points : 1u) << c.bulge;
        if (c.points) {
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
        EXPECT_NEAR(p.front().x, 200 * 10000 * double(c.Facteur) / std::pow(10, c.k), 1e-9);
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
        EXPECT_FALSE(conv.sansSurface) << c.name;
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
    // The circle alone, beside a shorter line: the circle is the longer along X.
    const Lu r = lis(entites({"0 CIRCLE", "5 C1", "10 0", "20 0", "40 3", "0 LINE", "5 L1", "10 0", "20 5", "11 4", "21 6"}));
    const Dxf_Conversion c = Dxf_Vers_Dat(r.l.dessin, bulge());
    EXPECT_EQ(c.contour, QStringLiteral("C1"));
    EXPECT_EQ(c.contourAffiche(), QStringLiteral("cercle de 13 points, 6 mm"));
}

// Outlines that are one point, or whose points lie on one line, are no
// profile; their extents tell which.
TEST(Dxf, AnOutlineWithoutAreaIsKnown) {
    struct Case {
        const char* name;
        QStringList pairs;
        bool sansSurface;
        double dx, dy;
    };
    const Case cases[] = {
        {"a face below the reader's resolution",
         {"0 3DFACE", "10 1", "20 1", "11 0.99999", "21 1", "12 0.99999", "22 0.99999", "13 1", "23 0.99999"}, true, 0, 0},
        {"a face of three points on one line", {"0 3DFACE", "10 0", "20 0", "11 1", "21 1", "12 2", "22 2"}, true, 2, 2},
        {"a flat face", {"0 3DFACE", "10 0", "20 0", "11 1", "21 0", "12 2", "22 0"}, true, 2, 0},
        {"a small face", {"0 3DFACE", "10 0", "20 0", "11 0.001", "21 0", "12 0.001", "22 0.001"}, false, 0.001, 0.001},
        {"a slanted line", {"0 LINE", "10 0", "20 0", "11 1", "21 1"}, false, 1, 1},
    };
    for (const Case& c : cases) {
        const Lu r = lis(entites(c.pairs));
        const Dxf_Conversion conv = Dxf_Vers_Dat(r.l.dessin, bulge());
        EXPECT_EQ(conv.sansSurface, c.sansSurface) << c.name;
        EXPECT_NEAR(conv.etendueX, c.dx, 1e-6) << c.name;
        EXPECT_NEAR(conv.etendueY, c.dy, 1e-6) << c.name;
    }
}
