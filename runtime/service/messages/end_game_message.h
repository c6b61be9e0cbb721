#pragma once
#include "runtime/general_use_interfaces/i_message.h"

namespace Vantrel::Runtime::Service::Messages {

// The level ended; true means it was won.
class EndGameMessage final : public GeneralUseInterfaces::IMessage {
public:
    explicit EndGameMessage(bool isWin) : isWin_(isWin) {}
    bool IsWin() const { return isWin_; }

private:
    bool isWin_;
};

}  // namespace Vantrel::Runtime::Service::Messages
