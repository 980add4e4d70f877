#pragma once
// A one-line text box as data, edited by keys as a box of the windows is:
// its text, its caret and selection, and what Ctrl+Z gives back. The keys go
// through the same key handling as in a window (effetTouche, the box's key
// filter, filtreCollage), so that a script of keys typed here ends as the
// same keys typed into the box on the screen.
//
// Keys are written as the characters they type, and key names in braces:
// {click} (a click at the end of the text: the caret there, nothing
// selected), {ctrl+a}, {ctrl+z}, {ctrl+v:TEXT} (a paste of TEXT),
// {backspace}, {delete}, {home}, {end}, {left}, {right}, {shift+home},
// {shift+end}, {shift+left}, {shift+right}, {enter}, {tab}; "\b" is
// Backspace as well.
#include "platform/keyfilters.h"
#include "platform/textbox.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vx::keys {

// One key of a script of keys.
struct Touche {
    int key = 0;                       // the Qt key
    Qt::KeyboardModifiers mods;        // its modifiers
    QString text;                      // what it types, as a key event gives it
    QString colle;                     // a paste: the clipboard's text
    bool clic = false;                 // {click}
    bool operator==(const Touche&) const = default;
};

// The keys of a script; a name in braces that is not a key is an error
// (`erreur` names it, and the keys before it are returned).
std::vector<Touche> touches(const QString& script, QString* erreur = nullptr);

// True when the script's first key is a {click}: the entry then keeps the
// box's text instead of replacing it with its first key.
bool commenceParClic(const QString& script);

class BoiteSaisie : public TextBoxRef {
public:
    BoiteSaisie() = default;
    // A box entered with Tab: its whole text selected.
    explicit BoiteSaisie(const QString& text);

    QString text() const override { return texte_; }
    int selStart() const override { return std::min(curseur_, ancre_); }
    int selLength() const override { return std::abs(curseur_ - ancre_); }
    int curseur() const { return curseur_; }
    int ancre() const { return ancre_; }

    // The box's text changed by something else than its keys (a correction,
    // the form writing it): the caret stays where it can.
    void remplace(const QString& text);

    // What a key did.
    struct Effet {
        bool edite = false;   // the text changed by the key
        int refuses = 0;      // characters refused (a sign is due)
        bool entier = false;  // refused by the whole-number rule
    };
    Effet frappe(const Touche& t, const FilterFn& fn);

    // The box as text, for keeping it between keys: text, caret, anchor and
    // the texts Ctrl+Z gives back (each with its caret).
    QStringList etat() const;
    static BoiteSaisie depuis(const QStringList& etat);

private:
    enum class Genre { Aucun, Insertion, Effacement };
    void edite(Genre g, const QString& nouveau, int curseur);
    void efface(bool avant);

    QString texte_;
    int curseur_ = 0;
    int ancre_ = 0;
    Genre dernier_ = Genre::Aucun;
    bool decimales_ = false;   // a refused separator's decimals (filtreCaractere)
    struct Etape {
        QString texte;
        int curseur;
    };
    std::vector<Etape> annuler_;
};

} // namespace vx::keys
