/*
 * Keeps the material list editable and calibrates a material's heat and speed by test cuts.
 * Selecting a row fills the boxes and the two bars from the table. The bars pass their values on
 * to the main window and the heat level, and the boxes feed the two charts. A cut starts from
 * Command8_Click, takes over the message boxes while it runs and ends in finCoupe, reached from
 * the motion's end or from a second press of the button. Form_Load must run first, because it
 * records the main window's settings that Form_Unload gives back.
 */
#include "materiaux_form.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "core/materiaux.h"
#include "core/messages.h"
#include "core/windowhelpers.h"
#include "drive/calibration.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/safestate.h"
#include "platform/textbox.h"
#include "platform/vxerror.h"

#include <QFileInfo>
#include <QPointer>
#include <cmath>
#include <exception>

namespace vx::materiaux {

namespace {

// Set by the constructor and cleared by the destructor only if it still points at the object being
// destroyed, so a newer form that has taken the place stays registered. install() reads it to
// avoid building a second form on the same model.
MateriauxForm* g_instance = nullptr;

// The calibration buttons' captions in the current language: "Test", and
// "Valid" while their cut runs.
QString kTest() { return Texte_Langue(QStringLiteral("MATERIAUX"), QStringLiteral("Test"), QStringLiteral("Test")); }
QString kValid() { return Texte_Langue(QStringLiteral("MATERIAUX"), QStringLiteral("Valid"), QStringLiteral("Valid")); }
// Fallback text for the refusal shown while a cut runs. Closing, adding and deleting share it.
const QString kTestEnCours = QStringLiteral("Test en cours");
// Set on a calibration button while its cut runs (its caption then "Valid").
const QString kEnCoupe = QStringLiteral("EnCoupe");
const QString kFond = QStringLiteral("BackColor");

FormModel& mainForm() { return form(QStringLiteral("Main")); }

QString nombre(double v) { return num::general(v); }

// A step that fails is skipped and the next one runs.
void etape(const std::function<void()>& fn) {
    // What the step did before it threw stays done. Only std::exception is absorbed here; anything
    // else passes through to the caller.
    try {
        fn();
    } catch (const std::exception&) {
    }
}

// The number of a cell or box in the comma notation, taken to 7 decimals.
double septDecimales(double v) { return num::system(num::fixed(v, 7)).value_or(v); }

// A cell of a material's row as its boxes show it: its number when above 0
// (to 7 decimals), otherwise 0; columns 2 to 6 at most 100.
double valeurCellule(const TableMateriaux& t, int row, int col) {
    // Text that gives no number, and a negative number, both become 0. "150" in column 4 becomes
    // 100, while "150" in column 8 stays 150, since the radiation columns 7 to 10 have no upper
    // limit.
    const std::optional<double> n = num::system(t.cellule(row, col));
    const double v = n && *n > 0 ? septDecimales(*n) : 0;
    return col <= 6 && v > 100 ? 100 : v;
}

// The boxes of the heat law's two points, by the grid column they show.
const char* boiteDeColonne(int col) {
    // Columns 2 and 3 are the heat and speed of the first point, 4 and 5 those of the second. The
    // box numbers do not follow the column order, so go through this table instead of computing a
    // name. Other columns give nullptr, which callers must test before building a string from it.
    switch (col) {
    case 2: return "Text4";
    case 3: return "Text2";
    case 4: return "Text3";
    case 5: return "Text1";
    default: return nullptr;
    }
}

// Every message box shown during a calibration cut first switches the heat
// off, so that the wire never stays hot while a box waits for its answer.
class DialogsCoupe : public Dialogs {
public:
    // The wrapped dialogs are not owned and must outlive this object. Command8_Click puts the
    // wrapper in place around whatever was current, and finCoupe puts the former one back.
    explicit DialogsCoupe(Dialogs* inner) : inner_(inner) {}
    int message(const QString& text, const QString& title, Buttons buttons, Icon icon) override {
        drive::Chauffe_OnOff(0);
        return inner_->message(text, title, buttons, icon);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& def) override {
        drive::Chauffe_OnOff(0);
        return inner_->input(prompt, title, def);
    }
    QString openFile(const QString& title, const QString& folder, const QString& filters) override {
        drive::Chauffe_OnOff(0);
        return inner_->openFile(title, folder, filters);
    }
    QString saveFile(const QString& title, const QString& folder, const QString& filters) override {
        drive::Chauffe_OnOff(0);
        return inner_->saveFile(title, folder, filters);
    }

private:
    Dialogs* inner_;
};

// The format "000": at least three digits, halves away from zero.
QString chiffres(double v, int decimales) {
    // Rounding is done on the magnitude and the sign is put back afterwards, only when something
    // is left of the number. With two decimals -0.004 gives "0.00" rather than "-0.00"; with none,
    // -2.5 gives "-3".
    const double echelle = std::pow(10.0, decimales);
    const double a = std::round(std::fabs(v) * echelle) / echelle;
    QString t = num::fixed(a, decimales);
    if (a != 0 && v < 0) t.prepend(u'-');
    return t;
}

} // namespace

// The sign is taken off before the zeros go in, otherwise they would land in front of it. 7 gives
// "007", -7 gives "-007", and 1234 keeps its four digits.
QString format000(double v) {
    QString t = chiffres(v, 0);
    const bool negatif = t.startsWith(u'-');
    if (negatif) t.remove(0, 1);
    while (t.size() < 3) t.prepend(u'0');
    return negatif ? u'-' + t : t;
}

QString format0_00(double v) { return chiffres(v, 2); }

// The range starts as 0 to 100 and only ever widens, so low values do not stretch the chart.
// Infinite values and NaN are skipped, since one of them would leave no usable step.
Echelle echelleChauffe(const std::vector<PointGraphique>& points) {
    double bas = 0, haut = 100;
    for (const PointGraphique& p : points) {
        if (!std::isfinite(p.valeur)) continue;
        bas = std::min(bas, p.valeur);
        haut = std::max(haut, p.valeur);
    }
    // 20, 25, 50, then the same times 10, 100, ...
    for (double decade = 1; decade < 1e300; decade *= 10) {
        for (const double base : {20.0, 25.0, 50.0}) {
            const double pas = base * decade;
            const double min = std::floor(bas / pas) * pas;
            const double max = std::ceil(haut / pas) * pas;
            // Both bounds are multiples of the step, so the quotient is a whole number up to
            // rounding and 5.5 means at most five intervals. For a top value of 130, step 20 needs
            // 7 intervals and step 25 needs 6, so step 50 wins with 0 to 150.
            if ((max - min) / pas <= 5.5) return {min, max, pas};
        }
    }
    // Reached only when no step fits; the caller then gets a default Echelle.
    return {};
}

// Works on plain numbers and touches no control, so Trace_Graphique can apply the result in one
// go. The heat law is sampled at 1 to 11, and a speed for which it gives nothing is drawn as 0.
Graphiques calculeGraphiques(double h0, double v0, double h1, double v1, double c0, double c1, double r0, double r1) {
    Graphiques g;
    for (int i = 1; i <= 11; ++i) {
        const double v = Loi_Chauffe(h0, v0, h1, v1, i).value_or(0);
        g.chauffe.push_back({QString::number(i), num::system(num::fixed(v, 2)).value_or(v)});
    }
    g.axeChauffe = echelleChauffe(g.chauffe);
    g.table << QStringLiteral("Corde      Rayonnement") << QString(32, u'-');
    // Equal chords still count as a range and give one line. A first chord above the second gives
    // an empty curve, and the table keeps only its heading.
    g.rayonnementVisible = !(c0 > c1);
    // At most 1,000 chords: a range of chords far apart lists its first ones.
    int n = 0;
    // The step is 10 from the first chord, so the second is listed only when the steps land on it:
    // 20 to 45 gives 20, 30 and 40, with the axis still ending at 45.
    for (double c = c0; c <= c1 && n < 1000; c += 10, ++n) {
        const std::optional<double> r = Loi_Rayonnement(c0, r0, c1, r1, c);
        if (!r) {
            // One chord without a result withdraws the whole curve. The lines already added to the
            // text table stay in it.
            g.rayonnementVisible = false;
            g.rayonnement.clear();
            return g;
        }
        g.table << u' ' + format000(c) + QString(6, u' ') + format0_00(*r);
        g.rayonnement.push_back({num::general(c), *r});
        g.axeMax = c1;
    }
    return g;
}

// ---- The form ----------------------------------------------------------------

MateriauxForm::MateriauxForm(FormModel& f, TableMateriaux& table)
    : QObject(&f), f_(f), table_(table), longueurX_(std::make_shared<std::atomic<double>>(30)),
      longueurY_(std::make_shared<std::atomic<double>>(10)) {
    // install() fills the controls before it builds this object, so the handlers connected below
    // do not run for those first values. From here on, a value set by code triggers them just as a
    // user's change does, and several methods rely on that.
    g_instance = this;
    connect(&f_[QStringLiteral("HScroll1")], &Control::valueChanged, this, [this] { HScroll1_Change(); });
    connect(&f_[QStringLiteral("HScroll11")], &Control::valueChanged, this, [this] { HScroll11_Change(); });
    for (int i = 0; i < 4; ++i)
        connect(&f_.control(QStringLiteral("Rayonnement"), i), &Control::textChanged, this,
                [this, i] { Rayonnement_Change(i); });
    connect(&f_[QStringLiteral("Check1")], &Control::valueChanged, this, [this] { Check1_Click(); });
    // The running cut reads the stroke lengths at every stroke.
    auto suit = [this](const char* name, std::shared_ptr<std::atomic<double>> cible) {
        // The lengths are copied into shared atomics so that the cut can read them without
        // touching the controls or this object. The motion holds its own references, so they last
        // as long as it needs them. The direct call to copie takes the text already in the box.
        Control& c = f_[QString::fromLatin1(name)];
        auto copie = [&c, cible] { *cible = num::leading(c.text()); };
        connect(&c, &Control::textChanged, this, copie);
        copie();
    };
    suit("Text6", longueurX_);
    suit("Text7", longueurY_);
}

// The wrapper dies with this object, so it must not stay the current dialogs. It is taken out only
// if it is still the current one, so dialogs installed by someone else in the meantime are left
// alone.
MateriauxForm::~MateriauxForm() {
    if (dialogsCoupe_ && &dialogs() == dialogsCoupe_.get()) setDialogs(dialogsAvant_);
    if (g_instance == this) g_instance = nullptr;
}

MateriauxForm* MateriauxForm::instance() { return g_instance; }

// Handlers may nest: Form_Activate calls Grille_Click, which calls Trace_Graphique, and the three
// of them pass through here.
void MateriauxForm::handler(const std::function<void()>& fn) { safety::runHandler(fn); }

void MateriauxForm::message(const QString& text) {
    dialogs().message(text, QStringLiteral("VORLIX"), Buttons::Ok, Icon::None);
}

// The test is written as a negation so that NaN is refused along with values outside the bar. The
// cast drops the fraction, so callers round first when they compute a value: 112.5 must arrive as
// 112 or 113 by their choice.
void MateriauxForm::ecritBarre(const QString& barre, double v) {
    Control& c = f_[barre];
    if (!(v >= c.minimum() && v <= c.maximum()))
        throw VxError(380, QStringLiteral("Invalid property value (MATERIAUX.%1 = %2)").arg(barre, nombre(v)));
    c.setValue(static_cast<int>(v));
}

// A running cut is recorded on its button and not in a member. Command8_Click sets the mark and
// remetBoutons clears it, and both buttons are never marked together because a start is refused
// while one is.
bool MateriauxForm::coupeEnCours() const {
    return enCoupe(0) || enCoupe(1);
}

bool MateriauxForm::enCoupe(int index) const {
    return f_.control(QStringLiteral("Command8"), index).extra(kEnCoupe).toBool();
}

// Clearing the mark is what ends the cut for the rest of the form: coupeEnCours turns false here,
// and the bars stop writing into the point's boxes. Code that needs to know which cut was running
// must find out before this call.
void MateriauxForm::remetBoutons() {
    for (int i = 0; i < 2; ++i) {
        Control& b = f_.control(QStringLiteral("Command8"), i);
        b.setCaption(kTest());
        b.setExtra(kEnCoupe, false);
        b.setExtra(kFond, drive::kFaceBouton);
        b.setEnabled(true);
        b.setVisible(true);
    }
}

// The reference copy is renewed only after a successful write, so a failed save leaves modifie()
// true and the question about unsaved changes still comes up on closing.
bool MateriauxForm::Save() {
    if (!Save_Materiaux(table_)) return false;
    enregistre_ = contenu();
    emit enregistre();
    return true;
}

// Rows marked as deleted are left out, so marking a row is itself seen as a change by modifie().
// The comparison is made on text lines in row order.
QStringList MateriauxForm::contenu() const {
    QStringList lignes;
    for (int r = 1; r <= table_.Nb_Materiaux(); ++r) {
        const Materiau m = table_.materiau(r);
        if (m[0] != nomSupprime()) lignes << materiaux::ligne(m);
    }
    return lignes;
}

bool MateriauxForm::modifie() const { return contenu() != enregistre_; }

bool MateriauxForm::confirmeAbandon() {
    return Confirme_Abandon(modifie(), QFileInfo(materiaux::cheminFichier()).fileName(), [this] { return Save(); });
}

// ---- Life cycle --------------------------------------------------------------

void MateriauxForm::Traduit() {
    Traduire_Form(f_);
    Traduire_Specifique(f_, g().Langue);
    // Header 0 is left alone because column 0 only holds the ">>" mark. The caption of a
    // calibration button depends on its own state, so a change of language during a cut keeps
    // "Valid" on the right one.
    const Control& grille = f_[QStringLiteral("Grille")];
    for (int c = 1; c < TableMateriaux::kColonnes; ++c) table_.setEntete(c, lang::gridCell(grille, 0, c));
    for (int i = 0; i < 2; ++i) f_.control(QStringLiteral("Command8"), i).setCaption(enCoupe(i) ? kValid() : kTest());
}

void MateriauxForm::Form_Load() {
    closed_ = false;
    FormModel& m = mainForm();
    etape([&] {
        // These values must be read before the bars are copied further down: the bars' change
        // handlers write to the main window and to the heat level, and Form_Unload would then give
        // back the wrong settings.
        v_origine_ = m[QStringLiteral("HScroll1")].value();
        c_origine_ = m[QStringLiteral("HScroll11")].value();
        chauffe_actu1_ = drive::reglage().Valeur_Chauffe.load();
    });
    etape([&] { remetBoutons(); });
    etape([&] { Traduit(); });
    etape([&] { Charge_Materials(table_); });
    // Taken right after loading, so that later changes are measured against what the table held at
    // this point, even if loading failed.
    enregistre_ = contenu();
    emit enregistre();
    ligneCourante_ = 0;
    // The bars take the main window's bounds and values; their change
    // handling runs (also when the value is the one they hold).
    auto copie = [&](const char* name, void (MateriauxForm::*change)()) {
        etape([&] {
            const QString n = QString::fromLatin1(name);
            const Control& source = m[n];
            Control& barre = f_[n];
            // Only the upper bound comes from the main window; the bar keeps its own lower bound.
            // The range is set before the value, otherwise a value above the old maximum would be
            // refused by ecritBarre.
            barre.setRange(barre.minimum(), source.maximum());
            const int avant = barre.value();
            ecritBarre(n, source.value());
            if (barre.value() == avant) (this->*change)();
        });
    };
    copie("HScroll11", &MateriauxForm::HScroll11_Change);
    copie("HScroll1", &MateriauxForm::HScroll1_Change);
}

void MateriauxForm::Form_Activate() {
    handler([this] {
        if (table_.Nb_Materiaux() == 0) return;
        // A running cut keeps its row.
        if (!coupeEnCours()) Grille_Click(1);
        // The tick changes the check box's value, which runs Check1_Click and so turns the chart
        // markers on. With an empty table neither this nor the selection of row 1 happens.
        f_[QStringLiteral("Check1")].setValue(1);
    });
}

bool MateriauxForm::Form_QueryUnload() {
    // Stays true unless a cut is running or the question about unsaved changes is answered against
    // closing. mnuQuitter_Click uses the result before it unloads.
    bool ferme = true;
    handler([&] {
        if (coupeEnCours()) {
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Test_En_Cours"), kTestEnCours));
            ferme = false;
            return;
        }
        // A cell being edited is taken before the question.
        if (f_[QStringLiteral("txtEditPunti")].visible()) commit();
        ferme = confirmeAbandon();
    });
    return ferme;
}

void MateriauxForm::Form_Unload() {
    handler([this] {
        // Every way out gives the main window back the settings it had when
        // the form loaded: its heat button released, its feed, its heat bar
        // and the heat level behind that bar.
        FormModel& m = mainForm();
        m[QStringLiteral("PB_Chauffe")].setValue(0);
        etape([&] { m[QStringLiteral("HScroll1")].setValue(static_cast<int>(v_origine_)); });
        etape([&] { m[QStringLiteral("HScroll11")].setValue(static_cast<int>(c_origine_)); });
        // Written after the bars, so that the recorded level has the last word over whatever
        // moving the heat bar did to it.
        drive::reglage().Valeur_Chauffe = chauffe_actu1_;
        // True once this form has started a test. Without one, heat and motors are left as they
        // are, because the form did not switch them on.
        if (pilote_) {
            drive::Chauffe_OnOff(0);
            drive::Moteurs_Off();
        }
        g().Flag_Stop = 1;
        etape([this] { remetBoutons(); });
        closed_ = true;
        emit fermeture();
    });
}

// Stops the machine first and tidies the form afterwards, so that nothing slower delays the stop.
// The table is then saved without a question, unlike Form_QueryUnload, and Form_Unload sets
// closed_, which makes a second call return at once.
void MateriauxForm::finProgramme() {
    if (closed_) return;
    g().Flag_Stop = 1;
    safety::makeSafe();
    if (coupeEnCours()) {
        // Nothing of the running cut is stored.
        remetBoutons();
        f_[QStringLiteral("Picture5(1)")].setVisible(true);
        f_[QStringLiteral("Grille")].setEnabled(true);
        mainForm()[QStringLiteral("PB_Chauffe")].setValue(0);
        // The former dialogs come back before Save, so a message from it goes straight to them.
        if (dialogsCoupe_ && &dialogs() == dialogsCoupe_.get()) setDialogs(dialogsAvant_);
    }
    handler([this] { Save(); });
    Form_Unload();
}

// ---- The grid ----------------------------------------------------------------

void MateriauxForm::Grille_Click(int row) {
    handler([this, row] {
        if (row < 1 || row > table_.Nb_Materiaux()) return;
        f_[QStringLiteral("Text5")].setText(QString::number(row));
        // The old mark is cleared before the new one is set. In the other order, clicking the row
        // that is already selected would erase its own mark.
        table_.setCellule(ligneCourante_, 0, QString());
        table_.setCellule(row, 0, QStringLiteral(">>"));
        // Must be set before the boxes are filled. Writing a Rayonnement box runs
        // Rayonnement_Change, which stores the text in the row held here; with the former row
        // still in place, the new material's radiation values would overwrite those of the old
        // one.
        ligneCourante_ = row;
        for (int col = 2; col <= 10; ++col) {
            etape([&] {
                const double v = valeurCellule(table_, row, col);
                const QString t = nombre(v);
                auto barre = [&](const char* name, double valeur) {
                    const Control& b = f_[QString::fromLatin1(name)];
                    const double x = num::roundHalfEven(valeur);
                    // A value the bar cannot take is skipped and the bar stays where it was. With
                    // a lower bound of 1, a heat of 0 leaves it unmoved, while the box still shows
                    // 0.
                    if (x >= b.minimum() && x <= b.maximum()) ecritBarre(QString::fromLatin1(name), x);
                };
                if (const char* boite = boiteDeColonne(col)) f_[QString::fromLatin1(boite)].setText(t);
                // Heat is a percentage of the bar's full travel: with a maximum of 250, 40 puts
                // the bar on 100, and 45 gives 112.5, which rounds half to even to 112. Only the
                // first point moves the bars here; columns 4 and 5 just fill their boxes.
                if (col == 2) barre("HScroll11", v * f_[QStringLiteral("HScroll11")].maximum() / 100);
                else if (col == 3) barre("HScroll1", v);
                else if (col >= 7) f_.control(QStringLiteral("Rayonnement"), col - 7).setText(t);
            });
        }
        Trace_Graphique();
    });
}

void MateriauxForm::Grille_MouseDown(int row, int col) {
    handler([this, row, col] {
        // The press moves the focus to the grid: an open edit ends first.
        if (f_[QStringLiteral("txtEditPunti")].visible()) txtEditPunti_LostFocus();
        ligneClic_ = row;
        colonneClic_ = col;
        f_[QStringLiteral("txtEditPunti")].setVisible(false);
    });
}

void MateriauxForm::Grille_MouseUp() {
    handler([this] {
        if (ligneClic_ < 1 || ligneClic_ > table_.Nb_Materiaux() || colonneClic_ < 1 ||
            colonneClic_ >= TableMateriaux::kColonnes)
            return;
        // The grid is disabled during a cut, and this keeps a cell from being opened for editing
        // then.
        if (!f_[QStringLiteral("Grille")].enabled()) return;
        rangee_ = ligneClic_;
        const QString cellule = table_.cellule(ligneClic_, colonneClic_);
        Control& box = f_[QStringLiteral("txtEditPunti")];
        // A name opens as it is stored, while a number opens without its fraction: "12.7" appears
        // as 12, matching the integer-only key filter.
        box.setText(colonneClic_ == 1 ? cellule : nombre(std::floor(num::leading(cellule))));
        box.setVisible(true);
        ligneEdition_ = ligneClic_;
        colonneEdition_ = colonneClic_;
        emit editionOuverte(ligneEdition_, colonneEdition_);
    });
}

// Returns the key to pass on, or 0 when it has been used up. Esc empties the box before ending the
// edit, and since commit() stores no empty text, the cell's former content is kept. Names accept
// other keys freely; columns from 2 on go through the integer filter.
int MateriauxForm::txtEditPunti_KeyPress(int key) {
    if (key == 27) {
        f_[QStringLiteral("txtEditPunti")].setText(QString());
        txtEditPunti_LostFocus();
        return 0;
    }
    if (key == 13) {
        txtEditPunti_LostFocus();
        return 0;
    }
    if (colonneClic_ >= 2) return keys::verifInteger(static_cast<std::int16_t>(key), nullptr, false);
    return key;
}

void MateriauxForm::txtEditPunti_LostFocus() { handler([this] { commit(); }); }

void MateriauxForm::commit() {
    Control& box = f_[QStringLiteral("txtEditPunti")];
    // The text has to be read first, as the box is emptied just below.
    const QString texte = box.text();
    // The entry ends here, before any message: the focus that a message box
    // takes from the edit box then commits nothing a second time.
    box.setVisible(false);
    box.setText(QString());
    const int row = ligneEdition_;
    if (row < 1 || row > table_.Nb_Materiaux()) {
        box.setVisible(false);
        box.setText(QString());
        return;
    }
    if (!texte.isEmpty()) {
        rangee_ = row;
        // A row named like the deletion mark would be left out by contenu() as if it had been
        // deleted.
        if (colonneEdition_ == 1 && (texte.contains(u';') || texte == nomSupprime())) {
            // The file has no escape: such a name cannot be stored.
            box.setVisible(false);
            box.setText(QString());
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Materiau_Nom_Refuse"),
                                 QStringLiteral("Le nom « %1 » n'est pas accepté : un nom ne peut pas contenir « ; » ni être « *** »."),
                                 {texte}));
        } else if (colonneEdition_ == 1) {
            table_.setCellule(row, colonneEdition_, texte);
        } else if (colonneEdition_ >= 2 && colonneEdition_ <= 6) {
            // A number the column cannot hold is refused, the cell kept.
            const double v = std::floor(num::leading(texte));
            // A limit of 0 stands for no upper limit, which is why the test below also asks for
            // haut >= 1. With V_Max at 8.5 the speed columns stop at 8: a typed 8 is stored and a
            // typed 9 is refused. Column 6 only has to reach 1.
            const double haut = colonneEdition_ == 6 ? 0
                                : colonneEdition_ == 3 || colonneEdition_ == 5 ? std::min(100.0, std::floor(config().V_Max))
                                                                               : 100.0;
            if (v < 1 || (haut >= 1 && v > haut)) {
                QString texteRefus = colonneEdition_ == 6
                                         ? Lit_Chaine_Langue(QStringLiteral("MATERIAUX"), QStringLiteral("Valeur_Min"))
                                         : Lit_Chaine_Langue(QStringLiteral("MATERIAUX"), QStringLiteral("Valeur_Plage"));
                // The typed text goes in last, so a placeholder inside it is not replaced in its
                // turn.
                message(texteRefus.replace(QStringLiteral("%1"), table_.entete(colonneEdition_).trimmed())
                            .replace(QStringLiteral("%2"), QStringLiteral("1"))
                            .replace(QStringLiteral("%3"), nombre(haut))
                            .replace(QStringLiteral("%4"), texte));
            } else {
                table_.setCellule(row, colonneEdition_, texte);
            }
        }
    }
    box.setVisible(false);
    box.setText(QString());
    // Columns 2 to 6 are made whole; any failure ends the commit silently.
    try {
        for (int col = 2; col <= 6; ++col) {
            // Runs even when nothing was typed, so Esc or Enter on an empty box also tidies the
            // row: 0.6 becomes 1, and 150 in column 4 becomes 100. Each cell is written before its
            // bar, so if a bar refuses its value that cell is already done and the later columns
            // stay as they were.
            double v = std::floor(num::leading(table_.cellule(row, col)));
            if (col <= 5 && v > 100) v = 100;
            if (v < 1) v = 1;
            table_.setCellule(row, col, nombre(v));
            if (col == 2) {
                ecritBarre(QStringLiteral("HScroll11"),
                           num::roundHalfEven(v * f_[QStringLiteral("HScroll11")].maximum() / 100));
            } else if (col == 3 || col == 5) {
                // A stored speed above the machine's maximum stays as stored
                // (a typed one is refused above); the bar stops at its end.
                ecritBarre(QStringLiteral("HScroll1"), num::roundHalfEven(std::min(v, config().V_Max)));
            }
        }
    } catch (const std::exception&) {
    }
    // The boxes and the heat chart show the selected row as it now stands.
    if (row == ligneCourante_ && !coupeEnCours()) {
        // Skipped during a cut, when the boxes of the point being tested follow the bars and hold
        // the values that valide() will store.
        for (int col = 2; col <= 5; ++col)
            f_[QString::fromLatin1(boiteDeColonne(col))].setText(nombre(valeurCellule(table_, row, col)));
        Trace_Graphique();
    }
}

