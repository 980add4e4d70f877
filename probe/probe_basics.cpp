// probe: number readings and calls of the helper object by method name.
#include "probe.h"

#include "app/helperloader.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <QMetaType>

namespace {

QString show(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: return vx::num::general(v.toDouble());
    case QMetaType::Float: return vx::num::general(double(v.toFloat()));
    case QMetaType::Bool: return vx::num::boolText(v.toBool());
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& e : v.toList()) parts << show(e);
        return parts.join(u';');
    }
    default: return v.toString();
    }
}

// An argument "[a;b;c]" is an array; anything else a text.
QVariant argument(const QString& a) {
    if (a.startsWith(u'[') && a.endsWith(u']')) {
        QVariantList list;
        const QString inner = a.mid(1, a.size() - 2);
        if (!inner.isEmpty())
            for (const QString& e : inner.split(u';')) list << e;
        return list;
    }
    return a;
}

int number(const QStringList& args, QTextStream& out) {
    if (args.size() < 1) return 2;
    const QString kind = args[0];
    const QString text = args.value(1);
    if (kind == QLatin1String("leading")) {
        vx::probe::print(out, QStringLiteral("value"), vx::num::general(vx::num::leading(text)));
    } else if (kind == QLatin1String("system")) {
        auto v = vx::num::system(text);
        if (v) vx::probe::print(out, QStringLiteral("value"), vx::num::general(*v));
        else vx::probe::print(out, QStringLiteral("error"), QStringLiteral("13 Type mismatch"));
    } else if (kind == QLatin1String("bool")) {
        auto v = vx::num::boolean(text);
        if (v) vx::probe::print(out, QStringLiteral("value"), vx::num::boolText(*v));
        else vx::probe::print(out, QStringLiteral("error"), QStringLiteral("13 Type mismatch"));
    } else if (kind == QLatin1String("round")) {
        vx::probe::print(out, QStringLiteral("value"), vx::num::general(vx::num::roundHalfEven(vx::num::leading(text))));
    } else {
        return 2;
    }
    return 0;
}

int bits(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    QString error;
    vx::IBits* b = vx::createHelperObject(&error);
    if (!b) {
        vx::probe::print(out, QStringLiteral("error"), vx::helperMissingText() + QStringLiteral(" (") + error + u')');
        return 1;
    }
    const QString method = args[0];
    QVariantList a;
    for (const QString& s : args.mid(1)) a << argument(s);
    const QStringList names = b->parameterNames(method);
    int rc = 0;
    try {
        const QVariant r = b->invoke(method, a);
        vx::probe::print(out, QStringLiteral("result"), show(r));
    } catch (const vx::VxError& e) {
        vx::probe::print(out, QStringLiteral("error"), QString::number(e.number()) + u' ' + e.text());
        rc = 1;
    }
    for (int i = 0; i < names.size() && i < a.size(); ++i) vx::probe::print(out, names[i], show(a[i]));
    return rc;
}

VX_PROBE_COMMAND("number", "leading|system|bool|round TEXT", number);
VX_PROBE_COMMAND("bits", "METHOD ARG... (arrays as [a;b;c])", bits);

} // namespace
