/*
 * Shows the materials form as a fixed-size dialog and holds no material data of its own. The
 * constructor builds each widget by hand and ties it to a control of the form's model, so values
 * travel through that model while clicks, keys and focus changes are passed on to the form's
 * handlers. The form answers with signals that redraw the charts, place the cell editor or close
 * the window. load() has to follow construction, because only there is the form's data loaded.
 * Closing runs through closeEvent, where fermeParForme_ tells a close ordered by the form from one
 * asked by the user.
 */
#include "materiaux_window.h"

#include "materiaux_form.h"

#include "core/materiaux.h"
#include "platform/keyfilters.h"
#include "platform/textbox.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"
#include "ui/common/widgethelpers.h"
#include "ui/main/main_binding.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

namespace vx::materiaux {

namespace {

// Integer division drops the remainder: 3110 twips give 207 pixels, and anything under 15 gives 0.
int px(int twips) { return twips / 15; }
// Position and size are truncated separately, so two zones that touch in twips can end up a pixel
// apart.
QRect zone(int x, int y, int w, int h) { return QRect(px(x), px(y), px(w), px(h)); }

// The axes' titles follow the captions of the controls `titreY` and `titreX`.
QChartView* graphique(QWidget* parent, const QString& name, Control& titreY, Control& titreX) {
    // The chart gets no parent here; the QChartView made below takes ownership of it. The series
    // and both axes are children of the chart and go with it.
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto* serie = new QLineSeries(chart);
    chart->addSeries(serie);
    auto* x = new QValueAxis(chart);
    auto* y = new QValueAxis(chart);
    QFont f;
    f.setPointSize(8);
    // The lambda keeps the two controls by reference, so they have to outlive the chart. The chart
    // is the context object of both connections, which therefore end when it is destroyed.
    auto titres = [x, y, &titreX, &titreY] {
        x->setTitleText(titreX.caption());
        y->setTitleText(titreY.caption());
    };
    QObject::connect(&titreX, &Control::propertiesChanged, chart, titres);
    QObject::connect(&titreY, &Control::propertiesChanged, chart, titres);
    titres();
    x->setTitleFont(f);
    y->setTitleFont(f);
    x->setLabelsFont(f);
    y->setLabelsFont(f);
    // Few graduations, written short: the charts are small and a label
    // that has no room is cut to "...".
    for (QValueAxis* a : {x, y}) {
        a->setTickCount(3);
        a->setLabelFormat(QStringLiteral("%g"));
    }
    // Both axes must belong to the chart before the series is attached to them; attachAxis fails
    // for an axis the chart does not hold yet.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(x);
    serie->attachAxis(y);
    auto* v = new QChartView(chart, parent);
    v->setObjectName(name);
    v->setRenderHint(QPainter::Antialiasing);
    return v;
}

// `echelle`: the value axis's scale; without one the axis spans the values.
void remplit(QChartView* v, const std::vector<PointGraphique>& points, double xMax, bool marqueurs,
             const Echelle* echelle = nullptr) {
    // The casts below rely on graphique() having given the chart one line series and one value
    // axis in each direction. A chart built otherwise must not be passed here.
    QChart* chart = v->chart();
    auto* serie = static_cast<QLineSeries*>(chart->series().at(0));
    QList<QPointF> l;
    double yMin = 0, yMax = 1;
    for (const PointGraphique& p : points) {
        const double x = QString(p.label).replace(u',', u'.').toDouble();
        // The first point replaces the starting range 0 to 1, so values that all lie far from zero
        // do not drag the axis down to it.
        if (l.isEmpty()) yMin = yMax = p.valeur;
        l << QPointF(x, p.valeur);
        yMin = std::min(yMin, p.valeur);
        yMax = std::max(yMax, p.valeur);
    }
    serie->replace(l);
    serie->setPointsVisible(marqueurs);
    serie->setMarkerSize(marqueurs ? 6 : 0);
    serie->setColor(QColor(255, 255, 125).darker(150));
    auto* ax = static_cast<QValueAxis*>(chart->axes(Qt::Horizontal).at(0));
    auto* ay = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
    // With no points the line is emptied but both axes keep their last range. Otherwise the
    // horizontal axis runs from the first point to xMax, or to the last point if that lies
    // further, which supposes points in ascending order.
    if (!l.isEmpty()) {
        ax->setRange(l.first().x(), std::max(xMax, l.last().x()));
        if (echelle) {
            ay->setRange(echelle->min, echelle->max);
            // Both ends carry a graduation, hence the + 1: 0 to 100 by 20 gives 5 intervals and 6
            // ticks. Rounding keeps a quotient such as 4.9999 from losing one.
            ay->setTickCount(static_cast<int>(std::lround((echelle->max - echelle->min) / echelle->pas)) + 1);
        } else {
            // Round graduations (as the heat chart's), not the raw extremes.
            if (yMax == yMin) yMax = yMin + 1;
            // Equal values were spread by 1 just above, since an axis of zero length cannot be
            // graduated. applyNiceNumbers() may then change both the range and the number of
            // ticks, so it has to come after they are set.
            ay->setRange(yMin, yMax);
            ay->setTickCount(5);
            ay->applyNiceNumbers();
            ax->setTickCount(5);
            ax->applyNiceNumbers();
        }
    }
}

} // namespace

// Builds the widgets and connections only; load() fills the form afterwards. The logic object
// comes from install(), which creates it once, so the window refers to it and does not own it. The
// small lambdas at the top each make one kind of widget bound to its control, and the rest of the
// body places them frame by frame, in twips.
MateriauxWindow::MateriauxWindow(QWidget* parent) : QDialog(parent), form_(install()) {
    setObjectName(QStringLiteral("MATERIAUX"));
    forms::setTraduction(this, [this] { form_.Traduit(); });
    // Qt::Tool keeps the dialog above its parent window, and the listed hints leave a title bar
    // with a close box but no maximise button.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FormModel& f = form_.model();
    // The caption, with "*" in front while the list differs from its file.
    auto titre = [this, &f] { setWindowTitle((form_.modifie() ? QStringLiteral("*") : QString()) + f.caption()); };
    titre();
    connect(&f, &FormModel::captionChanged, this, titre);
    QAbstractItemModel* table = &form_.table();
    connect(table, &QAbstractItemModel::dataChanged, this, titre);
    connect(table, &QAbstractItemModel::modelReset, this, titre);
    connect(table, &QAbstractItemModel::rowsInserted, this, titre);
    connect(table, &QAbstractItemModel::rowsRemoved, this, titre);
    // Saving changes no cell, so none of the table's signals would take the "*" away again; this
    // one does.
    connect(&form_, &MateriauxForm::enregistre, this, titre);
    // Gives 798 by 467 pixels, menu bar included.
    setFixedSize(px(11970), px(7305) - 20);

    // Files a widget under its lower-case object name, by which redessine() finds the charts. The
    // name has to be set before this call, or the widget is filed under an empty key.
    auto garde = [this](QWidget* w) {
        widgets_.insert(w->objectName().toLower(), w);
        return w;
    };
    // Each box made here is watched by eventFilter(), which picks the key rule from the box's
    // object name. Renaming a box can therefore change which characters it accepts.
    auto boite = [&](QWidget* parent, const char* name, QRect r) {
        auto* e = new QLineEdit(parent);
        mainwin::bindLineEdit(e, f[QString::fromLatin1(name)]);
        e->setGeometry(r);
        e->installEventFilter(this);
        return static_cast<QLineEdit*>(garde(e));
    };
    // A control's designed caption, given when it has none yet.
    auto libelle = [&f](const QString& name, const char* francais) -> Control& {
        // A caption already present is kept, so opening the window does not put the French text
        // back over a translated one.
        Control& c = f[name];
        if (c.caption().isEmpty()) c.setCaption(QString::fromUtf8(francais));
        return c;
    };
    // A caption without a control: a unit or a sign.
    auto etiquette = [](QWidget* parent, const QString& t, QRect r) {
        auto* l = new QLabel(t, parent);
        l->setGeometry(r);
        return l;
    };
    // A caption bound to the control `name`.
    auto texte = [&](QWidget* parent, const QString& name, const char* francais, QRect r) {
        auto* l = new QLabel(parent);
        mainwin::bindLabel(l, libelle(name, francais));
        l->setGeometry(r);
        return l;
    };
    auto cadre = [&](QWidget* parent, const QString& name, const char* francais) {
        auto* g = new QGroupBox(parent);
        mainwin::bindFrame(g, libelle(name, francais));
        return g;
    };
    // A read-out of a control's text.
    auto lecture = [&](QWidget* parent, const char* name, QRect r) {
        Control& c = f[QString::fromLatin1(name)];
        auto* l = new QLabel(parent);
        mainwin::bindCommon(l, c);
        // The label is also the connection's context, so updates stop when it is destroyed. The
        // direct call afterwards shows the text the control already has, for which no signal will
        // come.
        auto apply = [l, &c] { l->setText(c.text()); };
        connect(&c, &Control::textChanged, l, apply);
        apply();
        l->setGeometry(r);
        return garde(l);
    };
    auto bouton = [&](QWidget* parent, const QString& name, QRect r, std::function<void()> clic) {
        auto* b = new QPushButton(parent);
        Control& c = f[name];
        mainwin::bindButton(b, c);
        // The background follows the control's "BackColor": the value 0x0000FFFF paints the button
        // yellow, while another value or none clears the style sheet and brings back the normal
        // look.
        auto couleur = [b, &c] {
            const QVariant v = c.extra(QStringLiteral("BackColor"));
            b->setStyleSheet(v.isValid() && v.toLongLong() == 0x0000FFFF ? QStringLiteral("background: yellow;")
                                                                          : QString());
        };
        connect(&c, &Control::propertiesChanged, b, couleur);
        couleur();
        b->setGeometry(r);
        connect(b, &QPushButton::clicked, this, std::move(clic));
        return garde(b);
    };

    // Menus.
    auto* menus = new QMenuBar(this);
    mainwin::bindAction(menus->addAction(QString(), this, [this] { form_.mnuQuitter_Click(); }),
                        libelle(QStringLiteral("mnuQuitter"), "&Quitter"));
    mainwin::bindAction(menus->addAction(QString(), this, [this] { form_.mnuAjouter_Click(); }),
                        libelle(QStringLiteral("mnuAjouter"), "&Ajouter Matériau"));
    mainwin::bindAction(menus->addAction(QString(), this, [this] { form_.mnuSupprimer_Click(); }),
                        libelle(QStringLiteral("mnuSupprimer"), "&Supprimer Matériau"));
    QMenu* jauge = menus->addMenu(QString());
    mainwin::bindMenu(jauge, libelle(QStringLiteral("mnuJaugeMenu"), "&Jauge"));
    mainwin::bindAction(jauge->addAction(QString(), QKeySequence(Qt::Key_F12), this, [this] { form_.mnuJauge_Click(); }),
                        libelle(QStringLiteral("mnuJauge"), "&Jauge"));
    // Measured once the menus have their captions, because the bar's height depends on them. All
    // the zones below are relative to the body that starts under the bar.
    const int haut = menus->sizeHint().height();
    auto* corps = new QWidget(this);
    corps->setGeometry(0, haut, width(), height() - haut);

    // The grid and its edit box.
    grille_ = new QTableView(corps);
    grille_->setObjectName(QStringLiteral("Grille"));
    grille_->setModel(&form_.table());
    grille_->setGeometry(zone(120, 0, 8450, 4215));
    grille_->verticalHeader()->hide();
    // The view's own cell editors stay off; cells are edited in the single box edition_, whose
    // text goes through the form's handlers.
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->setSelectionMode(QAbstractItemView::NoSelection);
    grille_->horizontalHeader()->setFixedHeight(px(480));
    grille_->verticalHeader()->setMinimumSectionSize(px(155) + 4);
    // The seven widths come to 555 pixels in a grid 563 wide, so the columns fit with 8 pixels
    // left for the frame. Widening one column takes room from another or brings up a horizontal
    // scroll bar.
    const int largeurs[] = {420, 3110, 1200, 600, 1200, 600, 1200};
    for (int c = 0; c < 7; ++c) grille_->setColumnWidth(c, px(largeurs[c]));
    // An item view receives its mouse events on the viewport, so a filter on the grid itself would
    // miss the presses and releases.
    grille_->viewport()->installEventFilter(this);
    // The form counts the header as row 0, the Qt model counts the first material as row 0; hence
    // the + 1 here and the - 1 in placeEdition().
    connect(grille_, &QTableView::clicked, this, [this](const QModelIndex& i) { form_.Grille_Click(i.row() + 1); });
    Control& grilleCtl = f[QStringLiteral("Grille")];
    auto grilleEtat = [this, &grilleCtl] { grille_->setEnabled(grilleCtl.enabled()); };
    connect(&grilleCtl, &Control::propertiesChanged, grille_, grilleEtat);
    grilleEtat();
    garde(grille_);
    // A child of the viewport, so that the rectangle visualRect() returns can be used directly as
    // the box's position.
    edition_ = new QLineEdit(grille_->viewport());
    edition_->setFrame(false);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    edition_->setFont(arial);
    mainwin::bindLineEdit(edition_, f[QStringLiteral("txtEditPunti")]);
    edition_->installEventFilter(this);
    garde(edition_);
    connect(&form_, &MateriauxForm::editionOuverte, this, [this](int row, int col) { placeEdition(row, col); });

    // The frame "Calage de la Chauffe asservie".
    auto* calage = cadre(corps, QStringLiteral("Frame1"), "Calage de la Chauffe asservie");
    // The two lower frames and their charts run 420 twips lower than designed
    // (into the free band above the window's bottom), so that the charts'
    // axis titles show whole.
    calage->setGeometry(zone(8640, 0, 3135, 6675));
    texte(calage, QStringLiteral("Label1"), "Depl X", zone(120, 300, 700, 255));
    boite(calage, "Text6", zone(840, 270, 600, 285));
    texte(calage, QStringLiteral("Label2"), "Depl Y", zone(1560, 300, 700, 255));
    boite(calage, "Text7", zone(2280, 270, 600, 285));
    texte(calage, QStringLiteral("Label3"), "Chauffe %", zone(600, 660, 1000, 255));
    texte(calage, QStringLiteral("Label4"), "Vitesse mm/s", zone(1920, 660, 1100, 255));
    etiquette(calage, QStringLiteral("Min"), zone(120, 1000, 450, 255));
    boite(calage, "Text4", zone(600, 960, 600, 285));
    // The button indexes run against the order on screen: Command8(1) belongs to the "Min" line
    // with Text4 (heat) and Text2 (speed), Command8(0) to the "Max" line with Text3 and Text1.
    bouton(calage, QStringLiteral("Command8(1)"), zone(1260, 960, 600, 285), [this] { form_.Command8_Click(1); });
    boite(calage, "Text2", zone(1920, 960, 600, 285));
    etiquette(calage, QStringLiteral("Max"), zone(120, 1400, 450, 255));
    boite(calage, "Text3", zone(600, 1360, 600, 285));
    bouton(calage, QStringLiteral("Command8(0)"), zone(1260, 1360, 600, 285), [this] { form_.Command8_Click(0); });
    boite(calage, "Text1", zone(1920, 1360, 600, 285));
    boite(calage, "Text5", zone(2600, 1360, 400, 285));
    auto* chauffe = cadre(calage, QStringLiteral("Frame2"), "Chauffe");
    chauffe->setGeometry(zone(120, 1800, 2895, 1080));
    auto* hs11 = new QScrollBar(Qt::Horizontal, chauffe);
    // HScroll11 with "Indice" is the heat bar; HScroll1 with "INdice1", in the next frame, is the
    // speed bar.
    mainwin::bindScroll(hs11, f[QStringLiteral("HScroll11")]);
    hs11->setGeometry(zone(120, 300, 2000, 255));
    garde(hs11);
    lecture(chauffe, "Indice", zone(2160, 300, 400, 255));
    etiquette(chauffe, QStringLiteral("%"), zone(2580, 300, 200, 255));
    auto* image = new QLabel(chauffe);
    image->setGeometry(zone(120, 660, 2600, 300));
    mainwin::bindCommon(image, f[QStringLiteral("Picture5(1)")]);
    auto* vitesse = cadre(calage, QStringLiteral("Frame3"), "Vitesse");
    vitesse->setGeometry(zone(120, 2940, 2895, 1080));
    auto* hs1 = new QScrollBar(Qt::Horizontal, vitesse);
    mainwin::bindScroll(hs1, f[QStringLiteral("HScroll1")]);
    hs1->setGeometry(zone(120, 300, 2000, 255));
    garde(hs1);
    lecture(vitesse, "INdice1", zone(2160, 300, 400, 255));
    etiquette(vitesse, QStringLiteral("mm/s"), zone(2500, 300, 500, 255));
    auto* chart1 = graphique(calage, QStringLiteral("MSChart1"), libelle(QStringLiteral("MSChart1_Y"), "Chauffe"),
                             libelle(QStringLiteral("MSChart1_X"), "Vitesse"));
    // Ends at pixel 437 of a frame 445 high, which leaves 8 pixels below the axis title.
    chart1->setGeometry(zone(120, 4320, 2895, 2235));
    garde(chart1);

    // The frame "Gestion du Rayonnement".
    auto* rayon = cadre(corps, QStringLiteral("Frame4"), "Gestion du Rayonnement");
    // This frame and the calibration frame both end at pixel 445 of the body (280 + 165 here), so
    // a change in the height of one has to be matched in the other.
    rayon->setGeometry(zone(120, 4200, 8415, 2475));
    texte(rayon, QStringLiteral("Label5"), "Corde", zone(480, 540, 900, 255));
    texte(rayon, QStringLiteral("Label6"), " Rayonnement", zone(1800, 540, 1100, 255));
    etiquette(rayon, QStringLiteral("min"), zone(60, 870, 400, 255));
    etiquette(rayon, QStringLiteral("max"), zone(60, 1350, 400, 255));
    // Indexes go down each column: 0 and 1 are the smallest and largest chord, 2 and 3 the
    // smallest and largest radiation.
    const QPoint places[] = {{480, 840}, {480, 1320}, {1800, 840}, {1800, 1320}};
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QStringLiteral("Rayonnement(%1)").arg(i).toLatin1();
        boite(rayon, n.constData(), zone(places[i].x(), places[i].y(), 495, 285));
        etiquette(rayon, QStringLiteral("m/m"), zone(places[i].x() + 540, places[i].y() + 30, 500, 255));
    }
    // The + and - of the upper radiation box stand left of the list and its
    // chart, one above the other by the box's row: over the chart they would
    // hide its axis's last graduation.
    bouton(rayon, QStringLiteral("PB_Plus(0)"), zone(2880, 1020, 375, 285), [this] { form_.PB_Plus_Click(0); });
    bouton(rayon, QStringLiteral("PB_Plus(1)"), zone(2880, 1320, 375, 285), [this] { form_.PB_Plus_Click(1); });
    auto* check1 = new QCheckBox(rayon);
    mainwin::bindCheck(check1, f[QStringLiteral("Check1")]);
    check1->setGeometry(zone(2880, 1680, 400, 255));
    garde(check1);
    bouton(rayon, QStringLiteral("Command1"), zone(240, 1680, 2535, 255), [this] { form_.Command1_Click(); });
    auto* liste = new QListWidget(rayon);
    Control& listCtl = f[QStringLiteral("List1")];
    mainwin::bindCommon(liste, listCtl);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    liste->setFont(mono);
    // The list is rebuilt whole at each change, so a scroll position or selection in it is not
    // kept.
    auto lignes = [liste, &listCtl] {
        liste->clear();
        liste->addItems(listCtl.items());
    };
    connect(&listCtl, &Control::itemsChanged, liste, lignes);
    lignes();
    liste->setGeometry(zone(3360, 120, 4935, 1815));
    garde(liste);
    auto* chart2 = graphique(rayon, QStringLiteral("MSChart2"), libelle(QStringLiteral("MSChart2_Y"), "Rayonnement"),
                             libelle(QStringLiteral("MSChart2_X"), "Cordes"));
    mainwin::bindCommon(chart2, f[QStringLiteral("MSChart2")]);
    // Takes the same place as the list. Being created later, the chart lies on top whenever both
    // are visible.
    chart2->setGeometry(zone(3360, 120, 4935, 2235));
    garde(chart2);

