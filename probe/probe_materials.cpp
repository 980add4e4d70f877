// probe: the materials file and the block form's material, heat and speed panel.
//   materials-load DIR [--save]
//     reads DIR's materials file into the materials table and prints
//     Nb_Materiaux and row1= ... (the ten cells joined by ";"); with --save
//     writes the table back to the file.
//   block-material PROJECT [--set NAME=VALUE]... [--state TEXT] [--auto]
//                  [--choose Combo2=INDEX|Combo3=INDEX] [--speed V]
//     prepares the block form as block-geometry does, with the rules of the
//     block form and of the main window answering, fills the material lists
//     from the program folder's materials file as the activation does, then
//     runs the actions in their order: --state sets the form's state text,
//     --auto clicks Heat(0), --choose clicks a list, --speed sets HScroll8.
#include "probe.h"

#include "app/project.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/materiaux.h"
#include "drive/reglage.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/vxerror.h"
#include "ui/block/bloc_materiau.h"
#include "ui/block/bloc_model.h"
#include "ui/block/bloc_placement.h"
#include "ui/main/main_controller.h"

#include <exception>
#include <functional>

namespace {

using vx::probe::essaie;
using vx::probe::print;

int materialsLoad(const QStringList& args, QTextStream& out) {
    if (args.isEmpty() || args.size() > 2) return 2;
    bool save = false;
    if (args.size() == 2) {
        if (args[1] != QLatin1String("--save")) return 2;
        save = true;
    }
    const QString chemin = vx::folder::findNoCase(args[0], vx::materiaux::nomFichier());
    vx::TableMateriaux table;
    QString erreur;
    if (!vx::Charge_Materials(table, chemin, &erreur)) print(out, QStringLiteral("error"), erreur);
    print(out, QStringLiteral("Nb_Materiaux"), QString::number(table.Nb_Materiaux()));
    for (int r = 1; r <= table.Nb_Materiaux(); ++r) {
        const vx::Materiau m = table.materiau(r);
        print(out, QStringLiteral("row%1").arg(r), QStringList(m.begin(), m.end()).join(u';'));
    }
    if (save && !vx::Save_Materiaux(table, chemin, &erreur)) {
        print(out, QStringLiteral("error"), erreur);
        return 1;
    }
    return 0;
}

struct Action {
    QString kind;
    QString arg;
};

int blockMaterial(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    QString path = args[0];
    QList<std::pair<QString, QString>> sets;
    QList<Action> actions;
    for (int i = 1; i < args.size(); ++i) {
        const QString& o = args[i];
        if (o == QLatin1String("--auto")) {
            actions.append({QStringLiteral("auto"), {}});
            continue;
        }
        if (i + 1 >= args.size()) return 2;
        const QString v = args[++i];
        if (o == QLatin1String("--set")) {
            const qsizetype eq = v.indexOf(u'=');
            if (eq <= 0) return 2;
            sets.append({v.left(eq), v.mid(eq + 1)});
        } else if (o == QLatin1String("--state")) {
            actions.append({QStringLiteral("state"), v});
        } else if (o == QLatin1String("--choose")) {
            if (!v.startsWith(QLatin1String("Combo2="), Qt::CaseInsensitive) &&
                !v.startsWith(QLatin1String("Combo3="), Qt::CaseInsensitive))
                return 2;
            actions.append({QStringLiteral("choose"), v});
        } else if (o == QLatin1String("--speed")) {
            actions.append({QStringLiteral("speed"), v});
        } else {
            return 2;
        }
    }

    essaie(out, [] { vx::probe::chargeConfigurationDemarrage(); });
    vx::mainwin::install();
    vx::Charge_Projet(path);

    vx::bloc::PanneauMateriau& panneau = vx::bloc::installPanneauMateriau();
    vx::FormModel& f = vx::bloc::blocForm();
    vx::bloc::Bloc b(f);
    // The form as block-geometry prepares it.
    b.setEtat(QStringLiteral("1"));
    vx::bloc::Copie_Activation();
    b.setCote(1);
    for (const auto& [name, value] : sets) {
        essaie(out, [&, name = name, value = value] {
            vx::bloc::ecritGardee(b, name, value);
            vx::bloc::Suit_Module(name);
        });
    }
    b.setEtat(QStringLiteral("0"));
    essaie(out, [] { vx::bloc::Calcul_Dessus(); });
    essaie(out, [] { vx::bloc::Calcul_Face(); });
    // The lists and bars as the activation fills them, the form shown.
    f[QStringLiteral("Visible")].setValue(1);
    b.setEtat(QStringLiteral("1"));
    essaie(out, [] { vx::bloc::Charge_Combo_Materiaux(); });
    essaie(out, [] { vx::bloc::Active_Materiau(); });
    essaie(out, [] { vx::bloc::Active_Label13(); });
    essaie(out, [] { vx::bloc::Active_Reglage(); });
    b.setEtat(QStringLiteral("0"));

    for (const Action& a : actions) {
        if (a.kind == QLatin1String("state")) {
            b.setEtat(a.arg);
        } else if (a.kind == QLatin1String("auto")) {
            panneau.Heat_Click(0);
        } else if (a.kind == QLatin1String("choose")) {
            const QString liste = a.arg.left(6);
            f[liste].setListIndex(static_cast<int>(vx::num::leading(a.arg.mid(7))));
        } else if (a.kind == QLatin1String("speed")) {
            f[QStringLiteral("HScroll8")].setValue(static_cast<int>(vx::num::leading(a.arg)));
        }
    }

    vx::Control& c2 = f[QStringLiteral("Combo2")];
    print(out, QStringLiteral("Combo2.count"), QString::number(c2.items().size()));
    for (int i = 0; i < c2.items().size(); ++i) print(out, QStringLiteral("Combo2.item%1").arg(i), c2.items()[i]);
    print(out, QStringLiteral("Combo2"), QString::number(c2.listIndex()));
    print(out, QStringLiteral("Combo3"), QString::number(f[QStringLiteral("Combo3")].listIndex()));
    print(out, QStringLiteral("Index_Materiau"), QString::number(vx::g().Index_Materiau));
    for (int k = 0; k < 9; ++k) print(out, QStringLiteral("Text40(%1)").arg(k), f.control(QStringLiteral("Text40"), k).text());
    print(out, QStringLiteral("Text5"), f[QStringLiteral("Text5")].text());
    print(out, QStringLiteral("HScroll8"), QString::number(f[QStringLiteral("HScroll8")].value()));
    print(out, QStringLiteral("INdice2"), f[QStringLiteral("INdice2")].text());
    print(out, QStringLiteral("HScroll9"), QString::number(f[QStringLiteral("HScroll9")].value()));
    print(out, QStringLiteral("Indice"), f[QStringLiteral("Indice")].text());
    print(out, QStringLiteral("Valeur_Chauffe"), vx::num::general(vx::drive::reglage().Valeur_Chauffe.load()));
    print(out, QStringLiteral("Label13"), f[QStringLiteral("Label13")].caption());
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    print(out, QStringLiteral("Main.HScroll1"), QString::number(m[QStringLiteral("HScroll1")].value()));
    print(out, QStringLiteral("Main.HScroll11"), QString::number(m[QStringLiteral("HScroll11")].value()));
    return 0;
}

VX_PROBE_COMMAND("materials-load", "DIR [--save]", materialsLoad);
VX_PROBE_COMMAND("block-material",
                 "PROJECT [--set NAME=VALUE]... [--state TEXT] [--auto] [--choose Combo2=INDEX|Combo3=INDEX] [--speed V]",
                 blockMaterial);

} // namespace
