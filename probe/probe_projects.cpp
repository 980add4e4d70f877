// probe: project files and the start of the program.
//   project-load FILE    loads a project into the main window's fields
//   project-save IN OUT  loads IN, then saves the fields to OUT
//   start DIR            runs the start-up on a program folder, without a window
#include "probe.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "app/project.h"
#include "app/startup.h"
#include "drive/reglage.h"
#include "geometry/profilechart.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"

// The main window's fields as designed, before anything is loaded. Before its
// first activation (at start-up) the notch-shape list holds its four design
// entries; the language then rebuilds it with three.
void vx::probe::designMain(bool activated) {
    // The model is looked up by name, so the values set here are the ones that the commands below
    // read back through mainForm(). A field that a later load leaves alone still shows its design
    // value in the output.
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    // The values are texts, as the boxes hold them: "100%" keeps its sign, and "Text26(0)" is the
    // whole key of one box, index included.
    const std::pair<const char*, const char*> texts[] = {
        {"Text2", "100"}, {"Text3", "100"}, {"Text1", "30"}, {"Text4", "30"}, {"Text22", "1"}, {"Text28", "1"},
        {"Text15", "1"}, {"Text8", "7"}, {"Text9", "3"}, {"Text10", "3"}, {"Text16", "0"}, {"Text23", "3"},
        {"Text24", "3"}, {"Text14", "5"}, {"Text11", "5"}, {"Text25", "5"}, {"Text20", "5"}, {"Text26(0)", "100%"},
        {"Text26(1)", "100%"},
    };
    for (const auto& [name, text] : texts) m[QString::fromLatin1(name)].setText(QString::fromUtf8(text));
    m[QStringLiteral("Combo1")].setItems({QStringLiteral("Bord de Fuite"), QStringLiteral("Trapèze"),
                                          QStringLiteral("Bord Attaque"), QStringLiteral("Utilisateur")});
    m[QStringLiteral("Combo3")].setItems({QStringLiteral("Vertical"), QStringLiteral("Mortaise"), QStringLiteral("Circulaire")});
    QStringList shapes = {QStringLiteral("Cercle"), QStringLiteral("Rectangle"), QStringLiteral("Losange")};
    // The fourth design entry is an empty text. With activated false the list therefore counts
    // four items, with true it counts three, which decides whether index 3 exists.
    if (!activated) shapes << QString();
    m[QStringLiteral("Combo4")].setItems(shapes);
    m[QStringLiteral("Option3")].setValue(1);
    vx::Control& feed = m[QStringLiteral("HScroll1")];
    // The limits go in before the value, so that 5 is set against 1 to 10 and not against whatever
    // limits the control had.
    feed.setRange(1, 10);
    feed.setValue(5);
    const char* recent[] = {"&aa", "&bb", "&cc", "&dd"};
    // The menu entries count from 1 and the array from 0: entry 1 takes "&aa" and entry 4 takes
    // "&dd". The start command prints the captions of the visible entries, so a design caption
    // there means that start-up did not replace it.
    for (int i = 1; i <= 4; ++i) m.control(QStringLiteral("IM_RECENT"), i).setCaption(QString::fromLatin1(recent[i - 1]));
    // The start command prints the state of these four entries, so "enabled" there is the work of
    // the start-up and not of the design.
    for (const char* entry : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
        m[QString::fromLatin1(entry)].setEnabled(false);
}

namespace {

vx::FormModel& mainForm() { return vx::form(QStringLiteral("Main")); }
using vx::probe::designMain;

// Whole numbers pass through here too; an int widens to double without loss, so list indexes and
// exit codes print in the same form as measures.
QString number(double v) { return vx::num::general(v); }

// Every field that a project load fills, in the order of the load.
void printProjectFields(QTextStream& out) {
    // Boxes print their text, while check boxes, options and lists print their numeric value.
    // Globals stand next to the box that goes with them, as zFleche before Fleche_Aile, so a
    // difference between the two shows in the output.
    vx::FormModel& m = mainForm();
    const vx::Globals& G = vx::g();
    auto text = [&](const char* name) { vx::probe::print(out, QString::fromLatin1(name), m[QString::fromLatin1(name)].text()); };
    auto value = [&](const char* name) {
        vx::probe::print(out, QString::fromLatin1(name), number(m[QString::fromLatin1(name)].value()));
    };
    value("Togglebutton3");
    for (const char* n : {"Text2", "Text1", "Text3", "Text4", "Text22", "Text28"}) text(n);
    vx::probe::print(out, QStringLiteral("Fichier_Emplanture"), G.Fichier_Emplanture);
    text("Text5(0)");
    vx::probe::print(out, QStringLiteral("Fichier_Saumon"), G.Fichier_Saumon);
    text("Text5(1)");
    value("Combo1");
    text("zFleche");
    vx::probe::print(out, QStringLiteral("Fleche_Aile"), number(G.Fleche_Aile));
    text("Text27");
    vx::probe::print(out, QStringLiteral("Diedre_Aile"), number(G.Diedre_Aile));
    text("Text17");
    for (const char* n : {"Check1", "Check2", "Check4"}) value(n);
    for (const char* n : {"Text23", "Text24", "Text8"}) text(n);
    vx::probe::print(out, QStringLiteral("Type_BA"), number(G.Type_BA));
    value("Combo3");
    value("Combo4");
    for (const char* n : {"Text9", "Text10", "Text11", "Text16"}) text(n);
    for (const char* n : {"Option3", "Option4", "Option1"}) value(n);
    for (const char* n : {"Text14", "Text20", "Text15"}) text(n);
}

// A load that fails is a result and not an error of the command: it prints loaded=0 and the fields
// as they then stand, and still returns 0. Status 2 is kept for a missing argument and comes
// before the model is touched.
int projectLoad(const QStringList& args, QTextStream& out) {
    if (args.size() < 1) return 2;
    designMain(true);
    // The path is printed after the call from this same variable, so the line shows what it holds
    // once the load is over.
    QString path = args[0];
    const bool loaded = vx::Charge_Projet(path);
    vx::probe::print(out, QStringLiteral("path"), path);
    vx::probe::print(out, QStringLiteral("loaded"), loaded ? QStringLiteral("1") : QStringLiteral("0"));
    printProjectFields(out);
    return 0;
}

// The exit status follows the saving alone. After a failed load the command prints loaded=0 and
// goes on to save the fields as they are, the design values included.
int projectSave(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    designMain(true);
    QString in = args[0];
    const bool loaded = vx::Charge_Projet(in);
    vx::probe::print(out, QStringLiteral("loaded"), loaded ? QStringLiteral("1") : QStringLiteral("0"));
    // As "Sauvegarder sous": the new name becomes the current project.
    vx::g().Projet_Courant = args[1];
    const bool saved = vx::Save_Projet(args[1]);
    vx::probe::print(out, QStringLiteral("path"), args[1]);
    vx::probe::print(out, QStringLiteral("saved"), saved ? QStringLiteral("1") : QStringLiteral("0"));
    return saved ? 0 : 1;
}

// The program folder and the design values must be in place before Init_Programme runs. The false
// given to designMain selects the state before the first activation, with four notch shapes.
int start(const QStringList& args, QTextStream& out) {
    if (args.size() < 1) return 2;
    vx::folder::setProgram(args[0]);
    designMain(false);
    vx::StartupHooks hooks;
    // -1 means that the start-up has not asked to end. The finProcessus hook stores the exit code
    // here instead of leaving the process, so the command can still print it.
    int ended = -1;
    QStringList calls;
    hooks.finProcessus = [&](int code) { ended = code; };
    // The two display routines are replaced by recorders. Their names are kept in call order and
    // printed at the end, joined by ";", so both order and repeated calls can be seen. The hooks
    // hold references to locals of this function and must not be called after it returns.
    hooks.Maj_Affichage_Profils = [&] { calls << QStringLiteral("Maj_Affichage_Profils"); };
    hooks.Maj_Mode_Aile_Couple = [&] { calls << QStringLiteral("Maj_Mode_Aile_Couple"); };
    const std::optional<QString> projetStocke = vx::Init_Programme(hooks);
    // A start-up that ended itself is a valid outcome: the output is the single line ended=<code>,
    // 0 included, and none of the state below is printed.
    if (ended >= 0) {
        vx::probe::print(out, QStringLiteral("ended"), number(ended));
        return 0;
    }
    vx::FormModel& m = mainForm();
    const vx::Globals& G = vx::g();
    vx::probe::print(out, QStringLiteral("helper"), G.Lib_Bits ? QStringLiteral("1") : QStringLiteral("0"));
    vx::probe::print(out, QStringLiteral("Langue"), G.Langue);
    vx::probe::print(out, QStringLiteral("Port_LPT"), number(G.Port_LPT));
    vx::probe::print(out, QStringLiteral("Valeur_Chauffe"), number(vx::drive::reglage().Valeur_Chauffe.load()));
    vx::probe::print(out, QStringLiteral("HScroll1"), number(m[QStringLiteral("HScroll1")].value()));
    // The stored last project as the start read it ("Init": the settings load
    // ended before that key).
    vx::probe::print(out, QStringLiteral("Tampon_Global"), projetStocke.value_or(QStringLiteral("Init")));
    vx::probe::print(out, QStringLiteral("Projet_Courant"), G.Projet_Courant);
    vx::probe::print(out, QStringLiteral("caption"), m.caption());
    for (int i = 1; i <= 4; ++i) {
        const vx::Control& e = m.control(QStringLiteral("IM_RECENT"), i);
        // A hidden entry prints "hidden" in place of its caption, so an old caption left behind an
        // invisible entry does not appear.
        vx::probe::print(out, QStringLiteral("IM_RECENT(%1)").arg(i),
                         e.visible() ? e.caption() : QStringLiteral("hidden"));
    }
    vx::probe::print(out, QStringLiteral("IM_SEPa"), m[QStringLiteral("IM_SEPa")].visible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    for (const char* c : {"MSChart1", "MSChart3"}) {
        // The row count is printed for a hidden chart as well, which tells a chart that is filled
        // but not shown from an empty one.
        const vx::ProfileChart& ch = vx::chart(QString::fromLatin1(c));
        vx::probe::print(out, QString::fromLatin1(c), ch.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
        vx::probe::print(out, QString::fromLatin1(c) + QStringLiteral(".rows"), number(ch.rowCount()));
    }
    for (const char* entry : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
        vx::probe::print(out, QString::fromLatin1(entry),
                         m[QString::fromLatin1(entry)].enabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    for (const char* n : {"Check6", "Check7"})
        vx::probe::print(out, QString::fromLatin1(n), number(m[QString::fromLatin1(n)].value()));
    vx::probe::print(out, QStringLiteral("calls"), calls.join(u';'));
    // The list is the one that project-load prints, in the same order, so the two outputs can be
    // compared line by line.
    printProjectFields(out);
    return 0;
}

VX_PROBE_COMMAND("project-load", "FILE", projectLoad);
VX_PROBE_COMMAND("project-save", "IN OUT", projectSave);
VX_PROBE_COMMAND("start", "DIR", start);

} // namespace
