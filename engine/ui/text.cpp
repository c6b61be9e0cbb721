#include "engine/ui/text.h"

namespace engine {
Text::~Text() = default;

}  // namespace engine
