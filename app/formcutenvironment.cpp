#include "formcutenvironment.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "drive/drivestate.h"

namespace vx {

using drive::toUi;

namespace {

const char* const kBoites[] = {"Text2",  "Text21", "Text19", "Text20", "Text29",    "Text30",
                               "Text32", "Text23", "Text33", "Text12", "Text8",     "Text18",
                               "Prechauffe", "Text10"};

} // namespace

FormCutEnvironment::FormCutEnvironment() {
    FormModel& bloc = form(QStringLiteral("BLOC"));
    for (const char* b : kBoites) {
        const QString nom = QString::fromLatin1(b);
        if (bloc.has(nom)) textes_.insert(nom, bloc[nom].text());
    }
    aileGauche_ = bloc.has(QStringLiteral("Option1(0)")) && bloc.control(QStringLiteral("Option1"), 0).value() != 0;
    degagement_ = bloc.has(QStringLiteral("I_degagement")) ? bloc[QStringLiteral("I_degagement")].listIndex() : -1;
    tag_ = bloc.value(QStringLiteral("Tag")).toString();
    formeStatut_ = g().CDS_Actif.load() ? QStringLiteral("F_CDS") : QStringLiteral("BLOC");
    statut_ = form(formeStatut_)[QStringLiteral("Text14")].text();
    chauffeStatut_ = form(formeStatut_)[QStringLiteral("PB_Chauffe")].value();
    curseurChauffe_ = bloc[QStringLiteral("HScroll9")].value();
}

QString FormCutEnvironment::placement(const QString& box) const {
    std::lock_guard lock(mutex_);
    return textes_.value(box);
}

bool FormCutEnvironment::aileGauche() const { return aileGauche_; }

int FormCutEnvironment::degagement() const { return degagement_; }

QString FormCutEnvironment::tag() const {
    std::lock_guard lock(mutex_);
    return tag_;
}

void FormCutEnvironment::setTag(const QString& tag) {
    {
        std::lock_guard lock(mutex_);
        tag_ = tag;
    }
    toUi([tag] { form(QStringLiteral("BLOC")).setValue(QStringLiteral("Tag"), tag); });
}

void FormCutEnvironment::statut(const QString& text) {
    {
        std::lock_guard lock(mutex_);
        statut_ = text;
    }
    const QString forme = formeStatut_;
    toUi([forme, text] { form(forme)[QStringLiteral("Text14")].setText(text); });
}

QString FormCutEnvironment::statutTexte() const {
    std::lock_guard lock(mutex_);
    return statut_;
}

void FormCutEnvironment::progressionMax(std::int64_t max) {
    const QString forme = formeStatut_;
    toUi([forme, max] {
        Control& barre = form(forme)[QStringLiteral("ProgressBar1")];
        barre.setRange(barre.minimum(), double(max));
    });
}

void FormCutEnvironment::progression(std::int64_t value) {
    const QString forme = formeStatut_;
    toUi([forme, value] { form(forme)[QStringLiteral("ProgressBar1")].setValue(int(value)); });
}

void FormCutEnvironment::phase(const QString& text) {
    const QString forme = formeStatut_;
    toUi([forme, text] { form(forme)[QStringLiteral("ProgressBar1")].setCaption(text); });
}

int FormCutEnvironment::chauffeStatut() const { return chauffeStatut_; }

int FormCutEnvironment::curseurChauffe() const {
    std::lock_guard lock(mutex_);
    return curseurChauffe_;
}

void FormCutEnvironment::setCurseurChauffe(int value) {
    {
        std::lock_guard lock(mutex_);
        curseurChauffe_ = value;
    }
    toUi([value] { form(QStringLiteral("BLOC"))[QStringLiteral("HScroll9")].setValue(value); });
}

void FormCutEnvironment::setChauffeBloc(int state) {
    toUi([state] { form(QStringLiteral("BLOC"))[QStringLiteral("PB_Chauffe")].setValue(state); });
}

int FormCutEnvironment::pointsEmplanture() const {
    std::lock_guard lock(mutex_);
    return pointsEmplanture_;
}

void FormCutEnvironment::setPointsEmplanture(int rows) {
    std::lock_guard lock(mutex_);
    pointsEmplanture_ = rows;
}

} // namespace vx
