// Key filters, decimal-point texts and word removal.
#include "helperlib/bits.h"
#include "helperlib/bits_convert.h"
#include "platform/keyfilters.h"

namespace vx {

// The text box is looked up at the moment of the call, whereas Verif_Decimal works on the box its
// caller passes.
std::int16_t Bits::Verif_Integer(std::int16_t KA, bool NEG) { return keys::verifInteger(KA, activeTextBox(), NEG); }

std::int16_t Bits::Verif_Decimal(std::int16_t KA, TextBoxRef& textB, bool NEG) { return keys::verifDecimal(KA, &textB, NEG); }

// Number types go through double, so integers beyond 2^53 can lose digits. Any other type is
// converted to text first, and text that setPointDecimal does not accept raises a type mismatch.
QString Bits::Set_Point_Decimal(QVariant& xlVar) {
    switch (xlVar.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return keys::setPointDecimal(xlVar.toDouble());
    default: break;
    }
    if (auto r = keys::setPointDecimal(bitsconv::toText(xlVar))) return *r;
    throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
}

QString Bits::CStr_(QVariant S) { return keys::pointText(S); }

// Removes the first occurrence of the word along with one separator character, assuming words are
// separated by a single character.
QVariant Bits::Out_Chaine(QVariant& lChaine, QVariant& lMot) {
    const QString list = bitsconv::toText(lChaine);
    const QString word = bitsconv::toText(lMot);
    const qsizetype p = word.isEmpty() ? 0 : list.indexOf(word) + 1;   // from 1; 0 when absent
    if (p == 0) return list;                                           // an absent word changes nothing
    const qsizetype lc = list.trimmed().size();
    const qsizetype lm = word.trimmed().size();
    // The word is the whole list, so nothing remains.
    if (lc == lm) return QString();
    if (p == 1) return list.mid(lm + 1);
    if (p == lc - lm) return list.left(lc - lm - 1);
    // For "AA BB CC" without "BB", p is 4: the first 3 characters are kept and the text resumes at
    // index 6, giving "AA CC".
    return list.left(p - 1) + list.mid(p + lm);
}

} // namespace vx