// ---- Bars --------------------------------------------------------------------

void MateriauxForm::HScroll1_Change() {
    handler([this] {
        const int v = f_[QStringLiteral("HScroll1")].value();
        f_[QStringLiteral("INdice1")].setText(QString::number(v));
        // During a cut the speed box of the tested point follows the bar: button 0 tests the
        // second point, button 1 the first. valide() later reads the speed from that box and not
        // from the bar.
        if (enCoupe(0)) f_[QStringLiteral("Text1")].setText(QString::number(v));
        else if (enCoupe(1)) f_[QStringLiteral("Text2")].setText(QString::number(v));
        Control& main = mainForm()[QStringLiteral("HScroll1")];
        // Checked after the form's own boxes are updated, so a speed the main window cannot take
        // still shows here.
        if (!(v >= main.minimum() && v <= main.maximum()))
            throw VxError(380, QStringLiteral("Invalid property value (Main.HScroll1 = %1)").arg(v));
        main.setValue(v);
    });
}

void MateriauxForm::HScroll11_Change() {
    handler([this] {
        const Control& barre = f_[QStringLiteral("HScroll11")];
        const int v = barre.value();
        const int max = static_cast<int>(barre.maximum());
        Control& indice = f_[QStringLiteral("Indice")];
        indice.setText(QString::number(Pourcentage(v, max)));
        // The level is computed from the whole text just displayed, not from the raw bar position,
        // so what is shown and what is applied agree. A displayed 44 with Timer_Chauffe at 250
        // gives 110.
        drive::reglage().Valeur_Chauffe =
            std::floor(num::system(indice.text()).value_or(0) * config().Timer_Chauffe / 100);
        Control& main = mainForm()[QStringLiteral("HScroll11")];
        if (!(v >= main.minimum() && v <= main.maximum()))
            throw VxError(380, QStringLiteral("Invalid property value (Main.HScroll11 = %1)").arg(v));
        main.setValue(v);
        // Rounded down to a whole percentage: 112 out of 250 is 44.8 and is written as 44.
        const QString pourcent = nombre(std::floor(double(v) / double(max) * 100));
        if (enCoupe(0)) f_[QStringLiteral("Text3")].setText(pourcent);
        else if (enCoupe(1)) f_[QStringLiteral("Text4")].setText(pourcent);
    });
}

