// The simple draggable: follows the finger while held and stays where it is let go. No
// pick-up or drop sound, no jump home; in the bath, the shampoo keeps its hint "ind2" on.
// Only scene data places it.
#pragma once

#include "interaction/dg.h"

namespace pawlour {

class dg1 : public Draggable {
    PAWLOUR_COMPONENT(dg1)
public:
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    void SwitchOnShampooHint();
};

}  // namespace pawlour
