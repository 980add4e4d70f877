#pragma once
// The fuselage former editor "EDIT_FUSELAGES" without its window: the point
// editor in its former variant, the upper and lower half-formers and their
// counts (which may hold a half), the view, the former list "COUPLES.REP",
// the former files and the transfer to the main window's root and tip charts.
#include "tools/pointeditor.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vx::tools {

class FormerDocument;

// The view being edited. The hidden label that shows it takes a caption
// (which a language file may change); the view itself is this value.
enum class FormerView { Upper, Lower, Assembly, Whole };

// The captions of the hidden view label and of the list's frame.
QString formerViewCaption(FormerView v);   // "Couple Supérieur", "Couple Inférieur", "Assemblage", ""
QString formerFrameCaption(FormerView v);  // "Demi couple supérieur", ... ("" for the whole former)

// The point editor as the former editor runs it: presses wait for the
// surface's first focus, drags and deletions reach the half tables, the hover
// selects the point, "Report" writes the half shown.
class FormerPointEditor : public PointEditor {
    Q_OBJECT
public:
    FormerPointEditor(FormerDocument* doc, std::shared_ptr<const AxesTextMetrics> metrics);
    void mousePress(MouseButton button, double x, double y) override;
    void mouseMove(MouseButton held, double x, double y) override;
    void dragStep(double x, double y) override;
    void setHScroll3(int v) override;   // the spline order bar `HScroll4`
    // The lower half is seen below the axis: the zoom's window turned over
    // for it, and reaching as far down as up for an assembly or a whole
    // former with points below the axis.
    std::array<float, 4> fenetreZoom() const override;
    void Report() override;

private:
    FormerDocument* doc_;
};

class FormerDocument {
public:
    explicit FormerDocument(std::shared_ptr<const AxesTextMetrics> metrics = nullptr);

    PointEditor& editor() { return *editor_; }
    const PointEditor& editor() const { return *editor_; }

    // --- state ---
    Points Points_Superieur, Points_Inferieur;
    double Nb_Superieur = 0, Nb_Inferieur = 0;
    FormerView view = FormerView::Upper;
    // The limits of the last former file loaded, taken from the origin.
    std::array<float, 4> limits{};   // xmin, xmax, ymin, ymax
    QString Label1;                                           // caption of the hidden view label (display only)
    QString Frame3 = formerFrameCaption(FormerView::Upper);   // caption of the list's frame
    FormerView frame3View = FormerView::Upper;                // the view that caption names
    QString title = QStringLiteral("Editeur de Fuselages"); // the form's caption: the last former file's name
    // The caption the window shows: the former file's name, or the editor's
    // name in the chosen language while no file has been loaded.
    QString windowCaption() const;
    // The list frame's caption names its view again in the chosen language.
    void setFrame3(FormerView v);
    void retraduit() { setFrame3(frame3View); }
    int Focus_Dessin = 0;
    int Etat_Surbrillance = 1;
    int Bascule_D = -1;
    int Doublage_Precedent = 2;
    int HScroll3 = 2;                 // the doubler bar
    static constexpr int HScroll3Min = 2, HScroll3Max = 6;
    QString Text4 = QStringLiteral("5");
    bool CheckBox1 = false, CheckBox2 = false;
    bool listButtonsVisible = true;   // `Command1(0)` "<<" and `Command2` ">>"
    bool zFrame1Visible = false;      // the doubler, highlight and notch frame
    QString Tag;                      // "1": take over the root chart at the next activation

    // The former list `Combo1`.
    QStringList Combo1;
    int Combo1Index = -1;
    bool Combo1Enabled = false;
    QString Combo1Tag;
    QString combo1Text() const { return Combo1Index >= 0 && Combo1Index < Combo1.size() ? Combo1[Combo1Index] : QString(); }

    // The zoom display `Text1`.
    QString Text1() const { return QString::number(editor_->HScroll1); }

    bool Command5Red = false;   // "D"'s back colour: red, else green

    // The former has been changed (a point moved or deleted, a symmetry, a
    // report, a doubler, a notch) since it was last loaded, saved or sent to
    // the main window.
    bool modifie = false;
    // Before the former is dropped (the editor closes, another file is
    // opened): asks whether the changes are saved (Save / Discard / Cancel).
    // True when the editor may go on.
    bool confirmeAbandon();
    // Before a picture reads its half again from the chosen former's file
    // (`relit`) over a whole former with changes: asks as confirmeAbandon().
    // True when the picture may go on.
    bool relectureAcceptee(bool relit);

