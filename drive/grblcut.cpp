#include "grblcut.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/language.h"
#include "drive/driveevents.h"
#include "drive/executeur.h"
#include "drive/gcode.h"
#include "platform/vxerror.h"

#include <QFile>

namespace vx::drive::grbl {

namespace {

QString texte(const char* cle, const QString& francais) {
    return Texte_Langue(QStringLiteral("Grbl"), QString::fromLatin1(cle), francais);
}

} // namespace

GenerateurGcode& generateurGcode() {
    // The program's own G-code export of the cut, with the configuration's
    // axis letters and S max; a refused path is told as the cut tells it.
    static GenerateurGcode f = [](const QString& runFile, CutEnvironment& env) -> std::optional<QStringList> {
        OptionsGcode o;
        o.axes = axesGcode(config().Gcode_Axes);
        o.sMax = config().Gcode_SMax > 0 ? config().Gcode_SMax : 1000;
        try {
            return Gcode_Decoupe(runFile, env, o).lignes;
        } catch (const VxError& e) {
            events().message(e.text(), MessageKind::Error);
            return std::nullopt;
        }
    };
    return f;
}


Resultat Execute_Decoupe_Grbl(const QString& runFile, CutEnvironment& env, const Options& o) {
    Resultat r;
    struct Efface {
        const QString& f;
        ~Efface() { QFile::remove(f); }
    } efface{runFile};
    if (g().Flag_Stop != 0) {
        r.arrete = true;
        return r;
    }
    // The travel check of the whole run first, as on the port (a refusal
    // throws with its message; nothing is sent).
    if (g().Bloc_Ouvert.load() || g().CDS_Actif.load()) Verifie_Decoupe(runFile, env);
    std::optional<QStringList> lignes;
    if (generateurGcode()) lignes = generateurGcode()(runFile, env);
    else
        r.erreur = texte("SansGcode", QStringLiteral("grbl : l'export G-code de la découpe n'est pas disponible ; rien n'est envoyé."));
    if (!lignes) {
        r.arrete = true;
        if (!r.erreur.isEmpty()) events().message(r.erreur, MessageKind::Error);
        g().Flag_Stop = 1;
        return r;
    }
    // A connection an earlier command of this motion opened leaves the port
    // to the run's own.
    finMouvement();
    r = envoie(*lignes, o);
    g().Flag_Stop = 1;
    if (!r.erreur.isEmpty()) events().message(r.erreur, MessageKind::Error);
    return r;
}

} // namespace vx::drive::grbl
