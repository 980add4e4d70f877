// probe: every form of the program, made hidden and translated in each of the
// three languages, and the texts it shows.
//
//   lang-coverage DIR
//
// DIR is a program folder (VORLIX.INI and Lang/). For each language 0, 1, 2
// every window gets its own translation and every text it can show is
// printed: lang=N;form=F;control=C;property=caption|text|tooltip;text=T.
// The allow-list follows as allow=TEXT lines; the last line is
// same_as_french=N, the English and Spanish texts that read exactly as the
// French text of the same place, leaving out the allow-list (for a word
// spelled alike in French and one other language, in that language only)
// and texts without a letter (numbers, signs). Each of those is named on the standard
// error.
#include "probe.h"
#include "probe_fenetres.h"

#include "core/globals.h"
#include "core/language.h"
#include "platform/dialogs.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"
#include "ui/main/mainwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QAbstractAxis>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QWidget>

namespace {

using vx::probe::Fenetre;
using vx::probe::fenetresDuProgramme;
using vx::probe::nomWidget;
using vx::probe::ouvreFenetrePrincipale;

// Texts that rightly read the same in French, English and Spanish: units,
// signs, axis and register names, file types, abbreviations and names.
const char* const kAllowList[] = {
    "OK",    "STOP", "GO",   "VORLIX", "VORLIX V 4.1a", "LPT1", "LPT2", "USB", "SAP", "DXF", "CUT", "PLT", "HPGL",
    "DAT",   "FUS",  "X",    "Y",      "X1",  "X2",  "Y1",  "Y2",  "X1 /  X2", "XD", "YD", "I", "D", "L", "x", "v",
    "mm",    "mm/s", "m/m",  "mm:ss",  "Inv.", "Transp.", "Pos", "Max", "Min", "max", "min", "On", "Off", "ON", "OFF",
    "On/Off", "3D On", "3D Off", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "Reg D", "Pin",
    // Words spelled alike in the three languages.
    "Vertical", "Horizontal", "Normal", "Total", "Auto", "Zoom",
    // A CNC controller's words.
    "G-code", "XYZA", "XYUV",
};

// Words spelled alike in French and in one other language only: the same
// word in English (1) or in Spanish (2).
struct MemeMot {
    const char* texte;
    int langue;
};
const MemeMot kMemeMot[] = {
    {"Rectangle", 1}, {"Guillotine", 1}, {"Transparent", 1}, {"Machine", 1}, {"Configuration", 1},
    {"Angle (°)", 1}, {"Table", 1},      {"Tables", 1},      {"Options", 1}, {"Type", 1},
    {"Surface", 1},   {"Spline", 1},     {"Points On", 1}, {"Points Off", 1}, {"Points On / Off", 1},
    {"Pts On/Off", 1}, {"Axes On", 1},   {"Axes Off", 1},    {"Test", 1},    {"libre", 2},
};

bool permis(const QString& v, int lang) {
    for (const char* a : kAllowList)
        if (v == QString::fromUtf8(a)) return true;
    for (const MemeMot& m : kMemeMot)
        if (m.langue == lang && v == QString::fromUtf8(m.texte)) return true;
    return false;
}

// Controls that show the user's data, not a text of the program: the recent
// projects, the web address of the About box, the machines of the tables,
// the system's serial ports.
bool donnees(const QString& form, const QString& control) {
    return control.startsWith(QLatin1String("IM_RECENT")) || control.startsWith(QLatin1String("mnupop")) ||
           (form == QLatin1String("FrmHlp") && control == QLatin1String("Label1")) ||
           (form == QLatin1String("FrmConfig") && control.startsWith(QLatin1String("Combo2/item"))) ||
           (form == QLatin1String("FrmConfig") && control.startsWith(QLatin1String("Combo_GrblPort")));
}

struct Ligne {
    QString form, control, property, text;
};

// The visible text: mnemonic marks are not shown.
QString vu(const QString& t) {
    QString s = t;
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(u'&');
    s.replace(u'\x01', u'&');
    return s.trimmed();
}

// A text with a letter, not a drawing made of one letter and blanks (the
// graduations "I I I I").
bool aUneLettre(const QString& t) {
    QString lettres;
    for (const QChar c : t)
        if (c.isLetter() && !lettres.contains(c)) lettres += c;
    if (lettres.size() == 1 && t.size() > 4 && t.count(lettres[0]) * 2 >= t.trimmed().size()) return false;
    return !lettres.isEmpty();
}

// Every text a window shows or can show.
QList<Ligne> textes(QWidget* fenetre, const QString& form) {
    QList<Ligne> out;
    auto add = [&](const QString& control, const char* property, const QString& text) {
        if (text.trimmed().isEmpty()) return;
        out.push_back({form, control, QString::fromLatin1(property), text});
    };
    add(QStringLiteral("Caption"), "caption", fenetre->windowTitle());
    QList<QWidget*> widgets = fenetre->findChildren<QWidget*>();
    widgets.prepend(fenetre);
    for (QWidget* w : widgets) {
        // Other top-level windows made over this one are walked on their own;
        // a menu belongs to the window of the widget that holds it.
        const QWidget* sienne = w;
        while (qobject_cast<const QMenu*>(sienne) && sienne->parentWidget()) sienne = sienne->parentWidget();
        if (sienne->window() != fenetre) continue;
        const QString n = nomWidget(w, fenetre);
        if (w != fenetre) add(n, "tooltip", w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(n, "caption", l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) add(n, "caption", b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w)) add(n, "caption", g->title());
        else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                add(n + QStringLiteral("/tab%1").arg(i), "caption", t->tabText(i));
                add(n + QStringLiteral("/tab%1").arg(i), "tooltip", t->tabToolTip(i));
            }
        } else if (auto* tb = qobject_cast<QTabBar*>(w)) {
            if (qobject_cast<QTabWidget*>(tb->parentWidget())) continue;
            for (int i = 0; i < tb->count(); ++i) add(n + QStringLiteral("/tab%1").arg(i), "caption", tb->tabText(i));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) add(n + QStringLiteral("/item%1").arg(i), "text", c->itemText(i));
        } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < lw->count(); ++i) add(n + QStringLiteral("/item%1").arg(i), "text", lw->item(i)->text());
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            if (QAbstractItemModel* m = v->model()) {
                auto* tv = qobject_cast<QHeaderView*>(w);
                if (tv) continue;
                for (int col = 0; col < m->columnCount(); ++col)
                    add(n + QStringLiteral("/header%1").arg(col), "caption",
                        m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
            }
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            add(n, "caption", menu->title());
            int i = 0;
            for (QAction* a : menu->actions()) {
                ++i;
                if (a->isSeparator() || a->menu()) continue;
                const QString an = a->objectName().isEmpty() ? n + QStringLiteral("/action%1").arg(i) : a->objectName();
                add(an, "caption", a->text());
                // A tool tip of its own, not the one Qt makes from the text.
                if (a->toolTip() != vu(a->text()) && a->toolTip() != a->iconText()) add(an, "tooltip", a->toolTip());
            }
        } else if (auto* cv = qobject_cast<QChartView*>(w)) {
            if (QChart* ch = cv->chart()) {
                add(n + QStringLiteral("/title"), "caption", ch->title());
                int i = 0;
                for (QAbstractAxis* ax : ch->axes()) add(n + QStringLiteral("/axis%1").arg(i++), "caption", ax->titleText());
            }
        }
    }
    return out;
}

