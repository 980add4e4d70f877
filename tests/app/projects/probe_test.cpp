// vorlix-probe's project and start commands, run as a separate program so that
// the start meets the locale of its environment.
#include "projects_fixture.h"
#include "../../probe_support.h"

#include <QProcessEnvironment>

namespace {

using vxtest::ProbeRun;

// Starts the probe with a controlled environment: the locale comes from the argument alone, the
// settings folder from home, and the offscreen platform lets it run without a display.
ProbeRun probe(const QStringList& args, const QString& locale, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Whatever locale the machine running the tests has must not reach the probe, or the decimal
    // separator it sees would depend on that machine. LC_ALL is put back just below with the
    // wanted value.
    for (const char* v : {"LANG", "LANGUAGE", "LC_NUMERIC", "LC_ALL", "VORLIX_HOME"}) env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("VORLIX_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return vxtest::runProbe(args, env);
}

using ProbeProjects = vxtest::ProjectsTest;

// The C locale writes decimals with a point, so the start ends at once with its message. Standard
// output carries the message on one line, with its line breaks written as backslash and n, while
// the error output holds real line breaks.
TEST_F(ProbeProjects, StartRefusesAPointLocale) {
    const QByteArray before = readFile(QStringLiteral("VORLIX.INI"));
    const ProbeRun r = probe({QStringLiteral("start"), dir.path()}, QStringLiteral("C"), dir.path());
    EXPECT_EQ(r.out,
              QStringLiteral("ended=1\n"
                             "message=Probleme avec Paramètres Régionaux.\\nLe Séparateur décimal doit être une "
                             "'Virgule'\\nles valeurs de VORLIX.INI doivent être séparées par des virgules\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("Probleme avec Paramètres Régionaux.\nLe Séparateur décimal doit être une "
                                              "'Virgule'\nles valeurs de VORLIX.INI doivent être séparées par des virgules\n")))
        << r.err.toStdString();
    // The refusal must come before anything is written to the settings, hence the comparison byte
    // for byte.
    EXPECT_EQ(readFile(QStringLiteral("VORLIX.INI")), before);
}

TEST_F(ProbeProjects, StartWithACommaLocaleReportsTheMissingProject) {
    writeFile(QStringLiteral("VORLIX.INI"), "[Langue]\r\nLangue=0\r\n[Projet]\r\nCVB=/nulle/part.cvb\r\n");
    const ProbeRun r = probe({QStringLiteral("start"), dir.path()}, QStringLiteral("fr_FR.UTF-8"), dir.path());
    // A last project that can't be found doesn't make the command fail: the start goes on, keeps
    // the path as current project and tells the user in its final line.
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nProjet_Courant=/nulle/part.cvb\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nMSChart1=hidden\n")));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("message=Fichier introuvable : /nulle/part.cvb\n"))) << r.out.toStdString();
}

// The file leaves out many keys and holds an Align_User of -1, which loads as sweep 0 with entry 2
// of Combo1. The aileron width -3 is not taken, so Text20 stays at 5.
TEST_F(ProbeProjects, LoadPrintsTheFieldsAndSaveWritesThem) {
    writeFile(QStringLiteral("in.cvb"),
              "[Aile]\r\nCorde Emplanture=200\r\nAlign_User=-1\r\nVrillage=2\r\n[Longerons]\r\nDistance BA=7,5\r\n"
              "Type_BA=2\r\n[Ailerons]\r\nLargeur=-3\r\n");
    const ProbeRun load = probe({QStringLiteral("project-load"), path(QStringLiteral("in.cvb"))}, QStringLiteral("fr_FR.UTF-8"), dir.path());
    EXPECT_EQ(load.code, 0);
    for (const char* line : {"loaded=1", "Text2=200", "Text1=0", "Combo1=2", "zFleche=0", "Text8=7,5", "Combo3=2",
                             "Type_BA=2", "Text20=5", "Text15=2", "Option4=1", "Togglebutton3=0"})
        EXPECT_TRUE(load.out.split(u'\n').contains(QString::fromLatin1(line))) << line << "\n" << load.out.toStdString();

    // Loads in.cvb and writes the resulting fields to out.cvb, so the refused aileron width -3
    // comes out as the 5 that the field held.
    const ProbeRun save = probe({QStringLiteral("project-save"), path(QStringLiteral("in.cvb")), path(QStringLiteral("out.cvb"))},
                           QStringLiteral("fr_FR.UTF-8"), dir.path());
    EXPECT_EQ(save.code, 0);
    const QString saved = QString::fromUtf8(readFile(QStringLiteral("out.cvb")));
    EXPECT_TRUE(saved.startsWith(QStringLiteral("[Aile]\r\nCorde Emplanture=200\r\n"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\r\nDistance BA=7,5\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("\r\n[Ailerons]\r\nLargeur=5\r\n")));
    // The notch position missing from the file loads as 0.
    EXPECT_TRUE(saved.endsWith(QStringLiteral("[Saignee]\r\nSaignee=0\r\nDistance BA=0\r\n=\r\n"))) << saved.toStdString();
}

} // namespace

namespace {

// main-do: quitting and opening another project say whether the project was
// modified, whether the question was asked and the answer taken; Cancel
// keeps the project, Discard opens the other one, nothing is asked for an
// unchanged project.
TEST_F(ProbeProjects, MainDoTellsTheSaveQuestionAndItsAnswer) {
    writeFile(QStringLiteral("a.cvb"), "[Aile]\r\nCorde Emplanture=200\r\nEnvergure=600\r\n");
    writeFile(QStringLiteral("b.cvb"), "[Aile]\r\nCorde Emplanture=180\r\nEnvergure=700\r\n");
    const QString a = QStringLiteral("open:") + path(QStringLiteral("a.cvb"));
    const QString b = QStringLiteral("open:") + path(QStringLiteral("b.cvb"));
    // Each call starts a new probe process, so no project, answer or changed field passes from one
    // case to the next.
    auto run = [&](const QStringList& events) {
        return probe(QStringList{QStringLiteral("main-do"), dir.path()} + events, QStringLiteral("fr_FR.UTF-8"), dir.path())
            .out.split(u'\n');
    };
    struct Case {
        QStringList events;
        QStringList expected;   // in this order among the lines printed
    };
    // The first case expects the modified and asked pair twice, once for opening a.cvb and once
    // for quitting. In the second no answer event is given, and the question is then answered with
    // cancel. In the last, discard opens b.cvb, so Text17 shows its 700 and the project counts as
    // unmodified again.
    const Case cases[] = {
        {{a, QStringLiteral("quit")}, {"modified=0", "asked=none", "modified=0", "asked=none", "exit=4"}},
        {{a, QStringLiteral("set:Text17=650"), QStringLiteral("quit")},
         {"modified=0", "asked=none", "modified=1", "asked=save", "answer=cancel"}},
        {{a, QStringLiteral("set:Text17=650"), QStringLiteral("answer:cancel"), b, QStringLiteral("show:Text17")},
         {"modified=1", "asked=save", "answer=cancel", "Text17=650"}},
        {{a, QStringLiteral("set:Text17=650"), QStringLiteral("answer:discard"), b, QStringLiteral("show:Text17")},
         {"modified=1", "asked=save", "answer=discard", "Text17=700", "modified=0"}},
    };
    for (const Case& c : cases) {
        const QStringList out = run(c.events);
        // Search position in the output: each expected line is looked for after the previous one
        // found, so a repeated line needs a second occurrence. A line not found leaves the
        // position alone, and the later ones are still checked.
        qsizetype at = 0;
        for (const QString& line : c.expected) {
            const qsizetype found = out.indexOf(line, at);
            EXPECT_GE(found, 0) << line.toStdString() << "\n" << out.join(u'\n').toStdString();
            if (found >= 0) at = found + 1;
        }
        // This holds for the quit that was cancelled: the exit line must be absent, which a search
        // for expected lines alone wouldn't show.
        if (c.events.last() == QLatin1String("quit") && c.expected.last() != QLatin1String("exit=4")) {
            EXPECT_FALSE(out.contains(QStringLiteral("exit=4")));
        }
    }
}

} // namespace
