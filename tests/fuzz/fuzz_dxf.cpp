// DXF drawings: the reader refuses a malformed drawing cleanly, and what it
// keeps always converts: every polyline owns vertices that exist, every
// point written is a finite number, the points are bounded by the entities
// and no point repeats the one before.
#include "fuzz_target.h"

#include "helperlib/bits.h"
#include "tools/dxf.h"

#include <cmath>

VX_FUZZ_TARGET(dxf) {
    static vx::Bits bits;
    const vx::tools::Bulge2IJFn bulge = [](std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, float B,
                                           std::int32_t& I, std::int32_t& J, std::int32_t& R, float& F, float& T) {
        bits.Bulge2IJ(X1, Y1, X2, Y2, B, I, J, R, F, T);
    };
    int messages = 0;
    const vx::tools::Dxf_Lecture l =
        vx::tools::Dxf_Lire_Sections(vxfuzz::bytes(data, size), [&messages](const QString&) { ++messages; }, bulge);
    if (l.erreur) {
        VX_FUZZ_CHECK(l.erreur->ligne >= 1);
        return 0;
    }
    const vx::tools::Dxf_Dessin& d = l.dessin;
    for (const auto& p : d.Polylignes) {
        VX_FUZZ_CHECK(p.Premier_Vertex >= 0);
        VX_FUZZ_CHECK(p.Dernier_Vertex < std::int32_t(d.Vertex.size()));
        VX_FUZZ_CHECK(p.Dernier_Vertex >= p.Premier_Vertex - 1);
    }
    for (const auto& f : d.Faces) VX_FUZZ_CHECK(f.Dernier_Coin >= 0 && f.Dernier_Coin <= 3);
    VX_FUZZ_CHECK(d.Min_X <= d.Max_X && d.Min_Y <= d.Max_Y);
    const vx::tools::Dxf_Conversion c = vx::tools::Dxf_Vers_Dat(d, bulge);
    VX_FUZZ_CHECK(c.lignes().size() == qsizetype(c.points.size()));
    for (const auto& p : c.points) VX_FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
    // No entity gives more than one turn of arc: the points grow with the
    // entities, never with the numbers they hold.
    VX_FUZZ_CHECK(c.points.size() <= 40 * (std::size_t(d.entitesLues()) + d.Vertex.size() + 1));
    for (std::size_t i = 1; i < c.points.size(); ++i)
        VX_FUZZ_CHECK(c.points[i].x != c.points[i - 1].x || c.points[i].y != c.points[i - 1].y);
    return 0;
}
