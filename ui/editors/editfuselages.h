#pragma once
// The former editor form "EDIT_FUSELAGES": the point editor's window part in
// the former's fixed layout, the former list with "<<" and ">>", the view
// pictures, the transfer buttons, the doubler, highlight and notch controls
// and the file menu, over a FormerDocument.
#include "tools/formerdocument.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vx::editors {

class PointEditorWidget;

class EditFuselagesForm : public QDialog {
    Q_OBJECT
public:
    explicit EditFuselagesForm(QWidget* parent = nullptr);
    ~EditFuselagesForm() override;

    tools::FormerDocument& model() { return *model_; }
    PointEditorWidget* editorWidget() const { return editor_; }
    // The menu entry of that control name ("IM_OPEN", "IM_Save", "mnuEsci").
    QAction* action(const QString& name) const { return actions_.value(name); }
    // A button or check box of the form by its control name.
    QWidget* control(const QString& name) const;

    // The load of the form: centred on its parent, then the former list.
    void load();
    // The texts of the chosen language, at the load and at every activation.
    void traduit();
    // Registers "EDIT_FUSELAGES" with the windows opened by name; the
    // opener's request to take over the root chart is
    // form("EDIT_FUSELAGES").value("Tag").
    static void registerForm();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool peutFermer();
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void guard(const std::function<void()>& fn);
    void place();
    void sync();
    std::unique_ptr<tools::FormerDocument> model_;
    PointEditorWidget* editor_ = nullptr;
    QHash<QString, QAction*> actions_;
    QGroupBox *frame3_ = nullptr, *frame2_ = nullptr, *frame1_ = nullptr, *zframe1_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QPushButton *command1_ = nullptr, *command2_ = nullptr, *command5_ = nullptr;
    QScrollBar* hscroll3_ = nullptr;
    QLineEdit *text4_ = nullptr, *text1_ = nullptr;
    QCheckBox *checkBox1_ = nullptr, *checkBox2_ = nullptr;
    bool syncing_ = false;
    bool confirme_ = false;
};

} // namespace vx::editors
