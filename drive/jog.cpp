/*
 * Turns a manual move into direction and step bytes sent through envoi or, when a grbl controller
 * is active, into one signed jog in millimetres. A straight or sloped move first finds its row in
 * a constant table by code, then takes the pins from the pin tables and the millimetres per step
 * from the configuration. Distances become step counts through pasDe, which throws on a zero step
 * size. The moves share the stop flag, read after the sending to cut the heat. They are meant to
 * run as the body given to lanceMouvement, whose runner catches what they throw and makes the
 * machine safe.
 */
#include "jog.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/pintables.h"
#include "drive/drivestate.h"
#include "drive/grbl.h"
#include "drive/heat.h"
#include "drive/motion.h"
#include "drive/stepoutput.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <array>
#include <atomic>
#include <cmath>

namespace vx::drive {

namespace {

// Chooses how lanceMouvement runs a body: inline on the calling thread when true, on the motion
// thread when false.
std::atomic<bool> g_enLigne{false};

// Indexed like axeN; both orders must stay the same, since labels and error texts take their axis
// name from here.
const char* const kNoms[4] = {"X1", "X2", "Y1", "Y2"};

// The direction bit of an axis in the forward table (Bits_Sens) or the
// reverse table (Bits_Sens_Inv), and its step bit.
std::uint8_t sens(int axe, bool tableAvant) {
    const PinTables& t = pins();
    return bitDuPin(tableAvant ? t.Bits_Sens : t.Bits_Sens_Inv, axeN(axe).Sens);
}
std::uint8_t pas(int axe) { return bitDuPin(pins().Bits_Pas, axeN(axe).Avance); }

// Rows are found by their code, not by position, so their order is free. The last letter of the
// label alone also gives the grbl jog its sign.
struct LigneAxe {
    int code;
    int axe;           // the row's own axis
    int autre;         // the same axis of the other side
    const char* seul;  // label alone
    const char* paire; // label synchronised
    bool tableAvant;   // Bits_Sens (true) or Bits_Sens_Inv
    int distance;      // 0 the first distance, 1 the second
};

// Up takes the reverse table, down the forward table; forward X the forward table.
const LigneAxe kAxe[8] = {
    {1, 0, 1, "X1A", "X1AX2A", true, 0},  {2, 0, 1, "X1R", "X1RX2R", false, 0},
    {3, 2, 3, "Y1M", "Y1MY2M", false, 0}, {0, 2, 3, "Y1D", "Y1DY2D", true, 0},
    {5, 1, 0, "X2A", "X1AX2A", true, 1},  {6, 1, 0, "X2R", "X1RX2R", false, 1},
    {7, 3, 2, "Y2M", "Y1MY2M", false, 1}, {4, 3, 2, "Y2D", "Y1DY2D", true, 1},
};

// One slope button: which side it belongs to and the two senses of its move. The code is only a
// key and has no arithmetic meaning.
struct LignePente {
    int code;
    int cote;     // 1 or 2
    bool avant;   // X forward (else back)
    bool monte;   // Y up (else down)
};

const LignePente kPente[8] = {
    {2, 1, true, true},  {9, 1, false, true},  {8, 1, true, false},  {1, 1, false, false},
    {6, 2, true, true},  {11, 2, false, true}, {10, 2, true, false}, {5, 2, false, false},
};

// One side's part of a sloped step: its X and/or Y bits and labels.
struct Cote {
    int x, y;  // axis indexes
    std::uint8_t dirX, dirY, pasX, pasY;
    QString labelX, labelY;
};

Cote cote(int numero, bool avant, bool monte) {
    Cote c;
    c.x = numero == 1 ? 0 : 1;
    c.y = numero == 1 ? 2 : 3;
    c.dirX = sens(c.x, avant);
    // Y is inverted because up takes the reverse table. Side 1 forward and up thus reads X1 in the
    // forward table and Y1 in the reverse one, with labels X1A and Y1M.
    c.dirY = sens(c.y, !monte);
    c.pasX = pas(c.x);
    c.pasY = pas(c.y);
    c.labelX = QLatin1String(kNoms[c.x]) + (avant ? u'A' : u'R');
    c.labelY = QLatin1String(kNoms[c.y]) + (monte ? u'M' : u'D');
    return c;
}

// A rounded step count of a sloped move, held to the 16-bit counts.
std::int64_t compte16(double pasReels, const char* quoi) {
    // An exact half goes to the even count: 2.5 gives 2 and 3.5 gives 4.
    const std::int64_t n = num::roundHalfEvenInt(pasReels);
    if (n > 32767 || n < -32768)
        throw VxError(err::Overflow, QStringLiteral("Overflow : le mouvement en pente demande %1 pas en %2 "
                                                    "(32767 au plus) ; il n'est pas fait.")
                                         .arg(n)
                                         .arg(QLatin1String(quoi)));
    return n;
}

} // namespace

MouvementHooks& mouvementHooks() {
    static MouvementHooks h;
    return h;
}

double distanceJog(const QString& text, const QString& champ) {
    if (text.trimmed().isEmpty()) return 0;
    if (const auto v = num::system(text)) return *v;
    throw VxError(err::TypeMismatch, Texte_Langue(QStringLiteral("Machine"), QStringLiteral("DistanceJog"),
                                                  QStringLiteral("Type mismatch : la distance « %1 » de %2 n'est pas un nombre."),
                                                  {text, champ}));
}

QString champJog(bool gauche) {
    return gauche ? Texte_Langue(QStringLiteral("Main"), QStringLiteral("Label57_Caption"), QStringLiteral("Axe gauche"))
                  : Texte_Langue(QStringLiteral("Main"), QStringLiteral("Label58_Caption"), QStringLiteral("Axe Droit"));
}

const vx::Axe& axeN(int i) {
    const Config_Machine& c = config();
    switch (i) {
    case 0: return c.X1;
    case 1: return c.X2;
    case 2: return c.Y1;
    default: return c.Y2;
    }
}

double pasDe(double distance, double mm, const QString& axe) {
    if (mm == 0)
        throw VxError(err::DivisionByZero,
                      Texte_Langue(QStringLiteral("Machine"), QStringLiteral("PasNul"),
                                   QStringLiteral("Division by zero : le pas de l'axe %1 (%1_mm) vaut 0 ; le mouvement est arrêté."),
                                   {axe}));
    return distance / mm;
}

QString Out_Chaine(const QString& texte, const QString& mot) {
    // p counts from 1, and 0 means not found. An empty word also gives 0, so the text comes back
    // unchanged.
    const qsizetype p = mot.isEmpty() ? 0 : texte.indexOf(mot) + 1;
    if (p == 0) return texte;
    const qsizetype lc = texte.trimmed().size();
    const qsizetype lm = mot.trimmed().size();
    if (lc == lm) return QString();
    if (p == 1) return texte.mid(lm + 1);
    if (p == lc - lm) return texte.left(lc - lm - 1);
    // Removing B from "A B C": p is 3 and lm is 1, so the first two characters are joined to what
    // starts at index 4, giving "A C".
    return texte.left(p - 1) + texte.mid(p + lm);
}

bool envoi(double count, std::uint8_t direction, std::uint8_t step, int mode, const QString& labels) {
    if (mouvementHooks().envoi) mouvementHooks().envoi(count, direction, step, labels);
    if (g().Flag_Stop.load() == 1) return false;
    return Envoi_Pas(count, direction, step, mode, 0, labels);
}

void mouvementsEnLigne(bool enLigne) { g_enLigne = enLigne; }

bool mouvementEnCours() { return motion().running(); }

bool lanceMouvement(std::function<void()> corps, std::function<void()> fin) {
    if (g_enLigne.load()) {
        // runInline returns once the body has ended and the machine was made safe, so the end
        // callback can follow directly. It runs even when the body threw, but not when the motion
        // was refused.
        if (!motion().runInline(corps)) return false;
        if (fin) fin();
        return true;
    }
    return motion().start(std::move(corps), std::move(fin));
}

void Deplacement_Axe(int code, double d1, double d2, int synchronise) {
    const LigneAxe* ligne = nullptr;
    for (const LigneAxe& l : kAxe)
        if (l.code == code) ligne = &l;
    if (grbl::actif()) {
        // The same whole steps as the port's, as one jog of the controller.
        if (!ligne) return;
        const double distance = ligne->distance == 0 ? d1 : d2;
        // The count is made whole here and multiplied back by the step size below, so the
        // controller is asked for a whole number of steps, not the typed distance.
        const std::int64_t n = ceilSteps(pasDe(distance, axeN(ligne->axe).mm, QLatin1String(kNoms[ligne->axe])));
        if (n <= 0) return;
        // The sign comes from the label's last letter: A and M are positive, R and D negative. X1A
        // moves by +n steps, Y1D by -n.
        const QChar sens = QLatin1String(ligne->seul).back();
        const double signe = sens == u'A' || sens == u'M' ? 1.0 : -1.0;
        std::array<double, 4> d{};
        d[std::size_t(ligne->axe)] = signe * double(n) * axeN(ligne->axe).mm;
        // The other side gets the same number of steps, not the same distance: 100 steps at 0.01
        // and 0.02 mm give 1 mm and 2 mm.
        if (synchronise == 1) d[std::size_t(ligne->autre)] = signe * double(n) * axeN(ligne->autre).mm;
        if (!grbl::jog(d) && g().Flag_Stop.load() == 1) Chauffe_OnOff(0);
        return;
    }
    Moteurs_On();
    if (ligne) {
        const bool sync = synchronise == 1;
        std::uint8_t step = pas(ligne->axe);
        std::uint8_t dir = sens(ligne->axe, ligne->tableAvant);
        // Both axes share one byte pair, so they step in the same pulses. The count below comes
        // from the row's own axis alone.
        if (sync) {
            step |= pas(ligne->autre);
            dir |= sens(ligne->autre, ligne->tableAvant);
        }
        const double distance = ligne->distance == 0 ? d1 : d2;
        // A zero step size throws here and skips the motor switch-off below; the motion's guard
        // then makes the machine safe.
        const double count = pasDe(distance, axeN(ligne->axe).mm, QLatin1String(kNoms[ligne->axe]));
        envoi(count, dir, step, 0, QLatin1String(sync ? ligne->paire : ligne->seul));
    }
    if (g().Flag_Stop.load() == 1) Chauffe_OnOff(0);
    Moteurs_Off();
}

void Deplacement_Pente(int code, double angle, double d1, double d2, int synchronise) {
    if (!grbl::actif()) Moteurs_On();
    const LignePente* ligne = nullptr;
    for (const LignePente& l : kPente)
        if (l.code == code) ligne = &l;
    if (!ligne) return;
    const double d = ligne->cote == 1 ? d1 : d2;
    // Four times the arctangent of 1 is pi, so this is degrees to radians.
    const double radians = angle * (4.0 * std::atan(1.0)) / 180.0;
    const Cote moi = cote(ligne->cote, ligne->avant, ligne->monte);
    const Cote autre = cote(ligne->cote == 1 ? 2 : 1, ligne->avant, ligne->monte);
    // Both counts use the step sizes of the button's side; a synchronised other side repeats them.
    // With 10 mm, 30 degrees and 0.01 mm per step, NX is 1000 and NY 500.
    const std::int64_t NX = compte16(pasDe(d, axeN(moi.x).mm, QLatin1String(kNoms[moi.x])), kNoms[moi.x]);
    const std::int64_t NY =
        compte16(pasDe(d * std::sin(radians), axeN(moi.y).mm, QLatin1String(kNoms[moi.y])), kNoms[moi.y]);
    // Equal counts make Y the major axis; both axes then step at every pass.
    const bool majeurX = NX > NY;
    const std::int64_t M = majeurX ? NX : NY;
    const std::int64_t m = majeurX ? NY : NX;
    const bool sync = synchronise != 0;
    if (grbl::actif()) {
        // The same step counts, as one straight jog of the controller.
        std::array<double, 4> dist{};
        auto ajoute = [&](const Cote& c) {
            dist[std::size_t(c.x)] = (ligne->avant ? 1.0 : -1.0) * double(NX) * axeN(c.x).mm;
            dist[std::size_t(c.y)] = (ligne->monte ? 1.0 : -1.0) * double(NY) * axeN(c.y).mm;
        };
        ajoute(moi);
        if (sync) ajoute(autre);
        if (!grbl::jog(dist) && g().Flag_Stop.load() == 1) Chauffe_OnOff(0);
        return;
    }
    // Side 1's labels first, X before Y.
    const Cote& c1 = ligne->cote == 1 ? moi : autre;
    const Cote& c2 = ligne->cote == 1 ? autre : moi;
    std::int64_t k = 0;
    for (std::int64_t i = 1; i <= M; ++i) {
        bool x = majeurX, y = !majeurX;
        // The minor axis steps whenever its ideal position passes the k steps already made. With M
        // 5 and m 2, i times m over M is 0.4, 0.8, 1.2, 1.6, 2.0, so it steps at passes 1 and 3. A
        // zero M never enters the loop, so nothing is divided by it.
        if (double(i) * double(m) / double(M) > double(k)) {
            x = y = true;
            ++k;
        }
        std::uint8_t dir = 0, step = 0;
        QString labels;
        auto ajoute = [&](const Cote& c) {
            if (x) {
                dir |= c.dirX;
                step |= c.pasX;
                labels += c.labelX;
            }
            if (y) {
                dir |= c.dirY;
                step |= c.pasY;
                labels += c.labelY;
            }
        };
        // Without synchronisation only the button's side contributes. Synchronised forward and up,
        // a pass stepping both axes is labelled X1AY1MX2AY2M.
        if (sync || ligne->cote == 1) ajoute(c1);
        if (sync || ligne->cote == 2) ajoute(c2);
        if (step != 0) envoi(1, dir, step, 0, labels);
        // Read after every single step, so a stop ends the slope without waiting for the remaining
        // passes.
        if (g().Flag_Stop.load() == 1) {
            Chauffe_OnOff(0);
            Moteurs_Off();
            return;
        }
    }
}

int codePente(int option) {
    static const int kCodes[8] = {2, 9, 8, 1, 6, 11, 10, 5};
    // Zero can mean "no button" because no slope code is 0; in Deplacement_Axe, 0 is a real code.
    return option >= 0 && option < 8 ? kCodes[option] : 0;
}

void Deplacement_Direction(int option, const ReglageJog& r) {
    const int code = codePente(option);
    if (code == 0) return;
    // Only the distance of the button's side is read.
    const bool cote1 = option < 4;
    // An unreadable text in the other side's field therefore cannot block this move. The 0 passed
    // in its place is not used, since Deplacement_Pente picks the distance by side.
    const double d1 = cote1 ? distanceJog(r.Text12, champJog(true)) : 0;
    const double d2 = cote1 ? 0 : distanceJog(r.Text13, champJog(false));
    Deplacement_Pente(code, r.Pente, d1, d2, r.Check10 ? 1 : 0);
}

} // namespace vx::drive