// Whole numbers only, in line with the rounding down that valide() applies to these boxes.
int MateriauxForm::TextPoint_KeyPress(int key) {
    return keys::verifInteger(static_cast<std::int16_t>(key), nullptr, false);
}

// ---- Menus -------------------------------------------------------------------

void MateriauxForm::mnuAjouter_Click() {
    handler([this] {
        if (coupeEnCours()) {
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Test_En_Cours"), kTestEnCours));
            return;
        }
        const int row = table_.ajouteLigne();
        // A new material starts from values a test cut can use.
        const Materiau neuf = materiaux::nouveau(config().V_Max);
        // Columns are one ahead of the material's fields, so column 2 takes field 1. Field 0, the
        // name, is not copied, because the edit opened below asks the user for it.
        for (int col = 2; col < TableMateriaux::kColonnes; ++col) table_.setCellule(row, col, neuf[col - 1]);
        rangee_ = row;
        ligneClic_ = row;
        // Column 1 as the clicked column lets letters through txtEditPunti_KeyPress. The edit
        // target further down must name the same cell, since commit() reads only that one.
        colonneClic_ = 1;
        Control& box = f_[QStringLiteral("txtEditPunti")];
        box.setText(QString());
        box.setVisible(true);
        ligneEdition_ = row;
        colonneEdition_ = 1;
        emit editionOuverte(row, 1);
        Grille_Click(row);
    });
}

