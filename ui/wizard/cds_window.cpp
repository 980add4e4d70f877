/*
 * Builds the cut wizard's dialog and ties it to the form model. The constructor makes the widgets
 * tab by tab and binds them by name to the model's controls, so that the model holds the state
 * while the widgets show it and report the user's actions. Clicks and typed keys go to the form's
 * handlers or to the placement functions; in the other direction, a set of hooks lets the form
 * side close the window, move the focus or ask for the screen size. After construction, load()
 * must run the form's own loading before the window is sized and placed.
 */
#include "cds_window.h"

#include "cds_form.h"
#include "cds_model.h"
#include "cds_placement.h"

#include "controls/numentry/kivra.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "platform/safestate.h"
#include "platform/keyfilters.h"
#include "platform/textbox.h"
#include "ui/block/bloc_graphique.h"
#include "ui/block/panneau_materiau_widget.h"
#include "ui/block/vue_graphique_bloc.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"
#include "ui/common/widgethelpers.h"
#include "ui/main/main_binding.h"
#include "ui/main/profilechart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace vx::cds {

namespace {

using namespace vx::mainwin;

// The captions carry accents, as in Découpe, so they need the UTF-8 reading; control names are
// plain ASCII and go through fromLatin1.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
int px(double twips) { return int(std::lround(twips / kTwipsParUnite)); }

// A colour number (R + 256 G + 65536 B).
QColor couleur(const QVariant& v, QColor defaut) {
    if (!v.isValid()) return defaut;
    const qint64 c = v.toLongLong();
    // Red sits in the low byte, the reverse of the usual RRGGBB order: 0x00FFFF is red 255, green
    // 255, blue 0, which is yellow.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A dial picture and its needle: the needle's line (twips) drawn from its
// control's extras X1, Y1, X2, Y2.
class Cadran : public QWidget {
public:
    // Keeps a reference to the needle's control, which must therefore outlive the dial. A change
    // of its extras triggers a repaint, so moving the needle takes no call to this class.
    Cadran(Control& ligne, QWidget* parent) : QWidget(parent), ligne_(ligne) {
        setFixedSize(px(2 * kPivotX), px(kPivotY + 120));
        connect(&ligne_, &Control::propertiesChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(32, 32, 32));
        auto pt = [this](const char* x, const char* y) {
            return QPointF(ligne_.extra(QString::fromLatin1(x)).toDouble() / kTwipsParUnite,
                           ligne_.extra(QString::fromLatin1(y)).toDouble() / kTwipsParUnite);
        };
        const QPointF pivot = pt("X1", "Y1");
        const double r = pivot.x() / 2;
        // The graduation: the needle's course from 90 to 260 degrees.
        p.setPen(QPen(QColor(200, 200, 200), 1));
        for (int deg = 90; deg <= 260; deg += 10) {
            // Angles turn clockwise on screen from straight down, because Y grows downwards: 90
            // points left at (-1, 0), 180 points up at (0, -1) and 260 ends right and slightly up
            // at about (0.98, -0.17).
            const double a = deg * M_PI / 180;
            const QPointF dir(-std::sin(a), std::cos(a));
            p.drawLine(pivot + dir * (r + 2), pivot + dir * (r + 6));
        }
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(pivot, pt("X2", "Y2"));
    }

private:
    Control& ligne_;
};

} // namespace

void CdsWindow::garde(QWidget* w, const QString& name) { widgets_.insert(name.toLower(), w); }

// Form_Load does not run here but in load(), once the widgets are bound and the hooks are set, so
// what it writes to the model has a widget to appear in. install() runs in the initialiser list
// because the body reads the model from its first lines.
CdsWindow::CdsWindow(QWidget* parent) : QDialog(parent), form_(install()) {
    setObjectName(QStringLiteral("F_CDS"));
    forms::setTraduction(this, [this] { form_.Traduit(); });
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FormModel& f = form_.model();
    setWindowTitle(f.caption());
    connect(&f, &FormModel::captionChanged, this, &QWidget::setWindowTitle);

    // The connections below keep references to these controls beyond the constructor, so the model
    // must hold each control at a fixed address while the window lives.
    auto ctl = [&f](const QString& name) -> Control& { return f[name]; };
    auto ligne = [&](QWidget* p, const QString& name) {
        auto* e = new QLineEdit(p);
        Control& c = ctl(name);
        bindLineEdit(e, c);
        if (c.extra(QStringLiteral("BackColor")).isValid()) {
            e->setStyleSheet(QStringLiteral("background-color: %1; color: %2; font-weight: bold;")
                                 .arg(couleur(c.extra(QStringLiteral("BackColor")), Qt::white).name(),
                                      couleur(c.extra(QStringLiteral("ForeColor")), Qt::black).name()));
        }
        // Sends the box's key and paste events through eventFilter(), which hands the typed
        // characters to KeyPress under the box's object name.
        e->installEventFilter(this);
        garde(e, name);
        return e;
    };
    auto entree = [&](QWidget* p, const QString& name) {
        auto* k = new kivra::UserControl1(p);
        bindKivra(k, ctl(name));
        garde(k, name);
        return k;
    };
    auto coche = [&](QWidget* p, const QString& name) {
        auto* c = new QCheckBox(p);
        bindCheck(c, ctl(name));
        garde(c, name);
        return c;
    };
    auto option = [&](QWidget* p, const QString& name) {
        auto* r = new QRadioButton(p);
        bindCheck(r, ctl(name));
        garde(r, name);
        return r;
    };
    auto bouton = [&](QWidget* p, const QString& name, std::function<void()> clic) {
        auto* b = new QPushButton(p);
        bindButton(b, ctl(name));
        if (b->text().isEmpty()) b->setText(QStringLiteral("..."));
        connect(b, &QPushButton::clicked, this, std::move(clic));
        garde(b, name);
        return b;
    };
    auto liste = [&](QWidget* p, const QString& name) {
        auto* c = new QComboBox(p);
        bindCombo(c, ctl(name));
        garde(c, name);
        return c;
    };
    auto etiquette = [&](QWidget* p, const QString& name) {
        auto* l = new QLabel(p);
        Control& c = ctl(name);
        bindLabel(l, c);
        // Rebuilds the whole style sheet from the control's two colours, at creation and again
        // after a property change. A colour that is not set adds nothing, so removing both brings
        // back the plain label.
        auto teinte = [l, &c] {
            const QColor fond = couleur(c.extra(QStringLiteral("BackColor")), QColor());
            const QColor texte = couleur(c.extra(QStringLiteral("ForeColor")), QColor());
            QString st;
            // A text on a coloured box keeps a margin inside it.
            if (fond.isValid()) st += QStringLiteral("background-color: %1; padding: 2px 6px;").arg(fond.name());
            if (texte.isValid()) st += QStringLiteral("color: %1; font-weight: bold;").arg(texte.name());
            l->setStyleSheet(st);
        };
        connect(&c, &Control::propertiesChanged, l, teinte);
        teinte();
        l->setAlignment(Qt::AlignCenter);
        garde(l, name);
        return l;
    };
    auto barre = [&](QWidget* p, const QString& name, Qt::Orientation o) {
        auto* b = new QScrollBar(o, p);
        bindScroll(b, ctl(name));
        garde(b, name);
        return b;
    };
    auto cadre = [&](QWidget* p, const QString& name) {
        auto* g = new QGroupBox(p);
        bindFrame(g, ctl(name));
        garde(g, name);
        return g;
    };
    // The captions beside the fields: the control array "Libelle", in the
    // order they are made, so that the language files name each of them.
    int nLibelles = 0;
    auto texte = [&](QWidget* p, const char* t) {
        auto* l = new QLabel(p);
        // The number follows the order of the calls: Envergure 1/2 aile is Libelle(0), m/m is
        // Libelle(1). A caption inserted in the middle renumbers the later ones, and their
        // translations must then move with them. The built-in text is used only where the model
        // has no caption yet.
        Control& c = ctl(QStringLiteral("Libelle(%1)").arg(nLibelles++));
        if (c.caption().isEmpty()) c.setCaption(s(t));
        bindLabel(l, c);
        return l;
    };

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(2, 2, 2, 2);

    // The toolbar.
    auto* outils = new QToolBar(this);
    outils->setObjectName(QStringLiteral("Toolbar1"));
    const char* libelles[] = {"Quitter", "Ouvrir", "Sauver", "<<", ">>", "Découpe", "Jauge"};
    // The buttons count from 1 while the caption list counts from 0: Toolbar(6) takes libelles[5],
    // Découpe. The loop's end and the list's length must change together, and Toolbar_Click
    // receives the same number.
    for (int i = 1; i <= 7; ++i) {
        const QString name = QStringLiteral("Toolbar(%1)").arg(i);
        Control& c = ctl(name);
        if (c.caption().isEmpty()) c.setCaption(s(libelles[i - 1]));
        QAction* a = outils->addAction(c.caption());
        a->setObjectName(name);
        // Caption and tool tip follow the model (the language's texts).
        auto suit = [a, &c] {
            a->setText(c.caption());
            a->setToolTip(c.toolTip());
        };
        connect(&c, &Control::propertiesChanged, a, suit);
        suit();
        connect(a, &QAction::triggered, this, [this, i] { form_.Toolbar_Click(i); });
        if (QWidget* w = outils->widgetForAction(a)) {
            w->setObjectName(name);
            garde(w, name);
        }
    }
    racine->addWidget(outils);

    auto* onglets = new QTabWidget(this);
    QWidget* pages[4];
    // The position in this array is the tab number, so the pages are added in order from 0 to 3.
    // They get empty titles and are in place before bindTabs() links the tab widget to sstab1.
    for (QWidget*& page : pages) {
        page = new QWidget(onglets);
        onglets->addTab(page, QString());
    }
    bindTabs(onglets, ctl(QStringLiteral("sstab1")));
    garde(onglets, QStringLiteral("sstab1"));
    racine->addWidget(onglets);

    // Tab 0 "Données aile": the root and the tip side by side.
    {
        auto* h = new QHBoxLayout(pages[0]);
        auto* envLigne = new QHBoxLayout;
        auto* gauche = new QVBoxLayout;
        envLigne->addWidget(texte(pages[0], "Envergure 1/2 aile"));
        envLigne->addWidget(ligne(pages[0], QStringLiteral("env")));
        envLigne->addWidget(texte(pages[0], "m/m"));
        gauche->addLayout(envLigne);
        // Builds one side of the wing, root or tip, from control names. racineCote chooses the
        // preview and the button's handler; it is copied into the click handler, which runs long
        // after this call has returned. The frame is returned so that the caller can add what only
        // the tip side has.
        auto cote = [&](const char* frame, const char* corde, const char* ep, const char* peau, const char* profil,
                        const char* commande, const char* identique, bool racineCote) {
            QGroupBox* g = cadre(pages[0], QString::fromLatin1(frame));
            auto* grille = new QGridLayout(g);
            grille->addWidget(texte(g, "Corde"), 0, 0);
            grille->addWidget(ligne(g, QString::fromLatin1(corde)), 0, 1);
            grille->addWidget(texte(g, "Epaisseur"), 1, 0);
            grille->addWidget(ligne(g, QString::fromLatin1(ep)), 1, 1);
            grille->addWidget(texte(g, "Peau"), 2, 0);
            grille->addWidget(entree(g, QString::fromLatin1(peau)), 2, 1);
            grille->addWidget(texte(g, "Profil"), 3, 0);
            grille->addWidget(ligne(g, QString::fromLatin1(profil)), 3, 1);
            grille->addWidget(bouton(g, QString::fromLatin1(commande), [this, racineCote] {
                                  racineCote ? form_.Command1_Click() : form_.Command2_Click();
                              }),
                              3, 2);
            grille->addWidget(coche(g, QString::fromLatin1(identique)), 4, 0, 1, 3);
            auto* apercu = new ProfileChartView(racineCote ? apercuEmplanture() : apercuSaumon(), g);
            apercu->setObjectName(racineCote ? QStringLiteral("MSChart1") : QStringLiteral("MSChart2"));
            apercu->setMinimumHeight(px(2200));
            garde(apercu, apercu->objectName());
            grille->addWidget(apercu, 5, 0, 1, 3);
            return g;
        };
        gauche->addWidget(cote("Frame2", "corde_empl", "ep_empl", "peau_empl", "profil_empl", "Command1", "Check1", true));
        h->addLayout(gauche);
        QGroupBox* saumon = cote("Frame7", "corde_saum", "ep_saum", "peau_saum", "profil_saum", "Command2", "Check2", false);
        // Qt sends drag events only to widgets that accept drops; the filter installed next then
        // handles them for the frame in eventFilter().
        saumon->setAcceptDrops(true);
        saumon->installEventFilter(this);
        h->addWidget(saumon);
    }

    // Tab 1 "Vue Aile".
    {
        auto* v = new QVBoxLayout(pages[1]);
        auto* haut = new QHBoxLayout;
        auto* graph = new bloc::VueGraphiqueBloc(bloc::graphiqueCDS(), pages[1]);
        graph->setObjectName(QStringLiteral("MSChart3"));
        garde(graph, QStringLiteral("MSChart3"));
        graph->hide();
        QWidget* dessin = creePicture4(pages[1]);
        dessin->setFixedSize(px(kPicture4Largeur), px(kPicture4Hauteur));
        garde(dessin, QStringLiteral("Picture4"));
        haut->addWidget(dessin);
        haut->addWidget(barre(pages[1], QStringLiteral("VScroll1"), Qt::Vertical));
        haut->addStretch();
        v->addLayout(haut);
        auto* infos = new QGridLayout;
        const char* boites[] = {"Text2", "Text3", "Text4", "Text5"};
        for (int i = 0; i < 4; ++i) infos->addWidget(ligne(pages[1], QString::fromLatin1(boites[i])), i / 2, i % 2);
        v->addLayout(infos);
        auto* bas = new QHBoxLayout;
        QGroupBox* f6 = cadre(pages[1], QStringLiteral("Frame6"));
        auto* g6 = new QGridLayout(f6);
        g6->addWidget(texte(f6, "Alignement"), 0, 0);
        g6->addWidget(liste(f6, QStringLiteral("i_align")), 0, 1);
        g6->addWidget(texte(f6, "Flèche"), 1, 0);
        g6->addWidget(entree(f6, QStringLiteral("i_Fleche")), 1, 1);
        g6->addWidget(texte(f6, "Vrillage °"), 2, 0);
        g6->addWidget(entree(f6, QStringLiteral("I_Vrillage")), 2, 1);
        g6->addWidget(texte(f6, "Dièdre °"), 3, 0);
        g6->addWidget(entree(f6, QStringLiteral("I_Diedre")), 3, 1);
        g6->addWidget(texte(f6, "Dégagement"), 4, 0);
        g6->addWidget(liste(f6, QStringLiteral("I_degagement")), 4, 1);
        bas->addWidget(f6);
        QGroupBox* f3 = cadre(pages[1], QStringLiteral("Frame3"));
        auto* g3 = new QVBoxLayout(f3);
        for (const char* n : {"I_Saignee", "i_Longeron_extrados", "i_Longeron_Intrados"})
            g3->addWidget(coche(f3, QString::fromLatin1(n)));
        bas->addWidget(f3);
        QGroupBox* f9 = cadre(pages[1], QStringLiteral("Frame9"));
        auto* g9 = new QGridLayout(f9);
        g9->addWidget(texte(f9, "Sur la Hauteur"), 0, 0);
        g9->addWidget(entree(f9, QStringLiteral("Text1")), 0, 1);
        g9->addWidget(texte(f9, "Sur la Longueur"), 1, 0);
        g9->addWidget(entree(f9, QStringLiteral("UserControl11")), 1, 1);
        g9->addWidget(bouton(f9, QStringLiteral("PB_ACTUALIZE(0)"), [] { safety::runHandler([] { PB_ACTUALIZE_Click(0); }); }), 2, 0, 1, 2);
        bas->addWidget(f9);
        v->addLayout(bas);
    }

    // Tab 2 "Positionnement".
    {
        auto* h = new QHBoxLayout(pages[2]);
        auto* gauche = new QVBoxLayout;
        auto* image = new QWidget(pages[2]);
        mainwin::bindCommon(image, ctl(QStringLiteral("Picture1")));
        garde(image, QStringLiteral("Picture1"));
        auto* li = new QVBoxLayout(image);
        li->setContentsMargins(0, 0, 0, 0);
        auto* vue = new bloc::VueGraphiqueBloc(vueBlocCDS(), image);
        vue->setObjectName(QStringLiteral("MSChart4"));
        garde(vue, QStringLiteral("MSChart4"));
        li->addWidget(vue);
        // Wide enough for the graduations of the machine's width written whole.
        image->setMinimumWidth(300);
        gauche->addWidget(image, 1);
        gauche->addWidget(bouton(pages[2], QStringLiteral("PB_ACTUALIZE(3)"), [] { safety::runHandler([] { PB_ACTUALIZE_Click(3); }); }));
        h->addLayout(gauche, 1);
        auto* droite = new QVBoxLayout;
        QGroupBox* f5 = cadre(pages[2], QStringLiteral("Frame5"));
        auto* l5 = new QHBoxLayout(f5);
        l5->addWidget(option(f5, QStringLiteral("Option1(0)")));
        l5->addWidget(option(f5, QStringLiteral("Option1(1)")));
        droite->addWidget(f5);
        QGroupBox* f4 = cadre(pages[2], QStringLiteral("Frame4"));
        auto* l4 = new QHBoxLayout(f4);
        l4->addWidget(option(f4, QStringLiteral("Option2(0)")));
        l4->addWidget(option(f4, QStringLiteral("Option2(1)")));
        droite->addWidget(f4);
        // Makes a frame with a caption and a box per pair, one row each, and adds it to the
        // right-hand column. The grid is returned because its third column is still free for a
        // button.
        auto champs = [&](const char* frame, std::initializer_list<std::pair<const char*, const char*>> noms) {
            QGroupBox* g = cadre(pages[2], QString::fromLatin1(frame));
            auto* grille = new QGridLayout(g);
            int r = 0;
            for (const auto& [titre, nom] : noms) {
                grille->addWidget(texte(g, titre), r, 0);
                grille->addWidget(ligne(g, QString::fromLatin1(nom)), r, 1);
                ++r;
            }
            droite->addWidget(g);
            return grille;
        };
        champs("Frame1", {{"Largeur Bloc", "I_Largeur_Bloc"}, {"Longueur Bloc", "I_Longueur_Bloc"}, {"Hauteur Bloc", "I_Hauteur_Bloc"}});
        QGridLayout* g8 = champs("Frame8", {{"Dist Brd Gauche", "I_Marge"}, {"Pos Longueur", "I_POS_L"}, {"Pos Hauteur", "I_POS_H"}});
        // Adding the button to the grid makes Frame8 its parent in place of the page. Row 0 puts
        // it beside I_Marge, the block's distance from the left edge.
        g8->addWidget(bouton(pages[2], QStringLiteral("Command5(0)"), [] { clicPlacement(QStringLiteral("Command5(0)")); }), 0, 2);
        champs("Frame12", {{"Longueur", "I_MARGE_L"}, {"Hauteur", "I_MARGE_H"}});
        droite->addStretch();
        h->addLayout(droite);
    }

    // Tab 3 "Découpe".
    {
        auto* v = new QVBoxLayout(pages[3]);
        auto* haut = new QGridLayout;
        haut->addWidget(texte(pages[3], "Table"), 0, 0);
        haut->addWidget(ligne(pages[3], QStringLiteral("I_Table")), 0, 1);
        haut->addWidget(bouton(pages[3], QStringLiteral("Command3"), [] { clicPlacement(QStringLiteral("Command3")); }), 0, 2);
        haut->addWidget(texte(pages[3], "Matériau"), 1, 0);
        {
            // The materials by their names, "libre" in the chosen language.
            QComboBox* matieres = bloc::listeMateriaux(pages[3], ctl(QStringLiteral("I_Matiere")));
            garde(matieres, QStringLiteral("I_Matiere"));
            haut->addWidget(matieres, 1, 1, 1, 2);
        }
        QLabel* banniere = etiquette(pages[3], QStringLiteral("I_zAile"));
        haut->addWidget(banniere, 0, 3, 2, 1);
        v->addLayout(haut);
        auto* milieu = new QHBoxLayout;
        // Makes one gauge: the dial above, the slider and its number field below. The slider, the
        // field and the needle are separate controls bound one by one, and nothing here links
        // them; keeping them in step is left to the form side.
        auto jauge = [&](const char* frame, const char* curseur, const char* indice, const char* unite,
                         const char* image, const char* aiguille) {
            QGroupBox* g = cadre(pages[3], QString::fromLatin1(frame));
            auto* l = new QGridLayout(g);
            auto* c = new Cadran(ctl(QString::fromLatin1(aiguille)), g);
            c->setObjectName(QString::fromLatin1(image));
            garde(c, QString::fromLatin1(image));
            l->addWidget(c, 0, 0, 1, 3, Qt::AlignCenter);
            l->addWidget(barre(g, QString::fromLatin1(curseur), Qt::Horizontal), 1, 0);
            QLineEdit* e = ligne(g, QString::fromLatin1(indice));
            e->setMaximumWidth(px(600));
            l->addWidget(e, 1, 1);
            l->addWidget(texte(g, unite), 1, 2);
            milieu->addWidget(g);
        };
        jauge("Frame10", "I_Vitesse", "Indice(0)", "mm/s", "Picture3", "Line2");
        jauge("Frame11", "i_chauffe", "Indice(1)", "%", "Picture2", "Line1");
        QGroupBox* f13 = cadre(pages[3], QStringLiteral("Frame13"));
        auto* l13 = new QGridLayout(f13);
        // A push button bound like a check box: clicked passes its checked state, which
        // PB_Chauffe_Click receives as on or off.
        auto* chauffe = new QPushButton(f13);
        bindCheck(chauffe, ctl(QStringLiteral("PB_Chauffe")));
        connect(chauffe, &QPushButton::clicked, this, [this](bool on) { form_.PB_Chauffe_Click(on); });
        garde(chauffe, QStringLiteral("PB_Chauffe"));
        l13->addWidget(chauffe, 0, 0);
        // Heat(0) and Heat(1) share one place: Heat(0) covers Heat(1) while it is shown.
        auto* place = new QWidget(f13);
        place->setFixedSize(px(615), px(375));
        // Counts down because Qt stacks a later sibling above an earlier one: Heat(1) is made
        // first and Heat(0) ends on top. Counting up would leave Heat(1) covering it.
        for (int i = 1; i >= 0; --i) {
            const QString name = QStringLiteral("Heat(%1)").arg(i);
            auto* b = new QPushButton(place);
            Control& c = ctl(name);
            if (c.caption().isEmpty()) c.setCaption(i == 0 ? s("Fixe") : s("Auto"));
            bindButton(b, c);
            b->setGeometry(0, 0, px(615), px(375));
            connect(b, &QPushButton::clicked, this, [this, i] { form_.Heat_Click(i); });
            garde(b, name);
        }
        l13->addWidget(place, 0, 1);
        QLabel* mode = etiquette(f13, QStringLiteral("Label47"));
        mode->setFixedHeight(px(495));
        l13->addWidget(mode, 1, 0, 1, 2);
        l13->setRowStretch(3, 1);
        QLineEdit* statut = ligne(f13, QStringLiteral("Text14"));
        l13->addWidget(statut, 2, 0, 1, 2);
        milieu->addWidget(f13);
        v->addLayout(milieu);
        auto* bas = new QHBoxLayout;
        auto* progression = new QProgressBar(pages[3]);
        Control& pb = ctl(QStringLiteral("ProgressBar1"));
        bindCommon(progression, pb);
        // The range is set before the value because QProgressBar ignores a value outside its
        // range: with the old maximum of 100, a value of 150 out of 200 would be lost. The maximum
        // is held to at least the minimum. Qt replaces %p by the percentage, so a caption Bloc at
        // 40 percent reads as Bloc, two spaces, 40%.
        auto avance = [progression, &pb] {
            progression->setRange(int(pb.minimum()), std::max(int(pb.minimum()), int(pb.maximum())));
            progression->setValue(pb.value());
            progression->setFormat(pb.caption().isEmpty() ? QStringLiteral("%p%") : pb.caption() + QStringLiteral("  %p%"));
        };
        connect(&pb, &Control::valueChanged, progression, avance);
        connect(&pb, &Control::propertiesChanged, progression, avance);
        avance();
        garde(progression, QStringLiteral("ProgressBar1"));
        bas->addWidget(progression, 1);
        QPushButton* coupe = bouton(pages[3], QStringLiteral("Command6"), [] { safety::runHandler(&Command6_Click); });
        coupe->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
        bas->addWidget(coupe);
        QPushButton* stop = bouton(pages[3], QStringLiteral("Command4"), [] { safety::runHandler(&Command4_Click); });
        Control& stopCtl = ctl(QStringLiteral("Command4"));
        auto jaune = [stop, &stopCtl] {
            const QVariant v = stopCtl.extra(QStringLiteral("BackColor"));
            // Only this exact number, yellow with red in the low byte, colours the button; another
            // value or none gives an empty style sheet and the standard look.
            stop->setStyleSheet(v.isValid() && v.toLongLong() == 0x00FFFF ? QStringLiteral("background: yellow;") : QString());
        };
        connect(&stopCtl, &Control::propertiesChanged, stop, jaune);
        jaune();
        bas->addWidget(stop);
        v->addLayout(bas);
        for (int i = 0; i <= 8; ++i) ligne(pages[3], QStringLiteral("Text40(%1)").arg(i));
    }

    // From here on the form side can reach the window. The hooks are shared and hold this window's
    // address, so a second wizard window would take them over, and the destructor must clear them.
    Crochets& c = crochets();
    c.fermeFenetre = [this] {
        // The flag goes up before close() so that closeEvent() accepts at once: a close asked for
        // by the form must neither be put to the form again nor call Form_Unload() from there.
        fermeParForme_ = true;
        close();
    };
    c.focus = [this](const QString& name) {
        // The form's own name stands for the whole window. Other names are looked up among the
        // registered widgets, and an unknown one is ignored.
        if (name.compare(QLatin1String("F_CDS"), Qt::CaseInsensitive) == 0) {
            activateWindow();
            return;
        }
        if (QWidget* w = widget(name)) w->setFocus();
    };
    c.jaugePremierPlan = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TEST_Avance") && w->isVisible()) Premier_Plan(w);
    };
    c.fenetre = [this]() -> QWidget* { return this; };
    c.ecran = [this] {
        // Without a screen a size of 1024 by 768 is assumed. The answer is in twips, the form's
        // unit: at 15 a unit that is 15360 by 11520.
        const QRect r = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
        return std::pair<int, int>(r.width() * kTwipsParUnite, r.height() * kTwipsParUnite);
    };
    // The program's end with the wizard open.
    // A cut still running is stopped first, so the wizard is in use until the
    // machine is safe.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // Form_QueryUnload() returning true means the form refuses to close. The program's end
        // cannot be refused, so the STOP command runs instead, and Form_Unload() follows in both
        // cases.
        if (form_.Form_QueryUnload()) safety::runHandler(&Command4_Click);
        form_.Form_Unload();
    });
}

