// Profile files as the profile editor opens and saves them: a file either
// gives points whose saved lines read back as the same points (to the seven
// decimals of the grid), or is refused.
#include "fuzz_target.h"

#include "tools/numformat.h"
#include "tools/profilefile.h"

#include <cmath>

VX_FUZZ_TARGET(profileeditor) {
    const QString dir = vxfuzz::folder("profileeditor");
    const QString file = dir + QStringLiteral("/P.DAT");
    vxfuzz::writeFile(file, vxfuzz::bytes(data, size));
    const auto points = vx::tools::readProfilePoints(file);
    if (!points) return 0;
    VX_FUZZ_CHECK(!points->empty());
    std::vector<std::pair<QString, QString>> rows;
    for (const auto& p : *points) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::fabs(p.X) > 1e6 || std::fabs(p.Y) > 1e6) return 0;
        rows.emplace_back(vx::tools::fmt7(p.X), vx::tools::fmt7(p.Y));
    }
    const auto lines = vx::tools::profileLines(rows);
    VX_FUZZ_CHECK(lines.has_value());
    QByteArray saved;
    for (const QString& l : *lines) saved += l.toUtf8() + "\r\n";
    vxfuzz::writeFile(file, saved);
    const auto back = vx::tools::readProfilePoints(file);
    VX_FUZZ_CHECK(back && back->size() == points->size());
    for (std::size_t i = 0; i < back->size(); ++i) {
        VX_FUZZ_CHECK(std::fabs((*back)[i].X - vx::tools::round7((*points)[i].X)) <= 1e-7);
        VX_FUZZ_CHECK(std::fabs((*back)[i].Y - vx::tools::round7((*points)[i].Y)) <= 1e-7);
    }
    return 0;
}
