// Former point files (*.FUS): the reader over bytes, and the load into the
// former editor, which either takes the whole file or changes nothing.
#include "fuzz_target.h"

#include "tools/formerdocument.h"
#include "tools/formerfile.h"

#include "platform/progfolder.h"

// Gives the same bytes to the reader directly and, through a file, to a new editor document; the
// reader's verdict then decides what the load must return and leave behind.
VX_FUZZ_TARGET(former) {
    vxfuzz::scriptDialogs();
    const QByteArray input = vxfuzz::bytes(data, size);
    const vx::tools::FormerRead r = vx::tools::readFormerBytes(input);
    if (r.content) {
        for (const vx::tools::Point2D& p : r.content->points) {
            // The slack is relative plus absolute: an xmin of 1000 allows 0.001001, and an xmin of
            // 0 still allows 0.000001.
            VX_FUZZ_CHECK(p.X >= r.content->xmin - 1e-6 * std::abs(r.content->xmin) - 1e-6);
            VX_FUZZ_CHECK(p.Y <= r.content->ymax + 1e-6 * std::abs(r.content->ymax) + 1e-6);
        }
    } else {
        VX_FUZZ_CHECK(r.error.number != 0);
    }

    const QString dir = vxfuzz::folder("former");
    vx::folder::setCurrent(dir);
    const QString file = dir + QStringLiteral("/F.FUS");
    vxfuzz::writeFile(file, input);
    vx::tools::FormerDocument doc;
    doc.setView(vx::tools::FormerView::Lower);
    QString name = file;
    const bool loaded = doc.GetSeries(name);
    VX_FUZZ_CHECK(loaded == r.content.has_value());
    if (loaded) {
        VX_FUZZ_CHECK(doc.editor().Nb_Points == int(r.content->points.size()));
        // Grille holds one entry more than the points, so 3 points need 4.
        VX_FUZZ_CHECK(int(doc.editor().Grille.size()) == doc.editor().Nb_Points + 1);
        doc.Zoom();
    } else {
        // A refused load must leave the title and count untouched.
        VX_FUZZ_CHECK(doc.title == QStringLiteral("Editeur de Fuselages"));
        VX_FUZZ_CHECK(doc.Nb_Inferieur == 0);
    }
    return 0;
}
