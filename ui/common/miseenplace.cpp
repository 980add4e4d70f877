#include "ui/common/miseenplace.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace vx::mise {

namespace {

// The width of the widest line of a text; a mnemonic mark is not drawn.
int largeurLignes(const QFontMetrics& fm, QString t, bool mnemonique) {
    if (mnemonique) {
        t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        t.remove(u'&');
        t.replace(u'\x01', u'&');
    }
    int w = 0;
    for (const QString& l : t.split(u'\n')) w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

bool dansUnLayout(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    return p && p->layout() && p->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

QList<QWidget*> enfants(QWidget* p) {
    QList<QWidget*> l;
    for (QObject* o : p->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) l.push_back(w);
    return l;
}

int droiteDesEnfants(QWidget* p) {
    int d = 0;
    for (QWidget* c : enfants(p))
        if (!c->isHidden()) d = std::max(d, c->x() + c->width());
    return d;
}

// Grows `w` by `d` to the right (see ajusteTextes).
void elargit(QWidget* w, int d, QWidget* fenetre) {
    if (d <= 0) return;
    QWidget* p = w->parentWidget();
    if (w == fenetre || !p || w->isWindow()) {
        // A child spanning the whole window (a menu bar) spans it still.
        const int avant = w->width();
        // (to the new right edge: a child that grew already, and made the
        // window grow, keeps its width)
        for (QWidget* c : enfants(w))
            if (c->x() <= 0 && c->x() + c->width() >= avant && !dansUnLayout(c))
                c->resize(std::max(c->width(), avant + d - c->x()), c->height());
        if (w->minimumWidth() == w->maximumWidth()) w->setFixedWidth(avant + d);
        else w->resize(avant + d, w->height());
        return;
    }
    const QRect avant = w->geometry();
    const int marge = std::clamp(p->width() - droiteDesEnfants(p), 0, 8);
    w->resize(w->width() + d, w->height());
    const int bord = avant.x() + avant.width();
    const int nouvelleDroite = bord + d;
    // What lies on the right of the control moves right by what the control
    // now covers of the nearest neighbour in its row.
    const QList<QWidget*> freres = enfants(p);
    int decale = 0;
    for (QWidget* s : freres) {
        if (s == w || s->isHidden() || s->x() < bord - 1) continue;
        const QRect r = s->geometry();
        if (r.top() > avant.bottom() || r.bottom() < avant.top()) continue;
        decale = std::max(decale, nouvelleDroite + 2 - r.left());
    }
    if (decale > 0)
        for (QWidget* s : freres)
            if (s != w && s->x() >= bord - 1) s->move(s->x() + decale, s->y());
    const int besoin = droiteDesEnfants(p) + marge - p->width();
    if (besoin <= 0) return;
    if (!dansUnLayout(p)) {
        elargit(p, besoin, fenetre);
        return;
    }
    // A parent placed by a layout asks it for the room; the window grows to
    // the layout's new minimum.
    p->setMinimumWidth(std::max(p->minimumWidth(), droiteDesEnfants(p) + marge));
    if (QLayout* l = fenetre->layout()) {
        l->invalidate();
        const int d = l->minimumSize().width() - fenetre->width();
        if (d > 0) elargit(fenetre, d, fenetre);
    }
}

QRect zoneLibre(const QWidget* w);

bool estTexte(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QToolButton*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QComboBox*>(w);
}

} // namespace

int largeurRequise(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    QStyle* st = w->style();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().trimmed().isEmpty() || l->textFormat() == Qt::RichText || l->wordWrap() || !l->pixmap().isNull())
            return 0;
        const bool mnemo = l->textFormat() != Qt::PlainText && l->buddy();
        const int marges = l->width() - l->contentsRect().width() + 2 * l->margin() + std::max(0, l->indent());
        return largeurLignes(fm, l->text(), mnemo) + marges;
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().trimmed().isEmpty()) return 0;
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) return b->sizeHint().width();
        const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        if (qobject_cast<const QPushButton*>(b))
            return largeurLignes(fm, b->text(), true) + icone + st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                   2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        if (qobject_cast<const QToolButton*>(b)) return largeurLignes(fm, b->text(), true) + icone + 8;
        return 0;   // a button that draws a sign of its own
    }
    if (auto* cb = qobject_cast<const QComboBox*>(w)) {
        // Any item the user may choose shows whole in the box.
        if (cb->isEditable()) return 0;
        int texte = 0;
        for (int i = 0; i < cb->count(); ++i) texte = std::max(texte, fm.horizontalAdvance(cb->itemText(i)));
        if (texte <= 0) return 0;
        // The style's frame and arrow around the text, as the box's own size
        // hint counts them (whatever the box's width now).
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = false;
        return st->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(texte + 4, fm.height()), cb).width();
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().trimmed().isEmpty()) return 0;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.textAlignment = g->alignment();
        const QRect r = st->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QRect c = st->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, g);
        const int debut = g->isCheckable() ? std::max(0, c.left()) : std::max(0, r.left());
        return 2 * debut + largeurLignes(fm, g->title(), true) + 2 + (g->isCheckable() ? c.width() + 4 : 0);
    }
    return 0;
}

