#pragma once
#include "runtime/general_use_interfaces/i_message.h"

namespace Vantrel::Runtime::Service::Messages {

// A scene load is about to start.
struct LoadLevelMessage final : GeneralUseInterfaces::IMessage {};

}  // namespace Vantrel::Runtime::Service::Messages
