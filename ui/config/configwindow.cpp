/*
 * Builds the fixed-size configuration window and ties its widgets by name to the controls of the
 * form model "FrmConfig". Model changes reach the widgets through the bind functions and the
 * signal connections made here. User actions go the other way, as a control name handed to the
 * controller found at that moment, or as a direct write into the control's text. The grbl port and
 * speed bypass the model and are written straight into config(). A controller has to exist before
 * the window is constructed, since the builders read the controls as they go, and its show()
 * follows once the widgets are connected.
 */
#include "configwindow.h"

#include "config_form.h"
#include "controls/numentry/kivra.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "drive/grbl.h"
#include "drive/motion.h"
#include "platform/keyfilters.h"
#include "platform/safestate.h"
#include "ui/main/main_binding.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"
#include "ui/common/vue3dwidget.h"
#include "view3d/scene3d.h"
#include "view3d/viewer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QIntValidator>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <functional>
#include <utility>

namespace vx::frmconfig {

using namespace vx::mainwin;

namespace {

// 11625 x 8940 twips at 15 twips a pixel.
constexpr int kWidth = 775;
// This height is not the quotient of the twips above: 8940 / 15 gives 596, and the window uses 40
// pixels more. The layout relies on it: the tabs take 26 to 384 and the movements frame 388 to
// 631, leaving 5 pixels at the bottom.
constexpr int kHeight = 636;

FormModel& model() { return form(QStringLiteral("FrmConfig")); }
Control& ctl(const QString& name) { return model()[name]; }

// Runs `fn` on the control's leaving.
class FocusOut : public QObject {
public:
    // The filter is a child of the widget it watches, so the two die together and callers can drop
    // the pointer returned by new.
    FocusOut(QWidget* w, std::function<void()> fn) : QObject(w), fn_(std::move(fn)) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        // The reason for the focus loss is not looked at, so switching to another window runs the
        // handler just as tabbing away does. It runs before the widget has processed the event
        // itself.
        if (e->type() == QEvent::FocusOut) fn_();
        // Returning false lets the event go on to the widget, which still needs it to end its own
        // editing state.
        return false;
    }

private:
    std::function<void()> fn_;
};

// What a click or a leaving of the control `name` runs in the controller.
std::function<void()> clic(const QString& name) {
    // The name is captured by value and the controller is looked up when the click comes, not when
    // the connection is made. Without a controller the click does nothing.
    return [name] {
        if (ConfigController* k = controller()) k->clique(name);
    };
}
std::function<void()> depart(const QString& name) {
    return [name] {
        if (ConfigController* k = controller()) k->quitte(name);
    };
}

// The new widget `w` placed at `r` and bound to the control `name` by `lie`.
template <class W, class Lie>
W* place(W* w, const QString& name, QRect r, Lie lie) {
    // The binder is any callable taking the widget and its control, so one helper serves all the
    // widget kinds. It runs after the geometry is set. Ownership stays with the parent that was
    // given to the widget's constructor.
    w->setGeometry(r);
    lie(w, ctl(name));
    return w;
}

// An editable combo whose text is the control's text: typing sets the text
// (its change handling), a choice from the list runs the click handling.
QComboBox* texteCombo(QWidget* parent, const QString& name, QRect r) {
    auto* w = new QComboBox(parent);
    w->setEditable(true);
    w->setGeometry(r);
    Control& c = ctl(name);
    bindCommon(w, c);
    // The list is copied from the control once, at creation; the connections below follow the
    // text, not the items.
    w->addItems(c.items());
    auto apply = [w, &c] {
        // Typing sets the control's text, which comes back here through textChanged. The
        // comparison ends that loop, and also keeps the cursor in place: setEditText would throw
        // it to the end of the box while the user types in the middle.
        if (w->currentText() != c.text()) w->setEditText(c.text());
    };
    QObject::connect(&c, &Control::textChanged, w, apply);
    // textEdited reports the user's typing and not setEditText, so a text coming from the model is
    // not sent back to it.
    QObject::connect(w->lineEdit(), &QLineEdit::textEdited, &c, [&c](const QString& t) { c.setText(t); });
    // A choice from the list does not emit textEdited, so it needs this separate path. The item's
    // text is what the controller receives.
    QObject::connect(w, &QComboBox::activated, w, [w, name](int i) {
        if (ConfigController* k = controller()) k->choisitDansListe(name, w->itemText(i));
    });
    new FocusOut(w, depart(name));
    apply();
    return w;
}

QLineEdit* boite(QWidget* parent, const QString& name, QRect r, bool quitte = false) {
    auto* w = place(new QLineEdit(parent), name, r, bindLineEdit);
    // Asked for just where the controller has work to do on leaving the box; by default the box
    // has its binding alone.
    if (quitte) new FocusOut(w, depart(name));
    return w;
}

QLabel* etiquette(QWidget* parent, const QString& name, QRect r) {
    return place(new QLabel(parent), name, r, bindLabel);
}

QCheckBox* caseACocher(QWidget* parent, const QString& name, QRect r) {
    return place(new QCheckBox(parent), name, r, bindCheck);
}

QRadioButton* option(QWidget* parent, const QString& name, QRect r) {
    auto* w = new QRadioButton(parent);
    w->setGeometry(r);
    w->setAutoExclusive(false);  // the controller clears the others of the group
    bindButton(w, ctl(name));
    Control& c = ctl(name);
    auto apply = [w, &c] {
        // setChecked does not emit clicked, so a value set by the model updates the button without
        // calling the controller again.
        if (w->isChecked() != (c.value() != 0)) w->setChecked(c.value() != 0);
    };
    QObject::connect(&c, &Control::valueChanged, w, apply);
    QObject::connect(w, &QRadioButton::clicked, w, [w, name] {
        if (ConfigController* k = controller()) k->clique(name);
        // With auto-exclusion off, Qt toggles the button at each click, even one already chosen.
        // Say the value is 1 and the button is checked: the click unchecks it, the controller
        // leaves the value at 1, and no change signal need come. Reading the value back here
        // checks it again.
        w->setChecked(ctl(name).value() != 0);
    });
    apply();
    return w;
}

QPushButton* bouton(QWidget* parent, const QString& name, QRect r) {
    auto* w = place(new QPushButton(parent), name, r, bindButton);
    QObject::connect(w, &QPushButton::clicked, w, clic(name));
    return w;
}

// A button whose text is its own, not the control's caption.
QPushButton* boutonTexte(QWidget* parent, const QString& name, const QString& texte, QRect r) {
    auto* w = place(new QPushButton(texte, parent), name, r, bindCommon);
    QObject::connect(w, &QPushButton::clicked, w, clic(name));
    return w;
}

kivra::UserControl1* entree(QWidget* parent, const QString& name, QRect r) {
    return place(new kivra::UserControl1(parent), name, r, bindKivra);
}

QScrollBar* barre(QWidget* parent, const QString& name, QRect r) {
    return place(new QScrollBar(Qt::Horizontal, parent), name, r, [](QScrollBar* w, Control& c) { bindScroll(w, c); });
}

QGroupBox* cadre(QWidget* parent, const QString& name, QRect r) {
    return place(new QGroupBox(parent), name, r, bindFrame);
}

// The box's key filter, as the form's model gives it.
void filtre(QLineEdit* w) { keys::KeyFilter::install(w, filtreTouches(w->objectName())); }


} // namespace

