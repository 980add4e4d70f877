#pragma once
// The block form's model over a main window's model, without a window: a
// machine 1000 mm wide, 300 mm high and 1000 mm long, a block 600 mm wide
// standing 100 mm from side 0, and the wing of the worked examples (root
// chord 200, tip chord 100, span 400, sweep 20, thicknesses 30 and 20).
// With these the panel ends lie at zA = 200 and zB = 600.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/numbers.h"
#include "ui/block/bloc_controller.h"
#include "ui/block/bloc_model.h"
#include "ui/block/bloc_placement.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

class BlocFixture : public ::testing::Test {
public:
    void SetUp() override {
        vx::resetForms();
        vx::Globals& G = vx::g();
        G.Fleche_Aile = 0;
        G.Diedre_Aile = 0;
        G.Cote_Aile = 1;
        G.Flag_Stop = 1;
        if (!saved) {
            savedConfig = vx::config();
            savedBloc = vx::blocDefauts();
            saved = true;
        }
        vx::Config_Machine& c = vx::config();
        c.Machine_Largeur = 1000;
        c.Machine_Hauteur = 300;
        c.Machine_Longueur = 1000;
        vx::Bloc_Defauts& d = vx::blocDefauts();
        d.Bloc_Largeur = 600;
        d.Bloc_Hauteur = 200;
        d.Bloc_Longueur = 400;
        d.Marge_Gauche = 100;
        d.Marge_Haute = 50;
        d.Marge_Basse = 20;
        d.Marge_a_Vide = 50;
        d.Marge_Inferieure = 10;
        vx::FormModel& m = main();
        main("Text2", "200");
        main("Text3", "100");
        main("Text1", "30");
        main("Text4", "20");
        main("Text17", "400");
        main("zFleche", "20");
        main("Text27", "0");
        main("Text15", "0");
        m[QStringLiteral("Combo1")].setListIndex(3);
        if (withController) vx::bloc::installController();
        else vx::bloc::install();
    }
    void TearDown() override {
        vx::resetForms();
        vx::config() = savedConfig;
        vx::blocDefauts() = savedBloc;
        vx::bloc::setTraceVueActive({});
    }

    static vx::FormModel& main() { return vx::form(QStringLiteral("Main")); }
    static void main(const char* name, const char* text) { main()[QString::fromLatin1(name)].setText(QString::fromUtf8(text)); }
    vx::bloc::Bloc bloc() { return vx::bloc::Bloc(vx::bloc::blocForm()); }
    void box(const char* name, const char* text) { bloc().box(QString::fromLatin1(name)).setText(QString::fromUtf8(text)); }
    QString box(const char* name) { return bloc().box(QString::fromLatin1(name)).text(); }

    // The form as its activation leaves it: filled, the wing side chosen, idle.
    void open(int cote = 1) {
        vx::bloc::Bloc b = bloc();
        b.setEtat(QStringLiteral("1"));
        vx::g().Cote_Aile = cote;
        vx::bloc::Copie_Activation();
        b.setEtat(QStringLiteral("0"));
    }

    QString text(vx::bloc::Champ c) { return bloc().texte(c); }
    double number(vx::bloc::Champ c) {
        const std::optional<double> v = vx::num::system(text(c));
        EXPECT_TRUE(v.has_value()) << vx::bloc::nomChamp(c).toStdString() << " = " << text(c).toStdString();
        return v.value_or(-1e300);
    }

    // The box rules answer (the block form's controller is installed).
    bool withController = false;
    bool saved = false;
    vx::Config_Machine savedConfig;
    vx::Bloc_Defauts savedBloc;
};
