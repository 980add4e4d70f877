#include "language.h"
#include "language_forms.h"

#include "core/globals.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <exception>

namespace vx {

namespace {

// The language index as a number 0, 1 or 2; -1 for anything else.
int languageIndex(const QString& langue) {
    const auto v = num::system(langue);
    if (!v) return -1;
    if (*v == 0) return 0;
    if (*v == 1) return 1;
    if (*v == 2) return 2;
    return -1;
}

// A stored path ("\" or "/" separators) with each missing part looked up
// without regard to case.
QString resolveNoCase(const QString& path) {
    const QString p = QDir::fromNativeSeparators(folder::fromStored(path));
    if (p.isEmpty() || QFileInfo::exists(p)) return QDir::toNativeSeparators(p);
    const QStringList parts = p.split(u'/');
    QString built = parts.front();   // "" for an absolute path
    for (int i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty()) continue;
        const QString dir = built.isEmpty() ? QStringLiteral("/") : built;
        built = folder::findNoCase(dir, parts[i]);
    }
    if (parts.size() == 1) built = p;
    return QDir::toNativeSeparators(built);
}

// One read of a form text, as the helper object reads it: the key, an empty
// default, the form's name as section, the language file; a missing key, an
// empty value and a missing file all give empty text.
QString readFormText(const QString& key, const QString& section, const QString& file) {
    if (IBits* b = g().Lib_Bits) {
        QString k = key, d, s = section, f = file;
        return b->INIProfileRead(k, d, s, f);
    }
    return ini::readShared(file, section, key, QString(), ini::kDefaultSize);
}

QString unEscapeText(const QString& text) {
    if (IBits* b = g().Lib_Bits) {
        QString t = text;
        return b->StringUnEscape(t);
    }
    return lang::unEscape(text);
}

// "Command4(0)" gives "_0"; a control outside an array gives "".
QString arraySuffix(const QString& controlName, QString* base) {
    static const QRegularExpression re(QStringLiteral("^(.*)\\((\\d+)\\)$"));
    const auto m = re.match(controlName);
    if (!m.hasMatch()) {
        *base = controlName;
        return QString();
    }
    *base = m.captured(1);
    return u'_' + m.captured(2);
}

// Runs one step of the translation; a step that fails is skipped.
template <class F>
void guarded(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    } catch (...) {
    }
}

// The form owning a control, or nullptr.
FormModel* owner(Control& c) { return qobject_cast<FormModel*>(c.parent()); }

// Empties a list without running the list's change handling (removing
// entries is no choice of the user); the view follows the items.
void emptyList(Control& list) {
    FormModel* f = owner(list);
    const bool was = f ? f->filling : false;
    if (f) f->filling = true;
    list.clearItems();
    if (f) f->filling = was;
}

// Selects a remembered position again; a position the rebuilt list no
// longer has leaves the list without selection.
void reselect(Control& list, int index) {
    if (index >= list.items().size()) index = -1;
    list.setListIndex(index);
}

// The texts built into the program, by language 0, 1, 2.
using Three = std::array<const char*, 3>;

const Three kMainTabs[4] = {
    {"Longerons", "Ext. Spars", "Ext. Larg."},
    {"Saignée", "I. Spars", "I. Larg."},
    {"Peau", "Contour", "Contorno"},
    {"Alignment", "Alignment", "Alineación"},
};
const Three kCombo3[3] = {
    {"Vertical", "Vertical", "Vertical"},
    {"Mortaise", "Rectangle", "Rectángulo"},
    {"Circulaire", "Circular", "Circular"},
};
const Three kCombo4[3] = {
    {"Cercle", "Circle", "Círculo"},
    {"Rectangle", "Rectangle", "Rectángulo"},
    {"Losange", "Diamond", "Rombo"},
};

