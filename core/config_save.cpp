// Saving the machine configuration to the settings file and to machine tables.
#include "config.h"
#include "config_files.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/windowhelpers.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

namespace cfg {

namespace {
int g_unSeul = 0;
QStringList& dejaSignales() {
    static QStringList l;
    return l;
}
} // namespace

UnSeulMessage::UnSeulMessage() { ++g_unSeul; }
UnSeulMessage::~UnSeulMessage() {
    if (--g_unSeul == 0) dejaSignales().clear();
}

void signaleEchecEcriture(const QString& chemin, const QString& raison) {
    if (g_unSeul > 0) {
        const QString cle = QFileInfo(chemin).absoluteFilePath();
        if (dejaSignales().contains(cle)) return;
        dejaSignales() << cle;
    }
    dialogs().message(textfile::writeFailureText(chemin, raison), QStringLiteral("VORLIX"), Buttons::Ok,
                      Icon::Exclamation);
}

void ecrireParametre(const QString& section, const QString& cle, const QString& valeur) {
    const QString fichier = folder::settingsFile();
    QString raison;
    if (!ini::write(fichier, section, cle, valeur, &raison)) signaleEchecEcriture(fichier, raison);
}

} // namespace cfg

namespace {

QString nombre(double v) { return num::general(v); }
QString entier(std::int32_t v) { return num::general(double(v)); }

// A number taken from a control's text: the system number, else error 13.
double nombreDuTexte(const QString& t) {
    const auto v = num::system(t);
    if (!v) throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    return *v;
}

// The machine fields of the configuration form into the record, in order:
// step pins, direction pins, steps per turn, inversions, mm per step.
void copieFormulaire(FormModel& f) {
    Config_Machine& c = config();
    for (int n = 1; n <= 4; ++n) c.axe(n)->Avance = nombreDuTexte(f.control(QStringLiteral("Combo1"), 2 * (n - 1)).text());
    for (int n = 1; n <= 4; ++n) c.axe(n)->Sens = nombreDuTexte(f.control(QStringLiteral("Combo1"), 2 * n - 1).text());
    c.X1.NbPas = nombreDuTexte(f[QStringLiteral("Text1")].text());
    c.X2.NbPas = nombreDuTexte(f[QStringLiteral("Text2")].text());
    c.Y1.NbPas = nombreDuTexte(f[QStringLiteral("Text3")].text());
    c.Y2.NbPas = nombreDuTexte(f[QStringLiteral("Text4")].text());
    c.X1.Inv = f[QStringLiteral("Check2")].value();
    c.X2.Inv = f[QStringLiteral("Check4")].value();
    c.Y1.Inv = f[QStringLiteral("Check6")].value();
    c.Y2.Inv = f[QStringLiteral("Check8")].value();
    c.X1.mm = nombreDuTexte(f[QStringLiteral("Text17")].text());
    c.X2.mm = nombreDuTexte(f[QStringLiteral("Text16")].text());
    c.Y1.mm = nombreDuTexte(f[QStringLiteral("Text15")].text());
    c.Y2.mm = nombreDuTexte(f[QStringLiteral("Text13")].text());
}

// One key of each axis, X1, X2, Y1, Y2 in that order ("X1_Avance", ...).
void ecritAxes(ini::IniFile& f, const QString& section, const char* cle, double Axe::*champ) {
    static const char* const noms[4] = {"X1", "X2", "Y1", "Y2"};
    for (int n = 1; n <= 4; ++n)
        f.write(section, QString::fromLatin1(noms[n - 1]) + u'_' + QLatin1String(cle), nombre(config().axe(n)->*champ));
}

// Every machine key, in the order the files keep them.
void ecritMachine(ini::IniFile& f) {
    const Config_Machine& c = config();

    // A key without a name, or one the configuration holds no value for, is
    // never written: it would only add a line such as " = " to the file.
    const QString avance = QStringLiteral("Avance");
    ecritAxes(f, avance, "Avance", &Axe::Avance);
    ecritAxes(f, avance, "mm", &Axe::mm);

    f.write(u"Pas Perdus", u"X_Perdus", nombre(c.X_Perdus));

    const QString sens = QStringLiteral("sens");
    ecritAxes(f, sens, "Sens", &Axe::Sens);
    ecritAxes(f, sens, "Inv", &Axe::Inv);

    ecritAxes(f, QStringLiteral("Pas"), "NbPas", &Axe::NbPas);

    const QString vitesse = QStringLiteral("Vitesse");
    f.write(vitesse, u"X1_TpsMini", nombre(c.X1_TpsMini));
    f.write(vitesse, u"V_Max", nombre(c.V_Max));

    const QString machine = QStringLiteral("Machine");
    f.write(machine, u"Largeur", nombre(c.Machine_Largeur));
    f.write(machine, u"Hauteur", nombre(c.Machine_Hauteur));
    f.write(machine, u"Longueur", nombre(c.Machine_Longueur));
    f.write(machine, u"Position Moteur", entier(c.Position_Moteur));
    f.write(machine, u"Panneau Moteur", entier(c.Panneau_Moteur));
    f.write(machine, u"Carte", c.Carte);
    if (!c.Grbl_Port.isEmpty() || c.Grbl_Vitesse != 115200) {
        f.write(machine, u"Grbl_Port", c.Grbl_Port);
        f.write(machine, u"Grbl_Vitesse", QString::number(c.Grbl_Vitesse));
    }
    // "True"/"False" whatever the system language, so that it reads back the same.
    if (c.Butees) f.write(machine, u"Butees", num::boolText(*c.Butees));

    const QString chauffe = QStringLiteral("Chauffe");
    f.write(chauffe, u"Timer_Chauffe", nombre(c.Timer_Chauffe));
    f.write(chauffe, u"Timer_Externe", nombre(c.Timer_Externe));

    // While the board is in use the pins hold the board's masks: not saved.
    if (g().Mode_USB == 0) {
        const QString pins = QStringLiteral("Pins");
        f.write(pins, u"Pin_Moteur", entier(c.Pin_Moteur));
        f.write(pins, u"Pin_Timer", entier(c.Pin_Timer));
        f.write(pins, u"Pin_Chauffe", entier(c.Pin_Chauffe));
    }

    // A CNC controller's axis letters and spindle scale.
    const QString gcode = QStringLiteral("Gcode");
    f.write(gcode, u"Axes", c.Gcode_Axes);
    f.write(gcode, u"S_Max", nombre(c.Gcode_SMax));
}

// A new file can be written at this path: its folder exists and can be
// written, and an existing file of that name can be replaced.
void verifieCreation(const QString& chemin) {
    const QFileInfo fi(chemin);
    const QFileInfo dossier(fi.absolutePath());
    if (!dossier.isDir()) throw VxError(err::PathNotFound, QStringLiteral("Path not found"));
    if (!dossier.isWritable() || (fi.exists() && (!fi.isFile() || !fi.isWritable())))
        throw VxError(err::PermissionDenied, QStringLiteral("Permission denied"));
}

} // namespace

