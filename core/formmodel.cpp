/*
 * Holds form and control state and signals its changes, storing before emitting so that a slot
 * reads the new state. Forms live in a registry and controls belong to their form, both keyed by
 * lower-case name and created on first request.
 */
#include "formmodel.h"

#include <map>

namespace vx {

// The equality test also ends the exchange when a slot writes the same text back.
void Control::setText(const QString& t) {
    if (t == text_) return;
    text_ = t;
    emit textChanged(text_);
}

void Control::setValue(int v) {
    if (v == value_) return;
    value_ = v;
    emit valueChanged(v);
}

void Control::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    emit propertiesChanged();
}

void Control::setToolTip(const QString& t) {
    if (t == toolTip_) return;
    toolTip_ = t;
    emit propertiesChanged();
}

void Control::setItems(const QStringList& items) {
    items_ = items;
    emit itemsChanged();
}

void Control::addItem(const QString& item) {
    items_ << item;
    emit itemsChanged();
}

void Control::clearItems() {
    items_.clear();
    // Slots see the empty list while the old index still stands; valueChanged follows unless the
    // index was already -1.
    emit itemsChanged();
    setValue(-1);
}

void Control::setVisible(bool v) { if (v != visible_) { visible_ = v; emit propertiesChanged(); } }
void Control::setEnabled(bool e) { if (e != enabled_) { enabled_ = e; emit propertiesChanged(); } }
void Control::setLocked(bool l) { if (l != locked_) { locked_ = l; emit propertiesChanged(); } }

Control& FormModel::control(const QString& controlName) {
    const QString key = controlName.toLower();
    auto it = controls_.find(key);
    if (it != controls_.end()) return **it;
    // Owned by the form as its QObject child, so the returned reference lasts as long as the form.
    auto* c = new Control(controlName, this);
    controls_.insert(key, c);
    order_ << controlName;
    return *c;
}

namespace {
std::map<QString, std::unique_ptr<FormModel>>& registry() {
    static std::map<QString, std::unique_ptr<FormModel>> forms;
    return forms;
}
} // namespace

FormModel& form(const QString& formName) {
    auto& r = registry();
    const QString key = formName.toLower();
    auto it = r.find(key);
    if (it == r.end()) it = r.emplace(key, std::make_unique<FormModel>(formName)).first;
    return *it->second;
}

// References got earlier from form() or control() dangle after this.
void resetForms() { registry().clear(); }

} // namespace vx
