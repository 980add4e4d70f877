// The wizard's material, heat and speed (tab "Découpe"): the material list,
// the speed and heat sliders with their dials, the heat mode and the heat
// button, every value passed on at once to the main window's cut settings.
#include "cds_form.h"
#include "cds_model.h"

#include "core/globals.h"
#include "core/language.h"
#include "core/materiaux.h"
#include "core/windowhelpers.h"
#include "drive/reglage.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"
#include "ui/block/bloc_model.h"

#include <cmath>
#include <exception>

namespace vx::cds {

namespace {

FormModel& m() { return form(QStringLiteral("Main")); }

// A slider takes a value as a scroll bar does: outside its bounds it is an
// invalid property value and the slider keeps its value.
void ecritBarre(Control& barre, const QString& forme, double v) {
    if (!(v >= barre.minimum() && v <= barre.maximum()))
        throw VxError(380, QStringLiteral("Invalid property value (%1.%2 = %3)").arg(forme, barre.name(), num::general(v)));
    barre.setValue(static_cast<int>(v));
}

// The chosen item of a list, empty when none.
QString itemChoisi(const Control& liste) {
    const int i = liste.listIndex();
    return i >= 0 && i < liste.items().size() ? liste.items()[i] : QString();
}

} // namespace

std::optional<int> chauffeAuto(const QString& chauffeMin, const QString& vMin, const QString& chauffeMax,
                               const QString& vMax, int vitesse, int minimum, int maximum) {
    const double t0 = num::leading(chauffeMin);
    const double t1 = num::leading(vMin);
    const double t2 = num::leading(chauffeMax);
    const double t3 = num::leading(vMax);
    if (t3 == t1) return std::nullopt;
    double h = (t3 * t0 - t1 * t2) / (t3 - t1) + vitesse * (t2 - t0) / (t3 - t1);
    h = std::floor(h);
    if (h > 100) h = 100;
    if (h > maximum) h = maximum;
    if (h < minimum) h = minimum;
    return static_cast<int>(num::roundHalfEvenInt(h * maximum / 100));
}

Aiguille aiguille(double valeur, double maximum, double x1, double y1) {
    if (maximum == 0) throw VxError(err::DivisionByZero, QStringLiteral("Division by zero"));
    double p = 200 * valeur / maximum;
    if (p < 50)
        p += 90;
    else if (p < 70)
        p += 80;
    else
        p += 60;
    const double a = p * 3.14159265358979 / 180;
    return {x1 - std::sin(a) * x1 / 2, y1 * std::cos(a) / 2 + y1};
}

bool CdsForm::chauffeAutomatique() const { return !f_[QStringLiteral("Heat(0)")].visible(); }

void CdsForm::Trace_Jauge(int jauge) {
    const Control& curseur = f_[jauge == 1 ? QStringLiteral("i_chauffe") : QStringLiteral("I_Vitesse")];
    Control& ligne = f_[jauge == 1 ? QStringLiteral("Line1") : QStringLiteral("Line2")];
    const Aiguille a = aiguille(curseur.value(), curseur.maximum(), ligne.extra(QStringLiteral("X1")).toDouble(),
                                ligne.extra(QStringLiteral("Y1")).toDouble());
    ligne.setExtra(QStringLiteral("X2"), a.x2);
    ligne.setExtra(QStringLiteral("Y2"), a.y2);
    emit aiguillesChanged();
}

void CdsForm::I_Matiere_Click() {
    handler([this] {
        Control& liste = f_[QStringLiteral("I_Matiere")];
        if (!f_.filling) g().Index_Materiau = liste.listIndex();
        // An item without ";" ("libre") leaves the boxes as they were.
        const QStringList champs = materiaux::champsItem(itemChoisi(liste), kChampsMateriau - 1);
        for (int k = 0; k < champs.size(); ++k) f_.control(QStringLiteral("Text40"), k).setText(champs[k]);
        if (chauffeAutomatique()) I_Vitesse_Scroll();
    });
}

void CdsForm::I_Vitesse_Scroll() {
    handler([this] {
        Control& vitesse = f_[QStringLiteral("I_Vitesse")];
        // Any failure on the way (a material whose two speeds are equal, a
        // speed the main window's feed bar cannot take) ends here: the speed
        // is shown, the heat and the main window's feed keep their values.
        try {
            if (chauffeAutomatique()) {
                Control& chauffe = f_[QStringLiteral("i_chauffe")];
                auto t = [this](int k) { return f_.control(QStringLiteral("Text40"), k).text(); };
                const std::optional<int> h = chauffeAuto(t(0), t(1), t(2), t(3), vitesse.value(),
                                                         static_cast<int>(chauffe.minimum()),
                                                         static_cast<int>(chauffe.maximum()));
                if (!h) throw VxError(err::DivisionByZero, QStringLiteral("Division by zero"));
                if (chauffe.value() != *h)
                    ecritBarre(chauffe, f_.name(), *h);
                else
                    i_chauffe_Scroll();
            }
            Trace_Jauge(2);
            ecritBarre(m()[QStringLiteral("HScroll1")], m().name(), vitesse.value());
        } catch (const std::exception&) {
        }
        f_[QStringLiteral("Indice(0)")].setText(QString::number(vitesse.value()));
    });
}

void CdsForm::i_chauffe_Scroll() {
    handler([this] {
        Control& chauffe = f_[QStringLiteral("i_chauffe")];
        const int pourcent = Pourcentage(chauffe.value(), static_cast<int>(chauffe.maximum()));
        f_[QStringLiteral("Indice(1)")].setText(QString::number(pourcent));
        Control& barre = m()[QStringLiteral("HScroll11")];
        // A heat of 0 % gives the main heat bar its minimum (it cannot take 0).
        double valeur = num::roundHalfEven(pourcent * barre.maximum() / 100);
        if (valeur < barre.minimum()) valeur = barre.minimum();
        ecritBarre(barre, m().name(), valeur);
        Trace_Jauge(1);
        std::atomic<double>& niveau = drive::reglage().Valeur_Chauffe;
        if (niveau.load() == 0) niveau = 1;
    });
}

void CdsForm::Heat_Click(int index) {
    handler([this, index] {
        if (index != 0 && index != 1) return;
        FormModel& blocForme = bloc::blocForm();
        Control& mode = f_[QStringLiteral("Label47")];
        const bool fixe = index == 1;
        f_[QStringLiteral("Heat(0)")].setVisible(fixe);
        blocForme[QStringLiteral("Heat(0)")].setVisible(fixe);
        mode.setCaption(Lit_Chaine_Langue(QStringLiteral("BLOC"), fixe ? QStringLiteral("C1") : QStringLiteral("C2")));
        if (!fixe) I_Vitesse_Scroll();
        // The block form follows: its mode buttons and label.
        blocForme[QStringLiteral("Label13")].setCaption(mode.caption());
        i_chauffe_Scroll();
    });
}

void CdsForm::PB_Chauffe_Change() {
    handler([this] {
        const int etat = f_[QStringLiteral("PB_Chauffe")].value();
        m()[QStringLiteral("PB_Chauffe")].setValue(etat);
        bloc::blocForm()[QStringLiteral("PB_Chauffe")].setValue(etat);
    });
}

void CdsForm::PB_Chauffe_Click(bool on) {
    handler([this, on] {
        f_[QStringLiteral("PB_Chauffe")].setValue(on ? 1 : 0);
        drive::reglage().PB_Chauffe = on ? 1 : 0;
    });
}

} // namespace vx::cds
