// probe: the block form's placement and its input rules, without a window.
//   block-geometry PROJECT [--side left|right] [--set NAME=VALUE]... [--dihedral TEXT]...
//     loads the configuration of the program folder and the project, fills
//     the block form as its activation does, writes each --set box quietly
//     (its module value following), computes the top and front views, then
//     types each --dihedral into Text17 and applies it.
//   block-edit PROJECT [--side left|right] [--set NAME=VALUE]... [--type NAME=TEXT]...
//              [--keys NAME=TEXT]... [--click NAME]... [--leave NAME]
//     fills the form as block-geometry does, with the rules of the block form
//     and of the main window answering, then runs the actions in their order:
//     --type replaces a box's text as one edit; --keys types TEXT one key at
//     a time through the box's key handling and its change handling (key
//     names in braces as config-form's keys: {click}, {ctrl+a}, {ctrl+z},
//     {ctrl+v:TEXT}, {backspace}, {delete}, {home}, {end}, {left}, {right}),
//     the first key of an entry replacing the box's text (as when the user
//     selects it or enters it with Tab) unless a {click} comes first, and
//     prints NAME.typed=the text the box shows after each key that changed
//     it, and NAME.refused=N when a key's characters were refused; typing into another box, a --click or --leave NAME ends
//     the entry (its rule runs on the typed text; Text5 then its focus rule);
//     --click one of Option1(0), Option1(1), Combo1=INDEX, Command5(1),
//     PB_Adjust. The entry still under way ends before the values are printed,
//     as when the form reads them.
#include "probe_block.h"

#include "probe.h"

#include "app/project.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/numentry_model.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"
#include "ui/block/bloc_controller.h"
#include "ui/block/bloc_model.h"
#include "ui/block/bloc_placement.h"
#include "ui/main/main_controller.h"

#include <exception>
#include <functional>

int vx::probe::RemplissageBloc::lis(const QString& option, const QString& valeur) {
    if (option == QLatin1String("--side")) {
        if (valeur == QLatin1String("left")) cote = 0;
        else if (valeur == QLatin1String("right")) cote = 1;
        else return -1;
        return 1;
    }
    if (option == QLatin1String("--set")) {
        const qsizetype eq = valeur.indexOf(u'=');
        if (eq <= 0) return -1;
        sets.append({valeur.left(eq), valeur.mid(eq + 1)});
        return 1;
    }
    return 0;
}

void vx::probe::remplitBloc(QTextStream& out, const RemplissageBloc& r, vx::bloc::Bloc& b) {
    b.setEtat(QStringLiteral("1"));
    vx::bloc::Copie_Activation();
    b.setCote(r.cote);
    for (const auto& [name, value] : r.sets) {
        essaie(out, [&, name = name, value = value] {
            if (name.compare(QLatin1String("Combo1"), Qt::CaseInsensitive) == 0) {
                b.box(name).setListIndex(static_cast<int>(vx::num::leading(value)));
                return;
            }
            vx::bloc::ecritGardee(b, name, value);
            vx::bloc::Suit_Module(name);
        });
    }
    b.setEtat(QStringLiteral("0"));
    essaie(out, [] { vx::bloc::Calcul_Dessus(); });
    essaie(out, [] { vx::bloc::Calcul_Face(); });
}

