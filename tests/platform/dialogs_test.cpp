/*
 * Runs dialog calls against a scripted object that answers from queues filled beforehand and
 * records the questions asked.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

TEST(Dialogs, ScriptedAnswersAndRecords) {
    vx::ScriptedDialogs s;
    // Declared after s, so it is destroyed first and never outlives the object it points to.
    vx::ScopedDialogs scope(&s);
    s.answers.push_back(vx::answer::Yes);
    EXPECT_TRUE(vx::dialogs().yesNo(QStringLiteral("Sure?")));
    EXPECT_FALSE(vx::dialogs().yesNo(QStringLiteral("Again?")));   // empty queue: No
    s.files.push_back(QStringLiteral("/tmp/a.cvb"));
    EXPECT_EQ(vx::dialogs().openFile(QStringLiteral("Fichiers Projets"), QString(), QStringLiteral("*.cvb")), QStringLiteral("/tmp/a.cvb"));
    EXPECT_EQ(vx::dialogs().saveFile(QStringLiteral("t"), QString(), QString()), QString());
    // The file dialogs' titles, "Fichiers Projets" and "t", do not appear among the messages.
    EXPECT_EQ(s.messages(), (QStringList{"Sure?", "Again?"}));
    EXPECT_FALSE(vx::dialogs().input(QStringLiteral("n"), QStringLiteral("t")).has_value());
}
