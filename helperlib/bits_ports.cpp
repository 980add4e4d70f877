// Port-bit arithmetic and binary text.
#include "helperlib/bits.h"
#include "platform/machineio.h"

namespace vx {

std::int32_t Bits::BitMask(std::int32_t N) {
    if (N < 0 || N > 31) return 0;
    return static_cast<std::int32_t>(std::uint32_t(1) << N);
}

std::int32_t Bits::Bit_Equiv(std::int32_t& Pin) { return io::bitEquiv(Pin); }

void Bits::BitSet(std::int32_t& X, std::int32_t N, bool Value) {
    const std::int32_t mask = BitMask(N);
    if (Value) X |= mask;
    else X &= ~mask;
}

bool Bits::BitTest(std::int32_t& X, std::int32_t N) { return (X & BitMask(N)) != 0; }

QString Bits::decimal_binaire(std::int32_t& dec) {
    QString out;
    do {
        const std::int32_t rem = dec % 2;   // sign of dec, as the design says
        out.prepend(rem == 1 ? u'1' : u'0');
        dec /= 2;                           // cut toward zero
    } while (dec != 0);
    return out;
}

} // namespace vx
