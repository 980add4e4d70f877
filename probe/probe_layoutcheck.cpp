// probe: every window of the program laid out in one language on a screen of
// a given size, and the texts that do not fit the room their control gives.
//
//   layout-check DIR [--lang 0|1|2] [--screen WxH]
//
// DIR is a program folder (VORLIX.INI and Lang/). The main window is loaded
// as the program loads it (the last project reopened when the settings name
// one), the language is chosen through its menu, and every other window is
// opened by the routine the program opens it with, one after the other. Each
// window is measured as it first shows, on every page of its tabs and with
// each of its option buttons chosen in turn. For each text that is not shown
// whole, one line:
//   form=F;control=C;text_width=W;room=R     cut at a side
//   form=F;control=C;text_height=H;room=R    cut at the top or the bottom
//   form=F;control=C;mnemonic=TEXT           a mnemonic mark on a blank
//                                            (shown as an underscore)
// (a chart's text covered by a control or by another of its texts, a list's
// item, a wrapped text that parts a caption from its value, a window's title
// in its title bar are texts not shown whole too). For each window
//   form=F;width=W;height=H;fits=1|0
// (fits: the window, frame included, lies within the screen's available
// area). The last line is clipped=N offscreen=M (N counts the text lines).
// The settings file is left as it was found.
//
// --screen sets the size of Qt's offscreen screen (1366x768 when the probe
// runs offscreen and none is given); under a real display the display's own
// screen is used.
#include "probe.h"
#include "probe_fenetres.h"

#include "core/globals.h"
#include "core/language.h"
#include "app/dxfimport.h"
#include "platform/choicedialog.h"
#include "platform/dialogs.h"
#include "ui/common/formregistry.h"
#include "ui/common/miseenplace.h"
#include "ui/common/traduction.h"
#include "ui/block/warndialog.h"
#include "ui/main/gaugewindow.h"
#include "ui/main/mainwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTextLayout>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using vx::probe::nomWidget;
using vx::probe::ouvreFenetrePrincipale;

// The offscreen screen must be sized before Qt starts: when the probe is run
// for this command on the offscreen platform, a screen description is written
// and handed to the platform before main() makes the application.
struct EcranHorsEcran {
    EcranHorsEcran() {
        std::ifstream f("/proc/self/cmdline", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        for (std::size_t p = 0; p < all.size();) {
            const std::size_t e = all.find('\0', p);
            args.push_back(all.substr(p, e == std::string::npos ? std::string::npos : e - p));
            if (e == std::string::npos) break;
            p = e + 1;
        }
        if (args.size() < 2 || args[1] != "layout-check") return;
        const char* qpa = std::getenv("QT_QPA_PLATFORM");
        if (qpa && *qpa && std::strcmp(qpa, "offscreen") != 0) return;
        int w = 1366, h = 768;
        for (std::size_t i = 2; i + 1 < args.size(); ++i)
            if (args[i] == "--screen") {
                const std::size_t x = args[i + 1].find_first_of("xX");
                if (x != std::string::npos) {
                    w = std::atoi(args[i + 1].substr(0, x).c_str());
                    h = std::atoi(args[i + 1].substr(x + 1).c_str());
                }
            }
        if (w <= 0 || h <= 0) return;
        const QString path = QDir::temp().filePath(QStringLiteral("vorlix-layout-screen-%1.json").arg(QCoreApplication::applicationPid()));
        chemin = path.toStdString();
        std::ofstream j(chemin);
        j << "{\"screens\":[{\"name\":\"ecran\",\"x\":0,\"y\":0,\"width\":" << w << ",\"height\":" << h
          << ",\"logicalDpi\":96,\"dpr\":1}]}\n";
        j.close();
        const std::string v = "offscreen:configfile=" + chemin;
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(v));
    }
    ~EcranHorsEcran() {
        if (!chemin.empty()) std::remove(chemin.c_str());
    }
    std::string chemin;
};
const EcranHorsEcran ecranHorsEcran;

