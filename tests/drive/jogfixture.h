#pragma once
// The manual and positioning moves on the recording fake: the drive fixture's
// machine, the gauge as the step hook, motions run inline, every Envoi_Pas
// call of the moves recorded. The fake clock moves 1 ms a reading, so that a
// step is due at almost every pass.
#include "core/jauge.h"
#include "drive/compteurs.h"
#include "drive/jog.h"
#include "drivefixture.h"

#include <QStringList>

namespace vxt {

struct Envoi {
    double count;
    int dir;
    int step;
    QString labels;
};

class JogTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        clock.tickNs = 1000000;
        vx::jauge().reinitialise();
        vx::drive::installeJauge();
        auto maj = vx::drive::hooks().countStep;
        vx::drive::hooks().countStep = [this, maj](const QString& l) {
            counted.push_back(l);
            maj(l);
            if (onStep) onStep(int(counted.size()));
        };
        vx::drive::mouvementHooks().envoi = [this](double c, std::uint8_t d, std::uint8_t s, const QString& l) {
            envois.push_back({c, d, s, l});
        };
        vx::drive::mouvementsEnLigne(true);
    }
    void TearDown() override {
        vx::drive::mouvementHooks().envoi = nullptr;
        vx::drive::mouvementsEnLigne(false);
        vx::jauge().hooks = {};
        vx::jauge().reinitialise();
        DriveTest::TearDown();
    }
    // The four counters.
    QStringList gauge() const {
        QStringList t;
        for (int i = 0; i < 4; ++i) t << vx::jauge().texte(i);
        return t;
    }
    void setGauge(const QStringList& t) {
        for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, t[i]);
    }
    // Runs a motion inline (the safe state ends it).
    void motion(const std::function<void()>& body) { ASSERT_TRUE(vx::drive::lanceMouvement(body)); }
    // The machine is safe: heat and motors off on the port (data 0, control
    // with the motor-enable bit set and the heat bit clear), the heat request off.
    void expectSafe() const {
        EXPECT_EQ(m.reg(0), 0);
        EXPECT_EQ(m.reg(2) & (1 << 3), 1 << 3) << "motors on";
        EXPECT_EQ(m.reg(2) & (1 << 2), 0) << "heat on";
        EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);
    }
    std::vector<Envoi> envois;
};

} // namespace vxt
