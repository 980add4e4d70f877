#pragma once
// The cut settings that the motion loops read live, at every pass: heat
// request, heat percentage, heat level, feed speed and the start of the
// current heat-modulation period. The main window writes them from its
// controls (heat slider "HScroll11", label "Indice", button "PB_Chauffe",
// feed slider "HScroll1", "Pente", "Check10", "Check11", "Text12", "Text13");
// the drive reads them from the motion thread, so every field the loops read
// is atomic. The heat scale is Config_Machine's Timer_Chauffe.
#include <QString>
#include <atomic>
#include <cstdint>

namespace vx::drive {

struct Reglage_Decoupe {
    std::atomic<int> HScroll11{125};        // heat slider, 1 .. Timer_Chauffe
    std::atomic<int> Indice{50};            // heat percentage shown beside the slider, 0 .. 100
    std::atomic<double> Valeur_Chauffe{125}; // heat level on the heat scale
    std::atomic<int> PB_Chauffe{0};         // heat request: 1 on, 0 off
    // Start of the current heat-modulation period, on the clock of
    // vx::io::clock() (nanoseconds); Frequence_QPC is that clock's count per second.
    std::atomic<std::int64_t> Debut_Periode_Chauffe{0};
    std::atomic<std::int64_t> Frequence_QPC{1000000000};
    std::atomic<int> HScroll1{5};           // feed speed, mm/s, 1 .. V_Max
    QString Indice1 = QStringLiteral("5");  // feed read-out (window side only)
    std::atomic<double> Pente{5};           // slope of the angled moves, degrees
    std::atomic<bool> Check10{false};       // "Synchroniser"
    std::atomic<bool> Check11{false};       // "Guillotine"
    QString Text12 = QStringLiteral("10");  // left jog distance, mm (window side only)
    QString Text13 = QStringLiteral("10");  // right jog distance, mm (window side only)
};

// The program's one record.
Reglage_Decoupe& reglage();

} // namespace vx::drive