// The visible text: one mnemonic mark is not shown, "&&" shows "&".
QString vu(const QString& t) {
    QString s = t;
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(u'&');
    s.replace(u'\x01', u'&');
    return s;
}

// The width of the widest line of a text in a font.
int largeur(const QFontMetrics& fm, const QString& t) {
    int w = 0;
    for (const QString& l : vu(t).split(u'\n')) w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

// The width of `w` that is seen from its left edge, along the line at height
// `y` of the widget: cut by each parent's edges, and by a visible sibling of
// the widget or of a parent laid over it.
int placeVue(const QWidget* w, const QWidget* fenetre, int y) {
    int gauche = 0, droite = w->width();   // in w's coordinates
    const QWidget* c = w;
    while (c && c != fenetre) {
        const QWidget* p = c->parentWidget();
        if (!p) break;
        // The parent's edges.
        const QPoint o = w->mapTo(p, QPoint(0, 0));
        gauche = std::max(gauche, -o.x());
        droite = std::min(droite, p->width() - o.x());
        if (o.y() + y < 0 || o.y() + y >= p->height()) return 0;
        // Siblings above c.
        const QObjectList& freres = p->children();
        const qsizetype i = freres.indexOf(const_cast<QWidget*>(c));
        for (qsizetype k = i + 1; k >= 1 && k < freres.size(); ++k) {
            auto* s = qobject_cast<QWidget*>(freres[k]);
            if (!s || !s->isVisible() || s->isWindow()) continue;
            const QRect r = s->geometry().translated(-o);
            if (y < r.top() || y > r.bottom()) continue;
            if (r.right() < gauche || r.left() >= droite) continue;
            if (r.left() <= gauche) return 0;
            droite = std::min(droite, r.left());
        }
        c = p;
    }
    return std::max(0, droite - gauche);
}

// The vertical band of `w` (in its own coordinates, from `haut` to `bas`)
// that its parents let be seen.
int bandeVue(const QWidget* w, const QWidget* fenetre, int haut, int bas) {
    const QWidget* c = w;
    while (c && c != fenetre) {
        const QWidget* p = c->parentWidget();
        if (!p) break;
        const QPoint o = w->mapTo(p, QPoint(0, 0));
        haut = std::max(haut, -o.y());
        bas = std::min(bas, p->height() - o.y());
        c = p;
    }
    return std::max(0, bas - haut);
}

struct Coupe {
    enum Sens { Largeur, Hauteur, Mnemonique };
    Coupe(QString c, int t, int p, Sens s = Largeur, QString m = QString())
        : control(std::move(c)), texte(t), place(p), sens(s), mnemo(std::move(m)) {}
    QString control;
    int texte = 0, place = 0;
    Sens sens = Largeur;
    QString mnemo;
    QString cle() const { return control + u'#' + QString::number(int(sens)); }
};

// A mnemonic mark that stands before a blank or at the end: the style draws
// it as an underscore under nothing.
bool mnemoniqueSurBlanc(const QString& t) {
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != u'&') continue;
        if (i + 1 < t.size() && t[i + 1] == u'&') {
            ++i;
            continue;
        }
        if (i + 1 >= t.size() || t[i + 1].isSpace()) return true;
    }
    return false;
}

// The height a control's text takes: its lines in the font, and the
// control's frame and margins for a label.
int hauteurTexte(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().trimmed().isEmpty() || l->textFormat() == Qt::RichText || l->wordWrap() || !l->pixmap().isNull())
            return 0;
        const int lignes = int(l->text().count(u'\n')) + 1;
        return lignes * fm.height() + (lignes - 1) * fm.leading() + (l->height() - l->contentsRect().height()) +
               2 * l->margin();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().trimmed().isEmpty()) return 0;
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) return fm.height();
        if (qobject_cast<const QPushButton*>(b)) return fm.height() + 2;
        return 0;
    }
    return 0;
}

