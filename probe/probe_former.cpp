// probe: the former editor on files.
#include "probe.h"

#include "core/messages.h"

#include "tools/formerdocument.h"
#include "tools/quadro.h"

#include "core/globals.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <charconv>

namespace {

using vx::probe::print;
using vx::tools::FormerDocument;
using vx::tools::FormerView;

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// A single-precision limit in its own shortest digits, with the decimal comma.
QString singleText(float v) {
    // Without a precision, to_chars gives the shortest text that reads back as the same float, so
    // 0.1f prints as "0,1" and not with the digits of its double value. 64 bytes hold any such
    // text, which is why the error code is not looked at. The upper case turns an exponent into
    // "1E+20".
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf)).toUpper().replace(u'.', u',');
}

QString pointText(const vx::tools::Point2D& p) { return vx::num::text7(p.X) + u';' + vx::num::text7(p.Y); }

// Matching is case-sensitive, and an unknown word gives nullopt, which callers turn into the usage
// result 2.
std::optional<FormerView> viewOf(const QString& name) {
    if (name == QLatin1String("whole")) return FormerView::Whole;
    if (name == QLatin1String("upper")) return FormerView::Upper;
    if (name == QLatin1String("lower")) return FormerView::Lower;
    if (name == QLatin1String("assembly")) return FormerView::Assembly;
    return std::nullopt;
}

// The inverse of viewOf: the view= line shows the same words that the --view option accepts, so a
// new view has to be added to both.
QString viewName(FormerView v) {
    switch (v) {
    case FormerView::Whole: return QStringLiteral("whole");
    case FormerView::Upper: return QStringLiteral("upper");
    case FormerView::Lower: return QStringLiteral("lower");
    case FormerView::Assembly: return QStringLiteral("assembly");
    }
    return QString();
}

void printFormer(QTextStream& out, const FormerDocument& d, bool withText4 = false) {
    const vx::tools::PointEditor& e = d.editor();
    print(out, QStringLiteral("Nb_Points"), QString::number(e.Nb_Points));
    print(out, QStringLiteral("Nb_Superieur"), vx::num::general(d.Nb_Superieur));
    print(out, QStringLiteral("Nb_Inferieur"), vx::num::general(d.Nb_Inferieur));
    if (withText4) print(out, QStringLiteral("Text4"), d.Text4);
    // Row 0 of the grid is left out and columns 1 and 2 are printed, so the row numbers are the
    // grid's own. An empty grid prints nothing. The two point lists below start at index 0 and are
    // printed from 1.
    for (std::size_t i = 1; i < e.Grille.size(); ++i)
        print(out, QStringLiteral("row%1").arg(i), e.Grille[i][1] + u';' + e.Grille[i][2]);
    for (std::size_t i = 0; i < d.Points_Superieur.size(); ++i)
        print(out, QStringLiteral("sup%1").arg(i + 1), pointText(d.Points_Superieur[i]));
    for (std::size_t i = 0; i < d.Points_Inferieur.size(); ++i)
        print(out, QStringLiteral("inf%1").arg(i + 1), pointText(d.Points_Inferieur[i]));
}

// Takes "--view V" from the arguments; false on a bad view.
bool takeView(QStringList& args, FormerView& v) {
    // Without the option, v keeps the caller's default. When it is found, both words are removed,
    // so callers can check the size for file names alone: "a.fus --view upper" leaves one
    // argument. A second --view stays in the list and makes that size check fail.
    const int at = int(args.indexOf(QStringLiteral("--view")));
    if (at < 0) return true;
    if (at + 1 >= args.size()) return false;
    const auto parsed = viewOf(args[at + 1]);
    if (!parsed) return false;
    v = *parsed;
    args.remove(at, 2);
    return true;
}

// "&Ouvrir" on the file (the whole former), or the file loaded in a half or
// assembly view as that view's first load takes it.
bool loadFormer(FormerDocument& d, const QString& file, FormerView v, vx::ScriptedDialogs& scripted) {
    if (v == FormerView::Whole) {
        // The name is queued before open() because the scripted dialogs supply the file that
        // open() asks for. The half and assembly views pass their file directly and leave the
        // queue untouched.
        scripted.files.push_back(absolute(file));
        return d.open();
    }
    d.setView(v);
    QString name = absolute(file);
    return d.GetSeries(name);
}

