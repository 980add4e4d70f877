#pragma once
// The program's shared variables, named as the design names them. One
// instance, owned by the application, kept for the program's life.
#include "platform/ibits.h"

#include <QString>
#include <QTime>
#include <atomic>
#include <cstdint>
#include <memory>

namespace vx {

struct Globals {
    IBits* Lib_Bits = nullptr;           // the one helper object (see helperloader.h)
    QString Langue = QStringLiteral("0"); // "0" French, "1" English, "2" Spanish
    QString Fichier_Langue;              // full path of the current language file
    QString Projet_Courant;              // the current project file ("New.prj" for a new one)
    QString Fichier_Emplanture;
    QString Fichier_Saumon;
    int Port_LPT = 888;
    // Read by the motion thread while the window thread may change them.
    std::atomic<int> Mode_USB{0};        // -1 while the board is plugged in
    int Mode_Decoupe = 0;                // 0 real cut, 1 simulation, 99 estimate
    std::atomic<int> Flag_Stop{1};       // 1 = stop or idle, 0 = motion allowed
    std::atomic<bool> Bloc_Ouvert{false};
    std::atomic<bool> CDS_Actif{false};
    // The wing's sweep (mm) and dihedral (degrees) as numbers, and the
    // leading-edge spar kind; the main window's fields and the project reader set them.
    double Fleche_Aile = 0;
    // Start of the running cut or simulation, as a time of day (the elapsed
    // time is shown as hh:mm:ss); set by the cut launch and the cut file builder.
    QTime Debut_Decoupe;
    double Diedre_Aile = 0;
    double Type_BA = 0;
    int Type_Saignee = 0;                // notch shape last chosen (Combo4)
    int Cote_Aile = 0;                   // 0 left wing
    int Index_Materiau = 0;              // material chosen in the materials table
    QString Graphique_Courant = QStringLiteral("MSChart1"); // the chart being worked on
    // Extents of the last imported drawing or plot (whole numbers), set by the
    // drawing import and the plot import. 64 bits: a drawing's circle or arc
    // near the edge of the coordinate range reaches beyond 32.
    std::int64_t Dxf_Min_X = 0;
    std::int64_t Dxf_Max_X = 0;
    std::int64_t Dxf_Min_Y = 0;
    std::int64_t Dxf_Max_Y = 0;
};

Globals& g();

} // namespace vx
