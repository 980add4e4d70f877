/*
 * Keeps four axis positions as step counts paired with display texts, and applies the software
 * limits when a written or stepped text changes. A written text is parsed into steps by
 * prendTexte, while a step or a placed count goes the other way, through montre, into a text. Both
 * paths meet in change, which notes in a Suites what has to follow. The public writers call suites
 * after releasing their own lock, and it stops the move, calls the hooks and shows or queues a
 * message. One recursive mutex guards the texts, counts and queue.
 */
#include "jauge.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/messages.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <cmath>

namespace vx {

namespace {

// The three tables share the counter index, so their order must stay the same.
const char* const kAxes[Jauge_Position::kCompteurs] = {"X1", "X2", "Y1", "Y2"};
const char* const kAvant[Jauge_Position::kCompteurs] = {"X1A", "X2A", "Y1M", "Y2M"};
const char* const kLegendes[Jauge_Position::kCompteurs] = {"XG", "XD", "YG", "YD"};

} // namespace

// The millimetres per step of counter i's axis.
double mmParPas(int i) {
    const Config_Machine& c = config();
    switch (i) {
    case 0: return c.X1.mm;
    case 1: return c.X2.mm;
    case 2: return c.Y1.mm;
    // Any index outside 0 to 2 lands on Y2, so the range has to be checked before the call.
    default: return c.Y2.mm;
    }
}


QString Jauge_Position::axe(int i) { return i >= 0 && i < kCompteurs ? QString::fromLatin1(kAxes[i]) : QString(); }

QString Jauge_Position::legende(int i) {
    return i >= 0 && i < kCompteurs ? QString::fromLatin1(kLegendes[i]) : QString();
}

Jauge_Position& jauge() {
    static Jauge_Position j;
    return j;
}

// Expects the caller to hold mutex_. Later calls return at once, so limit boxes changed by hand
// keep their state until Form_Load clears the flag.
void Jauge_Position::charge() {
    if (charge_) return;
    charge_ = true;
    const bool butees = config().Butees.value_or(false);
    buteeZero_ = butees;
    buteeMax_ = butees;
    ++version_;
}

void Jauge_Position::Form_Load() {
    std::lock_guard lock(mutex_);
    charge_ = false;
    charge();
}

void Jauge_Position::reinitialise() {
    std::lock_guard lock(mutex_);
    for (QString& t : textes_) t = QStringLiteral("0");
    compteurs_ = {};
    charge_ = false;
    buteeZero_ = false;
    buteeMax_ = false;
    enAttente_.clear();
    ++version_;
}

QString Jauge_Position::texte(int i) const {
    std::lock_guard lock(mutex_);
    const_cast<Jauge_Position*>(this)->charge();
    return i >= 0 && i < kCompteurs ? textes_[i] : QString();
}

// A change of the machine's millimetres per step takes the position over
// into whole steps of the new length (the wire has not moved).
void Jauge_Position::cale(int i) const {
    // For example, 100 steps of 0.01 mm under a new length of 0.03 become 33 steps and a rest of
    // 0.01, still 1 mm. With a length of 0 the whole position moves into reste, which avoids the
    // division.
    Compteur& c = compteurs_[std::size_t(i)];
    const double mm = mmParPas(i);
    if (c.mm == mm) return;
    const double v = c.pas * c.mm + c.reste;
    c.pas = mm != 0 ? std::llround(v / mm) : 0;
    c.reste = v - double(c.pas) * mm;
    c.mm = mm;
}

double Jauge_Position::valeur(int i) const {
    cale(i);
    const Compteur& c = compteurs_[std::size_t(i)];
    return double(c.pas) * c.mm + c.reste;
}

// A text written into counter i becomes its position: the nearest whole
// step, and what is left below one step.
void Jauge_Position::prendTexte(int i) {
    // Rounding goes to the nearest step, so reste can be negative: 1.237 mm at 0.01 per step gives
    // 124 steps and -0.003.
    Compteur& c = compteurs_[std::size_t(i)];
    const auto v = num::system(textes_[i]);
    c.nombre = v.has_value();
    // The old steps stay in place here; nombre is what tells readers not to use them as a
    // position.
    if (!v) return;
    c.mm = mmParPas(i);
    c.pas = c.mm != 0 ? std::llround(*v / c.mm) : 0;
    c.reste = *v - double(c.pas) * c.mm;
}

std::optional<double> Jauge_Position::position(int i) const {
    std::lock_guard lock(mutex_);
    const_cast<Jauge_Position*>(this)->charge();
    if (i < 0 || i >= kCompteurs || !compteurs_[std::size_t(i)].nombre) return std::nullopt;
    return valeur(i);
}

std::int64_t Jauge_Position::pas(int i) const {
    std::lock_guard lock(mutex_);
    if (i < 0 || i >= kCompteurs) return 0;
    cale(i);
    return compteurs_[std::size_t(i)].pas;
}

// Shows counter i's position as its text, and runs its Change rules when
// the text changes.
void Jauge_Position::montre(int i, Suites& s) {
    const QString t = num::fixed(valeur(i), 4);
    // A move too small to alter the fourth decimal changes neither text nor version and runs no
    // Change rules. Going from "0" to "0,0000" does count as a change.
    if (t == textes_[i]) return;
    textes_[i] = t;
    ++version_;
    change(i, s);
}

void Jauge_Position::placePas(int i, std::int64_t n) {
    if (i < 0 || i >= kCompteurs) return;
    // Consequences are collected under the lock and carried out after it, so that a hook or an
    // open dialog does not keep other threads waiting for the counters.
    Suites s;
    {
        std::lock_guard lock(mutex_);
        charge();
        Compteur& c = compteurs_[std::size_t(i)];
        // Also makes a counter readable again if its text was not a number.
        c = Compteur{n, mmParPas(i), 0, true};
        montre(i, s);
    }
    suites(s);
}

Jauge_Position::Etat Jauge_Position::etat() const {
    std::lock_guard lock(mutex_);
    const_cast<Jauge_Position*>(this)->charge();
    Etat e;
    for (int i = 0; i < kCompteurs; ++i) {
        const std::size_t k = std::size_t(i);
        // Brings the count to the current step length first, so steps, length and rest in the
        // snapshot agree. The single lock keeps the four counters from the same moment.
        cale(i);
        e.textes[k] = textes_[i];
        e.pas[k] = compteurs_[k].pas;
        e.mm[k] = compteurs_[k].mm;
        e.reste[k] = compteurs_[k].reste;
        e.nombre[k] = compteurs_[k].nombre;
    }
    return e;
}

void Jauge_Position::restaure(const Etat& e) {
    Suites s;
    {
        std::lock_guard lock(mutex_);
        charge();
        for (int i = 0; i < kCompteurs; ++i) {
            const std::size_t k = std::size_t(i);
            // The count is restored even when the text is equal, because four decimals can stand
            // for slightly different positions.
            compteurs_[k] = Compteur{e.pas[k], e.mm[k], e.reste[k], e.nombre[k]};
            if (textes_[i] == e.textes[k]) continue;
            textes_[i] = e.textes[k];
            ++version_;
            change(i, s);
        }
    }
    suites(s);
}

void Jauge_Position::rameneRepere(const Etat& e) {
    Suites s;
    {
        std::lock_guard lock(mutex_);
        charge();
        for (int i = 0; i < kCompteurs; ++i) {
            const std::size_t k = std::size_t(i);
            // Must precede the length comparison below, which needs the count in the axis's
            // present step length.
            cale(i);
            Compteur& c = compteurs_[k];
            if (!e.nombre[k] || !c.nombre) continue;
            // Both counted in this axis's steps: whole steps add up exactly.
            if (e.mm[k] == c.mm) {
                // With 500 steps in the saved state and 20 counted since, the counter reads
                // exactly 520 steps.
                c.pas += e.pas[k];
                c.reste += e.reste[k];
            } else {
                // Steps of another length enter as millimetres: 100 saved steps of 0.02 add 2 mm
                // to reste and leave pas alone.
                c.reste += double(e.pas[k]) * e.mm[k] + e.reste[k];
            }
            montre(i, s);
        }
    }
    suites(s);
}

void Jauge_Position::setButee_Zero(bool on) {
    std::lock_guard lock(mutex_);
    // Loading first matters: otherwise the first later use would overwrite this choice with the
    // machine setting. Positions are not tested against the limit until a counter next changes.
    charge();
    buteeZero_ = on;
    ++version_;
}

void Jauge_Position::setButee_Max(bool on) {
    std::lock_guard lock(mutex_);
    charge();
    buteeMax_ = on;
    ++version_;
}

void Jauge_Position::ecrit(int i, const QString& text) {
    Suites s;
    {
        std::lock_guard lock(mutex_);
        charge();
        ecritVerrou(i, text, s);
    }
    suites(s);
}

bool Jauge_Position::saisie(int i, const QString& text) {
    if (!text.trimmed().isEmpty() && !num::system(text)) return false;
    ecrit(i, text);
    return true;
}

// The caller holds mutex_ and has run charge. The text is kept as written; the four-decimal form
// appears when montre next shows the counter.
void Jauge_Position::ecritVerrou(int i, const QString& text, Suites& s) {
    if (i < 0 || i >= kCompteurs || textes_[i] == text) return;
    textes_[i] = text;
    prendTexte(i);
    ++version_;
    change(i, s);
}

// The Change rules of counter i, whoever wrote it.
void Jauge_Position::change(int i, Suites& s) {
    // An emptied counter reads "0"; the rules below then run once, on "0".
    if (textes_[i].isEmpty()) {
        textes_[i] = QStringLiteral("0");
        prendTexte(i);
        ++version_;
    }
    if (g().Bloc_Ouvert.load()) s.redessine = true;
    // An unreadable counter yields no value, so neither limit applies to it.
    auto au = [this](int k) -> std::optional<double> {
        if (!compteurs_[std::size_t(k)].nombre) return std::nullopt;
        return valeur(k);
    };
    const auto v = au(i);
    // Lower limit: below -0.5, not below 0.
    if (v && *v < -0.5 && buteeZero_.load()) {
        // A position of -0.6 is put back to 0 and flagged, while -0.5 passes. Parsing the new text
        // resets the steps too, and the return skips the upper limit for this change.
        textes_[i] = QStringLiteral("0");
        prendTexte(i);
        ++version_;
        s.limite = true;
        return;
    }
    // Upper limit: all four counters at every change; the length or the
    // height itself is allowed.
    if (!buteeMax_.load()) return;
    const Config_Machine& c = config();
    // A position on the limit itself, counted in steps, is allowed.
    auto dehors = [](const std::optional<double>& p, double max) { return p && *p > max + 1e-9; };
    // X positions are held against the length and Y positions against the height. The 1e-9 margin
    // absorbs floating-point error: 3 steps of 0.1 compute to slightly more than 0.3. Exceeding a
    // maximum raises the flag but leaves the counter where it is.
    if (dehors(au(0), c.Machine_Longueur) || dehors(au(1), c.Machine_Longueur) ||
        dehors(au(2), c.Machine_Hauteur) || dehors(au(3), c.Machine_Hauteur))
        s.limite = true;
}

void Jauge_Position::Maj_Compteurs(const QString& labels) {
    Suites s;
    {
        std::lock_guard lock(mutex_);
        charge();
        for (int i = 0; i < kCompteurs; ++i) {
            if (!labels.contains(QLatin1String(kAxes[i]))) continue;
            if (!compteurs_[std::size_t(i)].nombre) {
                s.illisible = QStringLiteral("Erreur 13 : Type mismatch. La position %1 de la jauge (« %2 ») n'est pas "
                                             "un nombre : le mouvement est arrêté.")
                                  .arg(QLatin1String(kLegendes[i]), textes_[i]);
                // Axes handled earlier in the loop keep their step.
                break;
            }
            // Converts before counting, so the step added below has the current length.
            cale(i);
            // With "X1AY2R", X1 goes up one step and Y2, lacking "Y2M", goes down one.
            compteurs_[std::size_t(i)].pas += labels.contains(QLatin1String(kAvant[i])) ? 1 : -1;
            montre(i, s);
        }
    }
    suites(s);
}

// What a change asks for once the counters are written: the live display's
// redraw, and the stop of the running move by a limit or an unreadable counter.
void Jauge_Position::suites(const Suites& s) {
    if (s.redessine && hooks.redessine) hooks.redessine();
    if (!s.limite && s.illisible.isEmpty()) return;
    // The stop flag is raised before any hook or message, so a dialog waiting for an answer does
    // not delay it.
    g().Flag_Stop = 1;
    // Each hook is tested first because calling an empty std::function throws.
    if (hooks.mouvementEnCours && hooks.mouvementEnCours() && hooks.sortiesSures) hooks.sortiesSures();
    // When a limit and an unreadable counter come together, the unreadable counter's text is the
    // one reported.
    if (s.illisible.isEmpty()) message(38, QString());
    else message(0, s.illisible);
}

void Jauge_Position::message(int numero, const QString& texte) {
    // During a motion the message is queued, since this may run on the motion thread, where a
    // dialog would hold up the move.
    if (hooks.mouvementEnCours && hooks.mouvementEnCours()) {
        std::lock_guard lock(mutex_);
        enAttente_.push_back({numero, texte});
        return;
    }
    if (numero) Affiche_Message(numero);
    else dialogs().message(texte, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
}

void Jauge_Position::afficheMessagesEnAttente() {
    std::vector<Message> liste;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out lets the dialogs run without the lock; a message added meanwhile
        // waits for the next call.
        liste.swap(enAttente_);
    }
    for (const Message& m : liste) {
        if (m.numero) Affiche_Message(m.numero);
        else dialogs().message(m.texte, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
    }
}

bool Jauge_Position::Command1_Click() {
    if (dialogs().message(QStringLiteral("RAZ ?"), titreQuestion(), Buttons::YesNo, Icon::None) !=
        answer::Yes)
        return false;
    for (int i = 0; i < kCompteurs; ++i) placePas(i, 0);
    // Has to come last: zeroing one counter tests all four against the maximum, so another still
    // beyond it can set Flag_Stop back to 1.
    g().Flag_Stop = 0;
    return true;
}

} // namespace vx
