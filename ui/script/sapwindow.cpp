/*
 * Edits a script of cutting actions as rows of a grid, and starts and stops its run. Texts, slider
 * values and the heat state live in the form model "SAP"; the widgets are two-way views of it, and
 * changes to heat and sliders go on to the "Main" form and the drive settings. The rows live in
 * table_, which go() hands to the script runner. During a run or a movement the editing handlers
 * return early and a timer disables their widgets. build() makes the widgets once, activation()
 * refreshes them at each activation, and finFormulaire() shuts heat and motors down once,
 * whichever way the window ends.
 */
#include "ui/script/sapwindow.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "core/messages.h"
#include "core/windowhelpers.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/drivestate.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/machineio.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "tools/scriptrunner.h"
#include "ui/common/formregistry.h"
#include "ui/common/miseenplace.h"
#include "ui/common/traduction.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace vx {

namespace {

FormModel& sap() { return form(QStringLiteral("SAP")); }
Control& c(const char* name) { return sap()[QString::fromLatin1(name)]; }

// The title of the script files' open and save dialogs.
QString titreDialogue() {
    return Texte_Langue(QStringLiteral("SAP"), QStringLiteral("Dlg_Scripts"), QString::fromUtf8("Scripts de découpe"));
}

// Twips to pixels.
constexpr int px(int twips) { return twips / 15; }
// Each of the four values is divided by 15 and truncated on its own: tw(240, 120, 2895, 3015)
// gives x 16, y 8, width 193, height 201.
QRect tw(int x, int y, int w, int h) { return QRect(px(x), px(y), px(w), px(h)); }

// The designed texts of the form.
void initModele() {
    FormModel& f = sap();
    // The flag is kept in the model, not in the window, so a second window opened in the same run
    // finds the current captions and slider values instead of resetting them to the designed ones.
    if (f.value(QStringLiteral("Init")).toBool()) return;
    f.setValue(QStringLiteral("Init"), true);
    f.setCaption(QString::fromUtf8("Script d'Actions Programmées"));
    const std::pair<const char*, const char*> captions[] = {
        {"Command6", "RAZ"},          {"Command4", "&GO"},        {"Command7", "&STOP"},
        {"PB_Chauffe", "On/Off"},     {"Frame2", "Chauffe"},      {"Indice", "50"},
        {"Label5", "%"},              {"Label13", "Vitesse Avance"}, {"Indice1", "Label6"},
        {"Label6", "mm/s"},           {"Label37", "I I I I I I I I I I I I I I I I I I"},
        {"IM_FICH", "&Fichiers"},     {"IM_LOAD", "&Ouvrir"},     {"IM_SAVE", "&Sauvegarder"},
        {"IM_QUIT", "&Quitter"},      {"IM_Jauge", "&Jauge"},     {"IM_Jge", "&Jauge"},
    };
    for (const auto& [n, t] : captions) f[QString::fromLatin1(n)].setCaption(QString::fromUtf8(t));
    f[QStringLiteral("Combo1")].setText(QStringLiteral("Combo1"));
    f[QStringLiteral("HScroll11")].setRange(1, 250);
    f[QStringLiteral("HScroll11")].setValue(1);
    f[QStringLiteral("HScroll1")].setRange(1, 10);
    f[QStringLiteral("HScroll1")].setValue(5);
}

// The in-place editors of columns 1 (`Combo1`) and 4 (`txtEditPunti`).
class ScriptDelegate : public QStyledItemDelegate {
public:
    // The action list is held by pointer because it is still empty when build() makes the
    // delegate; activation() fills it later, and an editor opened after that reads the filled
    // list.
    ScriptDelegate(SapWindow* w, const QStringList* actions) : QStyledItemDelegate(w), w_(w), actions_(actions) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        if (index.column() == 1) {
            auto* combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("Combo1"));
            // Editable, so an action name that is not in the list can be shown and typed as well.
            combo->setEditable(true);
            combo->addItems(*actions_);
            QFont f = combo->font();
            f.setPointSizeF(6.75);
            combo->setFont(f);
            return combo;
        }
        if (index.column() == 4) {
            auto* edit = new QLineEdit(parent);
            edit->setObjectName(QStringLiteral("txtEditPunti"));
            edit->setFrame(false);
            // Keys are filtered while typing; the finished text is still checked by valeurEditee()
            // when the editor commits.
            keys::KeyFilter::install(edit, [](std::int16_t key, const TextBoxRef& box) {
                return tools::filtreValeur(key, box);
            });
            return edit;
        }
        // No editor for the other columns: 0 holds the row mark, and 2, 3 and 5 are toggled by a
        // click in clicCellule().
        return nullptr;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString t = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setEditText(t);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(t);
    }
    // Writes to the window's table directly instead of through the model argument. The table
    // counts its rows from 1 and the index from 0, hence the + 1.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        tools::ScriptTable& t = w_->table();
        const int row = index.row() + 1;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            t.setCell(row, 1, combo->currentText());
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // A text that yields no value is dropped, and the cell keeps what it had.
            if (const auto v = tools::valeurEditee(edit->text())) t.setCell(row, 4, *v);
        }
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        editor->setGeometry(option.rect.adjusted(0, 0, -1, 0));
    }

