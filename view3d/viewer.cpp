/*
 * Turns mouse, key and menu events into changes of the shared EtatVue3D and Scene3D, then into one
 * repainted picture. Handlers change the orbit values and call demande(), which raises the redraw
 * flag and schedules tour(); tour() lowers the flag, renders through Vue3D_Passe and reports the
 * new picture. On the menu side, Menu_Rendu and Menu_Objet first settle the checks and the scene
 * code, then Choix_Objet_3D clears the scene, builds what the code names and asks the view for a
 * turn. A wing build can be cancelled through a flag that a later scene choice or fermeture()
 * raises.
 */
#include "viewer.h"

#include "core/language.h"
#include "platform/numbers.h"

#include <cmath>

namespace vx::v3d {

namespace {

constexpr double kPi = 3.1415927;
constexpr double kTour = 6.28318530717958;
constexpr double kDemiPi = 3.14159265358979 / 2;

const QRgb kNoir = qRgb(0, 0, 0);
const QRgb kBleu = qRgb(0, 0, 255);

// These captions double as the button's state: PB_3d_Click compares the displayed text with k3DOn,
// so the same constant must be used to set and to test it.
const QString k3DOn = QStringLiteral("3D On");
const QString k3DOff = QStringLiteral("3D Off");


} // namespace

// Red sits in the low byte, so pure blue (0, 0, 255) gives 65536 * 255 = 16711680. Alpha is
// dropped here, and the way back gives an opaque colour.
int numeroDeCouleur(QRgb c) { return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c); }
QRgb couleurDeNumero(int n) { return qRgb(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); }

// ---------------------------------------------------------------- Vue3D

Vue3D::Vue3D(Scene3D& s, EtatVue3D& e, int width, int height) : s_(s), e_(e), picture_(width, height) {
    picture_.clear(fond_);
}

void Vue3D::redimensionne(int width, int height) {
    // Empty sizes and an unchanged size are ignored, so repeated resize events cost neither a new
    // image nor a turn.
    if (width < 1 || height < 1 || (width == picture_.width() && height == picture_.height())) return;
    picture_.image = QImage(width, height, QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so it is filled before anything can paint it.
    picture_.clear(fond_);
    demande();
}

void Vue3D::demande() {
    // The flag goes up even when a turn is already planned, since tour() does nothing without it.
    e_.Vue3D_Redessine = kVrai;
    if (planifie_) return;
    // Set before the hook runs: should the hook call tour() at once, tour() clears it and it stays
    // clear.
    planifie_ = true;
    if (hooks.planifie) hooks.planifie();
}

void Vue3D::tour() {
    // Cleared first, so a request made during this turn can plan the next one.
    planifie_ = false;
    if (hooks.visible && !hooks.visible()) return;
    if (e_.Vue3D_Redessine != kVrai) return;
    // Lowered before the render and the affiche hook, so a request raised by the hook is not wiped
    // out.
    e_.Vue3D_Redessine = kFaux;
    Vue3D_Passe(s_, e_, picture_, fond_);
    ++tours_;
    if (hooks.affiche) hooks.affiche();
}

void Vue3D::detache() {
    hooks = {};
    // Left true, it would make demande() return early and a newly attached widget would never be
    // asked for a turn.
    planifie_ = false;
}

void Vue3D::mouseDown(int, int, float, float) {
    if (hooks.curseur) hooks.curseur(Curseur::Main);
}

// Drags work on the difference from the last recorded position, which is updated on each move,
// with or without a button, so a drag starts from where the pointer last was. With a step of 0.01,
// going from x = 12 to x = 20 lowers the yaw by 0.08 radian.
void Vue3D::mouseMove(int button, int, float x, float y) {
    if (button == kBoutonGauche) {
        if (hooks.curseur) hooks.curseur(Curseur::Main);
        // Single precision throughout, as the values are kept.
        e_.Vue3D_Lacet = e_.Vue3D_Lacet - (x - float(e_.Vue3D_Souris_X)) * e_.Vue3D_Pas_Rotation;
        e_.Vue3D_Tangage = e_.Vue3D_Tangage + (y - float(e_.Vue3D_Souris_Y)) * e_.Vue3D_Pas_Rotation;
        // Yaw wraps round by one turn: 3.2 becomes about -3.083, the same direction. Pitch below
        // is clamped instead, so the view stops at straight up or down.
        if (e_.Vue3D_Lacet > kPi) e_.Vue3D_Lacet = float(double(e_.Vue3D_Lacet) - kTour);
        if (e_.Vue3D_Lacet < -kPi) e_.Vue3D_Lacet = float(double(e_.Vue3D_Lacet) + kTour);
        if (e_.Vue3D_Tangage > kDemiPi) e_.Vue3D_Tangage = float(kDemiPi);
        if (e_.Vue3D_Tangage < -kDemiPi) e_.Vue3D_Tangage = float(-kDemiPi);
        demande();
    } else if (button == kBoutonDroit) {
        if (hooks.curseur) hooks.curseur(Curseur::NordSud);
        e_.Vue3D_Distance = e_.Vue3D_Distance + (y - float(e_.Vue3D_Souris_Y)) * e_.Vue3D_Pas_Zoom;
        // The distance stops at the origin; a negative one would put the eye on the opposite side.
        if (e_.Vue3D_Distance < 0) e_.Vue3D_Distance = 0;
        demande();
    } else if (button != 0) {
        demande();
    } else if (hooks.curseur) {
        hooks.curseur(Curseur::Defaut);
    }
    e_.Vue3D_Souris_X = int(num::roundHalfEvenInt(x));
    e_.Vue3D_Souris_Y = int(num::roundHalfEvenInt(y));
}

void Vue3D::keyUp(int code, int) {
    if (code != kToucheShift) return;
    e_.Vue3D_Verrou = kFaux;
    demande();
}

void Vue3D::dblClick() {
    if (hooks.doubleClic) hooks.doubleClic();
}

QString texteVerrou(bool verrou) {
    return verrou ? Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("zlock_locked"), QStringLiteral("locked"))
                  : Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("zlock_unlocked"), QStringLiteral("unlocked"));
}

