#include "bloc_forme.h"
#include "bloc_graphique.h"

#include "bloc_checks.h"
#include "bloc_controller.h"
#include "bloc_disposition.h"
#include "bloc_materiau.h"
#include "bloc_model.h"
#include "bloc_placement.h"

#include "app/blocpilote.h"
#include "app/clavierfenetres.h"
#include "app/gcodeexport.h"
#include "core/config.h"
#include "core/config_files.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "core/messages.h"
#include "drive/affichagedecoupe.h"
#include "drive/clavier.h"
#include "drive/course.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "view3d/viewer.h"
#include "view3d/vue3d.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <cmath>
#include <exception>
#include <optional>

namespace vx::bloc {

namespace {

FormModel& blocF() { return blocForm(); }
FormModel& mainF() { return form(QStringLiteral("Main")); }
FormModel& warnF() { return form(QStringLiteral("WARN_DECOUPE")); }
Control& b(const char* name) { return blocF()[QString::fromLatin1(name)]; }
Control& m(const char* name) { return mainF()[QString::fromLatin1(name)]; }
Control& w(const char* name) { return warnF()[QString::fromLatin1(name)]; }

const QString kCharge = QStringLiteral("Charge");
const QString kBackColor = QStringLiteral("BackColor");

QString etat() { return Bloc().etat(); }
void setEtat(const QString& e) { Bloc().setEtat(e); }

// One step of a sequence whose failures are skipped.
void etape(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception&) {
    }
}

void affichageDirect(bool on) {
    etape([on] {
        if (crochets().affichageDirect) crochets().affichageDirect(on);
    });
}

bool moteursEnMarche() { return b("Command4(1)").extra(kBackColor).toLongLong() == kJaune; }
bool simulationEnCours() { return g().Mode_Decoupe == 1; }

// A computed field read as a number (the comma notation); none when it holds no number.
std::optional<double> nombre(Champ c) { return num::system(Bloc().texte(c)); }

// True when every pair lies within `limite` of each other.
bool paires(std::initializer_list<std::pair<Champ, Champ>> list, double limite) {
    for (const auto& [a, c] : list) {
        const auto va = nombre(a);
        const auto vc = nombre(c);
        if (!va || !vc || std::fabs(*va - *vc) > limite) return false;
    }
    return true;
}

int secondesDepuis(const QTime& debut) {
    if (!debut.isValid()) return 0;
    // A run's time stops where its motion ended, not when its last message
    // is closed.
    int s = debut.secsTo(drive::maintenantDuRun(debut));
    if (s < 0) s += 24 * 3600;  // the run went past midnight
    return s;
}

// The opening check failed: the chart of the view concerned in front, the
// message, the form closed.
void echecOuverture(const char* etatPlacement, const char* chart, int message) {
    Bloc().champ(Champ::Etat_Placement).setText(QString::fromLatin1(etatPlacement));
    blocF().setValue(QStringLiteral("ChartDevant"), QString::fromLatin1(chart));
    g().Graphique_Courant = QString::fromLatin1(chart);
    etape([] { Trace_Vue_Active(); });
    Message_Bloc(message);
    Ferme();
}

// The form's own rules on the models: a QObject owned by the model "BLOC".
class Regles : public QObject {
public:
    explicit Regles(FormModel& f) : QObject(&f) {
        // The form's heat button: the main window's takes its state.
        connect(&f[QStringLiteral("PB_Chauffe")], &Control::valueChanged, this, [](int v) {
            safety::runHandler([v] { m("PB_Chauffe").setValue(v); });
        });
        // The preheat box of the pre-cut dialog feeds Prechauffe.
        connect(&warnF()[QStringLiteral("Text1")], &Control::textChanged, this, [](const QString& t) {
            safety::runHandler([t] { b("Prechauffe").setText(t); });
        });
    }
};

} // namespace

