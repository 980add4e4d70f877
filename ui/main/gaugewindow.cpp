/*
 * Builds the gauge window over two models: jauge() holds the positions and limit states, the form
 * model "TEST_Avance" the captions and the visibility. Typing in a counter goes to
 * jauge().saisie(), while a timer calls refresh(), which copies the gauge back to the widgets only
 * when its version has changed. A change in a bound text runs ajuste() to lay the window out
 * again. Visibility passes through the control "Visible": its value shows or hides the window, and
 * the show and hide events write the actual state back.
 */
#include "gaugewindow.h"

#include "core/formmodel.h"
#include "core/jauge.h"
#include "drive/drivestate.h"
#include "drive/positionnement.h"
#include "main_binding.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "platform/keyfilters.h"
#include "ui/common/miseenplace.h"
#include "ui/common/traduction.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace vx {

namespace {

FormModel& model() { return form(QStringLiteral("TEST_Avance")); }

// 1665 x 4395 twips at 15 twips a pixel.
constexpr int kWidth = 111;
constexpr int kHeight = 293;

// A caption's background: the colour the model gives (a Windows colour
// value, &H00BBGGRR), else the button face: a system colour (&H80000000 and
// above) or no colour given at all.
QColor vbColour(const QVariant& v) {
    if (!v.isValid()) return QColor();
    const qint64 c = v.toLongLong();
    // A system colour can arrive as a negative number, if it was held as a signed 32-bit value, or
    // as &H80000000 and above. Both give the invalid QColor that the caller replaces with the
    // button colour.
    if (c < 0 || c >= 0x80000000LL) return QColor();
    // Red is the lowest byte: &H0000FF gives (255, 0, 0) and &HFF0000 gives (0, 0, 255).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

void mainwin::initJaugeModel() {
    FormModel& f = model();
    f.setCaption(QStringLiteral("Jauge"));
    // The index is shared throughout: caption i, counter i and position i of jauge() belong
    // together.
    for (int i = 0; i < 4; ++i) f.control(QStringLiteral("Label1"), i).setCaption(Jauge_Position::legende(i));
    f[QStringLiteral("Check1")].setCaption(QStringLiteral("Butée sur 0"));
    f[QStringLiteral("Check1")].setToolTip(QStringLiteral("Butées Min"));
    f[QStringLiteral("Check2")].setCaption(QStringLiteral("Butée sur Max"));
    f[QStringLiteral("Check2")].setToolTip(QStringLiteral("Butées Max"));
    f[QStringLiteral("Command1")].setCaption(QStringLiteral("&RAZ"));
    f[QStringLiteral("Command2")].setCaption(QStringLiteral("Ret &0rigine"));
    f[QStringLiteral("Label2")].setCaption(QStringLiteral("Synchro"));
    f[QStringLiteral("Label2")].setVisible(false);
    // The speed read-out is empty until a move writes its speed.
}

GaugeWindow::GaugeWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("TEST_Avance"));
    FormModel& f = model();
    // Translated with the main window at each language choice.
    forms::setTraduction(this, [] { Traduire_Form(model()); }, false);
    setWindowTitle(f.caption());
    connect(&f, &FormModel::captionChanged, this, [this](const QString& t) {
        setWindowTitle(t);
        ajuste();
    });
    QFont bold = font();
    bold.setBold(true);

    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(this);
        Control& c = f.control(QStringLiteral("Label1"), i);
        mainwin::bindLabel(caption, c);
        caption->setFont(bold);
        caption->setAlignment(Qt::AlignCenter);
        caption->setAutoFillBackground(true);
        // The label paints this Window colour only because autoFillBackground is set. The fallback
        // is read from the parent's palette, since the label's own may still hold a colour the
        // model gave earlier.
        auto colour = [caption, &c] {
            QPalette p = caption->palette();
            const QColor col = vbColour(c.extra(QStringLiteral("BackColor")));
            p.setColor(QPalette::Window, col.isValid() ? col : caption->parentWidget()->palette().color(QPalette::Button));
            p.setColor(QPalette::WindowText, caption->parentWidget()->palette().color(QPalette::ButtonText));
            caption->setPalette(p);
        };
        connect(&c, &Control::propertiesChanged, caption, colour);
        colour();
        captions_[i] = caption;

        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text27(%1)").arg(i));
        edit->setFont(bold);
        edit->setAlignment(Qt::AlignCenter);
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: cyan; }"));
        keys::KeyFilter::install(edit, [](std::int16_t k, const TextBoxRef& box) { return keys::verifDecimal(k, &box, false); });
        // textEdited is emitted for the user's edits only, so the texts refresh() writes do not
        // come back here as entries.
        connect(edit, &QLineEdit::textEdited, this, [this, i, edit](const QString& t) {
            // A refused entry is replaced at once by the text the gauge holds; the refresh then
            // shows whatever else an accepted one changed.
            if (!jauge().saisie(i, t)) edit->setText(jauge().texte(i));
            refresh();
        });
        counters_[i] = edit;
    }
    const char* const limits[2] = {"Check1", "Check2"};
    for (int k = 0; k < 2; ++k) {
        auto* box = new QCheckBox(this);
        // bindButton carries the caption only, since the check state belongs to jauge() and not to
        // the form model. When refresh() sets a box, toggled also fires and hands the gauge the
        // value just read from it.
        mainwin::bindButton(box, f[QString::fromLatin1(limits[k])]);
        connect(box, &QCheckBox::toggled, this, [k](bool on) {
            if (k == 0) jauge().setButee_Zero(on);
            else jauge().setButee_Max(on);
        });
        limits_[k] = box;
    }
    raz_ = new QPushButton(this);
    mainwin::bindButton(raz_, f[QStringLiteral("Command1")]);
    connect(raz_, &QPushButton::clicked, this, [this] {
        jauge().Command1_Click();
        // Shows the result at once instead of at the next timer tick.
        refresh();
    });
    origine_ = new QPushButton(this);
    mainwin::bindButton(origine_, f[QStringLiteral("Command2")]);
    connect(origine_, &QPushButton::clicked, this, [] { drive::Command2_Click_Jauge(); });
    speed_ = new QLabel(this);
    mainwin::bindLabel(speed_, f[QStringLiteral("T_Speed")]);
    speed_->setFont(bold);
    synchro_ = new QLabel(this);
    mainwin::bindLabel(synchro_, f[QStringLiteral("Label2")]);
    synchro_->setFont(bold);

    // A new text (a language, the speed) may need more room.
    for (const char* n : {"Check1", "Check2", "Command1", "Command2", "T_Speed", "Label2"})
        connect(&f[QString::fromLatin1(n)], &Control::propertiesChanged, this, &GaugeWindow::ajuste);
    for (int i = 0; i < 4; ++i)
        connect(&f.control(QStringLiteral("Label1"), i), &Control::propertiesChanged, this, &GaugeWindow::ajuste);
    // Only possible once all the widgets exist, because ajuste() measures every one of them.
    ajuste();

    // Shown or hidden by the model.
    Control& visible = f[QStringLiteral("Visible")];
    // Any value other than 1 hides the window.
    connect(&visible, &Control::valueChanged, this, [this](int v) { setVisible(v == 1); });

    // The counters at display rate.
    auto* timer = new QTimer(this);
    // Twenty times a second; a tick costs little when the gauge's version has not moved.
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, &GaugeWindow::refresh);
    timer->start();
    refresh();
}

