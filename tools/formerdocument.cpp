#include "tools/formerdocument.h"

#include "tools/formerfile.h"
#include "tools/numformat.h"
#include "tools/toolreports.h"

#include "geometry/profilechart.h"

#include "core/globals.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/windowhelpers.h"

#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace vx::tools {

namespace {

const QString kTitle = QStringLiteral("VORLIX");

int rnd(double v) { return int(num::roundHalfEvenInt(v)); }

// A former name as the editor opens it, found without regard to case. A name
// without a folder (a former list entry, "TUBE.FUS") is one of the program's
// own files: it is taken from the program folder, never from the folder that
// a file dialog last visited.
QString formerPath(const QString& name) {
    const QString p = folder::fromStored(name);
    if (p.isEmpty()) return p;
    const QFileInfo info(QDir::isAbsolutePath(p) ? p : folder::inProgram(p));
    return folder::findNoCase(info.absolutePath(), info.fileName());
}

// A text of this window in the chosen language.
QString texte(const QString& key, const QString& designed) {
    return Texte_Langue(QStringLiteral("EDIT_FUSELAGES"), key, designed);
}

void warn(const QString& text) { reports().warn(text, kTitle); }

} // namespace

QString formerViewCaption(FormerView v) {
    switch (v) {
    case FormerView::Upper: return QStringLiteral("Couple Supérieur");
    case FormerView::Lower: return QStringLiteral("Couple Inférieur");
    case FormerView::Assembly: return QStringLiteral("Assemblage");
    case FormerView::Whole: break;
    }
    return QString();
}

QString formerFrameCaption(FormerView v) {
    switch (v) {
    case FormerView::Upper: return texte(QStringLiteral("Vue_Haut"), QStringLiteral("Demi couple supérieur"));
    case FormerView::Lower: return texte(QStringLiteral("Vue_Bas"), QStringLiteral("Demi couple Inférieur"));
    case FormerView::Assembly:
        return texte(QStringLiteral("Vue_Assemblage"), QStringLiteral("Assemblage des Demi couples"));
    case FormerView::Whole: return texte(QStringLiteral("Vue_Entier"), QStringLiteral("Couple entier"));
    }
    return QString();
}

void FormerDocument::setFrame3(FormerView v) {
    frame3View = v;
    Frame3 = formerFrameCaption(v);
}

QString FormerDocument::windowCaption() const {
    static const QString designed = QStringLiteral("Editeur de Fuselages");
    if (title != designed) return title;
    return Texte_Langue(QStringLiteral("EDIT_FUSELAGES"), QStringLiteral("Titre"), designed);
}

// --- FormerPointEditor ---

FormerPointEditor::FormerPointEditor(FormerDocument* doc, std::shared_ptr<const AxesTextMetrics> metrics)
    : PointEditor(PointEditorConfig::former(), std::move(metrics)), doc_(doc) {}

std::array<float, 4> FormerPointEditor::fenetreZoom() const {
    std::array<float, 4> w = PointEditor::fenetreZoom();
    const FormerView v = doc_->view;
    bool dessous = v == FormerView::Lower || v == FormerView::Assembly;
    if (v == FormerView::Whole && Points_Edites)
        for (const Point2D& p : *Points_Edites) dessous = dessous || p.Y < w[2];
    if (v == FormerView::Lower) w = {w[0], w[1], -w[3], -w[2]};
    else if (dessous) w[2] = std::min(w[2], -w[3]);
    return w;
}

void FormerPointEditor::setHScroll3(int v) {
    // The former editor's order bar acts whatever the view label holds.
    v = std::clamp(v, HScroll3Min, HScroll3Max);
    if (v == HScroll3) return;
    HScroll3 = v;
    indicatorVisible = false;
    Ordre_Spline = v;
    overlayVisible = false;
    DisegnaCurva();
    emit changed();
}

// --- FormerDocument: files and the former list ---

FormerDocument::FormerDocument(std::shared_ptr<const AxesTextMetrics> metrics)
    : editor_(std::make_unique<FormerPointEditor>(this, std::move(metrics))) {
    Label1 = formerViewCaption(view);
    Dim_FlexGrid();
}

QString FormerDocument::listFile() { return folder::inProgram(QStringLiteral("COUPLES.REP")); }

