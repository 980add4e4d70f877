#pragma once
// Jauge_Position: the four axis positions of the position gauge
// "TEST_Avance", the program's only store of where the wire is (the machine
// has no position feedback). The counters Text27(0) to Text27(3) hold the
// positions of X1 ("XG"), X2 ("XD"), Y1 ("YG") and Y2 ("YD") in millimetres
// as texts with the decimal comma; every step the drive outputs or simulates
// moves them through Maj_Compteurs (the drive's step hook), and every write
// runs the counters' Change rules: the two software limits, which stop the
// running move.
//
// Each counter keeps the position as a whole number of steps of its axis
// (with the millimetres per step they were counted in) plus the part below
// one step of a value written into it; a step adds or takes exactly one step,
// so no rounding of the text ever builds up. The text shows the position with
// four decimals.
//
// The drive writes the counters from the motion thread and the gauge window
// shows them at display rate (version() tells it that something changed):
// every member may be called from any thread.
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace vx {

class Jauge_Position {
public:
    static constexpr int kCompteurs = 4;

    // The axis of counter i ("X1", "X2", "Y1", "Y2") and its caption ("XG", "XD", "YG", "YD").
    static QString axe(int i);
    static QString legende(int i);

    // The text of counter i (0 X1, 1 X2, 2 Y1, 3 Y2) as it stands.
    QString texte(int i) const;

    // The position of counter i in mm (its steps times its step length plus
    // the part below one step of a written value); empty while its text is
    // not a number.
    std::optional<double> position(int i) const;

    // The whole steps of counter i (the position less the part below one
    // step of a written value).
    std::int64_t pas(int i) const;

    // Puts counter i at `n` whole steps of its axis (the part below a step
    // cleared) and runs its Change rules, as a written text would.
    void placePas(int i, std::int64_t n);

    // The four counters as they stand (texts and steps), and their return to
    // such a state, change rules included: a cut puts the gauge back exactly
    // where it was.
    struct Etat {
        std::array<QString, 4> textes;
        std::array<std::int64_t, 4> pas{};
        std::array<double, 4> mm{};
        std::array<double, 4> reste{};
        std::array<bool, 4> nombre{};
    };
    Etat etat() const;
    void restaure(const Etat& e);
    // Puts the counters back into the frame of `e` after a motion that
    // counted from 0 (a free cut makes the wire's place its origin): each
    // counter becomes its position in `e` plus the steps counted since,
    // change rules included. A counter whose text in `e` is not a number
    // keeps what it shows.
    void rameneRepere(const Etat& e);

    // Writes counter i as code does (the cut executor, the keyboard's reset)
    // and runs its Change rules; writing the text it holds does nothing.
    void ecrit(int i, const QString& text);

    // A text typed into counter i by the user. A text that is not a number
    // (a lone ",") is refused: the counter keeps its text and false comes
    // back. An empty text is taken (the Change rules make it "0").
    bool saisie(int i, const QString& text);

    // One step of the axes named in `labels` ("X1A", "X1RX2R", "Y1MY2M",
    // a step-file line's labels followed by its comment...): each axis named
    // ("X1", "X2", "Y1", "Y2") moves by its own millimetres per step, up when
    // its forward label ("X1A", "X2A", "Y1M", "Y2M") is there too, down
    // otherwise, written "0,0000". A counter that does not read as a number
    // stops the move with a message, and the axes after it are not moved.
    void Maj_Compteurs(const QString& labels);

    // The limit boxes: "Butée sur 0" (Check1) and "Butée sur Max" (Check2).
    bool Butee_Zero() const { return buteeZero_.load(); }
    bool Butee_Max() const { return buteeMax_.load(); }
    void setButee_Zero(bool on);
    void setButee_Max(bool on);

    // The gauge's load: both limit boxes take the machine setting Butees
    // (unchecked while it is unset); a later change holds until the program
    // ends and is not saved. Runs by itself at the first use of the gauge.
    void Form_Load();

    // "&RAZ": asks "RAZ ?" (titled "ATTENTION"); on Yes writes "0,0000" into
    // the four counters and sets Flag_Stop to 0. Returns true on Yes.
    bool Command1_Click();

    // Grows by one at every change of a counter or a limit box.
    std::uint64_t version() const { return version_.load(); }

    // Shows the messages held back while a motion ran (a software limit's
    // message 38, an unreadable counter), in order, and forgets them.
    void afficheMessagesEnAttente();

    // What the gauge asks of the layers above it (filled by the drive and the
    // live display; each may stay empty). They run on the thread that wrote
    // the counter: the motion thread while the drive moves.
    struct Hooks {
        // True while a motion runs: a limit then makes the outputs safe at
        // once, and its message waits until the motion has ended.
        std::function<bool()> mouvementEnCours;
        // Makes the machine outputs safe at once, from the motion thread.
        std::function<void()> sortiesSures;
        // The live display's redraw request (while the block form is open).
        std::function<void()> redessine;
    };
    Hooks hooks;

    // Back to the state of a program start: counters "0", limit boxes clear,
    // not loaded, no message waiting (tests).
    void reinitialise();

private:
    struct Suites {
        bool limite = false;
        bool redessine = false;
        QString illisible;  // the message of a counter that does not read as a number
    };
    void charge();
    void ecritVerrou(int i, const QString& text, Suites& s);
    void change(int i, Suites& s);
    void suites(const Suites& s);
    void message(int numero, const QString& texte);
    void cale(int i) const;
    void montre(int i, Suites& s);
    double valeur(int i) const;
    void prendTexte(int i);

    mutable std::recursive_mutex mutex_;
    std::array<QString, kCompteurs> textes_{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                            QStringLiteral("0")};
    // The position of each counter: whole steps, the step length they were
    // counted in, the part below one step of a written value, and whether
    // the text reads as a number at all.
    struct Compteur {
        std::int64_t pas = 0;
        double mm = 0;
        double reste = 0;
        bool nombre = true;
    };
    mutable std::array<Compteur, kCompteurs> compteurs_{};
    bool charge_ = false;
    std::atomic<bool> buteeZero_{false};
    std::atomic<bool> buteeMax_{false};
    std::atomic<std::uint64_t> version_{0};
    struct Message {
        int numero;  // a numbered message, or 0 for `texte`
        QString texte;
    };
    std::vector<Message> enAttente_;
};

// The program's one gauge.
Jauge_Position& jauge();

// The millimetres per step of counter i's axis (0 X1, 1 X2, 2 Y1, 3 Y2).
double mmParPas(int i);

} // namespace vx
