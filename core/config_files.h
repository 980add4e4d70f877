#pragma once
// Shared pieces of the configuration's loaders, savers and display.
#include "platform/vxerror.h"

#include <QString>

namespace vx::cfg {

// A value of a settings file or table that does not convert, with the key it
// was read from.
class ErreurCle : public VxError {
public:
    ErreurCle(int numero, const QString& texte, QString section, QString cle, QString valeur);
    const QString& section() const { return section_; }
    const QString& cle() const { return cle_; }
    const QString& valeur() const { return valeur_; }

private:
    QString section_, cle_, valeur_;
};

// True when the file name part of the path holds no "." (so ".TAB" is added).
bool nomSansPoint(const QString& chemin);

// True when the number makes a check-box state (0, 1 or 2 once rounded).
bool etatCaseValide(double v);
// The check-box state of a number; throws error 380 when it makes none.
int etatCase(double v);

// Writes one key of the settings file; a file that cannot be written is reported.
void ecrireParametre(const QString& section, const QString& cle, const QString& valeur);
// Shows that a file could not be written, with the system's reason. Inside
// a UnSeulMessage, a file already reported is not reported again.
void signaleEchecEcriture(const QString& chemin, const QString& raison = QString());

// While one lives, a file that cannot be written is reported once, however
// many of the writes of one command fail on it.
class UnSeulMessage {
public:
    UnSeulMessage();
    ~UnSeulMessage();
    UnSeulMessage(const UnSeulMessage&) = delete;
    UnSeulMessage& operator=(const UnSeulMessage&) = delete;
};

} // namespace vx::cfg
