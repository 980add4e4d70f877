// The main window's layout on screens of their own (offscreen, one screen
// of 1366 x 768 and one of 800 x 600): captions shown in full in the three
// languages, the blocks where the resize rules put them at the minimum size,
// and a window that keeps inside a screen whose free area is smaller than
// the smallest layout, scrolling over blocks laid out as on a larger one.
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/main/main_controller.h"
#include "ui/main/main_layout.h"
#include "ui/main/main_services.h"
#include "ui/main/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

QScreen* screenOfWidth(int width) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().width() == width) return s;
    return nullptr;
}

// The controls whose captions and lists follow the language; each shows its
// text in full and stays inside its frame or tab.
const char* const kCaptioned[] = {
    "Label2",  "Label40", "Label3",  "Label41", "Label42", "Check1",  "Check2",  "Option3",       "Option4",
    "Label48", "Label49", "Label50", "Label51", "Check4",  "Label52", "Label53", "Option1",       "Label54",
    "Label55", "Label25", "Label45", "Label46", "Label47", "Label43", "Label16", "Label44",       "Label56",
    "Label57", "Label58", "Label59", "Label60", "Label61", "Label62", "Label64", "Label65",       "Check10",
    "Check11", "Command2", "Command3", "Command4", "Command7", "PB_Chauffe", "Togglebutton1", "Togglebutton2",
    "Togglebutton3", "Combo1", "Combo3", "Combo4",
};

// The frames whose titles follow the language.
const char* const kFrames[] = {"Frame1(0)", "Frame1(1)", "Frame2(1)", "Frame5", "Frame6", "Frame7",
                               "Frame8",    "Frame9",    "Frame10",   "Frame11"};

} // namespace

