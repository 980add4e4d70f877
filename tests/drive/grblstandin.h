/*
 * Runs a simulated motion controller on a background thread, which tests drive through a terminal
 * device and then question about what it received and did. The settings are copied at construction
 * and only read afterwards. On each pass the thread sorts incoming bytes into immediate commands
 * and buffered text, turns complete lines into planned blocks, a timed jog or a spindle change,
 * then advances the position by the clock. One mutex covers this state for the thread and the
 * reading accessors, so a test may query it while a run is under way.
 */
#pragma once
// A stand-in grbl 1.1 controller on a pseudo-terminal: the program opens its
// slave side as a serial port. It sends the banner when the port is opened
// (or only after a soft reset), answers "ok" per line as soon as its
// 15-block planner has room (a line waits in its 128-byte receive buffer
// meanwhile), runs one block every few milliseconds, and takes the real-time
// bytes '?', '!', '~', 0x18 and 0x85 at once. A jog ("$J=G91 …") runs over
// time, reported "Jog", and 0x85 (or '!') ends it where it is. Errors and alarms come on
// demand at a chosen line; the port can disappear mid-run.
#include <QByteArray>
#include <QList>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace vxt {

// Line numbers start at 1, so -1 never matches and leaves that event off. The struct stands
// outside the class because a nested one with member initializers could not serve as the
// constructor's `= {}` default argument.
struct GrblReglages {
    bool banniereALOuverture = true;
    int erreurALigne = -1;     // this line (1-based, every line counted) answers error:codeErreur
    int codeErreur = 22;
    int alarmeALigne = -1;     // this line raises ALARM:codeAlarme
    int codeAlarme = 1;
    int perteALigne = -1;      // the port disappears once this line is taken
    bool alarmeAuDepart = false;
    int msParBloc = 2;
    double jogMmParS = 1000;   // a jog's speed ("$J=", relative), in mm of its longest axis a second
};

class GrblStandIn {
public:
    static constexpr int kRx = 128;
    static constexpr int kPlanner = 15;

    using Reglages = GrblReglages;