namespace {

using vx::probe::essaie;
using vx::probe::print;

// Runs one routine; a failure is printed and the run goes on.
struct Arguments {
    QString path;
    vx::probe::RemplissageBloc bloc;
    QStringList diedres;
    QList<std::pair<QString, QString>> actions;   // ("type"|"click"|"leave", argument) in order
};

// Reads the arguments; false on a usage error.
bool lisArguments(const QStringList& args, bool edition, Arguments& a) {
    if (args.isEmpty()) return false;
    a.path = args[0];
    for (int i = 1; i < args.size(); ++i) {
        const QString& o = args[i];
        if (i + 1 >= args.size()) return false;
        const QString v = args[++i];
        if (const int pris = a.bloc.lis(o, v); pris != 0) {
            if (pris < 0) return false;
        } else if (!edition && o == QLatin1String("--dihedral")) {
            a.diedres << v;
        } else if (edition && o == QLatin1String("--type")) {
            if (v.indexOf(u'=') <= 0) return false;
            a.actions.append({QStringLiteral("type"), v});
        } else if (edition && o == QLatin1String("--keys")) {
            if (v.indexOf(u'=') <= 0) return false;
            a.actions.append({QStringLiteral("keys"), v});
        } else if (edition && o == QLatin1String("--click")) {
            a.actions.append({QStringLiteral("click"), v});
        } else if (edition && o == QLatin1String("--leave")) {
            a.actions.append({QStringLiteral("leave"), v});
        } else {
            return false;
        }
    }
    return true;
}

void imprimeCalculs(QTextStream& out, vx::bloc::Bloc& b) {
    using vx::bloc::Champ;
    for (Champ c : vx::bloc::champsCalcules()) {
        if (c != Champ::Y_Fin_Entier) print(out, vx::bloc::nomChamp(c), b.texte(c));
    }
    print(out, QStringLiteral("Y_Fin_Entier"), b.texte(Champ::Y_Fin_Entier));
    print(out, QStringLiteral("Etat_Placement"), b.texte(Champ::Etat_Placement));
}

QString n(double v) { return vx::num::general(v); }

int blockGeometry(const QStringList& args, QTextStream& out) {
    Arguments a;
    if (!lisArguments(args, false, a)) return 2;
    QString path = a.path;

    essaie(out, [] { vx::probe::chargeConfigurationDemarrage(); });
    vx::probe::designMain(true);
    vx::Charge_Projet(path);

    vx::bloc::Bloc b(vx::bloc::install());
    vx::probe::remplitBloc(out, a.bloc, b);
    for (const QString& d : a.diedres) {
        b.box(QStringLiteral("Text17")).setText(d);
        essaie(out, [] { vx::bloc::Applique_Diedre(); });
    }

    using vx::bloc::Champ;
    imprimeCalculs(out, b);
    print(out, QStringLiteral("Text17"), b.box(QStringLiteral("Text17")).text());
    print(out, QStringLiteral("Diedre_Precedent"), b.texte(Champ::Diedre_Precedent));
    print(out, QStringLiteral("Diedre_Aile"), n(vx::g().Diedre_Aile));
    print(out, QStringLiteral("Main.Text27"), vx::form(QStringLiteral("Main"))[QStringLiteral("Text27")].text());
    print(out, QStringLiteral("zFleche"), b.box(QStringLiteral("zFleche")).text());
    print(out, QStringLiteral("Fleche_Aile"), n(vx::g().Fleche_Aile));
    return 0;
}

int blockEdit(const QStringList& args, QTextStream& out) {
    Arguments a;
    if (!lisArguments(args, true, a)) return 2;
    QString path = a.path;

    essaie(out, [] { vx::probe::chargeConfigurationDemarrage(); });
    // The main window's model and its rules, then the project as it loads into them.
    vx::mainwin::install();
    vx::Charge_Projet(path);

    vx::bloc::BlocController& ctl = vx::bloc::installController();
    vx::bloc::Bloc b(vx::bloc::blocForm());
    vx::probe::remplitBloc(out, a.bloc, b);

    // The box being typed into, until its entry ends.
    QString saisie;
    auto quitte = [&](const QString& name) {
        vx::numentry::leave(b.box(name));
        if (name.compare(QLatin1String("Text5"), Qt::CaseInsensitive) == 0) ctl.Text5_LostFocus();
        if (name.compare(saisie, Qt::CaseInsensitive) == 0) saisie.clear();
    };
    for (const auto& [kind, arg] : a.actions) {
        if (kind != QLatin1String("keys") && kind != QLatin1String("type") && !saisie.isEmpty()) {
            // A click or another field takes the focus: the entry ends.
            if (kind != QLatin1String("leave") || arg.compare(saisie, Qt::CaseInsensitive) != 0) quitte(saisie);
        }
        if (kind == QLatin1String("type")) {
            const qsizetype eq = arg.indexOf(u'=');
            b.box(arg.left(eq)).setText(arg.mid(eq + 1));
        } else if (kind == QLatin1String("keys")) {
            const qsizetype eq = arg.indexOf(u'=');
            const QString name = arg.left(eq);
            if (!saisie.isEmpty() && name.compare(saisie, Qt::CaseInsensitive) != 0) quitte(saisie);
            saisie = name;
            vx::Control& c = b.box(name);
            if (!c.enabled() || c.locked()) continue;
            // The block's sizes take digits and Backspace only; the numeric
            // entries filter their keys themselves.
            const vx::numentry::KeyFilter filtre = [](std::int16_t k, const vx::TextBoxRef&) {
                return static_cast<std::int16_t>(vx::bloc::BlocController::Text4_KeyPress(k));
            };
            const QString erreur = vx::numentry::typeKeys(c, arg.mid(eq + 1), filtre, [&](const vx::keys::BoiteSaisie::Effet& e) {
                if (e.refuses > 0) print(out, name + QStringLiteral(".refused"), QString::number(e.refuses));
                if (e.edite) print(out, name + QStringLiteral(".typed"), vx::numentry::shown(c));
            });
            if (!erreur.isEmpty()) print(out, QStringLiteral("error"), erreur);
        } else if (kind == QLatin1String("click")) {
            if (arg.startsWith(QLatin1String("Combo1="), Qt::CaseInsensitive)) {
                b.box(QStringLiteral("Combo1")).setListIndex(static_cast<int>(vx::num::leading(arg.mid(7))));
            } else if (arg.compare(QLatin1String("Option1(0)"), Qt::CaseInsensitive) == 0) {
                b.box(QStringLiteral("Option1(0)")).setValue(1);
            } else if (arg.compare(QLatin1String("Option1(1)"), Qt::CaseInsensitive) == 0) {
                b.box(QStringLiteral("Option1(1)")).setValue(1);
            } else if (arg.compare(QLatin1String("Command5(1)"), Qt::CaseInsensitive) == 0) {
                ctl.Command5_Click(1);
            } else if (arg.compare(QLatin1String("PB_Adjust"), Qt::CaseInsensitive) == 0) {
                ctl.PB_Adjust_Click();
            } else {
                print(out, QStringLiteral("error"), QStringLiteral("unknown control: ") + arg);
            }
        } else if (b.form().has(arg)) {
            quitte(arg);
        } else {
            print(out, QStringLiteral("error"), QStringLiteral("no such box: ") + arg);
        }
    }
    // The form reads its values: the entry under way ends.
    if (!saisie.isEmpty()) quitte(saisie);

    for (const char* name : {"Text1", "Text4", "Text5", "Text8", "Text11", "Text12", "Text18", "Text26", "zFleche",
                             "Text6", "Text17"})
        print(out, QString::fromLatin1(name), b.box(QString::fromLatin1(name)).text());
    print(out, QStringLiteral("Combo1"), n(b.box(QStringLiteral("Combo1")).listIndex()));
    print(out, QStringLiteral("Text1.Maximum"), n(b.box(QStringLiteral("Text1")).maximum()));
    print(out, QStringLiteral("Text12.Maximum"), n(b.box(QStringLiteral("Text12")).maximum()));
    const vx::Bloc_Defauts& d = vx::blocDefauts();
    print(out, QStringLiteral("Bloc_Largeur"), n(d.Bloc_Largeur));
    print(out, QStringLiteral("Bloc_Longueur"), n(d.Bloc_Longueur));
    print(out, QStringLiteral("Bloc_Hauteur"), n(d.Bloc_Hauteur));
    print(out, QStringLiteral("Marge_Gauche"), n(d.Marge_Gauche));
    print(out, QStringLiteral("Marge_Inferieure"), n(d.Marge_Inferieure));
    print(out, QStringLiteral("Marge_a_Vide"), n(d.Marge_a_Vide));
    print(out, QStringLiteral("Marge_Basse"), n(d.Marge_Basse));
    print(out, QStringLiteral("Marge_Haute"), n(d.Marge_Haute));
    print(out, QStringLiteral("Cote_Aile"), n(vx::g().Cote_Aile));
    print(out, QStringLiteral("Diedre_Aile"), n(vx::g().Diedre_Aile));
    imprimeCalculs(out, b);
    print(out, QStringLiteral("Diedre_Precedent"), b.texte(vx::bloc::Champ::Diedre_Precedent));
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    print(out, QStringLiteral("Main.zFleche"), m[QStringLiteral("zFleche")].text());
    print(out, QStringLiteral("Main.Combo1"), n(m[QStringLiteral("Combo1")].listIndex()));
    print(out, QStringLiteral("Main.Text27"), m[QStringLiteral("Text27")].text());
    print(out, QStringLiteral("Fleche_Aile"), n(vx::g().Fleche_Aile));
    return 0;
}

VX_PROBE_COMMAND("block-geometry", "PROJECT [--side left|right] [--set NAME=VALUE]... [--dihedral TEXT]...",
                 blockGeometry);
VX_PROBE_COMMAND("block-edit",
                 "PROJECT [--side left|right] [--set NAME=VALUE]... [--type NAME=TEXT]... [--keys NAME=KEYS]... [--click NAME]... "
                 "[--leave NAME]",
                 blockEdit);

} // namespace
