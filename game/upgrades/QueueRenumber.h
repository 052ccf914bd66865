// What the queue upgrades share: a queue spot takes the place and the name (its queue number) of
// another spot and reads its number again.
#pragma once

#include "host/core/GameObject.h"

namespace QueueRenumber {

// `spot` takes the world position and the name of `from`, then Spot::SetNameNumber runs when
// the spot has one. Nothing happens when either is gone.
template <class Spot>
void Take(const host::Ref<host::GameObject>& spot, const host::Ref<host::GameObject>& from) {
    host::GameObject* s = spot.Get();
    const host::GameObject* f = from.Get();
    if (!s || !f) return;
    s->transform().SetPosition(f->transform().position());
    s->SetName(f->name());
    if (Spot* actor = s->GetComponent<Spot>()) actor->SetNameNumber();
}

}  // namespace QueueRenumber
