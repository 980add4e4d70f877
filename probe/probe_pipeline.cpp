// probe: the cut-feature pipeline on one side of a project.
#include "probe.h"
#include "app/wingfields.h"
#include "probe_rows.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "app/project.h"
#include "core/windowhelpers.h"
#include "geometry/pipeline.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/vxerror.h"

#include <QFileInfo>
#include <QHash>

namespace {

// Loads a wing project into the form model "Main", applies the --set overrides, runs the cut
// features on the root or the tip chart and prints the resulting point table with its extents. The
// form model and the globals carry the state from step to step, so order matters: initial texts
// first, then the project, then both profiles, then the overrides, which thus have the last word
// over the stored values. The exit code is 2 for arguments it rejects, 1 for a project that does
// not load or an error raised by the cuts, and 0 otherwise.
vx::FormModel& mainForm() { return vx::form(QStringLiteral("Main")); }

// Field names of the wing project and the controls that hold them.
const QHash<QString, QString>& fieldControls() {
    // Keys must stay in lower case: applySet lowers the given name before the lookup, so a key
    // with a capital would never be found.
    static const QHash<QString, QString> map = {
        {QStringLiteral("corde_emplanture"), QStringLiteral("Text2")},
        {QStringLiteral("corde_saumon"), QStringLiteral("Text3")},
        {QStringLiteral("epaisseur_emplanture"), QStringLiteral("Text1")},
        {QStringLiteral("epaisseur_saumon"), QStringLiteral("Text4")},
        {QStringLiteral("epaisseur_manuelle_emplanture"), QStringLiteral("Check6")},
        {QStringLiteral("epaisseur_manuelle_saumon"), QStringLiteral("Check7")},
        {QStringLiteral("peau_emplanture"), QStringLiteral("Text22")},
        {QStringLiteral("peau_saumon"), QStringLiteral("Text28")},
        {QStringLiteral("vrillage"), QStringLiteral("Text15")},
        {QStringLiteral("diedre"), QStringLiteral("Text27")},
        {QStringLiteral("envergure"), QStringLiteral("Text17")},
        {QStringLiteral("align_user"), QStringLiteral("zFleche")},
        {QStringLiteral("alignement"), QStringLiteral("Combo1")},
        {QStringLiteral("intrados"), QStringLiteral("Check1")},
        {QStringLiteral("extrados"), QStringLiteral("Check2")},
        {QStringLiteral("longeron_distance_ba"), QStringLiteral("Text8")},
        {QStringLiteral("longeron_largeur"), QStringLiteral("Text9")},
        {QStringLiteral("longeron_hauteur"), QStringLiteral("Text10")},
        {QStringLiteral("longeron_angle"), QStringLiteral("Text16")},
        {QStringLiteral("opposition"), QStringLiteral("Option3")},
        {QStringLiteral("ba"), QStringLiteral("Check4")},
        {QStringLiteral("type_ba"), QStringLiteral("Combo3")},
        {QStringLiteral("hauteur_ba"), QStringLiteral("Text23")},
        {QStringLiteral("profondeur_ba"), QStringLiteral("Text24")},
        {QStringLiteral("angle_mortaise"), QStringLiteral("VScroll2")},
        {QStringLiteral("saignee"), QStringLiteral("Option1")},
        {QStringLiteral("type_saignee"), QStringLiteral("Combo4")},
        {QStringLiteral("saignee_distance_ba"), QStringLiteral("Text14")},
        {QStringLiteral("saignee_diametre"), QStringLiteral("Text11")},
        {QStringLiteral("saignee_hauteur"), QStringLiteral("Text25")},
        {QStringLiteral("aileron_largeur"), QStringLiteral("Text20")},
        {QStringLiteral("decoupes"), QStringLiteral("Togglebutton3")},
    };
    return map;
}

// Controls whose value (check, option, list index, scroll position) is set
// rather than their text.
bool isValueControl(const QString& name) {
    // Only the start of the name counts, so "Check6" and "Togglebutton3" are value controls, while
    // "Text8" and "zFleche" fall through and are set by text.
    for (const char* p : {"check", "option", "combo", "vscroll", "hscroll", "togglebutton"})
        if (name.startsWith(QLatin1String(p), Qt::CaseInsensitive)) return true;
    return false;
}

// Option3 "//" and Option4 "/\" form one group.
void setValue(const QString& control, int v) {
    vx::FormModel& f = mainForm();
    f[control].setValue(v);
    // Clearing one option leaves its partner alone, so both can be 0 at once; only a nonzero value
    // switches the other off.
    if (v == 0) return;
    if (control.compare(QLatin1String("Option3"), Qt::CaseInsensitive) == 0) f[QStringLiteral("Option4")].setValue(0);
    if (control.compare(QLatin1String("Option4"), Qt::CaseInsensitive) == 0) f[QStringLiteral("Option3")].setValue(0);
}

// The initial texts of the main window's cut-feature fields.
void initCutFields() {
    vx::FormModel& f = mainForm();
    const std::pair<const char*, const char*> texts[] = {
        {"Text8", "7"}, {"Text9", "3"}, {"Text10", "3"}, {"Text16", "0"}, {"Text23", "3"}, {"Text24", "3"},
        {"Text14", "5"}, {"Text11", "5"}, {"Text25", "5"}, {"Text20", "5"}, {"Text27", "0"}, {"Text17", "0"},
    };
    for (const auto& [name, text] : texts) f[QString::fromLatin1(name)].setText(QString::fromLatin1(text));
    f[QStringLiteral("Combo3")].setItems({QStringLiteral("Vertical"), QStringLiteral("Mortaise"), QStringLiteral("Circulaire")});
    f[QStringLiteral("Combo4")].setItems({QStringLiteral("Cercle"), QStringLiteral("Rectangle"), QStringLiteral("Losange")});
    // The lists are filled before this, so that index 0 has an item to point to: "Vertical" here,
    // "Cercle" for Combo4.
    f[QStringLiteral("Combo3")].setListIndex(0);
    f[QStringLiteral("Combo4")].setListIndex(0);
    // Goes through setValue rather than the control itself so that Option4 is cleared along with
    // it.
    setValue(QStringLiteral("Option3"), 1);
}

// A stored profile path; when it names no file here, the file of the same
// name beside the project.
QString profilePath(const QString& stored, const QString& projectDir) {
    const QString p = vx::folder::resolve(stored);
    // The resolved path wins over a file of the same name in the project's folder.
    if (QFileInfo::exists(p)) return p;
    const QString beside = vx::folder::findNoCase(projectDir, vx::Nom_Fichier(stored));
    // With no file in either place the stored text goes back unresolved, as the project gave it.
    return QFileInfo::exists(beside) ? beside : stored;
}

// Sets a field by control or field name: NAME=TEXT.
bool applySet(const QString& assignment, QTextStream& out) {
    const qsizetype eq = assignment.indexOf(u'=');
    // Refuses both a missing "=" (index -1) and an empty name (index 0). Only the first "="
    // splits, so "Text8=a=b" gives the text "a=b"; an empty text is accepted.
    if (eq <= 0) return false;
    QString name = assignment.left(eq);
    const QString text = assignment.mid(eq + 1);
    // "Corde_Saumon" becomes "Text3"; a name the table lacks passes through in its own case and is
    // taken as a control name.
    name = fieldControls().value(name.toLower(), name);
    if (isValueControl(name)) {
        double v = 0;
        // Three readings in turn: a whole number text, then a boolean word as 1 or 0, then
        // whatever number the text begins with. The order keeps a plain number from being read as
        // a boolean.
        if (auto n = vx::num::system(text)) v = *n;
        else if (auto b = vx::num::boolean(text)) v = *b ? 1 : 0;
        else v = vx::num::leading(text);
        setValue(name, int(vx::num::roundHalfEvenInt(v)));
    } else {
        mainForm()[name].setText(text);
    }
    Q_UNUSED(out);
    return true;
}

// pipeline PROJECT.cvb --side root|tip [--set NAME=TEXT ...]
int pipeline(const QStringList& args, QTextStream& out) {
    QString project, side = QStringLiteral("root");
    QStringList sets;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option given last, without its value, fails this test and the next, then the third
        // because of its "--", and so ends in the return of 2. A second project name ends there
        // too.
        if (a == QLatin1String("--side") && i + 1 < args.size()) side = args[++i];
        else if (a == QLatin1String("--set") && i + 1 < args.size()) sets << args[++i];
        else if (project.isEmpty() && !a.startsWith(QLatin1String("--"))) project = a;
        else return 2;
    }
    // Checked before the form or the globals are touched, so a bad command line changes nothing.
    if (project.isEmpty() || (side != QLatin1String("root") && side != QLatin1String("tip"))) return 2;
    const bool root = side == QLatin1String("root");

