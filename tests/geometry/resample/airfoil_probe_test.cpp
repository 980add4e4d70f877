// vorlix-probe on an airfoil file whose small values carry a capital exponent
// ("0.1257209E-02"): the file loads, and resamples, with all its points.
#include "../probe_fixture.h"

#include <QFile>

TEST_F(ProbeFilesTest, AirfoilFileWithCapitalExponentsLoadsAndResamples) {
    QFile fixture(QStringLiteral(VX_GEOMETRY_DATA "/naca2412_xfoil.dat"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The data file goes into the test's folder under an upper-case name, so the probe works on a
    // copy and the fixture itself is only read.
    write(QStringLiteral("NACA2412.DAT"), fixture.readAll());
    const QString file = dir.filePath(QStringLiteral("NACA2412.DAT"));

    QString out = runProbe({QStringLiteral("profile-load"), file, QStringLiteral("--side"), QStringLiteral("root"),
                            QStringLiteral("--chord"), QStringLiteral("200")});
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_EQ(line(out, QStringLiteral("rows")), QStringLiteral("160"));
    // Values come out with a decimal comma and seven decimals: 0.1257209E-02 is shown as
    // 0,0012572. A reader that dropped the exponent would give a value near 0,1257 instead.
    EXPECT_EQ(line(out, QStringLiteral("row1")), QStringLiteral("1,0000838;0,0012572"));
    EXPECT_EQ(line(out, QStringLiteral("row160")), QStringLiteral("0,9999162;-0,0012572"));
    // At a chord of 200, a thickness of 24 is 12 % of the chord.
    EXPECT_EQ(line(out, QStringLiteral("thickness")), QStringLiteral("24"));

    // Halving 160 points to 80 must still keep both ends of the outline, so row1 and row80 repeat
    // the texts of row1 and row160 above.
    out = runProbe({QStringLiteral("resample"), file, QStringLiteral("80")});
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_EQ(line(out, QStringLiteral("result")), QStringLiteral("1"));
    EXPECT_EQ(line(out, QStringLiteral("rows")), QStringLiteral("80"));
    EXPECT_EQ(line(out, QStringLiteral("row1")), QStringLiteral("1,0000838;0,0012572"));
    EXPECT_EQ(line(out, QStringLiteral("row80")), QStringLiteral("0,9999162;-0,0012572"));
}
