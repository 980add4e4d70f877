// The DXF import's extents: a drawing imported hands back its extents (in
// ten-thousandths, as the reading found them); an import that writes nothing
// hands back nothing.
#include "app/dxfimport.h"
#include "exchange_fixture.h"
#include "helperlib/bits.h"
#include "../../naca4.h"

#include <array>
#include <optional>

namespace {

// A drawing from "code value" pairs, with an ENTITIES section around them.
QByteArray dessin(const QStringList& pairs) { return vxtest::dxfOf(pairs); }

using Etendue = std::array<std::int64_t, 4>;   // min X, min Y, max X, max Y

class DxfImportExtents : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        vx::g().Lib_Bits = &bits_;
    }
    void TearDown() override {
        vx::g().Lib_Bits = nullptr;
        ExchangeTest::TearDown();
    }
    static Etendue etendue(const vx::ImportDxf& r) {
        return {r.dessin.Min_X, r.dessin.Min_Y, r.dessin.Max_X, r.dessin.Max_Y};
    }
    // Imports `bytes` as work/<name>.dxf.
    std::optional<vx::ImportDxf> importe(const QString& name, const QByteArray& bytes) {
        const QString p = QDir(work()).filePath(name + QStringLiteral(".dxf"));
        writeBytes(p, bytes);
        return vx::Dxf_Import(p);
    }

    vx::Bits bits_;
};

TEST_F(DxfImportExtents, AnImportedDrawingLeavesItsExtents) {
    struct Cas {
        const char* nom;
        QStringList pairs;
        Etendue attendue;
    };
    const std::vector<Cas> cas = {
        // The worked example: one line from (0, 0) to (0.05, 0.02).
        {"line", {"0 LINE", "8 0", "10 0", "20 0", "11 0.05", "21 0.02", "0 ENDSEC"}, {0, 0, 500, 200}},
        // A circle alone: its centre minus and plus its radius.
        {"circle", {"0 CIRCLE", "8 0", "10 1", "20 2", "40 0.5", "0 ENDSEC"}, {5000, 15000, 15000, 25000}},
        // A first point below and left of a later one; a text counts by its
        // insertion point.
        {"point and text", {"0 POINT", "10 -1", "20 3", "0 TEXT", "1 A", "10 2", "20 -0.5", "0 ENDSEC"},
         {-10000, -5000, 20000, 30000}},
        // A face first: its smallest and largest corners.
        {"face",
         {"0 3DFACE", "10 1", "20 1", "11 4", "21 1", "12 4", "22 2", "13 4", "23 2", "0 ENDSEC"},
         {10000, 10000, 40000, 20000}},
        // A circle near the edge of the range reaches beyond 32 bits.
        {"far circle", {"0 CIRCLE", "10 214000", "20 0", "40 200000", "0 ENDSEC"},
         {140000000, -2000000000, 4140000000, 2000000000}},
    };
    // None of them holds an airfoil: nothing is written, but the import
    // keeps what the reading found.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        dialogs_.defaultAnswerYesNo = vx::answer::Yes;
        EXPECT_FALSE(importe(QStringLiteral("dessin"), dessin(c.pairs)));
        EXPECT_EQ(etendue(vx::dernierImportDxf()), c.attendue);
        EXPECT_EQ(vx::dernierImportDxf().path, QString());
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(work()).filePath(QStringLiteral("dessin.dat"))));
    // An airfoil: written, with its extents.
    const auto r = importe(QStringLiteral("dessin"), vxtest::dxfPolyline(vxtest::naca2412()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->path, QDir(work()).filePath(QStringLiteral("dessin.dat")));
    EXPECT_EQ(r->dessin.Min_X, 0);
    EXPECT_NEAR(double(r->dessin.Max_X), 2000000, 500);
}

TEST_F(DxfImportExtents, AnImportThatWritesNothingLeavesThemAsTheyWere) {
    // A malformed drawing, one without a point, an existing profile file
    // the user keeps.
    EXPECT_FALSE(importe(QStringLiteral("mauvais"), QByteArray("0\r\nSECTION\r\n2\r\nENTITIES\r\nx\r\nLINE\r\n")));
    EXPECT_FALSE(importe(QStringLiteral("vide"), dessin({"0 LWPOLYLINE", "10 1", "20 1", "0 ENDSEC"})));
    writeBytes(QDir(work()).filePath(QStringLiteral("garde.dat")), "0,1 0,2\r\n");
    dialogs_.defaultAnswerYesNo = vx::answer::No;
    EXPECT_FALSE(importe(QStringLiteral("garde"),
                         dessin({"0 POINT", "10 1", "20 1", "0 POINT", "10 2", "20 3", "0 ENDSEC"})));
    EXPECT_EQ(readBytes(QDir(work()).filePath(QStringLiteral("garde.dat"))), QByteArray("0,1 0,2\r\n"));
}

