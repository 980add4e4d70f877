#include "grbl.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "core/language.h"
#include "drive/driveevents.h"
#include "drive/reglage.h"
#include "platform/lastgasp.h"
#include "platform/vxerror.h"

#include <QElapsedTimer>
#include <atomic>
#include <QEventLoop>
#include <QThread>
#include <QSerialPort>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace vx::drive::grbl {

namespace {

QString texte(const char* cle, const QString& francais, const QStringList& args = {}) {
    return Texte_Langue(QStringLiteral("Grbl"), QString::fromLatin1(cle), francais, args);
}

QString texteMuet(const QString& port, int vitesse) {
    return texte("Muet", QStringLiteral("grbl sur %1 : aucune bannière, même après une remise à zéro (0x18). La vitesse (%2 bauds) est-elle celle de la commande ?"),
                 {port, QString::number(vitesse)});
}
QString texteAlarme() {
    return texte("EtatAlarme", QStringLiteral("grbl est en alarme : rien n'est lancé. Vérifier la machine, puis la débloquer (« $X ») ou refaire l'origine (« $H »)."));
}
QString textePerdu(const QString& port, const QString& raison) {
    return texte("PortPerdu", QStringLiteral("Port série %1 : liaison perdue (%2) ; la découpe est arrêtée."), {port, raison});
}

constexpr char kReset = char(0x18);
constexpr char kAnnuleJog = char(0x85);

// The serial link on the calling thread. Its descriptor is registered with
// the last gasp while the port is open.
class Lien {
public:
    ~Lien() { ferme(); }

    bool ouvre(const QString& nom, int vitesse, QString& raison) {
        if (nom.trimmed().isEmpty()) {
            raison = texte("PortVide", QStringLiteral("Port série : aucun port n'est choisi dans la configuration (carte « grbl (port série) »)."));
            return false;
        }
        // The port's notifiers need an event dispatcher on this thread (the
        // motion thread is not a QThread): an event loop object makes one.
        if (!QThread::currentThread()->eventDispatcher()) QEventLoop prepare;
        port_.setPortName(nom);
        port_.setBaudRate(vitesse);
        port_.setDataBits(QSerialPort::Data8);
        port_.setParity(QSerialPort::NoParity);
        port_.setStopBits(QSerialPort::OneStop);
        port_.setFlowControl(QSerialPort::NoFlowControl);
        if (!port_.open(QIODevice::ReadWrite)) {
            const QString systeme = port_.errorString();
            switch (port_.error()) {
            case QSerialPort::PermissionError:
                raison = texte("PortAcces", QStringLiteral("Port série %1 : accès refusé (%2). Accès : groupe dialout (sudo adduser $USER dialout, puis une nouvelle session)."), {nom, systeme});
                break;
            case QSerialPort::DeviceNotFoundError:
                raison = texte("PortAbsent", QStringLiteral("Port série %1 : introuvable (%2). La commande est-elle branchée ?"), {nom, systeme});
                break;
            default:
                raison = texte("PortOuverture", QStringLiteral("Port série %1 : ouverture impossible (%2)."), {nom, systeme});
            }
            return false;
        }
        fd_ = int(port_.handle());
        safety::setLastGaspSerial(fd_);
        silence_.start();
        return true;
    }

    void ferme() {
        if (fd_ >= 0) safety::releaseLastGaspSerial(fd_);
        fd_ = -1;
        if (port_.isOpen()) port_.close();
    }

    bool ouvert() const { return port_.isOpen(); }

    // True once the port has failed (unplugged, closed by the other end).
    bool perdu() const {
        const auto e = port_.error();
        return !port_.isOpen() || e == QSerialPort::ResourceError || e == QSerialPort::WriteError ||
               e == QSerialPort::ReadError;
    }
    QString raisonPerte() const { return port_.errorString(); }

    bool ecrit(const QByteArray& octets) {
        safety::OutputWrite w;
        if (!w.allowed() || perdu()) return false;
        if (port_.write(octets) != octets.size()) return false;
        while (port_.bytesToWrite() > 0)
            if (!port_.waitForBytesWritten(200)) return !perdu() && port_.bytesToWrite() == 0;
        return true;
    }

