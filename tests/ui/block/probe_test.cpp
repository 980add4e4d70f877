// vorlix-probe block-geometry on a program folder and a project of its own.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../../naca4.h"
#include "block_probe_fixture.h"

namespace {

class BlockProbe : public vxtest::BlockProbeFolder {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeBlockFolder();
    }
    // Runs the probe; the printed values by name (the last one of a name wins).
    QMap<QString, QString> run(QStringList args, const QString& command = QStringLiteral("block-geometry")) {
        args.prepend(dir.filePath(QStringLiteral("aile.cvb")));
        args.prepend(command);
        return runValues(args, vxtest::probeEnvironment(dir.path()));
    }
};

} // namespace

TEST_F(BlockProbe, RightWingWithADihedral) {
    const auto v = run({QStringLiteral("--dihedral"), QStringLiteral("2,5")});
    ASSERT_EQ(code, 0) << output.toStdString();
    const std::pair<const char*, const char*> expected[] = {
        {"X_BA_Cote0", "260"}, {"X_BA_CoteW", "210"}, {"X_BdF_Cote0", "10"}, {"X_BdF_CoteW", "210"},
        {"X_BdF_Panneau0", "50"}, {"X_BA_Panneau0", "250"}, {"X_BdF_PanneauW", "130"}, {"X_BA_PanneauW", "230"},
        {"Y_Bas_Debut", "50"}, {"Y_Haut_Debut", "80"}, {"Y_Fin_Entier", "67"}, {"Etat_Placement", "1"},
        {"Text17", "2,5"}, {"Diedre_Precedent", "2,5"}, {"Diedre_Aile", "2,5"}, {"Main.Text27", "2,5"},
        {"zFleche", "20"}, {"Fleche_Aile", "20"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(v.value(QString::fromLatin1(name)).toStdString(), value) << name;
    EXPECT_TRUE(v.value(QStringLiteral("Y_Bas_Fin")).startsWith(QStringLiteral("67,46436"))) << output.toStdString();
    for (const char* key : {"Y_Haut_Fin", "Y_Bas_Cote0", "Y_Bas_CoteW", "Y_Haut_Cote0", "Y_Haut_CoteW"})
        EXPECT_TRUE(v.contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(v.contains(QStringLiteral("error"))) << output.toStdString();
}

TEST_F(BlockProbe, LeftWingSetBoxesAndARefusedDihedral) {
    const auto v = run({QStringLiteral("--side"), QStringLiteral("left"), QStringLiteral("--set"),
                        QStringLiteral("Text8=60"), QStringLiteral("--set"), QStringLiteral("Text5=100"),
                        QStringLiteral("--dihedral"), QStringLiteral("2"), QStringLiteral("--dihedral"),
                        QStringLiteral("7")});
    ASSERT_EQ(code, 0) << output.toStdString();
    // Offset 60 along x; a block 100 high refuses 7 degrees (tip top above 105).
    EXPECT_EQ(v.value(QStringLiteral("X_BdF_PanneauW")), QStringLiteral("60"));
    EXPECT_EQ(v.value(QStringLiteral("X_BdF_CoteW")), QStringLiteral("-20"));
    EXPECT_EQ(v.value(QStringLiteral("Y_Bas_Fin")), QStringLiteral("50"));
    EXPECT_EQ(v.value(QStringLiteral("Text17")), QStringLiteral("2,0"));
    EXPECT_EQ(v.value(QStringLiteral("Diedre_Precedent")), QStringLiteral("2,0"));
    EXPECT_EQ(v.value(QStringLiteral("Main.Text27")), QStringLiteral("2,0"));
    EXPECT_EQ(v.value(QStringLiteral("Diedre_Aile")), QStringLiteral("2"));
}

TEST_F(BlockProbe, ASpanOfZeroFailsCleanly) {
    const auto v = run({QStringLiteral("--set"), QStringLiteral("Text8=60")});
    ASSERT_EQ(code, 0);
    write(QStringLiteral("aile.cvb"), "[Aile]\r\nCorde Emplanture=200\r\nEnvergure=0\r\n");
    const auto zero = run({});
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("error=11 "))) << output.toStdString();
    EXPECT_EQ(zero.value(QStringLiteral("X_BA_Cote0")), QString());
    EXPECT_EQ(zero.value(QStringLiteral("Y_Bas_Cote0")), QString());
    EXPECT_EQ(zero.value(QStringLiteral("Etat_Placement")), QString());
    EXPECT_FALSE(v.value(QStringLiteral("X_BA_Cote0")).isEmpty());
}

TEST_F(BlockProbe, EditsRunTheBoxRulesInTheirOrder) {
    const auto v = run({QStringLiteral("--set"), QStringLiteral("Text5=20"), QStringLiteral("--type"),
                        QStringLiteral("Text12=700"), QStringLiteral("--click"), QStringLiteral("Combo1=2"),
                        QStringLiteral("--leave"), QStringLiteral("Text5")},
                       QStringLiteral("block-edit"));
    ASSERT_EQ(code, 0) << output.toStdString();
    // The block start clamped to 1000 - 400, the wing 40 mm into it following.
    EXPECT_EQ(v.value(QStringLiteral("Text12")), QStringLiteral("600"));
    EXPECT_EQ(v.value(QStringLiteral("Text12.Maximum")), QStringLiteral("600"));
    EXPECT_EQ(v.value(QStringLiteral("Text8")), QStringLiteral("640"));
    EXPECT_EQ(v.value(QStringLiteral("Marge_a_Vide")), QStringLiteral("640"));
    EXPECT_EQ(v.value(QStringLiteral("X_BdF_Panneau0")), QStringLiteral("640"));
    // Leading edges aligned: the sweep 0, in both forms.
    EXPECT_EQ(v.value(QStringLiteral("zFleche")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("Main.zFleche")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("Main.Combo1")), QStringLiteral("2"));
    EXPECT_EQ(v.value(QStringLiteral("Fleche_Aile")), QStringLiteral("0"));
    // A block 20 high left below the root thickness: message, then 35, raised to the wing's 60.
    EXPECT_TRUE(output.contains(QStringLiteral("\nmessage="))) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("Text5")), QStringLiteral("60"));
    EXPECT_EQ(v.value(QStringLiteral("Bloc_Hauteur")), QStringLiteral("60"));
}

