#pragma once
// An error carrying a number and a text, as the program's routines hand them
// to their callers (the helper library's failure convention).
#include <QString>
#include <exception>
#include <string>

namespace vx {

class VxError : public std::exception {
public:
    VxError(int number, QString text) : number_(number), text_(std::move(text)),
        utf8_(text_.toStdString()) {}
    int number() const noexcept { return number_; }
    const QString& text() const noexcept { return text_; }
    const char* what() const noexcept override { return utf8_.c_str(); }
private:
    int number_;
    QString text_;
    std::string utf8_;
};

// Common error numbers (the numbering of the original runtime, kept so that the
// numbers shown to the user stay the same).
namespace err {
constexpr int InvalidCall = 5;      // invalid procedure call or argument
constexpr int Overflow = 6;
constexpr int SubscriptRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int PathNotFound = 76;
constexpr int NotAvailable = 438;   // object doesn't support this method (yet)
}

} // namespace vx
