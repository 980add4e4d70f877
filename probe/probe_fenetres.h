#pragma once
// The program's windows as the probes that walk them all make them: the main
// window loaded from a program folder, its gauge, every form the program
// opens by name and the pre-cut box.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace vx {
class MainWindow;
}

namespace vx::probe {

struct Fenetre {
    QString form;
    QPointer<QWidget> w;
};

// The main window of the program folder `dir`, loaded as the program loads
// it (helper library, window registry, configuration form). With
// `proprietaire` it is also the owner the forms are placed on.
MainWindow* ouvreFenetrePrincipale(const QString& dir, bool proprietaire);

// The main window, then its gauge, every form registered by name (made
// hidden) and the pre-cut box.
QList<Fenetre> fenetresDuProgramme(MainWindow* main);

// A widget's name for a listing: its objectName, else its place under the
// nearest named parent.
QString nomWidget(const QWidget* w, const QWidget* fenetre);

} // namespace vx::probe
