// The configuration form's life cycle, its table commands and the handlers of
// its settings controls.
#include "config_form.h"

#include "core/config.h"
#include "core/config_files.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "core/messages.h"
#include "core/numentry_model.h"
#include "core/pintables.h"
#include "drive/drivestate.h"
#include "drive/heat.h"
#include "drive/motion.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "view3d/scene3d.h"
#include "view3d/vue3d.h"

#include <cmath>
#include <QFileInfo>
#include <QPointer>

namespace vx::frmconfig {

namespace {

// The QPointer turns null by itself when the model deletes its controller, so `controller()` then
// gives nullptr, as it does before `install()`, and not a dangling pointer.
QPointer<ConfigController>& instance() {
    static QPointer<ConfigController> c;
    return c;
}

QString combo(int i) { return QStringLiteral("Combo1(%1)").arg(i); }

// The inversion boxes and millimetre boxes of the axes 1 X1 .. 4 Y2.
const char* const kInv[4] = {"Check2", "Check4", "Check6", "Check8"};
const char* const kMm[4] = {"Text17", "Text16", "Text15", "Text13"};

// The value of a number text: the system number, else the leading number.
double valeur(const QString& t) {
    if (const auto v = num::system(t)) return *v;
    return num::leading(t);
}

} // namespace

Vue3D& vue3d() { return v3d::etatVue3d(); }

// Tells whether a number read from a box can serve as an index into the pin tables. The tests
// before the cast keep infinity and NaN from reaching it, and a fraction from being cut: 2.5 is
// refused, not taken as 2.
bool pinDeDonnees(double pin) {
    return std::isfinite(pin) && pin == std::floor(pin) && drive::pinValide(int(pin));
}

// Pin 1 is tested by itself because the range of bits below starts at 1: on the parallel port it
// is bit 0 of the control register, with pins 14, 16 and 17 on bits 1 to 3.
bool pinDeControle(int pin) {
    if (pin == 1) return true;
    const int bit = io::bitEquiv(pin);
    return bit >= 1 && bit <= 3;
}

// Lists the motor boxes whose text is not the pin the configuration holds, for instance because it
// was refused or blanked. The boxes go in pairs per axis, even indexes for Avance and odd ones for
// Sens: box 5 is the Sens of axis 5 / 2 + 1 = 3. A text that does not read as a number is listed
// too.
QStringList pinsNonRetenus(FormModel& f) {
    QStringList noms;
    for (int i = 0; i < 8; ++i) {
        const Axe& a = *config().axe(i / 2 + 1);
        const double champ = i % 2 == 0 ? a.Avance : a.Sens;
        const auto v = num::system(f.control(QStringLiteral("Combo1"), i).text());
        // Named as the form shows the box: the motor's column and the row.
        if (!v || *v != champ)
            noms << f.control(QStringLiteral("Label_Moteur"), i / 2).caption().trimmed() + u' ' +
                        f[i % 2 == 0 ? QStringLiteral("Label_Avance") : QStringLiteral("Label_Sens")].caption().trimmed();
    }
    return noms;
}

ConfigController::ConfigController(FormModel& f) : QObject(&f), f_(f) {}

ConfigController* controller() { return instance().data(); }

// initConfigModel comes first because connecte() looks the controls up by name. The pointer is set
// before Form_Load, so that code reached from there can already call controller().
ConfigController& install() {
    FormModel& f = form(QStringLiteral("FrmConfig"));
    initConfigModel(f);
    // Owned by the model: dropped with it (vx::resetForms()).
    auto* c = new ConfigController(f);
    instance() = c;
    c->connecte();
    c->Form_Load();
    return *c;
}

// The common way in for the control signals. While `filling` is set the program itself is writing
// to the controls, and the change is not taken as the user's input. Code that must set a box
// without its handler running raises `filling` around setText, as avecPinsRetenus and Combo1_Click
// do.
void ConfigController::handler(const std::function<void()>& fn) {
    if (f_.filling) return;
    safety::runHandler(fn);
}

void ConfigController::connecte() {
    auto onText = [this](const QString& name, std::function<void()> fn) {
        connect(&f_[name], &Control::textChanged, this, [this, fn] { handler(fn); });
    };
    auto onValue = [this](const QString& name, std::function<void()> fn) {
        connect(&f_[name], &Control::valueChanged, this, [this, fn] { handler(fn); });
    };
    for (int i = 0; i < 8; ++i) onText(combo(i), [this, i] { Combo1_Change(i); });
    for (int n = 1; n <= 4; ++n) onValue(QString::fromLatin1(kInv[n - 1]), [this, n] { Inversion_Change(n); });
    onText(QStringLiteral("VMax"), [this] { VMax_Change(); });
    onText(QStringLiteral("P_Perdus(0)"), [this] { P_Perdus_Change(); });
    for (const char* t : {"Text6", "Text7", "Text8"}) {
        const QString name = QString::fromLatin1(t);
        onText(name, [this, name] { Taille_Change(name); });
    }
    onValue(QStringLiteral("Combo3"), [this] { Combo3_Click(); });
    onValue(QStringLiteral("Combo_Gcode"), [this] {
        const int i = f_[QStringLiteral("Combo_Gcode")].listIndex();
        if (i >= 0) config().Gcode_Axes = i == 1 ? QStringLiteral("XYUV") : QStringLiteral("XYZA");
    });
    // "S max" follows every text that reads as a number above 0.
    onText(QStringLiteral("Text_SMax"), [this] {
        const auto v = num::system(f_[QStringLiteral("Text_SMax")].text());
        if (v && *v > 0 && std::isfinite(*v)) config().Gcode_SMax = *v;
    });
    onValue(QStringLiteral("Option6"), [this] { Option6_Click(); });
    onValue(QStringLiteral("Option7"), [this] { Option7_Click(); });
    onValue(QStringLiteral("Option8(0)"), [this] { Option8_Click(); });
    onValue(QStringLiteral("Option8(1)"), [this] { Option8_Click(); });
    onText(QStringLiteral("Combo2"), [this] { Combo2_Click(); });
    for (const char* t : {"ComboP", "ComboT", "ComboM"}) {
        const QString name = QString::fromLatin1(t);
        onText(name, [this, name] { PinSpecial_Change(name); });
    }
    onValue(QStringLiteral("Option1"), [this] { Option1_Click(); });
    onValue(QStringLiteral("Option2"), [this] { Option2_Click(); });
    for (int i = 0; i < 3; ++i) onValue(QStringLiteral("Option3(%1)").arg(i), [this] { Option3_Click(); });
    // The size boxes are numeric entry controls: their own corrections
    // (bounds 30 and 1500) come after the handler.
    connecteTests();
    for (const char* t : {"Text6", "Text7", "Text8"})
        numentry::attach(f_[QString::fromLatin1(t)], numentry::Reglages{30, 1500, 10, false, false});
}

// ---------------------------------------------------------------- life cycle

void ConfigController::Form_Load() {
    f_.control(QStringLiteral("SSTab1")).setValue(0);
    // The renderer, the views' one camera and light, zoom and orbit steps.
    v3d::Vue3D_Charge(v3d::scene3d(), vue3d());
    // Form_Unload clears this, so that the next show() loads again; Option3_Click draws only while
    // it is set.
    charge_ = true;
    f_.setValue(QStringLiteral("Loads"), f_.value(QStringLiteral("Loads")).toInt() + 1);
}

void ConfigController::Form_Activate() {
    handler([this] {
        libere_.fill(false);
        avantPrise_.fill(std::nullopt);
        Globals& G = g();
        FormModel& m = form(QStringLiteral("Main"));
        vue3d().Vue3D_Active = v3d::kFaux;  // the view renders on request: no loop to start
        f_[QStringLiteral("Led_USB")].setValue(G.Mode_USB.load() == -1 ? 1 : 2);
        Charge_Configuration();
        Traduire_Form(f_);
        Traduire_Specifique(f_, G.Langue);

        Control& chauffe = f_[QStringLiteral("HScroll11")];
        const Control& mainChauffe = m[QStringLiteral("HScroll11")];
        // For each bar the range is set before the value, so that the value taken from the main
        // form does not meet an older maximum.
        chauffe.setRange(chauffe.minimum(), mainChauffe.maximum());
        chauffe.setValue(mainChauffe.value());
        f_[QStringLiteral("Indice1")].setCaption(m[QStringLiteral("Indice1")].text());
        f_[QStringLiteral("Indice")].setText(m[QStringLiteral("Indice")].text());
        Control& etalon = f_[QStringLiteral("HScroll2")];
        etalon.setRange(etalon.minimum(), chauffe.maximum());
        etalon.setValue(chauffe.value());
        Control& vitesse = f_[QStringLiteral("HScroll1")];
        const Control& mainVitesse = m[QStringLiteral("HScroll1")];
        vitesse.setRange(vitesse.minimum(), mainVitesse.maximum());
        vitesse.setValue(mainVitesse.value());
        f_[QStringLiteral("Indice1")].setCaption(QString::number(vitesse.value()));
        f_[QStringLiteral("VMax")].setText(num::general(config().V_Max));
        // The percentage is rounded down: 37 of 150 is 24.67 and shows 24. The test on the maximum
        // avoids a division by 0 on a bar with no range.
        if (chauffe.maximum() > 0)
            f_[QStringLiteral("Text5")].setText(
                QString::number(int(std::floor(double(chauffe.value()) / chauffe.maximum() * 100))));
        f_[QStringLiteral("Combo2")].setText(config().Carte);
        f_[QStringLiteral("PB_Chauffe")].setValue(m[QStringLiteral("PB_Chauffe")].value());
        f_[QStringLiteral("Text6")].setText(num::general(config().Machine_Longueur));
        f_[QStringLiteral("Text7")].setText(num::general(config().Machine_Largeur));
        f_[QStringLiteral("Text8")].setText(num::general(config().Machine_Hauteur));

        f_.setCaption(Texte_Langue(QStringLiteral("FrmConfig"), QStringLiteral("Titre_Table"),
                                   QStringLiteral("Configuration - %1"), {config().Table_Courante}));
        Carte_Machine();
        // The configuration as stored: what the closing compares with.
        retientReference();
    });
}

void ConfigController::show() {
    if (!charge_) Form_Load();
    if (montreMain) montreMain(false);
    visible_ = true;
    drive::inputs().configVisible = true;
    if (montreFenetre) montreFenetre(true);
    Form_Activate();
}

// Returns false when the user keeps the form open. The form then stays loaded and visible with its
// edits, but the steps before the question have been carried out: the tests are stopped and the
// heat has been told to go off.
bool ConfigController::Form_Unload() {
    // Each step runs whatever the one before it did. Every test loop ends
    // before the question: STOP first, then the heat off.
    safety::runHandler([this] { arreteTests(); });
    safety::runHandler([] {
        if (drive::motion().running() && !drive::motion().onMotionThread()) drive::motion().waitIdle(5000);
    });
    safety::runHandler([] { drive::Chauffe_OnOff(0); });
    // A configuration that differs from the stored one is saved, dropped or
    // kept open as the user answers (Save / Discard / Cancel). Dropped, the
    // settings file and the machine stay as they were stored.
    bool ferme = true;
    safety::runHandler([this, &ferme] {
        numentry::leaveAll(f_);
        bool enregistre = false;
        ferme = Confirme_Abandon(modifiee(), nomDocument(), [this, &enregistre] {
            // The settings file that cannot be written is reported once.
            cfg::UnSeulMessage unSeul;
            safety::runHandler([this] { sauve([this] { Save_Configuration(f_); }); });
            safety::runHandler([] { Save_Table_Courante(); });
            enregistre = true;
            return true;
        });
        // Reached when the form closes without saving. The handlers wrote the edits straight into
        // the configuration, so they are replaced by reading the stored one again. After Cancel
        // `ferme` is false and the edits stay.
        if (ferme && !enregistre && modifiee()) Charge_Configuration();
    });
    if (!ferme) return false;
    visible_ = false;
    charge_ = false;
    drive::inputs().configVisible = false;
    if (montreFenetre) montreFenetre(false);
    if (montreMain) montreMain(true);
    return true;
}

// Runs `fn` while the eight pin boxes show the pins held in the configuration, then puts the typed
// texts back. `filling` is raised for both changes, so that no handler takes them as input. The
// texts are restored in a destructor, hence also when `fn` throws; `textes` is declared before
// `remet` and so outlives it.
void ConfigController::avecPinsRetenus(const std::function<void()>& fn) {
    // The combos show what the user typed; the files take the pins that
    // were accepted.
    QStringList textes;
    for (int i = 0; i < 8; ++i) textes << f_.control(QStringLiteral("Combo1"), i).text();
    f_.filling = true;
    for (int i = 0; i < 8; ++i) f_.control(QStringLiteral("Combo1"), i).setText(num::general(champPin(i)));
    f_.filling = false;
    struct Remet {
        FormModel& f;
        const QStringList& t;
        ~Remet() {
            f.filling = true;
            for (int i = 0; i < 8; ++i) f.control(QStringLiteral("Combo1"), i).setText(t[i]);
            f.filling = false;
        }
    } remet{f_, textes};
    fn();
}

QStringList ConfigController::apercu() {
    QStringList lignes;
    // The lines are made with the held pins, so a pin text that was refused does not by itself
    // count as a change in modifiee().
    avecPinsRetenus([&] { lignes = Apercu_Configuration(f_); });
    return lignes;
}

void ConfigController::retientReference() { reference_ = apercu(); }

bool ConfigController::modifiee() { return apercu() != reference_; }

// A table whose name contains .TAB gives its own file name; any other, such as "Default", stands
// for the settings file.
QString ConfigController::nomDocument() const {
    const QString table = config().Table_Courante;
    if (table.contains(QLatin1String(".TAB"), Qt::CaseInsensitive)) return QFileInfo(folder::fromStored(table)).fileName();
    return QFileInfo(folder::settingsFile()).fileName();
}

// ----------------------------------------------------------- table commands

void ConfigController::sauve(const std::function<void()>& ecrit, bool compte) {
    // A size being typed is settled before the configuration is written,
    // and a pin exchange left half done is undone.
    numentry::leaveAll(f_);
    annuleEchangesIncomplets();
    // Read after the undo, which can change the pins that the boxes are compared with. The message
    // comes after the write: a refused box does not stop the save of the rest.
    const QStringList refuses = pinsNonRetenus(f_);
    avecPinsRetenus(ecrit);
    if (compte) ++sauvegardes_;
    if (!refuses.isEmpty())
        dialogs().message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Broches_Non_Enregistrees"),
                                       QStringLiteral("Broches non enregistrées (la broche précédente est gardée) : %1"),
                                       {refuses.join(QStringLiteral(", "))}),
                          QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
}

