/*
 * Lets the user pick a file from a folder and passes it to the main window or to an editor. A
 * folder comes from the drive box, the tree or load() and goes to files_, which lists the names
 * matching the DAT or FUS pattern; the first name is then selected, and its preview fills the five
 * boxes and the chart. files_ holds the folder, pattern, selection and preview that the methods
 * share, and the list widget is a copy refilled from it. load() has to follow construction,
 * because the constructor neither lists files nor colours the axes.
 */
#include "ui/editors/browserform.h"
#include "app/wingfields.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/messages.h"
#include "geometry/profiles.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "tools/toolreports.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/editprofil.h"
#include "ui/editors/textesfenetre.h"
#include "ui/main/main_controller.h"
#include "ui/main/profilechart.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace vx::editors {

namespace {
// Fifteen twips make one pixel, and the integer division drops the remainder: 2415 gives 161, and
// 200 gives 13.
int px(int twips) { return twips / 15; }
QRect tw(int x, int y, int w, int h) { return {px(x), px(y), px(w), px(h)}; }
} // namespace

// Each global path is set just before Charge_Profil is called for its side, 1 for the root and 2
// for the tip. The controls below are enabled even when both flags are false, and the display
// update comes last so that it follows both loads.
void Envoi_Browser(const QString& path, bool root, bool tip) {
    Globals& G = g();
    if (root) {
        G.Fichier_Emplanture = path;
        vx::Charge_Profil(1, rootChart());
    }
    if (tip) {
        G.Fichier_Saumon = path;
        vx::Charge_Profil(2, tipChart());
    }
    FormModel& m = form(QStringLiteral("Main"));
    m[QStringLiteral("Command4")].setEnabled(true);
    for (int i = 0; i < 2; ++i) m.control(QStringLiteral("Text5"), i).setExtra(QStringLiteral("BackColor"), QColor(Qt::black));
    for (const char* e : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
        m[QLatin1String(e)].setEnabled(true);
    Maj_Affichage_Profils();
}

BrowserForm::BrowserForm(QWidget* parent) : QDialog(parent) {
    installEditorHost();
    setObjectName(QStringLiteral("BROWSER"));
    setWindowTitle(QStringLiteral("Browser d'Objets"));
    // Its own activation translates it.
    forms::setTraduction(this, [this] { traduit(); }, false);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Names a control and files it under its lower-case name. widget() lowers the name it is given
    // in the same way, so "File1" and "file1" find the same control; a control that skips this
    // step has to be inserted by hand, as the chart view is.
    auto keep = [this](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        widgets_.insert(w->objectName().toLower(), w);
        return w;
    };

    auto* bar = new QMenuBar(this);
    QAction* quit = bar->addAction(QStringLiteral("&Quitter"));
    quit->setObjectName(QStringLiteral("IM_QUIT"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(bar);
    auto* client = new QWidget(this);
    client->setFixedSize(px(10485), px(6555) - 20);
    lay->addWidget(client);

    drive_ = new QComboBox(client);
    keep(drive_, "Drive1");
    drive_->setGeometry(tw(120, 120, 2415, 315));
    // The first item added becomes the current one and emits currentTextChanged. Nothing is
    // connected yet, so filling the box does not change the folder.
    for (const QFileInfo& d : QDir::drives()) drive_->addItem(d.absoluteFilePath());
    fs_ = new QFileSystemModel(this);
    fs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    fs_->setRootPath(QString());
    dirs_ = new QTreeView(client);
    keep(dirs_, "Dir1");
    dirs_->setModel(fs_);
    // Column 0 holds the folder name; the other columns of the file system model are hidden.
    for (int c = 1; c < fs_->columnCount(); ++c) dirs_->hideColumn(c);
    dirs_->header()->hide();
    dirs_->setGeometry(tw(120, 480, 2415, 1215));
    // The folders are read in the background: the tree keeps the list's
    // folder in view as the folders above it fill in, until the user opens,
    // closes or clicks a folder.
    auto suit = [this] {
        // The zero timer puts the scroll off until control is back in the event loop, when the
        // view has handled the model's change too. With no folder pending, no timer is started.
        if (treePending_.isEmpty()) return;
        QTimer::singleShot(0, this, [this] { treeToListFolder(); });
    };
    connect(fs_, &QAbstractItemModel::rowsInserted, this, suit);
    connect(fs_, &QAbstractItemModel::layoutChanged, this, suit);
    // expand() called from code emits this signal as well, which is why showFolderInTree() sets
    // treePending_ only after its own expansions.
    connect(dirs_, &QTreeView::expanded, this, [this] { treePending_.clear(); });
    connect(dirs_, &QTreeView::collapsed, this, [this] { treePending_.clear(); });
    connect(dirs_, &QTreeView::pressed, this, [this] { treePending_.clear(); });
    list_ = new QListWidget(client);
    keep(list_, "File1");
    list_->setGeometry(tw(0, 1800, 2415, 4380));
    // Mouse events of an item view arrive at its viewport, so a filter on list_ itself would miss
    // the right button.
    list_->viewport()->installEventFilter(this);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("MenuFichier"));
    delete_ = menu_->addAction(QStringLiteral("&Supprimer"));
    delete_->setObjectName(QStringLiteral("IM_Supprimer"));
    connect(delete_, &QAction::triggered, this, [this] {
        // A copy, because rightPress() takes a reference and menuFile_ changes as soon as the menu
        // is opened on another file.
        const QString name = menuFile_;
        safety::runHandler([&] { rightPress(name); });
    });

    auto* frame1 = new QGroupBox(client);
    keep(frame1, "Frame1");
    frame1->setGeometry(tw(2640, 0, 7815, 6135));
    view_ = new ProfileChartView(chart_, frame1);
    view_->setObjectName(QStringLiteral("MSChart1"));
    widgets_.insert(QStringLiteral("mschart1"), view_);
    view_->setGeometry(tw(2400, 360, 5175, 5415));
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    chart_.setChartType(16);
    chart_.setVisible(true);

    auto* frame2 = new QGroupBox(frame1);
    keep(frame2, "Frame2");
    // From here the positions inside the frames are plain pixels, not twips, and must not go
    // through tw().
    frame2->setGeometry(8, 8, 140, 44);
    option1_ = new QRadioButton(QStringLiteral("DAT"), frame2);
    keep(option1_, "Option1");
    option1_->setGeometry(8, 14, 60, 22);
    option2_ = new QRadioButton(QStringLiteral("FUS"), frame2);
    keep(option2_, "Option2");
    option2_->setGeometry(72, 14, 60, 22);

    auto* frame4 = new QGroupBox(frame1);
    keep(frame4, "Frame4");
    frame4->setGeometry(8, 58, 140, 150);
    const char* captions[] = {"Nb Points", "Max X", "Min X", "Max Y", "Min Y"};
    // The rows are 26 pixels apart, so the fifth box starts at 12 + 4 * 26 = 116 and ends at 138,
    // inside the frame's 150. The names run from Text1 to Text5, and showPreview() finds the boxes
    // by those names, so the captions must keep the order of the preview's texts.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), frame4);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setGeometry(6, 14 + i * 26, 60, 20);
        auto* t = new QLineEdit(frame4);
        t->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        widgets_.insert(t->objectName().toLower(), t);
        t->setReadOnly(true);
        t->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
        t->setGeometry(64, 12 + i * 26, 70, 22);
    }

    auto* frame5 = new QGroupBox(frame1);
    keep(frame5, "Frame5");
    frame5->setGeometry(8, 214, 140, 96);
    check4_ = new QCheckBox(QStringLiteral("Emplanture"), frame5);
    keep(check4_, "Check4");
    check4_->setGeometry(8, 12, 120, 22);
    check3_ = new QCheckBox(QStringLiteral("Saumon"), frame5);
    keep(check3_, "Check3");
    check3_->setGeometry(8, 36, 120, 22);
    auto* envoi = new QPushButton(QStringLiteral("&Envoi"), frame5);
    keep(envoi, "Command1");
    envoi->setGeometry(8, 62, 120, 26);

    auto* frame3 = new QGroupBox(frame1);
    keep(frame3, "Frame3");
    frame3->setGeometry(8, 316, 140, 70);
    check1_ = new QCheckBox(QStringLiteral("Points On"), frame3);
    keep(check1_, "Check1");
    check1_->setGeometry(8, 12, 120, 22);
    check2_ = new QCheckBox(QStringLiteral("Axes Off"), frame3);
    keep(check2_, "Check2");
    // Ticked before its signal is connected, so no colour is applied here; load() calls
    // axesToggle() for that.
    check2_->setChecked(true);
    check2_->setGeometry(8, 38, 120, 22);

    // The connections come after the controls are filled and set, so that the starting values set
    // off no handler.
    connect(drive_, &QComboBox::currentTextChanged, this, [this](const QString& d) {
        safety::runHandler([&] { setFolder(d); });
    });
    connect(dirs_, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        safety::runHandler([&] { setFolder(fs_->filePath(i)); });
    });
    // A change of choice makes both radio buttons emit toggled, one with false and one with true.
    // Dropping the false one makes the list fill once, with the new pattern.
    connect(option1_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        safety::runHandler([this] {
            files_.setPattern(QStringLiteral("DAT"));
            fillList();
        });
    });
    connect(option2_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        safety::runHandler([this] {
            files_.setPattern(QStringLiteral("FUS"));
            fillList();
        });
    });
    // itemClicked comes from the user's mouse only. The setCurrentItem() calls in selectFile() and
    // rightPress() do not emit it, so they cannot lead back here.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        safety::runHandler([&] { selectFile(it->text()); });
    });
    connect(envoi, &QPushButton::clicked, this, [this] { safety::runHandler([this] { Command1_Click(); }); });
    connect(check1_, &QCheckBox::toggled, this, [this] { pointsToggle(); });
    connect(check2_, &QCheckBox::toggled, this, [this] { axesToggle(); });
}

