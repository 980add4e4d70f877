/*
 * Builds the confirmation box shown before a cut and passes its events to the block form's Warn_
 * handlers. Texts, colours and the closing flag live in the form model "WARN_DECOUPE", to which
 * the widgets are bound. The constructor binds them before it runs the load handler; the first
 * showing runs the activation handler. Each button then runs its handler, and the box closes only
 * if the model's "Ferme" flag is set afterwards.
 */
#include "warndialog.h"

#include "bloc_forme.h"

#include "core/formmodel.h"
#include "core/language.h"
#include "platform/keyfilters.h"
#include "platform/safestate.h"
#include "ui/main/main_binding.h"
#include "ui/common/traduction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vx {

namespace {

using namespace vx::mainwin;

FormModel& warnF() { return form(QStringLiteral("WARN_DECOUPE")); }
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// The colour number holds red in its lowest byte, then green, then blue: 0x00C0FF gives rgb(255,
// 192, 0).
QString couleur(qint64 c) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

// Makes a label bound to the control of that name. The caption given here is only a fallback for
// an empty one, so a text already in the model stays. The lambda keeps the fondFixe pointer and
// not a copy, so it must be a string that outlives the label, such as a literal.
QLabel* label(QWidget* parent, const QString& name, const char* caption, const char* fondFixe = nullptr) {
    auto* l = new QLabel(parent);
    Control& c = warnF()[name];
    if (c.caption().isEmpty() && caption) c.setCaption(s(caption));
    bindLabel(l, c);
    l->setAlignment(Qt::AlignCenter);
    auto apply = [l, &c, fondFixe] {
        QString style = QStringLiteral("color: white;");
        const QVariant v = c.extra(QStringLiteral("BackColor"));
        // A BackColor set in the model takes precedence over the fixed background; with neither,
        // only the text colour is styled.
        if (v.isValid()) style += QStringLiteral("background-color: ") + couleur(v.toLongLong()) + u';';
        else if (fondFixe) style += QStringLiteral("background-color: ") + QLatin1String(fondFixe) + u';';
        l->setStyleSheet(style);
    };
    QObject::connect(&c, &Control::propertiesChanged, l, apply);
    apply();
    return l;
}

} // namespace

