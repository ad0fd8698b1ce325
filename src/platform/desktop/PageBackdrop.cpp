// The desktop window is all drawable: there are no bands around it to colour.
#include "platform/PageBackdrop.h"

namespace rw {

void PageBackdrop::Set(float, float, float) {}

}  // namespace rw
