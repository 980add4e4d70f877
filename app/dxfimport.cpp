/*
 * Reads a DXF drawing, settles on one outline as the airfoil and writes it as a profile file.
 * Dxf_Import() reads, parses and converts, then puts its questions to the user, and writes last,
 * so a failure or a refusal on the way leaves an existing profile file as it was. Its progress is
 * kept in one static record, which dernierImportDxf() shows even after a failed import. The parser
 * and the converter both need the function from bulge2IJ(), so it is obtained before either runs.
 */
#include "app/dxfimport.h"

#include "app/helperloader.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/messages.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QFileInfo>
#include <memory>

namespace vx {

namespace {

// A single record, overwritten by each import: a reference obtained from dernierImportDxf() shows
// the new import's values once Dxf_Import() runs again.
ImportDxf& dernier() {
    static ImportDxf d;
    return d;
}

constexpr int kMessageEcartees = 81;
constexpr int kMessageContours = 82;

void dit(const QString& text) { dialogs().message(text, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation); }

} // namespace

const ImportDxf& dernierImportDxf() { return dernier(); }

// Items are added in the order of c.candidats, so the index the dialog returns can go straight to
// choisir(). Captions count from 1: candidate 0 is shown as "1.", candidate 1 as "2.".
ChoiceRequest demandeChoixDxf(const QString& drawingName, const tools::Dxf_Conversion& c) {
    ChoiceRequest r;
    r.title = Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Choix_Titre"),
                           QStringLiteral("Profils du dessin"));
    r.text = Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Choix_Question"),
                          QStringLiteral("Le dessin %1 contient plusieurs contours qui peuvent être un profil d'aile. "
                                         "Lequel importer ?"),
                          {drawingName});
    for (std::size_t i = 0; i < c.candidats.size(); ++i) {
        const tools::Dxf_Conversion::Candidat& k = c.candidats[i];
        ChoiceRequest::Item item;
        item.caption = Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Choix_Element"),
                                    QStringLiteral("%1. %2"), {QString::number(i + 1), k.affiche()});
        for (const auto& p : k.points) item.outline.emplace_back(p.x, p.y);
        r.items.push_back(std::move(item));
    }
    r.ok = Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Bouton_OK"), QStringLiteral("OK"));
    r.cancel = Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Bouton_Annuler"), QStringLiteral("Annuler"));
    return r;
}

// Uses the program's helper when there is one, else a private one. The returned function holds a
// plain pointer, so it must not outlive the helper behind it. It is empty when no helper can be
// had, and callers must test it before use.
tools::Bulge2IJFn bulge2IJ() {
    IBits* bits = g().Lib_Bits;
    if (!bits) {
        // Created at the first call that finds no shared helper, then kept until the program ends.
        // A null result is kept too, so creation is not tried again.
        static std::unique_ptr<IBits> propre(createHelperObject());
        bits = propre.get();
    }
    if (!bits) return {};
    return [bits](std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, float Bulge, std::int32_t& I,
                  std::int32_t& J, std::int32_t& R, float& AlphaFrom, float& AlphaTo) {
        bits->Bulge2IJ(X1, Y1, X2, Y2, Bulge, I, J, R, AlphaFrom, AlphaTo);
    };
}

