// probe: the materials form over its model, its calibration cut on the
// recording fake with a fake clock.
//   materials-form CONFIGDIR SCRIPT [--main-heat V] [--main-feed V]
//     loads the configuration of CONFIGDIR (the program folder), sets the
//     main window's heat and feed bars, opens the form on the folder's
//     "MATERIAUX.RES" (load and activation), then runs SCRIPT, one event a
//     line:
//       click ROW            a click on a row of the grid
//       edit ROW COL TEXT    the edit box opened over the cell, TEXT typed, Enter
//       escape ROW COL       the edit box opened over the cell, Esc
//       add NAME             "&Ajouter Matériau", NAME typed, the box left
//       delete yes|no        "&Supprimer Matériau", the question answered
//       set CONTROL TEXT     a box's text or a bar's value
//       keys CONTROL TEXT    TEXT typed one character at a time through the
//                            box's key filter and change handling (the first
//                            key replaces the text, as in a box entered by Tab
//                            or a grid cell opened by a click)
//       leave CONTROL        the box is left (the grid's edit box commits)
//       show CONTROL         prints stepK.show.CONTROL= the box's text
//       cut 0|1 STROKES      "Test" of Command8(i), "Valid" after STROKES strokes
//       activate, quit, close
//     After the opening (prefix "open.") and after each line K (prefix
//     "stepK.") it prints the grid, the form's boxes, the main window's bars,
//     the outputs of the fake and each message shown meanwhile.
#include "probe.h"

#include "core/messages.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "core/materiaux.h"
#include "core/numentry_model.h"
#include "drive/calibration.h"
#include "drive/compteurs.h"
#include "drive/drivestate.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"
#include "ui/main/main_controller.h"
#include "ui/materiaux/materiaux_form.h"

#include <functional>

