#include "tools/numformat.h"

#include "platform/numbers.h"

namespace vx::tools {

QString formatDecimals(double v, int minDecimals, int maxDecimals) {
    QString t = num::fixed(v, maxDecimals);
    // A negative value that rounds to zero keeps its sign, as num::fixed writes it.
    if (maxDecimals > minDecimals && t.contains(u',')) {
        int keep = t.size();
        const int sep = t.indexOf(u',');
        const int minEnd = minDecimals > 0 ? sep + 1 + minDecimals : sep;
        while (keep > minEnd && t[keep - 1] == u'0') --keep;
        if (keep == sep + 1) keep = sep;
        t.truncate(keep);
    }
    return t;
}

std::optional<double> readBack(const QString& text) { return num::system(text); }

double single(double v) {
    volatile float f = static_cast<float>(v);
    return f;
}

double round7(double v) { return readBack(fmt7(v)).value_or(v); }

} // namespace vx::tools
