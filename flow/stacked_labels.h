#pragma once
// Every HUD text exists as colour copies stacked a few pixels apart; they always show the same.
#include <initializer_list>
#include <string>

#include "platform/ui/ui_components.h"

namespace skyswing {

inline void WriteStacked(std::initializer_list<platform::Text*> copies, const std::string& text) {
    for (auto* copy : copies)
        if (copy) copy->text = text;
}

}  // namespace skyswing
