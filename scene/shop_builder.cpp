/*
 * Assembles the outfit shop from ui_kit pieces and wires it to the components that run it.
 * BuildShop makes the screen, popup and scroll first, then the preview, then one carousel per row,
 * because each box is handed pointers to the preview images and the popup. From then on control
 * runs through callbacks: a box press goes through PressBox to its CustomisationBox and the shared
 * CustomisationPanelScroll, while the step arrows drive that scroll directly. The callbacks hold
 * references to these components, so the components must live as long as the buttons do. The
 * finished panel is left inactive, and the SHOP buttons call ShopScreen::Open.
 */
#include "scene/shop_builder.h"

#include <array>
#include <string>

#include "flow/game_over.h"
#include "scene/hud_builder.h"
#include "scene/ui_kit.h"
#include "shop/carousel_window.h"
#include "shop/customisation_box.h"
#include "shop/customisation_panel_scroll.h"
#include "shop/outfit_retriever.h"
#include "shop/shop_screen.h"

namespace skyswing {

using platform::GameObject;
using platform::Scene;

namespace {

// Over the menu and the game-over screen; the settings screen stays above it.
constexpr int kOrder = 84;
// Measured from centre to centre: boxes 128 wide at a spacing of 150 leave gaps of 22 pixels.
constexpr float kBoxSpacing = 150;
constexpr platform::Vec2 kBoxSize{128, 156};
// A spacing of 178 leaves 6 pixels between the focus marks of neighbouring rows, which are 172
// high.
constexpr float kFirstRowY = 170, kRowSpacing = 178;

// The label is the box's skin, the last part of its icon path and the source of its display name,
// so renaming one changes all three. The label list in BuildPreview has to be kept in step by
// hand.
struct Outfit {
    const char* label;
    float price;  // a few good runs buy the dearest
};

// The order of every carousel: the free outfit first, then cheapest to dearest.
constexpr std::array<Outfit, 13> kOutfits{{{"Default", 0},
                                           {"BlackAndWhite", 10},
                                           {"CyanAndWhite", 15},
                                           {"CyanAndOrange", 20},
                                           {"CyanAndPurple", 25},
                                           {"GreenAndBlack", 30},
                                           {"GreenAndRed", 35},
                                           {"PurpleAndBlue", 40},
                                           {"YellowAndOrange", 50},
                                           {"Pink", 60},
                                           {"Pineapple", 75},
                                           {"Zolo", 90},
                                           {"Gold", 120}}};

// A row's part is also the folder of its icons and the ending of its object names. The idBase must
// differ from row to row, since it alone tells boxes of equal index apart.
struct Row {
    const char* part;     // "Head", "Body", "Legs"
    const char* caption;  // on screen
    int idBase;           // the free box is "000<n>", the others "<n><index>"
};
// The position in this array matters: BuildCarousel takes 0 as head, 1 as body and anything else
// as legs.
constexpr std::array<Row, 3> kRows{{{"Head", "HEAD", 1}, {"Body", "BODY", 2}, {"Legs", "LEGS", 3}}};

// Boxes and preview both get their sprite names here, so the two cannot drift apart: "Head" and
// "Gold" give "icon/Head/Gold".
std::string IconOf(const std::string& part, const std::string& label) { return "icon/" + part + "/" + label; }

// "0001".."0003" for the free boxes; "1" to "3" followed by two digits of the index for the rest.
std::string BoxId(const Row& row, std::size_t index) {
    if (index == 0) return "000" + std::to_string(row.idBase);
    // The padding keeps these ids at three digits: in the body row index 7 gives "207" and index
    // 12 gives "212". The id follows the place in kOutfits, so inserting or moving an outfit
    // changes the ids of others.
    return std::to_string(row.idBase) + (index < 10 ? "0" : "") + std::to_string(index);
}

// "YellowAndOrange" reads "YELLOW & ORANGE" on its box.
std::string DisplayName(const std::string& label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        // "BlackAndWhite" matches at i = 5. The test on i leaves a label that begins with "And"
        // whole, and the match is case-sensitive, so a lower-case "and" inside a word stays as it
        // is.
        if (label.compare(i, 3, "And") == 0 && i > 0) {
            out += " & ";
            // Two letters here and one by the loop's own step pass over the whole "And".
            i += 2;
            continue;
        }
        // The inner cast is needed because toupper is undefined for negative char values.
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(label[i])));
    }
    return out;
}

// A box press: the box buys or applies, then an owned box takes the carousel's selected look. The
// shop sound wraps the press and hears the box first, since it tells a purchase from the choice
// of an owned box by `unlocked`, which a purchase sets.
void PressBox(CustomisationBox& box, CustomisationPanelScroll& scroll) {
    box.ButtonClicked();
    // A box that is still locked after the press leaves the carousel's selection as it was.
    if (box.unlocked) scroll.ResetBoxes(box);
}

