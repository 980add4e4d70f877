// probe: the helper object's methods by name, step-file compaction and the
// profile-string reader and writer.
#include "probe.h"

#include "app/helperloader.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/textbox.h"
#include "platform/vxerror.h"

#include <QMetaType>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <memory>

namespace {

using vx::probe::print;

// Gives the one-line text that results and arguments are printed as. Arrays recurse and join with
// a semicolon, so a nested array comes out flat: [a, [b, c]] prints as a;b;c, and an empty array
// as an empty text.
QString show(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: return vx::num::general(v.toDouble());
    case QMetaType::Float: {
        // a single with its own shortest digits
        const float f = v.toFloat();
        // Infinities and NaN take the route of doubles, so the digit conversion below sees finite
        // values only.
        if (!std::isfinite(f)) return vx::num::general(double(f));
        char buf[64];
        // With no precision given, to_chars writes the fewest digits that read back as the same
        // single: 0.1f gives 0.1, printed as 0,1, where widening to double first would expose
        // digits such as 0.10000000149. The buffer holds any such form, so the error code is not
        // read.
        const auto r = std::to_chars(buf, buf + sizeof buf, f);
        QString s = QString::fromLatin1(buf, int(r.ptr - buf)).toUpper();
        return s.replace(u'.', u',');
    }
    case QMetaType::Bool: return vx::num::boolText(v.toBool());
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& e : v.toList()) parts << show(e);
        return parts.join(u';');
    }
    default: return QString(v.toString()).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    }
}

// An argument "[a;b;c]" is an array; anything else a text.
QVariant argument(const QString& a) {
    if (a.startsWith(u'[') && a.endsWith(u']')) {
        QVariantList list;
        const QString inner = a.mid(1, a.size() - 2);
        // Splitting an empty text would yield one empty element, so "[]" is kept apart as an array
        // of none. Inside a filled array empty elements stay: "[a;;b]" has three. Elements remain
        // texts even when they look like numbers.
        if (!inner.isEmpty())
            for (const QString& e : inner.split(u';')) list << e;
        return list;
    }
    return a;
}

void printError(QTextStream& out, const vx::VxError& e) {
    print(out, QStringLiteral("error"), vx::num::general(e.number()) + u' ' + e.text());
}

// Returns null after printing the reason, so callers only have to return 1. The caller owns the
// object.
std::unique_ptr<vx::IBits> helper(QTextStream& out) {
    QString error;
    std::unique_ptr<vx::IBits> b(vx::createHelperObject(&error));
    if (!b) print(out, QStringLiteral("error"), vx::helperMissingText() + QStringLiteral(" (") + error + u')');
    return b;
}

