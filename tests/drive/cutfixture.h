#pragma once
// The machine of the step and cut tests: X1 step pin 3 (bit 2), direction pin
// 2 (forward bit 1); X2 5/4 (8, 4); Y1 7/6 (32, 16); Y2 9/8 (128, 64); the
// port's tables, so every reverse bit is 0. 1 mm a step.
#include "core/config.h"
#include "core/globals.h"
#include "core/pintables.h"
#include "drive/stepfile.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "ui/common/driveevents_ui.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vxt {

inline vx::Config_Machine machineDeTest(double mm = 1) {
    vx::Config_Machine c;
    const double pas[4] = {3, 5, 7, 9};
    const double sens[4] = {2, 4, 6, 8};
    for (int n = 1; n <= 4; ++n) {
        c.axe(n)->Avance = pas[n - 1];
        c.axe(n)->Sens = sens[n - 1];
        c.axe(n)->mm = mm;
    }
    return c;
}

// The lines of a text file, without their line ends.
inline std::vector<std::string> lignesDe(const QString& path) {
    std::vector<std::string> out;
    const auto lines = vx::textfile::readLines(path);
    if (lines)
        for (const QString& l : *lines) out.push_back(l.toStdString());
    return out;
}

// n copies of a line.
inline std::vector<std::string> fois(int n, const std::string& ligne) { return std::vector<std::string>(std::size_t(n), ligne); }

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CutTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        vx::setDialogs(&dialogs);
        vx::installeDriveEventsUi();
        vx::g().Flag_Stop = 0;
    }
    void TearDown() override {
        vx::setDialogs(nullptr);
        vx::g().Flag_Stop = 1;
    }
    QTemporaryDir dir;
    vx::ScriptedDialogs dialogs;
};

} // namespace vxt