CdsWindow::~CdsWindow() {
    // However the window goes, the wizard is no longer in use.
    g().CDS_Actif = false;
    Crochets& c = crochets();
    // The hooks captured this window, so a later call through one of them would reach a destroyed
    // object. An empty one throws when called, so callers must test it first.
    c.fermeFenetre = nullptr;
    c.focus = nullptr;
    c.jaugePremierPlan = nullptr;
    c.fenetre = nullptr;
    c.ecran = nullptr;
}

void CdsWindow::place() {
    const Control& forme = form_.model()[QStringLiteral("Form")];
    auto e = [&forme](const char* k) { return forme.extra(QString::fromLatin1(k)).toInt(); };
    setFixedSize(px(e("Width")), px(e("Height")));
    move(px(e("Left")), px(e("Top")));
}

void CdsWindow::load() {
    // Order matters: place() reads Left, Top, Width and Height as Form_Load() leaves them.
    form_.Form_Load();
    place();
}

void CdsWindow::registerForm() {
    // The factory loads the form before it hands the window back, so whoever shows it gets it
    // already filled and placed.
    forms::registerForm(QStringLiteral("F_CDS"), [](QWidget* owner) -> QWidget* {
        auto* w = new CdsWindow(owner);
        w->load();
        return w;
    });
}

