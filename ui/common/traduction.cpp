/*
 * Ties a translation function to a window through a helper object that is the window's child, so
 * that it is found by name and deleted by Qt with the window. Both ways in, the activation event
 * filter and `traduit`, end in the same `run`: the window's own function first, then the functions
 * that widgets below it registered, then the widening of the controls for the new texts. A second
 * registration on a window replaces the first.
 */
#include "ui/common/traduction.h"

#include "core/language.h"
#include "platform/keyfilters.h"
#include "platform/safestate.h"
#include "ui/common/miseenplace.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vx::forms {

namespace {

const char* const kNom = "vx_traduction";
const char* const kNomApres = "vx_apres_traduction";

class ApresTraduction : public QObject {
public:
    ApresTraduction(QWidget* widget, std::function<void()> fn) : QObject(widget), fn(std::move(fn)) {
        setObjectName(QString::fromLatin1(kNomApres));
    }
    std::function<void()> fn;
};

// Kept as a child of its window: found by name, deleted with the window.
class Traduction : public QObject {
public:
    Traduction(QWidget* window, std::function<void()> fn, bool surActivation)
        : QObject(window), fn_(std::move(fn)), surActivation_(surActivation) {
        setObjectName(QString::fromLatin1(kNom));
        if (surActivation_) window->installEventFilter(this);
    }
    void run() {
        if (fn_) safety::runHandler(fn_);
        auto* window = static_cast<QWidget*>(parent());
        // findChildren searches the whole tree below the window, so a function registered on a
        // nested widget is found too.
        for (QObject* o : window->findChildren<QObject*>(QString::fromLatin1(kNomApres)))
            if (auto* a = dynamic_cast<ApresTraduction*>(o); a && a->fn) safety::runHandler(a->fn);
        // The new texts may need more room than the last ones.
        mise::ajusteTextes(static_cast<QWidget*>(parent()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Qt sends ActivationChange when activation is lost as well, hence the isActiveWindow test
        // below. The event itself goes on, as false is returned.
        if (e->type() == QEvent::ActivationChange && watched == parent()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isActiveWindow()) run();
        }
        return false;
    }

private:
    std::function<void()> fn_;
    bool surActivation_;
};

Traduction* trouve(QWidget* window) {
    if (!window) return nullptr;
    // Direct children are enough here: the constructor makes the window itself the parent.
    for (QObject* o : window->children())
        if (o->objectName() == QLatin1String(kNom))
            if (auto* t = dynamic_cast<Traduction*>(o)) return t;
    return nullptr;
}

} // namespace

void setTraduction(QWidget* window, std::function<void()> traduire, bool surActivation) {
    if (!window) return;
    // The note of a key that a whole-number box refuses speaks the chosen
    // language as well (read at each refusal).
    static const bool note = [] {
        keys::setNoteEntiers([] {
            return Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Entiers_Seulement"),
                                QStringLiteral("nombres entiers seulement"));
        });
        keys::setNoteNombres([] {
            return Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Nombres_Seulement"),
                                QStringLiteral("nombres seulement"));
        });
        return true;
    }();
    (void)note;
    // The old one goes first, so that `trouve` meets one translation per window; deleting nullptr
    // does nothing when there was none.
    delete trouve(window);
    new Traduction(window, std::move(traduire), surActivation);
}

void apresTraduction(QWidget* widget, std::function<void()> fn) {
    if (widget) new ApresTraduction(widget, std::move(fn));
}

bool traduit(QWidget* window) {
    Traduction* t = trouve(window);
    if (!t) return false;
    t->run();
    return true;
}

} // namespace vx::forms
