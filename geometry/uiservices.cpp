/*
 * Passes message and text requests straight to the application's core message and language
 * functions.
 */
#include "uiservices.h"

#include "core/language.h"
#include "core/messages.h"

namespace vx::geometry {

void showNumberedMessage(int n, const QString& insert) { Affiche_Message(n, insert); }

QString languageText(const QString& section, const QString& key) { return Lit_Chaine_Langue(section, key); }

} // namespace vx::geometry
