/*
 * Window for editing fuselage formers, built around a FormerDocument that holds all the state. A
 * control's signal calls the document inside guard(), which then runs sync() to copy the document
 * back into the controls; a change in the point editor leads to sync() too. syncing_ tells these
 * writes from the user's input, so values do not travel back to the document. The shared point
 * editor widget supplies the drawing and the grid, and the constructor renames its parts before
 * adding the former's own controls. Closing passes through one question about unsaved changes and
 * then unloads the document.
 */
#include "ui/editors/editfuselages.h"

#include "ui/editors/editorhost.h"
#include "ui/editors/pointeditorwidget.h"
#include "ui/editors/textesfenetre.h"

#include "core/formmodel.h"
#include "platform/safestate.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vx::editors {

namespace {

// Rounds to the nearest pixel: 190 twips are 12.67 and give 13, where a plain integer division
// would give 12.
int px(int twips) { return int(std::lround(twips / 15.0)); }
QRect at(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

template <class W>
W* named(QWidget* root, const char* name) {
    // Searches all levels below root and returns null when no child has both this name and this
    // type, so callers test the result before using it.
    return root->findChild<W*>(QString::fromLatin1(name));
}

} // namespace

EditFuselagesForm::EditFuselagesForm(QWidget* parent)
    : QDialog(parent), model_(std::make_unique<tools::FormerDocument>(std::make_shared<tools::FontAxesMetrics>())) {
    installEditorHost();
    setObjectName(QStringLiteral("EDIT_FUSELAGES"));
    setWindowTitle(model_->windowCaption());
    // Its own activation translates it.
    forms::setTraduction(this, [this] { traduit(); }, false);

    auto* bar = new QMenuBar(this);
    QMenu* fich = bar->addMenu(QStringLiteral("&Fichiers"));
    fich->setObjectName(QStringLiteral("IM_Fich"));
    // The function is captured by value, because the action keeps it long after this lambda's
    // arguments are gone. Each menu entry thus ends with a sync().
    auto add = [&](const char* name, const QString& text, std::function<void()> fn) {
        QAction* a = fich->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        actions_.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, fn] { guard(fn); });
    };
    // The question comes before open(), so a refusal leaves the current former in place.
    add("IM_OPEN", QStringLiteral("&Ouvrir"), [this] {
        if (model_->confirmeAbandon()) model_->open();
    });
    add("IM_Save", QStringLiteral("&Sauvegarder sous"), [this] { model_->saveAs(); });
    fich->addSeparator()->setObjectName(QStringLiteral("IM_SEP1"));
    add("mnuEsci", QStringLiteral("&Quitter"), [this] { close(); });

    editor_ = new PointEditorWidget(&model_->editor(), this);
    QWidget* w = editor_;
    // The point editor's parts under the former's names.
    editor_->grid()->setObjectName(QStringLiteral("grdpunti"));
    // The order matters: the widget's own Label3 gives up its name before Label2 takes it. The
    // other way round, two labels would answer to Label3 and a search could return the wrong one.
    if (auto* l = named<QLabel>(w, "Label3")) l->hide(), l->setObjectName(QString());
    if (auto* l = named<QLabel>(w, "Label37")) l->hide();
    if (auto* l = named<QLabel>(w, "Label2")) l->setObjectName(QStringLiteral("Label3"));
    // This name, Frame2 and Command2 are freed here because the former creates its own controls
    // with the same names below. These renames must stay ahead of those creations.
    if (auto* s = named<QScrollBar>(w, "HScroll3")) s->setObjectName(QStringLiteral("HScroll4"));
    if (auto* f = named<QFrame>(w, "Frame2")) f->setObjectName(QStringLiteral("Frame4"));
    if (auto* b = named<QPushButton>(w, "Command2")) b->setObjectName(QStringLiteral("Command3"));

    // The list of formers.
    frame3_ = new QGroupBox(model_->Frame3, w);
    frame3_->setObjectName(QStringLiteral("Frame3"));
    frame3_->setGeometry(at(120, 0, 3735, 615));
    combo1_ = new QComboBox(frame3_);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setGeometry(at(120, 240, 1815, 315));
    command1_ = new QPushButton(QStringLiteral("<<"), frame3_);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(at(2160, 240, 375, 255));
    command2_ = new QPushButton(QStringLiteral(">>"), frame3_);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(at(2760, 240, 375, 255));
    for (QPushButton* b : {command1_, command2_}) b->setToolTip(QStringLiteral("Sauvegarde le 1/2 couple dans la liste"));

    // The view pictures.
    frame2_ = new QGroupBox(QStringLiteral("Couples"), w);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    frame2_->setGeometry(at(4440, 0, 2895, 615));
    const std::tuple<const char*, int, const char*, const char*> images[] = {
        {"Image5", 120, "Couple Supérieur", "\u25e0"}, {"Image6", 1080, "Couple Inférieur", "\u25e1"},
        {"Image7", 2040, "Assemblage", "\u25cb"}};
    // The loop keeps no pointers, so the connections below find the buttons by name and have to
    // come after it. The left edges of 120, 1080 and 2040 twips become 8, 72 and 136 pixels, for
    // buttons 40 pixels wide.
    for (const auto& [name, left, tip, glyph] : images) {
        auto* b = new QPushButton(QString::fromUtf8(glyph), frame2_);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setGeometry(at(left, 190, 600, 360));
    }
    connect(named<QPushButton>(w, "Image5"), &QPushButton::clicked, this, [this] { guard([this] { model_->clickImage5(); }); });
    connect(named<QPushButton>(w, "Image6"), &QPushButton::clicked, this, [this] { guard([this] { model_->clickImage6(); }); });
    connect(named<QPushButton>(w, "Image7"), &QPushButton::clicked, this, [this] { guard([this] { model_->clickImage7(); }); });

    // The transfer to the main window.
    frame1_ = new QGroupBox(QStringLiteral("Mise à jour"), w);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(at(7920, 0, 2775, 615));
    const std::tuple<const char*, int, int, const char*, const char*> sends[] = {
        {"Command10", 7960, 855, "Avant", "Couple Avant"},
        {"Command11", 8880, 855, "Arrière", "Couples Arrière"},
        {"Command12", 9840, 805, "AV & AR", "Couples Avant & Arrière"}};
    for (const auto& [name, left, width, text, tip] : sends) {
        // A single & in a button's text marks a shortcut letter and is not drawn. Doubling it
        // turns "AV & AR" into "AV && AR", which shows one ampersand.
        auto* b = new QPushButton(QString::fromUtf8(text).replace(u'&', QStringLiteral("&&")), w);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        // These buttons are children of the editor, not of Frame1, so their positions count from
        // the editor's corner. They lie over the frame, from 7960 to 10645 twips within its 7920
        // to 10695, and stack above it because they are created later.
        b->setGeometry(at(left, 240, width, 255));
    }
    connect(named<QPushButton>(w, "Command10"), &QPushButton::clicked, this, [this] { guard([this] { model_->avant(); }); });
    connect(named<QPushButton>(w, "Command11"), &QPushButton::clicked, this, [this] { guard([this] { model_->arriere(); }); });
    connect(named<QPushButton>(w, "Command12"), &QPushButton::clicked, this, [this] {
        // Stays false unless avAr() returns true, and only then does the window close. close() is
        // called outside guard(), after the sync, and still goes through the question in
        // closeEvent().
        bool sent = false;
        guard([&] { sent = model_->avAr(); });
        if (sent) close();
    });

    // Doubler, highlight and notches.
    zframe1_ = new QGroupBox(w);
    zframe1_->setObjectName(QStringLiteral("zFrame1"));
    zframe1_->setGeometry(at(0, 6960, 5175, 975));
    auto* label6 = new QLabel(QStringLiteral("Epaisseur du Doublage"), zframe1_);
    label6->setObjectName(QStringLiteral("Label6"));
    label6->setGeometry(at(120, 60, 2900, 255));
    hscroll3_ = new QScrollBar(Qt::Horizontal, zframe1_);
    hscroll3_->setObjectName(QStringLiteral("HScroll3"));
    hscroll3_->setRange(tools::FormerDocument::HScroll3Min, tools::FormerDocument::HScroll3Max);
    hscroll3_->setGeometry(at(120, 480, 1455, 255));
    text4_ = new QLineEdit(zframe1_);
    text4_->setObjectName(QStringLiteral("Text4"));
    text4_->setFrame(false);
    text4_->setAlignment(Qt::AlignCenter);
    text4_->setReadOnly(true);
    text4_->setGeometry(at(1680, 480, 375, 255));
    auto* command4 = new QPushButton(QStringLiteral("I"), zframe1_);
    command4->setObjectName(QStringLiteral("Command4"));
    command4->setGeometry(at(2160, 420, 375, 375));
    command5_ = new QPushButton(QStringLiteral("D"), zframe1_);
    command5_->setObjectName(QStringLiteral("Command5"));
    command5_->setGeometry(at(2640, 420, 375, 375));
    // Lets the button's background be filled from its palette, where sync() puts the red or green.
    command5_->setAutoFillBackground(true);
    checkBox1_ = new QCheckBox(QStringLiteral("Assemblage Haut"), zframe1_);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox1_->setGeometry(at(3120, 300, 2000, 255));
    checkBox2_ = new QCheckBox(QStringLiteral("Assemblage Bas"), zframe1_);
    checkBox2_->setObjectName(QStringLiteral("CheckBox2"));
    checkBox2_->setGeometry(at(3120, 600, 2000, 255));
    // setValue() in sync() emits this signal too; without the test, the document's own value would
    // be sent back to it as if the user had moved the bar. The two check boxes below follow the
    // same rule.
    connect(hscroll3_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) guard([&] { model_->setHScroll3(v); });
    });
    connect(command4, &QPushButton::clicked, this, [this] { guard([this] { model_->clickI(); }); });
    connect(command5_, &QPushButton::clicked, this, [this] { guard([this] { model_->clickD(); }); });
    connect(checkBox1_, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) guard([&] { model_->setCheckBox1(on); });
    });
    connect(checkBox2_, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) guard([&] { model_->setCheckBox2(on); });
    });

    auto* command6 = new QPushButton(QStringLiteral("Symétrie"), w);
    command6->setObjectName(QStringLiteral("Command6"));
    command6->setGeometry(at(5640, 7560, 855, 255));
    connect(command6, &QPushButton::clicked, this, [this] { guard([this] { model_->Symetrie(); }); });

    text1_ = new QLineEdit(QStringLiteral("0"), w);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFrame(false);
    text1_->setAlignment(Qt::AlignCenter);
    text1_->setReadOnly(true);

    // The drawing can take the focus by click or by Tab, and eventFilter() reports that to the
    // document.
    editor_->surface()->setFocusPolicy(Qt::StrongFocus);
    editor_->surface()->installEventFilter(this);
    editor_->setPlacer([this] { place(); });

    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(editor_, 1);
    editor_->setFixedSize(px(10995), px(8955));
    // Comes after the editor's fixed size and the menu bar are in the layout, since the size hint
    // is worked out from both.
    setFixedSize(sizeHint());

    connect(combo1_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Another former of the list replaces this one: asked first; Cancel
        // puts the list back on the former shown.
        if (!syncing_ && i >= 0) guard([&] {
            // When the user refuses, selectFormer() is not called and the sync() that ends guard()
            // sets the box back to Combo1Index. syncing_ is true during that step, so the question
            // is not asked a second time.
            if (model_->confirmeAbandon()) model_->selectFormer(i);
        });
    });
    connect(command1_, &QPushButton::clicked, this, [this] { guard([this] { model_->addToList(); }); });
    connect(command2_, &QPushButton::clicked, this, [this] { guard([this] { model_->removeFromList(); }); });
    connect(&model_->editor(), &tools::PointEditor::changed, this, &EditFuselagesForm::sync);
    sync();
}

