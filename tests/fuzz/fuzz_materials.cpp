// The materials file (MATERIAUX.RES): loaded into the table and saved again,
// a file either gives rows that save and reload unchanged or is refused with
// the table left as it was.
#include "fuzz_target.h"

#include "core/materiaux.h"

VX_FUZZ_TARGET(materials) {
    vxfuzz::scriptDialogs();
    const QByteArray input = vxfuzz::bytes(data, size);
    const QString dir = vxfuzz::folder("materials");
    const QString file = dir + QStringLiteral("/MATERIAUX.RES");
    vxfuzz::writeFile(file, input);

    vx::TableMateriaux table;
    QString erreur;
    if (!vx::Charge_Materials(table, file, &erreur)) {
        VX_FUZZ_CHECK(table.Nb_Materiaux() == 0);
        VX_FUZZ_CHECK(!erreur.isEmpty());
        return 0;
    }
    for (int r = 1; r <= table.Nb_Materiaux(); ++r) {
        const vx::Materiau m = table.materiau(r);
        VX_FUZZ_CHECK(vx::materiaux::decoupe(vx::materiaux::ligne(m)) == m);
    }
    // What is saved loads back as the same rows, the deleted ones ("***") left out.
    const QString copie = dir + QStringLiteral("/COPIE.RES");
    VX_FUZZ_CHECK(vx::Save_Materiaux(table, copie, &erreur));
    vx::TableMateriaux relu;
    VX_FUZZ_CHECK(vx::Charge_Materials(relu, copie, &erreur));
    int kept = 0;
    for (int r = 1; r <= table.Nb_Materiaux(); ++r) {
        if (table.materiau(r)[0] == vx::nomSupprime()) continue;
        ++kept;
        VX_FUZZ_CHECK(kept <= relu.Nb_Materiaux() && relu.materiau(kept) == table.materiau(r));
    }
    VX_FUZZ_CHECK(kept == relu.Nb_Materiaux());
    return 0;
}
