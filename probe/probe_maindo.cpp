// The main window's model without a window: its start-up on a program
// folder, then user events in order, and what they open, show and say.
#include "probe.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/messages.h"
#include "core/numentry_model.h"
#include "geometry/profilechart.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "ui/common/formregistry.h"
#include "ui/main/aboutbox.h"
#include "ui/main/main_controller.h"
#include "ui/main/main_services.h"
#include "ui/main/main_windows.h"

#include <deque>

namespace {

using vx::probe::print;

// Every dialog answered from one queue of texts, in order; each message is
// printed as it is shown: its number when it has one, else its text.
class ProbeDialogs : public vx::ScriptedDialogs {
public:
    explicit ProbeDialogs(QTextStream& out) : out_(out) {}
    // Answers still to be used, first at the front. The answer and open events append here, while
    // project inserts its file at the front.
    std::deque<QString> next;
    // Set by the message observer in mainDo and cleared by message(), so a number labels one
    // message. Zero means the text is printed instead.
    int pendingNumber = 0;

    // Uses up one entry of next whatever it says, but only a recognised word becomes an answer,
    // placed ahead of those already in answers. The base class call then settles the result.
    int message(const QString& text, const QString& title, vx::Buttons buttons, vx::Icon icon) override {
        if (pendingNumber) print(out_, QStringLiteral("message"), QString::number(pendingNumber));
        else print(out_, QStringLiteral("message"), QString(text).replace(u'\n', QStringLiteral("\\n")));
        pendingNumber = 0;
        if (!next.empty()) {
            // Trimmed and lower-cased for the comparison, so " Oui " becomes "oui" and answers
            // Yes.
            const QString a = next.front().trimmed().toLower();
            next.pop_front();
            if (a == QLatin1String("yes") || a == QLatin1String("oui")) answers.push_front(vx::answer::Yes);
            else if (a == QLatin1String("no") || a == QLatin1String("non")) answers.push_front(vx::answer::No);
            else if (a == QLatin1String("cancel")) answers.push_front(vx::answer::Cancel);
            else if (a == QLatin1String("ok")) answers.push_front(vx::answer::Ok);
        }
        return ScriptedDialogs::message(text, title, buttons, icon);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& def) override {
        if (!next.empty()) {
            // The entry is passed on as typed, without trimming or lower-casing, because it is the
            // text of the answer itself.
            inputs.push_front(next.front());
            next.pop_front();
        }
        return ScriptedDialogs::input(prompt, title, def);
    }
    // An answer meant for a question that was not asked (nothing had
    // changed) does not answer a file dialog.
    void dropUnaskedAnswers() {
        // With next holding save, discard, a.prj, the first two go and a.prj is left for the file
        // dialog. The match ignores case but covers the whole entry, and cancel is not dropped.
        while (!next.empty() && (next.front().compare(QLatin1String("save"), Qt::CaseInsensitive) == 0 ||
                                 next.front().compare(QLatin1String("discard"), Qt::CaseInsensitive) == 0))
            next.pop_front();
    }
    QString openFile(const QString& title, const QString& folder, const QString& filters) override {
        // Must come before the queue is read. In "answer:save open:FILE" on an unchanged project
        // no question uses up save, and it would otherwise be taken as the file name.
        dropUnaskedAnswers();
        if (!next.empty()) {
            files.push_front(next.front());
            next.pop_front();
        }
        return ScriptedDialogs::openFile(title, folder, filters);
    }
    QString saveFile(const QString& title, const QString& folder, const QString& filters) override {
        dropUnaskedAnswers();
        if (!next.empty()) {
            files.push_front(next.front());
            next.pop_front();
        }
        return ScriptedDialogs::saveFile(title, folder, filters);
    }
    // The "save changes?" question takes the next answer when it is
    // save, discard or cancel (answer:save|discard|cancel); none: Cancel, as Esc.
    int askSave(const QString& text, const QString& title, const QStringList&) override {
        // Recorded by hand because this override, unlike the others, does not call the base class.
        shown.push_back({QStringLiteral("askSave"), text, title, int(vx::Buttons::YesNoCancel), {}, {}});
        if (next.empty()) return vx::answer::Cancel;
        const QString a = next.front().trimmed().toLower();
        // An entry that is none of the three words stays in the queue, since it may be the file
        // name meant for the file dialog that follows.
        if (a != QLatin1String("save") && a != QLatin1String("discard") && a != QLatin1String("cancel"))
            return vx::answer::Cancel;
        next.pop_front();
        return a == QLatin1String("save") ? vx::answer::Yes : a == QLatin1String("discard") ? vx::answer::No : vx::answer::Cancel;
    }

private:
    QTextStream& out_;
};

// Ignores case, so event arguments may spell control names in any case wherever this test decides.
bool startsWith(const QString& s, const char* p) { return s.startsWith(QLatin1String(p), Qt::CaseInsensitive); }

// A control of a form: "Text2" on Main, "FrmHlp.Label2" on another form.
vx::Control& controlOf(const QString& name) {
    // "FrmHlp.Label2" gives form FrmHlp and control Label2. The test is dot > 0, so a name that
    // starts with a dot is looked up whole on Main.
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) return vx::form(name.left(dot))[name.mid(dot + 1)];
    return vx::form(QStringLiteral("Main"))[name];
}