// Borrowed pointers to the three preview images, copied into each box so that all of them share
// the same preview.
struct Preview {
    platform::Image *head = nullptr, *body = nullptr, *legs = nullptr;
};

// Builds the three pieces from a small table. Each starts with the "Default" icon and gets an
// OutfitRetriever that holds the icon name of every outfit for that body part.
Preview BuildPreview(Scene& s, GameObject& panel) {
    auto& frame = ui::Panel(s, &panel, "ShopPreview", {{0, 0.5f}, {40, 10}, {230, 470}});
    ui::AddImage(frame, "", {0.16f, 0.1f, 0.34f, 0.9f}, kOrder + 1);
    ui::Label(s, &frame, "ShopPreviewCaption", {{0.5f, 0}, {0, 14}, {220, 36}}, 24, ui::kBlue, "WEARING", kOrder + 2);
    Preview preview;
    struct Piece {
        const char* part;
        float y, size;
        // A pointer to member, so the loop can store each image in its own field of Preview
        // without branching on the part.
        platform::Image* Preview::*slot;
    } pieces[] = {{"Head", 78, 130, &Preview::head}, {"Body", 186, 150, &Preview::body},
                  {"Legs", 300, 150, &Preview::legs}};
    for (const Piece& piece : pieces) {
        auto& o = ui::Panel(s, &frame, std::string("Preview") + piece.part, {{0.5f, 0}, {0, piece.y}, {piece.size, piece.size}});
        auto& image = ui::AddImage(o, IconOf(piece.part, "Default"), ui::kWhite, kOrder + 3);
        image.raycastTarget = false;
        auto& retriever = o.AddComponent<OutfitRetriever>();
        retriever.bodyPart = piece.part;
        retriever.image = &image;
        // This list and the labels below are paired by position, in an order that differs from
        // kOutfits. A new outfit needs an entry at the same place in both, as the loop runs over
        // the length of this one.
        std::string* icons[] = {&retriever.regular,      &retriever.blackAndWhite, &retriever.cyanAndOrange,
                                &retriever.cyanAndPurple, &retriever.cyanAndWhite,  &retriever.gold,
                                &retriever.greenAndBlack, &retriever.greenAndRed,   &retriever.pineapple,
                                &retriever.purpleandBlue, &retriever.yellowandOrange, &retriever.pink,
                                &retriever.Zolo};
        const char* labels[] = {"Default",       "BlackAndWhite", "CyanAndOrange", "CyanAndPurple", "CyanAndWhite",
                                "Gold",          "GreenAndBlack", "GreenAndRed",   "Pineapple",     "PurpleAndBlue",
                                "YellowAndOrange", "Pink",        "Zolo"};
        for (std::size_t i = 0; i < std::size(icons); ++i) *icons[i] = IconOf(piece.part, labels[i]);
        preview.*piece.slot = &image;
    }
    return preview;
}

// Builds one box with its background, name, icon and price tag, then hands those pieces to a
// CustomisationBox. The click is left unset here; BuildCarousel adds it, since it needs the
// scroll.
CustomisationBox& BuildBox(Scene& s, GameObject& strip, const Row& row, std::size_t index, const Preview& preview,
                           GameObject& popup) {
    const Outfit& outfit = kOutfits[index];
    auto& o = ui::Panel(s, &strip, std::string("Box") + row.part + outfit.label,
                        {{0.5f, 0.5f}, {kBoxSpacing * static_cast<float>(index), 0}, kBoxSize});
    auto& background = ui::AddImage(o, "shop/box_locked", ui::kWhite, kOrder + 4);
    // AddImage switches raycasts off, so the background must switch them on again for the box's
    // button to be pressed.
    background.raycastTarget = true;
    o.AddComponent<platform::UIButton>();
    ui::Label(s, &o, o.name() + "Name", {{0.5f, 1}, {0, -36}, {kBoxSize.x, 22}}, 12, ui::kWhite,
              DisplayName(outfit.label), kOrder + 6);
    // Placed at index times 150 from the strip's centre, the free box starts in the middle and the
    // last one, index 12, lies 1800 pixels to the right.
    auto& iconObject = ui::Panel(s, &o, o.name() + "Icon", {{0.5f, 0}, {0, 12}, {92, 92}});
    auto& icon = ui::AddImage(iconObject, IconOf(row.part, outfit.label), ui::kWhite, kOrder + 5);
    icon.raycastTarget = false;
    auto& tag = ui::Panel(s, &o, o.name() + "Price", {{0.5f, 1}, {0, -8}, {104, 28}});
    ui::AddImage(ui::Panel(s, &tag, o.name() + "PriceCoin", {{0, 0.5f}, {6, 0}, {26, 26}}), "ui/coin", ui::kWhite,
                 kOrder + 6);
    auto& price = ui::Label(s, &tag, o.name() + "PriceText", {{1, 0.5f}, {-6, 0}, {72, 30}}, 24, ui::kGreen, "0",
                            kOrder + 6);
    price.align = platform::TextAlign::Right;

    auto& box = o.AddComponent<CustomisationBox>();
    box.bodyPart = row.part;
    box.skin = outfit.label;
    box.price = outfit.price;
    box.objectID = BoxId(row, index);
    box.salePopup = &popup;
    box.icon = &icon;
    box.headIcon = preview.head;
    box.bodyIcon = preview.body;
    box.legsIcon = preview.legs;
    box.coinHolder = &tag;
    box.lockedBox = "shop/box_locked";
    box.unlockedBox = "shop/box_owned";
    box.selectedBox = "shop/box_selected";
    box.priceTxt = &price;
    return box;
}

