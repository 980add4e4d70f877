/*
 * Builds the block form's window over the model "BLOC" and keeps the two in step. Widgets are
 * bound to the model's controls and entered in a map under their lower-case names, clicks run the
 * bloc routines, and those routines write to the model, whose signals update the widgets. Routines
 * that need the window itself reach it through hooks, which look it up in g_fenetre at call time.
 * Construction has a fixed order: the window pointer and the form model, then menus, views and
 * tabs, then the hooks, then the load and the first layout. The first show runs the form's
 * activation, and a close goes through the form, which may refuse it.
 */
#include "blocwindow.h"

#include "drive/grbl.h"

#include "affichage_bloc.h"
#include "bloc_controller.h"
#include "bloc_disposition.h"
#include "bloc_forme.h"
#include "bloc_materiau.h"
#include "bloc_model.h"
#include "bloc_placement.h"
#include "bloc_vues.h"
#include "panneau_materiau_widget.h"
#include "vues_bloc.h"
#include "warndialog.h"

#include "app/vue3dformulaires.h"
#include "controls/numentry/kivra.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "drive/jog.h"
#include "platform/keyfilters.h"
#include "platform/safestate.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"
#include "ui/common/vue3dwidget.h"
#include "ui/common/widgethelpers.h"
#include "ui/main/main_binding.h"
#include "ui/main/main_controller.h"
#include "view3d/viewer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <memory>

namespace vx {

namespace {

using namespace vx::mainwin;

// The open window, or null. The hooks and queued calls below can run after the window is gone, so
// they read this pointer afresh and test it instead of capturing `this`; QPointer also turns null
// by itself when the window is destroyed.
QPointer<BlocWindow> g_fenetre;

FormModel& blocF() { return bloc::blocForm(); }
Control& ctl(const QString& name) { return blocF()[name]; }
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

int px(double twips) { return int(twips / bloc::kTwipsParPixel + 0.5); }

// A colour number (R + 256 G + 65536 B) as a style sheet background; the
// system button colour gives none.
QString fond(const QVariant& v) {
    // An unset colour gives an empty style sheet, which leaves the widget its normal look.
    if (!v.isValid()) return QString();
    const qint64 c = v.toLongLong();
    if (c == bloc::kFaceBouton || c < 0) return QString();
    // Red sits in the lowest byte: 65535 gives 255 for red, 255 for green and 0 for blue, so
    // yellow. Swapping the shifts would exchange red and blue.
    return QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

// Follows the control's "BackColor".
void bindFond(QWidget* w, Control& c) {
    // The style sheet is replaced whole at each change, so any other style given to this widget by
    // hand would be lost. `c` is held by reference and must outlive the widget; the widget is the
    // connection's context, so its destruction ends the updates.
    auto apply = [w, &c] { w->setStyleSheet(fond(c.extra(QStringLiteral("BackColor")))); };
    QObject::connect(&c, &Control::propertiesChanged, w, apply);
    // The signal reports later changes only; this call shows the colour the model already holds.
    apply();
}

// The form's background: 128 bands from black at the top to green at the bottom.
class Fond : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width(), h = height();
        p.fillRect(0, 0, w, h, QColor(0, 0, 128));
        // Each pass fills from its own top down to the bottom edge, so the next one covers all but
        // one band and rounding leaves no gap. With a height of 640 the tops are 0, 5, 10 and so
        // on to 635 for i = 127; i = 128 gives 640 and ends the loop. A height of 0 ends it at
        // once.
        for (int i = 0; i <= 1024; ++i) {
            const int top = int(double(h) * i / 128);
            if (top >= h) break;
            p.fillRect(0, top, w, h - top, QColor(0, bloc::Vert_Bande(i), 0));
        }
    }
};

// Runs `fn` on the open form's 3D view logic.
void representation3D(const std::function<void(v3d::Representation&)>& fn) {
    // Does nothing without an open window or before its 3D logic exists. g_fenetre is set early in
    // the constructor, so a call made while the views are still being built must find the second
    // test.
    if (BlocWindow* w = g_fenetre)
        if (v3d::Representation* r = w->representation()) fn(*r);
}

// The gauge asks for the live display's redraw at every counter change, from
// the motion thread: one refresh on the window thread serves every request
// made before it.
void installeRedessin() {
    // The hook belongs to the gauge, not to a window, so it is installed once for the whole run
    // and left in place when a window closes; the queued part then finds g_fenetre null and does
    // nothing.
    static bool fait = false;
    if (fait) return;
    fait = true;
    // Shared by the hook and the queued call, so the flag lives as long as either of them does. It
    // is atomic because the two run on different threads.
    auto attente = std::make_shared<std::atomic<bool>>(false);
    jauge().hooks.redessine = [attente] {
        // Only the request that turns the flag from false to true queues a refresh. If the
        // counters change 50 times before the window thread gets its turn, one call is queued and
        // the other 49 return here, which keeps the event queue from filling.
        if (attente->exchange(true)) return;
        QMetaObject::invokeMethod(
            qApp,
            [attente] {
                // Cleared before the refresh, not after: a counter that changes while the refresh
                // is drawing then queues another one. Cleared afterwards, that last change could
                // stay off the screen. The window is looked up here, on its own thread, and not on
                // the motion thread.
                attente->store(false);
                if (BlocWindow* w = g_fenetre)
                    if (w->affichageDirect()) w->affichageDirect()->rafraichit();
            },
            Qt::QueuedConnection);
    };
}

// The summary line wraps between its groups only: the blanks after a
// caption's ":" and a single blank between two words become non-breaking,
// so that no caption is parted from its value or a value from its unit.
QString insecable(const QString& t) {
    // Example: in "Vitesse :  4 mm/s" the blank before the colon, the two after it and the one
    // before "mm/s" all become non-breaking, so the group holds together. A run of two or more
    // ordinary blanks elsewhere fails the test on its neighbours and stays a place to wrap.
    QString out = t;
    const QChar nb(0x00A0);
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == u':') {
            for (qsizetype k = i + 1; k < out.size() && out[k] == u' '; ++k) out[k] = nb;
        } else if (out[i] == u' ' && i > 0 && i + 1 < out.size() && out[i - 1] != u' ' && out[i - 1] != nb &&
                   out[i + 1] != u' ') {
            // The first and last characters are excluded by the index tests, so the looks at i - 1
            // and i + 1 stay inside the text.
            out[i] = nb;
        }
    }
    return out;
}

} // namespace

