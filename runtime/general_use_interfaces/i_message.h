#pragma once

namespace Vantrel::Runtime::GeneralUseInterfaces {

// Marks a value type that may be published with MessageExtension::Publish.
struct IMessage {};

}  // namespace Vantrel::Runtime::GeneralUseInterfaces
