// probe: loading a profile point file into the root or the tip chart.
#include "probe.h"
#include "app/wingfields.h"
#include "probe_rows.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"

#include <QFileInfo>

namespace {

// profile-load FILE --side root|tip --chord N [--thickness T] [--lock]
// The other side holds no profile; for a tip load its thickness lock is
// ticked so that the tip's own thickness is derived.
int profileLoad(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    QString file, side = QStringLiteral("root"), chord, thickness;
    bool lock = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--side") && i + 1 < args.size()) side = args[++i];
        else if (a == QLatin1String("--chord") && i + 1 < args.size()) chord = args[++i];
        else if (a == QLatin1String("--thickness") && i + 1 < args.size()) thickness = args[++i];
        else if (a == QLatin1String("--lock")) lock = true;
        else if (file.isEmpty() && !a.startsWith(QLatin1String("--"))) file = a;
        else return 2;
    }
    if (file.isEmpty() || (side != QLatin1String("root") && side != QLatin1String("tip"))) return 2;
    const bool root = side == QLatin1String("root");

    vx::initMainFields();
    vx::FormModel& f = vx::form(QStringLiteral("Main"));
    const QString chordField = root ? QStringLiteral("Text2") : QStringLiteral("Text3");
    const QString thicknessField = root ? QStringLiteral("Text1") : QStringLiteral("Text4");
    // Numbers given with a decimal point are written into the fields with the comma.
    if (!chord.isEmpty()) f[chordField].setText(QString(chord).replace(u'.', u','));
    if (!thickness.isEmpty()) f[thicknessField].setText(QString(thickness).replace(u'.', u','));
    if (!root) f[QStringLiteral("Check6")].setValue(1);

    const QString path = QFileInfo(file).absoluteFilePath();
    if (root) vx::g().Fichier_Emplanture = path;
    else vx::g().Fichier_Saumon = path;
    vx::ProfileChart& chart = root ? vx::rootChart() : vx::tipChart();
    vx::Charge_Profil(root ? 1 : 2, chart, lock ? 1 : 0);

    vx::probe::printRows(out, QString(), chart);
    const vx::PointTable& data = root ? vx::geometry::Data_Emplanture() : vx::geometry::Data_Saumon();
    vx::probe::printRowLines(out, QStringLiteral("data"), data);
    vx::probe::printExtents(out, root);
    vx::probe::print(out, QStringLiteral("thickness"), f[thicknessField].text());
    vx::probe::print(out, QStringLiteral("Check6"), QString::number(f[QStringLiteral("Check6")].value()));
    vx::probe::print(out, QStringLiteral("Check7"), QString::number(f[QStringLiteral("Check7")].value()));
    vx::probe::print(out, QStringLiteral("name"), f.control(QStringLiteral("Text5"), root ? 0 : 1).text());
    return 0;
}

VX_PROBE_COMMAND("profile-load", "FILE --side root|tip --chord N [--thickness T] [--lock]", profileLoad);

} // namespace