// Index 0 goes back to the Default table and index 1 saves; `clique` sends index 2 to Port_Test
// instead. Both renew the reference at the end, so that modifiee() compares with the state just
// loaded or written.
void ConfigController::Command3_Click(int index) {
    handler([this, index] {
        if (index == 0) {
            config().Table_Courante = QStringLiteral("Default");
            Save_Table_Courante();
            Charge_Configuration();
            f_.setCaption(Texte_Langue(QStringLiteral("FrmConfig"), QStringLiteral("Titre_Table"),
                                       QStringLiteral("Configuration - %1"), {QStringLiteral("Default")}));
            retientReference();
        } else if (index == 1) {
            sauve([this] { Save_Configuration(f_); });
            retientReference();
        }
    });
}

void ConfigController::IM_SELECT_TABLE_Click() {
    handler([this] {
        if (Charge_Table(1)) retientReference();
    });
}

void ConfigController::IM_ADD_TABLE_Click() {
    handler([this] {
        const QString avant = config().Table_Courante;
        bool ecrit = false;
        sauve(
            [this, &ecrit, avant] {
                Save_Table(f_, 1);
                ecrit = config().Table_Courante != avant;
            },
            false);
        if (ecrit) {
            ++sauvegardes_;
            retientReference();
        }
    });
}

