#pragma once

namespace Vantrel::Runtime::HUD {

// Declares the HUD components and the level service for content files.
void RegisterHudContentTypes();

}  // namespace Vantrel::Runtime::HUD