void MateriauxForm::mnuSupprimer_Click() {
    handler([this] {
        if (coupeEnCours()) {
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Test_En_Cours"), kTestEnCours));
            return;
        }
        if (askFor(1) != answer::Yes) return;
        if (ligneCourante_ < 1 || ligneCourante_ > table_.Nb_Materiaux()) return;
        // Deletion goes through the file: the row is marked, the table is saved, then loaded
        // again. Save writes the whole table, so other pending changes are stored along with it.
        table_.setCellule(ligneCourante_, 1, nomSupprime());
        Save();
        Charge_Materials(table_);
        f_[QStringLiteral("txtEditPunti")].setVisible(false);
        // Row numbers may have shifted after the reload. With 0 here, a late loss of focus on the
        // edit box finds no row and stores nothing.
        ligneEdition_ = 0;
        const int n = table_.Nb_Materiaux();
        // Forgets the old selection so that Grille_Click does not clear a mark in a row that now
        // holds another material. The last row is then selected, or none if the table is empty.
        ligneCourante_ = 0;
        if (n > 0) Grille_Click(n);
    });
}

void MateriauxForm::mnuJauge_Click() {
    handler([] {
        // Any value other than 1 is taken as hidden and turned into 1.
        Control& visible = form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
        visible.setValue(visible.value() == 1 ? 0 : 1);
    });
}