void installeForme() {
    FormModel& f = blocF();
    installController();
    if (f.value(QStringLiteral("Regles")).toBool()) return;
    f.setValue(QStringLiteral("Regles"), true);
    new Regles(f);
    Control& degagement = f[QStringLiteral("I_degagement")];
    if (degagement.items().isEmpty()) {
        degagement.setItems({QStringLiteral("Aucun"), QStringLiteral("Horizontal"), QString::fromUtf8("Carré"),
                             QStringLiteral("Rectangle")});
        degagement.setListIndex(-1);
    }
    f.setCaption(QString::fromUtf8("Paramètres du Bloc"));
    f[QStringLiteral("Prechauffe")].setText(QStringLiteral("5"));
    f[QStringLiteral("Manuel")].setExtra(kBackColor, kFaceBouton);
    for (int i = 0; i < 2; ++i) f.control(QStringLiteral("Command4"), i).setExtra(kBackColor, kFaceBouton);
    f[QStringLiteral("Text14")].setVisible(false);
    {
        // The progress bar's designed scale.
        Control& barre = f[QStringLiteral("ProgressBar1")];
        if (barre.maximum() <= barre.minimum()) barre.setRange(0, 100);
    }
    f[QStringLiteral("IM_ENLARGE")].setCaption(QStringLiteral("&Elargir 3D"));
    f[QStringLiteral("IM_ENLARGE_2D")].setCaption(QStringLiteral("&Elargir 2D"));
    warnF().setCaption(QStringLiteral("CARACTERISTIQUES DE LA DECOUPE"));
}

// ---- Life cycle ----

bool Charge() { return blocF().value(kCharge).toBool(); }

void Form_Load() {
    installeForme();
    FormModel& f = blocF();
    f.setValue(kCharge, true);
    b("Command3").setEnabled(true);
    // The layout holds still meanwhile, and is let go on every way out.
    struct Suspension {
        bool avant = Disposition_Suspendue();
        Suspension() { Suspend_Disposition(true); }
        ~Suspension() { Suspend_Disposition(avant); }
    } suspension;
    b("Label32").setCaption(QStringLiteral("00:00:00"));
    etape([] {
        Control& face = b("MSChart2");
        face.setExtra(QStringLiteral("HauteurMax"), config().Machine_Hauteur);
    });
    b("Objet").setText(QStringLiteral("0"));
    etape([] {
        if (crochets().initVue3D) crochets().initVue3D();
    });
    // Preheat and the enlarge entries live as long as the form is loaded.
    b("Prechauffe").setText(QStringLiteral("5"));
    b("IM_ENLARGE").setValue(0);
    b("IM_ENLARGE_2D").setValue(0);
}

QString Resume_Aile() {
    auto t = [](const char* n) { return m(n).text(); };
    return Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Resume_Aile"),
                        QString::fromUtf8("Envergure: %1 mm    Emplanture: %2mm / %3mm    %4   Saumon:     %5mm / %6mm    "
                                          "%7   Flèche:     %8   Peau:     %9"),
                        {t("Text17"), t("Text2"), t("Text1"), t("Text5(0)"), t("Text3"), t("Text4"), t("Text5(1)"),
                         t("zFleche"), t("Text22")});
}

bool Verif_Longueur() {
    using C = Champ;
    return paires({{C::X_BA_Cote0, C::X_BdF_CoteW},
                   {C::X_BA_CoteW, C::X_BdF_Cote0},
                   {C::X_BA_Cote0, C::X_BA_CoteW},
                   {C::X_BdF_Cote0, C::X_BdF_CoteW}},
                  config().Machine_Longueur);
}

bool Verif_Hauteur() {
    using C = Champ;
    return paires({{C::Y_Bas_CoteW, C::Y_Haut_Cote0},
                   {C::Y_Bas_Cote0, C::Y_Haut_CoteW},
                   {C::Y_Haut_Cote0, C::Y_Haut_CoteW},
                   {C::Y_Bas_Cote0, C::Y_Bas_CoteW}},
                  config().Machine_Hauteur);
}