// ---------------------------------------------------------------- Representation

Representation::Representation(Scene3D& s, EtatVue3D& e, Vue3D& vue, ControlesRepresentation& bloc)
    : s_(s), e_(e), vue_(vue), bloc_(bloc) {}

bool Representation::coche(EntreeMenu entry) { return bloc_.coche(entry); }
void Representation::setCoche(EntreeMenu entry, bool on) { bloc_.setCoche(entry, on); }

// The controls take a colour number, the view a QRgb. This asks for no turn; the colour shows at
// the next one.
void Representation::setFond(QRgb c) {
    bloc_.setFond(numeroDeCouleur(c));
    vue_.setFond(c);
}

Style Representation::style() {
    return coche(EntreeMenu::Surface)   ? Style::Surface
           : coche(EntreeMenu::Filaire) ? Style::Filaire
                                                 : Style::Transparent;
}

void Representation::initialise() {
    struct Entree {
        EntreeMenu entree;
        const char* legende;
        const char* raccourci;
        bool coche;
    };
    // One style and one scene start checked, Surface and Machine, in step with the scene code "0"
    // set below. No scene is built here.
    static const Entree entrees[] = {
        {EntreeMenu::Filaire, "Filaire", "", false},         {EntreeMenu::Surface, "Surface", "", true},
        {EntreeMenu::Transparent, "Transparent", "", false}, {EntreeMenu::Machine, "&Machine", "F7", true},
        {EntreeMenu::Panneau, "&Panneau", "F8", false},      {EntreeMenu::Bloc, "&Bloc", "", false},
        {EntreeMenu::DemiAile, "&1/2 Aile", "F9", false},    {EntreeMenu::Aile, "&Aile", "F11", false},
    };
    for (const Entree& en : entrees) {
        bloc_.setEntree(en.entree, QString::fromUtf8(en.legende), QString::fromLatin1(en.raccourci));
        bloc_.setCoche(en.entree, en.coche);
    }
    bloc_.setObjet(QStringLiteral("0"));
    bloc_.setVerrou(texteVerrou(false));
    bloc_.setBulleVerrou(QStringLiteral("Locked / Unlocked"));
    bloc_.setLegende3D(k3DOn);
    setFond(kNoir);
}

void Representation::Choix_Objet_3D() {
    // A wing build still under way ends: this scene replaces it.
    if (annuleEnCours_) annuleEnCours_->store(true);
    e_.Vue3D_Lumiere = 1;
    s_.Scene_Clear(0, e_.Vue3D_Camera, e_.Vue3D_Lumiere);
    EntreesScene in = hooks.entrees ? hooks.entrees() : EntreesScene{};
    const QString code = bloc_.objet();
    // Runs a wing build under its own cancel flag. If another scene is chosen before the build
    // returns, the nested call raises this flag, builds its scene and stores its mesh index; the
    // outer build then finds its flag raised and leaves both the index and the render mode alone.
    auto aile = [&](auto construit) {
        std::atomic<bool> annule{false};
        std::atomic<bool>* avant = annuleEnCours_;
        annuleEnCours_ = &annule;
        if (hooks.sablier) hooks.sablier(true);
        construit(annule);
        if (hooks.sablier) hooks.sablier(false);
        // The flag is a local, so the pointer must go back to the outer build's flag, or to null,
        // before it goes out of scope.
        annuleEnCours_ = avant;
        // The checked style is the render mode of the wing scenes too.
        if (!annule.load()) Set_Mode_Rendu(s_, e_, in.style);
    };
    if (code == QLatin1String("0")) {
        e_.Vue3D_Objet = Build_Machine_3D(s_, e_, in, 0);
    } else if (code == QLatin1String("1")) {
        aile([&](std::atomic<bool>& annule) {
            const int m = Build_Aile_3D(s_, e_, in, 1, &annule);
            if (!annule.load()) e_.Vue3D_Objet = m;
        });
    } else if (code == QLatin1String("3")) {
        aile([&](std::atomic<bool>& annule) {
            // Code "3" has two meanings, so the style checks must be settled before this runs:
            // wires draw the contour, any other style builds the wing with argument 2.
            if (coche(EntreeMenu::Filaire)) {
                if (!annule.load()) Build_Contour_Aile(s_, e_, in);
            } else {
                const int m = Build_Aile_3D(s_, e_, in, 2, &annule);
                if (!annule.load()) e_.Vue3D_Objet = m;
            }
        });
    } else if (code == QLatin1String("4")) {
        e_.Vue3D_Objet = Build_Machine_3D(s_, e_, in, 1);
    }
    if (hooks.retour) hooks.retour(in);
    vue_.demande();
}

