// The helper object is created by its class name from the library beside the program.
#include "app/helperloader.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFile>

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

// The library loaded by name sees the program's dialogs and program folder:
// the platform state is one, shared by the program and the library.
TEST(HelperLoader, LoadedObjectSharesDialogsAndProgramFolder) {
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("Lang")));
    {
        QFile f(home.filePath(QStringLiteral("Lang/ESPAGNOL.LNG")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[AskFor]\r\n2=Borrar?\r\n");
    }
    vx::folder::setProgram(home.path());
    vx::ScriptedDialogs d;
    d.answers = {vx::answer::Yes};
    vx::ScopedDialogs scoped(&d);
    vx::IBits* b = vx::createHelperObject(nullptr, programDir());
    ASSERT_NE(b, nullptr);
    QVariantList args{2, QStringLiteral("2")};
    EXPECT_EQ(b->invoke(QStringLiteral("askfor"), args).toInt(), 6);
    EXPECT_EQ(d.messages(), QStringList{QStringLiteral("Borrar?")});
    delete b;
    vx::folder::setProgram(QString());
}
