#pragma once
// Conversions of "any" arguments (numbers, texts, Booleans) as the helper
// methods take them. Texts are read as system numbers (decimal comma) or
// Boolean words; anything else fails with a type mismatch.
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <QMetaType>
#include <QVariant>
#include <limits>

namespace vx::bitsconv {

inline double toDouble(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (auto d = num::system(s)) return *d;
        if (auto b = num::boolean(s)) return *b ? -1.0 : 0.0;
        // A number written with a decimal point is taken as well.
        if (s.contains(u'.') && !s.contains(u',')) {
            if (auto d = num::system(QString(s).replace(u'.', u','))) return *d;
        }
        throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    }
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    if (!v.isValid()) return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    return d;
}

template <typename T>
T toInt(const QVariant& v) {
    const double d = num::roundHalfEven(toDouble(v));
    if (!(d >= double(std::numeric_limits<T>::min()) && d <= double(std::numeric_limits<T>::max())))
        throw VxError(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<T>(d);
}

inline bool toBool(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        if (auto b = num::boolean(v.toString())) return *b;
        throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    }
    return toDouble(v) != 0.0;
}

// A value's text as the program shows it (decimal comma).
inline QString toText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: return num::general(v.toDouble());
    case QMetaType::Float: return num::general(double(v.toFloat()));
    case QMetaType::Bool: return num::boolText(v.toBool());
    default: return v.toString();
    }
}

} // namespace vx::bitsconv
