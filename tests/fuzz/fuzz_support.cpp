/*
 * Gives the fuzz targets their files on disk, scripted dialogs and a known configuration, and in
 * builds without libFuzzer keeps the table that maps a target's name to its function. The state is
 * shared by the whole process, so a target that loads settings calls startValues before the load
 * and checkConfiguration after it. A failed write or a failed check aborts the process.
 */
#include "fuzz_target.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/pintables.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <memory>

namespace vxfuzz {

std::map<QString, Target>& targets();

#ifndef VX_FUZZ_LIBFUZZER
std::map<QString, Target>& targets() {
    // Built on first use, because Register objects are constructed during static initialization,
    // whose order across source files is not fixed.
    static std::map<QString, Target> t;
    return t;
}
Register::Register(const char* name, Target target) { targets()[QString::fromLatin1(name)] = target; }
#endif

QString folder(const char* name) {
    static std::unique_ptr<QTemporaryDir> root;
    if (!root) root = std::make_unique<QTemporaryDir>();
    const QString path = root->filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    return path;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (f.write(bytes) != bytes.size()) std::abort();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A marker rather than empty bytes, so that a file that cannot be opened differs from an empty
    // one.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

void scriptDialogs() {
    static vx::ScriptedDialogs* scripted = [] {
        auto* d = new vx::ScriptedDialogs;
        d->defaultAnswerYesNo = vx::answer::Yes;
        vx::setDialogs(d);
        return d;
    }();
    scripted->shown.clear();
}

void startValues() {
    vx::resetForms();
    vx::config() = vx::Config_Machine{};
    vx::blocDefauts() = vx::Bloc_Defauts{};
    vx::Globals& G = vx::g();
    G.Langue = QStringLiteral("0");
    G.Port_LPT = 888;
    G.Mode_USB = 0;
    vx::drive::Init_Table_Pins();
    vx::form(QStringLiteral("Main"))[QStringLiteral("HScroll1")].setRange(1, 10);
}

void checkConfiguration() {
    const vx::Config_Machine& c = vx::config();
    for (int n = 1; n <= 4; ++n) {
        const vx::Axe& a = *c.axe(n);
        // NaN fails each of these comparisons, so it is caught like a negative or infinite value.
        VX_FUZZ_CHECK(a.mm == 0 || (a.mm > 0 && std::isfinite(a.mm)));
        VX_FUZZ_CHECK(a.NbPas == 0 || (a.NbPas > 0 && std::isfinite(a.NbPas)));
    }
    VX_FUZZ_CHECK(c.V_Max > 0 && c.V_Max <= 2147483647.0);
}

} // namespace vxfuzz
