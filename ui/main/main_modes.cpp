// The wing and former modes of the main window, and what the charts shown
// allow.
#include "main_controller.h"

#include "main_model.h"
#include "main_services.h"

namespace vx {

using mainwin::mainForm;
using mainwin::services;

void Maj_Mode_Aile_Couple() {
    FormModel& f = mainForm();
    Control& rootName = f.control(QStringLiteral("Text5"), 0);
    Control& tipName = f.control(QStringLiteral("Text5"), 1);
    rootName.setText(rootName.text().toUpper());
    tipName.setText(tipName.text().toUpper());

    const QString fus = QStringLiteral(".FUS");
    const QString dat = QStringLiteral(".DAT");
    if (tipName.text().contains(fus) || rootName.text().contains(fus)) {
        f[QStringLiteral("Label2")].setCaption(QStringLiteral("Largeur couple avant (mm)"));
        f[QStringLiteral("Label3")].setCaption(QString::fromUtf8("Largeur couple arrière (mm)"));
        f[QStringLiteral("Label16")].setVisible(false);
        f[QStringLiteral("Text15")].setVisible(false);
        f[QStringLiteral("Combo1")].setListIndex(1);
        f[QStringLiteral("Option4")].setValue(1);
        f[QStringLiteral("Option3")].setValue(0);
        f[QStringLiteral("Frame6")].setEnabled(false);
        f[QStringLiteral("Togglebutton3")].setVisible(false);
    } else {
        f[QStringLiteral("Label2")].setCaption(QStringLiteral("Corde emplanture (mm)"));
        f[QStringLiteral("Label3")].setCaption(QStringLiteral("Corde Saumon (mm)"));
        f[QStringLiteral("Label16")].setVisible(true);
        f[QStringLiteral("Text15")].setVisible(true);
        f[QStringLiteral("Frame6")].setEnabled(true);
        f[QStringLiteral("Togglebutton3")].setVisible(true);
        if (services().chartVisible(true) && services().chartVisible(false))
            f[QStringLiteral("IM_PROFIL")].setEnabled(true);
    }

    auto editCaption = [&](Control& name, const QString& entry) {
        if (name.text().contains(fus)) f[entry].setCaption(QStringLiteral("Editer le Couple"));
        else if (name.text().contains(dat)) f[entry].setCaption(QStringLiteral("Editer le Profil"));
    };
    editCaption(rootName, QStringLiteral("IM_EDIT_PROFIL"));
    editCaption(tipName, QStringLiteral("IM_EDIT_PROFILs"));
}

void Maj_Affichage_Profils() {
    FormModel& f = mainForm();
    auto step = [](auto&& fn) {
        try {
            fn();
        } catch (const std::exception&) {
        }
    };
    step([&] {
        if (services().chartVisible(true))
            for (const char* n : {"Text18", "Text19", "Text32"}) f[QString::fromLatin1(n)].setVisible(true);
    });
    step([&] {
        if (services().chartVisible(false))
            for (const char* n : {"Text6", "Text7", "Text31"}) f[QString::fromLatin1(n)].setVisible(true);
    });
    step([&] {
        f[QStringLiteral("Command4")].setEnabled(services().chartVisible(true) && services().chartVisible(false));
    });
}

} // namespace vx
