// The HUD in the game as it is wired: the sample battle map (without its enemies), the real player
// character and the field's HUD parts, keys held as a player holds them. The item ring uses an item,
// the skill ring moves, the acquisition window announces the bag, a poison shows its icon over the
// hero, and the HUD pass draws its parts in their places and order.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/actor/TPlayerChar.h"
#include "game/data/TGameData.h"
#include "game/shell/TInput.h"
#include "game/ui/TFieldHudParts.h"
#include "game/ui/TGetRender.h"
#include "game/ui/TGlyphTable.h"
#include "game/ui/TItemRing.h"
#include "game/ui/TPlayerHudParts.h"
#include "game/ui/TSkillRing.h"
#include "game/ui/TStatusIcons.h"
#include "platform/window/InputState.h"
#include "sound/TDSound8.h"
#include "sound/TSound8.h"
#include "sound/TSoundSet8.h"
#include "tests/game/app/GameFieldFixture.h"
#include "tools/datakit/SampleMaps.h"

namespace {

using namespace fieldscenetest;
using L = datakit::SampleMapLayout;

// Fixture on the sample battle map with its fade finished; SetUp checks the concrete player and
// HUD types so the casting accessors below cannot fail in a test body.
class HudScenario : public GameFieldFixture {
 protected:
  // The base SetUp must run before OpenMap, and the fade must end before any test ticks. A failed
  // ASSERT here stops the test before Hero() or Hud() could throw std::bad_cast.
  void SetUp() override {
    GameFieldFixture::SetUp();
    OpenMap("03.pbms/field");
    FinishOpeningFade();
    ASSERT_NE(dynamic_cast<TPlayerChar*>(field->GetPlayer()), nullptr);
    ASSERT_NE(dynamic_cast<TFieldHudParts*>(field->GetHud()), nullptr);
  }
  void TearDown() override {
    // Releases every key before the base teardown, so no key held by Hold or SetKeyDown stays down
    // after the test, even one that stopped early.
    plat::ReleaseAllKeys();
    GameFieldFixture::TearDown();
  }

  // A dynamic_cast to a reference throws rather than yielding null. SetUp has already asserted the
  // types.
  TPlayerChar& Hero() { return dynamic_cast<TPlayerChar&>(*field->GetPlayer()); }
  TFieldHudParts& Hud() { return dynamic_cast<TFieldHudParts&>(*field->GetHud()); }
  TItemRing& ItemRing() { return *Hud().GetItemRing(); }
  TGetRender& Messages() { return *Hud().GetMessageWindow(); }