// -------------------------------------------------------------- the window

ConfigWindow::ConfigWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmConfig"));
    // The form's activation translates it.
    forms::setTraduction(
        this,
        [] {
            // The order matters: the form's general translation comes first, then the language's
            // own adjustments, and the caption last, so that neither step overwrites the table
            // name placed at %1. With the default text, a table named T gives "Configuration - T".
            Traduire_Form(model());
            Traduire_Specifique(model(), g().Langue);
            model().setCaption(Texte_Langue(QStringLiteral("FrmConfig"), QStringLiteral("Titre_Table"),
                                            QStringLiteral("Configuration - %1"), {config().Table_Courante}));
        },
        false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    FormModel& f = model();
    setWindowTitle(f.caption());
    // The signal covers later changes only, hence the direct setWindowTitle before it. This is how
    // the caption set by the translation callback reaches the title bar.
    connect(&f, &FormModel::captionChanged, this, &QWidget::setWindowTitle);
    setFixedSize(kWidth, kHeight);

    // Menus.
    auto* barreMenus = new QMenuBar(this);
    barreMenus->setGeometry(0, 0, kWidth, 22);
    // Inside this constructor the lambda hides the file's function of the same name, which makes a
    // numeric entry. It returns the action so that a caller can go on to give it a shortcut.
    auto entree = [this](QMenu* menu, const char* nom) {
        const QString n = QString::fromLatin1(nom);
        QAction* a = menu->addAction(QString());
        bindAction(a, ctl(n));
        connect(a, &QAction::triggered, this, clic(n));
        return a;
    };
    QAction* quitter = barreMenus->addAction(QString());
    bindAction(quitter, ctl(QStringLiteral("IM_QUIT")));
    // Quitting closes the widget instead of calling the controller by name, so it passes through
    // closeEvent and its question like the title bar's close button.
    connect(quitter, &QAction::triggered, this, &QWidget::close);
    auto* tables = barreMenus->addMenu(QString());
    bindMenu(tables, ctl(QStringLiteral("IM_TABLES")));
    entree(tables, "IM_SELECT_TABLE");
    entree(tables, "IM_ADD_TABLE");
    tables->addSeparator()->setObjectName(QStringLiteral("IM_SEP"));
    entree(tables, "IM_ORIGINE");
    entree(tables, "IM_Save");
    auto* jauge = barreMenus->addMenu(QString());
    bindMenu(jauge, ctl(QStringLiteral("IM_Jauge")));
    QAction* montre = entree(jauge, "IM_Jauge_Show");
    montre->setShortcut(QKeySequence(Qt::Key_F12));
    montre->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the window as well as to the menu, which ties F12 to the window
    // itself.
    addAction(montre);

    auto* onglets = new QTabWidget(this);
    onglets->setGeometry(5, 26, kWidth - 10, 358);
    // The pages are made without a parent because addTab hands them to the tab widget.
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    onglets->addTab(page0, QString());
    onglets->addTab(page1, QString());
    bindTabs(onglets, ctl(QStringLiteral("SSTab1")));
    buildTab0(page0);
    buildTab1(page1);
    // The movements frame is a child of the window and not of a page, so it stays in view
    // whichever tab is chosen.
    buildMoves(cadre(this, QStringLiteral("Frame_Deplacements"), QRect(5, 388, kWidth - 10, 243)));
}