// The form's load comes after the widgets and the hooks because it works on the model: values it
// sets reach the screen through bindings that must exist by then, and a hook it calls must already
// be filled.
BlocWindow::BlocWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("BLOC"));
    // The form's activation translates it.
    forms::setTraduction(this, [] { bloc::Traduit(); }, false);
    // Closing destroys the window, so nobody may keep a plain pointer to it across a close;
    // instance() returns null from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before anything is built, since the hooks and the 3D helpers find the window only
    // through this pointer.
    g_fenetre = this;
    bloc::installeForme();
    FormModel& f = blocF();
    setWindowTitle(f.caption());
    connect(&f, &FormModel::captionChanged, this, &QWidget::setWindowTitle);

    buildMenus();
    auto* central = new Fond(this);
    central->setObjectName(QStringLiteral("BLOC_Fond"));
    setCentralWidget(central);
    buildViews(central);
    buildTabs(central);
    direct_ = new bloc::AffichageDirect(this);
    installeRedessin();
    installHooks();

    // The load, with the designed size, centred on the screen.
    bloc::Form_Load();
    // The window never gets smaller than the form's minimum.
    setMinimumSize(px(bloc::kLargeurMini), px(bloc::kHauteurMini));
    resize(px(bloc::kLargeurForme), px(bloc::kHauteurForme));
    // The available area leaves out task bars and docks, so the window is centred in the space
    // that can be used.
    if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
    // Needed although a resize was just asked for: a hidden window gets its resize event only when
    // it is shown, and the children would keep their default places until then.
    layOut();
}

BlocWindow::~BlocWindow() {
    // Emptied before the rest is torn down, so that a hook called meanwhile finds no window. The
    // comparison keeps a newer window's pointer when one has taken its place.
    if (g_fenetre == this) g_fenetre = nullptr;
    // Guarded because the 3D logic is made in buildViews() and may be absent. It is told of the
    // closing while the view and its widget still exist.
    if (rep_) rep_->fermeture();
    // The 3D view's widget goes before the view it shows.
    delete widget(QStringLiteral("Picture3"));
    // These two hooks are kept by the 2D views' code and outlive the window; empty functions take
    // them out of use until the next window fills them again.
    bloc::setChoixObjet3D({});
    bloc::setCommandeElargir2D({});
}

BlocWindow* BlocWindow::instance() { return g_fenetre; }

// Control names match without regard to case because the keys are stored in lower case; a new
// entry in widgets_ or actions_ must be inserted that way or it will never be found. An unknown
// name gives null.
QWidget* BlocWindow::widget(const QString& controlName) const { return widgets_.value(controlName.toLower()); }
QAction* BlocWindow::action(const QString& controlName) const { return actions_.value(controlName.toLower()); }
QWidget* BlocWindow::chart(int index) const { return widget(QStringLiteral("MSChart%1").arg(index)); }
QWidget* BlocWindow::picture3() const { return widget(QStringLiteral("Picture3")); }
QWidget* BlocWindow::panneauMateriaux() const { return widget(QStringLiteral("Frame_Materiaux")); }

