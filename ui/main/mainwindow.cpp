/*
 * Builds the main window out of widgets bound to the controls of the form model, and keeps them in
 * maps under their lower-cased names. User input passes through signals and eventFilter to the
 * controller; the controls' change signals come back to refresh pictures, captions and enabled
 * states. The constructor installs the controller first, then builds menus and widgets, and then
 * makes the connections that look them up by name. layOut measures the window, hands the sizes to
 * computeLayout and places the blocks, while fitCaptions moves the controls inside their rows.
 * Showing, activation and leaving are tracked with flags, so that the controller's activation
 * routine runs just when it is due.
 */
#include "mainwindow.h"

#include "controls/numentry/kivra.h"
#include "gaugewindow.h"
#include "geometry/profilechart.h"
#include "main_binding.h"
#include "main_controller.h"
#include "main_layout.h"
#include "main_model.h"
#include "main_windows.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/safestate.h"
#include "ui/common/formregistry.h"
#include "ui/common/miseenplace.h"
#include "ui/common/traduction.h"
#include "ui/common/widgethelpers.h"
#include "profilechart.h"

#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QHideEvent>
#include <QShowEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace vx {

using mainwin::mainForm;
using mainwin::MainController;

namespace {

// Designed sizes, in pixels (15 twips a pixel).
constexpr int kDesignWidth = 830;     // 12450 twips
constexpr int kDesignHeight = 632;    // 9480 twips
constexpr int kFrame2Width = 372;     // the wing data block keeps its width
constexpr int kFrame1Top = 0;
constexpr int kChartLeft = 8;         // 120 twips
constexpr int kChartTop = 16;         // 240 twips
constexpr int kRowHeight = 22;
constexpr int kChartBand = 24;        // the bands of a chart that hold its boxes
constexpr int kTabsHeight = 196;

// The USB indicator's two pictures: 1 a board connected, 2 none.
QPixmap usbPicture(int picture) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::darkGray);
    // A number other than 1 gives the grey lamp, so an unexpected value is shown as no board.
    g.setBrush(picture == 1 ? QColor(0, 190, 0) : QColor(160, 160, 160));
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return p;
}

// The picture of the simplified cut wizard's button.
QIcon wizardPicture() {
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 90, 160), 2));
    g.drawLine(3, 20, 12, 4);
    g.drawLine(12, 4, 21, 20);
    g.drawLine(6, 14, 18, 14);
    return QIcon(p);
}

// The tick marks under the feed slider, a row of "I": the largest font
// whose line fits the label's height, the marks spread over its width.
void spreadTicks(QLabel* ticks) {
    const QString text = ticks->text();
    // Starts from the parent's font because this runs again at each property change of the label.
    // Starting from the label's own font would begin at the size and spacing that the last call
    // left there.
    QFont f = ticks->parentWidget() ? ticks->parentWidget()->font() : ticks->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    int px = QFontInfo(f).pixelSize();
    for (; px > 5; --px) {
        f.setPixelSize(px);
        const QFontMetricsF m(f);
        if (m.height() <= ticks->height() && m.horizontalAdvance(text) <= ticks->width()) break;
    }
    // If no size fits, the loop ends at 5 pixels and that size is used; a font that starts at 5 or
    // less keeps its size.
    f.setPixelSize(px);
    if (text.size() > 1) {
        const double natural = QFontMetricsF(f).horizontalAdvance(text);
        // Spreads the free width over the characters, with one pixel held back. For 20 marks that
        // take 60 of 174 pixels, each gets (174 - 1 - 60) / 20, or 5.65 pixels more. The floor of
        // 0 keeps the marks from being pushed into each other when the text is already too wide.
        f.setLetterSpacing(QFont::AbsoluteSpacing, std::max(0.0, (ticks->width() - 1 - natural) / text.size()));
    }
    ticks->setFont(f);
}

bool isMessageDialog(const QWidget* w) {
    // changeEvent uses this to tell dialogs that belong to the main window's own work from other
    // forms; coming back from one of these does not run the activation again.
    return qobject_cast<const QMessageBox*>(w) || qobject_cast<const QInputDialog*>(w) ||
           qobject_cast<const QFileDialog*>(w);
}

} // namespace

