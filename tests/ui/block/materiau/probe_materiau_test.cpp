// vorlix-probe materials-load and block-material on a program folder of their own.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../block_probe_fixture.h"

namespace {

// Runs the probe program on a temporary folder and checks the values it prints and the materials
// file it rewrites. SetUp builds the folder first, with a materials file that holds two materials,
// an empty line and a surplus last field. run then starts one command there, and the tests check
// its exit code before they compare the printed values.
class MaterialProbe : public vxtest::BlockProbeFolder {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeBlockFolder();
        write(QStringLiteral("materiaux.res"),
              "Mousse;40;2;80;8;150;100;300;1,2;0,8;\r\n\r\nBlanc 20kg;42;2;65;6;120;100;300;1;1;tail\r\n");
    }
    // A file that can't be opened gives an empty array, the same as an empty file, so the
    // comparison fails instead of the read.
    QByteArray read(const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QMap<QString, QString> run(const QStringList& args) {
        return runValues(args, vxtest::probeEnvironment(dir.path()));
    }
};

TEST_F(MaterialProbe, MaterialsLoadAndSave) {
    auto v = run({QStringLiteral("materials-load"), dir.path(), QStringLiteral("--save")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("Nb_Materiaux")], QStringLiteral("2"));
    EXPECT_EQ(v[QStringLiteral("row1")], QStringLiteral("Mousse;40;2;80;8;150;100;300;1,2;0,8"));
    EXPECT_EQ(v[QStringLiteral("row2")], QStringLiteral("Blanc 20kg;42;2;65;6;120;100;300;1;1"));
    // Saving writes back the ten fields it loaded, not the raw lines: the empty line and the
    // eleventh field, "tail", are gone, and each row ends in a semicolon and CRLF.
    EXPECT_EQ(read(QStringLiteral("materiaux.res")),
              QByteArray("Mousse;40;2;80;8;150;100;300;1,2;0,8;\r\nBlanc 20kg;42;2;65;6;120;100;300;1;1;\r\n"));
}

TEST_F(MaterialProbe, BlockMaterialInAutomaticHeat) {
    auto v = run({QStringLiteral("block-material"), dir.filePath(QStringLiteral("aile.cvb")), QStringLiteral("--choose"),
                  QStringLiteral("Combo3=2"), QStringLiteral("--auto"), QStringLiteral("--speed"), QStringLiteral("4")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("Combo2.count")], QStringLiteral("3"));
    // Positions count from 1 here and "libre" holds the first, so Combo3=2 is Mousse, not the
    // second material: its sixth field, 150, reaches Text40(4) and Text5, where Blanc 20kg would
    // give 120.
    EXPECT_EQ(v[QStringLiteral("Combo2.item1")], QStringLiteral("libre"));
    EXPECT_EQ(v[QStringLiteral("Combo2")], QStringLiteral("2"));
    EXPECT_EQ(v[QStringLiteral("Combo3")], QStringLiteral("2"));
    EXPECT_EQ(v[QStringLiteral("Index_Materiau")], QStringLiteral("2"));
    EXPECT_EQ(v[QStringLiteral("Text40(4)")], QStringLiteral("150"));
    EXPECT_EQ(v[QStringLiteral("Text5")], QStringLiteral("150"));
    EXPECT_EQ(v[QStringLiteral("HScroll8")], QStringLiteral("4"));
    EXPECT_EQ(v[QStringLiteral("INdice2")], QStringLiteral("4"));
    EXPECT_EQ(v[QStringLiteral("HScroll9")], QStringLiteral("132"));
    EXPECT_EQ(v[QStringLiteral("Indice")], QStringLiteral("52"));
    EXPECT_EQ(v[QStringLiteral("Main.HScroll11")], QStringLiteral("132"));
    EXPECT_EQ(v[QStringLiteral("Main.HScroll1")], QStringLiteral("4"));
    EXPECT_FALSE(v.contains(QStringLiteral("error"))) << output.toStdString();
}

} // namespace
