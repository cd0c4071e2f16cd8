// Coins and the wallet: the flight to the counter, banking on arrival, the balance in the save
// table and on the HUD, and the wallet across a restart of the game.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ui/ui_components.h"
#include "save/simple_save.h"
#include "scene/coin_template.h"
#include "scene/template_store.h"
#include "shop/coin.h"
#include "shop/currency_manager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/rig.h"

namespace gameplay {
namespace {

using platform::Vec3;
using save::SimpleSave;

// The rig with a wallet whose counter stands still 50 units to the right of the character, and
// one coin from the real template.
class CoinRig : public IsolatedTest {
protected:
    static constexpr float kCounterDistance = 50;

    void SetUp() override {
        IsolatedTest::SetUp();
        rig_ = std::make_unique<Rig>(RigOptions{.playerAt = {0, 5}, .gravity = 0});
        rig_->player->walkforce = 0;
        auto& walletObject = rig_->scene.CreateObject("Wallet");
        wallet = &walletObject.AddComponent<skyswing::CurrencyManager>();
        wallet->manager = rig_->gm;
        rig_->gm->currencyManager = wallet;
        counter = &rig_->scene.CreateObject("Counter");
        counter->transform().SetPosition({kCounterDistance, 5, 0});
        wallet->coinUI = counter;
        template_ = skyswing::MakeCoinTemplate();
    }
    void TearDown() override {
        rig_.reset();
        IsolatedTest::TearDown();
    }

    // Loads the scene (the manager reads the stored balance on its first frame), then lays a
    // coin far from the character.
    skyswing::Coin& LayCoin() {
        rig_->Steps();
        auto& o = rig_->scene.Instantiate(*template_, {0, 40, 0});
        coinObject = &o;
        return *o.GetComponent<skyswing::Coin>();
    }
    // Moves the coin onto the character; the step's contacts start its collection.
    void Touch(skyswing::Coin& coin) {
        coin.transform().SetPosition(rig_->player->transform().position());
        ASSERT_TRUE(rig_->StepsUntil([&] { return coin.collected; }, 2));
    }
    // Moves the character onto the coin, wherever it is now, for one step.
    void TouchAgain(skyswing::Coin& coin) {
        rig_->player->transform().SetPosition(coin.transform().position());
        rig_->Steps();
    }
    [[nodiscard]] std::vector<std::string> HudTexts() const {
        return {rig_->gm->coinValueWhite->text, rig_->gm->CoinValueBlue->text, rig_->gm->CoinValuePink->text};
    }

    std::unique_ptr<Rig> rig_;
    skyswing::CurrencyManager* wallet = nullptr;
    platform::GameObject* counter = nullptr;
    platform::Handle<platform::GameObject> coinObject;
    std::unique_ptr<platform::ObjectTemplate> template_;
};

TEST_F(CoinRig, TouchedCoinBanksExactlyOneWhenItReachesTheCounter) {
    SimpleSave::Save("CoinCount", "12");
    auto& coin = LayCoin();
    ASSERT_EQ(wallet->coinCount, 12);
    Touch(coin);
    // The counter is 50 units away: 49 steps of flight bank nothing, a second touch neither.
    rig_->Steps(20);
    TouchAgain(coin);
    rig_->Steps(28);
    EXPECT_TRUE(coin.collected);
    EXPECT_EQ(wallet->coinCount, 12);
    EXPECT_EQ(SimpleSave::Load("CoinCount", ""), "12");
    EXPECT_NEAR(Distance(coin.transform().position(), counter->transform().position()), 1, 1e-4f);

    rig_->Steps();  // the 50th
    EXPECT_FALSE(coin.collected);
    EXPECT_EQ(coin.transform().position(), counter->transform().position());
    EXPECT_EQ(wallet->coinCount, 13);
    EXPECT_EQ(SimpleSave::Load("CoinCount", ""), "13");
    EXPECT_EQ(HudTexts(), (std::vector<std::string>{"13", "13", "13"}));  // in the same frame

    // Touched while its collect animation plays at the counter: still one coin.
    TouchAgain(coin);
    rig_->Seconds(skyswing::Coin::kCollectSeconds + 0.05);
    EXPECT_FALSE(coinObject);
    EXPECT_EQ(wallet->coinCount, 13);
    EXPECT_EQ(SimpleSave::Load("CoinCount", ""), "13");
}

TEST_F(CoinRig, CoinKeepsClosingInOnACounterThatMovesAway) {
    auto& coin = LayCoin();
    Touch(coin);
    rig_->Steps();  // the coin is the counter's now, 49 units short of it
    // The counter runs off faster than a coin flies, as it does behind a fast camera.
    for (int step = 0; step < 48; ++step) {
        counter->transform().SetPosition(counter->transform().position() + Vec3{2, 0, 0});
        rig_->Steps();
    }
    EXPECT_EQ(wallet->coinCount, 0);
    rig_->Steps();
    EXPECT_EQ(wallet->coinCount, 1);
}

TEST_F(CoinRig, SpendingStoresTheBalanceAndShowsItAtOnce) {
    struct Case {
        const char* stored;
        float spend;
        const char* left;
    } cases[] = {{"30", 25, "5"}, {"30", 30, "0"}, {"7", 0.5f, "6.5"}};
    LayCoin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        wallet->coinCount = skyswing::ParseStoredNumber(c.stored);
        wallet->DetractCoins(c.spend);
        EXPECT_EQ(SimpleSave::Load("CoinCount", ""), c.left);
        EXPECT_EQ(HudTexts(), (std::vector<std::string>{c.left, c.left, c.left}));
        EXPECT_EQ(skyswing::NumberText(skyswing::ParseStoredNumber(c.left)), c.left);
    }
}

class Wallet : public GameTest {};

TEST_F(Wallet, BankedCoinsSurviveARestartOfTheGame) {
    BuildWith(TestSection{}.With({"Wall", "wall", -70, kRoofTop, -68, 40}));
    StartRun();
    auto* store = scene().FindObjectOfType<skyswing::TemplateStore>();
    ASSERT_NE(store, nullptr);
    auto& coin = scene().Instantiate(*store->Find("Coin"), PlayerPosition(), {}, &Object("CoinInstances"));
    platform::Handle<platform::GameObject> placed = coin;
    // Banked before the wall ends the run, whose end saves the grown balance.
    ASSERT_TRUE(FramesUntil([&] { return !placed; }, 3));
    ASSERT_TRUE(FramesUntil([&] { return !player->playerAlive; }, 5));
    // The save worker writes on its own thread, in real time.
    for (int tries = 0; tries < 400 && !SaveFileExists(); ++tries) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(SaveFileExists());

    DropScene();
    ForgetInstances();
    SimpleSave::ResetForTests();  // a new process: an empty table until the file is loaded
    ASSERT_TRUE(Build(sections_.Path()));
    Frames(2);
    EXPECT_EQ(scene().FindObjectOfType<skyswing::CurrencyManager>()->coinCount, 1);
    EXPECT_EQ(Object("coinValue_White").GetComponent<platform::Text>()->text, "1");
}

}  // namespace
}  // namespace gameplay
