#include "keyfilters.h"

#include "numbers.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <algorithm>
#include <charconv>
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>

namespace vx::keys {

namespace {

bool isDigit(int code) { return code >= '0' && code <= '9'; }

// The box and caret at which a whole-number box refused a decimal separator.
const char* const kDecimales = "vx_decimalesRefusees";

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

namespace {
std::function<QString()>& fournisseurNombres() {
    static std::function<QString()> f;
    return f;
}
} // namespace

void setNoteNombres(std::function<QString()> texte) { fournisseurNombres() = std::move(texte); }

QString noteNombres() {
    const auto& f = fournisseurNombres();
    return f ? f() : QString();
}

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

    // "." is a decimal separator as in every number field: it comes back as
    // the field's own.
    if (code == kPoint) code = sep.unicode();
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
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || !fn_) return false;
    return traiteEvenement(edit, event, fn_);
}

Effet effetTouche(int qtKey, Qt::KeyboardModifiers mods, const QString& text, std::int16_t* code) {
    const bool ctrl = mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::MetaModifier);
    if ((ctrl && qtKey == Qt::Key_V) || (mods.testFlag(Qt::ShiftModifier) && !ctrl && qtKey == Qt::Key_Insert))
        return Effet::Coller;
    switch (qtKey) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Escape:
    case Qt::Key_Backspace: case Qt::Key_Delete: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        return Effet::Laisser;
    default: break;
    }
    // A chord types nothing into a box (Ctrl+A selects, Ctrl+Z undoes...).
    if (ctrl || text.isEmpty()) return Effet::Laisser;
    const char16_t c = text[0].unicode();
    if (c < 32 || c == 127) return Effet::Laisser;
    if (code) *code = static_cast<std::int16_t>(c);
    return Effet::Filtrer;
}

std::int16_t filtreCaractere(std::int16_t code, const TextBoxRef& box, const FilterFn& fn, bool& decimales,
                             bool* entier) {
    const RefusEntier refus;
    std::int16_t rendu = 0;
    if (decimales && isDigit(code)) ++g_refusEntier;   // a decimal of a refused separator
    else rendu = fn ? fn(code, box) : code;
    const bool parEntier = rendu == 0 && refus.refuse();
    if (entier) *entier = parEntier;
    if (parEntier && (code == kComma || code == kPoint)) decimales = true;
    else if (rendu != 0) decimales = false;
    return rendu;
}

Collage filtreCollage(const QString& texte, const TextBoxRef& box, const FilterFn& fn) {
    Collage out;
    // The box as the characters already taken leave it: the selection
    // replaced, the caret after what was inserted.
    const QString avant = box.text();
    const int debut = std::clamp(box.selStart(), 0, int(avant.size()));
    const int fin = std::clamp(debut + std::max(0, box.selLength()), debut, int(avant.size()));
    bool premier = true;
    bool decimales = false;
    for (const QChar ch : texte) {
        const char16_t c = ch.unicode();
        int rendu = 0;
        if (c >= 32 && c != 127) {
            const QString courant = avant.left(debut) + out.garde + (premier ? avant.mid(debut) : avant.mid(fin));
            const PlainTextBox ici(courant, debut + int(out.garde.size()), premier ? fin - debut : 0);
            bool entier = false;
            rendu = filtreCaractere(static_cast<std::int16_t>(c), ici, fn, decimales, &entier);
            if (entier) out.entier = true;
        }
        if (rendu == 0 || rendu == kBackspace) {
            ++out.refuses;   // a control character or a line break is refused too
            continue;
        }
        out.garde += QChar(char16_t(std::uint16_t(rendu)));
        premier = false;
    }
    return out;
}

void signaleRefuses(QWidget* box, bool entier) {
    signaleRefus(box, entier ? noteEntiers() : noteNombres());
}

