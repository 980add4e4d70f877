#pragma once
// The point editor shared by the profile and former editors: the point list,
// the spline overlay, the grid texts, the edit box, zoom and pan, and every
// operation the drawing surface and the grid call. The window only shows this
// state and forwards mouse and key events to it.
//
// Coordinates are drawing units (chord units for profiles, Y upwards).
#include "tools/point2d.h"
#include "tools/quadro.h"

#include "platform/textbox.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace vx::tools {

// What the former editor's copy of the editor does differently.
struct PointEditorConfig {
    bool nearestIncludesLast = false;   // the last point is a candidate of the nearest-point search
    double zoomXmaxBase = 1.02;         // right edge of the zoom window at zoom 0
    double zoomInYStep = 0.05;          // narrowing of the Y window per zoom step in
    int markerPixels = 3;               // marker size on screen
    QColor indicator = QColor(255, 0, 255);
    double hoverOffset = 0.005;         // indicator above the point, drawing units
    bool formerAxes = false;            // `Draw_Axes` instead of `Quadro`
    // The former editor's zoom: the zoom bar runs to 3, switches the spline
    // off around the redraw and moves no pan bar; the vertical pan bar runs to 20.
    bool formerZoom = false;
    int zoomMax = 5;
    int vscrollMax = 30;
    // The section of the language file that holds the editor's texts.
    QString section = QStringLiteral("EDIT_PROFIL");

    static PointEditorConfig profile() { return {}; }
    static PointEditorConfig former() {
        PointEditorConfig c;
        c.nearestIncludesLast = true;
        c.zoomXmaxBase = 1.01;
        c.zoomInYStep = 0.1;
        c.markerPixels = 6;
        c.indicator = QColor(255, 255, 255);
        c.hoverOffset = 0.01;
        c.formerAxes = true;
        c.formerZoom = true;
        c.zoomMax = 3;
        c.vscrollMax = 20;
        c.section = QStringLiteral("EDIT_FUSELAGES");
        return c;
    }
};

enum class MouseButton { None, Left, Right, Other };

// The editors' texts in the chosen language, from a section of the language
// file: the hover tool tip "Point : " and the point's index, and the question
// and title asked before a point is deleted.
QString bullePoint(const QString& section, int k);
QString questionSuppression(const QString& section);
QString titreSuppression(const QString& section);

class PointEditor : public QObject {
    Q_OBJECT
public:
    explicit PointEditor(PointEditorConfig config = PointEditorConfig::profile(),
                         std::shared_ptr<const AxesTextMetrics> metrics = nullptr, QObject* parent = nullptr);
    ~PointEditor() override = default;

    const PointEditorConfig& config() const { return config_; }

    // --- state ---
    std::optional<Points> Points_Edites;   // nullopt: no point list (opened without a source)
    int Nb_Points = 6;
    int Nb_Echantillons = 100;
    Points Courbe_Spline;
    int Ordre_Spline = 3;
    int Point_Courant = 0;
    float Taille_Repere_X = 0, Taille_Repere_Y = 0;
    float Fenetre_Xmin = 0, Fenetre_Xmax = 0, Fenetre_Ymin = 0, Fenetre_Ymax = 0;
    double xlIndic = 4;
    bool En_Mouvement = false;
    struct Cell { int row = 0, col = 0; };
    Cell Cellule_Cliquee, Cellule_Editee;

    // Views as data.
    QString Label1;
    bool labelsVisible = true;      // Label1, lblX, lblY (hidden by `Quadro`, shown by `Place_Points`)
    QString lblX, lblY;
    QString toolTip;                // the surface's tooltip "Point : n"
    bool indicatorVisible = false;
    double indicatorLeft = 0, indicatorTop = 0;   // drawing units
    bool overlayVisible = false;    // the spline drawn over the background
    bool Check1 = false, chkSegnaPc = false;
    int HScroll1 = 1, HScroll2 = -3, VScroll1 = 6;
    int HScroll3 = 2, HScroll3Min = 2, HScroll3Max = 6;
    QString txtEditPunti;
    bool editVisible = false;

    // Markers and segments drawn black instead of their own colour, by index
    // (the former editor's highlight buttons); sized with the markers.
    std::vector<bool> markerBlack, segmentBlack;

    // The grid: row 0 is the header, row i + 1 shows point i (index, X, Y).
    std::vector<std::array<QString, 3>> Grille;

    // The axes of the last zoom and the surface's window after the pan.
    AxesLayout axes;
    double scaleLeft = 0, scaleTop = 0;
    double surfaceWidthPx = 488, surfaceHeightPx = 396;
    // Size of the surface in pixels (set by the window before a zoom).
    void setSurfaceSize(double widthPx, double heightPx);
    double scaleWidth() const { return axes.right - axes.left; }
    double scaleHeight() const { return axes.top - axes.bottom; }   // positive, Y upwards

    // --- operations ---
    // Takes a point list as a load does: counts, spline samples, order
    // slider maximum, name, grid.
    void loadPoints(const Points& points, const QString& name);
    void Ajuste_Points();
    void Place_Points();
    int Point_Proche(double x, double y) const;
    void Affiche_Coord(const QString& x, const QString& y);
    void Calcule_Fenetre();
    // Draws the background for a window (`Quadro`, or `Draw_Axes` for the
    // former editor) and takes its marker offsets.
    bool drawWindow(float xmin, float xmax, float ymin, float ymax);
    void Deplace_Vue();
    void DisegnaCurva();
    // The window parts of the zoom: the requested window of zoom v.
    static std::array<float, 4> zoomWindow(int v, const PointEditorConfig& c);
    // The window the zoom shows: zoomWindow() of the zoom bar (the former
    // editor turns it for the halves below the axis).
    virtual std::array<float, 4> fenetreZoom() const { return zoomWindow(HScroll1, config_); }

    // Surface events (x, y in drawing units).
    // The former editor replaces the press, the move, the drag step, the order
    // bar and "Report" with its own.
    virtual void mousePress(MouseButton button, double x, double y);
    virtual void mouseMove(MouseButton held, double x, double y);
    void mouseOutside() { Affiche_Coord(QString(), QString()); }
    virtual void dragStep(double x, double y);

    // Grid events and the edit box.
    void grilleMouseDown(int row, int col);
    void grilleMouseUp();
    // A typed key of the edit box; returns the key delivered (0: swallowed).
    // Esc empties and closes the box, Enter closes it; both commit.
    // `box` is the edit box's caret and selection (nullptr: caret at the end).
    int editKeyPress(int key, const TextBoxRef* box = nullptr);
    // Types a key into the edit box as the keyboard would (caret at the end).
    void typeKey(int key);
    void editLostFocus();

    // Controls set by the user or by code; each runs the control's handler.
    void setCheck1(bool on);
    void setChkSegnaPc(bool on);
    void setHScroll1(int v);
    void setHScroll2(int v);
    void setVScroll1(int v);
    virtual void setHScroll3(int v);
    virtual void Report();   // "Report"

    int markerCount() const { return hasList() ? Nb_Points : 0; }
    int segmentCount() const { return hasList() && Nb_Points > 1 ? Nb_Points - 1 : 0; }
    bool hasList() const { return Points_Edites.has_value() && int(Points_Edites->size()) >= Nb_Points; }

signals:
    void changed();
    void pointMoved(int index);

protected:
    void setGridRow(int index);
    void keepOrderInRange();

private:
    PointEditorConfig config_;
    std::shared_ptr<const AxesTextMetrics> metrics_;
};

} // namespace vx::tools