// Where a text of `h` pixels lies in a control `haut` pixels high, by its
// vertical alignment: its top.
int hautDuTexte(const QWidget* w, int h) {
    Qt::Alignment a = Qt::AlignVCenter;
    if (auto* l = qobject_cast<const QLabel*>(w)) a = l->alignment();
    if (a & Qt::AlignTop) return 0;
    if (a & Qt::AlignBottom) return w->height() - h;
    return (w->height() - h) / 2;
}

// A wrapped text parts a caption from its value when one of its lines but
// the last ends with ":".
bool legendeSepareeDeSaValeur(const QLabel* l) {
    QTextLayout t(l->text(), l->font());
    QTextOption o;
    o.setWrapMode(QTextOption::WordWrap);
    t.setTextOption(o);
    const int largeur = l->contentsRect().width() - 2 * l->margin();
    t.beginLayout();
    QStringList lignes;
    for (QTextLine line = t.createLine(); line.isValid(); line = t.createLine()) {
        line.setLineWidth(largeur);
        lignes << l->text().mid(line.textStart(), line.textLength()).trimmed();
    }
    t.endLayout();
    for (qsizetype i = 0; i + 1 < lignes.size(); ++i)
        if (lignes[i].endsWith(u':')) return true;
    return false;
}

// A control that a visible sibling laid over it hides whole: none of its
// texts is seen, none is cut.
bool couverte(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    if (!p) return false;
    const QObjectList& freres = p->children();
    for (qsizetype k = freres.indexOf(const_cast<QWidget*>(w)) + 1; k >= 1 && k < freres.size(); ++k) {
        auto* s = qobject_cast<QWidget*>(freres[k]);
        if (s && s->isVisible() && !s->isWindow() && s->geometry().contains(w->geometry())) return true;
    }
    return false;
}

