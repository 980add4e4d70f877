#pragma once
// Loads the helper library of the program and creates its one object by
// the class name "VX_DLL.Bits".
#include "platform/ibits.h"

#include <QString>

namespace vx {

// Loads the library from `folder` (default: folder::libraries()) and creates
// the object; nullptr with `error` set when either fails.
IBits* createHelperObject(QString* error = nullptr, const QString& folder = QString());

// The texts shown when the library is missing.
inline QString helperMissingText() { return QStringLiteral("VORLIX.DLL absente"); }
inline QString helperMissingTitle() { return QStringLiteral("VORLIX - ERREUR"); }

} // namespace vx
