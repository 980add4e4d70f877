// The wing and former modes of the main window, and what the charts shown
// allow.
#include "main_controller.h"

#include "core/language.h"

#include "main_model.h"
#include "main_services.h"

namespace vx {

using mainwin::mainForm;
using mainwin::services;

namespace {

// A text of the section "Main" of the current language file; the French
// text when the file has no such key.
QString modeText(const char* key, const char* french) {
    // Both "0" and an empty result count as no translation, so the French text is shown in either
    // case.
    const QString v = Lit_Chaine_Langue(QStringLiteral("Main"), QString::fromLatin1(key));
    return v == QLatin1String("0") || v.isEmpty() ? QString::fromUtf8(french) : v;
}

// One name containing ".FUS" is enough, in either field, anywhere in the text and in any case:
// "a.fus" at index 0 with "B.DAT" at index 1 gives former mode. The capitals are made on a copy,
// so the fields keep their text.
bool formerMode(FormModel& f) {
    const QString fus = QStringLiteral(".FUS");
    return f.control(QStringLiteral("Text5"), 1).text().toUpper().contains(fus) ||
           f.control(QStringLiteral("Text5"), 0).text().toUpper().contains(fus);
}

// Unlike formerMode, this match is case-sensitive and relies on names already in capitals. A name
// with neither extension leaves the entry's caption as it was.
void editCaption(FormModel& f, const Control& name, const QString& entry) {
    if (name.text().contains(QStringLiteral(".FUS"))) f[entry].setCaption(modeText("Edit_Couple", "Editer le Couple"));
    else if (name.text().contains(QStringLiteral(".DAT"))) f[entry].setCaption(modeText("Edit_Profil", "Editer le Profil"));
}

} // namespace

// Changes captions only, so it can run again without touching the mode's other settings. The two
// labels follow the mode of the pair, while each edit entry follows its own name: "A.FUS" with
// "B.DAT" gives former labels, one former entry and one profile entry.
void Libelles_Mode_Aile_Couple() {
    FormModel& f = mainForm();
    if (formerMode(f)) {
        f[QStringLiteral("Label2")].setCaption(modeText("Couple_Label2", "Largeur couple avant (mm)"));
        f[QStringLiteral("Label3")].setCaption(modeText("Couple_Label3", "Largeur couple arrière (mm)"));
    } else {
        f[QStringLiteral("Label2")].setCaption(modeText("Aile_Label2", "Corde emplanture (mm)"));
        f[QStringLiteral("Label3")].setCaption(modeText("Aile_Label3", "Corde Saumon (mm)"));
    }
    editCaption(f, f.control(QStringLiteral("Text5"), 0), QStringLiteral("IM_EDIT_PROFIL"));
    editCaption(f, f.control(QStringLiteral("Text5"), 1), QStringLiteral("IM_EDIT_PROFILs"));
}

// Puts both names in capitals before anything else, because the edit captions set at the end
// through Libelles_Mode_Aile_Couple look for capital extensions.
void Maj_Mode_Aile_Couple() {
    FormModel& f = mainForm();
    Control& rootName = f.control(QStringLiteral("Text5"), 0);
    Control& tipName = f.control(QStringLiteral("Text5"), 1);
    rootName.setText(rootName.text().toUpper());
    tipName.setText(tipName.text().toUpper());

    if (formerMode(f)) {
        f[QStringLiteral("Label16")].setVisible(false);
        f[QStringLiteral("Text15")].setVisible(false);
        // Former mode forces these choices and then disables Frame6. The wing branch enables the
        // frame again but does not restore the earlier Combo1, Option3 and Option4 values.
        f[QStringLiteral("Combo1")].setListIndex(1);
        f[QStringLiteral("Option4")].setValue(1);
        f[QStringLiteral("Option3")].setValue(0);
        f[QStringLiteral("Frame6")].setEnabled(false);
        f[QStringLiteral("Togglebutton3")].setVisible(false);
    } else {
        f[QStringLiteral("Label16")].setVisible(true);
        f[QStringLiteral("Text15")].setVisible(true);
        f[QStringLiteral("Frame6")].setEnabled(true);
        f[QStringLiteral("Togglebutton3")].setVisible(true);
        // This only ever enables the entry: with a chart hidden, IM_PROFIL keeps its present
        // state.
        if (services().chartVisible(true) && services().chartVisible(false))
            f[QStringLiteral("IM_PROFIL")].setEnabled(true);
    }
    // The chord labels and the edit entries of the mode, in the current language.
    Libelles_Mode_Aile_Couple();
}

// Each step has its own catch, so a standard exception in one does not keep the next from running.
// The two text groups are only shown here, never hidden again.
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
        // Set in both directions, unlike the texts above: hiding either chart disables the button
        // at the next call.
        f[QStringLiteral("Command4")].setEnabled(services().chartVisible(true) && services().chartVisible(false));
    });
}

} // namespace vx
