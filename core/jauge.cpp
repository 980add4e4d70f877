#include "jauge.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/messages.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

namespace vx {

namespace {

const char* const kAxes[Jauge_Position::kCompteurs] = {"X1", "X2", "Y1", "Y2"};
const char* const kAvant[Jauge_Position::kCompteurs] = {"X1A", "X2A", "Y1M", "Y2M"};
const char* const kLegendes[Jauge_Position::kCompteurs] = {"XG", "XD", "YG", "YD"};

// The millimetres per step of counter i's axis.
double mmParPas(int i) {
    const Config_Machine& c = config();
    switch (i) {
    case 0: return c.X1.mm;
    case 1: return c.X2.mm;
    case 2: return c.Y1.mm;
    default: return c.Y2.mm;
    }
}

} // namespace

QString Jauge_Position::axe(int i) { return i >= 0 && i < kCompteurs ? QString::fromLatin1(kAxes[i]) : QString(); }

QString Jauge_Position::legende(int i) {
    return i >= 0 && i < kCompteurs ? QString::fromLatin1(kLegendes[i]) : QString();
}

Jauge_Position& jauge() {
    static Jauge_Position j;
    return j;
}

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

void Jauge_Position::setButee_Zero(bool on) {
    std::lock_guard lock(mutex_);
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

void Jauge_Position::ecritVerrou(int i, const QString& text, Suites& s) {
    if (i < 0 || i >= kCompteurs || textes_[i] == text) return;
    textes_[i] = text;
    ++version_;
    change(i, s);
}

// The Change rules of counter i, whoever wrote it.
void Jauge_Position::change(int i, Suites& s) {
    // An emptied counter reads "0"; the rules below then run once, on "0".
    if (textes_[i].isEmpty()) {
        textes_[i] = QStringLiteral("0");
        ++version_;
    }
    if (g().Bloc_Ouvert.load()) s.redessine = true;
    const auto v = num::system(textes_[i]);
    // Lower limit: below -0.5, not below 0.
    if (v && *v < -0.5 && buteeZero_.load()) {
        textes_[i] = QStringLiteral("0");
        ++version_;
        s.limite = true;
        return;
    }
    // Upper limit: all four counters at every change; the length or the
    // height itself is allowed.
    if (!buteeMax_.load()) return;
    const Config_Machine& c = config();
    auto au = [this](int k) { return num::system(textes_[k]); };
    auto dehors = [](const std::optional<double>& p, double max) { return p && *p > max; };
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
            const auto v = num::system(textes_[i]);
            if (!v) {
                s.illisible = QStringLiteral("Erreur 13 : Type mismatch. La position %1 de la jauge (« %2 ») n'est pas "
                                             "un nombre : le mouvement est arrêté.")
                                  .arg(QLatin1String(kLegendes[i]), textes_[i]);
                break;
            }
            const double pas = mmParPas(i);
            const double r = labels.contains(QLatin1String(kAvant[i])) ? *v + pas : *v - pas;
            ecritVerrou(i, num::fixed(r, 4), s);
        }
    }
    suites(s);
}

// What a change asks for once the counters are written: the live display's
// redraw, and the stop of the running move by a limit or an unreadable counter.
void Jauge_Position::suites(const Suites& s) {
    if (s.redessine && hooks.redessine) hooks.redessine();
    if (!s.limite && s.illisible.isEmpty()) return;
    g().Flag_Stop = 1;
    if (hooks.mouvementEnCours && hooks.mouvementEnCours() && hooks.sortiesSures) hooks.sortiesSures();
    if (s.illisible.isEmpty()) message(38, QString());
    else message(0, s.illisible);
}

void Jauge_Position::message(int numero, const QString& texte) {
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
        liste.swap(enAttente_);
    }
    for (const Message& m : liste) {
        if (m.numero) Affiche_Message(m.numero);
        else dialogs().message(m.texte, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
    }
}

bool Jauge_Position::Command1_Click() {
    if (dialogs().message(QStringLiteral("RAZ ?"), QStringLiteral("ATTENTION"), Buttons::YesNo, Icon::None) !=
        answer::Yes)
        return false;
    for (int i = 0; i < kCompteurs; ++i) ecrit(i, num::fixed(0, 4));
    g().Flag_Stop = 0;
    return true;
}

} // namespace vx
