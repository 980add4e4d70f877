#include "kivra.h"

#include "platform/keyfilters.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QAbstractButton>
#include <QTimer>
#include <algorithm>

namespace kivra {

const char* version() { return "1.0"; }

// ---------------------------------------------------------------------------
// The round push button: paints an ellipse with its caption, reports the
// press and the release of any mouse button, and a click of the left one.
class EllipseButton : public QAbstractButton {
    Q_OBJECT
public:
    EllipseButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
        setText(caption);
        setFocusPolicy(Qt::NoFocus);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(9.75);
        f.setWeight(QFont::Bold);
        f.setItalic(false);
        f.setUnderline(false);
        f.setStrikeOut(false);
        setFont(f);   // set explicitly: the control's font does not reach the caption
    }

signals:
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* e) override {
        emit mouseDown();
        if (e->button() == Qt::LeftButton) QAbstractButton::mousePressEvent(e);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) QAbstractButton::mouseReleaseEvent(e);
        e->accept();
        emit mouseUp();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor face = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Button);
        if (isDown()) face = face.darker(125);
        p.setPen(palette().color(QPalette::Dark));
        p.setBrush(face);
        p.drawEllipse(r);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // The caption's glyph whole inside the ellipse: its own font where
        // the glyph fits, else the largest smaller size that does; centred
        // on the glyph's ink rather than on the line's height.
        const QFont f = captionFont();
        const QRectF ink = QFontMetricsF(f).tightBoundingRect(text());
        const QPointF centre = captionRoom().center();
        p.setFont(f);
        p.drawText(QPointF(centre.x() - ink.center().x(), centre.y() - ink.center().y()), text());
    }

public:
    // The rows at the bottom that the other button of the pair covers.
    void setCoveredRows(int rows) {
        coveredRows_ = rows;
        update();
    }

private:
    // The room of the glyph: the uncovered part of the ellipse less a margin
    // at its sides and a pixel and a half at its top and bottom.
    QRectF captionRoom() const {
        return QRectF(0, 0, width(), height() - coveredRows_).adjusted(width() * 0.15, 1.5, -width() * 0.15, -1.5);
    }
    QFont captionFont() const {
        QFont f = font();
        const QSizeF room = captionRoom().size();
        int px = QFontInfo(f).pixelSize();
        for (; px > 4; --px) {
            f.setPixelSize(px);
            const QRectF ink = QFontMetricsF(f).tightBoundingRect(text());
            if (ink.width() <= room.width() && ink.height() <= room.height()) break;
        }
        f.setPixelSize(px);
        return f;
    }

    int coveredRows_ = 0;
};

// ---------------------------------------------------------------------------
// The text box: reports a click, tells a change the user made from one made
// by code, and ends the entry at Enter and when the focus goes to another
// control. Typed characters are filtered by a key filter installed on it.
class EntryBox : public QLineEdit {
    Q_OBJECT
public:
    EntryBox(UserControl1* owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

    // True once after a change that the user's keys, mouse or input method
    // made (the first text change met while such an event is handled).
    bool takeEdit() {
        const bool e = editing_;
        editing_ = false;
        return e;
    }

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::MouseButtonRelease: {
            editing_ = true;
            const bool r = QLineEdit::event(e);
            editing_ = false;
            return r;
        }
        default:
            return QLineEdit::event(e);
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            editing_ = false;
            owner_->finishEntry();
        }
        QLineEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        // A message box or a menu taking the focus is no leaving.
        const Qt::FocusReason r = e->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) owner_->finishEntry();
        QLineEdit::focusOutEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) pressed_ = true;
        QLineEdit::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        if (e->button() == Qt::LeftButton) pressed_ = false;
        QLineEdit::mouseReleaseEvent(e);
        if (click) emit owner_->Click();
    }

private:
    UserControl1* owner_;
    bool pressed_ = false;
    bool editing_ = false;
};

namespace {

const QColor kDesignBack(0xFF, 0xFF, 0xC0);   // &HC0FFFF

QString numberText(double v) { return vx::num::general(v); }
double numberOf(const QString& stored) { return vx::num::system(stored).value_or(0.0); }
bool boolOf(const QString& stored) { return vx::num::boolean(stored).value_or(false); }

QColor systemTextColor() { return QApplication::palette().color(QPalette::Active, QPalette::Text); }

} // namespace