void ConfigController::IM_Jauge_Show_Click() {
    handler([] {
        Control& visible = form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
        visible.setValue(visible.value() == 1 ? 0 : 1);
    });
}

void ConfigController::Command5_Click() {
    handler([this] {
        QStringList t;
        for (int i = 0; i < 8; ++i) t << f_.control(QStringLiteral("Combo1"), i).text();
        // The fields follow the exchange, so that the axes keep a valid set of pins.
        Config_Machine& c = config();
        std::swap(c.X1.Avance, c.X2.Avance);
        std::swap(c.X1.Sens, c.X2.Sens);
        std::swap(c.Y1.Avance, c.Y2.Avance);
        std::swap(c.Y1.Sens, c.Y2.Sens);
        // Box i takes the text that stood in box ordre[i]: box 0 takes that of box 2, box 5 that
        // of box 7. `echange_` makes prendPin return at once, since the fields already hold the
        // exchanged pins and the boxes pass through duplicates on the way.
        const int ordre[8] = {2, 3, 0, 1, 6, 7, 4, 5};
        echange_ = true;
        for (int i = 0; i < 8; ++i) f_.control(QStringLiteral("Combo1"), i).setText(t[ordre[i]]);
        echange_ = false;
        // Each axis's direction masks follow its new pin and its own box.
        drive::Init_Table_Pins();
        if (g().Mode_USB.load() == -1) drive::Init_Table_Pins_USB();
        // appliqueInversion works on the bits it finds in the tables, so it has to come after they
        // are rebuilt.
        for (int n = 1; n <= 4; ++n) appliqueInversion(n);
        sauve([this] { Save_Configuration(f_); });
        retientReference();
    });
}

