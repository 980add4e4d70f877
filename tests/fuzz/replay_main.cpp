// vx_fuzz_replay TARGET PATH...: feeds every file (a folder: every file in it)
// to the fuzz target, as the fuzzer would, and says how many it read. Used by
// ctest in the normal build on the seed corpus and the inputs that once failed.
#include "fuzz_target.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <map>

namespace vxfuzz {
std::map<QString, Target>& targets();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    auto& t = vxfuzz::targets();
    if (args.size() < 2 || !t.count(args[0])) {
        std::fprintf(stderr, "usage: vx_fuzz_replay TARGET PATH...\ntargets:");
        for (const auto& [name, target] : t) std::fprintf(stderr, " %s", qPrintable(name));
        std::fprintf(stderr, "\n");
        return 2;
    }
    const vxfuzz::Target target = t[args[0]];
    int count = 0;
    for (const QString& path : args.mid(1)) {
        QStringList files;
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) files << it.next();
            files.sort();
        } else if (QFileInfo::exists(path)) {
            files << path;
        }
        for (const QString& f : files) {
            const QByteArray b = vxfuzz::readFile(f);
            std::fprintf(stderr, "%s\n", qPrintable(f));
            target(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
            ++count;
        }
    }
    std::printf("%s: %d inputs\n", qPrintable(args[0]), count);
    return count > 0 ? 0 : 1;
}
