/*
 * Builds the window in which the user picks one item from a list while the outline of the selected
 * item is drawn below it. A change of row hands the preview a pointer to that item's outline
 * inside the window's own copy of the request, and the preview repaints from it. The window can be
 * run modally through QtDialogs::choose, or created unshown by makeChoiceDialog and queried with
 * chosenItem. In both cases the result is the list's current row, with -1 for no choice.
 */
#include "choicedialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// The outline of the item selected, as large as the room allows, in its own
// proportions.
class Apercu : public QWidget {
public:
    explicit Apercu(QWidget* parent) : QWidget(parent) {
        setMinimumSize(420, 160);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // Only the pointer is kept, so the outline must live and stay in place for as long as it is
    // shown; null clears the picture.
    void montre(const std::vector<std::pair<double, double>>* contour) {
        contour_ = contour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        if (!contour_ || contour_->size() < 2) return;
        double x0 = contour_->front().first, x1 = x0, y0 = contour_->front().second, y1 = y0;
        for (const auto& [x, y] : *contour_) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        const double marge = 10;
        // Keeps the drawing area at least one pixel wide and high when the widget is smaller than
        // its margins.
        const double w = std::max(1.0, width() - 2 * marge), h = std::max(1.0, height() - 2 * marge);
        const double dx = x1 - x0, dy = y1 - y0;
        // The smaller ratio makes the outline fit both ways. A 100 by 50 outline in a 420 by 160
        // widget has 400 by 140 to fill: min(4, 2.8) gives 280 by 140, centred from x = 70. A side
        // of zero length sets no limit, so a flat line is scaled by its other side.
        const double e = std::min(dx > 0 ? w / dx : 1e300, dy > 0 ? h / dy : 1e300);
        if (!std::isfinite(e) || e <= 0) return;
        const double ox = marge + (w - dx * e) / 2, oy = marge + (h - dy * e) / 2;
        QPainterPath chemin;
        bool premier = true;
        for (const auto& [x, y] : *contour_) {
            // Outline Y goes up and widget Y goes down, so the highest point y1 maps to the top
            // edge.
            const QPointF q(ox + (x - x0) * e, oy + (y1 - y) * e);
            if (premier) chemin.moveTo(q);
            else chemin.lineTo(q);
            premier = false;
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().text().color(), 1.5));
        // The path is not closed here: an outline appears closed only if its last point repeats
        // the first.
        p.drawPath(chemin);
    }

private:
    const std::vector<std::pair<double, double>>* contour_ = nullptr;
};

class Fenetre : public QDialog {
public:
    Fenetre(const ChoiceRequest& r, QWidget* parent) : QDialog(parent), request_(r) {
        setObjectName(QStringLiteral("ChoiceDialog"));
        setWindowTitle(r.title);
        auto* l = new QVBoxLayout(this);
        auto* texte = new QLabel(r.text, this);
        texte->setObjectName(QStringLiteral("texte"));
        texte->setWordWrap(true);
        l->addWidget(texte);
        liste_ = new QListWidget(this);
        liste_->setObjectName(QStringLiteral("liste"));
        for (const auto& i : request_.items) liste_->addItem(i.caption);
        liste_->setMinimumWidth(420);
        liste_->setMaximumHeight(160);
        l->addWidget(liste_);
        apercu_ = new Apercu(this);
        apercu_->setObjectName(QStringLiteral("apercu"));
        l->addWidget(apercu_, 1);
        auto* boutons = new QDialogButtonBox(this);
        QPushButton* ok = boutons->addButton(r.ok.isEmpty() ? QStringLiteral("OK") : r.ok, QDialogButtonBox::AcceptRole);
        QPushButton* annuler =
            boutons->addButton(r.cancel.isEmpty() ? QStringLiteral("Annuler") : r.cancel, QDialogButtonBox::RejectRole);
        ok->setObjectName(QStringLiteral("ok"));
        annuler->setObjectName(QStringLiteral("cancel"));
        ok->setDefault(true);
        l->addWidget(boutons);
        connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(liste_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
        // Connected before the first row is selected below, otherwise the first item's outline
        // would not appear at opening. Row -1, when nothing is selected, clears the preview.
        connect(liste_, &QListWidget::currentRowChanged, this, [this](int row) {
            apercu_->montre(row >= 0 && row < int(request_.items.size()) ? &request_.items[std::size_t(row)].outline
                                                                         : nullptr);
        });
        if (!request_.items.empty()) liste_->setCurrentRow(0);
        // With an empty list there is nothing to accept, so only cancelling is left.
        ok->setEnabled(!request_.items.empty());
    }
    int choisi() const { return liste_->currentRow(); }

private:
    // A copy, because the preview points into its items: the caller's request may go away while
    // the window is open, but these items must not be changed.
    ChoiceRequest request_;
    QListWidget* liste_ = nullptr;
    Apercu* apercu_ = nullptr;
};

} // namespace

// The window is allocated with new: a parent deletes it along with itself, and without one the
// caller must.
QDialog* makeChoiceDialog(const ChoiceRequest& request, QWidget* parent) { return new Fenetre(request, parent); }

// The Qt dialogs' choice: this window, modal over the dialogs' owner.
int QtDialogs::choose(const ChoiceRequest& request) {
    Fenetre f(request, dialogParent());
    // The row is read only after acceptance, since a row stays selected even when the user
    // cancels.
    return f.exec() == QDialog::Accepted ? f.choisi() : -1;
}

// A null pointer or another kind of dialog fails the cast and gives -1. The row is reported
// whether or not the window was accepted.
int chosenItem(const QDialog* dialog) {
    const auto* f = dynamic_cast<const Fenetre*>(dialog);
    return f ? f->choisi() : -1;
}

} // namespace vx
