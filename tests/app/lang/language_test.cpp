/*
 * Checks how a message text is looked up by section and key in the language file that the global
 * Langue selects. The test changes Langue between lookups without any reload call, so each lookup
 * must follow its current value.
 */
#include "app/language.h"
#include "langfixture.h"

namespace {

class Language : public LangFixture {};

TEST_F(Language, LitChaineLangueReadsTheCurrentLanguage) {
    writeLang(QStringLiteral("FRANCAIS.LNG"), {QStringLiteral("[BLOC]"), QStringLiteral("C1=Chauffe fixe"), QStringLiteral("C3="),
                                               QStringLiteral("R=a\\rb")});
    writeLang(QStringLiteral("ANGLAIS.LNG"), {QStringLiteral("[bloc]"), QStringLiteral("c1=Fixed heat")});
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C1")), QStringLiteral("Chauffe fixe"));
    // A missing key reads as "0", while C3, present with nothing after its equals sign, reads as
    // an empty text.
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C2")), QStringLiteral("0"));
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C3")), QString());
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("R")), QStringLiteral("a\\rb"));   // as it stands
    vx::g().Langue = QStringLiteral("1");
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("Bloc"), QStringLiteral("C1")), QStringLiteral("Fixed heat"));
    vx::g().Langue = QStringLiteral("2");   // no file
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C1")), QStringLiteral("0"));
    // A language number with no file name behind it ends like a missing file: "0".
    vx::g().Langue = QStringLiteral("7");
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C1")), QStringLiteral("0"));
}

} // namespace
