#pragma once
// The 3D views over the program's models: the scene inputs read from
// Config_Machine, the gauge, the form models "BLOC", "Main" and "FrmConfig"
// and the two profile charts, and what a build writes back; the block form's
// 3D controls in the form model "BLOC" (the menu entries, "Objet", "zlock",
// "PB_3d", and the background of "Picture3" and "zlock" as the extra
// "BackColor", a colour number); the configuration form's view options
// "Option3(0)" to "Option3(2)".
#include "view3d/viewer.h"

namespace vx {
class FormModel;
}

namespace vx::v3d {

// The inputs as the program's models hold them.
EntreesScene entreesDesModeles();
// Writes back what a build changed: the gauge texts it rewrote (so that the
// gauge shows them) and the tag of the block form's zFleche.
void rendAuxModeles(const EntreesScene& in);

// The block form's 3D controls in a form model.
class ControlesRepresentationFormulaire : public ControlesRepresentation {
public:
    explicit ControlesRepresentationFormulaire(FormModel& bloc) : bloc_(bloc) {}
    bool coche(EntreeMenu entree) const override;
    void setCoche(EntreeMenu entree, bool on) override;
    void setEntree(EntreeMenu entree, const QString& legende, const QString& raccourci) override;
    QString objet() const override;
    void setObjet(const QString& code) override;
    void setVerrou(const QString& legende) override;
    void setBulleVerrou(const QString& bulle) override;
    QString legende3D() const override;
    void setLegende3D(const QString& legende) override;
    void setFond(int numero) override;

private:
    FormModel& bloc_;
};

// The configuration form's preview over the models: Carte_Machine_Vue with
// the models' inputs, written back after.
void Carte_Machine_Vue(Scene3D& s, EtatVue3D& e, Vue3D& vue);
// The configuration form's view option i chosen: the option selected, then
// the preview rebuilt.
void Option3_Click(Scene3D& s, EtatVue3D& e, Vue3D& vue, FormModel& config, int index);

// The background colour of a control's extra "BackColor" (a colour number).
QRgb couleurFond(FormModel& f, const QString& control);

} // namespace vx::v3d