namespace {
// Rows of controls, left to right, whose captions follow the language.
const char* const kCaptionRows[][4] = {
    {"Check1", "Check2", "Option3", "Option4"}, {"Label48", "Text8", "Label49", "Text16"},
    {"Label50", "Text9", "Label51", "Text10"},  {"Check4", "Combo3", nullptr, nullptr},
    {"Label52", "Text23", "Label53", "Text24"}, {"Option1", "Combo4", nullptr, nullptr},
    {"Label54", "Text14", nullptr, nullptr},    {"Label55", "Text11", nullptr, nullptr},
    {"Label25", "Text25", nullptr, nullptr},    {"Label45", "Text22", nullptr, nullptr},
    {"Label46", "Text28", nullptr, nullptr},    {"Label47", "Text20", nullptr, nullptr},
    {"Label43", "zFleche", nullptr, nullptr},   {"Label16", "Text15", nullptr, nullptr},
    {"Label44", "Text27", nullptr, nullptr},    {"Togglebutton1", "Togglebutton2", "Togglebutton3", nullptr},
    {"Label56", "Pente", "Command7", nullptr},  {"Label2", "Text2", nullptr, nullptr},
    {"Label40", "Text1", "Check6", nullptr},    {"Label3", "Text3", nullptr, nullptr},
    {"Label41", "Text4", "Check7", nullptr},    {"Label42", "Text17", nullptr, nullptr},
};
// Pixels left free between two neighbours when a caption pushes the next control to the right.
constexpr int kCaptionGap = 4;

// The width a control's caption needs.
int neededWidth(QWidget* w) {
    // Tested before the general button case, as a push button is also a QAbstractButton. The "&"
    // that marks the access key is not drawn, so it is taken out before measuring; 16 pixels are
    // added for the borders.
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QString t = b->text();
        t.remove(u'&');
        return b->fontMetrics().horizontalAdvance(t) + 16;
    }
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) return w->sizeHint().width();
    // Fields and combo boxes need no room for a caption; with 0 here, fitCaptions leaves them at
    // their designed width.
    return 0;
}
} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Main"));
    // Must come first: the menus, the widgets and the connections below all use ctl_.
    ctl_ = &mainwin::install();
    // The language choice runs at every activation; this is its translation.
    forms::setTraduction(this, [this] { ctl_->Applique_Langue(); }, false);
    FormModel& f = mainForm();
    // The caption, with "*" in front while the project differs from its file.
    auto titre = [this, &f] { setWindowTitle((ctl_->projetModifie() ? QStringLiteral("*") : QString()) + f.caption()); };
    // The signals report later changes, so the title has to be set once by hand.
    titre();
    connect(&f, &FormModel::captionChanged, this, titre);
    connect(ctl_, &mainwin::MainController::modifiedChanged, this, titre);

    buildMenus();
    buildCentral();
    forms::setMainWindow(this);
    ctl_->setOwner(this);
    // The gauge shown by F12 stays above the other windows; the focus comes
    // back here either way.
    connect(action(QStringLiteral("IM_Jauge")), &QAction::triggered, this, [this] {
        if (gauge_ && gauge_->isVisible()) Premier_Plan(gauge_);
        activateWindow();
    });
    // GO and the block view open the block form.
    connect(qobject_cast<QAbstractButton*>(widget(QStringLiteral("Command4"))), &QAbstractButton::clicked, ctl_,
            [this] { ctl_->Command4_Click(); });
    {
        QWidget* go = widget(QStringLiteral("Command4"));
        QAction* view = action(QStringLiteral("IM_BLOC"));
        // A change in the model can enable these two again while no BLOC form is registered, so
        // the gate runs at each property change as well as once now. It is connected after the
        // widgets were bound, and Qt calls slots in the order of their connection, so it can
        // correct what a binding has just set.
        auto gate = [go, view] {
            if (forms::isRegistered(QStringLiteral("BLOC"))) return;
            go->setEnabled(false);
            view->setEnabled(false);
        };
        connect(&f[QStringLiteral("Command4")], &Control::propertiesChanged, go, gate);
        connect(&f[QStringLiteral("IM_BLOC")], &Control::propertiesChanged, view, gate);
        gate();
    }
    // The buttons that open another window.
    for (const mainwin::WindowCommand& w : mainwin::windowCommands()) {
        // The table also names menu entries, for which widget() finds nothing; buildMenus has
        // already connected those. Here the entries that are buttons are connected, and the row is
        // captured by copy.
        auto* b = qobject_cast<QAbstractButton*>(widget(QLatin1String(w.entry)));
        if (!b) continue;
        connect(b, &QAbstractButton::clicked, this, [this, w] { openWindow(w); });
        const QString formName = QLatin1String(w.form);
        auto gate = [b, formName] {
            if (!forms::isRegistered(formName)) b->setEnabled(false);
        };
        Control& c = f[QLatin1String(w.entry)];
        connect(&c, &Control::propertiesChanged, b, gate);
        gate();
    }
    // The hand pointer over the motion and command buttons.
    QStringList hand = {QStringLiteral("Command2"), QStringLiteral("Command3"), QStringLiteral("Command4"),
                        QStringLiteral("Command7")};
    // Adds Command1(0) to Command1(7) and the lights Option5(0) to Option5(7), that is, both
    // motion crosses.
    for (int i = 0; i < 8; ++i) hand << QStringLiteral("Command1(%1)").arg(i) << QStringLiteral("Option5(%1)").arg(i);
    for (int i = 0; i < 4; ++i) hand << QStringLiteral("Command5(%1)").arg(i);
    for (const QString& n : hand)
        if (QWidget* w = widget(n)) w->setCursor(Qt::PointingHandCursor);
    // The position gauge is made the first time a gauge command shows it
    // (its load takes the machine's limit setting, read at start-up).
    Control& gaugeShown = form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
    // Reacts when the value becomes 1 and just as long as there is no gauge, so a second one is
    // not made. The window is its parent and deletes it along with its other children.
    connect(&gaugeShown, &Control::valueChanged, this, [this](int v) {
        if (v != 1 || gauge_) return;
        gauge_ = new GaugeWindow(this);
        gauge_->show();
    });
    // Captions change with the language and the states: the rows make room.
    for (const auto& row : kCaptionRows)
        for (const char* n : row) {
            if (!n) break;
            connect(&f[QString::fromLatin1(n)], &Control::propertiesChanged, this, [this] {
                // Many captions change together when the language does. The first change queues
                // one fit for the next turn of the event loop, and the others return here until
                // fitCaptions clears the flag.
                if (fitPending_) return;
                fitPending_ = true;
                QTimer::singleShot(0, this, &MainWindow::fitCaptions);
            });
        }
    fitCaptions();

    // Queued instead of done at once, because the request can come out of a field's focus-out
    // event, and the focus change in progress would otherwise take the focus away again.
    connect(ctl_, &MainController::focusRequested, this, [this](const QString& name) {
        QTimer::singleShot(0, this, [this, name] { focusControl(name); });
    });
    // Comes last, when the blocks that layOut measures and moves exist.
    resize(kDesignWidth, kDesignHeight);
}

MainWindow::~MainWindow() = default;

void MainWindow::load() { ctl_->Form_Load(); }

// Names are stored and looked up in lower case, so their case does not matter. An unknown name
// gives a null pointer, here and in the two lookups below.
QWidget* MainWindow::widget(const QString& controlName) const { return widgets_.value(controlName.toLower()); }
QAction* MainWindow::action(const QString& controlName) const { return actions_.value(controlName.toLower()); }
QMenu* MainWindow::popup(const QString& name) const { return menus_.value(name.toLower()); }

// ---- Menus -----------------------------------------------------------------

