#pragma once
// Main window fields for the cut-feature tests (leading-edge spar, skin,
// washout, notch, pipeline).
#include "../outline_fields.h"
#include "geometry/extents.h"
#include "platform/vxerror.h"

#include <optional>

class OutlinesTest : public OutlineFieldsTest {
protected:
    void SetUp() override {
        resetMainFields();
        // Fields as the main window starts (chords 100, thicknesses 30, skins 1, washout 1).
        set("Text8", "7");
        set("Text23", "3");
        set("Text24", "3");
        set("Text14", "5");
        set("Text11", "5");
        set("Text25", "5");
        set("Text20", "0");   // no aileron notch unless a test asks for one
        main("Combo3").setItems({QStringLiteral("Vertical"), QStringLiteral("Mortaise"), QStringLiteral("Circulaire")});
        main("Combo4").setItems({QStringLiteral("Cercle"), QStringLiteral("Rectangle"), QStringLiteral("Losange")});
        main("Combo3").setListIndex(0);
        main("Combo4").setListIndex(0);
        scriptDialogs();
    }
};