// ---------------------------------------------------------------------------

UserControl1::UserControl1(QWidget* parent) : QWidget(parent) {
    szMax = QStringLiteral("500");
    szMin = QStringLiteral("30");
    szPas = QStringLiteral("1");
    szDecimales = vx::num::boolText(false);
    szNegatif = vx::num::boolText(false);

    // Inner names carry a prefix so that a form looking up its own controls
    // by name ("Text1") never finds the inside of an entry.
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Kivra_Frame1"));
    Text1 = new EntryBox(this, Frame1);
    Text1->setObjectName(QStringLiteral("Kivra_Text1"));
    Text1->setText(QStringLiteral("100"));
    fore_ = systemTextColor();
    Text1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Text1->setFrame(true);
    {
        QPalette pal = Text1->palette();
        pal.setColor(QPalette::Base, kDesignBack);
        Text1->setPalette(pal);
    }
    Picture1[0] = new EllipseButton(QStringLiteral("+"), Frame1);
    Picture1[0]->setObjectName(QStringLiteral("Kivra_Picture1_0"));
    Picture1[1] = new EllipseButton(QStringLiteral("-"), Frame1);
    Picture1[1]->setObjectName(QStringLiteral("Kivra_Picture1_1"));
    for (int i = 0; i < 2; ++i) {
        Picture1[i]->raise();   // the buttons lie above the text box
        connect(Picture1[i], &QAbstractButton::clicked, this, [this, i] { Picture1_Click(i); });
        connect(Picture1[i], &EllipseButton::mouseDown, this, [this, i] { Picture1_MouseDown(i); });
        connect(Picture1[i], &EllipseButton::mouseUp, this, [this, i] { Picture1_MouseUp(i); });
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Kivra_Timer1"));
    Timer1->setInterval(kRepeatUp);
    connect(Timer1, &QTimer::timeout, this, &UserControl1::Timer1_Timer);

    connect(Text1, &QLineEdit::textChanged, this, [this] { textChanged1(); });
    vx::keys::KeyFilter::install(Text1, [this](std::int16_t key, const vx::TextBoxRef& box) {
        return filterKey(key, box);
    });

    setFocusProxy(Text1);
    setFixedHeight(kHeight);
    resize(sizeHint());
    layOut();
}

UserControl1::~UserControl1() = default;

QSize UserControl1::sizeHint() const { return {55, kHeight}; }   // 825 twips, the narrowest in use
QSize UserControl1::minimumSizeHint() const { return {kButtonWidth, kHeight}; }

// ---- text and change processing ------------------------------------------

QString UserControl1::Text() const { return Text1->text(); }

void UserControl1::setText(const QString& text) {
    if (text == Text1->text()) return;   // no change: nothing raised
    Text1->setText(text);                // runs the change processing before returning
}

bool UserControl1::settles(const QString& typed) const {
    QString t = typed;
    t.replace(u'.', u',');
    const auto v = vx::num::system(t);
    if (!v || t.trimmed().isEmpty()) return false;
    return *v >= std::min(Minimum(), Maximum()) && *v <= Maximum();
}

void UserControl1::textChanged1() {
    // A text the user typed that cannot stand yet (empty, out of bounds, not
    // a number) is held as typed until the entry ends.
    if (Text1->takeEdit()) {
        entered_ = true;
        if (differee_ || !settles(Text1->text())) {
            setHolding(true);
            applyForeColor();   // red only while the text cannot stand
            emit Typing();
            return;
        }
    }
    setHolding(false);
    process();
}

void UserControl1::finishEntry() {
    const bool was = entered_ || holding_;
    entered_ = false;
    if (holding_) {
        setHolding(false);
        // What cannot be read as a number ends as an empty text: the minimum.
        QString t = Text1->text();
        t.replace(u'.', u',');
        if (!t.isEmpty() && !vx::num::system(t)) {
            setText(QString());
        } else {
            process();
        }
    }
    if (was) emit Left();
}

void UserControl1::setHolding(bool h) {
    if (holding_ == h) return;
    holding_ = h;
    applyForeColor();
}

void UserControl1::process() {
    // 1. The host sees the text before any correction.
    emit Change();
    // Every step reads the text anew: a handler or a nested pass may have
    // rewritten it.
    // 2. An empty text becomes the minimum's stored text.
    if (Text1->text().isEmpty()) setText(szMin);
    // 3. The first "." becomes ","; the nested pass turns the next one.
    {
        const QString t = Text1->text();
        const qsizetype dot = t.indexOf(u'.');
        if (dot >= 0) setText(t.left(dot) + u',' + t.mid(dot + 1));
    }
    // 4. Above the maximum: the maximum.
    if (auto v = vx::num::system(Text1->text())) {
        const double max = Maximum();
        if (max < *v) setText(numberText(max));
    }
    // 5. Below the minimum: the minimum. With the bounds the wrong way round
    // the maximum is taken as the lower bound too, so the two corrections
    // cannot rewrite the text back and forth without end.
    if (auto v = vx::num::system(Text1->text())) {
        const double low = std::min(Minimum(), Maximum());
        if (low > *v) setText(numberText(low));
    }
}

// ---- stored numbers --------------------------------------------------------

double UserControl1::Maximum() const { return numberOf(szMax); }
void UserControl1::setMaximum(double v) { szMax = numberText(v); }
double UserControl1::Minimum() const { return numberOf(szMin); }
void UserControl1::setMinimum(double v) { szMin = numberText(v); }
double UserControl1::Pas() const { return numberOf(szPas); }
void UserControl1::setPas(double v) { szPas = numberText(v); }
bool UserControl1::Decimales() const { return boolOf(szDecimales); }
void UserControl1::setDecimales(bool v) { szDecimales = vx::num::boolText(v); }
bool UserControl1::Negatif() const { return boolOf(szNegatif); }
void UserControl1::setNegatif(bool v) { szNegatif = vx::num::boolText(v); }

// ---- look ------------------------------------------------------------------

bool UserControl1::Locked() const { return Text1->isReadOnly(); }
void UserControl1::setLocked(bool v) { Text1->setReadOnly(v); }
bool UserControl1::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

QColor UserControl1::ForeColor() const { return fore_; }
void UserControl1::setForeColor(const QColor& c) {
    fore_ = c;
    applyForeColor();
}
void UserControl1::applyForeColor() {
    // A held text out of range is shown in red over the host's colour.
    const QColor c = holding_ && !settles(Text1->text()) ? QColor(Qt::red) : fore_;
    QPalette pal = Text1->palette();
    pal.setColor(QPalette::Active, QPalette::Text, c);
    pal.setColor(QPalette::Inactive, QPalette::Text, c);
    Text1->setPalette(pal);
}
QColor UserControl1::BackColor() const { return Text1->palette().color(QPalette::Active, QPalette::Base); }
void UserControl1::setBackColor(const QColor& c) {
    QPalette pal = Text1->palette();
    pal.setColor(QPalette::Base, c);
    Text1->setPalette(pal);
}

int UserControl1::Alignment() const {
    const Qt::Alignment h = Text1->alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter) return 2;
    if (h & Qt::AlignRight) return 1;
    return 0;
}
void UserControl1::setAlignment(int a) {
    const Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    Text1->setAlignment(h | Qt::AlignVCenter);
}