    connect(&form_, &MateriauxForm::graphiquesChanged, this, &MateriauxWindow::redessine);
    // Ticking the box changes only the point markers, but they are set in remplit(), so both
    // charts are filled again.
    connect(&f[QStringLiteral("Check1")], &Control::valueChanged, this, &MateriauxWindow::redessine);
    connect(&form_, &MateriauxForm::fermeture, this, [this] {
        // Set before close(), because closeEvent() runs inside that call and must already know
        // that the form has settled the closing itself.
        fermeParForme_ = true;
        close();
    });
    // The program's end during a cut: the form stops it and saves the list.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { form_.finProgramme(); });
}

MateriauxWindow::~MateriauxWindow() = default;

// Centres the dialog on its owner's outer frame, then loads the form: an owner at 100 with a width
// of 1298 puts this window of 798 at 350. Without a parent the position is left to the window
// system. Loading comes after the constructor's connections, so the widgets follow what Form_Load
// changes.
void MateriauxWindow::load() {
    if (QWidget* owner = parentWidget()) {
        const QRect g = owner->frameGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    form_.Form_Load();
    redessine();
}

// Registers a maker under the form's name. It returns the window already loaded but does not show
// it.
void MateriauxWindow::registerForm() {
    forms::registerForm(QStringLiteral("MATERIAUX"), [](QWidget* owner) -> QWidget* {
        auto* w = new MateriauxWindow(owner);
        w->load();
        return w;
    });
}

// Refills both charts from the form's last computed points. The heat chart brings its own value
// scale and reaches at least 11 on the horizontal axis; the radiation chart passes no scale, so
// its axis is fitted to the values. A chart that is not found is skipped.
void MateriauxWindow::redessine() {
    const bool marqueurs = form_.model()[QStringLiteral("Check1")].value() == 1;
    if (auto* v = qobject_cast<QChartView*>(widget(QStringLiteral("MSChart1"))))
        remplit(v, form_.graphiqueChauffe(), 11, marqueurs, &form_.axeChauffe());
    if (auto* v = qobject_cast<QChartView*>(widget(QStringLiteral("MSChart2"))))
        remplit(v, form_.graphiqueRayonnement(), form_.axeRayonnementMax(), marqueurs);
}

void MateriauxWindow::placeEdition(int row, int col) {
    const QModelIndex i = form_.table().index(row - 1, col);
    // Scrolling comes first, since the cell's rectangle is read in viewport coordinates and would
    // be out of date after it.
    grille_->scrollTo(i);
    const QRect r = grille_->visualRect(i);
    // The box lies one pixel inside the cell on each side, and never gets smaller than 10 by 10
    // pixels however narrow the cell.
    edition_->setGeometry(r.left() + 1, r.top() + 1, std::max(10, r.width() - 2), std::max(px(155), r.height() - 2));
    // Shown before the focus is asked for, because a hidden widget cannot take it.
    edition_->show();
    edition_->setFocus();
    edition_->selectAll();
}

// Sorts the events of the grid's viewport and of the text boxes. Returning true swallows an event,
// false lets the widget handle it. For the cell editor, F2, double click and focus loss are
// settled before the character filters, which would otherwise decide on them.
bool MateriauxWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == grille_->viewport()) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(e);
            const QModelIndex i = grille_->indexAt(m->position().toPoint());
            // A press outside the cells is reported as row 0, column 0, the form's header row. The
            // event then goes on to the view, which emits clicked() only while handling the
            // release, so Grille_Click comes after Grille_MouseDown and Grille_MouseUp.
            if (e->type() == QEvent::MouseButtonPress) form_.Grille_MouseDown(i.isValid() ? i.row() + 1 : 0, i.isValid() ? i.column() : 0);
            else form_.Grille_MouseUp();
        }
        return QDialog::eventFilter(watched, e);
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return QDialog::eventFilter(watched, e);
    // Typing replaces the cell's text (the box opens with it selected); F2
    // or a double click edits it in place.
    if (edit == edition_ && (e->type() == QEvent::MouseButtonDblClick ||
                             (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2))) {
        edition_->deselect();
        edition_->end(false);
        return true;
    }
    if (edit == edition_ && e->type() == QEvent::FocusOut) {
        // Hiding the box while it has the focus also sends FocusOut. The test keeps that from
        // committing the text, so a handler can hide the box to drop an edit.
        if (!edition_->isHidden()) form_.txtEditPunti_LostFocus();
        return false;
    }
    const QString n = edit->objectName();
    keys::FilterFn filtre;
    if (edit == edition_) {
        filtre = [this](std::int16_t t, const TextBoxRef&) { return static_cast<std::int16_t>(form_.txtEditPunti_KeyPress(t)); };
    } else if (n.startsWith(QLatin1String("Rayonnement"))) {
        filtre = [](std::int16_t t, const TextBoxRef& b) { return static_cast<std::int16_t>(MateriauxForm::Rayonnement_KeyPress(t, b)); };
    } else if (n == QLatin1String("Text1") || n == QLatin1String("Text2") || n == QLatin1String("Text3") ||
               n == QLatin1String("Text4")) {
        filtre = [](std::int16_t t, const TextBoxRef&) { return static_cast<std::int16_t>(MateriauxForm::TextPoint_KeyPress(t)); };
    } else {
        // Boxes without a character rule, such as Text5 to Text7, get their keys unchanged.
        return e->type() == QEvent::KeyPress ? false : QDialog::eventFilter(watched, e);
    }
    // A paste by the menu, the middle button or a drop: through the filter.
    if (e->type() != QEvent::KeyPress) return keys::traiteEvenement(edit, e, filtre) || QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter and Esc go to the box's own handling as before.
    const int touche = codeTouche(k);
    if (touche == 13 || touche == 27) {
        const LineEditBox b(edit);
        // A handler's answer of 0 drops the key: the box never sees it. With any other answer the
        // box receives the original key, not the returned code.
        return filtre(static_cast<std::int16_t>(touche), b) == 0;
    }
    // Typed and pasted characters through the filter; editing keys go on.
    return keys::traiteTouche(edit, k, filtre);
}

// A close by the user first asks the form, and a refusal leaves everything as it was.
// Form_Unload() runs only after consent, since it resets the machine and the main window. When the
// form itself ordered the close, both steps are skipped so that they do not run twice.
void MateriauxWindow::closeEvent(QCloseEvent* e) {
    if (!fermeParForme_) {
        if (!form_.Form_QueryUnload()) {
            e->ignore();
            return;
        }
        form_.Form_Unload();
    }
    e->accept();
}

void MateriauxWindow::changeEvent(QEvent* e) {
    // The event arrives when the window gains and when it loses activation; the test lets only the
    // gain through.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) form_.Form_Activate();
    QDialog::changeEvent(e);
}

// Esc is kept from QDialog, whose own handling would call reject(), and goes to the form to end a
// running cut.
void MateriauxWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        form_.Form_Escape();
        return;
    }
    QDialog::keyPressEvent(e);
}

// QDialog's version would end the dialog; with this empty one, a call from the base class leaves
// the window open.
void MateriauxWindow::reject() {
    // Esc does not close the form; the close box goes through closeEvent.
}

} // namespace vx::materiaux
