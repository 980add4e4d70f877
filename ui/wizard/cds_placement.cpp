#include "cds_placement.h"

#include "cds_form.h"

namespace vx::cds {

void connectePlacement(CdsForm& form) { (void)form; }

void PB_ACTUALIZE_Click(int index) { (void)index; }

void Command6_Click() {}

void Command4_Click() {}

bool clicPlacement(const QString& controle) {
    (void)controle;
    return false;
}

std::optional<int> touchePlacement(const QString& controle, int key, const TextBoxRef* box) {
    (void)controle;
    (void)key;
    (void)box;
    return std::nullopt;
}

} // namespace vx::cds