BrowserForm::~BrowserForm() = default;

// Centres on the owner's top-level window: with a left edge of 100, a width of 1200 and a dialog
// 700 wide, the new left edge is 100 + 500 / 2 = 350. The folder is set before the pattern,
// because choosing the pattern fills the list from that folder.
void BrowserForm::load() {
    if (QWidget* owner = parentWidget()) {
        const QRect m = owner->window()->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
    traduit();
    safety::runHandler([this] {
        axesToggle();
        chart_.setRowCount(0);
        files_.setFolder(folder::current());
        showFolderInTree(folder::current());
        // setChecked(true) on a button that is already checked emits nothing, so that case fills
        // the list directly. Otherwise the toggled handler sets the pattern and fills it.
        if (option1_->isChecked()) {
            files_.setPattern(QStringLiteral("DAT"));
            fillList();
        } else {
            option1_->setChecked(true);
        }
    });
}

void BrowserForm::traduit() {
    safety::runHandler([this] {
        traduitFenetre(this, form(QStringLiteral("BROWSER")));
        // Runs after the window's translation, so that the captions that depend on the two boxes'
        // state are the ones that remain.
        legendesBascules();
        delete_->setText(Texte_Langue(QStringLiteral("BROWSER"), QStringLiteral("IM_Supprimer_Caption"),
                                      QStringLiteral("&Supprimer")));
    });
}

bool BrowserForm::event(QEvent* e) {
    // Translating at each activation lets a language chosen in another window show as soon as this
    // one is active again.
    if (e->type() == QEvent::WindowActivate) traduit();
    // A view scrolls only once it has its size.
    if (e->type() == QEvent::Show) QTimer::singleShot(0, this, [this] { treeToListFolder(); });
    return QDialog::event(e);
}

// The points and axes boxes name what a click on them does.
void BrowserForm::legendesBascules() {
    // The second argument is the text handed over as the default for the key. The captions given
    // in the constructor already fit the rule: "Points On" for the unticked box, "Axes Off" for
    // the ticked one.
    auto texte = [](const char* key, const char* designed) {
        return Texte_Langue(QStringLiteral("BROWSER"), QLatin1String(key), QLatin1String(designed));
    };
    check1_->setText(check1_->isChecked() ? texte("Points_Off", "Points Off") : texte("Points_On", "Points On"));
    check2_->setText(check2_->isChecked() ? texte("Axes_Off", "Axes Off") : texte("Axes_On", "Axes On"));
}

// Common path for the drive box and the tree; an empty name changes nothing. Moving the tree's
// current folder from code does not emit clicked, so the call does not come back here.
void BrowserForm::setFolder(const QString& folder) {
    if (folder.isEmpty()) return;
    files_.setFolder(folder);
    showFolderInTree(folder);
    fillList();
}

// The tree opened down to the folder the list shows, that folder current.
void BrowserForm::showFolderInTree(const QString& folder) {
    const QModelIndex i = fs_->index(QDir(folder).absolutePath());
    // A folder the model cannot find leaves the tree where it was, while the caller still goes on
    // to fill the list.
    if (!i.isValid()) return;
    treePending_.clear();
    // Walks from the parent up to the top: for C:/a/b it opens C:/a and then C:/. The folder
    // itself stays as it is.
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) dirs_->expand(p);
    dirs_->setCurrentIndex(i);
    dirs_->scrollTo(i);
    // Must stay last: the expansions above emit expanded, whose handler clears this field, and the
    // later scrolls would then be lost.
    treePending_ = QDir(folder).absolutePath();
}