// A box typed key by key keeps the text as typed while the keys come; its
// rule (the clamp, the fit check) runs once, when the entry ends: typing 60
// into "Offset Aile (face)" gives 60, where a check at each key gave 20
// after the 6, then 190.
TEST_F(BlockProbe, KeysAreSettledWhenTheEntryEnds) {
    struct Cas {
        const char* box;
        const char* keys;
        QStringList typed;        // the text shown after each key
        const char* settled;      // the box once the entry ended
        const char* module;       // the value it feeds
        const char* value;
    };
    const Cas cas[] = {
        {"Text18", "60", {"6", "60"}, "60", "Marge_Haute", "60"},
        {"Text18", "6", {"6"}, "20", "Marge_Haute", "20"},   // below the block: the fit check, once
        {"Text8", "60", {"6", "60"}, "60", "Marge_a_Vide", "60"},
        {"Text26", "30", {"3", "30"}, "30", "Marge_Basse", "30"},
        {"Text12", "40", {"4", "40"}, "40", "Marge_Inferieure", "40"},
        {"Text1", "150", {"1", "15", "150"}, "150", "Marge_Gauche", "150"},
        {"Text4", "700", {"7", "70", "700"}, "700", "Bloc_Largeur", "700"},
        {"Text11", "500", {"5", "50", "500"}, "500", "Bloc_Longueur", "500"},
        {"Text5", "250", {"2", "25", "250"}, "250", "Bloc_Hauteur", "250"},
        {"Text4", "7x0", {"7", "70"}, "400", "Bloc_Largeur", "400"},   // a letter dropped; 70 below the span
        {"zFleche", "30", {"3", "30"}, "30", "Fleche_Aile", "30"},
        {"zFleche", "-", {"-"}, "0", "Fleche_Aile", "0"},   // a lone "-" ends as 0
        // the editing keys: Ctrl+A then digits replaces, a paste is filtered
        {"Text4", "{click}{ctrl+a}700", {"7", "70", "700"}, "700", "Bloc_Largeur", "700"},
        {"Text18", "{click}{ctrl+a}{ctrl+v:6a0}", {"60"}, "60", "Marge_Haute", "60"},
        {"Text11", "{click}{ctrl+a}5{ctrl+z}", {"5", "400"}, "400", "Bloc_Longueur", "400"},
    };
    for (const Cas& c : cas) {
        const QString box = QString::fromLatin1(c.box);
        const auto v = run({QStringLiteral("--keys"), box + u'=' + QString::fromLatin1(c.keys)},
                           QStringLiteral("block-edit"));
        ASSERT_EQ(code, 0) << output.toStdString();
        QStringList typed;
        for (const QString& line : output.split(u'\n'))
            if (line.startsWith(box + QStringLiteral(".typed="))) typed << line.mid(box.size() + 7);
        EXPECT_EQ(typed, c.typed) << c.box << " " << c.keys;
        EXPECT_EQ(v.value(box).toStdString(), c.settled) << c.box << " " << c.keys;
        EXPECT_EQ(v.value(QString::fromLatin1(c.module)).toStdString(), c.value) << c.box << " " << c.keys;
        EXPECT_FALSE(v.contains(QStringLiteral("error"))) << output.toStdString();
    }
}