std::optional<ImportDxf> Dxf_Import(const QString& drawing) {
    Globals& G = g();
    ImportDxf& d = dernier();
    // Reset before anything can fail, so that after a refused import the record holds only the
    // stages this drawing reached.
    d = ImportDxf{};
    d.drawing = drawing.trimmed();

    QString reason;
    const auto bytes = textfile::readBytes(d.drawing, &reason);
    if (!bytes) {
        dit(textfile::readFailureText(d.drawing, reason));
        return std::nullopt;
    }
    tools::Bulge2IJFn bulge = bulge2IJ();
    if (!bulge) {
        dit(helperMissingText());
        return std::nullopt;
    }
    tools::Dxf_Lecture l = tools::Dxf_Lire_Sections(*bytes, [](const QString& m) { dialogs().message(m, QString()); },
                                                    bulge);
    // Stored before the error test, so the record keeps what the reader returned even when the
    // drawing is refused.
    d.dessin = l.dessin;
    if (l.erreur) {
        dit(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Illisible"),
                         QStringLiteral("Le dessin %1 ne peut pas être lu : ligne %2, %3. Rien n'est importé."),
                         {QFileInfo(d.drawing).fileName(), QString::number(l.erreur->ligne), l.erreur->message}));
        return std::nullopt;
    }
    // The entities passed over, one line each, in one message.
    if (!d.dessin.Ecartees.empty()) {
        QString liste;
        for (const tools::Dxf_Ecartee& e : d.dessin.Ecartees)
            liste += u'\n' + Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Entite_Ecartee"),
                                          QStringLiteral("%1 : %2"), {e.nomAffiche(), e.raison()});
        dit(Texte_Message(folder::program(), kMessageEcartees, G.Langue, liste));
    }
    d.conversion = tools::Dxf_Vers_Dat(d.dessin, bulge);
    const QString nom = QFileInfo(d.drawing).fileName();
    // Used on two paths: added to the refusal when no outline fits, or listed among the notes on
    // the profile taken.
    const QStringList ignorees = tools::ignoreesAffichees(d.dessin);
    auto avecIgnorees = [&ignorees](QString t) {
        for (const QString& l : ignorees) t += u'\n' + l;
        return t;
    };
    // No outline that can be an airfoil: the user is told what the drawing
    // holds instead, and nothing is written.
    if (d.conversion.candidats.empty()) {
        // An empty description means that the drawing holds no point at all, which has its own
        // message; otherwise the refusal names what was found.
        const QString contenu = d.conversion.contenuAffiche();
        dit(avecIgnorees(
            contenu.isEmpty()
                ? Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Aucun_Point"),
                               QStringLiteral("Le dessin %1 ne contient aucun point à importer : aucun fichier n'est "
                                              "écrit."),
                               {nom})
                : Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Aucun_Profil"),
                               QStringLiteral("Le dessin %1 ne contient aucun contour qui puisse être un profil d'aile "
                                              ": il contient %2. Rien n'est importé."),
                               {nom, contenu})));
        return std::nullopt;
    }
    // The number of candidates decides first, then the number of outlines. Two candidates bring up
    // the choice; one candidate among four outlines only gives message 82; a single outline passes
    // without a word.
    if (d.conversion.candidats.size() > 1) {
        // Several outlines can be the airfoil: the user chooses.
        const int choisi = dialogs().choose(demandeChoixDxf(nom, d.conversion));
        // A negative index means that no outline was chosen; the import ends before any file is
        // touched.
        if (choisi < 0) return std::nullopt;
        // Has to come before retourne and texte are read below, since the notes and the file
        // written are taken from the conversion as it then stands.
        d.conversion.choisir(choisi);
    } else if (d.conversion.contours > 1) {
        // Several outlines: the user is told which one the profile is, as he
        // can see it in the drawing.
        dit(Texte_Message(folder::program(), kMessageContours, G.Langue, d.conversion.contourAffiche()));
    }
    // What the user must know of the profile taken: drawn backwards, and the
    // entities the import could not read.
    QStringList notes;
    if (d.conversion.retourne)
        notes << Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Retourne"),
                              QStringLiteral("Le bord d'attaque du profil est à droite dans le dessin %1 : le profil "
                                             "est retourné de gauche à droite (Y gardé)."),
                              {nom});
    notes << ignorees;
    if (!notes.isEmpty()) dit(notes.join(u'\n'));
    const QString path = tools::cheminDatDxf(d.drawing);
    // The question is asked only when the file exists; any answer but yes ends the import with the
    // old file kept.
    if (QFileInfo::exists(path) &&
        !dialogs().yesNo(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Remplacer_Fichier"),
                                      QStringLiteral("Le fichier %1 existe déjà. Le remplacer ?"), {path})))
        return std::nullopt;
    if (!textfile::writeAtomicBytes(path, d.conversion.texte, &reason)) {
        dit(textfile::writeFailureText(path, reason));
        return std::nullopt;
    }
    // Set only after the write has succeeded, so a path in the record marks a completed import.
    // The caller gets a copy, which the next import does not change.
    d.path = path;
    return d;
}

} // namespace vx