// Scrolls only while the pending folder is still the tree's current one, so a current folder moved
// in the meantime is left alone. treePending_ is kept, because more rows may arrive above the
// folder and push it out of view again.
void BrowserForm::treeToListFolder() {
    if (treePending_.isEmpty()) return;
    const QModelIndex i = fs_->index(treePending_);
    if (i.isValid() && i == dirs_->currentIndex()) dirs_->scrollTo(i);
}

QString BrowserForm::treeFolder() const { return fs_->filePath(dirs_->currentIndex()); }

void BrowserForm::openFileMenu(const QString& name, const QPoint& globalPos) {
    // Ignores a name that files_ does not list, so the menu opens only on a file of the current
    // list.
    if (!files_.files().contains(name)) return;
    selectFile(name);
    // popup() returns at once, before the user has chosen anything, so the name has to be stored
    // for the delete action to read later.
    menuFile_ = name;
    menu_->popup(globalPos);
}

// Rereads the folder and selects the first file, which also draws its preview. With no file to
// select, showPreview() is called directly, so that the boxes and the chart still follow files_.
void BrowserForm::fillList() {
    files_.refresh();
    list_->clear();
    list_->addItems(files_.files());
    if (!files_.files().isEmpty()) {
        selectFile(files_.files().front());
    } else {
        showPreview();
    }
}