    // The next line the controller sent (its "\r\n" taken off), or nullopt
    // when none came within `ms` or the port is lost.
    std::optional<QByteArray> ligne(int ms) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            const int fin = recu_.indexOf('\n');
            if (fin >= 0) {
                QByteArray l = recu_.left(fin).trimmed();
                recu_.remove(0, fin + 1);
                if (l.isEmpty()) continue;
                return l;
            }
            if (perdu()) return std::nullopt;
            const qint64 reste = ms - t.elapsed();
            if (reste <= 0) return std::nullopt;
            if (port_.bytesAvailable() == 0 && !port_.waitForReadyRead(int(reste))) {
                if (perdu()) return std::nullopt;
                continue;
            }
            recu_ += port_.readAll();
            silence_.restart();
        }
    }

    // Milliseconds since the controller last sent anything (since the port
    // opened when it never did).
    qint64 silence() const { return silence_.elapsed(); }

private:
    QSerialPort port_;
    QByteArray recu_;
    int fd_ = -1;
    QElapsedTimer silence_;
};

bool estBanniere(const QByteArray& l) { return l.startsWith("Grbl "); }

QString texteReponse(const QByteArray& l) { return QString::fromLatin1(l); }

// Waits for the banner, with a soft reset when none came in time.
bool attendBanniere(Lien& lien, const Options& o, Resultat& r) {
    for (int essai = 0; essai < 2; ++essai) {
        if (essai == 1 && !lien.ecrit(QByteArray(1, kReset))) return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < o.attenteBanniereMs) {
            const auto l = lien.ligne(int(o.attenteBanniereMs - t.elapsed()));
            if (!l) break;
            if (estBanniere(*l)) {
                r.banniere = texteReponse(*l);
                return true;
            }
        }
        if (lien.perdu()) return false;
    }
    return false;
}

double mmDuPas(int i) {
    const Config_Machine& c = config();
    const Axe* a = i == 0 ? &c.X1 : i == 1 ? &c.X2 : i == 2 ? &c.Y1 : &c.Y2;
    return a->mm;
}

// The state of one run: what the reports said, and the gauge kept in step.
struct Suivi {
    const Options& o;
    Resultat& r;
    std::optional<std::array<double, 4>> wco;
    // The gauge follows the controller once the work frame is set.
    bool jaugeActive = false;

    void statut(const Statut& s) {
        r.etat = s.etat;
        if (s.wco) wco = s.wco;
        std::optional<std::array<double, 4>> travail;
        if (s.wpos) {
            travail = s.wpos;
        } else if (s.mpos && (wco || !o.caleSurJauge)) {
            std::array<double, 4> p = *s.mpos;
            if (wco)
                for (int i = 0; i < 4; ++i) p[std::size_t(i)] -= (*wco)[std::size_t(i)];
            travail = p;
        }
        if (!travail) return;
        r.position = versJauge(*travail);
        if (!o.majJauge || !jaugeActive) return;
        for (int i = 0; i < 4; ++i) {
            const double pas = mmDuPas(i);
            if (pas > 0) jauge().placePas(i, std::llround((*r.position)[std::size_t(i)] / pas));
        }
    }
};

// Reads the state ('?'): the status report, or nullopt.
std::optional<Statut> litEtat(Lien& lien, Suivi& suivi, int ms) {
    if (!lien.ecrit("?")) return std::nullopt;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        const auto l = lien.ligne(int(ms - t.elapsed()));
        if (!l) return std::nullopt;
        if (const auto s = litStatut(*l)) {
            suivi.statut(*s);
            return s;
        }
    }
    return std::nullopt;
}

// The end of a run that did not finish: a feed hold, then on Hold (or after
// half a second) a soft reset, which stops the spindle; the position is the
// controller's last report before the reset.
void arreteControleur(Lien& lien, Suivi& suivi) {
    if (!lien.ecrit("!")) return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 500) {
        const auto s = litEtat(lien, suivi, int(std::max<qint64>(1, 500 - t.elapsed())));
        if (!s) break;
        if (s->etat == QLatin1String("Hold:0") || s->etat == QLatin1String("Hold") || s->etat == QLatin1String("Idle") ||
            s->etat.startsWith(QLatin1String("Alarm")))
            break;
        if (lien.perdu()) return;
    }
    lien.ecrit(QByteArray(1, kReset));
    // The controller starts again: its banner (and an alarm it may raise).
    QElapsedTimer b;
    b.start();
    while (b.elapsed() < 1000) {
        const auto l = lien.ligne(int(1000 - b.elapsed()));
        if (!l || estBanniere(*l)) break;
    }
}

