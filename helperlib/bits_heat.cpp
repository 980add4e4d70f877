// The two heat pulse loops on the first parallel port (address 888).
// Both leave the heat bit cleared on every way out; when the port fails the
// whole machine is made safe before the error goes to the caller.
#include "helperlib/bits.h"
#include "helperlib/bits_convert.h"
#include "platform/machineio.h"
#include "platform/safestate.h"

#include <cmath>

namespace vx {

namespace {

constexpr int kStatus = 889;    // status register of the port at 888
constexpr int kControl = 890;   // control register

std::int32_t readRegister(int address) {
    const auto v = io::port().in(address);
    if (!v) throw VxError(err::PermissionDenied, QStringLiteral("The parallel port 888 is not open"));
    return *v;
}

void writeRegister(int address, std::int32_t value) {
    if (!io::port().out(address, static_cast<std::uint8_t>(value & 0xFF)))
        throw VxError(err::PermissionDenied, QStringLiteral("Writing to the parallel port 888 failed"));
}

// Runs `body`, then clears the heat bit if it is still set. An error makes the
// machine safe (and clears the bit where the port still answers) and goes on
// to the caller.
template <typename Body>
void heatLoop(Bits& b, std::int32_t heatBit, Body body) {
    const auto clearHeat = [&] {
        std::int32_t c = readRegister(kControl);
        if (b.BitTest(c, heatBit)) {
            b.BitSet(c, heatBit, false);
            writeRegister(kControl, c);
        }
    };
    try {
        body();
        clearHeat();
    } catch (...) {
        safety::makeSafe();
        try { clearHeat(); } catch (...) {}
        throw;
    }
}

// The low 16 bits of the millisecond counter, read as a signed 16-bit number.
int millis16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(io::clock().nowMs() & 0xFFFF)); }

} // namespace

void Bits::ThreadChauffe_orig(QVariant& Indice, std::int32_t& Pin_Timer, std::int32_t& Pin_Chauffe) {
    double share = bitsconv::toDouble(Indice);
    // A share outside 0 to 100 would hold the heat on for an unbounded number
    // of passes: refused before anything is written.
    if (!(share >= 0 && share <= 100))
        throw VxError(err::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
    const std::int32_t timerBit = Bit_Equiv(Pin_Timer);
    const std::int32_t heatBit = Bit_Equiv(Pin_Chauffe);

    heatLoop(*this, heatBit, [&] {
        std::int32_t c = readRegister(kControl);
        int n = 0;
        while (n < 450) {
            if (share == 100) {
                share = 98;
                Indice = QVariant(98);
            }
            const int on = int(std::floor(share * 450 / 100));
            const int off = int(std::floor((100 - share) * 450 / 100));
            // Each pass reads the external timer bit before it switches the heat;
            // the pass goes on whatever the bit shows.
            for (int k = 0; k < on; ++k) {
                std::int32_t status = readRegister(kStatus);
                (void)BitTest(status, timerBit);
                BitSet(c, heatBit, true);
                writeRegister(kControl, c);
                ++n;
            }
            for (int k = 0; k < off; ++k) {
                std::int32_t status = readRegister(kStatus);
                (void)BitTest(status, timerBit);
                c = readRegister(kControl);
                BitSet(c, heatBit, false);
                writeRegister(kControl, c);
                ++n;
            }
        }
    });
}

void Bits::ThreadChauffe(QVariant& Indice, std::int32_t& /*Pin_Timer*/, std::int32_t& Pin_Chauffe) {
    double share = bitsconv::toDouble(Indice);
    if (share == 100) {
        share = 99;
        Indice = QVariant(99);
    }
    const std::int32_t heatBit = Bit_Equiv(Pin_Chauffe);
    const double onTime = share * 0.5 / 100;
    const double offTime = (100 - share) * 0.5 / 100;

    heatLoop(*this, heatBit, [&] {
        const auto part = [&](double duration, bool heat) {
            const int start = millis16();
            for (;;) {
                const int now = millis16();
                if (!(now - start < duration && now >= start)) break;
                std::int32_t c = readRegister(kControl);
                BitSet(c, heatBit, heat);
                writeRegister(kControl, c);
            }
        };
        part(onTime, true);
        part(offTime, false);
    });
}

} // namespace vx
