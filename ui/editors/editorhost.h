#pragma once
// The editors' reports shown by the program: message boxes and file dialogs,
// and the main window's profile name boxes "Text5(0)" and "Text5(1)".
#include "tools/toolreports.h"

namespace vx::editors {

class EditorHost : public tools::ToolReports {
public:
    void warn(const QString& text, const QString& title) override;
    void fail(const QString& text, const QString& title) override;
    void note(const QString& text, const QString& title) override;
    bool ask(const QString& text, const QString& title) override;
    void message(int number, const QString& insert) override;
    QString chooseFile(const QString& pattern, const QString& title, int mode) override;
    bool confirmDiscard(bool modified, const QString& document, const std::function<bool()>& save) override;
    QString profileName(int side) override;
    void setProfileName(int side, const QString& name) override;
    void setFormerName(int side, const QString& name) override;
    std::optional<tools::ChartExtents> chartExtents(bool root) override;
};

// Puts the program's host in place unless other reports already are (a
// test's own stay). Every editor window calls it when it is made.
void installEditorHost();

} // namespace vx::editors