void MainWindow::buildMenus() {
    FormModel& f = mainForm();
    // Submenus and entries look up their parent in menus_ and use it directly, so the list must
    // name a menu before what belongs to it.
    for (const mainwin::MenuSpec& m : mainwin::menus()) {
        Control& c = f[m.name];
        const QString key = m.name.toLower();
        using K = mainwin::MenuSpec::Kind;
        if (m.kind == K::Menu || m.kind == K::Submenu) {
            QMenu* menu = nullptr;
            if (m.kind == K::Menu) {
                // The window is the parent because a menu bar does not take ownership of a menu
                // added to it, and the chart pop-ups are not added to it at all.
                menu = new QMenu(this);
                // The chart pop-ups never stand on the menu bar.
                if (!m.name.startsWith(QLatin1String("mnupop"))) menuBar()->addMenu(menu);
            } else {
                menu = new QMenu(menus_.value(m.parent.toLower()));
                menus_.value(m.parent.toLower())->addMenu(menu);
            }
            mainwin::bindMenu(menu, c);
            menus_.insert(key, menu);
            // A menu is also entered under its own action, so action() finds menus as well as
            // single entries.
            actions_.insert(key, menu->menuAction());
            continue;
        }
        QMenu* parentMenu = menus_.value(m.parent.toLower());
        // Separators are kept and bound like the other entries, so the model can reach them by
        // name too.
        QAction* a = m.kind == K::Separator ? parentMenu->addSeparator() : parentMenu->addAction(c.caption());
        if (!m.shortcut.isEmpty()) a->setShortcut(QKeySequence(m.shortcut));
        // The prefix covers the entries IM_Language(0) to IM_Language(2), which are connected
        // below with their index.
        if (m.name.startsWith(QLatin1String("IM_Language"))) a->setCheckable(true);
        mainwin::bindAction(a, c);
        actions_.insert(key, a);
    }
    // The lookups from here on need the whole list built, which is why they stand outside the loop
    // above.
    connect(action(QStringLiteral("MN_QUIT")), &QAction::triggered, ctl_, &MainController::MN_QUIT_Click);
    for (int i = 0; i < 3; ++i) {
        QAction* a = action(QStringLiteral("IM_Language(%1)").arg(i));
        connect(a, &QAction::triggered, ctl_, [this, i] { ctl_->IM_Language_Click(i); });
    }
    // The file and profile commands.
    for (const mainwin::MenuSpec& m : mainwin::menus())
        if (auto run = ctl_->menuCommand(m.name)) connect(action(m.name), &QAction::triggered, ctl_, run);
    // The entries that open another window, through the window registry.
    // An entry whose window is not there stays disabled.
    for (const mainwin::WindowCommand& w : mainwin::windowCommands()) {
        QAction* a = action(QLatin1String(w.entry));
        if (!a) continue;
        connect(a, &QAction::triggered, this, [this, w] { openWindow(w); });
        const QString formName = QLatin1String(w.form);
        // Runs on both signals of the control, as well as once now, so that an entry enabled again
        // by the model goes back to disabled while its form is not registered.
        auto gate = [a, formName] {
            if (!forms::isRegistered(formName)) a->setEnabled(false);
        };
        Control& c = mainForm()[QLatin1String(w.entry)];
        connect(&c, &Control::propertiesChanged, a, gate);
        connect(&c, &Control::valueChanged, a, gate);
        gate();
    }
}

void MainWindow::openWindow(const mainwin::WindowCommand& w) { mainwin::openWindowCommand(w, this); }

// ---- Controls --------------------------------------------------------------

