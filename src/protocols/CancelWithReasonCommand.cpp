/*
 * Runs the cancelling of a protocol: an already cancelled one is refused, then the user confirms
 * and gives a reason, which is kept in the caller's string so a later attempt starts from it.
 * cancel does the work; the total is redrawn on success and also when NotReadAgain is thrown.
 */
#include "CancelWithReasonCommand.h"

#include "ProtocolMessages.h"
#include "TFRM_CancelandoProtocolo.h"

#include "data/NotReadAgain.h"

namespace kalvero {

void CancelWithReasonCommand::run(QWidget *owner, bool isCancelled, QString &reason,
                                  const std::function<void(const QString &)> &cancel,
                                  const std::function<void()> &showTotal) const {
    using Icon = MessageService::Icon;
    if (isCancelled) {
        ProtocolMessages::show(owner, alreadyCancelled, Icon::Error);
        return;
    }
    if (!ProtocolMessages::ask(owner, question))
        return;
    if (!TFRM_CancelandoProtocolo::askReason(reason, owner))
        return;
    try {
        cancel(reason);
    } catch (const NotReadAgain &unread) {
        showTotal();
        MessageService::inform(owner, ProtocolMessages::Caption, done + QStringLiteral("\n\n") + notReadAgain,
                               Icon::Warning, unread.readingDetails());
        return;
    } catch (const std::exception &failure) {
        ProtocolMessages::showFailure(owner, failed, failure);
        return;
    }
    showTotal();
    ProtocolMessages::show(owner, done, Icon::Information);
}

}  // namespace kalvero
