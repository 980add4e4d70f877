#pragma once
// The widgets of the block form's material, heat and speed panel, bound to
// its model "BLOC" (the logic is in bloc_materiau.h). The block form's
// window holds them where its layout puts them:
//  - Combo2, the material list of the placement tab (frame "Matériau");
//  - the frame "Chauffe / Vitesse": the material list Combo3, the heat mode
//    buttons Heat(0)/Heat(1) with Label13, the heat bar HScroll9 with Indice
//    and "%", the speed bar HScroll8 with "Vitesse", INdice2 and "mm/s", and
//    the three speed presets Command11(0..2); the form adds its own heat
//    button PB_Chauffe to the frame's layout;
//  - the cut tab's duration read-out Label32 with "Durée " and "x"
//    (Command10), and the run's status line Text14.
// Each widget carries its control's name as objectName.
#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QWidget;

namespace vx {
class Control;
}

namespace vx::bloc {

class PanneauMateriau;

// The material list of the placement tab.
QComboBox* creeCombo2(QWidget* parent);

// A list bound to a material list control (Combo2, Combo3, the cut wizard's
// I_Matiere): each entry shows the material's name, "libre" in the chosen
// language; the control's items stay the whole lines.
QComboBox* listeMateriaux(QWidget* parent, Control& c);

// The frame "Chauffe / Vitesse" (installs the panel's logic when needed).
class CadreChauffeVitesse : public QGroupBox {
    Q_OBJECT
public:
    explicit CadreChauffeVitesse(QWidget* parent = nullptr);
};

// The duration row of the cut tab: "Durée ", Label32 and "x".
QWidget* creeDuree(QWidget* parent);

// The run's status line Text14 (hidden until a run shows it).
QLineEdit* creeLigneEtat(QWidget* parent);

} // namespace vx::bloc
