#pragma once
// The keyboard jog's views over the program's form models: the main window's
// "Synchroniser", "Pente" and heat button, the block form's state and heat
// button, the gauge's captions, and "RAZ ?" asked through the dialogs.
#include "drive/clavier.h"

namespace vx {

class VuesClavierFormulaires : public drive::VuesClavier {
public:
    bool confirmeRaz() override;
    bool synchronise() const override;
    void setSynchronise(bool on) override;
    void legendes(bool cote1, bool cote2) override;
    void setEtat(const QString& etat) override;
    void setPente(const QString& pente) override;
    int chauffeBloc() const override;
    void setChauffe(int etat, bool aussiPrincipale) override;
};

// The program's one set of those views.
VuesClavierFormulaires& vuesClavier();

} // namespace vx
