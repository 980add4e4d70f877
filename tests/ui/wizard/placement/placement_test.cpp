// The wizard's positioning step and cut launch over the models: the block
// form's fixture (machine 1000 x 300 x 1000, block 600 x 200 x 400 at 100
// from side 0, the wing of root chord 200, tip chord 100, span 400, sweep 20,
// thicknesses 30 and 20) with the wizard's fields filled as its opening
// fills them, on the "Positionnement" tab, a right wing, the top view.
#include "../../block/forme_fixture.h"
#include "app/wingfields.h"

#include "drive/cutbuilder.h"
#include "geometry/extents.h"
#include "geometry/profilechart.h"
#include "ui/block/bloc_graphique.h"
#include "ui/block/bloc_vues.h"
#include "ui/wizard/cds_form.h"
#include "ui/wizard/cds_model.h"
#include "ui/wizard/cds_placement.h"
#include "ui/wizard/cds_superposition.h"

namespace {

using vx::bloc::Champ;

class Placement : public FormeFixture {
public:
    void SetUp() override {
        FormeFixture::SetUp();
        vx::extentBox(vx::geometry::Extent::MinY, true).setText(QStringLiteral("-0,04"));
        vx::extentBox(vx::geometry::Extent::MaxY, true).setText(QStringLiteral("0,08"));
        vx::extentBox(vx::geometry::Extent::Ref, true).setText(QStringLiteral("3"));
        // The wizard's model with its own handlers and this step's, over the
        // fixture's main window model.
        vx::FormModel& f = vx::cds::cdsForm();
        vx::cds::initCdsModel(f);
        auto* form = new vx::cds::CdsForm(f);
        vx::cds::connectePlacement(f, [form] { form->i_align_Click(); });
        vx::cds::attacheEntrees(f);
        vx::cds::setTag(QStringLiteral("1"));
        const std::pair<const char*, const char*> champs[] = {
            {"env", "400"},           {"ep_empl", "30"},       {"ep_saum", "20"},
            {"I_Largeur_Bloc", "600"}, {"I_Longueur_Bloc", "400"}, {"I_Hauteur_Bloc", "200"},
            {"I_Marge", "100"},       {"I_POS_L", "10"},       {"I_MARGE_L", "50"},
            {"I_POS_H", "20"},        {"I_MARGE_H", "50"},     {"Text1", "50"},
            {"UserControl11", "50"},  {"i_Fleche", "20"},      {"I_Diedre", "0"}};
        for (const auto& [n, t] : champs) w(n).setText(QString::fromLatin1(t));
        w("Option1(0)").setValue(1);
        w("Option2(1)").setValue(1);
        w("sstab1").setValue(2);
        vx::cds::setTag(QString());
    }
    static vx::Control& w(const char* name) { return vx::cds::cdsForm()[QString::fromLatin1(name)]; }
    QStringList messages() { return dialogs.messages(); }
};

TEST_F(Placement, RefreshPlacesTheWingAndReadsTheFieldsBack) {
    vx::cds::PB_ACTUALIZE_Click(3);
    EXPECT_EQ(text(Champ::Etat_Placement), QStringLiteral("1"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_TRUE(vx::cds::placementCourant());
    // The block form holds the main window's wing and the machine.
    EXPECT_EQ(box("Text3"), QStringLiteral("1000"));
    EXPECT_EQ(box("Text10"), QStringLiteral("400"));
    EXPECT_EQ(box("Text7"), QStringLiteral("30"));
    EXPECT_EQ(box("Text9"), QStringLiteral("20"));
    EXPECT_TRUE(bloc().box(QStringLiteral("Option1(1)")).checked());
    EXPECT_EQ(vx::g().Cote_Aile, 1);
    EXPECT_EQ(bloc().etat(), QString());
    // The wizard's fields are the shared block values again.
    const vx::Bloc_Defauts& d = vx::blocDefauts();
    EXPECT_EQ(w("I_Largeur_Bloc").text(), vx::num::general(d.Bloc_Largeur));
    EXPECT_EQ(w("I_POS_L").text(), vx::num::general(d.Marge_Inferieure));
    EXPECT_EQ(w("I_MARGE_L").text(), vx::num::general(d.Marge_a_Vide));
    EXPECT_EQ(w("I_MARGE_H").text(), vx::num::general(d.Marge_Haute));
    // The top view is drawn into MSChart4.
    EXPECT_EQ(vx::cds::vueBlocCDS().grille(), vx::bloc::vueDessus().grille());
    EXPECT_GT(vx::cds::vueBlocCDS().grille().rowCount(), 0);
    // The front view when "Face (H)" is chosen.
    w("Option1(1)").setValue(1);
    EXPECT_FALSE(w("Option1(0)").checked());
    EXPECT_EQ(vx::g().Graphique_Courant, QStringLiteral("MSChart2"));
    EXPECT_EQ(vx::cds::vueBlocCDS().grille(), vx::bloc::vueFace().grille());
}

TEST_F(Placement, MachineWidthOfZeroReachesTheBlockFormAs1000) {
    vx::config().Machine_Largeur = 0;
    vx::cds::Option2_Click(1);
    EXPECT_EQ(box("Text3"), QStringLiteral("1000"));
}

TEST_F(Placement, LengthCheckAtAndBeyondTheLimit) {
    // The trailing-edge lines at the side planes lie 200 apart.
    for (const auto& [longueur, passe] : {std::pair{200.0, true}, std::pair{199.0, false}}) {
        SCOPED_TRACE(longueur);
        dialogs.shown.clear();
        vx::config().Machine_Longueur = longueur;
        vx::cds::PB_ACTUALIZE_Click(3);
        EXPECT_EQ(vx::cds::placementCourant(), passe);
        if (passe) {
            EXPECT_EQ(text(Champ::Etat_Placement), QStringLiteral("1"));
            EXPECT_TRUE(messages().isEmpty());
        } else {
            EXPECT_EQ(messages(), QStringList{QStringLiteral("L2")});
            EXPECT_EQ(vx::g().Graphique_Courant, QStringLiteral("MSChart1"));
            EXPECT_EQ(vx::bloc::grapheDevant(), QStringLiteral("MSChart1"));
            // The block form has unloaded.
            EXPECT_FALSE(vx::bloc::Charge());
        }
    }
}

TEST_F(Placement, HeightCheckAtAndBeyondTheLimit) {
    // The top line at side 0 and the bottom line at side W lie 35 apart.
    for (const auto& [hauteur, passe] : {std::pair{35.0, true}, std::pair{34.0, false}}) {
        SCOPED_TRACE(hauteur);
        dialogs.shown.clear();
        vx::config().Machine_Hauteur = hauteur;
        vx::cds::PB_ACTUALIZE_Click(3);
        EXPECT_EQ(vx::cds::placementCourant(), passe);
        if (!passe) {
            EXPECT_EQ(messages(), QStringList{QStringLiteral("H200")});
            EXPECT_EQ(vx::bloc::grapheDevant(), QStringLiteral("MSChart2"));
        } else {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        }
    }
}

TEST_F(Placement, WidthBoundsOnEnter) {
    for (const auto& [tape, attendu] : {std::pair{"90", "400"}, std::pair{"1200", "1000"}}) {
        SCOPED_TRACE(tape);
        w("I_Largeur_Bloc").setText(QString::fromLatin1(tape));
        EXPECT_EQ(vx::cds::KeyPress(QStringLiteral("I_Largeur_Bloc"), 13), 0);
        EXPECT_EQ(w("I_Largeur_Bloc").text(), QString::fromLatin1(attendu));
        EXPECT_EQ(vx::blocDefauts().Bloc_Largeur, QString::fromLatin1(attendu).toDouble());
    }
    // Digits pass, other keys are dropped, without a refresh.
    EXPECT_EQ(vx::cds::KeyPress(QStringLiteral("I_POS_L"), '7'), '7');
    EXPECT_EQ(vx::cds::KeyPress(QStringLiteral("I_POS_L"), 'a'), 0);
}

TEST_F(Placement, CentringOnceThenNothing) {
    w("I_Largeur_Bloc").setText(QStringLiteral("500"));
    vx::cds::Command5_Click(0);
    EXPECT_EQ(w("I_Marge").text(), QStringLiteral("250"));
    EXPECT_EQ(box("Text1"), QStringLiteral("250"));
    EXPECT_EQ(text(Champ::Etat_Placement), QStringLiteral("1"));
    // Again: the margin already is the centre, no refresh runs.
    bloc().champ(Champ::Etat_Placement).setText(QStringLiteral("x"));
    vx::cds::Command5_Click(0);
    EXPECT_EQ(text(Champ::Etat_Placement), QStringLiteral("x"));
}

TEST_F(Placement, FieldsFeedTheSharedValues) {
    w("I_POS_H").setText(QStringLiteral("35"));
    EXPECT_EQ(vx::blocDefauts().Marge_Basse, 35);
    w("I_POS_L").setText(QString());
    EXPECT_EQ(w("I_POS_L").text(), QStringLiteral("0"));
    EXPECT_EQ(vx::blocDefauts().Marge_Inferieure, 0);
    // While the wizard fills, nothing leaves it.
    vx::cds::setTag(QStringLiteral("1"));
    w("I_Marge").setText(QStringLiteral("7"));
    vx::cds::setTag(QString());
    EXPECT_EQ(vx::blocDefauts().Marge_Gauche, 100);
    // A block height below the root thickness becomes the root thickness,
    // filling or not; unless filling, the block form's height rule follows
    // (the wing's top over the block's bottom) and the field reads it back.
    vx::cds::setTag(QStringLiteral("1"));
    w("I_Hauteur_Bloc").setText(QStringLiteral("10"));
    vx::cds::setTag(QString());
    EXPECT_EQ(w("I_Hauteur_Bloc").text(), QStringLiteral("30"));
    w("I_Hauteur_Bloc").setText(QStringLiteral("20"));
    EXPECT_EQ(w("I_Hauteur_Bloc").text(), box("Text5"));
    EXPECT_GE(box("Text5").toDouble(), 30);
}

TEST_F(Placement, DihedralNeedsABlockHigherThanTheRoot) {
    vx::cds::PB_ACTUALIZE_Click(3);
    w("I_Diedre").setText(QStringLiteral("2"));
    EXPECT_EQ(box("Text17"), QStringLiteral("2"));
    EXPECT_EQ(w("I_Diedre").text(), QStringLiteral("2"));
    vx::cds::setTag(QStringLiteral("1"));
    w("I_Hauteur_Bloc").setText(QStringLiteral("30"));
    vx::cds::setTag(QString());
    w("I_Diedre").setText(QStringLiteral("3"));
    EXPECT_EQ(w("I_Diedre").text(), QStringLiteral("0"));
}

TEST_F(Placement, WingPositionMirrorsSettle) {
    vx::cds::PB_ACTUALIZE_Click(3);
    w("sstab1").setValue(1);
    w("UserControl11").setText(QStringLiteral("60"));
    EXPECT_EQ(w("I_MARGE_L").text(), w("UserControl11").text());
    EXPECT_EQ(box("Text8"), w("UserControl11").text());
    w("Text1").setText(QStringLiteral("70"));
    EXPECT_EQ(w("I_MARGE_H").text(), w("Text1").text());
    EXPECT_EQ(box("Text18"), w("Text1").text());
    // The alignment handling followed: the main window's list took the wizard's.
    EXPECT_EQ(main()[QStringLiteral("Combo1")].listIndex(), w("i_align").listIndex());
    // On the "Positionnement" tab the mirrors follow the typed field.
    w("sstab1").setValue(2);
    w("I_MARGE_L").setText(QStringLiteral("80"));
    EXPECT_EQ(w("UserControl11").text(), QStringLiteral("80"));
    w("I_MARGE_H").setText(QStringLiteral("60"));
    EXPECT_EQ(w("Text1").text(), QStringLiteral("60"));
}

TEST_F(Placement, LaunchAfterAFailedCheckMovesNothing) {
    vx::config().Machine_Longueur = 199;
    vx::cds::Command6_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("L2")});
    EXPECT_TRUE(pilote.appels.isEmpty()) << pilote.appels.join(u' ').toStdString();
    // A placement that succeeded earlier does not count once the machine changed.
    vx::config().Machine_Longueur = 1000;
    vx::cds::PB_ACTUALIZE_Click(3);
    ASSERT_TRUE(vx::cds::placementCourant());
    vx::config().Machine_Longueur = 199;
    EXPECT_FALSE(vx::cds::placementCourant());
    dialogs.shown.clear();
    vx::cds::CdsForm::instance()->Toolbar_Click(6);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("L2")});
    EXPECT_TRUE(pilote.appels.isEmpty());
}