const Three kMateriaux[6] = {
    {" Materiau                       ", " Material                       ", " Material                       "},
    {"  Chauffe (%)    ", "  Heat (%)       ", "  Calor (%)      "},
    {"V Min", " Speed Min      ", " Veloc. Min      "},
    {"  Chauffe (%)       ", "  Heat (%)       ", "  Calor (%)      "},
    {"V Max", " Speed Max      ", " Veloc. Max      "},
    {"Epaisseur      ", "Thickness      ", "Espesor      "},
};
const Three kSap[5] = {
    {" Mouvement         ", " Direction         ", " Direccion         "},
    {"  Synchro  ", "  Synchro  ", "  Synchro  "},
    {"   Guillotine  ", "   Guillotine  ", "   Guillotina  "},
    {"   Déplacement  ", "   Move  ", "   Move  "},
    {"  Chauffe ", " Heat ", " Calef. "},
};
const Three kBlocTabs[2] = {
    {"Caractéristiques du Bloc", "Characteristics of the Block", "Características del Bloque"},
    {"Découpe", "Cut", "Corte"},
};
const Three kAlignement[4] = {
    {"Bord de fuite", "Trailing edge", "Borde de salida"},
    {"Trapèze", "Trapezoid", "Trapecio"},
    {"Bord d'attaque", "Leading edge", "Borde de ataque"},
    {"Utilisateur", "User", "Usuario"},
};

QString text(const Three& t, int lang) { return QString::fromUtf8(t[static_cast<std::size_t>(lang)]); }

// The language file's text for a fixed text (`section`, `key`), or the
// text built into the program when the file has none.
QString fixedText(const char* section, const QString& key, const Three& builtIn, int lang) {
    const QString v = Lit_Chaine_Langue(QString::fromLatin1(section), key);
    return v.isEmpty() || v == QLatin1String("0") ? text(builtIn, lang) : lang::unEscape(v);
}

// The header row of a grid: column 0 emptied, then columns 1.. written.
// The language file names the columns ("<grid>_Col_1"... of the form's
// section); a file without them gets the built-in texts.
template <std::size_t N>
void gridHeader(const char* section, Control& grid, int lang, const Three (&columns)[N]) {
    grid.setExtra(QStringLiteral("Row"), 0);
    lang::setGridCell(grid, 0, 0, QString());
    if (lang < 0) return;
    for (std::size_t c = 0; c < N; ++c) {
        const QString key = grid.name() + QStringLiteral("_Col_%1").arg(c + 1);
        lang::setGridCell(grid, 0, static_cast<int>(c) + 1, fixedText(section, key, columns[c], lang));
    }
}

void specifiqueMain(FormModel& f, int lang) {
    Control& combo3 = f[QStringLiteral("Combo3")];
    Control& combo4 = f[QStringLiteral("Combo4")];
    Control& combo1 = f[QStringLiteral("Combo1")];
    const int pos3 = combo3.listIndex();
    const int pos4 = combo4.listIndex();
    const int pos1 = combo1.listIndex();

    Charge_Combo_Alignement(combo1);
    emptyList(combo3);
    emptyList(combo4);
    if (lang >= 0) {
        Control& tabs = f[QStringLiteral("sstab1")];
        // The language file names the tabs (keys "sstab1_Tab_0" to "_3" of
        // section "Main"); a file without them gets the built-in texts.
        for (int t = 0; t < 4; ++t) {
            const QString v = Lit_Chaine_Langue(QStringLiteral("Main"), QStringLiteral("sstab1_Tab_%1").arg(t));
            lang::setTabCaption(tabs, t, v.isEmpty() || v == QLatin1String("0") ? text(kMainTabs[t], lang) : v);
        }
        for (int i = 0; i < 3; ++i) combo3.addItem(fixedText("Main", QStringLiteral("Combo3_Item_%1").arg(i), kCombo3[i], lang));
        for (int i = 0; i < 3; ++i) combo4.addItem(fixedText("Main", QStringLiteral("Combo4_Item_%1").arg(i), kCombo4[i], lang));
    }
    reselect(combo3, pos3);
    reselect(combo4, pos4);
    reselect(combo1, pos1);
}

// The entries of a list filled at design, each from the key
// "<list>_Item_<i>" of the form's section where the file has it; the
// selection stays where it was, and no change handling runs.
void translateItems(const QString& section, Control& list) {
    QStringList items = list.items();
    bool changed = false;
    for (int i = 0; i < items.size(); ++i) {
        const QString v = Lit_Chaine_Langue(section, list.name() + QStringLiteral("_Item_%1").arg(i));
        if (v.isEmpty() || v == QLatin1String("0") || v == items[i]) continue;
        items[i] = lang::unEscape(v);
        changed = true;
    }
    if (!changed) return;
    FormModel* f = owner(list);
    const bool was = f ? f->filling : false;
    if (f) f->filling = true;
    const int index = list.listIndex();
    list.setItems(items);
    if (list.listIndex() != index) list.setListIndex(index);
    if (f) f->filling = was;
}

