// The dress-up rows of the pet's contact zone (scenes/dressup_rows.cpp).
#pragma once

#include "platform/object.h"

namespace pawlour {

class AllTrigger;

/// An item entered the pet's zone in "4dressup": wear it by its tag and name.
void DressupItemEntry(AllTrigger& handler, GameObject& entering);

}  // namespace pawlour
