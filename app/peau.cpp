#include "peau.h"

#include "core/formmodel.h"
#include "platform/numbers.h"

#include <array>
#include <optional>

namespace vx {

namespace {

FormModel& mainForm() { return form(QStringLiteral("Main")); }

// The fields grown, with the skin that grows each.
struct Champ {
    const char* champ;
    const char* peau;
};
constexpr std::array<Champ, 4> kChamps = {{{"Text2", "Text22"}, {"Text1", "Text22"}, {"Text3", "Text28"}, {"Text4", "Text28"}}};

// The amounts added, kept in the model "Main" beside its fields.
const QString kCle = QStringLiteral("PeauAjoutee");

std::optional<double> nombre(const QString& controlName) {
    return num::system(mainForm()[controlName].text());
}

} // namespace

bool Peau_Ajoutee() { return mainForm().value(kCle).isValid(); }

void Peau_Ajoute() {
    FormModel& m = mainForm();
    if (Peau_Ajoutee() || !m[QStringLiteral("Togglebutton3")].checked()) return;
    std::array<double, 4> sommes{};
    QList<QVariant> ajouts;
    for (std::size_t i = 0; i < kChamps.size(); ++i) {
        const auto valeur = nombre(QLatin1String(kChamps[i].champ));
        const auto peau = nombre(QLatin1String(kChamps[i].peau));
        if (!valeur || !peau) return;
        sommes[i] = *valeur + 2 * *peau;
        ajouts << 2 * *peau;
    }
    for (std::size_t i = 0; i < kChamps.size(); ++i) m[QLatin1String(kChamps[i].champ)].setText(num::general(sommes[i]));
    m.setValue(kCle, ajouts);
}

void Peau_Retire() {
    FormModel& m = mainForm();
    if (!Peau_Ajoutee()) return;
    const QList<QVariant> ajouts = m.value(kCle).toList();
    m.setValue(kCle, QVariant());
    for (std::size_t i = 0; i < kChamps.size() && i < std::size_t(ajouts.size()); ++i) {
        Control& c = m[QLatin1String(kChamps[i].champ)];
        // A field that no longer reads as a number is left as it stands.
        if (const auto v = num::system(c.text())) c.setText(num::general(*v - ajouts[qsizetype(i)].toDouble()));
    }
}

} // namespace vx
