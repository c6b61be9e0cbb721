#pragma once
#include "runtime/general_use_interfaces/i_message.h"

namespace Vantrel::Runtime::Service::Messages {

// Asks the level service to announce itself on the bus.
struct GetLevelServiceMessage final : GeneralUseInterfaces::IMessage {};

}  // namespace Vantrel::Runtime::Service::Messages
