/*
 * Builds the window in code at fixed pixel positions and ties each field to a control of the
 * model's form, so typed text reaches the calculator through the controls' change signals. The
 * model answers with two signals: redrawn repaints both views from its computed geometry, and
 * focusRequested moves the focus to a named field. The window sends back activation, focus changes
 * and the button's click. The views compute no wing geometry themselves; they scale the model's
 * millimetres to pixels and place the labels.
 */
#include "ui/editors/tronconsform.h"

#include "platform/keyfilters.h"
#include "platform/safestate.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"
#include "ui/main/main_binding.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::editors {

namespace {

// An inch is 1440 twips or 25.4 mm, which gives about 56.7 twips per millimetre.
constexpr double kTwipsParMm = 1440.0 / 25.4;
// At 15 twips to the pixel this is about 3.78 pixels per millimetre, so a line of 100 mm is drawn
// some 378 pixels long.
constexpr double kPxParMm = kTwipsParMm / 15.0;
// Integer division drops the remainder: px(10830) is 722 and px(7500) is 500.
int px(int twips) { return twips / 15; }

// Colours as the design writes them (&H00BBGGRR&).
QColor vb(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
const unsigned kVert = 0x00C000;
// Red is the low byte, so 0x0080FF is orange (red FF, green 80, blue 0) and not a blue.
const unsigned kCouleurDessus[5] = {0x00FFFF, 0xC0C000, 0x0000FF, 0x0080FF, 0xFF00FF};
// Differs from the top view's colours in the second entry alone. The colour keys in the left panel
// use this table too.
const unsigned kCouleurBarre[5] = {0x00FFFF, 0xC00000, 0x0000FF, 0x0080FF, 0xFF00FF};

// One of the two views: black, millimetres of the picture, y downwards.
class Vue : public QWidget {
public:
    Vue(Troncons& t, bool epaisseur, QWidget* parent) : QWidget(parent), t_(t), epaisseur_(epaisseur) {
        setObjectName(epaisseur ? QStringLiteral("Picture2") : QStringLiteral("Picture1"));
        setAutoFillBackground(false);
    }

protected:
    // Repaints everything from the model's current state, so a change shows once the model has
    // stored it and emitted redrawn.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.setRenderHint(QPainter::Antialiasing, false);
        const tools::TronconsVue& v = t_.vue();
        FormModel& f = t_.form();
        auto pt = [](double x, double y) { return QPointF(x * kPxParMm, y * kPxParMm); };
        auto trait = [&](const tools::LigneMm& l, const QColor& c) {
            if (!l.visible) return;
            p.setPen(QPen(c, 1));
            p.drawLine(pt(l.x1, l.y1), pt(l.x2, l.y2));
        };
        const QFontMetrics fm = p.fontMetrics();
        // A label: its left (or right) edge at x, its top at y, both in mm.
        auto etiquette = [&](const QString& text, double x, double top, bool droite, const QColor& c) {
            const int w = fm.horizontalAdvance(text);
            QPointF a = pt(x, top);
            // For a right-aligned label x is the right edge, so the start moves left by the text's
            // width.
            if (droite) a.rx() -= w;
            p.setPen(c);
            p.drawText(QRectF(a.x(), a.y(), w + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
            return w / kPxParMm;
        };
        const QColor vert = vb(kVert);
        // The two chord labels stand halfway down their ends, the root's text ending at xRoot and
        // the tip's starting at xTip, which keeps both outside the outline. The span label starts
        // at the middle of the width.
        if (!epaisseur_) {
            trait(v.Line2, vert);
            trait(v.Line3, vert);
            trait(v.Line4, vert);
            trait(v.Line5, vert);
            etiquette(f[QStringLiteral("Text2")].text(), v.xRoot, (v.yBARoot + v.yBFRoot) / 2, true, Qt::white);
            etiquette(f[QStringLiteral("Text3")].text(), v.xTip, (v.yBATip + v.yBFTip) / 2, false, Qt::white);
            etiquette(f[QStringLiteral("Text17")].text(), (v.xRoot + v.xTip) / 2, v.yBARoot, false, Qt::white);
        } else {
            trait(v.Line8, vert);
            trait(v.Line7, vert);
            trait(v.Line9, vert);
            trait(v.Line10, vert);
            const double base = tools::kBaseEpaisseur;
            etiquette(f[QStringLiteral("Text6")].text(), v.xRoot, (v.Line9.y1 + base) / 2, true, Qt::white);
            const QString tip = f[QStringLiteral("Text7")].text();
            // The tip label is pushed right by its own width, converted back to millimetres
            // because etiquette expects them: a text 19 pixels wide starts about 5 mm beyond xTip.
            const double w = fm.horizontalAdvance(tip) / kPxParMm;
            etiquette(tip, v.xTip + w, (v.Line10.y1 + base) / 2, false, Qt::white);
        }
        for (int i = 0; i < 5; ++i) {
            const tools::Station& st = v.stations[static_cast<std::size_t>(i)];
            // A station that is not defined leaves no line and no label in either view.
            if (!st.defini) continue;
            const QColor c = vb(kCouleurDessus[i]);
            const double top = tools::Haut_Etiquette(i, epaisseur_);
            if (!epaisseur_) {
                trait(st.Line6, c);
                // The flag governs the label and its leader line only; the station's own line
                // above is drawn whatever the flag says.
                if (t_.etiquetteVisible(i, false)) {
                    trait({st.x, st.yBF, st.x, top, true}, c);
                    etiquette(st.Text4, st.x, top, false, c);
                }
            } else {
                trait(st.Line11, vb(kCouleurBarre[i]));
                if (t_.etiquetteVisible(i, true)) {
                    trait({st.x, tools::kBaseEpaisseur, st.x, top, true}, c);
                    etiquette(st.Text5, st.x, top, false, c);
                }
            }
        }
    }

private:
    Troncons& t_;
    bool epaisseur_;
};

} // namespace

TronconsForm::TronconsForm(QWidget* parent) : QDialog(parent), model_(std::make_unique<Troncons>()) {
    setObjectName(QStringLiteral("TRONCONS"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FormModel& f = model_->form();
    setWindowTitle(f.caption());
    connect(&f, &FormModel::captionChanged, this, &QWidget::setWindowTitle);
    // Its own activation translates it.
    forms::setTraduction(this, [this] { model_->Form_Activate(); }, false);
    resize(px(10830), px(7500));

    // Files a widget under its lower-case object name, the form in which widget() looks it up. The
    // name must therefore be set before this call.
    auto keep = [this](QWidget* w) {
        widgets_.insert(w->objectName().toLower(), w);
        return w;
    };
    auto* menu = new QMenuBar(this);
    QAction* quit = menu->addAction(f[QStringLiteral("IM_QUIT")].caption());
    mainwin::bindAction(quit, f[QStringLiteral("IM_QUIT")]);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(menu);
    auto* client = new QWidget(this);
    lay->addWidget(client);

    auto label = [&](QWidget* parent, const QString& text, QRect r, const QString& name = QString()) {
        auto* l = new QLabel(text, parent);
        if (!name.isEmpty()) mainwin::bindLabel(l, f[name]);
        // The built-in text is a fallback: a caption already in the model, for instance a
        // translated one, is kept.
        if (!name.isEmpty() && f[name].caption().isEmpty()) {
            f[name].setCaption(text);
            l->setText(text);
        }
        l->setGeometry(r);
        return l;
    };
    // Makes a typed field or a result field. Typed fields pass each key through
    // Troncons::KeyPress; result fields are read-only and centred.
    auto edit = [&](QWidget* parent, const QString& name, QRect r, bool entree) {
        auto* e = new QLineEdit(parent);
        mainwin::bindLineEdit(e, f[name]);
        e->setGeometry(r);
        if (entree) {
            keys::KeyFilter::install(e, [](std::int16_t key, const TextBoxRef&) {
                return static_cast<std::int16_t>(Troncons::KeyPress(key));
            });
        } else {
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignCenter);
        }
        // Both kinds are watched for focus: result fields hand it on to a typed one, and the two
        // chords are checked when left.
        e->installEventFilter(this);
        keep(e);
        return e;
    };

    auto* frame1 = new QGroupBox(client);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(8, 4, 270, 470);
    const std::pair<const char*, const char*> champs[] = {
        {"Text2", "Corde emplanture (mm)"}, {"Text3", "Corde Saumon (mm)"}, {"Text17", "Envergure Panneau"},
        {"Fleche", "Flèche"}, {"Text6", "Emplanture Epaisseur max (mm)"}, {"Text7", "Saumon Epaisseur max (mm)"},
    };
    int y = 14;
    // Running number of the label names, shared by this loop and the results loop further down.
    // The alignment row takes Label4, so the results start at Label8; inserting a row here renames
    // every label after it.
    int n = 1;
    for (const auto& [name, text] : champs) {
        // The alignment list has no entry in the table and is slipped in just before the field
        // whose value it can set.
        if (QLatin1String(name) == QLatin1String("Fleche")) {
            label(frame1, QStringLiteral("Alignement  Saumon"), {8, y + 3, 180, 18}, QStringLiteral("Label%1").arg(n++));
            auto* combo = new QComboBox(frame1);
            mainwin::bindCombo(combo, f[QStringLiteral("Combo1")]);
            combo->setGeometry(168, y, 94, 22);
            keep(combo);
            y += 26;
        }
        label(frame1, QString::fromUtf8(text), {8, y + 3, 180, 18}, QStringLiteral("Label%1").arg(n++));
        edit(frame1, QString::fromLatin1(name), {196, y, 66, 22}, true);
        y += 26;
    }
    y += 6;
    // Column headings on up to three lines.
    const int enTete = 3 * fontMetrics().lineSpacing() + 2;
    label(frame1, QStringLiteral("Distance emplanture (mm)"), {70, y, 70, enTete}, QStringLiteral("Label20"))->setWordWrap(true);
    label(frame1, QStringLiteral("Corde (mm)"), {144, y, 58, enTete}, QStringLiteral("Label21"))->setWordWrap(true);
    label(frame1, QStringLiteral("Epaisseur (mm)"), {206, y, 58, enTete}, QStringLiteral("Label22"))->setWordWrap(true);
    y += enTete + 2;
    for (int i = 0; i < 5; ++i) {
        auto* key = new QLabel(frame1);
        // The swatch matches the colour of this station's bar in the thickness view.
        key->setObjectName(QStringLiteral("Label27(%1)").arg(i));
        key->setAutoFillBackground(true);
        QPalette pal = key->palette();
        pal.setColor(QPalette::Window, vb(kCouleurBarre[i]));
        key->setPalette(pal);
        key->setGeometry(8, y + 5, 10, 12);
        label(frame1, QStringLiteral("Tronçon %1").arg(i + 1), {22, y + 3, 50, 18}, QStringLiteral("Label28(%1)").arg(i));
        // Of the three fields in a row only Text1, the distance, is typed; Text4 and Text5 show
        // what the model computed.
        edit(frame1, QStringLiteral("Text1(%1)").arg(i), {74, y, 62, 22}, true);
        edit(frame1, QStringLiteral("Text4(%1)").arg(i), {140, y, 62, 22}, false);
        edit(frame1, QStringLiteral("Text5(%1)").arg(i), {206, y, 58, 22}, false);
        y += 26;
    }
    y += 8;
    const std::pair<const char*, const char*> resultats[] = {
        {"Text8", "Surface (dm²)"}, {"Text9", "Corde moyenne (mm)"}, {"Text13", "Pos / BA:"},
        {"Text10", "Allongement"}, {"Text11", "Effilement"},
    };
    for (const auto& [name, text] : resultats) {
        label(frame1, QString::fromUtf8(text), {8, y + 3, 180, 18}, QStringLiteral("Label%1").arg(n++));
        edit(frame1, QString::fromLatin1(name), {176, y, 86, 22}, false);
        y += 24;
    }
    // The heading height follows the font, so the rows can end below the initial 470 pixels; the
    // frame then grows to hold them.
    frame1->resize(frame1->width(), std::max(frame1->height(), y + 8));

    auto frame = [&](const char* name, const char* caption) {
        auto* g = new QGroupBox(client);
        Control& c = f[QLatin1String(name)];
        if (c.caption().isEmpty()) c.setCaption(QString::fromUtf8(caption));
        mainwin::bindFrame(g, c);
        return g;
    };
    auto* frame2 = frame("Frame2", "Vue de Dessus");
    frame2->setGeometry(286, 4, px(6375) + 16, px(4335) + 28);
    auto* pic1 = new Vue(*model_, false, frame2);
    // 6375 by 4335 twips is 425 by 289 pixels, which at the drawing scale shows about 112 by 76
    // mm.
    pic1->setGeometry(8, 20, px(6375), px(4335));
    keep(pic1);
    auto* frame3 = frame("Frame3", "Vue de Profil");
    frame3->setGeometry(286, frame2->geometry().bottom() + 6, px(6375) + 16, px(2415) + 28);
    auto* pic2 = new Vue(*model_, true, frame3);
    pic2->setGeometry(8, 20, px(6375), px(2415));
    keep(pic2);
    // A child of the thickness view, so it floats over the drawing in its top right corner.
    auto* x = new QPushButton(pic2);
    x->setObjectName(QStringLiteral("Command1"));
    mainwin::bindButton(x, f[QStringLiteral("Command1")]);
    x->setGeometry(pic2->width() - 22, 2, 20, 18);
    x->setStyleSheet(QStringLiteral("background-color: %1;").arg(vb(0xC0C0FF).name()));
    keep(x);
    connect(x, &QPushButton::clicked, this, [this] { safety::runHandler([this] { model_->Command1_Click(); }); });

    // The client area holds every frame, the window follows.
    client->setMinimumSize(frame2->geometry().right() + 9,
                           std::max(frame1->geometry().bottom(), frame3->geometry().bottom()) + 9);

    // One edit can emit redrawn several times; update() only schedules a paint, so Qt merges the
    // requests.
    connect(model_.get(), &Troncons::redrawn, this, [pic1, pic2] {
        pic1->update();
        pic2->update();
    });
    connect(model_.get(), &Troncons::focusRequested, this, &TronconsForm::focusControl);
}

TronconsForm::~TronconsForm() = default;

// Fills the model first, then centres the window on its owner's outer frame: with an owner 1000
// pixels wide and this window 722, the left edge lies 139 pixels inside. Without an owner the
// position is left alone.
void TronconsForm::load() {
    safety::runHandler([this] { model_->Form_Load(); });
    if (QWidget* owner = parentWidget()) {
        const QRect m = owner->window()->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
}

// The model's handler runs before Qt's own handling, and the event is always passed on.
bool TronconsForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) safety::runHandler([this] { model_->Form_Activate(); });
    return QDialog::event(e);
}

void TronconsForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Each activation gives the window its working size.
    // Each activation gives the window its working size, never less than
    // its content needs.
    setFixedSize(QSize(px(Troncons::kLargeurActive), px(Troncons::kHauteurActive)).expandedTo(minimumSizeHint()));
}

// A name without a kept widget is ignored. The text is selected so that the next key typed
// replaces it.
void TronconsForm::focusControl(const QString& name) {
    if (QWidget* w = widget(name)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    }
}

bool TronconsForm::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && e->type() == QEvent::FocusIn) {
        const QString target = Troncons::GotFocus(w->objectName());
        // Entering Text4(2) sends the focus to Text1(2). The move is queued because Qt is still
        // delivering the current focus change, and moving it again from inside would nest the two.
        if (target != w->objectName()) QMetaObject::invokeMethod(this, [this, target] { focusControl(target); }, Qt::QueuedConnection);
    } else if (w && e->type() == QEvent::FocusOut) {
        const QString name = w->objectName();
        // Only the two chords have a check on leaving, since each is limited by the other.
        if (name.compare(QLatin1String("Text2"), Qt::CaseInsensitive) == 0) model_->Text2_LostFocus();
        else if (name.compare(QLatin1String("Text3"), Qt::CaseInsensitive) == 0) model_->Text3_LostFocus();
    }
    return QDialog::eventFilter(watched, e);
}

// The factory loads the window before returning it, so the caller receives it already filled and
// placed.
void TronconsForm::registerForm() {
    forms::registerForm(QStringLiteral("TRONCONS"), [](QWidget* owner) -> QWidget* {
        auto* w = new TronconsForm(owner);
        w->load();
        return w;
    });
}

} // namespace vx::editors