void MainWindow::buildCentral() {
    FormModel& f = mainForm();
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("MainScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // layOut sets the size of central_ itself and decides on the scroll bars, so the scroll area
    // must not stretch its content.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(scroll_);
    central_ = new QWidget;
    central_->setObjectName(QStringLiteral("MainClient"));
    // The scroll area takes ownership of central_, which is why it was made without a parent.
    scroll_->setWidget(central_);

    // The key is the widget's object name, so that must be set before this call. The helpers below
    // therefore bind a widget first and keep it last.
    auto keep = [this](QWidget* w) {
        widgets_.insert(w->objectName().toLower(), w);
        return w;
    };
    auto frame = [&](QWidget* parent, const QString& name, QRect r = {}) {
        auto* w = new QGroupBox(parent);
        mainwin::bindFrame(w, f[name]);
        // Frames made without a rectangle get their place or size later, in this function or in
        // layOut.
        if (!r.isNull()) w->setGeometry(r);
        keep(w);
        return w;
    };
    auto label = [&](QWidget* parent, const QString& name, QRect r) {
        auto* w = new QLabel(parent);
        mainwin::bindLabel(w, f[name]);
        w->setGeometry(r);
        keep(w);
        return w;
    };
    auto plain = [&](QWidget* parent, const QString& name, QRect r) {
        auto* w = new QLineEdit(parent);
        mainwin::bindLineEdit(w, f[name]);
        w->setGeometry(r);
        keep(w);
        return w;
    };
    auto entry = [&](QWidget* parent, const QString& name, QRect r) {
        auto* w = new kivra::UserControl1(parent);
        mainwin::bindKivra(w, f[name]);
        // The height in the rectangle is ignored, and the callers pass 0 for it: these entries
        // have one fixed height.
        w->setGeometry(r.x(), r.y(), r.width(), kivra::UserControl1::kHeight);
        keep(w);
        return w;
    };
    auto check = [&](QWidget* parent, const QString& name, QRect r) {
        auto* w = new QCheckBox(parent);
        mainwin::bindCheck(w, f[name]);
        w->setGeometry(r);
        keep(w);
        return w;
    };
    auto option = [&](QWidget* parent, const QString& name, QRect r) {
        auto* w = new QRadioButton(parent);
        mainwin::bindCheck(w, f[name]);
        w->setGeometry(r);
        keep(w);
        return w;
    };
    auto toggle = [&](QWidget* parent, const QString& name, QRect r) {
        auto* w = new QPushButton(parent);
        mainwin::bindCheck(w, f[name]);
        w->setGeometry(r);
        keep(w);
        return w;
    };
    auto button = [&](QWidget* parent, const QString& name, QRect r) {
        auto* w = new QPushButton(parent);
        mainwin::bindButton(w, f[name]);
        w->setGeometry(r);
        keep(w);
        return w;
    };
    auto combo = [&](QWidget* parent, const QString& name, QRect r) {
        auto* w = new QComboBox(parent);
        mainwin::bindCombo(w, f[name]);
        w->setGeometry(r);
        keep(w);
        return w;
    };

    // ---- The two profile frames ----
    for (int side = 0; side < 2; ++side) {
        QGroupBox* fr = frame(central_, QStringLiteral("Frame1(%1)").arg(side));
        ProfileChart& model = side == 0 ? rootChart() : tipChart();
        auto* view = new ProfileChartView(model, fr);
        // The name comes from the chart model. eventFilter and layOut look for "MSChart1" on the
        // root side and "MSChart3" on the tip side, so the models have to carry these names.
        view->setObjectName(model.name());
        view->followPointsToggle(f[QStringLiteral("Togglebutton1")]);
        view->move(kChartLeft, kChartTop);
        view->installEventFilter(this);
        // A scroll area's mouse events arrive at its viewport, so the filter is needed there as
        // well as on the view.
        view->viewport()->installEventFilter(this);
        // Without tracking, Qt reports moves just while a button is held, and the read-out would
        // not follow the free pointer.
        view->viewport()->setMouseTracking(true);
        keep(view);
        QLineEdit* name = plain(fr, QStringLiteral("Text5(%1)").arg(side), {0, kChartTop, 150, 20});
        name->setAlignment(Qt::AlignCenter);
        // The name box changes width with its text, and the zoom box and scale buttons stand to
        // its left, so each new text places all of them again.
        connect(name, &QLineEdit::textChanged, this, [this, side] { placeNomProfil(side); });
        QLineEdit* zoom = plain(fr, QStringLiteral("Text26(%1)").arg(side), {0, kChartTop + 20, 50, 20});
        zoom->setAlignment(Qt::AlignCenter);
        const QStringList readOuts = side == 0 ? QStringList{"Text18", "Text19", "Text32"} : QStringList{"Text6", "Text7", "Text31"};
        for (int i = 0; i < 3; ++i) plain(fr, readOuts[i], {0, 0, 72, 20});
        // Side 0 gets Command5(0) and Command5(2), side 1 gets Command5(1) and Command5(3). The
        // index below 2 is the "<" button, the other one ">".
        for (int i : {side, side + 2}) {
            auto* b = new QToolButton(fr);
            mainwin::bindCommon(b, f.control(QStringLiteral("Command5"), i));
            connect(b, &QToolButton::clicked, ctl_, [this, i] { ctl_->Command5_Click(i); });
            b->setText(i < 2 ? QStringLiteral("<") : QStringLiteral(">"));
            b->resize(22, 20);
            keep(b);
        }
    }

    // ---- The wing data ----
    QGroupBox* wing = frame(central_, QStringLiteral("Frame2(1)"));
    wing->resize(kFrame2Width, 400);
    {
        // Labels start at lx and fields at fx. The rows stand 26 pixels apart, from 22 down to
        // 126, so the span field ends at 148; layOut reads that edge from the widget and places
        // the blocks below by it. Labels sit 3 pixels lower because (22 - 16) / 2 centres them on
        // their field.
        const int lx = 10, fx = 200, fw = 70;
        int y = 22;
        label(wing, QStringLiteral("Label2"), {lx, y + 3, 185, 16});
        plain(wing, QStringLiteral("Text2"), {fx, y, fw, kRowHeight});
        y += 26;
        label(wing, QStringLiteral("Label40"), {lx, y + 3, 185, 16});
        plain(wing, QStringLiteral("Text1"), {fx, y, fw, kRowHeight});
        check(wing, QStringLiteral("Check6"), {fx + fw + 6, y + 2, 20, 18});
        plain(wing, QStringLiteral("Text29"), {fx + fw + 30, y, 40, kRowHeight});
        y += 26;
        label(wing, QStringLiteral("Label3"), {lx, y + 3, 185, 16});
        plain(wing, QStringLiteral("Text3"), {fx, y, fw, kRowHeight});
        y += 26;
        label(wing, QStringLiteral("Label41"), {lx, y + 3, 185, 16});
        plain(wing, QStringLiteral("Text4"), {fx, y, fw, kRowHeight});
        check(wing, QStringLiteral("Check7"), {fx + fw + 6, y + 2, 20, 18});
        plain(wing, QStringLiteral("Text30"), {fx + fw + 30, y, 40, kRowHeight});
        y += 26;
        label(wing, QStringLiteral("Label42"), {lx, y + 3, 185, 16});
        plain(wing, QStringLiteral("Text17"), {fx, y, fw, kRowHeight});
    }

    // The top position set here is provisional: layOut moves the tabs once it knows the height of
    // the block.
    tabs_ = new QTabWidget(wing);
    tabs_->resize(kFrame2Width - 16, kTabsHeight);
    tabs_->move(8, 0);
    QStringList pageNames = {"Longerons", "Saignee", "Peau", "Alignement"};
    QWidget* pages[4];
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(QStringLiteral("sstab1_") + pageNames[i]);
        tabs_->addTab(pages[i], QString());
    }
    mainwin::bindTabs(tabs_, f[QStringLiteral("sstab1")]);
    keep(tabs_);
    {
        // Spars and the leading-edge spar.
        QWidget* p = pages[0];
        check(p, QStringLiteral("Check1"), {8, 6, 90, 20});
        check(p, QStringLiteral("Check2"), {100, 6, 90, 20});
        option(p, QStringLiteral("Option3"), {212, 6, 44, 20});
        option(p, QStringLiteral("Option4"), {260, 6, 44, 20});
        label(p, QStringLiteral("Label48"), {8, 35, 96, 16});
        entry(p, QStringLiteral("Text8"), {104, 32, 64, 0});
        label(p, QStringLiteral("Label49"), {174, 35, 88, 16});
        entry(p, QStringLiteral("Text16"), {264, 32, 64, 0});
        label(p, QStringLiteral("Label50"), {8, 61, 96, 16});
        entry(p, QStringLiteral("Text9"), {104, 58, 64, 0});
        label(p, QStringLiteral("Label51"), {174, 61, 88, 16});
        entry(p, QStringLiteral("Text10"), {264, 58, 64, 0});
        check(p, QStringLiteral("Check4"), {8, 90, 110, 20});
        combo(p, QStringLiteral("Combo3"), {120, 88, 110, 22});
        label(p, QStringLiteral("Label52"), {8, 121, 96, 16});
        entry(p, QStringLiteral("Text23"), {104, 118, 64, 0});
        label(p, QStringLiteral("Label53"), {174, 121, 88, 16});
        entry(p, QStringLiteral("Text24"), {264, 118, 64, 0});
        auto* vs = new QScrollBar(Qt::Vertical, p);
        mainwin::bindScroll(vs, f[QStringLiteral("VScroll2")], true);
        vs->setGeometry(334, 30, 16, 112);
        keep(vs);
    }
    {
        // The notch.
        QWidget* p = pages[1];
        // Made as a check box despite its name, so it can be cleared by itself; a lone radio
        // button could not be.
        check(p, QStringLiteral("Option1"), {8, 8, 90, 20});
        combo(p, QStringLiteral("Combo4"), {104, 6, 110, 22});
        label(p, QStringLiteral("Label54"), {8, 39, 96, 16});
        entry(p, QStringLiteral("Text14"), {104, 36, 64, 0});
        label(p, QStringLiteral("Label55"), {8, 65, 96, 16});
        entry(p, QStringLiteral("Text11"), {104, 62, 64, 0});
        label(p, QStringLiteral("Label25"), {8, 91, 96, 16});
        entry(p, QStringLiteral("Text25"), {104, 88, 64, 0});
    }
    {
        // Skins and aileron.
        QWidget* p = pages[2];
        QGroupBox* skin = frame(p, QStringLiteral("Frame10"), {6, 4, 340, 76});
        label(skin, QStringLiteral("Label45"), {10, 25, 120, 16});
        entry(skin, QStringLiteral("Text22"), {140, 22, 64, 0});
        label(skin, QStringLiteral("Label46"), {10, 51, 120, 16});
        entry(skin, QStringLiteral("Text28"), {140, 48, 64, 0});
        QGroupBox* aileron = frame(p, QStringLiteral("Frame11"), {6, 86, 340, 52});
        label(aileron, QStringLiteral("Label47"), {10, 25, 120, 16});
        entry(aileron, QStringLiteral("Text20"), {140, 22, 64, 0});
    }
    {
        // Tip alignment, washout, dihedral.
        QWidget* p = pages[3];
        QGroupBox* align = frame(p, QStringLiteral("Frame6"), {6, 4, 340, 106});
        combo(align, QStringLiteral("Combo1"), {10, 20, 160, 22});
        label(align, QStringLiteral("Label43"), {10, 53, 120, 16});
        entry(align, QStringLiteral("zFleche"), {140, 50, 72, 0});
        label(align, QStringLiteral("Label16"), {10, 79, 120, 16});
        entry(align, QStringLiteral("Text15"), {140, 76, 72, 0});
        label(p, QStringLiteral("Label44"), {16, 121, 120, 16});
        entry(p, QStringLiteral("Text27"), {146, 118, 72, 0});
    }

    QGroupBox* options = frame(wing, QStringLiteral("Frame8"));
    options->resize(kFrame2Width - 16, 56);
    toggle(options, QStringLiteral("Togglebutton1"), {10, 22, 104, 26});
    toggle(options, QStringLiteral("Togglebutton2"), {124, 22, 104, 26});
    toggle(options, QStringLiteral("Togglebutton3"), {238, 22, 104, 26});

    // ---- The buttons of the left column ----
    button(central_, QStringLiteral("Command3"), {8, 0, 140, 30});
    QPushButton* go = button(central_, QStringLiteral("Command4"), {8, 0, 76, 40});
    QFont bold = go->font();
    bold.setBold(true);
    bold.setPointSizeF(13.5);
    go->setFont(bold);
    QPushButton* wizard = button(central_, QStringLiteral("Command8"), {90, 0, 58, 40});
    wizard->setIcon(wizardPicture());
    wizard->setIconSize({24, 24});
    QGroupBox* usb = frame(central_, QStringLiteral("Frame4"), {8, 0, 80, 28});
    {
        auto* led = new QLabel(usb);
        Control& c = f[QStringLiteral("Led_USB")];
        mainwin::bindCommon(led, c);
        // Reads the value afresh at each change, and the call after the connection draws the state
        // that the control already has.
        auto picture = [led, &c] { led->setPixmap(usbPicture(c.value())); };
        connect(&c, &Control::valueChanged, led, picture);
        picture();
        led->setGeometry(8, 6, 16, 16);
        keep(led);
        label(usb, QStringLiteral("Label65"), {30, 6, 40, 16});
    }

    // ---- The motion panel ----
    QGroupBox* moves = frame(central_, QStringLiteral("Frame5"));
    {
        // first is 0 for the left cross and 4 for the right one, so the eight buttons and eight
        // lights share one numbering. The centre of each button lies 24 pixels from the cross
        // centre: with cx 50 and cy 62, button 1 starts at (62, 50) and is centred on (74, 62).
        auto cross = [&](int first, int cx, int cy) {
            // 0 below, 1 right, 2 left, 3 above; lights 0 upper right, 1 upper
            // left, 2 lower right, 3 lower left.
            const QPoint at[4] = {{cx - 12, cy + 12}, {cx + 12, cy - 12}, {cx - 36, cy - 12}, {cx - 12, cy - 36}};
            for (int i = 0; i < 4; ++i) {
                QPushButton* b = button(moves, QStringLiteral("Command1(%1)").arg(first + i), {at[i].x(), at[i].y(), 24, 24});
                // The loop index is turned into the button's full number in the capture; capturing
                // i alone would give the right cross the numbers of the left one.
                connect(b, &QPushButton::clicked, ctl_, [this, i = first + i] { ctl_->Command1_Click(i); });
            }
            const QPoint light[4] = {{cx + 16, cy - 32}, {cx - 30, cy - 32}, {cx + 16, cy + 18}, {cx - 30, cy + 18}};
            for (int i = 0; i < 4; ++i) {
                QRadioButton* r = option(moves, QStringLiteral("Option5(%1)").arg(first + i), {light[i].x(), light[i].y(), 16, 16});
                // All eight lights share one parent, and Qt would let just one radio button in it
                // be on. They show separate states, so that rule is switched off.
                r->setAutoExclusive(false);
            }
        };
        cross(0, 50, 62);
        cross(4, 320, 62);
        label(moves, QStringLiteral("Label56"), {112, 17, 64, 16});
        entry(moves, QStringLiteral("Pente"), {176, 14, 64, 0});
        QPushButton* zero = button(moves, QStringLiteral("Command7"), {242, 14, 22, 22});
        connect(zero, &QPushButton::clicked, ctl_, &MainController::Command7_Click);
        QPushButton* stop = button(moves, QStringLiteral("Command2"), {120, 42, 130, 36});
        connect(stop, &QPushButton::clicked, ctl_, &MainController::Command2_Click);
        check(moves, QStringLiteral("Check10"), {124, 84, 126, 20});
        check(moves, QStringLiteral("Check11"), {124, 104, 126, 20});
        label(moves, QStringLiteral("Label57"), {8, 108, 90, 16});
        entry(moves, QStringLiteral("Text12"), {8, 126, 70, 0});
        label(moves, QStringLiteral("Label59"), {82, 129, 28, 16});
        label(moves, QStringLiteral("Label58"), {270, 108, 90, 16});
        entry(moves, QStringLiteral("Text13"), {270, 126, 70, 0});
        label(moves, QStringLiteral("Label60"), {344, 129, 28, 16});

        QGroupBox* heat = frame(moves, QStringLiteral("Frame9"), {0, 12, 190, 66});
        auto* hs11 = new QScrollBar(Qt::Horizontal, heat);
        mainwin::bindScroll(hs11, f[QStringLiteral("HScroll11")]);
        hs11->setGeometry(8, 20, 174, 16);
        keep(hs11);
        // Read-only because it shows a number next to the slider; the same goes for Indice1 in the
        // feed frame.
        plain(heat, QStringLiteral("Indice"), {8, 40, 36, 20})->setReadOnly(true);
        label(heat, QStringLiteral("Label61"), {48, 42, 20, 16});
        // The heat button shows the heat request; a press asks for heat or not.
        auto* heatButton = new QPushButton(heat);
        {
            Control& c = f[QStringLiteral("PB_Chauffe")];
            mainwin::bindButton(heatButton, c);
            heatButton->setCheckable(true);
            auto show = [heatButton, &c] {
                // setChecked emits toggled, and a refresh from the model must not be passed on as
                // a change made by the user.
                const QSignalBlocker block(heatButton);
                heatButton->setChecked(c.value() == 1);
            };
            connect(&c, &Control::valueChanged, heatButton, show);
            // clicked comes from a press and not from setChecked, so the controller hears the
            // user's request and not its own updates. on is the state the button has after the
            // press.
            connect(heatButton, &QPushButton::clicked, ctl_, [this](bool on) { ctl_->heatButtonPressed(on); });
            show();
            heatButton->setGeometry(110, 38, 72, 24);
            keep(heatButton);
        }

        QGroupBox* feed = frame(moves, QStringLiteral("Frame7"), {0, 82, 190, 70});
        auto* hs1 = new QScrollBar(Qt::Horizontal, feed);
        mainwin::bindScroll(hs1, f[QStringLiteral("HScroll1")]);
        hs1->setGeometry(8, 20, 174, 16);
        keep(hs1);
        QLabel* ticks = label(feed, QStringLiteral("Label64"), {8, 36, 174, 12});
        connect(&f[QStringLiteral("Label64")], &Control::propertiesChanged, ticks, [ticks] { spreadTicks(ticks); });
        // Needs the label's final size, so it follows label(), which sets the text binding and
        // then the geometry. The connection above repeats it when the control's properties change.
        spreadTicks(ticks);
        plain(feed, QStringLiteral("Indice1"), {8, 48, 36, 18})->setReadOnly(true);
        label(feed, QStringLiteral("Label62"), {48, 49, 40, 16});
    }

    // The plain number fields: their checks on Enter and on leaving them,
    // and their key filter.
    using Key = int (MainController::*)(int);
    // Pairs each field with its handler in the controller, so that the key filter and the event
    // filter are installed by the same loop for all five.
    const struct {
        const char* name;
        Key key;
    } plainFields[] = {
        {"Text2", &MainController::Text2_KeyPress},
        {"Text3", &MainController::Text3_KeyPress},
        {"Text1", &MainController::Text1_KeyPress},
        {"Text4", &MainController::Text4_KeyPress},
        {"Text17", &MainController::Text17_KeyPress},
    };
    for (const auto& p : plainFields) {
        auto* edit = qobject_cast<QLineEdit*>(widget(QString::fromLatin1(p.name)));
        // A local copy, captured by value: the filter outlives both this loop and the table.
        const Key key = p.key;
        keys::KeyFilter::install(edit, [this, key](std::int16_t k, const TextBoxRef&) {
            // The controller works with int and the filter with 16-bit codes; the result is the
            // key to use, where eventFilter reads 0 as a dropped key.
            return static_cast<std::int16_t>((ctl_->*key)(k));
        });
        edit->installEventFilter(this);
    }
    // These two are composite entries whose inner line edit has the focus, so the filter is put on
    // that one. eventFilter finds the way back from it to the entry's name.
    for (const char* name : {"Text12", "Text13"}) {
        if (auto* inner = widget(QString::fromLatin1(name))->findChild<QLineEdit*>(QStringLiteral("Kivra_Text1")))
            inner->installEventFilter(this);
    }
}

