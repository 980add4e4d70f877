#pragma once
// The cut estimates form "ESTIM" ("ESTIMATIONS de la DECOUPE"): a modal
// window over the estimates model (drive/estimations.h). Its boxes are locked
// and show the model's texts; the user acts through "Calc", "+", "-",
// "Valider ces Données" and "&Quitter".
#include "core/formmodel.h"
#include "drive/estimations.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vx {

class EstimWindow : public QDialog {
    Q_OBJECT
public:
    // `calcul` runs the cut file builder as an estimate (see Estimations).
    explicit EstimWindow(drive::Estimations::Calcul calcul, QWidget* parent = nullptr);
    ~EstimWindow() override;

    // Registers the form "ESTIM" that the block form's "Estimations" opens
    // (modally), with `calcul` as every opening's "Calc".
    static void registerForm(drive::Estimations::Calcul calcul);

    drive::Estimations& modele() { return modele_; }
    QLineEdit* boite(int i) const { return boites_.value(i); }

private:
    QLineEdit* ajouteBoite(QWidget* parent, int i, const QString& couleur);
    void bouton(QPushButton* b, const std::function<void()>& corps);

    // The form's captions, translated with the form "ESTIM".
    FormModel fm_{QStringLiteral("ESTIM")};
    drive::Estimations modele_;
    QHash<int, QLineEdit*> boites_;
};

} // namespace vx
