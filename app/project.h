#pragma once
// Project files (*.cvb): the wing fields of the main window and the two
// profile paths, kept in the sections "Aile", "Longerons", "Ailerons" and
// "Saignee" of a profile-string file.
#include <QString>
#include <vector>

namespace vx {

class FormModel;

// One key of a project file as a save writes it.
struct Cle_Projet {
    QString section, cle, valeur;
    bool operator==(const Cle_Projet&) const = default;
};

// The keys a save writes from the fields as they are now, in the file's order.
std::vector<Cle_Projet> Contenu_Projet(FormModel& form);
// The project differs from its file: the keys a save would write now are not
// those of the last load, save or new project (Marque_Projet_Enregistre).
bool Projet_Modifie(FormModel& form);
// The fields as they are now are those of the project's file.
void Marque_Projet_Enregistre(FormModel& form);

// Writes the project from the main window's fields (and the two profile
// paths) to `path`, key by key in the file's order; keys the program does not
// write stay in the file. On success the path in Projet_Courant is recorded
// as the last project of the settings file (a settings file that cannot
// record it is reported as such: the project itself is saved). A file that
// cannot be written keeps its old content, is reported with a message,
// records nothing and returns false.
bool Save_Projet(const QString& path, FormModel& form);
bool Save_Projet(const QString& path);

// Puts a project file's values into the main window's fields, the two profile
// paths and the name boxes, and switches the cut features off first. `path`
// is completed in place: a relative path is taken in the program folder. The
// profiles themselves are not loaded (the callers do that next). A file that
// cannot be opened shows message 26 with the path, and a file with none of
// the project's sections is refused with a message naming it; both leave
// every field as it was and return false; the callers then stop.
bool Charge_Projet(QString& path, FormModel& form);
bool Charge_Projet(QString& path);

// The path Charge_Projet reads: unchanged when it is absolute (or holds a
// drive, ":\"), else the program folder, a separator and the path.
QString cheminProjetComplet(const QString& path);

} // namespace vx