// The captions of a tab control's tabs, each from the key
// "<tabs>_Tab_<i>" of the form's section where the file has it.
void translateTabs(const QString& section, Control& tabs) {
    for (int t = 0; t < tabs.items().size(); ++t) {
        const QString v = Lit_Chaine_Langue(section, tabs.name() + QStringLiteral("_Tab_%1").arg(t));
        if (!v.isEmpty() && v != QLatin1String("0")) lang::setTabCaption(tabs, t, lang::unEscape(v));
    }
}

void specifiqueCds(FormModel& f) {
    const QString section = f.name();
    translateTabs(section, f[QStringLiteral("sstab1")]);
    translateItems(section, f[QStringLiteral("i_align")]);
    translateItems(section, f[QStringLiteral("I_degagement")]);
}

void specifiqueBloc(FormModel& f, int lang) {
    if (lang >= 0) {
        Control& tabs = f[QStringLiteral("SSTab1")];
        for (int t = 0; t < 2; ++t)
            lang::setTabCaption(tabs, t, fixedText("BLOC", QStringLiteral("SSTab1_Tab_%1").arg(t), kBlocTabs[t], lang));
    }
    Charge_Combo_Alignement(f[QStringLiteral("Combo1")]);
    translateItems(f.name(), f[QStringLiteral("I_degagement")]);
    const QString title = QStringLiteral("TitleText");
    f[QStringLiteral("MSChart2")].setExtra(title, Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("V2")));
    f[QStringLiteral("MSChart3")].setExtra(title, Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("V3")));
    f[QStringLiteral("MSChart1")].setExtra(title, Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("V1")));
}

} // namespace

namespace lang {

QString fileName(const QString& langue) {
    switch (languageIndex(langue)) {
    case 0: return QStringLiteral("FRANCAIS.LNG");
    case 1: return QStringLiteral("ANGLAIS.LNG");
    case 2: return QStringLiteral("ESPAGNOL.LNG");
    default: return QString();
    }
}

QString filePath(const QString& programFolder, const QString& langue) {
    const QString name = fileName(langue);
    if (name.isEmpty()) return QString();
    const QString dir = folder::findNoCase(resolveNoCase(programFolder), QStringLiteral("Lang"));
    return QDir::toNativeSeparators(folder::findNoCase(dir, name));
}

QString currentFile() { return filePath(folder::program(), g().Langue); }

QString unEscape(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    t.replace(QStringLiteral("\\f"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return t;
}

QString tabCaption(const Control& tabs, int index) { return tabs.items().value(index); }

void setTabCaption(Control& tabs, int index, const QString& caption) {
    if (index < 0) return;
    QStringList items = tabs.items();
    while (items.size() <= index) items << QString();
    if (items[index] == caption && tabs.items().size() == items.size()) return;
    items[index] = caption;
    tabs.setItems(items);
}

static QString cellKey(int row, int col) {
    return QStringLiteral("Cell(%1,%2)").arg(row).arg(col);
}

QString gridCell(const Control& grid, int row, int col) { return grid.extra(cellKey(row, col)).toString(); }

void setGridCell(Control& grid, int row, int col, const QString& text) {
    grid.setExtra(QStringLiteral("Row"), row);
    grid.setExtra(QStringLiteral("Col"), col);
    grid.setExtra(cellKey(row, col), text);
}

} // namespace lang

QString Lit_Chaine_Langue(const QString& section, const QString& key) {
    const QString file = lang::currentFile();
    if (file.isEmpty()) return QStringLiteral("0");
    return ini::readShared(file, section, key, QStringLiteral("0"), ini::kDefaultSize);
}

QString Texte_Langue(const QString& section, const QString& key, const QString& francais, const QStringList& args) {
    const QString file = lang::currentFile();
    QString t = francais;
    if (!file.isEmpty()) {
        // A missing key reads as the default: a marker no file holds.
        static const QString kAbsent = QStringLiteral("\x01");
        const QString v = ini::readShared(file, section, key, kAbsent, ini::kDefaultSize);
        if (v != kAbsent) t = lang::unEscape(v);
    }
    // Each marker is replaced once, from the text as written, so that an
    // inserted name holding "%2" stays as it is.
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'%' && i + 1 < t.size() && t[i + 1].isDigit() && t[i + 1] != u'0') {
            const int n = t[i + 1].digitValue();
            if (n <= args.size()) {
                out += args[n - 1];
                ++i;
                continue;
            }
        }
        out += t[i];
    }
    return out;
}