    vx::initMainFields();
    initCutFields();
    const QFileInfo pf(project);
    const QString projectDir = pf.absolutePath();
    vx::folder::setCurrent(projectDir);
    QString path = pf.absoluteFilePath();
    if (!vx::Charge_Projet(path)) return 1;

    vx::FormModel& f = mainForm();
    // The washout field puts "0" back into an empty text.
    if (f[QStringLiteral("Text15")].text().trimmed().isEmpty()) f[QStringLiteral("Text15")].setText(QStringLiteral("0"));
    // Both paths must be settled before the Charge_Profil calls, which are given a side and a
    // chart but no file name: the file comes from these globals.
    vx::g().Fichier_Emplanture = profilePath(vx::g().Fichier_Emplanture, projectDir);
    vx::g().Fichier_Saumon = profilePath(vx::g().Fichier_Saumon, projectDir);
    vx::Charge_Profil(1, vx::rootChart(), 1);
    vx::Charge_Profil(2, vx::tipChart(), 1);
    // The main window shows the profile names in capitals.
    for (int i = 0; i < 2; ++i) {
        vx::Control& box = f.control(QStringLiteral("Text5"), i);
        box.setText(box.text().toUpper());
    }

    // An assignment without a name stops the run with 2 before anything is printed, though the
    // ones before it are already in the form.
    for (const QString& s : sets)
        if (!applySet(s, out)) return 2;

