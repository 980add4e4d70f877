// probe: the simplified cut wizard F_CDS over its model, without a window.
//   wizard CONFIGDIR [PROJECT] [STEP]...
//     takes CONFIGDIR as the program folder: its settings as the start-up
//     loads them, the main window's fields as designed and its activation
//     (the materials file is read when the wizard fills its list), opens PROJECT when given as "Ouvrir" does (its file
//     dialog answered with the path), opens the wizard as the main window's
//     wizard button does (CDS_Actif, load and activation), then runs each
//     STEP in order:
//       NAME=TEXT        the control receives the text, value or index (a
//                        list also takes an item's text, an option button 1
//                        selects it), with its handling
//       --material NAME  chooses the material of that name in I_Matiere
//       --click NAME     clicks a control: Heat(0), Check1, Toolbar(5)...
//       --enter NAME     Enter typed into a text box
//       --tab N          makes tab N current
//       keys:NAME:TEXT   TEXT typed one key at a time through the box's key
//                        handling and change handling (key names in braces
//                        as config-form's keys; NAME.refused=N)
//       leave:NAME       the box is left: its typed text settled
//       show:NAME[,...]  prints NAME= the text the box shows and, for a
//                        numeric entry, NAME.value= the text its model holds
//       --preview        runs the superposition preview
//       --launch [--stop-at N]  the cut launch on the recording fake with a
//                        fake clock, the block form's questions answered
//                        Yes/OK, STOP pressed after the N-th step
//     Prints every control of F_CDS and the wing and cut-setting controls
//     of Main as <form>.<control>=, the needles, the previews' rows, then
//     Valeur_Chauffe, Index_Materiau, CDS_Actif and the messages shown;
//     then the placement fields of BLOC, the main root chart's rows, and
//     after a preview or a launch their results (probe_cds.h).
#include "probe.h"
#include "probe_cds.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/numentry_model.h"
#include "drive/reglage.h"
#include "geometry/profilechart.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textbox.h"
#include "platform/vxerror.h"
#include "ui/common/formregistry.h"
#include "ui/main/main_controller.h"
#include "ui/main/main_services.h"
#include "ui/wizard/cds_form.h"
#include "ui/wizard/cds_model.h"

#include <algorithm>

