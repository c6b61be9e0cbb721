/*
 * Copies the container template at Awake unless ConfigService's static list, which outlives
 * scenes, already holds settings.
 */
#include "runtime/service/container_service.h"

#include "runtime/service/config_service.h"

namespace Vantrel::Runtime::Service {

void ContainerService::Awake() {
    if (!ConfigService::IsInitialized()) engine::Instantiate(*container);
}

}  // namespace Vantrel::Runtime::Service