// The texts of a window's visible controls that are not shown whole.
QList<Coupe> coupes(QWidget* fenetre) {
    QList<Coupe> out;
    auto verifie = [&](const QWidget*, const QString& control, int texte, int place) {
        if (texte > place) out.push_back({control, texte, place});
    };
    auto hauteur = [&](const QWidget* w, const QString& control) {
        const int h = hauteurTexte(w);
        if (h <= 0) return;
        const int haut = hautDuTexte(w, h);
        const int place = bandeVue(w, fenetre, std::max(0, haut), std::min(w->height(), haut + h));
        if (h > place) out.push_back({control, h, place, Coupe::Hauteur});
    };
    auto mnemonique = [&](const QString& control, const QString& texte) {
        if (mnemoniqueSurBlanc(texte)) out.push_back({control, 0, 0, Coupe::Mnemonique, texte});
    };
    // The window's title in the window manager's title bar.
    if (fenetre->parentWidget()) verifie(fenetre, QStringLiteral("title"), vx::mise::largeurTitre(fenetre), fenetre->width());
    // The menus' entries.
    for (QAction* a : fenetre->findChildren<QAction*>()) {
        if (!a->isVisible() || a->isSeparator() || a->text().isEmpty()) continue;
        const QString n = a->objectName().isEmpty() ? a->text() : a->objectName();
        mnemonique(n, a->text());
    }
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        if (w->window() != fenetre || !w->isVisible()) continue;
        if (w->width() <= 0 || w->height() <= 0) continue;
        const QString n = nomWidget(w, fenetre);
        const QFontMetrics fm = w->fontMetrics();
        QStyle* st = w->style();
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w)) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) mnemonique(n, b->text());
            if (auto* g = qobject_cast<QGroupBox*>(w)) mnemonique(n, g->title());
            if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap() && !l->text().trimmed().isEmpty()) {
                // A wrapped text needs the height its lines take, and keeps
                // each caption on the line of its value.
                if (l->heightForWidth(l->width()) > l->height() || legendeSepareeDeSaValeur(l))
                    out.push_back({n, l->sizeHint().width(), l->width()});
                continue;
            }
            const int texte = vx::mise::largeurRequise(w);
            if (texte <= 0) continue;
            int y = w->height() / 2;
            if (qobject_cast<QGroupBox*>(w)) y = std::max(1, w->fontMetrics().height() / 2);
            verifie(w, n, texte, placeVue(w, fenetre, y));
            hauteur(w, n);
        } else if (auto* tb = qobject_cast<QTabBar*>(w)) {
            // Every tab shown whole, none scrolled away or shortened.
            for (int i = 0; i < tb->count(); ++i) {
                if (!tb->isTabVisible(i)) continue;
                const QRect r = tb->tabRect(i);
                const int voulu = largeur(tb->fontMetrics(), tb->tabText(i)) +
                                  st->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tb);
                const QString c = nomWidget(tb->parentWidget() && qobject_cast<QTabWidget*>(tb->parentWidget()) ? tb->parentWidget() : tb,
                                      fenetre) + QStringLiteral("/tab%1").arg(i);
                verifie(w, c, voulu, std::max(0, std::min(r.width(), tb->width() - r.left())));
                mnemonique(c, tb->tabText(i));
            }
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            QAbstractItemModel* m = h->model();
            if (!m) continue;
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i)) continue;
                const int texte = vx::mise::largeurSection(h, i);
                // The part of the section in view: a grid scrolled sideways
                // shows the columns past its edge cut.
                int place = h->width();
                if (h->orientation() == Qt::Horizontal) {
                    const int debut = h->sectionViewportPosition(i);
                    // A column scrolled out of view whole is not cut.
                    if (debut >= h->width() || debut + h->sectionSize(i) <= 0) continue;
                    place = std::max(0, std::min(debut + h->sectionSize(i), h->width()) - std::max(debut, 0));
                }
                const QString c = nomWidget(h, fenetre) + QStringLiteral("/header%1").arg(i);
                if (texte > 0) verifie(w, c, texte, place);
                // Its lines in the header's height.
                const QString t = m->headerData(i, h->orientation(), Qt::DisplayRole).toString();
                if (h->orientation() == Qt::Horizontal && !t.trimmed().isEmpty()) {
                    const int lignes = int(t.count(u'\n')) + 1;
                    const int haut = lignes * QFontMetrics(h->font()).height();
                    if (haut > h->height()) out.push_back({c, haut, h->height(), Coupe::Hauteur});
                }
            }
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // Every item the user may choose shows whole in the box.
            if (cb->isEditable()) continue;
            // Each item's text with the style's frame and arrow around it.
            QStyleOptionComboBox opt;
            opt.initFrom(cb);
            opt.editable = false;
            const int place = placeVue(w, fenetre, cb->height() / 2);
            for (int i = 0; i < cb->count(); ++i) {
                const QString t = cb->itemText(i);
                if (t.trimmed().isEmpty()) continue;
                const int texte = st->sizeFromContents(QStyle::CT_ComboBox, &opt,
                                                       QSize(fm.horizontalAdvance(t) + 4, fm.height()), cb).width();
                verifie(w, n + QStringLiteral("/item%1").arg(i), texte, place);
            }
        } else if (auto* cv = qobject_cast<QChartView*>(w)) {
            // The chart shortens a text it has no room for with "..."; a
            // text is seen whole when no control lies over it and no other
            // text of the chart covers it.
            if (!cv->scene() || couverte(cv)) continue;
            struct Texte {
                QString nom, t;
                QRect r;
            };
            QList<Texte> textes;
            int i = 0;
            for (QGraphicsItem* it : cv->scene()->items(Qt::AscendingOrder)) {
                QString t;
                if (auto* s = dynamic_cast<QGraphicsSimpleTextItem*>(it)) t = s->text();
                else if (auto* x = dynamic_cast<QGraphicsTextItem*>(it)) t = x->toPlainText();
                else continue;
                if (!it->isVisible() || t.trimmed().isEmpty()) continue;
                ++i;
                const QString c = n + QStringLiteral("/label%1").arg(i);
                const QRect r = cv->mapFromScene(it->sceneBoundingRect()).boundingRect();
                if (t.endsWith(QStringLiteral("...")) || t.endsWith(QChar(0x2026))) {
                    out.push_back({c, r.width() + 1, r.width()});
                    continue;
                }
                // The text's middle line, inside the view and its parents,
                // under no control laid over the view.
                const int y = r.center().y();
                int place = 0;
                if (y >= 0 && y < cv->height()) {
                    const int gauche = std::max(0, r.left()), droite = std::min(cv->width(), r.right() + 1);
                    place = std::max(0, droite - gauche);
                    const QWidget* p = cv->parentWidget();
                    if (p) {
                        const QPoint o = cv->mapTo(p, QPoint(0, 0));
                        const QObjectList& freres = p->children();
                        for (qsizetype k = freres.indexOf(cv) + 1; k >= 1 && k < freres.size(); ++k) {
                            auto* s = qobject_cast<QWidget*>(freres[k]);
                            if (!s || !s->isVisible() || s->isWindow()) continue;
                            if (s->geometry().translated(-o).intersects(r)) place = 0;
                        }
                    }
                }
                verifie(w, c, r.width(), place);
                textes.push_back({c, t, r});
            }
            // Two texts of the chart drawn over each other (a text's box holds
            // a few pixels of blank around its letters: boxes that only touch
            // in a corner are not counted).
            for (qsizetype a = 0; a < textes.size(); ++a)
                for (qsizetype b = a + 1; b < textes.size(); ++b) {
                    const QRect x = textes[a].r.intersected(textes[b].r);
                    if (std::min(x.width(), x.height()) > 6 && std::max(x.width(), x.height()) > 8)
                        out.push_back({textes[a].nom, textes[a].r.width(), textes[a].r.width() - x.width()});
                }
        }
    }
    return out;
}