void BlocWindow::buildMenus() {
    // One row per menu entry. An empty shortcut means none, and `checkable` marks the entries that
    // show a state. The rows are read in order, which fixes both the order of the menus and that
    // of the entries inside each.
    struct Entree {
        const char* menu;
        const char* name;
        const char* caption;
        const char* shortcut;
        bool checkable;
        std::function<void()> run;
    };
    const Entree entrees[] = {
        {"Représentation", "IM_ENLARGE", "&Elargir 3D", "F5", true, [] { bloc::IM_ENLARGE_Click(); }},
        {"Représentation", "IM_ENLARGE_2D", "&Elargir 2D", "F6", true, [] { bloc::IM_ENLARGE_2D_Click(); }},
        {"&Jauge", "IM_KEY", "&Keyboard", "F2", false, [] { bloc::IM_KEY_Click(); }},
        {"&Jauge", "IM_Jauge0", "&Jauge", "F12", false, [] { bloc::IM_Jauge0_Click(); }},
        {"&G-code", "IM_GCODE", "Exporter G-code…", "", false, [] { bloc::Exporte_Gcode(); }},
        {"&Quitter", "IM_QUIT", "&Quitter", "", false, [] { bloc::IM_QUIT_Click(); }},
        // The 3D view's render styles and scenes.
        {"Représentation", "IM_Filaire", "Filaire", "", true, [] { representation3D([](auto& r) { r.Menu_Rendu(1); }); }},
        {"Représentation", "IM_Surface", "Surface", "", true, [] { representation3D([](auto& r) { r.Menu_Rendu(2); }); }},
        {"Représentation", "IM_Transparent", "Transparent", "", true,
         [] { representation3D([](auto& r) { r.Menu_Rendu(3); }); }},
        {"Représentation", "IM_Machine(0)", "&Machine", "F7", true, [] { representation3D([](auto& r) { r.Menu_Objet(0); }); }},
        {"Représentation", "IM_Machine(1)", "&Panneau", "F8", true, [] { representation3D([](auto& r) { r.Menu_Objet(1); }); }},
        {"Représentation", "IM_Machine(2)", "&Bloc", "", true, [] { representation3D([](auto& r) { r.Menu_Objet(2); }); }},
        {"Représentation", "IM_Machine(3)", "&1/2 Aile", "F9", true, [] { representation3D([](auto& r) { r.Menu_Objet(3); }); }},
        {"Représentation", "IM_Machine(4)", "&Aile", "F11", true, [] { representation3D([](auto& r) { r.Menu_Objet(4); }); }},
    };
    // The menus' own titles are controls of the form too.
    const struct {
        // Ties a menu's French title, which is also the key used in the table above, to the
        // control that carries its caption. A title changed in one table only would leave that
        // menu unbound and untranslated.
        const char* titre;
        const char* name;
    } titres[] = {{"Représentation", "MN_Representation"}, {"&Jauge", "MN_Jauge"}, {"&G-code", "MN_Gcode"}, {"&Quitter", "MN_Quitter"}};
    // A menu is made when its title first comes up and found again later: the rows of
    // "Représentation" at the end of the table join the menu opened by the first row. A missing
    // key reads as a null pointer, which is the sign to create it.
    QHash<QString, QMenu*> menus;
    for (const Entree& e : entrees) {
        const QString titre = s(e.menu);
        QMenu*& m = menus[titre];
        if (!m) {
            m = menuBar()->addMenu(titre);
            for (const auto& t : titres)
                if (titre == s(t.titre)) {
                    Control& c = ctl(QString::fromLatin1(t.name));
                    // The built-in text is only a default. A caption the model already has, such
                    // as a translated one, is kept; writing it without the test would bring the
                    // French back with each new window.
                    if (c.caption().isEmpty()) c.setCaption(titre);
                    bindMenu(m, c);
                }
        }
        Control& c = ctl(QString::fromLatin1(e.name));
        if (c.caption().isEmpty()) c.setCaption(s(e.caption));
        QAction* a = m->addAction(c.caption());
        a->setCheckable(e.checkable);
        if (*e.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
        bindAction(a, c);
        // The check marks are the model's: a click only runs the entry.
        auto run = e.run;
        connect(a, &QAction::triggered, this, [a, &c, run] {
            // Qt has already flipped the mark of a checkable action when this signal comes, so it
            // is first set back to the model's value. The entry then runs, and if it changes the
            // control the binding moves the mark. setChecked() does not emit `triggered`, so the
            // slot does not call itself.
            if (a->isCheckable()) a->setChecked(c.value() == 1);
            safety::runHandler(run);
        });
        actions_.insert(QString::fromLatin1(e.name).toLower(), a);
    }
}

// Takes twips and sets pixels. Width and height are kept at 1 pixel at least, so a layout that
// yields 0 or less still gives the widget a valid size; a null widget is skipped.
void BlocWindow::setPlace(QWidget* w, double left, double top, double width, double height) {
    if (w) w->setGeometry(px(left), px(top), std::max(1, px(width)), std::max(1, px(height)));
}

void BlocWindow::buildViews(QWidget* central) {
    frame3_ = new QGroupBox(central);
    bindFrame(frame3_, ctl(QStringLiteral("Frame3")));
    widgets_.insert(QStringLiteral("frame3"), frame3_);

    // The 3D view over the program's one scene, with its menu and controls.
    vue3d_ = std::make_unique<v3d::Vue3D>(v3d::scene3d(), v3d::etatVue3d(), 385, 305);
    auto* p3 = new ui::Vue3DWidget(*vue3d_, frame3_);
    bindCommon(p3, ctl(QStringLiteral("Picture3")));
    widgets_.insert(QStringLiteral("picture3"), p3);
    vue3d_->hooks.doubleClic = [] { safety::runHandler([] { bloc::IM_ENLARGE_Click(); }); };
    controles3d_ = std::make_unique<v3d::ControlesRepresentationFormulaire>(blocF());
    rep_ = std::make_unique<v3d::Representation>(v3d::scene3d(), v3d::etatVue3d(), *vue3d_, *controles3d_);
    // The 3D logic knows neither the form models nor the 2D charts: it asks for its inputs through
    // `entrees`, hands results back through `retour`, and has the active chart redrawn through
    // `traceVueActive`.
    rep_->hooks.entrees = [] { return v3d::entreesDesModeles(); };
    rep_->hooks.retour = [](const v3d::EntreesScene& in) { v3d::rendAuxModeles(in); };
    rep_->hooks.traceVueActive = [] { bloc::Trace_Vue_Active(); };
    rep_->hooks.elargir2D = [] { bloc::IM_ENLARGE_2D_Click(); };
    rep_->hooks.sablier = [](bool on) {
        // Override cursors are stacked by Qt, so each call with true needs one with false; a
        // missing one would leave the wait cursor over the whole application.
        if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    };
    // Comes after the hooks are filled, so that whatever it calls through them is in place.
    rep_->initialise();

    // The three stacked 2D charts.
    vues_ = new bloc::VuesBloc(frame3_);
    for (int i = 1; i <= 3; ++i) {
        QWidget* c = vues_->vue(QStringLiteral("MSChart%1").arg(i));
        bindCommon(c, ctl(QStringLiteral("MSChart%1").arg(i)));
        widgets_.insert(QStringLiteral("mschart%1").arg(i), c);
    }
    // The bottom row.
    auto radio = [&](const QString& name, const char* caption) {
        auto* r = new QRadioButton(frame3_);
        Control& c = ctl(name);
        if (c.caption().isEmpty()) c.setCaption(s(caption));
        bindCheck(r, c);
        // Qt makes radio buttons under one parent exclude each other by themselves. That is turned
        // off because the choice belongs to the model; otherwise Qt would clear a button on its
        // own, besides what the binding does.
        r->setAutoExclusive(false);
        widgets_.insert(name.toLower(), r);
    };
    radio(QStringLiteral("Option1(0)"), "Aile Gauche");
    radio(QStringLiteral("Option1(1)"), "Aile Droite");
    auto check = [&](const char* name, const char* caption) {
        auto* k = new QCheckBox(frame3_);
        Control& c = ctl(QString::fromLatin1(name));
        if (c.caption().isEmpty()) c.setCaption(s(caption));
        bindCheck(k, c);
        widgets_.insert(QString::fromLatin1(name).toLower(), k);
    };
    // No click is connected here for these two boxes: their handlers are attached by
    // installeVues(), which works on the model's controls.
    check("Check1", "1/2 Panneaux");
    check("Check2", "Points On / Off");
    auto bouton = [&](QWidget* parent, const QString& name, const char* caption) {
        auto* b = new QPushButton(parent);
        Control& c = ctl(name);
        if (c.caption().isEmpty()) c.setCaption(s(caption));
        bindButton(b, c);
        widgets_.insert(name.toLower(), b);
        return b;
    };
    // Bound twice: as a button for its caption and as a check for its on or off state. It has no
    // click routine in this window, the state in the model being what others read.
    bindCheck(bouton(frame3_, QStringLiteral("Pts"), "Pts On/Off"), ctl(QStringLiteral("Pts")));
    bouton(frame3_, QStringLiteral("PB_3d"), "3D On");
    // These maximum widths are also limits for layOut(), which places the bottom row by hand and
    // never makes a button wider than its maximum.
    bouton(frame3_, QStringLiteral("Loupe(0)"), "+")->setMaximumWidth(32);
    bouton(frame3_, QStringLiteral("Loupe(1)"), "-")->setMaximumWidth(32);
    bouton(frame3_, QStringLiteral("Command8"), "Basc")->setMaximumWidth(60);
    QPushButton* verrouiller = bouton(frame3_, QStringLiteral("Command2"), "L");
    verrouiller->setFixedSize(20, 20);
    auto* verrou = new QLabel(frame3_);
    bindLabel(verrou, ctl(QStringLiteral("zlock")));
    verrou->setStyleSheet(QStringLiteral("color: white;"));
    widgets_.insert(QStringLiteral("zlock"), verrou);
    vues_->empile();

    auto clic = [this](const char* n, std::function<void()> fn) {
        // The widget must already be in the map under this name. For an unknown name the cast
        // gives null and the connection is merely refused with a warning at run time, which leaves
        // a button that does nothing.
        auto* b = qobject_cast<QAbstractButton*>(widget(QString::fromLatin1(n)));
        connect(b, &QAbstractButton::clicked, this, [fn] { safety::runHandler(fn); });
    };
    clic("Command8", [] { bloc::Command8_Click(); });
    clic("Loupe(0)", [] { bloc::Loupe_Click(0); });
    clic("Loupe(1)", [] { bloc::Loupe_Click(1); });
    clic("PB_3d", [] { representation3D([](v3d::Representation& r) { r.PB_3d_Click(); }); });
    clic("Command2", [] { representation3D([](v3d::Representation& r) { r.Command2_Click(); }); });
}

void BlocWindow::buildTabs(QWidget* central) {
    tabs_ = new QTabWidget(central);
    Control& tabsCtl = ctl(QStringLiteral("SSTab1"));
    if (tabsCtl.items().isEmpty()) tabsCtl.setItems({s("Caractéristiques du Bloc"), s("Découpe")});
    auto* bloc = new QWidget;
    auto* coupe = new QWidget;
    // Both tabs are added before bindTabs(), so that a tab index held by the model has a page to
    // select.
    tabs_->addTab(bloc, tabsCtl.items().value(0));
    tabs_->addTab(coupe, tabsCtl.items().value(1));
    bindTabs(tabs_, tabsCtl);
    widgets_.insert(QStringLiteral("sstab1"), tabs_);

    auto bouton = [&](QWidget* parent, const QString& name, const char* caption, const char* tip = nullptr) {
        auto* b = new QPushButton(parent);
        Control& c = ctl(name);
        if (c.caption().isEmpty()) c.setCaption(s(caption));
        if (tip && c.toolTip().isEmpty()) c.setToolTip(s(tip));
        bindButton(b, c);
        widgets_.insert(name.toLower(), b);
        return b;
    };
    auto label = [&](QWidget* parent, const QString& name, const char* caption) {
        auto* l = new QLabel(parent);
        Control& c = ctl(name);
        if (c.caption().isEmpty() && caption) c.setCaption(s(caption));
        bindLabel(l, c);
        widgets_.insert(name.toLower(), l);
        return l;
    };
    auto ligne = [&](QWidget* parent, const QString& name, bool lecture) {
        auto* e = new QLineEdit(parent);
        Control& c = ctl(name);
        // Only ever locks: with `lecture` false the control keeps the state the model gives it,
        // and is not unlocked.
        if (lecture) c.setLocked(true);
        bindLineEdit(e, c);
        widgets_.insert(name.toLower(), e);
        return e;
    };
    auto entree = [&](QWidget* parent, const QString& name) {
        auto* k = new kivra::UserControl1(parent);
        bindKivra(k, ctl(name));
        widgets_.insert(name.toLower(), k);
        return k;
    };

    // Tab 0: the block and its place.
    {
        auto* g = new QGridLayout(bloc);
        int r = 0;
        // Each field's caption is the control "Label_" + the field's name.
        auto rang = [&](const char* titre, QWidget* w, int col = 0) {
            // The label's name comes from the widget's object name, which no line here sets, so
            // the field has to be bound before it is passed. The calls below do this by making the
            // field inside the argument. Label and field take columns col and col + 1, so 0, 2 and
            // 4 give three pairs in a row.
            g->addWidget(label(bloc, QStringLiteral("Label_") + w->objectName(), titre), r, col);
            g->addWidget(w, r, col + 1);
        };
        rang("Largeur Machine (mm)", ligne(bloc, QStringLiteral("Text3"), true));
        rang("Largeur Panneau (mm)", ligne(bloc, QStringLiteral("Text10"), true), 2);
        rang("Epaisseur Emplanture", ligne(bloc, QStringLiteral("Text7"), true), 4);
        ++r;
        rang("Largeur du Bloc (mm)", ligne(bloc, QStringLiteral("Text4"), false));
        rang("Longueur du Bloc (mm)", ligne(bloc, QStringLiteral("Text11"), false), 2);
        rang("Hauteur du Bloc (mm)", ligne(bloc, QStringLiteral("Text5"), false), 4);
        ++r;
        rang("Marge Horizontale", entree(bloc, QStringLiteral("Text1")));
        rang("Offset Aile (dessus)", entree(bloc, QStringLiteral("Text8")), 2);
        rang("Offset Bloc (dessus)", entree(bloc, QStringLiteral("Text12")), 4);
        ++r;
        rang("Offset Aile (face)", entree(bloc, QStringLiteral("Text18")));
        rang("Offset Bloc (face)", entree(bloc, QStringLiteral("Text26")), 2);
        rang("Epaisseur Saumon", ligne(bloc, QStringLiteral("Text9"), true), 4);
        ++r;
        rang("Flèche", entree(bloc, QStringLiteral("zFleche")));
        rang("Vrillage", entree(bloc, QStringLiteral("Text6")), 2);
        rang("Dièdre", entree(bloc, QStringLiteral("Text17")), 4);
        ++r;
        auto* combo = new QComboBox(bloc);
        bindCombo(combo, ctl(QStringLiteral("Combo1")));
        widgets_.insert(QStringLiteral("combo1"), combo);
        // The alignment and the material lists over three columns, so that
        // their longest choices are seen whole in every language; the
        // block's buttons beside them.
        g->addWidget(label(bloc, QStringLiteral("Label_") + combo->objectName(), "Alignement"), r, 0);
        g->addWidget(combo, r, 1, 1, 3);
        // The material list of the frame "Matériau".
        QComboBox* materiau = bloc::creeCombo2(bloc);
        widgets_.insert(QStringLiteral("combo2"), materiau);
        g->addWidget(label(bloc, QStringLiteral("Label_Combo2"), "Matériau"), r + 1, 0);
        g->addWidget(materiau, r + 1, 1, 1, 3);
        g->addWidget(bouton(bloc, QStringLiteral("Command5(1)"), "&Centrer le Bloc"), r + 1, 4);
        g->addWidget(bouton(bloc, QStringLiteral("PB_Adjust"), "&Ajustement auto"), r + 1, 5);
        // This button shares the alignment's row, r, while the two above it stand beside the
        // material list in row r + 1. That is why r then moves on by 2.
        g->addWidget(bouton(bloc, QStringLiteral("PB_Command"), "Positionner le Fil au point de départ"), r, 4, 1, 2);
        r += 2;
        g->addWidget(bouton(bloc, QStringLiteral("Command4(0)"), "STOP"), r, 0);
        g->addWidget(bouton(bloc, QStringLiteral("Command7"), "Retour", "Retour page principale"), r, 1);
        // The typed keys and the focus rule of the block's sizes.
        for (const char* n : {"Text4", "Text11", "Text5"})
            keys::KeyFilter::install(qobject_cast<QLineEdit*>(widget(QString::fromLatin1(n))),
                                     [](std::int16_t k, const TextBoxRef&) {
                                         return std::int16_t(bloc::BlocController::Text4_KeyPress(k));
                                     });
        // Only the block's height has work to do on leaving the field; eventFilter() tells a real
        // leaving from a passing loss of focus.
        widget(QStringLiteral("Text5"))->installEventFilter(this);
    }

    // Tab 1: the cut.
    {
        auto* g = new QGridLayout(coupe);
        g->addWidget(bouton(coupe, QStringLiteral("Command3"), "Découper", "Lancement de la Découpe"), 0, 0);
        g->addWidget(bouton(coupe, QStringLiteral("Command9"), "Simuler", "Lancement de la simulation"), 0, 1);
        g->addWidget(bouton(coupe, QStringLiteral("Command4(1)"), "STOP", "Arrêt de la découpe"), 0, 2);
        g->addWidget(bouton(coupe, QStringLiteral("Command6"), "Estimations"), 0, 3);
        QPushButton* manuel = bouton(coupe, QStringLiteral("Manuel"), "Clavier", "Pilotage Clavier");
        // The jog keys reach this button only while it has the focus, so both a click and the Tab
        // key must be able to give it.
        manuel->setFocusPolicy(Qt::StrongFocus);
        manuel->installEventFilter(this);
        bindFond(manuel, ctl(QStringLiteral("Manuel")));
        g->addWidget(manuel, 0, 4);
        QPushButton* chauffe = bouton(coupe, QStringLiteral("PB_Chauffe"), "On/Off");
        bindCheck(chauffe, ctl(QStringLiteral("PB_Chauffe")));
        // The bound check makes the button keep its state; `on` is that state after the click, so
        // the routine is told what is wanted rather than having to work it out.
        connect(chauffe, &QAbstractButton::clicked, this,
                [](bool on) { safety::runHandler([on] { bloc::PB_Chauffe_Click(on); }); });
        g->addWidget(chauffe, 0, 5);
        auto* barre = new QProgressBar(coupe);
        Control& pb = ctl(QStringLiteral("ProgressBar1"));
        bindCommon(barre, pb);
        auto prog = [barre, &pb] {
            // The range goes in before the value because a progress bar ignores a value outside
            // its range: going from 0 to 100 up to 0 to 500 with a value of 300, the other order
            // would lose the 300. A maximum below the minimum is raised to it.
            barre->setRange(int(pb.minimum()), std::max(int(pb.minimum()), int(pb.maximum())));
            barre->setValue(pb.value());
            // %p is replaced by the percentage, so the caption "X" at half way reads "X  50%". The
            // caption may change during a run, hence the refresh on both signals.
            barre->setFormat(pb.caption().isEmpty() ? QStringLiteral("%p%") : pb.caption() + QStringLiteral("  %p%"));
        };
        connect(&pb, &Control::propertiesChanged, barre, prog);
        connect(&pb, &Control::valueChanged, barre, prog);
        prog();
        widgets_.insert(QStringLiteral("progressbar1"), barre);
        // Left: the run's read-outs; right: the material, heat and speed panel.
        g->addWidget(barre, 1, 0, 1, 3);
        g->addWidget(label(coupe, QStringLiteral("Label31"), "Durée "), 2, 0);
        {
            // The duration and its reset "x".
            auto* duree = new QWidget(coupe);
            auto* h = new QHBoxLayout(duree);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(label(duree, QStringLiteral("Label32"), "00:00:00"));
            QPushButton* x = bouton(duree, QStringLiteral("Command10"), "x");
            x->setFixedWidth(24);
            connect(x, &QPushButton::clicked, this, [] {
                if (bloc::PanneauMateriau* p = bloc::PanneauMateriau::instance()) p->Command10_Click();
            });
            h->addWidget(x);
            g->addWidget(duree, 2, 1);
        }
        // The status line and the verdict label added below share row 3 and the same columns;
        // their visibility decides which one is seen.
        QLineEdit* etat = bloc::creeLigneEtat(coupe);
        widgets_.insert(QStringLiteral("text14"), etat);
        g->addWidget(etat, 3, 0, 1, 3);
        // In the status line's place while no run shows there: whether the
        // next cut stays on the machine, red when it would be refused.
        QLabel* course = label(coupe, QStringLiteral("LabelCourse"), nullptr);
        course->setWordWrap(true);
        {
            Control& ligneCourse = ctl(QStringLiteral("LabelCourse"));
            Control& ligneEtat = ctl(QStringLiteral("Text14"));
            auto montre = [course, &ligneCourse, &ligneEtat] {
                const bool refus = ligneCourse.extra(QStringLiteral("Refus")).toBool();
                course->setStyleSheet(refus ? QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;")
                                            : QStringLiteral("color: rgb(0, 110, 0);"));
                // Two conditions must hold: the status line is hidden and there is a verdict to
                // show. Since either control can change first, both signals lead here.
                course->setVisible(!ligneEtat.visible() && !ligneCourse.caption().isEmpty());
            };
            connect(&ligneCourse, &Control::propertiesChanged, course, montre);
            connect(&ligneEtat, &Control::propertiesChanged, course, montre);
            montre();
        }
        g->addWidget(course, 3, 0, 1, 3);
        auto* leds = new QWidget(coupe);
        auto* hl = new QHBoxLayout(leds);
        hl->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i <= 10; ++i) {
            auto* l = new QLabel(leds);
            l->setFixedSize(10, 10);
            l->setStyleSheet(QStringLiteral("background-color: rgb(0, 128, 0);"));
            // The lamps are one indexed control, with indexes 0 to 10 in the model; the widget of
            // index 3 is found under "led(3)".
            bindCommon(l, blocF().control(QStringLiteral("Led"), i));
            widgets_.insert(QStringLiteral("led(%1)").arg(i), l);
            hl->addWidget(l);
        }
        g->addWidget(leds, 2, 2);
        auto* deg = new QComboBox(coupe);
        bindCombo(deg, ctl(QStringLiteral("I_degagement")));
        widgets_.insert(QStringLiteral("i_degagement"), deg);
        g->addWidget(deg, 4, 0, 1, 2);
        // The material, heat and speed panel.
        auto* materiaux = new QGroupBox(coupe);
        bindFrame(materiaux, ctl(QStringLiteral("Frame_Materiaux")));
        widgets_.insert(QStringLiteral("frame_materiaux"), materiaux);
        auto* cadre = new QVBoxLayout(materiaux);
        cadre->setContentsMargins(0, 0, 0, 0);
        cadre->addWidget(new bloc::CadreChauffeVitesse(materiaux));
        g->addWidget(materiaux, 1, 3, 4, 3);
        auto* resume = new QLabel(coupe);
        Control& ligne33 = ctl(QStringLiteral("Label33"));
        // Only the common properties are bound. A full label binding would write the caption as it
        // stands and undo the non-breaking blanks put in by the lambda below.
        bindCommon(resume, ligne33);
        auto resumeTexte = [resume, &ligne33] { resume->setText(insecable(ligne33.caption())); };
        connect(&ligne33, &Control::propertiesChanged, resume, resumeTexte);
        resumeTexte();
        widgets_.insert(QStringLiteral("label33"), resume);
        resume->setWordWrap(true);
        g->addWidget(resume, 5, 0, 1, 6);
        // The verdict follows the placement, the profiles and the gauge, once
        // the user pauses (a cut is built to check it).
        verdict_ = new QTimer(this);
        verdict_->setSingleShot(true);
        // Each change restarts the wait, since start() on a running timer begins again: changes at
        // 0, 100 and 200 ms give a single check at 450 ms. The timer is single shot, so nothing
        // more is computed until the next change.
        verdict_->setInterval(250);
        connect(verdict_, &QTimer::timeout, this, [] { safety::runHandler([] { bloc::Maj_Verdict_Course(); }); });
        for (const char* n : {"Text2", "Text21", "Text19", "Text20", "Text29", "Text30", "Text32", "Text23", "Text12",
                              "Text8", "Text18", "Text26", "Text17", "Text6", "zFleche", "I_degagement", "Option1(0)",
                              "Option1(1)"}) {
            Control& c = ctl(QString::fromLatin1(n));
            connect(&c, &Control::textChanged, verdict_, qOverload<>(&QTimer::start));
            connect(&c, &Control::valueChanged, verdict_, qOverload<>(&QTimer::start));
        }
        // The gauge moved (a jog, a stopped cut): looked at twice a second.
        auto* jaugeVue = new QTimer(this);
        jaugeVue->setInterval(500);
        connect(jaugeVue, &QTimer::timeout, this, [this] {
            const std::uint64_t v = jauge().version();
            // During a motion the function leaves without storing the new version, so the
            // difference is still there at the first tick after the stop and the verdict is then
            // brought up to date. Storing it earlier would lose that last move.
            if (v == versionJauge_ || drive::mouvementEnCours()) return;
            versionJauge_ = v;
            verdict_->start();
        });
        jaugeVue->start();
        // The gauge's present state is taken as already seen, so that opening the window does not
        // count as a move.
        versionJauge_ = jauge().version();
    }

    // The bottom row is laid out from its captions' sizes: again when a
    // caption changes (a language chosen).
    for (const char* n : {"Option1(0)", "Option1(1)", "Check1", "Pts", "PB_3d", "Command8"})
        connect(&ctl(QString::fromLatin1(n)), &Control::propertiesChanged, this, &BlocWindow::relayoutSoon);

    // The STOP buttons turn yellow while the motors are on; the hand pointer.
    for (const char* n : {"Command4(0)", "Command4(1)"}) bindFond(widget(QString::fromLatin1(n)), ctl(QString::fromLatin1(n)));
    for (const char* n : {"Command3", "Command4(0)", "Command4(1)", "Command7", "Command9", "Manuel"})
        widget(QString::fromLatin1(n))->setCursor(Qt::PointingHandCursor);

    auto clic = [this](const char* n, std::function<void()> fn) {
        auto* b = qobject_cast<QAbstractButton*>(widget(QString::fromLatin1(n)));
        connect(b, &QAbstractButton::clicked, this, [fn] { safety::runHandler(fn); });
    };
    clic("Command3", [] { bloc::Command3_Click(); });
    clic("Command9", [] { bloc::Command9_Click(); });
    clic("Command4(0)", [] { bloc::Command4_Click(0); });
    clic("Command4(1)", [] { bloc::Command4_Click(1); });
    clic("Command6", [] { bloc::Command6_Click(); });
    clic("Command7", [] { bloc::IM_QUIT_Click(); });
    clic("PB_Command", [] { bloc::PB_Command_Click(); });
    clic("Command5(1)", [] { bloc::BlocController::instance()->Command5_Click(1); });
    clic("PB_Adjust", [] { bloc::BlocController::instance()->PB_Adjust_Click(); });
}

