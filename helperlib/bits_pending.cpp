// Methods whose work is not built yet: each fails with error 438 so that a
// caller sees a clear "not available" error instead of a wrong result.
#include "helperlib/bits.h"

namespace vx {

namespace {
// Because this is marked noreturn, the stubs below that return a value need no return statement.
// The name replaces %1, giving for example "Bits.Sinh: not available".
[[noreturn]] void notAvailable(const char* name) {
    throw VxError(err::NotAvailable, QStringLiteral("Bits.%1: not available").arg(QLatin1String(name)));
}
} // namespace

void Bits::Bulge2IJ(std::int32_t, std::int32_t, std::int32_t, std::int32_t, float, std::int32_t&, std::int32_t&,
                    std::int32_t&, float&, float&) { notAvailable("Bulge2IJ"); }
double Bits::Sinh(double) { notAvailable("Sinh"); }
double Bits::Cosh(double) { notAvailable("Cosh"); }
void Bits::ThreadChauffe_orig(QVariant&, std::int32_t&, std::int32_t&) { notAvailable("ThreadChauffe_orig"); }
void Bits::ThreadChauffe(QVariant&, std::int32_t&, std::int32_t&) { notAvailable("ThreadChauffe"); }
void Bits::Compact_rs(QVariant&, QVariant&) { notAvailable("Compact_rs"); }
// No question is shown, and the caller gets an exception that cannot be taken for Yes or No.
QVariant Bits::askfor(std::int16_t&, QVariant&) { notAvailable("askfor"); }
// The default text is not returned either: a caller that relies on the fallback must handle the
// error.
QString Bits::INIProfileRead(QString&, QString&, QString&, QString&) { notAvailable("INIProfileRead"); }
QVariant Bits::DoubleSwap(double&, double&) { notAvailable("DoubleSwap"); }
QVariant Bits::NombrePi() { notAvailable("NombrePi"); }
std::int16_t Bits::IntegerRandom(std::int16_t&, std::int16_t&) { notAvailable("IntegerRandom"); }
QVariant Bits::IntegerSwap(QVariant&, QVariant&) { notAvailable("IntegerSwap"); }
// Both arrays keep their order, since nothing is moved before the throw.
QVariant Bits::SingleSort(std::vector<float>&, std::vector<std::int16_t>&, std::int16_t&, std::int16_t&) { notAvailable("SingleSort"); }
QVariant Bits::SingleSwap(float&, float&) { notAvailable("SingleSwap"); }
QString Bits::StringUnEscape(QString&) { notAvailable("StringUnEscape"); }
QString Bits::StringEscape(QString&) { notAvailable("StringEscape"); }
QVariant Bits::Out_Chaine(QVariant&, QVariant&) { notAvailable("Out_Chaine"); }
QString Bits::Set_Point_Decimal(QVariant&) { notAvailable("Set_Point_Decimal"); }
std::int16_t Bits::Verif_Decimal(std::int16_t, TextBoxRef&, bool) { notAvailable("Verif_Decimal"); }
std::int16_t Bits::Verif_Integer(std::int16_t, bool) { notAvailable("Verif_Integer"); }
float Bits::DegreeToRadian(float&) { notAvailable("DegreeToRadian"); }
QString Bits::CStr_(QVariant) { notAvailable("CStr_"); }

} // namespace vx
