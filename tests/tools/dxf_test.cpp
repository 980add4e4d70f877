// The DXF reader and the conversion to a profile file: the coordinates, one
// drawing per entity kind, the skip rules, the layers, the worked example
// byte for byte, and the refusals of malformed drawings.
#include "tools/dxf.h"

#include "helperlib/bits.h"
#include "platform/vxerror.h"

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
    EXPECT_EQ(c.lignes(), (QStringList{QStringLiteral("-0,00440000000 0,43190000000"),
                                     QStringLiteral("0,99560000000 0,03190000000")}));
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
        {"arc 0 to 90", {"0 ARC", "10 0", "20 0", "40 1", "50 0", "51 90"}, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10000, 10000,
         10},
        {"closed polyline", {"0 POLYLINE", "70 129", "0 VERTEX", "10 0", "20 0", "0 VERTEX", "10 1", "20 0", "0 VERTEX",
                             "10 1", "20 1", "0 VERTEX", "10 0", "20 1", "0 SEQEND"},
         0, 0, 0, 0, 0, 1, 4, 0, 0, 0, 10000, 10000, 8},
        {"bulged vertex: half circle above", {"0 POLYLINE", "70 0", "0 VERTEX", "10 1", "20 0", "42 1", "0 VERTEX",
                                              "10 -1", "20 0", "0 SEQEND"},
         0, 0, 0, 0, 0, 1, 2, 0, -10000, 0, 10000, 10000, 19},
        {"3dface triangle", {"0 3DFACE", "10 0", "20 1", "11 2", "21 1", "12 2", "22 3", "13 2", "23 3"}, 0, 0, 0, 0, 0, 0,
         0, 1, 0, 10000, 20000, 30000, 6},
        {"solid of four", {"0 SOLID", "10 0", "20 1", "11 2", "21 1", "12 2", "22 3", "13 0", "23 3"}, 0, 0, 0, 0, 0, 0, 0,
         1, 0, 10000, 20000, 30000, 8},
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

TEST(Dxf, EmissionOrderAndShapes) {
    // A closed square polyline gives A, B, B, C, C, D, D, A; a circle's first
    // point equals its last; points come before lines, faces last.
    const Lu r = lis(entites({"0 3DFACE", "10 0", "20 0", "11 4", "21 0", "12 4", "22 4", "13 4", "23 4",
                              "0 LINE", "10 0", "20 0", "11 4", "21 4", "0 POINT", "10 2", "20 2"}));
    const Dxf_Conversion c = Dxf_Vers_Dat(r.l.dessin, bulge());
    ASSERT_EQ(c.points.size(), 1u + 2u + 6u);
    // Factor 4631 / 40000 in single precision, offsets 2641 and 1: the point
    // (2, 2) first, then the line from (0, 0) to (4, 4), then the face.
    const double e = std::pow(10, c.k);
    EXPECT_NEAR(c.points[0].x * e, 2641 + 2315.5, 0.01);
    EXPECT_NEAR(c.points[1].x * e, 2641, 1e-6);
    EXPECT_NEAR(c.points[1].y * e, 4634, 1e-6);
    EXPECT_NEAR(c.points[2].x * e, 2641 + 4631, 0.01);
    EXPECT_NEAR(c.points[2].y * e, 3, 0.01);
    EXPECT_NEAR(c.points[3].x * e, 2641, 1e-6);   // the face's corner 0

    const Lu sq = lis(entites({"0 POLYLINE", "70 1", "0 VERTEX", "10 0", "20 0", "0 VERTEX", "10 1", "20 0",
                               "0 VERTEX", "10 1", "20 1", "0 VERTEX", "10 0", "20 1", "0 SEQEND"}));
    const auto p = Dxf_Vers_Dat(sq.l.dessin, bulge()).points;
    ASSERT_EQ(p.size(), 8u);
    for (int i : {1, 3, 5}) {
        EXPECT_EQ(p[std::size_t(i)].x, p[std::size_t(i) + 1].x);
        EXPECT_EQ(p[std::size_t(i)].y, p[std::size_t(i) + 1].y);
    }
    EXPECT_EQ(p[0].x, p[7].x);
    EXPECT_EQ(p[0].y, p[7].y);

    const Lu ci = lis(entites({"0 CIRCLE", "10 0", "20 0", "40 1", "0 POINT", "10 3", "20 0"}));
    const QStringList q = Dxf_Vers_Dat(ci.l.dessin, bulge()).lignes();
    ASSERT_EQ(q.size(), 14);
    EXPECT_EQ(q[1], q[13]);

    // All points on one line: factor 0, every point at (4956, 2319).
    const Lu flat = lis(entites({"0 LINE", "10 0", "20 5", "11 9", "21 5"}));
    const Dxf_Conversion f = Dxf_Vers_Dat(flat.l.dessin, bulge());
    EXPECT_EQ(f.Facteur, 0.0f);
    EXPECT_EQ(f.lignes(), (QStringList{QStringLiteral("0,49560000000 0,23190000000"),
                                     QStringLiteral("0,49560000000 0,23190000000")}));
}

TEST(Dxf, SkipsWhatItDoesNotKeep) {
    QByteArray b = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$X\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n"
                   "0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nLINE\r\n10\r\n5\r\n0\r\nENDSEC\r\n";
    b += entites({"0 LWPOLYLINE", "10 1", "20 1", "0 INSERT", "2 B", "10 1", "0 ATTRIB", "10 3", "0 SEQEND",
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
        {entites({"0 POINT", "10 300000"}), 8},        // beyond the 32-bit range of ten-thousandths
        {entites({"0 ARC", "50 1e400"}), 8},           // not finite
        {entites({"0 POLYLINE", "0 VERTEX", "10 -200000", "20 0", "42 1e-9", "0 VERTEX", "10 200000", "20 0",
                  "0 SEQEND"}),
         22},                                          // the arc of the bulge does not fit
        {"0\r\nSECTION\r\n\r\nENTITIES\r\n", 3},       // an empty code line
    };
    for (const Case& c : cases) {
        const Lu r = lis(c.bytes);
        ASSERT_TRUE(r.l.erreur) << c.bytes.constData();
        EXPECT_EQ(r.l.erreur->ligne, c.ligne) << c.bytes.constData();
        EXPECT_FALSE(r.l.erreur->message.isEmpty());
    }
}