bool isCheckLike(const QString& name) {
    // The part after the last dot, or the whole name when there is none, so "FrmHlp.Check1" is
    // judged by "Check1".
    const QString base = name.section(u'.', -1);
    return startsWith(base, "Check") || startsWith(base, "Togglebutton") || startsWith(base, "Option");
}

// Index written in brackets after a control array's name: "Command5(3)" reads from "3)" and gives
// 3. A name without a bracket gives -1.
int indexIn(const QString& name) {
    const qsizetype open = name.indexOf(u'(');
    return open < 0 ? -1 : static_cast<int>(vx::num::leading(QStringView(name).mid(open + 1)));
}

void setControl(const QString& name, const QString& value) {
    vx::Control& c = controlOf(name);
    // A control with items is treated as a list whatever its name. A value that reads as an
    // integer is the index, so "2" picks index 2 even if some item's text is "2"; other text is
    // searched among the items, and no match gives -1.
    if (!c.items().isEmpty()) {
        bool isIndex = false;
        const int i = value.toInt(&isIndex);
        c.setListIndex(isIndex ? i : static_cast<int>(c.items().indexOf(value)));
    } else if (isCheckLike(name) || startsWith(name.section(u'.', -1), "HScroll") ||
               startsWith(name.section(u'.', -1), "VScroll")) {
        c.setValue(static_cast<int>(vx::num::leading(value)));
    } else {
        c.setText(value);
    }
}

// Turns a click event into the matching call. The order of the tests matters: window commands come
// first, then the named buttons and the menu table, and the check-like controls last, so a name
// that has its own command runs it and is not merely toggled.
void click(vx::mainwin::MainController& ctl, const QString& name, QTextStream& out) {
    // A disabled control cannot be clicked.
    if (!controlOf(name).enabled()) return;
    if (const vx::mainwin::WindowCommand* w = vx::mainwin::windowCommand(name)) {
        vx::mainwin::openWindowCommand(*w, nullptr);
    } else if (name.compare(QLatin1String("Command4"), Qt::CaseInsensitive) == 0) {
        ctl.Command4_Click();
    } else if (auto run = ctl.menuCommand(name)) {
        run();
    } else if (startsWith(name, "Command5(")) {
        ctl.Command5_Click(indexIn(name));
    } else if (startsWith(name, "Command1(")) {
        ctl.Command1_Click(indexIn(name));
    } else if (name.compare(QLatin1String("Command2"), Qt::CaseInsensitive) == 0) {
        ctl.Command2_Click();
    } else if (name.compare(QLatin1String("Command7"), Qt::CaseInsensitive) == 0) {
        ctl.Command7_Click();
    } else if (name.compare(QLatin1String("MN_QUIT"), Qt::CaseInsensitive) == 0) {
        ctl.MN_QUIT_Click();
    } else if (startsWith(name, "IM_Language(")) {
        ctl.IM_Language_Click(indexIn(name));
    } else if (isCheckLike(name)) {
        vx::Control& c = controlOf(name);
        // Clicking an option sets it and cannot clear it. Other check-like controls flip: 1
        // becomes 0, and any other value becomes 1.
        if (startsWith(name.section(u'.', -1), "Option")) c.setValue(1);
        else c.setValue(c.value() == 1 ? 0 : 1);
    } else {
        print(out, QStringLiteral("error"), QStringLiteral("no command: ") + name);
    }
}

