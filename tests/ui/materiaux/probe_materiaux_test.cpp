// vorlix-probe materials-form on a program folder of its own: a script of
// grid events and a calibration cut on the fake.
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../../probe_support.h"

namespace {

class ProbeMateriaux : public vxtest::ProbeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeMachineFolder(
            vxtest::petiteMachine("0,01", "[Machine]\r\nLongueur=500\r\nHauteur=300\r\nButees=False\r\n[Vitesse]\r\nV_Max=10\r\n"));
        write(QStringLiteral("MATERIAUX.RES"), "Blanc 20kg;42;2;65;6;50;100;300;1,2;0,8;\r\nBleu;40;2;70;8;40;100;305;1;2;\r\n");
    }
    QMap<QString, QString> run(const QByteArray& script) {
        write(QStringLiteral("script.txt"), script);
        return runValues({QStringLiteral("materials-form"), dir.path(), dir.filePath(QStringLiteral("script.txt")),
                          QStringLiteral("--main-feed"), QStringLiteral("7")},
                         std::nullopt);
    }
};

TEST_F(ProbeMateriaux, ScriptOfGridEventsAndACut) {
    auto v = run("click 2\nedit 2 2 100\nset HScroll1 6\ncut 0 8\nclose\n");
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("open.selected")], QStringLiteral("1"));
    EXPECT_EQ(v[QStringLiteral("open.Main.HScroll1")], QStringLiteral("2"));
    EXPECT_EQ(v[QStringLiteral("step1.Text3")], QStringLiteral("70"));
    EXPECT_EQ(v[QStringLiteral("step1.heat_chart")],
              QStringLiteral("35,00|40,00|45,00|50,00|55,00|60,00|65,00|70,00|75,00|80,00|85,00"));
    EXPECT_EQ(v[QStringLiteral("step1.List1")].count(u'|'), 22);
    EXPECT_EQ(v[QStringLiteral("step2.row2")], QStringLiteral("Bleu|100|2|70|8|40|100|305|1|2"));
    EXPECT_EQ(v[QStringLiteral("step3.Main.HScroll1")], QStringLiteral("6"));
    EXPECT_EQ(v[QStringLiteral("step4.row2")], QStringLiteral("Bleu|100|2|70|8|40|100|305|1|2"));
    EXPECT_EQ(v[QStringLiteral("step4.Command8(0)")], QStringLiteral("Test"));
    EXPECT_EQ(v[QStringLiteral("step4.heat")], QStringLiteral("off"));
    EXPECT_EQ(v[QStringLiteral("step4.motors")], QStringLiteral("off"));
    EXPECT_EQ(v[QStringLiteral("step4.Position_Y1")], QStringLiteral("40,0000"));
    EXPECT_EQ(v[QStringLiteral("step5.closed")], QStringLiteral("1"));
    // The close box gives the main window back the feed it had (7), as "Quitter" does.
    EXPECT_EQ(v[QStringLiteral("step5.Main.HScroll1")], QStringLiteral("7"));
}

// A value outside its column's range is refused with a message, the cell
// kept; typing into the grid's edit box replaces the cell's text.
TEST_F(ProbeMateriaux, OutOfRangeCellRefusedAndTypedTextReplacesTheCell) {
    auto v = run("edit 2 2 150\nedit 2 5 12\nedit 2 5 9\n");
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("step1.row2")], QStringLiteral("Bleu|40|2|70|8|40|100|305|1|2"));
    EXPECT_FALSE(v[QStringLiteral("step1.message")].isEmpty());
    EXPECT_EQ(v[QStringLiteral("step2.row2")], QStringLiteral("Bleu|40|2|70|8|40|100|305|1|2"));
    EXPECT_EQ(v[QStringLiteral("step3.row2")], QStringLiteral("Bleu|40|2|70|9|40|100|305|1|2"));
    EXPECT_TRUE(v[QStringLiteral("step3.message")].isEmpty());
}

} // namespace