// The selection in files_ comes first, because the preview and the refusal text are read from it.
// The warning comes last, once the list and the chart already show the refused file.
void BrowserForm::selectFile(const QString& name) {
    files_.select(name);
    const auto found = list_->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) list_->setCurrentItem(found.front());
    showPreview();
    // A file the profile reader refuses shows no outline, and says why.
    const QString& refus = files_.preview().refus;
    if (!refus.isEmpty())
        tools::reports().warn(Texte_Message(folder::program(), geometry::kMessageProfileUnreadable, g().Langue,
                                            files_.fullPath(name) + QStringLiteral(" : ") + refus),
                              QStringLiteral("VORLIX"));
}

void BrowserForm::showPreview() {
    const tools::BrowserPreview& p = files_.preview();
    const auto texts = p.texts();
    for (int i = 0; i < 5; ++i)
        if (auto* t = qobject_cast<QLineEdit*>(widget(QStringLiteral("Text%1").arg(i + 1)))) {
            t->setText(texts[static_cast<std::size_t>(i)]);
            // A number wider than its box shows its start, the sign included.
            t->setCursorPosition(0);
        }
    // Setting the table changes only the chart's data; the view draws it when refreshed.
    chart_.setChartData(p.table());
    view_->refresh();
}

void BrowserForm::rightPress(const QString& name) {
    // The file asked about is the one highlighted.
    selectFile(name);
    files_.rightPress(name);
    // files_ may hold a shorter list now, so the widget is refilled from it without going through
    // fillList(), which would jump to the first file. The highlight follows the selection files_
    // reports, and none is set when that is empty.
    list_->clear();
    list_->addItems(files_.files());
    if (!files_.selected().isEmpty()) {
        const auto found = list_->findItems(files_.selected(), Qt::MatchExactly);
        if (!found.isEmpty()) list_->setCurrentItem(found.front());
    }
    showPreview();
}