// Another box, a click or --leave ends the entry before what follows: the
// block start typed, then the wing offset typed, each settled on its own.
TEST_F(BlockProbe, TypingAnotherBoxEndsTheEntry) {
    const auto v = run({QStringLiteral("--keys"), QStringLiteral("Text18=60"), QStringLiteral("--keys"),
                        QStringLiteral("Text26=30"), QStringLiteral("--leave"), QStringLiteral("Text26")},
                       QStringLiteral("block-edit"));
    ASSERT_EQ(code, 0) << output.toStdString();
    // The block bottom raised by 10: the wing moves with it.
    EXPECT_EQ(v.value(QStringLiteral("Text26")), QStringLiteral("30"));
    EXPECT_EQ(v.value(QStringLiteral("Text18")), QStringLiteral("70"));
    EXPECT_EQ(v.value(QStringLiteral("Marge_Haute")), QStringLiteral("70"));
}

// ---- block-open and block-cut ----

TEST_F(BlockProbe, BlockOpenWithGoThenCloseWritesSectionBloc) {
    write(QStringLiteral("aile.cvb"),
          "[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=30\r\nCorde Saumon=100\r\n"
          "Epaisseur Saumon=20\r\nEnvergure=400\r\nAlign_User=20\r\nDiedre=0\r\nPeau Emplanture=1\r\n"
          "Peau Saumon=0,5\r\nDecoupes=1\r\n");
    auto v = run({QStringLiteral("--go")}, QStringLiteral("block-open"));
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("open")), "1") << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("Tag")), "0");
    EXPECT_EQ(v.value(QStringLiteral("Bloc_Ouvert")), "1");
    EXPECT_EQ(v.value(QStringLiteral("Etat_Placement")), "1");
    EXPECT_FALSE(output.contains(QStringLiteral("message="))) << output.toStdString();
    const QString grown = v.value(QStringLiteral("Main.Text2"));

    v = run({QStringLiteral("--go"), QStringLiteral("--close")}, QStringLiteral("block-open"));
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("open")), "0");
    EXPECT_EQ(v.value(QStringLiteral("Bloc_Ouvert")), "0");
    EXPECT_EQ(v.value(QStringLiteral("Etat_Placement")), "");
    EXPECT_EQ(v.value(QStringLiteral("Main.Text2")), "200");
    EXPECT_EQ(v.value(QStringLiteral("Main.Text1")), "30");
    EXPECT_EQ(v.value(QStringLiteral("Main.Text3")), "100");
    EXPECT_EQ(v.value(QStringLiteral("Main.Text4")), "20");
    // A project opens with the cut features hidden: no skin was added.
    EXPECT_EQ(grown, "200");
    QFile ini(dir.filePath(QStringLiteral("VORLIX.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Marge Gauche=100"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Marge Basse=20"))) << text.toStdString();
}

TEST_F(BlockProbe, BlockOpenFailsTheLengthCheckOnAShortMachine) {
    // A sweep of 300 over a span of 400 spreads the edge lines by 750 mm
    // between the side planes of a machine 1000 mm wide, 500 mm long.
    write(QStringLiteral("VORLIX.INI"),
          "[Machine]\r\nLargeur=1000\r\nHauteur=300\r\nLongueur=500\r\n"
          "[Bloc]\r\nHauteur=200\r\nLargeur=600\r\nLongueur=400\r\nMarge Gauche=100\r\nMarge a vide=50\r\n"
          "Marge inferieure=10\r\nMarge Haute=50\r\nMarge Basse=20\r\n");
    write(QStringLiteral("aile.cvb"),
          "[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=30\r\nCorde Saumon=100\r\n"
          "Epaisseur Saumon=20\r\nEnvergure=400\r\nAlign_User=300\r\nDiedre=0\r\n");
    const auto v = run({QStringLiteral("--go")}, QStringLiteral("block-open"));
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("open")), "0") << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("Bloc_Ouvert")), "0");
    EXPECT_TRUE(v.contains(QStringLiteral("message"))) << output.toStdString();
}

