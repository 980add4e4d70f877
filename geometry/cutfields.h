#pragma once
// What the cut-feature routines are given: the wing's fields as numbers,
// read once from their texts, the side a chart belongs to, and the
// seven-decimal rounding that the outline texts give.
#include "geometry/profilechart.h"

#include <QString>
#include <QStringView>

namespace vx::geometry {

// A field's text read as a number in the comma notation, once. The reading
// keeps whether the text was empty or not a number, so that a routine using
// it fails where it used to read the text (error 13).
class FieldNumber {
public:
    FieldNumber() = default;   // an empty text
    static FieldNumber read(QStringView text);
    static FieldNumber of(double v);
    static FieldNumber invalid();

    // The number; error 13 when the text was empty or not a number.
    double number() const;
    // The same, an empty (or blank) text counting as 0.
    double orZero() const;
    bool isNumber() const { return state_ == State::Number; }

private:
    enum class State { Empty, Number, Invalid };
    double value_ = 0;
    State state_ = State::Empty;
};

// One side's fields: its profile's name (Text5(0) / Text5(1)), chord
// (Text2 / Text3), maximum thickness (Text1 / Text4) and skin (Text22 / Text28).
struct SideFields {
    QString name;
    FieldNumber chord;
    FieldNumber thickness;
    FieldNumber skin;
};

// The leading-edge spar kinds, as the list Combo3 orders them.
enum class LeadingEdgeKind { Vertical = 0, Mortise = 1, Circular = 2 };

// Everything the cut features read from the main window.
struct WingCutInputs {
    bool cutsShown = false;            // "découpes" toggle (Togglebutton3)
    SideFields root, tip;

    bool leadingEdgeSpar = false;      // Check4
    int leadingEdgeKind = -1;          // Combo3 list index
    FieldNumber sparHeight;            // Text23
    FieldNumber sparDepth;             // Text24 ("Profondeur")
    int mortiseAngle = 0;              // angle bar VScroll2

    bool upperSlot = false;            // Check2
    bool lowerSlot = false;            // Check1
    bool slotsLeanAlike = false;       // "//" (Option3)
    FieldNumber slotPosition;          // Text8, percent of the chord
    FieldNumber slotWidth;             // Text9
    FieldNumber slotDepth;             // Text10
    FieldNumber slotAngle;             // Text16

    bool notchHole = false;            // Option1
    FieldNumber notchPosition;         // Text14
    FieldNumber notchSize;             // Text11
    FieldNumber notchHeight;           // Text25
    int notchShape = -1;               // Combo4 list index

    FieldNumber washout;               // Text15
    FieldNumber aileronDepth;          // Text20

    const SideFields& side(bool isRoot) const { return isRoot ? root : tip; }
    const SideFields& side(const ProfileChart& chart) const { return side(chart.isRoot()); }
    bool leadingEdge(LeadingEdgeKind k) const { return leadingEdgeSpar && leadingEdgeKind == int(k); }
};

// True when the chart's own skin reads above 0.
bool hasSkin(const WingCutInputs& in, const ProfileChart& chart);

// The value that its seven-decimal text "0,0000000" gives back.
double rd(double v);

// The angle in radians.
double radians(double degrees);

} // namespace vx::geometry
