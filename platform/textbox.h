#pragma once
// A text field as the key filters see it: its text, caret and selection.
#include <QString>

namespace vx {

class TextBoxRef {
public:
    virtual ~TextBoxRef() = default;
    virtual QString text() const = 0;
    virtual int selStart() const = 0;    // caret position, 0 = before the first character
    virtual int selLength() const = 0;
};

// A plain value for tests and the probe.
class PlainTextBox : public TextBoxRef {
public:
    PlainTextBox(QString t = QString(), int start = -1, int length = 0)
        : text_(std::move(t)), start_(start < 0 ? int(text_.size()) : start), length_(length) {}
    QString text() const override { return text_; }
    int selStart() const override { return start_; }
    int selLength() const override { return length_; }
    QString text_;
    int start_;
    int length_;
};

// The text field that has the keyboard focus, when the window layer set one.
TextBoxRef* activeTextBox();
void setActiveTextBox(TextBoxRef* box);

} // namespace vx
