// The commands that hand files to the desktop: always files of the program
// folder (never of the current folder), the notes document written once and
// then only opened, and what is said when there is nothing to open.
#include "mainfixture.h"

#include "platform/desktop.h"

#include <QDateTime>
#include <QFileInfo>

class Outside : public MainFixture {
public:
    void SetUp() override {
        MainFixture::SetUp();
        vx::desktop::setOpener([this](const QString& url) {
            urls << url;
            return true;
        });
        vx::mainwin::services().chartPicture = [](bool) { return QImage(); };
        QFile ini(tmp.path() + QStringLiteral("/VORLIX.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        QFile help(tmp.path() + QStringLiteral("/VORLIX.html"));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        ASSERT_TRUE(elsewhere.isValid());
        vx::folder::setCurrent(elsewhere.path());
    }
    void TearDown() override {
        vx::desktop::setOpener({});
        MainFixture::TearDown();
    }
    QString url(const QString& name) { return QUrl::fromLocalFile(tmp.path() + u'/' + name).toString(); }
    QTemporaryDir elsewhere;
    QStringList urls;
};

TEST_F(Outside, SettingsLanguageAndHelpComeFromTheProgramFolder) {
    ctl->IM_Notepad_Click();
    vx::g().Langue = QStringLiteral(" 1");
    ctl->IM_Lang_Edit_Click();
    ctl->MN_HLP_Click();
    EXPECT_EQ(urls, (QStringList{url("VORLIX.INI"), url("Lang/ANGLAIS.LNG"), url("VORLIX.html")}));
    EXPECT_TRUE(messages().isEmpty());

    // A language index that names no file keeps the current language file.
    vx::g().Langue = QStringLiteral("7");
    urls.clear();
    ctl->IM_Lang_Edit_Click();
    EXPECT_EQ(urls, QStringList{url("Lang/ANGLAIS.LNG")});

    // A missing help document is said, and nothing else happens.
    QFile::remove(tmp.path() + QStringLiteral("/VORLIX.html"));
    urls.clear();
    ctl->MN_HLP_Click();
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_EQ(messages().size(), 1);
}

// A desktop with no application for OpenDocument texts: the document is
// written, and the message says why it does not open and what to install.
TEST_F(Outside, NotesDocumentWithoutAnApplicationSaysWhatToInstall) {
    vx::desktop::setOpener([this](const QString& url) {
        urls << url;
        return false;
    });
    vx::g().Projet_Courant = tmp.path() + QStringLiteral("/aile2.cvb");
    ctl->IM_Comment_Click();
    const QString doc = tmp.path() + QStringLiteral("/aile2.odt");
    EXPECT_TRUE(QFileInfo::exists(doc));
    EXPECT_EQ(urls, QStringList{url("aile2.odt")});
    ASSERT_EQ(messages().size(), 1);
    const QString texte = messages().front();
    for (const char* attendu : {"OpenDocument", "LibreOffice Writer", "aile2.odt"})
        EXPECT_TRUE(texte.contains(QString::fromLatin1(attendu))) << texte.toStdString();
}

TEST_F(Outside, NotesDocumentWrittenOnceThenOnlyOpened) {
    vx::g().Projet_Courant = tmp.path() + QStringLiteral("/aile1.cvb");
    ctl->IM_Comment_Click();
    const QString doc = tmp.path() + QStringLiteral("/aile1.odt");
    ASSERT_TRUE(QFileInfo::exists(doc));
    EXPECT_EQ(c("Togglebutton1").value(), 1);
    EXPECT_EQ(urls, QStringList{url("aile1.odt")});
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();

    set("Text2", "321");
    ctl->IM_Comment_Click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
    EXPECT_EQ(urls.size(), 2);

    // No project path: a message and no file.
    vx::g().Projet_Courant.clear();
    clearLog();
    urls.clear();
    ctl->IM_Comment_Click();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(urls.isEmpty());
}