// ---- buttons and auto-repeat ----------------------------------------------

bool UserControl1::canStep() const {
    // A locked box is not stepped; a disabled control changes its value
    // through neither its buttons nor its keys.
    return !Text1->isReadOnly() && isEnabled();
}

void UserControl1::stepBy(double delta) {
    // A text that does not read as a number is not stepped.
    if (auto v = vx::num::system(Text1->text())) setText(numberText(*v + delta));
}

void UserControl1::Picture1_Click(int Index) {
    if (!canStep()) return;
    finishEntry();   // a click ends the entry, then steps the settled value
    stepBy(Index == 0 ? Pas() : -Pas());
}

void UserControl1::Picture1_MouseDown(int Index) {
    if (!isEnabled()) return;
    Timer1->setInterval(Index == 0 ? kRepeatUp : kRepeatDown);
    Timer1->start();
}

void UserControl1::Picture1_MouseUp(int) { Timer1->stop(); }

void UserControl1::Timer1_Timer() {
    if (!canStep()) return;
    finishEntry();
    // A tick steps by exactly 1, whatever the step of the buttons.
    if (Timer1->interval() == kRepeatUp) stepBy(1.0);
    else if (Timer1->interval() == kRepeatDown) stepBy(-1.0);
}

void UserControl1::changeEvent(QEvent* e) {
    // A control disabled while a button is held never sees the release: the
    // repeat stops here, so that it cannot resume once the control is
    // enabled again.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) Timer1->stop();
    QWidget::changeEvent(e);
}

