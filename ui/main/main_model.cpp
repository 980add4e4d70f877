/*
 * Gives the main window's form model its design state: captions, texts, lists, ranges, and what is
 * hidden or disabled at first. Constant tables pair control names with starting values;
 * initMainModel walks through them, finding each control by its name, and then sets one by one
 * what the tables do not hold. numEntries and menus build their lists at the first call and hand
 * out the same ones afterwards, and attachNumEntries goes over the numeric fields in a separate
 * pass. Form_Load and Form_Activate later replace part of these values with the configured and
 * remembered ones.
 */
#include "main_model.h"
#include "app/wingfields.h"

#include "geometry/profiles.h"

namespace vx::mainwin {

namespace {

// The tables hold accents and arrows, so their bytes must be read as UTF-8; read as Latin-1, an
// "é" would come out as two characters.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// A pair of pointers to string literals, which own nothing and are turned into QString by s() at
// each use. The same pair serves both tables: in kCaptions the second member goes to setCaption,
// in kTexts to setText.
struct Caption {
    const char* name;
    const char* caption;
};

// Labels, frames, buttons and boxes with their designed captions.
const Caption kCaptions[] = {
    {"Frame1(0)", "Emplanture"},
    {"Frame1(1)", "Saumon"},
    {"Frame2(1)", "Dimensions de l'Aile"},
    {"Frame5", "Déplacements"},
    {"Frame6", "Alignement du Saumon"},
    {"Frame7", "Vitesse Avance"},
    {"Frame8", "Options du Graphique"},
    {"Frame9", "Chauffe"},
    {"Frame10", "Gestion de la Peau"},
    {"Frame11", "Dimensions Aileron"},
    {"Label2", "Corde emplanture (mm)"},
    {"Label40", "Epaisseur max (mm)"},
    {"Label3", "Corde Saumon (mm)"},
    {"Label41", "Epaisseur max (mm)"},
    {"Label42", "Envergure panneau (mm)"},
    {"Label43", "Flèche (mm)"},
    {"Label16", "Vrillage (°)"},
    {"Label44", "Dièdre (°)"},
    {"Label45", "Emplanture (mm)"},
    {"Label46", "Saumon (mm)"},
    {"Label47", "Emplanture (mm)"},
    {"Label48", "Offset B.A. (%)"},
    {"Label49", "Angle (°)"},
    {"Label50", "Largeur (mm)"},
    {"Label51", "Profond. (mm)"},
    {"Label52", "Hauteur"},
    {"Label53", "Profondeur"},
    {"Label54", "Offset B.A. (%)"},
    {"Label55", "Diamètre (mm)"},
    {"Label25", "Hauteur (mm)"},
    {"Label56", "Pente (°)"},
    {"Label57", "Axe gauche"},
    {"Label58", "Axe Droit"},
    {"Label59", "mm"},
    {"Label60", "mm"},
    {"Label61", "%"},
    {"Label62", "mm/s"},
    {"Label64", "I I I I I I I I I I I I I I I I I I I I I I "},
    {"Label65", "USB"},
    {"Check1", "Intrados"},
    {"Check2", "Extrados"},
    {"Check4", "Bord Attaque"},
    {"Check10", "Synchroniser"},
    {"Check11", "Guillotine"},
    {"Option1", "Non"},
    {"Option3", "//"},
    {"Option4", "/\\"},
    {"Togglebutton1", "Points On"},
    {"Togglebutton2", "Axes On"},
    {"Togglebutton3", "découpes"},
    {"Command2", "&STOP"},
    {"Command3", "&SAP"},
    {"Command4", "&GO"},
    {"Command7", "X"},
    {"PB_Chauffe", "On/Off"},
    {"Command1(0)", "▼"},
    {"Command1(1)", "►"},
    {"Command1(2)", "◄"},
    {"Command1(3)", "▲"},
    {"Command1(4)", "▼"},
    {"Command1(5)", "►"},
    {"Command1(6)", "◄"},
    {"Command1(7)", "▲"},
};

// Plain text boxes and read-outs with their designed texts.
const Caption kTexts[] = {
    {"Text2", "100"},  {"Text1", "30"},      {"Text3", "100"},      {"Text4", "30"},   {"Text17", "400"},
    {"Text29", "Text29"}, {"Text30", "Text30"}, {"Text5(0)", ""},   {"Text5(1)", ""},  {"Text26(0)", "100%"},
    {"Text26(1)", "100%"}, {"Text18", ""},    {"Text19", ""},       {"Text32", ""},    {"Text6", ""},
    {"Text7", ""},     {"Text31", ""},        {"Indice", "50"},     {"Indice1", "5"},
};

// Hidden at design.
const char* const kHidden[] = {
    "Text29", "Text30", "Text18", "Text19", "Text32", "Text6", "Text7", "Text31",
    "Text25", "Label25", "VScroll2", "Togglebutton3", "IM_SEPa",
    "IM_RECENT(1)", "IM_RECENT(2)", "IM_RECENT(3)", "IM_RECENT(4)",
};

// Entries of the Profils menu that start-up enables once a project is open.
const char* const kDisabled[] = {
    "IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE",
};

// Commands whose routines are not part of the program yet. (The entries that
// open another window are enabled only once that window is registered; see
// main_windows.h.)
const std::vector<const char*> kPending = {};

} // namespace

// Handed out by reference, so that a caller such as Form_Load, which sets Led_USB through it,
// changes the model itself.
FormModel& mainForm() { return form(QStringLiteral("Main")); }

// One row for each numeric field: its name, its entry settings and its starting text.
// initMainModel writes the text and attachNumEntries applies the settings, so a field added here
// gets both without further code.
const std::vector<NumEntrySpec>& numEntries() {
    using R = numentry::Reglages;
    // Built once and kept until the program ends, so the returned reference stays valid. A row's
    // settings need not be the last word: the row of Text10 gives 0 and 150, but Form_Activate
    // sets its upper bound to half of Text4, which is 15 for the starting text of 30.
    static const std::vector<NumEntrySpec> list = {
        {QStringLiteral("zFleche"), R{-500, 500, 5, false, true}, QStringLiteral("1")},
        {QStringLiteral("Text15"), R{-10, 10, 0.1, true, true}, QStringLiteral("1")},
        {QStringLiteral("Text27"), R{-5, 8, 0.1, true, true}, QStringLiteral("1")},
        {QStringLiteral("Text22"), R{0, 5, 0.1, true, false}, QStringLiteral("1")},
        {QStringLiteral("Text28"), R{0, 5, 0.1, true, false}, QStringLiteral("1")},
        {QStringLiteral("Text8"), R{7, 80, 0.5, false, false}, QStringLiteral("7")},
        {QStringLiteral("Text16"), R{-90, 90, 1, false, true}, QStringLiteral("0")},
        {QStringLiteral("Text9"), R{3, 15, 1, false, false}, QStringLiteral("3")},
        {QStringLiteral("Text10"), R{0, 150, 1, false, false}, QStringLiteral("3")},
        {QStringLiteral("Text23"), R{0, 15, 1, false, false}, QStringLiteral("3")},
        {QStringLiteral("Text24"), R{0, 20, 1, false, false}, QStringLiteral("3")},
        {QStringLiteral("Text14"), R{1, 80, 0.5, false, false}, QStringLiteral("5")},
        {QStringLiteral("Text11"), R{0.5, 15, 0.5, false, false}, QStringLiteral("5")},
        {QStringLiteral("Text25"), R{1, 15, 0.5, false, false}, QStringLiteral("5")},
        {QStringLiteral("Text20"), R{0, 50, 0.5, false, false}, QStringLiteral("5")},
        {QStringLiteral("Pente"), R{0, 90, 0.5, true, false}, QStringLiteral("5")},
        {QStringLiteral("Text12"), R{0, 1000, 1, true, false}, QStringLiteral("10")},
        {QStringLiteral("Text13"), R{0, 1000, 1, true, false}, QStringLiteral("10")},
    };
    return list;
}

// The whole menu tree as a flat list, each row giving the parent's name first; an empty parent
// marks a top-level menu. A parent stands before its children, so one pass from the top finds it
// already there. The two pop-up menus are top-level rows as well, and Form_Activate hides them
// from the menu bar.
const std::vector<MenuSpec>& menus() {
    using K = MenuSpec::Kind;
    // Names must stay unique, separators included, because the model finds its controls by them;
    // hence the many spellings of the separators. The numbers of IM_Language are fixed too:
    // IM_Language_Click uses 0, 1 and 2 to pick the French, English and Spanish file.
    static const std::vector<MenuSpec> list = {
        {"", "MN_Fich", s("&Fichier"), "", K::Menu},
        {"MN_Fich", "MN_New", s("&Nouveau"), "", K::Submenu},
        {"MN_New", "IM_NEW_PROJECT", s("Fichier &Projet"), "Ctrl+P", K::Item},
        {"MN_New", "IM_NEW_FUSELAGE", s("Fichier &Fuselage"), "Ctrl+F", K::Item},
        {"MN_Fich", "MN_Open", s("&Ouvrir"), "F5", K::Item},
        {"MN_Fich", "MN_Save", s("&Sauvegarder"), "Ctrl+S", K::Item},
        {"MN_Fich", "MN_Save_Under", s("Sauvegarder sous"), "", K::Item},
        {"MN_Fich", "IM_SEPaaa", "-", "", K::Separator},
        {"MN_Fich", "IM_Import", s("&Importer"), "", K::Submenu},
        {"IM_Import", "IM_DXF", s("&Fichier DXF"), "", K::Item},
        {"IM_Import", "IM_Import_Cut", s("&Fichiers Cut"), "", K::Item},
        {"IM_Import", "IM_Import_PLT", s("&Fichiers PLT"), "", K::Item},
        {"MN_Fich", "IM_EXPORT", s("&Exporter"), "", K::Submenu},
        {"IM_EXPORT", "IM_EXPORT_CUT", s("&Fichiers &Cut"), "", K::Item},
        {"MN_Fich", "IM_SEPa", "-", "", K::Separator},
        {"MN_Fich", "IM_RECENT(1)", s("&aa"), "", K::Item},
        {"MN_Fich", "IM_RECENT(2)", s("&bb"), "", K::Item},
        {"MN_Fich", "IM_RECENT(3)", s("&cc"), "", K::Item},
        {"MN_Fich", "IM_RECENT(4)", s("&dd"), "", K::Item},
        {"MN_Fich", "IM_SEPB", "-", "", K::Separator},
        {"MN_Fich", "MN_QUIT", s("&Quitter"), "Ctrl+Q", K::Item},
        {"", "MN_Tools", s("&Outils"), "", K::Menu},
        {"MN_Tools", "IM_CONF", s("&Configuration"), "", K::Submenu},
        {"IM_CONF", "MN_CONFIG", s("&Configuration Machine"), "", K::Item},
        {"IM_CONF", "IM_SEPaa", "-", "", K::Separator},
        {"IM_CONF", "IM_Notepad", s("&Edition VORLIX.INI"), "", K::Item},
        {"IM_CONF", "IM_Lang_Edit", s("&Edition Fichier Langues"), "", K::Item},
        {"MN_Tools", "Sep4", "-", "", K::Separator},
        {"MN_Tools", "IM_BLOC", s("Représentation du Bloc"), "F6", K::Item},
        {"MN_Tools", "Sep2", "-", "", K::Separator},
        {"MN_Tools", "IM_PROFIL", s("&Editeur de profil"), "F2", K::Item},
        {"MN_Tools", "IM_Fuselages", s("E&diteur de Fuselages"), "F3", K::Item},
        {"MN_Tools", "IM_Comment", s("Editeur du &Projet"), "F7", K::Item},
        {"MN_Tools", "Sep3", "-", "", K::Separator},
        {"MN_Tools", "IM_MATERIAL", s("&Gestion des Matériaux"), "Ctrl+M", K::Item},
        {"MN_Tools", "SEPx", "-", "", K::Separator},
        {"MN_Tools", "IM_TTONCONS", s("Calcul des &Tronçons"), "F4", K::Item},
        {"MN_Tools", "SEP99", "-", "", K::Separator},
        {"MN_Tools", "IM_Jauge", s("Affichage de la &Jauge"), "F12", K::Item},
        {"", "IM_Nervure", s("&Profils"), "", K::Menu},
        {"IM_Nervure", "IM_Emplanture", s("&Emplanture"), "", K::Item},
        {"IM_Nervure", "IM_Saumon", s("&Saumon"), "", K::Item},
        {"IM_Nervure", "Sep5", "-", "", K::Separator},
        {"IM_Nervure", "IM_BROWSE", s("&Browser"), "Ctrl+B", K::Item},
        {"IM_Nervure", "Sep0", "-", "", K::Separator},
        {"IM_Nervure", "IM_Harmoniser_Emplanture", s("&Harmoniser l'Emplanture"), "Ctrl+E", K::Item},
        {"IM_Nervure", "IM_Harmoniser_Saumon", s("&Harmoniser le Saumon"), "Ctrl+H", K::Item},
        {"", "MN_HELP(1)", s("&Aide"), "", K::Menu},
        {"MN_HELP(1)", "MN_HLP", s("&Aide sur ..."), "F1", K::Item},
        {"MN_HELP(1)", "MN_About", s("A &Propos"), "", K::Item},
        {"MN_HELP(1)", "IM_Lnguage", s("&Langue"), "", K::Submenu},
        {"IM_Lnguage", "IM_Language(0)", s("&Français"), "", K::Item},
        {"IM_Lnguage", "IM_Language(1)", s("&Anglais"), "", K::Item},
        {"IM_Lnguage", "IM_Language(2)", s("&Espagnol"), "", K::Item},
        {"", "mnupopAction", s("Pop_UP_Emplanture"), "", K::Menu},
        {"mnupopAction", "IM_NEW_Emplanture", s("&Nouveau profil"), "", K::Item},
        {"mnupopAction", "IM_SEP00", "-", "", K::Separator},
        {"mnupopAction", "IM_EDIT_PROFIL", s("Editer le Profil"), "", K::Item},
        {"mnupopAction", "IM_EMPL_Harmoniser", s("&Harmoniser l'Emplanture"), "", K::Item},
        {"mnupopAction", "IM_NBPOINTS", s("&Modifier le nombre de Points"), "", K::Item},
        {"mnupopAction", "Sep1", "-", "", K::Separator},
        {"mnupopAction", "IM_BROWSER", s("Browser"), "", K::Item},
        {"", "mnupopActions", s("Pop_UP_Saumon"), "", K::Menu},
        {"mnupopActions", "IM_New_Saumon", s("&Nouveau profil"), "", K::Item},
        {"mnupopActions", "IM_SEP0", "-", "", K::Separator},
        {"mnupopActions", "IM_EDIT_PROFILs", s("Editer le Profil"), "", K::Item},
        {"mnupopActions", "IM_SAUMON_Harmoniser", s("Harmoniser le Saumon"), "", K::Item},
        {"mnupopActions", "IM_NBPOINTS_SAUMON", s("&Modifier le nombre de Points"), "", K::Item},
        {"mnupopActions", "IM_SEP", "-", "", K::Separator},
        {"mnupopActions", "IM_BROWSERs", s("Browser"), "", K::Item},
    };
    return list;
}

// Can be run again on the same model, since it assigns fixed values and adds nothing to what is
// there. It does overwrite what was entered meanwhile, so it belongs before the project and the
// settings are loaded.
void initMainModel(FormModel& f) {
    // The earlier state is remembered rather than assumed false: called during an outer fill, this
    // function leaves the flag set for the rest of that fill.
    const bool was = f.filling;
    f.filling = true;
    f.setCaption(QStringLiteral("VORLIX"));
    // The fields the profile routines read, with the hidden extent boxes at "0".
    vx::initMainFields();

    for (const Caption& c : kCaptions) f[s(c.name)].setCaption(s(c.caption));
    // Comes after initMainFields, so where both write a field the text of the table stays. kTexts
    // and numEntries have no field in common, and the order of these two loops is therefore free.
    for (const Caption& c : kTexts) f[s(c.name)].setText(s(c.caption));
    for (const NumEntrySpec& e : numEntries()) f[e.name].setText(e.text);
    // Only the caption is copied into the model; parent, shortcut and kind are read from menus()
    // itself.
    for (const MenuSpec& m : menus()) f[m.name].setCaption(m.caption);

    f[QStringLiteral("Command2")].setToolTip(s("Arrête le mouvement des moteurs"));
    f[QStringLiteral("Command3")].setToolTip(s("Script d'Actions Synchronisées"));
    for (int i = 0; i < 4; ++i) f.control(QStringLiteral("Command5"), i).setToolTip(s("Réduire"));
    // Nothing is set on these eight controls, numbered 0 to 7; they are only asked for by index.
    for (int i = 0; i < 8; ++i) f.control(QStringLiteral("Option5"), i);

    // Lists: the designed entries, nothing selected.
    Control& combo1 = f[QStringLiteral("Combo1")];
    combo1.setItems({s("Bord de Fuite"), s("Trapèze"), s("Bord Attaque"), s("Utilisateur")});
    // Form_Load relies on this -1: an index still below 0 after the start-up means that no
    // alignment was chosen, and it then runs zFleche_Change to find one.
    combo1.setListIndex(-1);
    Control& combo3 = f[QStringLiteral("Combo3")];
    // The order is part of the stored data: Form_Activate uses Type_BA directly as the index, so 0
    // is Vertical, 1 Mortaise and 2 Circulaire. A new entry belongs at the end.
    combo3.setItems({s("Vertical"), s("Mortaise"), s("Circulaire")});
    combo3.setListIndex(-1);
    Control& combo4 = f[QStringLiteral("Combo4")];
    // The index is Type_Saignee in the same way: 0 Cercle, 1 Rectangle, 2 Losange.
    combo4.setItems({s("Cercle"), s("Rectangle"), s("Losange")});
    combo4.setListIndex(-1);

    // The tabs of the wing data.
    Control& tabs = f[QStringLiteral("sstab1")];
    tabs.setItems({s("Longerons"), s("Saignée"), s("Peau"), s("Alignement")});
    tabs.setValue(0);

    // Option pair of the spar slant: "//" selected.
    f[QStringLiteral("Option3")].setValue(1);
    // Cleared explicitly, so that a repeated call cannot leave both options of the pair set.
    f[QStringLiteral("Option4")].setValue(0);

    // Scroll bars and sliders: bounds, steps, values.
    Control& vs2 = f[QStringLiteral("VScroll2")];   // 45 at the top end, -45 at the bottom end
    vs2.setRange(-45, 45);
    vs2.setStep(5);
    vs2.setValue(0);
    Control& heat = f[QStringLiteral("HScroll11")];
    // The upper bound holds only until Form_Activate puts Timer_Chauffe in its place. The lower
    // bound of 1 is read back and kept there, and it agrees with the smallest heat value that
    // Form_Activate lets through.
    heat.setRange(1, 250);
    heat.setStep(5);
    heat.setExtra(QStringLiteral("LargeChange"), 10);
    heat.setValue(125);
    Control& feed = f[QStringLiteral("HScroll1")];
    // Here too only the lower bound lasts, the upper one becoming V_Max at activation.
    feed.setRange(1, 10);
    feed.setStep(1);
    // Matches the starting text "5" of Indice1. Should V_Max be lower, say 4, setSliderRange
    // brings the slider down to 4 and Form_Activate writes that into Indice1.
    feed.setValue(5);
    f[QStringLiteral("PB_Chauffe")].setValue(0);

    // Locked read-outs.
    for (const char* n : {"Text5(0)", "Text5(1)", "Text26(0)", "Text26(1)"}) f[s(n)].setLocked(true);

    // The USB indicator shows "no board" (picture 2).
    f[QStringLiteral("Led_USB")].setValue(2);

    // Form_Activate shows part of these again: Text18, Text19 and Text32 with the root chart,
    // Text6, Text7 and Text31 with the tip chart, and Togglebutton3 when both charts are visible.
    for (const char* n : kHidden) f[s(n)].setVisible(false);
    // At activation a visible tip chart enables the two harmonise entries and IM_BROWSE. Without
    // it the harmonise entries are disabled again, while IM_BROWSE keeps its state.
    for (const char* n : kDisabled) f[s(n)].setEnabled(false);
    // With kPending empty no control is marked; a name added to that list gets the mark that
    // isPending reads.
    for (const char* n : kPending) f[s(n)].setExtra(QStringLiteral("Pending"), true);

    f.filling = was;
}

// Works on the names of numEntries, so the form passed in must be the one that holds these fields.
void attachNumEntries(FormModel& f) {
    for (const NumEntrySpec& e : numEntries()) numentry::attach(f[e.name], e.reglages);
}

// A control that never got the mark has no such extra, and the missing value reads as false.
bool isPending(const Control& c) { return c.extra(QStringLiteral("Pending")).toBool(); }

} // namespace vx::mainwin