void MateriauxForm::mnuQuitter_Click() {
    handler([this] {
        // The same way out as the close box.
        if (!Form_QueryUnload()) return;
        Form_Unload();
    });
}

void MateriauxForm::Form_Escape() {
    handler([this] {
        // Heat goes off at once instead of waiting for the motion to notice the stop flag. The
        // buttons and the grid are not restored here; that is left to finCoupe when the motion
        // ends.
        if (!coupeEnCours()) return;
        g().Flag_Stop = 1;
        drive::Chauffe_OnOff(0);
    });
}

// ---- Radiation panel and charts ----------------------------------------------

void MateriauxForm::Rayonnement_Change(int index) {
    handler([this, index] {
        const std::optional<double> n = num::system(f_.control(QStringLiteral("Rayonnement"), index).text());
        const int row = ligneCourante_;
        // A box without a number counts as 0 and draws nothing new.
        if (row >= 1) table_.setCellule(row, index + 7, n ? nombre(std::fabs(*n)) : QStringLiteral("0"));
        if (n) Trace_Graphique();
    });
}

int MateriauxForm::Rayonnement_KeyPress(int key, const TextBoxRef& box) {
    return keys::verifDecimal(static_cast<std::int16_t>(key), &box, false);
}

void MateriauxForm::PB_Plus_Click(int index) {
    handler([this, index] {
        Control& box = f_[QStringLiteral("Rayonnement(1)")];
        const double v = num::system(box.text()).value_or(0);
        // Setting the text is enough: Rayonnement_Change then stores the value and redraws. This
        // box is the upper chord of the range, and 10 is also the spacing of the listed chords, so
        // one press adds or removes about one line.
        box.setText(nombre(index == 0 ? v + 10 : v - 10));
    });
}