TEST_F(BlockProbe, BlockOpenSaysWhetherTheCutStaysOnTheMachine) {
    // An 800 mm machine, a block 250 mm wide: a span of 400 fits; a dihedral
    // of 3 degrees takes the tip's bottom line below 0; a span of 2000 is
    // wider than the machine.
    struct Cas {
        const char* envergure;
        const char* diedre;
        const char* travel;
    };
    const Cas cas[] = {
        {"400", "0", "ok"},
        {"400", "3", "refused;axis=Y2;planned=-3,8500;limit=0,0000"},
        {"2000", "0", "refused;axis=Z;planned=2000,0000;limit=800,0000"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.travel);
        write(QStringLiteral("VORLIX.INI"),
              "[Machine]\r\nLargeur=800\r\nHauteur=300\r\nLongueur=500\r\n"
              "[Avance]\r\nX1_mm=0,01\r\nX2_mm=0,01\r\nY1_mm=0,01\r\nY2_mm=0,01\r\n"
              "[Bloc]\r\nHauteur=200\r\nLargeur=250\r\nLongueur=200\r\nMarge Gauche=20\r\nMarge Haute=20\r\n"
              "Marge Basse=20\r\nMarge a vide=10\r\nMarge inferieure=10\r\n");
        write(QStringLiteral("aile.cvb"), QByteArray("[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=30\r\n"
                                                     "Corde Saumon=100\r\nEpaisseur Saumon=20\r\nEnvergure=") +
                                              k.envergure + "\r\nAlign_User=20\r\nDiedre=" + k.diedre + "\r\n");
        const auto v = run({QStringLiteral("--go")}, QStringLiteral("block-open"));
        ASSERT_EQ(code, 0) << output.toStdString();
        EXPECT_EQ(v.value(QStringLiteral("travel")), QString::fromLatin1(k.travel)) << output.toStdString();
    }
}

TEST_F(BlockProbe, BlockCutPaths) {
    struct Cas {
        QStringList args;
        const char* command9;
        const char* command6;
        bool writes;  // the fake received writes
    };
    // "Estimations" stays in its place also when the cut does not start.
    const Cas cas[] = {
        {{QStringLiteral("--answer"), QStringLiteral("no")}, "1", "1", false},
        {{QStringLiteral("--heat-on"), QStringLiteral("--dialog"), QStringLiteral("cancel")}, "1", "1", false},
        {{QStringLiteral("--heat-on"), QStringLiteral("--dialog"), QStringLiteral("free"), QStringLiteral("--preheat"),
          QStringLiteral("12")},
         "1", "1", true},
        {{QStringLiteral("--simulate")}, "1", "1", true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.args.join(u' ').toStdString());
        const auto v = run(k.args, QStringLiteral("block-cut"));
        ASSERT_EQ(code, 0) << output.toStdString();
        EXPECT_EQ(v.value(QStringLiteral("Command9.Enabled")), k.command9);
        EXPECT_EQ(v.value(QStringLiteral("Command3.Enabled")), "1");
        EXPECT_EQ(v.value(QStringLiteral("Command6.Visible")), k.command6);
        EXPECT_EQ(v.value(QStringLiteral("heat")), "off") << output.toStdString();
        EXPECT_EQ(v.value(QStringLiteral("motors")), "off") << output.toStdString();
        EXPECT_EQ(v.value(QStringLiteral("DECOUPE.TXT")), "0");
        EXPECT_EQ(v.value(QStringLiteral("DECOUPE.DPC")), "0");
        // A simulation's time is said to be one.
        EXPECT_EQ(v.value(QStringLiteral("Label32")),
                  k.args.contains(QStringLiteral("--simulate")) ? "Simulation 00:00:00" : "00:00:00");
        EXPECT_EQ(output.contains(QStringLiteral("reg=")), k.writes) << output.toStdString();
        if (k.args.contains(QStringLiteral("--preheat"))) {
            EXPECT_EQ(v.value(QStringLiteral("Prechauffe")), "12");
        }
    }
}