// A control named "Text2" on Main or "FrmHlp.Label2" on another form, when the
// form defines it (looking it up must not create it).
bool exists(const QString& name) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) return vx::form(name.left(dot)).has(name.mid(dot + 1));
    return vx::form(QStringLiteral("Main")).has(name);
}

// False when a control of the list does not exist (an error line is printed).
bool show(const QString& list, QTextStream& out) {
    // Only these words count as a property after the last dot. "FrmHlp.Label2" therefore stays one
    // control name, while "FrmHlp.Label2.caption" splits into FrmHlp.Label2 and caption.
    static const QStringList props = {"text", "caption", "value", "visible", "enabled", "checked", "left", "right"};
    // Items are printed as they are reached, so those before a missing control still appear and
    // those after it do not.
    for (const QString& item : list.split(u',', Qt::SkipEmptyParts)) {
        QString name = item;
        QString prop;
        const qsizetype dot = item.lastIndexOf(u'.');
        if (dot > 0 && props.contains(item.mid(dot + 1).toLower())) {
            name = item.left(dot);
            prop = item.mid(dot + 1).toLower();
        }
        QString value;
        // The plot edges come from the chart object, not from a control, so this case is handled
        // before the test that the control exists. Other chart properties take the ordinary path.
        if (startsWith(name, "MSChart") && (prop == QLatin1String("left") || prop == QLatin1String("right"))) {
            const vx::ProfileChart& chart = vx::chart(name);
            value = vx::num::general(prop == QLatin1String("left") ? chart.plotLeft() : chart.plotRight());
        } else {
            if (!exists(name)) {
                print(out, QStringLiteral("error"), QStringLiteral("no control: ") + name);
                return false;
            }
            // Looked up only after exists() has passed, since controlOf() on an unknown name could
            // create the control.
            vx::Control& c = controlOf(name);
            if (prop.isEmpty()) {
                const QString base = name.section(u'.', -1);
                // Chooses what to print when no property is named: the text for these name
                // prefixes or for a control whose text is not empty, else the caption. A Label
                // gives its caption even when it has text.
                const bool textual = startsWith(base, "Text") || startsWith(base, "Combo") || startsWith(base, "zFleche") ||
                                     startsWith(base, "Indice") || !c.text().isEmpty();
                prop = textual && !startsWith(base, "Label") ? QStringLiteral("text") : QStringLiteral("caption");
            }
            // A numeric entry shows what is typed in it; its value is the
            // text the model holds.
            if (prop == QLatin1String("text")) value = vx::numentry::shown(c);
            else if (prop == QLatin1String("caption")) value = c.caption();
            else if (prop == QLatin1String("value") && vx::numentry::attached(c)) value = c.text();
            else if (prop == QLatin1String("value") || prop == QLatin1String("checked")) value = QString::number(c.value());
            else if (prop == QLatin1String("visible")) value = vx::num::boolText(c.visible());
            else if (prop == QLatin1String("enabled")) value = vx::num::boolText(c.enabled());
        }
        // The key is the item as asked, property included, so Text2.text and Text2.enabled remain
        // distinct in the output.
        print(out, item, value);
    }
    return true;
}

