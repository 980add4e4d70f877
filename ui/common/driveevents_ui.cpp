/*
 * Turns reports from the drive into changes of named controls in the form models, and feeds a few
 * control values back to the drive. Most reports are packed into a lambda that holds copies of its
 * arguments and handed to toUi, so the lambda does not depend on the caller's variables. The
 * OpenWindows flags decide which secondary forms are touched, while Main is updated regardless of
 * them. installeDriveEventsUi must run before reports can arrive here, and bindDriveInputs needs
 * the form models to exist.
 */
#include "driveevents_ui.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/formmodel.h"
#include "core/jauge.h"
#include "drive/drivestate.h"
#include "drive/stepoutput.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

namespace vx {

namespace {

using drive::toUi;

// Returns a reference into the form model, so setters called on the result change the shared
// control, not a copy.
Control& bouton(const char* forme, const char* nom) {
    return form(QString::fromLatin1(forme))[QString::fromLatin1(nom)];
}

void couleur(const char* forme, const char* nom, qint64 c) {
    bouton(forme, nom).setExtra(QStringLiteral("BackColor"), c);
}

// The STOP buttons of the main window and of the open windows in one colour.
void couleursStop(const drive::OpenWindows& o, qint64 c) {
    // Main has no flag to test: its button takes the colour even when every other window is
    // closed.
    couleur("Main", "Command2", c);
    if (o.bloc) {
        couleur("BLOC", "Command4(0)", c);
        couleur("BLOC", "Command4(1)", c);
    }
    if (o.wizard) couleur("F_CDS", "Command4", c);
    if (o.config) couleur("FrmConfig", "Command2", c);
    if (o.script) couleur("SAP", "Command7", c);
}

Icon icone(drive::MessageKind kind) {
    switch (kind) {
    case drive::MessageKind::Error: return Icon::Critical;
    case drive::MessageKind::Warning: return Icon::Exclamation;
    case drive::MessageKind::Plain: break;
    }
    // Plain ends here, as does any value the switch does not list, so a message of unknown kind
    // shows without an icon.
    return Icon::None;
}

} // namespace

// Heat on lights the button of Main alone; heat off also clears the button of each form flagged in
// o.
void DriveEventsUi::heatShown(bool on, const drive::OpenWindows& o) {
    toUi([on, o] {
        bouton("Main", "PB_Chauffe").setValue(on ? 1 : 0);
        if (on) return;
        // Every heat button shown says the heat is off.
        if (o.bloc) bouton("BLOC", "PB_Chauffe").setValue(0);
        if (o.wizard) bouton("F_CDS", "PB_Chauffe").setValue(0);
        if (o.config) bouton("FrmConfig", "PB_Chauffe").setValue(0);
        // Main was set to 0 at the start of this lambda, so SAP takes its off state from there.
        if (o.script) bouton("SAP", "PB_Chauffe").setValue(bouton("Main", "PB_Chauffe").value());
    });
}

// The two directions differ: on sets both SAP and Main to 1, off clears SAP and leaves Main as it
// is.
void DriveEventsUi::scriptHeatShown(bool on) {
    if (on) {
        toUi([] {
            bouton("SAP", "PB_Chauffe").setValue(1);
            bouton("Main", "PB_Chauffe").setValue(1);
        });
    } else {
        toUi([] { bouton("SAP", "PB_Chauffe").setValue(0); });
    }
}

void DriveEventsUi::motorsShown(bool on, const drive::OpenWindows& o) {
    // Yellow while the motors are on, the button face once they are off.
    const qint64 c = on ? drive::kJaune : drive::kFaceBouton;
    toUi([o, c] { couleursStop(o, c); });
}

// Has the effect of heatShown(false) and motorsShown(false) together, but in a single toUi call,
// so both changes belong to one task.
void DriveEventsUi::safeStateShown(const drive::OpenWindows& o) {
    toUi([o] {
        bouton("Main", "PB_Chauffe").setValue(0);
        couleur("Main", "Command2", drive::kFaceBouton);
        if (o.bloc) {
            bouton("BLOC", "PB_Chauffe").setValue(0);
            couleur("BLOC", "Command4(0)", drive::kFaceBouton);
            couleur("BLOC", "Command4(1)", drive::kFaceBouton);
        }
        if (o.wizard) {
            bouton("F_CDS", "PB_Chauffe").setValue(0);
            couleur("F_CDS", "Command4", drive::kFaceBouton);
        }
        if (o.config) {
            bouton("FrmConfig", "PB_Chauffe").setValue(0);
            couleur("FrmConfig", "Command2", drive::kFaceBouton);
        }
        if (o.script) {
            bouton("SAP", "PB_Chauffe").setValue(0);
            couleur("SAP", "Command7", drive::kFaceBouton);
        }
    });
}

void DriveEventsUi::boardShown(bool plugged) {
    // The lamp's unplugged state is 2, not 0.
    toUi([plugged] { bouton("Main", "Led_USB").setValue(plugged ? 1 : 2); });
}

void DriveEventsUi::pinTablesRebuilt() { Affiche_Configuration(form(QStringLiteral("FrmConfig"))); }

void DriveEventsUi::blockTagShown(const QString& tag) {
    toUi([tag] { form(QStringLiteral("BLOC")).setValue(QStringLiteral("Tag"), tag); });
}

namespace {
// The form that shows a run's status and progress: the cut wizard while it
// is in use, else the block form.
QString formeDuStatut() { return g().CDS_Actif.load() ? QStringLiteral("F_CDS") : QStringLiteral("BLOC"); }
} // namespace

void DriveEventsUi::statusShown(const QString& text) {
    // The form is chosen when the capture is built, before toUi is called, so a later change of
    // CDS_Actif does not redirect this text. The progress methods do the same.
    toUi([forme = formeDuStatut(), text] { form(forme)[QStringLiteral("Text14")].setText(text); });
}

void DriveEventsUi::progressRange(std::int64_t max) {
    toUi([forme = formeDuStatut(), max] {
        Control& barre = form(forme)[QStringLiteral("ProgressBar1")];
        // Only the upper bound changes; the bar keeps the minimum it already had.
        barre.setRange(barre.minimum(), double(max));
    });
}

void DriveEventsUi::progressShown(std::int64_t value) {
    toUi([forme = formeDuStatut(), value] { form(forme)[QStringLiteral("ProgressBar1")].setValue(int(value)); });
}

void DriveEventsUi::progressPhase(const QString& text) {
    toUi([forme = formeDuStatut(), text] { form(forme)[QStringLiteral("ProgressBar1")].setCaption(text); });
}

void DriveEventsUi::blockHeatSliderShown(int value) {
    toUi([value] { form(QStringLiteral("BLOC"))[QStringLiteral("HScroll9")].setValue(value); });
}

void DriveEventsUi::blockHeatButtonShown(int state) {
    toUi([state] { form(QStringLiteral("BLOC"))[QStringLiteral("PB_Chauffe")].setValue(state); });
}

void DriveEventsUi::message(const QString& text, drive::MessageKind kind) {
    const Icon i = icone(kind);
    toUi([text, i] { dialogs().message(text, QStringLiteral("VORLIX"), Buttons::Ok, i); });
}

void DriveEventsUi::motionEnded(const QString& error) {
    // The messages the motion held back (a software limit's), then its error.
    toUi([] { jauge().afficheMessagesEnAttente(); });
    // An empty error adds no dialog, but the held-back messages are still requested.
    if (!error.isEmpty())
        toUi([error] { dialogs().message(error, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Critical); });
}

void installeDriveEventsUi() {
    // Static because the drive is given a bare pointer to it; calling again passes the same
    // object.
    static DriveEventsUi ui;
    drive::setEvents(&ui);
}

void bindDriveInputs() {
    Control& indice = form(QStringLiteral("FrmConfig"))[QStringLiteral("Indice")];
    Control& stop = form(QStringLiteral("FrmConfig")).control(QStringLiteral("Command4"), 1);
    Control& vitesse = form(QStringLiteral("BLOC"))[QStringLiteral("HScroll8")];
    auto lireIndice = [&indice] {
        const auto v = num::system(indice.text());
        // Text that num::system cannot convert goes to num::leading, so configIndice is written on
        // every call.
        drive::inputs().configIndice = v ? *v : num::leading(indice.text());
    };
    auto lireStop = [&stop] { drive::inputs().heatTestRunning = stop.visible(); };
    auto lireVitesse = [&vitesse] {
        drive::inputs().simSpeedValue = vitesse.value();
        // A maximum of 0 or less is not passed on: simSpeedMax keeps its previous value while
        // simSpeedValue is still updated.
        if (vitesse.maximum() > 0) drive::inputs().simSpeedMax = int(vitesse.maximum());
    };
    // Each control is also the context of its own connection, so the connection ends with the
    // control and new models need a new bind.
    QObject::connect(&indice, &Control::textChanged, &indice, lireIndice);
    QObject::connect(&stop, &Control::propertiesChanged, &stop, lireStop);
    QObject::connect(&vitesse, &Control::valueChanged, &vitesse, lireVitesse);
    // The same reader serves both signals because it takes the maximum as well as the value.
    QObject::connect(&vitesse, &Control::propertiesChanged, &vitesse, lireVitesse);
    // An empty Indice at bind time leaves configIndice untouched, whereas text emptied later does
    // go through lireIndice. The speed slider is not read here; its inputs change at its first
    // signal.
    if (!indice.text().isEmpty()) lireIndice();
    lireStop();
}

} // namespace vx
