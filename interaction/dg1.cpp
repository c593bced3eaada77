#include "interaction/dg1.h"

#include "platform/components.h"

namespace pawlour {

PAWLOUR_REGISTER(dg1, c) {
    c.Field<Vec3>("myPos", &dg1::myPos);
    c.Field<int>("Sortorder", &dg1::Sortorder);
    c.Field<Vec3>("Pos", &dg1::Pos);
}

void dg1::OnPointerDown() {
    PickUp();
    SwitchOnShampooHint();
    if (ActionDownEvent.HasSubscribers()) ActionDownEvent.Raise();
}

// The object stays where the finger left it.
void dg1::OnPointerUp() {
    PutDown();
    SwitchOnShampooHint();
    if (ActionUpEvent.HasSubscribers()) ActionUpEvent.Raise();
}

// At press and at release alike: the hint stays on after the shampoo is let go.
void dg1::SwitchOnShampooHint() {
    if (InScene("1bathing") && Object().Tag() == "shampo") SwitchSprite("ind2", true);
}

}  // namespace pawlour
