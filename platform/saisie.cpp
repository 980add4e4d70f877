/*
 * Turns a written script of keys into key records and replays them on a one-line text box held in
 * memory. touches() parses the script; frappe() takes one key at a time and lets effetTouche sort
 * it into a paste, a character to filter or a key the box handles itself. Insertions and deletions
 * go through edite(), which also records what Ctrl+Z puts back. Between keys, etat() and depuis()
 * carry the whole box as a list of strings.
 */
#include "saisie.h"

#include <algorithm>

namespace vx::keys {

namespace {

// A name must be in lower case here, since touches() lowers the script's name before comparing.
struct Nom {
    const char* nom;
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
};

const Nom kNoms[] = {
    {"ctrl+a", Qt::Key_A, Qt::ControlModifier, "\x01"},
    {"ctrl+c", Qt::Key_C, Qt::ControlModifier, "\x03"},
    {"ctrl+x", Qt::Key_X, Qt::ControlModifier, "\x18"},
    {"ctrl+z", Qt::Key_Z, Qt::ControlModifier, "\x1a"},
    {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b"},
    {"delete", Qt::Key_Delete, Qt::NoModifier, "\x7f"},
    {"home", Qt::Key_Home, Qt::NoModifier, ""},
    {"end", Qt::Key_End, Qt::NoModifier, ""},
    {"left", Qt::Key_Left, Qt::NoModifier, ""},
    {"right", Qt::Key_Right, Qt::NoModifier, ""},
    {"shift+home", Qt::Key_Home, Qt::ShiftModifier, ""},
    {"shift+end", Qt::Key_End, Qt::ShiftModifier, ""},
    {"shift+left", Qt::Key_Left, Qt::ShiftModifier, ""},
    {"shift+right", Qt::Key_Right, Qt::ShiftModifier, ""},
    {"enter", Qt::Key_Return, Qt::NoModifier, "\r"},
    {"tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
};

// The key is the code of the upper-case character, as Qt numbers its letter keys: "a" gives
// Qt::Key_A with the text "a". No modifier is set, even for a capital.
Touche caractere(QChar c) {
    Touche t;
    if (c == u'\b') {
        t.key = Qt::Key_Backspace;
        t.text = QStringLiteral("\b");
        return t;
    }
    t.key = c.toUpper().unicode();
    t.text = QString(c);
    return t;
}

} // namespace

// `erreur` is written only on failure, so the caller must pass it in empty to tell the two
// outcomes apart.
std::vector<Touche> touches(const QString& script, QString* erreur) {
    std::vector<Touche> out;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] != u'{') {
            out.push_back(caractere(script[i]));
            continue;
        }
        // The first "}" closes the name, so the text of a {ctrl+v:TEXT} cannot contain one.
        const qsizetype fin = script.indexOf(u'}', i + 1);
        // A lone "{" is a character like any other.
        if (fin < 0) {
            out.push_back(caractere(script[i]));
            continue;
        }
        const QString nom = script.mid(i + 1, fin - i - 1);
        const QString bas = nom.toLower();
        Touche t;
        bool connu = false;
        if (bas == QLatin1String("click")) {
            t.clic = true;
            connu = true;
        } else if (bas.startsWith(QLatin1String("ctrl+v:")) || bas == QLatin1String("ctrl+v")) {
            t.key = Qt::Key_V;
            t.mods = Qt::ControlModifier;
            t.text = QStringLiteral("\x16");
            // Cut from `nom`, not from the lowered `bas`, to keep the case of the pasted text.
            // "ctrl+v:" is 7 characters long; a bare {ctrl+v} leaves nothing after them and pastes
            // an empty text.
            t.colle = nom.mid(7);
            connu = true;
        } else {
            for (const Nom& n : kNoms)
                if (bas == QLatin1String(n.nom)) {
                    t.key = n.key;
                    t.mods = n.mods;
                    t.text = QString::fromLatin1(n.text);
                    connu = true;
                }
        }
        if (!connu) {
            if (erreur) *erreur = QStringLiteral("unknown key {%1}").arg(nom);
            return out;
        }
        out.push_back(t);
        i = fin;
    }
    return out;
}

bool commenceParClic(const QString& script) { return script.startsWith(QLatin1String("{click}"), Qt::CaseInsensitive); }

BoiteSaisie::BoiteSaisie(const QString& text) : texte_(text), curseur_(int(text.size())), ancre_(0) {}

// Writing the same text again returns early and so keeps the selection. A new text drops it, and
// resetting `dernier_` makes the next edit record this text for Ctrl+Z.
void BoiteSaisie::remplace(const QString& text) {
    if (text == texte_) return;
    texte_ = text;
    curseur_ = std::clamp(curseur_, 0, int(text.size()));
    ancre_ = curseur_;
    dernier_ = Genre::Aucun;
    decimales_ = false;
}

// The state before the edit is saved only when the kind changes: "1" then "2" typed into an empty
// new box save one state, the empty text, and a single Ctrl+Z removes both.
void BoiteSaisie::edite(Genre g, const QString& nouveau, int curseur) {
    // A run of keys of one kind is undone at once, as a box does.
    if (g != dernier_) annuler_.push_back({texte_, curseur_});
    dernier_ = g;
    texte_ = nouveau;
    curseur_ = ancre_ = curseur;
}

// A selection is deleted whole, whatever `avant` says; otherwise one character goes, before the
// caret when `avant` is true, after it when false. At either end of the text nothing happens and
// no undo state is saved.
void BoiteSaisie::efface(bool avant) {
    const int d = selStart(), l = selLength();
    if (l > 0) {
        edite(Genre::Effacement, texte_.left(d) + texte_.mid(d + l), d);
        return;
    }
    if (avant && curseur_ > 0) edite(Genre::Effacement, texte_.left(curseur_ - 1) + texte_.mid(curseur_), curseur_ - 1);
    else if (!avant && curseur_ < texte_.size()) edite(Genre::Effacement, texte_.left(curseur_) + texte_.mid(curseur_ + 1), curseur_);
}

