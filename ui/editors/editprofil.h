#pragma once
// The profile editor form "EDIT_PROFIL": the point editor's window part, the
// side options and the file and profile menus, over a ProfileEditorModel.
#include "tools/profileeditor.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QAction;
class QRadioButton;

namespace vx::editors {

class PointEditorWidget;

class EditProfilForm : public QDialog {
    Q_OBJECT
public:
    explicit EditProfilForm(QWidget* parent = nullptr);
    ~EditProfilForm() override;

    tools::ProfileEditorModel& model() { return *model_; }
    PointEditorWidget* editorWidget() const { return editor_; }
    // The menu entry of that control name ("IM_Load", "IM_Maj", ...).
    QAction* action(const QString& name) const { return actions_.value(name); }

    // The load of the form: centred on its parent, then the points of their
    // source (the browser's chart when `browserChart` is set in the model).
    void load();
    // The texts of the chosen language, at the load and at every activation.
    void traduit();

    // Registers the window under its form name. The side to open on is
    // form("EDIT_PROFIL").value("Side"): 2 selects "Saumon" after the load.
    static void registerForm();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool event(QEvent* e) override;

private:
    bool peutFermer();
    void majTitre();
    bool confirme_ = false;
    void guard(const std::function<void()>& fn);
    std::unique_ptr<tools::ProfileEditorModel> model_;
    PointEditorWidget* editor_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QHash<QString, QAction*> actions_;
};

} // namespace vx::editors
