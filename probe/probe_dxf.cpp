// probe: the DXF import.
//
// dxf-read DRAWING               the counts points=, lines=, arcs=, circles=, texts=,
//                                polylines=, vertices=, faces=, layers=, the extents
//                                minx=, miny=, maxx=, maxy= (ten-thousandths), the
//                                reader's messages (message=) and, for a drawing that
//                                cannot be read, error=LINE;TEXT.
//                                The entities kept and passed over: entities_read=,
//                                entities_skipped= and one skipped=HANDLE;reason=KEY;value=V
//                                each (HANDLE "line N" for an entity without one; KEY
//                                the reason's key in the language files, V the value
//                                at fault as written). The entity kinds not read:
//                                one ignored=KIND;COUNT each.
// dxf-import DRAWING [--answer yes|no] [--side root|tip|none] [--pick N]
//                                the main window's "&Fichier DXF" on its models, the
//                                file dialog answered with DRAWING, the yes/no
//                                questions (an existing profile file, replacing the
//                                other side) as given (default no), the side asked
//                                for as given (default root) and, when several
//                                outlines can be the airfoil, the one listed N-th
//                                (from 1; default the first: the largest along X):
//                                entities_read=, entities_skipped=, skipped=...,
//                                outlines=, candidates=, candidate1= ... (as the
//                                list names them), picked=, outline=, mirrored=,
//                                path=, factor=, decx=, decy=, count=, line1= ...,
//                                Text5(0)=, Text5(1)=, rows_root=, rows_tip=, and the
//                                messages shown.
#include "probe.h"

#include "app/dxfimport.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textfile.h"
#include "ui/main/main_controller.h"

#include <QFileInfo>
#include <charconv>

namespace {

using vx::probe::print;

QString entier(std::int64_t v) { return QString::number(v); }

// A single-precision number in its shortest text, with the decimal comma.
QString simple(float f) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return QString::fromLatin1(buf, int(r.ptr - buf)).replace(u'.', u',');
}

void printSkipped(QTextStream& out, const vx::tools::Dxf_Dessin& d) {
    print(out, QStringLiteral("entities_read"), entier(d.entitesLues()));
    print(out, QStringLiteral("entities_skipped"), entier(std::int64_t(d.Ecartees.size())));
    for (const auto& e : d.Ecartees)
        print(out, QStringLiteral("skipped"), e.nom() + QStringLiteral(";reason=") + e.cle + QStringLiteral(";value=") + e.valeur);
}

int dxfRead(const QStringList& args, QTextStream& out) {
    if (args.size() != 1) return 2;
    QString reason;
    const auto bytes = vx::textfile::readBytes(args[0], &reason);
    if (!bytes) {
        print(out, QStringLiteral("error"), vx::textfile::readFailureText(args[0], reason));
        return 1;
    }
    QStringList messages;
    const vx::tools::Dxf_Lecture l =
        vx::tools::Dxf_Lire_Sections(*bytes, [&messages](const QString& m) { messages << m; }, vx::bulge2IJ());
    const vx::tools::Dxf_Dessin& d = l.dessin;
    print(out, QStringLiteral("points"), entier(std::int64_t(d.Points.size())));
    print(out, QStringLiteral("lines"), entier(std::int64_t(d.Lignes.size())));
    print(out, QStringLiteral("arcs"), entier(std::int64_t(d.Arcs.size())));
    print(out, QStringLiteral("circles"), entier(std::int64_t(d.Cercles.size())));
    print(out, QStringLiteral("texts"), entier(std::int64_t(d.Textes.size())));
    print(out, QStringLiteral("polylines"), entier(std::int64_t(d.Polylignes.size())));
    print(out, QStringLiteral("vertices"), entier(std::int64_t(d.Vertex.size())));
    print(out, QStringLiteral("faces"), entier(std::int64_t(d.Faces.size())));
    print(out, QStringLiteral("layers"), entier(std::int64_t(d.Calques.size())));
    print(out, QStringLiteral("minx"), entier(d.Min_X));
    print(out, QStringLiteral("miny"), entier(d.Min_Y));
    print(out, QStringLiteral("maxx"), entier(d.Max_X));
    print(out, QStringLiteral("maxy"), entier(d.Max_Y));
    for (const QString& m : messages) print(out, QStringLiteral("message"), m);
    printSkipped(out, d);
    for (const auto& [genre, n] : d.Ignorees) print(out, QStringLiteral("ignored"), genre + u';' + entier(n));
    if (l.erreur) print(out, QStringLiteral("error"), entier(l.erreur->ligne) + u';' + l.erreur->message);
    return 0;
}

