/*
 * Hands each window of the program to the form registry in one pass, so that a form can later be
 * made from its name alone; a new window becomes reachable that way once its registration joins
 * this list.
 */
#include "windows.h"

#include "app/blocpilote.h"
#include "ui/block/blocwindow.h"
#include "ui/block/estim/estimwindow.h"
#include "ui/config/configwindow.h"
#include "ui/editors/browserform.h"
#include "ui/editors/editfuselages.h"
#include "ui/editors/editprofil.h"
#include "ui/editors/tronconsform.h"
#include "ui/main/aboutbox.h"
#include "ui/materiaux/materiaux_window.h"
#include "ui/script/sapwindow.h"
#include "ui/wizard/cds_window.h"

namespace vx::forms {

void registerProgramForms() {
    vx::editors::TronconsForm::registerForm();
    vx::editors::BrowserForm::registerForm();
    vx::editors::EditProfilForm::registerForm();
    vx::AboutBox::registerForm();
    vx::editors::EditFuselagesForm::registerForm();
    vx::frmconfig::ConfigWindow::registerForm();
    vx::SapWindow::registerForm();
    vx::materiaux::MateriauxWindow::registerForm();
    vx::BlocWindow::registerForm();
    // The one registration here that takes an argument: the estimate window is given the function
    // estimationBloc.
    vx::EstimWindow::registerForm(vx::estimationBloc);
    vx::cds::CdsWindow::registerForm();
}

} // namespace vx::forms