EditFuselagesForm::~EditFuselagesForm() = default;

// Searches under the editor widget only, using the names given in the constructor; the menu's
// actions are not found here.
QWidget* EditFuselagesForm::control(const QString& name) const { return editor_->findChild<QWidget*>(name); }

// The sync comes after runHandler() returns, so the controls show what the document holds by then,
// even if fn changed only part of it or nothing.
void EditFuselagesForm::guard(const std::function<void()>& fn) {
    safety::runHandler(fn);
    sync();
}

// The former's fixed layout, in twips converted to pixels.
void EditFuselagesForm::place() {
    QWidget* w = editor_;
    editor_->surface()->setGeometry(at(120, 720, 7320, 5940));
    if (auto* s = named<QScrollBar>(w, "VScroll1")) s->setGeometry(at(7560, 720, 255, 5895));
    if (auto* s = named<QScrollBar>(w, "HScroll2")) s->setGeometry(at(120, 6720, 7215, 255));
    QTableView* grid = editor_->grid();
    grid->setGeometry(at(7920, 600, 2775, 8295));
    grid->setColumnWidth(0, px(420));
    // Columns of 1000 twips, widened to show a seven-decimal number whole.
    const int number = grid->fontMetrics().horizontalAdvance(QStringLiteral("-0,0000000")) + 10;
    // 1000 twips are 67 pixels. If the sample number measures 75 pixels in the grid's font, the
    // width asked for is 75 + 10 = 85, and the larger value wins.
    grid->setColumnWidth(1, std::max(px(1000), number));
    grid->setColumnWidth(2, std::max(px(1000), number));
    QFrame* frame4 = named<QFrame>(w, "Frame4");
    if (frame4) frame4->setGeometry(at(0, 7920, 7695, 855));
    if (auto* b = named<QPushButton>(w, "Command3")) b->setGeometry(at(360, 360, 975, 315));
    if (auto* l = named<QLabel>(w, "Label4")) l->setGeometry(at(2880, 360, 600, 255));
    if (auto* s = named<QScrollBar>(w, "HScroll4")) s->setGeometry(at(3480, 360, 2055, 255));
    if (auto* c = named<QCheckBox>(w, "Check1")) c->setGeometry(at(5880, 120, 1575, 255));
    if (auto* c = named<QCheckBox>(w, "chkSegnaPc")) c->setGeometry(at(5880, 480, 1575, 255));
    // The zoom bar and its caption stand beside the doubler frame.
    if (auto* s = named<QScrollBar>(w, "HScroll1")) {
        // The bar leaves its former parent so that its position counts from the editor's corner.
        // Changing the parent hides a widget, hence the show() after it.
        s->setParent(w);
        s->setGeometry(at(5640, 7200, 1575, 255));
        s->show();
    }
    // This is the point editor's Label2 under its new name; the label first called Label3 lost
    // that name in the constructor.
    if (auto* l = named<QLabel>(w, "Label3")) {
        l->setParent(w);
        l->setGeometry(at(6240, 6960, 735, 255));
        l->show();
    }
    text1_->setGeometry(at(6240, 7215, 375, 200));
    // The box overlaps the right end of the zoom bar, whose 5640 + 1575 reaches 7215 while the box
    // starts at 6240, so it has to be raised to stay readable.
    text1_->raise();
    if (auto* l = named<QLabel>(w, "Label1")) l->hide();
}

