#pragma once
// The block form's three stacked 2D charts as the form holds them: the top
// view "MSChart1", the front view "MSChart2" and the section view
// "MSChart3", made as children of the form's view frame. The form places
// them (the layout gives each its geometry), binds its buttons to the
// handlers of bloc_vues.h (Command8 "Basc" to Command8_Click, Loupe(i) to
// Loupe_Click(i); Check1 and Check2 act through their model controls) and
// fills "&Elargir 2D" with setCommandeElargir2D.
//
// The chart brought to the front in the model is raised here, and after it
// the controls that stay above the charts: Check2 "Points On / Off" and
// Command8 "Basc", found by objectName among the frame's children. The
// window that holds the frame reports its being shown or hidden
// (setFormeVisible), which sends the section view to the block form or to
// the cut wizard.
#include "ui/block/vue_graphique_bloc.h"

#include <QObject>
#include <QPointer>
#include <array>

class QWidget;

namespace vx::bloc {

class VuesBloc : public QObject {
    Q_OBJECT
public:
    // Makes the three charts in `cadre` (the view frame), installs the views'
    // logic (installeVues), gives them the state of a new form (Charge_Vues;
    // a form that is loaded again without making new charts calls it at its
    // load) and shows the chart in front on top.
    explicit VuesBloc(QWidget* cadre);
    ~VuesBloc() override;

    VueGraphiqueBloc* dessus() const { return vues_[0]; }
    VueGraphiqueBloc* face() const { return vues_[1]; }
    VueGraphiqueBloc* profil() const { return vues_[2]; }
    // By name ("MSChart1" ...), nullptr for any other.
    VueGraphiqueBloc* vue(const QString& name) const;

    // Raises the chart in front, then Check2 and Command8.
    void empile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> cadre_;
    QPointer<QWidget> fenetre_;
    std::array<QPointer<VueGraphiqueBloc>, 3> vues_{};
};

} // namespace vx::bloc