void Save_Table(FormModel& form, int mode) {
    Config_Machine& c = config();

    QString cible;        // the path as the configuration keeps it
    QString fichier;      // the file written
    const bool nouvelle = mode == 1;
    if (nouvelle) {
        const QString choisi = Dialogue_Fichier(QStringLiteral("*.TAB"),
                                                  Texte_Langue(QStringLiteral("Dialogues"), QStringLiteral("Fichier_Table"),
                                                               QStringLiteral("Fichier Tables")),
                                                  1);
        const QString nom = choisi.trimmed();
        if (nom.isEmpty()) return;
        cible = cfg::nomSansPoint(nom) ? nom + QStringLiteral(".TAB") : choisi;
        fichier = folder::resolve(cible);
        verifieCreation(fichier);
    } else if (c.Table_Courante.contains(QLatin1String(".TAB"), Qt::CaseInsensitive)) {
        cible = c.Table_Courante;
        fichier = folder::resolve(cible);
    } else {
        fichier = folder::settingsFile();
    }

    copieFormulaire(form);

    // A new table holds only the machine keys; an existing file keeps its
    // other keys. The file is replaced only once its new content is complete.
    ini::IniFile f;
    if (!nouvelle) f.load(fichier);
    ecritMachine(f);
    QString raison;
    if (!f.saveAs(fichier, &raison)) {
        cfg::signaleEchecEcriture(fichier, raison);
        return;
    }

    if (nouvelle) {
        c.Table_Courante = cible;
        form.setCaption(QStringLiteral("Configuration - ") + cible);
    }
}