void MateriauxForm::Check1_Click() {
    handler([this] {
        const bool on = f_[QStringLiteral("Check1")].value() == 1;
        for (const char* chart : {"MSChart1", "MSChart2"}) {
            Control& c = f_[QString::fromLatin1(chart)];
            c.setExtra(QStringLiteral("MarkerVisible"), on);
            c.setExtra(QStringLiteral("MarkerSize"), on ? 30 : 0);
        }
    });
}

void MateriauxForm::Command1_Click() {
    handler([this] {
        Control& chart = f_[QStringLiteral("MSChart2")];
        Control& list = f_[QStringLiteral("List1")];
        // Read once before either is changed, so that afterwards exactly one of the two is
        // visible, whatever the starting state.
        const bool chartShown = chart.visible();
        chart.setVisible(!chartShown);
        list.setVisible(chartShown);
    });
}

void MateriauxForm::Trace_Graphique() {
    handler([this] {
        auto lit = [this](const char* name) { return num::leading(f_[QString::fromLatin1(name)].text()); };
        double h0 = lit("Text4"), v0 = lit("Text2");
        const double h1 = lit("Text3"), v1 = lit("Text1");
        // The heat law needs two distinct points, so equal heats are moved apart by 1: 40 and 40
        // become 39 and 40. The new value is written to the box but not to the table. No change
        // handler of this form is attached to that box, so this does not start another drawing.
        if (h1 == h0) {
            h0 = h1 - 1;
            f_[QStringLiteral("Text4")].setText(nombre(h0));
        }
        if (v1 == v0) {
            v0 = v1 - 1;
            f_[QStringLiteral("Text2")].setText(nombre(v0));
        }
        auto rayon = [this](int i) {
            return num::system(f_.control(QStringLiteral("Rayonnement"), i).text()).value_or(0);
        };
        // Boxes 0 and 1 hold the two chords, 2 and 3 their radiation. The local g hides the
        // function g() in the rest of this lambda.
        const Graphiques g = calculeGraphiques(h0, v0, h1, v1, rayon(0), rayon(1), rayon(2), rayon(3));
        chauffe_ = g.chauffe;
        axeChauffe_ = g.axeChauffe;
        rayonnement_ = g.rayonnement;
        // Without a radiation curve the former axis limit is kept.
        if (g.rayonnementVisible) axeMax_ = g.axeMax;
        Control& list = f_[QStringLiteral("List1")];
        list.clearItems();
        list.setItems(g.table);
        f_[QStringLiteral("MSChart2")].setVisible(g.rayonnementVisible);
        emit graphiquesChanged();
    });
}