void ajoute(QList<Coupe>& liste, const QList<Coupe>& nouvelles) {
    for (const Coupe& c : nouvelles)
        if (std::none_of(liste.begin(), liste.end(), [&](const Coupe& d) { return d.cle() == c.cle(); }))
            liste.push_back(c);
}

void attend(int n = 3) {
    for (int i = 0; i < n; ++i) QCoreApplication::processEvents();
}

// The states of a window that a user reaches without leaving it: every page
// of each tab set, each option button chosen in turn; the texts cut in any.
QList<Coupe> coupesDansTousLesEtats(QWidget* w, const QString& form, int lang) {
    QList<Coupe> liste = coupes(w);
    auto photo = [&](const QString& etat) {
        // VX_LAYOUT_GRAB=DIR keeps a picture of each state (FORM-LANG-STATE.png).
        if (const QString d = qEnvironmentVariable("VX_LAYOUT_GRAB"); !d.isEmpty())
            w->grab().save(QDir(d).filePath(QStringLiteral("%1-%2-%3.png").arg(form).arg(lang).arg(etat)));
    };
    for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
        if (t->window() != w || !t->isVisible()) continue;
        const int avant = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == avant || !t->isTabEnabled(i)) continue;
            t->setCurrentIndex(i);
            attend(2);
            ajoute(liste, coupes(w));
            photo(QStringLiteral("%1-%2").arg(t->objectName()).arg(i));
        }
        t->setCurrentIndex(avant);
        attend(2);
    }
    // Each option (a side, a mode) chosen as a user clicks it, then the
    // first choice given back.
    QList<QPointer<QRadioButton>> choisies, options;
    for (QRadioButton* r : w->findChildren<QRadioButton*>()) {
        if (r->window() != w) continue;
        (r->isChecked() ? choisies : options).push_back(r);
    }
    for (const QPointer<QRadioButton>& r : options) {
        if (!r || !r->isVisible() || !r->isEnabled() || r->isChecked()) continue;
        r->click();
        attend(2);
        ajoute(liste, coupes(w));
        photo(r->objectName());
    }
    for (const QPointer<QRadioButton>& r : choisies)
        if (r && r->isEnabled() && !r->isChecked()) r->click();
    attend(2);
    // A chart or a list kept hidden at its place until the user asks for it
    // (a chart in place of its data list): shown in its turn, over what it
    // replaces.
    for (QWidget* cache : w->findChildren<QWidget*>()) {
        if (cache->window() != w || !cache->isHidden() || cache->objectName().isEmpty()) continue;
        if (!qobject_cast<QChartView*>(cache) &&
            (!qobject_cast<QAbstractItemView*>(cache) || qobject_cast<QHeaderView*>(cache)))
            continue;
        QWidget* p = cache->parentWidget();
        if (!p || !p->isVisible() || qobject_cast<QAbstractScrollArea*>(p->parentWidget())) continue;
        QList<QWidget*> remplaces;
        for (QObject* o : p->children()) {
            auto* vu = qobject_cast<QWidget*>(o);
            if (!vu || vu == cache || vu->isHidden() || vu->isWindow()) continue;
            if (!qobject_cast<QChartView*>(vu) && !qobject_cast<QAbstractItemView*>(vu)) continue;
            const QRect commun = vu->geometry().intersected(cache->geometry());
            if (commun.width() * commun.height() * 2 >= vu->width() * vu->height()) remplaces << vu;
        }
        for (QWidget* v : remplaces) v->hide();
        cache->show();
        attend(2);
        ajoute(liste, coupes(w));
        photo(cache->objectName());
        cache->hide();
        for (QWidget* v : remplaces) v->show();
        attend(2);
    }
    return liste;
}