// ---- Events ----------------------------------------------------------------

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    // Handles the charts and the number fields together, telling them apart by event type and
    // object name. Returning true swallows the event, and false lets the widget treat it as usual.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return QMainWindow::eventFilter(watched, e);
    const QString name = w->objectName();

    // Right button on a chart: its pop-up menu.
    if (e->type() == QEvent::MouseButtonPress) {
        // The event may come from the view or from its viewport; for the viewport, the chart is
        // its parent.
        QWidget* chartView = w->objectName().startsWith(QLatin1String("MSChart")) ? w : w->parentWidget();
        if (chartView && chartView->objectName().startsWith(QLatin1String("MSChart")) &&
            static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            QMenu* menu = popup(chartView->objectName() == QLatin1String("MSChart1") ? QStringLiteral("mnupopAction")
                                                                                   : QStringLiteral("mnupopActions"));
            if (menu) menu->popup(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            // The right press is used up even if the menu was not found, so the chart does not act
            // on it as well.
            return true;
        }
        // Other presses, such as the left button on a chart or a click in a field, go on to the
        // widget.
        return false;
    }

    // The pointer over a chart: the read-out of the point under it.
    if (e->type() == QEvent::MouseMove) {
        auto* view = qobject_cast<ProfileChartView*>(w->objectName().startsWith(QLatin1String("MSChart")) ? w : w->parentWidget());
        if (view) {
            const QPointF pos = static_cast<QMouseEvent*>(e)->position();
            // A position in the viewport is converted first, because pointAt is asked in
            // coordinates of the view; the two can differ by the view's border.
            const QPointF inView = w == view ? pos : QPointF(w->mapTo(view, pos.toPoint()));
            const auto [series, row] = view->pointAt(inView);
            // A series of 0 is taken as no point under the pointer, and the read-out then keeps
            // what it last showed.
            if (series) ctl_->pointReadout(view->objectName() == QLatin1String("MSChart1"), series, row);
        }
        return false;
    }

    // Leaving a field: its check. A message box taking the focus is no leaving.
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Without this test a check that shows a message would set off a second check when its box
        // takes the focus. Opening a field's context menu is no leaving either.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        QString field = name;
        if (name == QLatin1String("Kivra_Text1") && w->parentWidget()) {
            // The inner line edit sits two levels below the entry, and the entry carries the
            // control's name that the tests below compare.
            QWidget* entry = w->parentWidget()->parentWidget();
            field = entry->objectName();
            // The entry's typed text is settled before the field's check reads it.
            if (auto* k = qobject_cast<kivra::UserControl1*>(entry)) k->finishEntry();
        }
        if (field == QLatin1String("Text2")) ctl_->Text2_LostFocus();
        else if (field == QLatin1String("Text3")) ctl_->Text3_LostFocus();
        else if (field == QLatin1String("Text1")) ctl_->Text1_LostFocus();
        else if (field == QLatin1String("Text4")) ctl_->Text4_LostFocus();
        else if (field == QLatin1String("Text17")) ctl_->Text17_LostFocus();
        else if (field == QLatin1String("Text12")) ctl_->Text12_LostFocus();
        else if (field == QLatin1String("Text13")) ctl_->Text13_LostFocus();
        // False also after a check has run, so the widget still finishes its own loss of focus.
        return false;
    }

    // Enter in a plain number field runs its check; where the check goes
    // through the key is dropped.
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Keys other than Enter are left to the key filter that buildCentral installed on the
        // fields.
        if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) return false;
        // The handlers are given 13, the character code, for both Enter keys, whose Qt key numbers
        // are different.
        int result = 13;
        if (name == QLatin1String("Text2")) result = ctl_->Text2_KeyPress(13);
        else if (name == QLatin1String("Text3")) result = ctl_->Text3_KeyPress(13);
        else if (name == QLatin1String("Text1")) result = ctl_->Text1_KeyPress(13);
        else if (name == QLatin1String("Text4")) result = ctl_->Text4_KeyPress(13);
        else if (name == QLatin1String("Text17")) result = ctl_->Text17_KeyPress(13);
        else return false;
        // A check that stopped returns 13, which gives false and lets the key through; a filter
        // result of 0 gives true and drops it.
        return result == 0;
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::focusControl(const QString& name) {
    // The block form is a window of its own and not in widgets_, so it is searched for among the
    // top-level windows and brought forward if it is visible. Other names are controls of this
    // window.
    if (name == QLatin1String("BLOC")) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("BLOC") && w->isVisible()) {
                w->raise();
                w->activateWindow();
            }
        return;
    }
    // A name that is not in the map is ignored.
    if (QWidget* w = widget(name)) w->setFocus(Qt::OtherFocusReason);
}

