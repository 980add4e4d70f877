#pragma once
// probe: what the block form commands share: the options --side and --set,
// and the form filled from them as its activation fills it.
#include <QList>
#include <QString>
#include <QTextStream>
#include <utility>

namespace vx::bloc {
class Bloc;
}

namespace vx::probe {

struct RemplissageBloc {
    int cote = 1;                                // --side: 0 left, 1 right
    QList<std::pair<QString, QString>> sets;     // --set NAME=VALUE, in order
    // Takes `option` with its `valeur` when it is --side or --set: 1 taken,
    // 0 another option, -1 a value that is wrong.
    int lis(const QString& option, const QString& valeur);
};

// The form as its activation fills it: the state "1" meanwhile, the wing
// side, each --set written quietly with its module value following (Combo1
// takes its list index); then the state "0" and both views computed. A
// failure is printed and the filling goes on.
void remplitBloc(QTextStream& out, const RemplissageBloc& r, vx::bloc::Bloc& b);

} // namespace vx::probe
