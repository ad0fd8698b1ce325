// Shared widget helpers.
#include "ui/UiGraphic.h"

#include "engine/SceneObject.h"
#include "ui/UiRect.h"

namespace rw {

UiRect* UiGraphic::GetRect() const { return Object().GetComponent<UiRect>(); }

}  // namespace rw