void FormerDocument::showLoadFailure(const QString& path, int number, const QString& text, int line,
                                     const QString& detail) {
    QString msg = texte(QStringLiteral("Erreur"), QStringLiteral("Erreur")) +
                  QStringLiteral(" %1 : %2\n%3").arg(number).arg(text, path);
    if (line > 0)
        msg += u'\n' + texte(QStringLiteral("Ligne"), QStringLiteral("Ligne")) + QStringLiteral(" %1").arg(line);
    if (!detail.isEmpty()) msg += u'\n' + detail;
    warn(msg);
}

bool FormerDocument::GetSeries(QString& name) { return loadSeries(name, view); }

bool FormerDocument::chargeCoupleChoisi(FormerView as) {
    // Without a former chosen in the list there is no file to read: say
    // which choice is missing rather than naming a file ".FUS".
    if (combo1Text().trimmed().isEmpty()) {
        warn(Texte_Message(QStringLiteral("Choisir_Couple"), QString(),
                           QStringLiteral("Aucun couple choisi : choisissez d'abord un couple dans la liste")));
        return false;
    }
    // The former opened from a file is read from that file.
    QString name = Combo1Index == indexOuvert_ ? cheminOuvert_ : combo1Text() + QStringLiteral(".FUS");
    return loadSeries(name, as);
}

QStringList FormerDocument::entreesDuFichier(const QStringList& entries) const {
    QStringList out = entries;
    if (ouvertHorsFichier_ && indexOuvert_ >= 0 && indexOuvert_ < out.size()) out.removeAt(indexOuvert_);
    return out;
}

bool FormerDocument::loadSeries(QString& name, FormerView as) {
    if (name.isEmpty()) name = QStringLiteral("TUBE.FUS");
    const QString path = formerPath(name);
    QString reason;
    const auto bytes = textfile::readBytes(path, &reason);
    if (!bytes) {
        if (QFileInfo::exists(path)) showLoadFailure(path, 75, QStringLiteral("Path/File access error: ") + reason, 0);
        else showLoadFailure(path, err::FileNotFound, QStringLiteral("File not found"), 0);
        return false;
    }
    const FormerRead r = readFormerBytes(*bytes);
    if (!r.content) {
        // A file without any line holds no former: said in the user's words.
        const QString detail =
            r.error.number == err::SubscriptRange && r.error.line == 0
                ? texte(QStringLiteral("Fichier_Vide"), QStringLiteral("Le fichier ne contient aucun couple (aucun point)."))
                : QString();
        showLoadFailure(path, r.error.number, r.error.text, r.error.line, detail);
        return false;
    }
    // The file is good: from here on the editor takes it.
    const FormerContent& c = *r.content;
    const int n = int(c.points.size());
    PointEditor& e = *editor_;
    title = name;
    limits = {c.xmin, c.xmax, c.ymin, c.ymax};
    e.Fenetre_Xmin = c.xmin;
    e.Fenetre_Xmax = c.xmax;
    e.Fenetre_Ymin = c.ymin;
    e.Fenetre_Ymax = c.ymax;
    Points work = c.points;
    const int m = rnd((n - 1) / 2.0);
    // A new half starts without notches.
    if (as != FormerView::Lower) notchedUpper = false;
    if (as != FormerView::Upper) notchedLower = false;
    switch (as) {
    case FormerView::Upper:
        Points_Superieur = c.points;
        Nb_Superieur = n;
        break;
    case FormerView::Lower:
        for (Point2D& p : work)
            if (p.Y > 0) p.Y = -p.Y;
        Points_Inferieur = work;
        Nb_Inferieur = n;
        break;
    case FormerView::Whole:
        Points_Superieur.assign(std::size_t(m + 1), Point2D{});
        Points_Inferieur.assign(std::size_t(m + 1), Point2D{});
        for (int i = 0; i < n && i < n / 2.0 && i <= m; ++i) Points_Superieur[std::size_t(i)] = c.points[std::size_t(i)];
        Nb_Superieur = Nb_Inferieur = n / 2.0;
        break;
    case FormerView::Assembly:
        Points_Superieur.assign(std::size_t(m + 1), Point2D{});
        Points_Inferieur.assign(std::size_t(m + 1), Point2D{});
        Nb_Superieur = Nb_Inferieur = n / 2.0;
        break;
    }
    view = as;
    Label1 = formerViewCaption(as);
    e.Points_Edites = work;
    e.Nb_Points = n;
    e.Nb_Echantillons = n;
    // The spline order bar runs to the point count.
    e.HScroll3Max = std::max(e.HScroll3Min, n);
    if (e.HScroll3 > e.HScroll3Max) e.setHScroll3(e.HScroll3Max);
    // An empty X range (every X at 0) draws no axes.
    if (!e.drawWindow(c.xmin, c.xmax, c.ymin, c.ymax)) e.axes = AxesLayout{};
    Fill_Points_Grid();
    Dim_FlexGrid();
    return true;
}