namespace {
// The keys of the settings file that the full save writes beside the machine keys.
void ecritReglages(ini::IniFile& f, FormModel& form) {
    const Bloc_Defauts& b = blocDefauts();
    const QString bloc = QStringLiteral("Bloc");
    f.write(bloc, u"Hauteur", nombre(b.Bloc_Hauteur));
    f.write(bloc, u"Largeur", nombre(b.Bloc_Largeur));
    f.write(bloc, u"Longueur", nombre(b.Bloc_Longueur));
    f.write(bloc, u"Marge Gauche", nombre(b.Marge_Gauche));
    f.write(bloc, u"Marge Haute", nombre(b.Marge_Haute));
    f.write(bloc, u"Marge Basse", nombre(b.Marge_Basse));
    f.write(bloc, u"Marge a vide", nombre(b.Marge_a_Vide));
    f.write(bloc, u"Marge inferieure", nombre(b.Marge_Inferieure));
    f.write(u"Port", u"LPT", form[QStringLiteral("Option1")].value() != 0 ? QStringLiteral("-1") : QStringLiteral("0"));
    f.write(u"Langue", u"Langue", g().Langue);
}
} // namespace

void Save_Configuration(FormModel& form) {
    // The table and the settings are often the same file: one failure, one message.
    cfg::UnSeulMessage unSeul;
    try {
        copieFormulaire(form);
    } catch (const std::exception&) {
    }
    try {
        Save_Table(form, 0);
    } catch (const std::exception&) {
    }

    const QString fichier = folder::settingsFile();
    ini::IniFile f(fichier);
    ecritReglages(f, form);
    QString raison;
    if (!f.save(&raison)) cfg::signaleEchecEcriture(fichier, raison);
}

QStringList Apercu_Configuration(FormModel& form) {
    // The record is put back as it was, whatever the form holds.
    const Config_Machine avant = config();
    struct Remet {
        const Config_Machine& c;
        ~Remet() { config() = c; }
    } remet{avant};
    try {
        copieFormulaire(form);
    } catch (const std::exception&) {
    }
    ini::IniFile f;
    f.write(u"Projet", u"Machine", config().Table_Courante);
    ecritMachine(f);
    ecritReglages(f, form);
    return f.lines();
}

bool Save_Projet_Courant(QString* raison) {
    // No project (never opened nor saved in this run) is stored as "0", the
    // settings' own "none", so that the next start does not look for a file
    // with an empty name and report it missing.
    const QString projet = g().Projet_Courant;
    return ini::write(folder::settingsFile(), u"Projet", u"CVB", projet.trimmed().isEmpty() ? QStringLiteral("0") : projet,
                      raison);
}

void Save_Projet_Courant() {
    QString raison;
    if (!Save_Projet_Courant(&raison)) cfg::signaleEchecEcriture(folder::settingsFile(), raison);
}

void Save_Table_Courante() {
    cfg::ecrireParametre(QStringLiteral("Projet"), QStringLiteral("Machine"), config().Table_Courante);
}

} // namespace vx
