#include "content/templates/ComponentTypes.h"

#include "content/templates/TemplateBuilder.h"

namespace Kordan::Content {

void RegisterComponentTypes() {}

}  // namespace Kordan::Content
