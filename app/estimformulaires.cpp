/*
 * Moves values between the models "BLOC" and "Main" and the estimate's plain structures, so the
 * estimate itself touches no form. One function takes a snapshot of the inputs, the other writes
 * the user's choice back.
 */
#include "estimformulaires.h"

#include "core/formmodel.h"
#include "platform/numbers.h"

namespace vx {

namespace {

// A number of a field: the comma notation, else the number the text begins with.
double nombre(const QString& t) {
    // The comma notation has to be tried first: leading() stops at a comma, so on its own it would
    // read "2,5" as 2.
    if (const auto v = num::system(t)) return *v;
    return num::leading(t);
}

} // namespace

drive::EstimationInputs entreesEstimation() {
    FormModel& b = form(QStringLiteral("BLOC"));
    FormModel& m = form(QStringLiteral("Main"));
    drive::EstimationInputs in;
    in.materiau = b[QStringLiteral("Combo3")].text();
    in.peauEmplanture = m[QStringLiteral("Text22")].text();
    in.peauSaumon = m[QStringLiteral("Text28")].text();
    in.vitesse = b[QStringLiteral("HScroll8")].value();
    in.chauffe = b[QStringLiteral("Indice")].caption();
    in.chauffeMaximum = b[QStringLiteral("HScroll9")].maximum();
    in.cordeEmplanture = m[QStringLiteral("Text2")].text();
    in.cordeSaumon = m[QStringLiteral("Text3")].text();
    in.decalageX = nombre(b[QStringLiteral("Text8")].text());
    in.decalageY = nombre(b[QStringLiteral("Text18")].text());
    in.vitesseDecoupe = m[QStringLiteral("HScroll1")].value();
    return in;
}

void appliqueEstimation(const drive::EstimationChoice& choix) {
    FormModel& b = form(QStringLiteral("BLOC"));
    FormModel& m = form(QStringLiteral("Main"));
    b[QStringLiteral("HScroll8")].setValue(choix.vitesse);
    b[QStringLiteral("HScroll9")].setValue(choix.chauffe);
    m[QStringLiteral("Text22")].setText(choix.peauEmplanture);
    m[QStringLiteral("Text28")].setText(choix.peauSaumon);
    // The skins are written before this, so whatever reads them once the button is checked finds
    // the chosen values. A button already checked is left alone.
    if (!m[QStringLiteral("Togglebutton3")].checked()) m[QStringLiteral("Togglebutton3")].setChecked(true);
}

} // namespace vx
