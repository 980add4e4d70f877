// probe: every window of the program laid out in one language on a screen of
// a given size, and the texts that do not fit the room their control gives.
//
//   layout-check DIR [--lang 0|1|2] [--screen WxH]
//
// DIR is a program folder (VORLIX.INI and Lang/). Every window is made as the
// program makes it, translated, shown and laid out, one after the other. For
// each visible control whose text is cut (the font's width of the text plus
// the style's margins against the width the control has, less what its
// parents or a control laid over it hide), one line
//   form=F;control=C;text_width=W;room=R
// and for each window
//   form=F;width=W;height=H;fits=1|0
// (fits: the window, frame included, lies within the screen's available
// area). The last line is clipped=N offscreen=M.
//
// --screen sets the size of Qt's offscreen screen (1366x768 when the probe
// runs offscreen and none is given); under a real display the display's own
// screen is used.
#include "probe.h"
#include "probe_fenetres.h"

#include "core/globals.h"
#include "core/language.h"
#include "platform/dialogs.h"
#include "ui/common/formregistry.h"
#include "ui/common/miseenplace.h"
#include "ui/common/traduction.h"
#include "ui/main/mainwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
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
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using vx::probe::Fenetre;
using vx::probe::fenetresDuProgramme;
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

struct Coupe {
    QString control;
    int texte, place;
};

// The texts of a window's visible controls that do not fit.
QList<Coupe> coupes(QWidget* fenetre) {
    QList<Coupe> out;
    auto verifie = [&](const QWidget*, const QString& control, int texte, int place) {
        if (texte > place) out.push_back({control, texte, place});
    };
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        if (w->window() != fenetre || !w->isVisible()) continue;
        if (w->width() <= 0 || w->height() <= 0) continue;
        const QString n = nomWidget(w, fenetre);
        const QFontMetrics fm = w->fontMetrics();
        QStyle* st = w->style();
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w)) {
            if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap() && !l->text().trimmed().isEmpty()) {
                // A wrapped text needs the height its lines take.
                if (l->heightForWidth(l->width()) > l->height()) out.push_back({n, l->sizeHint().width(), l->width()});
                continue;
            }
            const int texte = vx::mise::largeurRequise(w);
            if (texte <= 0) continue;
            int y = w->height() / 2;
            if (qobject_cast<QGroupBox*>(w)) y = std::max(1, w->fontMetrics().height() / 2);
            verifie(w, n, texte, placeVue(w, fenetre, y));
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
            }
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            QAbstractItemModel* m = h->model();
            if (!m) continue;
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i)) continue;
                const int texte = vx::mise::largeurSection(h, i);
                const int place = h->orientation() == Qt::Horizontal ? h->sectionSize(i) : h->width();
                if (texte > 0) verifie(w, nomWidget(h, fenetre) + QStringLiteral("/header%1").arg(i), texte, place);
            }
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // The text shown in the box: the current item.
            if (cb->isEditable() || cb->currentText().trimmed().isEmpty()) continue;
            QStyleOptionComboBox opt;
            opt.initFrom(cb);
            opt.editable = false;
            const QRect r = st->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
            const int texte = largeur(fm, QString(cb->currentText()).replace(u'&', QStringLiteral("&&"))) + (cb->width() - r.width()) + 4;
            verifie(w, n + QStringLiteral("/item%1").arg(cb->currentIndex()), texte, placeVue(w, fenetre, cb->height() / 2));
        } else if (auto* cv = qobject_cast<QChartView*>(w)) {
            // The chart shortens a text it has no room for with "...".
            if (!cv->scene()) continue;
            int i = 0;
            for (QGraphicsItem* it : cv->scene()->items()) {
                QString t;
                if (auto* s = dynamic_cast<QGraphicsSimpleTextItem*>(it)) t = s->text();
                else if (auto* x = dynamic_cast<QGraphicsTextItem*>(it)) t = x->toPlainText();
                else continue;
                if (!it->isVisible() || t.isEmpty()) continue;
                ++i;
                if (t.endsWith(QStringLiteral("...")) || t.endsWith(QChar(0x2026)))
                    out.push_back({n + QStringLiteral("/label%1").arg(i), int(it->boundingRect().width()) + 1,
                                   int(it->boundingRect().width())});
            }
        }
    }
    return out;
}

