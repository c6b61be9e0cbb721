/*
 * Builds a centred row of dots at Start and then marks them as results come in. The number of
 * sublevels in the chain fixes the row's length; the chain's completion event drives the sublevel
 * dots, and the first EndGameMessage drives the finale's. Both end in Complete, which shows one of
 * the two hidden discs that MakeDot put under each dot.
 */
#include "game/dance/progress_dots.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/rx/message_broker.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/dance/sub_levels_constructor.h"
#include "runtime/service/messages/end_game_message.h"

namespace {

engine::Ref<engine::GameObject> MakeDisc(const char* name, engine::Transform& parent, float size,
                                         engine::ImageShape shape, const engine::Color& color) {
    auto object = engine::GameObject::Create(name, &parent);
    object->SetLayer(parent.gameObject().layer());
    object->AddComponent<engine::RectTransform>()->sizeDelta = {size, size};
    auto image = object->AddComponent<engine::Image>();
    image->shape = shape;
    image->SetColor(color);
    image->raycastTarget = false;
    return object;
}

}  // namespace

void ProgressDots::Start() {
    auto fatGuy = engine::GameObject::Find("FatGuy");
    // A missing "FatGuy" and one without the component both leave chain empty.
    auto chain = fatGuy ? fatGuy->GetComponent<SubLevelsConstructor>() : engine::Ref<SubLevelsConstructor>();
    // Not a level: nothing to count.
    if (!chain) return;
    const int stretches = static_cast<int>(chain->subLevels.size());
    // The full count is needed before the first dot is made, since each position depends on it.
    const int count = stretches + (withFinale ? 1 : 0);
    for (int i = 0; i < stretches; ++i) MakeDot(("Dot" + std::to_string(i + 1)).c_str(), i, count, dotSize);
    // The finale's dot is a size larger: the big finish.
    if (withFinale) MakeDot("FinaleDot", stretches, count, dotSize * 1.3f);
    chain->OnSublevelCompleted.Add(*this, [this](int index, bool praised) { Complete(index, praised); });
    if (!withFinale) return;
    // The finale's dot is made last, so its index equals the number of sublevels. That number is
    // captured by value because the local is gone when the message arrives.
    engine::MessageBroker::Default()
        .Receive<Vantrel::Runtime::Service::Messages::EndGameMessage>()
        .Take(1)
        .Subscribe([this, stretches](const Vantrel::Runtime::Service::Messages::EndGameMessage& message) {
            Complete(stretches, message.IsWin());
        })
        .AddTo(*this);
}

void ProgressDots::MakeDot(const char* name, int index, int count, float size) {
    auto dot = MakeDisc(name, transform(), size, engine::ImageShape::Ellipse, pendingColor);
    // Centres the row on this object: with 5 dots and a spacing of 80 the first sits at (0 - 2) *
    // 80 = -160 and the last at 160.
    dot->transform().SetLocalPosition(
        {(static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * spacing, 0, 0});
    // Complete finds these two by child index, so Praise must be created first and Blame second.
    MakeDisc("Praise", dot->transform(), size, engine::ImageShape::Ellipse, praiseColor)->SetActive(false);
    MakeDisc("Blame", dot->transform(), size * 0.6f, engine::ImageShape::Rectangle, blameColor)
        ->SetActive(false);
    dots_.push_back(dot);
}

void ProgressDots::Complete(int index, bool praised) {
    if (index < 0 || index >= dotCount()) return;
    engine::Transform& dot = dots_[static_cast<std::size_t>(index)]->transform();
    // A stretch completes once; a second word on it (there is none in play) replaces the first.
    dot.GetChild(0).gameObject().SetActive(praised);
    dot.GetChild(1).gameObject().SetActive(!praised);
}