void Traduit() {
    Traduire_Form(blocF());
    Traduire_Specifique(blocF(), g().Langue);
    // The captions that follow a state take the state's text again.
    if (b("IM_ENLARGE").checked()) b("IM_ENLARGE").setCaption(Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Retrecir"), QString::fromUtf8("&Rétrécir")));
    if (!b("zlock").caption().isEmpty()) b("zlock").setCaption(v3d::texteVerrou(v3d::etatVue3d().Vue3D_Verrou == v3d::kVrai));
    Active_Label13();
    retraduitTitres();
    if (!b("Label33").caption().isEmpty()) b("Label33").setCaption(Resume_Aile());
}

void Form_Activate() {
    if (!Charge()) return;
    const QString e = etat();
    if (e == QLatin1String("assist") || e == QLatin1String("free") || e == QLatin1String("Pos")) return;
    // 1 to 3.
    b("Label33").setCaption(Resume_Aile());
    setEtat(QStringLiteral("1"));
    if (crochets().chargeMateriaux) crochets().chargeMateriaux();
    // From here on a step that fails is skipped.
    etape([] {
        if (crochets().selectionMateriau) crochets().selectionMateriau();
    });
    etape([] { b("PB_Chauffe").setValue(m("PB_Chauffe").value()); });
    etape([] { Traduit(); });
    etape([] { Active_Label13(); });
    etape([] { g().Graphique_Courant = QStringLiteral("MSChart1"); });
    // 10, 11 and 13 (and the block height of 19, copied quietly).
    etape([] { Copie_Activation(); });
    // 12: the speed, with the speed bar's own tag "1" so that the heat is
    // not recomputed from it; then the heat (the panel's own steps).
    etape([] { Active_Reglage(); });
    setEtat(QStringLiteral("0"));
    etape([] {
        if (crochets().menuRendu) crochets().menuRendu(2);
    });
    etape([] {
        Calcul_Dessus();
        Suit_Module(QStringLiteral("Text12"));
        Suit_Module(QStringLiteral("Text8"));
    });
    etape([] {
        Control& d = b("I_degagement");
        if (d.listIndex() < 0) d.setListIndex(0);
    });
    if (!Verif_Longueur()) {
        echecOuverture("99", "MSChart1", 2);
        return;
    }
    etape([] { b("Text5").setText(num::general(blocDefauts().Bloc_Hauteur)); });
    etape([] {
        Calcul_Face();
        Suit_Module(QStringLiteral("Text26"));
        Suit_Module(QStringLiteral("Text18"));
    });
    if (!Verif_Hauteur()) {
        echecOuverture("88", "MSChart2", 200);
        return;
    }
    etape([] {
        b("Text11").setText(Longueur_Bloc_Mini());
        Verif_Bloc_Dessus();
    });
    etape([] { Maj_Verdict_Course(); });
}

void Maj_Verdict_Course() {
    if (!Charge()) return;
    // Not while the machine runs: the verdict is of the next cut, from where
    // the wire will be.
    if (drive::mouvementEnCours()) return;
    const drive::VerdictCourse v = verdictBloc();
    Control& l = b("LabelCourse");
    l.setCaption(drive::texteLigneVerdict(v));
    l.setExtra(QStringLiteral("Refus"), v.refus.has_value());
}

void IM_QUIT_Click() {
    if (simulationEnCours() || moteursEnMarche()) {
        Annonce_Run_En_Cours();
        return;
    }
    Ferme();
    g().Flag_Stop = 1;
}

bool Annonce_Run_En_Cours() {
    if (!(simulationEnCours() || moteursEnMarche())) return false;
    dialogs().message(Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Fermeture_En_Cours"),
                                   QStringLiteral("Une découpe est en cours : STOP l'arrête ; la fenêtre se ferme ensuite.")),
                      QStringLiteral("VORLIX"), Buttons::Ok, Icon::Information);
    return true;
}

void Ecrit_Section_Bloc() {
    const Bloc_Defauts& d = blocDefauts();
    const QString s = QStringLiteral("Bloc");
    auto ecrit = [&s](const char* cle, const QString& v) { etape([&] { cfg::ecrireParametre(s, QString::fromLatin1(cle), v); }); };
    ecrit("Hauteur", num::general(d.Bloc_Hauteur));
    ecrit("Largeur", num::general(d.Bloc_Largeur));
    ecrit("Longueur", num::general(d.Bloc_Longueur));
    ecrit("Marge Gauche", b("Text1").text());
    ecrit("Marge a vide", b("Text8").text());
    ecrit("Marge inferieure", b("Text12").text());
    ecrit("Marge Haute", b("Text18").text());
    ecrit("Marge Basse", b("Text26").text());
}

