// The file and profile commands of the main window: new project, open,
// reopen a recent project, save, save as, CUT export and import, HPGL
// import, loading a root or a tip profile, resampling and harmonising.
#include "main_controller.h"
#include "app/wingfields.h"

#include "app/cutfile.h"
#include "app/dxfimport.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/messages.h"
#include "app/pltfile.h"
#include "app/project.h"
#include "core/windowhelpers.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "geometry/resample.h"
#include "main_services.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"

#include <QColor>
#include <QFileInfo>

namespace vx::mainwin {

namespace {

const QString kCaptionStart = QStringLiteral("VORLIX - ");
const QString kNewProject = QStringLiteral("New.prj");
const QString kProjectPattern = QStringLiteral("*.cvb");
// The title of a file dialog in the current language.
QString titreFichiers(const char* cle, const char* francais) {
    return Texte_Langue(QStringLiteral("Dialogues"), QString::fromLatin1(cle), QString::fromUtf8(francais));
}
QString kProjectTitle() { return titreFichiers("Fichiers_Projets", "Fichiers Projets"); }
const QString kProfilePattern = QStringLiteral("*.dat");
QString kProfileTitle() { return titreFichiers("Fichiers_Profils", "Fichiers Profils"); }
constexpr int kMessageDxfCote = 83;
constexpr int kMessageDxfAutreCote = 84;

// The file dialog of the commands: the chosen path trimmed, or empty text.
QString askFile(const QString& pattern, const QString& title, int mode) {
    return Dialogue_Fichier(pattern, title, mode).trimmed();
}

// The name box of a side, with the black background of a side that shows a profile.
void showName(Control& box, const QString& name) {
    box.setText(name);
    box.setExtra(QStringLiteral("BackColor"), QColor(Qt::black));
}

ProfileChart& sideChart(bool root) { return root ? rootChart() : tipChart(); }

// After an import: a cut needs both charts; the imported file's name goes
// to both name boxes. Returns that name.
QString showImportedName(FormModel& f, const QString& path) {
    f[QStringLiteral("Command4")].setEnabled(services().chartVisible(true) && services().chartVisible(false));
    const QString name = Nom_Fichier(path);
    for (int i = 0; i < 2; ++i) showName(f.control(QStringLiteral("Text5"), i), name);
    return name;
}

} // namespace

void MainController::setProjectCaption() { f_.setCaption(kCaptionStart + g().Projet_Courant); }

void MainController::enableProfileEntries(bool on) {
    for (const char* n : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon"})
        f_[QString::fromLatin1(n)].setEnabled(on);
    if (on) f_[QStringLiteral("IM_BROWSE")].setEnabled(true);
}

// ---- New project -----------------------------------------------------------

void MainController::IM_NEW_PROJECT_Click() {
    handler([this] {
        if (!confirmeAbandonProjet()) return;
        Globals& G = g();
        G.Projet_Courant = kNewProject;
        setProjectCaption();
        rootChart().setVisible(false);
        tipChart().setVisible(false);
        f_[QStringLiteral("Check1")].setValue(0);
        f_[QStringLiteral("Check2")].setValue(0);
        f_[QStringLiteral("Option1")].setValue(0);
        for (const char* n : {"Text6", "Text7", "Text18", "Text19", "Text31", "Text32"})
            f_[QString::fromLatin1(n)].setVisible(false);
        f_[QStringLiteral("Command4")].setEnabled(false);
        // The numeric entry fields among them bring the texts inside their bounds.
        const std::pair<const char*, const char*> fields[] = {
            {"Text1", "20"}, {"Text2", "100"}, {"Text8", "0"},    {"Text9", "0"},   {"Text10", "0"},
            {"Text11", "0"}, {"Text5(0)", ""}, {"Text5(1)", ""}, {"Text3", "100"}, {"Text4", "20"},
        };
        for (const auto& [name, text] : fields) f_[QString::fromLatin1(name)].setText(QString::fromLatin1(text));
        for (int i = 0; i < 2; ++i) f_.control(QStringLiteral("Text5"), i).setExtra(QStringLiteral("BackColor"), QColor());
        enableProfileEntries(false);
        // The new project as it starts: nothing to save yet.
        marqueProjetEnregistre();
        // The file browser, to pick the new profiles, when the program has one.
        if (services().openBrowser) services().openBrowser();
    });
}

// ---- Open and reopen -------------------------------------------------------

void MainController::openProject(const std::function<QString()>& choose) {
    // The project loaded is its file as it stands, even when a step after
    // the load fails (a profile that is missing, a field's own check).
    bool loaded = false;
    handler([this, &choose, &loaded] {
        if (!confirmeAbandonProjet()) return;
        Globals& G = g();
        Control& washout = f_[QStringLiteral("Text15")];
        washout.setEnabled(false);
        const int cuts = f_[QStringLiteral("Togglebutton3")].value();
        QString chosen = choose();
        // A file that cannot be read is reported by the reader, which leaves
        // every field as it was: the command then ends as when nothing was chosen.
        if (!chosen.isEmpty() && Charge_Projet(chosen, f_)) {
            loaded = true;
            G.Projet_Courant = chosen;
            // The project's folder is the current folder: the next dialog starts there.
            folder::setCurrent(QFileInfo(folder::fromStored(G.Projet_Courant)).absolutePath());
            vx::Charge_Profil(1, rootChart(), 1);
            vx::Charge_Profil(2, tipChart(), 1);
            setProjectCaption();
            Maj_Affichage_Profils();
            enableProfileEntries(true);
            services().Echelle_Graphiques();
            Maj_Mode_Aile_Couple();
            services().Fichiers_Recents(3);
        }
        if (!loaded && !G.Fichier_Saumon.isEmpty()) washout.setEnabled(true);
        f_[QStringLiteral("Togglebutton3")].setValue(cuts);
        Text15_Change();
    });
    if (loaded) marqueProjetEnregistre();
}

void MainController::MN_Open_Click() {
    openProject([] { return askFile(kProjectPattern, kProjectTitle(), 0); });
}

void MainController::IM_RECENT_Click(int index) {
    openProject([this, index] { return f_.control(QStringLiteral("IM_RECENT"), index).caption().trimmed(); });
}

// ---- Save --------------------------------------------------------------------

void MainController::MN_SAVE_Click() {
    handler([this] {
        Globals& G = g();
        // A project without a name (a new one, never saved) asks for one,
        // as "Sauvegarder sous" does.
        if (G.Projet_Courant.trimmed().isEmpty() ||
            G.Projet_Courant.compare(kNewProject, Qt::CaseInsensitive) == 0) {
            MN_Save_Under_Click();
            return;
        }
        // A bare name is a project of the program folder.
        G.Projet_Courant = cheminProjetComplet(G.Projet_Courant);
        Save_Projet(G.Projet_Courant, f_);
        suitModification();
    });
}

void MainController::MN_Save_Under_Click() {
    handler([this] {
        Globals& G = g();
        if (!services().chartVisible(true) && !services().chartVisible(false)) {
            Affiche_Message(8);
            return;
        }
        QString chosen = askFile(kProjectPattern, kProjectTitle(), 1);
        if (!chosen.isEmpty()) {
            // A name without an extension gets the project's (a dot in a folder name does not count).
            if (!Nom_Fichier(chosen).contains(u'.')) chosen += QStringLiteral(".cvb");
            G.Projet_Courant = chosen;
            Save_Projet(G.Projet_Courant, f_);
            suitModification();
        }
        setProjectCaption();
    });
}

// ---- Exchange files --------------------------------------------------------

void MainController::IM_EXPORT_CUT_Click() {
    handler([this] { Export_CUT(f_.control(QStringLiteral("Text5"), 0).text().trimmed().toUpper()); });
}

void MainController::IM_Import_Cut_Click() {
    handler([this] {
        QString chosen = askFile(QStringLiteral("*.cut"), titreFichiers("Fichiers_CUT", "Fichiers CUT"), 0);
        if (chosen.isEmpty()) return;
        // Nothing was loaded (replacement refused, a line too long): the
        // window keeps what it showed.
        if (!Import_CUT(chosen)) return;   // upper-cases the path it was given
        showImportedName(f_, chosen);
        Maj_Affichage_Profils();
        ToggleButton2_Click();
        ToggleButton2_Click();
    });
}

void MainController::IM_Import_PLT_Click() {
    handler([this] {
        Globals& G = g();
        const QString chosen = askFile(QStringLiteral("*.plt"), titreFichiers("Fichiers_PLT", "Fichiers PLT"), 0);
        if (chosen.isEmpty()) return;
        if (!Import_PLT(chosen)) return;
        // Both sides keep the plot's bare name, as the name boxes show it.
        const QString name = showImportedName(f_, chosen);
        G.Fichier_Emplanture = name;
        G.Fichier_Saumon = name;
        Maj_Affichage_Profils();
    });
}

void MainController::IM_DXF_Click() {
    handler([this] {
        Globals& G = g();
        const QString drawing = askFile(QStringLiteral("*.dxf"), titreFichiers("Fichiers_DXF", "Fichiers DXF"), 0);
        if (drawing.trimmed().isEmpty()) return;
        // A drawing that gives no profile file changes nothing.
        const std::optional<ImportDxf> imported = Dxf_Import(drawing);
        if (!imported) return;
        const QString path = imported->path;
        // The profile file's bare name resolves against the drawing's folder.
        folder::setCurrent(QFileInfo(path).absolutePath());
        // The side the profile goes to; the other side is replaced only when
        // it is empty or the user says so.
        const int side = dialogs().message(Texte_Message(folder::program(), kMessageDxfCote, G.Langue),
                                           QStringLiteral("VORLIX"), Buttons::YesNoCancel, Icon::Question);
        if (side != answer::Yes && side != answer::No) return;
        const bool root = side == answer::Yes;
        const bool otherEmpty = f_.control(QStringLiteral("Text5"), root ? 1 : 0).text().trimmed().isEmpty();
        const bool both =
            otherEmpty || dialogs().yesNo(Texte_Message(folder::program(), kMessageDxfAutreCote, G.Langue));
        Control& cutsBox = f_[QStringLiteral("Togglebutton3")];
        const int cuts = cutsBox.value();
        auto load = [&G, &path](bool rootSide) {
            QString& stored = rootSide ? G.Fichier_Emplanture : G.Fichier_Saumon;
            const QString before = stored;
            stored = path;
            if (vx::Charge_Profil(rootSide ? 1 : 2, sideChart(rootSide)) == vx::ProfileLoad::Refused) {
                stored = before;
                return false;
            }
            return true;
        };
        if (!load(root)) return;
        if (both) load(!root);
        enableProfileEntries(true);
        Maj_Affichage_Profils();
        Maj_Mode_Aile_Couple();
        cutsBox.setValue(cuts);
        services().Echelle_Graphiques();
        redraw();
    });
}

// ---- Profiles ----------------------------------------------------------------

void MainController::IM_Emplanture_Click() {
    handler([this] {
        Globals& G = g();
        Control& cutsBox = f_[QStringLiteral("Togglebutton3")];
        const int cuts = cutsBox.value();
        const QString chosen = askFile(kProfilePattern, kProfileTitle(), 0);
        if (chosen.isEmpty()) return;
        const QString before = G.Fichier_Emplanture;
        G.Fichier_Emplanture = chosen;
        // A file that holds no profile changes nothing: the root keeps its
        // profile and its path, which a save writes.
        if (vx::Charge_Profil(1, rootChart()) == vx::ProfileLoad::Refused) {
            G.Fichier_Emplanture = before;
            return;
        }
        // The first profile loaded serves as root and tip.
        if (f_.control(QStringLiteral("Text5"), 1).text().trimmed().isEmpty()) {
            G.Fichier_Saumon = G.Fichier_Emplanture;
            vx::Charge_Profil(2, tipChart());
        }
        enableProfileEntries(true);
        Maj_Affichage_Profils();
        Maj_Mode_Aile_Couple();
        cutsBox.setValue(cuts);
        services().Echelle_Graphiques();
        // The new profile replaced its side's cut outline: while the cut
        // features are shown, both outlines are built again.
        redraw();
    });
}

void MainController::IM_Saumon_Click() {
    handler([this] {
        Globals& G = g();
        Control& washout = f_[QStringLiteral("Text15")];
        washout.setEnabled(false);
        Control& cutsBox = f_[QStringLiteral("Togglebutton3")];
        const int cuts = cutsBox.value();
        const QString chosen = askFile(kProfilePattern, kProfileTitle(), 0);
        if (chosen.isEmpty()) {
            if (!G.Fichier_Saumon.isEmpty()) washout.setEnabled(true);
            return;
        }
        const QString before = G.Fichier_Saumon;
        G.Fichier_Saumon = chosen;
        if (vx::Charge_Profil(2, tipChart()) == vx::ProfileLoad::Refused) {
            G.Fichier_Saumon = before;
            if (!G.Fichier_Saumon.isEmpty()) washout.setEnabled(true);
            return;
        }
        f_.control(QStringLiteral("Text5"), 1).setText(Nom_Fichier(chosen));
        Maj_Affichage_Profils();
        Maj_Mode_Aile_Couple();
        cutsBox.setValue(cuts);
        services().Echelle_Graphiques();
        // The new profile replaced its side's cut outline: while the cut
        // features are shown, both outlines are built again.
        redraw();
    });
}

void MainController::resampleTo(bool root) {
    handler([this, root] {
        const int n = sideChart(root).rowCount();
        const QString prompt =
            root ? Texte_Langue(QStringLiteral("Main"), QStringLiteral("Points_Emplanture"),
                                QString::fromUtf8("L'Emplanture compte %1 Pts\n Nbre de Points souhaités :"), {num::general(n)})
                 : Texte_Langue(QStringLiteral("Main"), QStringLiteral("Points_Saumon"),
                                QString::fromUtf8("Le Saumon compte %1 Pts\n Nbre de Points souhaités :"), {num::general(n)});
        const auto answer = dialogs().input(prompt, Texte_Langue(QStringLiteral("Main"), QStringLiteral("Points_Titre"),
                                                                 QStringLiteral("Modification du Nbre de Points de l'Emplanture")));
        const double count = answer ? num::leading(*answer) : 0;
        if (!(count > 0)) return;
        f_[QStringLiteral("Togglebutton1")].setValue(1);
        vx::Harmoniser_Confirme(root ? QStringLiteral("E") : QStringLiteral("S"), count);
    });
}

void MainController::harmonise(bool root) {
    handler([this, root] {
        if (vx::Verif_Format_DAT() == 1) return;
        f_[QStringLiteral("Togglebutton1")].setValue(1);
        vx::Harmoniser_Confirme(root ? QStringLiteral("E") : QStringLiteral("S"));
    });
}

void MainController::IM_NBPOINTS_Click() { resampleTo(true); }
void MainController::IM_NBPOINTS_SAUMON_Click() { resampleTo(false); }
void MainController::IM_Harmoniser_Emplanture_Click() { harmonise(true); }
void MainController::IM_Harmoniser_Saumon_Click() { harmonise(false); }

// ---- Menu entries ------------------------------------------------------------

std::function<void()> MainController::menuCommand(const QString& entry) {
    using Fn = void (MainController::*)();
    static const std::pair<const char*, Fn> kCommands[] = {
        {"IM_NEW_PROJECT", &MainController::IM_NEW_PROJECT_Click},
        {"MN_Open", &MainController::MN_Open_Click},
        {"MN_Save", &MainController::MN_SAVE_Click},
        {"MN_Save_Under", &MainController::MN_Save_Under_Click},
        {"IM_Import_Cut", &MainController::IM_Import_Cut_Click},
        {"IM_Import_PLT", &MainController::IM_Import_PLT_Click},
        {"IM_DXF", &MainController::IM_DXF_Click},
        {"IM_EXPORT_CUT", &MainController::IM_EXPORT_CUT_Click},
        {"IM_Emplanture", &MainController::IM_Emplanture_Click},
        {"IM_NEW_Emplanture", &MainController::IM_Emplanture_Click},
        {"IM_Saumon", &MainController::IM_Saumon_Click},
        {"IM_New_Saumon", &MainController::IM_Saumon_Click},
        {"IM_Harmoniser_Emplanture", &MainController::IM_Harmoniser_Emplanture_Click},
        {"IM_EMPL_Harmoniser", &MainController::IM_Harmoniser_Emplanture_Click},
        {"IM_Harmoniser_Saumon", &MainController::IM_Harmoniser_Saumon_Click},
        {"IM_SAUMON_Harmoniser", &MainController::IM_Harmoniser_Saumon_Click},
        {"IM_NBPOINTS", &MainController::IM_NBPOINTS_Click},
        {"IM_NBPOINTS_SAUMON", &MainController::IM_NBPOINTS_SAUMON_Click},
        {"IM_Jauge", &MainController::IM_Jauge_Click},
        {"IM_Notepad", &MainController::IM_Notepad_Click},
        {"IM_Lang_Edit", &MainController::IM_Lang_Edit_Click},
        {"MN_HLP", &MainController::MN_HLP_Click},
        {"IM_Comment", &MainController::IM_Comment_Click},
        {"MN_About", &MainController::MN_About_Click},
    };
    for (const auto& command : kCommands) {
        const Fn fn = command.second;
        if (entry.compare(QLatin1String(command.first), Qt::CaseInsensitive) == 0) return [this, fn] { (this->*fn)(); };
    }
    if (entry.compare(QLatin1String("IM_BLOC"), Qt::CaseInsensitive) == 0) return [this] { IM_BLOC_Click(); };
    for (int i = 1; i <= 4; ++i)
        if (entry.compare(QStringLiteral("IM_RECENT(%1)").arg(i), Qt::CaseInsensitive) == 0)
            return [this, i] { IM_RECENT_Click(i); };
    return {};
}

} // namespace vx::mainwin
