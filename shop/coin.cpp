#include "shop/coin.h"

#include "platform/scene/game_object.h"

namespace skyswing {

void Coin::Destruct() {
    anim = gameObject().GetComponent<platform::Animator>();
    collected = true;
}

}  // namespace skyswing
