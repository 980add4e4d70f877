// vorlix-probe former-edit: a whole former opened and changed, then a view
// picture that would read the file again asks first (asked=), and the
// answer decides what the editor shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "../probe_support.h"

namespace {

class ProbeFormer : public vxtest::ProbeTest {};

TEST_F(ProbeFormer, APictureAsksBeforeReadingAChangedFormerAgain) {
    write(QStringLiteral("C.FUS"), "0 0\r\n0.25 0.2\r\n0.5 0.3\r\n0.75 0.2\r\n1 0\r\n");
    const QString file = dir.filePath(QStringLiteral("C.FUS"));
    const struct {
        const char* answer;
        const char* view;
        const char* row3;       // the changed row after the picture
        const char* modified;
    } cases[] = {
        {"cancel", "whole", "0,5000000;0,9000000", "1"},
        {"discard", "upper", "0,5000000;0,3000000", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto v = runValues({QStringLiteral("former-edit"), QStringLiteral("--open"), file, QStringLiteral("--cell"),
                                  QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("0,9"), QStringLiteral("--answer"),
                                  QString::fromLatin1(c.answer), QStringLiteral("--view"), QStringLiteral("upper")},
                                 std::nullopt);
        ASSERT_EQ(code, 0) << output.toStdString();
        const QStringList asked = output.split(u'\n').filter(QRegularExpression(QStringLiteral("^asked=")));
        ASSERT_EQ(asked.size(), 1) << output.toStdString();
        EXPECT_TRUE(asked[0].contains(QStringLiteral("C.FUS"))) << output.toStdString();
        EXPECT_EQ(v[QStringLiteral("view")], QLatin1String(c.view));
        EXPECT_EQ(v[QStringLiteral("modified")], QLatin1String(c.modified));
        EXPECT_EQ(v[QStringLiteral("row3")], QLatin1String(c.row3));
    }
    // Without a change, nothing is asked.
    runValues({QStringLiteral("former-edit"), QStringLiteral("--open"), file, QStringLiteral("--view"), QStringLiteral("upper")},
              std::nullopt);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("asked="))) << output.toStdString();
}

} // namespace