class MainLayoutView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(screenOfWidth(1366) && screenOfWidth(800));
        QVERIFY(tmp.isValid());
        const QString from = qEnvironmentVariable("VX_PROGRAM_DIR") + QStringLiteral("/Lang");
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("Lang")));
        const QStringList files = QDir(from).entryList(QDir::Files);
        QCOMPARE(files.size(), 3);
        for (const QString& name : files)
            QVERIFY(QFile::copy(from + u'/' + name, tmp.path() + QStringLiteral("/Lang/") + name));
    }

    void init() {
        vx::folder::setProgram(tmp.path());
        vx::g().Langue = QStringLiteral("0");
        vx::resetForms();
        vx::mainwin::resetServices();
        auto& s = vx::mainwin::services();
        s.Kill_Process = [](int) {};
        s.Chauffe_OnOff = [](int) {};
        s.Fichiers_Recents = [](int) {};
        s.unloadOtherForms = [] {};
        vx::setDialogs(&dlg);
        w = std::make_unique<vx::MainWindow>();
    }
    void cleanup() {
        w.reset();
        vx::setDialogs(nullptr);
        vx::resetForms();
        vx::mainwin::resetServices();
        vx::folder::setProgram(QString());
    }

    // French, English, Spanish, on a laptop screen and on the smallest
    // layout: every caption fits its control, on every tab and in both
    // states of the captions that follow a state.
    void captionsShownInFullInEachLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("screen");
        for (int screen : {1366, 800}) {
            QTest::addRow("French %d", screen) << 0 << screen;
            QTest::addRow("English %d", screen) << 1 << screen;
            QTest::addRow("Spanish %d", screen) << 2 << screen;
        }
    }
    void captionsShownInFullInEachLanguage() {
        QFETCH(int, language);
        QFETCH(int, screen);
        showOn(screen);
        vx::mainwin::MainController::instance()->IM_Language_Click(language);
        QCoreApplication::processEvents();
        const QString french = vx::form(QStringLiteral("Main"))[QStringLiteral("Label48")].caption();
        QVERIFY(language == 0 ? french == QStringLiteral("Offset B.A. (%)") : french != QStringLiteral("Offset B.A. (%)"));
        auto* tabs = qobject_cast<QTabWidget*>(w->widget(QStringLiteral("sstab1")));
        QVERIFY(tabs);
        for (int state = 0; state < 2; ++state) {
            // The captions that follow a state: the notch box and the three
            // chart switches.
            for (const char* n : {"Option1", "Togglebutton1", "Togglebutton2", "Togglebutton3"})
                vx::form(QStringLiteral("Main"))[QString::fromLatin1(n)].setValue(state);
            QCoreApplication::processEvents();
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                QCoreApplication::processEvents();
                for (const char* n : kCaptioned) checkCaption(QString::fromLatin1(n));
                for (const char* n : kFrames) checkTitle(QString::fromLatin1(n));
            }
        }
    }

    // On a screen that holds the minimum size the window takes it, nothing
    // scrolls, and the blocks are where the rules put them for that size.
    void minimumSizeLaysOutByTheRules() {
        showOn(1366);
        w->resize(100, 100);
        QCoreApplication::processEvents();
        const QSize outer = w->frameGeometry().size();
        QCOMPARE(outer, vx::mainwin::minimumOuterSize({1366, 768}));
        QWidget* client = w->findChild<QWidget*>(QStringLiteral("MainClient"));
        QVERIFY(client);
        checkBlocks(outer, client->width());
        auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("MainScroll"));
        QVERIFY(scroll);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
        QCOMPARE(client->size(), scroll->size());
    }

    // A screen of 800 x 600 is smaller than the smallest layout (799 x 670,
    // that of a 1024 x 768 screen): the window keeps inside it and scrolls
    // over the blocks, laid out at that size and reachable in full.
    void smallScreenScrollsOverTheSmallestLayout() {
        QScreen* small = showOn(800);
        const QRect free = small->availableGeometry();
        QVERIFY(free.contains(w->frameGeometry()));
        auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("MainScroll"));
        QWidget* client = w->findChild<QWidget*>(QStringLiteral("MainClient"));
        QVERIFY(scroll && client);
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        const QSize chrome = w->frameGeometry().size() - scroll->size();
        const QSize laidOut = client->size() + chrome;
        QVERIFY(laidOut.width() >= 799 && laidOut.height() >= 670);
        QCOMPARE(laidOut.height(), 670);
        QVERIFY(scroll->verticalScrollBar()->maximum() >= client->height() - scroll->viewport()->height());
        checkBlocks(laidOut, client->width());
        // Every block lies inside the client area, which the scroll bars reach.
        for (const char* n : {"Frame1(0)", "Frame1(1)", "Frame2(1)", "Frame5", "Command3", "Command4", "Frame4"}) {
            QWidget* b = w->widget(QString::fromLatin1(n));
            QVERIFY2(client->rect().contains(b->geometry()), n);
        }
        // Dragged smaller, the window stays at least at the screen's minimum.
        w->resize(100, 100);
        QCoreApplication::processEvents();
        QVERIFY(w->frameGeometry().width() >= vx::mainwin::minimumOuterSize({800, 600}).width());
        QVERIFY(w->frameGeometry().height() >= vx::mainwin::minimumOuterSize({800, 600}).height());
        QVERIFY(free.contains(w->frameGeometry()));
        checkBlocks(client->size() + w->frameGeometry().size() - scroll->size(), client->width());
    }

