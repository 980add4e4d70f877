// Step-file compaction: runs, totals, errors, line ends and long files.
#include "helperlib/bits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The file is opened without text translation, so line ends reach the disk exactly as given. A
// failed ASSERT leaves only this helper: the calling test is marked as failed but goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened reads as empty, so an empty result alone doesn't prove that the file
// exists.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// Every line gets its line end, the last one too, and an empty list gives an empty file.
QByteArray crlf(const std::vector<std::string>& lines) {
    QByteArray b;
    for (const auto& l : lines) b += QByteArray::fromStdString(l) + "\r\n";
    return b;
}

// One compaction in a temporary folder of its own, which is removed with the object. The total
// starts at 1000 so that a test can tell a replaced total from an added one and from one never
// written.
struct CompactRun {
    QTemporaryDir dir;
    QVariant total = 1000;
    int error = 0;
    QString txt() const { return dir.filePath(QStringLiteral("DECOUPE.TXT")); }
    QString dpc() const { return dir.filePath(QStringLiteral("DECOUPE.DPC")); }
    void compact() {
        vx::Bits b;
        QVariant path = dir.path();
        // The error number is kept instead of letting the exception through, so the tests can
        // still look at the files and the total after a failure. 0 means that nothing was thrown.
        try {
            b.Compact_rs(total, path);
        } catch (const vx::VxError& e) {
            error = e.number();
        }
    }
};

} // namespace

// The key is the text before the first star, compared as text. Neighbouring lines with the same
// key become one line: their count, a dash and the last line of the run. In the first case three
// lines with key "5;1" give "3-5;1*4:A !3", the line with key "4;1" gives "1-4;1*4:A !3", and the
// total is the 4 lines read.
TEST(BitsCompact, RunsOfEqualKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> in;
        std::vector<std::string> out;
        long long total;
    };
    const Case cases[] = {
        {"three then one", {"5;1*3:A !1", "5;1*3:A !2", "5;1*4:A !3", "4;1*4:A !3"}, {"3-5;1*4:A !3", "1-4;1*4:A !3"}, 4},
        {"one line", {"5;1*3:A !1"}, {"1-5;1*3:A !1"}, 1},
        {"empty file", {}, {}, 0},
        {"only neighbours merge", {"5;1*3:A !1", "4;1*3:A !2", "5;1*3:A !3"}, {"1-5;1*3:A !1", "1-4;1*3:A !2", "1-5;1*3:A !3"}, 3},
        {"rest differs, last kept", {"1;2*9:X1 !a", "1;2*0:Y2 !b"}, {"2-1;2*0:Y2 !b"}, 2},
        {"leading zero is another key", {"5;1*3", "05;1*3"}, {"1-5;1*3", "1-05;1*3"}, 2},
        {"blank counts in the key", {"5;1*3", "5 ;1*3", "5 ;1*4"}, {"1-5;1*3", "2-5 ;1*4"}, 3},
        {"star only after the key", {"1;2*a*b", "1;2*c"}, {"2-1;2*c"}, 2},
        {"empty rest", {"1;2*", "1;2*"}, {"2-1;2*"}, 2},
    };
    for (const auto& c : cases) {
        CompactRun r;
        writeBytes(r.txt(), crlf(c.in));
        r.compact();
        EXPECT_EQ(r.error, 0) << c.name;
        EXPECT_EQ(readBytes(r.dpc()), crlf(c.out)) << c.name;
        EXPECT_EQ(r.total.toLongLong(), c.total) << c.name << ": the total is replaced, not added to";
        // The step file is deleted once the compaction has succeeded.
        EXPECT_FALSE(QFile::exists(r.txt())) << c.name;
    }
}

TEST(BitsCompact, AnyLineEndAndNoFinalLineEnd) {
    CompactRun r;
    // The four lines end with CR, LF, CRLF and nothing. The keys are 1;1 twice and 2;2 twice, so
    // two runs of two come out, each written with CRLF.
    writeBytes(r.txt(), "1;1*a\r1;1*b\n2;2*c\r\n2;2*d");
    r.compact();
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(readBytes(r.dpc()), QByteArray("2-1;1*b\r\n2-2;2*d\r\n"));
    EXPECT_EQ(r.total.toLongLong(), 4);
}