void ConfigWindow::buildTab0(QWidget* p) {
    const int x0 = 120, dx = 95;
    const std::pair<const char*, QRect> lignes[] = {
        {"Label_Avance", QRect(8, 34, 105, 20)},
        {"Label_Sens", QRect(8, 60, 105, 20)},
        {"Label_NbPas", QRect(8, 112, 110, 20)},
        {"Label_mm", QRect(8, 138, 110, 20)},
    };
    for (const auto& [nom, r] : lignes) etiquette(p, QString::fromLatin1(nom), r);
    // These tables give the control of each motor column, left to right. The numbers follow no
    // regular step (17, 16, 15, 13), so the order of the entries is what links a box to its motor
    // and cannot be computed from the index.
    const char* const inv[4] = {"Check2", "Check4", "Check6", "Check8"};
    const char* const nbPas[4] = {"Text1", "Text2", "Text3", "Text4"};
    const char* const mm[4] = {"Text17", "Text16", "Text15", "Text13"};
    for (int a = 0; a < 4; ++a) {
        const int x = x0 + a * dx;
        etiquette(p, QStringLiteral("Label_Moteur(%1)").arg(a), QRect(x, 8, 90, 20));
        // Each motor takes two consecutive indices of Combo1, the even one on the first row and
        // the odd one on the second. Motor column 2 thus has Combo1(4) and Combo1(5), at x = 120 +
        // 2 * 95 = 310.
        texteCombo(p, QStringLiteral("Combo1(%1)").arg(2 * a), QRect(x, 32, 60, 22));
        texteCombo(p, QStringLiteral("Combo1(%1)").arg(2 * a + 1), QRect(x, 58, 60, 22));
        caseACocher(p, QString::fromLatin1(inv[a]), QRect(x, 84, 60, 20));
        // filtre chooses its rule from the box's object name, so it has to come after boite has
        // bound the box. These boxes also tell the controller when they are left.
        filtre(boite(p, QString::fromLatin1(nbPas[a]), QRect(x, 110, 80, 22), true));
        filtre(boite(p, QString::fromLatin1(mm[a]), QRect(x, 136, 80, 22), true));
    }
    bouton(p, QStringLiteral("Command5"), QRect(x0 + 4 * dx, 44, 60, 24));
    etiquette(p, QStringLiteral("Label_VMax"), QRect(8, 172, 110, 20));
    filtre(boite(p, QStringLiteral("VMax"), QRect(x0, 170, 60, 22)));
    QGroupBox* perdus = cadre(p, QStringLiteral("Frame_Perdus"), QRect(x0 + 2 * dx, 164, 180, 50));
    etiquette(perdus, QStringLiteral("Label_Perdus"), QRect(8, 22, 60, 20));
    boite(perdus, QStringLiteral("P_Perdus(0)"), QRect(80, 20, 80, 22));

    // The band of buttons and the port.
    bouton(p, QStringLiteral("Command3(0)"), QRect(8, 226, 230, 26));
    bouton(p, QStringLiteral("Command3(1)"), QRect(8, 256, 230, 26));
    option(p, QStringLiteral("Option1"), QRect(250, 226, 60, 20));
    option(p, QStringLiteral("Option2"), QRect(250, 250, 60, 20));
    bouton(p, QStringLiteral("Command3(2)"), QRect(316, 226, 70, 26));
    auto* resultat = boite(p, QStringLiteral("Text10"), QRect(316, 256, 70, 22));
    Control& t10 = ctl(QStringLiteral("Text10"));
    auto couleur = [resultat, &t10] {
        // The colour is one integer with red in the low byte, then green, then blue. For example
        // 0x00FF00 gives 0, 255, 0, which is green, while 0x0000FF gives red and not blue.
        const qint64 c = t10.extra(QStringLiteral("BackColor")).toLongLong();
        resultat->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(%1,%2,%3); color: black; }")
                                    .arg(c & 0xFF)
                                    .arg((c >> 8) & 0xFF)
                                    .arg((c >> 16) & 0xFF));
    };
    connect(&t10, &Control::propertiesChanged, resultat, couleur);
    // Run once by hand, because the signal reports changes and not the colour the control already
    // has.
    couleur();
    // Under the band: why the test failed, as the port says it.
    auto* raison = etiquette(p, QStringLiteral("Label_Port"), QRect(8, 286, kWidth - 30, 40));
    raison->setWordWrap(true);
    raison->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    raison->setStyleSheet(QStringLiteral("QLabel { color: rgb(192,0,0); }"));

    // The data pins against the data register's bits.
    etiquette(p, QStringLiteral("Label_Pin"), QRect(410, 226, 40, 20));
    etiquette(p, QStringLiteral("Label_RegD"), QRect(410, 250, 40, 20));
    for (int i = 0; i < 8; ++i) {
        // Bit i is on pin i + 2, so D0 stands under pin 2 and D7 under pin 9. These labels are not
        // bound to controls, so neither the model nor the translation changes them.
        auto* pin = new QLabel(QString::number(i + 2), p);
        pin->setGeometry(455 + i * 22, 226, 20, 20);
        auto* bit = new QLabel(QStringLiteral("D%1").arg(i), p);
        bit->setGeometry(455 + i * 22, 250, 20, 20);
    }
    // Beside the lost steps, clear of the pin numbers.
    auto* led = etiquette(p, QStringLiteral("Led_USB"), QRect(x0 + 4 * dx, 176, 60, 22));
    led->setAlignment(Qt::AlignCenter);
    Control& ledc = ctl(QStringLiteral("Led_USB"));
    auto allume = [led, &ledc] {
        // Exactly 1 lights the lamp green; any other value shows it grey.
        led->setStyleSheet(ledc.value() == 1 ? QStringLiteral("QLabel { background: rgb(0,200,0); color: black; }")
                                             : QStringLiteral("QLabel { background: rgb(128,128,128); color: white; }"));
    };
    connect(&ledc, &Control::valueChanged, led, allume);
    allume();
}