void BlocWindow::installHooks() {
    // The hooks outlive this window and are simply overwritten by the next one, so the lambdas
    // must not capture `this`.
    bloc::CrochetsForme& c = bloc::crochets();
    c.fermeFenetre = [] {
        if (BlocWindow* w = g_fenetre) {
            // The flag tells closeEvent() that the form has agreed already. Without it the close
            // would ask the form again, and the form would ask for another close.
            w->fermeParForme_ = true;
            w->close();
        }
    };
    installeWarnDecoupe();
    // GO's skins come off through the main window's own routine.
    c.retirePeaux = [] {
        if (auto* m = mainwin::MainController::instance()) m->Retire_Peaux();
    };
    // The estimates form, once its window is registered.
    c.estimations = [] { forms::openForm(QStringLiteral("ESTIM"), g_fenetre, {true, false}); };
    // The answer says whether the focus was really given: false without a window, for an unknown
    // name, or for a control that is hidden or disabled, where Qt would not move the keyboard. The
    // name "BLOC" stands for the window itself.
    c.focus = [](const QString& name) {
        BlocWindow* w = g_fenetre;
        if (!w) return false;
        if (name == QLatin1String("BLOC")) {
            w->activateWindow();
            return true;
        }
        QWidget* t = w->widget(name);
        if (!t || !t->isVisible() || !t->isEnabled()) return false;
        t->setFocus(Qt::OtherFocusReason);
        return true;
    };
    c.jaugePremierPlan = [] {
        // The gauge's window is found by its object name among the top-level windows, as it is no
        // child of this one. Nothing happens when it is not open.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("TEST_Avance")) Premier_Plan(t);
    };
    c.disposition = [] {
        if (BlocWindow* w = g_fenetre) w->layOut();
    };
    // The material lists, filled from the materials file while the form is
    // shown, and the saved material chosen again.
    c.chargeMateriaux = [] { bloc::Charge_Combo_Materiaux(); };
    c.selectionMateriau = [] { bloc::Active_Materiau(); };
    // The 3D view: the renderer at the load (the one camera and light made
    // when no form has made them yet), the render style and the scene.
    c.initVue3D = [] {
        v3d::EtatVue3D& e = v3d::etatVue3d();
        if (e.Vue3D_Camera == 0 || e.Vue3D_Lumiere == 0) v3d::Vue3D_Charge(v3d::scene3d(), e);
        else v3d::scene3d().Engine_Init();
        e.Vue3D_Active = v3d::kVrai;
    };
    c.menuRendu = [](int style) { representation3D([style](v3d::Representation& r) { r.Menu_Rendu(style); }); };
    c.choixObjet3D = [] { representation3D([](v3d::Representation& r) { r.Choix_Objet_3D(); }); };
    // The same routine is given in two places, the form's hooks and the 2D views' own. This second
    // copy is emptied by the destructor.
    bloc::setChoixObjet3D([] { representation3D([](v3d::Representation& r) { r.Choix_Objet_3D(); }); });
    bloc::setCommandeElargir2D([] { bloc::IM_ENLARGE_2D_Click(); });
    // The live cut display while a run goes on.
    c.affichageDirect = [](bool on) {
        BlocWindow* w = g_fenetre;
        if (!w || !w->direct_) return;
        if (on) w->direct_->demarre();
        else w->direct_->arrete();
    };
    c.sourisVue3D = [](int bouton, int, int x, int y) {
        BlocWindow* w = g_fenetre;
        if (!w || !w->picture3()) return;
        // In a mouse move the held buttons are what counts, so the button goes into the button
        // state while the event's own button is "none". Any number but 2 is taken as the left
        // button.
        const Qt::MouseButtons b = bouton == 2 ? Qt::RightButton : Qt::LeftButton;
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), w->picture3()->mapToGlobal(QPointF(x, y)), Qt::NoButton, b,
                      Qt::NoModifier);
        // sendEvent() delivers at once and does not take ownership, which is why the event may
        // live on the stack.
        QApplication::sendEvent(w->picture3(), &e);
    };
}

