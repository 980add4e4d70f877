// The wing dimensions: chords, thicknesses and span checked on leaving their
// fields, the thickness locks, the sweep with the tip alignment presets, the
// washout and the dihedral.
#include "main_controller.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/messages.h"
#include "main_helpers.h"
#include "main_services.h"
#include "platform/keyfilters.h"
#include "platform/numbers.h"

#include <cmath>
#include <optional>

namespace vx::mainwin {

namespace {

// The value of a plain number field; a pasted text that is not a number
// counts by the number it begins with.
double valueOrLeading(const Control& c) {
    if (auto v = valueOf(c)) return *v;
    return leadingOf(c);
}

// Normalises a plain field: its value in shortest form with the decimal comma.
void normalise(Control& c) { c.setText(shortest(valueOrLeading(c))); }

} // namespace

// ---- Root chord ----------------------------------------------------------

void MainController::rootChordCheck(bool enter) {
    // Text2_LostFocus passes false and the Enter branch of Text2_KeyPress passes true. With true
    // the typed text is not normalised first, and a field of blanks counts as empty.
    Control& root = f_[QStringLiteral("Text2")];
    Control& tip = f_[QStringLiteral("Text3")];
    lastCheckStopped_ = false;
    // 1. Empty (on Enter: blank) becomes "0"; on leaving, normalised.
    ignoring([&] {
        const bool empty = enter ? root.text().trimmed().isEmpty() : root.text().isEmpty();
        if (empty) root.setText(QStringLiteral("0"));
        if (!enter) {
            // Text that does not read as a number is left alone here; step 2 then judges it by the
            // number it begins with.
            if (auto v = valueOf(root)) root.setText(shortest(*v));
        }
    });
    // 2. Below the tip chord or below 1: message 15, the tip chord's text.
    if (leadingOf(root) < leadingOf(tip) || leadingOf(root) < 1) {
        // Root 150 against tip 200 shows the message, turns the root into "200" and ends the
        // check, so the redraw, thickness and scale steps below are not reached from here.
        Affiche_Message(15);
        root.setText(tip.text());
        lastCheckStopped_ = true;
        return;
    }
    // 3. The whole millimetres only.
    ignoring([&] { root.setText(shortest(std::fabs(leadingOf(root)))); });
    // 4, 5. Redraw, the thicknesses of the sides whose lock is clear follow
    // the new chord, and the scales.
    ignoring([&] { redraw(); });
    ignoring([&] { services().Calcul_Epaisseur_Auto(); });
    ignoring([&] { services().Echelle_Graphiques(); });
    // 6. Equal chords: no sweep.
    ignoring([&] {
        // This compares texts, not numbers. It works on the root text that step 3 has just
        // rewritten, so the step has to stay after it.
        if (root.text() == tip.text()) f_[QStringLiteral("zFleche")].setText(QStringLiteral("0"));
    });
}

void MainController::Text2_LostFocus() {
    handler([this] { rootChordCheck(false); });
}

// ---- Tip chord -----------------------------------------------------------

void MainController::tipChordCheck() {
    Control& tip = f_[QStringLiteral("Text3")];
    Control& root = f_[QStringLiteral("Text2")];
    lastCheckStopped_ = false;
    // 1. Empty or 0: "1"; normalised.
    if (tip.text().isEmpty() || leadingOf(tip) == 0) tip.setText(QStringLiteral("1"));
    // Normalised before the comparison, so a value that passes is already in its final form when
    // the chart is redrawn.
    normalise(tip);
    // 2. Above the root chord: message 16, the root chord's text, focus back.
    if (leadingOf(tip) > leadingOf(root)) {
        // Tip 250 against root 200 becomes "200". The window answers focusRequested on a later
        // turn of the event loop, so the focus comes back after the focus change that started this
        // check has finished.
        Affiche_Message(16);
        tip.setText(root.text());
        emit focusRequested(QStringLiteral("Text3"));
        lastCheckStopped_ = true;
        return;
    }
    redraw();
    // With Check7 ticked, thicknessLock has opened Text4 for the user's own thickness, so a new
    // tip chord must not start the automatic calculation. The root side has no such test before
    // its call.
    if (f_[QStringLiteral("Check7")].value() != 1) services().Calcul_Epaisseur_Auto();
    services().Echelle_Graphiques();
}

void MainController::Text3_LostFocus() {
    handler([this] { tipChordCheck(); });
}

// ---- Root thickness ------------------------------------------------------

void MainController::rootThicknessCheck(bool enter) {
    Control& root = f_[QStringLiteral("Text1")];
    Control& tip = f_[QStringLiteral("Text4")];
    lastCheckStopped_ = false;
    // On Enter the text stays as typed and is judged by its leading number; on leaving, it is
    // filled and normalised first.
    if (!enter) {
        if (root.text().isEmpty()) root.setText(QStringLiteral("0"));
        normalise(root);
    }
    // Below 1: message 9 and "1".
    const double v = enter ? leadingOf(root) : valueOrLeading(root);
    if (v < 1) {
        Affiche_Message(9);
        root.setText(QStringLiteral("1"));
        lastCheckStopped_ = true;
        return;
    }
    // Below the tip thickness: message 10, the tip thickness's text; go on.
    if (leadingOf(root) < leadingOf(tip)) {
        // This correction does not stop the check, unlike the one above: lastCheckStopped_ stays
        // false and the drawing follows the new text. Root 8 against tip 10 goes on as "10".
        Affiche_Message(10);
        root.setText(tip.text());
    }
    redraw();
    services().Echelle_Graphiques();
}

void MainController::Text1_LostFocus() {
    handler([this] { rootThicknessCheck(false); });
}

// ---- Tip thickness -------------------------------------------------------

void MainController::tipThicknessCheck() {
    Control& tip = f_[QStringLiteral("Text4")];
    Control& root = f_[QStringLiteral("Text1")];
    lastCheckStopped_ = false;
    if (tip.text().isEmpty()) tip.setText(QStringLiteral("1"));
    normalise(tip);
    if (valueOrLeading(tip) < 1) {
        Affiche_Message(12);
        tip.setText(QStringLiteral("1"));
        lastCheckStopped_ = true;
        return;
    }
    // Tested after the lower limit, so the tip is at least 1 here. Tip 25 against root 20 becomes
    // "20", and the check carries on to the drawing and the spar depth.
    if (leadingOf(tip) > leadingOf(root)) {
        Affiche_Message(18);
        tip.setText(root.text());
    }
    redraw();
    services().Calcul_Epaisseur_Auto();
    services().Echelle_Graphiques();
    // The spar depth is at most half the tip thickness.
    Control& depth = f_[QStringLiteral("Text10")];
    // Taken after the corrections above, so the limit follows the final tip thickness. Halves
    // round to the even number: tip 9 gives 4.5 and a limit of 4, tip 11 gives 5.5 and a limit of
    // 6.
    const double max = num::roundHalfEven(valueOrLeading(tip) / 2);
    depth.setRange(depth.minimum(), max);
    // A depth already in the field is pulled down to the new limit: 8 with a tip of 10 becomes
    // "5". Text that is not a number is left as it is.
    if (auto d = valueOf(depth); d && *d > max) depth.setText(shortest(max));
}

void MainController::Text4_LostFocus() {
    handler([this] { tipThicknessCheck(); });
}

// ---- Span ----------------------------------------------------------------

void MainController::spanCheck() {
    Control& span = f_[QStringLiteral("Text17")];
    if (span.text().isEmpty()) span.setText(QStringLiteral("1"));
    // Tested apart from the empty text, because "0" or "0,0" also has to give way to 1 before the
    // scales are worked out from the span.
    if (valueOrLeading(span) == 0) span.setText(QStringLiteral("1"));
    normalise(span);
    services().Echelle_Graphiques();
}

void MainController::Text17_LostFocus() {
    handler([this] { spanCheck(); });
}

// ---- Enter and the key filter --------------------------------------------

namespace {
// The character code of carriage return, which the window's event filter passes in for both Enter
// keys.
constexpr int kEnter = 13;
int filtered(int key) { return keys::verifInteger(static_cast<std::int16_t>(key), nullptr, false); }
} // namespace

int MainController::Text2_KeyPress(int key) {
    // lastCheckStopped_ carries the outcome out of the handler's lambda. A stopped check returns
    // 13 unchanged, and the window then lets Enter through to the field; otherwise the key filter
    // decides, and a result of 0 drops the key. Text3, Text1 and Text4 follow the same pattern.
    if (key == kEnter) {
        lastCheckStopped_ = false;
        handler([this] { rootChordCheck(true); });
        if (lastCheckStopped_) return key;
    }
    return filtered(key);
}

int MainController::Text3_KeyPress(int key) {
    if (key == kEnter) {
        lastCheckStopped_ = false;
        handler([this] { tipChordCheck(); });
        if (lastCheckStopped_) return key;
    }
    return filtered(key);
}

int MainController::Text1_KeyPress(int key) {
    if (key == kEnter) {
        lastCheckStopped_ = false;
        handler([this] { rootThicknessCheck(true); });
        if (lastCheckStopped_) return key;
    }
    return filtered(key);
}

int MainController::Text4_KeyPress(int key) {
    if (key == kEnter) {
        lastCheckStopped_ = false;
        handler([this] { tipThicknessCheck(); });
        if (lastCheckStopped_) return key;
    }
    return filtered(key);
}

int MainController::Text17_KeyPress(int key) {
    // spanCheck corrects the field without stopping, so there is no outcome to test and the filter
    // decides on the key in both cases.
    if (key == kEnter) handler([this] { spanCheck(); });
    return filtered(key);
}

// ---- Thickness locks -----------------------------------------------------

void MainController::thicknessLock(bool root) {
    Control& lock = f_[root ? QStringLiteral("Check6") : QStringLiteral("Check7")];
    Control& field = f_[root ? QStringLiteral("Text1") : QStringLiteral("Text4")];
    Control& kept = f_[root ? QStringLiteral("Text29") : QStringLiteral("Text30")];
    // Value 1 opens the field and brings back the kept thickness, provided the kept text is a
    // number. With "24" in Text1, clearing Check6 stores "24" in Text29, and ticking it again
    // restores "24" over whatever was calculated meanwhile.
    if (lock.value() == 1) {
        field.setEnabled(true);
        if (valueOf(kept)) field.setText(kept.text());
    } else {
        field.setEnabled(false);
        // The text must be kept before the automatic calculation runs, as that may replace it.
        kept.setText(field.text());
        services().Calcul_Epaisseur_Auto();
    }
}

void MainController::Check6_Click() {
    handler([this] { thicknessLock(true); });
}

void MainController::Check7_Click() {
    handler([this] { thicknessLock(false); });
}

// ---- Sweep and alignment -------------------------------------------------

void MainController::Combo1_Click() {
    handler([this] {
        Control& sweep = f_[QStringLiteral("zFleche")];
        const int index = f_[QStringLiteral("Combo1")].listIndex();
        // zFleche_Change selects index 3 for a sweep that matches no preset; it returns here so
        // that the user's own sweep is kept.
        if (index != 0 && index != 1 && index != 2) return;
        // Handled before the chords are read, so no sweep can be chosen even while a chord field
        // holds no number.
        if (index == 2) {
            sweep.setText(QStringLiteral("0"));
            return;
        }
        const auto root = valueOf(f_[QStringLiteral("Text2")]);
        const auto tip = valueOf(f_[QStringLiteral("Text3")]);
        // The error names the chord field the user sees, by its caption.
        if (!root || !tip)
            throw VxError(err::TypeMismatch,
                          Texte_Erreur_Champ(err::TypeMismatch, QStringLiteral("Type mismatch"),
                                             f_[root ? QStringLiteral("Label3") : QStringLiteral("Label2")].caption(),
                                             f_[root ? QStringLiteral("Text3") : QStringLiteral("Text2")].text()));
        // Root 200 and tip 120 give a difference of 80: index 0 sets a sweep of 80, index 1 sets
        // 40.
        const double d = *root - *tip;
        sweep.setText(shortest(index == 0 ? d : d / 2));
    });
}

void MainController::zFleche_Change() {
    handler([this] {
        Control& sweep = f_[QStringLiteral("zFleche")];
        try {
            if (sweep.text().isEmpty()) sweep.setText(QStringLiteral("0"));
            const auto root = valueOf(f_[QStringLiteral("Text2")]);
            const auto tip = valueOf(f_[QStringLiteral("Text3")]);
            if (!root || !tip) throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            // The sweep text is matched against the presets in their shortest form. With chords
            // 200 and 120, "80" selects 0, "40" selects 1, "0" selects 2 and "55" selects 3. With
            // equal chords "0" selects 0, because the full difference is tested first.
            const double d = *root - *tip;
            const QString t = sweep.text();
            int index = 3;
            if (t == shortest(d)) index = 0;
            else if (t == shortest(d / 2)) index = 1;
            else if (t == QLatin1String("0")) index = 2;
            f_[QStringLiteral("Combo1")].setListIndex(index);
            const auto v = valueOf(sweep);
            if (!v) throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            g().Fleche_Aile = *v;
        } catch (const std::exception&) {
            // A chord that is not a number ends here too, not just a bad sweep. Fleche_Aile is
            // assigned last in the block, so a failure before that leaves it unchanged by this
            // pass.
            sweep.setText(QStringLiteral("0"));
        }
    });
}

// ---- Washout -------------------------------------------------------------

void MainController::Text15_Change() {
    handler([this] {
        Control& washout = f_[QStringLiteral("Text15")];
        // Each step catches its own errors, so a failure puts the washout back to "0" and the
        // following steps still run with that value.
        auto step = [&](auto&& fn) {
            try {
                fn();
            } catch (const std::exception&) {
                washout.setText(QStringLiteral("0"));
            }
        };
        step([&] {
            if (washout.text().trimmed().isEmpty()) washout.setText(QStringLiteral("0"));
        });
        step([&] {
            // While the block form is open it shows the same washout, so the text is copied there
            // and the form is asked to the front.
            if (g().Bloc_Ouvert) {
                emit focusRequested(QStringLiteral("BLOC"));
                form(QStringLiteral("BLOC"))[QStringLiteral("Text6")].setText(washout.text());
            }
        });
        // With cut features on, the tip outline is rebuilt as a whole, so the plain restore and
        // turn below must not run as well.
        if (decoupes()) {
            step([&] { services().Applique_Decoupes(false); });
            return;
        }
        step([&] {
            if (!washout.enabled()) return;
            // The loaded profile goes back first, so that the turn starts from the unturned
            // outline. Changing 2 degrees to 3 must give 3, not 5.
            services().restoreProfile(false);
            const auto v = valueOf(washout);
            if (!v) throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            services().Vrillage_Saumon(*v);
        });
    });
}

// ---- Dihedral ------------------------------------------------------------

void MainController::Text27_Change() {
    handler([this] {
        Control& dihedral = f_[QStringLiteral("Text27")];
        try {
            if (dihedral.text().isEmpty()) dihedral.setText(QStringLiteral("0"));
            const auto v = valueOf(dihedral);
            if (!v) throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            // Rewritten in shortest form and then read back, so Diedre_Aile holds the value that
            // the field shows.
            dihedral.setText(shortest(*v));
            const auto now = valueOf(dihedral);
            if (!now) throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            g().Diedre_Aile = *now;
        } catch (const std::exception&) {
            dihedral.setText(QStringLiteral("0"));
        }
    });
}

} // namespace vx::mainwin