void ConfigWindow::buildTab1(QWidget* p) {
    // The machine's size: width, length, height.
    const char* const tailles[3][2] = {
        {"Label_Largeur", "Text7"}, {"Label_Longueur", "Text6"}, {"Label_Hauteur", "Text8"}};
    for (int i = 0; i < 3; ++i) {
        etiquette(p, QString::fromLatin1(tailles[i][0]), QRect(8, 10 + 30 * i, 150, 20));
        entree(p, QString::fromLatin1(tailles[i][1]), QRect(160, 8 + 30 * i, 90, 24));
    }
    etiquette(p, QStringLiteral("Label_Moteurs"), QRect(8, 102, 80, 20));
    auto* moteurs = new QComboBox(p);
    moteurs->setGeometry(90, 100, 70, 22);
    bindCombo(moteurs, ctl(QStringLiteral("Combo3")));

    // Two frames of two options: the motors' side (Panneau_Moteur) and the limit switches.
    const char* const paires[2][3] = {{"Frame_Ailes", "Option6", "Option7"}, {"Frame_Butees", "Option8(0)", "Option8(1)"}};
    for (int i = 0; i < 2; ++i) {
        QGroupBox* g = cadre(p, QString::fromLatin1(paires[i][0]), QRect(8 + 128 * i, 130, 120, 50));
        option(g, QString::fromLatin1(paires[i][1]), QRect(8, 22, 50, 20));
        option(g, QString::fromLatin1(paires[i][2]), QRect(60, 22, 50, 20));
    }

    QGroupBox* carte = cadre(p, QStringLiteral("Frame_Carte"), QRect(8, 186, 250, 100));
    auto* cartes = new QComboBox(carte);
    cartes->setGeometry(8, 20, 110, 22);
    // Each board by its stored name; the grbl controller by its description.
    for (const QString& nom : ctl(QStringLiteral("Combo2")).items())
        cartes->addItem(nom == QLatin1String("GRBL")
                            ? Texte_Langue(QStringLiteral("FrmConfig"), QStringLiteral("Carte_Grbl"), QStringLiteral("grbl (port série)"))
                            : nom,
                        nom);
    // This combo does without bindCombo because what it displays can differ from what is stored.
    // Its name, its display and its choice are therefore handled one by one here.
    cartes->setObjectName(QStringLiteral("Combo2"));
    auto montreCarte = [cartes] {
        // The search is on the item's data, so the stored "GRBL" finds the entry that displays a
        // description. If no data matches, setCurrentText on a non-editable combo selects an item
        // with that exact text or else leaves the selection alone.
        const int i = cartes->findData(ctl(QStringLiteral("Combo2")).text());
        if (i >= 0) cartes->setCurrentIndex(i);
        else cartes->setCurrentText(ctl(QStringLiteral("Combo2")).text());
    };
    connect(&ctl(QStringLiteral("Combo2")), &Control::textChanged, cartes, montreCarte);
    montreCarte();
    connect(cartes, &QComboBox::activated, cartes, [cartes](int i) {
        // The controller gets the stored name and not the displayed one: choosing the grbl
        // description sends "GRBL". activated comes from the user's choice alone, so montreCarte
        // does not trigger it.
        if (ConfigController* k = controller()) k->choisitDansListe(QStringLiteral("Combo2"), cartes->itemData(i).toString());
    });
    caseACocher(carte, QStringLiteral("Check1"), QRect(128, 20, 115, 20));
    // The board's pins: heat, timer, motors.
    const char* const broches[3][2] = {{"Label_PinP", "ComboP"}, {"Label_PinT", "ComboT"}, {"Label_PinM", "ComboM"}};
    for (int i = 0; i < 3; ++i) {
        etiquette(carte, QString::fromLatin1(broches[i][0]), QRect(8 + 80 * i, 48, 75, 18));
        texteCombo(carte, QString::fromLatin1(broches[i][1]), QRect(8 + 80 * i, 68, 70, 22));
    }

    // A grbl controller's serial port: the system's ports or a typed device,
    // its speed, and a test that connects and shows its banner and state.
    etiquette(p, QStringLiteral("Label_Grbl"), QRect(8, 294, 92, 20));
    auto* ports = new QComboBox(p);
    ports->setObjectName(QStringLiteral("Combo_GrblPort"));
    ports->setEditable(true);
    ports->setGeometry(102, 292, 122, 22);
    for (const QSerialPortInfo& i : QSerialPortInfo::availablePorts()) ports->addItem(i.systemLocation());
    // This must follow the filling of the list and precede the connection. The first item added to
    // an empty combo becomes its current text; were the handler already connected, that port would
    // replace the configured one. Being editable, the combo also shows a configured port that is
    // absent from the list.
    ports->setCurrentText(config().Grbl_Port);
    // Both typing and choosing from the list arrive here, so the configuration follows every
    // keystroke, with the outer spaces removed.
    connect(ports, &QComboBox::currentTextChanged, ports, [](const QString& t) { config().Grbl_Port = t.trimmed(); });
    auto* vitesses = new QComboBox(p);
    vitesses->setObjectName(QStringLiteral("Combo_GrblVitesse"));
    vitesses->setEditable(true);
    vitesses->setGeometry(228, 292, 76, 22);
    for (int v : {9600, 19200, 38400, 57600, 115200, 230400, 250000}) vitesses->addItem(QString::number(v));
    vitesses->setValidator(new QIntValidator(1, 4000000, vitesses));
    vitesses->setCurrentText(QString::number(config().Grbl_Vitesse));
    connect(vitesses, &QComboBox::currentTextChanged, vitesses, [](const QString& t) {
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        // An empty or unreadable text leaves the last good speed in place. Partial numbers do
        // count: typing 115200 into an empty box stores 1, 11, 115 and so on until the last digit.
        if (ok && v > 0) config().Grbl_Vitesse = v;
    });
    auto* etat = new QLabel(p);
    etat->setObjectName(QStringLiteral("Label_GrblEtat"));
    etat->setGeometry(408, 288, 344, 36);
    etat->setWordWrap(true);
    // Built with place and not bouton, so the click does not go to the controller; the handler
    // below does the whole test.
    auto* essai = place(new QPushButton(p), QStringLiteral("Command_Grbl"), QRect(308, 291, 96, 24), bindButton);
    connect(essai, &QPushButton::clicked, etat, [etat] {
        // The port belongs to a run while a motion runs.
        if (drive::motion().running()) return;
        // The test runs in the interface's thread, so the window does not respond until it
        // returns. Override cursors stack, which is why this call needs its matching restore right
        // after the test.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const drive::grbl::Resultat r = drive::grbl::teste(config().Grbl_Port, config().Grbl_Vitesse);
        QApplication::restoreOverrideCursor();
        // A connection giving banner B and state Idle shows "B : Idle", and an error, if there is
        // one, goes on a second line. Without a connection the error stands alone, with no empty
        // line before it.
        QString t = r.connecte ? r.banniere + QStringLiteral(" : ") + r.etat : QString();
        if (!r.erreur.isEmpty()) t += (t.isEmpty() ? QString() : QStringLiteral("\n")) + r.erreur;
        etat->setText(t);
    });

    // The machine preview, turned and zoomed with the mouse as the 3D views are.
    vue3d_ = std::make_unique<v3d::Vue3D>(v3d::scene3d(), v3d::etatVue3d(), 480, 214);
    // The widget works on the view that the window owns through vue3d_, so it must not outlive it;
    // the destructor sees to that order. Its size repeats the 480 by 214 given to the view.
    auto* vue = new ui::Vue3DWidget(*vue3d_, p);
    vue->setGeometry(270, 8, 480, 214);
    // The view is also published outside the window as a bare pointer, which the destructor has to
    // withdraw.
    setVueApercu(vue3d_.get());
    for (int i = 0; i < 3; ++i) option(p, QStringLiteral("Option3(%1)").arg(i), QRect(270 + i * 90, 228, 85, 20));

    // A CNC controller's G-code: the letters of the second side's axes and
    // the spindle value of 100 % heat.
    etiquette(p, QStringLiteral("Label_Gcode"), QRect(270, 258, 90, 20));
    auto* lettres = new QComboBox(p);
    lettres->setGeometry(365, 256, 80, 22);
    bindCombo(lettres, ctl(QStringLiteral("Combo_Gcode")));
    etiquette(p, QStringLiteral("Label_SMax"), QRect(460, 258, 60, 20));
    boite(p, QStringLiteral("Text_SMax"), QRect(525, 256, 80, 24));
}