namespace {

using vx::probe::print;
using vx::materiaux::MateriauxForm;

class Boites : public vx::ScriptedDialogs {
public:
    QStringList depuis;   // the texts shown since the last print
    int message(const QString& text, const QString& title, vx::Buttons b, vx::Icon i) override {
        depuis << QString(text).replace(u'\n', QStringLiteral("\\n"));
        return vx::ScriptedDialogs::message(text, title, b, i);
    }
};

void imprime(QTextStream& out, const QString& prefixe, MateriauxForm& f, vx::io::RecordingMachine& m, Boites& d) {
    auto p = [&](const QString& k, const QString& v) { print(out, prefixe + k, v); };
    vx::TableMateriaux& t = f.table();
    vx::FormModel& fm = f.model();
    vx::FormModel& main = vx::form(QStringLiteral("Main"));
    p(QStringLiteral("Nb_Materiaux"), QString::number(t.Nb_Materiaux()));
    for (int r = 1; r <= t.Nb_Materiaux(); ++r) {
        const vx::Materiau mat = t.materiau(r);
        p(QStringLiteral("row%1").arg(r), QStringList(mat.begin(), mat.end()).join(u'|'));
    }
    p(QStringLiteral("selected"), QString::number(f.Ligne_Courante()));
    for (const char* n : {"Text5", "Text1", "Text2", "Text3", "Text4"})
        p(QString::fromLatin1(n), fm[QString::fromLatin1(n)].text());
    for (int i = 0; i < 4; ++i) p(QStringLiteral("Rayonnement(%1)").arg(i), fm.control(QStringLiteral("Rayonnement"), i).text());
    p(QStringLiteral("List1"), fm[QStringLiteral("List1")].items().join(u'|'));
    QStringList chauffe;
    for (const auto& pt : f.graphiqueChauffe()) chauffe << vx::num::fixed(pt.valeur, 2);
    p(QStringLiteral("heat_chart"), chauffe.join(u'|'));
    p(QStringLiteral("Main.HScroll11"), QString::number(main[QStringLiteral("HScroll11")].value()));
    p(QStringLiteral("Main.Indice"), main[QStringLiteral("Indice")].text());
    p(QStringLiteral("Main.HScroll1"), QString::number(main[QStringLiteral("HScroll1")].value()));
    p(QStringLiteral("Main.PB_Chauffe"), QString::number(main[QStringLiteral("PB_Chauffe")].value()));
    p(QStringLiteral("Valeur_Chauffe"), vx::num::general(vx::drive::reglage().Valeur_Chauffe.load()));
    p(QStringLiteral("Command8(0)"), fm[QStringLiteral("Command8(0)")].caption());
    p(QStringLiteral("Command8(1)"), fm[QStringLiteral("Command8(1)")].caption());
    p(QStringLiteral("closed"), f.closed() ? QStringLiteral("1") : QStringLiteral("0"));
    p(QStringLiteral("modified"), f.modifie() ? QStringLiteral("1") : QStringLiteral("0"));
    const int c = m.reg(2);
    const bool chaud = (c >> vx::io::bitEquiv(vx::config().Pin_Chauffe)) & 1;
    const bool moteurs = !((c >> vx::io::bitEquiv(vx::config().Pin_Moteur)) & 1);
    p(QStringLiteral("heat"), chaud ? QStringLiteral("on") : QStringLiteral("off"));
    p(QStringLiteral("motors"), moteurs ? QStringLiteral("on") : QStringLiteral("off"));
    p(QStringLiteral("Position_Y1"), vx::jauge().texte(2));
    for (const QString& t2 : d.depuis) p(QStringLiteral("message"), t2);
    d.depuis.clear();
}

// Types a text into the edit box key by key, as the box's key filter lets it.
void tape(MateriauxForm& f, const QString& text) {
    vx::Control& box = f.model()[QStringLiteral("txtEditPunti")];
    for (QChar ch : text) {
        const int k = f.txtEditPunti_KeyPress(ch.unicode());
        if (k != 0) box.setText(box.text() + QChar(k));
    }
}

int materialsForm(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    std::optional<int> heat, feed;
    // The options in pairs: name, value.
    for (int i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return 2;
        const int v = static_cast<int>(vx::num::roundHalfEvenInt(vx::num::leading(args[i + 1])));
        if (args[i] == QLatin1String("--main-heat")) heat = v;
        else if (args[i] == QLatin1String("--main-feed")) feed = v;
        else return 2;
    }
    const std::optional<QStringList> script = vx::textfile::readLines(args[1]);
    if (!script) {
        print(out, QStringLiteral("error"), QStringLiteral("cannot read ") + args[1]);
        return 1;
    }

    vx::probe::dossierProgramme(args[0]);
    vx::Globals& G = vx::g();
    Boites boites;
    vx::setDialogs(&boites);
    vx::probe::chargeConfigurationOuErreur(out);
    vx::io::FakeClock clock;
    clock.tickNs = 1000000;
    vx::io::RecordingMachine machine(&clock);
    machine.baseAddress = G.Port_LPT;
    vx::io::setClock(&clock);
    vx::io::setPort(&machine);
    vx::io::setBoard(&machine);
    vx::drive::installeEtatSur();
    vx::jauge().reinitialise();
    vx::jauge().Form_Load();
    vx::drive::installeJauge();
    vx::drive::mouvementsEnLigne(true);
    vx::drive::hooks().countStep = [](const QString& labels) { vx::jauge().Maj_Compteurs(labels); };
    // The outputs as the program's start leaves them: heat and motors off.
    vx::safety::makeSafe();

    // The main window's model and handlers; its bars as its load leaves them.
    vx::mainwin::install();
    vx::FormModel& main = vx::form(QStringLiteral("Main"));
    vx::Control& hs11 = main[QStringLiteral("HScroll11")];
    vx::Control& hs1 = main[QStringLiteral("HScroll1")];
    hs11.setRange(hs11.minimum(), vx::config().Timer_Chauffe);
    hs1.setRange(hs1.minimum(), vx::config().V_Max);
    if (heat) hs11.setValue(*heat);
    if (feed) hs1.setValue(*feed);

    MateriauxForm& f = vx::materiaux::install();
    f.Form_Load();
    f.Form_Activate();
    imprime(out, QStringLiteral("open."), f, machine, boites);

    int k = 0;
    for (const QString& ligne : *script) {
        if (ligne.trimmed().isEmpty()) continue;
        ++k;
        const QStringList mots = ligne.trimmed().split(u' ');
        const QString ev = mots[0];
        auto entier = [&](int i) { return i < mots.size() ? static_cast<int>(vx::num::leading(mots[i])) : 0; };
        auto reste = [&](int from) { return mots.mid(from).join(u' '); };
        if (ev == QLatin1String("click")) {
            f.Grille_Click(entier(1));
        } else if (ev == QLatin1String("edit") || ev == QLatin1String("escape")) {
            f.Grille_MouseDown(entier(1), entier(2));
            f.Grille_MouseUp();
            f.Grille_Click(entier(1));
            if (ev == QLatin1String("edit")) {
                f.model()[QStringLiteral("txtEditPunti")].setText(QString());
                tape(f, reste(3));
                f.txtEditPunti_KeyPress(13);
            } else {
                f.txtEditPunti_KeyPress(27);
            }
        } else if (ev == QLatin1String("add")) {
            f.mnuAjouter_Click();
            if (f.model()[QStringLiteral("txtEditPunti")].visible()) {
                tape(f, reste(1));
                f.txtEditPunti_LostFocus();
            }
        } else if (ev == QLatin1String("delete")) {
            boites.answers.push_back(mots.value(1) == QLatin1String("yes") ? vx::answer::Yes : vx::answer::No);
            f.mnuSupprimer_Click();
            boites.answers.clear();
        } else if (ev == QLatin1String("set") && mots.size() >= 2) {
            vx::Control& c = f.model()[mots[1]];
            if (mots[1].startsWith(QLatin1String("HScroll"), Qt::CaseInsensitive))
                c.setValue(static_cast<int>(vx::num::leading(reste(2))));
            else
                c.setText(reste(2));
        } else if (ev == QLatin1String("keys") && mots.size() >= 2) {
            vx::Control& c = f.model()[mots[1]];
            const QString n = mots[1].toLower();
            vx::numentry::KeyFilter filtre;
            if (n == QLatin1String("txteditpunti"))
                filtre = [&f](std::int16_t k, const vx::TextBoxRef&) { return static_cast<std::int16_t>(f.txtEditPunti_KeyPress(k)); };
            else if (n.startsWith(QLatin1String("rayonnement")))
                filtre = [](std::int16_t k, const vx::TextBoxRef& b) { return static_cast<std::int16_t>(MateriauxForm::Rayonnement_KeyPress(k, b)); };
            else if (n == QLatin1String("text1") || n == QLatin1String("text2") || n == QLatin1String("text3") ||
                     n == QLatin1String("text4"))
                filtre = [](std::int16_t k, const vx::TextBoxRef&) { return static_cast<std::int16_t>(MateriauxForm::TextPoint_KeyPress(k)); };
            if (c.enabled() && !c.locked())
                for (const QChar ch : reste(2)) vx::numentry::typeKey(c, ch, filtre);
        } else if (ev == QLatin1String("leave") && mots.size() >= 2) {
            vx::numentry::leave(f.model()[mots[1]]);
            if (mots[1].compare(QLatin1String("txtEditPunti"), Qt::CaseInsensitive) == 0) f.txtEditPunti_LostFocus();
        } else if (ev == QLatin1String("show") && mots.size() >= 2) {
            print(out, QStringLiteral("step%1.show.").arg(k) + mots[1], vx::numentry::shown(f.model()[mots[1]]));
        } else if (ev == QLatin1String("cut")) {
            const int i = entier(1);
            const int traits = entier(2);
            vx::drive::calibrationHooks().apresTrait = [&f, i, traits](int n) {
                if (n == traits) f.Command8_Click(i);
            };
            f.Command8_Click(i);
            vx::drive::calibrationHooks().apresTrait = nullptr;
        } else if (ev == QLatin1String("activate")) {
            f.Form_Activate();
        } else if (ev == QLatin1String("answer") && mots.size() >= 2) {
            // The answer to the next "save changes?" question.
            const QString a = mots[1].toLower();
            boites.answers.push_back(a == QLatin1String("save")      ? vx::answer::Yes
                                     : a == QLatin1String("discard") ? vx::answer::No
                                                                     : vx::answer::Cancel);
        } else if (ev == QLatin1String("quit") || ev == QLatin1String("close")) {
            vx::setSaveQuestionObserver([&](bool modified, vx::SaveChoice c) {
                print(out, QStringLiteral("step%1.modified").arg(k), modified ? QStringLiteral("1") : QStringLiteral("0"));
                print(out, QStringLiteral("step%1.asked").arg(k),
                      c == vx::SaveChoice::None ? QStringLiteral("none") : QStringLiteral("save"));
                if (c != vx::SaveChoice::None)
                    print(out, QStringLiteral("step%1.answer").arg(k),
                          c == vx::SaveChoice::Save      ? QStringLiteral("save")
                          : c == vx::SaveChoice::Discard ? QStringLiteral("discard")
                                                         : QStringLiteral("cancel"));
            });
            if (ev == QLatin1String("quit")) f.mnuQuitter_Click();
            else if (f.Form_QueryUnload()) f.Form_Unload();
            vx::setSaveQuestionObserver({});
        } else {
            print(out, QStringLiteral("step%1.error").arg(k), QStringLiteral("unknown event: ") + ligne);
        }
        imprime(out, QStringLiteral("step%1.").arg(k), f, machine, boites);
    }

    vx::drive::hooks().countStep = nullptr;
    vx::drive::mouvementsEnLigne(false);
    vx::safety::setSafeStateRoutine(nullptr);
    vx::setDialogs(nullptr);
    vx::io::setPort(nullptr);
    vx::io::setBoard(nullptr);
    vx::io::setClock(nullptr);
    return 0;
}

VX_PROBE_COMMAND("materials-form", "CONFIGDIR SCRIPT [--main-heat V] [--main-feed V]", materialsForm);

} // namespace
