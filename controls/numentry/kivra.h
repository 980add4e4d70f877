#pragma once
// Kivra: the numeric entry control of the forms.
//
// `UserControl1` is a one-line text box for one number with two small round
// buttons at its right end, "+" above "-". Every instance has its own bounds,
// step, decimal mode and sign mode.
//
// Change processing: every change of the text, whatever caused it (typing, a
// button, the auto-repeat, `setText`, loading, or the control's own
// corrections), first raises `Change` and then corrects the text: an empty
// text becomes the text of `Minimum`, the first "." becomes ",", a value above
// `Maximum` becomes `Maximum`, a value below `Minimum` becomes `Minimum`. Each
// correction is itself a change and runs the whole processing again, nested,
// before the outer pass goes on; a `Change` handler that writes `Text` nests
// a further pass the same way. Writing the text the control already holds is
// no change and raises nothing.
//
// A text that does not read as a number (a lone "-", ",", "1,2,3", ...) is
// left as it is: it is neither clamped nor stepped until it reads as a number
// again. When `Minimum` exceeds `Maximum`, `Maximum` wins.
//
// What the user types is settled when the entry ends, never at each key: a
// typed text that reads as a number within the bounds goes through the change
// processing at once; any other typed text (empty, out of bounds, or not a
// number yet) stays as typed, is shown in red and raises `Typing` instead of
// `Change`. The entry ends when the box loses the focus to another control,
// at Enter, at a click of a round button, or when the host calls
// `finishEntry()` before it reads the value: a held text then goes through
// the change processing (an empty one, or one that is not a number, becomes
// `Minimum`), and `Left` is raised. With `SaisieDifferee` true every typed
// text is held so, within the bounds too (shown in the usual colour): a host
// whose `Change` handling rewrites the text sees only finished entries.
//
// The buttons step the value by `Pas` on a click; while a button is held down
// the value moves by exactly 1 at every tick of the repeat timer (70 ms up,
// 69 ms down; the interval alone tells the direction). A locked control
// (`Locked`) is not stepped by its buttons; a disabled control (`Enabled`
// false, the widget's own enabled state) is greyed as a whole, and neither its
// buttons nor its keys change its value. `setText` from code works in both.
//
// Typed characters pass through a key filter first (`Verif_Decimal` when
// `Decimales` is true, else `Verif_Integer`, with `Negatif` as the sign
// permission); a refused character is dropped with a sign (a beep and a
// note). A paste goes through the same filter a character at a time: what
// it refuses is signalled, never kept. The editing keys are never filtered:
// Ctrl+A, C, X, V, Z, Backspace, Delete, Home, End and the arrows work as in
// any box, and the box may be empty while it is typed (the entry then ends
// on the minimum, as above).
//
// The control is always 22 pixels high (325 twips); its width is the host's.
// Its `Font` is the text box's font (the widget's own font: the button
// captions keep theirs).
#include <QColor>
#include <QList>
#include <QPair>
#include <QVariantMap>
#include <QWidget>

#include "platform/textbox.h"

#if defined(KIVRA_LIBRARY)
#define KIVRA_EXPORT Q_DECL_EXPORT
#else
#define KIVRA_EXPORT Q_DECL_IMPORT
#endif

class QLineEdit;
class QTimer;

