// The cut-feature fields: skins, spar slots, leading-edge spar, notch and
// aileron depth. Each change asks for the cut redraw, which only draws while
// the cut features are shown.
#include "main_controller.h"

#include "core/globals.h"
#include "main_helpers.h"
#include "main_services.h"
#include "platform/numbers.h"

#include <cmath>
#include <optional>

namespace vx::mainwin {

namespace {
// The language index as a number (" 1" is 1); -1 when it is none.
int languageIndex() {
    // "1.5" or a text that is no number gives -1, which matches no language, so notchCaption()
    // then leaves the caption alone.
    const auto v = num::system(g().Langue);
    if (!v || *v != std::floor(*v)) return -1;
    return static_cast<int>(*v);
}
} // namespace

// ---- Skins ---------------------------------------------------------------

void MainController::Text22_Change() {
    handler([this] {
        Control& skin = f_[QStringLiteral("Text22")];
        // Writing the text raises textChanged again, so this handler can run nested; the nested
        // run finds a text that is not empty and goes straight to the drawing.
        if (skin.text().isEmpty()) skin.setText(QStringLiteral("0"));
        // This skin belongs to the root, so only the root outline is rebuilt.
        services().Applique_Decoupes(true);
    });
}

void MainController::Text28_Change() {
    handler([this] {
        Control& skin = f_[QStringLiteral("Text28")];
        // Unlike the root skin, an empty text takes the control's own minimum here, not 0.
        if (skin.text().isEmpty()) skin.setText(shortest(skin.minimum()));
        services().Applique_Decoupes(false);
    });
}

// ---- Spar slots ----------------------------------------------------------

void MainController::Check1_Click() {
    handler([this] { redraw(); });
}

void MainController::Check2_Click() {
    handler([this] { redraw(); });
}

// Brings a spar field inside its limits, then redraws. With a minimum of 2 and a maximum of 10, an
// empty text or "0" becomes 2 and "15" becomes 10, while "1" is left as it is here, since only
// zero is tested at the low end.
void MainController::sparBounds(const QString& name, bool normalise) {
    Control& c = f_[name];
    // An empty text takes the minimum without being read; a text that is not
    // a number is left for the control to keep.
    if (c.text().isEmpty()) {
        c.setText(shortest(c.minimum()));
    } else if (auto v = valueOf(c); v && *v == 0) {
        c.setText(shortest(c.minimum()));
    }
    // The value is read again because the step above may have replaced the text.
    if (auto v = valueOf(c); v && *v > c.maximum()) c.setText(shortest(c.maximum()));
    if (normalise) {
        // Only Text10 asks for this rewriting of an accepted number; Text8 and Text9 keep the text
        // as typed.
        if (auto v = valueOf(c)) c.setText(shortest(*v));
    }
    redraw();
}

void MainController::Text8_Change() {
    handler([this] { sparBounds(QStringLiteral("Text8"), false); });
}

void MainController::Text9_Change() {
    handler([this] { sparBounds(QStringLiteral("Text9"), false); });
}

void MainController::Text10_Change() {
    handler([this] { sparBounds(QStringLiteral("Text10"), true); });
}

void MainController::Text16_Change() {
    handler([this] {
        Control& angle = f_[QStringLiteral("Text16")];
        // The empty text is replaced before the redraw, so the drawing finds a number to read.
        if (angle.text().isEmpty()) angle.setText(QStringLiteral("0"));
        redraw();
    });
}

// ---- Leading-edge spar ---------------------------------------------------

void MainController::Check4_Click() {
    handler([this] {
        // This check runs even while the cut features are hidden; only the redraw after it depends
        // on them.
        services().Verif_Peau_Mortaise();
        redraw();
    });
}

void MainController::Combo3_Click() {
    handler([this] {
        services().Verif_Peau_Mortaise();
        const int index = f_[QStringLiteral("Combo3")].listIndex();
        // The shape is recorded whether or not the cut features are shown, unlike the notch shape
        // in Combo4_Click(), which is kept only while they are.
        g().Type_BA = index;
        if (decoupes()) {
            // The scroll bar goes with the second entry of the list alone.
            f_[QStringLiteral("VScroll2")].setVisible(index == 1);
            redraw();
        }
    });
}

// The first size entered serves for both fields: with Text24 at 0, typing 5 in Text23 puts 5 in
// Text24 too. Once the other field holds a value other than zero it is left alone, so the two can
// then differ.
void MainController::leadingEdgeFill(const QString& self, const QString& other) {
    Control& c = f_[self];
    Control& o = f_[other];
    if (c.text().isEmpty()) c.setText(shortest(c.minimum()));
    if (leadingOf(o) == 0) {
        // This write runs the other field's handler in turn; with a value other than zero it finds
        // this field filled and copies nothing back.
        if (auto v = valueOf(c)) o.setText(shortest(*v));
    }
    redraw();
}

void MainController::Text23_Change() {
    handler([this] { leadingEdgeFill(QStringLiteral("Text23"), QStringLiteral("Text24")); });
}

void MainController::Text24_Change() {
    handler([this] { leadingEdgeFill(QStringLiteral("Text24"), QStringLiteral("Text23")); });
}

void MainController::VScroll2_Change() {
    handler([this] { redraw(); });
}

// ---- Notch ---------------------------------------------------------------

void MainController::notchCaption() {
    Control& notch = f_[QStringLiteral("Option1")];
    const int lang = languageIndex();
    if (notch.value() == 1) {
        if (lang == 0) notch.setCaption(QStringLiteral("Oui"));
        else if (lang == 1) notch.setCaption(QStringLiteral("Yes"));
        else if (lang == 2) notch.setCaption(QStringLiteral("Si"));
    } else {
        if (lang == 0) notch.setCaption(QStringLiteral("Non"));
        else if (lang == 1 || lang == 2) notch.setCaption(QStringLiteral("No"));
    }
}

void MainController::Option1_Click() {
    handler([this] {
        notchCaption();
        redraw();
    });
}

void MainController::Combo4_Click() {
    handler([this] {
        // Only a shape chosen with the notch on and the cut features shown
        // is remembered.
        if (f_[QStringLiteral("Option1")].value() != 1 || !decoupes()) return;
        // The list index decides the rest: only entry 1 shows Text25 and its label, and any other
        // hides both.
        const int index = f_[QStringLiteral("Combo4")].listIndex();
        g().Type_Saignee = index;
        // The controller has no widgets, so the window is asked by signal to move the focus.
        emit focusRequested(QStringLiteral("Text11"));
        f_[QStringLiteral("Text25")].setVisible(index == 1);
        f_[QStringLiteral("Label25")].setVisible(index == 1);
        redraw();
    });
}

void MainController::Text14_Change() {
    handler([this] {
        Control& offset = f_[QStringLiteral("Text14")];
        if (offset.text().isEmpty()) offset.setText(QStringLiteral("0"));
        redraw();
    });
}

void MainController::notchSize(const QString& name) {
    Control& c = f_[name];
    if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
    // A size that reads as zero asks for no redraw, which includes a field just filled with "0"
    // because it was empty.
    if (leadingOf(c) != 0) redraw();
}

void MainController::Text11_Change() {
    handler([this] { notchSize(QStringLiteral("Text11")); });
}

void MainController::Text25_Change() {
    handler([this] { notchSize(QStringLiteral("Text25")); });
}

// ---- Aileron -------------------------------------------------------------

void MainController::Text20_Change() {
    handler([this] {
        Control& depth = f_[QStringLiteral("Text20")];
        if (depth.text().isEmpty()) depth.setText(shortest(depth.minimum()));
        // Rewritten before the limit is tested, so the limit below has the last word on the text.
        if (auto v = valueOf(depth)) depth.setText(shortest(*v));
        // The depth may take at most 30 % of the root chord in Text2: with a chord of 200 the
        // limit is 60, so "75" becomes 60 and "45" stays. The limit is worked out when the depth
        // changes, from the chord as it is then.
        const double limit = 0.3 * leadingOf(f_[QStringLiteral("Text2")]);
        if (auto v = valueOf(depth); v && *v > limit) depth.setText(shortest(limit));
        if (decoupes()) {
            services().Applique_Decoupes(false);
            services().Applique_Decoupes(true);
        }
    });
}

} // namespace vx::mainwin