// ------------------------------------------------------------------- pins

double& ConfigController::champPin(int index) {
    // Boxes 0 and 1 belong to axis 1, boxes 6 and 7 to axis 4. The reference points into the live
    // configuration: writing through it changes the axis's pin at once.
    Axe& a = *config().axe(index / 2 + 1);
    return index % 2 == 0 ? a.Avance : a.Sens;
}

// Stores a pin and keeps the direction masks in step with it; only the odd indexes, the direction
// pins, touch the masks. It does not check whether the pin is valid or already held, which is
// prendPin's part.
void ConfigController::posePin(int index, double pin) {
    double& champ = champPin(index);
    const double ancien = champ;
    champ = pin;
    if (index % 2 == 1) {
        // The old direction pin goes back to its forward sense; the new one
        // takes the axis's box.
        if (pinDeDonnees(ancien)) {
            auto& t = drive::pins();
            const int p = int(ancien);
            const std::uint8_t bit = std::uint8_t(t.Bits_Sens[p] | t.Bits_Sens_Inv[p]);
            t.Bits_Sens[p] = bit;
            t.Bits_Sens_Inv[p] = 0;
        }
        appliqueInversion(index / 2 + 1);
    }
}

// Gives the axis the pin in its box if it is valid and no other field holds it, save a field whose
// box was blanked (`libere_`). That exception lets two pins be exchanged. With box 0 on 2 and box
// 2 on 4: choosing 4 in box 0 blanks it; choosing 2 in box 2 is then taken, with 4 noted in
// `avantPrise_`; choosing 4 in box 0 ends the exchange. Between the last two steps both fields
// hold 2.
void ConfigController::prendPin(int index) {
    if (echange_) return;
    const auto v = num::system(f_.control(QStringLiteral("Combo1"), index).text());
    if (!v || !pinDeDonnees(*v)) return;
    double& champ = champPin(index);
    if (champ == *v) return;
    bool pinLibere = false;
    for (int j = 0; j < 8; ++j) {
        if (j == index || champPin(j) != *v) continue;
        if (!libere_[std::size_t(j)]) return;
        pinLibere = true;
    }
    // The first pin given up stays noted if a second freed pin is taken before the exchange ends.
    // Taking a pin that no other field holds removes the need to go back.
    auto& avant = avantPrise_[std::size_t(index)];
    if (pinLibere && !avant) avant = champ;
    else if (!pinLibere) avant.reset();
    posePin(index, *v);
    libere_[std::size_t(index)] = false;
}