int layoutCheck(const QStringList& args, QTextStream& out) {
    if (args.size() < 1) return 2;
    int lang = 0;
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--lang")) lang = args[i + 1].toInt();
    if (lang < 0 || lang > 2) return 2;
    vx::MainWindow* main = ouvreFenetrePrincipale(args[0], true);
    // The language chosen here, not the one the settings name.
    vx::g().Langue = u' ' + QString::number(lang);
    vx::g().Fichier_Langue = vx::lang::filePath(args[0], vx::g().Langue);
    main->show();
    QCoreApplication::processEvents();

    const QList<Fenetre> fenetres = fenetresDuProgramme(main);

    const QScreen* ecran = QGuiApplication::primaryScreen();
    const QRect libre = ecran ? ecran->availableGeometry() : QRect(0, 0, 1366, 768);
    int coupees = 0, dehors = 0;
    for (const Fenetre& f : fenetres) {
        if (!f.w) continue;
        QWidget* w = f.w;
        vx::forms::traduit(w);
        if (w != main) {
            // As the program opens a window: texts whole, centred on its owner.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            vx::mise::ajusteTextes(w);
            vx::mise::placeFenetre(w);
            w->show();
        }
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        // Every page of every tab set in turn, each cut text once.
        QList<Coupe> liste = coupes(w);
        for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
            if (t->window() != w) continue;
            const int avant = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (i == avant || !t->isTabEnabled(i)) continue;
                t->setCurrentIndex(i);
                for (int k = 0; k < 2; ++k) QCoreApplication::processEvents();
                for (const Coupe& c : coupes(w))
                    if (std::none_of(liste.begin(), liste.end(), [&](const Coupe& d) { return d.control == c.control; }))
                        liste.push_back(c);
                if (const QString d = qEnvironmentVariable("VX_LAYOUT_GRAB"); !d.isEmpty())
                    w->grab().save(QDir(d).filePath(QStringLiteral("%1-%2-%3-%4.png").arg(f.form).arg(lang).arg(t->objectName()).arg(i)));
            }
            t->setCurrentIndex(avant);
        }
        for (const Coupe& c : liste) {
            ++coupees;
            out << "form=" << f.form << ";control=" << c.control << ";text_width=" << c.texte << ";room=" << c.place
                << '\n';
        }
        const QRect cadre = w->frameGeometry();
        const bool tient = libre.contains(cadre);
        if (!tient) {
            ++dehors;
            QTextStream(stderr) << "outside: " << f.form << ' ' << cadre.x() << ',' << cadre.y() << ' ' << cadre.width()
                                << 'x' << cadre.height() << " in " << libre.width() << 'x' << libre.height() << '\n';
        }
        out << "form=" << f.form << ";width=" << cadre.width() << ";height=" << cadre.height()
            << ";fits=" << (tient ? 1 : 0) << '\n';
        // VX_LAYOUT_GRAB=DIR keeps a picture of each window (FORM-LANG.png).
        if (const QString d = qEnvironmentVariable("VX_LAYOUT_GRAB"); !d.isEmpty())
            w->grab().save(QDir(d).filePath(QStringLiteral("%1-%2.png").arg(f.form).arg(lang)));
        if (w != main) w->hide();
    }
    out << "clipped=" << coupees << " offscreen=" << dehors << '\n';
    out.flush();
    // Messages shown while the windows were made are not part of the listing.
    if (auto* s = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs())) s->shown.clear();
    return 0;
}

VX_PROBE_COMMAND("layout-check", "DIR [--lang 0|1|2] [--screen WxH]", layoutCheck);

} // namespace
