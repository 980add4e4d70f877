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
// by the helper object when it is loaded, else in a box titled "ATTENTION";
// answer::Yes (6) or answer::No (7).
int askFor(std::int16_t n);

} // namespace vx