QString nomsAxes(const QString& axes) {
    const QString a = axes.trimmed().toUpper();
    return a.size() == 4 ? a : QStringLiteral("XYZA");
}

QByteArray mots(const std::array<double, 4>& jaugeMm, const QString& axes) {
    const std::array<double, 4> c = depuisJauge(jaugeMm);
    const QString a = nomsAxes(axes);
    QByteArray out;
    for (int i = 0; i < 4; ++i) {
        out += ' ';
        out += a.at(i).toLatin1();
        out += nombreGcode(c[std::size_t(i)]).toLatin1();
    }
    return out;
}

} // namespace

QString sensErreur(int n) {
    static const char* const fr[] = {
        nullptr,
        "Lettre de commande attendue : un mot G-code est une lettre suivie d'une valeur.",
        "Nombre mal écrit ou valeur manquante.",
        "Commande système « $ » inconnue.",
        "Valeur négative là où une valeur positive est attendue.",
        "Prise d'origine non activée dans les réglages.",
        "Impulsion de pas inférieure à 3 µs.",
        "Lecture de l'EEPROM impossible : réglages par défaut.",
        "Commande « $ » refusée : la commande n'est pas au repos.",
        "G-code refusé pendant une alarme ou un déplacement manuel.",
        "Limites logicielles impossibles sans prise d'origine.",
        "Ligne trop longue.",
        "Fréquence de pas trop élevée.",
        "Porte de sécurité ouverte.",
        "Ligne de démarrage trop longue pour l'EEPROM.",
        "Déplacement manuel hors de la course de la machine.",
        "Commande de déplacement manuel invalide.",
        "Mode laser sans sortie PWM.",
        nullptr,
        nullptr,
        "Commande G-code non prise en charge.",
        "Deux commandes du même groupe modal dans la ligne.",
        "Vitesse d'avance F non définie.",
        "Numéro de commande G-code non entier.",
        "Deux commandes de la ligne utilisent les mots d'axes.",
        "Mot G-code répété dans la ligne.",
        "Aucun mot d'axe pour une commande qui en demande.",
        "Numéro de ligne invalide.",
        "Valeur requise manquante.",
        "Systèmes de coordonnées G59.x non pris en charge.",
        "G53 seulement avec G0 ou G1.",
        "Mots d'axes sans commande qui les utilise.",
        "Arc sans mot d'axe dans le plan.",
        "Cible de mouvement invalide.",
        "Rayon d'arc invalide.",
        "Arc sans décalage dans le plan.",
        "Mots de valeur inutilisés dans la ligne.",
        "Correction d'outil G43.1 sur un autre axe.",
        "Numéro d'outil trop grand.",
    };
    constexpr int n0 = int(sizeof fr / sizeof fr[0]);
    if (n <= 0 || n >= n0 || !fr[n]) return texte("CodeInconnu", QStringLiteral("code inconnu"));
    return Texte_Langue(QStringLiteral("Grbl"), QStringLiteral("E%1").arg(n), QString::fromUtf8(fr[n]));
}

QString sensAlarme(int n) {
    static const char* const fr[] = {
        nullptr,
        "Fin de course matériel atteinte : position probablement perdue, refaire l'origine.",
        "Cible hors de la course de la machine : position conservée, l'alarme peut être levée.",
        "Remise à zéro pendant un mouvement : des pas ont pu être perdus, refaire l'origine.",
        "Palpeur : pas dans l'état attendu au départ.",
        "Palpeur : aucun contact dans la course programmée.",
        "Prise d'origine : remise à zéro pendant le cycle.",
        "Prise d'origine : porte de sécurité ouverte pendant le cycle.",
        "Prise d'origine : le contact de fin de course ne se libère pas.",
        "Prise d'origine : contact de fin de course non trouvé.",
    };
    constexpr int n0 = int(sizeof fr / sizeof fr[0]);
    if (n <= 0 || n >= n0) return texte("CodeInconnu", QStringLiteral("code inconnu"));
    return Texte_Langue(QStringLiteral("Grbl"), QStringLiteral("A%1").arg(n), QString::fromUtf8(fr[n]));
}

