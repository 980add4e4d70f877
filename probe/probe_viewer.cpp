// probe: the 3D viewer's events on fresh models, one a line, and the viewer
// state they leave.
#include "probe.h"

#include "app/vue3dformulaires.h"
#include "core/formmodel.h"
#include "platform/numbers.h"
#include "platform/textfile.h"
#include "view3d/viewer.h"

#include <QRegularExpression>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

using namespace vx::v3d;

// A single-precision value as its shortest decimal text ("0,1").
using vx::probe::texte;

// Dots become commas before parsing, so a script may write 0.5 or 0,5 and both reach the parser as
// 0,5. An empty result marks text that is not a number.
std::optional<double> nombre(const QString& t) { return vx::num::system(QString(t).replace(u'.', u',')); }

// The viewer values `set` may change, by name.
std::map<QString, std::function<void(EtatVue3D&, double)>> valeurs() {
    // Each setter writes straight into the state, without going through a viewer event. Float
    // fields are narrowed from double; integer fields go through roundHalfEvenInt first, since a
    // bare int cast would cut 2.7 down to 2. A name missing from this map makes the `set` line an
    // error.
    return {
        {QStringLiteral("Vue3D_Lacet"), [](EtatVue3D& e, double v) { e.Vue3D_Lacet = float(v); }},
        {QStringLiteral("Vue3D_Tangage"), [](EtatVue3D& e, double v) { e.Vue3D_Tangage = float(v); }},
        {QStringLiteral("Vue3D_Distance"), [](EtatVue3D& e, double v) { e.Vue3D_Distance = float(v); }},
        {QStringLiteral("Vue3D_Pas_Rotation"), [](EtatVue3D& e, double v) { e.Vue3D_Pas_Rotation = float(v); }},
        {QStringLiteral("Vue3D_Pas_Zoom"), [](EtatVue3D& e, double v) { e.Vue3D_Pas_Zoom = float(v); }},
        {QStringLiteral("Vue3D_Verrou"), [](EtatVue3D& e, double v) { e.Vue3D_Verrou = int(vx::num::roundHalfEvenInt(v)); }},
        {QStringLiteral("Vue3D_Souris_X"), [](EtatVue3D& e, double v) { e.Vue3D_Souris_X = int(vx::num::roundHalfEvenInt(v)); }},
        {QStringLiteral("Vue3D_Souris_Y"), [](EtatVue3D& e, double v) { e.Vue3D_Souris_Y = int(vx::num::roundHalfEvenInt(v)); }},
        {QStringLiteral("Vue3D_Redessine"), [](EtatVue3D& e, double v) { e.Vue3D_Redessine = int(vx::num::roundHalfEvenInt(v)); }},
        {QStringLiteral("Vue3D_Objet"), [](EtatVue3D& e, double v) { e.Vue3D_Objet = int(vx::num::roundHalfEvenInt(v)); }},
    };
}

