#pragma once
// A placeholder component of the curve experiments; it does nothing.
#include "engine/core/component.h"

class TestScript : public engine::Component {};
