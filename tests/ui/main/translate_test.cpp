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

// Captions that follow a state (the chart boxes, the notch box, the chord
// labels of the wing or former mode) and the tabs change with the language
// at once, not at the next change of their state.
TEST_F(Shipped, CaptionsThatFollowAStateAndTheTabsTakeTheChosenLanguage) {
    auto key = [this](int lang, const char* k) {
        return vx::ini::read(tmp.path() + QStringLiteral("/Lang/") + QString::fromLatin1(kFiles[lang]), u"Main",
                             QString::fromLatin1(k));
    };
    const char* const no[] = {"Non", "No", "No"};
    for (int lang : {1, 2, 0}) {
        SCOPED_TRACE(kFiles[lang]);
        ctl->IM_Language_Click(lang);
        EXPECT_EQ(c("Label2").caption(), key(lang, "Aile_Label2"));
        EXPECT_EQ(c("Label3").caption(), key(lang, "Aile_Label3"));
        EXPECT_EQ(c("Togglebutton3").caption(), key(lang, "TB1"));
        EXPECT_EQ(c("Togglebutton1").caption(), key(lang, "TB20"));
        EXPECT_EQ(c("Option1").caption(), QString::fromLatin1(no[lang]));
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(c("sstab1").items().value(t), key(lang, QStringLiteral("sstab1_Tab_%1").arg(t).toLatin1().constData()));
        EXPECT_FALSE(key(lang, "Aile_Label2").isEmpty());
    }
    // English and Spanish name them otherwise than French.
    for (const char* k : {"Aile_Label2", "Aile_Label3", "TB1", "sstab1_Tab_3", "Couple_Label2"}) {
        EXPECT_NE(key(1, k), key(0, k)) << k;
        EXPECT_NE(key(2, k), key(0, k)) << k;
    }
    // The former mode's labels, in English, stay through a new choice of the language.
    c("Text5(0)").setText(QStringLiteral("TUBE.FUS"));
    vx::Maj_Mode_Aile_Couple();
    EXPECT_EQ(c("Label2").caption(), key(0, "Couple_Label2"));
    ctl->IM_Language_Click(1);
    EXPECT_EQ(c("Label2").caption(), QStringLiteral("Front former width (mm)"));
    EXPECT_EQ(c("Label3").caption(), QStringLiteral("Rear former width (mm)"));
    EXPECT_EQ(c("IM_EDIT_PROFIL").caption(), QStringLiteral("Edit the former"));
    // The notch box ticked shows "Yes".
    c("Option1").setValue(1);
    EXPECT_EQ(c("Option1").caption(), QStringLiteral("Yes"));
}

} // namespace
