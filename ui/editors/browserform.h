#pragma once
// The file browser's window "BROWSER": the folders and the profile or former
// files of a folder on the left, the selected file's preview (chart, count,
// extents) on the right; "&Envoi" sends it to the main window, a double click
// on the chart opens it in an editor, the right button on a file deletes it.
#include "geometry/profilechart.h"
#include "tools/browser.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QListWidget;
class QMenu;
class QRadioButton;
class QTreeView;

namespace vx {
class ProfileChartView;
}

namespace vx::editors {

// "&Envoi": `path` becomes the root and/or the tip profile of the main
// window (root first), then GO, the name boxes and the profile menus follow,
// whatever was ticked.
void Envoi_Browser(const QString& path, bool root, bool tip);

class BrowserForm : public QDialog {
    Q_OBJECT
public:
    explicit BrowserForm(QWidget* parent = nullptr);
    ~BrowserForm() override;

    tools::BrowserFiles& files() { return files_; }
    ProfileChart& chart() { return chart_; }
    QWidget* widget(const QString& name) const { return widgets_.value(name.toLower()); }

    // The load: centred on the main window, the "DAT" files of the program's
    // current folder, the first one previewed.
    void load();
    // The folder shown (`Dir1`).
    void setFolder(const QString& folder);
    // A click on a file of the list; the right button on one selects it and
    // opens the file menu (`fileMenu`), whose "&Supprimer" asks whether to
    // delete that file (`rightPress`).
    void selectFile(const QString& name);
    void openFileMenu(const QString& name, const QPoint& globalPos);
    void rightPress(const QString& name);
    QMenu* fileMenu() const { return menu_; }
    // The folder the tree shows as its current one.
    QString treeFolder() const;
    // "&Envoi"; the double click on the chart.
    void Command1_Click();
    void MSChart1_DblClick();

    static void registerForm();

    // The texts of the chosen language, at the load and at every activation.
    void traduit();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void legendesBascules();
    void fillList();
    void showPreview();
    void pointsToggle();
    void axesToggle();
    void showFolderInTree(const QString& folder);
    // The tree scrolled to the list's folder while it is still being read.
    void treeToListFolder();

    tools::BrowserFiles files_;
    ProfileChart chart_{QStringLiteral("BROWSER_MSChart1")};
    QHash<QString, QWidget*> widgets_;
    QComboBox* drive_ = nullptr;
    QTreeView* dirs_ = nullptr;
    QFileSystemModel* fs_ = nullptr;
    QListWidget* list_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QCheckBox* check3_ = nullptr;
    QCheckBox* check4_ = nullptr;
    ProfileChartView* view_ = nullptr;
    bool filling_ = false;
    QMenu* menu_ = nullptr;
    QAction* delete_ = nullptr;
    QString menuFile_;   // the file the menu was opened on
    QString treePending_;   // the folder the tree scrolls to once its parent is read
};

} // namespace vx::editors
