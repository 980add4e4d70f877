/*
 * Shows a point editor's grid texts to Qt views, read-only and without copying them. The editor's
 * changed signal drives refresh, which either resets the model or reports new cell contents.
 */
#include "tools/grillemodel.h"

#include "tools/pointeditor.h"

namespace vx::tools {

// The editor is used at once and again in each data call, so it must not be null and must outlive
// the model's use.
GrilleModel::GrilleModel(PointEditor* editor, QObject* parent) : QAbstractTableModel(parent), editor_(editor) {
    rows_ = int(editor_->Grille.size()) - 1;
    connect(editor_, &PointEditor::changed, this, &GrilleModel::refresh);
}

void GrilleModel::refresh() {
    const int rows = int(editor_->Grille.size()) - 1;
    // The signal arrives after the grid has changed; rows_ still holds the count the views know,
    // which tells a resize from an edit.
    if (rows != rows_) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    } else if (rows_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, 2));
    }
}

int GrilleModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GrilleModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant GrilleModel::data(const QModelIndex& index, int role) const {
    const int r = index.row() + 1;
    // Checked against the grid itself, as it can already be shorter than rows_ before refresh
    // runs.
    if (!index.isValid() || r >= int(editor_->Grille.size())) return {};
    if (role == Qt::DisplayRole) return editor_->Grille[r][index.column()];
    if (role == Qt::TextAlignmentRole && index.column() < 2) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant GrilleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section > 2) return {};
    if (role == Qt::DisplayRole) return editor_->Grille[0][section];
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

} // namespace vx::tools