// ---- key filters -----------------------------------------------------------

qint16 UserControl1::Verif_Integer(qint16 KA, const vx::TextBoxRef& TEXTB, bool NEG) const {
    return vx::keys::verifInteger(KA, &TEXTB, NEG);
}

qint16 UserControl1::Verif_Decimal(qint16 KA, const vx::TextBoxRef& TEXTB, bool NEG) const {
    return vx::keys::verifDecimal(KA, &TEXTB, NEG);
}

qint16 UserControl1::filterKey(qint16 KA, const vx::TextBoxRef& box) const {
    // The decimal mode and the sign are read at every key, so a change of
    // either takes effect at once.
    return Decimales() ? Verif_Decimal(KA, box, Negatif()) : Verif_Integer(KA, box, Negatif());
}

// ---- layout ----------------------------------------------------------------

void UserControl1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOut();
}

void UserControl1::layOut() {
    if (height() != kHeight) resize(width(), kHeight);
    Frame1->setGeometry(0, 0, width(), kFrameHeight);   // its lower edge is cut off
    Text1->setGeometry(Frame1->x(), 0, Frame1->width(), kBoxHeight);
    const int left = Frame1->width() + Frame1->x() - kButtonWidth;
    Picture1[0]->setGeometry(left, kUpperTop, kButtonWidth, kButtonHeight);
    Picture1[1]->setGeometry(left, kLowerTop, kButtonWidth, kButtonHeight);
    Picture1[0]->setCoveredRows(kUpperTop + kButtonHeight - kLowerTop);   // the lower button lies above
}

// ---- stored properties ----------------------------------------------------

namespace {
QFont containerFont(const QWidget* self) {
    return self->parentWidget() ? self->parentWidget()->font() : QApplication::font();
}
} // namespace

void UserControl1::ReadProperties(const QVariantMap& bag) {
    auto entry = [&bag](const char* name, const QVariant& def) {
        const auto it = bag.constFind(QString::fromLatin1(name));
        return it == bag.constEnd() ? def : it.value();
    };
    setMaximum(entry("Maximum", 100.0).toDouble());
    setMinimum(entry("Minimum", 1.0).toDouble());
    setDecimales(entry("Decimales", false).toBool());
    setNegatif(entry("Negatif", false).toBool());
    setPas(entry("Pas", 1.0).toDouble());
    setFont(entry("Font", containerFont(this)).value<QFont>());
    setAlignment(entry("Alignment", 2).toInt());
    setBackColor(entry("BackColor", kDesignBack).value<QColor>());
    setForeColor(entry("ForeColor", systemTextColor()).value<QColor>());
    setText(entry("Text", QStringLiteral("100")).toString());
    setEnabled(entry("Enabled", false).toBool());
    setLocked(entry("Locked", false).toBool());
}

UserControl1::PropertyList UserControl1::WriteProperties() const {
    PropertyList bag;
    auto put = [&bag](const char16_t* name, const QVariant& v) { bag.append({QString::fromUtf16(name), v}); };
    if (Maximum() != 100.0) put(u"Maximum", Maximum());
    if (Minimum() != 1.0) put(u"Minimum", Minimum());
    if (Pas() != 1.0) put(u"Pas", Pas());
    if (Decimales()) put(u"Decimales", true);
    if (Negatif()) put(u"Negatif", true);
    if (font() != containerFont(this)) put(u"Font", font());
    if (Alignment() != 2) put(u"Alignment", Alignment());
    if (BackColor() != kDesignBack) put(u"BackColor", BackColor());
    if (ForeColor() != systemTextColor()) put(u"ForeColor", ForeColor());
    if (Text() != QStringLiteral("100")) put(u"Text", Text());
    if (Enabled()) put(u"Enabled", true);
    if (Locked()) put(u"Locked", true);
    return bag;
}

} // namespace kivra

#include "kivra.moc"
