#include "geometry/profiles.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <gtest/gtest.h>

using vx::geometry::readDat;

namespace {

QStringList lines(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) out << QString::fromUtf8(s);
    return out;
}

// The rows read, as "x;y" texts.
QStringList rows(const vx::geometry::DatReading& r) {
    QStringList out;
    for (int i = 1; i <= r.points.rowCount(); ++i) out << r.points.at(i, 1) + u';' + r.points.at(i, 2);
    return out;
}

} // namespace

TEST(DatFile, LineReadings) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> in;
        QStringList expected;
    };
    const Case cases[] = {
        {"title in capitals skipped, points with decimal points",
         {"NACA 2412", "1.000000 0.001300", "0.000000 0.000000"},
         {"1,0000000;0,0013000", "0,0000000;0,0000000"}},
        {"decimal commas and semicolon",
         {"1,000000;0,001300"}, {"1,0000000;0,0013000"}},
        {"two blanks before a negative Y",
         {"0.5  -0.05"}, {"0,5000000;-0,0500000"}},
        {"Tab between X and Y", {"0.25\t0.04"}, {"0,2500000;0,0400000"}},
        {"blanks around the line are trimmed", {"   0.25 0.04   "}, {"0,2500000;0,0400000"}},
        {"semicolon with points", {"0.25;0.04"}, {"0,2500000;0,0400000"}},
        {"an exponent loads in either case",
         {"1.5E-03 0.1", "1.5e-03 0.1"}, {"0,0015000;0,1000000", "0,0015000;0,1000000"}},
        {"capitals Q to Z and small letters do not make a title",
         {"0.5 0.1 xyz QRZ"}, {"0,5000000;0,1000000"}},
        {"lines without point or comma and empty lines skipped",
         {"", "   ", "61 61", "0.1 0.2"}, {"0,1000000;0,2000000"}},
        {"a count line of another layout is a point", {"61. 61."}, {"61,0000000;61,0000000"}},
        {"a blank wins over a Tab and a semicolon", {"0.5\t0.1 0.2"}, {"0,5000000;0,2000000"}},
        {"the separator stays for lines without one",
         {"0.1 0.2", "0.3;0.4"}, {"0,1000000;0,2000000", "0,3000000;0,4000000"}},
        {"a point line before any separator is skipped", {"0.5", "0.1 0.2"}, {"0,1000000;0,2000000"}},
        {"a title line holding a point chooses the separator",
         {"Profil.dat", "0.1;0.2", "Modif. DU", "0.3;0.4"}, {"0,1000000;0,2000000", "0,3000000;0,4000000"}},
        {"a line without the separator in use is skipped",
         {"0.1 0.2", "0.3", "0.5 0.6"}, {"0,1000000;0,2000000", "0,5000000;0,6000000"}},
        {"Y is the whole rest of the line", {"0.1 0.2 0.3"}, {"0,1000000;0,2000000"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rows(readDat(lines(c.in))), c.expected) << c.what;
    }
}

TEST(DatFile, LinesOfNumbersArePointsWhateverTheirExponentsNamesStayTitles) {
    struct Case {
        const char* line;
        const char* expected;   // the row read, or nullptr for a title
    };
    const Case cases[] = {
        {"   0.9917995      0.2947775E-02", "0,9917995;0,0029478"},
        {"   0.9917995      0.2947775e-02", "0,9917995;0,0029478"},
        {" 0.3606151E-03     -0.5274293E-02", "0,0003606;-0,0052743"},
        {"-2.0E+00\t1.5E+00", "-2,0000000;1,5000000"},
        {"1.5E-03;.5", "0,0015000;0,5000000"},
        {"1,5E-03;2,5E+00", "0,0015000;2,5000000"},
        {"5.E-01 0.1 0.0", "0,5000000;0,1000000"}, // more columns, Y the rest of the line
        {"1.0 abc", "1,0000000;0,0000000"},        // no capital: a point as before
        {"NACA 2412", nullptr},                    // neither "." nor ","
        {"NACA 2412 Re 1.0E+06", nullptr},
        {"E387 PROFIL 9.06", nullptr},
        {"E387 1.0", nullptr},
        {"0.5 1.0 ABC", nullptr},
        {"1.5E 0.1", nullptr},                     // an exponent without digits
        {"1.5E-03", nullptr},                      // one number is not a point
        {"1.5D-03 0.1", nullptr},                  // only E and e make an exponent
        {"1,5E-03 0.1", nullptr},                  // a comma line takes commas only
        {"0.5E-01--1 0.1", nullptr},
    };
    for (const Case& c : cases) {
        const QStringList expected = c.expected ? QStringList{QString::fromLatin1(c.expected)} : QStringList{};
        EXPECT_EQ(rows(readDat(lines({c.line}))), expected) << c.line;
    }
}

TEST(DatFile, UnreadableCommaNumberFailsWithTypeMismatch) {
    // Split at the blank (or at the Tab, which wins over ";"): X keeps the ";"
    // and cannot be read.
    for (const char* bad : {"1,0; 0,5", "0,5;0,1\t0,2", "1,0;abc,"}) {
        try {
            readDat(lines({"0.1 0.2", bad}));
            ADD_FAILURE() << bad;
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), vx::err::TypeMismatch) << bad;
        }
    }
}

