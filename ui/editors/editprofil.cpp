/*
 * Wires the profile editing dialog to its model: menu entries and side buttons call the model, and
 * the model's point editor is drawn and edited by a PointEditorWidget. User actions pass through
 * guard, which runs them as a safe handler and then brings the title's modified mark up to date.
 * Closing goes through peutFermer, with confirme_ carrying the answer from closeEvent to reject so
 * that the question isn't put twice. After construction the window still needs load, which fills
 * the model and lays the editor out; registerForm does both for a window opened by name.
 */
#include "ui/editors/editprofil.h"

#include "ui/editors/editorhost.h"
#include "ui/editors/pointeditorwidget.h"
#include "ui/editors/textesfenetre.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"
#include "platform/safestate.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::editors {

EditProfilForm::EditProfilForm(QWidget* parent)
    : QDialog(parent), model_(std::make_unique<tools::ProfileEditorModel>(std::make_shared<tools::FontAxesMetrics>())) {
    installEditorHost();
    setObjectName(QStringLiteral("EDIT_PROFIL"));
    setWindowTitle(QStringLiteral("Editeur de Profils"));
    // Its own activation translates it.
    forms::setTraduction(this, [this] { traduit(); }, false);
    resize(800, 560);

    auto* bar = new QMenuBar(this);
    // Builds a menu entry, files it in actions_ under its object name for action(), and wraps its
    // handler in guard. A new entry made this way therefore gets the error handling and title
    // refresh without further code.
    auto add = [&](QMenu* menu, const char* name, const QString& text, auto fn) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        actions_.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, fn] { guard(fn); });
        return a;
    };
    QMenu* fich = bar->addMenu(QStringLiteral("&Fichiers"));
    fich->setObjectName(QStringLiteral("IM_Fich"));
    add(fich, "IM_Load", QStringLiteral("&Ouvrir"), [this] {
        // Asks before opening the file dialog, since loading replaces the points being edited.
        if (model_->confirmeAbandon()) model_->Charge_Fichier_Profil(0);
    });
    add(fich, "IM_Save", QStringLiteral("&Sauvegarder"), [this] { model_->save(); });
    fich->addSeparator();
    add(fich, "IM_QUIT", QStringLiteral("&Quitter"), [this] { close(); });
    QMenu* profil = bar->addMenu(QStringLiteral("&Profil"));
    profil->setObjectName(QStringLiteral("IM_Profil"));
    add(profil, "IM_Raffraichir", QStringLiteral("&Rafraîchir"), [this] { model_->raffraichir(); });
    add(profil, "IM_Maj", QStringLiteral("&Maj"), [this] {
        // A true result from maj closes the window through closeEvent, so the question about
        // unsaved points still applies if the model reports itself modified.
        if (model_->maj()) close();
    });
    // The title shows "*" while the points differ from their source.
    connect(&model_->editor(), &tools::PointEditor::changed, this, [this] { majTitre(); });

    auto* sides = new QGroupBox(this);
    option1_ = new QRadioButton(QStringLiteral("Emplanture"), sides);
    option1_->setObjectName(QStringLiteral("Option1"));
    // Checked before the toggled signal is connected, so building the window doesn't run
    // setOption1 on the model.
    option1_->setChecked(true);
    option2_ = new QRadioButton(QStringLiteral("Saumon"), sides);
    option2_->setObjectName(QStringLiteral("Option2"));
    auto* sl = new QHBoxLayout(sides);
    sl->addWidget(option1_);
    sl->addWidget(option2_);
    sl->addStretch();
    // Switching sides fires toggled on both buttons, once off and once on. Testing on keeps the
    // newly chosen side, and testing the model's Option1 skips the call when the model is already
    // there.
    connect(option1_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !model_->Option1) guard([this] { model_->setOption1(); });
    });
    connect(option2_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && model_->Option1) guard([this] { model_->setOption2(); });
    });

    editor_ = new PointEditorWidget(&model_->editor(), this);
    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(sides);
    lay->addWidget(editor_, 1);
}

EditProfilForm::~EditProfilForm() = default;

void EditProfilForm::majTitre() {
    // The title as the language gives it, with "*" in front while modified.
    QString t = windowTitle();
    // One old star is taken off before the mark is decided again, so repeated calls can't pile
    // them up: "*Profil" stays "*Profil" while modified and becomes "Profil" once saved.
    if (t.startsWith(u'*')) t.remove(0, 1);
    t = (model_->modifie() ? QStringLiteral("*") : QString()) + t;
    if (t != windowTitle()) setWindowTitle(t);
}

// Every way of closing (the menu's "Quitter", the close box, Esc) asks first
// while the points differ; Cancel keeps the editor open as it was.
bool EditProfilForm::peutFermer() {
    // Stays true unless confirmeAbandon answers false, so the window is held open by an explicit
    // refusal alone.
    bool ok = true;
    safety::runHandler([&] { ok = model_->confirmeAbandon(); });
    return ok;
}

void EditProfilForm::closeEvent(QCloseEvent* e) {
    if (!peutFermer()) {
        e->ignore();
        return;
    }
    // The dialog's own close runs reject(): already answered.
    confirme_ = true;
    QDialog::closeEvent(e);
    confirme_ = false;
}

// Esc arrives here directly with confirme_ false and so asks; a close already agreed in closeEvent
// arrives with it true and passes.
void EditProfilForm::reject() {
    if (confirme_ || peutFermer()) QDialog::reject();
}

void EditProfilForm::guard(const std::function<void()>& fn) {
    safety::runHandler(fn);
    majTitre();
}

void EditProfilForm::traduit() {
    // Translating may set a title without the star; the majTitre at the end of guard puts it back
    // while the points are modified.
    guard([this] { traduitFenetre(this, form(QStringLiteral("EDIT_PROFIL"))); });
}

bool EditProfilForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) traduit();
    return QDialog::event(e);
}

void EditProfilForm::load() {
    traduit();
    if (QWidget* main = parentWidget()) {
        const QRect m = main->frameGeometry();
        // Centres on the parent's outer frame: for a parent 1000 wide at x 100 and this window 800
        // wide, x is 100 + 200 / 2 = 200. A parent smaller than the window gives a negative
        // offset, and without a parent the position is left alone.
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
    guard([this] {
        // The flag is set ahead of model_->load(), so that the load sees which chart is current;
        // the layout follows, once the points are there.
        model_->rootChartCurrent = g().Graphique_Courant.trimmed() == QLatin1String("MSChart1");
        model_->load();
        editor_->layOut();
    });
}

void EditProfilForm::registerForm() {
    forms::registerForm(QStringLiteral("EDIT_PROFIL"), [](QWidget* owner) -> QWidget* {
        auto* w = new EditProfilForm(owner);
        w->load();
        FormModel& f = form(QStringLiteral("EDIT_PROFIL"));
        // Checking the second button fires its toggled handler, which moves the model to that
        // side. This has to follow load, which fills the model first.
        if (f.value(QStringLiteral("Side")).toInt() == 2) w->option2_->setChecked(true);
        // The request is used up here, so the next opening doesn't inherit this side.
        f.setValue(QStringLiteral("Side"), QVariant());
        return w;
    });
}

} // namespace vx::editors
