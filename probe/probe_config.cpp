// probe: the machine configuration as start-up loads it, and its save.
#include "probe.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/pintables.h"
#include "drive/stepoutput.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/vxerror.h"

// Loads the settings of a program folder the way start-up does, prints the resulting values by
// name, and can save them again. Both commands go through charge, which sets the folder, loads,
// prints what went wrong and then prints the values. Those are read back from global state (the
// machine configuration, the block defaults, the pin tables), so the folder must be set before the
// load and the load must come before any print. The functions in vx::probe also serve the other
// configuration commands, which thus load and print in the same way.
std::vector<vx::Valeur_Refusee> vx::probe::chargeConfigurationDemarrage(std::optional<QString>* projetStocke) {
    return vx::Charge_Configuration(vx::Chargement::Demarrage, projetStocke);
}

// False comes only from a thrown VxError. The list of refused values is dropped here, so true does
// not mean that every setting was accepted.
bool vx::probe::chargeConfigurationOuErreur(QTextStream& out) {
    try {
        chargeConfigurationDemarrage();
    } catch (const vx::VxError& e) {
        print(out, QStringLiteral("error"), QString::number(e.number()) + u' ' + e.text());
        return false;
    }
    return true;
}

// Call this before the load: it also resets three globals, and doing so afterwards would overwrite
// whatever the load had put in them.
void vx::probe::dossierProgramme(const QString& dossier) {
    vx::folder::setProgram(dossier);
    vx::Globals& G = vx::g();
    G.Port_LPT = 888;
    G.Mode_USB = 0;
    G.Mode_Decoupe = 0;
}

void vx::probe::brancheCarteUsb() {
    // Has to follow dossierProgramme, which puts the mode back to 0. The mode is set first so that
    // the pin set-up and the form refresh both run with it on.
    vx::g().Mode_USB = -1;
    vx::drive::Init_Pins_USB();
    vx::Affiche_Configuration(vx::form(QStringLiteral("FrmConfig")));
}

// The result is 1 so that a command can return it directly as its failure status; 2 is kept for
// wrong arguments.
int vx::probe::fichierIntrouvable(QTextStream& out, const QString& nom) {
    print(out, QStringLiteral("error"), QStringLiteral("53 File not found: ") + nom);
    return 1;
}

// With numero 13, texte T, section S, cle K and valeur abc, the result is: 13 T: [S] K = "abc".
QString vx::probe::refusText(const vx::Valeur_Refusee& v) {
    return QString::number(v.numero) + u' ' + v.texte + QStringLiteral(": [") + v.section + QStringLiteral("] ") + v.cle +
           QStringLiteral(" = \"") + v.valeur + u'"';
}

