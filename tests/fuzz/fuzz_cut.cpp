// CUT files: the split of their lines, and the import, which writes the two
// profile files only when the whole file is good: no line too long, and a last
// line with its end (a file cut off mid-line is refused).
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
    const bool cutOff = !input.isEmpty() && !input.endsWith('\n') && !input.endsWith('\r');
    if (s.tooLong || cutOff) {
        VX_FUZZ_CHECK(vxfuzz::readFile(out.root) == "root before\r\n");
        VX_FUZZ_CHECK(vxfuzz::readFile(out.tip) == "tip before\r\n");
    } else {
        VX_FUZZ_CHECK(vxfuzz::readFile(out.root) == vx::textfile::joinCrLf(s.root).toUtf8());
        VX_FUZZ_CHECK(vxfuzz::readFile(out.tip) == vx::textfile::joinCrLf(s.tip).toUtf8());
    }
    return 0;
}
