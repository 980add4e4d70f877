#pragma once
// The block form's side of a move's environment (drive/cutenvironment.h).
#include "drive/cutenvironment.h"

#include <QString>
#include <cstdint>
#include <mutex>

namespace vx {

// The block form's models: placement, side, clearance, Tag and heat slider
// of "BLOC"; the heat button of "F_CDS" while CDS_Actif is true, else of
// "BLOC". Make it on the window thread; its reads answer from the values
// taken then.
class FormCutEnvironment : public drive::CutEnvironment {
public:
    FormCutEnvironment();
    const drive::BlockPlacement& placement() const override;
    bool aileGauche() const override;
    int degagement() const override;
    QString tag() const override;
    int chauffeStatut() const override;
    int curseurChauffe() const override;
    int pointsEmplanture() const override;
    // The root profile's row count, which the block form does not hold
    // (the main window's root chart): the launcher sets it.
    void setPointsEmplanture(int rows);

private:
    mutable std::mutex mutex_;
    drive::BlockPlacement placement_;   // taken when made, never written after
    bool aileGauche_ = false;
    int degagement_ = -1;
    QString tag_;
    int chauffeStatut_ = 0;
    int curseurChauffe_ = 0;
    int pointsEmplanture_ = 0;
};

} // namespace vx
