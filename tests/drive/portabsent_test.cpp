// A parallel port that cannot be opened, met by every command that needs
// the machine: a jog, the heat button, the keyboard jog and the positioning
// move each say so at every use, in the language file's words, naming the
// device and the system's reason; nothing is counted as moved and the
// machine is left safe.
#include "app/clavierfenetres.h"
#include "core/globals.h"
#include "drive/clavier.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/positionnement.h"
#include "jogfixture.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace vxt;
namespace d = vx::drive;

// The port of a system without /dev/parport0.
class PortAbsent : public vx::io::RecordingMachine {
public:
    using RecordingMachine::RecordingMachine;
    vx::io::OutputFault lastFault() const override {
        vx::io::OutputFault f;
        f.kind = vx::io::OutputFault::Kind::Open;
        f.device = QStringLiteral("/dev/parport0");
        f.reason = QStringLiteral("No such file or directory");
        return f;
    }
};

class PortAbsentTest : public JogTest {
protected:
    void SetUp() override {
        JogTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        QFile f(tmp.path() + QStringLiteral("/Lang/FRANCAIS.LNG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Machine]\r\nPortOuverture=Port %1 : ouverture impossible (%2). Acc\xc3\xa8s : groupe lp.\r\n");
        f.close();
        vx::folder::setProgram(tmp.path());
        vx::g().Langue = QStringLiteral("0");
        absent.portOpen = false;
        absent.setClock(&clock);
        vx::io::setPort(&absent);
    }
    void TearDown() override {
        vx::folder::setProgram(QString());
        JogTest::TearDown();
    }
    QTemporaryDir tmp;
    PortAbsent absent;
};

TEST_F(PortAbsentTest, EveryCommandSaysItAtEachUse) {
    const QString attendu =
        QStringLiteral("Port /dev/parport0 : ouverture impossible (No such file or directory). Accès : groupe lp.");
    struct Commande {
        const char* nom;
        std::function<void()> lance;
    };
    const Commande commandes[] = {
        {"jog", [] { d::lanceMouvement([] { d::Deplacement_Axe(1, 10, 10, 0); }); }},
        {"heat button", [] { d::Chauffe_OnOff(1); }},
        {"keyboard jog",
         [] {
             d::pilotageClavier().setMode({d::ModeClavier::Cote::G, 0});
             d::pilotageClavier().Deplacement_Clavier(102, vx::vuesClavier());
         }},
        {"positioning", [] { d::lanceMouvement([] { d::Aller_Position(10, 10, 10, 10); }); }},
    };
    for (const Commande& c : commandes) {
        SCOPED_TRACE(c.nom);
        for (int fois = 1; fois <= 2; ++fois) {
            dialogs.shown.clear();
            vx::g().Flag_Stop = 0;
            c.lance();
            ASSERT_EQ(dialogs.shown.size(), 1u) << "use " << fois;
            EXPECT_EQ(dialogs.shown[0].text, attendu);
        }
        EXPECT_TRUE(counted.empty());
        EXPECT_EQ(vx::jauge().texte(0), QStringLiteral("0"));
        EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);
        d::Chauffe_OnOff(0);
    }
}

} // namespace