TEST_F(BlockProbe, BlockCutOpensTheProjectAsTheMainWindowAndPrintsTheWrites) {
    // A machine with its axes and pins.
    write(QStringLiteral("VORLIX.INI"),
          "[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\n"
          "X1_mm=0,05\r\nX2_mm=0,05\r\nY1_mm=0,05\r\nY2_mm=0,05\r\n[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\n"
          "Y1_Sens=6\r\nY2_Sens=8\r\n[Pas]\r\nX1_NbPas=200\r\nX2_NbPas=200\r\nY1_NbPas=200\r\n"
          "Y2_NbPas=200\r\n[Vitesse]\r\nX1_TpsMini=1000\r\nV_Max=6\r\n"
          "[Machine]\r\nLargeur=1000\r\nHauteur=300\r\nLongueur=1000\r\n"
          "[Chauffe]\r\nTimer_Chauffe=250\r\n[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\nPin_Chauffe=16\r\n"
          "[Bloc]\r\nHauteur=200\r\nLargeur=600\r\nLongueur=400\r\nMarge Gauche=100\r\nMarge a vide=50\r\n"
          "Marge inferieure=10\r\nMarge Haute=50\r\nMarge Basse=20\r\n");
    write(QStringLiteral("profil.dat"),
          "PROFIL\r\n1.0 0.0\r\n0.75 0.04\r\n0.5 0.06\r\n0.25 0.05\r\n0.0 0.0\r\n0.25 -0.05\r\n0.5 -0.06\r\n"
          "0.75 -0.04\r\n1.0 0.0\r\n");
    const QString profil = dir.filePath(QStringLiteral("profil.dat"));
    write(QStringLiteral("aile.cvb"),
          QStringLiteral("[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=30\r\nCorde Saumon=100\r\n"
                         "Epaisseur Saumon=20\r\nEnvergure=400\r\nAlign_User=20\r\nDiedre=3\r\nEmplanture=%1\r\n"
                         "Saumon=%1\r\n")
              .arg(profil)
              .toUtf8()
              .constData());
    const auto v = run({}, QStringLiteral("block-cut"));
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("aucun point"))) << output.toStdString();
    EXPECT_GT(v.value(QStringLiteral("steps")).toLongLong(), 100) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral(";reg=data;value="))) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("heat")), "off");
    EXPECT_EQ(v.value(QStringLiteral("motors")), "off");
}

// The main window's boxes take the editing keys in the probe as on the
// screen: Ctrl+A then digits replaces the root chord (never 100150), a paste
// into the span keeps its digits and says what it refused.
TEST_F(BlockProbe, MainDoKeysTakeTheEditingKeys) {
    QProcessEnvironment env = vxtest::probeEnvironment(dir.path());
    env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("fr_FR.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    const vxtest::ProbeRun r = vxtest::runProbe(
        {QStringLiteral("main-do"), dir.path(), QStringLiteral("keys:Text2:{click}{ctrl+a}150"), QStringLiteral("show:Text2"),
         QStringLiteral("keys:Text17:{click}{ctrl+a}{ctrl+v:65a0}"), QStringLiteral("show:Text17"),
         QStringLiteral("keys:Text17:{ctrl+z}"), QStringLiteral("keys:Text17:{nokey}")},
        env);
    ASSERT_TRUE(r.finished);
    const QStringList out = r.lines();
    EXPECT_TRUE(out.contains(QStringLiteral("Text2=150"))) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Text17.refused=1"))) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Text17=650"))) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("error=unknown key {nokey}"))) << r.out.toStdString();
}