private:
    QScreen* showOn(int screenWidth) {
        QScreen* s = screenOfWidth(screenWidth);
        w->setScreen(s);
        w->move(s->geometry().topLeft());
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) qWarning("window not exposed");
        QCoreApplication::processEvents();
        return s;
    }

    // The blocks that follow the window's size, against the rules for the
    // outer size the layout ran for.
    void checkBlocks(QSize outer, int innerWidth) {
        vx::mainwin::LayoutInput in;
        in.outer = outer;
        in.innerWidth = innerWidth;
        in.pxPerCm = w->logicalDpiX() / 2.54;
        in.frame2Width = w->widget(QStringLiteral("Frame2(1)"))->width();
        in.command4Height = w->widget(QStringLiteral("Command4"))->height();
        const vx::mainwin::LayoutResult r = vx::mainwin::computeLayout(in);
        QWidget* root = w->widget(QStringLiteral("Frame1(0)"));
        QCOMPARE(root->height(), r.frame1Height);
        QCOMPARE(root->width(), r.frame1Width);
        QCOMPARE(w->widget(QStringLiteral("Frame1(1)"))->y(), r.frame1_1Top);
        QCOMPARE(w->widget(QStringLiteral("MSChart1"))->size(), QSize(r.chartWidth, r.chartHeight));
        QCOMPARE(w->widget(QStringLiteral("Command3"))->y(), r.command3Top);
        QCOMPARE(w->widget(QStringLiteral("Command4"))->y(), r.command4Top);
        QWidget* wing = w->widget(QStringLiteral("Frame2(1)"));
        QCOMPARE(wing->x(), r.frame2Left);
        QCOMPARE(wing->height(), r.frame2Height);
        QCOMPARE(w->widget(QStringLiteral("Frame5"))->geometry(), QRect(r.frame5Left, r.frame5Top, r.frame5Width, r.frame5Height));
        QCOMPARE(w->widget(QStringLiteral("Frame8"))->y(), r.frame8Top);
        QCOMPARE(w->widget(QStringLiteral("Frame9"))->x(), r.frame9Left);
    }

    // The caption of a control in full: its size hint within its size (a
    // push button's hint has a minimum width: there its text is what must
    // fit), the control inside its parent.
    void checkCaption(const QString& name) {
        QWidget* c = w->widget(name);
        QVERIFY2(c, qPrintable(name));
        if (!c->isVisibleTo(w.get())) return;
        const auto* b = qobject_cast<QAbstractButton*>(c);
        const auto* list = qobject_cast<QComboBox*>(c);
        const QString text = b ? b->text() : list ? list->itemText(0) : qobject_cast<QLabel*>(c)->text();
        if (text.isEmpty()) return;
        QSize needed = c->sizeHint();
        if (qobject_cast<QPushButton*>(c)) {
            QString shown = text;
            shown.remove(u'&');
            needed = QSize(c->fontMetrics().horizontalAdvance(shown) + 8, c->fontMetrics().height());
        }
        QVERIFY2(needed.width() <= c->width() && needed.height() <= c->height(),
                 qPrintable(QStringLiteral("%1 \"%2\" needs %3 x %4, has %5 x %6")
                                .arg(name, text)
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(c->width())
                                .arg(c->height())));
        QVERIFY2(c->parentWidget()->rect().contains(c->geometry()),
                 qPrintable(QStringLiteral("%1 \"%2\" leaves its frame").arg(name, text)));
    }

    // A frame's title in full along its top.
    void checkTitle(const QString& name) {
        auto* frame = qobject_cast<QGroupBox*>(w->widget(name));
        QVERIFY2(frame, qPrintable(name));
        if (!frame->isVisibleTo(w.get())) return;
        const int needed = frame->fontMetrics().horizontalAdvance(frame->title()) + 8;
        QVERIFY2(needed <= frame->width(), qPrintable(QStringLiteral("%1 \"%2\" needs %3, has %4")
                                                          .arg(name, frame->title())
                                                          .arg(needed)
                                                          .arg(frame->width())));
    }

    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    std::unique_ptr<vx::MainWindow> w;
};

// Two offscreen screens side by side: a laptop's 1366 x 768 and 800 x 600.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.path() + QStringLiteral("/screens.json");
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(R"({"screens": [
            {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "small", "x": 1366, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    MainLayoutView t;
    return QTest::qExec(&t, argc, argv);
}

#include "layout_window_test.moc"
