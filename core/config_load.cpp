// Loading the machine configuration from the settings file and from machine tables.
#include "config.h"
#include "config_files.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/windowhelpers.h"
#include "core/pintables.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace vx {

using cfg::ErreurCle;

namespace {

// Reads keys one by one and remembers the key being read, so that a value
// that does not convert can be named.
class Lecteur {
public:
    explicit Lecteur(const ini::IniFile& f) : f_(f) {}

    // The key's text, whole, or the default when missing.
    QString texte(const QString& section, const QString& cle, const QString& def) {
        section_ = section;
        cle_ = cle;
        present_ = f_.find(section, cle).has_value();
        valeur_ = f_.read(section, cle, def, ini::kWhole);
        return valeur_;
    }

    // Leading number of the key's text.
    double premier(const QString& section, const QString& cle, const QString& def) {
        return num::leading(texte(section, cle, def));
    }

    // System number of the key's text. A missing key whose default is empty
    // leaves `cible` as it is (returns false); any other text that is not a
    // number fails.
    bool systeme(const QString& section, const QString& cle, const QString& def, double& cible,
                 bool pointEnVirgule = false) {
        QString t = texte(section, cle, def);
        if (!present_ && def.trimmed().isEmpty()) return false;
        if (pointEnVirgule) {
            const qsizetype point = t.indexOf(u'.');
            if (point >= 0) t[point] = u',';
        }
        const auto v = num::system(t);
        if (!v) throw echec(err::TypeMismatch, QStringLiteral("Type mismatch"));
        cible = *v;
        return true;
    }

    // A step length: a present key must hold a system number above 0.
    void longueurPas(const QString& cle, double& cible, bool pointEnVirgule) {
        double v = cible;
        if (!systeme(QStringLiteral("Avance"), cle, kVideLecteur, v, pointEnVirgule)) return;
        positif(v);
        cible = v;
    }

    // A value the program writes with its decimals: the system number, and
    // for older texts that are not one, their leading number.
    double decimal(const QString& section, const QString& cle, const QString& def) {
        const QString t = texte(section, cle, def);
        if (const auto v = num::system(t)) return *v;
        return num::leading(t);
    }

    // A whole number from a number (half to the even neighbour).
    std::int32_t entier(double v) {
        const double r = num::roundHalfEven(v);
        if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0)
            throw echec(err::Overflow, QStringLiteral("Overflow"));
        return static_cast<std::int32_t>(r);
    }

    // A pin key: 0 gives the default pin, any other number is rounded.
    std::int32_t pin(const QString& cle, std::int32_t defaut) {
        const double v = premier(QStringLiteral("Pins"), cle, QStringLiteral(" "));
        return v == 0 ? defaut : entier(v);
    }

    ErreurCle echec(int numero, const QString& texte) const {
        return ErreurCle(numero, texte, section_, cle_, valeur_);
    }

    // A value the drive cannot work with: a step length or a step count
    // that is not a number above 0.
    void positif(double v) const {
        if (!(v > 0) || !std::isfinite(v)) throw echec(380, QStringLiteral("Invalid property value"));
    }

    // Steps per turn: a present key must hold a number above 0; a missing
    // key leaves `cible` as it is.
    void pasParTour(const QString& section, const QString& cle, double& cible) {
        const QString t = texte(section, cle, kVideLecteur);
        if (!present_) return;
        const double v = num::leading(t);
        positif(v);
        cible = v;
    }

    // The maximum feed speed: the feed bar runs from 1 to it in whole mm/s.
    void vitesseMax(double& cible) {
        double v = cible;
        systeme(QStringLiteral("Vitesse"), QStringLiteral("V_Max"), QStringLiteral("6"), v);
        if (!(v > 0) || !(v <= 2147483647.0)) throw echec(380, QStringLiteral("Invalid property value"));
        cible = v;
    }