// bits METHOD ARG... with the options
//   --focus=TEXT   the focused text field (Verif_Integer, Filtre keys)
//   --caret=N --sel=N   caret and selection length of that field, or of textB
//   --answer=yes|no     the answer to a yes/no question (default no)
int bits(const QStringList& args, QTextStream& out) {
    QStringList plain;
    std::optional<QString> focus;
    std::optional<int> caret;
    int sel = 0;
    QString answerText;
    for (const QString& a : args) {
        // Options are taken out wherever they stand. "--focus=" with nothing after it still counts
        // as a focused, empty field, unlike leaving it out. An unknown option is passed on to the
        // method as an ordinary argument.
        if (a.startsWith(QLatin1String("--focus="))) focus = a.mid(8);
        else if (a.startsWith(QLatin1String("--caret="))) caret = int(vx::num::leading(a.mid(8)));
        else if (a.startsWith(QLatin1String("--sel="))) sel = int(vx::num::leading(a.mid(6)));
        else if (a.startsWith(QLatin1String("--answer="))) answerText = a.mid(9);
        else plain << a;
    }
    if (plain.isEmpty()) return 2;
    auto b = helper(out);
    if (!b) return 1;

    const QString method = plain[0];
    QVariantList a;
    for (const QString& s : plain.mid(1)) a << argument(s);
    // For this method the caret travels inside the second argument: text 12,5 with --caret=2
    // --sel=1 becomes the array [12,5 | 2 | 1]. An argument already written as an array is left as
    // given.
    if (method.compare(QLatin1String("Verif_Decimal"), Qt::CaseInsensitive) == 0 && a.size() > 1 && caret &&
        a[1].typeId() != QMetaType::QVariantList)
        a[1] = QVariantList{a[1], *caret, sel};

    vx::PlainTextBox box(focus.value_or(QString()), caret.value_or(-1), sel);
    if (focus) vx::setActiveTextBox(&box);
    if (answerText.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
        // The default answer exists only on scripted dialogs; with another kind installed the
        // option has no effect.
        auto* d = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs());
        if (d) d->defaultAnswerYesNo = vx::answer::Yes;
    }
    // The heat loops run on a recording machine with a fake clock.
    vx::io::FakeClock clock;
    // The machine keeps a pointer to the clock, so the clock is declared first and destroyed last.
    vx::io::RecordingMachine machine(&clock);
    vx::io::setPort(&machine);
    vx::io::setClock(&clock);

    const QStringList names = b->parameterNames(method);
    int rc = 0;
    try {
        // The call works on the list itself, so the arguments printed further down show what the
        // method left in them, also after an error.
        const QVariant r = b->invoke(method, a);
        print(out, QStringLiteral("result"), show(r));
        // Control characters are shown as \r and \n above; their codes make them plain.
        const QString text = r.typeId() == QMetaType::QString ? r.toString() : QString();
        // Once one control character is found, every character is listed: A followed by CR and LF
        // gives 65 13 10.
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 32; })) {
            QStringList codes;
            for (QChar c : text) codes << vx::num::general(double(c.unicode()));
            print(out, QStringLiteral("result_codes"), codes.join(u' '));
        }
    } catch (const vx::VxError& e) {
        printError(out, e);
        rc = 1;
    }
    // Stops at the shorter list, so surplus arguments without a name are not printed.
    for (int i = 0; i < names.size() && i < a.size(); ++i) print(out, names[i], show(a[i]));
    if (method.startsWith(QLatin1String("ThreadChauffe"), Qt::CaseInsensitive)) {
        // Heat writes are told by the bit of the pin the call was given.
        std::int32_t pin = a.size() > 2 ? a[2].toInt() : 16;
        // The mask isolates one bit of the control register: if the pin maps to bit 3 the mask is
        // 8, and writes of 8, 0 and 10 count as two on and one off.
        const int heatMask = 1 << b->Bit_Equiv(pin);
        int on = 0, off = 0;
        for (const auto& w : machine.writes) {
            if (w.reg != vx::io::RecordingMachine::Reg::Control) continue;
            (w.value & heatMask) ? ++on : ++off;
        }
        print(out, QStringLiteral("control_writes"), vx::num::general(on + off));
        print(out, QStringLiteral("heat_on_writes"), vx::num::general(on));
        print(out, QStringLiteral("heat_off_writes"), vx::num::general(off));
        print(out, QStringLiteral("control"), vx::num::general(machine.reg(2)));
    }
    // The port, clock and text box are locals of this function, so the global pointers to them are
    // cleared before it returns.
    vx::io::setPort(nullptr);
    vx::io::setClock(nullptr);
    vx::setActiveTextBox(nullptr);
    return rc;
}

// compact DIR: DIR/DECOUPE.TXT becomes DIR/DECOUPE.DPC.
int compact(const QStringList& args, QTextStream& out) {
    if (args.size() != 1) return 2;
    auto b = helper(out);
    if (!b) return 1;
    // The first element is an in-out slot: it starts at zero and is printed as the total after the
    // call, whether or not an error came. The second is the folder.
    QVariantList a{QVariant(qlonglong(0)), args[0]};
    int rc = 0;
    try {
        b->invoke(QStringLiteral("Compact_rs"), a);
    } catch (const vx::VxError& e) {
        printError(out, e);
        rc = 1;
    }
    print(out, QStringLiteral("total"), show(a[0]));
    return rc;
}

// ini-read FILE SECTION KEY [DEFAULT [SIZE]]
int iniRead(const QStringList& args, QTextStream& out) {
    if (args.size() < 3 || args.size() > 5) return 2;
    // A size that is given goes through the leading-number reader; the default text is empty when
    // left out.
    const int size = args.size() > 4 ? int(vx::num::leading(args[4])) : vx::ini::kDefaultSize;
    print(out, QStringLiteral("value"), vx::ini::read(args[0], args[1], args[2], args.value(3), size));
    return 0;
}

// ini-write FILE SECTION KEY VALUE
int iniWrite(const QStringList& args, QTextStream& out) {
    if (args.size() != 4) return 2;
    QString reason;
    // The outcome is printed either way; the reason is used only on failure, which also makes the
    // exit code 1.
    const bool ok = vx::ini::write(args[0], args[1], args[2], args[3], &reason);
    print(out, QStringLiteral("ok"), vx::num::boolText(ok));
    if (!ok) print(out, QStringLiteral("error"), QStringLiteral("The file cannot be written: ") + args[0] + QStringLiteral(": ") + reason);
    return ok ? 0 : 1;
}

// The handlers return 0 on success, 1 on a failure they have printed and 2 for wrong arguments.
// The usage texts are separate from the parsing, so a changed option must be edited in both
// places.
VX_PROBE_COMMAND("bits", "METHOD ARG... (arrays as [a;b;c], numbered from 1; --focus=TEXT --caret=N --sel=N --answer=yes|no)", bits);
VX_PROBE_COMMAND("compact", "DIR", compact);
VX_PROBE_COMMAND("ini-read", "FILE SECTION KEY [DEFAULT [SIZE]]", iniRead);
VX_PROBE_COMMAND("ini-write", "FILE SECTION KEY VALUE", iniWrite);

} // namespace
