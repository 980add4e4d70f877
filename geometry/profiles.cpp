#include "profiles.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/windowhelpers.h"
#include "geometry/chartscales.h"
#include "geometry/extents.h"
#include "geometry/numeric.h"
#include "geometry/uiservices.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::geometry {

namespace {

const QString kRootName = QStringLiteral("MSChart1");
const QString kTipName = QStringLiteral("MSChart3");

// Numbered messages of a profile file that was found but holds no point, or
// cannot be read (the file's path, and the error, go where the text holds "**").
constexpr int kMessageNoPoint = 50;
constexpr int kMessageUnreadable = 51;

// Blanks (spaces) removed at both ends; Tabs stay.
QStringView trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

bool holdsTitleLetter(QStringView s) {
    for (QChar c : s)
        if (c >= u'A' && c <= u'P') return true;
    return false;
}

bool isColumnSeparator(QChar c) { return c == u' ' || c == u'\t' || c == u';'; }

// The whole text is one number with `decimal` as its separator: an optional
// sign, digits with or without decimals (".5" and "5." count), and an
// optional exponent "E" or "e" with its own optional sign and its digits.
bool isNumberColumn(QStringView s, QChar decimal) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto sign = [&] {
        if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    };
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') ++i;
        return i > from;
    };
    sign();
    bool mantissa = digits();
    if (i < n && s[i] == decimal) {
        ++i;
        mantissa = digits() || mantissa;
    }
    if (!mantissa) return false;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        sign();
        if (!digits()) return false;
    }
    return i == n;
}

// A line made of numbers only, at least two, between blanks, Tabs or ";".
// Such a line is a point even when the capital "E" of an exponent
// ("0.2947775E-02", as airfoil programs write small values) would make it a
// title; a name such as "NACA 2412" or "E387 PROFIL" is not made of numbers.
bool readsAsNumbers(QStringView line, QChar decimal) {
    const qsizetype n = line.size();
    qsizetype i = 0;
    int columns = 0;
    while (i < n) {
        while (i < n && isColumnSeparator(line[i])) ++i;
        if (i == n) break;
        const qsizetype from = i;
        while (i < n && !isColumnSeparator(line[i])) ++i;
        if (!isNumberColumn(line.mid(from, i - from), decimal)) return false;
        ++columns;
    }
    return columns >= 2;
}

// Reads the whole file; a missing file or folder fails with error 53 or 76.
QByteArray readProfileFile(const QString& path) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) {
        const bool folderThere = !path.isEmpty() && fi.absoluteDir().exists();
        if (folderThere) throw VxError(err::FileNotFound, QStringLiteral("File not found"));
        throw VxError(err::PathNotFound, QStringLiteral("Path not found"));
    }
    if (fi.isDir()) throw VxError(75, QStringLiteral("Path/File access error"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw VxError(err::PermissionDenied, QStringLiteral("Permission denied"));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw VxError(57, QStringLiteral("Device I/O error"));
    return bytes;
}

} // namespace

void initMainFields() {
    FormModel& f = form(QStringLiteral("Main"));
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
    for (const bool root : {true, false})
        for (Extent e : {Extent::MinY, Extent::MaxY, Extent::MinX, Extent::MaxX, Extent::Ref}) {
            Control& box = f[extentBoxName(e, root)];
            box.setText(QStringLiteral("0"));
            box.setVisible(false);
        }
    f[QStringLiteral("Togglebutton1")].setCaption(QStringLiteral("Points On"));
    f[QStringLiteral("Togglebutton2")].setCaption(QStringLiteral("Axes On"));
    Control& cuts = f[QStringLiteral("Togglebutton3")];
    cuts.setCaption(QStringLiteral("découpes"));
    cuts.setVisible(false);
}

DatReading readDat(const QStringList& lines) {
    DatReading r;
    QChar sep;   // null until a line has chosen one
    int count = 0;
    for (const QString& raw : lines) {
        const QStringView line = trimBlanks(raw);
        if (line.isEmpty()) continue;
        const bool comma = line.contains(u',');
        if (!comma && !line.contains(u'.')) continue;
        if (line.contains(u' ')) sep = u' ';
        else if (line.contains(u'\t')) sep = u'\t';
        else if (line.contains(u';')) sep = u';';
        if (holdsTitleLetter(line) && !readsAsNumbers(line, comma ? u',' : u'.')) continue;
        // A point line without the separator in use has no reading: skipped.
        const qsizetype at = sep.isNull() ? -1 : line.indexOf(sep);
        if (at < 0) continue;
        const QStringView xs = line.left(at);
        const QStringView ys = line.mid(at + 1);
        double x, y;
        if (comma) {
            x = number(xs);
            y = number(ys);
        } else {
            x = num::leading(xs);
            y = num::leading(ys);
        }
        if (y < r.minY) r.minY = y;
        if (y > r.maxY) r.maxY = y;
        if (x < r.minX) {
            r.minX = x;
            r.hasRef = true;
            r.ref = count - 1;
        }
        if (x > r.maxX) r.maxX = x;
        r.points.appendRow({num::text7(x), num::text7(y)});
        ++count;
    }
    return r;
}