    // Runs the reading of one key; a value that cannot be used is recorded
    // and leaves what the reading would have set as it was.
    template <typename F>
    void cle(F&& lecture) {
        try {
            lecture();
        } catch (const ErreurCle& e) {
            refus_.push_back({fichier_, e.section(), e.cle(), e.valeur(), e.number(), e.text()});
        }
    }

    void setFichier(const QString& fichier) { fichier_ = fichier; }
    const std::vector<Valeur_Refusee>& refus() const { return refus_; }

private:
    static inline const QString kVideLecteur = QStringLiteral(" ");
    const ini::IniFile& f_;
    QString section_, cle_, valeur_;
    bool present_ = false;
    QString fichier_;
    std::vector<Valeur_Refusee> refus_;
};

const QString kVide = QStringLiteral(" ");

// The machine's width, height and length, each at least its smallest value,
// then its board's name (the first six characters, "KORVEN" when none).
void lisDimensions(Lecteur& r, Config_Machine& c, double minLargeur, double minHauteur, double minLongueur) {
    const QString machine = QStringLiteral("Machine");
    const double largeur = r.decimal(machine, QStringLiteral("Largeur"), kVide);
    c.Machine_Largeur = largeur < minLargeur ? minLargeur : largeur;
    const double hauteur = r.decimal(machine, QStringLiteral("Hauteur"), kVide);
    c.Machine_Hauteur = hauteur < minHauteur ? minHauteur : hauteur;
    const double longueur = r.decimal(machine, QStringLiteral("Longueur"), kVide);
    c.Machine_Longueur = longueur < minLongueur ? minLongueur : longueur;
    const QString carte = r.texte(machine, QStringLiteral("Carte"), kVide).left(6);
    c.Carte = carte.isEmpty() ? QStringLiteral("KORVEN") : carte;
    // A grbl controller's serial port and speed: a file without them keeps the present ones.
    const QString port = r.texte(machine, QStringLiteral("Grbl_Port"), c.Grbl_Port).trimmed();
    c.Grbl_Port = port;
    const double baud = r.premier(machine, QStringLiteral("Grbl_Vitesse"), QString::number(c.Grbl_Vitesse));
    if (baud >= 1 && baud <= 4000000) c.Grbl_Vitesse = std::int32_t(baud);
}

// The CNC controller's axis letters and spindle scale: an unknown text
// keeps XYZA, a value that is not above 0 keeps 1000.
void lisGcode(Lecteur& r, Config_Machine& c) {
    const QString gcode = QStringLiteral("Gcode");
    const QString axes = r.texte(gcode, QStringLiteral("Axes"), QStringLiteral("XYZA")).trimmed().toUpper();
    c.Gcode_Axes = axes == QLatin1String("XYUV") ? axes : QStringLiteral("XYZA");
    const double sMax = r.decimal(gcode, QStringLiteral("S_Max"), QStringLiteral("1000"));
    c.Gcode_SMax = sMax > 0 && std::isfinite(sMax) ? sMax : 1000;
}

QString tableMessage(const QString& chemin, const QString& detail) {
    return Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Table_Non_Chargee"),
                        QStringLiteral("Table machine non chargée :\n%1\n%2"), {chemin, detail});
}

// The message of the values a settings load refused.
QString refusMessage(const QString& fichier, const std::vector<Valeur_Refusee>& refus) {
    QString t = Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Valeurs_Refusees"),
                             QStringLiteral("Valeurs refusées dans le fichier de configuration (la valeur précédente reste en "
                                            "vigueur) :\n%1"),
                             {fichier});
    for (const Valeur_Refusee& v : refus)
        t += QStringLiteral("\n[") + v.section + QStringLiteral("] ") + v.cle + QStringLiteral(" = \"") + v.valeur +
             QStringLiteral("\" : erreur ") + QString::number(v.numero) + QStringLiteral(", ") + v.texte;
    return t;
}

} // namespace

