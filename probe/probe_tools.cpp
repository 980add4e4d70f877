// probe: the point editors' curve and axes.
#include "probe.h"

#include "tools/bspline.h"
#include "tools/quadro.h"

#include "platform/numbers.h"

#include <charconv>
#include <optional>

namespace {

using vx::probe::print;

// A number written with "." or ",".
std::optional<double> number(QString text) {
    // The text is taken by value, so the caller's word keeps its point: "1.5" is read as "1,5",
    // and "1,5" passes unchanged.
    return vx::num::system(text.replace(u'.', u','));
}

// The shortest text that reads back as the same value, with a ".".
QString full(double v) {
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back exactly. It adds no
    // end mark, so the length comes from r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}
// Kept apart from the double version: 0.1f prints "0.1" here, but widened to double it would print
// "0.10000000149011612".
QString full(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

int bspline(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    const auto k = number(args[0]), n = number(args[1]);
    // At least one sample is needed, as the count sizes C below. The casts cut fractions, so 2.7
    // samples become 2.
    if (!k || !n || *n < 1) return 2;
    vx::tools::Points P;
    for (const QString& a : args.mid(2)) {
        const QStringList xy = a.split(u';');
        if (xy.size() != 2) return 2;
        const auto x = number(xy[0]), y = number(xy[1]);
        if (!x || !y) return 2;
        P.push_back({*x, *y});
    }
    if (P.empty()) return 2;
    // Sized before the call: the curve routine gets no separate count, and the printed n is this
    // vector's size.
    vx::tools::Points C(static_cast<std::size_t>(*n));
    vx::tools::Courbe_BSpline(P, int(*k), C);
    print(out, QStringLiteral("n"), QString::number(C.size()));
    for (std::size_t i = 0; i < C.size(); ++i)
        print(out, QStringLiteral("row%1").arg(i + 1), full(C[i].X) + u';' + full(C[i].Y));
    return 0;
}

// Options may stand between the numbers; the numbers are taken in order as xmin, xmax, ymin, ymax.
int axes(const QStringList& args, QTextStream& out) {
    vx::tools::AxesRequest req;
    QList<double> limits;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--caption") && i + 1 < args.size()) {
            const QString c = args[++i];
            // "none" gives an empty caption, while leaving the option out keeps the request's own
            // default.
            req.xCaption = c == QLatin1String("none") ? QString() : c;
        } else if (args[i] == QLatin1String("--former")) {
            req.former = true;
        } else if (auto v = number(args[i])) {
            // Numbers are tried after the options, so a negative limit such as -5 is read as a
            // number and not refused as an unknown option.
            limits << *v;
        } else {
            return 2;
        }
    }
    if (limits.size() != 4) return 2;
    req.xmin = float(limits[0]);
    req.xmax = float(limits[1]);
    req.ymin = float(limits[2]);
    req.ymax = float(limits[3]);
    const vx::tools::FontAxesMetrics metrics;
    const vx::tools::AxesLayout L = vx::tools::Quadro(req, metrics);
    print(out, QStringLiteral("ok"), vx::num::boolText(L.ok));
    print(out, QStringLiteral("xstep"), full(L.xstep));
    print(out, QStringLiteral("ystep"), full(L.ystep));
    print(out, QStringLiteral("xmin"), full(L.xmin));
    print(out, QStringLiteral("xmax"), full(L.xmax));
    print(out, QStringLiteral("ymin"), full(L.ymin));
    print(out, QStringLiteral("ymax"), full(L.ymax));
    print(out, QStringLiteral("xticks"), QString::number(L.xticks));
    print(out, QStringLiteral("yticks"), QString::number(L.yticks));
    print(out, QStringLiteral("xlabels"), L.xlabels.join(u'|'));
    print(out, QStringLiteral("left"), full(L.left));
    print(out, QStringLiteral("right"), full(L.right));
    print(out, QStringLiteral("top"), full(L.top));
    print(out, QStringLiteral("bottom"), full(L.bottom));
    return 0;
}

VX_PROBE_COMMAND("bspline", "ORDER SAMPLES X;Y X;Y ...", bspline);
VX_PROBE_COMMAND("axes", "XMIN XMAX YMIN YMAX [--caption x|none] [--former]", axes);

} // namespace
