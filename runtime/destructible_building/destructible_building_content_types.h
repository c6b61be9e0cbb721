#pragma once

namespace Vantrel::Runtime::DestructibleBuilding {

// Declares the debris creator, its settings and the debris piece for content files.
void RegisterDestructibleBuildingContentTypes();

}  // namespace Vantrel::Runtime::DestructibleBuilding