void EditFuselagesForm::sync() {
    // Setting the controls below can emit signals that lead back here through guard(); the flag
    // ends such a nested call at once.
    if (syncing_) return;
    syncing_ = true;
    const tools::FormerDocument& m = *model_;
    setWindowTitle((m.modifie ? QStringLiteral("*") : QString()) + m.windowCaption());
    // The counts are compared first, so the text loop runs only when both lists have the same
    // length and m.Combo1[i] stays in range. The box is refilled only when something differs.
    if (combo1_->count() != m.Combo1.size() || [&] {
            for (int i = 0; i < combo1_->count(); ++i)
                if (combo1_->itemText(i) != m.Combo1[i]) return true;
            return false;
        }()) {
        combo1_->clear();
        combo1_->addItems(m.Combo1);
    }
    // Has to follow the refill: clear() drops the current index and adding items makes the first
    // one current, so an index set earlier would be lost.
    combo1_->setCurrentIndex(m.Combo1Index);
    combo1_->setEnabled(m.Combo1Enabled);
    command1_->setVisible(m.listButtonsVisible);
    command2_->setVisible(m.listButtonsVisible);
    zframe1_->setVisible(m.zFrame1Visible);
    frame3_->setTitle(m.Frame3);
    hscroll3_->setValue(m.HScroll3);
    text4_->setText(m.Text4);
    text1_->setText(m.Text1());
    checkBox1_->setChecked(m.CheckBox1);
    checkBox2_->setChecked(m.CheckBox2);
    QPalette pal = command5_->palette();
    pal.setColor(QPalette::Button, m.Command5Red ? QColor(255, 0, 0) : QColor(0, 0xC0, 0));
    command5_->setPalette(pal);
    if (auto* l = named<QLabel>(editor_, "Label1")) l->hide();
    syncing_ = false;
}

