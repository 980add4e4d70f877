/*
 * Builds the fixed-size modal estimation dialog and ties its widgets to two sources: the form
 * model supplies the captions, and `modele_` the box values, the state of the validate button and
 * the progress bar. Clicks go through `bouton()` into `modele_`, whose callbacks then write back
 * to the read-only boxes. The constructor creates the boxes first, installs the callbacks next and
 * runs `Form_Load` last, so that changes made by the load find their widgets. Validating applies
 * the model's result to the program and accepts the dialog; quitting only rejects it.
 */
#include "estimwindow.h"

#include "app/estimformulaires.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "platform/safestate.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

namespace vx {

namespace {

// Twips to pixels at 96 dpi.
int px(int twips) { return twips / 15; }

const char* const kFond = "#0000FF";         // &H00FF0000& (blue)
const char* const kCadre = "#000080";        // dark blue frames
const char* const kSuggestion = "#C0FFC0";   // light green
const char* const kActuel = "#FFFFC0";       // light yellow

QLabel* etiquette(QWidget* parent, const QString& texte, int x, int y, int w) {
    auto* l = new QLabel(texte, parent);
    l->setGeometry(x, y, w, 20);
    l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    return l;
}

// The control `nom` of the form model, its designed caption given when it has
// none yet; `montre` shows each caption it takes (the translation's too).
template <class F>
void suitLibelle(FormModel& f, const QString& nom, const char* francais, QObject* garde, F montre) {
    // The lambda below keeps this reference, so the control must outlive `garde`, whose
    // destruction ends the connection.
    Control& c = f[nom];
    // Set before connecting, so the designed caption is not shown twice; a caption already
    // present, such as a translated one, is kept.
    if (c.caption().isEmpty()) c.setCaption(QString::fromUtf8(francais));
    QObject::connect(&c, &Control::propertiesChanged, garde, [&c, montre] { montre(c.caption()); });
    // The signal reports later changes only, so the present caption is shown by hand.
    montre(c.caption());
}

// A white caption bound to the control `nom`.
QLabel* libelle(FormModel& f, QWidget* parent, const QString& nom, const char* francais, int x, int y, int w) {
    QLabel* l = etiquette(parent, QString(), x, y, w);
    l->setObjectName(nom);
    suitLibelle(f, nom, francais, l, [l](const QString& t) { l->setText(t); });
    return l;
}

} // namespace

EstimWindow::EstimWindow(drive::Estimations::Calcul calcul, QWidget* parent)
    : QDialog(parent), modele_(std::move(calcul)) {
    setObjectName(QStringLiteral("ESTIM"));
    FormModel& fm = fm_;
    if (fm.caption().isEmpty()) fm.setCaption(QStringLiteral("ESTIMATIONS de la DECOUPE"));
    setWindowTitle(fm.caption());
    connect(&fm, &FormModel::captionChanged, this, &QWidget::setWindowTitle);
    // Translated at its load and at each activation.
    forms::setTraduction(this, [&fm] { Traduire_Form(fm); });
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // 9075 by 6120 twips gives 605 by 408 pixels; the menu bar below takes its width from this, so
    // the size must be set first.
    setFixedSize(px(9075), px(6120));
    setStyleSheet(QStringLiteral("QDialog#ESTIM { background: %1; }").arg(QLatin1String(kFond)));

    auto* menu = new QMenuBar(this);
    QAction* quitter = menu->addAction(QString());
    quitter->setObjectName(QStringLiteral("IM_Quit"));
    suitLibelle(fm, QStringLiteral("IM_Quit"), "&Quitter", quitter, [quitter](const QString& t) { quitter->setText(t); });
    connect(quitter, &QAction::triggered, this, &QDialog::reject);
    // No layout manages the bar, so it is placed by hand; its 22 pixels end above the first row at
    // y = 30.
    menu->setGeometry(0, 0, width(), 22);

    // Top: steps, material, chords.
    const struct {
        int i;
        const char* legende;
        const char* unite;
        int y;
    } haut[] = {{10, "Nbre Pas :", "", 30}, {11, "Matériau :", "", 55}, {12, "Corde Emplanture :", "mm", 80},
                {13, "Corde Saumon :", "mm", 105}};
    for (const auto& h : haut) {
        libelle(fm, this, QStringLiteral("Label%1").arg(h.i), h.legende, 10, h.y, 140);
        QLineEdit* b = ajouteBoite(this, h.i, QStringLiteral("white"));
        // The material row gets a wide box because it holds text and has no unit label at 275 to
        // run into.
        b->setGeometry(150, h.y, h.i == 11 ? 430 : 120, 20);
        if (*h.unite) etiquette(this, QString::fromUtf8(h.unite), 275, h.y, 40);
    }

    auto cadre = [this, &fm](const QString& nom, const char* titre, int x) {
        auto* f = new QGroupBox(this);
        f->setObjectName(nom);
        suitLibelle(fm, nom, titre, f, [f](const QString& t) { f->setTitle(t); });
        f->setGeometry(x, 135, 285, 205);
        f->setStyleSheet(QStringLiteral("QGroupBox { background: %1; color: white; font-weight: bold; }")
                             .arg(QLatin1String(kCadre)));
        return f;
    };
    QGroupBox* actuel = cadre(QStringLiteral("Frame1"), "Données actuelles", 10);
    QGroupBox* suggestion = cadre(QStringLiteral("Frame2"), "Suggestion", 305);
    const struct {
        int i;
        const char* legende;
        const char* unite;
    } lignes[] = {{1, "Peau Emplanture", "mm"}, {2, "Peau Saumon", "mm"}, {3, "Vitesse", "mm/s"},
                  {4, "Chauffe", "%"},          {0, "Durée Prévue", "mm:ss"}};
    // Runs parallel to `lignes`: at k = 2 the speed is box 3 on the current side and box 7 on the
    // suggested side. Reordering one table without the other would pair a legend with the wrong
    // value.
    const int suggestions[] = {5, 6, 7, 8, 9};
    for (int k = 0; k < 5; ++k) {
        const int y = 30 + 34 * k;
        for (QGroupBox* f : {actuel, suggestion}) {
            const bool sug = f == suggestion;
            const int i = sug ? suggestions[k] : lignes[k].i;
            libelle(fm, f, QStringLiteral("Label%1").arg(i), lignes[k].legende, 8, y, 120);
            QLineEdit* b = ajouteBoite(f, i, QLatin1String(sug ? kSuggestion : kActuel));
            // The suggested speed leaves room for "+" and "-".
            const bool vitesse = sug && k == 2;
            // The short box ends at 190, leaving 193 to 213 for "+" and 215 to 235 for "-", with
            // the unit at 238. A normal box ends at 210, with its unit at 215.
            b->setGeometry(130, y, vitesse ? 60 : 80, 22);
            etiquette(f, QString::fromUtf8(lignes[k].unite), vitesse ? 238 : 215, y, 45);
        }
    }
    // "+" and "-" beside the suggested speed.
    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(k == 0 ? QStringLiteral("+") : QStringLiteral("-"), suggestion);
        b->setObjectName(QStringLiteral("Command3(%1)").arg(k));
        // The y must stay that of row k = 2 in the loop above, 30 + 34 * 2 = 98.
        b->setGeometry(k == 0 ? 193 : 215, 30 + 34 * 2, 20, 22);
        bouton(b, [this, k] { modele_.Command3_Click(k); });
    }

