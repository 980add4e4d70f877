#pragma once
// Kivra: the numeric entry control of the forms.
#include <QWidget>

#if defined(KIVRA_LIBRARY)
#define KIVRA_EXPORT Q_DECL_EXPORT
#else
#define KIVRA_EXPORT Q_DECL_IMPORT
#endif

namespace kivra {
KIVRA_EXPORT const char* version();
}