void MainWindow::activate() {
    // The flags are set before Form_Activate runs, so that an activation change or a show event
    // raised from inside it does not start it again.
    activatedOnce_ = true;
    leftForProgramWindow_ = false;
    ctl_->Form_Activate();
}

void MainWindow::showEvent(QShowEvent* e) {
    // The first time centred on the screen's free area, then where it stood
    // when it was hidden: never where the window manager would put it.
    if (!e->spontaneous()) {
        // place_ is empty until the window has been hidden once by the program, which is how the
        // first showing is told from later ones.
        if (!place_) mise::placeFenetre(this);
        else if (pos() != *place_) move(*place_);
    }
    // The first activation fills the window (language, charts, read-outs)
    // before it reaches the screen, so that its first paint shows the
    // content and nothing repaints it at once: the window is not mapped
    // yet, so the activation that the window system reports next finds it
    // done. Without a window manager the window may never be made active,
    // and this runs all the same.
    if (!activatedOnce_ && !e->spontaneous()) {
        // activate() sets activatedOnce_, so this happens at one showing at most. Captions it
        // changes only queue a fit, hence the direct call that follows.
        activate();
        // The captions fitted now, not after the first paint.
        if (fitPending_) fitCaptions();
    }
    QMainWindow::showEvent(e);
}