private:
    SapWindow* w_;
    const QStringList* actions_;
};

// The window deletes itself on closing; the pointer then turns null by itself, and that is how
// ouvreScript() knows it must make a new one.
QPointer<SapWindow> g_fenetre;

} // namespace

// Made without a Qt parent, so it stays visible when the main window is hidden; main is kept only
// to be shown again by finFormulaire(), and may be null.
SapWindow::SapWindow(QWidget* main) : QWidget(nullptr), main_(main) {
    setObjectName(QStringLiteral("SAP"));
    // Its own activation translates it and fills the action list.
    forms::setTraduction(this, [this] { activation(); }, false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // Must come before build(), which copies captions and ranges from the model into the widgets
    // as it makes them.
    initModele();
    build();
    drive::inputs().scriptVisible = true;
}

// Covers a window destroyed without having been closed. After a normal close finFormulaire() has
// already run and returns at once. The child widgets and the timer still exist at this point, so
// it can use them.
SapWindow::~SapWindow() {
    finFormulaire();
    drive::inputs().scriptVisible = false;
}

// True for a movement started elsewhere too, not just for a script, so the script cannot be edited
// or started while the machine moves.
bool SapWindow::running() const { return tools::etatScript().enCours.load() || drive::mouvementEnCours(); }

void SapWindow::build() {
    FormModel& f = sap();
    majTitre();
    connect(&f, &FormModel::captionChanged, this, [this] { majTitre(); });
    // Every change of the rows may make the script differ from its file.
    connect(&table_, &QAbstractItemModel::dataChanged, this, [this] { majTitre(); });
    connect(&table_, &QAbstractItemModel::modelReset, this, [this] { majTitre(); });
    connect(&table_, &QAbstractItemModel::rowsInserted, this, [this] { majTitre(); });
    connect(&table_, &QAbstractItemModel::rowsRemoved, this, [this] { majTitre(); });

    menu_ = new QMenuBar(this);
    // Ties one text of a widget to its control: applied now, and again at each change of the
    // control's properties, which is how a translation reaches the screen. The receiver o is the
    // widget, so the connection ends with it; the control is captured by reference and has to
    // outlive it.
    auto caption = [](QObject* o, Control& ctl, auto set) {
        auto apply = [&ctl, set] { set(ctl.caption()); };
        QObject::connect(&ctl, &Control::propertiesChanged, o, apply);
        apply();
    };
    QMenu* fich = menu_->addMenu(QString());
    caption(fich, c("IM_FICH"), [fich](const QString& t) { fich->setTitle(t); });
    auto item = [&](QMenu* m, const char* name, void (SapWindow::*fn)()) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        caption(a, c(name), [a](const QString& t) { a->setText(t); });
        connect(a, &QAction::triggered, this, [this, fn] { safety::runHandler([this, fn] { (this->*fn)(); }); });
        return a;
    };
    edits_ << nullptr;  // placeholder removed below
    edits_.clear();
    item(fich, "IM_LOAD", &SapWindow::ouvre);
    {
        // sauve() returns bool and so does not fit the void member pointer that item() takes; the
        // action is wired by hand in the same way. The same holds for quitte() below.
        QAction* a = fich->addAction(QString());
        a->setObjectName(QStringLiteral("IM_SAVE"));
        caption(a, c("IM_SAVE"), [a](const QString& t) { a->setText(t); });
        connect(a, &QAction::triggered, this, [this] { safety::runHandler([this] { sauve(); }); });
    }
    QAction* quit = fich->addAction(QString());
    quit->setObjectName(QStringLiteral("IM_QUIT"));
    caption(quit, c("IM_QUIT"), [quit](const QString& t) { quit->setText(t); });
    connect(quit, &QAction::triggered, this, [this] { quitte(); });
    QMenu* jm = menu_->addMenu(QString());
    caption(jm, c("IM_Jauge"), [jm](const QString& t) { jm->setTitle(t); });
    QAction* jge = item(jm, "IM_Jge", &SapWindow::jauge);
    jge->setShortcut(QKeySequence(Qt::Key_F12));
    jge->setShortcutContext(Qt::WindowShortcut);
    // Attached to the window as well as to its menu, so that F12 works wherever the focus is in
    // the window.
    addAction(jge);
    fich->setObjectName(QStringLiteral("IM_FICH"));

    auto* client = new QWidget(this);
    client_ = client;
    const int top = menu_->sizeHint().height();
    // The client area holds the lowest frame whole (its bottom at 5655
    // twips) below the menu bar.
    const int hauteur = std::max(px(5865) - px(600), px(5655 + 120));
    // The height comes to 385 px: the greater of 391 - 40 = 351 and 5775 / 15 = 385. There is no
    // layout here, so the menu bar and the client area are placed by hand, and ajusteLargeurs()
    // has to resize both.
    client->setGeometry(0, top, px(9915), hauteur);
    setFixedSize(px(9915), top + hauteur);
    menu_->setGeometry(0, 0, px(9915), top);

    auto button = [&](QWidget* parent, const char* name, QRect r, void (SapWindow::*fn)()) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(r);
        caption(b, c(name), [b](const QString& t) { b->setText(t); });
        // A null fn leaves the click unconnected; STOP and the heat button use this and are wired
        // separately below.
        if (fn) connect(b, &QPushButton::clicked, this, [this, fn] { safety::runHandler([this, fn] { (this->*fn)(); }); });
        return b;
    };
    auto label = [&](QWidget* parent, const char* name, QRect r) {
        auto* l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        caption(l, c(name), [l](const QString& t) { l->setText(t); });
        return l;
    };

    auto* frame1 = new QGroupBox(client);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(tw(240, 120, 2895, 3015));
    list_ = new QListWidget(frame1);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setGeometry(tw(120, 360, 1815, 2400));
    // Rebuilds the list widget from its control. Clearing it can also drop the current row, which
    // is why activation() selects a row again after filling the list.
    auto listItems = [this] {
        list_->clear();
        list_->addItems(c("List1").items());
        list_->setCurrentRow(c("List1").listIndex());
    };
    connect(&c("List1"), &Control::itemsChanged, list_, listItems);
    connect(&c("List1"), &Control::valueChanged, list_, [this](int i) {
        // The comparison stops the echo: setting the row emits currentRowChanged, which writes the
        // control's index, which comes back here.
        if (list_->currentRow() != i) list_->setCurrentRow(i);
    });
    connect(list_, &QListWidget::currentRowChanged, this, [](int i) { c("List1").setListIndex(i); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { safety::runHandler([this] { ajoute(); }); });
    listItems();
    auto* add = button(frame1, "Command1", tw(2160, 360, 615, 255), &SapWindow::ajoute);
    add->setText(QStringLiteral("+"));
    auto* del = button(frame1, "Command2", tw(2160, 720, 615, 255), &SapWindow::supprime);
    del->setText(QStringLiteral("−"));
    auto* razB = button(frame1, "Command6", tw(2160, 1320, 615, 255), &SapWindow::raz);
    auto* up = button(frame1, "Command3", tw(2400, 1800, 375, 495), &SapWindow::monte);
    up->setText(QStringLiteral("▲"));
    auto* down = button(frame1, "Command5", tw(2400, 2400, 375, 495), &SapWindow::descend);
    down->setText(QStringLiteral("▼"));

    QFont gros = font();
    gros.setBold(true);
    gros.setPointSizeF(13.5);
    go_ = button(client, "Command4", tw(240, 3240, 1095, 495), &SapWindow::go);
    go_->setFont(gros);
    stop_ = button(client, "Command7", tw(1920, 3240, 1095, 495), nullptr);
    stop_->setFont(gros);
    // STOP works whatever runs, also while the run holds the motion thread.
    connect(stop_, &QPushButton::clicked, this, [this] { stop(); });
    // The colour is an extra property of the control, so code that knows only the model can turn
    // the button yellow. Any value other than kJaune gives back the style's normal look.
    auto couleur = [this] {
        const bool jaune = c("Command7").extra(QStringLiteral("BackColor")).toLongLong() == drive::kJaune;
        stop_->setStyleSheet(jaune ? QStringLiteral("background-color: yellow") : QString());
    };
    connect(&c("Command7"), &Control::propertiesChanged, stop_, couleur);
    couleur();

    auto* frame2 = new QGroupBox(client);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(tw(240, 3840, 2775, 855));
    caption(frame2, c("Frame2"), [frame2](const QString& t) { frame2->setTitle(t); });
    heat_ = button(frame2, "PB_Chauffe", tw(120, 240, 1095, 495), nullptr);
    heat_->setCheckable(true);
    connect(&c("PB_Chauffe"), &Control::valueChanged, heat_, [this](int v) {
        // The button and its control feed each other; the test ends the loop once they agree. A
        // value other than 1 counts as off.
        if (heat_->isChecked() != (v == 1)) heat_->setChecked(v == 1);
    });
    connect(heat_, &QPushButton::toggled, this, [](bool on) { c("PB_Chauffe").setValue(on ? 1 : 0); });
    // The main window's heat button takes this button's state.
    connect(&c("PB_Chauffe"), &Control::valueChanged, this, [](int v) {
        safety::runHandler([v] {
            auto& r = drive::reglage();
            // Only a change from off to on starts a new heating period; a repeated "on" must not
            // move the start of the running one. The rate of 1000000000 ticks per second goes with
            // a start time taken in nanoseconds. Both are written before the flag below, so that
            // whoever sees heating on finds the period already set.
            if (v == 1 && r.PB_Chauffe.load() != 1) {
                r.Frequence_QPC = 1000000000;
                r.Debut_Periode_Chauffe = io::clock().nowNs();
            }
            r.PB_Chauffe = v == 1 ? 1 : 0;
            form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].setValue(v);
        });
    });
    heatLevel_ = new QScrollBar(Qt::Horizontal, frame2);
    heatLevel_->setObjectName(QStringLiteral("HScroll11"));
    heatLevel_->setGeometry(tw(1320, 360, 1335, 255));
    heatLevel_->setSingleStep(5);
    heatLevel_->setPageStep(10);
    indice_ = label(frame2, "Indice", tw(1200, 0, 375, 255));
    indice_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(frame2, "Label5", tw(1560, 0, 375, 255));

    auto* frame3 = new QGroupBox(client);
    frame3->setObjectName(QStringLiteral("Frame3"));
    frame3->setGeometry(tw(240, 4680, 2775, 975));
    label(frame3, "Label13", tw(120, 240, 1455, 255));
    // The speed right of its caption; the graduations in a band of their own
    // between the caption and the slider, not under it.
    indice1_ = label(frame3, "Indice1", tw(1560, 240, 375, 255));
    label(frame3, "Label6", tw(2040, 240, 375, 255));
    {
        // The graduations are marks, not words: their font fits their band.
        mise::policeDansSaHauteur(label(frame3, "Label37", tw(600, 510, 1695, 150)));
    }
    feed_ = new QScrollBar(Qt::Horizontal, frame3);
    feed_->setObjectName(QStringLiteral("HScroll1"));
    feed_->setGeometry(tw(360, 660, 1815, 255));

    // The sliders are views of their controls; a change reaches the main window's.
    auto slider = [this](QScrollBar* s, Control& ctl) {
        auto apply = [s, &ctl] {
            // The range goes first, because a scroll bar clamps its value to the range it has at
            // that moment: a value of 200 set while the maximum was still 99 would end up as 99.
            s->setRange(int(ctl.minimum()), int(ctl.maximum()));
            if (s->value() != ctl.value()) s->setValue(ctl.value());
        };
        connect(&ctl, &Control::propertiesChanged, s, apply);
        connect(&ctl, &Control::valueChanged, s, apply);
        connect(s, &QScrollBar::valueChanged, this, [&ctl](int v) { ctl.setValue(v); });
        apply();
    };
    slider(feed_, c("HScroll1"));
    slider(heatLevel_, c("HScroll11"));
    // Runs when the control's value changes, whether by the slider or by code; the slider's own
    // connection writes only the control.
    connect(&c("HScroll1"), &Control::valueChanged, this, [](int v) {
        safety::runHandler([v] {
            form(QStringLiteral("Main"))[QStringLiteral("HScroll1")].setValue(v);
            c("Indice1").setCaption(QString::number(v));
        });
    });
    connect(&c("HScroll11"), &Control::valueChanged, this, [](int v) {
        safety::runHandler([v] {
            const int pct = Pourcentage(v, int(c("HScroll11").maximum()));
            c("Indice").setCaption(QString::number(pct));
            // The share of Timer_Chauffe that corresponds to the percentage, rounded down: 33 % of
            // a Timer_Chauffe of 50 is 16.5, stored as 16. The percentage is computed from the
            // control's maximum, so the range has to be set before the value.
            drive::reglage().Valeur_Chauffe = std::floor(double(pct) * config().Timer_Chauffe / 100);
            form(QStringLiteral("Main"))[QStringLiteral("HScroll11")].setValue(v);
        });
    });

    grid_ = new QTableView(client);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setGeometry(tw(3360, 0, 6375, 5655));
    grid_->setModel(&table_);
    grid_->setItemDelegate(new ScriptDelegate(this, &actionsCombo_));
    // The view never opens an editor on its own; relacheCellule() does it with an explicit edit(),
    // once the row mark has moved.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->verticalHeader()->hide();
    // In twips; they come to 20 + 128 + 66 + 66 + 80 + 56 = 416 px in a grid 425 px wide.
    // ajusteLargeurs() widens column 1 when an action name needs more.
    const int widths[6] = {300, 1920, 1000, 1000, 1200, 840};
    for (int i = 0; i < 6; ++i) grid_->setColumnWidth(i, px(widths[i]));
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The mouse events of a table go to its viewport, not to the table itself, so the filter has
    // to sit there.
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        safety::runHandler([this, i] { clicCellule(i.row() + 1, i.column()); });
    });
    connect(grid_, &QTableView::doubleClicked, this, [this] { safety::runHandler([this] { supprime(); }); });

    // The widgets that a run disables. STOP, the heat button and both sliders are left out on
    // purpose of use: they stay available while the script runs.
    edits_ = {list_, add, del, razB, up, down, go_, grid_};
    display_ = new QTimer(this);
    display_->setInterval(50);
    connect(display_, &QTimer::timeout, this, &SapWindow::etatCourse);
    display_->start();
    move(px(2160), px(1920));
}

