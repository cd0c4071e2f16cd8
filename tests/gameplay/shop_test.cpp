// The outfit shop in the real scene: buying boxes, what a purchase leaves in the save file and
// across a relaunch, the free boxes, dressing the character and the preview, the selected
// looks, the carousels, and the outfit choices kept in the preference store.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "app/character_rig.h"
#include "app/key_bindings.h"
#include "flow/game_settings.h"
#include "platform/core/preferences.h"
#include "platform/render/sprite_library.h"
#include "save/save_file.h"
#include "save/simple_save.h"
#include "shop/currency_manager.h"
#include "shop/customisation_box.h"
#include "shop/customisation_panel_scroll.h"
#include "shop/outfit_retriever.h"
#include "shop/player_outfit_manager.h"
#include "shop/shop_screen.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

using platform::Preferences;
using save::SimpleSave;
using skyswing::CustomisationBox;

// Test fixture: Launch sets shop and outfits, and only OpenShop sets scroll, so a test that calls
// Box must have opened the shop in the current scene first. All three pointers, and any box
// reference, belong to one scene and must be fetched again after Quit or Relaunch.
class Shop : public GameTest {
protected:
    // The game as launched: the real scene, the dressed runner, the save file loaded.
    void Launch() {
        // A failed ASSERT here leaves only this helper and the calling test goes on, so later
        // failures in that test may merely follow from this one.
        ASSERT_TRUE(Build());
        skyswing::DressRunner(scene(), Object("Player"));
        Frames(2);
        shop = scene().FindObjectOfType<skyswing::ShopScreen>(true);
        outfits = scene().FindObjectOfType<skyswing::PlayerOutfitManager>(true);
        ASSERT_TRUE(shop && outfits);
    }
    // The game quits; what it stored stays in the data folder.
    void Quit() {
        // The stored data has to survive while everything held in memory goes: the scene, the
        // registered instances, the save table and the cached preferences. Whatever the next
        // Launch finds can then only have come from the data folder.
        DropScene();
        ForgetInstances();
        SimpleSave::ResetForTests();
        ForgetPreferences();
    }
    // A new launch on the same data folder.
    void Relaunch() {
        Quit();
        Launch();
    }
    void OpenShop() {
        shop->Open();
        Frames(1);
        // Looked up after Open and again on every call, since each launch builds new carousels.
        // Launch does not refresh this pointer, so after Relaunch it is stale until the shop is
        // opened again.
        scroll = scene().FindObjectOfType<skyswing::CustomisationPanelScroll>();
        ASSERT_NE(scroll, nullptr);
    }
    [[nodiscard]] CustomisationBox& Box(const std::string& part, const std::string& skin) const {
        // Any part other than "Head" or "Body" falls through to the legs list, so a misspelt part
        // searches the legs.
        const auto& boxes = part == "Head" ? scroll->headObjects : part == "Body" ? scroll->bodyObjects : scroll->legsObjects;
        for (const auto& box : boxes)
            if (box->skin == skin) return *box;
        // An unknown skin is recorded as a failure, but the first box is still returned because a
        // reference must refer to something. The test continues with that wrong box, so read this
        // message before the later ones.
        ADD_FAILURE() << "no " << part << " box sells " << skin;
        return *boxes.front();
    }
    void SetBalance(float coins) const {
        // Changes only the count in memory. The "CoinCount" save entry keeps its old value until
        // something saves it, so a test that checks the entry after a refused purchase has to
        // store it separately.
        skyswing::CurrencyManager::Instance->coinCount = coins;
    }
    // The save file as the save worker leaves it, waited for in real time: no frame runs, as
    // if the game were killed right after the purchase.
    [[nodiscard]] bool FileHolds(const std::string& key, const std::string& value) const {
        // Polls up to 400 times with 5 ms between tries, so a missing value costs at least 2
        // seconds before false comes back. A file that can't be read yet counts as not ready: the
        // exception is swallowed and the next try reads it afresh. Values are compared as text, so
        // "40" would not match "40.0".
        for (int tries = 0; tries < 400; ++tries) {
            if (SaveFileExists()) {
                try {
                    for (const auto& [k, v] : save::ReadSaveTable(SaveFilePath()))
                        if (k == key && v == value) return true;
                } catch (const std::exception&) {
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    [[nodiscard]] std::vector<std::string> SlotLabels() const {
        std::vector<std::string> labels;
        // Labels come in the order of Slots(), which the tests compare position by position. An
        // empty slot still adds an entry, so the later positions do not shift.
        for (auto* slot : outfits->Slots()) labels.push_back(slot->Get() ? (*slot)->label() : "<none>");
        return labels;
    }

    skyswing::ShopScreen* shop = nullptr;
    skyswing::PlayerOutfitManager* outfits = nullptr;
    skyswing::CustomisationPanelScroll* scroll = nullptr;
};

// Checks the price boundary from both sides with a 30-coin box: 30 coins buy it and leave 0, 29
// are refused and stay 29, and 31 leave 1.
TEST_F(Shop, PurchaseNeedsThePriceAndNoMore) {
    struct Case {
        float balance;
        bool bought;
        const char* left;
    } cases[] = {{30, true, "0"}, {29, false, "29"}, {31, true, "1"}};
    Launch();
    OpenShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        CustomisationBox& box = Box("Legs", "GreenAndBlack");  // 30 coins
        ASSERT_EQ(box.price, 30);
        SetBalance(c.balance);
        // The refused case expects to read "29" back from the save table, and a refusal is
        // expected to write nothing there, so the starting balance is stored beforehand.
        SimpleSave::Save("CoinCount", skyswing::NumberText(c.balance));
        // Without this, a refusal logged by an earlier case would be counted for this click.
        log_.Clear();
        // Read before the click, since an outfit bought in an earlier case may still be worn. A
        // refusal has to leave whatever was worn, not necessarily the default.
        const std::string worn = outfits->legChoice;
        box.ButtonClicked();
        EXPECT_EQ(box.unlocked, c.bought);
        EXPECT_EQ(SimpleSave::Load("CoinCount", ""), c.left);
        EXPECT_EQ(SimpleSave::Load(box.objectID, "locked"), c.bought ? "unlocked" : "locked");
        EXPECT_EQ(log_.Count("Not enough moneys"), c.bought ? 0 : 1);
        EXPECT_EQ(outfits->legChoice, c.bought ? "GreenAndBlack" : worn);
        if (c.bought) {
            // The key is deleted before the relaunch, because a box takes its unlocked state from
            // the save when the scene is built again. After a refusal the box is still locked, so
            // the next case can use the same scene.
            SimpleSave::DeleteKey(box.objectID);  // lock it again for the next case
            Relaunch();
            OpenShop();
        }
    }
}

TEST_F(Shop, PurchaseReachesTheFileAtOnceAndOutlivesARelaunch) {
    Launch();
    OpenShop();
    SetBalance(100);
    CustomisationBox& pink = Box("Body", "Pink");
    // Copied rather than referenced, as the box goes away with its scene.
    const std::string id = pink.objectID;
    pink.ButtonClicked();
    ASSERT_TRUE(pink.unlocked);
    // No frame runs between the click and these checks, so a save that waited for the next frame
    // would fail here. Pink costs 60: 100 - 60 leaves the 40 expected in the file and again after
    // the relaunch.
    EXPECT_TRUE(FileHolds(id, "unlocked"));
    EXPECT_TRUE(FileHolds("CoinCount", "40"));

    Relaunch();
    EXPECT_EQ(skyswing::CurrencyManager::Instance->coinCount, 40);
    EXPECT_EQ(outfits->bodyChoice, "Pink");
    OpenShop();
    CustomisationBox& again = Box("Body", "Pink");
    EXPECT_TRUE(again.unlocked);
    EXPECT_FALSE(again.coinHolder->activeSelf());  // no price tag on a bought box
    EXPECT_FALSE(again.selected);                 // the selected look is not kept
    EXPECT_EQ(scroll->bodyTarget, 9);              // the carousel opens on the worn outfit
}

TEST_F(Shop, CoinsBankedAfterAPurchaseReachTheFileAtTheRunsEnd) {
    BuildWith(TestSection{}.With({"Wall", "wall", -70, kRoofTop, -68, 40}));
    skyswing::DressRunner(scene(), Object("Player"));
    // Stored before the first frames, so the currency manager starts from 50 as it would from an
    // earlier session. This test builds its own scene without Launch, so outfits stays null here.
    SimpleSave::Save("CoinCount", "50");
    Frames(2);
    shop = scene().FindObjectOfType<skyswing::ShopScreen>(true);
    OpenShop();
    Box("Body", "GreenAndRed").ButtonClicked();  // 35 of the 50
    // Waiting for 15 first shows that the purchase has been written. The 16 expected at the end
    // must then come from a second save, made after the coin was added and the run ended.
    ASSERT_TRUE(FileHolds("CoinCount", "15"));
    shop->Close();
    StartRun();
    skyswing::CurrencyManager::Instance->AddCoin();  // as a coin does on arrival
    ASSERT_TRUE(FramesUntil([&] { return !player->playerAlive; }, 5));  // the wall
    EXPECT_TRUE(FileHolds("CoinCount", "16"));
}

TEST_F(Shop, OnlyTheThreeFreeBoxesStartUnlocked) {
    Launch();
    OpenShop();
    int unlocked = 0;
    for (const auto* boxes : {&scroll->headObjects, &scroll->bodyObjects, &scroll->legsObjects})
        for (const auto& box : *boxes) {
            SCOPED_TRACE(box->objectID);
            // The expected state is derived twice, from the id and from the skin, so a free box
            // that sold something other than Default would fail, and so would a locked Default.
            const bool free = box->objectID == "0001" || box->objectID == "0002" || box->objectID == "0003";
            EXPECT_EQ(box->unlocked, free);
            EXPECT_EQ(box->unlocked, box->skin == "Default");
            EXPECT_EQ(box->gameObject().GetComponent<platform::Image>()->sprite,
                      box->unlocked ? box->unlockedBox : box->lockedBox);
            // A bool adds 0 or 1, so this counts the unlocked boxes over all three carousels. The
            // total also catches a free id that is missing altogether, which the checks inside the
            // loop can't see.
            unlocked += box->unlocked;
        }
    EXPECT_EQ(unlocked, 3);
    // The free boxes are open without any save entry, so being unlocked does not prove that a key
    // was stored.
    EXPECT_FALSE(SimpleSave::ExistKey("0001"));
}

TEST_F(Shop, EveryOutfitIsSoldForEveryPartAtPricesAFewRunsAfford) {
    Launch();
    OpenShop();
    // One set gathers the ids of all three carousels, while the set of labels starts anew for
    // each. The same skin may therefore appear once per part, but an id shared by two boxes
    // shrinks the total below 3 × 13 = 39, and buying one of them would then unlock the other too.
    std::set<std::string> ids;
    for (const auto* boxes : {&scroll->headObjects, &scroll->bodyObjects, &scroll->legsObjects}) {
        std::set<std::string> labels;
        for (const auto& box : *boxes) {
            labels.insert(box->skin);
            ids.insert(box->objectID);
            EXPECT_LE(box->price, 120) << box->skin;
        }
        EXPECT_EQ(labels.size(), 13u);
    }
    EXPECT_EQ(ids.size(), 39u);  // each box its own save entry
}

TEST_F(Shop, ClickingAnOwnedBoxCostsNothingAndDressesTheCharacterAndThePreview) {
    Launch();
    OpenShop();
    SetBalance(200);
    CustomisationBox& gold = Box("Body", "Gold");
    gold.ButtonClicked();  // bought: 80 left
    CustomisationBox& plain = Box("Body", "Default");
    plain.ButtonClicked();
    // Still 80: wearing the owned Default box takes nothing from what the Gold purchase left. The
    // second click on Gold below checks the same for a box that was bought rather than free.
    EXPECT_EQ(skyswing::CurrencyManager::Instance->coinCount, 80);
    EXPECT_EQ(outfits->bodyChoice, "Default");
    EXPECT_EQ(Object("PreviewBody").GetComponent<platform::Image>()->sprite, plain.icon->sprite);
    gold.ButtonClicked();
    EXPECT_EQ(skyswing::CurrencyManager::Instance->coinCount, 80);
    EXPECT_EQ(Object("PreviewBody").GetComponent<platform::Image>()->sprite, "icon/Body/Gold");
    // Only body boxes were clicked, so the head preview must still show its first picture.
    EXPECT_EQ(Object("PreviewHead").GetComponent<platform::Image>()->sprite, "icon/Head/Default");
}

TEST_F(Shop, SelectedLooksLeaveLockedBoxesAlone) {
    Launch();
    OpenShop();
    log_.Clear();
    CustomisationBox& locked = Box("Head", "Zolo");
    // Taken as a copy before the calls, to show that selecting and resetting both leave a locked
    // box's picture as it was.
    const std::string look = locked.gameObject().GetComponent<platform::Image>()->sprite;
    locked.SelectedSprite();
    locked.ResetSprite();
    EXPECT_FALSE(locked.selected);
    EXPECT_EQ(locked.gameObject().GetComponent<platform::Image>()->sprite, look);
    EXPECT_FALSE(SimpleSave::ExistKey("Selected"));
    // Gives a wrongly requested save 30 frames to reach the disk, since checking at once could
    // miss it. This also relies on launching and opening the shop writing no save file themselves.
    Frames(30);
    EXPECT_FALSE(SaveFileExists());  // no save request was made

    CustomisationBox& owned = Box("Head", "Default");
    owned.SelectedSprite();
    EXPECT_TRUE(owned.selected);
    EXPECT_EQ(owned.gameObject().GetComponent<platform::Image>()->sprite, owned.selectedBox);
    EXPECT_TRUE(FileHolds("Selected", "true"));
}

TEST_F(Shop, ResetBoxesSelectsInItsOwnCarouselOnly) {
    Launch();
    OpenShop();
    SetBalance(200);
    Box("Head", "Pink").ButtonClicked();
    Box("Body", "Pink").ButtonClicked();
    Box("Body", "Pink").SelectedSprite();
    // Both Pink boxes are marked selected beforehand, so the test can tell a reset that clears
    // only the head carousel from one that clears everything or nothing.
    Box("Head", "Pink").SelectedSprite();
    CustomisationBox& head = Box("Head", "Default");
    scroll->ResetBoxes(head);
    // Every head box shows what it is: the chosen one selected, the other owned one owned,
    // the rest locked.
    for (const auto& box : scroll->headObjects) {
        SCOPED_TRACE(box->skin);
        // Compares addresses, not skins, so exactly one object counts as chosen.
        const bool chosen = box.Get() == &head;
        EXPECT_EQ(box->selected, chosen);
        const std::string look = chosen ? box->selectedBox : box->unlocked ? box->unlockedBox : box->lockedBox;
        EXPECT_EQ(box->gameObject().GetComponent<platform::Image>()->sprite, look);
    }
    EXPECT_TRUE(Box("Body", "Pink").selected);  // another carousel, untouched
}

TEST_F(Shop, CarouselsStepWithinTheirEndsAndOnlyTheCentreTakesClicks) {
    Launch();
    OpenShop();
    struct Case {
        int from, step, to;
    } cases[] = {{0, -1, 0}, {12, +1, 12}, {11, +3, 12}, {2, -5, 0}, {3, +2, 5}};
    // Targets are clamped to 0..12 rather than wrapped: 11 + 3 gives 14 and stops at 12, 2 - 5
    // gives -3 and stops at 0, while 3 + 2 stays 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.step));
        // Set directly, so that each case starts from its own position whatever the last one left.
        scroll->legsTarget = c.from;
        scroll->LegsScrolling(c.step);
        EXPECT_EQ(scroll->legsTarget, c.to);
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(scroll->legsObjects[i]->gameObject().GetComponent<platform::UIButton>()->interactable, i == c.to);
        // The centred box sits on the strip's anchor, the viewport's centre.
        const auto* box = scroll->legsObjects[c.to]->gameObject().GetComponent<platform::RectTransform>();
        const auto* viewport = Object("ShopViewportLegs").GetComponent<platform::RectTransform>();
        // Measured without running a frame, because a step puts the strip at its final place at
        // once and the glide begins with the next frame. Running a frame first would measure a
        // strip still on its way.
        const platform::Rect b = box->ScreenRect(1280, 720), v = viewport->ScreenRect(1280, 720);
        EXPECT_NEAR(b.x + b.w / 2, v.x + v.w / 2, 0.01f);
    }
}

TEST_F(Shop, AStepGlidesTheStripToItsPlaceAndReducedMotionJumps) {
    Launch();
    OpenShop();
    auto* strip = Object("ShopStripHead").GetComponent<platform::RectTransform>();
    const float from = strip->anchoredPosition.x;
    scroll->HeadScrolling(+2);
    // Read straight after the step, this is already the resting position. The next frame moves the
    // strip back towards where it started and glides it in, which is why x is greater than this
    // value one frame later. Stepping forward moves the strip left, so x falls.
    const float to = strip->anchoredPosition.x;
    ASSERT_LT(to, from);
    Frames(1);
    EXPECT_GT(strip->anchoredPosition.x, to);  // on its way
    EXPECT_LT(strip->anchoredPosition.x, from);
    Seconds(1);
    EXPECT_EQ(strip->anchoredPosition.x, to);

    skyswing::GameSettings reduced = skyswing::GameSettings::Current();
    reduced.reducedMotion = true;
    skyswing::GameSettings::Apply(reduced);
    scroll->HeadScrolling(-2);
    const float back = strip->anchoredPosition.x;
    Frames(1);
    // With reduced motion the frame after the step must not move the strip back, so the position
    // set by the step is also the one shown.
    EXPECT_EQ(strip->anchoredPosition.x, back);
}

TEST_F(Shop, FirstLaunchWearsDefaultEverywhereAndABodyChoiceLastsAcrossLaunches) {
    Launch();
    // The fallback differs from "Default", so these pass only if the first launch really wrote all
    // three keys.
    for (const char* key : {"headSkin", "bodySkin", "legsSkin"}) EXPECT_EQ(Preferences::GetString(key, ""), "Default");
    EXPECT_EQ(SlotLabels(), std::vector<std::string>(14, "Default"));

    outfits->SetBody("Gold");
    // Slot 0 and slots 8 to 13 keep Default and slots 1 to 7 turn Gold: seven of the 14 slots
    // follow the body choice. Reordering Slots() would break this list even if the character
    // looked the same.
    const std::vector<std::string> dressed{"Default", "Gold",    "Gold",    "Gold",    "Gold",
                                           "Gold",    "Gold",    "Gold",    "Default", "Default",
                                           "Default", "Default", "Default", "Default"};
    EXPECT_EQ(SlotLabels(), dressed);
    EXPECT_EQ(outfits->torso->category(), "Torso");
    EXPECT_EQ(outfits->handR->category(), "RightHand");
    Relaunch();
    EXPECT_EQ(SlotLabels(), dressed);
}

TEST_F(Shop, CarouselOpensOnTheWornOutfitMatchedWithExactCase) {
    struct Case {
        const char* stored;
        int target;
    } cases[] = {{"Gold", 12}, {"Pink", 9}, {"gold", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Must come before Launch, as the choice is read while the scene starts. Quit at the end
        // of each case lets the next one start with its own value.
        Preferences::SetString("bodySkin", c.stored);
        Launch();
        OpenShop();
        // A label that matches no skin exactly opens the carousel at index 0: "Gold" is the last
        // box, 12, but "gold" gives 0.
        EXPECT_EQ(scroll->bodyTarget, c.target);
        EXPECT_TRUE(scroll->bodyObjects[c.target]->gameObject().GetComponent<platform::UIButton>()->interactable);
        Quit();
    }
}

TEST_F(Shop, PreviewIconsShowTheStoredLabelsOrKeepTheirPicture) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {{"Pink", "icon/Legs/Pink"}, {"Zolo", "icon/Legs/Zolo"}, {"pink", "icon/Legs/Default"},
                 {"Nothing", "icon/Legs/Default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Preferences::SetString("legsSkin", c.stored);
        Launch();
        OpenShop();
        // A label without a matching outfit, such as "pink" in lower case, leaves the Default
        // picture in place instead of clearing it.
        EXPECT_EQ(Object("PreviewLegs").GetComponent<platform::Image>()->sprite, c.shown);
        Quit();
    }
}

// Through the keys a player uses: S opens the shop from the menu, the arrows step the
// highlighted carousel, Enter buys or wears its centred box, and Escape goes back to the menu.
TEST_F(Shop, ArrowsStepEnterBuysOrWearsAndEscapeLeaves) {
    Launch();
    // 12 coins lie between the two prices tried below: the box at index 2 costs 15 and is refused,
    // the one at index 1 costs 10 and leaves 2.
    SetBalance(12);
    skyswing::HandleGameKey(scene(), "S");
    ASSERT_TRUE(shop->IsOpen());
    // The key opened the shop, not OpenShop, so the carousels have to be fetched here.
    scroll = scene().FindObjectOfType<skyswing::CustomisationPanelScroll>();
    shop->FocusRow(+1);  // the body carousel, as the Down key's highlight makes it
    skyswing::HandleGameKey(scene(), "Left");  // already at the first box
    EXPECT_EQ(scroll->bodyTarget, 0);
    skyswing::HandleGameKey(scene(), "Right");
    skyswing::HandleGameKey(scene(), "Right");
    ASSERT_EQ(scroll->bodyObjects[2]->price, 15);
    skyswing::HandleGameKey(scene(), "Return");
    EXPECT_FALSE(scroll->bodyObjects[2]->unlocked);
    skyswing::HandleGameKey(scene(), "Left");
    skyswing::HandleGameKey(scene(), "Return");  // 10 coins
    EXPECT_TRUE(scroll->bodyObjects[1]->unlocked);
    EXPECT_EQ(skyswing::CurrencyManager::Instance->coinCount, 2);
    EXPECT_EQ(outfits->bodyChoice, scroll->bodyObjects[1]->skin);
    skyswing::HandleGameKey(scene(), "Return");  // again: worn, nothing spent, the selected look
    EXPECT_EQ(skyswing::CurrencyManager::Instance->coinCount, 2);
    EXPECT_TRUE(scroll->bodyObjects[1]->selected);

    skyswing::HandleGameKey(scene(), "Escape");
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_TRUE(Active("StartButton"));  // back on the menu
}

}  // namespace
}  // namespace gameplay