int largeurTitre(const QWidget* w) {
    const QString t = w->windowTitle().trimmed();
    if (t.isEmpty()) return 0;
    QFont f = w->font();
    f.setBold(true);
    const QFontMetrics fm(f);
    return fm.horizontalAdvance(t) + 7 * fm.height();
}

int largeurSection(const QHeaderView* h, int i) {
    const QAbstractItemModel* m = h->model();
    if (!m) return 0;
    const QString t = m->headerData(i, h->orientation(), Qt::DisplayRole).toString();
    if (t.trimmed().isEmpty()) return 0;
    return largeurLignes(QFontMetrics(h->font()), t, false) +
           2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 2;
}

void ajusteTextes(QWidget* fenetre) {
    if (!fenetre) return;
    fenetre->ensurePolished();
    // A few passes: a group box that grew may let its title show, a control
    // that moved may now be cut by its parent.
    for (int passe = 0; passe < 4; ++passe) {
        bool change = false;
        for (QWidget* w : fenetre->findChildren<QWidget*>()) {
            if (w->window() != fenetre || w->isHidden()) continue;
            if (dansUnLayout(w)) {
                // A drop-down list placed by a layout asks it for the room
                // its longest item needs; the box that holds the layout then
                // grows below.
                if (auto* cb = qobject_cast<QComboBox*>(w); cb && !cb->isEditable()) {
                    const int requise = largeurRequise(cb);
                    if (requise > cb->minimumWidth()) {
                        cb->setMinimumWidth(requise);
                        // (laid out now, not at the next pass of the events)
                        cb->parentWidget()->layout()->activate();
                        change = true;
                    }
                }
                continue;
            }
            if (estTexte(w)) {
                const int d = largeurRequise(w) - w->width();
                if (d > 0) {
                    elargit(w, d, fenetre);
                    change = true;
                }
            } else if (w->layout() || qobject_cast<QTabWidget*>(w)) {
                // A box placed by position whose own layout squeezes its
                // content below what it needs.
                const int d = w->minimumSizeHint().width() - w->width();
                if (d > 0 && w->minimumSizeHint().isValid()) {
                    elargit(w, d, fenetre);
                    change = true;
                }
            } else if (auto* v = qobject_cast<QTableView*>(w)) {
                QHeaderView* h = v->horizontalHeader();
                if (h->stretchLastSection() || h->isHidden()) continue;
                const int bord = 2 * v->frameWidth() + (v->verticalHeader()->isHidden() ? 0 : v->verticalHeader()->width()) +
                                 (v->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                                      ? v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v)
                                      : 0);
                // A grid whose columns filled its width keeps them all in
                // view; a wider one scrolls as before.
                // Whether it did is known from the first time it is laid out,
                // before its captions widened any column.
                if (!v->property("vx_colonnesEnVue").isValid())
                    v->setProperty("vx_colonnesEnVue", h->length() + bord <= v->width());
                const bool enVue = v->property("vx_colonnesEnVue").toBool();
                int total = 0;
                for (int i = 0; i < h->count(); ++i) {
                    if (h->isSectionHidden(i)) continue;
                    const int s = largeurSection(h, i);
                    if (s > h->sectionSize(i)) h->resizeSection(i, s);
                    total += h->sectionSize(i);
                }
                int d = total + bord - v->width();
                if (!enVue) {
                    // A grid that scrolls sideways shows whole the column at
                    // its right edge when it opens.
                    d = 0;
                    // (its own width: a hidden window's grid lays out its
                    // viewport only when shown)
                    const int vue = v->width() - bord;
                    for (int i = 0, x = -h->offset(); i < h->count(); ++i) {
                        if (h->isSectionHidden(i)) continue;
                        const int fin = x + h->sectionSize(i);
                        if (x < vue && fin > vue) d = fin - vue;
                        x = fin;
                    }
                }
                if (d > 0) {
                    elargit(v, d, fenetre);
                    change = true;
                }
            }
        }
        if (!change) break;
    }
    // A secondary window shows its title whole, within the screen's width
    // (the main window's title names the project and may be any length).
    if (fenetre->isWindow() && fenetre->parentWidget())
        elargit(fenetre, std::min(largeurTitre(fenetre), zoneLibre(fenetre).width()) - fenetre->width(), fenetre);
}