// Null when the installed dialogs are not the scripted ones. Each command then returns 2 before
// creating a document, since no queued file names or answers could be given.
vx::ScriptedDialogs* scriptedDialogs() { return dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs()); }

int formerLoad(const QStringList& argsIn, QTextStream& out) {
    QStringList args = argsIn;
    FormerView v = FormerView::Whole;
    if (!takeView(args, v) || args.size() != 1) return 2;
    auto* scripted = scriptedDialogs();
    if (!scripted) return 2;
    FormerDocument d(std::make_shared<vx::tools::FontAxesMetrics>());
    // A failed load still prints the title, points and limits, so the state it left can be
    // inspected; only the exit code tells the two cases apart.
    const bool ok = loadFormer(d, args[0], v, *scripted);
    print(out, QStringLiteral("title"), d.title);
    printFormer(out, d);
    print(out, QStringLiteral("limits"), QStringLiteral("%1;%2;%3;%4")
                                             .arg(singleText(d.limits[0]), singleText(d.limits[1]),
                                                  singleText(d.limits[2]), singleText(d.limits[3])));
    return ok ? 0 : 1;
}

int formerSave(const QStringList& argsIn, QTextStream& out) {
    QStringList args = argsIn;
    FormerView v = FormerView::Whole;
    if (!takeView(args, v) || args.size() != 2) return 2;
    auto* scripted = scriptedDialogs();
    if (!scripted) return 2;
    FormerDocument d(std::make_shared<vx::tools::FontAxesMetrics>());
    if (!loadFormer(d, args[0], v, *scripted)) {
        // An empty path= is printed on a failed load too, so once the arguments are accepted the
        // line is there whatever the outcome.
        print(out, QStringLiteral("path"), QString());
        return 1;
    }
    // Queued only after the load, because a whole-former load takes its own file name from the
    // same queue.
    scripted->files.push_back(absolute(args[1]));
    const bool saved = d.saveAs();
    // The path comes from the document after the save, not from the argument, so it shows the name
    // the document really holds.
    print(out, QStringLiteral("path"), saved ? vx::folder::resolve(d.Tampon) : QString());
    return saved ? 0 : 1;
}

// The load's doubler display and the surface's first focus.
void commeApresChargement(FormerDocument& d) {
    // The display is one less than the scroll value: HScroll3 at 5 shows "4".
    d.Text4 = QString::number(d.HScroll3 - 1);
    d.Doublage_Precedent = d.HScroll3;
    d.setFocusDessin();
}

// Shows a view as its picture does.
void showView(FormerDocument& d, FormerView v) {
    // Whole has no picture here and would fall through to the assembly one, so callers reject it
    // first.
    if (v == FormerView::Upper) d.clickImage5();
    else if (v == FormerView::Lower) d.clickImage6();
    else d.clickImage7();
}