// The run's state at display rate: the row being run and the controls a run refuses.
void SapWindow::etatCourse() {
    // Polled by the timer instead of being signalled, since running() also covers movements that
    // this window did not start.
    const bool enCours = running();
    for (QWidget* w : edits_) w->setEnabled(!enCours);
    // The first entry of the menu bar is the file menu; the gauge menu stays usable during a run.
    menu_->actions().value(0)->setEnabled(!enCours);
    if (enCours) {
        // The row number is read once, so the bounds test and the selection use the same value
        // even if the run moves on meanwhile. The selection follows the run only while passe is 2,
        // and a number outside the table is ignored.
        const int row = tools::etatScript().ligne.load();
        if (row >= 1 && row <= table_.rows() && tools::etatScript().passe.load() == 2)
            grid_->setCurrentIndex(table_.index(row - 1, 1));
    }
}

// Rows count from 1 here, as in the table; 0 means that no cell is current.
int SapWindow::currentRow() const {
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

// A row outside the table is ignored, so callers may pass 0 or a stale number.
void SapWindow::setCurrent(int row, int col) {
    if (row >= 1 && row <= table_.rows()) grid_->setCurrentIndex(table_.index(row - 1, col));
}

// Run at each activation of the window and when it is opened, so it has to bear repetition. The
// translation comes first because the headers, the action list and the width fitting below all use
// its texts.
void SapWindow::activation() {
    FormModel& f = sap();
    Traduire_Form(f);
    Traduire_Specifique(f, g().Langue);
    Control& header = f[QStringLiteral("MSFlexGrid1")];
    QStringList texts;
    for (int col = 0; col < 6; ++col) texts << lang::gridCell(header, 0, col);
    table_.setEntetes(texts);
    // The copies of the main window's sliders; the read-outs shown even when
    // a copied value equals the one the slider had.
    FormModel& m = form(QStringLiteral("Main"));
    for (const char* n : {"HScroll1", "HScroll11"}) {
        Control& src = m[QString::fromLatin1(n)];
        Control& dst = c(n);
        // Range before value, as the percentage shown for the heat depends on the maximum. Setting
        // the value also runs the handlers made in build(), which write the same number back to
        // the main form.
        dst.setRange(src.minimum(), src.maximum());
        dst.setValue(src.value());
    }
    c("Indice1").setCaption(QString::number(c("HScroll1").value()));
    c("Indice").setCaption(QString::number(Pourcentage(c("HScroll11").value(), int(c("HScroll11").maximum()))));
    // Rows of 265 / 15 = 17 px. The minimum is set as well, because a style's own minimum height
    // may be larger than that.
    grid_->verticalHeader()->setMinimumSectionSize(px(265));
    grid_->verticalHeader()->setDefaultSectionSize(px(265));
    Charge_Liste_SAP(c("List1"));
    // Filled at the first activation and then kept, while List1 is refilled each time; the two may
    // differ later, so ajusteLargeurs() measures both.
    if (actionsCombo_.isEmpty()) actionsCombo_ = c("List1").items();
    c("Combo1").setItems(actionsCombo_);
    // Set on the control and on the widget, so that both agree after the refill and "+" has an
    // action to add.
    c("List1").setListIndex(0);
    list_->setCurrentRow(0);
    ajusteLargeurs();
}

void SapWindow::ajusteLargeurs() {
    // Measured with the fonts the window is shown with, also before it is
    // shown; the captions and the grid's headers fitted first, as the
    // opening of a window fits them, so that a later fitting finds nothing
    // to change. Nothing is made narrower than it is.
    ensurePolished();
    mise::ajusteTextes(this);
    QStringList noms = c("List1").items() + actionsCombo_;
    for (const tools::Ligne_Script& l : table_.lignes()) noms << l.cells[0];
    auto plusLong = [&noms](const QFontMetrics& fm) {
        int w = 0;
        for (const QString& n : noms) w = std::max(w, fm.horizontalAdvance(n));
        return w;
    };
    const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The list: its longest item beside the vertical scroll bar, the items' margins.
    const int liste = std::max(list_->width(), plusLong(list_->fontMetrics()) + 2 * list_->frameWidth() + barre + 12);
    list_->resize(liste, list_->height());
    // The row buttons keep their gap to the list, the frame its margin.
    const int boutons = list_->x() + liste + px(225);
    // With the designed list this gives 8 + 121 + 15 = 144, exactly the designed x of the first
    // three buttons, and 144 + 16 = 160 for the two arrows. The maximum with the present x means
    // that a button moves only to the right, and a repeated call with the same texts moves
    // nothing.
    for (const auto& [n, decalage] : {std::pair{"Command1", 0}, {"Command2", 0}, {"Command6", 0}, {"Command3", 240},
                                       {"Command5", 240}})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(n)))
            b->move(std::max(b->x(), boutons + px(decalage)), b->y());
    QWidget* cadre = list_->parentWidget();
    // The right edge is the buttons' x, their width of 41 and a margin of 8: 144 + 41 + 8 = 193,
    // the designed width of the frame.
    cadre->resize(std::max(cadre->width(), boutons + px(615) + px(120)), cadre->height());
    // The grid: its action column holds the longest name (and its caption).
    const int colonne = std::max({grid_->columnWidth(1), plusLong(grid_->fontMetrics()) + 16,
                                  mise::largeurSection(grid_->horizontalHeader(), 1)});
    grid_->setColumnWidth(1, colonne);
    int colonnes = 0;
    for (int i = 0; i < 6; ++i) colonnes += grid_->columnWidth(i);
    const int grille = std::max(grid_->width(), colonnes + 2 * grid_->frameWidth() + barre);
    // The grid keeps 15 px from the frame: 16 + 193 + 15 = 224, its designed x, so it moves only
    // once the frame has grown.
    grid_->setGeometry(std::max(grid_->x(), cadre->x() + cadre->width() + px(225)), grid_->y(), grille, grid_->height());
    // At the designed sizes 224 + 425 + 12 = 661, the width set in build(); anything wider above
    // pushes the window out by as much.
    const int largeur = std::max(width(), grid_->x() + grille + px(180));
    client_->resize(largeur, client_->height());
    menu_->resize(largeur, menu_->height());
    // The window has a fixed size, so a plain resize could not widen it; the fixed size itself is
    // set anew, with the height unchanged.
    setFixedSize(largeur, height());
}

