// The keyboard jog: key numbers from Qt's keys, the mode through a sequence
// of keys, the moves of the keys, the reset and stop keys, and keys pressed
// while a motion runs.
#include "core/formmodel.h"
#include "app/clavierfenetres.h"
#include "drive/clavier.h"
#include "jogfixture.h"

namespace {

using namespace vxt;
namespace d = vx::drive;

// The keypad modifier separates keys that share a Qt code: Key_Period gives 110 on the pad and 190
// beside the letters. The native code settles keys that move with the layout, and on its own it is
// enough when Qt has no key (188 gives 188). A result of 0 means the key has no number here, as
// for A, Home or the 1 of the top row.
TEST(ToucheVirtuelle, QtKeysGiveTheKeyNumbers) {
    struct Cas {
        int key;
        Qt::KeyboardModifiers mods;
        std::uint32_t native;
        int attendu;
    };
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Cas cas[] = {
        {Qt::Key_0, pad, 0, 96},          {Qt::Key_5, pad, 0, 101},        {Qt::Key_9, pad, 0, 105},
        {Qt::Key_Asterisk, pad, 0, 106},  {Qt::Key_Plus, pad, 0, 107},     {Qt::Key_Minus, pad, 0, 109},
        {Qt::Key_Period, pad, 0, 110},    {Qt::Key_Comma, pad, 0, 110},    {Qt::Key_Slash, pad, 0, 111},
        {Qt::Key_Backspace, none, 0, 8},  {Qt::Key_PageUp, none, 0, 33},   {Qt::Key_PageDown, pad, 0, 34},
        {Qt::Key_7, none, 0, 55},         {Qt::Key_8, Qt::ShiftModifier, 0, 56},
        {Qt::Key_I, none, 0, 73},         {Qt::Key_L, none, 0, 76},        {Qt::Key_U, none, 0, 85},
        // By the native key: US and AZERTY keys beside the letters.
        {Qt::Key_Comma, none, 0x2c, 188}, {Qt::Key_Period, none, 0x2e, 190}, {Qt::Key_Semicolon, none, 0x3b, 190},
        {Qt::Key_Slash, none, 0x2f, 191}, {Qt::Key_Colon, none, 0x3a, 191},  {0, none, 188, 188},
        // Without a native key.
        {Qt::Key_Comma, none, 0, 188},    {Qt::Key_Semicolon, none, 0, 190}, {Qt::Key_Colon, none, 0, 191},
        {Qt::Key_A, none, 0x61, 0},       {Qt::Key_1, none, 0, 0},          {Qt::Key_Home, none, 0, 0},
        // The arrow keys, beside the pad or on it with Num Lock off: the pad's 4, 6, 8, 2.
        {Qt::Key_Left, none, 0, 100},     {Qt::Key_Right, none, 0, 102},   {Qt::Key_Up, none, 0, 104},
        {Qt::Key_Down, none, 0, 98},      {Qt::Key_Left, pad, 0, 100},     {Qt::Key_Up, pad, 0, 104},
    };
    for (const Cas& c : cas) EXPECT_EQ(d::toucheVirtuelle(c.key, c.mods, c.native), c.attendu) << c.key;
}

class ClavierTest : public JogTest {
protected:
    // The keyboard jog is reached through pilotageClavier() and is not part of the fixture, so a
    // mode left by one test, such as the G* at the end of the last one, has to be cleared here.
    void SetUp() override {
        JogTest::SetUp();
        vx::drive::reglage().Pente = 5;
        clavier().setMode({});
    }
    d::Pilotage_Clavier& clavier() { return d::pilotageClavier(); }
    bool sync() { return vx::form(QStringLiteral("Main"))[QStringLiteral("Check10")].checked(); }
    // In the tests below, captions 0 and 2 belong to side G and caption 1 to side D.
    qint64 couleur(int i) {
        return vx::form(QStringLiteral("TEST_Avance")).control(QStringLiteral("Label1"), i).extra(QStringLiteral("BackColor")).toLongLong();
    }
};

TEST_F(ClavierTest, KeysChangeTheModeAndTheSides) {
    // Unchecked on purpose: focusIn checks the box for mode GD*, so only a real restore in
    // focusOut can bring it back to unchecked at the end.
    vx::form(QStringLiteral("Main"))[QStringLiteral("Check10")].setChecked(false);
    clavier().focusIn(vx::vuesClavier());
    EXPECT_EQ(clavier().mode().texte(), QStringLiteral("GD*"));
    EXPECT_TRUE(sync());
    EXPECT_EQ(vx::form(QStringLiteral("BLOC")).value(QStringLiteral("Tag")).toString(), QStringLiteral("X"));
    struct Pas {
        int key;
        const char* mode;
        bool sync;
    };
    // Each step starts from the mode the one before it left, so the order matters. Key 34 turns
    // GD* into GD**, 33 drops both stars at once, and 190 turns G** into D* with a single star.
    // The box is checked exactly when the mode holds both sides.
    const Pas suite[] = {
        {34, "GD**", true}, {33, "GD", true},  {188, "G", false}, {106, "G*", false}, {34, "G**", false},
        {190, "D*", false}, {110, "D*", false}, {111, "D", false}, {107, "GD", true}, {96, "G", false},
    };
    for (const Pas& p : suite) {
        clavier().Deplacement_Clavier(p.key, vx::vuesClavier());
        EXPECT_EQ(clavier().mode().texte(), QString::fromLatin1(p.mode)) << p.key;
        EXPECT_EQ(sync(), p.sync) << p.key;
    }
    // Side G: its captions green, side D's in the button face colour.
    EXPECT_EQ(couleur(0), d::kVert);
    EXPECT_EQ(couleur(2), d::kVert);
    EXPECT_EQ(couleur(1), d::kFaceBouton);
    // Choosing a side or a number of stars sends no motion.
    EXPECT_TRUE(envois.empty());
    clavier().focusOut(vx::vuesClavier());
    EXPECT_EQ(clavier().mode().texte(), QString());
    // "Synchroniser" as the user left it before the keys took over.
    EXPECT_FALSE(sync());
    // The setting in reglage() has to follow the box on the form; restoring only one would leave
    // the two in disagreement.
    EXPECT_FALSE(vx::drive::reglage().Check10.load());
    EXPECT_EQ(couleur(0), d::kFaceBouton);
    EXPECT_EQ(vx::form(QStringLiteral("BLOC")).value(QStringLiteral("Tag")).toString(), QString());
}

TEST_F(ClavierTest, MovesOfTheKeys) {
    // Mode "G", pad 6: one step of X1 forward.
    clavier().setMode({d::ModeClavier::Cote::G, 0});
    clavier().Deplacement_Clavier(102, vx::vuesClavier());
    // Without a star the move is a single step, and the gauge then reads 0,0100, the length of one
    // X1 step in this fixture.
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_NEAR(envois[0].count, 1, 1e-9);
    EXPECT_EQ(envois[0].labels, QStringLiteral("X1A"));
    EXPECT_EQ(vx::jauge().texte(0), QStringLiteral("0,0100"));
    expectSafe();

    // Mode "GD*" (synchronised), pad 8: Y1 and Y2 rise 100 mm together.
    envois.clear();
    vx::config().Y1.mm = 0.5;
    vx::config().Y2.mm = 0.25;
    vx::form(QStringLiteral("Main"))[QStringLiteral("Check10")].setChecked(true);
    clavier().setMode({d::ModeClavier::Cote::GD, 1});
    clavier().Deplacement_Clavier(104, vx::vuesClavier());
    ASSERT_EQ(envois.size(), 1u);
    // The count comes from Y1: 100 mm at 0.5 mm a step is 200 steps. Y2 gets the same 200 steps at
    // its own 0.25 mm, so its gauge reads 50.
    EXPECT_NEAR(envois[0].count, 200, 1e-9);
    EXPECT_EQ(envois[0].labels, QStringLiteral("Y1MY2M"));
    EXPECT_EQ(vx::jauge().texte(3), QStringLiteral("50,0000"));

    // Mode "D*", pad 3: side 2 slopes forward and down over 110 mm of X.
    envois.clear();
    vx::config().X2.mm = 1;
    vx::config().Y2.mm = 1;
    vx::form(QStringLiteral("Main"))[QStringLiteral("Check10")].setChecked(false);
    vx::drive::reglage().Pente = 0;  // taken as 45 first
    clavier().setMode({d::ModeClavier::Cote::D, 1});
    clavier().Deplacement_Clavier(99, vx::vuesClavier());
    // A slope of zero is replaced before the move is worked out, and the new value goes both to
    // the setting and to the form's text.
    EXPECT_EQ(vx::drive::reglage().Pente.load(), 45);
    EXPECT_EQ(vx::form(QStringLiteral("Main"))[QStringLiteral("Pente")].text(), QStringLiteral("45"));
    // 110 mm of X2 at 1 mm a step is 110 steps, each in its own send. Y2 covers 110 * 0.7071 =
    // 77.78 mm, which makes 78 whole steps. Its gauge starts from the 50 left by the synchronised
    // move above, since nothing resets the gauges in between.
    ASSERT_EQ(envois.size(), 110u);
    EXPECT_EQ(envois[0].labels, QStringLiteral("X2AY2D"));
    EXPECT_EQ(vx::jauge().texte(1), QStringLiteral("110,0000"));
    EXPECT_EQ(vx::jauge().texte(3), QStringLiteral("-28,0000"));  // 50 - 78 (77,78 rounded)
    expectSafe();
}

TEST_F(ClavierTest, ResetHeatAndStopKeys) {
    setGauge({"1", "2", "3", "4"});
    // Key 109 asks before it clears the gauges. The answer No must leave all four as they were,
    // and Yes sets them to zero without sending any motion.
    dialogs.answers = {vx::answer::No};
    clavier().setMode({d::ModeClavier::Cote::G, 0});
    clavier().Deplacement_Clavier(109, vx::vuesClavier());
    EXPECT_EQ(gauge(), (QStringList{"1", "2", "3", "4"}));
    dialogs.answers = {vx::answer::Yes};
    clavier().Deplacement_Clavier(109, vx::vuesClavier());
    EXPECT_EQ(gauge(), (QStringList{"0", "0", "0", "0"}));
    EXPECT_TRUE(envois.empty());

    // Key 8 switches the heat on in two places, the form's PB_Chauffe and the copy in reglage().
    // Both are checked here and again after the stop.
    clavier().Deplacement_Clavier(8, vx::vuesClavier());
    EXPECT_EQ(vx::form(QStringLiteral("BLOC"))[QStringLiteral("PB_Chauffe")].value(), 1);
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 1);