void GaugeWindow::ajuste() {
    // A counter holds the longest position it shows ("-1920,0547") whole.
    const int counterWidth =
        std::max(73, counters_[0]->fontMetrics().horizontalAdvance(QStringLiteral("-0000,0000")) + 12);
    // One width serves all four captions: the widest text plus 4 pixels, and at least 28. With the
    // smallest widths the row is 4 + 28 + 2 + 73 + 4 = 111 pixels, exactly kWidth.
    int captionWidth = 28;
    for (QLabel* c : captions_) captionWidth = std::max(captionWidth, mise::largeurRequise(c) + 4);
    // The design's margins: 4 pixels at the left and the right, 2 between
    // a caption and its counter, 2 between the two buttons.
    int width = std::max(kWidth - 73 + counterWidth, 4 + captionWidth + 2 + counterWidth + 4);
    for (QCheckBox* b : limits_) width = std::max(width, 4 + mise::largeurRequise(b) + 2);
    for (QLabel* l : {speed_, synchro_}) width = std::max(width, 4 + mise::largeurRequise(l) + 2);
    const int razWidth = mise::largeurRequise(raz_), origineWidth = mise::largeurRequise(origine_);
    // Guarantees that the two buttons' texts fit side by side, which the sharing of the row
    // further down relies on.
    width = std::max(width, 4 + razWidth + 2 + origineWidth + 4);
    width = std::max(width, mise::largeurTitre(this));
    setFixedSize(width, kHeight);

    for (int i = 0; i < 4; ++i) {
        captions_[i]->setGeometry(4, 6 + i * 40, captionWidth, 22);
        // The counter takes what the caption and margins leave, so it grows when a long button
        // text or title widens the window.
        counters_[i]->setGeometry(4 + captionWidth + 2, 6 + i * 40, width - 4 - captionWidth - 2 - 4, 22);
    }
    for (int k = 0; k < 2; ++k) limits_[k]->setGeometry(4, 166 + k * 20, width - 6, 18);
    // The two buttons share the row, each at least as wide as its text.
    int left = (width - 10) / 2;
    // An even split is kept if both texts fit. Otherwise each button gets its own need plus half
    // of the spare: at width 130 with needs of 40 and 70, the even 60 is too small for the second,
    // so left = 40 + (120 - 110) / 2 = 45 and the other gets 75.
    if (left < razWidth || width - 10 - left < origineWidth) left = razWidth + (width - 10 - razWidth - origineWidth) / 2;
    raz_->setGeometry(4, 208, left, 24);
    origine_->setGeometry(6 + left, 208, width - 10 - left, 24);
    speed_->setGeometry(4, 238, width - 6, 18);
    synchro_->setGeometry(4, 260, width - 6, 18);
}

