#pragma once
// The block form's displays as the live cut display writes them
// (drive::VueBloc), over the form's models: the three charts "MSChart1" to
// "MSChart3" (the section chart of the cut wizard while it is in use), the
// status line Text14 of "BLOC" (of "F_CDS" while CDS_Actif is true), the
// duration Label32 and the lamps Led(0) to Led(10). Writing a cell that
// already holds the value changes nothing, so that a refresh at display rate
// redraws only what moved.
//
// AffichageDirect runs the display's refresh every 33 ms while a run of the
// block form goes on: the form starts it when a cut or a simulation starts
// and stops it once the run has ended (one last refresh then).
#include "drive/affichagedecoupe.h"

#include <QList>
#include <QObject>
#include <QTimer>

namespace vx::bloc {

class GraphiqueBloc;

// The view that the chart named `graphiqueCourant` (Graphique_Courant:
// "MSChart1" the top view, "MSChart2" the front view, blanks around it
// allowed) puts in front; Aucune for any other name.
drive::VueGraphique vueDevant(const QString& graphiqueCourant);

class VueBlocModeles : public drive::VueBloc {
public:
    std::optional<double> cellule(drive::VueGraphique graphique, int ligne, int colonne, bool* existe) const override;
    bool setCellule(drive::VueGraphique graphique, int ligne, int colonne, double valeur) override;
    bool statut(QString* texte) const override;
    bool setStatut(const QString& texte) override;
    void montreStatut() override;
    void setDuree(const QString& texte) override;
    bool led(int k) const override;
    void setLed(int k, bool visible) override;

    // The charts written since the last call are told once each, so a
    // refresh that writes several cells of a chart redraws it once.
    void signaleChangements();

private:
    QList<GraphiqueBloc*> changes_;
};

class AffichageDirect : public QObject {
    Q_OBJECT
public:
    explicit AffichageDirect(QObject* parent = nullptr);

    // A run starts: the refresh every drive::AffichageDecoupe::kPeriodeMs.
    void demarre();
    // The run has ended: one last refresh, then the timer stops.
    void arrete();
    bool actif() const { return timer_.isActive(); }
    // One refresh now.
    void rafraichit();
    int rafraichissements() const { return rafraichissements_; }

private:
    QTimer timer_;
    drive::AffichageDecoupe affichage_;
    VueBlocModeles vue_;
    int rafraichissements_ = 0;
};

} // namespace vx::bloc