    clavier().Deplacement_Clavier(101, vx::vuesClavier());
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_EQ(vx::form(QStringLiteral("BLOC"))[QStringLiteral("PB_Chauffe")].value(), 0);
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);
    EXPECT_EQ(vx::form(QStringLiteral("BLOC")).value(QStringLiteral("Tag")).toString(), QString());
    // Bit 2 of this register carries the heat, so the stop has to clear it on the port as well as
    // in the form and the setting.
    EXPECT_EQ(m.reg(2) & (1 << 2), 0);
    EXPECT_TRUE(envois.empty());
}

// Views that note what the jog shows and answer what it asks, without a form.
struct VuesNotees : d::VuesClavier {
    bool raz = false;
    bool sync = false;
    int chauffe = 0;
    QStringList notes;
    bool confirmeRaz() override {
        notes << QStringLiteral("RAZ ?");
        return raz;
    }
    bool synchronise() const override { return sync; }
    void setSynchronise(bool on) override {
        sync = on;
        notes << QStringLiteral("sync %1").arg(on);
    }
    void legendes(bool a, bool b) override { notes << QStringLiteral("legendes %1%2").arg(a).arg(b); }
    void setEtat(const QString& e) override { notes << QStringLiteral("etat ") + e; }
    void setPente(const QString& p) override { notes << QStringLiteral("pente ") + p; }
    int chauffeBloc() const override { return chauffe; }
    void setChauffe(int e, bool principale) override {
        chauffe = e;
        notes << QStringLiteral("chauffe %1 %2").arg(e).arg(principale);
    }
};