void EditFuselagesForm::traduit() {
    guard([this] {
        // The document renews its own texts first. The sync() at the end of guard() then writes
        // its window title and frame title over whatever the window's translation put there.
        model_->retraduit();
        traduitFenetre(this, form(QStringLiteral("EDIT_FUSELAGES")));
    });
}

void EditFuselagesForm::load() {
    traduit();
    // Without a parent there is nothing to centre on, and the position is left alone.
    if (QWidget* main = parentWidget()) {
        const QRect m = main->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
    guard([this] { model_->load(); });
    // The layout is run once the document is loaded and its values are in the controls.
    editor_->layOut();
}

bool EditFuselagesForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // Done at each activation, not just the first, and before the dialog's own handling of the
        // event.
        traduit();
        guard([this] { model_->activate(); });
    }
    return QDialog::event(e);
}

// Every way of closing (the menu's "Quitter", the close box, Esc) asks first
// while the former has changes; Cancel keeps the editor open as it was.
bool EditFuselagesForm::peutFermer() {
    // Starts as true, so only an explicit refusal from confirmeAbandon() holds the window open.
    bool ok = true;
    guard([&] { ok = model_->confirmeAbandon(); });
    return ok;
}

void EditFuselagesForm::closeEvent(QCloseEvent* e) {
    if (!peutFermer()) {
        e->ignore();
        return;
    }
    // The document is unloaded once the user has agreed and before the dialog goes away, so a
    // refused close leaves it loaded.
    guard([this] { model_->unload(); });
    // The dialog's own close runs reject(): already answered and unloaded.
    confirme_ = true;
    QDialog::closeEvent(e);
    // Set back so that a later reject() on the same form asks again.
    confirme_ = false;
}

