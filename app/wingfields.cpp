/*
 * Carries values between the form "Main", the globals and the geometry routines, which get plain
 * input structs and hand back reports or texts. The usual path is fields to struct, struct to
 * geometry call, and results back into the extent boxes, captions, locks and charts. The extent
 * boxes are shared state: loading a profile, measuring the charts and running the cut features
 * write them, and the thickness derivation and chart scales read them. They therefore have to be
 * filled before a thickness is derived. Setting a control can trigger further work that changes
 * other fields, so the order of the writes matters in several routines.
 */
#include "wingfields.h"

#include "core/globals.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/windowhelpers.h"
#include "geometry/lespar_mortise.h"
#include "geometry/pipeline.h"
#include "geometry/profiles.h"
#include "geometry/resample.h"
#include "geometry/washout.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"

#include <QColor>
#include <QCoreApplication>

namespace vx {

using geometry::Extent;
using geometry::FieldNumber;

namespace {

FormModel& mainForm() { return form(QStringLiteral("Main")); }

FieldNumber fieldNumber(FormModel& f, const QString& name) { return FieldNumber::read(f[name].text()); }

// Numbered messages of a profile file that was found but holds no point, or
// cannot be read (the file's path, and the error, go where the text holds "**").
constexpr int kMessageNoPoint = 50;
constexpr int kMessageUnreadable = geometry::kMessageProfileUnreadable;

// Charge_Profil compares these with the chart's own name to decide which thickness lock to untick.
const QString kRootName = QStringLiteral("MSChart1");
const QString kTipName = QStringLiteral("MSChart3");

} // namespace

// Name boxes are an indexed control, 0 for the root and 1 for the tip, while chord, thickness and
// skin have separately named boxes per side. The returned struct is a snapshot, so it has to be
// read again after a field changes.
geometry::SideFields sideFields(bool root) {
    FormModel& f = mainForm();
    geometry::SideFields s;
    s.name = f.control(QStringLiteral("Text5"), root ? 0 : 1).text();
    s.chord = fieldNumber(f, root ? QStringLiteral("Text2") : QStringLiteral("Text3"));
    s.thickness = fieldNumber(f, root ? QStringLiteral("Text1") : QStringLiteral("Text4"));
    s.skin = fieldNumber(f, root ? QStringLiteral("Text22") : QStringLiteral("Text28"));
    return s;
}

// Reads back as numbers what setExtentBoxes wrote as text. The fifth box, Ref, is left out because
// ExtentBoxes is filled with the four limits only.
geometry::ExtentBoxes extentBoxes(bool root) {
    geometry::ExtentBoxes b;
    b.minY = FieldNumber::read(extentBox(Extent::MinY, root).text());
    b.maxY = FieldNumber::read(extentBox(Extent::MaxY, root).text());
    b.minX = FieldNumber::read(extentBox(Extent::MinX, root).text());
    b.maxX = FieldNumber::read(extentBox(Extent::MaxX, root).text());
    return b;
}

// Gathers both sides and the cut settings in one pass, so that a geometry run works on one
// consistent set of values even if fields change while it runs. Applique_Decoupes relies on this:
// its callback writes Text24 in the middle of the run.
geometry::WingCutInputs wingCutInputs() {
    FormModel& f = mainForm();
    geometry::WingCutInputs in;
    in.cutsShown = f[QStringLiteral("Togglebutton3")].checked();
    in.root = sideFields(true);
    in.tip = sideFields(false);
    in.leadingEdgeSpar = f[QStringLiteral("Check4")].checked();
    in.leadingEdgeKind = f[QStringLiteral("Combo3")].listIndex();
    in.sparHeight = fieldNumber(f, QStringLiteral("Text23"));
    in.sparDepth = fieldNumber(f, QStringLiteral("Text24"));
    in.mortiseAngle = f[QStringLiteral("VScroll2")].value();
    in.upperSlot = f[QStringLiteral("Check2")].checked();
    in.lowerSlot = f[QStringLiteral("Check1")].checked();
    in.slotsLeanAlike = f[QStringLiteral("Option3")].checked();
    in.slotPosition = fieldNumber(f, QStringLiteral("Text8"));
    in.slotWidth = fieldNumber(f, QStringLiteral("Text9"));
    in.slotDepth = fieldNumber(f, QStringLiteral("Text10"));
    in.slotAngle = fieldNumber(f, QStringLiteral("Text16"));
    in.notchHole = f[QStringLiteral("Option1")].checked();
    in.notchPosition = fieldNumber(f, QStringLiteral("Text14"));
    in.notchSize = fieldNumber(f, QStringLiteral("Text11"));
    in.notchHeight = fieldNumber(f, QStringLiteral("Text25"));
    in.notchShape = f[QStringLiteral("Combo4")].listIndex();
    in.washout = fieldNumber(f, QStringLiteral("Text15"));
    in.aileronDepth = fieldNumber(f, QStringLiteral("Text20"));
    return in;
}

geometry::ChartScaleInputs chartScaleInputs() {
    geometry::ChartScaleInputs in;
    in.root = sideFields(true);
    in.tip = sideFields(false);
    in.rootBoxes = extentBoxes(true);
    in.tipBoxes = extentBoxes(false);
    in.axesOn = mainForm()[QStringLiteral("Togglebutton2")].checked();
    return in;
}

// Returns the control itself by reference, so callers can both read it and write to it.
Control& extentBox(Extent e, bool root) { return mainForm()[geometry::extentBoxName(e, root)]; }

void setExtentBoxes(bool root, const geometry::ExtentTexts& t) {
    extentBox(Extent::MinY, root).setText(t.minY);
    extentBox(Extent::MaxY, root).setText(t.maxY);
    extentBox(Extent::MinX, root).setText(t.minX);
    extentBox(Extent::MaxX, root).setText(t.maxX);
    extentBox(Extent::Ref, root).setText(t.ref);
}

void initMainFields() {
    FormModel& f = mainForm();
    f[QStringLiteral("Text2")].setText(QStringLiteral("100"));
    f[QStringLiteral("Text3")].setText(QStringLiteral("100"));
    f[QStringLiteral("Text1")].setText(QStringLiteral("30"));
    f[QStringLiteral("Text4")].setText(QStringLiteral("30"));
    f[QStringLiteral("Text22")].setText(QStringLiteral("1"));
    f[QStringLiteral("Text28")].setText(QStringLiteral("1"));
    f[QStringLiteral("Text15")].setText(QStringLiteral("1"));
    f[QStringLiteral("Check6")].setValue(0);
    f[QStringLiteral("Check7")].setValue(0);
    for (int i = 0; i < 2; ++i) {
        f.control(QStringLiteral("Text5"), i).setText(QString());
        Control& zoom = f.control(QStringLiteral("Text26"), i);
        zoom.setText(QStringLiteral("100%"));
        zoom.setLocked(true);
    }
    // Two sides times five extents makes ten boxes. They start at "0" and hidden, and serve as
    // storage for the measured values.
    for (const bool root : {true, false})
        for (Extent e : {Extent::MinY, Extent::MaxY, Extent::MinX, Extent::MaxX, Extent::Ref}) {
            Control& box = extentBox(e, root);
            box.setText(QStringLiteral("0"));
            box.setVisible(false);
        }
    f[QStringLiteral("Togglebutton1")].setCaption(QStringLiteral("Points On"));
    f[QStringLiteral("Togglebutton2")].setCaption(QStringLiteral("Axes On"));
    Control& cuts = f[QStringLiteral("Togglebutton3")];
    cuts.setCaption(QStringLiteral("découpes"));
    cuts.setVisible(false);
}

// Runs the geometry pipeline with a report passed by reference, which lets the form be updated
// with whatever was found before an exception. The depth callback can start a second run inside
// this one, so the restored extents must be written at the right moment and only once.
void Applique_Decoupes(ProfileChart& chart) {
    geometry::CutFeatureReport report;
    bool restoredWritten = false;
    auto writeRestored = [&] {
        // Writes the restored side's extents once per run. If the callback has already written
        // them, the call from writeBack does nothing, and the values that a nested run put in the
        // boxes since then are not overwritten by this older measure.
        if (report.restoredMeasured && !restoredWritten) setExtentBoxes(report.restoredRoot, report.restored);
        restoredWritten = report.restoredMeasured;
    };
    // What the run measured and asked for, written also when it fails.
    auto writeBack = [&] {
        FormModel& f = mainForm();
        if (report.untickCuts) f[QStringLiteral("Togglebutton3")].setValue(0);
        writeRestored();
        if (report.angleBarSet) f[QStringLiteral("VScroll2")].setVisible(report.angleBarVisible);
        // Comes after the restored extents, so when the run got as far as measuring both sides,
        // these values are the ones that remain in the boxes.
        if (report.bothMeasured) {
            setExtentBoxes(true, report.rootExtents);
            setExtentBoxes(false, report.tipExtents);
        }
    };
    // The depth field's change rebuilds the outlines again, nested in this
    // run: the boxes hold this run's first measure before it.
    auto depthSetToOne = [&] {
        // Has to precede the Text24 change: the nested run starts from that change and would
        // otherwise find the extents from before this run.
        writeRestored();
        mainForm()[QStringLiteral("Text24")].setText(QStringLiteral("1"));
    };
    try {
        geometry::Applique_Decoupes(chart, wingCutInputs(), report, depthSetToOne);
    } catch (...) {
        // The report is still valid here because it lives outside the try block. The exception
        // then goes on to the caller unchanged.
        writeBack();
        throw;
    }
    writeBack();
}

void Vrillage_Saumon(ProfileChart& chart, double washout) { geometry::Vrillage_Saumon(chart, wingCutInputs(), washout); }

void Verif_Peau_Mortaise() {
    if (!geometry::Verif_Peau_Mortaise(wingCutInputs())) return;
    Affiche_Message(36);
    mainForm()[QStringLiteral("Check4")].setValue(0);
}

// Each side is written before the next is measured, so if measuring the tip throws, the root's
// boxes already hold their new values.
void Calcul_Extremes() {
    for (const bool root : {true, false})
        setExtentBoxes(root, geometry::measureExtents(root ? rootChart() : tipChart()).texts);
}

// Works on the root first, then the tip, skipping a side whose lock is ticked. The try block
// surrounds the whole loop, so a VxError on the root also ends the work for the tip; other
// exception types pass through to the caller.
void Calcul_Epaisseur_Auto() {
    FormModel& f = mainForm();
    try {
        for (const bool root : {true, false}) {
            Control& lock = f[root ? QStringLiteral("Check6") : QStringLiteral("Check7")];
            if (lock.checked()) continue;
            // Read after the root's field was written: its change may have
            // moved the tip's boxes.
            geometry::ThicknessInputs in;
            in.root = root;
            in.name = f.control(QStringLiteral("Text5"), root ? 0 : 1).text();
            in.chord = fieldNumber(f, root ? QStringLiteral("Text2") : QStringLiteral("Text3"));
            const geometry::ExtentBoxes b = extentBoxes(root);
            in.minX = b.minX;
            in.maxX = b.maxX;
            in.minY = b.minY;
            in.maxY = b.maxY;
            const geometry::DerivedThickness d = geometry::deriveThickness(in);
            // A lock set here makes later calls skip this side, so the thickness written next
            // stays until the lock is unticked.
            if (d.lock) lock.setValue(1);
            f[root ? QStringLiteral("Text1") : QStringLiteral("Text4")].setText(d.text);
        }
    } catch (const VxError&) {
        // what was written stays
    }
}

double Profondeur_Intrados() {
    return geometry::Profondeur_Intrados(FieldNumber::read(extentBox(Extent::MaxY, true).text()),
                                         FieldNumber::read(extentBox(Extent::MinY, true).text()),
                                         fieldNumber(mainForm(), QStringLiteral("Text1")));
}

void Echelle_Graphiques() {
    const geometry::ChartScaleInputs in = chartScaleInputs();
    geometry::Echelle_Graphiques(in);
    // The caption is set after the scaling call, so a failure there leaves both the caption and
    // the title colours as they were.
    mainForm()[QStringLiteral("Togglebutton2")].setCaption(
        Lit_Chaine_Langue(QStringLiteral("Main"), in.axesOn ? QStringLiteral("TB3") : QStringLiteral("TB30")));
    Couleur_Titres_Graphiques();
}

void Affiche_Zoom(int index) {
    // Folds the four-way index onto two zoom boxes: 0 and 2 give Text26(0), 1 and 3 give
    // Text26(1). The text itself is still made from the unfolded index.
    const bool root = index == 0 || index == 2;
    mainForm().control(QStringLiteral("Text26"), root ? 0 : 1).setText(geometry::zoomText(index));
}

void Couleur_Titres_Graphiques() {
    FormModel& f = mainForm();
    for (int i = 0; i < 2; ++i) {
        const bool shown = (i == 0 ? rootChart() : tipChart()).isVisible();
        const QColor back = shown ? QColor(Qt::black) : QColor();
        // Both boxes are written on each call, also for a hidden chart, so that the black of an
        // earlier visible state is cleared.
        f.control(QStringLiteral("Text5"), i).setExtra(QStringLiteral("BackColor"), back);
        f.control(QStringLiteral("Text26"), i).setExtra(QStringLiteral("BackColor"), back);
    }
}

void Init_Graphique(int side, ProfileChart& chart, int rowCount, const PointTable& table) {
    if (!geometry::Init_Graphique(side, chart, rowCount, table)) Affiche_Message(32);
}

// Reads and parses the whole file before touching the side, so a file that cannot be read or has
// no point is turned away early. After that the order is extents, stored profile, chart, name box,
// locks, and thicknesses last, because these are computed from the extents and the locks.
ProfileLoad Charge_Profil(int side, ProfileChart& chart, int lockFlag) {
    FormModel& f = mainForm();
    const bool root = side == 1;
    Control& nameBox = f.control(QStringLiteral("Text5"), root ? 0 : 1);
    // Kept for the error branch, as a failure can come after the box has already received the new
    // name.
    const QString nameBefore = nameBox.text();
    const QString stored = root ? g().Fichier_Emplanture : g().Fichier_Saumon;
    const QString path = folder::resolve(stored);
    try {
        const QStringList lines = textfile::splitLines(textfile::decode(geometry::readProfileFile(path)));
        geometry::DatReading r = geometry::readDat(lines);

        // A file without a single point is no profile: nothing of the side
        // changes (its extents included, which the thicknesses and the
        // scales are computed from).
        const int count = r.points.rowCount();
        if (count < 1) {
            Couleur_Titres_Graphiques();
            Affiche_Message(kMessageNoPoint, path);
            return ProfileLoad::Refused;
        }

        // Extents of the parsed values, unrounded.
        setExtentBoxes(root, {num::general(r.minY), num::general(r.maxY), num::general(r.minX), num::general(r.maxX),
                              r.hasRef ? QString::number(r.ref) : QString()});

        PointTable& pristine = root ? geometry::Data_Emplanture() : geometry::Data_Saumon();
        // The points are moved, not copied, so r.points must not be used from here on; the row
        // count was taken beforehand for that reason.
        pristine = std::move(r.points);

        Init_Graphique(side, chart, count + 1, pristine);
        f[QStringLiteral("Togglebutton3")].setVisible(true);

        const QString name = Nom_Fichier(stored);
        if (root) {
            nameBox.setText(name);
        } else {
            // Pending events are handled before the tip's name is shown. The test lets the routine
            // run where no application object exists.
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
            nameBox.setText(name);
            f[QStringLiteral("Text15")].setEnabled(true);
        }

        // A non-zero flag ticks both locks, not just this side's, and returns before any thickness
        // is derived, which keeps both thickness fields as they are.
        if (lockFlag != 0) {
            f[QStringLiteral("Check6")].setValue(1);
            f[QStringLiteral("Check7")].setValue(1);
            return ProfileLoad::Loaded;
        }
        // The lock to untick follows the chart's name, not `side`. A chart with neither name
        // leaves both locks alone.
        if (chart.name() == kRootName) f[QStringLiteral("Check6")].setValue(0);
        if (chart.name() == kTipName) f[QStringLiteral("Check7")].setValue(0);
        Calcul_Epaisseur_Auto();
        return ProfileLoad::Loaded;
    } catch (const std::exception& ex) {
        // The cast gives null for exceptions that are not VxError. Their number then becomes 0 and
        // their what() text is used in the message.
        const auto* vxe = dynamic_cast<const VxError*>(&ex);
        const int number = vxe ? vxe->number() : 0;
        Couleur_Titres_Graphiques();
        if (number == err::FileNotFound || number == err::PathNotFound) {
            Affiche_Message(root ? 4 : 5, path);
            nameBox.setText(QString());
            f[root ? QStringLiteral("IM_Emplanture") : QStringLiteral("IM_Saumon")].setEnabled(true);
            // The washout field is usable only with a tip profile: it is disabled here and enabled
            // again when a tip loads.
            if (!root) f[QStringLiteral("Text15")].setEnabled(false);
            if (!f[QStringLiteral("Check6")].checked() || !f[QStringLiteral("Check7")].checked())
                Calcul_Epaisseur_Auto();
            return ProfileLoad::Missing;
        }
        // The file was found but cannot be read as a profile: the message
        // names the file and the error; the side, its name box and the
        // thickness fields keep what they held.
        const QString what = vxe ? QStringLiteral("%1 (%2)").arg(vxe->text()).arg(number) : QString::fromUtf8(ex.what());
        Affiche_Message(kMessageUnreadable, path + QStringLiteral(" : ") + what);
        nameBox.setText(nameBefore);
        return ProfileLoad::Refused;
    }
}

int Verif_Format_DAT() {
    if (!geometry::percentFormat()) return 0;
    dialogs().message(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("DAT_Pourcents"),
                                   QStringLiteral("structure des fichiers DAT incompatible\nDivisez les coordonnées par 100")),
                      QStringLiteral("VORLIX"));
    return 1;
}