int dxfImport(const QStringList& args, QTextStream& out) {
    if (args.isEmpty() || args.size() % 2 != 1) return 2;
    int answer = vx::answer::No;
    int side = vx::answer::Yes;
    int pick = 1;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& v = args[i + 1];
        if (args[i] == QLatin1String("--answer")) {
            if (v == QLatin1String("yes")) answer = vx::answer::Yes;
            else if (v != QLatin1String("no")) return 2;
        } else if (args[i] == QLatin1String("--pick")) {
            bool ok = false;
            pick = v.toInt(&ok);
            if (!ok || pick < 1) return 2;
        } else if (args[i] == QLatin1String("--side")) {
            if (v == QLatin1String("root")) side = vx::answer::Yes;
            else if (v == QLatin1String("tip")) side = vx::answer::No;
            else if (v == QLatin1String("none")) side = vx::answer::Cancel;
            else return 2;
        } else {
            return 2;
        }
    }
    vx::probe::designMain(true);
    vx::mainwin::MainController& ctl = vx::mainwin::install();
    auto* s = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs());
    if (!s) return 1;
    s->defaultAnswerYesNo = answer;
    s->defaultAnswerYesNoCancel = side;
    s->files.push_back(QFileInfo(args[0]).absoluteFilePath());
    s->choices.push_back(pick - 1);
    ctl.IM_DXF_Click();

    const vx::ImportDxf& r = vx::dernierImportDxf();
    printSkipped(out, r.dessin);
    print(out, QStringLiteral("outlines"), entier(r.conversion.contours));
    print(out, QStringLiteral("candidates"), entier(std::int64_t(r.conversion.candidats.size())));
    for (std::size_t i = 0; i < r.conversion.candidats.size(); ++i)
        print(out, QStringLiteral("candidate") + QString::number(i + 1), r.conversion.candidats[i].affiche());
    print(out, QStringLiteral("picked"), entier(r.conversion.choisi + 1));
    print(out, QStringLiteral("outline"), r.conversion.contour);
    print(out, QStringLiteral("mirrored"), r.conversion.retourne ? QStringLiteral("1") : QStringLiteral("0"));
    print(out, QStringLiteral("path"), r.path);
    print(out, QStringLiteral("factor"), simple(r.conversion.Facteur));
    print(out, QStringLiteral("decx"), entier(r.conversion.Decalage_X));
    print(out, QStringLiteral("decy"), entier(r.conversion.Decalage_Y));
    const QStringList lignes = r.conversion.lignes();
    print(out, QStringLiteral("count"), entier(lignes.size()));
    for (qsizetype i = 0; i < lignes.size(); ++i) print(out, QStringLiteral("line") + QString::number(i + 1), lignes[i]);
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    print(out, QStringLiteral("Text5(0)"), m.control(QStringLiteral("Text5"), 0).text());
    print(out, QStringLiteral("Text5(1)"), m.control(QStringLiteral("Text5"), 1).text());
    print(out, QStringLiteral("rows_root"), entier(vx::rootChart().rowCount()));
    print(out, QStringLiteral("rows_tip"), entier(vx::tipChart().rowCount()));
    return 0;
}

VX_PROBE_COMMAND("dxf-read", "DRAWING", dxfRead);
VX_PROBE_COMMAND("dxf-import", "DRAWING [--answer yes|no] [--side root|tip|none] [--pick N]", dxfImport);

} // namespace