bool Form_QueryUnload() {
    if (simulationEnCours() || moteursEnMarche()) return true;
    g().Bloc_Ouvert = false;
    etape([] { m("Combo1").setListIndex(b("Combo1").listIndex()); });
    etape([] {
        if (crochets().retirePeaux) crochets().retirePeaux();
    });
    Ecrit_Section_Bloc();
    return false;
}

void Form_Unload() {
    Bloc().champ(Champ::Etat_Placement).setText(QString());
    etape([] { m("zFleche").setText(b("zFleche").text()); });
    etape([] { m("Text15").setText(b("Text6").text()); });
    blocF().setValue(kCharge, false);
    if (crochets().fermeFenetre) crochets().fermeFenetre();
}

bool Ferme() {
    if (!Charge()) return true;
    // What is being typed is taken before section "Bloc" is written.
    termineSaisies();
    if (Form_QueryUnload()) return false;
    Form_Unload();
    return true;
}

// ---- Cut launch ----

QString Duree(int secondes) {
    const int h = secondes / 3600;
    const int mn = (secondes / 60) % 60;
    const int s = secondes % 60;
    return QStringLiteral("%1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(mn, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

void Command3_Click() {
    Globals& G = g();
    termineSaisies();
    // 1.
    b("Command6").setVisible(false);
    {
        Control& barre = b("ProgressBar1");
        barre.setRange(barre.minimum(), 100);
    }
    b("Label32").setCaption(QStringLiteral("00:00:00"));
    G.Debut_Decoupe = QTime::currentTime();
    G.Mode_Decoupe = 0;
    G.Flag_Stop = 0;
    // 2. No heat: go on only when the user says so. A cut that does not
    // start leaves "Estimations" in its place in the row.
    if (m("PB_Chauffe").value() == 0 && askFor(5) == answer::No) {
        b("Command6").setVisible(true);
        return;
    }
    // 3 to 5.
    b("Command9").setEnabled(false);
    if (crochets().warnDecoupe) crochets().warnDecoupe();
    if (G.Flag_Stop.load() == 1) {
        b("Command9").setEnabled(true);
        b("Command6").setVisible(true);
        return;
    }
    // 6 to 8.
    Control& jauge = form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
    if (jauge.value() != 1) {
        jauge.setValue(1);
        if (crochets().jaugePremierPlan) crochets().jaugePremierPlan();
    }
    // The motors are switched on by the run itself, once the whole cut has
    // been built and checked against the machine: a refused cut powers
    // nothing.
    PiloteBloc& p = piloteBloc();
    b("Text14").setVisible(true);
    // 9, then 10 to 13 once the run has ended; every step of the clean-up
    // that fails is skipped.
    affichageDirect(true);
    p.decoupe([] {
        affichageDirect(false);
        PiloteBloc& pl = piloteBloc();
        etape([&pl] { pl.supprimeFichiers(); });
        etape([&pl] { pl.chauffe(0); });
        etape([] { b("Label32").setCaption(Duree(secondesDepuis(g().Debut_Decoupe))); });
        etape([] {
            b("Command9").setEnabled(true);
            b("ProgressBar1").setValue(0);
            // The wizard's bar and status line showed this run too: the run
            // is over, its last move's name goes.
            if (g().CDS_Actif.load()) {
                form(QStringLiteral("F_CDS"))[QStringLiteral("ProgressBar1")].setValue(0);
                form(QStringLiteral("F_CDS"))[QStringLiteral("Text14")].setText(QString());
            }
            for (int i = 0; i <= 10; ++i) blocF().control(QStringLiteral("Led"), i).setVisible(true);
            b("Text14").setVisible(false);
            b("Command6").setVisible(true);
        });
    });
}

void Command9_Click() {
    Globals& G = g();
    termineSaisies();
    b("Command6").setVisible(false);
    {
        Control& barre = b("ProgressBar1");
        barre.setRange(barre.minimum(), 100);
    }
    b("Text14").setVisible(true);
    G.Debut_Decoupe = QTime::currentTime();
    b("Label32").setCaption(drive::texteDuree(QStringLiteral("00:00:00"), true));
    G.Mode_Decoupe = 1;
    b("Command3").setEnabled(false);
    setEtat(QStringLiteral("0"));
    affichageDirect(true);
    piloteBloc().decoupe([] {
        affichageDirect(false);
        // A simulation writes nothing to the machine: no heat switch here.
        etape([] { piloteBloc().supprimeFichiers(); });
        // Said a simulation's, not to be read beside the estimate as a cut's.
        etape([] { b("Label32").setCaption(drive::texteDuree(Duree(secondesDepuis(g().Debut_Decoupe)), true)); });
        b("Command3").setEnabled(true);
        // The bar back at 0, as after a cut: "Estimations" comes next.
        b("ProgressBar1").setValue(0);
        g().Mode_Decoupe = 0;
        b("Text14").setVisible(false);
        b("Command6").setVisible(true);
    });
}

void Command4_Click(int) {
    PiloteBloc& p = piloteBloc();
    p.stop();
    b("PB_Chauffe").setValue(0);
    p.chauffe(0);
    b("Command3").setEnabled(true);
    setEtat(QStringLiteral("0"));
    p.afficheProgression();
    p.stop();
}

void Warn_Load() {
    installeForme();
    const bool gauche = b("Option1(0)").checked();
    Control& cote = w("Label5");
    cote.setCaption(gauche ? b("Option1(0)").caption() : b("Option1(1)").caption());
    if (cote.caption().isEmpty()) cote.setCaption(gauche ? QStringLiteral("Aile Gauche") : QStringLiteral("Aile Droite"));
    cote.setExtra(kBackColor, gauche ? qint64(0x008000) : qint64(0x0000FF));
    const bool fixe = b("Heat(0)").visible();
    w("Label2(3)").setVisible(fixe);    // "Fixe"
    w("Label2(2)").setVisible(!fixe);   // "Asservie"
    const bool chauffe = b("PB_Chauffe").value() != 0;
    w("Label2(1)").setVisible(chauffe);   // "ON"
    w("Label2(0)").setVisible(!chauffe);  // "OFF"
    // The two clearance texts share one place: "Avec un dégagement" for the
    // horizontal clearance only, "Sans dégagement" for every other entry.
    const bool horizontal = b("I_degagement").listIndex() == 1;
    w("Label1(4)").setVisible(horizontal);
    w("Label1(5)").setVisible(!horizontal);
}

void Warn_Traduit() {
    Traduire_Form(warnF());
    // The side is the block form's side option, in the chosen language even
    // while the block form itself has not been translated (opened from the
    // wizard, it is only its model).
    const bool gauche = b("Option1(0)").checked();
    const QString cote =
        Texte_Langue(QStringLiteral("BLOC"), gauche ? QStringLiteral("Option1_Caption_0") : QStringLiteral("Option1_Caption_1"),
                     gauche ? b("Option1(0)").caption() : b("Option1(1)").caption());
    if (!cote.isEmpty()) w("Label5").setCaption(cote);
}

void Warn_Activate() {
    w("Text1").setText(num::general(num::leading(b("Prechauffe").text())));
    Warn_Traduit();
}

int Warn_Text1_KeyPress(int key) { return keys::verifInteger(static_cast<std::int16_t>(key), nullptr, false); }

void Warn_Command4_Click(int index) {
    setEtat(index == 0 ? QStringLiteral("assist") : QStringLiteral("free"));
    warnF().setValue(QStringLiteral("Ferme"), true);
    b("Command9").setEnabled(false);
    g().Flag_Stop = 0;
}

void Warn_Command7_Click() {
    g().Flag_Stop = 1;
    m("PB_Chauffe").setValue(0);
    drive::reglage().PB_Chauffe = 0;
    if (g().CDS_Actif.load()) form(QStringLiteral("F_CDS"))[QStringLiteral("PB_Chauffe")].setValue(0);
    warnF().setValue(QStringLiteral("Ferme"), true);
}

void Exporte_Gcode() {
    // The export shares the builder's stop flag with a motion: none while one runs.
    if (drive::motion().running()) return;
    termineSaisies();
    auto texte = [](const char* cle, const char* francais, const QStringList& args = {}) {
        return Texte_Langue(QStringLiteral("BLOC"), QString::fromLatin1(cle), QString::fromUtf8(francais), args);
    };
    const int choix = dialogs().message(texte("Gcode_Question", "Exporter la découpe assistée ?\n(Non : la découpe libre)"),
                                        QStringLiteral("VORLIX"), Buttons::YesNoCancel, Icon::Question);
    if (choix != answer::Yes && choix != answer::No) return;
    const QString titre = texte("Gcode_Titre", "Exporter la découpe en G-code");
    const QString filtre = texte("Gcode_Filtre", "Fichiers G-code") + QStringLiteral(" (*.gcode *.nc *.ngc)");
    const QString chemin = cheminGcode(dialogs().saveFile(titre, nomGcodePropose(), filtre));
    if (chemin.isEmpty()) return;
    folder::setCurrent(QFileInfo(chemin).absolutePath());
    const ExportGcode e = exporteGcodeBloc(choix == answer::No, chemin);
    if (!e.ecrit) {
        dialogs().message(e.message, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        return;
    }
    dialogs().message(texte("Gcode_Ecrit", "Fichier G-code écrit : %1\n%2 lignes, durée %3",
                            {QDir::toNativeSeparators(chemin), QString::number(e.lignes),
                             Duree(int(std::lround(e.secondes)))}),
                      QStringLiteral("VORLIX"), Buttons::Ok, Icon::Information);
}

// ---- Machine controls ----

void Manuel_GotFocus() {
    b("Manuel").setExtra(kBackColor, kVertManuel);
    drive::pilotageClavier().focusIn(vuesClavier());
}

void Manuel_KeyDown(int qtKey, int modifiers, unsigned nativeKey) {
    const int touche = drive::toucheVirtuelle(qtKey, Qt::KeyboardModifiers(modifiers), nativeKey);
    drive::pilotageClavier().Deplacement_Clavier(touche, vuesClavier());
}

void Manuel_KeyUp() { drive::pilotageClavier().toucheRelachee(); }

void Manuel_LostFocus() {
    b("Manuel").setExtra(kBackColor, kFaceBouton);
    drive::pilotageClavier().focusOut(vuesClavier());
    // The jog ends idle, and the wire position is drawn, as after the other moves.
    setEtat(QStringLiteral("0"));
    piloteBloc().afficheProgression();
}

void PB_Chauffe_Click(bool on) {
    b("PB_Chauffe").setValue(on ? 1 : 0);
    drive::reglage().PB_Chauffe = on ? 1 : 0;
}

void IM_KEY_Click() {
    auto focus = [](const char* c) {
        etape([c] {
            if (crochets().focus) crochets().focus(QString::fromLatin1(c));
        });
    };
    if (b("Manuel").extra(kBackColor).toLongLong() != kFaceBouton) {
        b("Manuel").setExtra(kBackColor, kVertManuel);
        focus("Picture3");
    } else {
        focus("Manuel");
    }
}

void PB_Command_Click() {
    termineSaisies();
    setEtat(QStringLiteral("Pos"));
    piloteBloc().positionnerDepart([] {
        setEtat(QStringLiteral("0"));
        piloteBloc().afficheProgression();
    });
}

void IM_Jauge0_Click() {
    Control& jauge = form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
    if (jauge.value() == 1) {
        jauge.setValue(0);
    } else {
        jauge.setValue(1);
        if (crochets().jaugePremierPlan) crochets().jaugePremierPlan();
    }
    if (crochets().focus) crochets().focus(QStringLiteral("BLOC"));
}

void Command6_Click() {
    termineSaisies();
    if (crochets().estimations) crochets().estimations();
    Form_Activate();
}

} // namespace vx::bloc
