#include "estimations.h"

#include "core/config.h"
#include "core/globals.h"
#include "platform/numbers.h"
#include "platform/safestate.h"
#include "platform/vxerror.h"

#include <QStringList>
#include <cmath>

namespace vx::drive {

namespace {

// A handler step that cannot go on (the material's fields, equal speeds or
// chords): the rest of the handler is left out, without a message.
struct Fin {};

// A number of a box or a field: the comma notation, else the number the
// text begins with.
double nombre(const QString& t) {
    if (const auto v = num::system(t)) return *v;
    return num::leading(t);
}

// A material field, strictly: an empty or unreadable field ends the step.
double champ(const QString& t) {
    const auto v = num::system(t);
    if (!v) throw Fin{};
    return *v;
}

double divise(double a, double b) {
    if (b == 0) throw Fin{};
    return a / b;
}

// The straight line through (x0, y0) and (x1, y1), at x.
double interpole(double x0, double y0, double x1, double y1, double x) {
    const double s = divise(y1 - y0, x1 - x0);
    const double b = divise(y0 * x1 - y1 * x0, x1 - x0);
    return b + x * s;
}

QString deuxChiffres(std::int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

FormModel& bloc() { return vx::form(QStringLiteral("BLOC")); }
FormModel& principale() { return vx::form(QStringLiteral("Main")); }

} // namespace

QString texteDuree(double secondes) {
    const double minutes = std::floor(secondes / 60);
    const double reste = std::floor(secondes - 60 * minutes);
    return deuxChiffres(std::int64_t(minutes)) + u':' + deuxChiffres(std::int64_t(reste));
}

double periodeEstimee(double vitesse, bool carte) {
    const double D = carte ? 600.0 : 750.0;
    const double v = vitesse * D;
    if (v == 0) throw VxError(err::DivisionByZero, QStringLiteral("Division by zero : vitesse nulle"));
    return 1000.0 * config().X1.mm / v;
}

bool Estimations::carte() { return g().Mode_USB.load() != 0; }

Estimations::Estimations(Calcul calcul) : calcul_(std::move(calcul)) {
    for (int i = 0; i <= 13; ++i) {
        Control& c = f_.control(QStringLiteral("Text1"), i);
        c.setText(QStringLiteral("0"));
        c.setLocked(true);
        connect(&c, &Control::textChanged, this, [this, i] { safety::runHandler([this, i] { Text1_Change(i); }); });
    }
    for (int i = 0; i <= 7; ++i) {
        f_.control(QStringLiteral("Rayonnement"), i).setVisible(false);
    }
    f_[QStringLiteral("Command1")].setEnabled(false);
    f_[QStringLiteral("ProgressBar1")].setVisible(false);
    f_[QStringLiteral("ProgressBar1")].setRange(0, 100);
}

Estimations::~Estimations() = default;

QString Estimations::texte(int i) const {
    auto& f = const_cast<FormModel&>(f_);
    return f.control(QStringLiteral("Text1"), i).text();
}

void Estimations::ecrit(int i, const QString& t) { f_.control(QStringLiteral("Text1"), i).setText(t); }

double Estimations::valeur(int i) const { return nombre(texte(i)); }

void Estimations::Form_Load() {
    FormModel& b = bloc();
    FormModel& m = principale();
    ecrit(11, b[QStringLiteral("Combo3")].text().trimmed());
    ecrit(1, m[QStringLiteral("Text22")].text());
    ecrit(2, m[QStringLiteral("Text28")].text());
    const QString vitesse = QString::number(b[QStringLiteral("HScroll8")].value());
    ecrit(3, vitesse);
    ecrit(7, vitesse);
    const QString chauffe = b[QStringLiteral("Indice")].caption();
    ecrit(4, chauffe);
    ecrit(8, chauffe);
    ecrit(12, m[QStringLiteral("Text2")].text());
    ecrit(13, m[QStringLiteral("Text3")].text());
    // The material's fields: name, then Chauffe_Min, V_Min, Chauffe_Max,
    // V_Max_Mat, Epaisseur, Corde_Min, Corde_Max, Rayonnement_Min, Rayonnement_Max.
    const QStringList parties = texte(11).split(u';').mid(0, 11);
    auto partie = [&](int k) { return k < parties.size() ? parties[k] : QString(); };
    for (int k = 0; k < 4; ++k) f_.control(QStringLiteral("Rayonnement"), k).setText(partie(6 + k));
    for (int k = 0; k < 4; ++k) f_.control(QStringLiteral("Rayonnement"), 4 + k).setText(partie(1 + k));
}

void Estimations::Command2_Click() {
    Control& barre = f_[QStringLiteral("ProgressBar1")];
    barre.setVisible(true);
    std::optional<std::int64_t> total;
    {
        // The estimate's run mode holds only while the builder runs.
        struct Mode {
            Mode() { g().Mode_Decoupe = 99; }
            ~Mode() { g().Mode_Decoupe = 0; }
        } mode;
        total = calcul_([&barre](double p) { barre.setValue(int(p)); });
    }
    // The bar starts the next estimate from 0, not where this one ended.
    if (!total) {
        barre.setVisible(false);
        barre.setValue(0);
        return;
    }
    const double F = principale()[QStringLiteral("HScroll1")].value();
    ecrit(0, texteDuree(double(*total) * periodeEstimee(F, carte())));
    ecrit(10, QString::number(*total));
    Text1_Change(7);
    barre.setVisible(false);
    barre.setValue(0);
    f_[QStringLiteral("Command1")].setEnabled(true);
}

void Estimations::Text1_Change(int index) {
    auto rayonnement = [this](int k) { return f_.control(QStringLiteral("Rayonnement"), k).text(); };
    // The root skin: interpolated at the root chord as the tip's is at the
    // tip chord; the material's Rayonnement_Max when that cannot be done.
    auto peauEmplanture = [&] {
        try {
            ecrit(5, num::general(interpole(champ(rayonnement(0)), champ(rayonnement(2)), champ(rayonnement(1)),
                                             champ(rayonnement(3)), valeur(12))));
        } catch (const Fin&) {
            ecrit(5, rayonnement(3));
        }
    };
    if (index == 0) ecrit(9, texte(0));
    if (index == 7 || index == 8) {
        const double v = valeur(7);
        const double periode = periodeEstimee(v, carte());
        double N = valeur(10);
        const double offsetX = nombre(bloc()[QStringLiteral("Text8")].text());
        const double offsetY = nombre(bloc()[QStringLiteral("Text18")].text());
        if (offsetX != 0) N += 2 * offsetX / config().X1.mm;
        if (offsetY != 0) N += 2 * offsetY / config().Y1.mm;
        ecrit(9, texteDuree(N * periode));
        try {
            // Heat: the line through (V_Min, Chauffe_Min) and (V_Max_Mat, Chauffe_Max).
            ecrit(8, num::fixed(interpole(champ(rayonnement(5)), champ(rayonnement(4)), champ(rayonnement(7)),
                                          champ(rayonnement(6)), v),
                                2));
            // Tip skin at the tip chord.
            ecrit(6, num::general(interpole(champ(rayonnement(0)), champ(rayonnement(2)), champ(rayonnement(1)),
                                            champ(rayonnement(3)), valeur(13))));
        } catch (const Fin&) {
            return;
        }
    }
    peauEmplanture();
}

void Estimations::Command3_Click(int index) {
    const double v = valeur(7);
    if (index == 0 && v < config().V_Max) ecrit(7, num::general(v + 1));
    if (index == 1 && v > 1) ecrit(7, num::general(v - 1));
}

bool Estimations::Command1_Click() {
    FormModel& b = bloc();
    FormModel& m = principale();
    b[QStringLiteral("HScroll8")].setValue(int(num::roundHalfEvenInt(valeur(7))));
    Control& chauffe = b[QStringLiteral("HScroll9")];
    chauffe.setValue(int(num::roundHalfEvenInt(valeur(8) / 100 * chauffe.maximum())));
    m[QStringLiteral("Text22")].setText(texte(5));
    m[QStringLiteral("Text28")].setText(texte(6));
    if (!m[QStringLiteral("Togglebutton3")].checked()) m[QStringLiteral("Togglebutton3")].setChecked(true);
    return true;
}

} // namespace vx::drive