void BrowserForm::Command1_Click() {
    // Without a selection the path is left empty rather than built from the folder alone. The
    // window closes after sending, even if neither box is ticked.
    const QString path = files_.selected().isEmpty() ? QString() : files_.fullPath(files_.selected());
    Envoi_Browser(path, check4_->isChecked(), check3_->isChecked());
    close();
}

// The extension decides the editor, in either letter case: "wing.dat" is compared as "WING.DAT".
// With nothing selected neither branch applies, and the window just closes.
void BrowserForm::MSChart1_DblClick() {
    const QString name = files_.selected();
    const QString upper = name.toUpper();
    if (upper.contains(QLatin1String(".DAT"))) {
        EditProfilForm editor(this);
        // The editor is given this form's own chart, not a copy. The pointer stays valid because
        // the editor is local to this block and exec() returns before the form goes away. Both
        // values are set before load().
        editor.model().browserChart = &chart_;
        editor.model().browserSelectedName = name;
        editor.load();
        editor.exec();
    } else if (upper.contains(QLatin1String(".FUS"))) {
        forms::openForm(QStringLiteral("EDIT_FUSELAGES"), this, {true, false});
    }
    close();
}

void BrowserForm::pointsToggle() {
    const bool on = check1_->isChecked();
    legendesBascules();
    view_->setPointsVisible(on);
}

// Switching the axes off paints the four of them black instead of removing them. The colours
// belong to the chart, so the view needs a refresh, whereas pointsToggle() speaks to the view
// directly.
void BrowserForm::axesToggle() {
    const bool on = check2_->isChecked();
    legendesBascules();
    for (int i = 0; i < 4; ++i) {
        if (on) chart_.setAxisColor(i, 44, 237, 74);
        else chart_.setAxisColor(i, 0, 0, 0);
    }
    view_->refresh();
}

bool BrowserForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == list_->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) {
            if (QListWidgetItem* it = list_->itemAt(me->position().toPoint())) {
                const QString name = it->text();
                const QPoint at = me->globalPosition().toPoint();
                safety::runHandler([&] { openFileMenu(name, at); });
            }
            // The right press is consumed even over an empty part of the list, so the list widget
            // does not handle it itself.
            return true;
        }
    }
    if ((watched == view_ || watched == view_->viewport()) && e->type() == QEvent::MouseButtonDblClick) {
        // Queued, because the handler can run a modal editor and then closes this window; it
        // starts only after the view's mouse event has been dealt with. Returning true ends the
        // event here, so one double click queues one call.
        QMetaObject::invokeMethod(this, [this] { safety::runHandler([this] { MSChart1_DblClick(); }); },
                                  Qt::QueuedConnection);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void BrowserForm::registerForm() {
    // The factory returns a form that is loaded but not shown, with the owner as its parent.
    forms::registerForm(QStringLiteral("BROWSER"), [](QWidget* owner) -> QWidget* {
        auto* w = new BrowserForm(owner);
        w->load();
        return w;
    });
}

} // namespace vx::editors