namespace {

using vx::probe::print;
using vx::cds::Genre;

// A box as the key filters see it: its whole text, the caret at its end.
class BoiteTexte : public vx::TextBoxRef {
public:
    explicit BoiteTexte(QString t) : t_(std::move(t)) {}
    QString text() const override { return t_; }
    int selStart() const override { return int(t_.size()); }
    int selLength() const override { return 0; }

private:
    QString t_;
};

QString oui(bool v) { return vx::num::boolText(v); }

// The material name of a list item: the text before its blanks and ";".
QString nomMateriau(const QString& item) {
    const qsizetype p = item.indexOf(u';');
    return (p < 0 ? item : item.left(p)).trimmed();
}

bool estValeur(const QString& name) {
    for (const vx::cds::ControleCDS& c : vx::cds::controles())
        if (c.nom.compare(name, Qt::CaseInsensitive) == 0) return c.genre == Genre::Valeur;
    return false;
}

void donne(vx::FormModel& f, const QString& name, const QString& value, QTextStream& out) {
    vx::Control& c = f[name];
    if (!c.items().isEmpty() || name.compare(QLatin1String("I_Matiere"), Qt::CaseInsensitive) == 0) {
        bool index = false;
        int i = value.trimmed().toInt(&index);
        if (!index) {
            // An item's whole text, or a material's name.
            i = static_cast<int>(c.items().indexOf(value));
            for (int k = 0; i < 0 && k < c.items().size(); ++k)
                if (nomMateriau(c.items()[k]).compare(value.trimmed(), Qt::CaseInsensitive) == 0) i = k;
            if (i < 0) {
                print(out, QStringLiteral("error"), QStringLiteral("no item: ") + name + u'=' + value);
                return;
            }
        }
        c.setListIndex(i);
    } else if (name.startsWith(QLatin1String("Option"), Qt::CaseInsensitive) && name.contains(u'(')) {
        const QString groupe = name.left(name.indexOf(u'('));
        const int i = static_cast<int>(vx::num::leading(QStringView(name).mid(name.indexOf(u'(') + 1)));
        if (vx::num::leading(value) != 0) vx::cds::choisitOption(f, groupe, i);
        else c.setValue(0);
    } else if (estValeur(name)) {
        int v = static_cast<int>(vx::num::leading(value));
        // A slider or a scroll bar moves only between its bounds.
        if (c.maximum() > c.minimum()) v = std::clamp(v, static_cast<int>(c.minimum()), static_cast<int>(c.maximum()));
        c.setValue(v);
    } else {
        c.setText(value);
    }
}

void imprime(QTextStream& out) {
    vx::FormModel& f = vx::cds::cdsForm();
    auto p = [&](const QString& k, const QString& v) { print(out, QStringLiteral("F_CDS.") + k, v); };
    for (const vx::cds::ControleCDS& c : vx::cds::controles()) {
        const vx::Control& ctl = f[c.nom];
        switch (c.genre) {
        case Genre::Texte: p(c.nom, ctl.text()); break;
        case Genre::Valeur: p(c.nom, QString::number(ctl.value())); break;
        case Genre::Legende: p(c.nom, ctl.caption()); break;
        }
        if (c.nom == QLatin1String("I_Matiere")) {
            p(QStringLiteral("I_Matiere.count"), QString::number(ctl.items().size()));
            for (int i = 0; i < ctl.items().size(); ++i) p(QStringLiteral("I_Matiere(%1)").arg(i), ctl.items()[i]);
        }
        if (c.nom == QLatin1String("I_Vitesse") || c.nom == QLatin1String("i_chauffe") ||
            c.nom == QLatin1String("VScroll1") || c.nom == QLatin1String("ProgressBar1"))
            p(c.nom + QStringLiteral(".max"), vx::num::general(ctl.maximum()));
        if (c.nom == QLatin1String("profil_empl") || c.nom == QLatin1String("profil_saum"))
            p(c.nom + QStringLiteral(".enabled"), oui(ctl.enabled()));
        if (c.nom == QLatin1String("PB_Chauffe")) {
            p(QStringLiteral("Heat(0).visible"), oui(f[QStringLiteral("Heat(0)")].visible()));
        }
    }
    for (const char* n : {"Command1", "Command2", "Command6"})
        p(QString::fromLatin1(n) + QStringLiteral(".enabled"), oui(f[QString::fromLatin1(n)].enabled()));

    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    auto pm = [&](const QString& k, const QString& v) { print(out, QStringLiteral("Main.") + k, v); };
    for (const char* n : {"Text17", "Text2", "Text1", "Text22", "Text3", "Text4", "Text28", "Text15", "Text27",
                          "zFleche", "Text5(0)", "Text5(1)", "Indice", "Indice1"})
        pm(QString::fromLatin1(n), m[QString::fromLatin1(n)].text());
    for (const char* n : {"Combo1", "Check1", "Check2", "Option1", "Togglebutton3", "HScroll1", "HScroll11", "PB_Chauffe"})
        pm(QString::fromLatin1(n), QString::number(m[QString::fromLatin1(n)].value()));
    pm(QStringLiteral("HScroll1.max"), vx::num::general(m[QStringLiteral("HScroll1")].maximum()));
    pm(QStringLiteral("HScroll11.max"), vx::num::general(m[QStringLiteral("HScroll11")].maximum()));
    pm(QStringLiteral("Command4.enabled"), oui(m[QStringLiteral("Command4")].enabled()));

    for (const char* n : {"Line1", "Line2"}) {
        const vx::Control& l = f[QString::fromLatin1(n)];
        p(QString::fromLatin1(n) + QStringLiteral(".X2"), vx::num::general(l.extra(QStringLiteral("X2")).toDouble()));
        p(QString::fromLatin1(n) + QStringLiteral(".Y2"), vx::num::general(l.extra(QStringLiteral("Y2")).toDouble()));
    }
    auto apercu = [&](const char* n, const vx::ProfileChart& c) {
        const vx::PointTable& t = c.chartData();
        for (int r = 1; r <= t.rowCount(); ++r) {
            const QString x = t.columnCount() >= 1 ? t.shown(r, 1) : QString();
            const QString y = t.columnCount() >= 2 ? t.shown(r, 2) : QString();
            p(QStringLiteral("%1.row%2").arg(QString::fromLatin1(n)).arg(r), x + u';' + y);
        }
    };
    apercu("MSChart1", vx::cds::apercuEmplanture());
    apercu("MSChart2", vx::cds::apercuSaumon());

    print(out, QStringLiteral("Valeur_Chauffe"), vx::num::general(vx::drive::reglage().Valeur_Chauffe.load()));
    print(out, QStringLiteral("Index_Materiau"), QString::number(vx::g().Index_Materiau));
    print(out, QStringLiteral("CDS_Actif"), oui(vx::g().CDS_Actif.load()));
}

int wizard(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    int i = 1;
    QString projet;
    if (args.size() > 1 && !args[1].startsWith(QLatin1String("--")) && !args[1].contains(u'=')) {
        projet = args[1];
        i = 2;
    }
    // The steps are read before anything runs: a malformed one runs nothing.
    struct Etape {
        QString genre, nom, valeur;
    };
    QList<Etape> etapes;
    for (; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--material") || a == QLatin1String("--click") || a == QLatin1String("--enter") ||
            a == QLatin1String("--tab")) {
            if (i + 1 >= args.size()) return 2;
            etapes.append({a.mid(2), args[++i], {}});
        } else if (a == QLatin1String("--preview")) {
            etapes.append({QStringLiteral("preview"), {}, {}});
        } else if (a == QLatin1String("--launch")) {
            QString n = QStringLiteral("0");
            if (i + 2 < args.size() && args[i + 1] == QLatin1String("--stop-at")) {
                bool ok = false;
                args[i + 2].toLongLong(&ok);
                if (!ok) return 2;
                n = args[i + 2];
                i += 2;
            }
            etapes.append({QStringLiteral("launch"), n, {}});
        } else if (a.startsWith(QLatin1String("keys:"))) {
            const qsizetype sep = a.indexOf(u':', 5);
            if (sep < 0) return 2;
            etapes.append({QStringLiteral("keys"), a.mid(5, sep - 5), a.mid(sep + 1)});
        } else if (a.startsWith(QLatin1String("leave:")) || a.startsWith(QLatin1String("show:"))) {
            const qsizetype sep = a.indexOf(u':');
            etapes.append({a.left(sep), a.mid(sep + 1), {}});
        } else if (const qsizetype eq = a.indexOf(u'='); eq > 0 && !a.startsWith(QLatin1String("--"))) {
            etapes.append({QStringLiteral("set"), a.left(eq), a.mid(eq + 1)});
        } else {
            return 2;
        }
    }