namespace {

// Pastes the clipboard's text (the selection's with `selection`) at the
// box's caret, through the filter.
void colle(QLineEdit* edit, const FilterFn& fn, bool selection) {
    const QClipboard* presse = QGuiApplication::clipboard();
    const QString texte = presse ? presse->text(selection ? QClipboard::Selection : QClipboard::Clipboard) : QString();
    const LineEditBox box(edit);
    const Collage c = filtreCollage(texte, box, fn);
    // A paste of nothing but refused characters leaves the box as it was.
    if (!c.garde.isEmpty()) {
        // Given as the input of a key, so that the box takes it as the
        // user's edit (its undo, its textEdited) over the selection.
        QInputMethodEvent entree;
        entree.setCommitString(c.garde);
        QCoreApplication::sendEvent(edit, &entree);
    }
    if (c.refuses > 0) signaleRefuses(edit, c.entier);
    edit->setProperty(kDecimales, QVariant());
}

} // namespace

bool traiteEvenement(QLineEdit* edit, QEvent* event, const FilterFn& fn) {
    if (!edit || !event) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return traiteTouche(edit, static_cast<QKeyEvent*>(event), fn);
    case QEvent::ContextMenu: {
        // The box's own menu, its "Paste" through the filter.
        auto* ce = static_cast<QContextMenuEvent*>(event);
        QMenu* menu = edit->createStandardContextMenu();
        if (!menu) return false;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The menu's "Paste": named so by newer toolkits, else known by its
        // shortcut, which follows its (translated) caption.
        const QString raccourci = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("edit-paste") || (!raccourci.trimmed().isEmpty() && a->text().endsWith(raccourci))) {
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                QObject::connect(a, &QAction::triggered, edit, [edit, fn] {
                    if (!edit->isReadOnly()) colle(edit, fn, false);
                });
            }
        menu->popup(ce->globalPos());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where the system has one.
        auto* me = static_cast<QMouseEvent*>(event);
        const QClipboard* presse = QGuiApplication::clipboard();
        if (me->button() != Qt::MiddleButton || !presse || !presse->supportsSelection() || edit->isReadOnly())
            return false;
        edit->deselect();
        edit->setCursorPosition(edit->cursorPositionAt(me->position().toPoint()));
        colle(edit, fn, true);
        return true;
    }
    case QEvent::Drop: {
        // A dropped text goes in where it is dropped, through the filter.
        auto* de = static_cast<QDropEvent*>(event);
        if (edit->isReadOnly() || !de->mimeData() || !de->mimeData()->hasText()) return false;
        edit->deselect();
        edit->setCursorPosition(edit->cursorPositionAt(de->position().toPoint()));
        const LineEditBox box(edit);
        const Collage c = filtreCollage(de->mimeData()->text(), box, fn);
        if (!c.garde.isEmpty()) {
            QInputMethodEvent entree;
            entree.setCommitString(c.garde);
            QCoreApplication::sendEvent(edit, &entree);
        }
        if (c.refuses > 0) signaleRefuses(edit, c.entier);
        de->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool traiteTouche(QLineEdit* edit, QKeyEvent* ke, const FilterFn& fn) {
    if (!edit || !ke) return false;
    std::int16_t code = 0;
    switch (effetTouche(ke->key(), ke->modifiers(), ke->text(), &code)) {
    case Effet::Laisser:
        edit->setProperty(kDecimales, QVariant());
        return false;
    case Effet::Coller: {
        if (edit->isReadOnly()) return false;
        colle(edit, fn, false);
        return true;
    }
    case Effet::Filtrer: break;
    }
    const LineEditBox box(edit);
    // The refused separator's decimals, while the box stays as it left it.
    const QString ici = edit->text() + u'\n' + QString::number(edit->cursorPosition());
    bool decimales = edit->property(kDecimales).toString() == ici;
    bool entier = false;
    const auto result = filtreCaractere(code, box, fn, decimales, &entier);
    edit->setProperty(kDecimales, decimales ? QVariant(ici) : QVariant());
    if (result == 0) {
        signaleRefuses(edit, entier);
        return true;   // dropped, with its sign
    }
    if (result == code) return false;
    // The replacement character goes in as the input of a key: the box takes
    // it as the user's edit, over the selection.
    QInputMethodEvent entree;
    entree.setCommitString(result == kBackspace ? QString() : QString(QChar(char16_t(std::uint16_t(result)))));
    QCoreApplication::sendEvent(edit, &entree);
    return true;
}

} // namespace vx::keys