ProfileLoad Charge_Profil(int side, ProfileChart& chart, int lockFlag) {
    FormModel& f = form(QStringLiteral("Main"));
    const bool root = side == 1;
    Control& nameBox = f.control(QStringLiteral("Text5"), root ? 0 : 1);
    const QString nameBefore = nameBox.text();
    const QString stored = root ? g().Fichier_Emplanture : g().Fichier_Saumon;
    const QString path = folder::resolve(stored);
    try {
        const QStringList lines = textfile::splitLines(textfile::decode(readProfileFile(path)));
        DatReading r = readDat(lines);

        // A file without a single point is no profile: nothing of the side
        // changes (its extents included, which the thicknesses and the
        // scales are computed from).
        const int count = r.points.rowCount();
        if (count < 1) {
            Couleur_Titres_Graphiques();
            showNumberedMessage(kMessageNoPoint, path);
            return ProfileLoad::Refused;
        }

        // Extents of the parsed values, unrounded.
        setExtentBoxes(root, {num::general(r.minY), num::general(r.maxY), num::general(r.minX), num::general(r.maxX),
                              r.hasRef ? QString::number(r.ref) : QString()});

        PointTable& pristine = root ? Data_Emplanture() : Data_Saumon();
        pristine = std::move(r.points);

        Init_Graphique(side, chart, count + 1, pristine);
        f[QStringLiteral("Togglebutton3")].setVisible(true);

        const QString name = Nom_Fichier(stored);
        if (root) {
            nameBox.setText(name);
        } else {
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
            nameBox.setText(name);
            f[QStringLiteral("Text15")].setEnabled(true);
        }

        if (lockFlag != 0) {
            f[QStringLiteral("Check6")].setValue(1);
            f[QStringLiteral("Check7")].setValue(1);
            return ProfileLoad::Loaded;
        }
        if (chart.name() == kRootName) f[QStringLiteral("Check6")].setValue(0);
        if (chart.name() == kTipName) f[QStringLiteral("Check7")].setValue(0);
        Calcul_Epaisseur_Auto();
        return ProfileLoad::Loaded;
    } catch (const std::exception& ex) {
        const auto* vxe = dynamic_cast<const VxError*>(&ex);
        const int number = vxe ? vxe->number() : 0;
        Couleur_Titres_Graphiques();
        if (number == err::FileNotFound || number == err::PathNotFound) {
            showNumberedMessage(root ? 4 : 5, path);
            nameBox.setText(QString());
            f[root ? QStringLiteral("IM_Emplanture") : QStringLiteral("IM_Saumon")].setEnabled(true);
            if (!root) f[QStringLiteral("Text15")].setEnabled(false);
            if (!f[QStringLiteral("Check6")].checked() || !f[QStringLiteral("Check7")].checked())
                Calcul_Epaisseur_Auto();
            return ProfileLoad::Missing;
        }
        // The file was found but cannot be read as a profile: the message
        // names the file and the error; the side, its name box and the
        // thickness fields keep what they held.
        const QString what = vxe ? QStringLiteral("%1 (%2)").arg(vxe->text()).arg(number) : QString::fromUtf8(ex.what());
        showNumberedMessage(kMessageUnreadable, path + QStringLiteral(" : ") + what);
        nameBox.setText(nameBefore);
        return ProfileLoad::Refused;
    }
}

int Verif_Format_DAT() {
    auto firstX = [](ProfileChart& c) -> double {
        if (c.rowCount() < 1 || c.columnCount() < 1) return 0;
        return num::system(c.cell(1, 1)).value_or(0);
    };
    if (firstX(rootChart()) > 5 || firstX(tipChart()) > 5) {
        dialogs().message(QStringLiteral("structure des fichiers DAT incompatible\nDivisez les coordonnées par 100"),
                          QStringLiteral("VORLIX"));
        return 1;
    }
    return 0;
}

} // namespace vx::geometry