namespace {
// The comparison is exact and case-sensitive, so "e" counts as the tip.
bool isRootSide(const QString& side) { return side == QLatin1String("E"); }
} // namespace

int Harmoniser_Profil(const QString& side, double count) {
    const bool root = isRootSide(side);
    try {
        geometry::resampleChart(root, count);
        return root ? 1 : 0;
    } catch (const std::exception&) {
        // Both profiles back from their files (their thicknesses derived again).
        Charge_Profil(2, tipChart());
        // Set after the reload, so that it applies to the grid just put back.
        tipChart().setColumnCount(2);
        Charge_Profil(1, rootChart());
        rootChart().setColumnCount(2);
        Affiche_Message(31);
        return 99;
    }
}

void Harmoniser_Confirme(const QString& side, double count) {
    FormModel& f = mainForm();
    // With a count of 0 a side takes the other's row count, which is refused when both names
    // match, two empty names included. With an explicit count such as 120 the names are not
    // compared.
    if (count == 0 && f.control(QStringLiteral("Text5"), 0).text() == f.control(QStringLiteral("Text5"), 1).text()) {
        Affiche_Message(1);
        return;
    }
    // The main window puts the profiles as loaded back when the cut outlines
    // are switched off; they stay off so that the new outline remains in view.
    Control& cuts = f[QStringLiteral("Togglebutton3")];
    if (cuts.checked()) cuts.setValue(0);

    // Copied after the cut outlines are switched off, since that step changes the charts; a copy
    // taken earlier would bring the cut outlines back on a refusal.
    const PointTable kept = (isRootSide(side) ? rootChart() : tipChart()).chartData();
    const int result = Harmoniser_Profil(side, count);
    // After a failure both profiles have been reloaded from their files, so there is nothing to
    // confirm and the kept grid is not used.
    if (result == 99) return;
    if (askFor(0) != answer::Yes) {
        // The result tells which chart was resampled: 0 for the tip, 1 for the root.
        ProfileChart& chart = result == 0 ? tipChart() : rootChart();
        chart.setChartData(kept);
        chart.setColumnCount(2);
    }
}

} // namespace vx