    // Both sides have been loaded by now, but only the chosen one is cut and printed.
    vx::ProfileChart& chart = root ? vx::rootChart() : vx::tipChart();
    int rc = 0;
    try {
        // Set after the overrides, so "decoupes=0" in a --set is overwritten and the cuts are
        // still run. It stands inside the try so that an error raised by the change itself is
        // reported as well.
        f[QStringLiteral("Togglebutton3")].setValue(1);
        vx::Applique_Decoupes(chart);
    } catch (const vx::VxError& e) {
        vx::probe::print(out, QStringLiteral("error"), QString::number(e.number()) + u' ' + e.text());
        // No return here: the table is still printed in the state the error left it, and only the
        // exit code tells the failure.
        rc = 1;
    }

    const vx::PointTable& grid = chart.chartData();
    // Read back from the control after the cuts, so a change made to it meanwhile shows in the
    // output.
    vx::probe::print(out, QStringLiteral("cuts"), QString::number(f[QStringLiteral("Togglebutton3")].value()));
    vx::probe::print(out, QStringLiteral("rows"), QString::number(grid.rowCount()));
    vx::probe::print(out, QStringLiteral("columns"), QString::number(grid.columnCount()));
    // Four cells a row whatever the table holds; cells it lacks are empty.
    vx::probe::printRowLines(out, QStringLiteral("row"), grid, 4);
    vx::probe::printExtents(out, root);
    return rc;
}

VX_PROBE_COMMAND("pipeline", "PROJECT.cvb --side root|tip [--set NAME=TEXT ...]", pipeline);

} // namespace