namespace kivra {

KIVRA_EXPORT const char* version();

class EllipseButton;
class EntryBox;

class KIVRA_EXPORT UserControl1 : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY Change)
    Q_PROPERTY(double Maximum READ Maximum WRITE setMaximum)
    Q_PROPERTY(double Minimum READ Minimum WRITE setMinimum)
    Q_PROPERTY(double Pas READ Pas WRITE setPas)
    Q_PROPERTY(bool Decimales READ Decimales WRITE setDecimales)
    Q_PROPERTY(bool Negatif READ Negatif WRITE setNegatif)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(bool SaisieDifferee READ SaisieDifferee WRITE setSaisieDifferee)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
    // Sizes in pixels (15 twips per pixel on a 96-dpi screen).
    static constexpr int kHeight = 22;        // 325 twips, shown as 330
    static constexpr int kFrameHeight = 25;   // 375 twips
    static constexpr int kBoxHeight = 21;     // 315 twips
    static constexpr int kButtonWidth = 17;   // 255 twips
    static constexpr int kButtonHeight = 10;  // 150 twips
    static constexpr int kUpperTop = 2;       // 30 twips
    static constexpr int kLowerTop = 10;      // 150 twips
    // Repeat intervals; the interval is the direction.
    static constexpr int kRepeatUp = 70;
    static constexpr int kRepeatDown = 69;

    explicit UserControl1(QWidget* parent = nullptr);
    ~UserControl1() override;

    // The text of the box, in the comma notation. Setting a different text
    // runs the change processing (with its Change events) before returning.
    QString Text() const;
    void setText(const QString& text);

    // Bounds and step, kept as number texts: every read converts the stored
    // text, every write stores the text form of the value (so 0.1 + 0.2 is
    // kept as "0,3"). Setting them neither raises Change nor re-checks the
    // text: new bounds take effect at the next change of the text.
    double Maximum() const;
    void setMaximum(double v);
    double Minimum() const;
    void setMinimum(double v);
    double Pas() const;
    void setPas(double v);
    bool Decimales() const;
    void setDecimales(bool v);
    bool Negatif() const;
    void setNegatif(bool v);

    // Every typed text held until the entry ends (see above). Not stored
    // with the other properties: the host sets it.
    bool SaisieDifferee() const { return differee_; }
    void setSaisieDifferee(bool v) { differee_ = v; }

    // Locked: the box cannot be edited and the buttons do not step.
    bool Locked() const;
    void setLocked(bool v);
    // The control's own enabled state (QWidget::setEnabled sets it).
    bool Enabled() const;

    QColor ForeColor() const;
    void setForeColor(const QColor& c);
    QColor BackColor() const;
    void setBackColor(const QColor& c);
    // Only kept: nothing draws it and it is not stored.
    quint32 BorderColor() const { return borderColor_; }
    void setBorderColor(quint32 c) { borderColor_ = c; }
    // 0 left, 1 right, 2 centre.
    int Alignment() const;
    void setAlignment(int a);

    // The key filters of the box: the key code to keep (44 for a "." in
    // decimal mode) or 0 to discard the key.
    qint16 Verif_Integer(qint16 KA, const vx::TextBoxRef& TEXTB, bool NEG = false) const;
    qint16 Verif_Decimal(qint16 KA, const vx::TextBoxRef& TEXTB, bool NEG = false) const;
    // Runs when the control loses the focus; it ends the entry.
    void UserControl_LostFocus() { finishEntry(); }

    // Ends the entry: a typed text held out of range is corrected (with its
    // Change events), then Left is raised. Nothing is raised when no entry
    // was under way.
    void finishEntry();
    // True while a typed text is held (shown in red, no Change raised).
    bool holding() const { return holding_; }

    // Stored properties: the entries "Maximum", "Minimum", "Decimales",
    // "Negatif", "Pas", "Font", "Alignment", "BackColor", "ForeColor", "Text",
    // "Enabled", "Locked". Reading takes them in that order with their
    // defaults when absent (100, 1, False, False, 1, the container's font, 2,
    // light yellow, the system's text colour, "100", False, False), so both
    // bounds are in place before the text goes through the change
    // processing. Writing gives, in the order "Maximum", "Minimum", "Pas",
    // "Decimales", "Negatif", "Font", "Alignment", "BackColor", "ForeColor",
    // "Text", "Enabled", "Locked", only the entries that differ from those
    // defaults. `BorderColor` is neither read nor written.
    using PropertyList = QList<QPair<QString, QVariant>>;
    void ReadProperties(const QVariantMap& bag);
    PropertyList WriteProperties() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Raised at the start of every change of the text.
    void Change();
    // Raised when the text box is clicked (not by the round buttons).
    void Click();
    // Raised at a typed text that is held (empty, out of bounds, or not a
    // number yet; any typed text with SaisieDifferee), in place of Change.
    void Typing();
    // Raised when an entry ends (after its corrections).
    void Left();

public slots:
    // The round buttons, by index (0 "+", 1 "-").
    void Picture1_Click(int Index);
    void Picture1_MouseDown(int Index);
    void Picture1_MouseUp(int Index);
    // One tick of the auto-repeat timer.
    void Timer1_Timer();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void textChanged1();
    void process();
    bool settles(const QString& typed) const;
    void setHolding(bool h);
    void applyForeColor();
    void layOut();
    // The filter of a typed character code (0 discards it).
    qint16 filterKey(qint16 KA, const vx::TextBoxRef& box) const;
    bool canStep() const;
    void stepBy(double delta);

    QWidget* Frame1 = nullptr;
    EntryBox* Text1 = nullptr;
    EllipseButton* Picture1[2] = {nullptr, nullptr};
    QTimer* Timer1 = nullptr;
    QString szMax, szMin, szPas, szDecimales, szNegatif;
    quint32 borderColor_ = 0;
    QColor fore_;
    bool holding_ = false;
    bool differee_ = false;
    bool entered_ = false;   // a key was typed since the entry began
};

} // namespace kivra
