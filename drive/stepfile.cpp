// The step file and the run file: names, lines, reading and writing.
#include "drive/stepfile.h"

#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QDir>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <unistd.h>
#include <cmath>
#include <limits>

namespace vx::drive {

namespace {

// Fill level in bytes (1048576) at which ecris() empties the buffer. The constructor reserves 256
// more, so the line that crosses the mark usually fits without a reallocation.
constexpr std::size_t kTampon = 1 << 20;

QString dossierNatif(const QString& dossier) {
    return dossier.isEmpty() ? folder::program() : folder::fromStored(dossier);
}

void ajouteEntier(std::string& out, std::int64_t v) {
    // The longest 64-bit value, the lowest negative one, takes 20 characters, so the conversion
    // cannot run out of room and its error code needs no test.
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    out.append(b, r.ptr);
}

// A number field: the whole text as a number (decimal comma), rounded half to even.
double nombre(QStringView texte, const char* champ) {
    const auto v = num::system(texte);
    // Infinity and NaN have to stop here: the heat value of a run line gets no range check after
    // this one.
    if (!v || !std::isfinite(*v))
        throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch (%1 \"%2\")").arg(QLatin1String(champ), texte.toString()));
    return num::roundHalfEven(*v);
}

std::uint8_t octet(QStringView texte, const char* champ) {
    const double v = nombre(texte, champ);
    // The range applies to the rounded value: 255,4 becomes 255 and passes, 255,5 becomes 256 and
    // is an overflow, and -0,5 rounds to zero and passes.
    if (v < 0 || v > 255)
        throw VxError(err::Overflow, QStringLiteral("Overflow (%1 %2)").arg(QLatin1String(champ), texte.toString()));
    return std::uint8_t(v);
}

VxError separateurManquant(const char* sep) {
    return VxError(err::InvalidCall, QStringLiteral("Invalid procedure call or argument (no \"%1\")").arg(QLatin1String(sep)));
}

} // namespace

QString cheminFichierPas(const QString& dossier) {
    return folder::findNoCase(dossierNatif(dossier), QStringLiteral("DECOUPE.TXT"));
}

QString cheminFichierRun(const QString& dossier) {
    return folder::findNoCase(dossierNatif(dossier), QStringLiteral("DECOUPE.DPC"));
}

void supprimeFichiersDecoupe(const QString& dossier) {
    QFile::remove(cheminFichierPas(dossier));
    QFile::remove(cheminFichierRun(dossier));
}

// ---- Step lines ----

void ajouteLignePas(std::string& out, std::uint8_t direction, std::uint8_t pas, int chauffe,
                    std::string_view labels, std::string_view commentaire, bool fixe) {
    // Both bytes go through the integer overload of the conversion, since appending them directly
    // would add raw characters. Direction 1, step 4, heat 10, labels X1A, the fixed marker and
    // comment 12 give "1;4*10:X1A;99 !12".
    ajouteEntier(out, direction);
    out += ';';
    ajouteEntier(out, pas);
    out += '*';
    ajouteEntier(out, chauffe);
    out += ':';
    out.append(labels);
    if (fixe) out += ";99";
    // Written even when the comment is empty, because lisLignePas ends the labels at this blank
    // and exclamation mark.
    out += " !";
    out.append(commentaire);
}

std::string composeLignePas(const Ligne_Pas& l) {
    std::string s;
    ajouteLignePas(s, l.direction, l.pas, l.chauffe, l.labels, l.commentaire, l.fixe);
    return s;
}

