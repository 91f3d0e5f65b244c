/*
 * Supplies the bar's type description, which adds no fields or operations.
 */
#include "gameplay/RadialLoadingBar.h"

namespace snow {

void RadialLoadingBar::describe(TypeBuilder<RadialLoadingBar>&) {}

}  // namespace snow
