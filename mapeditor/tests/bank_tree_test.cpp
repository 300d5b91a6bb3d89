// The bank tree on the offscreen platform: its nodes from the theme's index lists, the element each node
// chooses and the keys 1 to 6.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <set>
#include <string>
#include <vector>

#include "mapeditor/core/element_picture.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/tests/editor_fixture.h"

namespace mapeditor {
namespace {

using testing::EditorFolder;
using testing::ScriptedDialogs;

struct sChoice {
  uint32_t kind, variant, picture;
  bool operator==(const sChoice&) const = default;
};

class BankTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    dialogs_.files.push_back(QString::fromStdString(testing::SampleThemePath(folder_.Work())));
    frame_ = std::make_unique<TZqMain>();
    frame_->FormCreate();
    frame_->show();
    tree_ = frame_->findChild<QTreeWidget*>("BankTreeView");
  }

  // The tree again for index lists of a theme of `bases` grounds.
  void BuildFor(uint32_t bases) {
    auto& lists = frame_->ThemeBanks().theme.indexLists;
    lists[mapdoc::kFaceIndex] = {"Grounds"};
    for (uint32_t b = 0; b < bases; ++b) lists[mapdoc::kFaceIndex].push_back("G" + std::to_string(b));
    lists[mapdoc::kWayIndex] = {"Ways", "Road", "Lot"};
    lists[mapdoc::kBuildIndex] = {"Build", "Buildings", "Spots", "Scenery", "Scenes"};
    lists[mapdoc::kBuildInx0] = {"Empty", "1F", "2F", "3F", "4F", "5F", "6F", "7F", "8F", "Chain", "Park"};
    lists[mapdoc::kBuildInx1].clear();
    for (int i = 0; i < 15; ++i) lists[mapdoc::kBuildInx1].push_back("Spot" + std::to_string(i));
    lists[mapdoc::kBuildInx2] = {"Tree", "Bush"};
    lists[mapdoc::kBuildInx3] = {"Tower"};
    lists[mapdoc::kSpecIndex] = {"Special", "Spots", "Items", "Players"};
    lists[mapdoc::kSpecInx1] = {"Groups", "Box", "Flag", "Finish", "Gate", "Light"};
    tree_->clear();
    new QTreeWidgetItem(tree_, QStringList("Theme"));
    frame_->BuildTreeView();
  }
  sChoice Choice() const { return {frame_->SelKind, frame_->SelVariant, frame_->SelPicture}; }
  // A node by its texts from the root down.
  QTreeWidgetItem* Node(std::initializer_list<const char*> path) const {
    QTreeWidgetItem* node = nullptr;
    for (const char* text : path) {
      const int count = node ? node->childCount() : tree_->topLevelItemCount();
      QTreeWidgetItem* found = nullptr;
      for (int i = 0; i < count && !found; ++i) {
        QTreeWidgetItem* child = node ? node->child(i) : tree_->topLevelItem(i);
        if (child->text(0) == text) found = child;
      }
      if (!found) return nullptr;
      node = found;
    }
    return node;
  }

  EditorFolder folder_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TZqMain> frame_;
  QTreeWidget* tree_ = nullptr;
};

// On the sample theme every group is reached, and every node chooses an element its bank draws.
TEST_F(BankTreeTest, SampleThemeReachesEveryGroup) {
  ASSERT_EQ(tree_->topLevelItemCount(), 5);
  EXPECT_EQ(tree_->topLevelItem(1)->childCount(), 2);  // grass, sand
  EXPECT_EQ(tree_->topLevelItem(2)->childCount(), 2);  // road, lot
  QTreeWidgetItem* objects = tree_->topLevelItem(3);
  ASSERT_EQ(objects->childCount(), 4);
  const int groupSizes[4] = {10, 15, 2, 1};  // building types 1-10, spot kinds, scenery, world scenes
  for (int i = 0; i < 4; ++i) EXPECT_EQ(objects->child(i)->childCount(), groupSizes[i]) << i;
  ASSERT_EQ(tree_->topLevelItem(4)->childCount(), 1);
  EXPECT_EQ(tree_->topLevelItem(4)->child(0)->childCount(), 2);  // start and finish flags

  std::set<uint32_t> kinds;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    if (!(*it)->parent()) continue;
    tree_->setCurrentItem(*it);
    kinds.insert(frame_->SelKind);
    cElementPicture picture;
    picture.Take(frame_->ThemeBanks().theme, frame_->SelKind, frame_->SelPicture);
    EXPECT_NE(picture.Get(), nullptr) << (*it)->text(0).toStdString() << " kind " << frame_->SelKind;
  }
  EXPECT_EQ(kinds, (std::set<uint32_t>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(BankTreeTest, LayoutOfTheLists) {
  BuildFor(3);
  ASSERT_EQ(tree_->topLevelItemCount(), 5);
  EXPECT_EQ(Node({"Grounds"})->childCount(), 3);
  EXPECT_EQ(Node({"Build", "Buildings"})->childCount(), 11);
  EXPECT_EQ(Node({"Build", "Spots"})->childCount(), 15);
  // The special index shows only its item groups, with the first two groups.
  ASSERT_EQ(Node({"Special"})->childCount(), 1);
  EXPECT_EQ(Node({"Special"})->child(0)->text(0), "Items");
  EXPECT_EQ(Node({"Special", "Items"})->childCount(), 2);
  EXPECT_NE(Node({"Special", "Items", "Flag"}), nullptr);
}

TEST_F(BankTreeTest, NodesChooseTheirElements) {
  BuildFor(4);
  struct Case {
    std::initializer_list<const char*> path;
    sChoice choice;
  };
  const Case cases[] = {
      {{"Grounds", "G2"}, {2, 0, 0}},
      {{"Ways", "Road"}, {4, 0, 0}},
      {{"Ways", "Lot"}, {5, 0, 0}},
      {{"Build", "Buildings", "2F"}, {6, 3, 8}},
      {{"Build", "Spots", "Spot9"}, {7, 9, 9}},
      {{"Build", "Scenery", "Bush"}, {8, 1, 4}},
      {{"Build", "Scenes", "Tower"}, {9, 0, 0}},
      {{"Build", "Scenery"}, {8, 0, 0}},
      {{"Special", "Items", "Flag"}, {11, 1, 8}},
      {{"Special", "Items"}, {10, 1, 0}},
  };
  for (const Case& c : cases) {
    QTreeWidgetItem* node = Node(c.path);
    ASSERT_NE(node, nullptr) << *c.path.begin();
    tree_->setCurrentItem(node);
    EXPECT_EQ(Choice(), c.choice) << node->text(0).toStdString();
  }
  // A root keeps the choice.
  tree_->setCurrentItem(Node({"Build"}));
  EXPECT_EQ(Choice(), (sChoice{10, 1, 0}));
}

TEST_F(BankTreeTest, KeysOneToSixByTheNumberOfGrounds) {
  struct Case {
    uint32_t bases;
    std::vector<uint32_t> kinds;  // after keys 1 to 6
  };
  // With four grounds every node moves one down: key 4 lands on the ways' root and keeps the third ground,
  // key 6 on the last building type.
  for (const Case& c : {Case{3, {0, 1, 2, 4, 5, 7}}, Case{4, {0, 1, 2, 2, 4, 6}}}) {
    BuildFor(c.bases);
    std::vector<uint32_t> kinds;
    for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6}) {
      QTest::keyClick(tree_, key);
      kinds.push_back(frame_->SelKind);
    }
    EXPECT_EQ(kinds, c.kinds) << c.bases;
  }
}

}  // namespace
}  // namespace mapeditor
