#pragma once
// The working data of a form lives here, one `Control` per control name
// ("Text2", "Check6", "Text5(0)" for an element of a control array). A window
// is a view over its form model: a form "loaded without being shown" is just
// its model, and values outlive the window.
//
// A value written by code raises the same change signal as the user's action;
// writing the value a control already holds raises nothing.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace vx {

class Control : public QObject {
    Q_OBJECT
public:
    explicit Control(const QString& name, QObject* parent = nullptr) : QObject(parent), name_(name) {}
    const QString& name() const { return name_; }

    // Text (text boxes, numeric entry controls, list text, hidden boxes).
    const QString& text() const { return text_; }
    void setText(const QString& t);

    // Value: check state (0/1/2), option selected (0/1), scroll value, list index (-1 none).
    int value() const { return value_; }
    void setValue(int v);
    bool checked() const { return value_ != 0; }
    void setChecked(bool c) { setValue(c ? 1 : 0); }
    int listIndex() const { return value_; }
    void setListIndex(int i) { setValue(i); }

    // Caption (labels, buttons, check boxes, frames, menu entries, tabs).
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    const QString& toolTip() const { return toolTip_; }
    void setToolTip(const QString& t);

    // List entries (combo and list boxes).
    const QStringList& items() const { return items_; }
    void setItems(const QStringList& items);
    void addItem(const QString& item);
    void clearItems();

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool locked() const { return locked_; }
    void setLocked(bool l);

    // Bounds and step (numeric entry controls, scroll bars, sliders).
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    double step() const { return step_; }
    void setRange(double min, double max) { min_ = min; max_ = max; emit propertiesChanged(); }
    void setStep(double s) { step_ = s; emit propertiesChanged(); }

    // Any other property a form keeps (colours, tags, geometry in twips...).
    QVariant extra(const QString& key) const { return extra_.value(key); }
    void setExtra(const QString& key, const QVariant& v) { extra_.insert(key, v); emit propertiesChanged(); }

signals:
    void textChanged(const QString& text);
    void valueChanged(int value);
    void itemsChanged();
    void propertiesChanged();   // caption, tool tip, visible, enabled, locked, bounds, extras

private:
    QString name_;
    QString text_;
    int value_ = 0;
    QString caption_;
    QString toolTip_;
    QStringList items_;
    bool visible_ = true;
    bool enabled_ = true;
    bool locked_ = false;
    double min_ = 0, max_ = 0, step_ = 1;
    QHash<QString, QVariant> extra_;
};

class FormModel : public QObject {
    Q_OBJECT
public:
    explicit FormModel(const QString& name, QObject* parent = nullptr) : QObject(parent), name_(name) {}
    const QString& name() const { return name_; }

    // The control of that name (without regard to case), created on first use.
    Control& operator[](const QString& controlName) { return control(controlName); }
    Control& control(const QString& controlName);
    // An element of a control array: "Text5(0)".
    Control& control(const QString& arrayName, int index) { return control(arrayName + u'(' + QString::number(index) + u')'); }
    bool has(const QString& controlName) const { return controls_.contains(controlName.toLower()); }
    // Names in creation order.
    const QStringList& names() const { return order_; }

    // The form's caption.
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c) { if (c != caption_) { caption_ = c; emit captionChanged(c); } }

    // True while the form fills its fields from code and its handlers should hold back.
    bool filling = false;

    // Model-level state a form keeps beside its controls.
    QVariant value(const QString& key) const { return values_.value(key); }
    void setValue(const QString& key, const QVariant& v) { values_.insert(key, v); }

signals:
    void captionChanged(const QString& caption);

private:
    QString name_;
    QString caption_;
    QHash<QString, Control*> controls_;
    QStringList order_;
    QHash<QString, QVariant> values_;
};

// The form models owned by the application, by form name ("Main", "BLOC",
// "FrmConfig", ...), created on first use and kept for the program's life.
FormModel& form(const QString& formName);
// Forgets every form model (tests start from clean models).
void resetForms();

} // namespace vx