// The entities passed over are named to the user in the chosen language:
// the handle, or the line of one without a handle, and why.
TEST_F(DxfImportExtents, TheEntitiesPassedOverAreNamedInTheUsersLanguage) {
    struct Cas {
        const char* langue;
        const char* fichier;
        const char* ligne;
        const char* coordonnee;
        const char* renflement;
        const char* refus;   // what the drawing holds instead of an airfoil
    };
    const Cas cas[] = {
        {"0", "FRANCAIS.LNG", "ligne 6 : ", "la coordonnée « 300000 » sort des limites",
         "P9 : l'arc d'un sommet de polyligne (renflement 1000000000)",
         "Le dessin ecarte.dxf ne contient aucun contour qui puisse être un profil d'aile : il contient une ligne. "
         "Rien n'est importé.\n2 entités ELLIPSE ignorées"},
        {"1", "ANGLAIS.LNG", "line 6: ", "the coordinate “300000” is outside the allowed range",
         "P9: the arc of a polyline vertex (bulge 1000000000)",
         "The drawing ecarte.dxf holds no outline that can be an airfoil: it holds a line. Nothing is imported.\n"
         "2 ELLIPSE entities ignored"},
        {"2", "ESPAGNOL.LNG", "línea 6: ", "la coordenada «300000» sale de los límites",
         "P9: el arco de un vértice de polilínea (curvatura 1000000000)",
         "El dibujo ecarte.dxf no contiene ningún contorno que pueda ser un perfil de ala: contiene una línea. No se "
         "importa nada.\n2 entidades ELLIPSE ignoradas"},
    };
    const QByteArray bytes =
        dessin({"0 POINT", "10 300000", "20 0", "0 POLYLINE", "5 P9", "0 VERTEX", "10 -200000", "20 0", "42 1e9",
                "0 VERTEX", "10 200000", "20 0", "0 SEQEND", "0 LINE", "10 0", "20 0", "11 1", "21 1", "0 ELLIPSE",
                "10 0", "0 ELLIPSE", "10 1", "0 ENDSEC"});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        const QString langFile = QStringLiteral("Lang/") + QLatin1String(c.fichier);
        QFile::remove(path(langFile));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_SOURCE_LANG_DIR "/") + QLatin1String(c.fichier), path(langFile)));
        vx::g().Langue = QLatin1String(c.langue);
        dialogs_.shown.clear();
        dialogs_.defaultAnswerYesNo = vx::answer::Yes;
        importe(QStringLiteral("ecarte"), bytes);
        const QStringList shown = dialogs_.messages();
        ASSERT_FALSE(shown.isEmpty());
        const QString& m = shown.front();
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.ligne) + QString::fromUtf8(c.coordonnee))) << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.renflement))) << m.toStdString();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[1], QString::fromUtf8(c.refus));
    }
}

} // namespace

namespace {

// A drawn-backwards airfoil beside three ellipses: imported at chord 1 with
// its leading edge at X = 0, and the user is told of both.
TEST_F(DxfImportExtents, AMirroredDrawingIsTurnedAndTheUserIsTold) {
    QStringList p = {"0 LWPOLYLINE", "5 2F", "8 0", "70 0"};
    for (const auto& [x, y] : vxtest::outline(vxtest::naca2412()))
        p << "10 " + vxtest::num6(200 - x * 200) << "20 " + vxtest::num6(y * 200);
    for (int i = 0; i < 3; ++i) p << "0 ELLIPSE" << "10 0" << "20 0";
    dialogs_.shown.clear();
    const auto r = importe(QStringLiteral("envers"), dessin(p));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->conversion.retourne);
    const QStringList shown = dialogs_.messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Le bord d'attaque du profil est à droite dans le dessin envers.dxf : le profil "
                                       "est retourné de gauche à droite (Y gardé).\n3 entités ELLIPSE ignorées"));
    const QByteArray texte = readBytes(r->path);
    EXPECT_TRUE(texte.startsWith("1,00000000000 ")) << texte.left(40).constData();
    EXPECT_TRUE(texte.contains("\r\n0,00000000000 0,00000000000\r\n"));
}

} // namespace
