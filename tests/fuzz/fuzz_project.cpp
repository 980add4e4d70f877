// Project files (*.cvb): the load into the main window's fields, then a save
// and a second load, which must give the same fields.
#include "fuzz_target.h"
#include "app/wingfields.h"

#include "app/project.h"
#include "core/formmodel.h"
#include "geometry/profiles.h"
#include "platform/progfolder.h"

namespace {
QStringList fields() {
    QStringList t;
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    for (const char* n : {"Text2", "Text1", "Text3", "Text4", "Text22", "Text28", "Text17", "Text9", "Text10", "Text11",
                          "Text16", "Text20", "Text15"})
        t << m[QString::fromLatin1(n)].text();
    return t;
}
} // namespace

VX_FUZZ_TARGET(project) {
    vxfuzz::scriptDialogs();
    const QString dir = vxfuzz::folder("project");
    vx::folder::setProgram(dir);
    vx::initMainFields();
    QString path = dir + QStringLiteral("/P.cvb");
    vxfuzz::writeFile(path, vxfuzz::bytes(data, size));
    if (!vx::Charge_Projet(path)) return 0;
    const QStringList first = fields();
    // A save keeps the keys it does not write, each line as it was.
    const QString copy = dir + QStringLiteral("/Q.cvb");
    vxfuzz::writeFile(copy, vxfuzz::bytes(data, size));
    if (!vx::Save_Projet(copy)) return 0;
    QString again = copy;
    VX_FUZZ_CHECK(vx::Charge_Projet(again));
    VX_FUZZ_CHECK(fields() == first);
    return 0;
}
