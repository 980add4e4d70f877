// The wing sections calculator over the main window's model.
#include "probe.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/numbers.h"
#include "ui/editors/tronconsmodel.h"
#include "ui/main/main_controller.h"

namespace {

using vx::probe::print;

QString n(double v) { return vx::num::general(v); }

// The four values go in with one arg() call, giving for example "0;0;100;20".
QString ligne(const vx::tools::LigneMm& l) { return QStringLiteral("%1;%2;%3;%4").arg(n(l.x1), n(l.y1), n(l.x2), n(l.y2)); }

// Fills the main window's model, loads the calculator on top of it, then applies the calculator's
// own inputs and prints both forms and the drawing's lines.
int sections(const QStringList& args, QTextStream& out) {
    // An option left out still writes its field: an empty text, or "0" for the sweep. The
    // calculator is thus never loaded over values left from elsewhere in these fields.
    QString cr, ct, span, tr, tt, sweep = QStringLiteral("0"), align;
    int mainAlign = 3;
    QStringList stations;
    // Words are taken in pairs, option then value. With 5 words the pairs start at 0 and 2, and
    // the word at 4 is not looked at, so the parity test after the loop has to refuse it. Both
    // returns come before any form is touched.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString& o = args[i];
        const QString& v = args[i + 1];
        if (o == QLatin1String("--cr")) cr = v;
        else if (o == QLatin1String("--ct")) ct = v;
        else if (o == QLatin1String("--span")) span = v;
        else if (o == QLatin1String("--tr")) tr = v;
        else if (o == QLatin1String("--tt")) tt = v;
        else if (o == QLatin1String("--sweep")) sweep = v;
        else if (o == QLatin1String("--main-align")) mainAlign = static_cast<int>(vx::num::leading(v));
        else if (o == QLatin1String("--align")) align = v;
        else if (o == QLatin1String("--stations")) stations = v.split(u',');
        else return 2;
    }
    if (args.size() % 2 != 0) return 2;

    // The main window's panel, as the user left it.
    vx::mainwin::install();
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    m[QStringLiteral("Text2")].setText(cr);
    m[QStringLiteral("Text3")].setText(ct);
    m[QStringLiteral("Text17")].setText(span);
    m[QStringLiteral("Text1")].setText(tr);
    m[QStringLiteral("Text4")].setText(tt);
    m[QStringLiteral("zFleche")].setText(sweep);
    m[QStringLiteral("Combo1")].setListIndex(mainAlign);

    // Created and loaded after the main fields are set, so that Form_Load finds them filled. f and
    // the drawing's lines used below belong to t and are valid as long as it lives.
    vx::editors::Troncons t;
    vx::FormModel& f = t.form();
    t.Form_Load();
    // Applied after Form_Load, which would otherwise have the last word. Without --align the list
    // keeps the index that the load gave it.
    if (!align.isEmpty()) f[QStringLiteral("Combo1")].setListIndex(static_cast<int>(vx::num::leading(align)));
    // There are five station boxes, 0 to 4; further values are ignored, and boxes without a value
    // keep what the load put there.
    for (int i = 0; i < stations.size() && i < 5; ++i) f[QStringLiteral("Text1(%1)").arg(i)].setText(stations[i]);

    for (const char* name : {"Text2", "Text3", "Text17", "Text6", "Text7"})
        print(out, QString::fromLatin1(name), f[QString::fromLatin1(name)].text());
    print(out, QStringLiteral("Combo1"), n(f[QStringLiteral("Combo1")].listIndex()));
    for (const char* name : {"Text8", "Text9", "Text13", "Text10", "Text11", "Fleche"})
        print(out, QString::fromLatin1(name), f[QString::fromLatin1(name)].text());
    for (int i = 0; i < 5; ++i)
        for (const char* col : {"Text1", "Text4", "Text5"}) {
            const QString name = QStringLiteral("%1(%2)").arg(QLatin1String(col)).arg(i);
            print(out, name, f[name].text());
        }
    // The main window's side is printed after the calculator has run, so a change it made there
    // shows up against the values given on the command line.
    print(out, QStringLiteral("Fleche_Aile"), n(vx::g().Fleche_Aile));
    print(out, QStringLiteral("Main.zFleche"), m[QStringLiteral("zFleche")].text());
    print(out, QStringLiteral("Main.Combo1"), n(m[QStringLiteral("Combo1")].listIndex()));
    const vx::tools::TronconsVue& v = t.vue();
    // Pointers, so that the table refers to the view's own lines without copying them.
    const std::pair<const char*, const vx::tools::LigneMm*> lignes[] = {
        {"Line2", &v.Line2}, {"Line3", &v.Line3}, {"Line4", &v.Line4}, {"Line5", &v.Line5},
        {"Line7", &v.Line7}, {"Line8", &v.Line8}, {"Line9", &v.Line9}, {"Line10", &v.Line10},
    };
    // A hidden line prints nothing, so a missing name in the output means that the line is not
    // drawn.
    for (const auto& [name, l] : lignes)
        if (l->visible) print(out, QString::fromLatin1(name), ligne(*l));
    for (int i = 0; i < 5; ++i) {
        const auto& st = v.stations[static_cast<std::size_t>(i)];
        if (st.Line6.visible) print(out, QStringLiteral("Line6(%1)").arg(i), ligne(st.Line6));
        if (st.Line11.visible) print(out, QStringLiteral("Line11(%1)").arg(i), ligne(st.Line11));
    }
    return 0;
}

} // namespace

VX_PROBE_COMMAND("sections",
                 "--cr CR --ct CT --span B --tr TR --tt TT [--main-align I] [--sweep S] [--align I] [--stations D1,D2,...]",
                 sections);