// ---- Calibration cut ---------------------------------------------------------

void MateriauxForm::Command8_Click(int index) {
    handler([this, index] {
        if (index < 0 || index > 1) return;
        Control& bouton = f_.control(QStringLiteral("Command8"), index);
        if (coupeEnCours()) {
            // The pressed button is the one that shows "Valid", so a second press stores the
            // result. A press on the other one does nothing.
            if (enCoupe(index)) valide(index);
            return;
        }
        const int row = ligneCourante_;
        if (table_.Nb_Materiaux() == 0 || row < 1 || row > table_.Nb_Materiaux()) {
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Materiau_Aucun"),
                                 QString::fromUtf8("Pas de test : aucun matériau choisi. Ajoutez un matériau ou "
                                                   "cliquez sur sa ligne dans la liste.")));
            return;
        }
        // A length that is not above 0 is replaced before the cut starts. Changing the text also
        // updates the shared atomic that the cut reads, through the connection made in the
        // constructor.
        if (!(num::leading(f_[QStringLiteral("Text6")].text()) > 0)) f_[QStringLiteral("Text6")].setText(QStringLiteral("30"));
        if (!(num::leading(f_[QStringLiteral("Text7")].text()) > 0)) f_[QStringLiteral("Text7")].setText(QStringLiteral("10"));
        rangee_ = row;
        // Button 1 calibrates the first point (columns 2 and 3), button 0 the second (4 and 5).
        const int colChauffe = index == 1 ? 2 : 4;
        const int colVitesse = index == 1 ? 3 : 5;
        // The row must be able to set both bars, or no cut starts.
        const std::optional<double> chauffe = num::system(table_.cellule(row, colChauffe));
        const std::optional<double> vitesse = num::system(table_.cellule(row, colVitesse));
        const Control& barreChauffe = f_[QStringLiteral("HScroll11")];
        const Control& barreVitesse = f_[QStringLiteral("HScroll1")];
        // A stored 0 is tested as 1. The 0 used for a missing number only fills the variable: the
        // checks below refuse a missing number before it can reach a bar.
        const double h = chauffe ? (*chauffe == 0 ? 1 : *chauffe) : 0;
        const double v = vitesse ? (*vitesse == 0 ? 1 : *vitesse) : 0;
        // With a maximum of 250, a heat of 1 gives 2.5, rounded half to even to 2. Nothing has
        // been changed in the row or on the bars up to here, so the refusals below can simply
        // return.
        const double valeurChauffe = num::roundHalfEven(h * barreChauffe.maximum() / 100);
        const double valeurVitesse = num::roundHalfEven(v);
        const QString nom = table_.cellule(row, 1);
        // An empty cell is named, so that the user knows what to fill in.
        for (const int col : {colChauffe, colVitesse}) {
            if (!table_.cellule(row, col).trimmed().isEmpty()) continue;
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Materiau_Case_Vide"),
                                 QString::fromUtf8("Pas de test : « %1 » du matériau « %2 » est vide. Saisissez une "
                                                   "valeur dans la liste."),
                                 {table_.entete(col).trimmed(), nom}));
            return;
        }
        if (!chauffe || !(valeurChauffe >= barreChauffe.minimum() && valeurChauffe <= barreChauffe.maximum())) {
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Materiau_Chauffe_Hors_Barre"),
                                 QStringLiteral("Pas de test : la chauffe « %1 » du matériau « %2 » ne peut pas régler la "
                                                "barre de chauffe (de %3 à %4 sur %5)."),
                                 {table_.cellule(row, colChauffe), nom,
                                  nombre(barreChauffe.minimum() * 100 / barreChauffe.maximum()), nombre(100),
                                  nombre(barreChauffe.maximum())}));
            return;
        }
        if (!vitesse || !(valeurVitesse >= barreVitesse.minimum() && valeurVitesse <= barreVitesse.maximum())) {
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Materiau_Vitesse_Hors_Barre"),
                                 QStringLiteral("Pas de test : la vitesse « %1 » du matériau « %2 » ne peut pas régler la "
                                                "barre de vitesse (de %3 à %4 mm/s)."),
                                 {table_.cellule(row, colVitesse), nom, nombre(barreVitesse.minimum()),
                                  nombre(barreVitesse.maximum())}));
            return;
        }
        // 1. The button reads "Valid" on a yellow face; the other is disabled.
        bouton.setCaption(kValid());
        // Must come before the bars are written, because their change handlers look at this mark
        // to choose the boxes to fill.
        bouton.setExtra(kEnCoupe, true);
        bouton.setExtra(kFond, drive::kJaune);
        f_.control(QStringLiteral("Command8"), 1 - index).setEnabled(false);
        ligneCoupe_ = row;
        // 2., 3. Heat and speed of the point (a 0 becomes 1) on the bars.
        if (*chauffe == 0) table_.setCellule(row, colChauffe, QStringLiteral("1"));
        ecritBarre(QStringLiteral("HScroll11"), valeurChauffe);
        if (*vitesse == 0) table_.setCellule(row, colVitesse, QStringLiteral("1"));
        ecritBarre(QStringLiteral("HScroll1"), valeurVitesse);
        // 4. The boxes of the point, the main window and the heat level follow.
        HScroll1_Change();
        // Called directly because a bar that already held the wanted value reports no change, and
        // the point's boxes would then keep their old text.
        HScroll11_Change();
        // 5., 6.
        g().Flag_Stop = 0;
        f_[QStringLiteral("Picture5(1)")].setVisible(false);
        f_[QStringLiteral("Grille")].setEnabled(false);
        // 7. The heat button pressed; the motion switches motors and heat on.
        pilote_ = true;
        mainForm()[QStringLiteral("PB_Chauffe")].setValue(1);
        dialogsAvant_ = &dialogs();
        // The wrapper is built around the dialogs just recorded and then installed. finCoupe
        // removes it after a cut, so the next one does not wrap itself around its predecessor.
        dialogsCoupe_ = std::make_unique<DialogsCoupe>(dialogsAvant_);
        setDialogs(dialogsCoupe_.get());
        auto lx = longueurX_;
        auto ly = longueurY_;
        // The motion may outlast the form. The guarded pointer turns null when the form is
        // destroyed, and the end callback then does nothing.
        QPointer<MateriauxForm> self(this);
        const bool lance = drive::lanceMouvement(
            [lx, ly] {
                drive::ReglageCalibration r;
                r.longueurX = [lx] { return lx->load(); };
                r.longueurY = [ly] { return ly->load(); };
                drive::Coupe_Calibration(r);
            },
            [self] {
                if (self) self->finCoupe();
            });
        if (!lance) {
            // Another motion runs: no cut.
            remetBoutons();
            f_[QStringLiteral("Picture5(1)")].setVisible(true);
            f_[QStringLiteral("Grille")].setEnabled(true);
            mainForm()[QStringLiteral("PB_Chauffe")].setValue(0);
            // Taken out before the message is shown: the wrapper would switch off the heat, which
            // may belong to the motion that is already running.
            if (&dialogs() == dialogsCoupe_.get()) setDialogs(dialogsAvant_);
            message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Mouvement_En_Cours"),
                                 QStringLiteral("Un mouvement est en cours : pas de test.")));
        }
    });
}

