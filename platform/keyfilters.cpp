#include "keyfilters.h"

#include "numbers.h"

#include <QApplication>
#include <QCoreApplication>
#include <charconv>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace vx::keys {

namespace {

bool isDigit(int code) { return code >= '0' && code <= '9'; }

// The characters the whole-number rule has refused on this thread.
thread_local long g_refusEntier = 0;

std::function<QString()>& fournisseurNote() {
    static std::function<QString()> f;
    return f;
}

QString selectedText(const TextBoxRef& box) {
    const QString t = box.text();
    const int start = box.selStart();
    const int len = box.selLength();
    if (start < 0 || len <= 0 || start >= t.size()) return QString();
    return t.mid(start, len);
}

} // namespace

bool wholeTextSelected(const TextBoxRef& box) { return selectedText(box) == box.text(); }

namespace {

std::int16_t regleEntier(std::int16_t key, const TextBoxRef* focused, bool neg) {
    if (key == kMinus && !neg) return 0;
    bool signAllowed = true;   // the focused control is no text field: its text cannot be read
    if (focused) {
        signAllowed = neg && focused->selStart() == 0 &&
                      (!focused->text().startsWith(u'-') || wholeTextSelected(*focused));
    }
    if (isDigit(key)) return key;
    if (key == kMinus && signAllowed) return key;
    if (key == kBackspace) return key;
    return 0;
}

} // namespace

std::int16_t verifInteger(std::int16_t key, const TextBoxRef* focused, bool neg) {
    const std::int16_t rendu = regleEntier(key, focused, neg);
    // A typed character (not a control chord such as Ctrl+C) that is refused.
    if (rendu == 0 && key >= 32 && key != 127) ++g_refusEntier;
    return rendu;
}

RefusEntier::RefusEntier() : avant_(g_refusEntier) {}
bool RefusEntier::refuse() const { return g_refusEntier != avant_; }

void setNoteEntiers(std::function<QString()> texte) { fournisseurNote() = std::move(texte); }

QString noteEntiers() {
    const auto& f = fournisseurNote();
    return f ? f() : QString();
}

void signaleRefus(QWidget* box, const QString& note) {
    QApplication::beep();
    if (!box || note.isEmpty()) return;
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), note, box, QRect(), 3000);
}

int filtreTouche(QWidget* box, const std::function<int()>& filtre) {
    const RefusEntier refus;
    const int rendu = filtre();
    if (rendu == 0 && refus.refuse()) signaleRefus(box, noteEntiers());
    return rendu;
}

std::int16_t verifDecimal(std::int16_t key, const TextBoxRef* box, bool neg) {
    if (!box) return 0;
    const QString t = box->text();
    if (!neg && key == kMinus) return 0;
    if (key == kPoint) key = kComma;
    if (key == kComma && (t.contains(u',') || t.contains(u'.'))) return 0;
    if (key == kMinus && t.startsWith(u'-')) return 0;
    if (key == kMinus && box->selStart() > 0) return 0;
    if (isDigit(key) || key == kMinus || key == kBackspace || key == kComma) return key;
    return 0;
}

std::int16_t numericKeyFilter(std::int16_t key, const TextBoxRef& box, bool allowMinus, QChar sep) {
    const QString t = box.text();
    const int p = box.selStart();
    const bool whole = wholeTextSelected(box);
    const QChar before = (p > 0 && p <= t.size()) ? t[p - 1] : QChar();

    int code = std::uint16_t(key);
    if (p > 0) code = QChar(char16_t(code)).toUpper().unicode();
    const auto accept = [&] { return static_cast<std::int16_t>(code); };

    if (isDigit(code) || code == kBackspace) return accept();

    if (code == sep.unicode()) {
        bool ok = whole || (!t.contains(sep) && !(t.startsWith(u'-') && p == 0));
        if (p > 0) {
            const int e = int(t.indexOf(u'E'));
            if (e >= 0 && p >= e + 1) ok = false;   // no separator in the exponent
        }
        return ok ? accept() : 0;
    }

    if (code == kMinus) {
        if (allowMinus && p == 0 && (!t.startsWith(u'-') || whole)) return accept();
        if (p > 0 && before == u'E') return accept();   // the exponent's sign
        return 0;
    }

    if (p > 0 && code == 'E') {
        if (before != u'-' && !whole && !t.contains(u'E')) return accept();
        return 0;
    }
    return 0;
}

std::optional<QString> setPointDecimal(const QString& text) {
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0) {
        QString out = text;
        out[comma] = u'.';
        return out;
    }
    if (text.contains(u'.')) return text.trimmed();
    const auto v = num::system(text);
    if (!v) return std::nullopt;
    return num::generalPoint(*v) + QStringLiteral(".0000000");
}

QString setPointDecimal(double value) {
    const QString shown = num::general(value);
    if (auto r = setPointDecimal(shown)) return *r;
    return shown;   // not finite: the text as shown
}

QString pointText(const QVariant& value) {
    QString s;
    switch (value.typeId()) {
    case QMetaType::Double: s = num::general(value.toDouble()); break;
    case QMetaType::Float: {
        // a single keeps its own shortest digits (0.1 stays 0.1)
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, value.toFloat());
        s = QString::fromLatin1(buf, int(r.ptr - buf)).toUpper();
        break;
    }
    case QMetaType::Bool: s = num::boolText(value.toBool()); break;
    case QMetaType::UnknownType: break;
    default: s = value.toString(); break;
    }
    s.replace(u',', u'.');
    return s;
}

QString LineEditBox::text() const { return edit_ ? edit_->text() : QString(); }

int LineEditBox::selStart() const {
    if (!edit_) return 0;
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

int LineEditBox::selLength() const {
    return (edit_ && edit_->hasSelectedText()) ? int(edit_->selectedText().size()) : 0;
}

KeyFilter* KeyFilter::install(QLineEdit* edit, FilterFn fn) {
    auto* f = new KeyFilter(std::move(fn), edit);
    edit->installEventFilter(f);
    return f;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (resending_ || event->type() != QEvent::KeyPress) return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || !fn_) return false;
    auto* ke = static_cast<QKeyEvent*>(event);

    // Navigation and dialog keys stay with the field and its window.
    switch (ke->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab:
    case Qt::Key_Escape: case Qt::Key_Delete:
        return false;
    default: break;
    }
    int code = 0;
    if (ke->key() == Qt::Key_Backspace) code = kBackspace;
    else if (ke->text().size() == 1) code = ke->text()[0].unicode();
    else return false;   // no character typed (arrows, function keys)

    const LineEditBox box(edit);
    const auto result = static_cast<std::int16_t>(
        filtreTouche(edit, [&] { return int(fn_(static_cast<std::int16_t>(code), box)); }));
    if (result == 0) return true;   // dropped
    if (result == code) return false;

    // Deliver the replacement character instead of the typed one.
    const QChar c{char16_t(std::uint16_t(result))};
    const int qtKey = result == kBackspace ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
    QKeyEvent replacement(QEvent::KeyPress, qtKey, ke->modifiers(),
                          result == kBackspace ? QString(QChar(u'\b')) : QString(c));
    resending_ = true;
    QCoreApplication::sendEvent(edit, &replacement);
    resending_ = false;
    return true;
}

} // namespace vx::keys
