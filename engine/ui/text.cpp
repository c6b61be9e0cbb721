/*
 * Registers the text component under its name at static initialisation; the comma operator
 * discards Register's result.
 */
#include "engine/ui/text.h"

#include "engine/core/component_types.h"

namespace engine {
namespace {
const bool registeredText = (ComponentTypes::Register<Text>("Text"), true);
}  // namespace

Text::~Text() = default;

}  // namespace engine
