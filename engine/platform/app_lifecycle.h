#pragma once
// What a phone or a desktop does to a running game: minimising it or sending it to the
// background pauses game time (time scale 0, held for as long as it lasts, so nothing
// running meanwhile can lift it), lets go of a held pointer, silences the sound and stores
// the preferences, since the system may kill a background app; the return resumes the time
// scale and the sound exactly as they were. A plain focus loss only mutes, when the stored
// preference "muteOnFocusLoss" (1 by default) says so.
#include <functional>

#include "engine/core/engine.h"

namespace engine {

class InputState;

enum class AppEvent { Minimise, Restore, Background, Foreground, FocusLost, FocusGained };

class AppLifecycle final : public EngineSystem {
public:
    explicit AppLifecycle(Engine& engine);
    ~AppLifecycle() override;
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    static constexpr const char* kMuteOnFocusLossKey = "muteOnFocusLoss";

    // `input` receives the release of a held pointer.
    void Handle(AppEvent event, InputState& input);
    bool suspended() const { return suspended_; }
    // Sees every event handed in, before it takes effect (a recorder of the session).
    void SetObserver(std::function<void(AppEvent)> observer) { observer_ = std::move(observer); }

private:
    void Suspend(InputState& input);
    void Resume();

    Engine& engine_;
    Engine::HookId hook_ = 0;
    bool suspended_ = false;
    bool focusMuted_ = false;
    float savedTimeScale_ = 1.f;
    std::function<void(AppEvent)> observer_;
};

}  // namespace engine
