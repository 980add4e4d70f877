// Action script files (.SAP): whatever the bytes, the rows read save and read
// back as the same rows, and every row has its five cells. The fifth cell is
// the row's heat: it is written as "x" where the heat is on, and not at all
// otherwise, so it reads back as "x" or empty.
#include "fuzz_target.h"

#include "tools/scripttable.h"

VX_FUZZ_TARGET(script) {
    const std::vector<vx::tools::Ligne_Script> rows = vx::tools::lireScript(vxfuzz::bytes(data, size));
    // A record holding a double quote, a ";" inside a cell or a line break
    // cannot be written back; the rows read never hold one in their first
    // four cells except the quote.
    bool storable = true;
    for (const auto& l : rows)
        for (int c = 0; c < 4; ++c)
            if (l.cells[std::size_t(c)].contains(u'"') || l.cells[std::size_t(c)].contains(u';') ||
                l.cells[std::size_t(c)].contains(u'\r') || l.cells[std::size_t(c)].contains(u'\n'))
                storable = false;
    if (!storable) return 0;
    std::vector<vx::tools::Ligne_Script> expected = rows;
    for (auto& l : expected) l.cells[4] = l.chauffe() ? QStringLiteral("x") : QString();
    VX_FUZZ_CHECK(vx::tools::lireScript(vx::tools::ecritScript(rows)) == expected);
    return 0;
}
