/*
 * Logs the SomeSettings2 text in Start, not Awake, because ConfigService fills its list in its own
 * Awake.
 */
#include "runtime/service/example/test_container.h"

#include "engine/core/log.h"
#include "runtime/service/config_service.h"
#include "runtime/service/example/some_settings2.h"

namespace Vantrel::Runtime::Service::Example {

void TestContainer::Start() {
    engine::Log::Info("{}", ConfigService::Get<SomeSettings2>()->Text);
}

}  // namespace Vantrel::Runtime::Service::Example