bool FormerDocument::writeList(const QStringList& entries) {
    const QString path = listFile();
    QString reason;
    if (textfile::writeAtomic(path, textfile::joinCrLf(entries), &reason)) return true;
    warn(textfile::writeFailureText(path, reason));
    return false;
}

void FormerDocument::load() {
    PointEditor& e = *editor_;
    e.setCheck1(false);
    e.Nb_Points = 6;
    e.Nb_Echantillons = 100;
    e.HScroll3Min = 2;
    e.HScroll3 = std::max(e.HScroll3, e.HScroll3Min);
    e.Ordre_Spline = e.HScroll3;
    Etat_Surbrillance = 1;
    Bascule_D = -1;
    view = FormerView::Upper;
    Label1 = formerViewCaption(view);
    setFrame3(view);
    Focus_Dessin = 0;
    Combo1.clear();
    Combo1Index = -1;
    Combo1Enabled = false;
    Combo1Tag.clear();
    indexOuvert_ = -1;
    cheminOuvert_.clear();
    ouvertHorsFichier_ = false;

    const QString path = listFile();
    const QFileInfo info(path);
    QStringList entries;
    if (info.exists()) {
        QString reason;
        const auto text = textfile::read(path, &reason);
        if (!text) {
            // A list that cannot be read is left as it is.
            warn(textfile::readFailureText(path, reason));
            return;
        }
        entries = textfile::splitLines(*text);
    }
    if (entries.isEmpty()) {
        // A missing or empty list starts again with the default former.
        writeList({QStringLiteral("Couple1")});
        return;
    }
    Combo1 = entries;
    Combo1Enabled = true;
    selectFormer(0);
    Tampon = combo1Text();
    if (Tampon.toUpper().contains(QStringLiteral(".FUS"))) {
        QString name = Tampon.trimmed();
        if (loadSeries(name, FormerView::Whole)) {
            set_Visible(0);
            setFrame3(FormerView::Whole);
            Nb_Superieur = Nb_Inferieur = 0;
        }
    }
    Text4 = QString::number(HScroll3 - 1);
    Doublage_Precedent = HScroll3;
}

void FormerDocument::activate() {
    // The main window's root and tip entries both ask for the root chart
    // (the tip entry marks its request "2").
    const bool request = Tag == QLatin1String("1") || Tag == QLatin1String("2");
    Tag.clear();
    if (!request) return;
    const QString path = folder::inProgram(QStringLiteral("temp.fus"));
    const ProfileChart& chart = rootChart();
    QStringList lines;
    for (int r = 1; r <= chart.rowCount(); ++r) {
        const QString x = keys::setPointDecimal(fmt7(chart.number(r, 1))).value_or(QString());
        const QString y = keys::setPointDecimal(fmt7(chart.number(r, 2))).value_or(QString());
        lines << x + u' ' + y;
    }
    QString reason;
    if (!textfile::writeAtomic(path, textfile::joinCrLf(lines), &reason)) {
        warn(textfile::writeFailureText(path, reason));
        return;
    }
    QString name = path.trimmed();
    GetSeries(name);
}

void FormerDocument::selectFormer(int index) {
    Combo1Index = index;
    if (!Combo1Tag.isEmpty()) return;
    HScroll3 = HScroll3Min;
    Doublage_Precedent = HScroll3Min;
    editor_->En_Mouvement = false;
    editor_->setCheck1(false);
    setCheckBox1(false);
    zFrame1Visible = true;
    if (view != FormerView::Assembly) {
        chargeCoupleChoisi(view);
    } else {
        Nb_Superieur = Nb_Inferieur = 0;
        clickImage5();
        clickImage6();
        clickImage7();
    }
    editor_->overlayVisible = false;
    Zoom();
    modifie = false;
}

