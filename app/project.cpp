#include "project.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/config_files.h"
#include "core/messages.h"
#include "core/windowhelpers.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <exception>
#include <optional>

namespace vx {

namespace {

// Values are read whole: a path cut at any length would name another file.
constexpr int kTaille = ini::kWhole;

const QString kAile = QStringLiteral("Aile");
const QString kLongerons = QStringLiteral("Longerons");
const QString kAilerons = QStringLiteral("Ailerons");
const QString kSaignee = QStringLiteral("Saignee");

// A number the program writes itself with the decimal comma: the system
// number, and for any other text its leading number (older files and odd
// texts read as before).
double nombreEcrit(const QString& t) {
    if (auto v = num::system(t)) return *v;
    return num::leading(t);
}

// A whole number for a check-box state or a list index; nullopt when the
// number is out of reach.
std::optional<int> entier(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
    return static_cast<int>(num::roundHalfEvenInt(v));
}

// Check-box state 0, 1 or 2; any other value leaves the box as it was.
void poseCase(Control& c, double v) {
    const auto e = entier(v);
    if (e && *e >= 0 && *e <= 2) c.setValue(*e);
}

// A list index within the list (or -1, nothing chosen); any other value
// leaves the list as it was.
void poseIndex(Control& c, double v) {
    const auto e = entier(v);
    if (e && *e >= -1 && *e < c.items().size()) c.setListIndex(*e);
}

// Runs one loading step; a failing step is skipped without a message.
template <typename F>
void etape(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

QString etatCase(const Control& c) { return num::general(c.value()); }

} // namespace

QString cheminProjetComplet(const QString& path) {
    if (path.contains(QStringLiteral(":\\")) || QDir::isAbsolutePath(folder::fromStored(path))) return path;
    return folder::program().trimmed() + QDir::separator() + folder::fromStored(path);
}

std::vector<Cle_Projet> Contenu_Projet(FormModel& form) {
    auto texte = [&](const char* nom) { return form[QString::fromLatin1(nom)].text(); };
    // The spar and notch positions keep their decimals.
    auto position = [&](const char* nom) { return num::general(nombreEcrit(texte(nom))); };
    const Globals& G = g();
    std::vector<Cle_Projet> k;
    auto cle = [&](const QString& section, const char* nom, const QString& valeur) {
        k.push_back({section, QString::fromLatin1(nom), valeur});
    };

    cle(kAile, "Corde Emplanture", texte("Text2"));
    cle(kAile, "Epaisseur Emplanture", texte("Text1"));
    cle(kAile, "Peau Emplanture", texte("Text22"));
    cle(kAile, "Peau Saumon", texte("Text28"));
    cle(kAile, "Corde Saumon", texte("Text3"));
    cle(kAile, "Epaisseur Saumon", texte("Text4"));
    cle(kAile, "Emplanture", G.Fichier_Emplanture);
    cle(kAile, "Saumon", G.Fichier_Saumon);
    cle(kAile, "Vrillage", texte("Text15"));
    cle(kAile, "Diedre", texte("Text27"));
    cle(kAile, "Envergure", texte("Text17"));
    cle(kAile, "Align_User", texte("zFleche"));
    cle(kAile, "", QString());

    cle(kLongerons, "Intrados", etatCase(form[QStringLiteral("Check1")]));
    cle(kLongerons, "Extrados", etatCase(form[QStringLiteral("Check2")]));
    cle(kLongerons, "BA", etatCase(form[QStringLiteral("Check4")]));
    cle(kLongerons, "Type_BA", num::general(form[QStringLiteral("Combo3")].listIndex()));
    cle(kLongerons, "Hauteur_BA", texte("Text23"));
    cle(kLongerons, "Profondeur_BA", texte("Text24"));
    cle(kLongerons, "Type_Saignee", num::general(form[QStringLiteral("Combo4")].listIndex()));
    cle(kLongerons, "Distance BA", position("Text8"));
    cle(kLongerons, "Largeur", texte("Text9"));
    cle(kLongerons, "hauteur", texte("Text10"));
    cle(kLongerons, "diametre", texte("Text11"));
    cle(kLongerons, "angle", texte("Text16"));
    cle(kLongerons, "Opposition",
        form[QStringLiteral("Option3")].value() != 0 ? QStringLiteral("Vrai") : QStringLiteral("Faux"));
    cle(kLongerons, "", QString());

    cle(kAilerons, "Largeur", texte("Text20"));

    cle(kSaignee, "Saignee", form[QStringLiteral("Option1")].value() != 0 ? QStringLiteral("-1") : QStringLiteral("0"));
    cle(kSaignee, "Distance BA", position("Text14"));
    cle(kSaignee, "", QString());
    return k;
}

namespace {
// The project as it was last loaded, saved or started anew.
std::vector<Cle_Projet>& projetEnregistre() {
    static std::vector<Cle_Projet> k;
    return k;
}
} // namespace

void Marque_Projet_Enregistre(FormModel& form) { projetEnregistre() = Contenu_Projet(form); }

bool Projet_Modifie(FormModel& form) { return Contenu_Projet(form) != projetEnregistre(); }

bool Save_Projet(const QString& path, FormModel& form) {
    const QString fichier = folder::fromStored(path);
    ini::IniFile f(fichier);
    // A file that exists but cannot be read would lose its other keys.
    if (!f.existed() && QFileInfo::exists(fichier)) {
        cfg::signaleEchecEcriture(path);
        return false;
    }
    const std::vector<Cle_Projet> contenu = Contenu_Projet(form);
    for (const Cle_Projet& k : contenu) f.write(k.section, k.cle, k.valeur);

    QString raison;
    if (!f.saveAs(fichier, &raison)) {
        cfg::signaleEchecEcriture(path, raison);
        return false;
    }
    projetEnregistre() = contenu;
    // The project is saved whatever follows: a settings file that cannot
    // record it as the last project says so, and says only that.
    QString raisonIni;
    if (!Save_Projet_Courant(&raisonIni)) {
        const QString texte = Texte_Message(QStringLiteral("Projet_Enregistre"), path, QStringLiteral("Projet enregistré :**")) +
                              u'\n' +
                              Texte_Message(QStringLiteral("Dernier_Projet_Non_Note"), folder::settingsFile(),
                                            QStringLiteral("Seul l'enregistrement du dernier projet pour le prochain "
                                                           "démarrage a échoué :**")) +
                              (raisonIni.isEmpty() ? QString() : u'\n' + raisonIni);
        dialogs().message(texte, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
    }
    return true;
}

bool Save_Projet(const QString& path) { return Save_Projet(path, form(QStringLiteral("Main"))); }

bool Charge_Projet(QString& path, FormModel& form) {
    path = cheminProjetComplet(path);
    const QString fichier = folder::fromStored(path);
    {
        QFile test(fichier);
        if (!QFileInfo(fichier).isFile() || !test.open(QIODevice::ReadOnly)) {
            Affiche_Message(26, path);
            return false;
        }
    }
    const ini::IniFile f(fichier);
    if (!f.isText()) {
        dialogs().message(textfile::readFailureText(path, textfile::failureWords(textfile::Failure::NotText)),
                          QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    // A file with none of the project's sections (a profile, an empty file,
    // anything else) is no project: it is refused and the fields stay.
    if (!f.hasSection(kAile) && !f.hasSection(kLongerons) && !f.hasSection(kAilerons) && !f.hasSection(kSaignee)) {
        dialogs().message(Texte_Message(QStringLiteral("Pas_Un_Projet"), path,
                                        QStringLiteral("Ce fichier n'est pas un projet (aucune section de projet) :**")),
                          QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    auto lit = [&](const QString& section, const char* cle, const char* defaut) {
        return f.read(section, QString::fromLatin1(cle), QString::fromLatin1(defaut), kTaille);
    };
    auto c = [&](const char* nom) -> Control& { return form[QString::fromLatin1(nom)]; };
    Globals& G = g();

    // The cut features are off before any field changes.
    c("Togglebutton3").setValue(0);

    c("Text2").setText(lit(kAile, "Corde Emplanture", "0"));
    c("Text1").setText(lit(kAile, "Epaisseur Emplanture", "0"));
    c("Text3").setText(lit(kAile, "Corde Saumon", "0"));
    c("Text4").setText(lit(kAile, "Epaisseur Saumon", "0"));

    // From here on a value that does not fit its field leaves the field as it was.
    auto peau = [&](const char* cle, const char* champ) {
        const auto v = num::system(lit(kAile, cle, "0"));
        if (!v) return;
        c(champ).setText(*v == 0 ? QStringLiteral("0") : num::general(*v));
    };
    etape([&] { peau("Peau Emplanture", "Text22"); });
    etape([&] { peau("Peau Saumon", "Text28"); });
    etape([&] {
        G.Fichier_Emplanture = lit(kAile, "Emplanture", "0");
        form.control(QStringLiteral("Text5"), 0).setText(Nom_Fichier(G.Fichier_Emplanture));
    });
    etape([&] {
        G.Fichier_Saumon = lit(kAile, "Saumon", " ");
        form.control(QStringLiteral("Text5"), 1).setText(Nom_Fichier(G.Fichier_Saumon));
    });
    etape([&] {
        const double fleche = nombreEcrit(lit(kAile, "Align_User", " "));
        if (fleche == -1) {
            poseIndex(c("Combo1"), 2);
            c("zFleche").setText(QStringLiteral("0"));
        } else {
            c("zFleche").setText(num::general(fleche));
        }
        if (const auto v = num::system(c("zFleche").text())) G.Fleche_Aile = *v;
    });
    etape([&] {
        const auto v = num::system(lit(kAile, "Diedre", "0"));
        if (!v) return;
        c("Text27").setText(num::general(*v));
        G.Diedre_Aile = *v;
    });
    etape([&] { c("Text17").setText(lit(kAile, "Envergure", "0")); });

    etape([&] { poseCase(c("Check1"), num::leading(lit(kLongerons, "Intrados", "0"))); });
    etape([&] { poseCase(c("Check2"), num::leading(lit(kLongerons, "Extrados", "0"))); });
    etape([&] { poseCase(c("Check4"), num::leading(lit(kLongerons, "BA", "0"))); });
    etape([&] { c("Text23").setText(num::general(nombreEcrit(lit(kLongerons, "Hauteur_BA", "0")))); });
    etape([&] { c("Text24").setText(num::general(nombreEcrit(lit(kLongerons, "Profondeur_BA", "0")))); });
    etape([&] { c("Text8").setText(num::general(nombreEcrit(lit(kLongerons, "Distance BA", "0")))); });
    etape([&] {
        G.Type_BA = num::leading(lit(kLongerons, "Type_BA", "0"));
        poseIndex(c("Combo3"), G.Type_BA);
    });
    etape([&] {
        const auto v = num::system(lit(kLongerons, "Type_Saignee", "0"));
        if (v) poseIndex(c("Combo4"), *v);
    });
    etape([&] { c("Text9").setText(lit(kLongerons, "Largeur", "0")); });
    etape([&] { c("Text10").setText(lit(kLongerons, "hauteur", "0")); });
    etape([&] { c("Text11").setText(lit(kLongerons, "diametre", "0")); });
    etape([&] { c("Text16").setText(lit(kLongerons, "angle", "0")); });
    etape([&] {
        c("Option4").setValue(1);
        c("Option3").setValue(0);
        if (lit(kLongerons, "Opposition", "False") == QLatin1String("Vrai")) {
            c("Option3").setValue(1);
            c("Option4").setValue(0);
        }
    });
    etape([&] { c("Option1").setValue(num::leading(lit(kSaignee, "Saignee", " ")) == -1 ? 1 : 0); });
    etape([&] {
        const auto v = num::system(lit(kSaignee, "Distance BA", "0"));
        if (v) c("Text14").setText(num::general(*v));
    });
    etape([&] {
        const QString largeur = lit(kAilerons, "Largeur", "0");
        if (num::leading(largeur) >= 0) c("Text20").setText(largeur);
    });
    etape([&] { c("Text15").setText(lit(kAile, "Vrillage", " ")); });
    return true;
}

bool Charge_Projet(QString& path) { return Charge_Projet(path, form(QStringLiteral("Main"))); }

} // namespace vx
