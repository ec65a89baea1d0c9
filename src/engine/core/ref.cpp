/*
 * Frees a life record with its last holder, so a `Ref` can outlast its target.
 */
#include "engine/core/ref.h"

namespace drunvald {

void Mortal::release(Life* life) {
    if (--life->holders == 0) delete life;
}

}  // namespace drunvald