// Builds one row: focus mark, caption, the strip of boxes inside its viewport and the two arrows.
// The boxes are children of the strip, so moving the strip's rectangle moves them all together.
void BuildCarousel(Scene& s, GameObject& panel, const Row& row, std::size_t rowIndex, CustomisationPanelScroll& scroll,
                   ShopScreen& screen, const Preview& preview, GameObject& popup) {
    // With 340 taken off, the three rows come to -170, 8 and 186.
    const float y = kFirstRowY + kRowSpacing * static_cast<float>(rowIndex) - 340;  // from the panel's centre
    auto& mark = ui::Panel(s, &panel, std::string("ShopFocus") + row.part, {{0.5f, 0.5f}, {140, y}, {900, 172}});
    ui::AddImage(mark, "ui/panel", {0.18f, 0.89f, 0.9f, 0.35f}, kOrder + 1);
    screen.rowMarks[rowIndex] = &mark;
    auto& caption = ui::Label(s, &panel, std::string("ShopCaption") + row.part, {{0.5f, 0.5f}, {-270, y - 66}, {120, 30}},
                              22, ui::kBlue, row.caption, kOrder + 2);
    caption.align = platform::TextAlign::Left;

    // Centred on 140 and 690 wide, the viewport spans -205 to 485. The arrows, 64 wide and centred
    // on -240 and 520, stand just outside it.
    auto& viewport = ui::Panel(s, &panel, std::string("ShopViewport") + row.part, {{0.5f, 0.5f}, {140, y + 6}, {690, 160}});
    auto& strip = ui::Panel(s, &viewport, std::string("ShopStrip") + row.part, {{0.5f, 0.5f}, {}, {kBoxSize.x, kBoxSize.y}});
    auto& stripRect = *strip.GetComponent<platform::RectTransform>();
    auto& window = viewport.AddComponent<CarouselWindow>();
    window.strip = &stripRect;
    // The second neighbours are centred 300 pixels out, within this 310; the third ones, at 450,
    // are beyond it.
    window.halfWidth = kBoxSpacing * 2 + 10;  // the centred box and two each side
    for (std::size_t i = 0; i < kOutfits.size(); ++i) {
        auto& box = BuildBox(s, strip, row, i, preview, popup);
        box.gameObject().GetComponent<platform::UIButton>()->onClick = [&box, &scroll] { PressBox(box, scroll); };
    }
    (rowIndex == 0 ? scroll.headscroll : rowIndex == 1 ? scroll.bodyScroll : scroll.LegsScroll) = &stripRect;

    // The arrows' callbacks outlive this call, so they keep a copy of this lambda, with the row
    // index held by value and the scroll by reference.
    auto step = [&scroll, rowIndex](int d) {
        if (rowIndex == 0) scroll.HeadScrolling(d);
        else if (rowIndex == 1) scroll.BodyScrolling(d);
        else scroll.LegsScrolling(d);
    };
    // The steps act on the press and take no keyboard highlight: the arrow keys step the
    // carousel of the highlighted box themselves.
    for (int direction : {-1, +1}) {
        auto& control = ui::Control(s, &panel, std::string(direction < 0 ? "ShopPrev" : "ShopNext") + row.part,
                                    {{0.5f, 0.5f}, {direction < 0 ? -240.0f : 520.0f, y + 6}, {64, 110}}, "ui/button",
                                    direction < 0 ? "<" : ">", nullptr, kOrder + 7);
        control.onPointerDown = [&screen, rowIndex, step, direction] {
            // Focus moves to the row whose arrow was pressed before the step is taken, so focus
            // and movement agree.
            screen.focusedRow = static_cast<int>(rowIndex);
            step(direction);
        };
    }
}

}  // namespace