void SapWindow::ajoute() {
    // The widgets are disabled only at a timer tick, up to 50 ms after a movement starts
    // elsewhere, so the editing handlers check for themselves too.
    if (running()) return;
    const int i = c("List1").listIndex();
    const QStringList& items = c("List1").items();
    // Without a valid selection in the list the new row gets an empty action, to be filled in
    // through the grid. The row number that comes back is made current.
    const int row = table_.ajoute(i >= 0 && i < items.size() ? items[i] : QString());
    setCurrent(row, 1);
}

void SapWindow::supprime() {
    if (running()) return;
    if (!table_.supprime(currentRow())) return;
    --editeeLigne_;
    --cliqueeLigne_;
}

void SapWindow::monte() {
    if (running()) return;
    // monte() gives the row's new number, or nothing if it did not move; the selection follows the
    // row and keeps its column, so repeated clicks carry the same row further. descend() works
    // alike.
    if (const auto r = table_.monte(currentRow())) setCurrent(*r, grid_->currentIndex().column());
}

void SapWindow::descend() {
    if (running()) return;
    if (const auto r = table_.descend(currentRow())) setCurrent(*r, grid_->currentIndex().column());
}

void SapWindow::raz() {
    if (running()) return;
    // Every row goes: asked first, as any loss of what the user made.
    if (!table_.lignes().empty() &&
        !dialogs().yesNo(Texte_Langue(QStringLiteral("SAP"), QStringLiteral("RAZ_Question"),
                                      QStringLiteral("Effacer toutes les lignes du script ?")),
                         titreQuestion()))
        return;
    table_.raz();
}