bool FormerDocument::addToList() {
    const QString tampon = Tampon;
    if (!tampon.contains(u'.')) return false;
    const QString name = formerListName(tampon);
    // The opened former's own entry, not yet in the file, is written there
    // rather than added a second time.
    const bool entreeOuverte = ouvertHorsFichier_ && indexOuvert_ >= 0 && indexOuvert_ < Combo1.size() &&
                               Combo1[indexOuvert_] == name && Combo1Index == indexOuvert_;
    QStringList entries = Combo1;
    if (!entreeOuverte) entries << name;
    Combo1Tag = QStringLiteral("1");
    const bool written = writeList(entreeOuverte ? entries : entreesDuFichier(entries));
    if (written) {
        Combo1 = entries;
        if (entreeOuverte) ouvertHorsFichier_ = false;
        else Combo1Index = int(Combo1.size()) - 1;
    }
    Combo1Tag.clear();
    if (!written) return false;
    reports().message(20, name);
    return true;
}

bool FormerDocument::removeFromList() {
    if (Combo1Index < 0 || Combo1Index >= Combo1.size()) return false;
    const QString text = combo1Text();
    const int removed = Combo1Index;
    QStringList entries = Combo1;
    entries.removeAt(removed);
    // The opened former's entry moves with the list, or goes with its removal.
    int ouvert = indexOuvert_;
    if (ouvert == removed) ouvert = -1;
    else if (ouvert > removed) --ouvert;
    QStringList fichier = entries;
    if (ouvertHorsFichier_ && ouvert >= 0) fichier.removeAt(ouvert);
    Combo1Tag = QStringLiteral("1");
    // The opened former's entry that the file does not name leaves the file as it is.
    const bool horsFichier = ouvertHorsFichier_ && removed == indexOuvert_;
    const bool written = horsFichier || writeList(fichier);
    if (written) {
        Combo1 = entries;
        Combo1Index = int(Combo1.size()) - 1;
        indexOuvert_ = ouvert;
        if (ouvert < 0) {
            cheminOuvert_.clear();
            ouvertHorsFichier_ = false;
        }
    }
    Combo1Tag.clear();
    if (!written) return false;
    reports().message(21, text);
    return true;
}

bool FormerDocument::open() {
    editor_->setCheck1(false);
    editor_->En_Mouvement = false;
    const QString titre = texte(QStringLiteral("Dlg_Ouvrir"), QStringLiteral("Fichiers Fuselage"));
    Tampon = reports().chooseFile(QStringLiteral("*.FUS"), titre, 0);
    QString name = Tampon.trimmed();
    if (name.isEmpty()) return false;
    if (!loadSeries(name, FormerView::Whole)) return false;
    set_Visible(0);
    setFrame3(FormerView::Whole);
    Nb_Superieur = Nb_Inferieur = 0;
    devientChoisi(name);
    Zoom();
    modifie = false;
    return true;
}

// The former of file `name` becomes the list's chosen former: the entry of
// the list that names this very file, else its name added to the list shown
// (the list file is written only by "<<" and ">>").
void FormerDocument::devientChoisi(const QString& name) {
    const QString chemin = formerPath(name);
    const QString entree = QFileInfo(chemin).completeBaseName();
    if (ouvertHorsFichier_ && indexOuvert_ >= 0 && indexOuvert_ < Combo1.size()) Combo1.removeAt(indexOuvert_);
    indexOuvert_ = -1;
    ouvertHorsFichier_ = false;
    for (int i = 0; i < Combo1.size() && indexOuvert_ < 0; ++i)
        if (formerPath(Combo1[i] + QStringLiteral(".FUS")) == chemin) indexOuvert_ = i;
    if (indexOuvert_ < 0) {
        Combo1 << entree;
        indexOuvert_ = int(Combo1.size()) - 1;
        ouvertHorsFichier_ = true;
    }
    cheminOuvert_ = chemin;
    Combo1Index = indexOuvert_;
    Combo1Enabled = true;
}

