#pragma once
// The start of the program: the decimal-separator check, the helper object,
// the start values, the recent projects, the machine configuration, the last
// project with its two profiles, and the heat off.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx {

// What the start-up needs from the main window and the process.
struct StartupHooks {
    // The main window's display routines; skipped when empty.
    std::function<void()> Maj_Affichage_Profils;
    std::function<void()> Maj_Mode_Aile_Couple;
    // Ends the process at once (no window's close handling runs). Empty: the
    // process exits with the code. A hook that returns makes Init_Programme
    // return at once.
    std::function<void(int code)> finProcessus;
};

// Exit code of a start refused (decimal separator, missing helper library).
constexpr int kCodeDemarrageRefuse = 1;

// Runs the start-up once, before the main window is shown. Refuses to start
// when the user's decimal separator is not "," (a message, also written to
// standard error, then the end of the process), and ends the process when the
// helper object cannot be created. From then on every step runs even when an
// earlier one failed. Returns the last project's path as the settings file
// stores it ("0" for none), made whole when the project was read; nothing
// when the start was refused or the settings load ended before that key.
std::optional<QString> Init_Programme(const StartupHooks& hooks = {});

// Locale item 14: the user's decimal separator.
constexpr std::uint32_t kLocaleDecimal = 14;

// One item of the user's regional settings (LC_ALL, LC_NUMERIC, LANG):
// item 14 is the decimal separator. Empty text for items it does not know.
QString Get_Locale_Info(std::uint32_t item);

// The three lines shown when the decimal separator is not a comma.
QString texteSeparateurDecimal();

} // namespace vx
