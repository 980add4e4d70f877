// The helper object is created by its class name from the library beside the program.
#include "app/helperloader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString programDir() { return qEnvironmentVariable("VX_PROGRAM_DIR"); }
}

TEST(HelperLoader, CreatesByNameAndInvokesByName) {
    QString error;
    vx::IBits* b = vx::createHelperObject(&error, programDir());
    ASSERT_NE(b, nullptr) << error.toStdString();
    QVariantList args{QStringLiteral("0"), QStringLiteral("31"), QStringLiteral("True")};
    b->invoke(QStringLiteral("bitset"), args);
    EXPECT_EQ(args[0].toInt(), INT32_MIN);
    EXPECT_EQ(b->methodNames().size(), 27);
    EXPECT_EQ(b->methodNames().front(), QStringLiteral("Bulge2IJ"));
    EXPECT_EQ(b->methodNames().back(), QStringLiteral("CStr_"));
    QVariantList none;
    EXPECT_THROW(b->invoke(QStringLiteral("NoSuchMethod"), none), vx::VxError);
    delete b;
}

TEST(HelperLoader, MissingLibraryIsReported) {
    QTemporaryDir empty;
    QString error;
    EXPECT_EQ(vx::createHelperObject(&error, empty.path()), nullptr);
    EXPECT_FALSE(error.isEmpty());
}
