// The one screen slot over a real task list: one instance, the traces, the close that frees it at the list's
// next pass, a screen forgotten while its task lives on, and a list that is closing.
#include "client/ui/screen_slot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/shell_log.h"
#include "client_fixture.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

using test::cClientTest;
using test::cScratchFolder;

// A screen that records what happens to it.
struct sProbe {
  static inline std::vector<std::string> Events;
  int32_t Id = 0;
  ~sProbe() { Events.push_back("freed " + std::to_string(Id)); }
};

cScreenSlot<sProbe> gProbe{"cProbe"};

// What the create callback saw of the slot; a layer, so that the list's passes run.
void ProbeCreate(engine::cTASK* task) {
  task->NewLayer();
  sProbe::Events.push_back(std::string("create") + (gProbe.Current() ? " current" : "") +
                           (gProbe.Task() ? " with task" : ""));
}

sProbe* OpenProbe(int32_t id) {
  return gProbe.Open(
      kScreenTaskFlags, &ProbeCreate, nullptr, [id](sProbe& probe) { probe.Id = id; },
      [](sProbe& probe) { sProbe::Events.push_back("opened " + std::to_string(probe.Id)); });
}

class ScreenSlotTest : public cClientTest {
 protected:
  ScreenSlotTest() : folder_("screen_slot") {
    sProbe::Events.clear();
    EXPECT_TRUE(OpenShellLog("slot.log"));
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
  }
  ~ScreenSlotTest() override {
    list_.reset();
    gProbe.Reset();
    CloseShellLog();
  }

  // The traces written so far, one a line, without the time.
  static std::vector<std::string> Traces() {
    std::ifstream file("slot.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      const size_t text = line.find(' ');
      lines.push_back(text == std::string::npos ? line : line.substr(text + 1));
    }
    return lines;
  }

  cScratchFolder folder_;
  std::unique_ptr<engine::cTASKLIST> list_;
};

TEST_F(ScreenSlotTest, OpensOnceAndGivesTheOpenOneAgain) {
  sProbe* first = OpenProbe(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(gProbe.Current(), first);
  ASSERT_NE(gProbe.Task(), nullptr);
  EXPECT_EQ(OpenProbe(2), first);
  EXPECT_EQ(first->Id, 1);
  // The create callback runs inside the registration: the screen is current, its task not yet known.
  EXPECT_EQ(sProbe::Events, (std::vector<std::string>{"create current", "opened 1"}));
  EXPECT_EQ(Traces(),
            (std::vector<std::string>{"new cProbe class !", "new cProbe but this class already exist!"}));
}

TEST_F(ScreenSlotTest, ADeletedScreenStaysCurrentUntilTheListsNextPassFreesIt) {
  sProbe* first = OpenProbe(1);
  gProbe.Delete();
  EXPECT_EQ(gProbe.Current(), first);
  EXPECT_EQ(OpenProbe(2), first) << "still open until the task goes";
  list_->Frame();
  EXPECT_EQ(gProbe.Current(), nullptr);
  EXPECT_EQ(gProbe.Task(), nullptr);
  gProbe.Delete();
  sProbe* second = OpenProbe(3);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Id, 3);
  EXPECT_EQ(sProbe::Events, (std::vector<std::string>{"create current", "opened 1", "freed 1",
                                                      "create current", "opened 3"}));
  EXPECT_EQ(Traces(),
            (std::vector<std::string>{"new cProbe class !", "delete cProbe class !",
                                      "new cProbe but this class already exist!",
                                      "delete cProbe but this class isn't exist!", "new cProbe class !"}));
}

TEST_F(ScreenSlotTest, AForgottenScreenIsFreedByItsOwnTaskAndTheNewOneStays) {
  OpenProbe(1);
  gProbe.Delete();
  gProbe.Reset();
  sProbe* second = OpenProbe(2);
  ASSERT_NE(second, nullptr);
  list_->Frame();
  EXPECT_EQ(gProbe.Current(), second);
  EXPECT_EQ(sProbe::Events.back(), "freed 1");
  // A forgotten screen whose task never closed goes with the list.
  gProbe.Reset();
  list_.reset();
  EXPECT_EQ(sProbe::Events.back(), "freed 2");
  EXPECT_EQ(gProbe.Current(), nullptr);
}

TEST_F(ScreenSlotTest, TheNameFollowsTheSetAndNothingOpensWithoutAList) {
  gProbe.SetClassName("cLanProbe");
  list_.reset();
  EXPECT_EQ(OpenProbe(1), nullptr);
  EXPECT_EQ(gProbe.Current(), nullptr);
  EXPECT_TRUE(sProbe::Events.empty());
  EXPECT_EQ(Traces(), (std::vector<std::string>{"new cLanProbe class !"}));
  gProbe.SetClassName("cProbe");
}

// While the list closes no task is made: the screen stays current with none and Delete names it not there.
TEST_F(ScreenSlotTest, AScreenOpenedWhileTheListClosesHasNoTask) {
  list_->Flags |= engine::kListClosing;
  sProbe* probe = OpenProbe(1);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(gProbe.Task(), nullptr);
  gProbe.Delete();
  EXPECT_EQ(gProbe.Current(), probe);
  EXPECT_EQ(Traces().back(), "delete cProbe but this class isn't exist!");
  gProbe.Reset();
  delete probe;
}

}  // namespace
}  // namespace client
