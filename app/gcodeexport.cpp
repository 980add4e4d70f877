/*
 * Turns a cut job into a G-code file: the job is built in a temporary folder, its run file is
 * converted to program lines in memory, and the text is then saved atomically. The block form's
 * entry point gathers the job, environment and options from the models and hands them to the
 * general one. Failures come back as a message in the result.
 */
#include "gcodeexport.h"

#include "app/blocpilote.h"
#include "app/formcutenvironment.h"
#include "core/config.h"
#include "core/globals.h"
#include "drive/cutbuilder.h"
#include "drive/cutenvironment.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vx {

namespace {

// An environment whose state text is the chosen cut's ("assist" or "free"),
// every other value its base's.
class EnvironnementCoupe : public drive::CutEnvironment {
public:
    // The base is kept by reference, so it must outlive this object; exporteGcodeBloc declares it
    // first for that reason.
    EnvironnementCoupe(const drive::CutEnvironment& base, QString etat) : base_(base), etat_(std::move(etat)) {}
    const drive::BlockPlacement& placement() const override { return base_.placement(); }
    bool aileGauche() const override { return base_.aileGauche(); }
    int degagement() const override { return base_.degagement(); }
    QString tag() const override { return etat_; }
    int chauffeStatut() const override { return base_.chauffeStatut(); }
    int curseurChauffe() const override { return base_.curseurChauffe(); }
    int pointsEmplanture() const override { return base_.pointsEmplanture(); }

private:
    const drive::CutEnvironment& base_;
    QString etat_;
};

} // namespace

drive::OptionsGcode optionsGcodeConfig() {
    drive::OptionsGcode o;
    o.axes = drive::axesGcode(config().Gcode_Axes);
    // A setting of zero or less leaves the default sMax of the options in place.
    if (config().Gcode_SMax > 0) o.sMax = config().Gcode_SMax;
    return o;
}

ExportGcode exporteGcode(const drive::CutJob& job, drive::CutEnvironment& env, const drive::OptionsGcode& o,
                         const QString& chemin) {
    ExportGcode e;
    const ConstructionSeule construction;
    // The folder and its files are removed when this function returns, so the run file must be
    // converted before then.
    QTemporaryDir dossier;
    if (!dossier.isValid()) {
        e.message = textfile::writeFailureText(chemin, dossier.errorString());
        return e;
    }
    drive::CutJob j = job;
    // Set on a copy, so the caller's job keeps its own mode and folder.
    j.mode = 99;
    j.dossier = dossier.path();
    drive::ProgrammeGcode p;
    try {
        const drive::CutResult r = drive::Prepare_Decoupe(j);
        if (r.arrete) {
            e.message = r.message;
            return e;
        }
        p = drive::Gcode_Decoupe(r.fichierRun, env, o);
    } catch (const VxError& err) {
        e.message = err.text();
        return e;
    }
    // join() puts line ends between lines only; the one added after it ends the last line.
    QString texte = p.lignes.join(u'\n');
    texte += u'\n';
    QString raison;
    if (!textfile::writeAtomic(chemin, texte, &raison)) {
        e.message = textfile::writeFailureText(chemin, raison);
        return e;
    }
    e.ecrit = true;
    e.lignes = int(p.lignes.size());
    e.secondes = p.secondes;
    return e;
}

ExportGcode exporteGcodeBloc(bool libre, const QString& chemin) {
    const drive::CutJob job = travailBloc();
    FormCutEnvironment base;
    // The environment starts with 0 root points, so the count has to be set before the run is
    // planned.
    base.setPointsEmplanture(int(job.emplanture.points.size()));
    EnvironnementCoupe env(base, libre ? QStringLiteral("free") : QStringLiteral("assist"));
    drive::OptionsGcode o = optionsGcodeConfig();
    o.projet = QFileInfo(g().Projet_Courant).completeBaseName();
    return exporteGcode(job, env, o, chemin);
}

QString nomGcodePropose() {
    QString nom = QFileInfo(g().Projet_Courant).completeBaseName();
    if (nom.isEmpty()) nom = QStringLiteral("decoupe");
    return QDir(folder::current()).filePath(nom + QStringLiteral(".gcode"));
}

QString cheminGcode(const QString& choisi) {
    const QString c = choisi.trimmed();
    if (c.isEmpty()) return QString();
    // Only the part after the last dot counts: "aile.NC" is kept, while "aile.v2" becomes
    // "aile.v2.gcode".
    const QString ext = QFileInfo(c).suffix().toUpper();
    if (ext == QLatin1String("GCODE") || ext == QLatin1String("NC") || ext == QLatin1String("NGC")) return c;
    return c + QStringLiteral(".gcode");
}

} // namespace vx