TEST_F(ClavierTest, TheJogAsksAndShowsThroughTheViewsItIsGiven) {
    VuesNotees v;
    vx::drive::reglage().Pente = 0;
    setGauge({"1", "2", "3", "4"});
    clavier().focusIn(v);
    // The whole list is compared, so an extra call or another order fails. Side G alone is shown
    // first and both sides follow, which is why the box goes from 0 to 1. The zero slope becomes
    // 45 already on entering, before any sloped move.
    EXPECT_EQ(v.notes, (QStringList{"sync 0", "legendes 10", "etat X", "pente 45", "legendes 11", "sync 1"}));
    EXPECT_EQ(clavier().mode().texte(), QStringLiteral("GD*"));
    struct Pas {
        int key;
        bool raz;
        QStringList notes;
        QStringList jauge;
        int chauffe;
    };
    // The steps share their state: the heat that key 8 turns on is what key 101 turns off, and the
    // gauges cleared by the second 109 stay at zero from there on.
    const Pas suite[] = {
        {109, false, {"RAZ ?"}, {"1", "2", "3", "4"}, 0},
        {109, true, {"RAZ ?"}, {"0", "0", "0", "0"}, 0},
        {8, false, {"chauffe 1 1"}, {"0", "0", "0", "0"}, 1},
        {101, false, {"etat 0", "chauffe 0 0", "etat "}, {"0", "0", "0", "0"}, 0},
        {190, false, {"legendes 01", "sync 0"}, {"0", "0", "0", "0"}, 0},
    };
    for (const Pas& p : suite) {
        v.notes.clear();
        v.raz = p.raz;
        clavier().Deplacement_Clavier(p.key, v);
        EXPECT_EQ(v.notes, p.notes) << p.key;
        EXPECT_EQ(gauge(), p.jauge) << p.key;
        EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), p.chauffe) << p.key;
    }
    // Key 101 raises this flag, as the test before shows. It reads 0 here because the 190 pressed
    // afterwards, with no motion running, cleared it.
    EXPECT_EQ(vx::g().Flag_Stop.load(), 0);
    EXPECT_TRUE(envois.empty());
    EXPECT_EQ(m.reg(2) & (1 << 2), 0);   // heat off on the port

    // A move reads "Synchroniser" from the views: side D alone, then both
    // sides together.
    clavier().setMode({d::ModeClavier::Cote::GD, 0});
    // The mode stays GD for both moves. What changes the axes is the box as read when the key is
    // pressed: unchecked sends Y1M alone, checked sends Y1MY2M.
    v.sync = false;
    clavier().Deplacement_Clavier(104, v);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].labels, QStringLiteral("Y1M"));
    envois.clear();
    v.sync = true;
    clavier().Deplacement_Clavier(104, v);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].labels, QStringLiteral("Y1MY2M"));
    expectSafe();

    // Leaving gives "Synchroniser" back as it was before the keys (unchecked).
    v.notes.clear();
    // The value given back is the one focusIn found, not the present one: the box is checked at
    // this point through v.sync, yet "sync 0" is what gets written.
    clavier().focusOut(v);
    EXPECT_EQ(v.notes, (QStringList{"sync 0", "legendes 00", "etat "}));
    EXPECT_FALSE(v.sync);

    // Checked before: checked again after, whatever the keys chose meanwhile.
    v.sync = true;
    clavier().focusIn(v);
    // Key 188 picks side G alone and so unchecks the box, which makes the restore that follows
    // visible.
    clavier().Deplacement_Clavier(188, v);
    EXPECT_FALSE(v.sync);
    clavier().focusOut(v);
    EXPECT_TRUE(v.sync);
}

TEST_F(ClavierTest, WhileAMotionRunsAKeyOnlyStopsIt) {
    // One star asks for a 100 mm move, long enough to reach the fifth step; without a star the
    // motion would be a single step.
    clavier().setMode({d::ModeClavier::Cote::G, 1});
    // The hook runs inside the motion, so both keys arrive while the outer Deplacement_Clavier
    // call is still working. The test on n limits them to a single step.
    onStep = [this](int n) {
        if (n != 5) return;
        clavier().Deplacement_Clavier(102, vx::vuesClavier());  // no nested move, no stop cleared
        clavier().Deplacement_Clavier(190, vx::vuesClavier());  // nor a change of side
    };
    clavier().Deplacement_Clavier(104, vx::vuesClavier());
    EXPECT_EQ(envois.size(), 1u);
    // The motion ends on the very step where the first key came. Had the second key cleared the
    // stop, the count would have gone past 5; had it been obeyed, the mode would now be D*.
    EXPECT_EQ(counted.size(), 5u);
    EXPECT_EQ(clavier().mode().texte(), QStringLiteral("G*"));
    expectSafe();
}

} // namespace