  // One tick with the buttons held through it.
  void Hold(uint32_t buttons) {
    // Bit k of buttons drives TInput::kDefaultKeys[k]. Every button is written each call, so bits
    // left out are released: Hold(kButtonD | kButtonDown) holds those two keys and lets go of all
    // others, and Hold(0) releases everything.
    for (int k = 0; k < TInput::kButtonCount; ++k)
      plat::SetKeyDown(static_cast<int>(TInput::kDefaultKeys[k]), (buttons >> k & 1) != 0);
    Tick();
  }
  static bool Played(int32_t id) {
    // Looks in sound set 0. The sound is stopped after it is checked, so the next call reports
    // true only for a new play; this is what lets "held: no second move" be told apart from the
    // first move.
    TCountedPtr<TSoundSet8> effects = TDSound8::Get().Find(0);
    TCountedPtr<TSound8> sound = effects->GetSound(id);
    const bool playing = sound && sound->GetState() == TSound8::kPlaying;
    effects->Stop(id);
    return playing;
  }
  // The two count glyphs of a ring slot, as the characters they show.
  std::string CountShown(int32_t slot) {
    std::string shown;
    // Each of the slot's two count glyphs is matched against the glyphs of '#' and the ten digits.
    // A glyph matching none shows as '?', so five of an item reads "#5".
    for (int32_t place = 0; place < 2; ++place) {
      const TSprite8& digit = ItemRing().GetWheel().GetCountDigit(slot, place);
      char found = '?';
      for (char c : std::string("#0123456789"))
        if (SameCut(digit, Hud().GetGlyphTable()->GetGlyph(c))) found = c;
      shown += found;
    }
    return shown;
  }
  static bool SameCut(const TSprite8& a, const TSprite8& b) {
    // Compares only the texture coordinates of the four corners and the texture name, not
    // positions, so a glyph drawn anywhere on screen matches the table's glyph.
    for (int k = 0; k < 4; ++k)
      if (a.vertices[k].u != b.vertices[k].u || a.vertices[k].v != b.vertices[k].v) return false;
    return a.texture.GetName() == b.texture.GetName();
  }
  int Owned(uint32_t id) {
    TItemEntry* entry = TGameData::Instance()->FindItem(id);
    // An item with no entry counts as zero owned.
    return entry ? entry->count : 0;
  }
};

TEST_F(HudScenario, TheRingKeyOpensTheItemRingDownSelectsTheFirstItemAndLettingGoUsesIt) {
  ASSERT_EQ(Owned(1), 5) << "a new game's five of item 1, on ring entry 1";
  // The first tick with D held opens the ring with its cursor on slot 0.
  Hold(kButtonD);
  EXPECT_TRUE(ItemRing().IsOpen());
  // Down, with D still held, moves the cursor from slot 0 to slot 1.
  Hold(kButtonD | kButtonDown);
  EXPECT_EQ(ItemRing().GetCursor(), 1);
  EXPECT_TRUE(Played(TItemRing::kSoundTurn));
  EXPECT_EQ(CountShown(1), "#5");
  EXPECT_EQ(Hero().GetMode(), 0u) << "the character does not take the pad while the ring has it";
  Hold(kButtonD);
  // Letting go of D is what uses the item under the cursor. The tick before keeps D down, so the
  // release falls on this tick.
  Hold(0);
  EXPECT_EQ(Hero().GetRingItem(), 1u) << "the hero uses item 1";
  EXPECT_EQ(Hero().GetMode(), 18u);

  // Waits at most 300 ticks for both the item-use motion to end and the ring to finish closing.
  for (int i = 0; i < 300 && (Hero().GetMode() == 18 || !ItemRing().IsClosed()); ++i) Hold(0);
  ASSERT_TRUE(ItemRing().IsClosed());
  ASSERT_NE(Hero().GetMode(), 18u) << "the item-use motion has ended";
  // Two ticks with D held reopen the ring, so its cursor and counts can be read afresh.
  Hold(kButtonD);
  Hold(kButtonD);
  EXPECT_EQ(ItemRing().GetCursor(), 0) << "each opening starts at slot 0";
  EXPECT_EQ(Owned(1), 4) << "one used";
  EXPECT_EQ(CountShown(1), "#4") << "the next opening shows what is left";
  Hold(0);
  EXPECT_NE(Hero().GetMode(), 18u) << "let go on the empty slot, the ring uses nothing";
  for (int i = 0; i < 30; ++i) Hold(0);
  EXPECT_EQ(Owned(1), 4);
}

TEST_F(HudScenario, TheBagIsAnnouncedBehindTheAreasTitleAndSlidesInToX376In20Updates) {
  // The text the window is expected to show for the bag item.
  const std::string bag = TGetRender::Compose({TGetRender::kItem, L::kBagItem, ""});
  const int bags = Owned(L::kBagItem);
  // Standing on the bag's spot, facing +z, is enough for the next tick to pick it up.
  Hero().PlaceAt(D3DXVECTOR3(L::kBagAt.x, 0, L::kBagAt.z), D3DXVECTOR3(L::kBagAt.x, 0, L::kBagAt.z + 1));
  Tick();
  ASSERT_EQ(Owned(L::kBagItem), bags + 1) << "the hero picked up the bag";
  int ticks = 0;
  // Bounded at 400 ticks, so a window that never shows the bag fails the assert below instead of
  // hanging.
  while (Messages().GetShownText() != bag && ticks < 400) {
    Tick();
    ++ticks;
  }
  ASSERT_EQ(Messages().GetShownText(), bag);
  EXPECT_GT(ticks, 20) << "the area's title went first";
  EXPECT_TRUE(Messages().IsSlidingIn());
  // The first update reads 627; 18 more leave it short of 376; the next, the 20th update, lands on
  // 376.
  EXPECT_EQ(Messages().GetX(), 627) << "its first update";
  Ticks(18);
  EXPECT_NE(Messages().GetX(), 376);
  Tick();
  EXPECT_EQ(Messages().GetX(), 376) << "after 20 updates";
}

// The keys A and S as the README binds them (buttons F and G, bits 0x200 and 0x400 of the pad):
// A steps the skill ring's cursor back, S forward, once a press.
TEST_F(HudScenario, TheKeysAAndSMoveTheSkillRingBackAndForward) {
  // Held by reference, so each read sees the ring's live cursor.
  const TSkillRing& ring = *Hud().GetSkillRing();
  ASSERT_EQ(ring.GetCursor(), 0);
  struct KeyPress {
    char key;
    uint32_t bit;
    int cursor;  // where the cursor stands after the press
  };
  // From cursor 0 over five cells: A wraps back to 4, S wraps forward to 0, S steps to 1, and A
  // returns to 0.
  for (const KeyPress& press : {KeyPress{'A', 0x200, 4}, KeyPress{'S', 0x400, 0}, KeyPress{'S', 0x400, 1},
                                KeyPress{'A', 0x200, 0}}) {
    SCOPED_TRACE(std::string("key ") + press.key);
    plat::SetKeyDown(press.key, true);
    Tick();
    // Only the low 16 bits are checked, and they must hold this button's bit and no other.
    EXPECT_EQ(Hero().GetButtons(0) & 0xFFFFu, press.bit) << "the key is its button alone";
    EXPECT_EQ(ring.GetCursor(), press.cursor);
    EXPECT_TRUE(Played(TSkillRing::kSoundMove));
    Tick();
    EXPECT_EQ(ring.GetCursor(), press.cursor) << "held: no second move";
    EXPECT_FALSE(Played(TSkillRing::kSoundMove));
    plat::SetKeyDown(press.key, false);
    Tick();
    EXPECT_EQ(ring.GetCursor(), press.cursor) << "let go: no move";
  }
}

TEST_F(HudScenario, APoisonShowsOneIconAboveTheHerosHead) {
  const auto& own = dynamic_cast<const TPlayerHudParts&>(Hero().GetHud());
  const TStatusIcons& icons = own.GetStatusIcons();
  EXPECT_EQ(icons.GetShownCount(), 0u);
  Hero().GetPoison().Set(600);
  Tick();
  EXPECT_EQ(icons.GetShownCount(), 1u);
  Ticks(61);  // the glide of sixty updates after the one it starts in
  const TStatusIcon& poison = icons.GetIcon(0);
  EXPECT_TRUE(poison.IsSteady());
  // The icon hangs from the icon root, so its position below is relative to that root.
  EXPECT_EQ(poison.GetFrame()->GetParent(), icons.GetRoot().Get());
  D3DXVECTOR3 at, root;
  poison.GetFrame()->GetPosition(&at);
  EXPECT_EQ((std::array{at.x, at.y, at.z}), (std::array{0.0f, 0.0f, 0.0f})) << "one icon stands at the centre";
  icons.GetRoot()->GetPosition(&root);
  const D3DXVECTOR3 hero = Hero().GetPosition();
  // The root shares the hero frame's parent and sits one unit above the hero's body height,
  // directly over the hero's x and z.
  EXPECT_EQ(icons.GetRoot()->GetParent(), Hero().GetFrame()->GetParent());
  EXPECT_FLOAT_EQ(root.x, hero.x);
  EXPECT_FLOAT_EQ(root.y, hero.y + Hero().GetBodyHeight() + 1.0f);
  EXPECT_FLOAT_EQ(root.z, hero.z);
}

// The HUD's textures, and the acquisition window's two.
bool IsHudTexture(const std::string& name) {
  // rfind(prefix, 0) == 0 is a starts-with test on the texture name.
  for (const char* prefix : {"sprite.ptx/guage09", "sprite.ptx/bar00", "sprite.ptx/word", "face.ptx/", "itm_icon.ptx/",
                             "sprite.ptx/guage06", "skl_icon.ptx/", "sprite.ptx/ring", "itemicon.ptx/"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}
bool IsWindowTexture(const std::string& name) {
  return name == "sprite.ptx/window22" || name.rfind("TGetRender::tGet", 0) == 0;
}

TEST_F(HudScenario, TheHudPassDrawsTheGaugeAtTheCornerTheSkillRingBelowAndTheWindowLast) {
  Hero().PlaceAt(D3DXVECTOR3(L::kBagAt.x, 0, L::kBagAt.z), D3DXVECTOR3(L::kBagAt.x, 0, L::kBagAt.z + 1));
  // Waits at most 400 ticks for the acquisition window to reach its holding state after the bag is
  // picked up.
  for (int i = 0; i < 400 && !Messages().IsHolding(); ++i) Tick();
  ASSERT_TRUE(Messages().IsHolding());
  Hold(kButtonD);  // the item ring open too
  // The log is cleared after the tick that opens the ring, so the draws checked come from one
  // later frame with the window and both rings on screen.
  renderer->ClearLog();
  Hold(kButtonD);
  const std::vector<plat::RecordedDraw>& draws = renderer->Draws();
  auto quadOf = [](const plat::RecordedDraw& d) {
    // Takes the smallest x and y over the quad's vertices. A part placed at (0, 0) reads (-0.5,
    // -0.5) because of the half-pixel shift.
    std::array<float, 2> corner{1e9f, 1e9f};
    for (const auto& v : d.vertices) {
      corner[0] = std::min(corner[0], v.position.x);
      corner[1] = std::min(corner[1], v.position.y);
    }
    return corner;
  };
  std::vector<std::string> order;
  // firstWindow starts at draws.size(), so the ASSERT_LT below fails when no window draw was
  // recorded.
  size_t lastHud = 0, firstWindow = draws.size(), lastWindow = 0;
  for (size_t k = 0; k < draws.size(); ++k) {
    const std::string& name = draws[k].textures[0].name;
    if (IsWindowTexture(name)) {
      firstWindow = std::min(firstWindow, k);
      lastWindow = k;
    } else if (IsHudTexture(name)) {
      lastHud = k;
      // Consecutive draws with the same texture count once, so order lists texture runs rather
      // than single quads.
      if (order.empty() || order.back() != name) order.push_back(name);
    }
  }
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), "sprite.ptx/guage09") << "the gauge first";
  auto first = [&](const std::string& name) {
    // Returns an iterator to the first draw using the texture, or end(). Comparing two such
    // iterators compares positions in the draw order.
    return std::find_if(draws.begin(), draws.end(), [&](const plat::RecordedDraw& d) { return d.textures[0].name == name; });
  };
  const auto gauge = first("sprite.ptx/guage09"), wheel = first("sprite.ptx/ring01_c"), bar = first("sprite.ptx/guage06");
  ASSERT_NE(gauge, draws.end());
  ASSERT_NE(wheel, draws.end());
  ASSERT_NE(bar, draws.end());
  EXPECT_EQ(quadOf(*gauge), (std::array{-0.5f, -0.5f})) << "the gauge at (0, 0)";
  EXPECT_EQ(quadOf(*bar), (std::array{-0.5f, 416 - 0.5f})) << "the skill ring at (0, 416)";
  EXPECT_LT(gauge, wheel) << "then the item ring";
  EXPECT_LT(wheel, bar) << "then the skill ring";
  ASSERT_LT(firstWindow, draws.size());
  EXPECT_EQ(draws[firstWindow].textures[0].name, "sprite.ptx/window22");
  // The window texture and the text texture are the only two window draws, and they are adjacent.
  EXPECT_EQ(lastWindow, firstWindow + 1) << "the window, then its text";
  EXPECT_GT(firstWindow, lastHud) << "the acquisition window last";
  // Releases D so the ring is not left held into teardown.
  Hold(0);
}

}  // namespace
