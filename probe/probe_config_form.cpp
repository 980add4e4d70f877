// probe: the configuration form over its model, driven by a script of events.
//
// config-form CONFIGDIR SCRIPT loads the settings of CONFIGDIR as start-up
// does (the form's model exists before, so its handlers run), opens the form
// (load and activation), then runs one event a line:
//     type CONTROL TEXT      typing: the text set, its change handling
//     keys CONTROL TEXT      the keys typed one at a time through the
//                            control's key handling (its key filter, the
//                            editing keys) and change handling: characters,
//                            and key names in braces ({click}, {ctrl+a},
//                            {ctrl+z}, {ctrl+v:TEXT}, {backspace}, {delete},
//                            {home}, {end}, {left}, {right}); an entry's
//                            first key replaces the text unless a {click}
//                            comes first; CONTROL.refused=N for N characters
//                            a key refused
//     show CONTROL           prints CONTROL= the text the control shows and
//                            CONTROL.value= the text its model holds
//     pick CONTROL TEXT      a choice from the list: the text set, its click
//     leave CONTROL          the control is left: its typed text settled,
//                            then its LostFocus handling
//     press CONTROL          left press on a check box, then its click
//     key CONTROL            the space bar on a check box
//     click CONTROL          a button, an option or a menu entry
//     activate               the form activated again
//     answer save|discard|cancel
//                            the answer to the next question (without one,
//                            a question is answered "save")
//     close                  the form closed (asked= the question, when one
//                            is shown; closed=1, or 0 when cancelled)
// Blank lines and lines starting with "#" are skipped. It prints every
// settings control of the form, every field of the configuration (as
// config-load), the pin tables, caption=, saved= (times the configuration
// was written) and the messages shown.
#include "probe.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/numentry_model.h"
#include "drive/motion.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "platform/textfile.h"
#include "ui/config/config_form.h"
#include "ui/main/main_controller.h"

namespace {

using vx::probe::print;

// The settings controls, as the form shows them.
void imprimeControles(QTextStream& out, vx::FormModel& f) {
    const char* const textes[] = {"Combo1(0)", "Combo1(1)", "Combo1(2)", "Combo1(3)", "Combo1(4)", "Combo1(5)",
                                  "Combo1(6)", "Combo1(7)", "Text1",     "Text2",     "Text3",     "Text4",
                                  "Text17",    "Text16",    "Text15",    "Text13",    "VMax",      "P_Perdus(0)",
                                  "Text6",     "Text7",     "Text8",     "Combo2",    "ComboP",    "ComboT",
                                  "ComboM",    "Text10"};
    const char* const valeurs[] = {"Check2",     "Check4",     "Check6",  "Check8",  "Combo3",
                                   "Option6",    "Option7",    "Option8(0)", "Option8(1)", "Check1",
                                   "Option1",    "Option2",    "Option3(0)", "Option3(1)", "Option3(2)",
                                   "HScroll1"};
    for (const char* n : textes) print(out, QString::fromLatin1(n), f[QString::fromLatin1(n)].text());
    for (const char* n : valeurs) print(out, QString::fromLatin1(n), QString::number(f[QString::fromLatin1(n)].value()));
    print(out, QStringLiteral("Check1_enabled"), f[QStringLiteral("Check1")].enabled() ? QStringLiteral("1") : QStringLiteral("0"));
    print(out, QStringLiteral("HScroll1_max"), vx::num::general(f[QStringLiteral("HScroll1")].maximum()));
    print(out, QStringLiteral("Main_HScroll1_max"),
          vx::num::general(vx::form(QStringLiteral("Main"))[QStringLiteral("HScroll1")].maximum()));
    print(out, QStringLiteral("Text10_color"), QString::number(f[QStringLiteral("Text10")].extra(QStringLiteral("BackColor")).toLongLong()));
}

int configForm(const QStringList& args, QTextStream& out) {
    if (args.size() != 2) return 2;
    const auto lignes = vx::textfile::readLines(args[1]);
    if (!lignes) return vx::probe::fichierIntrouvable(out, args[1]);
    vx::probe::dossierProgramme(args[0]);

    // The machine is the recording fake; the safe state is the program's.
    vx::io::FakeClock clock;
    vx::io::RecordingMachine machine(&clock);
    vx::io::setClock(&clock);
    vx::io::setPort(&machine);
    vx::io::setBoard(&machine);
    machine.boardOpen = false;
    vx::drive::installeEtatSur();

    vx::mainwin::install();
    vx::frmconfig::ConfigController& c = vx::frmconfig::install();
    vx::FormModel& f = c.model();
    vx::probe::chargeConfigurationDemarrage();
    c.show();

    auto* scripted = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs());
    if (!scripted) return 2;
    // A question without a scripted answer is answered "save", as the
    // closing did before it asked.
    scripted->defaultAnswerYesNoCancel = vx::answer::Yes;
    // Each question shown is printed as asked=.
    std::size_t vus = scripted->shown.size();
    auto questions = [&] {
        for (; vus < scripted->shown.size(); ++vus)
            if (scripted->shown[vus].kind == QLatin1String("message") &&
                scripted->shown[vus].buttons == int(vx::Buttons::YesNoCancel))
                print(out, QStringLiteral("asked"), QString(scripted->shown[vus].text).replace(u'\n', QStringLiteral("\\n")));
    };