// Call this after the menu and the game-over screen exist: both SHOP buttons are attached to
// objects found at this point, and a missing one simply gets no button.
ShopScreen& BuildShop(Scene& s, const HudParts& hud) {
    // The ShopScreen sits on an object beside "ShopPanel", not inside it, so hiding the panel
    // leaves the screen's own object active.
    auto& holder = s.CreateObject("Shop", hud.canvas);
    auto& screen = holder.AddComponent<ShopScreen>();

    auto& root = ui::FullScreen(s, hud.canvas, "ShopPanel");
    auto& dim = ui::AddImage(root, "", {0.03f, 0.01f, 0.08f, 0.85f}, kOrder);
    dim.raycastTarget = true;
    root.AddComponent<platform::UIButton>();  // presses on the screens behind go nowhere
    auto& panel = ui::Panel(s, &root, "ShopFrame", {{0.5f, 0.5f}, {}, {1220, 690}});
    ui::AddImage(panel, "", {0.07f, 0.04f, 0.16f, 0.97f}, kOrder + 1);
    ui::Label(s, &panel, "ShopTitle", {{0.5f, 0}, {0, 20}, {600, 64}}, 50, ui::kPink, "OUTFITS", kOrder + 2);
    auto& balance = ui::Panel(s, &panel, "ShopBalance", {{1, 0}, {-40, 26}, {210, 56}});
    ui::AddImage(ui::Panel(s, &balance, "ShopBalanceCoin", {{0, 0.5f}, {0, 0}, {48, 48}}), "ui/coin", ui::kWhite,
                 kOrder + 2);
    for (auto* text : ui::Stacked(s, &balance, "shopCoinValue", {{0, 0.5f}, {58, 0}, {150, 56}}, 38,
                                  {"White", "Blue", "Pink"}, "0", kOrder + 2)) {
        text->align = platform::TextAlign::Left;
        // The balance is drawn as three coloured copies, so the screen keeps all of them; updating
        // only one would show two numbers over each other.
        screen.balanceTexts.emplace_back(text);
    }

    // In the title's place while it shows.
    auto& popup = ui::Panel(s, &panel, "SalePopup", {{0.5f, 0}, {0, 14}, {520, 76}});
    // Twenty above the base order puts the popup over the title and the other parts of the panel,
    // the highest of which is at plus 7.
    ui::AddImage(popup, "ui/button", ui::kWhite, kOrder + 20);
    ui::Label(s, &popup, "SalePopupText", {{0.5f, 0.5f}, {}, {500, 70}}, 40, ui::kGreen, "NEW OUTFIT!", kOrder + 21);
    popup.SetActive(false);
    screen.salePopup = &popup;

    // One scroll serves all three carousels; BuildCarousel fills in its strip for each row.
    auto& scroll = root.AddComponent<CustomisationPanelScroll>();
    const Preview preview = BuildPreview(s, panel);
    for (std::size_t i = 0; i < kRows.size(); ++i) BuildCarousel(s, panel, kRows[i], i, scroll, screen, preview, popup);

    // Under the carousels' centres, so the highlight goes straight down to it and never sideways.
    auto& back = ui::Control(s, &panel, "ShopBackButton", {{0.5f, 1}, {140, -22}, {230, 66}}, "ui/button", "BACK",
                             [&screen] { screen.Close(); }, kOrder + 7);
    ui::Hint(s, back, "ESC", "B");
    const char* keys[] = {"ARROWS  CHOOSE", "ENTER  BUY OR WEAR"};
    for (int i = 0; i < 2; ++i)
        ui::Label(s, &panel, "ShopKeys" + std::to_string(i), {{0, 1}, {40, -56 + 26.0f * i}, {300, 26}}, 18, ui::kWhite,
                  keys[i], kOrder + 2)
            .align = platform::TextAlign::Left;

    screen.panel = &root;
    screen.scroll = &scroll;
    root.SetActive(false);

    // The ways in: beside the menu's settings, and on the game-over screen under its restart.
    if (GameObject* menu = s.Find("MenuControls")) {
        // Both SHOP buttons keep Control's default order of 80, so the backdrop at 84 covers them
        // while the shop is open.
        auto& open = ui::Control(s, menu, "ShopButton", {{0, 0}, {30, 30}, {240, 76}}, "ui/button", "SHOP",
                                 [&screen] { screen.Open(); });
        ui::Hint(s, open, "S", "");
    }
    if (hud.gameOver && hud.gameOver->Overlay) {
        auto& open = ui::Control(s, hud.gameOver->Overlay.Get(), "GameOverShopButton", {{0.5f, 0.88f}, {150, 0}, {260, 76}},
                                 "ui/button", "SHOP", [&screen] { screen.Open(); });
        ui::Hint(s, open, "S", "");
    }
    return screen;
}

}  // namespace skyswing