// Undoes a half-made exchange. In the example given at prendPin, field 2 has taken pin 2 while
// field 0, its box blank, still holds 2: field 2 goes back to 4, unless another field has taken 4
// meanwhile. Once no blanked box shares the pin, the note of the former one is dropped.
void ConfigController::annuleEchangesIncomplets() {
    for (int k = 0; k < 8; ++k) {
        auto& avant = avantPrise_[std::size_t(k)];
        if (!avant) continue;
        bool incomplet = false;
        bool ancienPris = false;
        for (int j = 0; j < 8; ++j) {
            if (j == k) continue;
            if (libere_[std::size_t(j)] && champPin(j) == champPin(k)) incomplet = true;
            if (champPin(j) == *avant) ancienPris = true;
        }
        if (incomplet && !ancienPris) posePin(k, *avant);
        if (!incomplet) avant.reset();
    }
}

void ConfigController::Combo1_Change(int index) {
    Control& c = f_.control(QStringLiteral("Combo1"), index);
    c.setText(num::general(num::leading(c.text())));
    prendPin(index);
}

// Runs after a choice in the list, when the new text has already gone through Combo1_Change. A
// number that is not a data pin is replaced by 2, and a text that another box already shows is
// blanked. The blanked box's field keeps the pin it had, so the axis is not left without one.
void ConfigController::Combo1_Click(int index) {
    handler([this, index] {
        Control& c = f_.control(QStringLiteral("Combo1"), index);
        const QString t = c.text().trimmed();
        if (!t.isEmpty()) {
            const double v = num::leading(t);
            if (!pinDeDonnees(v)) {
                Affiche_Message(29);
                c.setText(QStringLiteral("2"));
            }
        }
        for (int j = 0; j < 8; ++j) {
            if (j == index) continue;
            if (c.text() == f_.control(QStringLiteral("Combo1"), j).text()) {
                dialogs().message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Sortie_Utilisee"),
                                               QStringLiteral("Sortie déjà utilisée")),
                                  QStringLiteral("VORLIX"), Buttons::Ok);
                // Blanked under `filling`, otherwise Combo1_Change would turn the blank back into
                // a number.
                f_.filling = true;
                c.setText(QStringLiteral(" "));
                f_.filling = false;
                libere_[std::size_t(index)] = true;
            }
        }
        prendPin(index);
    });
}

