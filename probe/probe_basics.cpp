// probe: number readings.
#include "probe.h"

#include "platform/numbers.h"


namespace {

// Returns 2, with nothing printed, when the kind is absent or unknown. A text that the system or
// bool reading refuses is a result like any other: it prints an error line and still returns 0.
int number(const QStringList& args, QTextStream& out) {
    if (args.size() < 1) return 2;
    const QString kind = args[0];
    // value(1) gives an empty string when no text follows the kind.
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

// Defines a static Registrar, so the command is registered during static initialisation.
VX_PROBE_COMMAND("number", "leading|system|bool|round TEXT", number);

} // namespace
