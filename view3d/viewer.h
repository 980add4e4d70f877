#pragma once
// The 3D viewer's logic, without any widget: one view (its picture, the
// render on request, the mouse and keys that turn, zoom and lock), the block
// form's "Représentation" menu with its scene code, lock button and 3D
// on/off button. The widget that shows a view (ui/) only forwards its events
// here and paints the picture.
//
// Render on request: a handler or a builder asks for a turn; the request
// coalesces until the event loop is idle again, when the view serves it with
// one turn. Nothing here loops or waits.
//
// The menu state lives in the block form's controls, which the menu reaches
// through ControlesRepresentation: the menu's entries (checked, caption,
// shortcut), the scene code, the lock label, the 3D button and the view's
// background.
#include "view3d/picture.h"
#include "view3d/scenes.h"
#include "view3d/vue3d.h"

#include <QString>
#include <atomic>
#include <functional>

namespace vx::v3d {

enum class Curseur { Defaut, Main, NordSud };

// Mouse buttons and key codes as the handlers take them.
constexpr int kBoutonGauche = 1, kBoutonDroit = 2, kBoutonMilieu = 4;
constexpr int kToucheShift = 16;

class Vue3D {
public:
    struct Hooks {
        std::function<void()> planifie;          // one call of tour() once the event loop is idle
        std::function<bool()> visible;           // the form is shown (absent: shown)
        std::function<void()> affiche;           // the picture changed
        std::function<void(Curseur)> curseur;    // the view's mouse pointer
        std::function<void()> doubleClic;        // the block form's "&Elargir 3D"
    };

    Vue3D(Scene3D& s, EtatVue3D& e, int width, int height);

    Hooks hooks;
    Picture& picture() { return picture_; }
    const Picture& picture() const { return picture_; }
    void redimensionne(int width, int height);

    // The background the turn clears to.
    QRgb fond() const { return fond_; }
    void setFond(QRgb c) { fond_ = c; }

    // Vue3D_Redessine = -1, and one turn asked of the event loop unless one
    // already is.
    void demande();
    // Serves the request with one turn (Vue3D_Passe) when the form is shown;
    // a hidden form keeps the request for when it shows again.
    void tour();
    bool tourPlanifie() const { return planifie_; }
    // The widget showing the view goes: its hooks go with it, and a turn it
    // had asked for is forgotten.
    void detache();
    int tours() const { return tours_; }

    // Mouse and keys, in pixels; buttons 1 left, 2 right, 4 middle.
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void keyUp(int code, int shift);
    void dblClick();

private:
    Scene3D& s_;
    EtatVue3D& e_;
    Picture picture_;
    QRgb fond_ = qRgb(0, 0, 0);
    bool planifie_ = false;
    int tours_ = 0;
};

// The caption of the view's lock label in the current language: "locked"
// while the view is locked, else "unlocked".
QString texteVerrou(bool verrou);

// The block form's 3D controls as the menu "Représentation" uses them.
// The entries of the menu: the three render styles, then the five scenes
// (the machine, the panel, the block, the half wing, the wing).
enum class EntreeMenu { Filaire, Surface, Transparent, Machine, Panneau, Bloc, DemiAile, Aile };
// The scene entry of index 0 to 4.
inline EntreeMenu entreeMachine(int index) { return EntreeMenu(int(EntreeMenu::Machine) + index); }

class ControlesRepresentation {
public:
    virtual ~ControlesRepresentation() = default;
    // A menu entry: checked or not.
    virtual bool coche(EntreeMenu entree) const = 0;
    virtual void setCoche(EntreeMenu entree, bool on) = 0;
    // An entry's caption and shortcut ("" for none).
    virtual void setEntree(EntreeMenu entree, const QString& legende, const QString& raccourci) = 0;
    // The scene code "Objet": "0" the machine, "1" the wing, "3" the wing
    // as wires or its two halves, "4" the block.
    virtual QString objet() const = 0;
    virtual void setObjet(const QString& code) = 0;
    // The lock label's caption and the lock button's tip.
    virtual void setVerrou(const QString& legende) = 0;
    virtual void setBulleVerrou(const QString& bulle) = 0;
    // The caption of the button "3D On" / "3D Off".
    virtual QString legende3D() const = 0;
    virtual void setLegende3D(const QString& legende) = 0;
    // The background of the view and of the lock label, as a colour number
    // (R + 256 G + 65536 B).
    virtual void setFond(int numero) = 0;
};

// The block form's menu "Représentation", its scene code and its 3D controls.
class Representation {
public:
    struct Hooks {
        std::function<EntreesScene()> entrees;               // absent: no field set (every value 0)
        std::function<void(const EntreesScene&)> retour;     // absent: nothing written back
        std::function<void()> traceVueActive;                // absent: rebuilds the scene while "3D On"
        std::function<void()> elargir2D;                     // the block form's "&Elargir 2D"
        std::function<void(bool)> sablier;                   // the hourglass on and off around a wing build
    };

    Representation(Scene3D& s, EtatVue3D& e, Vue3D& vue, ControlesRepresentation& bloc);

    Hooks hooks;

    // The designed menu entries (captions, shortcuts, start checks), the
    // scene code "0", "unlocked", "3D On" and the black background.
    void initialise();

    void Choix_Objet_3D();
    void Menu_Rendu(int style);    // 1 "Filaire", 2 "Surface", 3 "Transparent"
    void Menu_Objet(int index);    // 0 to 4
    void Command2_Click();         // the lock button
    void PB_3d_Click();
    // The block form closes: a running wing build ends.
    void fermeture();

private:
    bool coche(EntreeMenu entry);
    void setCoche(EntreeMenu entry, bool on);
    void setFond(QRgb c);
    Style style();

    Scene3D& s_;
    EtatVue3D& e_;
    Vue3D& vue_;
    ControlesRepresentation& bloc_;
    std::atomic<bool>* annuleEnCours_ = nullptr;
};

// The configuration form's preview: Carte_Machine over `in`, its mouse
// move handed to `vue`; the result goes to Vue3D_Objet.
void Carte_Machine_Vue(Scene3D& s, EtatVue3D& e, Vue3D& vue, EntreesScene& in);

// The pixel colour of a colour number R + 256 G + 65536 B, and back.
QRgb couleurDeNumero(int numero);
int numeroDeCouleur(QRgb c);

} // namespace vx::v3d
