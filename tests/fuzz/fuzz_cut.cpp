// CUT files: the split of their lines, and the import, which writes the two
// profile files only when the whole file is good.
#include "fuzz_target.h"
#include "app/wingfields.h"

#include "app/cutfile.h"
#include "geometry/profiles.h"
#include "platform/textfile.h"

VX_FUZZ_TARGET(cut) {
    vxfuzz::scriptDialogs();
    const QByteArray input = vxfuzz::bytes(data, size);
    const vx::CutSplit s = vx::splitCutLines(vx::textfile::splitLines(vx::textfile::decode(input)));
    VX_FUZZ_CHECK(s.root.size() == s.tip.size());

    const QString dir = vxfuzz::folder("cut");
    const QString cut = dir + QStringLiteral("/W.CUT");
    vxfuzz::writeFile(cut, input);
    const vx::CutProfilePaths out = vx::cutProfilePaths(cut);
    vxfuzz::writeFile(out.root, "root before\r\n");
    vxfuzz::writeFile(out.tip, "tip before\r\n");
    vx::initMainFields();
    QString path = cut;
    (void)vx::Import_CUT(path);
    if (s.tooLong) {
        VX_FUZZ_CHECK(vxfuzz::readFile(out.root) == "root before\r\n");
        VX_FUZZ_CHECK(vxfuzz::readFile(out.tip) == "tip before\r\n");
    } else {
        VX_FUZZ_CHECK(vxfuzz::readFile(out.root) == vx::textfile::joinCrLf(s.root).toUtf8());
    }
    return 0;
}
