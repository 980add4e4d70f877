// The configuration form's machine preview: the cutter built from the
// configuration and the gauge positions into the program's one scene store
// by the 3D views' own builder, shown by the form's view with the viewer's
// orbit and zoom.
#include "config_form.h"

#include "app/vue3dformulaires.h"
#include "view3d/scene3d.h"
#include "view3d/scenes.h"
#include "view3d/viewer.h"

namespace vx::frmconfig {

namespace {

v3d::Vue3D*& apercu() {
    static v3d::Vue3D* v = nullptr;
    return v;
}

} // namespace

void setVueApercu(v3d::Vue3D* vue) { apercu() = vue; }
v3d::Vue3D* vueApercu() { return apercu(); }

int Carte_Machine() {
    v3d::Scene3D& s = v3d::scene3d();
    v3d::EtatVue3D& e = vue3d();
    if (v3d::Vue3D* vue = apercu()) {
        v3d::Carte_Machine_Vue(s, e, *vue);
    } else {
        v3d::EntreesScene in = v3d::entreesDesModeles();
        e.Vue3D_Objet = v3d::Carte_Machine(s, e, in);
        v3d::rendAuxModeles(in);
    }
    FormModel& f = form(QStringLiteral("FrmConfig"));
    f.setValue(QStringLiteral("Vue3D_Redessine"), f.value(QStringLiteral("Vue3D_Redessine")).toInt() + 1);
    return e.Vue3D_Objet;
}

} // namespace vx::frmconfig
