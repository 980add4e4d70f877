/*
 * Takes a snapshot of the block form in the constructor and answers a move's questions from it, so
 * the form models are not read again afterwards. The root profile's row count is the exception: it
 * starts at 0 and is set later through a setter, under a lock.
 */
#include "formcutenvironment.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "drive/drivestate.h"

namespace vx {


FormCutEnvironment::FormCutEnvironment() {
    FormModel& bloc = form(QStringLiteral("BLOC"));
    // A box is named in messages by its name in the form.
    auto boite = [&bloc](const char* b) {
        const QString nom = QString::fromLatin1(b);
        // A box missing from the form still gets its name, with an empty text.
        return drive::PlacementBox(nom, bloc.has(nom) ? bloc[nom].text() : QString());
    };
    placement_.trailingEdgeRoot = boite("Text19");
    placement_.trailingEdgeTip = boite("Text20");
    placement_.bottomRoot = boite("Text29");
    placement_.bottomTip = boite("Text30");
    placement_.blockOffset = boite("Text12");
    placement_.panelWidth = boite("Text10");
    placement_.preheat = boite("Prechauffe");
    aileGauche_ = bloc.has(QStringLiteral("Option1(0)")) && bloc.control(QStringLiteral("Option1"), 0).value() != 0;
    degagement_ = bloc.has(QStringLiteral("I_degagement")) ? bloc[QStringLiteral("I_degagement")].listIndex() : -1;
    tag_ = bloc.value(QStringLiteral("Tag")).toString();
    // CDS_Actif is read once here; switching it later does not change the status this object
    // reports.
    chauffeStatut_ = form(g().CDS_Actif.load() ? QStringLiteral("F_CDS") : QStringLiteral("BLOC"))[QStringLiteral("PB_Chauffe")].value();
    curseurChauffe_ = bloc[QStringLiteral("HScroll9")].value();
}

const drive::BlockPlacement& FormCutEnvironment::placement() const { return placement_; }

bool FormCutEnvironment::aileGauche() const { return aileGauche_; }

int FormCutEnvironment::degagement() const { return degagement_; }

QString FormCutEnvironment::tag() const { return tag_; }

int FormCutEnvironment::chauffeStatut() const { return chauffeStatut_; }

int FormCutEnvironment::curseurChauffe() const { return curseurChauffe_; }

int FormCutEnvironment::pointsEmplanture() const {
    // The lock covers the one member written after construction; the other getters read values
    // that no longer change and need none.
    std::lock_guard lock(mutex_);
    return pointsEmplanture_;
}

void FormCutEnvironment::setPointsEmplanture(int rows) {
    std::lock_guard lock(mutex_);
    pointsEmplanture_ = rows;
}

} // namespace vx
