#pragma once
// The handlers of the wing sections window "TRONCONS" over its form model and
// the main window's model "Main": the fields are read into the computation of
// tools/troncons.h and its results written back.
#include "tools/troncons.h"

#include "core/formmodel.h"

#include <QObject>
#include <QString>
#include <array>

namespace vx::editors {

using tools::LigneMm;
using tools::Station;
using tools::TronconsEntree;
using tools::TronconsVue;

// The form's handlers over the form model "TRONCONS".
class Troncons : public QObject {
    Q_OBJECT
public:
    Troncons();
    ~Troncons() override;

    FormModel& form() { return f_; }
    const TronconsVue& vue() const { return vue_; }

    // The load: translation and alignment list, the main window's panel
    // copied in (nothing written back while filling), then the drawing.
    void Form_Load();
    // Each activation: the texts of the chosen language again, the alignment
    // list included, keeping every value and the list's choice.
    void Form_Activate();
    // The window's size at each activation, twips.
    static constexpr int kLargeurActive = 10950;
    static constexpr int kHauteurActive = 8280;

    void Combo1_Click();
    void Text2_LostFocus();
    void Text3_LostFocus();
    // The field that takes the focus instead of `name` ("Text4(2)" gives
    // "Text1(2)"), or `name` itself.
    static QString GotFocus(const QString& name);
    // The key filter of the entry fields: digits and Backspace.
    static int KeyPress(int key);
    // "X": the labels of the defined stations shown or hidden, per view.
    void Command1_Click();

    void Dessine_Troncons();
    void Trace_Troncons();
    void Calcul_Caracteristiques_Aile();

    // Shown state of a station's label and leader, per view.
    bool etiquetteVisible(int station, bool vueEpaisseur) const;

signals:
    void focusRequested(const QString& control);
    void redrawn();

private:
    void champChange(const QString& name);
    TronconsEntree entree() const;
    double valeur(const QString& name) const;

    FormModel& f_;
    TronconsVue vue_;
    bool chargement_ = false;
    std::array<bool, 10> etiquettes_{};
};

} // namespace vx::editors
