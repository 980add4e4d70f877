// The main window's load, activation and unload, the chart option boxes and
// the language choice.
#include "main_controller.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "main_helpers.h"
#include "main_model.h"
#include "drive/reglage.h"
#include "main_services.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <cmath>

namespace vx::mainwin {

namespace {

// A scroll bar's new bounds; a value outside them is brought inside, as a
// scroll bar does (which raises its change).
void setSliderRange(Control& slider, double min, double max) {
    slider.setRange(min, max);
    if (slider.value() > max) slider.setValue(static_cast<int>(max));
    if (slider.value() < min) slider.setValue(static_cast<int>(min));
}

bool s_unloading = false;

// Qt's own texts (file dialogs, standard buttons) in the chosen language:
// Qt's translations of its base module, "fr", "en" or "es".
void qtTranslation(int index) {
    static QPointer<QTranslator> installed;
    static int installedIndex = -1;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // The same language again changes nothing (the choice runs at every
    // activation of the main window).
    if (installed && installedIndex == index) return;
    installedIndex = -1;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    static const char* const kCodes[3] = {"fr", "en", "es"};
    if (index < 0 || index > 2) return;
    auto* t = new QTranslator(app);
    if (t->load(QStringLiteral("qtbase_") + QLatin1String(kCodes[index]), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(t)) {
        installed = t;
        installedIndex = index;
    }
    else
        delete t;
}

} // namespace

void MainController::Form_Load() {
    handler([this] {
        StartupHooks hooks;
        hooks.Maj_Affichage_Profils = Maj_Affichage_Profils;
        hooks.Maj_Mode_Aile_Couple = Maj_Mode_Aile_Couple;
        services().Init_Programme(hooks);
        // The sweep field's first text picks its alignment back, as any
        // change of the sweep does: without a project, the initial sweep
        // and chords show their choice instead of an empty list.
        if (f_[QStringLiteral("Combo1")].listIndex() < 0) zFleche_Change();
        mainForm()[QStringLiteral("Led_USB")].setValue(2);   // no board
        services().USB_Connect();
    });
    // What the start-up loaded is the project's file as it stands.
    marqueProjetEnregistre();
}

void MainController::Form_Activate() {
    // The activation puts back the remembered shapes and the language: no
    // change of the user's, so an unchanged project stays unchanged.
    const bool avant = projetModifie();
    const bool suiviAvant = suiviSuspendu_;
    suiviSuspendu_ = true;
    handler([this] {
        // 1. Heat off.
        services().Chauffe_OnOff(0);
        // 2. The remembered notch and leading-edge spar shapes.
        f_[QStringLiteral("Combo4")].setListIndex(g().Type_Saignee);
        f_[QStringLiteral("Combo3")].setListIndex(static_cast<int>(g().Type_BA));
        // 3. The chart pop-up menus stay off the menu bar.
        f_[QStringLiteral("mnupopAction")].setVisible(false);
        f_[QStringLiteral("mnupopActions")].setVisible(false);
        // 4. Heat slider on the heat scale.
        Control& heat = f_[QStringLiteral("HScroll11")];
        setSliderRange(heat, heat.minimum(), config().Timer_Chauffe);
        drive::Reglage_Decoupe& r = drive::reglage();
        if (r.Valeur_Chauffe <= 0) r.Valeur_Chauffe = 1;
        heat.setValue(static_cast<int>(r.Valeur_Chauffe.load()));
        // 5. Feed slider up to the highest speed.
        Control& feed = f_[QStringLiteral("HScroll1")];
        setSliderRange(feed, feed.minimum(), config().V_Max);
        f_[QStringLiteral("Indice1")].setText(QString::number(feed.value()));
        // 6. The read-outs of the charts shown.
        const bool root = services().chartVisible(true);
        const bool tip = services().chartVisible(false);
        if (root)
            for (const char* n : {"Text18", "Text19", "Text32"}) f_[QString::fromLatin1(n)].setVisible(true);
        if (tip) {
            for (const char* n : {"Text6", "Text7", "Text31"}) f_[QString::fromLatin1(n)].setVisible(true);
            for (const char* n : {"IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
                f_[QString::fromLatin1(n)].setEnabled(true);
        } else {
            for (const char* n : {"IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon"})
                f_[QString::fromLatin1(n)].setEnabled(false);
        }
        // 7. A cut needs both charts.
        f_[QStringLiteral("Command4")].setEnabled(root && tip);
        f_[QStringLiteral("Togglebutton3")].setVisible(root && tip);
        // 8, 9.
        f_[QStringLiteral("Togglebutton2")].setValue(0);
        Maj_Mode_Aile_Couple();
        // 10. The lower spar slot is set aside while the language is applied.
        Control& intrados = f_[QStringLiteral("Check1")];
        const bool intradosWas = intrados.value() == 1;
        if (intradosWas) intrados.setValue(0);
        // 11. The current language again.
        const double langue = num::system(g().Langue).value_or(0);
        IM_Language_Click(static_cast<int>(std::trunc(langue)));
        // 12. The washout.
        Text15_Change();
        // 13. The axes redrawn.
        f_[QStringLiteral("Togglebutton2")].setValue(1);
        // 14. The spar depth at most half the tip thickness.
        ignoring([&] {
            if (auto t = num::system(f_[QStringLiteral("Text4")].text())) {
                Control& depth = f_[QStringLiteral("Text10")];
                depth.setRange(depth.minimum(), num::roundHalfEven(*t / 2));
            }
        });
        // 15.
        if (intradosWas) intrados.setValue(1);
    });
    suiviSuspendu_ = suiviAvant;
    if (!avant) marqueProjetEnregistre();
    else suitModification();
}

void MainController::Form_Unload() {
    if (s_unloading) return;
    s_unloading = true;
    // Every step runs whatever the others do: the process ends in any case.
    ignoring([] { services().Chauffe_OnOff(0); });
    safety::makeSafe();
    ignoring([] { services().Fichiers_Recents(2); });
    ignoring([] { services().unloadOtherForms(); });
    safety::makeSafe();
    emit unloaded();
    s_unloading = false;
    services().Kill_Process(4);
}

void MainController::MN_QUIT_Click() {
    handler([this] {
        if (!confirmeAbandonProjet()) return;
        services().Chauffe_OnOff(0);
        services().Fichiers_Recents(2);
        Form_Unload();
    });
}

// ---- Chart option boxes ----------------------------------------------------

void MainController::Togglebutton1_Click() {
    handler([] { Traduire_Boutons_Main(2); });
}

void MainController::ToggleButton2_Click() {
    handler([] {
        const auto root = services().plotBounds(true);
        const auto tip = services().plotBounds(false);
        services().Echelle_Graphiques();
        Traduire_Boutons_Main(3);
        services().setPlotBounds(true, root.first, root.second);
        services().setPlotBounds(false, tip.first, tip.second);
    });
}

void MainController::Togglebutton3_Click() {
    handler([this] {
        Traduire_Boutons_Main(1);
        Combo3_Click();
        const bool shown = decoupes();
        if (!g().Fichier_Emplanture.trimmed().isEmpty()) {
            if (shown) {
                services().Verif_Peau_Mortaise();
            } else {
                f_[QStringLiteral("VScroll2")].setVisible(false);
                services().restoreProfile(true);
                services().restoreProfile(false);
            }
        }
        if (!shown) {
            const auto w = num::system(f_[QStringLiteral("Text15")].text());
            if (w && *w != 0) Text15_Change();
        }
        services().Calcul_Extremes();
    });
}

// ---- Language --------------------------------------------------------------

void MainController::IM_Language_Click(int index) {
    handler([this, index] {
        static const char* const kFiles[3] = {"Francais.lng", "Anglais.lng", "Espagnol.lng"};
        Globals& G = g();
        // Written as the number alone (an older " 0" reads the same).
        G.Langue = QString::number(index);
        for (int i = 0; i < 3; ++i) f_.control(QStringLiteral("IM_Language"), i).setChecked(i == index);
        const QString folderPath = folder::program().trimmed();
        ini::write(folder::settingsFile(), u"Langue", u"Langue", G.Langue);
        if (index >= 0 && index <= 2)
            G.Fichier_Langue = QDir::toNativeSeparators(folderPath + QStringLiteral("/lang/") + QString::fromLatin1(kFiles[index]));
        Applique_Langue();
    });
}

void MainController::Applique_Langue() {
    handler([this] {
        Globals& G = g();
        qtTranslation(static_cast<int>(std::trunc(num::system(G.Langue).value_or(-1))));
        Traduire_Form(f_);
        Traduire_Specifique(f_, G.Langue);
        Traduire_Form(form(QStringLiteral("TEST_Avance")));
        // The captions that follow a state are given in the new language
        // too, not only at the next change of that state: the three chart
        // boxes, the notch box, the chord labels of the mode.
        for (int button = 1; button <= 3; ++button) Traduire_Boutons_Main(button);
        notchCaption();
        Libelles_Mode_Aile_Couple();
    });
}

} // namespace vx::mainwin
