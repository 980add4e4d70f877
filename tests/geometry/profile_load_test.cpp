/*
 * Loads profile files written by each test and checks what the load leaves in the charts, the
 * stored profiles, the main form's fields and the recorded messages. The first argument of load
 * picks the side, 1 for the root and 2 for the tip, and the outcome is read back from shared state
 * that both sides use. Chords have to be set before the load, because the thickness is derived
 * from them while it runs. Tests of failing input first load a good profile, so that state which
 * must survive differs from an empty start.
 */
#include "geometry/extents.h"
#include "app/wingfields.h"
#include "profiles_fixture.h"

using vx::geometry::Data_Emplanture;
using vx::geometry::Data_Saumon;

namespace {
// One title line and five points, from the upper trailing edge round the leading edge in row 3 to
// the lower trailing edge. The height is 0.07 + 0.05 = 0.12 over an X range of 1, so a thickness
// is 0.12 times the chord. Several expected values below depend on these numbers.
const QByteArray kProfile =
    "TEST PROFILE\r\n"
    "1.000000 0.001300\r\n"
    "0.500000 0.070000\r\n"
    "0.000000 0.000000\r\n"
    "0.500000 -0.050000\r\n"
    "1.000000 -0.001300\r\n";
}

TEST_F(ProfilesTest, RootLoadFillsChartProfileExtentsNameAndThickness) {
    main("Text2").setText(QStringLiteral("200"));
    // Ticked beforehand so that the unticked box after the load is a change made by the load and
    // not the starting state.
    main("Check6").setValue(1);
    const QString p = writeFile(QStringLiteral("root.dat"), kProfile);
    load(1, p);

    const vx::ProfileChart& c = vx::rootChart();
    ASSERT_EQ(c.rowCount(), 5);
    EXPECT_EQ(c.columnCount(), 2);
    EXPECT_EQ(c.cell(1, 1), QStringLiteral("1,0000000"));
    EXPECT_EQ(c.cell(1, 2), QStringLiteral("0,0013000"));
    EXPECT_EQ(c.cell(4, 2), QStringLiteral("-0,0500000"));
    // The stored profile and the chart must hold the same cell texts, since whole tables are
    // compared.
    EXPECT_EQ(Data_Emplanture(), c.chartData());
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.chartType(), 16);

    EXPECT_EQ(text("GETMINPOINTY_CHART1"), QStringLiteral("-0,05"));
    EXPECT_EQ(text("GETMAXPOINTY_CHART1"), QStringLiteral("0,07"));
    EXPECT_EQ(text("GETMINPOINTX_CHART1"), QStringLiteral("0"));
    EXPECT_EQ(text("GETMaxPOINTX_CHART1"), QStringLiteral("1"));
    // The value is two less than the row of the leading edge: row 3 gives 1 here, and row 80 gives
    // 78 in the 160-point file further down.
    EXPECT_EQ(text("maxXPoint_CHART1"), QStringLiteral("1"));
    EXPECT_EQ(text("Text5(0)"), QStringLiteral("root.dat"));
    EXPECT_TRUE(main("Togglebutton3").visible());
    // The load unticks the root's lock and derives the thickness: 0.12 x 200.
    EXPECT_FALSE(main("Check6").checked());
    EXPECT_EQ(text("Text1"), QStringLiteral("24"));
    // The tip is untouched.
    EXPECT_EQ(vx::tipChart().rowCount(), 0);
    EXPECT_EQ(text("GETMINPOINTY_CHART3"), QStringLiteral("0"));
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ProfilesTest, LockFlagTicksBothLocksAndKeepsThicknesses) {
    main("Text1").setText(QStringLiteral("17"));
    main("Text4").setText(QStringLiteral("11"));
    // The third argument is the lock flag. Only the tip is loaded, yet both locks must be ticked,
    // and 17 and 11 must survive as typed.
    load(2, writeFile(QStringLiteral("tip.dat"), kProfile), 1);
    EXPECT_TRUE(main("Check6").checked());
    EXPECT_TRUE(main("Check7").checked());
    EXPECT_EQ(text("Text1"), QStringLiteral("17"));
    EXPECT_EQ(text("Text4"), QStringLiteral("11"));
    EXPECT_EQ(text("Text5(1)"), QStringLiteral("tip.dat"));
    EXPECT_EQ(Data_Saumon().rowCount(), 5);
    EXPECT_TRUE(Data_Emplanture().isEmpty());
    EXPECT_TRUE(main("Text15").enabled());
}

TEST_F(ProfilesTest, BothProfilesLoadedDeriveBothThicknesses) {
    // With a chord of 212.5 the product is 0.12 x 212.5 = 25.5, exactly halfway. Equal input on
    // both sides thus shows that root and tip round differently; a chord of 200 would give 24 on
    // both and hide it.
    main("Text2").setText(QStringLiteral("212,5"));
    main("Text3").setText(QStringLiteral("212,5"));
    load(1, writeFile(QStringLiteral("a.dat"), kProfile));
    load(2, writeFile(QStringLiteral("b.dat"), kProfile));
    EXPECT_EQ(text("Text1"), QStringLiteral("26"));   // 25.5 half to even
    EXPECT_EQ(text("Text4"), QStringLiteral("25"));   // rounded down
}

