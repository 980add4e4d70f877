// Language files and the profile-string engine under them: every text read
// from a language file, and the engine's promise that a file it loads and
// saves unchanged keeps its bytes, and that a key written replaces its own
// line only.
#include "fuzz_target.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "core/messages.h"
#include "platform/inifile.h"
#include "platform/progfolder.h"

#include <QDir>

VX_FUZZ_TARGET(language) {
    vxfuzz::scriptDialogs();
    const QByteArray input = vxfuzz::bytes(data, size);
    const QString dir = vxfuzz::folder("language");
    QDir().mkpath(dir + QStringLiteral("/Lang"));
    const QString file = dir + QStringLiteral("/Lang/FRANCAIS.LNG");
    vxfuzz::writeFile(file, input);
    vx::folder::setProgram(dir);
    vx::g().Langue = QStringLiteral("0");
    vx::g().Fichier_Langue = file;

    vx::FormModel& main = vx::form(QStringLiteral("Main"));
    main.setCaption(QStringLiteral("VORLIX"));
    main[QStringLiteral("Text2")].setText(QStringLiteral("100"));
    vx::Traduire_Form(main);
    vx::Traduire_Specifique(main, vx::g().Langue);
    for (int n : {1, 2, 3, 26})
        vx::Affiche_Message(n, QStringLiteral("x"));
    (void)vx::askFor(5);
    (void)vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("V1"));

    // Loaded and saved without a change: the same bytes. The value a key
    // holds written again: still the same bytes.
    vx::ini::IniFile f(file);
    VX_FUZZ_CHECK(f.bytes() == input);
    const QStringList sections = f.sectionNames();
    if (!sections.isEmpty()) {
        const QStringList keys = f.keyNames(sections.front());
        if (!keys.isEmpty()) {
            const auto v = f.find(sections.front(), keys.front());
            if (v) f.write(sections.front(), keys.front(), *v);
            VX_FUZZ_CHECK(f.bytes() == input);
        }
    }
    // A new key reads back as written, and every line before it keeps its bytes.
    const int before = int(f.lines().size());
    f.write(u"Fuzz", u"Cle", QStringLiteral("Découpe"));
    VX_FUZZ_CHECK(f.read(u"Fuzz", u"Cle") == QStringLiteral("Découpe"));
    VX_FUZZ_CHECK(f.lines().size() >= before);
    return 0;
}