std::optional<Ligne_Pas> lisLignePas(QStringView ligne, QString* raison) {
    try {
        const auto pv = ligne.indexOf(u';');
        if (pv < 0) throw separateurManquant(";");
        const auto et = ligne.indexOf(u'*');
        // indexOf gives -1 for an absent character, so this one test catches both a missing star
        // and a star ahead of the semicolon. The field lengths computed below therefore cannot be
        // negative.
        if (et < pv) throw separateurManquant("*");
        Ligne_Pas l;
        l.direction = octet(ligne.left(pv), "direction byte");
        l.pas = octet(ligne.mid(pv + 1, et - pv - 1), "step byte");
        // The search starts at the star, so a colon earlier in the line is not taken for the one
        // that ends the heat value.
        const auto dp = ligne.indexOf(u':', et);
        const QStringView chauffe = dp < 0 ? ligne.mid(et + 1) : ligne.mid(et + 1, dp - et - 1);
        const double c = nombre(chauffe, "heat value");
        // Tested while still a double, as converting a value outside the range of int is undefined
        // behaviour.
        if (std::fabs(c) > std::numeric_limits<int>::max())
            throw VxError(err::Overflow, QStringLiteral("Overflow (heat value %1)").arg(chauffe.toString()));
        l.chauffe = int(c);
        if (dp >= 0) {
            const QStringView reste = ligne.mid(dp + 1);
            auto fin = reste.indexOf(QStringLiteral(" !"));
            QStringView labels = fin < 0 ? reste : reste.left(fin);
            // The marker counts only as the very end of the labels, which is why the comment is
            // cut off first. "X1A;99 !12" leaves "X1A;99", then "X1A" with fixe set.
            if (labels.endsWith(QStringLiteral(";99"))) {
                l.fixe = true;
                labels.chop(3);
            }
            l.labels = labels.toString().toStdString();
        }
        const auto ex = ligne.indexOf(u'!');
        if (ex >= 0) l.commentaire = ligne.mid(ex + 1).toString().toStdString();
        return l;
    } catch (const VxError& e) {
        // Only VxError becomes an empty result; other exceptions pass through to the caller.
        if (raison) *raison = e.text();
        return std::nullopt;
    }
}

std::string_view texteMouvementFixe(MouvementFixe m) {
    switch (m) {
    case MouvementFixe::RattrapageAvant: return "rattrappage Saumon ";
    case MouvementFixe::RattrapageRetour: return "retour Saumon ";
    case MouvementFixe::AvanceSynchro: return "avance_synchro vers extérieur ";
    case MouvementFixe::RetourSynchro: return "retour_synchro vers intérieur ";
    case MouvementFixe::DegagementDescend: return "degagement vert descend";
    case MouvementFixe::DegagementAvance: return "degagement horiz avance";
    case MouvementFixe::DegagementMonte: return "degagement vert monte";
    case MouvementFixe::DegagementRecule: return "degagement horiz recule";
    }
    // Reached only by a value that is none of the enumerators; it yields an empty text.
    return {};
}

// ---- Run lines ----

Ligne_Bloc_Pas lisLigneBlocPas(QStringView ligne) {
    // Each separator must come after the one before it. In "120-3;5*10:X1A !7" they stand at 3, 5
    // and 7, which gives count 120, direction 3, step 5 and heat 10. The count ends at the first
    // minus, so it cannot carry a leading sign of its own.
    const auto ti = ligne.indexOf(u'-');
    if (ti < 0) throw separateurManquant("-");
    const auto pv = ligne.indexOf(u';');
    if (pv < ti) throw separateurManquant(";");
    const auto et = ligne.indexOf(u'*');
    if (et < pv) throw separateurManquant("*");
    Ligne_Bloc_Pas l;
    const QStringView compte = ligne.left(ti);
    const double n = nombre(compte, "count");
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        throw VxError(err::Overflow, QStringLiteral("Overflow (count %1)").arg(compte.toString()));
    l.nombre = std::int32_t(n);
    l.direction = octet(ligne.mid(ti + 1, pv - ti - 1), "direction byte");
    l.pas = octet(ligne.mid(pv + 1, et - pv - 1), "step byte");
    const auto dp = ligne.indexOf(u':', et);
    l.chauffe = nombre(dp < 0 ? ligne.mid(et + 1) : ligne.mid(et + 1, dp - et - 1), "heat value");
    // Unlike lisLignePas, this keeps the marker and the comment inside the labels: the example
    // line gives "X1A !7". Without a colon the optional stays unset, which differs from the empty
    // text that a colon at the end of the line gives.
    if (dp >= 0) l.labels = ligne.mid(dp + 1).toString();
    const auto ex = ligne.indexOf(u'!');
    if (ex >= 0) l.commentaire = ligne.mid(ex + 1).toString();
    return l;
}