    // If the pseudo-terminal can't be set up, the name stays empty and no thread starts; the
    // destructor copes with both.
    explicit GrblStandIn(Reglages r = {}) : r_(r) {
        maitre_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (maitre_ < 0 || ::grantpt(maitre_) != 0 || ::unlockpt(maitre_) != 0) return;
        nom_ = QString::fromLocal8Bit(::ptsname(maitre_));
        // The slave raw before anyone opens it: nothing echoed, nothing translated.
        const int esclave = ::open(nom_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        // The settings belong to the terminal, not to this descriptor, so they last after the
        // close. On Linux, opening and closing the slave also makes the master poll as hung up,
        // which boucle() takes as "nobody connected" until the program opens the port.
        if (esclave >= 0) {
            termios t{};
            ::tcgetattr(esclave, &t);
            ::cfmakeraw(&t);
            ::tcsetattr(esclave, TCSANOW, &t);
            ::close(esclave);
        }
        // Set before the thread starts, since no lock is taken here.
        etat_ = r_.alarmeAuDepart ? Etat::Alarme : Etat::Repos;
        fil_ = std::thread([this] { boucle(); });
    }
    ~GrblStandIn() {
        // The thread must be joined before the descriptor it polls is closed. After a simulated
        // loss maitre_ is already -1, so it isn't closed twice.
        fin_ = true;
        if (fil_.joinable()) fil_.join();
        if (maitre_ >= 0) ::close(maitre_);
    }
    GrblStandIn(const GrblStandIn&) = delete;
    GrblStandIn& operator=(const GrblStandIn&) = delete;

    // Needs no lock: the name is written only before the thread starts.
    QString port() const { return nom_; }

    // What it saw.
    QList<QByteArray> lignes() const { std::lock_guard l(m_); return lignes_; }
    QByteArray tempsReel() const { std::lock_guard l(m_); return tempsReel_; }
    int maxRx() const { std::lock_guard l(m_); return maxRx_; }
    int debordements() const { std::lock_guard l(m_); return debordements_; }
    int resets() const { std::lock_guard l(m_); return resets_; }
    bool broche() const { std::lock_guard l(m_); return broche_; }
    // The state when each reset came ("Hold:0", "Run"…).
    QList<QByteArray> etatsAuReset() const { std::lock_guard l(m_); return etatsAuReset_; }
    std::array<double, 4> mpos() const { std::lock_guard l(m_); return pos_; }
    std::array<double, 4> wco() const { std::lock_guard l(m_); return wco_; }
    bool perdu() const { return perdu_.load(); }
    // Work position (machine less the work offset), and jogs cut short.
    std::array<double, 4> wpos() const { std::lock_guard l(m_); return travail(pos_); }
    int jogsAnnules() const { std::lock_guard l(m_); return jogsAnnules_; }

private:
    enum class Etat { Repos, Marche, Attente, Alarme, Jog };

    static std::int64_t ms() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void envoie(const QByteArray& b) {
        if (maitre_ >= 0 && !perdu_) (void)!::write(maitre_, b.constData(), std::size_t(b.size()));
    }

    QByteArray nomEtat() const {
        switch (etat_) {
        case Etat::Repos: return "Idle";
        case Etat::Marche: return "Run";
        // The hold completes by the clock alone: "Hold:1" is reported until finAttente_, 20 ms
        // after the '!', then "Hold:0", with no change of etat_.
        case Etat::Attente: return ms() >= finAttente_ ? "Hold:0" : "Hold:1";
        case Etat::Alarme: return "Alarm";
        case Etat::Jog: return "Jog";
        }
        return "Idle";
    }

    static QByteArray n(double v) { return QByteArray::number(v, 'f', 3); }

    // Each report carries the work offset as well as the machine position, so a reader can get the
    // work position from a single report by subtraction.
    void statut() {
        QByteArray s = "<" + nomEtat() + "|MPos:" + n(pos_[0]) + ',' + n(pos_[1]) + ',' + n(pos_[2]) + ',' + n(pos_[3]) +
                       "|FS:0,0|WCO:" + n(wco_[0]) + ',' + n(wco_[1]) + ',' + n(wco_[2]) + ',' + n(wco_[3]) + ">\r\n";
        envoie(s);
    }

    void banniere() { envoie("\r\nGrbl 1.1h ['$' for help]\r\n"); }

    // The state is recorded before anything changes it. A reset during a run or a jog loses the
    // position's trust and ends in alarm 3; one during a hold goes back to idle. Buffered lines
    // are dropped with no answer, while pos_ and wco_ are kept. An existing alarm outlasts the
    // reset, and no other path in this class leaves it.
    void reset() {
        ++resets_;
        etatsAuReset_.push_back(nomEtat());
        const bool enMouvement = etat_ == Etat::Marche || etat_ == Etat::Jog;
        rx_.clear();
        planif_.clear();
        broche_ = false;
        if (enMouvement) {
            envoie("ALARM:3\r\n");
            etat_ = Etat::Alarme;
        } else if (etat_ != Etat::Alarme) {
            etat_ = Etat::Repos;
        }
        banniere();
        if (etat_ == Etat::Alarme) envoie("[MSG:'$H'|'$X' to unlock]\r\n");
    }

    // Reads the number after the first space-separated word that begins with the letter. Words
    // have to be separated: in "X1Y2", "1Y2" is not a number and the result is false.
    static bool mot(const QByteArray& l, char lettre, double& v) {
        for (const QByteArray& m : l.split(' ')) {
            if (m.size() > 1 && m.at(0) == lettre) {
                bool ok = false;
                v = m.mid(1).toDouble(&ok);
                return ok;
            }
        }
        return false;
    }

    // Takes the first line of the receive buffer when the planner has room.
    bool prendLigne() {
        const int fin = rx_.indexOf('\n');
        if (fin < 0) return false;
        const QByteArray l = rx_.left(fin);
        static const char lettres[2][4] = {{'X', 'Y', 'Z', 'A'}, {'X', 'Y', 'U', 'V'}};
        bool axes = false;
        for (char c : {'X', 'Y', 'Z', 'A', 'U', 'V'}) {
            double v;
            axes = axes || mot(l, c, v);
        }
        // G10 has axis letters too, but it sets the frame and takes no planner block.
        const bool mouvement = axes && !l.startsWith("G10");
        // The line stays in rx_ without an "ok", so its bytes still count against the sender; a
        // later pass tries it again.
        if (mouvement && int(planif_.size()) >= kPlanner) return false;
        rx_.remove(0, fin + 1);
        lignes_.push_back(l);
        const int numero = int(lignes_.size());
        // Tested before the other cases, so a refused line is still listed in lignes_ but has no
        // effect.
        if (etat_ == Etat::Alarme) {
            envoie("error:9\r\n");
            return true;
        }
        if (numero == r_.erreurALigne) {
            envoie("error:" + QByteArray::number(r_.codeErreur) + "\r\n");
            return true;
        }
        if (numero == r_.alarmeALigne) {
            // The line gets the alarm instead of an "ok". Lines still in the buffer are then taken
            // one by one and answered error:9.
            planif_.clear();
            etat_ = Etat::Alarme;
            broche_ = false;
            envoie("ALARM:" + QByteArray::number(r_.codeAlarme) + "\r\n");
            return true;
        }
        // Both letter sets fill the same four slots: Z or U is index 2, A or V is index 3.
        const int jeu = l.contains('U') || l.contains('V') ? 1 : 0;
        if (l.startsWith("$J=")) {
            // A jog: relative, taken only while idle (grbl refuses it in a run).
            if (etat_ != Etat::Repos) {
                envoie("error:8\r\n");
                return true;
            }
            jogDepart_ = pos_;
            jogCible_ = pos_;
            double plusLong = 0;
            for (int i = 0; i < 4; ++i) {
                double v;
                if (mot(l.mid(3), lettres[jeu][i], v)) {
                    jogCible_[std::size_t(i)] += v;
                    plusLong = std::max(plusLong, std::abs(v));
                }
            }
            jogDebut_ = ms();
            // The longest axis sets the time: 100 mm at 20 mm/s lasts 5000 ms. The minimum of 1 ms
            // keeps avanceJog() from dividing by zero on a jog of no length.
            jogDuree_ = std::max<std::int64_t>(1, std::int64_t(plusLong / r_.jogMmParS * 1000.0));
            etat_ = Etat::Jog;
            // The "ok" means the jog has started, not ended; its end shows only in the status
            // reports.
            envoie("ok\r\n");
            perteSi(numero);
            return true;
        }
        if (l.startsWith("G10 L20")) {
            for (int i = 0; i < 4; ++i) {
                double v;
                // Makes the present position read as v: at machine X 10, "X3.5" gives an offset of
                // 6.5. Axes not named keep their offset.
                if (mot(l, lettres[jeu][i], v)) wco_[std::size_t(i)] = pos_[std::size_t(i)] - v;
            }
        } else if (mouvement) {
            // Starts from the last planned end, so an axis the line doesn't name stays where the
            // previous block leaves it. Values are taken as absolute work coordinates; G90 and G91
            // are not looked at here.
            std::array<double, 4> cible = planif_.empty() ? travail(pos_) : planif_.back();
            for (int i = 0; i < 4; ++i) {
                double v;
                if (mot(l, lettres[jeu][i], v)) cible[std::size_t(i)] = v;
            }
            planif_.push_back(cible);
            // During a hold the block is only queued; it runs after '~'.
            if (etat_ == Etat::Repos) etat_ = Etat::Marche;
        }
        // The spindle changes when the line is taken, without waiting for the blocks planned
        // before it.
        if (l.startsWith("M3")) broche_ = true;
        if (l.startsWith("M5")) broche_ = false;
        envoie("ok\r\n");
        perteSi(numero);
        return true;
    }

    // The port disappears once this line is taken.
    void perteSi(int numero) {
        if (numero != r_.perteALigne) return;
        // The flag is set before the close, and the "ok" for this line has already gone out.
        // Closing the master is what the program sees as the port vanishing.
        perdu_ = true;
        ::close(maitre_);
        maitre_ = -1;
    }

    // The jog's position now, on the straight line from its start.
    void avanceJog() {
        // For a 2000 ms jog of 100 mm, 400 ms gives f = 0.2, so 20 mm. The cap stops a late pass
        // from overshooting the target.
        const double f = std::min(1.0, double(ms() - jogDebut_) / double(jogDuree_));
        for (std::size_t i = 0; i < 4; ++i) pos_[i] = jogDepart_[i] + f * (jogCible_[i] - jogDepart_[i]);
    }
    // Brings the position up to the moment of the stop, then counts it. The caller must set the
    // next state: hold for '!', idle for 0x85.
    void arreteJog() {
        avanceJog();
        ++jogsAnnules_;
    }

    std::array<double, 4> travail(const std::array<double, 4>& m) const {
        std::array<double, 4> w{};
        for (std::size_t i = 0; i < 4; ++i) w[i] = m[i] - wco_[i];
        return w;
    }

    void boucle() {
        bool ouvert = false;
        std::int64_t ouvertA = 0;
        bool banniereDue = false;
        std::int64_t prochainBloc = 0;
        while (!fin_ && !perdu_) {
            pollfd p{maitre_, POLLIN, 0};
            ::poll(&p, 1, 1);
            std::lock_guard l(m_);
            const bool raccroche = (p.revents & POLLHUP) != 0;
            if (raccroche) {
                // Forgetting the connection makes the next open count as new, with its own banner.
                // Alarm, offsets and spindle carry over between connections.
                ouvert = false;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if (!ouvert) {
                ouvert = true;
                ouvertA = ms();
                banniereDue = r_.banniereALOuverture;
            }
            if (banniereDue && ms() >= ouvertA + 30) {
                banniereDue = false;
                banniere();
            }
            if (p.revents & POLLIN) {
                char tampon[256];
                const ssize_t k = ::read(maitre_, tampon, sizeof tampon);
                for (ssize_t i = 0; i < k; ++i) {
                    const char c = tampon[i];
                    if (c == '?') {
                        tempsReel_ += c;
                        statut();
                    } else if (c == '!') {
                        tempsReel_ += c;
                        if (etat_ == Etat::Jog) {
                            arreteJog();
                            etat_ = Etat::Attente;
                            finAttente_ = ms() + 20;
                        } else if (etat_ == Etat::Marche || etat_ == Etat::Repos) {
                            etat_ = Etat::Attente;
                            finAttente_ = ms() + 20;
                        }
                    } else if (c == '~') {
                        tempsReel_ += c;
                        // A jog stopped by '!' is not resumed: unless blocks are queued, the
                        // controller goes idle where it stopped.
                        if (etat_ == Etat::Attente) etat_ = planif_.empty() ? Etat::Repos : Etat::Marche;
                    } else if (c == char(0x18)) {
                        tempsReel_ += c;
                        reset();
                    } else if (c == char(0x85)) {
                        tempsReel_ += c;
                        if (etat_ == Etat::Jog) {
                            arreteJog();
                            etat_ = Etat::Repos;
                        }
                    } else if (rx_.size() >= kRx - 1) {
                        ++debordements_;
                    } else {
                        rx_ += c;
                        maxRx_ = std::max(maxRx_, int(rx_.size()));
                    }
                }
            }
            while (!perdu_ && prendLigne()) {}
            if (perdu_) break;
            if (etat_ == Etat::Jog) {
                avanceJog();
                if (ms() >= jogDebut_ + jogDuree_) {
                    // Ends exactly on the target, free of interpolation rounding.
                    pos_ = jogCible_;
                    etat_ = Etat::Repos;
                }
            }
            // The position jumps to each block's end, one block per msParBloc, whatever its length
            // or feed. The offset is added when the block runs, not when it is planned.
            if (etat_ == Etat::Marche && ms() >= prochainBloc) {
                if (!planif_.empty()) {
                    const std::array<double, 4> w = planif_.front();
                    planif_.pop_front();
                    for (std::size_t i = 0; i < 4; ++i) pos_[i] = w[i] + wco_[i];
                }
                if (planif_.empty()) etat_ = Etat::Repos;
                prochainBloc = ms() + r_.msParBloc;
            }
        }
    }

    Reglages r_;
    int maitre_ = -1;
    QString nom_;
    std::thread fil_;
    std::atomic<bool> fin_{false};
    std::atomic<bool> perdu_{false};
    mutable std::mutex m_;
    Etat etat_ = Etat::Repos;
    std::int64_t finAttente_ = 0;
    QByteArray rx_;
    std::deque<std::array<double, 4>> planif_;  // each block's end in the work frame
    // Starts away from zero, so machine and work positions differ once a frame is set, and mixing
    // them up shows in a test.
    std::array<double, 4> pos_{10, 20, 30, 40};  // machine position
    std::array<double, 4> wco_{};
    QList<QByteArray> lignes_;
    QByteArray tempsReel_;
    int maxRx_ = 0;
    int debordements_ = 0;
    int resets_ = 0;
    bool broche_ = false;
    QList<QByteArray> etatsAuReset_;
    std::array<double, 4> jogDepart_{};
    std::array<double, 4> jogCible_{};
    std::int64_t jogDebut_ = 0;
    std::int64_t jogDuree_ = 1;
    int jogsAnnules_ = 0;
};

} // namespace vxt