void BlocWindow::layOut() {
    // Resize events can come before the views are built, and the form can suspend the layout while
    // it changes several things; both cases wait for a later call.
    if (bloc::Disposition_Suspendue() || !frame3_) return;
    const double t = bloc::kTwipsParPixel;
    bloc::EntreeDisposition e;
    e.largeur = frameGeometry().width() * t;
    e.hauteur = frameGeometry().height() * t;
    // A window not yet shown has no known frame, so its inner size stands in for the outer one
    // until the show.
    if (!isVisible()) {
        e.largeur = width() * t;
        e.hauteur = height() * t;
    }
    const QWidget* c = centralWidget();
    e.largeurInterne = c->width() * t;
    e.hauteurInterne = c->height() * t;
    // The two "enlarge" menu entries are read from the model, so the layout follows their state
    // whichever way it was changed.
    e.elargir3D = ctl(QStringLiteral("IM_ENLARGE")).checked();
    e.elargir2D = ctl(QStringLiteral("IM_ENLARGE_2D")).checked();
    const bloc::Disposition d = bloc::Calcule_Disposition(e);
    setPlace(frame3_, d.frame3.gauche, d.frame3.haut, d.frame3.largeur, d.frame3.hauteur);
    setPlace(picture3(), d.picture3.gauche, d.picture3.haut, d.picture3.largeur, d.picture3.hauteur);
    // The three charts get the same rectangle and lie on top of each other; the stacking order
    // decides which one is seen.
    for (int i = 1; i <= 3; ++i) setPlace(chart(i), d.chart.gauche, d.chart.haut, d.chart.largeur, d.chart.hauteur);
    setPlace(tabs_, d.sstab1.gauche, d.sstab1.haut, d.sstab1.largeur, d.sstab1.hauteur);
    // Where the tabs' captions and fields need more than the design's width
    // with this platform's fonts, the window grows by the difference (and
    // lays out again).
    if (const int manque = tabs_->minimumSizeHint().width() - tabs_->width(); manque > 0) {
        setMinimumWidth(std::max(minimumWidth(), width() + manque));
        resize(width() + manque, height());
        // The rest is left to the pass that the resize brings: going on would place the bottom row
        // and the overlays for a width that is about to change.
        return;
    }
    const char* ligneBas[] = {"Option1(0)", "Option1(1)", "Check1", "Pts", "PB_3d", "Loupe(0)", "Loupe(1)", "Command8"};
    // x runs in twips, like the layout's results, while the widgets' sizes are in pixels; the step
    // at the end of the loop converts back and adds a gap of 6 pixels.
    double x = 120;
    for (const char* n : ligneBas) {
        QWidget* w = widget(QString::fromLatin1(n));
        // At least 40 pixels, unless the widget's own maximum is smaller: the zoom buttons,
        // limited to 32, get 32 whatever their text asks for, and "Basc" with a hint of 75 gets
        // 60.
        const int largeur = std::min(std::max(w->sizeHint().width(), 40), w->maximumWidth());
        w->setGeometry(px(x), px(d.hautLigneBas), largeur, w->sizeHint().height());
        x += (largeur + 6) * t;
    }
    if (QWidget* k = widget(QStringLiteral("Check2"))) k->move(px(d.gaucheCheck2), px(d.hautCheck2));
    // Done before the overlap test below, because raising the 3D view changes the order that this
    // test reads.
    if (blocF().value(QStringLiteral("Picture3Devant")).toBool() && picture3()) picture3()->raise();
    // The lock label at the top of the 3D view, its button at the bottom.
    if (QWidget* p3 = picture3()) {
        QWidget* verrou = widget(QStringLiteral("zlock"));
        QWidget* bouton = widget(QStringLiteral("Command2"));
        verrou->adjustSize();
        verrou->move(p3->x() + 4, p3->y() + 4);
        bouton->move(p3->x() + 4, p3->y() + p3->height() - bouton->height() - 4);
        // Both belong to the 3D view: hidden while a chart (the enlarged 2D
        // view) lies over it.
        bool couverte = false;
        // Qt keeps child widgets in stacking order, later ones above. A chart therefore covers the
        // 3D view when it is shown, has the same parent, meets its rectangle and stands after it
        // in this list.
        const QObjectList& freres = p3->parentWidget()->children();
        for (int i = 1; i <= 3; ++i)
            if (QWidget* ch = chart(i); ch && ch->isVisibleTo(this) && ch->parentWidget() == p3->parentWidget() &&
                                        ch->geometry().intersects(p3->geometry()) &&
                                        freres.indexOf(ch) > freres.indexOf(p3))
                couverte = true;
        for (QWidget* w : {verrou, bouton}) {
            // isHidden() tells whether the view was hidden on purpose and isVisibleTo() ignores a
            // hidden window, so the result is also right for the layout made before the first
            // show.
            w->setVisible(!p3->isHidden() && !couverte);
            w->raise();
        }
    }
    centralWidget()->update();
}

