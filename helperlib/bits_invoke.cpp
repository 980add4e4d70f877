// Calls by method name, and the library's factory.
#include "helperlib/bits.h"
#include "helperlib/bits_convert.h"
#include "platform/numbers.h"

#include <QMetaType>
#include <cmath>
#include <functional>
#include <limits>

namespace vx {

namespace {

using bitsconv::toBool;
using bitsconv::toDouble;
using bitsconv::toInt;
using bitsconv::toText;

// One row of the call table. The lambda in call reads its arguments by position, so the order in
// params and the indexes used there have to change together.
struct Method {
    const char* name;
    QStringList params;
    int required;
    std::function<QVariant(Bits&, QVariantList&)> call;
};

const std::vector<Method>& methods() {
    // Built on the first call and not changed afterwards, so the pointers findMethod returns into
    // it stay valid.
    static const std::vector<Method> table = {
        {"Bulge2IJ", {"X1", "Y1", "X2", "Y2", "Bulge", "I", "J", "R", "AlphaFrom", "AlphaTo"}, 5,
         [](Bits& b, QVariantList& a) {
             // The five outputs may be omitted and then start as 0, but a value that is given must
             // convert, or the call fails before Bulge2IJ runs.
             std::int32_t I = toInt<std::int32_t>(a.value(5)), J = toInt<std::int32_t>(a.value(6)), R = toInt<std::int32_t>(a.value(7));
             float af = float(toDouble(a.value(8))), at = float(toDouble(a.value(9)));
             // Used on both the normal and the failing way out, so the caller sees whatever
             // Bulge2IJ had set before an error.
             auto store = [&] { a[5] = I; a[6] = J; a[7] = R; a[8] = af; a[9] = at; };
             try {
                 b.Bulge2IJ(toInt<std::int32_t>(a[0]), toInt<std::int32_t>(a[1]), toInt<std::int32_t>(a[2]), toInt<std::int32_t>(a[3]),
                            float(toDouble(a[4])), I, J, R, af, at);
             } catch (...) { store(); throw; }
             store();
             return QVariant();
         }},
        {"BitMask", {"N"}, 1, [](Bits& b, QVariantList& a) { return QVariant(b.BitMask(toInt<std::int32_t>(a[0]))); }},
        {"Sinh", {"z"}, 1, [](Bits& b, QVariantList& a) { return QVariant(b.Sinh(toDouble(a[0]))); }},
        {"Cosh", {"z"}, 1, [](Bits& b, QVariantList& a) { return QVariant(b.Cosh(toDouble(a[0]))); }},
        {"ThreadChauffe_orig", {"Indice", "Pin_Timer", "Pin_Chauffe"}, 3,
         [](Bits& b, QVariantList& a) {
             std::int32_t t = toInt<std::int32_t>(a[1]), c = toInt<std::int32_t>(a[2]);
             // Indice goes in as the list element itself, so a change from 100 to 98 reaches the
             // caller even when the loop fails later; the pins are copied back only after a normal
             // return.
             b.ThreadChauffe_orig(a[0], t, c);
             a[1] = t; a[2] = c;
             return QVariant();
         }},
        {"ThreadChauffe", {"Indice", "Pin_Timer", "Pin_Chauffe"}, 3,
         [](Bits& b, QVariantList& a) {
             std::int32_t t = toInt<std::int32_t>(a[1]), c = toInt<std::int32_t>(a[2]);
             b.ThreadChauffe(a[0], t, c);
             a[1] = t; a[2] = c;
             return QVariant();
         }},
        {"Bit_Equiv", {"Pin"}, 1,
         [](Bits& b, QVariantList& a) {
             std::int32_t p = toInt<std::int32_t>(a[0]);
             const auto r = b.Bit_Equiv(p);
             // Bit_Equiv takes the pin by reference, so the local goes back into the list, as an
             // integer even if the caller passed text.
             a[0] = p;
             return QVariant(r);
         }},
        {"BitSet", {"X", "N", "Value"}, 3,
         [](Bits& b, QVariantList& a) {
             std::int32_t x = toInt<std::int32_t>(a[0]);
             // Value goes through toBool: a number other than 0 counts as true, while text has to
             // be a Boolean word, or the call fails before X is written back.
             b.BitSet(x, toInt<std::int32_t>(a[1]), toBool(a[2]));
             a[0] = x;
             return QVariant();
         }},
        {"BitTest", {"X", "N"}, 2,
         [](Bits& b, QVariantList& a) {
             std::int32_t x = toInt<std::int32_t>(a[0]);
             const bool r = b.BitTest(x, toInt<std::int32_t>(a[1]));
             a[0] = x;
             return QVariant(r);
         }},
        {"Compact_rs", {"totnbpas", "szPath"}, 2, [](Bits& b, QVariantList& a) { b.Compact_rs(a[0], a[1]); return QVariant(); }},
        {"askfor", {"lMode", "Language"}, 2,
         [](Bits& b, QVariantList& a) {
             // The parameter has 16 bits: 40000 exceeds 32767, so toInt raises an overflow and
             // askfor does not run.
             std::int16_t m = toInt<std::int16_t>(a[0]);
             QVariant r = b.askfor(m, a[1]);
             a[0] = m;
             return r;
         }},
        {"INIProfileRead", {"strNomCle", "strDonneeDefault", "strKey", "strFile"}, 1,
         [](Bits& b, QVariantList& a) {
             QString k = toText(a.value(0)), d = toText(a.value(1)), key = toText(a.value(2)), f = toText(a.value(3));
             const QString r = b.INIProfileRead(k, d, key, f);
             a[0] = k; a[1] = d; a[2] = key; a[3] = f;
             return QVariant(r);
         }},
        {"DoubleSwap", {"A", "B"}, 2,
         [](Bits& b, QVariantList& a) {
             double x = toDouble(a[0]), y = toDouble(a[1]);
             QVariant r = b.DoubleSwap(x, y);
             a[0] = x; a[1] = y;
             return r;
         }},
        {"NombrePi", {}, 0, [](Bits& b, QVariantList&) { return b.NombrePi(); }},
        {"IntegerRandom", {"Lower", "Upper"}, 2,
         [](Bits& b, QVariantList& a) {
             std::int16_t l = toInt<std::int16_t>(a[0]), u = toInt<std::int16_t>(a[1]);
             const auto r = b.IntegerRandom(l, u);
             a[0] = l; a[1] = u;
             return QVariant(r);
         }},
        {"IntegerSwap", {"A", "B"}, 2, [](Bits& b, QVariantList& a) { return b.IntegerSwap(a[0], a[1]); }},
        {"SingleSort", {"ArrayKey", "ArrayPointer", "First", "Last"}, 4,
         [](Bits& b, QVariantList& a) {
             // Lists stand for the caller's arrays, numbered from 1 as the
             // design numbers them; an index 0 numbers them from 0.
             std::vector<float> keys;
             for (const QVariant& v : a[0].toList()) keys.push_back(float(toDouble(v)));
             std::vector<std::int16_t> ptr;
             for (const QVariant& v : a[1].toList()) ptr.push_back(toInt<std::int16_t>(v));
             const std::int16_t f = toInt<std::int16_t>(a[2]), l = toInt<std::int16_t>(a[3]);
             // With First 1 and Last 5 the base is 1 and the sort gets 0 to 4; with First 0 and
             // Last 4 the base is 0 and the bounds pass unchanged. One bound of 0 is enough to
             // choose base 0.
             const int base = (f == 0 || l == 0) ? 0 : 1;
             std::int16_t f0 = std::int16_t(f - base), l0 = std::int16_t(l - base);
             // Rebuilds both lists from the vectors; the bounds in the argument list stay as the
             // caller gave them.
             auto store = [&] {
                 QVariantList k, p;
                 for (float x : keys) k << QVariant(x);
                 for (auto x : ptr) p << QVariant(x);
                 a[0] = k; a[1] = p;
             };
             QVariant r;
             // A failing sort may already have moved entries; storing before the rethrow hands the
             // arrays back as they then stand.
             try { r = b.SingleSort(keys, ptr, f0, l0); } catch (...) { store(); throw; }
             store();
             return r;
         }},
        {"SingleSwap", {"A", "B"}, 2,
         [](Bits& b, QVariantList& a) {
             // Narrowed to single precision before the call, so a double such as 0.1 comes back as
             // the nearest float.
             float x = float(toDouble(a[0])), y = float(toDouble(a[1]));
             QVariant r = b.SingleSwap(x, y);
             a[0] = x; a[1] = y;
             return r;
         }},
        {"StringUnEscape", {"strMsg"}, 1,
         [](Bits& b, QVariantList& a) {
             QString s = toText(a[0]);
             const QString r = b.StringUnEscape(s);
             a[0] = s;
             return QVariant(r);
         }},
        {"StringEscape", {"strMsg"}, 1,
         [](Bits& b, QVariantList& a) {
             QString s = toText(a[0]);
             const QString r = b.StringEscape(s);
             a[0] = s;
             return QVariant(r);
         }},
        {"Out_Chaine", {"lChaine", "lMot"}, 2, [](Bits& b, QVariantList& a) { return b.Out_Chaine(a[0], a[1]); }},
        {"Set_Point_Decimal", {"xlVar"}, 1, [](Bits& b, QVariantList& a) { return QVariant(b.Set_Point_Decimal(a[0])); }},
        {"Verif_Decimal", {"KA", "textB", "NEG"}, 2,
         [](Bits& b, QVariantList& a) {
             // The field: its text (caret at the end), or a list [text;caret;selection length].
             PlainTextBox box;
             if (a[1].typeId() == QMetaType::QVariantList) {
                 const QVariantList f = a[1].toList();
                 const QString text = toText(f.value(0));
                 // For the list ["12,5"; 2] the caret is 2 and the selection length 0; with the
                 // text alone in the list the caret is 4, the text's length.
                 box = PlainTextBox(text, f.size() > 1 ? toInt<int>(f[1]) : int(text.size()), f.size() > 2 ? toInt<int>(f[2]) : 0);
             } else {
                 box = PlainTextBox(toText(a[1]));
             }
             // invoke pads the list to three entries, so isValid is what tells an omitted NEG from
             // a given one. The box is a local and is not written back to the list.
             return QVariant(b.Verif_Decimal(toInt<std::int16_t>(a[0]), box, a.size() > 2 && a[2].isValid() ? toBool(a[2]) : false));
         }},
        {"Verif_Integer", {"KA", "NEG"}, 1,
         [](Bits& b, QVariantList& a) {
             return QVariant(b.Verif_Integer(toInt<std::int16_t>(a[0]), a.size() > 1 && a[1].isValid() ? toBool(a[1]) : false));
         }},
        {"decimal_binaire", {"dec"}, 1,
         [](Bits& b, QVariantList& a) {
             std::int32_t d = toInt<std::int32_t>(a[0]);
             const QString r = b.decimal_binaire(d);
             a[0] = d;
             return QVariant(r);
         }},
        {"DegreeToRadian", {"AngleDegree"}, 1,
         [](Bits& b, QVariantList& a) {
             float d = float(toDouble(a[0]));
             const float r = b.DegreeToRadian(d);
             a[0] = d;
             return QVariant(r);
         }},
        {"CStr_", {"S"}, 1, [](Bits& b, QVariantList& a) { return QVariant(b.CStr_(a[0])); }},
    };
    return table;
}

const Method* findMethod(const QString& name) {
    for (const Method& m : methods())
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

} // namespace

// args is both input and output: it can come back longer and with converted or changed values.
// Errors thrown by the method or by a conversion pass through to the caller.
QVariant Bits::invoke(const QString& name, QVariantList& args) {
    const Method* m = findMethod(name);
    if (!m) throw VxError(err::NotAvailable, QStringLiteral("Object doesn't support this property or method: %1").arg(name));
    // Checked before the padding, which would hide missing arguments. Verif_Decimal with two
    // arguments passes and grows to three; with one it fails. Surplus arguments are not refused.
    if (args.size() < m->required) throw VxError(450, QStringLiteral("Wrong number of arguments or invalid property assignment"));
    while (args.size() < m->params.size()) args << QVariant();
    return m->call(*this, args);
}

QStringList Bits::methodNames() const {
    QStringList out;
    for (const Method& m : methods()) out << QLatin1String(m.name);
    return out;
}

QStringList Bits::parameterNames(const QString& method) const {
    const Method* m = findMethod(method);
    // An empty list means either an unknown name or a method without parameters, such as NombrePi.
    return m ? m->params : QStringList();
}

} // namespace vx

// C linkage and default visibility let a loader find this entry point by its plain name. A null or
// unknown class name gives nullptr; otherwise the result is a new object that the caller has to
// release.
extern "C" __attribute__((visibility("default"))) vx::IBits* vx_create_object(const char* className) {
    if (!className || QString::fromLatin1(className).compare(QLatin1String("VX_DLL.Bits"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new vx::Bits();
}