    int rc = 0;
    int numero = 0;
    for (const QString& brute : *lignes) {
        ++numero;
        const QString ligne = brute.trimmed();
        if (ligne.isEmpty() || ligne.startsWith(u'#')) continue;
        const QString verbe = ligne.section(u' ', 0, 0);
        const QString nom = ligne.section(u' ', 1, 1);
        // The text is everything after the control's name, blanks kept.
        const qsizetype debut = brute.indexOf(nom, brute.indexOf(verbe) + verbe.size()) + nom.size() + 1;
        const QString texte = debut <= brute.size() ? brute.mid(debut) : QString();
        if (verbe == QLatin1String("type")) {
            f[nom].setText(texte);
        } else if (verbe == QLatin1String("pick")) {
            c.choisitDansListe(nom, texte);
        } else if (verbe == QLatin1String("keys")) {
            vx::Control& champ = f[nom];
            if (champ.enabled() && !champ.locked()) {
                const QString erreur = vx::numentry::typeKeys(champ, texte, vx::frmconfig::filtreTouches(nom),
                                                              [&](const vx::keys::BoiteSaisie::Effet& e) {
                                                                  if (e.refuses > 0)
                                                                      print(out, nom + QStringLiteral(".refused"),
                                                                            QString::number(e.refuses));
                                                              });
                if (!erreur.isEmpty()) {
                    print(out, QStringLiteral("error"), QStringLiteral("line %1: %2").arg(numero).arg(erreur));
                    rc = 1;
                }
            }
        } else if (verbe == QLatin1String("show")) {
            print(out, nom, vx::numentry::shown(f[nom]));
            print(out, nom + QStringLiteral(".value"), f[nom].text());
        } else if (verbe == QLatin1String("leave")) {
            vx::numentry::leave(f[nom]);
            c.quitte(nom);
        } else if (verbe == QLatin1String("press") || verbe == QLatin1String("key")) {
            vx::Control& box = f[nom];
            box.setValue(box.value() == 0 ? 1 : 0);
        } else if (verbe == QLatin1String("click")) {
            if (!c.clique(nom)) {
                print(out, QStringLiteral("error"), QStringLiteral("line %1: no command for %2").arg(numero).arg(nom));
                rc = 1;
            }
        } else if (verbe == QLatin1String("activate")) {
            c.Form_Activate();
        } else if (verbe == QLatin1String("answer")) {
            if (nom == QLatin1String("save")) scripted->answers.push_back(vx::answer::Yes);
            else if (nom == QLatin1String("discard")) scripted->answers.push_back(vx::answer::No);
            else if (nom == QLatin1String("cancel")) scripted->answers.push_back(vx::answer::Cancel);
            else {
                print(out, QStringLiteral("error"), QStringLiteral("line %1: %2").arg(numero).arg(ligne));
                rc = 1;
            }
        } else if (verbe == QLatin1String("close")) {
            const bool ferme = c.Form_Unload();
            questions();
            print(out, QStringLiteral("closed"), ferme ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            print(out, QStringLiteral("error"), QStringLiteral("line %1: %2").arg(numero).arg(ligne));
            rc = 1;
        }
        questions();
    }

    imprimeControles(out, f);
    vx::probe::imprimeConfiguration(out);
    print(out, QStringLiteral("caption"), f.caption());
    print(out, QStringLiteral("saved"), QString::number(c.sauvegardes()));

    vx::safety::setSafeStateRoutine(nullptr);
    vx::io::setPort(nullptr);
    vx::io::setBoard(nullptr);
    vx::io::setClock(nullptr);
    return rc;
}

VX_PROBE_COMMAND("config-form", "CONFIGDIR SCRIPT (events: type|keys|pick CONTROL TEXT, leave|show|press|key|click CONTROL, activate, answer save|discard|cancel, close)",
                 configForm);

} // namespace
