#pragma once
// The block form as a form, without a window: the placement fixture's
// machine, block and wing, a temporary program folder with a small French
// language file and an empty VORLIX.INI, scripted dialogs, and a pilot that
// records what the form asks of the drive.
#include "bloc_fixture.h"

#include "app/blocpilote.h"
#include "core/formmodel.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/block/bloc_forme.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// Records the calls; `pendant` runs inside a run or a positioning move (a
// STOP pressed meanwhile, an activation).
class PiloteEnregistreur : public vx::PiloteBloc {
public:
    QStringList appels;
    std::function<void()> pendant;
    QString etatPendant;
    int modePendant = -1;

    void decoupe(std::function<void()> fin) override {
        appels << QStringLiteral("decoupe%1").arg(vx::g().Mode_Decoupe);
        etatPendant = vx::bloc::Bloc().etat();
        modePendant = vx::g().Mode_Decoupe;
        if (pendant) pendant();
        if (fin) fin();
    }
    bool moteursOn() override {
        appels << QStringLiteral("moteursOn");
        return true;
    }
    void chauffe(int on) override { appels << QStringLiteral("chauffe%1").arg(on); }
    void stop() override {
        appels << QStringLiteral("stop");
        vx::g().Flag_Stop = 1;
    }
    void afficheProgression() override { appels << QStringLiteral("affiche"); }
    void supprimeFichiers() override { appels << QStringLiteral("supprime"); }
    void positionnerDepart(std::function<void()> fin) override {
        appels << QStringLiteral("positionner");
        etatPendant = vx::bloc::Bloc().etat();
        if (pendant) pendant();
        if (fin) fin();
    }
};

class FormeFixture : public BlocFixture {
public:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        ecrit(QStringLiteral("Lang/FRANCAIS.LNG"),
              {"[Messages]", "2BL=L2**", "200BL=H200**", "[AskFor]", "5=Q5", "[BLOC]", "C1=Chauffe fixe", "C2=Chauffe auto"});
        ecrit(QStringLiteral("VORLIX.INI"), {"[Projet]", "Machine=0"});
        vx::folder::setProgram(tmp.path());
        vx::g().Langue = QStringLiteral("0");
        vx::g().Bloc_Ouvert = false;
        vx::g().Mode_Decoupe = 0;
        vx::g().CDS_Actif = false;
        vx::setDialogs(&dialogs);
        vx::setPiloteBloc(&pilote);
        withController = true;
        BlocFixture::SetUp();
        vx::bloc::crochets() = {};
        vx::bloc::installeForme();
        main("Text22", "0");
        main("Text28", "0");
        main("Text5(1)", "tip.dat");
    }
    void TearDown() override {
        vx::bloc::crochets() = {};
        vx::setPiloteBloc(nullptr);
        vx::setDialogs(nullptr);
        BlocFixture::TearDown();
        vx::folder::setProgram(QString());
        vx::g().Bloc_Ouvert = false;
        vx::g().Mode_Decoupe = 0;
    }

    void ecrit(const QString& nom, std::initializer_list<const char*> lignes) {
        QFile f(tmp.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const char* l : lignes) f.write(QByteArray(l) + "\r\n");
    }
    QStringList ini() {
        QFile f(tmp.filePath(QStringLiteral("VORLIX.INI")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The form opened as GO opens it, on the models: the stop flag cleared,
    // Bloc_Ouvert true, the state "1", then its load and activation.
    void ouvre() {
        vx::g().Flag_Stop = 0;
        vx::g().Bloc_Ouvert = true;
        bloc().setEtat(QStringLiteral("1"));
        if (!vx::bloc::Charge()) vx::bloc::Form_Load();
        vx::bloc::Form_Activate();
    }
    vx::Control& c(const char* name) { return vx::bloc::blocForm()[QString::fromLatin1(name)]; }

    QTemporaryDir tmp;
    vx::ScriptedDialogs dialogs;
    PiloteEnregistreur pilote;
};
