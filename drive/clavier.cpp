/*
 * Drives the machine from the keyboard. toucheVirtuelle reduces a Qt key event to a numeric key
 * code, and Deplacement_Clavier acts on such codes: a first switch changes the mode, heat or
 * counters, a second one builds a move and hands it to lanceMouvement. focusIn and focusOut
 * bracket the keyboard's use, saving and restoring the user's "Synchroniser" choice. The mode kept
 * between keys, a side and a number of stars, decides which axis codes and distances the next move
 * gets.
 */
#include "clavier.h"

#include "drive/grbl.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"

namespace vx::drive {

namespace {

// The view and the cut settings hold the same choice, so they are changed together here.
void synchroniser(VuesClavier& vues, bool on) {
    vues.setSynchronise(on);
    reglage().Check10 = on;
}

void redessine() {
    if (jauge().hooks.redessine) jauge().hooks.redessine();
}

} // namespace

QString ModeClavier::texte() const {
    QString t;
    switch (cote) {
    case Cote::Aucun: break;
    case Cote::G: t = QStringLiteral("G"); break;
    case Cote::D: t = QStringLiteral("D"); break;
    case Cote::GD: t = QStringLiteral("GD"); break;
    }
    return t + QString(etoiles, u'*');
}

int toucheVirtuelle(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t nativeVirtualKey) {
    // The arrow keys, on the pad or beside it, are the pad's 4, 6, 8 and 2.
    switch (qtKey) {
    case Qt::Key_Left: return 100;
    case Qt::Key_Right: return 102;
    case Qt::Key_Up: return 104;
    case Qt::Key_Down: return 98;
    default: break;
    }
    // The pad is tested first because its digits share their Qt codes with the top row: 7 on the
    // pad gives 103, 7 on the top row gives 55.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_I: return 73;
    case Qt::Key_J: return 74;
    case Qt::Key_K: return 75;
    case Qt::Key_L: return 76;
    case Qt::Key_O: return 79;
    case Qt::Key_U: return 85;
    default: break;
    }
    if (!(modifiers & Qt::KeypadModifier) && qtKey >= Qt::Key_7 && qtKey <= Qt::Key_9) return 55 + (qtKey - Qt::Key_7);
    switch (nativeVirtualKey) {
    case 0x2c: case 0x3c: case 188: return 188;            // comma, less
    case 0x2e: case 0x3e: case 0x3b: case 190: return 190; // period, greater, semicolon
    case 0x2f: case 0x3a: case 191: return 191;            // slash, colon
    default: break;
    }
    // Reached with punctuation only when the event carries no native code; a native code that the
    // switch above does not list gives 0.
    if (nativeVirtualKey == 0 && !(modifiers & Qt::KeypadModifier)) {
        switch (qtKey) {
        case Qt::Key_Comma: return 188;
        case Qt::Key_Period:
        case Qt::Key_Semicolon: return 190;
        case Qt::Key_Slash:
        case Qt::Key_Colon: return 191;
        default: break;
        }
    }
    return 0;
}

Pilotage_Clavier& pilotageClavier() {
    static Pilotage_Clavier p;
    return p;
}

// The user's choice is saved only when none is held, so a second call without focusOut between
// them does not replace it with the value the keys have set.
void Pilotage_Clavier::focusIn(VuesClavier& vues) {
    // The keys set "Synchroniser" for their moves; the user's choice comes
    // back when the keys let go.
    if (!synchroAvant_) synchroAvant_ = vues.synchronise();
    synchroniser(vues, false);
    vues.legendes(true, false);
    mode_ = ModeClavier{ModeClavier::Cote::G, 1};
    vues.setEtat(QStringLiteral("X"));
    // Passes through the key handler as key 107, which selects both sides, turns "Synchroniser" on
    // and moves nothing. If a motion is running, the call stops it instead and side G stays
    // selected.
    Deplacement_Clavier(107, vues);
}

void Pilotage_Clavier::focusOut(VuesClavier& vues) {
    mode_ = ModeClavier{};
    if (synchroAvant_) {
        synchroniser(vues, *synchroAvant_);
        // Emptied so that the next focusIn saves the choice again.
        synchroAvant_.reset();
    }
    vues.legendes(false, false);
    vues.setEtat(QString());
    redessine();
}

void Pilotage_Clavier::cote(ModeClavier::Cote c) {
    mode_.cote = c;
    // Changing side reduces several stars to one and leaves none at none: "G***" becomes "D*".
    mode_.etoiles = mode_.etoiles > 0 ? 1 : 0;
}

