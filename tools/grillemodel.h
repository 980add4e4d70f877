#pragma once
// The point grid `Grille` as a plain table model over a point editor's grid
// texts (row 0 of the editor's grid is the header).
#include <QAbstractTableModel>

namespace vx::tools {

class PointEditor;

class GrilleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GrilleModel(PointEditor* editor, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void refresh();
    PointEditor* editor_;
    int rows_ = 0;
};

} // namespace vx::tools