TEST(BitsCompact, FolderWithPointsAndNameInOtherCase) {
    QTemporaryDir base;
    // The points in the folder name must not be taken for the start of a file extension.
    const QString dir = base.filePath(QStringLiteral("cut.v1.2"));
    QDir().mkpath(dir);
    writeBytes(dir + QStringLiteral("/decoupe.txt"), crlf({"1;1*a", "1;1*b"}));
    // The existing file is found whatever the case of its name and is overwritten under that name.
    writeBytes(dir + QStringLiteral("/Decoupe.Dpc"), "old content that is replaced\r\n");
    vx::Bits b;
    QVariant total, path = dir;
    b.Compact_rs(total, path);
    EXPECT_EQ(total.toLongLong(), 2);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/decoupe.txt")));
    EXPECT_EQ(readBytes(dir + QStringLiteral("/Decoupe.Dpc")), QByteArray("2-1;1*b\r\n"));
}

TEST(BitsCompact, MissingStepFileWritesNothing) {
    // Nothing is written to the folder first, so there is no step file to open. The total must
    // keep its 1000.
    CompactRun r;
    r.compact();
    EXPECT_EQ(r.error, vx::err::FileNotFound);
    EXPECT_FALSE(QFile::exists(r.dpc()));
    EXPECT_EQ(r.total.toInt(), 1000);
}

TEST(BitsCompact, BadLineKeepsRunsWrittenSoFar) {
    const std::pair<const char*, const char*> bad[] = {{"no star", "7;7 no star"}, {"semicolon after star", "7*7;7"}, {"empty line", ""}};
    for (auto [name, line] : bad) {
        CompactRun r;
        // The run 1;1 is written when 2;2 begins. The run 2;2 is still open when the bad line
        // comes and is lost, so the file holds one run and the total is 2, not 3.
        writeBytes(r.txt(), crlf({"1;1*a", "1;1*b", "2;2*c", line, "3;3*d"}));
        r.compact();
        EXPECT_EQ(r.error, vx::err::InvalidCall) << name;
        // After an error the step file stays, unlike after a success.
        EXPECT_TRUE(QFile::exists(r.txt())) << name;
        EXPECT_EQ(readBytes(r.dpc()), QByteArray("2-1;1*b\r\n")) << name;
        EXPECT_EQ(r.total.toInt(), 2) << name;
    }
}

TEST(BitsCompact, CompactedFileThatCannotBeCreated) {
    CompactRun r;
    writeBytes(r.txt(), crlf({"1;1*a"}));
    QDir().mkpath(r.dpc());   // a folder in the way
    r.compact();
    EXPECT_NE(r.error, 0);
    EXPECT_TRUE(QFile::exists(r.txt()));
    EXPECT_EQ(r.total.toInt(), 1000);
}

// Many megabytes, lines crossing every read boundary, one line longer than the
// read buffer: the result equals a plain in-memory grouping.
TEST(BitsCompact, LongFileMatchesPlainGrouping) {
    CompactRun r;
    std::string in;
    std::vector<std::string> lines;
    unsigned seed = 12345;
    for (int i = 0; i < 250000; ++i) {
        // Unsigned arithmetic wraps around, so the same lines come out on each run. Three
        // directions and two steps give only six keys, so neighbours often share one and runs of
        // different lengths appear.
        seed = seed * 1103515245u + 12345u;
        const int dir = (seed >> 16) % 3, step = (seed >> 20) % 2;
        lines.push_back(std::to_string(dir * 4) + ";" + std::to_string(step) + "*" + std::to_string(i % 97) + ":X1Y1X2Y2 !" + std::to_string(i));
    }
    // This one line carries 3 MiB of text after its star.
    lines[1000] = "1;1*" + std::string(3 << 20, 'z');
    const char* ends[] = {"\r\n", "\n", "\r"};
    // The three line ends take turns. No line is empty, so a lone CR is never followed directly by
    // an LF and can't be mistaken for a CRLF.
    for (std::size_t i = 0; i < lines.size(); ++i) in += lines[i] + ends[i % 3];
    writeBytes(r.txt(), QByteArray::fromStdString(in));

    std::string expected;
    long long total = 0;
    // Here i is the first line of a run and j the first line after it, so j - i is the count and
    // lines[j - 1] the line to keep.
    for (std::size_t i = 0; i < lines.size();) {
        const std::string key = lines[i].substr(0, lines[i].find('*'));
        std::size_t j = i + 1;
        while (j < lines.size() && lines[j].substr(0, lines[j].find('*')) == key) ++j;
        expected += std::to_string(j - i) + "-" + lines[j - 1] + "\r\n";
        total += long(j - i);
        i = j;
    }
    r.compact();
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.total.toLongLong(), total);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, which are megabytes
    // long.
    EXPECT_TRUE(readBytes(r.dpc()).toStdString() == expected);
}