QString messageReponse(const QByteArray& reponse, int ligne) {
    if (reponse.startsWith("error:")) {
        const int n = reponse.mid(6).toInt();
        return texte("Erreur", QStringLiteral("grbl : error:%1 à la ligne %2 : %3 La découpe est arrêtée, chauffe coupée."),
                     {QString::number(n), QString::number(ligne), sensErreur(n)});
    }
    if (reponse.startsWith("ALARM:")) {
        const int n = reponse.mid(6).toInt();
        return texte("Alarme", QStringLiteral("grbl : ALARM:%1 : %2 La découpe est arrêtée, chauffe coupée. Débloquer par « $X » seulement après avoir vérifié la machine."),
                     {QString::number(n), sensAlarme(n)});
    }
    return QString();
}

std::optional<Statut> litStatut(const QByteArray& ligne) {
    if (!ligne.startsWith('<') || !ligne.endsWith('>')) return std::nullopt;
    const QList<QByteArray> champs = ligne.mid(1, ligne.size() - 2).split('|');
    if (champs.isEmpty()) return std::nullopt;
    Statut s;
    s.etat = QString::fromLatin1(champs.front());
    auto quatre = [](const QByteArray& v) -> std::optional<std::array<double, 4>> {
        const QList<QByteArray> n = v.split(',');
        std::array<double, 4> a{};
        for (int i = 0; i < 4; ++i) {
            if (i >= n.size()) {
                a[std::size_t(i)] = 0;
                continue;
            }
            bool ok = false;
            a[std::size_t(i)] = n[i].toDouble(&ok);
            if (!ok) return std::nullopt;
        }
        return a;
    };
    for (int i = 1; i < champs.size(); ++i) {
        const QByteArray& c = champs[i];
        if (c.startsWith("MPos:")) s.mpos = quatre(c.mid(5));
        else if (c.startsWith("WPos:")) s.wpos = quatre(c.mid(5));
        else if (c.startsWith("WCO:")) s.wco = quatre(c.mid(4));
    }
    return s;
}

// Controller axes in the order of the letters: side 1's X and Y, then side
// 2's; the gauge: X1, X2, Y1, Y2.
std::array<double, 4> versJauge(const std::array<double, 4>& c) { return {c[0], c[2], c[1], c[3]}; }
std::array<double, 4> depuisJauge(const std::array<double, 4>& j) { return {j[0], j[2], j[1], j[3]}; }