void MateriauxForm::valide(int index) {
    // 1. The buttons back.
    remetBoutons();
    // 2. The point's boxes into the cut's row.
    const int row = ligneCoupe_;
    // The same pairing as boiteDeColonne: button 1 stores Text4 and Text2 in columns 2 and 3,
    // button 0 stores Text3 and Text1 in columns 4 and 5. The row is the one the cut started on.
    // Since the buttons were reset above, finCoupe will not take this ending for an interrupted
    // cut.
    const QString boiteChauffe = index == 1 ? QStringLiteral("Text4") : QStringLiteral("Text3");
    const QString boiteVitesse = index == 1 ? QStringLiteral("Text2") : QStringLiteral("Text1");
    table_.setCellule(row, index == 1 ? 2 : 4, nombre(std::floor(num::leading(f_[boiteChauffe].text()))));
    table_.setCellule(row, index == 1 ? 3 : 5, nombre(std::floor(num::leading(f_[boiteVitesse].text()))));
    // 3. Stop, heat and motors off.
    g().Flag_Stop = 1;
    drive::Chauffe_OnOff(0);
    drive::Moteurs_Off();
    // 4.
    mainForm()[QStringLiteral("PB_Chauffe")].setValue(0);
    f_[QStringLiteral("Picture5(1)")].setVisible(true);
    f_[QStringLiteral("Grille")].setEnabled(true);
    // 5.
    finCoupe();
}

// Runs after a validated cut as well as an interrupted one, and may run twice for the same cut:
// from valide() and again when the motion ends. The second pass finds no button marked and repeats
// only steps that can be repeated.
void MateriauxForm::finCoupe() {
    handler([this] {
        g().Flag_Stop = 1;
        drive::Chauffe_OnOff(0);
        drive::Moteurs_Off();
        if (coupeEnCours()) {
            // The cut ended without "Valid" (Esc, STOP, the heat switched
            // off, an error): nothing is stored, the form is idle again.
            remetBoutons();
            f_[QStringLiteral("Picture5(1)")].setVisible(true);
            mainForm()[QStringLiteral("PB_Chauffe")].setValue(0);
        }
        // Done before Save, so that its messages no longer pass through the wrapper. The wrapper
        // itself stays allocated until the next cut replaces it or the form is destroyed.
        if (dialogsCoupe_ && &dialogs() == dialogsCoupe_.get()) setDialogs(dialogsAvant_);
        Trace_Graphique();
        // Writes the table after an interrupted cut too. The values reached on the bars are not
        // part of it then, since only valide() copies the boxes into the row.
        Save();
        f_[QStringLiteral("Grille")].setEnabled(true);
    });
}

// ---- Installation ------------------------------------------------------------

MateriauxForm& install() {
    FormModel& f = form(QStringLiteral("MATERIAUX"));
    // Calling this again for the same form model returns the existing object and leaves the
    // controls as they are, so no entry is reset.
    if (MateriauxForm* m = MateriauxForm::instance(); m && &m->model() == &f) return *m;
    f.setCaption(QStringLiteral("Gestion des Materiaux"));
    Control& chauffe = f[QStringLiteral("HScroll11")];
    // Starting range only: Form_Load replaces the maximum with that of the main window's bar.
    chauffe.setRange(1, 250);
    chauffe.setStep(5);
    chauffe.setExtra(QStringLiteral("LargeChange"), 10);
    chauffe.setValue(1);
    Control& vitesse = f[QStringLiteral("HScroll1")];
    vitesse.setRange(1, 10);
    vitesse.setValue(1);
    f[QStringLiteral("Text6")].setText(QStringLiteral("30"));
    f[QStringLiteral("Text7")].setText(QStringLiteral("10"));
    for (int i = 0; i < 4; ++i) f.control(QStringLiteral("Rayonnement"), i).setText(QStringLiteral("0"));
    f[QStringLiteral("Text5")].setVisible(false);
    f[QStringLiteral("txtEditPunti")].setVisible(false);
    f[QStringLiteral("List1")].setVisible(false);
    f[QStringLiteral("Command1")].setCaption(QStringLiteral("Data / Graph"));
    f[QStringLiteral("PB_Plus(0)")].setCaption(QStringLiteral("+"));
    f[QStringLiteral("PB_Plus(1)")].setCaption(QStringLiteral("-"));
    for (int i = 0; i < 2; ++i) f.control(QStringLiteral("Command8"), i).setCaption(kTest());
    // The form model is the QObject parent, so it deletes this object; callers must not.
    return *new MateriauxForm(f, tableMateriaux());
}

} // namespace vx::materiaux