    auto* calc = new QPushButton(this);
    calc->setObjectName(QStringLiteral("Command2"));
    suitLibelle(fm, QStringLiteral("Command2"), "Calc", calc, [calc](const QString& t) { calc->setText(t); });
    calc->setGeometry(10, 350, 120, 30);
    bouton(calc, [this] { modele_.Command2_Click(); });

    auto* valider = new QPushButton(this);
    valider->setObjectName(QStringLiteral("Command1"));
    suitLibelle(fm, QStringLiteral("Command1"), "Valider ces Données", valider,
                [valider](const QString& t) { valider->setText(t); });
    valider->setGeometry(440, 350, 150, 30);
    bouton(valider, [this] {
        // Applied before the dialog closes; an exception here skips `accept()`, so the dialog is
        // not accepted.
        appliqueEstimation(modele_.Command1_Click());
        accept();
    });

    auto* barre = new QProgressBar(this);
    barre->setObjectName(QStringLiteral("ProgressBar1"));
    barre->setGeometry(140, 355, 290, 20);
    // `QProgressBar` ignores a value outside its range, so `barreValeur()` has to stay within 0 to
    // 100 to show.
    barre->setRange(0, 100);

    // The controls follow the model.
    auto suit = [this, valider, barre] {
        valider->setEnabled(modele_.valideActif());
        barre->setVisible(modele_.barreVisible());
        barre->setValue(modele_.barreValeur());
    };
    modele_.etatChange = suit;
    modele_.boiteChangee = [this](int i, const QString& t) {
        // An index without a box yields a null pointer from `value()` and is skipped.
        if (QLineEdit* b = boites_.value(i)) b->setText(t);
    };
    // Brings the button and the bar to the model's initial state, before any change is notified.
    suit();

    // Needs the boxes and both callbacks in place, since `boiteChangee` finds its target through
    // `boites_`.
    safety::runHandler([this] { modele_.Form_Load(entreesEstimation()); });
    forms::traduit(this);
}

EstimWindow::~EstimWindow() = default;

// The registered factory holds its own copy of `calcul` and makes a new dialog, with a new model,
// at each call.
void EstimWindow::registerForm(drive::Estimations::Calcul calcul) {
    forms::registerForm(QStringLiteral("ESTIM"),
                        [calcul](QWidget* owner) -> QWidget* { return new EstimWindow(calcul, owner); });
}

// Creates the read-only box `i`, fills it with the model's current text and records it in
// `boites_`, where `boiteChangee` looks it up. Each index must be used once, as a second insert
// would replace the first box and leave it without updates. The caller sets the geometry.
QLineEdit* EstimWindow::ajouteBoite(QWidget* parent, int i, const QString& couleur) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignCenter);
    b->setStyleSheet(QStringLiteral("background: %1; color: black; font-weight: normal;").arg(couleur));
    b->setText(modele_.texte(i));
    boites_.insert(i, b);
    return b;
}

void EstimWindow::bouton(QPushButton* b, const std::function<void()>& corps) {
    // `corps` is captured by value because the click comes long after the caller's temporary
    // function is gone.
    connect(b, &QPushButton::clicked, this, [corps] { safety::runHandler(corps); });
}

} // namespace vx
