/*
 * Builds the main window's one controller, connects the model's change signals to its handlers and
 * follows whether the project differs from its file. install() fills the model first, then creates
 * the controller, attaches the numeric entries and sets the state to compare with. From then on a
 * changed control reaches its handler through handler(), which drops the call while the model is
 * filling. The fields kept in a project file also run suitModification(), which compares again and
 * emits modifiedChanged only when the answer flips.
 */
#include "main_controller.h"

#include "app/project.h"
#include "core/globals.h"
#include "core/messages.h"
#include "gaugewindow.h"
#include "main_model.h"
#include "main_services.h"
#include "platform/dialogs.h"
#include "platform/safestate.h"

#include <exception>

namespace vx::mainwin {

namespace {
// Not an owner: the model deletes the controller as its QObject child, and the destructor clears
// this pointer.
MainController* g_instance = nullptr;
}

MainController::MainController(FormModel& f) : QObject(&f), f_(f) {
    g_instance = this;
    // Connected before the project tracking below: Qt runs slots in connection order, so a field's
    // handler corrects its text before the comparison reads it.
    connectHandlers();
    connectReglage();
    connectPanel();
    // The fields a project file keeps: each change may make the project
    // differ from its file, or agree with it again.
    for (const char* n : {"Text2", "Text1", "Text22", "Text28", "Text3", "Text4", "Text15", "Text27", "Text17", "zFleche",
                          "Check1", "Check2", "Check4", "Combo3", "Text23", "Text24", "Combo4", "Text8", "Text9", "Text10",
                          "Text11", "Text16", "Option3", "Text20", "Option1", "Text14", "Text5(0)", "Text5(1)"}) {
        Control& c = f_[QString::fromLatin1(n)];
        // These connections bypass handler(), so tracking goes on while the model is filling; only
        // suiviSuspendu_ holds it back.
        connect(&c, &Control::textChanged, this, [this] { suitModification(); });
        connect(&c, &Control::valueChanged, this, [this] { suitModification(); });
    }
}

bool MainController::projetModifie() { return Projet_Modifie(f_); }

void MainController::suitModification() {
    if (suiviSuspendu_) return;
    const bool m = projetModifie();
    if (m == modifie_) return;
    // Stored before the signal goes out, so a slot that changes a field and comes back here
    // compares with the new state.
    modifie_ = m;
    emit modifiedChanged(m);
}

void MainController::marqueProjetEnregistre() {
    Marque_Projet_Enregistre(f_);
    suitModification();
}

bool MainController::confirmeAbandonProjet() {
    const QString nom = g().Projet_Courant.trimmed().isEmpty() ? QStringLiteral("New.prj") : g().Projet_Courant;
    // The save command returns nothing, so its success is read from the project itself: if the
    // user cancels the file dialog, the project still differs and the callback gives false.
    const bool ok = Confirme_Abandon(projetModifie(), nom, [this] {
        MN_SAVE_Click();
        return !projetModifie();
    });
    suitModification();
    return ok;
}

MainController::~MainController() {
    // A later controller may have taken the pointer already; destroying the older one must not
    // clear it. When the model deletes its children its own part is already gone, so f_ must not
    // be used here.
    if (g_instance == this) g_instance = nullptr;
}

MainController* MainController::instance() { return g_instance; }

MainController& install() {
    FormModel& f = mainForm();
    // A second call returns the same controller, but only if it works on the current model; after
    // a reset the model is another one and gets its own.
    if (MainController* c = MainController::instance(); c && &c->model() == &f) return *c;
    initMainModel(f);
    initJaugeModel();
    auto* c = new MainController(f);
    // The Kivra corrections come after the handlers: a handler sees each new
    // text before the control corrects it.
    attachNumEntries(f);
    // The window as designed is the project to compare with until one is
    // loaded, saved or started anew.
    c->marqueProjetEnregistre();
    return *c;
}

void MainController::handler(const std::function<void()>& fn) {
    // A change skipped here is dropped, not queued: code that fills the model must itself bring
    // about any effect it needs.
    if (f_.filling) return;
    safety::runHandler(fn);
}

bool MainController::decoupes() { return f_[QStringLiteral("Togglebutton3")].checked(); }

void MainController::redraw() {
    if (!decoupes()) return;
    // The argument picks the side: false is the tip, true the root.
    services().Applique_Decoupes(false);
    services().Applique_Decoupes(true);
}

void MainController::connectHandlers() {
    // The member pointer is captured by value because it outlives this call; passing this as
    // context ends the connection with the controller.
    auto onText = [this](const char* name, void (MainController::*fn)()) {
        connect(&f_[QString::fromLatin1(name)], &Control::textChanged, this, [this, fn] { (this->*fn)(); });
    };
    auto onValue = [this](const char* name, void (MainController::*fn)()) {
        connect(&f_[QString::fromLatin1(name)], &Control::valueChanged, this, [this, fn] { (this->*fn)(); });
    };
    // Wing dimensions.
    onValue("Check6", &MainController::Check6_Click);
    onValue("Check7", &MainController::Check7_Click);
    onText("zFleche", &MainController::zFleche_Change);
    onValue("Combo1", &MainController::Combo1_Click);
    onText("Text15", &MainController::Text15_Change);
    onText("Text27", &MainController::Text27_Change);
    // Cut features.
    onText("Text22", &MainController::Text22_Change);
    onText("Text28", &MainController::Text28_Change);
    onValue("Check1", &MainController::Check1_Click);
    onValue("Check2", &MainController::Check2_Click);
    onText("Text8", &MainController::Text8_Change);
    onText("Text9", &MainController::Text9_Change);
    onText("Text10", &MainController::Text10_Change);
    onText("Text16", &MainController::Text16_Change);
    onValue("Check4", &MainController::Check4_Click);
    onValue("Combo3", &MainController::Combo3_Click);
    onText("Text23", &MainController::Text23_Change);
    onText("Text24", &MainController::Text24_Change);
    onValue("VScroll2", &MainController::VScroll2_Change);
    onValue("Option1", &MainController::Option1_Click);
    onValue("Combo4", &MainController::Combo4_Click);
    onText("Text14", &MainController::Text14_Change);
    onText("Text11", &MainController::Text11_Change);
    onText("Text25", &MainController::Text25_Change);
    onText("Text20", &MainController::Text20_Change);
    // Cut settings.
    onValue("HScroll11", &MainController::HScroll11_Change);
    onValue("HScroll1", &MainController::HScroll1_Change);
    onValue("PB_Chauffe", &MainController::PB_Chauffe_Click);
    // Chart options.
    onValue("Togglebutton1", &MainController::Togglebutton1_Click);
    onValue("Togglebutton2", &MainController::ToggleButton2_Click);
    onValue("Togglebutton3", &MainController::Togglebutton3_Click);
}

} // namespace vx::mainwin
