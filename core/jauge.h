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
// The drive writes the counters from the motion thread and the gauge window
// shows them at display rate (version() tells it that something changed):
// every member may be called from any thread.
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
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

    mutable std::recursive_mutex mutex_;
    std::array<QString, kCompteurs> textes_{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                            QStringLiteral("0")};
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

} // namespace vx
