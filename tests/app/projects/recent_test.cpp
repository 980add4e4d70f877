// The recent-projects list: filling from the settings file, adding opened
// projects (order, matching, the oldest dropping off) and writing it back.
#include "app/recent.h"
#include "projects_fixture.h"

namespace {

using RecentList = vxtest::ProjectsTest;

QStringList shown() {
    QStringList out;
    for (int i = 1; i <= 4; ++i) {
        const vx::Control& e = vx::form(QStringLiteral("Main")).control(QStringLiteral("IM_RECENT"), i);
        out << (e.visible() ? e.caption() : QStringLiteral("-"));
    }
    return out;
}

void designCaptions() {
    const char* captions[] = {"&aa", "&bb", "&cc", "&dd"};
    for (int i = 1; i <= 4; ++i)
        vx::form(QStringLiteral("Main")).control(QStringLiteral("IM_RECENT"), i).setCaption(QString::fromLatin1(captions[i - 1]));
}

void open(const QString& p) {
    vx::g().Projet_Courant = p;
    vx::Fichiers_Recents(3);
}

TEST_F(RecentList, FillShowsLongValuesAndHidesOneCharacterOnes) {
    designCaptions();
    writeFile(QStringLiteral("VORLIX.INI"),
              "[Recent]\r\n 1=0\r\n 2=  /p/b.cvb  \r\n 3=\r\n[Projet]\r\nCVB=0\r\n");
    // The separator above the list is hidden at design: a filled list shows it.
    field("IM_SEPa").setVisible(false);
    vx::Fichiers_Recents(1);
    EXPECT_EQ(shown(), (QStringList{"-", "/p/b.cvb", "", "-"}));
    EXPECT_TRUE(field("IM_SEPa").visible());
    // The hidden entries keep their design captions.
    EXPECT_EQ(main().control(QStringLiteral("IM_RECENT"), 4).caption(), QStringLiteral("&dd"));

    // Entry 1 is the first free one: it takes the next project and shows the separator.
    field("IM_SEPa").setVisible(false);
    open(QStringLiteral("/p/new.cvb"));
    EXPECT_EQ(shown(), (QStringList{"/p/new.cvb", "/p/b.cvb", "", "-"}));
    EXPECT_TRUE(field("IM_SEPa").visible());
}

TEST_F(RecentList, FillWithNoEntryHidesTheSeparator) {
    vx::Fichiers_Recents(1);
    EXPECT_EQ(shown(), (QStringList{"-", "-", "-", "-"}));
    EXPECT_FALSE(field("IM_SEPa").visible());
}

TEST_F(RecentList, OpenedProjectsFillFourEntriesThenTheOldestDropsOff) {
    designCaptions();
    vx::Fichiers_Recents(1);
    open(QStringLiteral("/p/a.cvb"));
    open(QStringLiteral("/p/b.cvb"));
    open(QStringLiteral("/p/c.cvb"));
    open(QStringLiteral("/p/d.cvb"));
    EXPECT_EQ(shown(), (QStringList{"/p/a.cvb", "/p/b.cvb", "/p/c.cvb", "/p/d.cvb"}));
    open(QStringLiteral("/p/e.cvb"));
    EXPECT_EQ(shown(), (QStringList{"/p/b.cvb", "/p/c.cvb", "/p/d.cvb", "/p/e.cvb"}));
    // Already listed, or merely containing a listed path: no change.
    open(QStringLiteral("/p/c.cvb"));
    open(QStringLiteral("/p/d.cvb.old"));
    open(QStringLiteral("  /p/e.cvb  "));
    // Letter case counts.
    EXPECT_EQ(shown(), (QStringList{"/p/b.cvb", "/p/c.cvb", "/p/d.cvb", "/p/e.cvb"}));
    open(QStringLiteral("/P/B.CVB"));
    EXPECT_EQ(shown(), (QStringList{"/p/c.cvb", "/p/d.cvb", "/p/e.cvb", "/P/B.CVB"}));
}

TEST_F(RecentList, AddStopsOnEmptyPathAndMatchesHiddenCaptions) {
    designCaptions();
    vx::Fichiers_Recents(1);
    open(QString());
    EXPECT_EQ(shown(), (QStringList{"-", "-", "-", "-"}));
    // A hidden entry's design caption still counts as listed.
    open(QStringLiteral("/p/&bb.cvb"));
    EXPECT_EQ(shown(), (QStringList{"-", "-", "-", "-"}));
    // The caption is the path as given, blanks included.
    open(QStringLiteral(" /p/x.cvb"));
    EXPECT_EQ(shown(), (QStringList{" /p/x.cvb", "-", "-", "-"}));
}

TEST_F(RecentList, EmptyCaptionNeverMatches) {
    writeFile(QStringLiteral("VORLIX.INI"), "[Recent]\r\n 1=\r\n");
    vx::Fichiers_Recents(1);
    open(QStringLiteral("/p/a.cvb"));
    EXPECT_EQ(shown(), (QStringList{"", "/p/a.cvb", "-", "-"}));
}

TEST_F(RecentList, SaveWritesShownEntriesAndTheCurrentProject) {
    writeFile(QStringLiteral("VORLIX.INI"),
              "[Recent]\r\n 1=0\r\n 2=/p/b.cvb\r\n 3=\r\n 4=x\r\n[Projet]\r\nCVB=0\r\n");
    vx::Fichiers_Recents(1);
    open(QStringLiteral("/p/new.cvb"));
    vx::Fichiers_Recents(2);
    const QString ini = path(QStringLiteral("VORLIX.INI"));
    EXPECT_EQ(vx::ini::read(ini, u"Recent", u" 1"), QStringLiteral("/p/new.cvb"));
    EXPECT_EQ(vx::ini::read(ini, u"Recent", u" 2"), QStringLiteral("/p/b.cvb"));
    EXPECT_EQ(vx::ini::read(ini, u"Recent", u" 3", QStringLiteral("<none>")), QString());
    // The hidden entry's key keeps what the file held.
    EXPECT_EQ(vx::ini::read(ini, u"Recent", u" 4"), QStringLiteral("x"));
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("CVB")), QStringLiteral("/p/new.cvb"));
    // The keys are written without the older blank in front.
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.contains("\n1=/p/new.cvb\r\n")) << bytes.toStdString();
    }

    // Read back at the next start, the list is the same.
    vx::resetForms();
    vx::Fichiers_Recents(1);
    EXPECT_EQ(shown(), (QStringList{"/p/new.cvb", "/p/b.cvb", "", "-"}));
}

TEST_F(RecentList, OtherModesDoNothing) {
    const QByteArray before = readFile(QStringLiteral("VORLIX.INI"));
    vx::g().Projet_Courant = QStringLiteral("/p/a.cvb");
    for (int mode : {0, 4, -1}) vx::Fichiers_Recents(mode);
    EXPECT_EQ(readFile(QStringLiteral("VORLIX.INI")), before);
    EXPECT_EQ(shown(), (QStringList{"", "", "", ""}));
}

} // namespace