void Traduire_Form(FormModel& form) {
    if (g().Fichier_Langue.isEmpty()) return;
    QString file;
    guarded([&] { file = resolveNoCase(g().Fichier_Langue); });
    const QString section = form.name();

    guarded([&] {
        const QString v = readFormText(QStringLiteral("Caption"), section, file);
        if (!v.isEmpty()) form.setCaption(unEscapeText(v));
    });

    // The names are copied: a step may create no control, but stay safe.
    const QStringList names = form.names();
    for (const QString& name : names) {
        Control& c = form[name];
        QString base;
        const QString suffix = arraySuffix(name, &base);
        guarded([&] {
            if (c.caption().isEmpty()) return;
            const QString v = readFormText(base + QStringLiteral("_Caption") + suffix, section, file);
            if (!v.isEmpty()) c.setCaption(unEscapeText(v));
        });
        guarded([&] {
            if (c.text().isEmpty()) return;
            const QString v = readFormText(base + QStringLiteral("_Text") + suffix, section, file);
            if (!v.isEmpty()) c.setText(unEscapeText(v));
        });
        guarded([&] {
            if (c.toolTip().isEmpty()) return;
            const QString v = readFormText(base + QStringLiteral("_ToolTipText") + suffix, section, file);
            if (!v.isEmpty()) c.setToolTip(unEscapeText(v));
        });
    }
}

void Traduire_Specifique(FormModel& form, const QString& langue) {
    const int lang = languageIndex(langue);
    const QString name = form.name();
    if (name.compare(QLatin1String("Main"), Qt::CaseInsensitive) == 0) {
        specifiqueMain(form, lang);
    } else if (name.compare(QLatin1String("MATERIAUX"), Qt::CaseInsensitive) == 0) {
        gridHeader("MATERIAUX", form[QStringLiteral("Grille")], lang, kMateriaux);
    } else if (name.compare(QLatin1String("SAP"), Qt::CaseInsensitive) == 0) {
        gridHeader("SAP", form[QStringLiteral("MSFlexGrid1")], lang, kSap);
    } else if (name.compare(QLatin1String("BLOC"), Qt::CaseInsensitive) == 0) {
        specifiqueBloc(form, lang);
    } else if (name.compare(QLatin1String("FrmConfig"), Qt::CaseInsensitive) == 0) {
        // The motor side list and the tabs, where the form has them.
        if (form.has(QStringLiteral("Combo3"))) translateItems(name, form[QStringLiteral("Combo3")]);
        if (form.has(QStringLiteral("SSTab1"))) translateTabs(name, form[QStringLiteral("SSTab1")]);
    } else if (name.compare(QLatin1String("F_CDS"), Qt::CaseInsensitive) == 0) {
        specifiqueCds(form);
    } else if (name.compare(QLatin1String("TRONCONS"), Qt::CaseInsensitive) == 0) {
        Charge_Combo_Alignement(form[QStringLiteral("Combo1")]);
    }
}

void Charge_Combo_Alignement(Control& combo) {
    emptyList(combo);
    const int lang = languageIndex(g().Langue);
    if (lang < 0) return;
    for (int i = 0; i < 4; ++i) combo.addItem(fixedText("Main", QStringLiteral("Alignement_%1").arg(i), kAlignement[i], lang));
}

void Traduire_Boutons_Main(int button) {
    const char* control = nullptr;
    const char* pressed = nullptr;
    const char* released = nullptr;
    switch (button) {
    case 1: control = "Togglebutton3"; pressed = "TB10"; released = "TB1"; break;
    case 2: control = "Togglebutton1"; pressed = "TB2"; released = "TB20"; break;
    case 3: control = "Togglebutton2"; pressed = "TB3"; released = "TB30"; break;
    default: return;
    }
    Control& c = form(QStringLiteral("Main"))[QString::fromLatin1(control)];
    const QString key = QString::fromLatin1(c.checked() ? pressed : released);
    c.setCaption(Lit_Chaine_Langue(QStringLiteral("Main"), key));
}

void Charge_Liste_SAP(Control& list) {
    emptyList(list);
    for (int n = 1; n <= 12; ++n) {
        const QString k = QString::number(n);
        list.addItem(u'[' + k + QStringLiteral("] ") + Lit_Chaine_Langue(QStringLiteral("SAP"), k));
    }
}

} // namespace vx
