/*
 * Holds the table that ties menu entries and buttons of the main window to the forms they open,
 * and runs one row of it. A caller walks the table or finds a row by entry name, then passes that
 * row to openWindowCommand. There the form's registration, the row's permission, its preparation
 * and its choice of form are taken in that order, and a failed step ends the command. The rows'
 * callbacks work on global state and on the form models, so what they set is in place before the
 * form opens.
 */
#include "main_windows.h"

#include "main_controller.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/messages.h"
#include "platform/safestate.h"
#include "ui/common/formregistry.h"

namespace vx::mainwin {

namespace {
// The outline editor of a chart's pop-up, chosen by that side's name
// (upper-cased): a ".DAT" profile opens the profile editor on that side, a
// ".FUS" former the former editor (its state 1 root, 2 tip); any other name,
// message 7.
QString outlineEditor(int side) {
    // Sides count from 1 here but the Text5 array counts from 0, so side 2 reads Text5(1). A name
    // holding both extensions is taken as a profile, because that test comes first.
    const QString name = form(QStringLiteral("Main")).control(QStringLiteral("Text5"), side - 1).text().toUpper();
    if (name.contains(QLatin1String(".DAT"))) {
        form(QStringLiteral("EDIT_PROFIL")).setValue(QStringLiteral("Side"), side);
        return QStringLiteral("EDIT_PROFIL");
    }
    if (name.contains(QLatin1String(".FUS"))) {
        form(QStringLiteral("EDIT_FUSELAGES")).setValue(QStringLiteral("Tag"), QString::number(side));
        return QStringLiteral("EDIT_FUSELAGES");
    }
    Affiche_Message(7);
    return QString();
}
} // namespace

const std::vector<WindowCommand>& windowCommands() {
    // Built at the first call and kept until the process ends, so the pointers that windowCommand
    // hands out stay valid.
    static const std::vector<WindowCommand> table = {
        {"Command3", "SAP", false, true, {}},
        {"Command8", "F_CDS", false, true, [] { g().CDS_Actif = true; }},
        {"IM_MATERIAL", "MATERIAUX", false, true, {}},
        {"MN_CONFIG", "FrmConfig", false, true, {}},
        {"IM_PROFIL", "EDIT_PROFIL", false, false, [] { g().Graphique_Courant = QStringLiteral("MSChart1"); }},
        {"IM_Fuselages", "EDIT_FUSELAGES", false, false, {}},
        {"IM_NEW_FUSELAGE", "EDIT_FUSELAGES", false, false,
         [] {
             g().Projet_Courant = QStringLiteral("New.PRJ");
             form(QStringLiteral("Main")).setCaption(QStringLiteral("VORLIX - ") + g().Projet_Courant);
         },
         {},
         [] {
             // A new project: the wing project that differs from its file is asked about first.
             MainController* c = MainController::instance();
             return !c || c->confirmeAbandonProjet();
         }},
        {"IM_BROWSE", "BROWSER", true, false, {}},
        {"IM_BROWSER", "BROWSER", true, false, {}},
        {"IM_BROWSERs", "BROWSER", true, false, {}},
        {"IM_TTONCONS", "TRONCONS", true, false, {}},
        {"IM_EDIT_PROFIL", "EDIT_PROFIL", true, false, [] { g().Graphique_Courant = QStringLiteral("MSChart1"); },
         [] { return outlineEditor(1); }},
        {"IM_EDIT_PROFILs", "EDIT_PROFIL", true, false, [] { g().Graphique_Courant = QStringLiteral("MSChart3"); },
         [] { return outlineEditor(2); }},
    };
    return table;
}

const WindowCommand* windowCommand(const QString& entry) {
    for (const WindowCommand& w : windowCommands())
        if (entry.compare(QLatin1String(w.entry), Qt::CaseInsensitive) == 0) return &w;
    return nullptr;
}

bool openWindowCommand(const WindowCommand& w, QWidget* owner) {
    bool opened = false;
    safety::runHandler([&] {
        if (!forms::isRegistered(QLatin1String(w.form))) return;
        if (w.allowed && !w.allowed()) return;
        // The permission test must stay ahead of this line, since state changes from here on. An
        // empty name from choose still stops the opening, but what before has set remains.
        if (w.before) w.before();
        const QString name = w.choose ? w.choose() : QString::fromLatin1(w.form);
        if (name.isEmpty()) return;
        opened = forms::openForm(name, owner, {w.modal, w.hidesMain});
    });
    return opened;
}

} // namespace vx::mainwin
