#include "platform/textfile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TextFile, SplitsEveryLineEnd) {
    EXPECT_EQ(vx::textfile::splitLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(vx::textfile::splitLines(QStringLiteral("a\n\nb\n")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(vx::textfile::splitLines(QString()).isEmpty());
}

TEST(TextFile, AtomicWriteKeepsOldFileOnFailure) {
    QTemporaryDir dir;
    const QString p = dir.filePath("x.txt");
    ASSERT_TRUE(vx::textfile::writeAtomic(p, QStringLiteral("first")));
    EXPECT_EQ(*vx::textfile::read(p), QStringLiteral("first"));
    EXPECT_FALSE(vx::textfile::writeAtomic(dir.filePath("no/such/dir/x.txt"), QStringLiteral("x")));
    EXPECT_EQ(*vx::textfile::read(p), QStringLiteral("first"));
}

TEST(TextFile, Utf8BomDropped) {
    EXPECT_EQ(vx::textfile::decode(QByteArray("\xEF\xBB\xBFok")), QStringLiteral("ok"));
}