void ConfigController::Combo1_LostFocus(int index) {
    handler([this, index] { prendPin(index); });
}

// Puts the bit of the axis's direction pin in one of the two masks and clears the other. The bit
// is first gathered from both, so repeating the call changes nothing: with 8 in Bits_Sens and the
// axis inverted, the masks become 0 and 8 and stay so.
void ConfigController::appliqueInversion(int n) {
    const Axe& a = *config().axe(n);
    if (!pinDeDonnees(a.Sens)) return;
    const int p = int(a.Sens);
    auto& t = drive::pins();
    const std::uint8_t bit = std::uint8_t(t.Bits_Sens[p] | t.Bits_Sens_Inv[p]);
    // X1 and X2 are inverted for any value but 0, Y1 and Y2 for 1 (as the
    // configuration is shown).
    const bool inverse = n <= 2 ? a.Inv != 0 : a.Inv == 1;
    t.Bits_Sens[p] = inverse ? 0 : bit;
    t.Bits_Sens_Inv[p] = inverse ? bit : 0;
}

void ConfigController::Inversion_Change(int n) {
    config().axe(n)->Inv = f_[QString::fromLatin1(kInv[n - 1])].value();
    appliqueInversion(n);
}

// ------------------------------------------------------------ motor table

void ConfigController::NbPas_LostFocus(const QString& name) {
    handler([this, name] {
        Control& c = f_[name];
        if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
        c.setText(num::general(valeur(c.text())));
    });
}

void ConfigController::Mm_LostFocus(int n) {
    handler([this, n] {
        Control& c = f_[QString::fromLatin1(kMm[n - 1])];
        Axe& a = *config().axe(n);
        if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
        const auto strict = num::system(c.text());
        const double v = strict ? *strict : num::leading(c.text());
        // Written as !(v > 0) so that NaN is refused as well; the box then goes back to the length
        // in use.
        if (!(v > 0) || !std::isfinite(v)) {
            // A step length of 0 or less would stop or reverse every move.
            dialogs().message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Mm_Par_Pas_Refuse"),
                                           QStringLiteral("Le nombre de mm par pas doit être un nombre supérieur à 0 : « %1 » est refusé."),
                                           {c.text()}),
                              QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
            c.setText(num::general(a.mm));
            return;
        }
        c.setText(num::general(v));
        a.mm = v;
    });
}

void ConfigController::clampScroll(Control& c, int maximum) {
    c.setRange(c.minimum(), maximum);
    if (c.value() > maximum) c.setValue(maximum);
}

void ConfigController::VMax_Change() {
    Control& c = f_[QStringLiteral("VMax")];
    const auto v = num::system(c.text());
    if (!v || !(*v >= 1) || *v > 2147483647.0) {
        // The feed bars run from 1 to this maximum in whole mm/s.
        c.setText(num::general(config().V_Max));
        return;
    }
    // The bars take the rounded number and the configuration the typed one: 12.5 gives a maximum
    // of 12, a half going to the even number, while V_Max becomes 12.5.
    const int maximum = int(num::roundHalfEvenInt(*v));
    clampScroll(form(QStringLiteral("Main"))[QStringLiteral("HScroll1")], maximum);
    clampScroll(f_[QStringLiteral("HScroll1")], maximum);
    config().V_Max = *v;
}

void ConfigController::P_Perdus_Change() {
    Control& c = f_[QStringLiteral("P_Perdus(0)")];
    if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
    config().X_Perdus = num::leading(c.text());
}

// ---------------------------------------------------------- machine size