QString nombreGcode(double v) {
    if (std::abs(v) < 0.00005) v = 0;
    QString t = QString::number(v, 'f', 4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QByteArray ligneJog(const std::array<double, 4>& d, double feed, const QString& axes) {
    return "$J=G91 G21" + mots(d, axes) + " F" + nombreGcode(feed).toLatin1();
}

QByteArray ligneDeplacement(const std::array<double, 4>& p, double feed, const QString& axes) {
    return "G90 G1" + mots(p, axes) + " F" + nombreGcode(feed).toLatin1();
}

QByteArray ligneChauffe(bool on, int s) { return on ? "M3 S" + QByteArray::number(std::max(0, s)) : QByteArray("M5"); }

Resultat teste(const QString& port, int vitesse) {
    Resultat r;
    Lien lien;
    QString raison;
    if (!lien.ouvre(port, vitesse, raison)) {
        r.erreur = raison;
        return r;
    }
    Options o;
    if (!attendBanniere(lien, o, r)) {
        r.erreur = lien.perdu() ? textePerdu(port, lien.raisonPerte())
                                : texteMuet(port, vitesse);
        return r;
    }
    r.connecte = true;
    o.majJauge = false;
    Suivi suivi{o, r, std::nullopt, false};
    litEtat(lien, suivi, 1000);
    if (r.etat.startsWith(QLatin1String("Alarm")))
        r.erreur = texteAlarme();
    return r;
}

namespace {

std::atomic<bool> g_annuleJog{false};
std::atomic<bool> g_toucheTenue{false};

// One connection to the controller, on the thread that opened it: the link,
// what the controller reported, and how it must be left.
class Session {
public:
    explicit Session(const Options& o) : o_(o), suivi_{o_, r_, std::nullopt, false} {}
    ~Session() { quitte(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Resultat& resultat() { return r_; }
    // Connected, and neither stopped, reset nor lost since.
    bool utilisable() const { return r_.connecte && sortie_ != Sortie::Rien && !lien_.perdu(); }

    // Opens the port, waits for the banner and reads the state; an alarm
    // refuses. False with r.erreur said.
    bool connecte() {
        QString raison;
        if (!lien_.ouvre(o_.port, o_.vitesse, raison)) {
            r_.arrete = true;
            r_.erreur = raison;
            return false;
        }
        // From here every way out that is not a clean one stops the controller.
        sortie_ = Sortie::Arret;
        auto muet = [this] {
            r_.arrete = true;
            if (lien_.perdu()) perte();
            else r_.erreur = texteMuet(o_.port, o_.vitesse);
            return false;
        };
        if (!attendBanniere(lien_, o_, r_)) return muet();
        r_.connecte = true;
        const auto etat = litEtat(lien_, suivi_, 1000);
        if (!etat) return muet();
        if (etat->etat.startsWith(QLatin1String("Alarm"))) {
            r_.arrete = true;
            r_.erreur = texteAlarme();
            sortie_ = Sortie::Rien;  // nothing was started
            return false;
        }
        sortie_ = Sortie::Fin;
        return true;
    }

    // The work frame set to the gauge's position in whole steps (G10 L20 P1,
    // the frame the cut's program is written in), so that the
    // lines in the gauge's millimetres land where the gauge says; the gauge
    // follows the controller from then on.
    QByteArray cale() const {
        std::array<double, 4> j{};
        for (int i = 0; i < 4; ++i) j[std::size_t(i)] = double(jauge().pas(i)) * mmDuPas(i);
        return "G10 L20 P1" + mots(j, o_.axes);
    }

    // Streams `envoi` with the character-counting rule and waits until every
    // line is answered and the controller is idle. The first `preambule`
    // lines are not the program's (no progress for them). `annulable`: a
    // jog that annuleJog() cancels with 0x85. False when the run stopped
    // (STOP, error, alarm, a reset, a lost port: r.erreur says why, STOP
    // says nothing).
    bool execute(const QList<QByteArray>& envoi, int preambule, bool progression, bool annulable = false) {
        auto& G = g();
        for (int i = 0; i < envoi.size(); ++i) {
            if (envoi[i].size() + 1 > kTampon) {
                r_.arrete = true;
                r_.erreur = texte("LigneLongue", QStringLiteral("grbl : la ligne %1 a %2 caractères, plus que le tampon de la commande (%3) ; rien n'est envoyé."),
                                  {QString::number(i - preambule + 1), QString::number(envoi[i].size()), QString::number(kTampon)});
                return false;
            }
        }
        if (progression) {
            events().progressRange(r_.total);
            events().progressShown(0);
        }
        sortie_ = Sortie::Arret;
        suivi_.jaugeActive = suivi_.jaugeActive || preambule == 0;
        std::deque<int> enAttente;  // the bytes of each line sent and not yet answered
        int octets = 0;
        int prochaine = 0;
        int repondues = 0;
        QElapsedTimer horloge;
        horloge.start();
        qint64 prochainStatut = 0;
        bool annule = false;
        for (;;) {
            // grbl answers '?' within milliseconds: two seconds without a byte is
            // a lost link.
            if (lien_.perdu() || lien_.silence() > 2000) {
                perte();
                return false;
            }
            if (G.Flag_Stop != 0) {
                r_.arrete = true;
                arreteControleur(lien_, suivi_);
                sortie_ = Sortie::Rien;
                return false;
            }
            while (prochaine < envoi.size() && octets + envoi[prochaine].size() + 1 <= kTampon) {
                const QByteArray l = envoi[prochaine] + '\n';
                if (!lien_.ecrit(l)) {
                    perte();
                    return false;
                }
                enAttente.push_back(int(l.size()));
                octets += int(l.size());
                r_.maxEnAttente = std::max(r_.maxEnAttente, octets);
                ++prochaine;
            }
            // A jog let go: cancelled once its line is taken.
            if (annulable && !annule && repondues == envoi.size() && g_annuleJog.exchange(false)) {
                annule = true;
                if (!lien_.ecrit(QByteArray(1, kAnnuleJog))) {
                    perte();
                    return false;
                }
                prochainStatut = 0;
            }
            const qint64 maintenant = horloge.elapsed();
            if (maintenant >= prochainStatut) {
                if (!lien_.ecrit("?")) {
                    perte();
                    return false;
                }
                prochainStatut = maintenant + (annulable ? 50 : 200);
            }
            const auto l = lien_.ligne(int(std::clamp<qint64>(prochainStatut - horloge.elapsed(), 1, 50)));
            if (!l) continue;
            if (*l == "ok") {
                if (enAttente.empty()) continue;
                octets -= enAttente.front();
                enAttente.pop_front();
                ++repondues;
                if (repondues >= preambule) suivi_.jaugeActive = true;
                if (repondues > preambule && progression) {
                    r_.lignes = repondues - preambule;
                    events().progressShown(r_.lignes);
                    if (o_.arretApresLigne >= 0 && r_.lignes >= o_.arretApresLigne) G.Flag_Stop = 1;
                } else if (repondues > preambule) {
                    r_.lignes = repondues - preambule;
                }
                if (repondues == envoi.size()) prochainStatut = 0;  // ask at once whether it is idle
            } else if (l->startsWith("error:") || l->startsWith("ALARM:")) {
                r_.arrete = true;
                r_.erreur = messageReponse(*l, l->startsWith("error:") ? repondues - preambule + 1 : 0);
                arreteControleur(lien_, suivi_);
                sortie_ = Sortie::Rien;
                return false;
            } else if (estBanniere(*l)) {
                // Reset by someone else (the safe state, the controller's own button):
                // the lines it held are gone.
                r_.arrete = true;
                r_.erreur = texte("Remis", QStringLiteral("grbl a été remis à zéro pendant la découpe : la découpe est arrêtée."));
                sortie_ = Sortie::Rien;
                return false;
            } else if (const auto s = litStatut(*l)) {
                suivi_.statut(*s);
                if (repondues == envoi.size() && s->etat == QLatin1String("Idle")) break;
            }
        }
        sortie_ = Sortie::Fin;
        return true;
    }

    // The normal end: the spindle (the heat) off, whatever the program said.
    void termine() {
        if (sortie_ != Sortie::Fin) return;
        sortie_ = Sortie::Rien;
        if (!lien_.ecrit("M5\n")) return;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1000) {
            const auto l = lien_.ligne(int(1000 - t.elapsed()));
            if (!l || *l == "ok" || l->startsWith("error:")) break;
        }
    }

    // Leaves without another word (a refusal before anything was sent).
    void laisse() { sortie_ = Sortie::Rien; }
    // The spindle was just switched off: a clean end needs no other "M5".
    void brocheEteinte(bool v) { brocheEteinte_ = v; }

private:
    enum class Sortie { Rien, Arret, Fin };

    void perte() {
        r_.arrete = true;
        const QString raison = lien_.perdu() ? lien_.raisonPerte() : texte("Silence", QStringLiteral("plus de réponse"));
        r_.erreur = textePerdu(o_.port, raison);
        sortie_ = Sortie::Rien;
    }

    // Whatever way the connection ends: a run under way gets the feed hold
    // and the soft reset, a clean one the spindle off.
    void quitte() {
        if (lien_.ouvert() && !lien_.perdu()) {
            if (sortie_ == Sortie::Arret) lien_.ecrit(QByteArray("!") + kReset);
            else if (sortie_ == Sortie::Fin && !brocheEteinte_) termine();
        }
        sortie_ = Sortie::Rien;
        lien_.ferme();
    }

    Options o_;
    Resultat r_;
    Lien lien_;
    Suivi suivi_;
    Sortie sortie_ = Sortie::Rien;
    bool brocheEteinte_ = false;
};

} // namespace

Resultat envoie(const QStringList& lignes, const Options& o) {
    Session s(o);
    s.resultat().total = int(lignes.size());
    if (!s.connecte()) return s.resultat();
    // The lines to send: the work frame on the gauge, then the program.
    QList<QByteArray> envoi;
    if (o.caleSurJauge) envoi.push_back(s.cale());
    const int preambule = int(envoi.size());
    for (const QString& l : lignes) envoi.push_back(l.trimmed().toLatin1());
    for (const QByteArray& l : envoi)
        if (l.size() + 1 > kTampon) s.laisse();
    if (!s.execute(envoi, preambule, true)) return s.resultat();
    s.termine();
    return s.resultat();
}

bool carteGrbl() { return config().Carte.trimmed().compare(QLatin1String("GRBL"), Qt::CaseInsensitive) == 0; }

Options optionsConfig() {
    Options o;
    o.port = config().Grbl_Port;
    // The setting's letters as the G-code export reads them: XYUV, or XYZA.
    o.axes = config().Gcode_Axes.trimmed().toUpper() == QLatin1String("XYUV") ? QStringLiteral("XYUV") : QStringLiteral("XYZA");
    o.vitesse = config().Grbl_Vitesse > 0 ? config().Grbl_Vitesse : 115200;
    return o;
}

} // namespace vx::drive::grbl

// ------------------------------------------------ the commands of a motion

namespace vx::drive::grbl {

namespace {

// The controller of the motion running on this thread, and the heat it was
// last told.
thread_local std::unique_ptr<Session> t_session;
thread_local bool t_chauffe = false;

// Says a failure, and stops the motion as an output failure does.
bool echoue(const Resultat& r) {
    if (!r.erreur.isEmpty()) events().message(r.erreur, MessageKind::Error);
    g().Flag_Stop = 1;
    return false;
}

Session* sessionMouvement() {
    if (t_session) return t_session->utilisable() ? t_session.get() : nullptr;
    t_session = std::make_unique<Session>(optionsConfig());
    t_chauffe = false;
    if (!t_session->connecte() || !t_session->execute({t_session->cale()}, 1, false)) {
        echoue(t_session->resultat());
        return nullptr;
    }
    return t_session.get();
}

int valeurS() {
    const double sMax = config().Gcode_SMax > 0 ? config().Gcode_SMax : 1000;
    return int(std::lround(std::clamp(reglage().Indice.load(), 0, 100) / 100.0 * sMax));
}

bool commande(QList<QByteArray> lignes, bool annulable) {
    if (g().Flag_Stop.load() == 1) return false;
    Session* s = sessionMouvement();
    if (!s) return false;
    // The heat request of the moves (the heat buttons) goes first.
    const bool veut = reglage().PB_Chauffe.load() == 1;
    if (veut != t_chauffe) {
        lignes.prepend(ligneChauffe(veut, valeurS()));
        t_chauffe = veut;
    }
    if (lignes.isEmpty()) return true;
    s->brocheEteinte(false);
    if (!s->execute(lignes, 0, false, annulable)) return echoue(s->resultat());
    return true;
}

double vitesseManuelle() { return double(std::max(1, reglage().HScroll1.load())) * 60.0; }

} // namespace

bool actif() { return carteGrbl() && g().Mode_Decoupe == 0; }

bool deplacement(const std::array<double, 4>& cible) {
    return commande({ligneDeplacement(cible, vitesseManuelle(), optionsConfig().axes)}, false);
}

bool jog(const std::array<double, 4>& distances) {
    bool rien = true;
    bool long_ = false;
    for (int i = 0; i < 4; ++i) {
        const double d = distances[std::size_t(i)];
        rien = rien && d == 0;
        const double pas = mmDuPas(i);
        long_ = long_ || (pas > 0 && std::abs(d) > 1.5 * pas);
    }
    if (rien) return commande({}, false);
    return commande({ligneJog(distances, vitesseManuelle(), optionsConfig().axes)}, long_ && g_toucheTenue.load());
}

bool chauffe(bool on) {
    if (g().Flag_Stop.load() == 1 && on) return false;
    if (!on && !t_chauffe) return true;  // nothing was heated by this motion
    Session* s = sessionMouvement();
    if (!s) return false;
    t_chauffe = on;
    s->brocheEteinte(false);
    if (!s->execute({ligneChauffe(on, valeurS())}, 0, false)) return echoue(s->resultat());
    s->brocheEteinte(!on);
    return true;
}

void toucheEnfoncee() {
    g_annuleJog = false;
    g_toucheTenue = true;
}
void annuleJog() { g_annuleJog = true; }

void finMouvement() {
    g_toucheTenue = false;
    t_session.reset();
    t_chauffe = false;
}

} // namespace vx::drive::grbl
