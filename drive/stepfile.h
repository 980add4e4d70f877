#pragma once
// The step file "DECOUPE.TXT" and the run file "DECOUPE.DPC" of a cut.
//
// A step line (Ligne_Pas) is one wire step:
//     direction;step*heat:labels[;99] !comment
// and a run line (Ligne_Bloc_Pas) a run of identical steps:
//     count-direction;step*heat:labels[;99] !comment
// Labels are "X1", "Y1", "X2", "Y2" each followed by its sense letter ("A"
// forward, "R" back, "M" up, "D" down). Outline steps carry a point number as
// their comment; the fixed moves of the leading-edge clearance carry the
// marker ";99" and a fixed text. Both files end every line with CR LF and lie
// in one folder (the program folder in the program); the compaction
// (vx::compact) turns the step file into the run file and deletes it.
#include <QFile>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::drive {

// ---- Names and life of the files ----

// The step file and the run file of `dossier`, names found without regard to case.
QString cheminFichierPas(const QString& dossier);
QString cheminFichierRun(const QString& dossier);
// Deletes both files of `dossier`, a missing file being no error (after a cut).
void supprimeFichiersDecoupe(const QString& dossier);

// ---- Step lines ----

// The heat value of every fixed-move line.
constexpr int kChauffeMouvementFixe = 10;

struct Ligne_Pas {
    std::uint8_t direction = 0;   // direction bits of the stepping axes
    std::uint8_t pas = 0;         // step bits of the stepping axes
    int chauffe = 0;              // heat value: the wire heats at the percentage minus it
    std::string labels;           // "X1A", "X1AY1M", "X1AX2A"...
    bool fixe = false;            // a fixed move: the marker ";99" follows the labels
    std::string commentaire;      // point number, or the fixed move's text
};

// The text of a step line, without its line end.
std::string composeLignePas(const Ligne_Pas& l);
// Appends the same text to `out` (the builder's fast path).
void ajouteLignePas(std::string& out, std::uint8_t direction, std::uint8_t pas, int chauffe,
                    std::string_view labels, std::string_view commentaire, bool fixe = false);

// Reads a step line, every field found by the first occurrence of its
// separator; nullopt when the line breaks the grammar, with the reason in
// `raison`.
std::optional<Ligne_Pas> lisLignePas(QStringView ligne, QString* raison = nullptr);

// The fixed moves of the leading-edge clearance.
enum class MouvementFixe {
    RattrapageAvant,    // tip catch-up forward
    RattrapageRetour,   // tip catch-up back
    AvanceSynchro,      // both X forward, horizontal clearance
    RetourSynchro,      // both X back, horizontal clearance
    DegagementDescend,  // both Y down, square or rectangle clearance
    DegagementAvance,   // both X forward, square or rectangle clearance
    DegagementMonte,    // both Y up, square or rectangle clearance
    DegagementRecule,   // both X back, square or rectangle clearance
};
// The move's text, the comment of its lines (UTF-8; four end with a blank).
std::string_view texteMouvementFixe(MouvementFixe m);

// ---- Run lines ----

struct Ligne_Bloc_Pas {
    std::int32_t nombre = 0;      // steps of the run
    std::uint8_t direction = 0;
    std::uint8_t pas = 0;
    double chauffe = 0;           // heat value, rounded to a whole number (half to even)
    std::optional<QString> labels; // everything after the first ":" (labels, marker, " !", comment); none without ":"
    QString commentaire;          // the text after the first "!", empty when none
};

// Reads a run line, every field found by the first occurrence of its
// separator. A line that breaks the grammar (a missing separator, a field that
// is not a number, a byte above 255, a count beyond 32 bits) throws
// vx::VxError: 5 for a missing separator, 13 for a field that is no number,
// 6 for a value out of range; the text names the field.
Ligne_Bloc_Pas lisLigneBlocPas(QStringView ligne);

// The text of a run line from its count and its last step line.
std::string composeLigneBlocPas(std::int64_t nombre, const Ligne_Pas& derniere);

// Every line of a run file, in order. A missing file throws 53; a line that
// breaks the grammar throws the error of lisLigneBlocPas with the file and
// the line number added. Empty lines are skipped.
std::vector<Ligne_Bloc_Pas> lisFichierRun(const QString& chemin);

// ---- Writing the step file ----

// The step file open for output. Opening empties it; lines are appended with
// CR LF through a buffer; close() writes what is left. A failure to open or
// write throws vx::VxError with the file's path.
class FichierPas {
public:
    explicit FichierPas(const QString& dossier);
    ~FichierPas();
    FichierPas(const FichierPas&) = delete;
    FichierPas& operator=(const FichierPas&) = delete;

    // Appends one line (its text without line end).
    void ecris(std::string_view ligne);
    void ferme();
    bool ouvert() const { return ouvert_; }
    std::int64_t lignes() const { return lignes_; }
    const QString& chemin() const { return chemin_; }
    // True once a write to the file failed (a full disk): the cut it was
    // for has no run file, and an older one must not be taken for it.
    bool echecEcriture() const { return echec_; }

    // Sees every line as it is written (the probe prints them).
    std::function<void(std::string_view)> observateur;

private:
    void vide();
    QString chemin_;
    QFile fichier_;
    std::string tampon_;
    std::int64_t lignes_ = 0;
    bool ouvert_ = false;
    bool echec_ = false;
};

} // namespace vx::drive