    auto* dialogues = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs());
    vx::folder::setProgram(args[0]);
    // The settings of the program folder as the start-up loads them, the
    // main window's fields as designed, then its activation, with no machine
    // and no board: it switches nothing.
    try {
        vx::probe::chargeConfigurationDemarrage();
    } catch (const vx::VxError& e) {
        print(out, QStringLiteral("error"), QString::number(e.number()) + u' ' + e.text());
    }
    vx::mainwin::Services& s = vx::mainwin::services();
    s.Chauffe_OnOff = [](int) {};
    s.USB_Connect = [] {};
    s.unloadOtherForms = [] {};
    s.Kill_Process = [&](int code) { print(out, QStringLiteral("exit"), QString::number(code)); };
    for (const char* nom : {"BLOC", "TEST_Avance", "F_CDS"})
        vx::forms::registerForm(QLatin1String(nom), [](QWidget*) -> QWidget* { return nullptr; });
    vx::mainwin::MainController& main = vx::mainwin::install();
    vx::probe::designMain(false);
    main.Form_Activate();
    if (!projet.isEmpty()) {
        if (dialogues) dialogues->files.push_back(projet);
        main.MN_Open_Click();
    }

    // The main window's wizard button: CDS_Actif, then the wizard's load and
    // activation.
    vx::g().CDS_Actif = true;
    vx::cds::CdsForm& cds = vx::cds::install();
    cds.Form_Load();
    cds.Form_Activate();
    vx::FormModel& f = cds.model();

    for (const Etape& e : etapes) {
        if (e.genre == QLatin1String("set")) {
            donne(f, e.nom, e.valeur, out);
        } else if (e.genre == QLatin1String("material")) {
            vx::Control& liste = f[QStringLiteral("I_Matiere")];
            int trouve = -1;
            for (int k = 0; k < liste.items().size(); ++k)
                if (nomMateriau(liste.items()[k]).compare(e.nom.trimmed(), Qt::CaseInsensitive) == 0) {
                    trouve = k;   // the first of that name, as NAME=TEXT chooses
                    break;
                }
            if (trouve < 0) print(out, QStringLiteral("error"), QStringLiteral("no material: ") + e.nom);
            else liste.setListIndex(trouve);
        } else if (e.genre == QLatin1String("click")) {
            if (!cds.clic(e.nom)) print(out, QStringLiteral("error"), QStringLiteral("no click: ") + e.nom);
        } else if (e.genre == QLatin1String("enter")) {
            BoiteTexte boite(f[e.nom].text());
            cds.KeyPress(e.nom, 13, &boite);
        } else if (e.genre == QLatin1String("keys")) {
            vx::Control& c = f[e.nom];
            if (c.enabled() && !c.locked()) {
                const QString nom = e.nom;
                const QString erreur = vx::numentry::typeKeys(
                    c, e.valeur,
                    [&cds, nom](std::int16_t k, const vx::TextBoxRef& box) {
                        return static_cast<std::int16_t>(cds.KeyPress(nom, k, &box));
                    },
                    [&](const vx::keys::BoiteSaisie::Effet& r) {
                        if (r.refuses > 0) print(out, nom + QStringLiteral(".refused"), QString::number(r.refuses));
                    });
                if (!erreur.isEmpty()) print(out, QStringLiteral("error"), erreur);
            }
        } else if (e.genre == QLatin1String("leave")) {
            vx::numentry::leave(f[e.nom]);
        } else if (e.genre == QLatin1String("show")) {
            for (const QString& n : e.nom.split(u',', Qt::SkipEmptyParts)) {
                const vx::Control& c = f[n];
                print(out, n, vx::numentry::shown(c));
                if (vx::numentry::attached(c)) print(out, n + QStringLiteral(".value"), c.text());
            }
        } else if (e.genre == QLatin1String("tab")) {
            f[QStringLiteral("sstab1")].setValue(static_cast<int>(vx::num::leading(e.nom)));
        } else if (e.genre == QLatin1String("preview")) {
            vx::probe::cds::apercu(out);
        } else if (e.genre == QLatin1String("launch")) {
            vx::probe::cds::lancement(out, e.nom.toLongLong());
        }
    }
    imprime(out);
    vx::probe::cds::imprime(out);
    return 0;
}

} // namespace

VX_PROBE_COMMAND("wizard",
                 "CONFIGDIR [PROJECT] [NAME=TEXT | keys:NAME:TEXT | leave:NAME | show:NAME[,...] | --material NAME | "
                 "--click NAME | --enter NAME | --tab N | --preview | "
                 "--launch [--stop-at N]]...",
                 wizard);
