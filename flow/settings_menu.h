#pragma once
// The settings screen, opened from the menu and the pause panel over whatever is showing.
// Each row steps one setting down or up; every step is stored and applied at once.
#include <functional>
#include <string>
#include <vector>

#include "flow/game_settings.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class SettingsMenu : public platform::Component {
public:
    struct Row {
        std::string name;     // the row's object names start with it: "<name>Down", "<name>Up", "<name>Value"
        std::string caption;  // what the row is called on screen
        std::function<void(GameSettings&, int direction)> step;  // direction -1 or +1
        std::function<std::string(const GameSettings&)> show;
    };
    // The rows, top to bottom.
    [[nodiscard]] static const std::vector<Row>& Rows();

    platform::Handle<platform::GameObject> panel;
    std::vector<platform::Handle<platform::Text>> valueTexts;  // one per row

    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const { return panel && panel->activeSelf(); }
    void Step(std::size_t row, int direction);

    void Start() override;
    void Update() override;

private:
    void ApplyToPlatform(const GameSettings& s);
    void Refresh();
};

}  // namespace skyswing
