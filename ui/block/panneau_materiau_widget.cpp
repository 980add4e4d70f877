#include "panneau_materiau_widget.h"

#include "bloc_materiau.h"
#include "bloc_model.h"

#include "core/materiaux.h"
#include "platform/keyfilters.h"
#include "ui/common/traduction.h"
#include "ui/main/main_binding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace vx::bloc {

namespace {

Control& ctl(const char* name) { return blocForm()[QString::fromLatin1(name)]; }

// A read-out that shows its control's text.
QLabel* lecture(QWidget* parent, Control& c) {
    auto* l = new QLabel(parent);
    mainwin::bindCommon(l, c);
    auto apply = [l, &c] { l->setText(c.text()); };
    QObject::connect(&c, &Control::textChanged, l, apply);
    apply();
    return l;
}

QComboBox* liste(QWidget* parent, Control& c) {
    auto* w = new QComboBox(parent);
    mainwin::bindCombo(w, c);
    return w;
}

} // namespace

// A list of materials shows each material's name; the whole line of the
// materials file stays the control's item (what the code reads) and the
// widget item's data.
QComboBox* listeMateriaux(QWidget* parent, Control& c) {
    QComboBox* w = liste(parent, c);
    auto noms = [w] {
        for (int i = 0; i < w->count(); ++i) {
            const QString ligne = w->itemData(i).isValid() ? w->itemData(i).toString() : w->itemText(i);
            w->setItemData(i, ligne);
            w->setItemText(i, materiaux::nomAffiche(ligne));
        }
    };
    QObject::connect(&c, &Control::itemsChanged, w, noms);
    // Each translation of its window names "libre" in the new language.
    forms::apresTraduction(w, noms);
    noms();
    return w;
}

namespace {

// The status line passes only digits and Backspace.
class FiltreEtat : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) return true;   // the line has no Enter
        }
        // Typed and pasted characters through the filter.
        return keys::traiteEvenement(qobject_cast<QLineEdit*>(o), e, [](std::int16_t code, const TextBoxRef&) {
            return static_cast<std::int16_t>(PanneauMateriau::Text14_KeyPress(code));
        }) || QObject::eventFilter(o, e);
    }
};

} // namespace

QComboBox* creeCombo2(QWidget* parent) {
    installPanneauMateriau();
    return listeMateriaux(parent, ctl("Combo2"));
}

// A control's designed caption, given when it has none yet.
static Control& avecLibelle(const QString& name, const char* francais) {
    Control& c = blocForm()[name];
    if (c.caption().isEmpty()) c.setCaption(QString::fromUtf8(francais));
    return c;
}

CadreChauffeVitesse::CadreChauffeVitesse(QWidget* parent) : QGroupBox(parent) {
    PanneauMateriau& p = installPanneauMateriau();
    mainwin::bindFrame(this, avecLibelle(QStringLiteral("FrameChauffeVitesse"), "Chauffe / Vitesse"));
    auto* g = new QGridLayout(this);

    g->addWidget(listeMateriaux(this, ctl("Combo3")), 0, 0, 1, 4);

    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(this);
        Control& c = avecLibelle(QStringLiteral("Heat(%1)").arg(i), i == 0 ? "Fixe" : "Asservie");
        mainwin::bindButton(b, c);
        connect(b, &QPushButton::clicked, this, [&p, i] { p.Heat_Click(i); });
        g->addWidget(b, 1, 0);
    }
    // The two heat mode buttons stand at the same place: Heat(1) shows while
    // Heat(0) is hidden.
    Control& heat0 = ctl("Heat(0)");
    auto* heat1 = findChild<QPushButton*>(QStringLiteral("Heat(1)"));
    auto empile = [&heat0, heat1] { heat1->setHidden(heat0.visible()); };
    connect(&heat0, &Control::propertiesChanged, heat1, empile);
    // A new caption of Heat(1) (a language chosen) shows it again through its
    // binding: it goes back under Heat(0) at once.
    connect(&ctl("Heat(1)"), &Control::propertiesChanged, heat1, empile);
    empile();
    auto* mode = new QLabel(this);
    mainwin::bindLabel(mode, ctl("Label13"));
    g->addWidget(mode, 1, 1, 1, 3);

    auto* chauffe = new QScrollBar(Qt::Horizontal, this);
    mainwin::bindScroll(chauffe, ctl("HScroll9"));
    g->addWidget(chauffe, 2, 0, 1, 2);
    g->addWidget(lecture(this, ctl("Indice")), 2, 2);
    g->addWidget(new QLabel(QStringLiteral("%"), this), 2, 3);

    auto* libelleVitesse = new QLabel(this);
    mainwin::bindLabel(libelleVitesse, avecLibelle(QStringLiteral("Label_Vitesse"), "Vitesse"));
    g->addWidget(libelleVitesse, 3, 0);
    auto* vitesse = new QScrollBar(Qt::Horizontal, this);
    mainwin::bindScroll(vitesse, ctl("HScroll8"));
    g->addWidget(vitesse, 3, 1);
    g->addWidget(lecture(this, ctl("INdice2")), 3, 2);
    g->addWidget(new QLabel(QStringLiteral("mm/s"), this), 3, 3);

    auto* presets = new QHBoxLayout;
    const char* captions[] = {"Min", "1/2", "Max"};
    for (int i = 0; i < 3; ++i) {
        Control& c = blocForm().control(QStringLiteral("Command11"), i);
        if (c.caption().isEmpty()) c.setCaption(QString::fromLatin1(captions[i]));
        auto* b = new QPushButton(this);
        mainwin::bindButton(b, c);
        connect(b, &QPushButton::clicked, this, [&p, i] { p.Command11_Click(i); });
        presets->addWidget(b);
    }
    g->addLayout(presets, 4, 0, 1, 4);
}

QWidget* creeDuree(QWidget* parent) {
    PanneauMateriau& p = installPanneauMateriau();
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* libelle = new QLabel(w);
    mainwin::bindLabel(libelle, avecLibelle(QStringLiteral("Label31"), "Durée "));
    h->addWidget(libelle);
    h->addWidget(lecture(w, ctl("Label32")));
    auto* x = new QPushButton(w);
    Control& c = ctl("Command10");
    if (c.caption().isEmpty()) c.setCaption(QStringLiteral("x"));
    mainwin::bindButton(x, c);
    QObject::connect(x, &QPushButton::clicked, w, [&p] { p.Command10_Click(); });
    h->addWidget(x);
    return w;
}

QLineEdit* creeLigneEtat(QWidget* parent) {
    installPanneauMateriau();
    auto* e = new QLineEdit(parent);
    mainwin::bindLineEdit(e, ctl("Text14"));
    e->installEventFilter(new FiltreEtat(e));
    return e;
}

} // namespace vx::bloc
