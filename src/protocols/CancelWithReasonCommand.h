#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kalvero {

// The screens' side of cancelling with a reason (a protocol, a movement): says
// when the record is cancelled already, asks to confirm, takes the reason in
// its dialog, runs the cancellation and tells how it went.
struct CancelWithReasonCommand {
    QString alreadyCancelled;  // "O protocolo de Nº... já foi cancelado!"
    QString question;          // "Deseja CANCELAR o protocolo de Nº...?"
    QString done;              // "Protocolo de Nº... cancelado com sucesso!"
    QString notReadAgain;      // added to done when the list could not be read again
    QString failed;            // "Não foi possível cancelar o protocolo de Nº..."

    // The reason asked for is kept in reason (the session's, which outlives
    // the dialog); cancel writes it; showTotal shows the list's count after a
    // cancellation.
    void run(QWidget *owner, bool isCancelled, QString &reason, const std::function<void(const QString &)> &cancel,
             const std::function<void()> &showTotal) const;
};

}  // namespace kalvero
