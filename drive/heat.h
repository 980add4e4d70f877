#pragma once
// The wire heat outside the stepping loops: the plain switch, the heat test
// of the configuration form, the pre-heat before a cut (both modulated in
// software on the port or the board) and the external timer measurement.
// Every loop here honours the stop flag at every pass and ends with the heat off.

namespace vx::drive {

// Switches the heat on (non-zero) or off (0): the port's heat bit, the heat
// request and the heat buttons. Switching off also sends the board a report
// with its heat bits cleared. A failure is shown (once) and never thrown.
void Chauffe_OnOff(int on);

// The heat test: heat level from the heat percentage, then the modulation
// loop with a limit of 5 s (while the configuration form is shown it runs
// until the test's stop button is hidden). Clears the stop flag first: the
// test is a run of its own, and ends in the safe state (heat and motors off).
void Test_Chauffe();

// The pre-heat of a cut: `seconds` seconds of modulated heat. In a
// simulation (Mode_Decoupe not 0) it only waits and writes nothing. A stop
// ends it at once.
void Lance_Prechauffe(int seconds);

// The modulation loops; true when they ran to their end, false when stopped
// or when an output failed.
bool Chauffe_PWM_LPT(int limitSeconds);
bool Chauffe_PWM_USB(int limitSeconds);

// Samples the external timer input for 500 ms: on the port the number of
// samples with the timer bit set, divided by 30; on the board the number of
// read-inputs answers whose byte 2 has no bit but 64.
double Mesure_Timer_Externe();

} // namespace vx::drive