void ConfigWindow::buildMoves(QWidget* f) {
    // The jog pads: bottom, right, left, top of each side.
    const QPoint pads[2] = {QPoint(40, 30), QPoint(200, 30)};
    const QPoint places[4] = {QPoint(36, 72), QPoint(72, 36), QPoint(0, 36), QPoint(36, 0)};
    const char* const fleches[4] = {"v", ">", "<", "^"};
    for (int i = 0; i < 8; ++i) {
        // The index holds both the side (i / 4) and the direction (i % 4). Command1(6) is side 1,
        // direction 2: (200, 30) + (0, 36) puts "<" at (200, 66). The tables of places and arrows
        // must keep the same order, or an arrow would sit on another direction's button.
        const QPoint at = pads[i / 4] + places[i % 4];
        boutonTexte(f, QStringLiteral("Command1(%1)").arg(i), QString::fromLatin1(fleches[i % 4]),
                    QRect(at.x(), at.y(), 34, 34));
    }
    // The jog distance of each side, under its pad.
    const char* const pas[2][2] = {{"Label_Gauche", "Text12"}, {"Label_Droit", "Text9"}};
    for (int i = 0; i < 2; ++i) {
        etiquette(f, QString::fromLatin1(pas[i][0]), QRect(pads[i].x(), 140, 100, 18));
        filtre(boite(f, QString::fromLatin1(pas[i][1]), QRect(pads[i].x(), 160, 60, 22)));
    }
    caseACocher(f, QStringLiteral("Check10"), QRect(40, 190, 120, 20));
    caseACocher(f, QStringLiteral("Check11"), QRect(40, 212, 120, 20));
    QPushButton* stop = bouton(f, QStringLiteral("Command2"), QRect(170, 188, 90, 40));
    Control& stopc = ctl(QStringLiteral("Command2"));
    auto jaune = [stop, &stopc] {
        const qint64 c = stopc.extra(QStringLiteral("BackColor")).toLongLong();
        // With red in the low byte, 0xFFFF is full red and full green, hence yellow. Any other
        // colour clears the style sheet and gives the button back its normal look.
        stop->setStyleSheet(c == 0xFFFF ? QStringLiteral("QPushButton { background: yellow; }") : QString());
    };
    connect(&stopc, &Control::propertiesChanged, stop, jaune);

    etiquette(f, QStringLiteral("Label_Vitesse"), QRect(320, 24, 110, 18));
    barre(f, QStringLiteral("HScroll1"), QRect(320, 44, 150, 18));
    etiquette(f, QStringLiteral("Indice1"), QRect(476, 44, 30, 18));
    etiquette(f, QStringLiteral("Label_mms"), QRect(506, 44, 40, 18));
    QGroupBox* chauffe = cadre(f, QStringLiteral("Frame9"), QRect(320, 70, 230, 70));
    caseACocher(chauffe, QStringLiteral("PB_Chauffe"), QRect(8, 20, 70, 20));
    barre(chauffe, QStringLiteral("HScroll11"), QRect(8, 44, 150, 18));
    // The box shows a value and takes no typing; the bar beside it is what the user moves.
    boite(chauffe, QStringLiteral("Indice"), QRect(162, 42, 36, 22))->setReadOnly(true);
    etiquette(chauffe, QStringLiteral("Label_Pourcent"), QRect(198, 44, 30, 18));
    QGroupBox* etalon = cadre(f, QStringLiteral("Frame8"), QRect(560, 20, 195, 215));
    etiquette(etalon, QStringLiteral("Label_Etalonnage"), QRect(8, 20, 100, 18));
    barre(etalon, QStringLiteral("HScroll2"), QRect(8, 40, 130, 18));
    boite(etalon, QStringLiteral("Text5"), QRect(142, 38, 40, 22))->setReadOnly(true);
    // Buttons 0 and 1 share one rectangle, and so do 2 and 3, with ">" for the even ones and "||"
    // for the odd. If both of a pair are visible, the later one, "||", covers the other.
    for (int i = 0; i < 4; ++i)
        boutonTexte(etalon, QStringLiteral("Command4(%1)").arg(i), i % 2 == 0 ? QStringLiteral(">") : QStringLiteral("||"),
                    QRect(8, i < 2 ? 66 : 130, 40, 30));
    auto* timer = boite(etalon, QStringLiteral("Text11"), QRect(56, 130, 60, 24));
    timer->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: rgb(0,255,0); font-weight: bold; }"));
    etiquette(etalon, QStringLiteral("Label42"), QRect(56, 160, 130, 20));
}

void ConfigWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow()) {
        // The window that took the activation: another form of the program
        // (the gauge), not a message box or a file dialog of this one.
        QWidget* autre = QApplication::activeWindow();
        // The name stays empty when the activation goes to another application, since
        // activeWindow() is then null, and also for a dialog. Coming back from either does not run
        // the activation again.
        autreForme_ = autre && autre != this && !qobject_cast<QDialog*>(autre) ? autre->objectName() : QString();
        return;
    }
    // Back from another form: the activation runs again.
    if (!autreForme_.isEmpty()) {
        // Cleared before the call, so that an activation change raised while Form_Activate runs
        // does not start it a second time.
        autreForme_.clear();
        if (ConfigController* k = controller(); k && k->shown()) k->Form_Activate();
    }
}

// The published pointer is withdrawn only while it is still this window's, so that a view
// published since by another window stays in place.
ConfigWindow::~ConfigWindow() {
    // The view's widget goes before the view it shows.
    if (vueApercu() == vue3d_.get()) setVueApercu(nullptr);
    // Members are destroyed before the QWidget base deletes its children. Left to the base, the
    // widget would still exist after vue3d_ had freed the view it refers to. Deleting it here also
    // removes it from the children, so it is not deleted twice.
    delete findChild<ui::Vue3DWidget*>(QStringLiteral("Picture3"));
}