void policeDansSaHauteur(QLabel* l) {
    QFont f = l->font();
    for (int taille = l->height(); taille > 4 && QFontMetrics(f).height() > l->height(); --taille) f.setPixelSize(taille);
    if (f != l->font()) l->setFont(f);
}

QRect placeSurProprietaire(QSize size, const QRect& owner, const QRect& available) {
    const QPoint centre = owner.isValid() ? owner.center() : available.center();
    QRect r(QPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size);
    if (r.right() > available.right()) r.moveRight(available.right());
    if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
    if (r.left() < available.left()) r.moveLeft(available.left());
    if (r.top() < available.top()) r.moveTop(available.top());
    return r;
}

namespace {
QRect zoneLibre(const QWidget* w) {
    const QScreen* s = w->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1366, 768);
}
// The window manager's frame around the client area (none before the first
// show): the title bar is counted as on the usual desktops.
QSize cadre(const QWidget* w) {
    const QSize extra = w->frameGeometry().size() - w->size();
    return extra.isEmpty() && !w->testAttribute(Qt::WA_WState_Created) ? QSize(0, 0) : extra;
}
} // namespace

void placeFenetre(QWidget* w) {
    if (!w) return;
    const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (owner && !owner->isVisible()) owner = nullptr;
    const QRect libre = zoneLibre(owner ? owner : w);
    // The size the window will show at: its layout sized now, not at the show.
    w->ensurePolished();
    if (QLayout* l = w->layout()) l->activate();
    QSize taille = w->size() + cadre(w);
    if (taille.width() > libre.width() || taille.height() > libre.height()) {
        // Larger than the screen: the window takes the screen's free area;
        // its content scrolls or follows its layout.
        const QSize client = taille.boundedTo(libre.size()) - cadre(w);
        if (w->minimumSize() == w->maximumSize()) w->setFixedSize(client);
        else w->resize(client);
        taille = w->size() + cadre(w);
    }
    const QRect r = placeSurProprietaire(taille, owner ? owner->frameGeometry() : QRect(), libre);
    w->move(r.topLeft());
}

void gardeDansEcran(QWidget* w) {
    if (!w) return;
    const QRect libre = zoneLibre(w);
    const QRect f = w->frameGeometry();
    const QRect r = placeSurProprietaire(f.size(), f, libre);
    if (r.topLeft() != f.topLeft()) w->move(r.topLeft());
}

} // namespace vx::mise