// The count is not checked here, but lisLigneBlocPas refuses one beyond 32 bits, so callers must
// stay within that range for the line to be readable.
std::string composeLigneBlocPas(std::int64_t nombre, const Ligne_Pas& derniere) {
    std::string s;
    ajouteEntier(s, nombre);
    s += '-';
    ajouteLignePas(s, derniere.direction, derniere.pas, derniere.chauffe, derniere.labels, derniere.commentaire,
                   derniere.fixe);
    return s;
}

std::vector<Ligne_Bloc_Pas> lisFichierRun(const QString& chemin) {
    const auto lignes = textfile::readLines(chemin);
    if (!lignes) throw VxError(err::FileNotFound, QStringLiteral("File not found: ") + chemin);
    std::vector<Ligne_Bloc_Pas> out;
    out.reserve(std::size_t(lignes->size()));
    int numero = 0;
    for (const QString& l : *lignes) {
        // Counted before the blank test, so that the number in an error is the line's place in the
        // file and not its place among the runs.
        ++numero;
        if (l.isEmpty()) continue;
        try {
            out.push_back(lisLigneBlocPas(l));
        } catch (const VxError& e) {
            // The first malformed line ends the reading and no partial list is returned. The
            // original error number is kept, so callers can still tell the kinds of error apart.
            throw VxError(e.number(), QStringLiteral("%1 - %2, line %3: %4").arg(e.text(), chemin).arg(numero).arg(l));
        }
    }
    return out;
}

// ---- Writing the step file ----

FichierPas::FichierPas(const QString& dossier) : chemin_(cheminFichierPas(dossier)), fichier_(chemin_) {
    // Unbuffered because vide() writes to the descriptor itself; tampon_ is the only buffer of
    // this class.
    if (!fichier_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw VxError(75, QStringLiteral("Path/File access error: ") + chemin_ + QStringLiteral(" (") +
                                             fichier_.errorString() + u')');
    tampon_.reserve(kTampon + 256);
    ouvert_ = true;
}

FichierPas::~FichierPas() {
    try {
        // Does nothing if ferme() was already called. A caller that must learn of a failed last
        // write has to call ferme() itself, since the destructor swallows the exception.
        ferme();
    } catch (...) {
        // A failure at this point has no one to tell; the lines stay as written.
    }
}

void FichierPas::ecris(std::string_view ligne) {
    if (!ouvert_) throw VxError(52, QStringLiteral("Bad file name or number: ") + chemin_);
    tampon_.append(ligne);
    tampon_ += "\r\n";
    // The count and the observer run before any flush, so both include lines that are still only
    // in the buffer, and the line whose flush then fails.
    ++lignes_;
    if (observateur) observateur(ligne);
    if (tampon_.size() >= kTampon) vide();
}

void FichierPas::vide() {
    if (tampon_.empty()) return;
    // Written straight to the descriptor, so that a failure keeps the
    // system's own reason (a full disk: "No space left on device").
    const char* p = tampon_.data();
    std::size_t reste = tampon_.size();
    int erreur = 0;
    while (reste > 0) {
        const ssize_t n = ::write(fichier_.handle(), p, reste);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            erreur = errno;
            break;
        }
        // No progress without an error is treated as a full disk; otherwise the loop would never
        // end.
        if (n == 0) {
            erreur = ENOSPC;
            break;
        }
        // One call may take only part of the bytes, so the next one resumes right after them.
        p += n;
        reste -= std::size_t(n);
    }
    // Emptied on failure too: part of it may already be in the file, and a later flush would write
    // those lines twice. The lines that did not get out are dropped, and echec_ records that the
    // file is incomplete.
    tampon_.clear();
    if (erreur != 0) echec_ = true;
    if (erreur != 0)
        throw VxError(75,
                      QStringLiteral("Path/File access error: ") + chemin_ + QStringLiteral(" (") +
                          QString::fromLocal8Bit(std::strerror(erreur)) + u')');
}

void FichierPas::ferme() {
    if (!ouvert_) return;
    // Cleared before the flush, so that if the flush throws, the destructor's own call returns at
    // once and ecris() refuses further lines.
    ouvert_ = false;
    try {
        vide();
    } catch (...) {
        // The descriptor is released on this path as well, before the write error goes on to the
        // caller.
        fichier_.close();
        throw;
    }
    fichier_.close();
}

} // namespace vx::drive
