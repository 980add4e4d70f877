#include "startup.h"
#include "app/wingfields.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "app/helperloader.h"
#include "core/messages.h"
#include "app/project.h"
#include "app/recent.h"
#include "drive/drivestate.h"
#include "drive/reglage.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <cstdlib>

namespace vx {

namespace {

// One start-up step: a failing step is left and the next one runs.
template <typename F>
void etape(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

void finir(const StartupHooks& hooks, int code) {
    if (hooks.finProcessus) {
        hooks.finProcessus(code);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

// The existence test of the stored project: the file is opened and closed.
bool ouvrable(const QString& chemin) {
    const QString fichier = folder::fromStored(chemin);
    if (!QFileInfo(fichier).isFile()) return false;
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly);
}

// Reopens the project stored as the last one (`stocke`: its path as the
// settings file keeps it, none when the configuration load ended before it
// read the stored path). The path is made whole as the project is read.
void projetPrecedent(const StartupHooks& hooks, FormModel& main, std::optional<QString>& stocke) {
    Globals& G = g();
    // "0" (or any path beginning with it) means no project; so does an empty
    // (or blank) stored path: it names no file, and nothing is said.
    if (!stocke || stocke->startsWith(u'0') || stocke->trimmed().isEmpty()) return;
    QString& projet = *stocke;
    G.Projet_Courant = projet;
    if (!ouvrable(cheminProjetComplet(projet))) {
        etape([&] { Affiche_Message(folder::program(), 26, G.Langue, projet); });
        return;
    }
    bool charge = false;
    etape([&] { charge = Charge_Projet(projet, main); });
    if (!charge) return;
    // Dialogs start in the project's folder.
    etape([&] { folder::setCurrent(QFileInfo(folder::fromStored(cheminProjetComplet(projet))).absolutePath()); });
    etape([&] { vx::Charge_Profil(1, rootChart(), 1); });
    etape([&] { vx::Charge_Profil(2, tipChart(), 1); });
    etape([&] { main.setCaption(QStringLiteral("VORLIX - ") + G.Projet_Courant); });
    etape([&] { if (hooks.Maj_Affichage_Profils) hooks.Maj_Affichage_Profils(); });
    etape([&] {
        for (const char* entree : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
            main[QString::fromLatin1(entree)].setEnabled(true);
    });
    etape([&] { if (hooks.Maj_Mode_Aile_Couple) hooks.Maj_Mode_Aile_Couple(); });
}

// Saves killed half-way leave hidden temporary files beside the files they
// were replacing: those of the program folder, of the current machine table
// and of the stored project go at each start. One changed within the last
// minute may be another copy of the program saving: it stays.
void temporairesAbandonnes(const std::optional<QString>& projetStocke) {
    constexpr int kAge = 60;
    textfile::removeStaleTemporaries(folder::program(), QString(), kAge);
    auto fichier = [&](const QString& chemin) {
        const QFileInfo fi(chemin);
        if (!fi.fileName().isEmpty()) textfile::removeStaleTemporaries(fi.absolutePath(), fi.fileName(), kAge);
    };
    const QString table = config().Table_Courante;
    if (table.contains(QLatin1String(".TAB"), Qt::CaseInsensitive)) fichier(folder::resolve(table));
    if (projetStocke && !projetStocke->startsWith(u'0') && !projetStocke->trimmed().isEmpty())
        fichier(folder::fromStored(cheminProjetComplet(*projetStocke)));
}

} // namespace

QString Get_Locale_Info(std::uint32_t item) {
    if (item == kLocaleDecimal) return QLocale::system().decimalPoint();
    return QString();
}

QString texteSeparateurDecimal() {
    return QStringLiteral("Probleme avec Paramètres Régionaux.\n"
                          "Le Séparateur décimal doit être une 'Virgule'\n"
                          "les valeurs de VORLIX.INI doivent être séparées par des virgules");
}

std::optional<QString> Init_Programme(const StartupHooks& hooks) {
    // Every number of the program and of its files uses the decimal comma.
    if (Get_Locale_Info(kLocaleDecimal) != QLatin1String(",")) {
        const QString texte = texteSeparateurDecimal();
        std::fputs((texte + u'\n').toUtf8().constData(), stderr);
        std::fflush(stderr);
        dialogs().message(texte, QStringLiteral("VORLIX"), Buttons::Ok, Icon::None);
        finir(hooks, kCodeDemarrageRefuse);
        return std::nullopt;
    }

    Globals& G = g();
    if (!G.Lib_Bits) {
        G.Lib_Bits = createHelperObject();
        if (!G.Lib_Bits) {
            dialogs().message(helperMissingText(), helperMissingTitle(), Buttons::Ok, Icon::None);
            finir(hooks, kCodeDemarrageRefuse);
            return std::nullopt;
        }
    }

    FormModel& main = form(QStringLiteral("Main"));
    etape([&] {
        G.Port_LPT = 888;
        G.Mode_USB = 0;
        G.Bloc_Ouvert = false;
        G.Mode_Decoupe = 0;
    });
    etape([&] {
        for (QString& s : drive::state().Dernier_Sens) s.clear();
    });
    etape([&] {
        config().Timer_Chauffe = 250;
        G.Index_Materiau = 0;
    });
    // Both charts hidden until a profile is loaded, at 120, 240 twips in their frames.
    etape([&] {
        for (const char* nom : {"MSChart1", "MSChart3"}) {
            chart(QString::fromLatin1(nom)).setVisible(false);
            Control& c = main[QString::fromLatin1(nom)];
            c.setExtra(QStringLiteral("Left"), 120);
            c.setExtra(QStringLiteral("Top"), 240);
        }
    });
    etape([&] { config().V_Max = 6; });
    etape([&] { Fichiers_Recents(1); });
    // Set before the configuration load, so always half of 250.
    etape([&] { drive::reglage().Valeur_Chauffe = config().Timer_Chauffe / 2; });
    std::optional<QString> projetStocke;
    etape([&] { Charge_Configuration(Chargement::Demarrage, &projetStocke); });
    G.Cote_Aile = 0;
    etape([&] { projetPrecedent(hooks, main, projetStocke); });
    etape([&] { temporairesAbandonnes(projetStocke); });

    safety::makeSafe();
    G.Graphique_Courant = QStringLiteral("MSChart1");
    G.CDS_Actif = false;
    return projetStocke;
}

} // namespace vx
