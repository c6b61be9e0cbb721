#include "engine/rx/observable_trigger_base.h"

namespace engine {

ObservableTriggerBase::~ObservableTriggerBase() {
    // Destroyed on its own while the object lives on: the object must not call back into
    // freed memory when it is destroyed later.
    if (boundTo_) boundTo_->RemoveDestroyCallback(callbackId_);
}

std::string ObservableTriggerBase::DescribeForLog() const {
    return (attached() ? gameObject().DescribeForLog() : std::string("(detached)")) + " (" + streamName() +
           ")";
}

void ObservableTriggerBase::BindToOwner() {
    if (boundTo_.identity()) return;
    GameObject& owner = gameObject();
    boundTo_ = Ref<GameObject>(owner);
    callbackId_ = owner.AddDestroyCallback([this] { CompleteStreams(); });
}

}  // namespace engine