// Choix_Objet_3D comes last because it reads both the scene code and the Filaire check. Only the
// half wing changes code with the style, "3" for wires and "1" otherwise; the whole wing keeps
// "3".
void Representation::Menu_Rendu(int style) {
    setCoche(EntreeMenu::Filaire, false);
    setCoche(EntreeMenu::Surface, false);
    setCoche(EntreeMenu::Transparent, false);
    const bool demiAile = coche(entreeMachine(3));
    if (style == 1) {
        setCoche(EntreeMenu::Filaire, true);
        if (demiAile) bloc_.setObjet(QStringLiteral("3"));
    } else if (style == 2) {
        if (demiAile) bloc_.setObjet(QStringLiteral("1"));
        setCoche(EntreeMenu::Surface, true);
        // The index is checked before it is used on the camera table.
        if (e_.Vue3D_Camera >= 0 && e_.Vue3D_Camera <= kDernierIndex) {
            s_.Cameras[e_.Vue3D_Camera].Render_Mode = 5;
            s_.Cameras[e_.Vue3D_Camera].Specular = kVrai;
        }
    } else if (style == 3) {
        if (demiAile) bloc_.setObjet(QStringLiteral("1"));
        setCoche(EntreeMenu::Transparent, true);
    }
    Choix_Objet_3D();
}

void Representation::Menu_Objet(int index) {
    if (index < 0 || index > 4) return;   // no such entry
    // Relies on the five scene entries following one another in EntreeMenu.
    for (int i = 0; i <= 4; ++i) setCoche(entreeMachine(i), false);
    setCoche(entreeMachine(index), true);
    // Black is the default for each scene; entries 1 and 2 replace it with blue just below.
    setFond(kNoir);
    if (index == 0) {
        bloc_.setObjet(QStringLiteral("0"));
    } else if (index == 1 || index == 2) {
        setFond(kBleu);
        bloc_.setObjet(QStringLiteral("4"));
    } else if (index == 3) {
        // The same choice as in Menu_Rendu, so picking the style or the half wing first ends in
        // the same code.
        bloc_.setObjet(coche(EntreeMenu::Filaire) ? QStringLiteral("3") : QStringLiteral("1"));
    } else {
        bloc_.setObjet(QStringLiteral("3"));
    }
    Choix_Objet_3D();
}

// The lock decides in Vue3D_Passe whether dragging moves the light or the camera.
void Representation::Command2_Click() {
    if (e_.Vue3D_Verrou == kVrai) {
        e_.Vue3D_Verrou = kFaux;
        bloc_.setVerrou(texteVerrou(false));
    } else {
        e_.Vue3D_Verrou = kVrai;
        bloc_.setVerrou(texteVerrou(true));
    }
}

void Representation::PB_3d_Click() {
    if (bloc_.legende3D() != k3DOn) {
        bloc_.setLegende3D(k3DOn);
        if (hooks.traceVueActive) hooks.traceVueActive();
        else Choix_Objet_3D();
    } else {
        // Switching off changes the caption and leaves the built scene in place.
        bloc_.setLegende3D(k3DOff);
    }
    if (hooks.elargir2D) hooks.elargir2D();
}

void Representation::fermeture() {
    // This only raises the flag; the build ends when it next reads it. The pointer is null when no
    // wing build runs.
    if (annuleEnCours_) annuleEnCours_->store(true);
}

// ---------------------------------------------------------------- FrmConfig

void Carte_Machine_Vue(Scene3D& s, EtatVue3D& e, Vue3D& vue, EntreesScene& in) {
    // The lambda holds `vue` by reference, so the view must outlive any call made to it.
    e.Vue3D_Objet = Carte_Machine(s, e, in, [&](int b, int shift, float x, float y) { vue.mouseMove(b, shift, x, y); });
}

} // namespace vx::v3d