// viewer SCRIPT
int viewer(const QStringList& args, QTextStream& out) {
    // Return codes: 2 for a wrong argument count, 1 for an unreadable script or at least one
    // rejected line, 0 otherwise.
    if (args.size() != 1) return 2;
    const auto lines = vx::textfile::readLines(args[0]);
    if (!lines) {
        vx::probe::print(out, QStringLiteral("error"), QStringLiteral("cannot read ") + args[0]);
        return 1;
    }
    // Must come before the form lookups below, so that the references taken there belong to the
    // reset models.
    vx::resetForms();
    // Declared ahead of vue and rep, which are built on it, so it is destroyed after them.
    auto store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    EtatVue3D e;
    Vue3D_Charge(s, e);
    Vue3D vue(s, e, 385, 305);
    vx::FormModel& bloc = vx::form(QStringLiteral("BLOC"));
    vx::FormModel& config = vx::form(QStringLiteral("FrmConfig"));
    config.control(QStringLiteral("Option3"), 0).setChecked(true);
    ControlesRepresentationFormulaire controles(bloc);
    Representation rep(s, e, vue, controles);
    // The hooks tie rep to the form models, one supplying the inputs and the other taking them
    // back. They are set before initialise() so that they are already in place when it runs.
    rep.hooks.entrees = [] { return entreesDesModeles(); };
    rep.hooks.retour = [](const EntreesScene& in) { rendAuxModeles(in); };
    rep.initialise();
    const auto champs = valeurs();

    int rc = 0;
    // k counts from 1 and includes blank and comment lines, so a bad command on the script's third
    // line is reported as error3.
    for (int k = 1; k <= lines->size(); ++k) {
        QString line = lines->at(k - 1);
        // A # cuts the line wherever it stands: "turn # again" runs as "turn".
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0) line.truncate(hash);
        const QStringList w = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (w.isEmpty()) continue;
        // Gives no value for a missing word as well as for a malformed number. The conditions
        // below test it before dereferencing, so "move 1 10 abc" matches no branch, sends no event
        // and ends as an error.
        auto nb = [&](int i) -> std::optional<double> { return i < w.size() ? nombre(w[i]) : std::nullopt; };
        const QString& op = w[0];
        bool ok = true;
        // The first number is cast to int, which truncates, unlike the rounding used by `set`; the
        // two coordinates stay fractional.
        if (op == QLatin1String("move") && w.size() == 4 && nb(1) && nb(2) && nb(3))
            vue.mouseMove(int(*nb(1)), 0, float(*nb(2)), float(*nb(3)));
        else if (op == QLatin1String("down") && w.size() == 3 && nb(1) && nb(2))
            vue.mouseDown(kBoutonGauche, 0, float(*nb(1)), float(*nb(2)));
        else if (op == QLatin1String("keyup") && w.size() == 2 && nb(1))
            vue.keyUp(int(*nb(1)), 0);
        else if (op == QLatin1String("lock") && w.size() == 1)
            rep.Command2_Click();
        else if (op == QLatin1String("pb3d") && w.size() == 1)
            rep.PB_3d_Click();
        else if (op == QLatin1String("turn") && w.size() == 1)
            vue.tour();
        else if (op == QLatin1String("option3") && w.size() == 2 && nb(1))
            Option3_Click(s, e, vue, config, int(*nb(1)));
        else if (op == QLatin1String("set") && w.size() == 3 && champs.count(w[1]) && nb(2))
            champs.at(w[1])(e, *nb(2));
        else if (op == QLatin1String("menu") && w.size() == 2) {
            // The pattern is anchored, so trailing characters are refused. IM_Machine(3) calls
            // Menu_Objet(3), while IM_Machine(5) is above the limit and is rejected.
            static const QRegularExpression machine(QStringLiteral("^IM_Machine\\((\\d+)\\)$"));
            const auto m = machine.match(w[1]);
            if (w[1] == QLatin1String("IM_Filaire")) rep.Menu_Rendu(1);
            else if (w[1] == QLatin1String("IM_Surface")) rep.Menu_Rendu(2);
            else if (w[1] == QLatin1String("IM_Transparent")) rep.Menu_Rendu(3);
            else if (m.hasMatch() && m.captured(1).toInt() <= 4) rep.Menu_Objet(m.captured(1).toInt());
            else ok = false;
        } else
            ok = false;
        // A rejected line does not stop the run: later lines still execute and the final state is
        // still printed, but rc stays 1.
        if (!ok) {
            vx::probe::print(out, QStringLiteral("error%1").arg(k), QStringLiteral("cannot run: ") + line.trimmed());
            rc = 1;
        }
    }

    // Looked up only after the script has run, so the index is the one the events left in the
    // state.
    const Camera3D& cam = s.Cameras[e.Vue3D_Camera];
    auto print = [&](const QString& name, const QString& value) { vx::probe::print(out, name, value); };
    print(QStringLiteral("Vue3D_Lacet"), texte(e.Vue3D_Lacet));
    print(QStringLiteral("Vue3D_Tangage"), texte(e.Vue3D_Tangage));
    print(QStringLiteral("Vue3D_Distance"), texte(e.Vue3D_Distance));
    print(QStringLiteral("Vue3D_Verrou"), QString::number(e.Vue3D_Verrou));
    print(QStringLiteral("zlock"), bloc[QStringLiteral("zlock")].caption());
    print(QStringLiteral("PB_3d"), bloc[QStringLiteral("PB_3d")].caption());
    print(QStringLiteral("Objet"), bloc[QStringLiteral("Objet")].text());
    // Check marks print as -1 or 0, not 1 or 0.
    for (const char* entry : {"IM_Filaire", "IM_Surface", "IM_Transparent"})
        print(QString::fromLatin1(entry), bloc[QString::fromLatin1(entry)].checked() ? QStringLiteral("-1") : QStringLiteral("0"));
    // Covers the same indices, 0 to 4, that the `menu` command accepts.
    for (int i = 0; i <= 4; ++i) {
        const QString entry = QStringLiteral("IM_Machine(%1)").arg(i);
        print(entry, bloc[entry].checked() ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    // Printed as decimal red;green;blue, so pure white would read 255;255;255.
    const QRgb fond = couleurFond(bloc, QStringLiteral("Picture3"));
    print(QStringLiteral("background"), QStringLiteral("%1;%2;%3").arg(qRed(fond)).arg(qGreen(fond)).arg(qBlue(fond)));
    print(QStringLiteral("Render_Mode"), QString::number(cam.Render_Mode));
    print(QStringLiteral("Specular"), QString::number(cam.Specular));
    print(QStringLiteral("camera"), texte(cam.Position));
    print(QStringLiteral("light"), texte(s.Lights[e.Vue3D_Lumiere].Position));
    // The mesh index is fixed at 1, whereas the camera and light indices come from the state.
    print(QStringLiteral("marker"), texte(s.Meshes[1].Position));
    // Tests equality with kVrai, so any other value, even a non-zero one stored by `set`, prints
    // 0.
    print(QStringLiteral("requests"), QString::number(e.Vue3D_Redessine == kVrai ? 1 : 0));
    print(QStringLiteral("turns"), QString::number(vue.tours()));
    return rc;
}

VX_PROBE_COMMAND("viewer", "SCRIPT", viewer);

} // namespace
