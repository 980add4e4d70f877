/*
 * Keeps the recent projects in the captions and visibility of four menu entries, with no separate
 * list beside them. Start-up fills the entries from the settings file, each opened project may
 * then change them, and the end of the program writes the shown ones back. Mode 1 therefore has to
 * run before modes 2 and 3, which start from what the entries hold.
 */
#include "recent.h"

#include "core/config.h"
#include "core/config_files.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/inifile.h"
#include "platform/progfolder.h"

namespace vx {

namespace {

constexpr int kEntrees = 4;
const QString kSection = QStringLiteral("Recent");

Control& entree(FormModel& m, int i) { return m.control(QStringLiteral("IM_RECENT"), i); }
// The key of entry i: "1" to "4" (an older file's " 1" reads the same, key
// names being compared without their blanks).
QString cle(int i) { return QString::number(i); }

void remplir(FormModel& m) {
    const ini::IniFile f(folder::settingsFile());
    int montrees = 0;
    for (int i = 1; i <= kEntrees; ++i) {
        const QString v = f.read(kSection, cle(i), QStringLiteral("0"), ini::kWhole);
        Control& e = entree(m, i);
        if (v.size() == 1) {
            e.setVisible(false);
        } else {
            e.setCaption(v.trimmed());
            e.setVisible(true);
            ++montrees;
        }
    }
    // The separator between the export entries and the list, hidden at
    // design, stands above the list whenever it shows an entry.
    m[QStringLiteral("IM_SEPa")].setVisible(montrees > 0);
}

void enregistrer(FormModel& m) {
    const QString fichier = folder::settingsFile();
    ini::IniFile f(fichier);
    bool ecrit = false;
    for (int i = 1; i <= kEntrees; ++i) {
        const Control& e = entree(m, i);
        if (!e.visible()) continue;
        f.write(kSection, cle(i), e.caption());
        ecrit = true;
    }
    QString raison;
    // With all four entries hidden nothing was written, so the save is skipped.
    if (ecrit && !f.save(&raison)) cfg::signaleEchecEcriture(fichier, raison);
    Save_Projet_Courant();
}

void ajouter(FormModel& m) {
    const QString projet = g().Projet_Courant;
    if (projet.isEmpty()) return;
    const QString cherche = projet.trimmed();
    for (int i = 1; i <= kEntrees; ++i) {
        const QString& legende = entree(m, i).caption();
        // An empty string counts as contained in any text: without the isEmpty test, an entry with
        // no caption would block every addition.
        if (!legende.isEmpty() && cherche.contains(legende, Qt::CaseSensitive)) return;
    }
    for (int i = 1; i <= kEntrees; ++i) {
        Control& e = entree(m, i);
        if (e.visible()) continue;
        e.setCaption(projet);
        e.setVisible(true);
        // A later free entry means entry 1 is already shown, and the separator with it.
        if (i == 1) m[QStringLiteral("IM_SEPa")].setVisible(true);
        return;
    }
    // Going upwards, each caption is read before it is overwritten: A, B, C, D become B, C, D, D,
    // then the new project replaces the last D.
    for (int i = 1; i < kEntrees; ++i) entree(m, i).setCaption(entree(m, i + 1).caption());
    entree(m, kEntrees).setCaption(projet);
}

} // namespace

void Fichiers_Recents(int mode) {
    FormModel& m = form(QStringLiteral("Main"));
    switch (mode) {
    case 1: remplir(m); break;
    case 2: enregistrer(m); break;
    case 3: ajouter(m); break;
    default: break;
    }
}

} // namespace vx
