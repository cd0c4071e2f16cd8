/*
 * Adds one paint mark per qualifying contact call, so marks accumulate for as long as the contact
 * lasts.
 */
#include "world/spray_paint.h"

#include "platform/core/log.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/transform.h"

namespace skyswing {

void SprayPaint::SprayOn(platform::Collider2D& other) {
    // The template and point must be set, since both are dereferenced below; sprayParent may be
    // empty.
    if (!active || !sprayPrefab || !sprayPoint || !other.gameObject().CompareTag("PassThrough")) return;
    platform::Log::Info("Spray");
    scene().Instantiate(*sprayPrefab, sprayPoint->transform().position(), {}, sprayParent.Get());
}

}  // namespace skyswing