TEST_F(ProfilesTest, FileWithLineFeedsOnlyLoadsEveryPoint) {
    QByteArray lf = kProfile;
    // Works on a copy with the carriage returns removed, so line feeds alone must separate the
    // title and the five points.
    lf.replace("\r\n", "\n");
    load(1, writeFile(QStringLiteral("lf.dat"), lf));
    EXPECT_EQ(vx::rootChart().rowCount(), 5);
}

TEST_F(ProfilesTest, MissingFileShowsMessageAndLeavesChartAsItWas) {
    load(1, writeFile(QStringLiteral("ok.dat"), kProfile));
    const vx::PointTable before = vx::rootChart().chartData();
    // Disabled first, because the failed load is expected to enable it again.
    main("IM_Emplanture").setEnabled(false);
    const QString missing = dir_.filePath(QStringLiteral("none.dat"));
    // Drops anything recorded by the good load, so the count of one below belongs to the missing
    // file alone.
    dialogs_.shown.clear();
    load(1, missing);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("Profil d'emplanture introuvable : ") + missing);
    EXPECT_EQ(dialogs_.shown[0].title, QStringLiteral("VORLIX"));
    // A missing file empties the name box although the chart keeps the old points. An unreadable
    // or pointless file leaves the name as it was.
    EXPECT_EQ(text("Text5(0)"), QString());
    EXPECT_TRUE(main("IM_Emplanture").enabled());
    EXPECT_EQ(vx::rootChart().chartData(), before);
    EXPECT_EQ(text("GETMaxPOINTX_CHART1"), QStringLiteral("1"));

    // A missing folder counts the same; the tip also disables the washout field.
    load(2, dir_.filePath(QStringLiteral("no/such/tip.dat")));
    // The list was not cleared after the root's message, so the tip's message is the last entry.
    EXPECT_EQ(dialogs_.shown.back().text,
              QStringLiteral("Profil de saumon introuvable : ") + dir_.filePath(QStringLiteral("no/such/tip.dat")));
    EXPECT_FALSE(main("Text15").enabled());
    EXPECT_EQ(vx::tipChart().rowCount(), 0);
}

TEST_F(ProfilesTest, UnreadableNumberShowsErrorTextAndKeepsNameBox) {
    load(1, writeFile(QStringLiteral("good.dat"), kProfile));
    const vx::PointTable before = vx::rootChart().chartData();
    dialogs_.shown.clear();
    const QString bad = writeFile(QStringLiteral("bad.dat"), "0,5 0,1\r\n1,0; 0,5\r\n");
    load(1, bad);
    // One message in the user's language naming the file and the error.
    ASSERT_EQ(dialogs_.messages(),
              QStringList{QStringLiteral("Le fichier de profil ne peut pas être lu : ") + bad +
                          QStringLiteral(" : Valeur qui n'est pas un nombre (13)")});
    EXPECT_EQ(text("Text5(0)"), QStringLiteral("good.dat"));
    EXPECT_EQ(vx::rootChart().chartData(), before);
    EXPECT_EQ(Data_Emplanture(), before);
    EXPECT_EQ(text("GETMINPOINTY_CHART1"), QStringLiteral("-0,05"));
}

TEST_F(ProfilesTest, FileWithoutPointsFailsAndChangesNothing) {
    main("Text2").setText(QStringLiteral("200"));
    load(1, writeFile(QStringLiteral("good.dat"), kProfile));
    // Stops the test if the starting thickness is not 24, since the later comparison would then
    // prove nothing.
    ASSERT_EQ(text("Text1"), QStringLiteral("24"));
    const vx::PointTable before = vx::rootChart().chartData();
    QStringList extents;
    for (vx::geometry::Extent e : {vx::geometry::Extent::MinY, vx::geometry::Extent::MaxY, vx::geometry::Extent::MinX,
                                   vx::geometry::Extent::MaxX, vx::geometry::Extent::Ref})
        extents << vx::extentBox(e, true).text();
    // An empty file, a title alone, binary data: one message naming the file;
    // the chart, the profile as loaded, the extents, the name box and the
    // derived thickness stay as they were.
    const QByteArray files[] = {QByteArray(), QByteArray("ONLY A TITLE\r\n\r\n"),
                                QByteArray("\x00\x01\x02\xff\xfe\r\n\x7f\x10\x00ZZZ\r\n", 15)};
    // The counter gives each case its own file name, so the path in the message must be that of
    // the current file. The binary entry above states its length of 15 because it starts with a
    // zero byte; without the length it would become a second empty file.
    int i = 0;
    for (const QByteArray& bytes : files) {
        dialogs_.shown.clear();
        const QString p = writeFile(QStringLiteral("none%1.dat").arg(i++), bytes);
        EXPECT_EQ(load(1, p), vx::ProfileLoad::Refused);
        ASSERT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Le fichier ne contient aucun point de profil : ") + p});
        EXPECT_EQ(vx::rootChart().chartData(), before);
        EXPECT_EQ(Data_Emplanture(), before);
        QStringList now;
        for (vx::geometry::Extent e : {vx::geometry::Extent::MinY, vx::geometry::Extent::MaxY, vx::geometry::Extent::MinX,
                                       vx::geometry::Extent::MaxX, vx::geometry::Extent::Ref})
            now << vx::extentBox(e, true).text();
        EXPECT_EQ(now, extents);
        EXPECT_EQ(text("Text5(0)"), QStringLiteral("good.dat"));
        EXPECT_EQ(text("Text1"), QStringLiteral("24"));
        EXPECT_FALSE(main("Check6").checked());
    }
}

