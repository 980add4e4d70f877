/*
 * Answers the editing tools' requests for messages, questions, file names, profile names and chart
 * limits with the program's own dialogs and main-window controls. Plain messages and the yes/no
 * question go through dialogs(), while numbered messages, the file choice and the discard question
 * go to shared helpers. The class adds no state of its own, so a single static instance can serve
 * all the editor windows once installEditorHost has run.
 */
#include "ui/editors/editorhost.h"

#include "core/formmodel.h"
#include "core/messages.h"
#include "core/windowhelpers.h"

#include "geometry/extents.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <QColor>

namespace vx::editors {

namespace {
// A side other than 0 falls on box 1, so side 2 and side 1 name the same box.
Control& nameBox(int side) { return form(QStringLiteral("Main")).control(QStringLiteral("Text5"), side == 0 ? 0 : 1); }
} // namespace

void EditorHost::warn(const QString& text, const QString& title) {
    dialogs().message(text, title, Buttons::Ok, Icon::Exclamation);
}

void EditorHost::fail(const QString& text, const QString& title) {
    dialogs().message(text, title, Buttons::Ok, Icon::Critical);
}

void EditorHost::note(const QString& text, const QString& title) { dialogs().message(text, title, Buttons::Ok); }

bool EditorHost::ask(const QString& text, const QString& title) {
    return dialogs().message(text, title, Buttons::YesNo, Icon::Question) == answer::Yes;
}

void EditorHost::message(int number, const QString& insert) { Affiche_Message(number, insert); }

QString EditorHost::chooseFile(const QString& pattern, const QString& title, int mode) {
    return Dialogue_Fichier(pattern, title, mode);
}

bool EditorHost::confirmDiscard(bool modified, const QString& document, const std::function<bool()>& save) {
    return Confirme_Abandon(modified, document, save);
}

QString EditorHost::profileName(int side) { return nameBox(side).text(); }

void EditorHost::setProfileName(int side, const QString& name) { nameBox(side).setText(name); }

// Unlike setProfileName, this also turns the box's background black.
void EditorHost::setFormerName(int side, const QString& name) {
    Control& box = nameBox(side);
    box.setText(name);
    box.setExtra(QStringLiteral("BackColor"), QColor(Qt::black));
}

// The limits come from the text of four boxes, so one that doesn't parse as a number makes the
// whole result empty; a caller never gets a partial set.
std::optional<tools::ChartExtents> EditorHost::chartExtents(bool root) {
    using geometry::Extent;
    const auto v = [root](Extent e) { return num::system(geometry::extentBox(e, root).text()); };
    const auto x0 = v(Extent::MinX), x1 = v(Extent::MaxX), y0 = v(Extent::MinY), y1 = v(Extent::MaxY);
    if (!x0 || !x1 || !y0 || !y1) return std::nullopt;
    return tools::ChartExtents{*x0, *x1, *y0, *y1};
}

// The first reports installed win: a second call finds hasReports() true and changes nothing.
void installEditorHost() {
    static EditorHost host;
    if (!tools::hasReports()) tools::setReports(&host);
}

} // namespace vx::editors