void SapWindow::go() {
    if (running()) return;
    grid_->setFocus();   // an open editor commits first
    tools::ScriptHooks hooks;
    // The callback may be called after the window is gone; the guarded pointer then is null and
    // the call does nothing.
    QPointer<SapWindow> self(this);
    tools::Command4_Click(table_.lignes(), folder::program(), hooks, [self] {
        if (self) self->etatCourse();
    });
    // Greys the controls at once instead of at the next tick.
    etatCourse();
}

void SapWindow::stop() { tools::Command7_Click(); }

bool SapWindow::confirmeAbandon() {
    // sauve() is passed as the way to save from within the question; its result tells whether the
    // file was really written.
    return Confirme_Abandon(table_.modifie(), QString::fromUtf8("Script"), [this] { return sauve(); });
}

// A star before the caption marks a script that differs from its file. sauve() calls this itself,
// since saving changes no row and the table's signals cannot be counted on for it.
void SapWindow::majTitre() {
    const QString titre = form(QStringLiteral("SAP")).caption();
    setWindowTitle((table_.modifie() ? QStringLiteral("*") : QString()) + titre);
}

void SapWindow::ouvre() {
    if (running()) return;
    // The script shown is asked about before another replaces it.
    if (!confirmeAbandon()) return;
    table_.raz();
    const QString chosen =
        dialogs().openFile(titreDialogue(), folder::current(), filtresDialogue(QStringLiteral("*.SAP")));
    if (chosen.trimmed().isEmpty()) return;
    const QString chemin = chosen.trimmed();
    QString erreur;
    if (const auto rows = tools::chargeScript(chemin, &erreur)) {
        // The folder of the file just read becomes the starting folder of the next open or save
        // dialog.
        folder::setCurrent(QFileInfo(chemin).absolutePath());
        table_.setLignes(*rows);
        table_.marqueEnregistre();
    } else {
        dialogs().message(erreur, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
    }
}

// True only once the file is written; a run in progress, a cancelled dialog and a failed write all
// give false, so that confirmeAbandon() can tell a saved script from an unsaved one.
bool SapWindow::sauve() {
    if (running()) return false;
    const QString chosen =
        dialogs().saveFile(titreDialogue(), folder::current(), filtresDialogue(QStringLiteral("*.SAP")));
    const QString path = tools::cheminSauvegardeScript(chosen);
    if (path.isEmpty()) return false;
    QString erreur;
    if (!tools::sauveScript(path, table_.lignes(), &erreur)) {
        dialogs().message(erreur, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    folder::setCurrent(QFileInfo(path).absolutePath());
    table_.marqueEnregistre();
    majTitre();
    return true;
}

bool SapWindow::quitte() {
    if (running()) return false;
    if (!confirmeAbandon()) return false;
    // Set before close(), so that closeEvent() does not put the same question a second time.
    abandonConfirme_ = true;
    form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].setValue(0);
    finFormulaire();
    close();
    return true;
}

// Only flips a value in the gauge form's model, between 1 and 0; the gauge window is not touched
// from here.
void SapWindow::jauge() {
    Control& visible = form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
    visible.setValue(visible.value() == 1 ? 0 : 1);
}

// Row 0 stands for a press outside the cells: the current cell is kept, or row 1 is taken if there
// is none. The cell is remembered for the release, which does the marking and editing.
void SapWindow::pressionCellule(int row, int col) {
    if (row >= 1) setCurrent(row, col);
    else if (currentRow() == 0 && table_.rows() > 0) setCurrent(1, col);
    cliqueeLigne_ = currentRow();
    cliqueeColonne_ = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
}

// Moves the ">>" mark in column 0 and then opens the editor. With row 2 marked and a press on row
// 5, column 4, the cell (2, 0) is emptied, (5, 0) gets ">>" and the editor opens on (5, 4).
void SapWindow::relacheCellule() {
    if (editeeLigne_ >= 1 && editeeLigne_ <= table_.rows()) table_.setCell(editeeLigne_, 0, QString());
    if (cliqueeLigne_ > 0) {
        table_.setCell(cliqueeLigne_, 0, QStringLiteral(">>"));
        // Goes back to the pressed cell, even if the pointer was dragged to another one before the
        // release.
        setCurrent(cliqueeLigne_, cliqueeColonne_);
    }
    editeeLigne_ = cliqueeLigne_;
    editeeColonne_ = cliqueeColonne_;
    // The mark moves for any column, but only columns 1 and 4 have an editor, and none opens while
    // the machine runs.
    if (editeeLigne_ == 0 || (editeeColonne_ != 1 && editeeColonne_ != 4) || running()) return;
    grid_->edit(table_.index(editeeLigne_ - 1, editeeColonne_));
}

void SapWindow::clicCellule(int row, int col) {
    if (running() || row < 1) return;
    // These three columns hold states that a click toggles; a click in any other column changes
    // nothing here.
    if (col == 2 || col == 3 || col == 5) table_.bascule(row, col);
}

bool SapWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QModelIndex i = grid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The position is resolved to a cell before the handler runs; a press below the last
            // row gives an invalid index, passed on as row 0, column 0.
            safety::runHandler([this, i] { pressionCellule(i.isValid() ? i.row() + 1 : 0, i.isValid() ? i.column() : 0); });
        } else if (event->type() == QEvent::MouseButtonRelease) {
            safety::runHandler([this] { relacheCellule(); });
        }
    }
    // The event is not consumed: the view goes on to handle it, which its clicked and
    // doubleClicked signals depend on.
    return QWidget::eventFilter(watched, event);
}

void SapWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The event comes when activation is lost as well as when it is gained; only the gain
    // refreshes the window.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) safety::runHandler([this] { activation(); });
}

void SapWindow::closeEvent(QCloseEvent* e) {
    // Refused without a question: the window stays as long as the machine moves, so the user has
    // to stop the run first.
    if (running()) {
        e->ignore();
        return;
    }
    // The close box asks as "Quitter" does; Cancel keeps the window and its script.
    if (!abandonConfirme_ && !finie_) {
        bool ok = true;
        safety::runHandler([&] { ok = confirmeAbandon(); });
        if (!ok) {
            e->ignore();
            return;
        }
    }
    // Reached from quitte() too, where this and finFormulaire() have already been done; both bear
    // repetition.
    form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].setValue(0);
    finFormulaire();
    e->accept();
}

// The end of the form: heat and motors off, the stop flag raised, the main
// window shown again.
void SapWindow::finFormulaire() {
    // Called from quitte(), closeEvent() and the destructor. Without this guard the deletion that
    // follows a close would switch the motors off and raise the stop flag again, perhaps after
    // another window had begun to use the machine.
    if (finie_) return;
    finie_ = true;
    if (display_) display_->stop();
    safety::runHandler([] {
        drive::Chauffe_OnOff(0);
        drive::Moteurs_Off();
        g().Flag_Stop = 1;
    });
    drive::inputs().scriptVisible = false;
    if (main_) main_->show();
}

void SapWindow::registerForm() {
    // The parent offered by the registry is ignored and no main window is passed, so nothing is
    // shown again when this window ends. activation() runs before the return, so the caller gets a
    // window already translated and fitted.
    forms::registerForm(QStringLiteral("SAP"), [](QWidget*) -> QWidget* {
        auto* w = new SapWindow(nullptr);
        w->activation();
        return w;
    });
}

SapWindow* ouvreScript(QWidget* main) {
    // At most one script window is opened this way; if it is still there it is raised with its
    // script intact, and it keeps the main window it was made with.
    if (!g_fenetre) {
        g_fenetre = new SapWindow(main);
    }
    if (main) main->hide();
    g_fenetre->show();
    g_fenetre->activateWindow();
    // Called outright, because the activation event depends on the window system and may come
    // later or not at all; a second run when it does come is harmless to the contents.
    g_fenetre->activation();
    return g_fenetre;
}

} // namespace vx
