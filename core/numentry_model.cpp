#include "numentry_model.h"

#include "platform/numbers.h"

#include <algorithm>

namespace vx::numentry {

namespace {
const char* const kAttached = "NumEntry";
}

void attach(Control& c, const Reglages& r) {
    c.setRange(r.minimum, r.maximum);
    c.setStep(r.pas);
    c.setExtra(QStringLiteral("Decimales"), r.decimales);
    c.setExtra(QStringLiteral("Negatif"), r.negatif);
    if (attached(c)) return;
    c.setExtra(QString::fromLatin1(kAttached), true);
    Control* ctl = &c;
    QObject::connect(&c, &Control::textChanged, &c, [ctl] {
        // 1. empty: the minimum's text
        if (ctl->text().isEmpty()) ctl->setText(num::general(ctl->minimum()));
        // 2. the first "." becomes ","; the nested pass turns the next one
        {
            const QString t = ctl->text();
            const qsizetype dot = t.indexOf(u'.');
            if (dot >= 0) ctl->setText(t.left(dot) + u',' + t.mid(dot + 1));
        }
        // 3. above the maximum
        if (auto v = num::system(ctl->text())) {
            if (ctl->maximum() < *v) ctl->setText(num::general(ctl->maximum()));
        }
        // 4. below the minimum
        if (auto v = num::system(ctl->text())) {
            const double low = std::min(ctl->minimum(), ctl->maximum());
            if (low > *v) ctl->setText(num::general(low));
        }
    });
}

bool attached(const Control& c) { return c.extra(QString::fromLatin1(kAttached)).toBool(); }

} // namespace vx::numentry