void BlocWindow::activate() {
    // Set before the form's routine runs, so that a show event arriving meanwhile does not start a
    // second first activation.
    activee_ = true;
    safety::runHandler([] { bloc::Form_Activate(); });
}

void BlocWindow::installeWarnDecoupe() {
    // The pre-cut box is shown for every launch, from the block form or from
    // the cut wizard, whether or not the block form's window exists: over the
    // block form when it is shown, else over the window in use.
    bloc::crochets().warnDecoupe = [] {
        QWidget* dessus = g_fenetre && g_fenetre->isVisible() ? g_fenetre : QApplication::activeWindow();
        // exec() keeps the caller waiting until the box is answered. With no active window the
        // parent is null and the box stands alone.
        WarnDialog(dessus).exec();
    };
}

void BlocWindow::registerForm() {
    // Done at registration, so a cut launched from the wizard finds the hook even if no block
    // window was ever opened. The window is made without a parent and deletes itself when closed.
    installeWarnDecoupe();
    forms::registerForm(QStringLiteral("BLOC"), [](QWidget*) -> QWidget* { return new BlocWindow(); });
}

void BlocWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // The first activation follows the first show; later ones come with the
    // window's activations.
    if (!activee_) activate();
    // Once the first activation has built the scene, the 3D view frames it
    // whole at the size the view has here, and draws it.
    if (!property("vx_cadree").toBool()) {
        setProperty("vx_cadree", true);
        // Put off until control returns to the event loop, when the pending layout has given the
        // view its real size. With `this` as context, the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            auto* p3 = qobject_cast<ui::Vue3DWidget*>(picture3());
            // Leaves before the division below when a side is 0. The mark is already set, so the
            // framing is not tried again for this window.
            if (!p3 || p3->width() <= 0 || p3->height() <= 0) return;
            // The ratio is the short side over the long one, so it lies above 0 and at most at 1:
            // 400 by 300 and 300 by 400 both give 0.75.
            v3d::Vue3D_Cadre(v3d::scene3d(), v3d::etatVue3d(),
                             float(std::min(p3->width(), p3->height())) / float(std::max(p3->width(), p3->height())));
            p3->vue().demande();
        });
    }
}