TEST_F(Placement, LaunchRunsTheBlockFormsCutAndRefusesToCloseMeanwhile) {
    vx::g().CDS_Actif = true;
    vx::form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].setValue(1);
    bool enCours = false, refuse = false;
    pilote.pendant = [&] {
        enCours = vx::cds::decoupeEnCours();
        // Closing the wizard meanwhile (close box, toolbar button 1) is refused.
        refuse = vx::cds::CdsForm::instance()->Form_QueryUnload();
        vx::cds::CdsForm::instance()->Toolbar_Click(1);
    };
    // Nothing placed yet: the placement runs first.
    vx::cds::Command6_Click();
    EXPECT_TRUE(vx::cds::placementCourant());
    // The run switches the motors on itself, after its checks.
    EXPECT_EQ(pilote.appels, (QStringList{QStringLiteral("decoupe0"), QStringLiteral("supprime"),
                                          QStringLiteral("chauffe0")}));
    EXPECT_TRUE(enCours);
    EXPECT_TRUE(refuse);
    EXPECT_FALSE(vx::cds::decoupeEnCours());
    EXPECT_TRUE(vx::g().CDS_Actif.load());
    // Once the cut has ended the wizard closes.
    EXPECT_FALSE(vx::cds::CdsForm::instance()->Form_QueryUnload());
    EXPECT_FALSE(vx::g().CDS_Actif.load());
    // The pilot is the form's again.
    EXPECT_EQ(&vx::piloteBloc(), &pilote);
    vx::g().CDS_Actif = false;
}

