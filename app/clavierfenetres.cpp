/*
 * Answers the keyboard jog's view interface by reading and writing controls of three form models:
 * the main window, the block form and the gauge. It keeps no state of its own, so a getter returns
 * what the form holds at that moment, and one shared instance is enough.
 */
#include "clavierfenetres.h"

#include "core/formmodel.h"
#include "core/messages.h"
#include "drive/stepoutput.h"
#include "platform/dialogs.h"

namespace vx {

namespace {

FormModel& principale() { return form(QStringLiteral("Main")); }
FormModel& bloc() { return form(QStringLiteral("BLOC")); }

} // namespace

bool VuesClavierFormulaires::confirmeRaz() {
    return dialogs().message(QStringLiteral("RAZ ?"), titreQuestion(), Buttons::YesNo, Icon::None) ==
           answer::Yes;
}

bool VuesClavierFormulaires::synchronise() const { return principale()[QStringLiteral("Check10")].checked(); }

void VuesClavierFormulaires::setSynchronise(bool on) { principale()[QStringLiteral("Check10")].setChecked(on); }

void VuesClavierFormulaires::legendes(bool cote1, bool cote2) {
    FormModel& jauge = form(QStringLiteral("TEST_Avance"));
    for (int i = 0; i < 4; ++i) {
        // Captions 0 and 2 follow cote1, captions 1 and 3 follow cote2: legendes(true, false)
        // gives kVert to 0 and 2 and kFaceBouton to 1 and 3.
        const bool un = i == 0 || i == 2;
        jauge.control(QStringLiteral("Label1"), i)
            .setExtra(QStringLiteral("BackColor"), (un ? cote1 : cote2) ? drive::kVert : drive::kFaceBouton);
    }
}

void VuesClavierFormulaires::setEtat(const QString& etat) { bloc().setValue(QStringLiteral("Tag"), etat); }

void VuesClavierFormulaires::setPente(const QString& pente) { principale()[QStringLiteral("Pente")].setText(pente); }

int VuesClavierFormulaires::chauffeBloc() const { return bloc()[QStringLiteral("PB_Chauffe")].value(); }

// The block form's button is set in both cases; aussiPrincipale adds the main window's.
void VuesClavierFormulaires::setChauffe(int etat, bool aussiPrincipale) {
    bloc()[QStringLiteral("PB_Chauffe")].setValue(etat);
    if (aussiPrincipale) principale()[QStringLiteral("PB_Chauffe")].setValue(etat);
}

VuesClavierFormulaires& vuesClavier() {
    static VuesClavierFormulaires v;
    return v;
}

} // namespace vx
