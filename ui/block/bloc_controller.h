#pragma once
// The rules of the block form's placement inputs, over its model "BLOC" and
// without any widget: what each box does when its text changes (typed,
// stepped or written by code), the alignment list, the wing side, "&Centrer
// le Bloc" and "&Ajustement auto".
//
// The controller listens to the model's change signals, so that a value
// written by code runs the same rule as the user's edit; a rule that writes
// its own box runs again, nested, for the new text, and then goes on. Each
// rule has its own quiet conditions: the form's state "1" (filling) and the
// box's own guard tag. The numeric entry corrections are attached after the
// controller connects, so that a rule sees each text before its box
// corrects it. An error inside a rule never ends the program: the machine
// is made safe and the error's text is shown.
#include "core/formmodel.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

namespace vx::bloc {

class BlocController : public QObject {
    Q_OBJECT
public:
    explicit BlocController(FormModel& f);
    ~BlocController() override;

    static BlocController* instance();

    // The simple boxes.
    void Text1_Change();
    void Text12_Change();
    void Text8_Change();
    void Text26_Change();
    void Text18_Change();
    void zFleche_Change();
    void Text6_Change();
    void Text17_Change();
    // Block width, length and height.
    void Text4_Change();
    void Text11_Change();
    void Text5_Change();
    void Text5_LostFocus();
    // A key typed into Text4, Text11 or Text5 (character code): digits and
    // Backspace pass; returns the key to deliver, 0 to drop it.
    static int Text4_KeyPress(int key);
    static int Text11_KeyPress(int key) { return Text4_KeyPress(key); }
    static int Text5_KeyPress(int key) { return Text4_KeyPress(key); }
    // The alignment list, the wing side (index 0 "Aile Gauche", 1 "Aile
    // Droite"), "&Centrer le Bloc" and "&Ajustement auto".
    void Combo1_Click();
    void Option1_Click(int index);
    void Command5_Click(int index);
    void PB_Adjust_Click();

signals:
    // The window gives the focus back to that box ("Text4", "Text11", "Text5").
    void focusRequested(const QString& control);

private:
    void handler(const std::function<void()>& fn);
    void connectHandlers();
    // The box's text as its strict conversion; a text that is not a number
    // gives the box its previous text back and returns false.
    bool entier(const QString& name);
    // Keeps the box's text as its previous text when it is a number.
    void retient(const QString& name);

    FormModel& f_;
    QHash<QString, QString> precedent_;
};

// The model "BLOC" with its designed values, this controller and the
// numeric entry corrections, in that order (done once; vx::resetForms()
// drops all of it). In place of install(), not after it: the corrections
// must come after the rules.
BlocController& installController();

} // namespace vx::bloc
