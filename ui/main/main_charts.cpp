// The chart interaction of the main window (scale buttons, point read-outs)
// and the two commands that open the block form: GO and the block view.
#include "main_controller.h"
#include "app/wingfields.h"
#include "main_services.h"

#include "core/globals.h"
#include "core/messages.h"
#include "core/numentry_model.h"
#include "geometry/chartscales.h"
#include "geometry/profilechart.h"
#include "platform/numbers.h"
#include "ui/common/formregistry.h"

namespace vx::mainwin {

namespace {
constexpr double kPlotLeft = 50;
constexpr double kPlotStep = 650;
constexpr double kPlotMaxRight = 24000;
} // namespace

// ---- Scale buttons ---------------------------------------------------------

void MainController::Command5_Click(int index) {
    handler([index] {
        if (index < 0 || index > 3) return;
        const bool root = index == 0 || index == 2;
        ProfileChart& chart = root ? rootChart() : tipChart();
        if (index < 2) {
            // A shrinking press that would put the right edge on or before the
            // left edge does nothing.
            if (chart.plotRight() - kPlotStep <= kPlotLeft) return;
            chart.setPlotLeft(kPlotLeft);
            chart.setPlotRight(chart.plotRight() - kPlotStep);
        } else {
            if (!(chart.plotRight() < kPlotMaxRight)) {
                vx::Affiche_Zoom(index);
                return;
            }
            chart.setPlotLeft(kPlotLeft);
            chart.setPlotRight(chart.plotRight() + kPlotStep);
        }
        vx::Affiche_Zoom(index);
    });
}

// ---- Point read-out --------------------------------------------------------

void MainController::pointReadout(bool root, int series, int row) {
    try {
        const ProfileChart& chart = root ? rootChart() : tipChart();
        if (series < 1 || series > 2 || row < 1 || row > chart.rowCount()) return;
        const int xCol = series == 1 ? 1 : 3;
        if (chart.columnCount() < xCol + 1) return;
        const QStringList names = root ? QStringList{QStringLiteral("Text18"), QStringLiteral("Text19"), QStringLiteral("Text32")}
                                       : QStringList{QStringLiteral("Text6"), QStringLiteral("Text7"), QStringLiteral("Text31")};
        f_[names[0]].setText(chart.cell(row, xCol));
        f_[names[1]].setText(chart.cell(row, xCol + 1));
        f_[names[2]].setText(QStringLiteral("Pt ") + QString::number(row));
    } catch (...) {
        // The read-out ignores every error and keeps what it showed.
    }
}

// ---- Growing by the skins --------------------------------------------------

namespace {
struct Champ {
    const char* field;
    const char* skin;
    const char* label;
};
const Champ kPeaux[] = {
    {"Text2", "Text22", "Label2"},
    {"Text1", "Text22", "Label1"},
    {"Text3", "Text28", "Label3"},
    {"Text4", "Text28", "Label4"},
};
} // namespace

bool MainController::checkSkinFields() {
    for (const Champ& c : kPeaux) {
        for (const char* name : {c.field, c.skin}) {
            Control& ctl = f_[QLatin1String(name)];
            if (!num::system(ctl.text())) {
                QString label = f_[QLatin1String(name == c.field ? c.label : name)].caption();
                label.remove(u'&');
                if (label.isEmpty()) label = QLatin1String(name);
                Affiche_Message(60, label);
                emit focusRequested(QLatin1String(name));
                return false;
            }
        }
    }
    return true;
}

void MainController::Ajoute_Peaux(int sign) {
    // A pair: the growth is taken off once, by the amounts it added, so that
    // every way in and out of the block form leaves the wing as it was.
    if (sign > 0 && (peauxEnPlace_ || !decoupes())) return;
    if (sign < 0 && !peauxEnPlace_) return;
    const bool was = f_.filling;
    f_.filling = true;   // writing these fields runs none of their checks
    for (std::size_t i = 0; i < std::size(kPeaux); ++i) {
        const Champ& c = kPeaux[i];
        Control& field = f_[QLatin1String(c.field)];
        const double v = num::system(field.text()).value_or(0);
        if (sign > 0) peauxAjoutees_[i] = 2 * num::system(f_[QLatin1String(c.skin)].text()).value_or(0);
        field.setText(num::general(v + sign * peauxAjoutees_[i]));
    }
    peauxEnPlace_ = sign > 0;
    f_.filling = was;
}

void MainController::Grossit_Peaux() { Ajoute_Peaux(1); }
void MainController::Retire_Peaux() { Ajoute_Peaux(-1); }

// ---- GO and the block view -------------------------------------------------

bool MainController::Command4_Click() {
    bool opened = false;
    handler([this, &opened] {
        numentry::leaveAll(f_);   // a value being typed is settled first
        if (!forms::isRegistered(QStringLiteral("BLOC"))) return;
        if (decoupes() && !checkSkinFields()) return;
        g().Flag_Stop = 0;
        Grossit_Peaux();
        g().Bloc_Ouvert = true;
        form(QStringLiteral("BLOC")).setValue(QStringLiteral("Tag"), QStringLiteral("1"));
        opened = forms::openForm(QStringLiteral("BLOC"), owner_, {false, true});
    });
    return opened;
}

bool MainController::IM_BLOC_Click() {
    bool opened = false;
    handler([this, &opened] {
        numentry::leaveAll(f_);   // a value being typed is settled first
        if (!forms::isRegistered(QStringLiteral("BLOC"))) return;
        if (f_.control(QStringLiteral("Text5"), 1).text().isEmpty()) return;
        if (decoupes() && !checkSkinFields()) return;
        Grossit_Peaux();
        g().Bloc_Ouvert = true;
        opened = forms::openForm(QStringLiteral("BLOC"), owner_, {false, true});
    });
    return opened;
}

} // namespace vx::mainwin
