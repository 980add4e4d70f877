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

ImportDxf& dernier() {
    static ImportDxf d;
    return d;
}

constexpr int kMessageEcartees = 81;
constexpr int kMessageContours = 82;

void dit(const QString& text) { dialogs().message(text, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation); }

} // namespace

const ImportDxf& dernierImportDxf() { return dernier(); }

tools::Bulge2IJFn bulge2IJ() {
    IBits* bits = g().Lib_Bits;
    if (!bits) {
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
    if (d.conversion.points.empty()) {
        dit(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Aucun_Point"),
                         QStringLiteral("Le dessin %1 ne contient aucun point à importer : aucun fichier n'est écrit."),
                         {QFileInfo(d.drawing).fileName()}));
        return std::nullopt;
    }
    // An outline that is one point, or whose points lie on one line, is no
    // profile (a chart cannot be scaled to it): the user is told what is
    // wrong with it, and nothing is written.
    if (d.conversion.sansSurface) {
        const bool unPoint = d.conversion.etendueX <= 0 && d.conversion.etendueY <= 0;
        dit(unPoint ? Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Contour_Trop_Petit"),
                                   QStringLiteral("Le contour du dessin %1 est trop petit : tous ses points sont "
                                                  "confondus (%2). Rien n'est importé."),
                                   {QFileInfo(d.drawing).fileName(), d.conversion.contourAffiche()})
                    : Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Contour_Sans_Surface"),
                                   QStringLiteral("Le contour du dessin %1 n'a pas de surface : ses points sont "
                                                  "alignés (%2). Rien n'est importé."),
                                   {QFileInfo(d.drawing).fileName(), d.conversion.contourAffiche()}));
        return std::nullopt;
    }
    // Several outlines: the user is told which one the profile is, as he
    // can see it in the drawing.
    if (d.conversion.contours > 1)
        dit(Texte_Message(folder::program(), kMessageContours, G.Langue, d.conversion.contourAffiche()));
    const QString path = tools::cheminDatDxf(d.drawing);
    if (QFileInfo::exists(path) &&
        !dialogs().yesNo(Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dxf_Remplacer_Fichier"),
                                      QStringLiteral("Le fichier %1 existe déjà. Le remplacer ?"), {path})))
        return std::nullopt;
    if (!textfile::writeAtomicBytes(path, d.conversion.texte, &reason)) {
        dit(textfile::writeFailureText(path, reason));
        return std::nullopt;
    }
    d.path = path;
    return d;
}

} // namespace vx
