// probe: the block form's placement, without a window.
//   block-geometry PROJECT [--side left|right] [--set NAME=VALUE]... [--dihedral TEXT]...
//     loads the configuration of the program folder and the project, fills
//     the block form as its activation does, writes each --set box quietly
//     (its module value following), computes the top and front views, then
//     types each --dihedral into Text17 and applies it.
#include "probe.h"

#include "app/project.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"
#include "ui/block/bloc_model.h"
#include "ui/block/bloc_placement.h"

#include <exception>
#include <functional>

namespace {

using vx::probe::print;

// Runs one routine; a failure is printed and the run goes on.
void essaie(QTextStream& out, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const vx::VxError& e) {
        print(out, QStringLiteral("error"), QString::number(e.number()) + u' ' + e.text());
    } catch (const std::exception& e) {
        print(out, QStringLiteral("error"), QString::fromUtf8(e.what()));
    }
}

int blockGeometry(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    QString path = args[0];
    int cote = 1;
    QList<std::pair<QString, QString>> sets;
    QStringList diedres;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size()) return 2;
        const QString v = args[++i];
        if (a == QLatin1String("--side")) {
            if (v == QLatin1String("left")) cote = 0;
            else if (v == QLatin1String("right")) cote = 1;
            else return 2;
        } else if (a == QLatin1String("--set")) {
            const qsizetype eq = v.indexOf(u'=');
            if (eq <= 0) return 2;
            sets.append({v.left(eq), v.mid(eq + 1)});
        } else if (a == QLatin1String("--dihedral")) {
            diedres << v;
        } else {
            return 2;
        }
    }

    vx::g().Tampon_Global = QStringLiteral("Init");
    essaie(out, [] { vx::Charge_Configuration(); });
    vx::probe::designMain(true);
    vx::Charge_Projet(path);

    vx::FormModel& f = vx::bloc::install();
    vx::bloc::Bloc b(f);
    b.setEtat(QStringLiteral("1"));
    vx::bloc::Copie_Activation();
    b.setCote(cote);
    for (const auto& [name, value] : sets) {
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
    for (const QString& d : diedres) {
        b.box(QStringLiteral("Text17")).setText(d);
        essaie(out, [] { vx::bloc::Applique_Diedre(); });
    }

    using vx::bloc::Champ;
    for (Champ c : vx::bloc::champsCalcules()) {
        if (c != Champ::Y_Fin_Entier) print(out, vx::bloc::nomChamp(c), b.texte(c));
    }
    print(out, QStringLiteral("Y_Fin_Entier"), b.texte(Champ::Y_Fin_Entier));
    print(out, QStringLiteral("Etat_Placement"), b.texte(Champ::Etat_Placement));
    print(out, QStringLiteral("Text17"), b.box(QStringLiteral("Text17")).text());
    print(out, QStringLiteral("Diedre_Precedent"), b.texte(Champ::Diedre_Precedent));
    print(out, QStringLiteral("Diedre_Aile"), vx::num::general(vx::g().Diedre_Aile));
    print(out, QStringLiteral("Main.Text27"), vx::form(QStringLiteral("Main"))[QStringLiteral("Text27")].text());
    print(out, QStringLiteral("zFleche"), b.box(QStringLiteral("zFleche")).text());
    print(out, QStringLiteral("Fleche_Aile"), vx::num::general(vx::g().Fleche_Aile));
    return 0;
}

VX_PROBE_COMMAND("block-geometry", "PROJECT [--side left|right] [--set NAME=VALUE]... [--dihedral TEXT]...",
                 blockGeometry);

} // namespace
