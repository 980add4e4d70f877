// The commands that hand files to the desktop: the settings and language
// files, the help document, the project's notes document; and the About box.
#include "main_controller.h"
#include "main_services.h"

#include "app/notes.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/messages.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/common/formregistry.h"

#include <QFileInfo>

namespace vx::mainwin {

namespace {
void ouvre(const QString& path) {
    if (!QFileInfo::exists(path) || !desktop::openFile(path)) Affiche_Message(61, path);
}
} // namespace

void MainController::IM_Notepad_Click() {
    handler([] { ouvre(folder::settingsFile()); });
}

void MainController::IM_Lang_Edit_Click() {
    handler([] {
        Globals& G = g();
        const QString path = lang::filePath(folder::program(), G.Langue);
        if (!path.isEmpty()) G.Fichier_Langue = path;
        ouvre(G.Fichier_Langue);
    });
}

void MainController::MN_HLP_Click() {
    // The help document that comes with the program, in the program folder.
    handler([] { ouvre(folder::inProgram(QStringLiteral("VORLIX.html"))); });
}

void MainController::IM_Comment_Click() {
    handler([this] {
        f_[QStringLiteral("Togglebutton1")].setValue(1);
        const QString path = Chemin_Document_Projet(g().Projet_Courant, folder::program());
        if (path.isEmpty()) {
            Affiche_Message(62);
            return;
        }
        if (!QFileInfo::exists(path)) {
            const QImage root = services().chartPicture ? services().chartPicture(true) : QImage();
            const QImage tip = services().chartPicture ? services().chartPicture(false) : QImage();
            if (!Ecrit_Document_Projet(path, Resume_Projet(), root, tip)) {
                Affiche_Message(63, path);
                return;
            }
        }
        emit documentOpened(path);
        // The document is there: a failure is the desktop's, which has no
        // application for OpenDocument texts. Say so, and what to install.
        if (!desktop::openFile(path))
            dialogs().info(Texte_Message(QStringLiteral("Document_Sans_Application"), path,
                                         QString::fromUtf8("Aucune application de cet ordinateur n'ouvre les textes "
                                                           "OpenDocument (.odt) :**")) +
                           u'\n' +
                           Texte_Message(QStringLiteral("Document_A_Installer"), QString(),
                                         QString::fromUtf8("Installez LibreOffice Writer ou un autre éditeur "
                                                           "OpenDocument, puis recommencez.")));
    });
}

void MainController::MN_About_Click() {
    handler([this] { forms::openForm(QStringLiteral("FrmHlp"), owner_, {true, false}); });
}

} // namespace vx::mainwin