// The operations of former-edit from argument `debut` on, in order, then the
// former as they left it.
int formerOperations(FormerDocument& d, const QStringList& a, int debut, vx::ScriptedDialogs& scripted,
                     QTextStream& out) {
    // A point is turned into the decimal comma before parsing, so "2.5" and "2,5" read alike. Text
    // that is no number gives nullopt, which ends the operations with 2.
    auto number = [](const QString& t) { return vx::num::system(QString(t).replace(u'.', u',')); };
    // Each question shown ("save the changes?") is printed as asked=.
    std::size_t vus = scripted.shown.size();
    // vus is the index of the next dialog not yet looked at, so a question is printed once however
    // often this runs. It starts at the current size, which leaves out dialogs shown before the
    // operations began. Line breaks are written as \n to keep each question on one output line.
    auto questions = [&] {
        for (; vus < scripted.shown.size(); ++vus)
            if (scripted.shown[vus].kind == QLatin1String("message") &&
                scripted.shown[vus].buttons == int(vx::Buttons::YesNoCancel))
                print(out, QStringLiteral("asked"), QString(scripted.shown[vus].text).replace(u'\n', QStringLiteral("\\n")));
    };
    // questions() runs in the loop's step, after each accepted operation, so an asked= line
    // follows the operation that raised it.
    for (int i = debut; i < a.size(); ++i, questions()) {
        const QString op = a[i];
        // Counts from the current i, not from the operation word: once i has moved on, arg(1) is
        // the word after the new position.
        auto arg = [&](int k) -> std::optional<QString> {
            if (i + k >= a.size()) return std::nullopt;
            return a[i + k];
        };
        if (op == QLatin1String("--symmetry")) {
            d.Symetrie();
        } else if (op == QLatin1String("--report")) {
            const auto k = arg(1) ? number(*arg(1)) : std::nullopt;
            if (!k) return 2;
            // The cast drops the fraction, so 2.9 becomes 2. The order value and the check box are
            // set before Report() is called.
            d.setHScroll4(int(*k));
            d.setCheck1(true);
            d.Report();
            // Skips the operand only; the loop's own ++i moves past it. Each operation adds
            // exactly the number of operands it used.
            i += 1;
        } else if (op == QLatin1String("--notch-top") || op == QLatin1String("--notch-bottom")) {
            const auto v = arg(1);
            if (!v || (*v != QLatin1String("on") && *v != QLatin1String("off"))) return 2;
            if (op == QLatin1String("--notch-top")) d.setCheckBox1(*v == QLatin1String("on"));
            else d.setCheckBox2(*v == QLatin1String("on"));
            i += 1;
        } else if (op == QLatin1String("--doubler")) {
            const auto v = arg(1) ? number(*arg(1)) : std::nullopt;
            if (!v) return 2;
            d.setHScroll3(int(*v));
            i += 1;
        } else if (op == QLatin1String("--delete")) {
            const auto p = arg(1) ? number(*arg(1)) : std::nullopt;
            if (!p) return 2;
            d.deletePoint(int(*p));
            i += 1;
        } else if (op == QLatin1String("--drag")) {
            const auto p = arg(1) ? number(*arg(1)) : std::nullopt;
            const auto x = arg(2) ? number(*arg(2)) : std::nullopt;
            const auto y = arg(3) ? number(*arg(3)) : std::nullopt;
            if (!p || !x || !y) return 2;
            // The dragged point is set directly, with no mouse press, so it has to be in place
            // before the move is sent.
            d.editor().Point_Courant = int(*p);
            d.editor().mouseMove(vx::tools::MouseButton::Left, *x, *y);
            i += 3;
        } else if (op == QLatin1String("--cell")) {
            // A grid cell edited as the user does: clicked, its text typed
            // over, Enter.
            const auto row = arg(1) ? number(*arg(1)) : std::nullopt;
            const auto col = arg(2) ? number(*arg(2)) : std::nullopt;
            // Only the presence of the text is checked, so an empty string can be typed into the
            // cell.
            if (!row || !col || !arg(3)) return 2;
            vx::tools::PointEditor& e = d.editor();
            e.Cellule_Editee = {int(*row), int(*col)};
            e.editVisible = true;
            e.txtEditPunti = *arg(3);
            e.editKeyPress(13);
            i += 3;
        } else if (op == QLatin1String("--view")) {
            const auto v = arg(1) ? viewOf(*arg(1)) : std::nullopt;
            // The whole view is refused because showView would show the assembly instead.
            if (!v || *v == FormerView::Whole) return 2;
            showView(d, *v);
            i += 1;
        } else if (op == QLatin1String("--answer")) {
            // The answer to the next "save changes?" question; the save
            // itself takes the file name that follows "save".
            const auto v = arg(1);
            if (!v) return 2;
            // The answer is only queued here, so --answer must come before the operation that
            // raises the question, such as --quit.
            if (*v == QLatin1String("save")) scripted.answers.push_back(vx::answer::Yes);
            else if (*v == QLatin1String("discard")) scripted.answers.push_back(vx::answer::No);
            else if (*v == QLatin1String("cancel")) scripted.answers.push_back(vx::answer::Cancel);
            else return 2;
            i += 1;
            // With "--answer save out.FUS", i now stands on "save", so arg(1) is the file name.
            // The second step moves onto that name, and the loop goes on after it.
            if (*v == QLatin1String("save")) {
                if (!arg(1)) return 2;
                scripted.files.push_back(*arg(1));
                i += 1;
            }
        } else if (op == QLatin1String("--quit")) {
            // The observer prints the question itself, which puts asked= between modified= and
            // answer=. Because vus has then moved on, the loop's later call does not print it
            // again.
            vx::setSaveQuestionObserver([&](bool modified, vx::SaveChoice c) {
                print(out, QStringLiteral("modified"), modified ? QStringLiteral("1") : QStringLiteral("0"));
                questions();
                if (c != vx::SaveChoice::None)
                    print(out, QStringLiteral("answer"),
                          c == vx::SaveChoice::Save      ? QStringLiteral("save")
                          : c == vx::SaveChoice::Discard ? QStringLiteral("discard")
                                                         : QStringLiteral("cancel"));
            });
            const bool leaves = d.confirmeAbandon();
            // Cleared at once, because the observer holds references to locals of this function
            // that are gone after it returns.
            vx::setSaveQuestionObserver({});
            print(out, QStringLiteral("closed"), leaves ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            return 2;
        }
    }
    // Reached only when every operation was accepted. A bad one returns 2 earlier, with the
    // operations before it already applied and their lines already printed.
    print(out, QStringLiteral("modified"), d.modifie ? QStringLiteral("1") : QStringLiteral("0"));
    print(out, QStringLiteral("view"), viewName(d.view));
    printFormer(out, d, true);
    return 0;
}

// Loads the file into both halves as the pictures do (upper, then lower),
// shows the view, applies the operations in order. With "--open FILE" the
// file is opened as "Fichiers > Ouvrir" opens it (the whole former, the file
// then the list's chosen former) and the operations follow.
int formerEdit(const QStringList& argsIn, QTextStream& out) {
    if (argsIn.size() >= 2 && argsIn[0] == QLatin1String("--open")) {
        auto* scripted = scriptedDialogs();
        if (!scripted) return 2;
        FormerDocument d(std::make_shared<vx::tools::FontAxesMetrics>());
        commeApresChargement(d);
        scripted->files.push_back(absolute(argsIn[1]));
        const bool ok = d.open();
        const int rendu = formerOperations(d, argsIn, 2, *scripted, out);
        // The operations run even when the open failed. A usage error in them takes precedence;
        // otherwise a failed open gives 1.
        return rendu != 0 ? rendu : ok ? 0 : 1;
    }
    // The places are fixed: file, --view, view name, then operations from index 3. This --view is
    // the starting view, while later ones are operations.
    if (argsIn.size() < 3 || argsIn[1] != QLatin1String("--view")) return 2;
    const auto first = viewOf(argsIn[2]);
    if (!first || *first == FormerView::Whole) return 2;
    auto* scripted = scriptedDialogs();
    if (!scripted) return 2;
    FormerDocument d(std::make_shared<vx::tools::FontAxesMetrics>());
    // The file stands as the former list's entry: its name without ".FUS",
    // in its own folder.
    const QFileInfo file(absolute(argsIn[0]));
    QString entry = file.absoluteFilePath();
    if (file.suffix().compare(QLatin1String("fus"), Qt::CaseInsensitive) != 0) {
        // Static, so the folder lasts until the program exits and the copy is still there when
        // later operations need it.
        static QTemporaryDir copy;
        const QString as = copy.filePath(QStringLiteral("FORMER.FUS"));
        // QFile::copy does not overwrite, so a copy left by an earlier call has to go first.
        QFile::remove(as);
        if (!QFile::copy(entry, as)) {
            print(out, QStringLiteral("error"), QStringLiteral("53 File not found: ") + argsIn[0]);
            return 1;
        }
        entry = as;
    }
    // Both branches leave a name ending in a dot and three letters, so cutting four characters
    // removes just the extension: "/d/rib.fus" becomes "/d/rib".
    entry.chop(4);
    // The list and its index are filled before the picture clicks below, which work from the
    // chosen entry.
    d.Combo1 = QStringList{entry};
    d.Combo1Index = 0;
    d.Combo1Enabled = true;
    commeApresChargement(d);
    d.clickImage5();
    d.clickImage6();
    showView(d, *first);
    return formerOperations(d, argsIn, 3, *scripted, out);
}

VX_PROBE_COMMAND("former-load", "FILE [--view whole|upper|lower|assembly]", formerLoad);
VX_PROBE_COMMAND("former-save", "FILE OUT [--view whole|upper|lower|assembly]", formerSave);
// The operation words in this usage text are matched one by one in formerOperations, so a change
// to one has to be made in both.
VX_PROBE_COMMAND("former-edit",
                 "FILE --view upper|lower|assembly [OPERATION]... | --open FILE [OPERATION]...; OPERATION: "
                 "--symmetry | --report ORDER | --notch-top on|off | "
                 "--notch-bottom on|off | --doubler V | --delete P | --drag P X Y | --cell ROW COL TEXT | --view V | "
                 "--answer save FILE|discard|cancel | --quit",
                 formerEdit);

} // namespace