WarnDialog::WarnDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("WARN_DECOUPE"));
    // Its activation translates it.
    forms::setTraduction(this, [] { bloc::Warn_Traduit(); }, false);
    setModal(true);
    // Closing the box never ends the program, whatever window is left shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    bloc::installeForme();
    // The flag lives in the form model and not in the dialog. Left true, it would close this box
    // at its first button, even one that should keep it open.
    warnF().setValue(QStringLiteral("Ferme"), false);
    setWindowTitle(warnF().caption());
    connect(&warnF(), &FormModel::captionChanged, this, &QWidget::setWindowTitle);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setStyleSheet(QStringLiteral("QDialog { background-color: palette(mid); } QLabel { color: white; }"));

    auto* g = new QGridLayout(this);
    g->addWidget(label(this, QStringLiteral("Label1(9)"), "Vous allez Découper un"), 0, 0, 1, 3);
    g->addWidget(label(this, QStringLiteral("Label5"), nullptr), 1, 0, 1, 3);
    // The clearance: both texts at the same place, one of them shown.
    g->addWidget(label(this, QStringLiteral("Label1(4)"), "Avec un dégagement au bord d'attaque"), 2, 0, 1, 3);
    g->addWidget(label(this, QStringLiteral("Label1(5)"), "Sans dégagement au bord d'attaque"), 2, 0, 1, 3);
    g->addWidget(label(this, QStringLiteral("Label3"), "Temps de Préchauffe"), 3, 0);
    auto* secondes = new QLineEdit(this);
    bindLineEdit(secondes, warnF()[QStringLiteral("Text1")]);
    keys::KeyFilter::install(secondes, [](std::int16_t k, const TextBoxRef&) {
        return std::int16_t(bloc::Warn_Text1_KeyPress(k));
    });
    g->addWidget(secondes, 3, 1);
    g->addWidget(label(this, QStringLiteral("Label4"), "sec"), 3, 2);
    g->addWidget(label(this, QStringLiteral("Label1(2)"), "La Chauffe est "), 4, 0);
    // OFF and ON share one cell, as do Fixe and Asservie in the next. The model must show only one
    // of each pair, or one covers the other.
    g->addWidget(label(this, QStringLiteral("Label2(0)"), "OFF", "rgb(0, 192, 0)"), 4, 1);
    g->addWidget(label(this, QStringLiteral("Label2(1)"), "ON", "rgb(255, 0, 0)"), 4, 1);
    g->addWidget(label(this, QStringLiteral("Label2(3)"), "Fixe", "rgb(0, 192, 0)"), 4, 2);
    g->addWidget(label(this, QStringLiteral("Label2(2)"), "Asservie", "rgb(255, 0, 0)"), 4, 2);

    // Adds a button whose index tells bouton() what to run: -1 for the return, 0 or 1 for the cut
    // modes, 2 for the G-code export. Row 5 and a width of one column are the defaults.
    auto ajoute = [this, g](const QString& name, const char* caption, const char* tip, int col, int index,
                            const char* style, int ligne = 5, int colonnes = 1) {
        auto* b = new QPushButton(this);
        Control& c = warnF()[name];
        if (c.caption().isEmpty()) c.setCaption(s(caption));
        if (c.toolTip().isEmpty()) c.setToolTip(s(tip));
        bindButton(b, c);
        // Buttons in a QDialog are auto-default, so Enter in the seconds field could press one and
        // start a cut.
        b->setAutoDefault(false);
        if (style) b->setStyleSheet(QLatin1String(style));
        g->addWidget(b, ligne, col, 1, colonnes);
        connect(b, &QPushButton::clicked, this, [this, index] { bouton(index); });
    };
    ajoute(QStringLiteral("Command7"), "Retour", "Retour page principale", 0, -1, nullptr);
    ajoute(QStringLiteral("Command4(1)"), "Découpe Libre", "Lancement de la Découpe", 1, 1,
           "background-color: rgb(255, 0, 0); color: white;");
    ajoute(QStringLiteral("Command4(0)"), "Découpe assistée", "Lancement de la Découpe", 2, 0,
           "background-color: rgb(0, 128, 0); color: rgb(224, 224, 224);");
    // The cut as a G-code file, under the cut buttons; the box stays open.
    ajoute(QStringLiteral("Command8"), "Exporter G-code…",
           "Écrit la découpe dans un fichier G-code pour une commande numérique", 1, 2, nullptr, 6, 2);

    // Runs last, when all the widgets are bound and follow what the handler changes in the model.
    safety::runHandler([] { bloc::Warn_Load(); });
}

void WarnDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activee_) return;
    // Set before the handler runs, so that a show event raised during it does not start it again.
    // Later showings of the same dialog skip it too.
    activee_ = true;
    safety::runHandler([] { bloc::Warn_Activate(); });
}

void WarnDialog::bouton(int index) {
    safety::runHandler([index] {
        if (index < 0) bloc::Warn_Command7_Click();
        else if (index == 2) bloc::Exporte_Gcode();
        else bloc::Warn_Command4_Click(index);
    });
    // The handler decides about closing through the flag; the index only picks the result:
    // Rejected for -1, Accepted for the others. done() is called directly because reject() is
    // empty here.
    if (warnF().value(QStringLiteral("Ferme")).toBool()) done(index < 0 ? QDialog::Rejected : QDialog::Accepted);
}

// Esc is "Retour"; the window system's close does nothing: the buttons are
// the way out.
void WarnDialog::keyPressEvent(QKeyEvent* e) {
    // Only Esc without modifiers counts as the return button. Other keys go to QDialog, whose own
    // cancel handling ends in the empty reject().
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        bouton(-1);
        return;
    }
    QDialog::keyPressEvent(e);
}

// QDialog's close event calls reject() and is ignored if the dialog is still visible after it, so
// an empty body keeps the box open.
void WarnDialog::reject() {}

} // namespace vx
