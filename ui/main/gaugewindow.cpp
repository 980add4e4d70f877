#include "gaugewindow.h"

#include "core/formmodel.h"
#include "core/jauge.h"
#include "drive/drivestate.h"
#include "drive/positionnement.h"
#include "main_binding.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "platform/keyfilters.h"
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

QColor vbColour(qint64 c) {
    // A system colour (&H80000000 and above) is the button face.
    if (c < 0 || c >= 0x80000000LL) return QColor();
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

void mainwin::initJaugeModel() {
    FormModel& f = model();
    f.setCaption(QStringLiteral("Jauge"));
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
    connect(&f, &FormModel::captionChanged, this, &QWidget::setWindowTitle);
    QFont bold = font();
    bold.setBold(true);
    // A counter holds the longest position it shows ("-1920,0547") whole;
    // the window grows with it from its design width.
    const int counterWidth =
        std::max(73, QFontMetrics(bold).horizontalAdvance(QStringLiteral("-0000,0000")) + 12);
    const int width = kWidth - 73 + counterWidth;
    setFixedSize(width, kHeight);

    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(this);
        Control& c = f.control(QStringLiteral("Label1"), i);
        mainwin::bindLabel(caption, c);
        caption->setFont(bold);
        caption->setAlignment(Qt::AlignCenter);
        caption->setAutoFillBackground(true);
        auto colour = [caption, &c] {
            QPalette p = caption->palette();
            const QColor col = vbColour(c.extra(QStringLiteral("BackColor")).toLongLong());
            p.setColor(QPalette::Window, col.isValid() ? col : caption->parentWidget()->palette().color(QPalette::Button));
            caption->setPalette(p);
        };
        connect(&c, &Control::propertiesChanged, caption, colour);
        colour();
        caption->setGeometry(4, 6 + i * 40, 28, 22);

        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text27(%1)").arg(i));
        edit->setFont(bold);
        edit->setAlignment(Qt::AlignCenter);
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: cyan; }"));
        edit->setGeometry(34, 6 + i * 40, counterWidth, 22);
        keys::KeyFilter::install(edit, [](std::int16_t k, const TextBoxRef& box) { return keys::verifDecimal(k, &box, false); });
        connect(edit, &QLineEdit::textEdited, this, [this, i, edit](const QString& t) {
            if (!jauge().saisie(i, t)) edit->setText(jauge().texte(i));
            refresh();
        });
        counters_[i] = edit;
    }
    const char* const limits[2] = {"Check1", "Check2"};
    for (int k = 0; k < 2; ++k) {
        auto* box = new QCheckBox(this);
        mainwin::bindButton(box, f[QString::fromLatin1(limits[k])]);
        box->setGeometry(4, 166 + k * 20, width - 6, 18);
        connect(box, &QCheckBox::toggled, this, [k](bool on) {
            if (k == 0) jauge().setButee_Zero(on);
            else jauge().setButee_Max(on);
        });
        limits_[k] = box;
    }
    auto* raz = new QPushButton(this);
    mainwin::bindButton(raz, f[QStringLiteral("Command1")]);
    const int half = (width - 10) / 2;
    raz->setGeometry(4, 208, half, 24);
    connect(raz, &QPushButton::clicked, this, [this] {
        jauge().Command1_Click();
        refresh();
    });
    auto* origine = new QPushButton(this);
    mainwin::bindButton(origine, f[QStringLiteral("Command2")]);
    origine->setGeometry(6 + half, 208, width - 10 - half, 24);
    connect(origine, &QPushButton::clicked, this, [] { drive::Command2_Click_Jauge(); });
    auto* speed = new QLabel(this);
    mainwin::bindLabel(speed, f[QStringLiteral("T_Speed")]);
    speed->setFont(bold);
    speed->setGeometry(4, 238, width - 6, 18);
    auto* synchro = new QLabel(this);
    mainwin::bindLabel(synchro, f[QStringLiteral("Label2")]);
    synchro->setFont(bold);
    synchro->setGeometry(4, 260, width - 6, 18);

    // Shown or hidden by the model.
    Control& visible = f[QStringLiteral("Visible")];
    connect(&visible, &Control::valueChanged, this, [this](int v) { setVisible(v == 1); });

    // The counters at display rate.
    auto* timer = new QTimer(this);
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, &GaugeWindow::refresh);
    timer->start();
    refresh();
}

void GaugeWindow::refresh() {
    const quint64 v = jauge().version();
    if (v == seen_) return;
    seen_ = v;
    for (int i = 0; i < 4; ++i) {
        const QString t = jauge().texte(i);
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
    model()[QStringLiteral("Visible")].setValue(0);
}

void GaugeWindow::showEvent(QShowEvent* e) {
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
