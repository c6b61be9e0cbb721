#pragma once
#include "engine/core/component.h"

// An older input component kept so that scenes carrying it still load; it does nothing.
class DragInput : public engine::Component {};