void Pilotage_Clavier::Deplacement_Clavier(int key, VuesClavier& vues) {
    // While a motion runs, a key only stops it.
    if (mouvementEnCours()) {
        g().Flag_Stop = 1;
        return;
    }
    // Clears the stop left by an earlier key, which would otherwise still be raised when the new
    // move starts.
    g().Flag_Stop = 0;
    Reglage_Decoupe& r = reglage();
    if (r.Pente.load() == 0) {
        r.Pente = 45;
        vues.setPente(QStringLiteral("45"));
    }
    switch (key) {
    case 109:
        if (!vues.confirmeRaz()) return;
        for (int i = 0; i < Jauge_Position::kCompteurs; ++i) jauge().ecrit(i, QStringLiteral("0"));
        break;
    case 8: {
        // The block form's heat button, and the heat request that it passes on.
        const int etat = vues.chauffeBloc() != 0 ? 0 : 1;
        vues.setChauffe(etat, true);
        if (etat == 1) {
            // The clock counts nanoseconds, hence 1000000000 ticks per second. Frequency and
            // period start are set before PB_Chauffe becomes 1, so code that waits for the button
            // finds them ready.
            r.Frequence_QPC = 1000000000;
            r.Debut_Periode_Chauffe = io::clock().nowNs();
        }
        r.PB_Chauffe = etat;
        break;
    }
    case 190:
    case 110:
        vues.legendes(false, true);
        synchroniser(vues, false);
        cote(ModeClavier::Cote::D);
        break;
    case 191:
    case 107:
        vues.legendes(true, true);
        synchroniser(vues, true);
        cote(ModeClavier::Cote::GD);
        break;
    case 188:
    case 96:
        vues.legendes(true, false);
        synchroniser(vues, false);
        cote(ModeClavier::Cote::G);
        break;
    case 101:
    case 73:
        // Comes here only with no motion running, as the test at the top has already returned
        // otherwise. The stop flag stays raised until the next key clears it.
        g().Flag_Stop = 1;
        vues.setEtat(QStringLiteral("0"));
        redessine();
        vues.setChauffe(0, false);
        Chauffe_OnOff(0);
        vues.setEtat(QString());
        return;
    case 106:
    case 34: ++mode_.etoiles; break;
    case 111:
    case 33: mode_.etoiles = 0; break;
    default: break;
    }

    // Read after the first switch, so the mode, "Synchroniser" and slope used are those this key
    // press leaves behind.
    const bool etoile = mode_.tientEtoile();
    const double dx = etoile ? 100.0 : config().X1.mm;
    const double dy = etoile ? 100.0 : config().Y1.mm;
    const bool g1 = mode_.tientG();
    const int sync = vues.synchronise() ? 1 : 0;
    const double angle = r.Pente.load();
    std::function<void()> corps;
    auto axe = [&](int c1, int c2, double d) {
        const int code = g1 ? c1 : c2;
        // Everything is captured by value because the body may run on the motion thread after this
        // method has returned.
        corps = [code, d, sync] { Deplacement_Axe(code, d, d, sync); };
    };
    auto pente = [&](int c1, int c2, double d2) {
        const int code = g1 ? c1 : c2;
        corps = [code, dx, d2, angle, sync] { Deplacement_Pente(code, angle, dx, d2, sync); };
    };
    switch (key) {
    // The first code is used when tientG() holds, the second otherwise: key 102 moves with code 1
    // or code 5, by dx on both distances.
    case 102: case 79: axe(1, 5, dx); break;
    case 100: case 85: axe(2, 6, dx); break;
    case 98: case 75: axe(0, 4, dy); break;
    case 104: case 56: axe(3, 7, dy); break;
    case 103: case 55: pente(9, 11, dx); break;
    case 105: case 57: pente(2, 6, dx); break;
    case 99: case 76: pente(8, 10, dx + 10.0); break;
    case 97: case 74: pente(1, 5, dx); break;
    // Keys that only changed the mode, the heat or the counters end here without starting a
    // motion.
    default: return;
    }
    // On a grbl controller the move is a jog that lasts while the key is held.
    if (grbl::actif()) grbl::toucheEnfoncee();
    lanceMouvement(std::move(corps));
}

// Without a grbl controller a release does nothing: the move goes on to its full distance unless
// another key stops it.
void Pilotage_Clavier::toucheRelachee() {
    if (grbl::actif()) grbl::annuleJog();
}

} // namespace vx::drive