void MainWindow::hideEvent(QHideEvent* e) {
    // Spontaneous hides, such as minimising, come from the window system and do not count; the
    // place is kept when the program itself hides the window, for example behind a form that hides
    // the main one.
    if (!e->spontaneous()) place_ = pos();
    QMainWindow::hideEvent(e);
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            // The window comes back from another window of the program (not
            // from a message box or a file dialog, not from another program).
            if (!activatedOnce_ || leftForProgramWindow_) activate();
        } else {
            // activeWindow is null when another program has taken over, which leaves the flag
            // false. Going to EDIT_PROFIL sets it, so the return runs activate(), which clears it
            // again; going to a message box leaves it false, and the return runs nothing.
            QWidget* now = QApplication::activeWindow();
            leftForProgramWindow_ = now && now != this && !isMessageDialog(now);
        }
    } else if (e->type() == QEvent::WindowStateChange) {
        // Minimum size, centring and blocks depend on whether the window is maximised, so a change
        // of state lays it out again.
        layOut();
    }
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // The close box asks as "Quitter" does; Cancel keeps the program running.
    if (!ctl_->confirmeAbandonProjet()) {
        // An ignored close event leaves the window open, and Form_Unload is not reached.
        e->ignore();
        return;
    }
    // Accepted before Form_Unload, so the answer to the close is settled before the controller's
    // closing work begins.
    e->accept();
    ctl_->Form_Unload();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    layOut();
}

void MainWindow::fitCaptions() {
    // Cleared first, so a caption that changes from now on queues a new fit. A direct call from
    // showEvent therefore also settles a fit that is still queued; that one then just repeats the
    // same result.
    fitPending_ = false;
    for (const auto& row : kCaptionRows) {
        // Lies left of every designed position, so the first control of a row keeps its own place.
        int x = -1;
        for (const char* n : row) {
            if (!n) break;
            QWidget* w = widget(QString::fromLatin1(n));
            if (!w) break;
            // The geometry found at the first fit is kept as the design. Later fits start from it
            // and not from the last result, so a row moves back when a shorter caption returns.
            if (!designed_.contains(w)) designed_.insert(w, w->geometry());
            const QRect d = designed_.value(w);
            // A control grows or moves right, but never below its designed width or left of its
            // designed place. If Label48 at 8 needs 120 pixels instead of 96, it ends at 128 and
            // Text8 moves from 104 to 132; that ends at 196, so Label49 moves from 174 to 200.
            const int width = std::max(d.width(), neededWidth(w));
            const int left = std::max(d.x(), x);
            w->setGeometry(left, w->y(), width, w->height());
            x = left + width + kCaptionGap;
        }
    }
}

// The profile's name box along the chart's top, wide enough for the whole
// name (up to half the chart), with the zoom box and the scale buttons at
// its left.
void MainWindow::placeNomProfil(int side) {
    QWidget* chart = widget(side == 0 ? QStringLiteral("MSChart1") : QStringLiteral("MSChart3"));
    auto* name = qobject_cast<QLineEdit*>(widget(QStringLiteral("Text5(%1)").arg(side)));
    QWidget* zoom = widget(QStringLiteral("Text26(%1)").arg(side));
    QWidget* less = widget(QStringLiteral("Command5(%1)").arg(side));
    QWidget* more = widget(QStringLiteral("Command5(%1)").arg(side + 2));
    // The name's textChanged is connected before the zoom box and scale buttons of that side are
    // made, so a call in between must end here.
    if (!chart || !name || !zoom || !less || !more) return;
    const int right = kChartLeft + chart->width();
    const int texte = name->fontMetrics().horizontalAdvance(name->text()) + 16;
    // In a chart 500 wide, a text of 180 gets 180 + 16 = 196, and one of 300 is held to 250. The
    // inner maximum keeps the upper bound at 150 or more, since std::clamp needs a lower bound
    // that is not above the upper one.
    name->resize(std::clamp(texte, 150, std::max(150, chart->width() / 2)), name->height());
    name->move(right - name->width() - 4, kChartTop + 2);
    // Shows the start of a name that is too long for the box.
    name->setCursorPosition(0);
    zoom->move(name->x() - zoom->width() - 4, kChartTop + 2);
    // The buttons are 22 wide and placed 24 apart, which leaves 2 pixels between them and before
    // the zoom box.
    less->move(zoom->x() - 2 * 24, zoom->y());
    more->move(zoom->x() - 24, zoom->y());
}

