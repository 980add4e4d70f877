/*
 * Fills the form model "FrmHlp", builds the About dialog over it and gathers the system facts one
 * of its buttons shows. The constructor loads the model first and then binds labels and buttons to
 * its controls, so the widgets start from texts already translated. The web address comes from the
 * settings file, and an empty one hides the link and its lead-in. Showing the box translates the
 * model again, and the bindings carry the new texts to the widgets.
 */
#include "aboutbox.h"

#include "core/formmodel.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "ui/common/formregistry.h"
#include "ui/common/traduction.h"
#include "main_binding.h"

#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

namespace vx {

QString Infos_Systeme() {
    auto texte = [](const char* key, const char* francais, const QString& valeur) {
        return Texte_Langue(QStringLiteral("FrmHlp"), QString::fromLatin1(key), QString::fromUtf8(francais), {valeur});
    };
    QStringList facts;
    const QString os = QSysInfo::prettyProductName();
    if (!os.isEmpty()) facts << texte("Info_Systeme", "Système : %1", os);
    // The space is joined in even when both parts are empty, giving " " rather than an empty text,
    // hence the trimming before the test.
    const QString kernel = QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
    if (!kernel.trimmed().isEmpty()) facts << texte("Info_Noyau", "Noyau : %1", kernel.trimmed());
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (!cpu.isEmpty()) facts << texte("Info_Processeur", "Processeur : %1", cpu);
    // qVersion() is the version of the Qt library loaded at run time, which can differ from the
    // one compiled against.
    facts << QStringLiteral("Qt : ") + QString::fromLatin1(qVersion());
    return facts.join(u'\n');
}

void Traduit_FrmHlp() {
    FormModel& f = form(QStringLiteral("FrmHlp"));
    Traduire_Form(f);
    // The web address is the settings file's, in every language.
    f[QStringLiteral("Label1")].setCaption(ini::read(folder::settingsFile(), u"Aide", u"Web", QString(), ini::kWhole).trimmed());
}

void Charge_FrmHlp() {
    FormModel& f = form(QStringLiteral("FrmHlp"));
    f.setCaption(QStringLiteral("VORLIX"));
    // Trimmed so that an entry made of blanks counts as no address.
    const QString web = ini::read(folder::settingsFile(), u"Aide", u"Web", QString(), ini::kWhole).trimmed();
    f[QStringLiteral("Label2")].setCaption(QStringLiteral("VORLIX V 4.1a"));
    f[QStringLiteral("Label7")].setCaption(QStringLiteral("Septembre 2007"));
    f[QStringLiteral("Label5")].setCaption(QStringLiteral("Visitez"));
    f[QStringLiteral("Label1")].setCaption(web);
    f[QStringLiteral("Command1")].setCaption(QStringLiteral("&OK"));
    f[QStringLiteral("Command2")].setCaption(QStringLiteral("Infos système..."));
    Traduire_Form(f);
    // Written again because the translation just above may have replaced the caption.
    f[QStringLiteral("Label1")].setCaption(web);
    f[QStringLiteral("Label5")].setVisible(!web.isEmpty());
    f[QStringLiteral("Label1")].setVisible(!web.isEmpty());
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    // Has to come first: the window title and every bound widget below take their captions from
    // the model.
    Charge_FrmHlp();
    setObjectName(QStringLiteral("FrmHlp"));
    forms::setTraduction(this, [] { Traduit_FrmHlp(); });
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FormModel& f = form(QStringLiteral("FrmHlp"));
    setWindowTitle(f.caption());
    connect(&f, &FormModel::captionChanged, this, &QWidget::setWindowTitle);
    // Twips at 15 a pixel: 417 by 288 pixels.
    setFixedSize(6255 / 15, 4320 / 15);

    const QString web = ini::read(folder::settingsFile(), u"Aide", u"Web", QString(), ini::kWhole).trimmed();
    auto label = [&](const char* name, const QString& text, QRect r, bool bold) {
        Control& c = f[QLatin1String(name)];
        // The text passed in is only a fallback for a control whose caption is still empty; a
        // translated caption is kept.
        if (c.caption().isEmpty()) c.setCaption(text);
        auto* l = new QLabel(this);
        mainwin::bindLabel(l, c);
        l->setGeometry(r);
        l->setAlignment(Qt::AlignCenter);
        if (bold) {
            QFont font = l->font();
            font.setBold(true);
            l->setFont(font);
        }
        return l;
    };
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture2"));
    picture->setGeometry(0, 0, width(), 110);
    picture->setAutoFillBackground(true);
    picture->setStyleSheet(QStringLiteral("background-color: #1c3f6e; color: white; font-size: 28pt; font-weight: bold;"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setText(QStringLiteral("VORLIX"));
    label("Label2", QStringLiteral("VORLIX V 4.1a"), {0, 118, width(), 22}, true);
    label("Label7", QStringLiteral("Septembre 2007"), {0, 140, width(), 22}, true);
    QLabel* visit = label("Label5", QStringLiteral("Visitez"), {0, 172, width(), 20}, false);
    QLabel* link = label("Label1", web, {0, 192, width(), 20}, true);
    link->setTextFormat(Qt::RichText);
    // Has to follow the binding, which has already put the bare address in the label. "%1" occurs
    // twice, so one argument fills both the target and the shown text; escaping keeps an "&" or
    // "<" in the address from being read as markup.
    link->setText(QStringLiteral("<a href=\"%1\"><u>%1</u></a>").arg(web.toHtmlEscaped()));
    link->setCursor(Qt::WhatsThisCursor);
    // A QLabel does not open links by itself unless told to; it only emits linkActivated, so the
    // opening is done here.
    connect(link, &QLabel::linkActivated, this, [](const QString& url) {
        safety::runHandler([&] { desktop::openUrl(url); });
    });
    visit->setVisible(!web.isEmpty());
    link->setVisible(!web.isEmpty());

    auto button = [&](const char* name, const QString& text, QRect r) {
        Control& c = f[QLatin1String(name)];
        if (c.caption().isEmpty()) c.setCaption(text);
        auto* b = new QPushButton(this);
        mainwin::bindButton(b, c);
        b->setGeometry(r);
        return b;
    };
    // Both buttons are placed from the bottom right corner: with 417 by 288 pixels they start at x
    // = 297, at y = 218 and y = 250.
    QPushButton* ok = button("Command1", QStringLiteral("&OK"), {width() - 120, height() - 70, 110, 26});
    QPushButton* info = button("Command2", QStringLiteral("Infos système..."), {width() - 120, height() - 38, 110, 26});
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(info, &QPushButton::clicked, this, [] {
        safety::runHandler([] {
            const QString facts = Infos_Systeme();
            dialogs().message(facts.isEmpty() ? Texte_Langue(QStringLiteral("FrmHlp"), QStringLiteral("Info_Absente"),
                                                             QStringLiteral("System Information Is Unavailable At This Time"))
                                              : facts,
                              QStringLiteral("VORLIX"), Buttons::Ok, Icon::Information);
        });
    });
    // Centres the box on the frame of the parent's top-level window: a frame 1000 pixels wide at
    // left 100 puts it at 100 + (1000 - 417) / 2 = 391. Without a parent the position is left to
    // the window system.
    if (parent) {
        const QRect m = parent->window()->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
}

void AboutBox::showEvent(QShowEvent* e) {
    // Done before the base handler so that a language chosen while the box was hidden is already
    // in its texts when it appears.
    Traduit_FrmHlp();
    QDialog::showEvent(e);
}

void AboutBox::registerForm() {
    // The box is built only when the factory is called; a non-null owner becomes its Qt parent and
    // deletes it.
    forms::registerForm(QStringLiteral("FrmHlp"), [](QWidget* owner) -> QWidget* { return new AboutBox(owner); });
}

} // namespace vx