    // --- files and the former list ---
    // Loads a former file in the current view. An empty name becomes
    // "TUBE.FUS" (the caller sees it); a bare name is taken from the program
    // folder. A file that cannot be read shows a message naming it and
    // changes nothing. True when loaded.
    bool GetSeries(QString& name);
    // The load of the form: defaults, the former list, its first former.
    void load();
    // The activation: with `Tag` "1" the root chart goes through "temp.fus".
    void activate();
    // Selection of entry `index` in the former list (Click of `Combo1`).
    void selectFormer(int index);
    // The name last taken from the list, chosen in a file dialog or saved
    // to: the former that "<<" adds to the list.
    QString Tampon;
    // "<<", ">>": true when the list file was rewritten.
    bool addToList();
    bool removeFromList();
    // "&Ouvrir", "&Sauvegarder sous": true when a file was read / written.
    // The former opened, or the whole former saved, becomes the list's chosen
    // former (shown in the list by its name; added there for this session
    // when the list file does not name it), so that its halves are read from
    // that file; the title names the file saved. A former without points is
    // never saved: the save says so and leaves the file as it was.
    bool open();
    bool saveAs();
    // "&Quitter" and the unload.
    void unload();
    // The former list's file in the program folder.
    static QString listFile();

    // --- transfer to the main window ---
    // Sends the grid to the root chart (mode 1) or the tip chart (any other
    // mode). False when the grid has no point row.
    bool Maj_Couple(int mode);
    bool avant();     // "Avant"
    bool arriere();   // "Arrière"
    bool avAr();      // "AV & AR": true when sent (the editor then closes)
    // Called after a chart of the main window was given a former.
    std::function<void()> mainChanged;

    // --- view ---
    void Zoom();
    void setHScroll1(int v) { editor_->setHScroll1(v); }
    void Dim_FlexGrid();
    void Fill_Points_Grid();
    void Redraw_Points();
    void set_Visible(int mode);
    void setFocusDessin() { Focus_Dessin = 1; }

    // --- halves and assembly ---
    // False when the half had to be read from the chosen former and could
    // not be (no former chosen, a file that cannot be read): nothing changed.
    bool Couple_Superieur(int mode);
    bool Couple_Inferieur(int mode);
    void Couple_Assemblage();
    // The view pictures; one whose half cannot be had changes nothing.
    void clickImage5();
    void clickImage6();
    void clickImage7();
    void setView(FormerView v);

    // --- shaping ---
    void Symetrie();
    void Report();
    void clickI();
    void clickD();
    void setCheckBox1(bool on);
    void setCheckBox2(bool on);
    void Doublage(int mode);
    void setHScroll3(int v);
    void setHScroll4(int v) { editor_->setHScroll3(v); }
    void setCheck1(bool on) { editor_->setCheck1(on); }

    // The half table entry of working point p, by view; nullptr when it has none.
    Point2D* halfEntry(int p);
    // Whether working point p may be deleted: no half goes below 2 points.
    bool canDelete(int p) const;
    // Deletes working point p (after "Suppression ?"); false when refused.
    bool deletePoint(int p);
    // The counts as entries of their tables: a count holding a half is rounded.
    int upperCount() const;
    int lowerCount() const;
    // Whether each half carries its notches.
    bool notchedUpper = false, notchedLower = false;

private:
    friend class FormerPointEditor;
    bool loadSeries(QString& name, FormerView as);
    // The former chosen in the list, loaded in view `as`; without a choice, a
    // message says that a former must be chosen first.
    bool chargeCoupleChoisi(FormerView as);
    // The list's entries that its file holds (the opened former's entry
    // left out while the file does not name it).
    QStringList entreesDuFichier(const QStringList& entries) const;
    // The former opened with "&Ouvrir": its entry in the list, its path, and
    // whether the list file lacks that entry.
    int indexOuvert_ = -1;
    QString cheminOuvert_;
    bool ouvertHorsFichier_ = false;
    void setWorkingList(const Points& pts);
    void devientChoisi(const QString& name);
    bool writeList(const QStringList& entries);
    void showLoadFailure(const QString& path, int number, const QString& text, int line,
                         const QString& detail = QString());
    bool Mortaise_Haut();
    bool Mortaise_Bas();
    std::unique_ptr<FormerPointEditor> editor_;
};

} // namespace vx::tools
