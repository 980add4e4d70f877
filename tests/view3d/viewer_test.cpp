// The 3D viewer's logic: the render on request, the orbit, zoom and lock,
// the block form's "Représentation" menu and the configuration form's view
// options, over fresh models and a store with the camera and light created.
#include "view3d/viewer.h"

#include "app/vue3dformulaires.h"
#include "core/formmodel.h"
#include "core/globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vx::v3d;

namespace {

struct ViewerTest : ::testing::Test {
    std::unique_ptr<Scene3D> store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    EtatVue3D e;
    Vue3D vue{s, e, 64, 48};
    vx::FormModel bloc{QStringLiteral("BLOC")};
    ControlesRepresentationFormulaire controles{bloc};
    Representation rep{s, e, vue, controles};
    int planifications = 0;
    std::vector<Curseur> curseurs;
    EntreesScene in;

    void SetUp() override {
        vx::resetForms();
        Vue3D_Charge(s, e);
        vue.hooks.planifie = [this] { ++planifications; };
        vue.hooks.curseur = [this](Curseur c) { curseurs.push_back(c); };
        rep.initialise();
        in.largeurMachineBloc = 1000;
        in.longueurBloc = 800;
        in.largeurBloc = 600;
        in.hauteurBloc = 300;
        in.decalageBlocFace = 50;
        in.largeurPanneau = 400;
        in.cordeEmplanture = 250;
        in.cordeSaumon = 150;
        in.epaisseurEmplanture = 30;
        in.epaisseurSaumon = 18;
        in.Emplanture = {{"1", "0"}, {"0,5", "0,1"}, {"0", "0"}, {"0,5", "-0,1"}};
        in.Saumon = in.Emplanture;
        // The builders see the menu's checks through the inputs.
        rep.hooks.entrees = [this] {
            EntreesScene x = in;
            for (int i = 0; i <= 4; ++i)
                if (coche(QStringLiteral("IM_Machine(%1)").arg(i))) x.sceneCochee = i;
            x.style = coche(QStringLiteral("IM_Surface"))   ? Style::Surface
                      : coche(QStringLiteral("IM_Filaire")) ? Style::Filaire
                                                            : Style::Transparent;
            return x;
        };
        rep.hooks.retour = [](const EntreesScene&) {};
    }
    bool coche(const QString& entry) { return bloc[entry].checked(); }
    QString objet() { return bloc[QStringLiteral("Objet")].text(); }
    const Camera3D& camera() const { return s.Cameras[e.Vue3D_Camera]; }
    int checks(std::initializer_list<const char*> entries) {
        int n = 0;
        for (const char* en : entries) n += coche(QString::fromLatin1(en));
        return n;
    }
    void expectOneOfEach() {
        EXPECT_EQ(checks({"IM_Filaire", "IM_Surface", "IM_Transparent"}), 1);
        EXPECT_EQ(checks({"IM_Machine(0)", "IM_Machine(1)", "IM_Machine(2)", "IM_Machine(3)", "IM_Machine(4)"}), 1);
    }
    void drag(int button, float x0, float y0, float x1, float y1) {
        vue.mouseMove(0, 0, x0, y0);
        vue.mouseMove(button, 0, x1, y1);
    }
};

void expectNear(Point3D a, Point3D b, float tol = 1e-2f) {
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

} // namespace

TEST_F(ViewerTest, StartValuesPutTheCameraInFrontOfTheOrigin) {
    EXPECT_EQ(e.Vue3D_Distance, 370.0f);
    EXPECT_EQ(camera().Render_Mode, 2);
    EXPECT_EQ(camera().Ortho_Scale, 1.0f);
    vue.demande();
    vue.tour();
    expectNear(camera().Position, {0, 0, -370});
    expectNear(s.Lights[e.Vue3D_Lumiere].Position, {0, 0, -370});
}

TEST_F(ViewerTest, LeftDragTurnsWrapsAndClamps) {
    struct Cas {
        float lacet, tangage;
        float dx, dy;
        float lacetAttendu, tangageAttendu;
    };
    const float demiPi = float(3.14159265358979 / 2);
    const Cas cas[] = {
        {3.0f, 0, 400, 0, -1.0f, 0},                           // right by 400
        {-3.0f, 0, -100, 0, -2.0f, 0},                         // left by 100
        {3.1f, 0, -10, 0, float(3.2 - 6.28318530717958), 0},   // past pi: wraps
        {-3.1f, 0, 10, 0, float(-3.2 + 6.28318530717958), 0},  // past -pi: wraps
        {0, 0, 0, 300, 0, demiPi},                             // down: straight above
        {0, 0, 0, -300, 0, -demiPi},
        {0, 0.5f, 0, 50, 0, 1.0f},
    };
    for (const Cas& c : cas) {
        e.Vue3D_Lacet = c.lacet;
        e.Vue3D_Tangage = c.tangage;
        drag(kBoutonGauche, 100, 100, 100 + c.dx, 100 + c.dy);
        EXPECT_NEAR(e.Vue3D_Lacet, c.lacetAttendu, 1e-4) << c.lacet << " " << c.dx;
        EXPECT_NEAR(e.Vue3D_Tangage, c.tangageAttendu, 1e-4) << c.tangage << " " << c.dy;
        EXPECT_EQ(e.Vue3D_Souris_X, int(100 + c.dx));
        EXPECT_EQ(e.Vue3D_Souris_Y, int(100 + c.dy));
    }
    EXPECT_EQ(curseurs.back(), Curseur::Main);
    EXPECT_EQ(e.Vue3D_Redessine, kVrai);
}

TEST_F(ViewerTest, RightDragZoomsNeverBelowZeroOtherButtonsOnlyRequest) {
    drag(kBoutonDroit, 10, 10, 10, 60);
    EXPECT_FLOAT_EQ(e.Vue3D_Distance, 420);
    EXPECT_EQ(curseurs.back(), Curseur::NordSud);
    drag(kBoutonDroit, 10, 500, 10, 0);
    EXPECT_FLOAT_EQ(e.Vue3D_Distance, 0);

    e.Vue3D_Redessine = kFaux;
    const float lacet = e.Vue3D_Lacet, distance = e.Vue3D_Distance;
    drag(kBoutonMilieu, 0, 0, 50, 50);
    EXPECT_EQ(e.Vue3D_Redessine, kVrai);
    EXPECT_EQ(e.Vue3D_Lacet, lacet);
    EXPECT_EQ(e.Vue3D_Distance, distance);
    EXPECT_EQ(e.Vue3D_Souris_X, 50);

    e.Vue3D_Redessine = kFaux;
    vue.mouseMove(0, 0, 7.5f, 8.5f);   // no button: the pointer only
    EXPECT_EQ(curseurs.back(), Curseur::Defaut);
    EXPECT_EQ(e.Vue3D_Redessine, kFaux);
    EXPECT_EQ(e.Vue3D_Souris_X, 8);   // halves to even
    EXPECT_EQ(e.Vue3D_Souris_Y, 8);

    vue.mouseDown(kBoutonGauche, 0, 1, 1);
    EXPECT_EQ(curseurs.back(), Curseur::Main);
}

TEST_F(ViewerTest, ABurstOfMovesGivesOneRender) {
    for (int i = 1; i <= 50; ++i) vue.mouseMove(kBoutonGauche, 0, float(i), float(i));
    EXPECT_EQ(planifications, 1);
    EXPECT_TRUE(vue.tourPlanifie());
    vue.tour();
    vue.tour();   // nothing more to serve
    EXPECT_EQ(vue.tours(), 1);
    EXPECT_EQ(e.Vue3D_Redessine, kFaux);
    vue.mouseMove(kBoutonGauche, 0, 0, 0);
    EXPECT_EQ(planifications, 2);
}

TEST_F(ViewerTest, AHiddenViewRendersNothing) {
    bool visible = false;
    vue.hooks.visible = [&] { return visible; };
    vue.demande();
    vue.tour();
    EXPECT_EQ(vue.tours(), 0);
    EXPECT_EQ(e.Vue3D_Redessine, kVrai);   // kept for when it shows
    visible = true;
    vue.demande();
    vue.tour();
    EXPECT_EQ(vue.tours(), 1);
}

TEST_F(ViewerTest, LockedTurnsMoveTheLightAndTheMarkerFollowsOneTurnLate) {
    rep.Choix_Objet_3D();   // the machine: mesh 1 is the marker
    vue.tour();
    const Point3D oeil = camera().Position;
    expectNear(oeil, {0, 0, -370});

    rep.Command2_Click();
    EXPECT_EQ(e.Vue3D_Verrou, kVrai);
    EXPECT_EQ(bloc[QStringLiteral("zlock")].caption(), QStringLiteral("locked"));
    EXPECT_EQ(planifications, 1);   // the lock button asks for no redraw
    e.Vue3D_Lacet = float(3.14159265358979 / 2);
    vue.demande();
    vue.tour();
    // Locked: the camera stays, the light goes round to the side.
    expectNear(camera().Position, oeil);
    const Point3D lumiere = s.Lights[e.Vue3D_Lumiere].Position;
    EXPECT_NEAR(std::fabs(lumiere.X), 370, 0.1);
    EXPECT_NEAR(lumiere.Z, 0, 0.1);
    // The marker took the light's position from before the turn.
    expectNear(s.Meshes[1].Position, oeil);
    EXPECT_FLOAT_EQ(s.Meshes[1].Rot_Y, -e.Vue3D_Lacet);

    // Shift released: unlocked, the label stays; the camera joins the light.
    vue.keyUp(kToucheShift, 0);
    EXPECT_EQ(e.Vue3D_Verrou, kFaux);
    EXPECT_EQ(bloc[QStringLiteral("zlock")].caption(), QStringLiteral("locked"));
    vue.tour();
    expectNear(camera().Position, lumiere);
    expectNear(s.Lights[e.Vue3D_Lumiere].Position, lumiere);
    expectNear(s.Meshes[1].Position, lumiere);
    // Another key does nothing.
    e.Vue3D_Verrou = kVrai;
    vue.keyUp(65, 0);
    EXPECT_EQ(e.Vue3D_Verrou, kVrai);
    rep.Command2_Click();
    EXPECT_EQ(bloc[QStringLiteral("zlock")].caption(), QStringLiteral("unlocked"));
}

TEST_F(ViewerTest, StartChecksAndMenuTransitions) {
    EXPECT_TRUE(coche(QStringLiteral("IM_Surface")));
    EXPECT_TRUE(coche(QStringLiteral("IM_Machine(0)")));
    EXPECT_EQ(bloc[QStringLiteral("IM_Machine(3)")].caption(), QStringLiteral("&1/2 Aile"));
    EXPECT_EQ(bloc[QStringLiteral("IM_Machine(4)")].extra(QStringLiteral("Shortcut")).toString(), QStringLiteral("F11"));
    EXPECT_EQ(objet(), QStringLiteral("0"));
    expectOneOfEach();

    // "Filaire" with "&Machine": machine scene in mode 1.
    rep.Menu_Rendu(1);
    EXPECT_EQ(objet(), QStringLiteral("0"));
    EXPECT_EQ(s.Liste_Meshes.Count, 17);
    EXPECT_EQ(camera().Render_Mode, 1);
    expectOneOfEach();

    // "&1/2 Aile" with "Filaire": the outline of one half.
    rep.Menu_Objet(3);
    EXPECT_EQ(objet(), QStringLiteral("3"));
    EXPECT_EQ(s.Liste_Meshes.Count, 1 + 3);
    EXPECT_EQ(camera().Render_Mode, 1);
    EXPECT_EQ(couleurFond(bloc, QStringLiteral("Picture3")), qRgb(0, 0, 0));
    // Then "Surface": one half surfaced, mode 5.
    rep.Menu_Rendu(2);
    EXPECT_EQ(objet(), QStringLiteral("1"));
    EXPECT_EQ(s.Liste_Meshes.Count, 4);
    EXPECT_EQ(camera().Render_Mode, 5);
    EXPECT_EQ(camera().Specular, kVrai);
    expectOneOfEach();

    // "&Aile" with "Surface": both halves; with "Filaire" the mirrored outline.
    rep.Menu_Objet(4);
    EXPECT_EQ(objet(), QStringLiteral("3"));
    EXPECT_EQ(s.Liste_Meshes.Count, 8);
    rep.Menu_Rendu(1);
    EXPECT_EQ(s.Liste_Meshes.Count, 1 + 2 * 3);
    // "Transparent" while "&Aile": code stays, both halves surfaced, mode 3.
    rep.Menu_Rendu(3);
    EXPECT_EQ(objet(), QStringLiteral("3"));
    EXPECT_EQ(s.Liste_Meshes.Count, 8);
    EXPECT_EQ(camera().Render_Mode, 3);
    expectOneOfEach();

    // "&Bloc": blue, the block's edges and the panel only.
    rep.Menu_Objet(2);
    EXPECT_EQ(objet(), QStringLiteral("4"));
    EXPECT_EQ(couleurFond(bloc, QStringLiteral("Picture3")), qRgb(0, 0, 255));
    EXPECT_EQ(couleurFond(bloc, QStringLiteral("zlock")), qRgb(0, 0, 255));
    EXPECT_EQ(vue.fond(), qRgb(0, 0, 255));
    EXPECT_EQ(s.Liste_Meshes.Count, 1 + 12 + 1);
    // "&Panneau": blue, the machine with the edges and the panel.
    rep.Menu_Objet(1);
    EXPECT_EQ(s.Liste_Meshes.Count, 1 + 14 + 1 + 12 + 1);
    EXPECT_EQ(couleurFond(bloc, QStringLiteral("Picture3")), qRgb(0, 0, 255));
    // "&Machine": black again.
    rep.Menu_Objet(0);
    EXPECT_EQ(objet(), QStringLiteral("0"));
    EXPECT_EQ(vue.fond(), qRgb(0, 0, 0));
    expectOneOfEach();
    EXPECT_EQ(e.Vue3D_Redessine, kVrai);
}

TEST_F(ViewerTest, ASceneRequestDuringAWingBuildCancelsItAndLeavesTheStopFlag) {
    vx::g().Flag_Stop = 1;
    bool imbrique = false;
    std::vector<bool> sablier;
    rep.hooks.sablier = [&](bool on) {
        sablier.push_back(on);
        if (on && !imbrique) {   // a menu click while the wing build is under way
            imbrique = true;
            rep.Menu_Objet(0);
        }
    };
    rep.Menu_Objet(4);
    EXPECT_EQ(objet(), QStringLiteral("0"));
    EXPECT_EQ(s.Liste_Meshes.Count, 17);   // the machine, not the wing
    EXPECT_EQ(e.Vue3D_Objet, 17);
    EXPECT_EQ(sablier, (std::vector<bool>{true, false}));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    // And the wing builds whole after a stop.
    rep.Menu_Objet(4);
    EXPECT_EQ(s.Liste_Meshes.Count, 8);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
}

TEST_F(ViewerTest, ThreeDButtonAndDoubleClick) {
    int elargir2D = 0, elargir3D = 0, traces = 0;
    rep.hooks.elargir2D = [&] { ++elargir2D; };
    rep.hooks.traceVueActive = [&] {
        ++traces;
        rep.Choix_Objet_3D();
    };
    vue.hooks.doubleClic = [&] { ++elargir3D; };
    rep.PB_3d_Click();
    EXPECT_EQ(bloc[QStringLiteral("PB_3d")].caption(), QStringLiteral("3D Off"));
    EXPECT_EQ(traces, 0);
    EXPECT_EQ(s.Liste_Meshes.Count, 0);
    rep.PB_3d_Click();
    EXPECT_EQ(bloc[QStringLiteral("PB_3d")].caption(), QStringLiteral("3D On"));
    EXPECT_EQ(traces, 1);
    EXPECT_EQ(s.Liste_Meshes.Count, 17);
    EXPECT_EQ(elargir2D, 2);
    vue.dblClick();
    EXPECT_EQ(elargir3D, 1);
}

TEST_F(ViewerTest, ConfigurationViewOptionsRebuildThePreview) {
    vx::FormModel& config = vx::form(QStringLiteral("FrmConfig"));
    const float lacet = e.Vue3D_Lacet;
    Option3_Click(s, e, vue, config, 1);
    EXPECT_EQ(camera().Render_Mode, 1);
    EXPECT_TRUE(config[QStringLiteral("Option3(1)")].checked());
    EXPECT_FALSE(config[QStringLiteral("Option3(0)")].checked());
    EXPECT_EQ(s.Liste_Meshes.Count, 15);
    // The preview's mouse move at (67, 72) turned the view from (0, 0).
    EXPECT_NEAR(e.Vue3D_Lacet, lacet - 0.67f, 1e-4);
    EXPECT_EQ(e.Vue3D_Souris_X, 67);
    EXPECT_EQ(e.Vue3D_Souris_Y, 72);
    EXPECT_EQ(e.Vue3D_Redessine, kVrai);
    Option3_Click(s, e, vue, config, 2);
    EXPECT_EQ(camera().Render_Mode, 3);
    Option3_Click(s, e, vue, config, 0);
    EXPECT_EQ(camera().Render_Mode, 5);
    EXPECT_EQ(camera().Specular, kVrai);
}

// Framing: after it every vertex the view shows lies inside the picture,
// from the yaw and pitch the view has and from another; a scene with nothing
// to show keeps its distance.
TEST_F(ViewerTest, FramingPutsTheWholeSceneInThePicture) {
    auto dansLImage = [this] {
        Vue3D_Passe(s, e, vue.picture(), 0);
        int vus = 0;
        for (int i = s.Liste_Meshes.First; i <= List_Last(s.Liste_Meshes.First, s.Liste_Meshes.Count); ++i) {
            if (i == e.Vue3D_Camera || s.Meshes[i].Visible != kVrai) continue;
            const Mesh3D& m = s.Meshes[i];
            for (int j = m.First_Vertex; j <= List_Last(m.First_Vertex, m.Vertex_Count); ++j) {
                const Point3D p = s.Screen_Vertices[j];
                EXPECT_GE(p.X, 0);
                EXPECT_LE(p.X, 64);
                EXPECT_GE(p.Y, 0);
                EXPECT_LE(p.Y, 48);
                ++vus;
            }
        }
        return vus;
    };
    const float avant = e.Vue3D_Distance;
    Vue3D_Cadre(s, e, 48.0f / 64.0f);
    EXPECT_EQ(e.Vue3D_Distance, avant);   // nothing built yet

    rep.Choix_Objet_3D();
    e.Vue3D_Distance = 5;   // far too close: the scene runs off the picture
    Vue3D_Cadre(s, e, 48.0f / 64.0f);
    EXPECT_GT(e.Vue3D_Distance, 5);
    EXPECT_GT(dansLImage(), 0);
    e.Vue3D_Lacet = 1.2f;
    e.Vue3D_Tangage = -0.7f;
    EXPECT_GT(dansLImage(), 0);
}
