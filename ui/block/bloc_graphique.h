#pragma once
// A 2D chart of the block form (top view "MSChart1", front view "MSChart2",
// section view "MSChart3") and the section chart of the cut wizard, as data:
// the data grid (rows of twelve cells, six X/Y series in column pairs; an
// empty cell adds no point), the look of each series, the point markers, the
// plot rectangle with its automatic layout, the tool tip text and the place
// of the chart in the stacking order. A chart view (vue_graphique_bloc.h)
// draws it; everything here works without a window.
//
// The application owns the charts, created on first use and kept for the
// program's life: graphiqueBloc("MSChart1"), graphiqueCDS().
#include "geometry/pointtable.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace vx::bloc {

// The plot rectangle in layout units (pixels of the chart, measured from its
// bottom left corner, Y upwards): minimum and maximum corners.
struct RectangleTrace {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool operator==(const RectangleTrace&) const = default;
};

class GraphiqueBloc : public QObject {
    Q_OBJECT
public:
    static constexpr int kSeries = 6;
    static constexpr int kColonnes = 12;
    // The designed size of the chart and its plot rectangle, used until a
    // view gives the real ones.
    static constexpr double kLargeurDessin = 369, kHauteurDessin = 305;

    enum class Trait { Plein, TiretPoint };
    struct Serie {
        QColor couleur = QColor(255, 0, 0);
        int largeur = 0;            // the chart's width unit: 40 is twice 20; 0 the thinnest
        Trait trait = Trait::Plein;
    };
    // A series' point markers; style 8 is the down-pointing triangle.
    struct Marqueur {
        bool choixAuto = true;
        bool visible = false;
        int style = 8;
        double taille = 0;
        QColor couleur = QColor(255, 255, 125);
        bool operator==(const Marqueur&) const = default;
    };

    explicit GraphiqueBloc(const QString& name, QObject* parent = nullptr);

    // "MSChart1", "MSChart2", "MSChart3" (the wizard's is "MSChart3" too).
    const QString& name() const { return name_; }

    // --- Data grid ---
    const PointTable& grille() const { return grille_; }
    // Hands the chart a whole grid: every earlier value goes.
    void setGrille(const PointTable& g);
    // One cell (from 1; error 9 outside the grid).
    void setCellule(int row, int column, const QString& text);
    // Number of grid hand-overs and cell writes so far (a test sees that a
    // chart was left alone).
    int ecritures() const { return ecritures_; }

    // Current cell, as a hit or a reader selects it.
    int ligne() const { return ligne_; }
    int colonne() const { return colonne_; }
    void setCourant(int row, int column) { ligne_ = row; colonne_ = column; }

    // The chart part selected last: its kind (4 the plot, 7 a data point)
    // and first index.
    int genreSelection() const { return genreSelection_; }
    int indexSelection() const { return indexSelection_; }
    void selectionne(int genre, int index) { genreSelection_ = genre; indexSelection_ = index; }

    // --- Look ---
    const QString& titre() const { return titre_; }
    void setTitre(const QString& t);
    const Serie& serie(int k) const { return series_.at(std::size_t(k - 1)); }   // k from 1 to 6
    void setSerie(int k, const Serie& s);
    const Marqueur& marqueur(int k) const { return marqueurs_.at(std::size_t(k - 1)); }
    void setMarqueur(int k, const Marqueur& m);
    // The fixed maximum of the vertical axis (none: chosen from the data).
    std::optional<double> maximumY() const { return maximumY_; }
    void setMaximumY(std::optional<double> v);

    // --- Plot rectangle ---
    bool layoutAuto() const { return layoutAuto_; }
    void setLayoutAuto(bool on);
    // The rectangle: the automatic one while the layout is automatic (a view
    // reports it), else the one set.
    const RectangleTrace& rectangle() const { return rect_; }
    void setRectangle(const RectangleTrace& r);
    // The chart's size in layout units (a view reports it).
    double largeur() const { return largeur_; }
    double hauteur() const { return hauteur_; }
    void setTaille(double largeur, double hauteur);
    // Back to the designed layout: automatic, designed rectangle and size.
    void reinitialiseTrace();

    // --- Tool tip ---
    const QString& infoBulle() const { return infoBulle_; }
    void setInfoBulle(const QString& t);

    // --- Stacking: the chart brought to the front last has the highest rank.
    int rang() const { return rang_; }
    void auPremierPlan();

    // A grid of the chart's size (12 columns), all cells empty.
    static PointTable grilleVide(int rows) { return PointTable(rows, kColonnes); }

signals:
    void grilleChanged();
    void apparenceChanged();   // title, series, markers, axis, plot rectangle
    void infoBulleChanged(const QString& text);
    void premierPlan();

private:
    QString name_;
    PointTable grille_{0, kColonnes};
    int ecritures_ = 0;
    int ligne_ = 1, colonne_ = 1;
    int genreSelection_ = 0, indexSelection_ = 0;
    QString titre_;
    std::array<Serie, kSeries> series_{};
    std::array<Marqueur, kSeries> marqueurs_{};
    std::optional<double> maximumY_;
    bool layoutAuto_ = true;
    RectangleTrace rect_;
    double largeur_ = kLargeurDessin, hauteur_ = kHauteurDessin;
    QString infoBulle_;
    int rang_ = 0;
};

// The block form's charts by name ("MSChart1" top, "MSChart2" front,
// "MSChart3" section; without regard to case, blanks trimmed), or nullptr
// for any other name. Created with their designed look on first use.
GraphiqueBloc* graphiqueBloc(const QString& name);
GraphiqueBloc& vueDessus();
GraphiqueBloc& vueFace();
GraphiqueBloc& vueProfil();
// The cut wizard's section chart (F_CDS.MSChart3).
GraphiqueBloc& graphiqueCDS();

// The designed look of the four charts: titles, colours, pen widths, lines.
void appliqueDessin(GraphiqueBloc& g);
// The title of view 1 (top), 2 (front) or 3 (section) in the current language.
QString titreVue(int vue);
// The four charts' titles again, in the current language.
void retraduitTitres();

} // namespace vx::bloc