// The key handler of a plain number field of the main window, when it has one.
using KeyHandler = int (vx::mainwin::MainController::*)(int);
// Returns null for a field that is not in the table; typeKeys() then leaves its filter empty.
KeyHandler keyHandler(const QString& name) {
    static const struct {
        const char* name;
        KeyHandler key;
    } fields[] = {{"Text2", &vx::mainwin::MainController::Text2_KeyPress},
                  {"Text3", &vx::mainwin::MainController::Text3_KeyPress},
                  {"Text1", &vx::mainwin::MainController::Text1_KeyPress},
                  {"Text4", &vx::mainwin::MainController::Text4_KeyPress},
                  {"Text17", &vx::mainwin::MainController::Text17_KeyPress}};
    for (const auto& f : fields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return f.key;
    return nullptr;
}

// The keys typed into a field (characters and key names in braces), through
// its key handling and its change handling, as the keyboard does.
void typeKeys(vx::mainwin::MainController& ctl, const QString& name, const QString& text, QTextStream& out) {
    vx::Control& c = controlOf(name);
    // A disabled or locked field takes no keys, and nothing is printed for it.
    if (!c.enabled() || c.locked()) return;
    vx::numentry::KeyFilter filter;
    // The handler works on int and the filter on 16-bit key codes, hence the casts. k is captured
    // by copy because it goes out of scope with this if, before the filter is called.
    if (const KeyHandler k = keyHandler(name))
        filter = [&ctl, k](std::int16_t key, const vx::TextBoxRef&) { return static_cast<std::int16_t>((ctl.*k)(key)); };
    // The callback reports refused keys under the field's name, for example "Text2.refused=1". The
    // returned text is an error message, empty when there is none.
    const QString erreur = vx::numentry::typeKeys(c, text, filter, [&](const vx::keys::BoiteSaisie::Effet& e) {
        if (e.refuses > 0) print(out, name + QStringLiteral(".refused"), QString::number(e.refuses));
    });
    if (!erreur.isEmpty()) print(out, QStringLiteral("error"), erreur);
}

// The field is left: a typed text is settled, then the field's own check.
void leaveField(vx::mainwin::MainController& ctl, const QString& name) {
    vx::numentry::leave(controlOf(name));
    // A field outside this chain is settled by the call above and gets no further check.
    const QString n = name.toLower();
    if (n == QLatin1String("text2")) ctl.Text2_LostFocus();
    else if (n == QLatin1String("text3")) ctl.Text3_LostFocus();
    else if (n == QLatin1String("text1")) ctl.Text1_LostFocus();
    else if (n == QLatin1String("text4")) ctl.Text4_LostFocus();
    else if (n == QLatin1String("text17")) ctl.Text17_LostFocus();
    else if (n == QLatin1String("text12")) ctl.Text12_LostFocus();
    else if (n == QLatin1String("text13")) ctl.Text13_LostFocus();
}

// Installs the hooks, starts the main window's model, plays the events in order, prints the final
// state and removes the observers. Returns 2 without a folder, 1 when a show event named a missing
// control, else 0.
int mainDo(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    // Declared before scope and so destroyed after it, which keeps the pointer held by scope valid
    // for as long as scope exists.
    ProbeDialogs dialogs(out);
    vx::ScopedDialogs scope(&dialogs);
    vx::setMessageObserver([&](int n) { dialogs.pendingNumber = n; });
    vx::folder::setProgram(args.front());

    // Every window the main window opens counts as there; its opening is
    // recorded, not done.
    for (const vx::mainwin::WindowCommand& w : vx::mainwin::windowCommands())
        vx::forms::registerForm(QLatin1String(w.form), [](QWidget*) { return nullptr; });
    for (const char* f : {"BLOC", "EDIT_FUSELAGES", "FrmHlp", "TEST_Avance"})
        vx::forms::registerForm(QLatin1String(f), [](QWidget*) { return nullptr; });
    vx::forms::setRecorder([&](const QString& name, bool modal, bool hides) {
        // No real window hides itself here, so the model's Visible is set by hand for later show
        // events to read.
        if (hides) vx::form(QStringLiteral("Main")).setValue(QStringLiteral("Visible"), false);
        // Fills the help form's controls, since its registered factory builds nothing; a later
        // "show:FrmHlp.Label2" can then read them.
        if (name == QLatin1String("FrmHlp")) vx::Charge_FrmHlp();
        print(out, QStringLiteral("open"),
              QStringLiteral("%1;%2;main=%3").arg(name, modal ? QStringLiteral("modal") : QStringLiteral("modeless"),
                                                  hides ? QStringLiteral("hidden") : QStringLiteral("shown")));
    });

    // No machine, no board: the start-up and the activation switch nothing.
    auto& s = vx::mainwin::services();
    // These replacements are in place before install() and Form_Load(), so the start-up already
    // runs with them.
    s.Chauffe_OnOff = [](int) {};
    s.USB_Connect = [] {};
    s.unloadOtherForms = [] {};
    // Prints the code and returns, so the process goes on and the events after a quit are still
    // played.
    s.Kill_Process = [&](int code) { print(out, QStringLiteral("exit"), QString::number(code)); };
    // Files and pages handed to the desktop are printed, not opened.
    vx::desktop::setOpener([&](const QString& url) {
        print(out, QStringLiteral("url"), url);
        return true;
    });
    vx::mainwin::MainController& ctl = vx::mainwin::install();
    // Connected before Form_Load(), so a document opened during start-up is printed too.
    QObject::connect(&ctl, &vx::mainwin::MainController::documentOpened, &ctl,
                     [&](const QString& path) { print(out, QStringLiteral("document"), path); });
    // The save-question observer is set after these two calls, so the start-up prints no asked or
    // answer lines.
    ctl.Form_Load();
    ctl.Form_Activate();
    // Each time a command is about to drop the project: was it modified,
    // was the question asked, and the answer taken.
    vx::setSaveQuestionObserver([&](bool modified, vx::SaveChoice c) {
        print(out, QStringLiteral("modified"), modified ? QStringLiteral("1") : QStringLiteral("0"));
        print(out, QStringLiteral("asked"), c == vx::SaveChoice::None ? QStringLiteral("none") : QStringLiteral("save"));
        if (c != vx::SaveChoice::None)
            print(out, QStringLiteral("answer"),
                  c == vx::SaveChoice::Save      ? QStringLiteral("save")
                  : c == vx::SaveChoice::Discard ? QStringLiteral("discard")
                                                 : QStringLiteral("cancel"));
    });

    bool failed = false;
    for (const QString& ev : args.mid(1)) {
        // Only the first colon separates, so "open:C:/a.prj" gives open and "C:/a.prj". Without a
        // colon, left(-1) returns the whole string, which is how a bare "quit" is recognised.
        const qsizetype colon = ev.indexOf(u':');
        const QString kind = ev.left(colon).toLower();
        const QString arg = colon < 0 ? QString() : ev.mid(colon + 1);
        if (kind == QLatin1String("project")) {
            // Placed ahead of waiting answers, unlike in open. If the save question came up now,
            // askSave() would find the file name at the front and return Cancel.
            dialogs.next.push_front(arg);
            ctl.MN_Open_Click();
        } else if (kind == QLatin1String("set")) {
            // Splits at the first equals sign, so "set:Text2=a=b" stores "a=b" and "set:Text2="
            // stores an empty text. An event without a name before the sign does nothing.
            const qsizetype eq = arg.indexOf(u'=');
            if (eq > 0) setControl(arg.left(eq), arg.mid(eq + 1));
        } else if (kind == QLatin1String("keys")) {
            // The keys text may hold colons of its own, as only the first one after the event name
            // ends the control name.
            const qsizetype sep = arg.indexOf(u':');
            if (sep > 0) typeKeys(ctl, arg.left(sep), arg.mid(sep + 1), out);
            else print(out, QStringLiteral("error"), QStringLiteral("keys needs CONTROL:TEXT: ") + ev);
        } else if (kind == QLatin1String("leave")) {
            leaveField(ctl, arg);
        } else if (kind == QLatin1String("click")) {
            click(ctl, arg, out);
        } else if (kind == QLatin1String("press")) {
            const QStringList p = arg.split(u':');
            // Only button 2 brings up a menu, so other buttons print nothing. The menu name is
            // printed directly; the controller is not called.
            if (p.size() == 2 && p[1].trimmed() == QLatin1String("2"))
                print(out, QStringLiteral("popup"),
                      p[0].compare(QLatin1String("MSChart1"), Qt::CaseInsensitive) == 0 ? QStringLiteral("mnupopAction")
                                                                                         : QStringLiteral("mnupopActions"));
        } else if (kind == QLatin1String("hover")) {
            // "hover:MSChart1:12" asks for row 12 with the first argument true; another chart name
            // passes false. Anything but two parts is ignored.
            const QStringList p = arg.split(u':');
            if (p.size() == 2)
                ctl.pointReadout(p[0].compare(QLatin1String("MSChart1"), Qt::CaseInsensitive) == 0, 1,
                                 static_cast<int>(vx::num::leading(p[1])));
        } else if (kind == QLatin1String("answer")) {
            dialogs.next.push_back(arg);
        } else if (kind == QLatin1String("quit")) {
            ctl.MN_QUIT_Click();
        } else if (kind == QLatin1String("close")) {
            // The close box: the same question, then the unload.
            if (ctl.confirmeAbandonProjet()) ctl.Form_Unload();
        } else if (kind == QLatin1String("open")) {
            // Answers given before come first: the question, then the file.
            dialogs.next.push_back(arg);
            ctl.MN_Open_Click();
        } else if (kind == QLatin1String("new")) {
            ctl.IM_NEW_PROJECT_Click();
        } else if (kind == QLatin1String("modified")) {
            // The same key is printed by the save-question observer and by the closing summary, so
            // a reader of the output must tell them apart by position.
            print(out, QStringLiteral("modified"), ctl.projetModifie() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (kind == QLatin1String("show")) {
            // A missing control marks the run as failed but does not stop it; the remaining events
            // are still played.
            if (!show(arg, out)) failed = true;
        } else {
            print(out, QStringLiteral("error"), QStringLiteral("unknown event: ") + ev);
        }
    }
    // The closing state is printed after every run of the events, including one where a show event
    // failed.
    const vx::Globals& G = vx::g();
    print(out, QStringLiteral("Flag_Stop"), QString::number(G.Flag_Stop.load()));
    print(out, QStringLiteral("Bloc_Ouvert"), vx::num::boolText(G.Bloc_Ouvert.load()));
    print(out, QStringLiteral("CDS_Actif"), vx::num::boolText(G.CDS_Actif.load()));
    print(out, QStringLiteral("modified"), ctl.projetModifie() ? QStringLiteral("1") : QStringLiteral("0"));
    vx::setSaveQuestionObserver({});
    // The message observer refers to the local dialogs object, so it has to be cleared before
    // mainDo returns.
    vx::setMessageObserver({});
    vx::forms::setRecorder({});
    vx::desktop::setOpener({});
    // Other error lines, such as an unknown event or a click without a command, leave the exit
    // code at 0.
    return failed ? 1 : 0;
}

} // namespace

// The usage text is what main lists when the command is missing or unknown. main removes the
// command name first, so DIR reaches mainDo as args.front().
VX_PROBE_COMMAND("main-do",
                 "DIR EVENT... (project:FILE open:FILE new quit close modified set:NAME=TEXT keys:NAME:TEXT leave:NAME "
                 "click:NAME press:CHART:BUTTON hover:CHART:ROW answer:TEXT|save|discard|cancel show:NAME[.PROPERTY][,...])",
                 mainDo);