void ConfigWindow::closeEvent(QCloseEvent* e) {
    // The closing sequence runs once, whichever way the window closes;
    // Cancel to its question keeps the window open.
    if (!closing_) {
        // Form_Unload may put up a question or close the window itself. A close event arriving
        // meanwhile finds the flag set, skips the sequence and is accepted.
        closing_ = true;
        bool ferme = true;
        // With no controller, or one that is not shown, there is nothing to ask and the window
        // closes.
        if (ConfigController* k = controller(); k && k->shown()) ferme = k->Form_Unload();
        // Reset before the answer is examined, so that after a Cancel the next attempt asks again.
        closing_ = false;
        if (!ferme) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

void ConfigWindow::registerForm() {
    // The model and its handlers exist from the start-up on (install()); the
    // window is made each time the form is shown, and deleted when closed.
    forms::registerForm(QStringLiteral("FrmConfig"), [](QWidget* owner) -> QWidget* {
        // The controller is reused if there is one and installed otherwise, before the window is
        // built, because the constructor reads texts, items and values from the model. show()
        // comes last, when the widgets are already listening to the changes it may make.
        ConfigController& k = controller() ? *controller() : install();
        auto* w = new ConfigWindow(owner);
        k.show();
        return w;
    });
}

} // namespace vx::frmconfig