bool FormerDocument::saveAs() {
    // A former without points is not a former file: nothing is asked or
    // written, and a file of that name keeps its former.
    if (editor_->Grille.size() < 2) {
        warn(texte(QStringLiteral("Sauver_Sans_Points"),
                   QStringLiteral("Le couple n'a aucun point : rien n'est enregistré, le fichier reste tel quel.")));
        return false;
    }
    const QString titre = texte(QStringLiteral("Dlg_Sauver"), QStringLiteral("Fichier Fuselage"));
    Tampon = reports().chooseFile(QStringLiteral("*.FUS"), titre, 1);
    const QString path = formerSavePath(Tampon);
    if (path.isEmpty()) return false;
    Tampon = path;
    const auto& grid = editor_->Grille;
    std::vector<std::pair<QString, QString>> rows;
    for (std::size_t i = 1; i < grid.size(); ++i) rows.emplace_back(grid[i][1], grid[i][2]);
    const auto lines = formerLines(rows);
    const QString target = folder::resolve(path);
    QString reason;
    if (!lines) {
        warn(textfile::writeFailureText(target, Texte_Message(QStringLiteral("Grille_Pas_Nombre"), QString(),
                                                              QStringLiteral("une cellule de la grille n'est pas un nombre"))));
        return false;
    }
    if (!textfile::writeAtomic(target, textfile::joinCrLf(*lines), &reason)) {
        warn(textfile::writeFailureText(target, reason));
        return false;
    }
    // The editor now shows the file saved: its name in the title, and a
    // whole former becomes the list's chosen former, whose halves the
    // pictures read.
    title = path;
    if (view == FormerView::Whole) devientChoisi(target);
    modifie = false;
    return true;
}

bool FormerDocument::relectureAcceptee(bool relit) {
    // Only the whole former keeps its changes in the working list alone; a
    // half keeps them in its table, which a read of the other half spares.
    if (!relit || view != FormerView::Whole || !modifie) return true;
    return confirmeAbandon();
}

bool FormerDocument::confirmeAbandon() {
    const QString nom = title.trimmed().isEmpty() ? QStringLiteral("?") : title.trimmed();
    return reports().confirmDiscard(modifie, nom, [this] { return saveAs(); });
}

void FormerDocument::unload() { Nb_Superieur = Nb_Inferieur = 0; }

// --- transfer to the main window ---

bool FormerDocument::Maj_Couple(int mode) {
    const auto& grid = editor_->Grille;
    const int n = int(grid.size()) - 1;
    if (n < 1) return false;
    PointTable table(n, 2);
    for (int i = 1; i <= n; ++i)
        for (int c = 1; c <= 2; ++c) {
            const auto v = readBack(grid[std::size_t(i)][std::size_t(c)]);
            table.set(i, c, v ? fmt7(*v) : grid[std::size_t(i)][std::size_t(c)]);
        }
    const bool front = mode == 1;
    ProfileChart& chart = front ? rootChart() : tipChart();
    chart.setChartData(table);
    reports().setFormerName(front ? 0 : 1, title);
    (front ? g().Fichier_Emplanture : g().Fichier_Saumon) = title;
    if (mainChanged) mainChanged();
    // The former now lives in the main window's chart.
    modifie = false;
    return true;
}

namespace {
bool gridHasPoints(const PointEditor& e) {
    if (e.Grille.size() >= 2) return true;
    warn(texte(QStringLiteral("Sans_Points"),
               QStringLiteral("Le couple n'a aucun point : rien n'est envoyé à la fenêtre principale.")));
    return false;
}
} // namespace

bool FormerDocument::avant() {
    if (!gridHasPoints(*editor_)) return false;
    Maj_Couple(1);
    if (!rootChart().isVisible()) rootChart().setVisible(true);
    return true;
}

bool FormerDocument::arriere() {
    if (!gridHasPoints(*editor_)) return false;
    Maj_Couple(2);
    if (!rootChart().isVisible()) {
        Maj_Couple(1);
        rootChart().setVisible(true);
    }
    if (!tipChart().isVisible()) tipChart().setVisible(true);
    return true;
}

bool FormerDocument::avAr() {
    if (!gridHasPoints(*editor_)) return false;
    Maj_Couple(1);
    Maj_Couple(2);
    if (!rootChart().isVisible()) rootChart().setVisible(true);
    if (!tipChart().isVisible()) tipChart().setVisible(true);
    return true;
}

// --- view ---

void FormerDocument::Zoom() { editor_->Calcule_Fenetre(); }

void FormerDocument::Dim_FlexGrid() {
    auto& grid = editor_->Grille;
    if (grid.empty()) grid.resize(1);
    grid[0] = {QString(), QStringLiteral("X       "), QStringLiteral("Y       ")};
}

void FormerDocument::Fill_Points_Grid() {
    editor_->Ajuste_Points();
    Dim_FlexGrid();
}

void FormerDocument::Redraw_Points() { editor_->Place_Points(); }

void FormerDocument::set_Visible(int mode) {
    listButtonsVisible = mode == 0;
    zFrame1Visible = mode != 0;
}

} // namespace vx::tools
