/*
 * Builds the UI tree in code: one canvas with the HUD, pause panel, game-over screen, menu,
 * settings and save notice, plus a template for score popups. BuildHud creates the GameManager on
 * the canvas first; the helpers then create the controls and store pointers to labels, images and
 * panels in the component that drives them. Presses go the other way, through lambdas that hold
 * references to those components. The screens have no character until WireHud is called with the
 * HudParts that BuildHud returned.
 */
#include "scene/hud_builder.h"

#include "flow/death_feedback.h"
#include "flow/game_manager.h"
#include "flow/game_over.h"
#include "flow/menu_script.h"
#include "flow/multiplier_pulse.h"
#include "flow/score_popup.h"
#include "flow/settings_menu.h"
#include "flow/top_runs_board.h"
#include "flow/ui_motion.h"
#include "platform/scene/game_object.h"
#include "player/button.h"
#include "player/player.h"
#include "player/rope.h"
#include "save/save_notice.h"
#include "scene/animations.h"
#include "scene/settings_builder.h"
#include "scene/top_runs_builder.h"
#include "scene/ui_kit.h"

namespace skyswing {

using platform::GameObject;
using platform::Scene;
using ui::Place;

namespace {

// Names what to press on the controls that have a key or controller button of their own.
void AddInputHints(Scene& s) {
    // The names must match the ones given where the controls are built: a control renamed there
    // just loses its hint, without an error. RestartButton and the pause panel are already
    // inactive when this runs, so the search has to find inactive objects too.
    struct {
        const char *control, *key, *pad;
    } const hints[] = {{"StartButton", "ENTER", "A"},
                       {"RestartButton", "ENTER", "A"},
                       {"ResumeButton", "ESC", "B"},
                       {"PauseButton", "ESC", "START"},
                       {"HoldButton", "SPACE", "A"}};
    for (platform::UIButton* control : s.FindObjectsOfType<platform::UIButton>(true))
        for (const auto& h : hints)
            if (control->gameObject().name() == h.control) ui::Hint(s, *control, h.key, h.pad);
}

// Looks the menu up at the moment of the press. The two buttons that call this are built before
// BuildSettings runs, so there is no SettingsMenu to capture yet; if none is found, the press does
// nothing.
void OpenSettings(Scene& s) {
    if (auto* settings = s.FindObjectOfType<SettingsMenu>()) settings->Open();
}

void BuildScoreAndMultiplier(Scene& s, GameObject& hud, GameManager& gm, GameObject*& scoreGroup) {
    auto& score = ui::Panel(s, &hud, "Score", {{0.5f, 0}, {0, 20}, {400, 90}});
    scoreGroup = &score;
    // The labels come back in the order of the colour names, so the indexes below must follow that
    // list. The list differs between calls: here Blue is 1, on the pause panel Pink is 1.
    auto labels = ui::Stacked(s, &score, "scoretext", {{0.5f, 0.5f}, {}, {400, 90}}, 64, {"White", "Blue", "Pink"}, "0");
    gm.scoretext_White = labels[0];
    gm.scoretext_Blue = labels[1];
    gm.scoretext_Pink = labels[2];

    auto& mult = ui::Panel(s, &hud, "Multiplier", {{0, 0}, {30, 24}, {130, 130}});
    gm.multiplierBacking = &ui::AddImage(mult, "ui/x1", ui::kWhite, 5);
    gm.x1Image = "ui/x1";
    gm.x2Image = "ui/x2";
    gm.x3Image = "ui/x3";
    gm.x4Image = "ui/x4";
    const char* ringColours[] = {"White", "Blue", "Pink"};
    platform::Image* rings[3];
    for (int i = 0; i < 3; ++i) {
        // Each ring is shifted by 2 more than the one before and drawn one step lower: White at
        // offset 0 with order 6, Blue at 2 with order 5, Pink at 4 with order 4. At 150 across,
        // the rings reach past the 130 backing.
        auto& ring = ui::Panel(s, &mult, std::string("multiplierCooldown") + ringColours[i],
                               {{0.5f, 0.5f}, {static_cast<float>(i) * 2, static_cast<float>(i) * 2}, {150, 150}});
        rings[i] = &ui::AddImage(ring, "ui/ring", ui::ColourNamed(ringColours[i]), 6 - i);
        rings[i]->fill = platform::ImageFill::Radial360;
        rings[i]->fillAmount = 0;
    }
    gm.multiplierCooldownWhite = rings[0];
    gm.multiplierCooldownBlue = rings[1];
    gm.multiplierCooldownPink = rings[2];
    gm.cooldown = &mult.AddComponent<platform::Animator>();
    gm.cooldown->controller = animations::Cooldown();
    auto m = ui::Stacked(s, &mult, "multiplierText", {{0.5f, 0.5f}, {}, {130, 130}}, 46,
                         {"White", "Blue", "Pink", "Purple"}, "1x", 12);
    gm.multiplierText_White = m[0];
    gm.multiplierText_Blue = m[1];
    gm.multiplierText_Pink = m[2];
    gm.multiplierText_Purple = m[3];
    auto& pulse = mult.AddComponent<MultiplierPulse>();
    pulse.manager = &gm;
    for (auto* label : m) pulse.labels.emplace_back(label);
}

GameObject& BuildCoinsAndBest(Scene& s, GameObject& hud, GameManager& gm) {
    auto& coins = ui::Panel(s, &hud, "Coins", {{1, 0}, {-110, 26}, {220, 60}});
    auto& icon = ui::Panel(s, &coins, "CoinIcon", {{0, 0.5f}, {0, 0}, {52, 52}});
    ui::AddImage(icon, "ui/coin", ui::kWhite, 5);
    auto c = ui::Stacked(s, &coins, "coinValue", {{0, 0.5f}, {64, 0}, {150, 60}}, 40, {"White", "Blue", "Pink"}, "0");
    for (auto* t : c) t->align = platform::TextAlign::Left;
    gm.coinValueWhite = c[0];
    gm.CoinValueBlue = c[1];
    gm.CoinValuePink = c[2];
    auto& best = ui::Label(s, &hud, "HUDHighScoreText", {{1, 0}, {-30, 88}, {150, 36}}, 26, ui::kPurple, "0");
    best.align = platform::TextAlign::Left;
    gm.HUDHighScoreText = &best;
    auto& caption = ui::Label(s, &hud, "BestCaption", {{1, 0}, {-188, 88}, {90, 36}}, 22, ui::kWhite, "BEST");
    caption.align = platform::TextAlign::Right;
    return icon;
}

// Stores the panel in gm.hudHighScore, where AddPauseRunControls later finds it, and leaves it
// inactive. The pause button goes under `hud` and so moves with the HUD, while the panel goes
// straight under the canvas and stays put.
void BuildPause(Scene& s, GameObject& canvas, GameObject& hud, GameManager& gm) {
    ui::Control(s, &hud, "PauseButton", {{1, 0}, {-30, 140}, {72, 72}}, "ui/pause", "", [&gm] { gm.Pause(); }, 30);
    auto& panel = ui::Panel(s, &canvas, "BestScorePanel", {{0.5f, 0.5f}, {}, {680, 360}});
    ui::AddImage(panel, "ui/panel", {1, 1, 1, 0.92f}, 40);
    ui::Label(s, &panel, "PausedTitle", {{0.5f, 0}, {0, 40}, {480, 70}}, 56, ui::kBlue, "PAUSED", 45);
    ui::Label(s, &panel, "BestTitle", {{0.5f, 0}, {0, 110}, {480, 40}}, 28, ui::kWhite, "BEST SCORE", 45);
    auto labels = ui::Stacked(s, &panel, "highscoreText", {{0.5f, 0.5f}, {0, 10}, {480, 80}}, 64,
                              {"White", "Pink", "Green"}, "0", 45);
    gm.highscoreTextWhite = labels[0];
    gm.highscoreTextPink = labels[1];
    gm.highscoreTextGreen = labels[2];
    ui::Control(s, &panel, "ResumeButton", {{0.5f, 1}, {-200, -30}, {170, 76}}, "ui/button", "RESUME",
                [&gm] { gm.Unpause(); });
    // Just below the panel, so the panel's own row of controls keeps its room.
    ui::Control(s, &panel, "PauseSettingsButton", {{0.5f, 1}, {0, 96}, {240, 70}}, "ui/button", "SETTINGS",
                [&s] { OpenSettings(s); });
    gm.hudHighScore = &panel;
    panel.SetActive(false);
}

// The overlay, the score panel and the restart button are separate objects under the canvas, each
// with its own active flag, and all three start off. GameOver gets a pointer to each, so it can
// switch them one by one. What sits inside the overlay, such as the cause text, shows only while
// the overlay is active.
void BuildGameOver(Scene& s, GameObject& canvas, GameOver& go, MenuScript& menu) {
    auto& overlay = ui::FullScreen(s, &canvas, "GameOverOverlay");
    ui::AddImage(overlay, "ui/panel", {0.05f, 0.02f, 0.12f, 0.75f}, 50);
    ui::Label(s, &overlay, "GameOverTitle", {{0.5f, 0.2f}, {}, {900, 120}}, 96, ui::kPink, "GAME OVER", 55);
    go.animator = &overlay.AddComponent<platform::Animator>();
    go.animator->controller = animations::GameOverOverlay();
    go.Overlay = &overlay;
    overlay.SetActive(false);

    go.causeText = &ui::Label(s, &overlay, "GameOverCause", {{0.5f, 0.2f}, {0, 86}, {900, 50}}, 40, ui::kBlue, "", 55);

    // This run's score beside the best, the new best marked.
    auto& best = ui::Panel(s, &canvas, "GameOverHighScore", {{0.5f, 0.5f}, {0, 40}, {760, 140}});
    ui::Label(s, &best, "GameOverScoreTitle", {{0.25f, 0}, {0, 0}, {360, 40}}, 30, ui::kWhite, "SCORE", 56);
    go.runScoreText = &ui::Label(s, &best, "GameOverRunScore", {{0.25f, 1}, {0, 0}, {360, 90}}, 72, ui::kBlue, "0", 56);
    auto& mark = ui::Panel(s, &best, "GameOverNewBest", {{0.25f, 0}, {0, -34}, {360, 40}});
    ui::Label(s, &mark, "GameOverNewBestText", {{0.5f, 0.5f}, {}, {360, 40}}, 30, ui::kGreen, "NEW BEST!", 57);
    go.newBestMark = &mark;
    ui::Label(s, &best, "GameOverBestTitle", {{0.75f, 0}, {0, 0}, {360, 40}}, 30, ui::kWhite, "BEST SCORE", 56);
    auto labels = ui::Stacked(s, &best, "highScoreText", {{0.75f, 1}, {0, 0}, {360, 90}}, 72,
                              {"White", "Green", "Pink"}, "0", 56);
    go.highScoreTextWhite = labels[0];
    go.highScoreTextGreen = labels[1];
    go.highScoreTextPink = labels[2];
    go.highscoreText = &best;
    best.SetActive(false);

    auto& restart = ui::Control(s, &canvas, "RestartButton", {{0.5f, 0.75f}, {-150, 0}, {260, 84}}, "ui/button",
                                "RESTART", [&go] { go.ResetGame(); });
    go.restartButton = &restart;
    restart.gameObject().SetActive(false);
    // Inside the overlay: the restart leaves the quit control's own flag on, and it goes with the overlay.
    auto& quit = ui::Control(s, &overlay, "QuitButton", {{0.5f, 0.75f}, {150, 0}, {260, 84}}, "ui/button", "QUIT",
                             [&menu] { menu.QuitGame(); });
    go.quitButton = &quit;
    quit.gameObject().SetActive(false);

    auto& feedback = go.gameObject().AddComponent<DeathFeedback>();
    auto& flash = ui::FullScreen(s, &canvas, "DeathFlash");
    // Alpha 0 makes the flash invisible at first, although its object stays active. Order 48 puts
    // it just under the overlay's 50.
    feedback.flash = &ui::AddImage(flash, "ui/panel", {1, 0.85f, 0.95f, 0}, 48);
    // The flash covers the whole screen, so as a raycast target it could take presses meant for
    // the controls, even while invisible.
    feedback.flash->raycastTarget = false;
    auto& impact = s.CreateObject("ImpactMark");
    auto& burst = impact.AddComponent<platform::SpriteRenderer>();
    burst.sprite = "fx/flash";
    burst.size = {7, 7};
    burst.color = {1, 0.4f, 0.75f, 1};
    burst.sortingOrder = 60;
    feedback.impactMark = &burst;
    go.feedback = &feedback;
}

// The pause panel also ends the run: a restart keeps its best, as does the quit.
void AddPauseRunControls(Scene& s, GameManager& gm, GameOver& go, MenuScript& menu) {
    // Needs BuildPause to have run, since that is where hudHighScore is set. With RESUME the row
    // sits at -200, 0 and 200; at a width of 170 each, that leaves gaps of 30.
    GameObject* panel = gm.hudHighScore.Get();
    ui::Control(s, panel, "PauseRestartButton", {{0.5f, 1}, {0, -30}, {170, 76}}, "ui/button", "RESTART",
                [&go] { go.RestartFromPause(); });
    ui::Control(s, panel, "PauseQuitButton", {{0.5f, 1}, {200, -30}, {170, 76}}, "ui/button", "QUIT",
                [&menu] { menu.QuitGame(); });
}

// Returns the menu's controls, which hide during the countdown.
GameObject& BuildMenu(Scene& s, GameObject& canvas, MenuScript& menu) {
    // The animator, the CountdownDisplay and the big number belong to `root`; the buttons, logo
    // and hints belong to `controls`. Hiding `controls` therefore leaves the countdown running and
    // visible.
    auto& root = ui::FullScreen(s, &canvas, "Menu");
    auto& controls = ui::FullScreen(s, &root, "MenuControls");
    // The centre column, between the two top-10 lists.
    auto& logo = ui::Panel(s, &controls, "Logo", {{0.5f, 0.19f}, {}, {620, 180}});
    ui::AddImage(logo, "ui/logo", ui::kWhite, 60);
    ui::Label(s, &controls, "Hint", {{0.5f, 0.37f}, {}, {600, 32}}, 24, ui::kBlue, "HOLD TO SWING  -  RELEASE TO FLY",
              61);
    ui::Label(s, &controls, "HintFlip", {{0.5f, 0.37f}, {0, 30}, {600, 32}}, 24, ui::kBlue, "TAP IN THE AIR TO FLIP",
              61);
    ui::Control(s, &controls, "StartButton", {{0.5f, 0.53f}, {}, {320, 96}}, "ui/button", "START",
                [&menu] { menu.StartGame(); });
    auto& daily = ui::Control(s, &controls, "DailyButton", {{0.5f, 0.67f}, {}, {240, 76}}, "ui/button", "DAILY",
                              [&menu] { menu.StartDaily(); });
    ui::Hint(s, daily, "D", "");
    ui::Control(s, &controls, "MenuQuitButton", {{0.5f, 0.8f}, {}, {240, 76}}, "ui/button", "QUIT",
                [&menu] { menu.QuitGame(); });
    ui::Control(s, &controls, "SettingsButton", {{1, 0}, {-30, 30}, {240, 76}}, "ui/button", "SETTINGS",
                [&s] { OpenSettings(s); });
    auto& music = ui::Panel(s, &controls, "MusicIndicator", {{0, 1}, {30, -30}, {70, 70}});
    ui::AddImage(music, "ui/music", ui::kWhite, 60);
    auto& musicMute = ui::Panel(s, &music, "MusicMuted", {{0.5f, 0.5f}, {}, {70, 70}});
    ui::AddImage(musicMute, "ui/music_off", ui::kPink, 61);
    musicMute.SetActive(false);
    auto& sfx = ui::Panel(s, &controls, "SFXIndicator", {{0, 1}, {120, -30}, {70, 70}});
    ui::AddImage(sfx, "ui/sfx", ui::kWhite, 60);
    auto& sfxMute = ui::Panel(s, &sfx, "SFXMuted", {{0.5f, 0.5f}, {}, {70, 70}});
    ui::AddImage(sfxMute, "ui/sfx_off", ui::kPink, 61);
    sfxMute.SetActive(false);
    menu.musicMute = &musicMute;
    menu.SFXMute = &sfxMute;

    menu.anim = &root.AddComponent<platform::Animator>();
    menu.anim->controller = animations::Menu();
    menu.anim->unscaledTime = true;  // the countdown runs in real seconds
    auto& countdown = root.AddComponent<CountdownDisplay>();
    countdown.animator = menu.anim;
    countdown.menuControls = &controls;
    countdown.label = &ui::Label(s, &root, "Countdown", {{0.5f, 0.45f}, {}, {400, 200}}, 150, ui::kPink, "3", 70);
    return controls;
}

}  // namespace

// The order of the steps matters. GameManager comes first because the HUD helpers write into it,
// and GameOver and MenuScript exist before the screens whose buttons call them. The player fields
// of the button, GameOver and MenuScript are left for WireHud.
HudParts BuildHud(Scene& s) {
    HudParts parts;
    auto& canvas = ui::FullScreen(s, nullptr, "CNV_UI");
    parts.canvas = &canvas;
    auto& gm = canvas.AddComponent<GameManager>();
    parts.manager = &gm;

    auto& hudSlide = ui::FullScreen(s, &canvas, "HUD");
    auto& hudContent = ui::FullScreen(s, &hudSlide, "HUDContent");
    gm.anim = &hudSlide.AddComponent<platform::Animator>();
    gm.anim->controller = animations::ShowHide();
    // The motion sits on the outer object with the animator and moves the inner one, so a new HUD
    // element must go under `hudContent` to slide with the rest.
    auto& motion = hudSlide.AddComponent<ShowHideMotion>();
    motion.animator = gm.anim;
    motion.content = &hudContent;
    motion.hiddenOffset = {0, -200};

    GameObject* scoreGroup = nullptr;
    BuildScoreAndMultiplier(s, hudContent, gm, scoreGroup);
    parts.coinCounter = &BuildCoinsAndBest(s, hudContent, gm);
    BuildPause(s, canvas, hudContent, gm);


    // The hold button: a press anywhere on the screen reaches it too (see the front end).
    auto& hold = ui::Panel(s, &canvas, "HoldButton", {{1, 1}, {-40, -40}, {170, 170}});
    auto& holdImage = ui::AddImage(hold, "ui/hold", {1, 1, 1, 0.85f}, 25);
    holdImage.raycastTarget = true;
    auto& button = hold.AddComponent<Button>();
    auto& holdControl = hold.AddComponent<platform::UIButton>();
    holdControl.onPointerUp = [&button] { button.PointerUp(); };
    parts.button = &button;
    parts.holdButton = &hold;

    auto& overGo = s.CreateObject("GameOver", &canvas);
    auto& gameOver = overGo.AddComponent<GameOver>();
    gameOver.button = &holdControl;
    gameOver.score = scoreGroup;
    parts.gameOver = &gameOver;

    auto& menuObject = s.CreateObject("MenuScript", &canvas);
    auto& menu = menuObject.AddComponent<MenuScript>();
    menu.manager = &gm;
    parts.menu = &menu;
    // On the menu a press anywhere (the space bar, a click on the play area) starts the game.
    holdControl.onPointerDown = [&button, &menu] {
        // A press on the menu starts the game and is not passed on, so it does not also count as a
        // press in play. Its release still goes to PointerUp, which can therefore come without a
        // PointerDown before it.
        if (menu.Showing()) menu.StartGame();
        else button.PointerDown();
    };

    BuildGameOver(s, canvas, gameOver, menu);
    AddPauseRunControls(s, gm, gameOver, menu);
    // BuildMenu runs first, as the argument of BuildTopRuns, so the lists are built on the menu's
    // controls and hide with them. The GameManager, the menu and GameOver then share this one
    // board.
    auto& board = BuildTopRuns(s, BuildMenu(s, canvas, menu));
    board.manager = &gm;
    gm.topRuns = &board;
    menu.board = &board;
    gameOver.board = &board;
    BuildSettings(s, canvas);
    // Finds its controls by searching the scene, so it has to follow the builders above.
    AddInputHints(s);

    // Over every screen: the player hears of progress that cannot be saved.
    auto& saveNotice = ui::Label(s, &canvas, "SaveNotice", {{0.5f, 1}, {0, -28}, {900, 36}}, 24, ui::kPink, "", 95);
    // Order 95 is above the settings screen's 90 to 93, so the notice shows there too.
    saveNotice.gameObject().AddComponent<save::SaveNotice>().label = &saveNotice;
    return parts;
}

// Call this after BuildHud, with the parts it returned: their pointers are used without a null
// check. It gives the button, GameOver and MenuScript their player, and gives the player its four
// swing labels.
void WireHud(Scene& s, const HudParts& parts, Player& player, Rope& rope) {
    // The swing score rides above the character.
    auto& swing = s.CreateObject("SwingScore", &player.gameObject());
    auto labels = ui::Stacked(s, &swing, "swingScoreText", {{0.5f, 0.5f}, {}, {200, 70}}, 44,
                              {"White", "Pink", "Green", "Purple"}, "0", 30);
    for (auto* label : labels) label->gameObject().AddComponent<platform::WorldAnchor>().screenOffset = {0, -70};
    parts.button->player = &player;
    parts.button->rope = &rope;
    parts.gameOver->player = &player;
    parts.menu->player = &player;
    player.swingScoreText_White = labels[0];
    player.swingScoreText_Pink = labels[1];
    player.swingScoreText_Green = labels[2];
    player.swingScoreText_Purple = labels[3];
}

// The template holds only a name and a function; no popup exists until the function runs. The
// function captures nothing, so it does not depend on the HUD staying alive, and each run builds a
// new root with three labels.
std::unique_ptr<platform::ObjectTemplate> MakeScorePopupTemplate() {
    auto tmpl = std::make_unique<platform::ObjectTemplate>();
    tmpl->name = "ScorePopup";
    tmpl->build = [](Scene& s) -> GameObject& {
        auto& root = s.CreateObject("ScorePopup");
        auto& popup = root.AddComponent<ScorePopup>();
        root.AddComponent<PopupMotion>();
        const char* colours[] = {"White", "Pink", "Green"};
        // Points at the popup's own handles in the same order as `colours`, so that one loop can
        // create each label and store it in the right field. A new colour needs an entry in both
        // lists and a higher loop limit.
        platform::Handle<platform::Text>* slots[] = {&popup.whiteText, &popup.pinkText, &popup.greenText};
        for (int i = 0; i < 3; ++i) {
            auto& label = s.CreateObject(std::string("popupText_") + colours[i], &root);
            auto& text = label.AddComponent<platform::Text>();
            text.fontSize = 40;
            text.color = ui::ColourNamed(colours[i]);
            // Layers the text like the multiplier rings: White at offset 0 with order 35 on top,
            // Pink at 2 with 34, Green at 4 with 33.
            text.sortingOrder = 35 - i;
            text.offset = {2.0f * static_cast<float>(i), 2.0f * static_cast<float>(i)};
            label.AddComponent<platform::WorldAnchor>();
            *slots[i] = &text;
        }
        return root;
    };
    return tmpl;
}

}  // namespace skyswing