TEST_F(ProfilesTest, PercentFileIsReportedByTheFormatCheck) {
    EXPECT_EQ(vx::Verif_Format_DAT(), 0);   // no profile at all
    load(1, writeFile(QStringLiteral("unit.dat"), kProfile));
    EXPECT_EQ(vx::Verif_Format_DAT(), 0);
    EXPECT_TRUE(dialogs_.shown.empty());
    // A count line of another layout becomes the first point (61, 61).
    load(2, writeFile(QStringLiteral("pct.dat"), "61. 61.\r\n100.0 0.13\r\n0.0 0.0\r\n100.0 -0.13\r\n"));
    // Leaves only the messages of the format check to be counted. The root is still the valid unit
    // profile, so one unsuitable side is enough for a result of 1.
    dialogs_.shown.clear();
    EXPECT_EQ(vx::Verif_Format_DAT(), 1);
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].startsWith(QStringLiteral("structure des fichiers DAT incompatible")));
    EXPECT_TRUE(dialogs_.messages()[0].endsWith(QStringLiteral("Divisez les coordonnées par 100")));
}

TEST_F(ProfilesTest, ProfileInPercentGetsThicknessTenAndLock) {
    main("Text2").setText(QStringLiteral("200"));
    // The height is 12 over an X range of 100, so the usual ratio would give 0.12 x 200 = 24. The
    // expected 10 is therefore a fixed value and not a derived one, and the lock ends up ticked,
    // where an ordinary load unticks it.
    load(1, writeFile(QStringLiteral("pct.dat"), "100.0 0.0\r\n50.0 7.0\r\n0.0 0.0\r\n50.0 -5.0\r\n100.0 0.0\r\n"));
    EXPECT_EQ(text("Text1"), QStringLiteral("10"));
    EXPECT_TRUE(main("Check6").checked());
}

TEST_F(ProfilesTest, AirfoilFileWithCapitalExponentsLoadsEveryPoint) {
    // NACA 2412 as airfoil programs save it: a title, then 160 points whose
    // small values are written "0.1257209E-02" (a capital E on every line).
    QFile fixture(QStringLiteral(VX_GEOMETRY_DATA "/naca2412_xfoil.dat"));
    // Without this stop an unopened fixture would yield no bytes, and the failure would look like
    // a loading fault.
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray xfoil = fixture.readAll();
    main("Text2").setText(QStringLiteral("200"));
    load(1, writeFile(QStringLiteral("naca2412.dat"), xfoil));

    const vx::ProfileChart& c = vx::rootChart();
    ASSERT_EQ(c.rowCount(), 160);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(c.cell(1, 1), QStringLiteral("1,0000838"));
    // The file's 0.1257209E-02 is 0.001257209, cut to seven decimals in the cell.
    EXPECT_EQ(c.cell(1, 2), QStringLiteral("0,0012572"));
    EXPECT_EQ(c.cell(80, 1), QStringLiteral("-0,0000767"));   // the leading edge
    EXPECT_EQ(c.cell(80, 2), QStringLiteral("0,0017535"));
    EXPECT_EQ(c.cell(160, 2), QStringLiteral("-0,0012572"));
    // The Y extents keep eight decimals where cells hold seven, so they cannot be taken from the
    // cell texts.
    EXPECT_EQ(text("GETMINPOINTY_CHART1"), QStringLiteral("-0,04237733"));
    EXPECT_EQ(text("GETMAXPOINTY_CHART1"), QStringLiteral("0,07921573"));
    EXPECT_EQ(text("GETMaxPOINTX_CHART1"), QStringLiteral("1,0000838"));
    EXPECT_EQ(text("maxXPoint_CHART1"), QStringLiteral("78"));
    // A height of 0.1215931 over an X range a little above 1, times the chord
    // of 200: 24.3, rounded.
    EXPECT_EQ(text("Text1"), QStringLiteral("24"));

    // The same file with small exponents loads the same points.
    load(2, writeFile(QStringLiteral("naca2412e.dat"), xfoil.toLower().replace("naca", "NACA")));
    // Lowering the whole file also lowers its title, where NACA is put back. Equal tables mean
    // that the case of the exponent changes no cell.
    EXPECT_EQ(Data_Saumon(), Data_Emplanture());
}