TEST_F(BlockProbe, MainDoShowsOnlyControlsThatExist) {
    QProcessEnvironment env = vxtest::probeEnvironment(dir.path());
    env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("fr_FR.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    const vxtest::ProbeRun ok = vxtest::runProbe({QStringLiteral("main-do"), dir.path(), QStringLiteral("show:Text27")}, env);
    ASSERT_TRUE(ok.finished);
    EXPECT_EQ(ok.code, 0) << ok.out.toStdString();
    const vxtest::ProbeRun missing = vxtest::runProbe(
        {QStringLiteral("main-do"), dir.path(), QStringLiteral("show:NoSuchControl")}, env);
    ASSERT_TRUE(missing.finished);
    EXPECT_EQ(missing.code, 1) << missing.out.toStdString();
    EXPECT_TRUE(missing.out.contains(QStringLiteral("error="))) << missing.out.toStdString();
    EXPECT_FALSE(missing.out.contains(QStringLiteral("NoSuchControl=True"))) << missing.out.toStdString();
}

// A panel cut from the block form as the user launches it, on three
// machines (0,00625 mm a step on every axis; 0,0125 on X and 0,00625 on Y;
// an imperial 0,0127 and 0,00635): a NACA 4415 of chord 180 with washout 0,
// 2 and 4 degrees, a tapered panel with skins, from the origin and from
// where a stopped cut left the wire, runs to its end and comes back exactly
// to the steps it started from, heat and motors off.
TEST_F(BlockProbe, WashoutTaperAndSkinPanelsRunAndComeBackWhereTheyStarted) {
    write(QStringLiteral("n4415.dat"), vxtest::seligFile(vxtest::naca4(4, 4, 15, 60)));
    const QString profil = dir.filePath(QStringLiteral("n4415.dat"));
    struct Machine {
        const char* x;
        const char* y;
    };
    const Machine machines[] = {{"0,00625", "0,00625"}, {"0,0125", "0,00625"}, {"0,0127", "0,00635"}};
    struct Panneau {
        const char* lignes;
        bool partout;  // on every machine and from a stopped cut's place too
    };
    const Panneau panneaux[] = {
        {"Corde Saumon=180\r\nEpaisseur Saumon=27\r\nVrillage=0\r\n", false},
        {"Corde Saumon=180\r\nEpaisseur Saumon=27\r\nVrillage=2\r\n", true},
        {"Corde Saumon=180\r\nEpaisseur Saumon=27\r\nVrillage=4\r\n", false},
        {"Corde Saumon=120\r\nEpaisseur Saumon=18\r\nVrillage=2\r\nAlign_User=30\r\nPeau Emplanture=1\r\n"
         "Peau Saumon=0,5\r\nDecoupes=1\r\n",
         false},
    };
    int m = 0;
    for (const Machine& mc : machines) {
        write(QStringLiteral("VORLIX.INI"),
              QByteArray("[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\nX1_mm=") + mc.x +
                  "\r\nX2_mm=" + mc.x + "\r\nY1_mm=" + mc.y + "\r\nY2_mm=" + mc.y +
                  "\r\n[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\nY1_Sens=6\r\nY2_Sens=8\r\n[Vitesse]\r\nV_Max=6\r\n"
                  "[Machine]\r\nLargeur=1000\r\nHauteur=300\r\nLongueur=1000\r\n[Chauffe]\r\nTimer_Chauffe=250\r\n"
                  "[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\nPin_Chauffe=16\r\n"
                  "[Bloc]\r\nHauteur=200\r\nLargeur=600\r\nLongueur=400\r\nMarge Gauche=100\r\n"
                  "Marge a vide=50\r\nMarge inferieure=10\r\nMarge Haute=50\r\nMarge Basse=20\r\n");
        for (const Panneau& p : panneaux) {
            if (m > 0 && !p.partout) continue;
            write(QStringLiteral("aile.cvb"), (QStringLiteral("[Aile]\r\nCorde Emplanture=180\r\nEpaisseur Emplanture=27\r\n"
                                                              "Envergure=400\r\nDiedre=0\r\nEmplanture=%1\r\nSaumon=%1\r\n")
                                                   .arg(profil) +
                                               QString::fromLatin1(p.lignes))
                                                  .toUtf8());
            QList<QStringList> departs{{}};
            if (p.partout) departs << QStringList{QStringLiteral("--gauge"), QStringLiteral("15;15;19,79;19,79")};
            for (const QStringList& depart : departs) {
                SCOPED_TRACE((QString::fromLatin1(mc.x) + u' ' + QString::fromLatin1(p.lignes) + depart.join(u' ')).toStdString());
                const auto v = run(depart, QStringLiteral("block-cut"));
                ASSERT_EQ(code, 0) << output.toStdString();
                EXPECT_EQ(v.value(QStringLiteral("travel")), QStringLiteral("ok")) << output.toStdString();
                EXPECT_GT(v.value(QStringLiteral("steps")).toLongLong(), 10000);
                EXPECT_EQ(v.value(QStringLiteral("position_steps")), v.value(QStringLiteral("start_steps")));
                EXPECT_EQ(v.value(QStringLiteral("heat")), QStringLiteral("off"));
                EXPECT_EQ(v.value(QStringLiteral("motors")), QStringLiteral("off"));
                EXPECT_FALSE(output.contains(QStringLiteral("Découpe arrêtée"))) << output.toStdString();
            }
        }
        ++m;
    }
}