namespace cfg {

ErreurCle::ErreurCle(int numero, const QString& texte, QString section, QString cle, QString valeur)
    : VxError(numero, texte), section_(std::move(section)), cle_(std::move(cle)), valeur_(std::move(valeur)) {}

bool nomSansPoint(const QString& chemin) {
    return !QFileInfo(folder::fromStored(chemin)).fileName().contains(u'.');
}

} // namespace cfg

std::vector<Valeur_Refusee> Charge_Configuration(Chargement moment, std::optional<QString>* projetStocke) {
    Config_Machine& c = config();
    Globals& G = g();
    const QString fichier = folder::settingsFile();
    const ini::IniFile f(fichier);
    // A settings file that is no text reads as empty: said, and kept as it is.
    if (f.existed() && !f.isText())
        dialogs().message(textfile::readFailureText(fichier, textfile::failureWords(textfile::Failure::NotText)),
                          QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
    Lecteur r(f);
    r.setFichier(fichier);

    // Language: the index's text, and its menu entry ticked. An index other
    // than 0, 1 and 2 names no language file, so every text read from one
    // takes its default; no menu entry is ticked.
    r.cle([&] {
        const double langue = r.premier(QStringLiteral("Langue"), QStringLiteral("Langue"), QStringLiteral("0"));
        G.Langue = num::general(langue);
        if (langue == 0 || langue == 1 || langue == 2)
            form(QStringLiteral("Main")).control(QStringLiteral("IM_Language"), int(langue)).setChecked(true);
    });

    const QString avance = QStringLiteral("Avance"), sens = QStringLiteral("Sens"), pas = QStringLiteral("Pas");
    const QString vitesse = QStringLiteral("Vitesse"), machine = QStringLiteral("Machine");
    // Step lengths, written with a comma or a point.
    r.cle([&] { r.longueurPas(QStringLiteral("X1_mm"), c.X1.mm, true); });
    r.cle([&] { r.longueurPas(QStringLiteral("X2_mm"), c.X2.mm, true); });
    r.cle([&] { r.longueurPas(QStringLiteral("Y1_mm"), c.Y1.mm, true); });
    r.cle([&] { r.longueurPas(QStringLiteral("Y2_mm"), c.Y2.mm, true); });
    r.cle([&] { r.vitesseMax(c.V_Max); });
    r.cle([&] { r.pasParTour(pas, QStringLiteral("X1_NbPas"), c.X1.NbPas); });
    r.cle([&] { r.pasParTour(pas, QStringLiteral("X2_NbPas"), c.X2.NbPas); });
    r.cle([&] { r.pasParTour(pas, QStringLiteral("Y1_NbPas"), c.Y1.NbPas); });
    r.cle([&] { r.pasParTour(pas, QStringLiteral("Y2_NbPas"), c.Y2.NbPas); });
    r.cle([&] { r.systeme(avance, QStringLiteral("X1_Avance"), QStringLiteral("0"), c.X1.Avance); });
    r.cle([&] { r.systeme(avance, QStringLiteral("X2_Avance"), kVide, c.X2.Avance); });
    r.cle([&] { r.systeme(avance, QStringLiteral("Y1_Avance"), kVide, c.Y1.Avance); });
    r.cle([&] { r.systeme(avance, QStringLiteral("Y2_Avance"), kVide, c.Y2.Avance); });
    c.X1.Sens = r.premier(sens, QStringLiteral("X1_Sens"), kVide);
    c.X2.Sens = r.premier(sens, QStringLiteral("X2_Sens"), kVide);
    c.Y1.Sens = r.premier(sens, QStringLiteral("Y1_Sens"), kVide);
    c.Y2.Sens = r.premier(sens, QStringLiteral("Y2_Sens"), kVide);
    c.X1.Inv = r.premier(sens, QStringLiteral("X1_Inv"), kVide);
    c.X2.Inv = r.premier(sens, QStringLiteral("X2_Inv"), kVide);
    c.Y1.Inv = r.premier(sens, QStringLiteral("Y1_Inv"), kVide);
    c.Y2.Inv = r.premier(sens, QStringLiteral("Y2_Inv"), kVide);
    const double tpsMini = r.premier(vitesse, QStringLiteral("X1_TpsMini"), QStringLiteral("1000"));
    c.X1_TpsMini = tpsMini == 0 ? 1000 : tpsMini;

    // At start-up the feed bar of the main window starts at half its range.
    if (moment == Chargement::Demarrage) {
        Control& hs = form(QStringLiteral("Main"))[QStringLiteral("HScroll1")];
        hs.setValue(static_cast<int>(num::roundHalfEven(hs.maximum() / 2)));
    }

    c.X_Perdus = r.decimal(QStringLiteral("Pas Perdus"), QStringLiteral("X_Perdus"), QStringLiteral("0"));
    r.cle([&] {
        const auto lpt = num::boolean(r.texte(QStringLiteral("Port"), QStringLiteral("LPT"), QStringLiteral("True")));
        if (!lpt) throw r.echec(err::TypeMismatch, QStringLiteral("Type mismatch"));
        G.Port_LPT = *lpt ? 888 : 632;
    });
    const double timerChauffe = r.premier(QStringLiteral("Chauffe"), QStringLiteral("Timer_Chauffe"), kVide);
    if (timerChauffe > 0) c.Timer_Chauffe = timerChauffe;
    const QString externe = r.texte(QStringLiteral("Chauffe"), QStringLiteral("Timer_Externe"), kVide);
    c.Timer_Externe = externe.isEmpty() ? 1 : num::leading(externe);
    lisDimensions(r, c, 300, 100, 500);
    lisGcode(r, c);
    r.cle([&] { c.Position_Moteur = r.entier(r.premier(machine, QStringLiteral("Position Moteur"), kVide)); });
    r.cle([&] { c.Panneau_Moteur = r.entier(r.premier(machine, QStringLiteral("Panneau Moteur"), kVide)); });
    r.cle([&] { c.Pin_Moteur = r.pin(QStringLiteral("Pin_Moteur"), 17); });
    r.cle([&] { c.Pin_Timer = r.pin(QStringLiteral("Pin_Timer"), 10); });
    r.cle([&] { c.Pin_Chauffe = r.pin(QStringLiteral("Pin_Chauffe"), 16); });

    // From here on a step that fails is skipped.
    try {
        drive::Init_Table_Pins();
    } catch (const std::exception&) {
    }

    QString table = QStringLiteral("0");
    try {
        table = f.read(QStringLiteral("Projet"), QStringLiteral("Machine"), QStringLiteral("0"), ini::kWhole);
        c.Table_Courante = table;
    } catch (const std::exception&) {
    }

    FormModel& frm = form(QStringLiteral("FrmConfig"));
    try {
        bool montree = false;
        if (table.contains(QLatin1String(".TAB"), Qt::CaseInsensitive)) montree = Charge_Table(0);
        if (!montree) {
            // No table, or a table that could not be loaded: the settings
            // file's own configuration is the current one.
            c.Table_Courante = QStringLiteral("Default");
            Affiche_Configuration(frm);
        }
    } catch (const std::exception&) {
    }

    try {
        frm.setCaption(QStringLiteral("Configuration - ") + c.Table_Courante);
    } catch (const std::exception&) {
    }

    try {
        Bloc_Defauts& b = blocDefauts();
        const QString bloc = QStringLiteral("Bloc");
        const double bl = r.decimal(bloc, QStringLiteral("Largeur"), kVide);
        b.Bloc_Largeur = bl == 0 ? 250 : bl;
        const double bh = r.decimal(bloc, QStringLiteral("Hauteur"), QStringLiteral("0"));
        b.Bloc_Hauteur = bh == 0 ? 200 : bh;
        const double bL = r.decimal(bloc, QStringLiteral("Longueur"), QStringLiteral("0"));
        b.Bloc_Longueur = bL == 0 ? 200 : bL;
        b.Marge_Gauche = r.decimal(bloc, QStringLiteral("Marge Gauche"), QStringLiteral("20"));
        const double mh = r.decimal(bloc, QStringLiteral("Marge Haute"), QStringLiteral("20"));
        b.Marge_Haute = mh < 0 ? 0 : mh;
        b.Marge_Basse = r.decimal(bloc, QStringLiteral("Marge Basse"), QStringLiteral("20"));
        b.Marge_a_Vide = r.decimal(bloc, QStringLiteral("Marge a vide"), QStringLiteral("10"));
        b.Marge_Inferieure = r.decimal(bloc, QStringLiteral("Marge inferieure"), QStringLiteral("10"));
    } catch (const std::exception&) {
    }

    try {
        const QString projet = f.read(QStringLiteral("Projet"), QStringLiteral("CVB"), QStringLiteral("0"), ini::kWhole);
        if (projetStocke) *projetStocke = projet;
    } catch (const std::exception&) {
    }

    if (!r.refus().empty())
        dialogs().message(refusMessage(fichier, r.refus()), QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
    return r.refus();
}

bool Charge_Table(int mode) {
    Config_Machine& c = config();

    QString chemin;
    if (mode == 0) {
        chemin = ini::read(folder::settingsFile(), QStringLiteral("Projet"), QStringLiteral("Machine"), QStringLiteral("0"),
                           ini::kWhole);
        if (chemin.isEmpty() || chemin.startsWith(u'0')) return false;
    } else {
        const QString choisi = Dialogue_Fichier(QStringLiteral("*.TAB"),
                                                  Texte_Langue(QStringLiteral("Dialogues"), QStringLiteral("Fichiers_Tables"),
                                                               QStringLiteral("Fichiers Tables")),
                                                  0);
        const QString nom = choisi.trimmed();
        if (nom.isEmpty()) return false;
        chemin = cfg::nomSansPoint(nom) ? nom + QStringLiteral(".TAB") : choisi;
    }

    // A table that fails to load leaves the configuration as it was, whole.
    const Config_Machine avant = c;
    const drive::PinTables tablesAvant = drive::pins();
    auto echec = [&](const QString& detail) {
        c = avant;
        drive::pins() = tablesAvant;
        if (mode == 0) c.Table_Courante = QStringLiteral("Default");
        dialogs().message(tableMessage(chemin, detail), QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        return false;
    };

    c.Table_Courante = chemin;
    const QString fichier = folder::resolve(chemin);
    {
        QFile test(fichier);
        if (!test.open(QIODevice::ReadOnly)) return echec(QStringLiteral("Fichier introuvable"));
    }

    try {
        const ini::IniFile f(fichier);
        if (!f.isText()) return echec(textfile::failureWords(textfile::Failure::NotText));
        Lecteur r(f);
        const QString avance = QStringLiteral("Avance"), sens = QStringLiteral("Sens"), pas = QStringLiteral("Pas");
        const QString vitesse = QStringLiteral("Vitesse"), machine = QStringLiteral("Machine");
        r.systeme(avance, QStringLiteral("X1_Avance"), QStringLiteral("0"), c.X1.Avance);
        r.systeme(avance, QStringLiteral("X2_Avance"), kVide, c.X2.Avance);
        r.systeme(avance, QStringLiteral("Y1_Avance"), kVide, c.Y1.Avance);
        r.systeme(avance, QStringLiteral("Y2_Avance"), kVide, c.Y2.Avance);
        c.X1.Sens = r.premier(sens, QStringLiteral("X1_Sens"), kVide);
        c.X2.Sens = r.premier(sens, QStringLiteral("X2_Sens"), kVide);
        c.Y1.Sens = r.premier(sens, QStringLiteral("Y1_Sens"), kVide);
        c.Y2.Sens = r.premier(sens, QStringLiteral("Y2_Sens"), kVide);
        // The inversions become check-box states (0, 1 or 2 greyed) when shown.
        const QString inv[] = {QStringLiteral("X1_Inv"), QStringLiteral("X2_Inv"), QStringLiteral("Y1_Inv"), QStringLiteral("Y2_Inv")};
        for (int n = 1; n <= 4; ++n) {
            const double v = r.premier(sens, inv[n - 1], kVide);
            if (!cfg::etatCaseValide(v)) throw r.echec(380, QStringLiteral("Invalid property value"));
            c.axe(n)->Inv = v;
        }
        // Values the drive cannot work with fail the table as a value that
        // does not convert does.
        r.longueurPas(QStringLiteral("X1_mm"), c.X1.mm, false);
        r.longueurPas(QStringLiteral("X2_mm"), c.X2.mm, false);
        r.longueurPas(QStringLiteral("Y1_mm"), c.Y1.mm, false);
        r.longueurPas(QStringLiteral("Y2_mm"), c.Y2.mm, false);
        r.pasParTour(pas, QStringLiteral("X1_NbPas"), c.X1.NbPas);
        r.pasParTour(pas, QStringLiteral("X2_NbPas"), c.X2.NbPas);
        r.pasParTour(pas, QStringLiteral("Y1_NbPas"), c.Y1.NbPas);
        r.pasParTour(pas, QStringLiteral("Y2_NbPas"), c.Y2.NbPas);
        c.X_Perdus = r.decimal(QStringLiteral("Pas Perdus"), QStringLiteral("X_Perdus"), QStringLiteral("0"));
        const double tpsMini = r.premier(vitesse, QStringLiteral("X1_TpsMini"), QStringLiteral("1000"));
        c.X1_TpsMini = tpsMini == 0 ? 1000 : tpsMini;
        r.vitesseMax(c.V_Max);
        lisDimensions(r, c, 300, 300, 300);
        lisGcode(r, c);
        c.Position_Moteur = r.entier(r.premier(machine, QStringLiteral("Position Moteur"), kVide));
        if (c.Position_Moteur < -1 || c.Position_Moteur > 1) throw r.echec(380, QStringLiteral("Invalid property value"));
        c.Panneau_Moteur = r.entier(r.premier(machine, QStringLiteral("Panneau Moteur"), kVide));
        // Limit switches: "True", "Vrai", "-1", "1" are on whatever the
        // language the table was written in; an empty value is off.
        const QString butees = r.texte(machine, QStringLiteral("Butees"), QStringLiteral("True"));
        const auto b = num::boolean(butees);
        c.Butees = b ? *b : butees.contains(QLatin1String("True"));
        c.Pin_Moteur = r.pin(QStringLiteral("Pin_Moteur"), 17);
        c.Pin_Timer = r.pin(QStringLiteral("Pin_Timer"), 10);
        c.Pin_Chauffe = r.pin(QStringLiteral("Pin_Chauffe"), 16);
    } catch (const ErreurCle& e) {
        return echec(u'[' + e.section() + QStringLiteral("] ") + e.cle() + QStringLiteral(" = \"") + e.valeur()
                     + QStringLiteral("\" : ") + e.text());
    } catch (const VxError& e) {
        return echec(e.text());
    }

    FormModel& frm = form(QStringLiteral("FrmConfig"));
    try {
        drive::Init_Table_Pins();
        Affiche_Configuration(frm);
    } catch (const VxError& e) {
        return echec(e.text());
    }

    cfg::ecrireParametre(QStringLiteral("Projet"), QStringLiteral("Machine"), c.Table_Courante);
    frm.setCaption(QStringLiteral("Configuration - ") + c.Table_Courante);
    return true;
}

} // namespace vx