TEST(DatFile, ExtentsAndReferenceRow) {
    // Smallest X on the 35th point line gives the reference 33.
    QStringList in{QStringLiteral("TITLE")};
    for (int i = 0; i < 40; ++i) {
        const int d = i < 34 ? 34 - i : i - 34;   // 34 ... 0 ... 5
        in << QStringLiteral("0.%1 %2").arg(d, 2, 10, QLatin1Char('0')).arg(i == 10 ? "0.09" : i == 30 ? "-0.04" : "0.01");
    }
    auto r = readDat(in);
    EXPECT_EQ(r.points.rowCount(), 40);
    EXPECT_TRUE(r.hasRef);
    EXPECT_EQ(r.ref, 33);
    EXPECT_DOUBLE_EQ(r.minX, 0);
    EXPECT_DOUBLE_EQ(r.maxX, 0.34);
    EXPECT_DOUBLE_EQ(r.maxY, 0.09);
    EXPECT_DOUBLE_EQ(r.minY, -0.04);

    // Leading edge first: -1; second: 0; two equal smallest X: the first counts.
    EXPECT_EQ(readDat(lines({"0 0.", "1. 0."})).ref, -1);
    EXPECT_EQ(readDat(lines({"1. 0.", "0. 0.", "1. 0."})).ref, 0);
    EXPECT_EQ(readDat(lines({"1. 0.", "0.5 0.", "0. 0.1", "0. -0.1", "1. 0."})).ref, 1);

    // No point: start values and no reference.
    auto none = readDat(lines({"TITLE", ""}));
    EXPECT_FALSE(none.hasRef);
    EXPECT_EQ(none.points.rowCount(), 0);
    EXPECT_EQ(none.minY, 9999);
    EXPECT_EQ(none.maxY, -9999);
}

TEST(DatFile, EveryLineEndEndsALine) {
    for (const char* text : {"T\r\n0.1 0.2\r\n0.3 0.4\r\n", "T\n0.1 0.2\n0.3 0.4\n", "T\r0.1 0.2\r0.3 0.4"}) {
        const auto r = readDat(vx::textfile::splitLines(QString::fromLatin1(text)));
        EXPECT_EQ(r.points.rowCount(), 2) << text;
    }
}

// The two-surface layout: a title, the counts of the upper and the lower
// surface's point lines, each surface from the leading edge to the trailing
// edge; read into the order trailing edge, upper surface, leading edge
// (once), lower surface, trailing edge.
TEST(DatFile, TwoSurfaceLayout) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> in;
        QStringList expected;
    };
    const QStringList profil = {"1,0000000;0,0100000", "0,5000000;0,0600000", "0,0000000;0,0000000",
                                "0,5000000;-0,0400000", "1,0000000;-0,0100000"};
    const Case cases[] = {
        {"counts with decimal points, a blank line between the surfaces",
         {"NACA 0012-ish", "3.  3.", "", "0.0 0.0", "0.5 0.06", "1.0 0.01", "", "0.0 0.0", "0.5 -0.04", "1.0 -0.01"},
         profil},
        {"counts without decimal points", {"TITLE", "3 3", "0.0 0.0", "0.5 0.06", "1.0 0.01", "0.0 0.0", "0.5 -0.04",
                                           "1.0 -0.01"},
         profil},
        {"a leading edge written on one surface only",
         {"TITLE", "3. 2.", "0.0 0.0", "0.5 0.06", "1.0 0.01", "0.5 -0.04", "1.0 -0.01"}, profil},
        {"counts in percent files too",
         {"TITLE", "2. 2.", "0.0 0.0", "100.0 1.0", "0.0 0.0", "100.0 -1.0"},
         {"100,0000000;1,0000000", "0,0000000;0,0000000", "100,0000000;-1,0000000"}},
        {"no title: the count line is a point", {"3. 2.", "0.5 0.06", "1.0 0.01"},
         {"3,0000000;2,0000000", "0,5000000;0,0600000", "1,0000000;0,0100000"}},
        {"counts without decimal points that do not match stay a title",
         {"TITLE", "5 5", "1.0 0.01", "0.0 0.0", "1.0 -0.01"},
         {"1,0000000;0,0100000", "0,0000000;0,0000000", "1,0000000;-0,0100000"}},
        {"a percent file whose first point is whole", {"TITLE", "100. 2.", "50. 6.", "0. 0.", "50. -4.", "100. -2."},
         {"100,0000000;2,0000000", "50,0000000;6,0000000", "0,0000000;0,0000000", "50,0000000;-4,0000000",
          "100,0000000;-2,0000000"}},
    };
    for (const Case& c : cases) EXPECT_EQ(rows(readDat(lines(c.in))), c.expected) << c.what;

    // Counts that do not match a unit-chord outline: no airfoil can be made
    // of the file, which is refused, naming the counts and the lines.
    try {
        readDat(lines({"TITLE", "3. 4.", "0.0 0.0", "0.5 0.06", "1.0 0.01", "0.0 0.0", "0.5 -0.04", "1.0 -0.01"}));
        ADD_FAILURE() << "counts 3 and 4 over 6 lines";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), vx::geometry::kErrorInvalidFormat);
        EXPECT_TRUE(e.text().contains(QLatin1String("3")) && e.text().contains(QLatin1String("4")) &&
                    e.text().contains(QLatin1String("6")))
            << e.text().toStdString();
    }
}
