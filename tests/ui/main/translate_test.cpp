// The main window translates itself from the shipped language files: every
// caption of its labels, frames and check boxes has its text in each file.
#include "mainfixture.h"
#include "platform/inifile.h"

#include <QRegularExpression>

namespace {

const QString kLangDir = QStringLiteral(VX_SOURCE_LANG_DIR);
const char* const kFiles[] = {"FRANCAIS.LNG", "ANGLAIS.LNG", "ESPAGNOL.LNG"};

class Shipped : public MainFixture {
public:
    void SetUp() override {
        MainFixture::SetUp();
        for (const char* name : kFiles) {
            const QString to = tmp.path() + QStringLiteral("/Lang/") + QString::fromLatin1(name);
            QFile::remove(to);
            ASSERT_TRUE(QFile::copy(kLangDir + u'/' + QString::fromLatin1(name), to));
        }
    }
};

// The language key of a control's caption: "Label42_Caption", "Frame1_Caption_0".
QString captionKey(const QString& control) {
    static const QRegularExpression array(QStringLiteral("^(.*)\\((\\d+)\\)$"));
    const auto m = array.match(control);
    if (m.hasMatch()) return m.captured(1) + QStringLiteral("_Caption_") + m.captured(2);
    return control + QStringLiteral("_Caption");
}

TEST_F(Shipped, EveryWordedCaptionHasItsTextInEachLanguage) {
    // Captions that are symbols, units, file paths or set by the program itself.
    static const QRegularExpression wordless(QStringLiteral("^(Label(2|3|59|60|61|62|64|65)|Option[1345].*|Togglebutton\\d|"
                                                            "Command[17].*|PB_Chauffe|IM_RECENT.*|IM_EDIT_PROFILs?|"
                                                            "mnupopActions?|IM_SEP.*|Sep.*|SEP.*|Frame4|sstab1)$"));
    for (int lang = 0; lang < 3; ++lang) {
        const QString file = tmp.path() + QStringLiteral("/Lang/") + QString::fromLatin1(kFiles[lang]);
        ctl->IM_Language_Click(lang);
        for (const QString& name : f().names()) {
            const vx::Control& control = c(name.toUtf8().constData());
            if (control.caption().isEmpty() || wordless.match(name).hasMatch()) continue;
            const QString text = vx::ini::read(file, u"Main", captionKey(name));
            EXPECT_FALSE(text.isEmpty()) << kFiles[lang] << " lacks " << captionKey(name).toStdString();
            if (!text.isEmpty()) {
                EXPECT_EQ(control.caption(), text) << name.toStdString();
            }
        }
    }
    // English, then French again: the designed texts come back.
    ctl->IM_Language_Click(1);
    EXPECT_EQ(c("Label42").caption(), QStringLiteral("Panel span (mm)"));
    ctl->IM_Language_Click(0);
    EXPECT_EQ(c("Label42").caption(), QStringLiteral("Envergure panneau (mm)"));
}

} // namespace