void MainWindow::layOut() {
    // Resizing inside this function brings resizeEvent back here. While the blocks are being
    // placed the flag stops such a call, and before buildCentral has made central_ there is
    // nothing to lay out.
    if (layingOut_ || !central_) return;
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QScreen* s = screen();
    // Without a screen a size of 1024 by 768 is assumed, so the calculations below still have
    // something to work with.
    const QRect screenRect = s ? s->geometry() : QRect(0, 0, 1024, 768);
    const QSize screenSize = screenRect.size();
    const QRect available = s ? s->availableGeometry() : screenRect;
    // The layout functions count outer sizes, frame included, while setMinimumSize and resize take
    // the size without it; extra converts between the two.
    const QSize extra = frameGeometry().size() - size();   // the window manager's frame
    // 1. Minimum size (a nested layout follows the change of size), within
    // the screen's free area.
    if (normal) {
        const QSize min = mainwin::minimumOuterSize(screenSize).boundedTo(available.size()) - extra;
        // The subtraction could leave nothing on a very small screen, so at least one pixel each
        // way is kept.
        setMinimumSize(min.expandedTo({1, 1}));
        const QSize outer = frameGeometry().size();
        const QSize wanted = mainwin::fittedOuterSize(outer, screenSize, available.size());
        // The flag is still clear here, so a resize event that this causes can run a complete
        // layout of its own; the rest then works with the sizes read afresh below.
        if (wanted != outer) resize(wanted - extra);
    }
    // 2. Vertical centring, the window kept in the free area.
    if (normal && isVisible()) {
        const int height = frameGeometry().height();
        // centredTop is worked out from the screen's height alone, so the screen's own top is
        // added for screens that do not start at 0. The result is then fitted into the free area.
        const int top = mainwin::fittedTop(screenRect.top() + mainwin::centredTop(screenSize.height(), height), height, available);
        if (frameGeometry().top() != top) move(frameGeometry().left(), top);
    }
    // 3. The blocks.
    layingOut_ = true;
    // The client area follows the size just set, also when the window is
    // not shown yet and its own layout would follow only later.
    if (QLayout* l = layout()) {
        // Dropping the cached sizes and activating the layout applies it at once; otherwise
        // scroll_ would still have its old size when it is measured below.
        l->invalidate();
        l->activate();
    }
    // Where the client area is smaller than the smallest layout, the blocks
    // are laid out for that size and the client area scrolls over them.
    const QSize chrome = frameGeometry().size() - scroll_->size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    const mainwin::ScrolledArea area =
        mainwin::scrolledArea(scroll_->size(), mainwin::smallestLaidOutSize(screenSize) - chrome, bar);
    // The bars are switched fully on or off by this calculation, as scrolledArea has already
    // counted the room they take.
    scroll_->setHorizontalScrollBarPolicy(area.scrollX ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(area.scrollY ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    central_->resize(area.content);
    mainwin::LayoutInput in;
    // Built from the content's size and not from the window's, so that a window which scrolls is
    // laid out for the larger content.
    in.outer = area.content + chrome;
    in.innerWidth = area.content.width();
    // An inch has 2.54 cm, so 96 dots an inch give about 37.8 pixels a centimetre.
    in.pxPerCm = logicalDpiX() / 2.54;
    in.frame2Width = kFrame2Width;
    QWidget* span = widget(QStringLiteral("Text17"));
    // QRect::bottom is the last row inside the rectangle, one less than top plus height; the 1
    // gives the edge where the next block may start. The same holds for the Text5 boxes.
    in.text17Bottom = span->geometry().bottom() + 1;
    in.sstabHeight = tabs_->height();
    for (int i = 0; i < 2; ++i) in.text5Bottom[i] = widget(QStringLiteral("Text5(%1)").arg(i))->geometry().bottom() + 1;
    QWidget* go = widget(QStringLiteral("Command4"));
    in.command4Height = go->height();
    in.frame1Top = kFrame1Top;
    const mainwin::LayoutResult r = mainwin::computeLayout(in);

    for (int side = 0; side < 2; ++side) {
        QWidget* fr = widget(QStringLiteral("Frame1(%1)").arg(side));
        // The floors here and on the chart keep very small results, or negative ones, from
        // reaching the widgets.
        fr->setGeometry(4, side == 0 ? kFrame1Top : r.frame1_1Top, std::max(r.frame1Width, 50), std::max(r.frame1Height, 50));
        QWidget* chart = widget(side == 0 ? QStringLiteral("MSChart1") : QStringLiteral("MSChart3"));
        chart->resize(std::max(r.chartWidth, 20), std::max(r.chartHeight, 20));
        // The name and zoom boxes with the scale buttons lie in a band along
        // the chart's top, the point read-outs in a band along its bottom:
        // the chart keeps both bands free of its plot and axis labels.
        if (auto* view = qobject_cast<ProfileChartView*>(chart)) view->setReservedBands(kChartBand, kChartBand);
        // Called after the chart has its new size, since the name box is aligned to the chart's
        // right edge and limited to half its width.
        placeNomProfil(side);
        QWidget* name = widget(QStringLiteral("Text5(%1)").arg(side));
        QWidget* zoom = widget(QStringLiteral("Text26(%1)").arg(side));
        QWidget* less = widget(QStringLiteral("Command5(%1)").arg(side));
        QWidget* more = widget(QStringLiteral("Command5(%1)").arg(side + 2));
        const QStringList outs = side == 0 ? QStringList{"Text18", "Text19", "Text32"} : QStringList{"Text6", "Text7", "Text31"};
        // Two pixels into the lower band: a chart 300 high gives 16 + 300 - 24 + 2 = 294. The
        // boxes are 72 wide and stand at 14, 90 and 166, with 4 pixels between them.
        const int bottom = kChartTop + chart->height() - kChartBand + 2;
        for (int i = 0; i < 3; ++i) widget(outs[i])->move(kChartLeft + 6 + i * 76, bottom);
        // These boxes are siblings of the chart and lie over it, so they are raised to keep the
        // chart from covering them.
        for (QWidget* w : {name, zoom, less, more}) w->raise();
        for (const QString& o : outs) widget(o)->raise();
    }
    widget(QStringLiteral("Command3"))->move(8, r.command3Top);
    go->move(8, r.command4Top);
    widget(QStringLiteral("Command8"))->move(90, r.command8Top);
    widget(QStringLiteral("Frame4"))->move(8, r.frame4Top);

    QWidget* wing = widget(QStringLiteral("Frame2(1)"));
    // The width stays fixed while place and height follow the layout, so the designed positions
    // inside the block hold at each window size.
    wing->setGeometry(r.frame2Left, 0, kFrame2Width, r.frame2Height);
    QWidget* options = widget(QStringLiteral("Frame8"));
    options->move(8, r.frame8Top);
    tabs_->move(8, r.sstabTop);

    QWidget* moves = widget(QStringLiteral("Frame5"));
    moves->setGeometry(r.frame5Left, r.frame5Top, r.frame5Width, r.frame5Height);
    // Only the left edges follow the layout. The heat frame, 66 high, runs from 12 to 78, and the
    // feed frame below it starts at 82.
    widget(QStringLiteral("Frame9"))->move(r.frame9Left, 12);
    widget(QStringLiteral("Frame7"))->move(r.frame7Left, 82);
    // There is no return between setting the flag and this line. One added there would have to
    // clear it, or later calls would stop at the first test and the window would no longer follow
    // its size.
    layingOut_ = false;
}

} // namespace vx