void ConfigController::Taille_Change(const QString& name) {
    Control& c = f_[name];
    if (c.text().isEmpty()) c.setText(num::general(c.minimum()));
    double v = valeur(c.text());
    c.setText(num::general(v));
    // The number is read again from the formatted text, so that the stored size is the one the box
    // shows. Text7 is then held to its control's bounds within this handler; the two other sizes
    // are stored as read.
    v = valeur(c.text());
    if (name == QLatin1String("Text7")) {
        if (v < c.minimum()) v = c.minimum();
        if (v > c.maximum()) v = c.maximum();
        c.setText(num::general(v));
    }
    Config_Machine& m = config();
    if (name == QLatin1String("Text7")) m.Machine_Largeur = v;
    else if (name == QLatin1String("Text6")) m.Machine_Longueur = v;
    else m.Machine_Hauteur = v;
    Carte_Machine();
}

void ConfigController::Combo3_Click() {
    const int i = f_[QStringLiteral("Combo3")].listIndex();
    if (i < 0) return;
    config().Position_Moteur = i;
    Carte_Machine();
}

// choisitOption sets the option being left to 0, which runs that option's handler too; the test
// lets only the one being set write the value. Option7_Click works the same way.
void ConfigController::Option6_Click() {
    if (f_[QStringLiteral("Option6")].value() != 0) config().Panneau_Moteur = 0;
}

void ConfigController::Option7_Click() {
    if (f_[QStringLiteral("Option7")].value() != 0) config().Panneau_Moteur = 1;
}

// Connected to both options of the pair but reads only Option8(0): choosing Option8(1) sets
// Option8(0) to 0, which gives false.
void ConfigController::Option8_Click() { config().Butees = f_[QStringLiteral("Option8(0)")].value() != 0; }

void ConfigController::Combo2_Click() {
    const QString carte = f_[QStringLiteral("Combo2")].text();
    config().Carte = carte;
    Control& timer = f_[QStringLiteral("Check1")];
    // The timer box is cleared and locked for this board; choosing another unlocks it but does not
    // tick it again.
    if (carte == QLatin1String("KORVEN")) {
        timer.setValue(0);
        timer.setEnabled(false);
    } else {
        timer.setEnabled(true);
    }
}

// Serves the heat (ComboP), timer (ComboT) and motor (ComboM) pins through `champ`, a pointer to
// the field concerned. A refusal writes the held pin back into the box; the change this causes
// ends at the test `pin == *champ`, so the handler does not go round in a loop.
void ConfigController::PinSpecial_Change(const QString& name) {
    Control& c = f_[name];
    Config_Machine& m = config();
    std::int32_t* champ = name == QLatin1String("ComboP") ? &m.Pin_Chauffe
                          : name == QLatin1String("ComboT") ? &m.Pin_Timer
                                                              : &m.Pin_Moteur;
    if (num::leading(c.text()) == 0 && !c.items().isEmpty()) {
        c.setText(c.items().front());
        return;  // the new text's own change took it
    }
    const double lu = num::roundHalfEven(num::leading(c.text()));
    // Tested before the cast, because converting a double outside the range of int32 is undefined
    // in C++. NaN fails the test too.
    if (!(lu >= -2147483648.0 && lu <= 2147483647.0)) {
        c.setText(QString::number(*champ));
        return;
    }
    const auto pin = std::int32_t(lu);
    if (pin == *champ) return;
    if (name == QLatin1String("ComboT") || g().Mode_USB.load() == -1) {
        // The timer pin is an input; the board's masks are shown, not checked.
        *champ = pin;
        return;
    }
    const bool chauffe = name == QLatin1String("ComboP");
    const std::int32_t autre = chauffe ? m.Pin_Moteur : m.Pin_Chauffe;
    QString refus;
    if (!pinDeControle(pin))
        refus = Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Broche_Sans_Bit"),
                             QStringLiteral("La broche %1 n'a pas de bit dans le registre de contrôle du port : choisir 1, 14, 16 ou 17."),
                             {QString::number(pin)});
    else if (io::bitEquiv(pin) == io::bitEquiv(autre))
        refus = Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Broche_Partagee"),
                             QStringLiteral("La chauffe et les moteurs ne peuvent pas partager la broche %1."),
                             {QString::number(pin)});
    if (!refus.isEmpty()) {
        dialogs().message(refus, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        c.setText(QString::number(*champ));
        return;
    }
    // Heat and motors off with the pins that drive them now, then the new pin.
    safety::makeSafe();
    *champ = pin;
    drive::prepareLastGasp();
}

// ------------------------------------------------------------------ port

// The port's test result and its reason, cleared when the address changes.
void ConfigController::effaceTestPort() {
    Control& t = f_[QStringLiteral("Text10")];
    t.setText(QString());
    t.setExtra(QStringLiteral("BackColor"), 0xFFFFFF);
    t.setToolTip(QString());
    f_[QStringLiteral("Label_Port")].setCaption(QString());
}

