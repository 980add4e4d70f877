#pragma once
// Key filters of the numeric text fields and the decimal-point texts.
//
// A filter decides on one typed key: it returns the key code to deliver
// (possibly changed) or 0 to drop the key. It never changes the field's text.
// Key codes are character codes: 8 Backspace, 44 ",", 45 "-", 46 ".",
// 48..57 the digits, 69 "E".
//
// The same functions serve the helper object, the numeric entry control and
// the point grids of the editors; `KeyFilter` applies one of them to the key
// presses of a QLineEdit.
#include "platform/textbox.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace vx::keys {

constexpr std::int16_t kBackspace = 8;
constexpr std::int16_t kComma = 44;
constexpr std::int16_t kMinus = 45;
constexpr std::int16_t kPoint = 46;

// True when the selected text of the box equals its whole text (an empty
// text with nothing selected counts as wholly selected).
bool wholeTextSelected(const TextBoxRef& box);

// Whole-number field. `focused` is the text field that has the focus; nullptr
// when the focused control is not a text field (the sign then counts as allowed).
// Passes the digits, Backspace, and "-" when `neg` is set, the caret is at 0
// and the text does not begin with "-" (or is wholly selected). A character
// it refuses is counted for `RefusEntier` below.
std::int16_t verifInteger(std::int16_t key, const TextBoxRef* focused, bool neg = false);

// A typed key refused by the whole-number filter is never dropped silently:
// the box it was typed into beeps and shows a short note. The filter itself
// sees no box, so a box runs its filter inside a `RefusEntier`, which tells
// whether the whole-number rule refused a character meanwhile (on this
// thread), however many other rules the box's filter went through.
class RefusEntier {
public:
    RefusEntier();
    bool refuse() const;
private:
    long avant_;
};

// The note of a key refused by the whole-number filter, in the user's
// language; the windows' layer gives the text (without it the beep is alone).
void setNoteEntiers(std::function<QString()> texte);
QString noteEntiers();
// The same for a character that another rule refused (a letter in a number).
void setNoteNombres(std::function<QString()> texte);
QString noteNombres();

// A beep, and the note beside `box` for a moment.
void signaleRefus(QWidget* box, const QString& note);

// Runs a box's key filter (which returns the key to deliver, 0 to drop it);
// a key that the whole-number rule refused inside it is signalled at `box`
// with noteEntiers(). Returns the filter's result.
int filtreTouche(QWidget* box, const std::function<int()>& filtre);

// Decimal field `box` (nullptr: its text cannot be read, every key is dropped).
// "." comes back as ","; a second separator is dropped; "-" only at caret 0,
// only when `neg` is set and the text does not begin with "-" yet.
std::int16_t verifDecimal(std::int16_t key, const TextBoxRef* box, bool neg = false);

// The point grids' filter, which also takes an exponent "E": digits,
// Backspace, the decimal separator `sep` (a typed "." comes back as `sep`),
// "-" (when `allowMinus`, or right after an "E") and one "E". A letter typed
// past the first character comes back upper-cased (a typed "e" gives 69).
std::int16_t numericKeyFilter(std::int16_t key, const TextBoxRef& box, bool allowMinus, QChar sep = u',');

// The text of a number with a decimal point, from its text:
//  - neither "." nor ",": the number it stands for (a system number) with a
//    point, then ".0000000" ("12" gives "12.0000000"); nullopt when the text
//    is not a number (an empty text among them);
//  - a "." and no ",": the text without surrounding blanks;
//  - a ",": the first "," becomes "."; nothing else changes.
std::optional<QString> setPointDecimal(const QString& text);
// The same for a number: written first as a field shows it (decimal comma).
QString setPointDecimal(double value);

// A value's text as the program shows it (decimal comma, no thousands
// separator; True/False for Booleans), with every "," turned into ".".
QString pointText(const QVariant& value);

// The key filter's signature: the typed key and the field it goes to.
using FilterFn = std::function<std::int16_t(std::int16_t key, const TextBoxRef& box)>;

// What a key pressed in a box with a key filter does, from the key, its
// modifiers and the text it types (as a key event gives them):
//  - Filtrer: it types a character, which the filter decides on (`code`);
//  - Coller: a paste (Ctrl+V, Ctrl+Shift+V, Shift+Insert), whose text goes
//    through the filter a character at a time (filtreCollage);
//  - Laisser: an editing or window key that the filter never sees: the
//    chords (Ctrl+A, C, X, V, Z, Y and their Shift forms), Backspace, Delete,
//    Home, End, the arrows, Enter, Tab, Esc, and every key typing nothing.
enum class Effet { Laisser, Filtrer, Coller };
Effet effetTouche(int qtKey, Qt::KeyboardModifiers mods, const QString& text, std::int16_t* code = nullptr);

// One typed character through a box's filter `fn`. A whole-number box that
// refuses a decimal separator ("," or ".") refuses the digits typed right
// after it as well (the decimals), each signalled as the separator was, so
// that "2,5" typed there never reads as 25: `decimales` carries that state
// from one character to the next (any character the box takes ends it).
// `entier` is set when the whole-number rule refused the character.
std::int16_t filtreCaractere(std::int16_t code, const TextBoxRef& box, const FilterFn& fn, bool& decimales,
                             bool* entier = nullptr);

// A text pasted at the box's caret (over its selection) as if typed: each
// character goes through `fn` against the text as the earlier ones left it.
// `garde` is what is inserted (the filter's replacements included), `refuses`
// the number of characters refused, `entier` whether the whole-number rule
// refused any of them (its note then goes with the sign).
struct Collage {
    QString garde;
    int refuses = 0;
    bool entier = false;
};
Collage filtreCollage(const QString& texte, const TextBoxRef& box, const FilterFn& fn);

// The sign of refused characters at `box`: a beep, and the whole-number note
// when that rule refused them, else the note of numbers.
void signaleRefuses(QWidget* box, bool entier);

// The key handling of a box with a key filter, for an event filter watching
// it: a typed character goes through `fn` (dropped with a sign, replaced, or
// passed), a paste through filtreCollage (what is kept is inserted as the
// user's edit, what is refused signalled), every other key goes on to the
// box. True when the key was dealt with here (the event is then consumed).
bool traiteTouche(QLineEdit* edit, QKeyEvent* ke, const FilterFn& fn);
// The same for every event that can put text into the box: its keys
// (traiteTouche), and the pastes of its context menu, of the middle button
// and of a drop, all through the filter as a typed paste is.
bool traiteEvenement(QLineEdit* edit, QEvent* event, const FilterFn& fn);

// A QLineEdit seen as a TextBoxRef (text, caret or selection start, selection length).
class LineEditBox : public TextBoxRef {
public:
    explicit LineEditBox(const QLineEdit* edit) : edit_(edit) {}
    QString text() const override;
    int selStart() const override;
    int selLength() const override;
private:
    const QLineEdit* edit_;
};

// Event filter that runs traiteEvenement on the events of a QLineEdit: every
// typed or pasted character goes through the filter (a 0 drops it with a
// sign, another code replaces it); the editing keys are left alone.
class KeyFilter : public QObject {
public:
    KeyFilter(FilterFn fn, QObject* parent = nullptr) : QObject(parent), fn_(std::move(fn)) {}
    // Installs a new filter on `edit`, owned by it.
    static KeyFilter* install(QLineEdit* edit, FilterFn fn);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    FilterFn fn_;
};

} // namespace vx::keys
