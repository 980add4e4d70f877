#include "numentry_model.h"

#include "platform/keyfilters.h"
#include "platform/saisie.h"
#include "platform/numbers.h"

#include <algorithm>

namespace vx::numentry {

namespace {
const char* const kAttached = "NumEntry";
// The text typed and not yet taken (absent when none).
const char* const kHeld = "Saisie";
// Set from the first typed key of an entry until the entry ends.
const char* const kInEntry = "EnSaisie";
// Every typed text is held until the entry ends.
const char* const kSettleOnLeave = "SaisieDifferee";

QString key(const char* k) { return QString::fromLatin1(k); }

void drop(Control& c) {
    if (c.extra(key(kHeld)).isValid()) c.setExtra(key(kHeld), QVariant());
}
} // namespace

void attach(Control& c, const Reglages& r) {
    c.setRange(r.minimum, r.maximum);
    c.setStep(r.pas);
    c.setExtra(QStringLiteral("Decimales"), r.decimales);
    c.setExtra(QStringLiteral("Negatif"), r.negatif);
    if (attached(c)) return;
    c.setExtra(QString::fromLatin1(kAttached), true);
    Control* ctl = &c;
    QObject::connect(&c, &Control::textChanged, &c, [ctl] {
        // A text written by any means replaces what was being typed.
        drop(*ctl);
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

bool withinBounds(const Control& c, const QString& text) {
    QString t = text;
    t.replace(u'.', u',');
    const auto v = num::system(t);
    if (!v || t.trimmed().isEmpty()) return false;
    const double low = std::min(c.minimum(), c.maximum());
    return *v >= low && *v <= c.maximum();
}

bool holding(const Control& c) { return c.extra(key(kHeld)).isValid(); }
QString held(const Control& c) { return c.extra(key(kHeld)).toString(); }
QString shown(const Control& c) { return holding(c) ? held(c) : c.text(); }

void settleOnLeave(Control& c) {
    if (settlesOnLeave(c)) return;
    c.setExtra(key(kSettleOnLeave), true);
    Control* ctl = &c;
    // A text written by any means replaces what was being typed.
    QObject::connect(&c, &Control::textChanged, &c, [ctl] { drop(*ctl); });
}

bool settlesOnLeave(const Control& c) { return c.extra(key(kSettleOnLeave)).toBool(); }

void typed(Control& c, const QString& text) {
    if (settlesOnLeave(c)) {
        c.setExtra(key(kHeld), text);
        return;
    }
    if (!attached(c)) {
        c.setText(text);
        return;
    }
    if (withinBounds(c, text)) {
        drop(c);
        c.setText(text);
        return;
    }
    c.setExtra(key(kHeld), text);
}

void leave(Control& c) {
    c.setExtra(key(kInEntry), QVariant());
    c.setExtra(QStringLiteral("Boite"), QVariant());
    if (!holding(c)) return;
    QString t = held(c);
    drop(c);
    if (attached(c)) {
        // A text that is not a number ends as an empty one: the minimum.
        QString probe = t;
        probe.replace(u'.', u',');
        if (!t.isEmpty() && !num::system(probe)) t.clear();
    }
    if (t == c.text()) return;
    c.setText(t);
}

void leaveAll(FormModel& f) {
    for (const QString& n : f.names()) {
        Control& c = f.control(n);
        if (holding(c)) leave(c);
    }
}

namespace {
// The box of an entry under way: its caret, selection and undo.
const char* const kBoite = "Boite";

keys::BoiteSaisie boiteDe(const Control& c) {
    const QString now = shown(c);
    if (!c.extra(key(kInEntry)).toBool()) return keys::BoiteSaisie(now);   // entered with Tab: all selected
    keys::BoiteSaisie b = keys::BoiteSaisie::depuis(c.extra(key(kBoite)).toStringList());
    b.remplace(now);
    return b;
}
} // namespace

keys::BoiteSaisie::Effet typeKey(Control& c, const keys::Touche& t, const KeyFilter& filter) {
    keys::BoiteSaisie b = boiteDe(c);
    KeyFilter fn = filter;
    if (attached(c)) {
        const bool neg = c.extra(QStringLiteral("Negatif")).toBool();
        const bool dec = c.extra(QStringLiteral("Decimales")).toBool();
        fn = [neg, dec](std::int16_t k, const TextBoxRef& box) {
            return dec ? keys::verifDecimal(k, &box, neg) : keys::verifInteger(k, &box, neg);
        };
    }
    const keys::BoiteSaisie::Effet e = b.frappe(t, fn);
    c.setExtra(key(kInEntry), true);
    c.setExtra(key(kBoite), b.etat());
    if (e.edite) {
        typed(c, b.text());
        // The model may have corrected what it took.
        b.remplace(shown(c));
        c.setExtra(key(kBoite), b.etat());
    }
    return e;
}

bool typeKey(Control& c, QChar ch, const KeyFilter& filter) {
    const auto t = keys::touches(QString(ch));
    return typeKey(c, t.front(), filter).refuses == 0;
}

QString typeKeys(Control& c, const QString& script, const KeyFilter& filter,
                 const std::function<void(const keys::BoiteSaisie::Effet&)>& apres) {
    QString erreur;
    for (const keys::Touche& t : keys::touches(script, &erreur)) {
        const auto e = typeKey(c, t, filter);
        if (apres) apres(e);
    }
    return erreur;
}

} // namespace vx::numentry