void BlocWindow::closeEvent(QCloseEvent* e) {
    if (fermeParForme_) {
        e->accept();
        return;
    }
    // Starts as false, so the window stays open unless the form says clearly that it has closed.
    // When it agrees, the form closes the window through the hook during this very call, and the
    // inner close event takes the branch above.
    bool ferme = false;
    safety::runHandler([&ferme] { ferme = bloc::Ferme(); });
    // The unload closed the window already when it could; a run under way
    // is said, with the way to end it.
    if (!ferme) {
        e->ignore();
        safety::runHandler([] { bloc::Annonce_Run_En_Cours(); });
    }
}

void BlocWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    layOut();
}

void BlocWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // The event comes both when the window gains activity and when it loses it; only the gain
    // counts. The very first activation is left to showEvent(), hence the test on activee_.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && activee_) activate();
}

void BlocWindow::relayoutSoon() {
    // A change of language alters several captions in a row. The first asks for a layout at the
    // next turn of the event loop and the others return here, so the row is laid out once, with
    // all the new texts.
    if (relayoutPending_) return;
    relayoutPending_ = true;
    QTimer::singleShot(0, this, [this] {
        relayoutPending_ = false;
        layOut();
    });
}

bool BlocWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == widget(QStringLiteral("Manuel"))) {
        switch (e->type()) {
        case QEvent::FocusIn: safety::runHandler([] { bloc::Manuel_GotFocus(); }); break;
        case QEvent::FocusOut: safety::runHandler([] { bloc::Manuel_LostFocus(); }); break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // These keys are let through: Tab and Shift+Tab still leave the button, and F2 and F12
            // still reach their menu entries. The other keys end here, so that Space, for one,
            // does not press the button.
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_F2 ||
                k->key() == Qt::Key_F12)
                break;
            // On a grbl controller a held key is one jog: its repeats are not
            // new presses.
            if (k->isAutoRepeat() && drive::grbl::actif()) return true;
            const int key = k->key();
            const int mods = int(k->modifiers());
            const unsigned natif = k->nativeVirtualKey();
            safety::runHandler([key, mods, natif] { bloc::Manuel_KeyDown(key, mods, natif); });
            return true;
        }
        case QEvent::KeyRelease:
            // Some platforms send a release with every automatic repeat; only the real one, when
            // the finger leaves the key, may count as the end of the press.
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) safety::runHandler([] { bloc::Manuel_KeyUp(); });
            break;
        default: break;
        }
    } else if (watched == widget(QStringLiteral("Text5")) && e->type() == QEvent::FocusOut) {
        // A message box or a menu taking the focus is no leaving.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // The edit continues once the box or menu is gone, so the leaving routine waits for a move
        // to another field. The event still goes on to the base class, and the text box sees it as
        // usual.
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return QMainWindow::eventFilter(watched, e);
        if (auto* c = bloc::BlocController::instance()) c->Text5_LostFocus();
    }
    return QMainWindow::eventFilter(watched, e);
}

} // namespace vx
