#pragma once
// Numbered messages in the current language: the section "Messages" of the
// language file holds one text per number ("26") and the block warnings
// ("2BL", "200BL").
#include <QString>

#include <cstdint>
#include <functional>

namespace vx {

// The text that message `n` shows: the value of key n in the section
// "Messages" of `folder`/Lang/<file of langue> (default "0"), with the first
// "**" replaced by a blank followed by `insert`.
QString Texte_Message(const QString& folder, int n, const QString& langue, const QString& insert = QString());

// Shows message `n` in an information box titled "VORLIX" and waits until it
// is closed.
void Affiche_Message(const QString& folder, int n, const QString& langue, const QString& insert = QString());
// The same in the program folder and the current language (vx::g().Langue).
void Affiche_Message(int n, const QString& insert = QString());
// The text of a type mismatch in a field whose text does not read as a
// number: "Type mismatch: " then message 60 in the current language, naming
// the form, the field and its text ("This field does not hold a number:
// Main.Text2 « 1,2,3 »").
QString texteNonNombre(const QString& formName, const QString& field, const QString& text);

// Told the number of each message just before it is shown (the probe's
// record of messages); empty: none.
void setMessageObserver(std::function<void(int n)> observer);

// The text of the message named `key` in the section "Messages" of the
// current language file, the first "**" replaced as in Texte_Message; the
// built-in text (same form) when the file has no such key.
QString Texte_Message(const QString& key, const QString& insert, const QString& builtIn);

// The text of a run-time error that names what failed in the user's words:
// "Erreur 13 : Type mismatch", then the field's caption (without its "&")
// and, when given, the text it holds in double quotes.
QString Texte_Erreur_Champ(int number, const QString& text, const QString& fieldCaption, const QString& value = QString());

// `text` with the run-time library's own error words ("Subscript out of
// range", "Type mismatch", "File not found", "Path/File access error",
// "Invalid property value") replaced by the user's words in the current
// language (keys "Erreur_..." of the section "Messages"); words that the
// language file does not give are kept. Every message box shows its text so.
QString Mots_Utilisateur(const QString& text);

// Whether the changes of a document (a project, a script, a profile, a former,
// the materials table) are saved before it is left: when `modified` is false
// nothing is asked and true is returned. Otherwise the question "save changes
// to <document>?" is asked with Save / Discard / Cancel in the current
// language: Save runs `save` and goes on only when it succeeded (the document
// no longer differs from its file); Discard goes on; Cancel (and Esc) stays.
// True when the caller may go on and drop the document.
bool Confirme_Abandon(bool modified, const QString& document, const std::function<bool()>& save);

enum class SaveChoice { None, Save, Discard, Cancel };
// Told, at each Confirme_Abandon, whether the document was modified and the
// answer taken (None when nothing was asked); the probes print it.
void setSaveQuestionObserver(std::function<void(bool modified, SaveChoice answer)> observer);

// The text of block warning `n` ("2", "200"): the value of key n + "BL" before
// its first "**"; when the value holds "pp" and the whole parts of `a` and `b`
// differ, a blank and |b - a| rounded to a whole number; when it holds "(mm)",
// " mm".
QString Texte_Message_Bloc(const QString& n, double a = 0, double b = 0);

// Shows block warning `n` (OK button, no icon) when the block form is idle
// (its state, form("BLOC").value("Tag"), is "0") or its fit-error field
// form("BLOC")["T_Perreur"] holds 99, and the text is not empty. The distance
// is rounded half to even.
void Message_Bloc(const QString& n, double a = 0, double b = 0);
void Message_Bloc(int n, double a = 0, double b = 0);

// Yes/no question n of the section "AskFor" in the current language, asked
// by the helper object when it is loaded, else in a box titled titreQuestion();
// answer::Yes (6) or answer::No (7).
int askFor(std::int16_t n);
// The title of the program's yes/no questions, in the chosen language
// (key "Titre" of section `AskFor`; "ATTENTION" as designed).
QString titreQuestion();

} // namespace vx
