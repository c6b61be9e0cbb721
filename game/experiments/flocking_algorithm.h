#pragma once
// A placeholder component of the flocking experiments; it does nothing.
#include "engine/core/component.h"

class FlockingAlgorithm : public engine::Component {};