void EditFuselagesForm::reject() {
    // Esc arrives here without passing through closeEvent(), so the question and the unloading are
    // done here. On the way from closeEvent() the flag is set and both are skipped, which keeps
    // the document from being unloaded twice.
    if (!confirme_) {
        if (!peutFermer()) return;
        guard([this] { model_->unload(); });
    }
    QDialog::reject();
}

bool EditFuselagesForm::eventFilter(QObject* watched, QEvent* e) {
    // Only takes note of the focus; the event goes on to the drawing as usual.
    if (watched == editor_->surface() && e->type() == QEvent::FocusIn) model_->setFocusDessin();
    return QDialog::eventFilter(watched, e);
}

void EditFuselagesForm::registerForm() {
    forms::registerForm(QStringLiteral("EDIT_FUSELAGES"), [](QWidget* owner) -> QWidget* {
        auto* w = new EditFuselagesForm(owner);
        FormModel& f = form(QStringLiteral("EDIT_FUSELAGES"));
        // The Tag left in the form model by the opener is handed to the document before load(),
        // which runs the document's own load. An unset Tag arrives as an empty string.
        w->model_->Tag = f.value(QStringLiteral("Tag")).toString();
        // Cleared once read, so the next opening does not pick up the Tag of this one.
        f.setValue(QStringLiteral("Tag"), QVariant());
        w->load();
        return w;
    });
}

} // namespace vx::editors
