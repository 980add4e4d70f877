#pragma once
// What the positioning moves and the cut read of the form that launches
// them: its placement boxes, the wing side, the clearance, its state text and
// its heat settings, as they stood when the run started. What a run shows
// (the status line, the progress, the form's state text and heat controls
// put back) are reports of the drive (drive/driveevents.h).
//
// The motion routines call it from the motion thread. The block form's side
// (app/formcutenvironment.h) takes the form's values on the window thread when
// it is made (just before the motion starts) and hands every write to the
// window thread; the in-memory environment serves tests and the probe.
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vx::drive {

// A box of the block form as a run reads it: its text as the form held it
// when the run started ("" for a box the form does not hold) and the name
// that a message gives it. The step that uses a box reads it its own way.
class PlacementBox {
public:
    PlacementBox() = default;
    PlacementBox(QString name, QString text) : name_(std::move(name)) { setText(std::move(text)); }

    void setText(QString text) {
        text_ = std::move(text);
        whole_ = num::system(text_);
        leading_ = num::leading(text_);
    }
    const QString& name() const { return name_; }
    const QString& text() const { return text_; }
    // Nothing but blanks.
    bool blank() const { return text_.trimmed().isEmpty(); }
    // The number the text begins with, written with a decimal point ("12,75"
    // gives 12); 0 when there is none.
    double leading() const { return leading_; }
    // The whole text in the comma notation, if it is one.
    const std::optional<double>& whole() const { return whole_; }
    // The whole text in the comma notation; error 13 naming the box otherwise.
    double number() const {
        if (whole_) return *whole_;
        throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch : la case %1 du bloc (« %2 ») n'est pas un nombre.")
                                             .arg(name_, text_));
    }

private:
    QString name_;
    QString text_;
    std::optional<double> whole_;
    double leading_ = 0;
};

// The boxes of the block form that the positioning moves and the cut read.
struct BlockPlacement {
    PlacementBox trailingEdgeRoot, trailingEdgeTip;   // the trailing-edge lines, root side and far side
    PlacementBox bottomRoot, bottomTip;               // the bottom lines
    PlacementBox blockOffset;                         // the block's offset along X
    PlacementBox panelWidth;                          // the panel's width (its span)
    PlacementBox preheat;                             // pre-heat seconds
};

class CutEnvironment {
public:
    virtual ~CutEnvironment() = default;

    // The placement boxes, as the form held them when the run started.
    virtual const BlockPlacement& placement() const = 0;

    // True when the wing-side option "Aile Gauche" (Option1(0)) is selected.
    virtual bool aileGauche() const = 0;

    // The leading-edge clearance list's index (I_degagement), -1 for none.
    virtual int degagement() const = 0;

    // The block form's state text when the run started: "assist", "free",
    // "Pos", "0", "X", "".
    virtual QString tag() const = 0;

    // What the cut executor further reads: the state of the status form's
    // heat button (1 on); the block form's heat slider; the number of rows
    // of the root profile, shown in the status line.
    virtual int chauffeStatut() const { return 0; }
    virtual int curseurChauffe() const { return 0; }
    virtual int pointsEmplanture() const { return 0; }
};

// An environment held in memory, for tests and the probe: every value is
// set directly.
class MemoryCutEnvironment : public CutEnvironment {
public:
    const BlockPlacement& placement() const override { return boites; }
    bool aileGauche() const override { return gauche; }
    int degagement() const override { return indexDegagement; }
    QString tag() const override { return etat; }
    int chauffeStatut() const override { return chauffe; }
    int curseurChauffe() const override { return hscroll9; }
    int pointsEmplanture() const override { return lignesEmplanture; }

    BlockPlacement boites;
    bool gauche = false;
    int indexDegagement = -1;
    QString etat;
    int chauffe = 0;                  // the status form's heat button
    int hscroll9 = 125;               // BLOC.HScroll9
    int lignesEmplanture = 0;         // rows of the root profile
};

} // namespace vx::drive
