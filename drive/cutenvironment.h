#pragma once
// What the positioning moves and the cut read and write of the form that
// launches them: the block form "BLOC", or the cut wizard "F_CDS" for the
// status line and the progress bar while the wizard is in use (CDS_Actif).
//
// The motion routines call it from the motion thread. The block form's side
// (app/formcutenvironment.h) takes the form's values on the window thread when
// it is made (just before the motion starts) and hands every write to the
// window thread; the in-memory environment serves tests and the probe.
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace vx::drive {

class CutEnvironment {
public:
    virtual ~CutEnvironment() = default;

    // The text of a placement box of the block form, as it holds it:
    // "Text2" and "Text21" (leading-edge lines), "Text19" and "Text20"
    // (trailing-edge lines), "Text29" and "Text30" (bottom lines), "Text32"
    // and "Text23" (top lines), "Text33" (bottom at the panel end), "Text12"
    // (block offset), "Text8" and "Text18" (wing offsets), "Prechauffe"
    // (pre-heat seconds), "Text10" (the panel's width, its span). A box the form does not hold gives the empty text.
    virtual QString placement(const QString& box) const = 0;

    // True when the wing-side option "Aile Gauche" (Option1(0)) is selected.
    virtual bool aileGauche() const = 0;

    // The leading-edge clearance list's index (I_degagement), -1 for none.
    virtual int degagement() const = 0;

    // The block form's state text Tag: "assist", "free", "Pos", "0", "X", "".
    virtual QString tag() const = 0;
    virtual void setTag(const QString& tag) = 0;

    // The status line (Text14 of the status form).
    virtual void statut(const QString& text) = 0;
    virtual QString statutTexte() const = 0;

    // The progress bar (ProgressBar1 of the status form): its Max and Value.
    virtual void progressionMax(std::int64_t max) = 0;
    virtual void progression(std::int64_t value) = 0;
    // The words the progress bar shows before its percentage: the phase of a
    // simulation that runs, "" for none.
    virtual void phase(const QString&) {}

    // What the cut executor further reads and writes. The state of the
    // status form's heat button (PB_Chauffe, 1 on); the block form's heat
    // slider HScroll9; the block form's heat button, set at the end of a
    // cut; the number of rows of the root profile, shown in the status line.
    virtual int chauffeStatut() const { return 0; }
    virtual int curseurChauffe() const { return 0; }
    virtual void setCurseurChauffe(int) {}
    virtual void setChauffeBloc(int) {}
    virtual int pointsEmplanture() const { return 0; }
};

// An environment held in memory, for tests and the probe: the texts, the
// side and the Tag are set directly; every status text and progress value
// written is kept in order.
class MemoryCutEnvironment : public CutEnvironment {
public:
    QString placement(const QString& box) const override { return textes.value(box); }
    bool aileGauche() const override { return gauche; }
    int degagement() const override { return indexDegagement; }
    QString tag() const override { return etat; }
    void setTag(const QString& t) override { etat = t; tags << t; }
    void statut(const QString& text) override { statuts << text; }
    QString statutTexte() const override { return statuts.isEmpty() ? QString() : statuts.last(); }
    void progressionMax(std::int64_t max) override { maximum = max; }
    void progression(std::int64_t value) override { valeurs.push_back(value); }
    void phase(const QString& text) override { phases << text; }
    int chauffeStatut() const override { return chauffe; }
    int curseurChauffe() const override { return hscroll9; }
    void setCurseurChauffe(int v) override { hscroll9 = v; }
    void setChauffeBloc(int e) override { chauffeBloc = e; }
    int pointsEmplanture() const override { return lignesEmplanture; }

    QHash<QString, QString> textes;
    bool gauche = false;
    int indexDegagement = -1;
    QString etat;
    QStringList tags;                 // every Tag written, in order
    QStringList statuts;              // every status text written, in order
    std::int64_t maximum = 0;
    std::vector<std::int64_t> valeurs; // every progress value written, in order
    QStringList phases;               // every progress bar phase written, in order
    int chauffe = 0;                  // the status form's heat button
    int hscroll9 = 125;               // BLOC.HScroll9
    int chauffeBloc = 0;              // BLOC.PB_Chauffe
    int lignesEmplanture = 0;         // rows of the root profile
};

} // namespace vx::drive
