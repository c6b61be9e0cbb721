#pragma once
// Everything of the reactive-streams layer in one include.
#include "engine/rx/composite_disposable.h"
#include "engine/rx/disposable.h"
#include "engine/rx/empty_sequence_error.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/from_event.h"
#include "engine/rx/interval.h"
#include "engine/rx/message_broker.h"
#include "engine/rx/observable.h"
#include "engine/rx/observer.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