void GaugeWindow::refresh() {
    const quint64 v = jauge().version();
    // seen_ starts with all bits set, a version not expected from the gauge, so that the first
    // call fills the widgets.
    if (v == seen_) return;
    seen_ = v;
    for (int i = 0; i < 4; ++i) {
        const QString t = jauge().texte(i);
        // Unchanged texts are left alone because setText moves the cursor to the end, which would
        // disturb someone typing in the field.
        if (counters_[i]->text() != t) counters_[i]->setText(t);
    }
    const bool on[2] = {jauge().Butee_Zero(), jauge().Butee_Max()};
    for (int k = 0; k < 2; ++k) {
        if (limits_[k]->isChecked() != on[k]) limits_[k]->setChecked(on[k]);
    }
}

void GaugeWindow::closeEvent(QCloseEvent* e) {
    // Closing only hides: the positions stay for the whole run.
    e->ignore();
    // The hiding itself comes from the valueChanged connection made in the constructor.
    model()[QStringLiteral("Visible")].setValue(0);
}

void GaugeWindow::showEvent(QShowEvent* e) {
    // Set from the event rather than from the command, so the drive's inputs follow the window
    // however it was shown. Writing 1 to the model matters when show() was called directly.
    drive::inputs().gaugeVisible = true;
    model()[QStringLiteral("Visible")].setValue(1);
    QWidget::showEvent(e);
}

void GaugeWindow::hideEvent(QHideEvent* e) {
    drive::inputs().gaugeVisible = false;
    model()[QStringLiteral("Visible")].setValue(0);
    QWidget::hideEvent(e);
}

} // namespace vx