// Serves two kinds of object: drops on the tip's frame, and keys or pastes in the line edits.
// Returning true ends the event here; false lets the widget have it.
bool CdsWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == widget(QStringLiteral("Frame7"))) {
        if (e->type() == QEvent::DragEnter) {
            // Without this acceptance Qt would not deliver the Drop event that follows.
            static_cast<QDragEnterEvent*>(e)->acceptProposedAction();
            return true;
        }
        if (e->type() == QEvent::Drop) {
            form_.Frame7_Drop();
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return QDialog::eventFilter(watched, e);
    // Adapts the form's KeyPress to the filter's signature: the object name tells it which box is
    // typed in, and the returned code, 0 to drop the key, is narrowed back to 16 bits.
    const keys::FilterFn filtre = [this, edit](std::int16_t code, const TextBoxRef& box) {
        return static_cast<std::int16_t>(form_.KeyPress(edit->objectName(), code, &box));
    };
    // A paste by the menu, the middle button or a drop: through the filter.
    if (e->type() != QEvent::KeyPress) return keys::traiteEvenement(edit, e, filtre) || QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
        // Enter and Esc are the boxes' own (a check at Enter); a key the box's
        // handling keeps goes on to the box.
        LineEditBox b(edit);
        // A result of 0 stops the key here, before QDialog can see it: there Enter would press the
        // default button and Esc would dismiss the dialog.
        return form_.KeyPress(edit->objectName(), codeTouche(k), &b) == 0;
    }
    // Typed and pasted characters through the box's filter; the editing
    // keys go on to the box.
    return keys::traiteTouche(edit, k, filtre);
}

// Handles the user's close, such as the title bar's button: the form is asked first and a refusal
// ignores the event, leaving the window open with the form still loaded. Otherwise Form_Unload()
// runs before the window goes. A close started by the form skips both steps.
void CdsWindow::closeEvent(QCloseEvent* e) {
    if (!fermeParForme_) {
        if (form_.Form_QueryUnload()) {
            e->ignore();
            return;
        }
        form_.Form_Unload();
    }
    e->accept();
}

void CdsWindow::changeEvent(QEvent* e) {
    // ActivationChange comes both when the window gains and when it loses activation; the second
    // test keeps Form_Activate() to the gains.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) form_.Form_Activate();
    QDialog::changeEvent(e);
}

} // namespace vx::cds