namespace {

using vx::probe::print;

QString n(double v) { return vx::num::general(v); }

QString liste(const vx::drive::PinTable& t) {
    QStringList parts;
    // Both bounds are included, and the first printed entry belongs to kPremierPin.
    for (int p = vx::drive::kPremierPin; p <= vx::drive::kDernierPin; ++p) parts << n(t[p]);
    return parts.join(u';');
}

// `tampon`: the text printed as Tampon_Global (the stored last project a
// load read, "Init" when the load ended before it; empty for the
// configuration window, which leaves no text behind).
void imprime(QTextStream& out, const QString& tampon) {
    const vx::Config_Machine& c = vx::config();
    const char* noms[] = {"X1", "X2", "Y1", "Y2"};
    // Axes count from 1 but the names from 0, hence a - 1: axis 3 prints under Y1.
    for (int a = 1; a <= 4; ++a) {
        const vx::Axe& x = *c.axe(a);
        const QString p = QString::fromLatin1(noms[a - 1]);
        print(out, p + QStringLiteral("_Avance"), n(x.Avance));
        print(out, p + QStringLiteral("_Sens"), n(x.Sens));
        print(out, p + QStringLiteral("_Inv"), n(x.Inv));
        print(out, p + QStringLiteral("_NbPas"), n(x.NbPas));
        print(out, p + QStringLiteral("_mm"), n(x.mm));
    }
    print(out, QStringLiteral("X1_TpsMini"), n(c.X1_TpsMini));
    print(out, QStringLiteral("V_Max"), n(c.V_Max));
    print(out, QStringLiteral("X_Perdus"), n(c.X_Perdus));
    print(out, QStringLiteral("Machine_Largeur"), n(c.Machine_Largeur));
    print(out, QStringLiteral("Machine_Hauteur"), n(c.Machine_Hauteur));
    print(out, QStringLiteral("Machine_Longueur"), n(c.Machine_Longueur));
    print(out, QStringLiteral("Carte"), c.Carte);
    print(out, QStringLiteral("Position_Moteur"), n(c.Position_Moteur));
    print(out, QStringLiteral("Panneau_Moteur"), n(c.Panneau_Moteur));
    // Butees may be unset; its value then prints empty, which keeps it distinct from a stored
    // false.
    print(out, QStringLiteral("Butees"), c.Butees ? vx::num::boolText(*c.Butees) : QString());
    print(out, QStringLiteral("Pin_Moteur"), n(c.Pin_Moteur));
    print(out, QStringLiteral("Pin_Timer"), n(c.Pin_Timer));
    print(out, QStringLiteral("Pin_Chauffe"), n(c.Pin_Chauffe));
    print(out, QStringLiteral("Timer_Chauffe"), n(c.Timer_Chauffe));
    print(out, QStringLiteral("Timer_Externe"), n(c.Timer_Externe));
    print(out, QStringLiteral("Table_Courante"), c.Table_Courante);

    const vx::Bloc_Defauts& b = vx::blocDefauts();
    print(out, QStringLiteral("Bloc_Largeur"), n(b.Bloc_Largeur));
    print(out, QStringLiteral("Bloc_Hauteur"), n(b.Bloc_Hauteur));
    print(out, QStringLiteral("Bloc_Longueur"), n(b.Bloc_Longueur));
    print(out, QStringLiteral("Marge_Gauche"), n(b.Marge_Gauche));
    print(out, QStringLiteral("Marge_Haute"), n(b.Marge_Haute));
    print(out, QStringLiteral("Marge_Basse"), n(b.Marge_Basse));
    print(out, QStringLiteral("Marge_a_Vide"), n(b.Marge_a_Vide));
    print(out, QStringLiteral("Marge_Inferieure"), n(b.Marge_Inferieure));

    print(out, QStringLiteral("Langue"), vx::g().Langue);
    print(out, QStringLiteral("Port_LPT"), n(vx::g().Port_LPT));
    print(out, QStringLiteral("Tampon_Global"), tampon);

    const auto& t = vx::drive::pins();
    print(out, QStringLiteral("Bits_Pas"), liste(t.Bits_Pas));
    print(out, QStringLiteral("Bits_Sens"), liste(t.Bits_Sens));
    print(out, QStringLiteral("Bits_Sens_Inv"), liste(t.Bits_Sens_Inv));
}

} // namespace

void vx::probe::imprimeConfiguration(QTextStream& out) { imprime(out, QString()); }

namespace {

// The load as start-up runs it: the start values first, then the settings.
// Each refused value is printed (error=NUMBER TEXT: [SECTION] KEY = "VALUE")
// and the values as they stand follow.
int charge(const QStringList& args, QTextStream& out) {
    // Tested before any global changes, so a result of 2 means that nothing was loaded.
    if (args.size() != 1) return 2;
    vx::probe::dossierProgramme(args[0]);
    int rc = 0;
    std::optional<QString> projet;
    try {
        // A refused value does not end the run: each one is printed and only turns the result to
        // 1.
        for (const vx::Valeur_Refusee& v : vx::probe::chargeConfigurationDemarrage(&projet)) {
            print(out, QStringLiteral("error"), vx::probe::refusText(v));
            rc = 1;
        }
    } catch (const vx::VxError& e) {
        // A throw means no list of refused values came back, so this single error line stands in
        // for it.
        print(out, QStringLiteral("error"), QString::number(e.number()) + u' ' + e.text());
        rc = 1;
    }
    imprime(out, projet.value_or(QStringLiteral("Init")));
    return rc;
}

int configLoad(const QStringList& args, QTextStream& out) { return charge(args, out); }

int configSave(const QStringList& args, QTextStream& out) {
    const int rc = charge(args, out);
    // Only 2 stops here. With 1 the save still runs, writing the values as they stand, and the
    // command still reports 1.
    if (rc == 2) return rc;
    vx::Save_Configuration(vx::form(QStringLiteral("FrmConfig")));
    print(out, QStringLiteral("saved"), vx::folder::settingsFile());
    return rc;
}

VX_PROBE_COMMAND("config-load", "DIR (prints the configuration loaded from DIR/VORLIX.INI)", configLoad);
VX_PROBE_COMMAND("config-save", "DIR (loads, then saves through Save_Configuration)", configSave);

} // namespace
