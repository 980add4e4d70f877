#pragma once
// The user interface in French, English or Spanish. Every form is designed
// with French texts; the texts of the chosen language are read from the
// language files Lang/FRANCAIS.LNG, Lang/ANGLAIS.LNG, Lang/ESPAGNOL.LNG of
// the program folder (names matched without regard to case) and put on the
// form models, whose windows follow them.
//
// Each language file is read once and kept (ini::readShared); it is read
// again when the language changes or the file changes on disk, so an edited
// language file takes effect at the next lookup.
// What puts these texts on the form models is in core/language_forms.h.

#include <QString>
#include <QStringList>

namespace vx {

namespace lang {
// "FRANCAIS.LNG", "ANGLAIS.LNG", "ESPAGNOL.LNG" for "0", "1", "2"; empty text
// for any other index (the index is read as a number: " 1" is English).
QString fileName(const QString& langue);
// The language file of an index in `programFolder`/Lang, found without regard
// to case; empty text for an index other than 0, 1, 2.
QString filePath(const QString& programFolder, const QString& langue);
// The path of the current language file built from vx::g().Langue.
QString currentFile();
// The three escape sequences of form texts: "\r" carriage return, then "\f"
// line feed, then "\\" one backslash (each on the result of the one before).
QString unEscape(const QString& text);
} // namespace lang

// The value of `key` in `section` of the current language file (built from
// vx::g().Langue), read with the default "0" and a 128-character buffer, as it
// stands (no escape decoded). A key present with an empty value gives "".
QString Lit_Chaine_Langue(const QString& section, const QString& key);

// A text the program builds itself, in the current language: the value of
// `key` in `section` of the current language file with its escapes decoded,
// or `francais` when the file has no such key (or no file is chosen). Each
// "%1", "%2"... of the text takes the matching entry of `args` (a file name,
// a number).
QString Texte_Langue(const QString& section, const QString& key, const QString& francais,
                     const QStringList& args = {});

} // namespace vx