BoiteSaisie::Effet BoiteSaisie::frappe(const Touche& t, const FilterFn& fn) {
    Effet e;
    const QString avant = texte_;
    if (t.clic) {
        curseur_ = ancre_ = int(texte_.size());
        dernier_ = Genre::Aucun;
        return e;
    }
    std::int16_t code = 0;
    // Written keys::Effet because the bare name means the nested result struct inside this class.
    switch (effetTouche(t.key, t.mods, t.text, &code)) {
    case keys::Effet::Coller: {
        decimales_ = false;
        const Collage c = filtreCollage(t.colle, *this, fn);
        e.refuses = c.refuses;
        e.entier = c.entier;
        // A paste of nothing but refused characters leaves the box as it was.
        if (!c.garde.isEmpty()) {
            const int d = selStart();
            edite(Genre::Insertion, texte_.left(d) + c.garde + texte_.mid(d + selLength()), d + int(c.garde.size()));
            dernier_ = Genre::Aucun;   // a paste is undone on its own
        }
        break;
    }
    case keys::Effet::Filtrer: {
        bool entier = false;
        const std::int16_t rendu = filtreCaractere(code, *this, fn, decimales_, &entier);
        if (rendu == 0) {
            e.refuses = 1;
            e.entier = entier;
            break;
        }
        // No edit here: the deletion for the Backspace key is in the Laisser branch.
        if (rendu == kBackspace) break;
        const int d = selStart();
        // The filter's signed 16-bit result is read back as a UTF-16 unit: -256 becomes 0xFF00.
        const QString c{QChar(char16_t(std::uint16_t(rendu)))};
        edite(Genre::Insertion, texte_.left(d) + c + texte_.mid(d + selLength()), d + 1);
        break;
    }
    case keys::Effet::Laisser: {
        decimales_ = false;
        const bool maj = t.mods.testFlag(Qt::ShiftModifier);
        // Shift leaves the anchor in place, which stretches the selection. Any move, even one
        // stopped at an end of the text, closes the current undo run.
        auto deplace = [&](int ou) {
            curseur_ = std::clamp(ou, 0, int(texte_.size()));
            if (!maj) ancre_ = curseur_;
            dernier_ = Genre::Aucun;
        };
        const bool ctrl = t.mods.testFlag(Qt::ControlModifier);
        if (ctrl && t.key == Qt::Key_A) {
            ancre_ = 0;
            curseur_ = int(texte_.size());
            dernier_ = Genre::Aucun;
        } else if (ctrl && t.key == Qt::Key_Z) {
            if (!annuler_.empty()) {
                // The state is removed once restored, so repeated Ctrl+Z walks further back and
                // there is no redo.
                texte_ = annuler_.back().texte;
                curseur_ = ancre_ = annuler_.back().curseur;
                annuler_.pop_back();
            }
            dernier_ = Genre::Aucun;
        } else if (ctrl && t.key == Qt::Key_X) {
            if (selLength() > 0) {
                efface(true);
                dernier_ = Genre::Aucun;
            }
        } else if (ctrl) {
            // Ctrl+C and the other chords leave the text as it is.
        } else if (t.key == Qt::Key_Backspace) {
            efface(true);
        } else if (t.key == Qt::Key_Delete) {
            efface(false);
        } else if (t.key == Qt::Key_Home) {
            deplace(0);
        } else if (t.key == Qt::Key_End) {
            deplace(int(texte_.size()));
        } else if (t.key == Qt::Key_Left) {
            // Without Shift a selection collapses to its start.
            if (!maj && selLength() > 0) deplace(selStart());
            else deplace(curseur_ - 1);
        } else if (t.key == Qt::Key_Right) {
            // The mirror of Left: with all of "123" selected, Right puts the caret at 3 and Left
            // at 0.
            if (!maj && selLength() > 0) deplace(selStart() + selLength());
            else deplace(curseur_ + 1);
        }
        break;
    }
    }
    // Compares texts, not actions: typing "5" over a selected "5" reports no change.
    e.edite = texte_ != avant;
    return e;
}

// The fourth string packs two fields: the kind of the last edit (0 to 2) plus 8 when `decimales_`
// is set, so a deletion with the flag gives 10. The undo states follow in pairs, oldest first;
// depuis() relies on this order.
QStringList BoiteSaisie::etat() const {
    QStringList out{texte_, QString::number(curseur_), QString::number(ancre_),
                    QString::number(int(dernier_) + (decimales_ ? 8 : 0))};
    for (const Etape& a : annuler_) out << a.texte << QString::number(a.curseur);
    return out;
}

// Fewer than four strings give an empty box. Caret and anchor are clamped to the text, and a
// number that does not parse counts as 0. A last undo text without its caret is dropped.
BoiteSaisie BoiteSaisie::depuis(const QStringList& etat) {
    BoiteSaisie b;
    if (etat.size() < 4) return b;
    b.texte_ = etat[0];
    b.curseur_ = std::clamp(etat[1].toInt(), 0, int(b.texte_.size()));
    b.ancre_ = std::clamp(etat[2].toInt(), 0, int(b.texte_.size()));
    b.dernier_ = static_cast<Genre>(std::clamp(etat[3].toInt() & 7, 0, 2));
    b.decimales_ = (etat[3].toInt() & 8) != 0;
    for (qsizetype i = 4; i + 1 < etat.size(); i += 2) b.annuler_.push_back({etat[i], etat[i + 1].toInt()});
    return b;
}

} // namespace vx::keys