// A window shown as the program shows it, its activation run.
void montre(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
    attend();
    // The translation a window runs at its activation, where the platform
    // gives none (offscreen).
    if (!w->isActiveWindow()) vx::forms::traduit(w);
    attend();
}

int layoutCheck(const QStringList& args, QTextStream& out) {
    if (args.size() < 1) return 2;
    int lang = 0;
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--lang")) lang = args[i + 1].toInt();
    if (lang < 0 || lang > 2) return 2;
    // The language is chosen through the menu, which records it in the
    // settings file: the file is given back as it was at the end.
    QByteArray reglages;
    bool reglagesLus = false;
    const QString fichierReglages = QDir(args[0]).filePath(QStringLiteral("VORLIX.INI"));
    {
        QFile f(fichierReglages);
        if (f.open(QIODevice::ReadOnly)) {
            reglages = f.readAll();
            reglagesLus = true;
        }
    }
    vx::MainWindow* main = ouvreFenetrePrincipale(args[0], true);
    main->show();
    attend();
    // The language chosen as a user chooses it.
    if (QAction* a = main->action(QStringLiteral("IM_Language(%1)").arg(lang))) a->trigger();
    attend();

    const QScreen* ecran = QGuiApplication::primaryScreen();
    const QRect libre = ecran ? ecran->availableGeometry() : QRect(0, 0, 1366, 768);
    int coupees = 0, dehors = 0;
    auto mesure = [&](const QString& form, QWidget* w, QList<Coupe> liste = {}) {
        ajoute(liste, coupesDansTousLesEtats(w, form, lang));
        for (const Coupe& c : liste) {
            ++coupees;
            out << "form=" << form << ";control=" << c.control;
            if (c.sens == Coupe::Mnemonique) out << ";mnemonic=" << c.mnemo << '\n';
            else
                out << (c.sens == Coupe::Hauteur ? ";text_height=" : ";text_width=") << c.texte << ";room=" << c.place
                    << '\n';
        }
        const QRect cadre = w->frameGeometry();
        const bool tient = libre.contains(cadre);
        if (!tient) {
            ++dehors;
            QTextStream(stderr) << "outside: " << form << ' ' << cadre.x() << ',' << cadre.y() << ' ' << cadre.width()
                                << 'x' << cadre.height() << " in " << libre.width() << 'x' << libre.height() << '\n';
        }
        out << "form=" << form << ";width=" << cadre.width() << ";height=" << cadre.height()
            << ";fits=" << (tient ? 1 : 0) << '\n';
        // VX_LAYOUT_GRAB=DIR keeps a picture of each window (FORM-LANG.png).
        if (const QString d = qEnvironmentVariable("VX_LAYOUT_GRAB"); !d.isEmpty())
            w->grab().save(QDir(d).filePath(QStringLiteral("%1-%2.png").arg(form).arg(lang)));
    };

    // The main window as it starts, then just after its project is opened
    // again from the menu (its charts drawn anew).
    QList<Coupe> principale = coupesDansTousLesEtats(main, QStringLiteral("Main"), lang);
    const QString projet = vx::g().Projet_Courant.trimmed();
    auto* scripte = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs());
    if (scripte && !projet.isEmpty() && QFileInfo::exists(projet)) {
        if (QAction* ouvrir = main->action(QStringLiteral("MN_Open"))) {
            scripte->files.push_back(projet);
            ouvrir->trigger();
            attend();
            ajoute(principale, coupes(main));
            if (const QString d = qEnvironmentVariable("VX_LAYOUT_GRAB"); !d.isEmpty())
                main->grab().save(QDir(d).filePath(QStringLiteral("Main-%1-open.png").arg(lang)));
        }
    }
    mesure(QStringLiteral("Main"), main, principale);
    // The gauge as F12 shows it.
    if (QAction* f12 = main->action(QStringLiteral("IM_Jauge"))) {
        f12->trigger();
        attend();
        if (QWidget* jauge = main->gauge(); jauge && jauge->isVisible()) {
            mesure(QStringLiteral("TEST_Avance"), jauge);
            jauge->close();
        }
    }
    // Every window the program opens by name, by the routine it opens them
    // with.
    for (const QString& name : vx::forms::registeredNames()) {
        QWidget* w = vx::forms::prepareForm(name, main);
        if (!w) continue;
        montre(w);
        mesure(w->objectName().isEmpty() ? name : w->objectName(), w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->hide();
    }
    // The pre-cut box, over the main window.
    {
        auto* warn = new vx::WarnDialog(main);
        montre(warn);
        mesure(QStringLiteral("WARN_DECOUPE"), warn);
        warn->hide();
    }
    // The choice among a drawing's airfoils, as the DXF import asks it.
    {
        vx::tools::Dxf_Conversion exemple;
        const double dessus[][2] = {{1, 0}, {0.75, 0.05}, {0.5, 0.075}, {0.25, 0.08}, {0.1, 0.06}, {0, 0},
                                    {0.1, -0.03}, {0.25, -0.035}, {0.5, -0.025}, {0.75, -0.01}, {1, 0}};
        for (const auto& [genre, corde] : {std::pair(vx::tools::Dxf_Conversion::Genre::Contour, 1000.0),
                                           std::pair(vx::tools::Dxf_Conversion::Genre::Polyligne, 120.5)}) {
            vx::tools::Dxf_Conversion::Candidat k;
            k.genre = genre;
            k.etendueX = corde;
            for (const auto& p : dessus) k.points.push_back({p[0], p[1]});
            exemple.candidats.push_back(k);
        }
        QDialog* choix = vx::makeChoiceDialog(vx::demandeChoixDxf(QStringLiteral("nervure-emplanture.dxf"), exemple),
                                              main);
        montre(choix);
        mesure(QStringLiteral("DXF_CHOIX"), choix);
        choix->hide();
        delete choix;
    }
    out << "clipped=" << coupees << " offscreen=" << dehors << '\n';
    out.flush();
    if (reglagesLus) {
        QFile f(fichierReglages);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(reglages);
    }
    // Messages shown while the windows were made are not part of the listing.
    if (auto* s = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs())) s->shown.clear();
    return 0;
}

VX_PROBE_COMMAND("layout-check", "DIR [--lang 0|1|2] [--screen WxH]", layoutCheck);

} // namespace