TEST_F(Placement, StopRaisesTheFlagAndSwitchesTheHeatOff) {
    vx::g().Flag_Stop = 0;
    w("PB_Chauffe").setValue(1);
    w("Command4").setExtra(QStringLiteral("BackColor"), vx::bloc::kJaune);
    vx::cds::Command4_Click();
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_EQ(w("PB_Chauffe").value(), 0);
    EXPECT_EQ(w("Command4").extra(QStringLiteral("BackColor")).toLongLong(), vx::bloc::kFaceBouton);
    EXPECT_TRUE(pilote.appels.contains(QStringLiteral("chauffe0")));
}

TEST_F(Placement, PreviewLeavesTheMainChartAsItIs) {
    vx::PointTable racine(5, 2);
    const char* pts[5][2] = {{"1", "0"}, {"0,5", "0,08"}, {"0", ""}, {"0,5", "-0,04"}, {"1", "0"}};
    for (int i = 0; i < 5; ++i) {
        racine.set(i + 1, 1, QString::fromLatin1(pts[i][0]));
        racine.set(i + 1, 2, QString::fromLatin1(pts[i][1]));
    }
    vx::rootChart().setChartData(racine);
    vx::PointTable saumon = racine;
    saumon.set(3, 2, QStringLiteral("0"));
    vx::tipChart().setChartData(saumon);
    w("I_degagement").setListIndex(2);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(vx::rootChart().chartData(), racine);
    EXPECT_EQ(vx::bloc::graphiqueCDS().grille().rowCount(), 5);
    EXPECT_EQ(vx::bloc::graphiqueCDS().grille().at(3, 2), QStringLiteral("0,2400000"));
    EXPECT_EQ(vx::cds::imageSuperposition().segments().size(), 3u + 3u + 12u);
    EXPECT_EQ(box("I_degagement"), QString());
    EXPECT_EQ(bloc().box(QStringLiteral("I_degagement")).listIndex(), 2);
    // The shared wing position follows I_MARGE_L.
    EXPECT_EQ(vx::blocDefauts().Marge_a_Vide, 50);
}

} // namespace

namespace {

TEST_F(Placement, CutJobReadsTheChartsCommaNotation) {
    vx::PointTable racine(3, 2);
    const char* pts[3][2] = {{"1,0000000", "0,0000000"}, {"0,5000000", "0,0600000"}, {"0,0000000", "-0,0400000"}};
    for (int i = 0; i < 3; ++i) {
        racine.set(i + 1, 1, QString::fromLatin1(pts[i][0]));
        racine.set(i + 1, 2, QString::fromLatin1(pts[i][1]));
    }
    vx::rootChart().setChartData(racine);
    const vx::drive::CutJob job = vx::travailBloc();
    ASSERT_EQ(job.emplanture.points.size(), 3u);
    EXPECT_DOUBLE_EQ(job.emplanture.points[1].x, 0.5);
    EXPECT_DOUBLE_EQ(job.emplanture.points[1].y, 0.06);
    EXPECT_DOUBLE_EQ(job.emplanture.etendueX, 1);
    EXPECT_DOUBLE_EQ(job.emplanture.etendueY, 0.1);
}

} // namespace