void ConfigController::Option1_Click() {
    if (f_[QStringLiteral("Option1")].value() == 0) return;
    g().Port_LPT = 888;
    effaceTestPort();
}

void ConfigController::Option2_Click() {
    if (f_[QStringLiteral("Option2")].value() == 0) return;
    g().Port_LPT = 632;
    effaceTestPort();
}

void ConfigController::Option3_Click() {
    if (charge_) Carte_Machine();
}

// ------------------------------------------------------- user's actions

void ConfigController::choisitOption(const QString& name) {
    static const QStringList groupes[] = {
        {QStringLiteral("Option1"), QStringLiteral("Option2")},
        {QStringLiteral("Option6"), QStringLiteral("Option7")},
        {QStringLiteral("Option8(0)"), QStringLiteral("Option8(1)")},
        {QStringLiteral("Option3(0)"), QStringLiteral("Option3(1)"), QStringLiteral("Option3(2)")},
    };
    // The rest of the group is cleared before the chosen option is set, so that the chosen one's
    // handler has the last word. For Option2: Option1 goes to 0 and its handler returns, then
    // Option2 goes to 1 and Port_LPT becomes 632.
    for (const QStringList& gr : groupes) {
        if (!gr.contains(name, Qt::CaseInsensitive)) continue;
        for (const QString& autre : gr)
            if (autre.compare(name, Qt::CaseInsensitive) != 0) f_[autre].setValue(0);
    }
    f_[name].setValue(1);
}

void ConfigController::choisitDansListe(const QString& name, const QString& text) {
    Control& c = f_[name];
    c.setText(text);
    const qsizetype i = c.items().indexOf(text);
    if (i >= 0) c.setListIndex(int(i));
    if (name.startsWith(QLatin1String("Combo1("), Qt::CaseInsensitive)) {
        // "Combo1(" has seven characters, so the digit is at position 7. Combo1_Click goes through
        // handler() itself; Combo2_Click does not, and is wrapped below.
        const int index = name.mid(7, 1).toInt();
        Combo1_Click(index);
    } else if (name.compare(QLatin1String("Combo2"), Qt::CaseInsensitive) == 0) {
        handler([this] { Combo2_Click(); });
    }
}

void ConfigController::quitte(const QString& name) {
    const QString n = name.toLower();
    for (int i = 0; i < 8; ++i)
        if (n == combo(i).toLower()) return Combo1_LostFocus(i);
    for (int k = 1; k <= 4; ++k)
        if (n == QStringLiteral("text%1").arg(k)) return NbPas_LostFocus(name);
    // kMm is indexed from 0 and the axes from 1: leaving Text16, at k = 1, settles axis 2. A name
    // with no match does nothing.
    for (int k = 0; k < 4; ++k)
        if (n == QString::fromLatin1(kMm[k]).toLower()) return Mm_LostFocus(k + 1);
}

// Routes a click by the control's name, whatever its case; false tells the caller that the name
// has no action here. For the control arrays the length of 11 admits one digit: in "command1(3)"
// the prefix takes 9 characters, so the digit is at position 9.
bool ConfigController::clique(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("im_quit")) IM_QUIT_Click();
    else if (n == QLatin1String("im_select_table")) IM_SELECT_TABLE_Click();
    else if (n == QLatin1String("im_add_table")) IM_ADD_TABLE_Click();
    else if (n == QLatin1String("im_origine")) IM_ORIGINE_Click();
    else if (n == QLatin1String("im_jauge_show")) IM_Jauge_Show_Click();
    else if (n == QLatin1String("command3(0)")) Command3_Click(0);
    else if (n == QLatin1String("command3(1)") || n == QLatin1String("im_save")) Command3_Click(1);
    else if (n == QLatin1String("command5")) Command5_Click();
    else if (n == QLatin1String("command3(2)")) Port_Test();
    else if (n == QLatin1String("command2")) Command2_Click();
    else if (n.startsWith(QLatin1String("command1(")) && n.size() == 11) Command1_Click(n.mid(9, 1).toInt());
    else if (n.startsWith(QLatin1String("command4(")) && n.size() == 11) Command4_Click(n.mid(9, 1).toInt());
    else if (n.startsWith(QLatin1String("option"))) choisitOption(name);
    else return false;
    return true;
}

} // namespace vx::frmconfig
