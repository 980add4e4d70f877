#pragma once
// The keyboard jog of the block form: while its button "Pilotage Clavier"
// (Manuel) has the focus, every key pressed becomes a straight or a sloped
// move of one side or of both (Deplacement_Clavier). The block form binds
// its button's focus and key events to the controller below; the keys reach
// it as the key numbers of the design (virtual-key codes), mapped from Qt's
// keys by toucheVirtuelle().
//
// Key numbers and the keys that give them:
//
//   number  key                        Qt (KeypadModifier = numeric pad)
//   8       Backspace                  Key_Backspace
//   100, 102, 104, 98  the arrow keys  Key_Left, Key_Right, Key_Up, Key_Down
//                      (beside the pad, or the pad's with Num Lock off): as the
//                      pad's 4, 6, 8, 2 (X back, X forward, Y up, Y down)
//   33, 34  Page Up, Page Down         Key_PageUp, Key_PageDown
//   55..57  7, 8, 9 of the main row    Key_7 .. Key_9 without KeypadModifier
//   73 I, 74 J, 75 K, 76 L, 79 O, 85 U Key_I ... Key_U
//   96..105 pad 0 .. pad 9             Key_0 .. Key_9 with KeypadModifier
//   106     pad "*"                    Key_Asterisk with KeypadModifier
//   107     pad "+"                    Key_Plus with KeypadModifier
//   109     pad "-"                    Key_Minus with KeypadModifier
//   110     pad "." (or ",")           Key_Period or Key_Comma with KeypadModifier
//   111     pad "/"                    Key_Slash with KeypadModifier
//   188     the "," key                native key comma or less (and 188 itself)
//   190     the "." key                native key period, greater or semicolon (and 190)
//   191     the "/" key                native key slash or colon (and 191)
//
// The last three are taken by the native virtual key (the X keysym on
// Linux, the virtual-key code on Windows), so that they follow the key's
// place and not its character: on an AZERTY keyboard the keys ",", ";" and
// ":" beside the letters give 188, 190 and 191 as on Windows. Without a
// native key (a synthetic event) Key_Comma, Key_Period or Key_Semicolon, and
// Key_Slash or Key_Colon stand for them. Any other key gives 0.
#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>

namespace vx::drive {

// The keyboard jog's mode: the side or sides that the keys drive and the
// long-move marks ("*"). As text: "G", "D" or "GD", each followed by its
// marks ("G*", "GD**"); empty before any side is chosen.
struct ModeClavier {
    enum class Cote { Aucun, G, D, GD };
    Cote cote = Cote::Aucun;
    int etoiles = 0;

    QString texte() const;
    // The mode holds "G" (side 1 codes apply), or "*" (100 mm moves).
    bool tientG() const { return cote == Cote::G || cote == Cote::GD; }
    bool tientEtoile() const { return etoiles > 0; }
    bool operator==(const ModeClavier&) const = default;
};

// The key number of a key event (0 for a key the keyboard jog ignores).
int toucheVirtuelle(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t nativeVirtualKey);

// What the keyboard jog shows and asks in the windows: the block form's and
// the main window's controls, the gauge captions and the reset question. The
// window that owns the jog gives it; the jog itself never names a window.
class VuesClavier {
public:
    virtual ~VuesClavier() = default;
    // "RAZ ?": true to set the four counters to 0.
    virtual bool confirmeRaz() = 0;
    // The main window's "Synchroniser" (Check10): checked or not, and set.
    virtual bool synchronise() const = 0;
    virtual void setSynchronise(bool on) = 0;
    // The gauge captions of side 1 ("XG", "YG") and of side 2: green for the
    // sides the keys drive, else the button face colour.
    virtual void legendes(bool cote1, bool cote2) = 0;
    // The block form's state text ("X" while the keys drive, "0" idle).
    virtual void setEtat(const QString& etat) = 0;
    // The main window's slope box, when the slope taken is not the one shown.
    virtual void setPente(const QString& pente) = 0;
    // The block form's heat button (0 off, 1 on), and setting it: on the
    // block form only, or on the main window's button as well.
    virtual int chauffeBloc() const = 0;
    virtual void setChauffe(int etat, bool aussiPrincipale) = 0;
};

class Pilotage_Clavier {
public:
    // The button gets the focus: the state of "Synchroniser" kept, then
    // "Synchroniser" unchecked, the gauge
    // captions "XG" and "YG" green, the mode "G*", the block form's state
    // "X", then key 107 (both sides: "GD*").
    void focusIn(VuesClavier& vues);
    // The button loses the focus: the mode cleared, "Synchroniser" back to
    // the state kept when the keys took over, the four gauge captions
    // back to the button face colour, the block form's state empty, the live
    // display redrawn.
    void focusOut(VuesClavier& vues);

    // One key, by its key number. While a motion runs every key only stops
    // it. Otherwise, in this order: Flag_Stop 0; a slope of 0 becomes 45;
    // 109 asks "RAZ ?" and on Yes writes "0" into the four counters (on No
    // nothing more happens); 8 switches the block form's heat button; 190
    // and 110 choose side D, 191 and 107 both sides, 188 and 96 side G; 101
    // and 73 stop (heat off, the block form's state emptied); 106 and 34
    // add a "*", 111 and 33 take the marks off; then the move of the key
    // (one step, or 100 mm with a "*"; pad 3 / L on side D 10 mm more), as a
    // motion.
    void Deplacement_Clavier(int key, VuesClavier& vues);
    // A key let go: on a grbl controller, the jog of the key held ends there
    // (on the port each key press is a whole move).
    void toucheRelachee();

    const ModeClavier& mode() const { return mode_; }
    void setMode(const ModeClavier& m) { mode_ = m; }

private:
    void cote(ModeClavier::Cote c);
    ModeClavier mode_;
    std::optional<bool> synchroAvant_;
};

// The program's one keyboard jog.
Pilotage_Clavier& pilotageClavier();

// Colours of the gauge captions: green for the sides the keys drive.
constexpr qint64 kVert = 0x0000FF00;

} // namespace vx::drive
