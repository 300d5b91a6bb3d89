// Map objects: lot levels and turning, facings, list membership, special item numbers.
#include <gtest/gtest.h>

#include <memory>

#include "mapdoc/list_objects.h"
#include "mapdoc/placed_objects.h"

namespace {

using namespace mapdoc;

// The type 2 matches picture index 9 read as type * 4 + facing, while the facing itself still
// starts at 0.
TEST(MapObjects, LotConstructionDerivesTheType) {
  cBUILDIN lot(7, 3, 5, 0, 9, 1000, 50, 300, -1, "LotNameThatIsMuchTooLongForIt", "Tip");
  EXPECT_EQ(lot.buildingType, 2u);
  EXPECT_EQ(lot.pictureIndex, 9u);
  EXPECT_EQ(lot.facing, 0u);
  EXPECT_EQ(lot.objectIndex, 7u);
  EXPECT_STREQ(lot.name, "LotNameThatIsMuchTooLon");  // 23 characters and the zero
  EXPECT_STREQ(lot.tooltip, "Tip");
  EXPECT_EQ(lot.Kind(), kKindBuildin);
}

TEST(MapObjects, LotPicturesFollowTypeAndFacing) {
  struct Case {
    uint32_t type, facing, d;
    uint32_t facingAfter, pictureAfter;
  };
  // Each case sets the level, then the facing, then d. A d of 4 turns one step clockwise, 0 to 3
  // set the facing, and larger values are ignored. The picture follows as type * 4 + facing,
  // except for type 0.
  const Case cases[] = {
      {2, 3, 4, 0, 8},    // turning from 3 gives facing 0
      {2, 1, 4, 2, 10},   // picture = type * 4 + facing
      {0, 2, 4, 3, 0},    // an empty lot always uses entry 0
      {0, 0, 3, 3, 0},    // set
      {10, 0, 2, 2, 42},  // amusement park
      {5, 1, 9, 1, 21},   // other values change nothing
  };
  for (const Case& c : cases) {
    cBUILDIN lot(0, 0, 0, 0, 0, 0, 0, 0, -1, "", "");
    // SetLevel returns 1 when it accepts the level.
    ASSERT_EQ(lot.SetLevel(c.type), 1);
    lot.SetDirection(c.facing);
    lot.SetDirection(c.d);
    EXPECT_EQ(lot.facing, c.facingAfter) << c.type << " " << c.facing << " " << c.d;
    EXPECT_EQ(lot.pictureIndex, c.pictureAfter) << c.type << " " << c.facing << " " << c.d;
  }
}

TEST(MapObjects, LotLevelAboveTenIsRefused) {
  // Picture 12 gives type 3, and turning to facing 1 gives picture 13. The refused level 11
  // returns 0 and changes neither value, while level 0 drops the picture to entry 0.
  cBUILDIN lot(0, 0, 0, 0, 12, 0, 0, 0, 3, "", "");
  lot.SetDirection(1);
  EXPECT_EQ(lot.SetLevel(11), 0);
  EXPECT_EQ(lot.buildingType, 3u);
  EXPECT_EQ(lot.pictureIndex, 13u);
  EXPECT_EQ(lot.SetLevel(0), 1);
  EXPECT_EQ(lot.pictureIndex, 0u);
}

TEST(MapObjects, WorldScenesTurnOnAnyLargeValue) {
  cWSCENE scene(0, 0, 0, 0, 20, "");
  cSCENERY scenery(0, 0, 0, 0, 20, "");
  // Both objects start at base 20 and take facing 3. A value of 7 then turns the world scene one
  // step to 0 but is ignored by scenery. BankEntry adds the facing to the base: 20 + 0 and 20 + 3.
  scene.SetDirection(3);
  scenery.SetDirection(3);
  scene.SetDirection(7);
  scenery.SetDirection(7);
  EXPECT_EQ(scene.facing, 0u);
  EXPECT_EQ(scenery.facing, 3u);
  EXPECT_EQ(scene.BankEntry(), 20u);
  EXPECT_EQ(scenery.BankEntry(), 23u);
}

TEST(MapObjects, ListsCountMembersInOrder) {
  // Players link themselves onto the tail of the global list when made and unlink when deleted.
  // The list must therefore start empty for these counts to hold.
  ASSERT_EQ(gPlayerList.Count(), 0u);
  auto* a = new cPLAYER(1, 2, 0, 0, 0, "a");
  auto* b = new cPLAYER(2, 4, 0, 0, 0, "b");
  auto* c = new cPLAYER(3, 6, 0, 0, 0, "c");
  EXPECT_EQ(gPlayerList.Count(), 3u);
  EXPECT_EQ(gPlayerList.Head(), a);
  EXPECT_EQ(gPlayerList.Tail(), c);
  delete b;
  EXPECT_EQ(gPlayerList.Count(), 2u);
  EXPECT_EQ(a->Next(), c);
  EXPECT_EQ(c->Prev(), a);
  delete a;
  EXPECT_EQ(gPlayerList.Head(), c);
  // DestroyAll deletes the remaining members and leaves both head and tail null.
  gPlayerList.DestroyAll();
  EXPECT_EQ(gPlayerList.Count(), 0u);
  EXPECT_EQ(gPlayerList.Head(), nullptr);
  EXPECT_EQ(gPlayerList.Tail(), nullptr);
}

TEST(MapObjects, ListMembersMoveBetweenLists) {
  cObjectList<cNPC> held;
  new cNPC(0, 0, 0, 0, 0, "x");
  new cNPC(0, 0, 0, 0, 0, "y");
  // TakeAll moves every member across in order, leaving the global NPC list empty.
  held.TakeAll(gNpcList);
  EXPECT_EQ(gNpcList.Count(), 0u);
  ASSERT_EQ(held.Count(), 2u);
  EXPECT_STREQ(held.Head()->name, "x");
  delete held.Head();  // unlinks from the list it is in now
  EXPECT_EQ(held.Count(), 1u);
  EXPECT_EQ(gNpcList.Count(), 0u);
}

TEST(MapObjects, SpecialItemDefaultsAndNumber) {
  // Making a start flag sets gFinishLaps to 1, whatever it held before.
  gFinishLaps = 7;
  cSPEITEM item(0, 0, 0, 0, kSpeItemStartFlag + 2, "flag");
  EXPECT_EQ(gFinishLaps, 1);
  EXPECT_EQ(item.cardCount, 1u);
  for (uint32_t choice : item.cardChoices) EXPECT_EQ(choice, 0u);
  EXPECT_EQ(item.Group(), kSpeItemStartFlag);
  item.flags = cSPEITEM::kFlagHidden;
  // The number sits from bit 4 up, and the hidden flag at bit 3 is kept: 255 << 4 | 8 = 0xFF8.
  // Number reads the same with or without the flag, and a new number replaces the old one: 3 << 4
  // = 0x30.
  item.SetNumber(255);
  EXPECT_EQ(item.flags, 0xFF8u);
  EXPECT_EQ(item.Number(), 255u);
  item.flags &= ~cSPEITEM::kFlagHidden;
  EXPECT_EQ(item.Number(), 255u);
  item.SetNumber(3);
  EXPECT_EQ(item.flags, 0x30u);
}

TEST(MapObjects, ReaderMakesEmptyObjects) {
  for (uint32_t kind = 0; kind < 8; ++kind) {
    std::unique_ptr<cPlacedObject> object(NewPlacedObject(kind));
    // Only kinds 1 to 4 give an object, and each reports the kind it was made for.
    EXPECT_EQ(object != nullptr, kind >= 1 && kind <= 4) << kind;
    if (object) {
      EXPECT_EQ(object->Kind(), kind);
    }
  }
  std::unique_ptr<cPlacedObject> lot(NewPlacedObject(kKindBuildin));
  // A lot made for reading has no owner, and none of these objects joins the special list.
  EXPECT_EQ(static_cast<cBUILDIN*>(lot.get())->owner, -1);
  EXPECT_EQ(gSpecialList.Count(), 0u);
}

}  // namespace