int langCoverage(const QStringList& args, QTextStream& out) {
    if (args.size() < 1) return 2;
    vx::MainWindow* main = ouvreFenetrePrincipale(args[0], false);

    // The main window, its gauge and the pre-cut box, then every form that
    // the program opens by name.
    const QList<Fenetre> fenetres = fenetresDuProgramme(main);

    QHash<QString, QString> francais;   // form|control|property|n -> text
    int memes = 0;
    QTextStream err(stderr);
    for (int lang = 0; lang < 3; ++lang) {
        vx::g().Langue = u' ' + QString::number(lang);
        vx::g().Fichier_Langue = vx::lang::filePath(args[0], vx::g().Langue);
        QCoreApplication::processEvents();
        for (const Fenetre& f : fenetres) {
            if (!f.w) continue;
            if (!vx::forms::traduit(f.w) && f.form != QLatin1String("TEST_Avance"))
                err << "untranslated form: " << f.form << '\n';
        }
        QCoreApplication::processEvents();
        for (const Fenetre& f : fenetres) {
            if (!f.w) continue;
            QHash<QString, int> vus;
            for (const Ligne& l : textes(f.w, f.form)) {
                const QString cle = l.form + u'|' + l.control + u'|' + l.property;
                const QString id = cle + u'|' + QString::number(vus[cle]++);
                QString t = l.text;
                t.replace(u'\r', QString()).replace(u'\n', QStringLiteral("\\n"));
                out << "lang=" << lang << ";form=" << l.form << ";control=" << l.control << ";property=" << l.property
                    << ";text=" << t << '\n';
                if (lang == 0) {
                    francais.insert(id, vu(l.text));
                    continue;
                }
                const QString v = vu(l.text);
                if (donnees(l.form, l.control)) continue;
                if (!francais.contains(id) || francais.value(id) != v || !aUneLettre(v)) continue;
                if (permis(v, lang)) continue;
                ++memes;
                err << "same_as_french: lang=" << lang << ";form=" << l.form << ";control=" << l.control
                    << ";property=" << l.property << ";text=" << t << '\n';
            }
        }
    }
    for (const char* a : kAllowList) out << "allow=" << QString::fromUtf8(a) << '\n';
    for (const MemeMot& m : kMemeMot) out << "allow=" << QString::fromUtf8(m.texte) << '\n';
    out << "same_as_french=" << memes << '\n';
    out.flush();
    // Messages shown while the windows were made are not part of the listing.
    if (auto* s = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs())) s->shown.clear();
    return 0;
}

VX_PROBE_COMMAND("lang-coverage", "DIR", langCoverage);

} // namespace
