// The Internet lobby source and the creation and join task over the fake lobby client: the host's and the
// joiner's states, the download offer and its states, the refusals, the join bound on game ids, and the
// Internet room's round trips.
#include "client/front/internet_create_game.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/front/internet_lobby_screens.h"
#include "client/front/join_game.h"
#include "client/front/lobby_screens.h"
#include "client/map/map_files.h"
#include "client/map/map_preview.h"
#include "client/net/echo_probe.h"
#include "client/net/internet_client_listener.h"
#include "client/net/internet_game_texts.h"
#include "client/net/internet_link_hooks.h"
#include "client/net/internet_screens.h"
#include "client/net/map_download.h"
#include "client/net/map_transfer.h"
#include "client/net/receive_entries.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/play/game_start_task.h"
#include "client/results/game_end_screen.h"
#include "client/ui/message_box.h"
#include "client/ui/question_box.h"
#include "client/ui/screen_pattern.h"
#include "engine/banks/bank_read.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/game_records.h"
#include "net/lobby_protocol.h"
#include "net/md5_digest.h"
#include "testing/big5_text.h"
#include "testing/sample_world.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;
using localserver::sGameProperty;
using localserver::sJoinGame;
using localserver::sRoomSignal;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keyboard and the mouse the engine reads, for a test's keys and buttons.
struct sInput {
  engine::cKEYBOARD Keyboard;
  engine::cMOUSE Mouse;
  sInput() {
    engine::gKeyboardObj = &Keyboard;
    engine::gMouseObj = &Mouse;
  }
  ~sInput() {
    engine::gKeyboardObj = nullptr;
    engine::gMouseObj = nullptr;
  }
};

class InternetCreateGameTest : public cNetTest {
 protected:
  void SetUp() override {
    cNetTest::SetUp();
    folder_ = std::make_unique<cScratchFolder>("internet_create");
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    testing_support::CopySampleWorld(".", {"MapData/Harbour.YMD", "MapData/Market.YMD"});
    // Both banks, so that a box drawn on the wrong one shows the wrong picture.
    const fs::path pictures = testing_support::SampleWorld() / "PicData";
    login_ = std::make_unique<engine::cBANKREAD>((pictures / "Login_PicBank.QRX").string().c_str());
    share_ = std::make_unique<engine::cBANKREAD>((pictures / "Share_PicBank.QRX").string().c_str());
    gLoginBank = login_.get();
    gShareBank = share_.get();
    ASSERT_TRUE(OpenShellLog("create.log"));
    listener_ = std::make_unique<cInternetClientListener>();
    gInternetListener = listener_.get();
    std::strcpy(listener_->Account, "Ann");
    ListGames();
  }
  void TearDown() override {
    cInternetChatRoom::Leave();
    if (listener_) listener_->PumpTask = nullptr;  // left to the task list
    list_->DeleteTask(nullptr);
    gInternetListener = nullptr;
    listener_.reset();
    list_.reset();
    ResetInternetCreateGame();
    ResetGameEndScreen();
    ResetJoinGame();
    ResetLobbyScreens();
    ResetInternetLobbyScreens();
    CloseShellLog();
    gLoginBank = gShareBank = nullptr;
    login_.reset();
    share_.reset();
    folder_.reset();
    cNetTest::TearDown();
  }

  // The lobby's games: Near on Harbour (here), Far on Bay (missing here), Beyond past the join's bound.
  void ListGames() {
    listener_->GameIds.clear();
    listener_->GameNames.clear();
    listener_->GameMaps.clear();
    listener_->GameDigests.clear();
    listener_->GameLimits.clear();
    listener_->GameCounts.clear();
    AddGame(105, "Near", "Harbour");
    AddGame(106, "Far", "Bay");
    AddGame(250, "Beyond", "Bay");
  }
  void AddGame(int32_t id, const char* name, const char* map) {
    listener_->GameIds.push_back(id);
    listener_->GameNames.emplace_back(name);
    listener_->GameMaps.emplace_back(map);
    listener_->GameDigests.push_back({});
    listener_->GameLimits.push_back(4);
    listener_->GameCounts.push_back(1);
  }
  void Click(uint32_t id) { ClickEveryTask(*list_, id); }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) list_->Frame();
  }
  void Answer(bool ok) {
    engine::cTASK* box = QuestionBoxTask();
    ASSERT_NE(box, nullptr);
    box->Events = engine::kTaskClick;
    box->ClickId = ok ? kQuestionOkId : kQuestionCancelId;
    box->Run(box);
    box->Events = 0;
    Frames();
  }
  // The open box's text; its background must be the share bank's message panel.
  static std::string Message() {
    const cMessageBox* box = CurrentMessageBox();
    if (box) ExpectSharePanel(*box);
    return box ? box->Text : "";
  }
  static void ExpectSharePanel(const cMessageBox& box) {
    engine::cPICLINK* panel = FetchPictureList(gShareBank, 0);
    const engine::cPICDATA* shown = ListFrame(box.Pictures, 0);
    const engine::cPICDATA* expected = ListFrame(panel, 0);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(expected, nullptr);
    const uint32_t size[] = {shown->Width, shown->Height},
                   expectedSize[] = {expected->Width, expected->Height};
    const int32_t place[] = {shown->OffsetX, shown->OffsetY},
                  expectedPlace[] = {expected->OffsetX, expected->OffsetY};
    EXPECT_EQ(size[0], expectedSize[0]);
    EXPECT_EQ(size[1], expectedSize[1]);
    EXPECT_EQ(place[0], expectedPlace[0]);
    EXPECT_EQ(place[1], expectedPlace[1]);
    FreePictureList(&panel);
  }
  static std::string Question() {
    const cQuestionBox* box = CurrentQuestionBox();
    return box ? box->Text : "";
  }
  static std::string Text(eInternetGameText text) { return InternetGameText(text); }
  static void Lobby(const void* record, uint32_t kind) { ReceiveRecord(kTransportLobby, kind, record); }
  static void Property(uint8_t type, const char* name, const uint8_t* digest) {
    sGameProperty answer{};
    answer.Type = type;
    if (name) std::strncpy(answer.Name, name, sizeof answer.Name);
    if (digest) std::memcpy(answer.Digest, digest, sizeof answer.Digest);
    Lobby(&answer, sizeof answer);
  }
  static void JoinReply(uint8_t type, uint8_t seat = 1, uint8_t host = 0) {
    sJoinGame reply{};
    reply.Type = type;
    reply.Seat = seat;
    reply.IsFirstSeat = host;
    reply.SeatCount = 4;
    reply.SeatState = 0;
    Lobby(&reply, sizeof reply);
  }
  static std::array<uint8_t, 16> Digest(const char* map) {
    std::array<uint8_t, 16> digest{};
    EXPECT_TRUE(ComputeMapDigest(map, digest.data()));
    return digest;
  }
  // The lobby records sent of a kind.
  std::vector<std::vector<uint8_t>> Sent(int kind) const {
    std::vector<std::vector<uint8_t>> records;
    for (const sSent& s : sent_) {
      if (s.Transport == 2 && s.Kind == kind) records.push_back(s.Bytes);
    }
    return records;
  }
  static std::vector<uint8_t> Chunk(uint8_t kind, int32_t total, int32_t sentSoFar, uint16_t length,
                                    uint8_t last, uint8_t fill) {
    std::vector<uint8_t> record(kMapChunkLength, 0);
    record[0] = kind;
    PutInt(&record, 1, total);
    PutInt(&record, 5, sentSoFar);
    record[9] = static_cast<uint8_t>(length);
    record[10] = static_cast<uint8_t>(length >> 8);
    record[11] = last;
    std::memset(&record[12], fill, kMapChunkDataMax);
    return record;
  }
  // The lobby opened and game row r chosen.
  void ChooseGame(int r) {
    cInternetChatRoom::Enter();
    Frames();
    Click(kGameRowId + static_cast<uint32_t>(r));
  }
  // Game row r, whose map is here and the server's (of that digest), chosen and joined as far as the lobby's
  // answer to the join.
  void JoinWithTheMapHere(int r, const char* map, const std::array<uint8_t, 16>& digest) {
    ChooseGame(r);
    Property(0, map, digest.data());
    Frames();
    Click(kLobbyJoinId);
    Frames();
    Property(6, map, digest.data());
    Frames();
  }
  // The Harbour game (here too).
  void JoinHarbour() { JoinWithTheMapHere(0, "Harbour", Digest("Harbour")); }
  // The joiner of the Bay game (missing here, or an old copy) as far as the download question; the server's
  // digest of Bay is that of the bytes given.
  void JoinerAsksForBay(const std::string& serversBay = "") {
    const bool here = fs::exists("MapData/Bay.Ymd");
    ChooseGame(1);
    // A map here is compared with the listed game's first.
    if (here) {
      Property(0, "Bay", Md5Of(serversBay).data());
      Frames(2);
    }
    ASSERT_NE(cInternetCreateGame::Current(), nullptr);
    Frames();
    Property(6, "Bay", Md5Of(serversBay).data());
    Frames();
    ASSERT_EQ(Question(), Text(here ? eInternetGameText::kMapDiffersAsk : eInternetGameText::kMapMissingAsk));
  }
  static std::array<uint8_t, 16> Md5Of(const std::string& bytes) {
    const net::sDigest digest = net::Md5(bytes.data(), bytes.size());
    std::array<uint8_t, 16> copy{};
    std::copy(digest.begin(), digest.end(), copy.begin());
    return copy;
  }
  // The bytes in chunks of 4,000 as the lobby sends them (the first of kind 4, the last marked).
  static void SendFile(const std::string& bytes) {
    const auto total = static_cast<int32_t>(bytes.size());
    for (int32_t sent = 0; sent < total;) {
      const int32_t length = std::min<int32_t>(static_cast<int32_t>(kMapChunkDataMax), total - sent);
      std::vector<uint8_t> record = Chunk(sent == 0 ? 4 : 5, total, sent + length,
                                          static_cast<uint16_t>(length), sent + length == total ? 1 : 0, 0);
      std::memcpy(&record[12], bytes.data() + sent, static_cast<size_t>(length));
      sent += length;
      Lobby(record.data(), static_cast<uint32_t>(record.size()));
    }
  }

  std::unique_ptr<cScratchFolder> folder_;
  std::unique_ptr<engine::cTASKLIST> list_;
  std::unique_ptr<cInternetClientListener> listener_;
  std::unique_ptr<engine::cBANKREAD> login_;
  std::unique_ptr<engine::cBANKREAD> share_;
};

TEST_F(InternetCreateGameTest, TheLobbyListsTheLinksGamesAndPlayersAndSendsStyledChat) {
  listener_->RoomPlayerNames = {"Ann", "Bob"};
  cInternetChatRoom::Enter();
  cLobbySource* source = CurrentLobbySource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GameCaption(0), "Near" + std::string(21, ' ') + "1/ 4");
  EXPECT_EQ(source->PlayerCount(), 2u);
  listener_->OnChat(7, 10,
                    reinterpret_cast<const uint8_t*>("\x03"
                                                     "Bob:hi\0"));
  EXPECT_EQ(source->TakeHeardLines(), (std::vector<std::pair<int32_t, std::string>>{{3, "Bob:hi"}}));
  gInternetScreens.MapList = {"island", "Harbour", "bay"};
  EXPECT_EQ(source->MapNames(), (std::vector<std::string>{"bay", "Harbour", "island"}));
  cInternetChatRoom::Leave();
  EXPECT_EQ(CurrentLobbySource(), nullptr);
  // Lines heard with the screens closed are not kept.
  listener_->OnChat(7, 10,
                    reinterpret_cast<const uint8_t*>("\x03"
                                                     "Bob:hi\0"));
  cInternetChatRoom::Enter();
  EXPECT_TRUE(CurrentLobbySource()->TakeHeardLines().empty());
}

TEST_F(InternetCreateGameTest, AGameIdOf200OrMoreClosesTheJoinAtOnce) {
  ChooseGame(2);
  ASSERT_NE(cInternetCreateGame::Current(), nullptr);
  Frames(2);
  EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(Sent(sGameProperty::kKind).empty());
  EXPECT_EQ(lobby_->JoinedGame, -1);
  EXPECT_EQ(SelectedLobbyGame(), -1);
  // A second join, or a create, while one runs changes nothing: the running task is given back as it is.
  ChooseGame(1);
  cInternetCreateGame* first = cInternetCreateGame::Current();
  ASSERT_NE(first, nullptr);
  Frames();
  ASSERT_EQ(gInternetScreens.CreationState, cInternetCreateGame::kAwaiting);
  EXPECT_EQ(cInternetCreateGame::NewJoin(105), first);
  EXPECT_EQ(cInternetCreateGame::NewHost("Mine", "Harbour"), first);
  EXPECT_EQ(cInternetCreateGame::Current(), first);
  EXPECT_EQ(first->Host, 0);
  EXPECT_EQ(first->GameName, "");
  EXPECT_EQ(gInternetScreens.CreationState, cInternetCreateGame::kAwaiting);
}

TEST_F(InternetCreateGameTest, AJoinerWithTheSameMapJoinsAndEntersTheRoom) {
  ChooseGame(0);
  // The map is here: the server is asked for its digest first.
  EXPECT_EQ(Message(), Text(eInternetGameText::kConnecting));
  Property(0, "Harbour", Digest("Harbour").data());
  Frames(2);
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
  Click(kLobbyJoinId);
  ASSERT_NE(cInternetCreateGame::Current(), nullptr);
  Frames();
  ASSERT_EQ(Sent(sGameProperty::kKind).size(), 2u);
  Property(6, "Harbour", Digest("Harbour").data());
  Frames();
  EXPECT_EQ(lobby_->JoinedGame, 105);
  EXPECT_EQ(Message(), Text(eInternetGameText::kConnecting));
  JoinReply(1, 2, 0);
  Frames(3);
  EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
  EXPECT_FALSE(cInternetChatRoom::IsOpen());
  ASSERT_NE(cJoinGame::Current(), nullptr);
  EXPECT_EQ(gInternetRoom.OwnSeat, 2);
  EXPECT_EQ(gInternetRoom.MapName, "Harbour");
  // The room asks for the seats' addresses.
  const auto signals = Sent(sRoomSignal::kKind);
  ASSERT_EQ(signals.size(), 1u);
  EXPECT_EQ(signals[0][0], 0);
}

// The lobby closes the room of a joiner already in it: the room is left for the chat room with the link up,
// and the message says why when the game's server is gone; the host's leaving is no fault and tells nothing.
TEST_F(InternetCreateGameTest, ARoomClosedUnderTheJoinerIsLeftForTheChatRoomWithWhy) {
  struct sCase {
    const char* name;
    int32_t why;  // the lobby's reason in the close
    std::string message;
  };
  const sCase cases[] = {
      {"the game's server gone", net::lobby::kRefusedGameServerGone,
       Text(eInternetGameText::kGameServerGone)},
      {"the host left", net::lobby::kRefusedNoSuchGame, ""},
      {"closed by the game's server", 0, ""},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    gTransportMode = kTransportLobby;
    JoinHarbour();
    JoinReply(1, 2, 0);
    Frames(3);
    ASSERT_NE(cJoinGame::Current(), nullptr);
    const int leaves = lobby_->Leaves;
    const localserver::sRoomCommand closed{2, 0, c.why, {}};
    Lobby(&closed, sizeof closed);
    Frames(3);
    EXPECT_EQ(cJoinGame::Current(), nullptr);
    EXPECT_TRUE(cInternetChatRoom::IsOpen());
    EXPECT_EQ(lobby_->Leaves, leaves + 1);
    EXPECT_EQ(g_pIClient, lobby_.get());
    EXPECT_EQ(Message(), c.message);
    CloseMessageBox();
    cInternetChatRoom::Leave();
    Frames();
  }
}

// The game chosen leaves the lobby's list (it ended there) at any point of its join: while the list checks
// its map after a double click, in the frame the join is pressed, after the press and before the task's
// first step, while the task waits for the game's map or for the seat. The player is told, the task closes
// and he stays in the chat room with the link up; the lobby's refusal that comes after changes nothing.
// Another game leaving the list leaves the join going on, to the game chosen.
TEST_F(InternetCreateGameTest, AGameThatLeavesTheListUnderItsJoinIsTold) {
  sInput input;
  enum eWhen { kDuringTheCheck, kWithThePress, kBeforeTheFirstStep, kMapAwaited, kSeatAwaited };
  struct sCase {
    const char* name;
    eWhen when;
    int32_t gone;  // the id of the game that leaves the list
  };
  const sCase cases[] = {
      {"while its map is checked", kDuringTheCheck, 105},
      {"in the frame of the press", kWithThePress, 105},
      {"before the task's first step", kBeforeTheFirstStep, 105},
      {"while the map is awaited", kMapAwaited, 105},
      {"while the seat is awaited", kSeatAwaited, 105},
      {"another game, while the map is checked", kDuringTheCheck, 106},
      {"another game, in the frame of the press", kWithThePress, 106},
      {"another game, before the task's first step", kBeforeTheFirstStep, 106},
      {"another game, while the seat is awaited", kSeatAwaited, 106},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListGames();
    CloseMessageBox();
    Frames();
    gTransportMode = kTransportLobby;
    lobby_->JoinedGame = -1;
    const int leaves = lobby_->Leaves;
    const size_t asked = Sent(sGameProperty::kKind).size();
    if (c.when == kDuringTheCheck) {
      // Near double-clicked: the join goes once the server's digest of its map is in.
      cInternetChatRoom::Enter();
      Frames();
      input.Mouse.keysPerKind[engine::kMouseLeftDoubleClick] = 1;
      Click(kGameRowId);
      listener_->OnDeleteGame(c.gone);
      Property(0, "Harbour", Digest("Harbour").data());
      Frames();
    } else {
      // Near's map is the server's: its map is shown, and the join pressed.
      ChooseGame(0);
      Property(0, "Harbour", Digest("Harbour").data());
      Frames(2);
      ASSERT_EQ(Message(), "");
      if (c.when == kWithThePress) listener_->OnDeleteGame(c.gone);
      Click(kLobbyJoinId);
    }
    ASSERT_NE(cInternetCreateGame::Current(), nullptr);
    if (c.when == kBeforeTheFirstStep) listener_->OnDeleteGame(c.gone);
    Frames();
    if (c.when == kMapAwaited || c.when == kSeatAwaited) {
      ASSERT_EQ(gInternetScreens.CreationState, cInternetCreateGame::kAwaiting);
      if (c.when == kSeatAwaited) {
        Property(6, "Harbour", Digest("Harbour").data());
        Frames();
        ASSERT_EQ(gInternetScreens.CreationState, cInternetCreateGame::kAwaitSeat);
      }
      listener_->OnDeleteGame(c.gone);
      Frames();
    }
    const bool told = c.gone == 105;
    if (told) {
      EXPECT_EQ(Message(), Text(eInternetGameText::kNoGameInfo));
      // The lobby's own word on the ended game comes after the task: the message stays the one told.
      listener_->OnGeneralFailed(net::lobby::kRefusedNoSuchGame, 0, "");
      Property(7, nullptr, nullptr);
      Frames(2);
      EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
      EXPECT_EQ(Message(), Text(eInternetGameText::kNoGameInfo));
      ASSERT_NE(CurrentMessageBox(), nullptr);
      EXPECT_EQ(CurrentMessageBox()->KeepOpen, 0);
      EXPECT_EQ(lobby_->JoinedGame, c.when == kSeatAwaited ? 105 : -1);
      // No other game was asked for: the map is asked for only once the game is seen listed.
      const bool mapAsked = c.when == kMapAwaited || c.when == kSeatAwaited;
      EXPECT_EQ(Sent(sGameProperty::kKind).size(), asked + (mapAsked ? 2 : 1));
      // The lobby took its members back to the chat room itself.
      EXPECT_EQ(lobby_->Leaves, leaves);
    } else {
      // The game chosen is still asked for and joined.
      ASSERT_NE(cInternetCreateGame::Current(), nullptr);
      const auto requests = Sent(sGameProperty::kKind);
      ASSERT_EQ(requests.size(), asked + 2);
      sGameProperty request;
      std::memcpy(&request, requests.back().data(), sizeof request);
      EXPECT_EQ(int32_t{request.Value}, 105);
      if (c.when != kSeatAwaited) {
        Property(6, "Harbour", Digest("Harbour").data());
        Frames();
      }
      EXPECT_EQ(lobby_->JoinedGame, 105);
      EXPECT_EQ(gInternetScreens.CreationState, cInternetCreateGame::kAwaitSeat);
      EXPECT_EQ(Message(), Text(eInternetGameText::kConnecting));
      cInternetCreateGame::Delete();
      Frames();
    }
    EXPECT_TRUE(cInternetChatRoom::IsOpen());
    EXPECT_EQ(cJoinGame::Current(), nullptr);
    EXPECT_EQ(g_pIClient, lobby_.get());
    cInternetChatRoom::Leave();
    Frames();
  }
}

TEST_F(InternetCreateGameTest, AFullRoomIsToldAndTheTaskCloses) {
  JoinHarbour();
  JoinReply(2);
  Frames(3);
  EXPECT_EQ(Message(), Text(eInternetGameText::kRoomFull));
  EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
  EXPECT_EQ(cJoinGame::Current(), nullptr);
}

// Each refusal of the lobby is told as it is: only a map the server lacks in the player's copy leads to the
// download offer.
TEST_F(InternetCreateGameTest, TheLobbysRefusalsOfACreateAndAJoinAreEachToldAsTheyAre) {
  using namespace net::lobby;
  struct sCase {
    uint16_t refusal;
    std::string hostMessage;  // empty: the download offer
    std::string joinMessage;
  };
  const sCase cases[] = {
      {kRefusedNoSuchMap, "", Text(eInternetGameText::kRequestRefused)},
      {kRefusedInGame, Text(eInternetGameText::kAlreadyInGame), Text(eInternetGameText::kAlreadyInGame)},
      {kRefusedServerBusy, Text(eInternetGameText::kServerBusy), Text(eInternetGameText::kServerBusy)},
      {kRefusedBadRequest, Text(eInternetGameText::kRequestRefused),
       Text(eInternetGameText::kRequestRefused)},
      {kRefusedGameStarted, Text(eInternetGameText::kGameStarted), Text(eInternetGameText::kGameStarted)},
      {kRefusedGameFull, Text(eInternetGameText::kRoomFull), Text(eInternetGameText::kRoomFull)},
      {kRefusedNoSuchGame, Text(eInternetGameText::kNoGameInfo), Text(eInternetGameText::kNoGameInfo)},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.refusal);
    CloseMessageBox();
    ASSERT_NE(cInternetCreateGame::NewHost("Mine", "Harbour"), nullptr);
    Frames();
    Property(0, "Harbour", Digest("Harbour").data());
    Frames(2);
    listener_->OnCreateGameFailed(c.refusal, 0, "");
    Frames(2);
    if (c.hostMessage.empty()) {
      EXPECT_EQ(Question(), Text(eInternetGameText::kMapDiffersAsk));
      Answer(false);
      Frames();
    } else {
      EXPECT_EQ(Question(), "");
      EXPECT_EQ(Message(), c.hostMessage);
    }
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);

    CloseMessageBox();
    JoinHarbour();
    listener_->OnJoinGameFailed(c.refusal, 0, "");
    Frames(3);
    EXPECT_EQ(Message(), c.joinMessage);
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    EXPECT_EQ(cJoinGame::Current(), nullptr);
    cInternetChatRoom::Leave();
    Frames();
  }
}

TEST_F(InternetCreateGameTest, TheHostsStatesFromTheDigestToTheRoom) {
  struct sCase {
    const char* name;
    const char* map;
    bool sameDigest;
    std::string question;  // empty: the game is created
    int playerLimit;       // of the created game
  };
  // The limit is the map's player limit, its start flags: Harbour's twelve; Market's four, though it fixes
  // three of them for computers.
  const sCase cases[] = {
      {"same map", "Harbour", true, "", 12},
      {"server's copy differs", "Harbour", false, Text(eInternetGameText::kMapDiffersAsk), 0},
      {"map missing", "Bay", true, Text(eInternetGameText::kMapMissingAsk), 0},
      {"a map that fixes its seats", "Market", true, "", 4},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    lobby_->CreatedPlayers = 0;
    cInternetChatRoom::Enter();
    ASSERT_NE(cInternetCreateGame::NewHost("Mine", c.map), nullptr);
    EXPECT_EQ(Message(), Text(eInternetGameText::kComparingFiles));
    Frames();
    // The digest is asked for a missing map too: its download is checked against it.
    const auto asked = Sent(sGameProperty::kKind);
    ASSERT_EQ(asked.size(), 1u);
    sGameProperty request;
    std::memcpy(&request, asked[0].data(), sizeof request);
    EXPECT_EQ(request.Type, 0);
    EXPECT_STREQ(request.Name, c.map);
    const int32_t value = request.Value;
    EXPECT_EQ(value, -1);
    std::array<uint8_t, 16> digest =
        fs::exists(std::string("MapData/") + c.map + ".YMD") ? Digest(c.map) : Md5Of("");
    if (!c.sameDigest) digest[0] ^= 1;
    Property(0, c.map, digest.data());
    Frames(2);
    if (!c.question.empty()) {
      EXPECT_EQ(Question(), c.question);
      EXPECT_EQ(lobby_->CreatedPlayers, 0);
      Answer(false);  // declined: the task closes with no message
      Frames();
      EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
      EXPECT_EQ(Message(), "");
      continue;
    }
    EXPECT_EQ(lobby_->CreatedPlayers, c.playerLimit);
    listener_->OnCreateGameSucceeded();
    Frames();
    JoinReply(1, 0, 1);
    Frames(3);
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    ASSERT_NE(cJoinGame::Current(), nullptr);
    EXPECT_EQ(gInternetRoom.Host, 1);
    cJoinGame::Leave();
    Frames();
    gInternetRoom.Close();
  }
}

TEST_F(InternetCreateGameTest, MapNamesThatAreNoPlainFileNamesAreRefused) {
  for (const char* name : {"../Harbour", "a/b", "a\\b", "..", "MapData/../../x"}) {
    SCOPED_TRACE(name);
    sent_.clear();
    ASSERT_NE(cInternetCreateGame::NewHost("Mine", name), nullptr);
    Frames(2);
    EXPECT_EQ(Message(), Text(eInternetGameText::kDownloadRefused));
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    EXPECT_TRUE(sent_.empty());
    CloseMessageBox();
    Frames();
  }
  // A joiner told of such a map by the server.
  ChooseGame(1);
  Frames();
  Property(6, "..\\..\\Bay", nullptr);
  Frames(2);
  EXPECT_EQ(Message(), Text(eInternetGameText::kDownloadRefused));
  EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
  for (const std::string& file : folder_->Files()) EXPECT_EQ(file.find("Bay"), std::string::npos) << file;
}

TEST_F(InternetCreateGameTest, TheDownloadStates) {
  // Declined, refused, completed in 4,012-byte chunks with the progress shown; the task then ends with its
  // message, and the game is joined when the player asks again.
  JoinerAsksForBay();
  Answer(false);
  Frames();
  EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
  EXPECT_EQ(Message(), "");

  JoinerAsksForBay();
  Answer(true);
  Frames();
  EXPECT_EQ(Message(), "\xA4U\xB8\xFC\xA4\xA4\xA1K \xA7\xB9\xA6\xA8\xAB\xD7 0 \xA2H");
  Property(3, nullptr, nullptr);
  Frames(2);
  EXPECT_EQ(Message(), Text(eInternetGameText::kDownloadRefused));
  EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
  CloseMessageBox();

  const std::string bay = std::string(4000, 'a') + std::string(1000, 'b');
  JoinerAsksForBay(bay);
  Answer(true);
  Frames();
  const auto asked = Sent(sGameProperty::kKind);
  sGameProperty request;
  std::memcpy(&request, asked.back().data(), sizeof request);
  EXPECT_EQ(request.Type, 2);
  EXPECT_STREQ(request.Name, "Bay");
  auto chunk = Chunk(4, 5000, 4000, 4000, 0, 'a');
  Lobby(chunk.data(), static_cast<uint32_t>(chunk.size()));
  Frames();
  EXPECT_EQ(Message(), "\xA4U\xB8\xFC\xA4\xA4\xA1K \xA7\xB9\xA6\xA8\xAB\xD7 80 \xA2H");
  EXPECT_FALSE(fs::exists("MapData/Bay.Ymd"));  // written aside until complete
  chunk = Chunk(5, 5000, 5000, 1000, 1, 'b');
  Lobby(chunk.data(), static_cast<uint32_t>(chunk.size()));
  Frames(2);
  EXPECT_EQ(FileText("MapData/Bay.Ymd"), bay);
  EXPECT_FALSE(fs::exists("MapData/Bay.Ymd.part"));
  EXPECT_EQ(Message(), Text(eInternetGameText::kDownloadDone));
  ASSERT_NE(CurrentMessageBox(), nullptr);
  EXPECT_EQ(CurrentMessageBox()->KeepOpen, 0);
  EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
  EXPECT_EQ(lobby_->JoinedGame, -1);
  // Asked again: the map here is the server's, and the game is joined.
  CloseMessageBox();
  cInternetChatRoom::Leave();
  Frames();
  JoinWithTheMapHere(1, "Bay", Md5Of(bay));
  EXPECT_EQ(Message(), Text(eInternetGameText::kConnecting));
  EXPECT_EQ(lobby_->JoinedGame, 106);
}

// A map downloaded at CREATE or JOIN is checked against the server's digest; the task then ends with the
// closable message that the map is in, nothing created or joined, until the player asks again: then the room
// is asked for with the downloaded map's seats, or the game joined.
TEST_F(InternetCreateGameTest, AMapDownloadedAtCreateOrJoinEndsTheTaskUntilThePlayerAsksAgain) {
  const std::string harbour = FileText("MapData/Harbour.YMD");
  ASSERT_FALSE(harbour.empty());
  for (const bool host : {true, false}) {
    SCOPED_TRACE(host ? "host" : "joiner");
    fs::remove("MapData/Bay.Ymd");
    CloseMessageBox();
    Frames();
    sent_.clear();
    lobby_->CreatedPlayers = 0;
    lobby_->JoinedGame = -1;
    const auto create = [&] {
      cInternetChatRoom::Enter();
      ASSERT_NE(cInternetCreateGame::NewHost("Mine", "Bay"), nullptr);
      Frames();
      Property(0, "Bay", Md5Of(harbour).data());
      Frames(2);
    };
    if (host) {
      create();
      ASSERT_EQ(Question(), Text(eInternetGameText::kMapMissingAsk));
    } else {
      JoinerAsksForBay(harbour);
    }
    Answer(true);
    Frames();
    SendFile(harbour);
    Frames(3);
    EXPECT_EQ(FileText("MapData/Bay.Ymd"), harbour);
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    EXPECT_EQ(Message(), Text(eInternetGameText::kDownloadDone));
    ASSERT_NE(CurrentMessageBox(), nullptr);
    EXPECT_EQ(CurrentMessageBox()->KeepOpen, 0);
    EXPECT_EQ(lobby_->CreatedPlayers, 0);
    EXPECT_EQ(lobby_->JoinedGame, -1);
    Frames(3);
    EXPECT_EQ(lobby_->CreatedPlayers, 0);
    EXPECT_EQ(lobby_->JoinedGame, -1);
    // The player asks again.
    CloseMessageBox();
    cInternetChatRoom::Leave();
    Frames();
    if (host) {
      create();
      EXPECT_EQ(lobby_->CreatedPlayers, 12);
      EXPECT_STREQ(reinterpret_cast<const char*>(lobby_->CreatedProperty.data()), "Bay");
    } else {
      JoinWithTheMapHere(1, "Bay", Md5Of(harbour));
      EXPECT_EQ(lobby_->JoinedGame, 106);
    }
    EXPECT_EQ(Message(), Text(eInternetGameText::kConnecting));
    cInternetCreateGame::Delete();
    cInternetChatRoom::Leave();
    Frames();
  }
}

// A lying or stalled sender, at each state of the download: each case ends with its message, the task closed
// and the player in the chat room, the old map kept, nothing written in the folder, and chunks that still
// come change nothing. Until its end the task waits under the progress box.
TEST_F(InternetCreateGameTest, ALyingOrStalledSenderEndsTheDownloadWithAMessageAndKeepsTheOldMap) {
  sInput input;
  enum eEnd { kSent, kWaitRunsOut, kEscape, kRightButton };
  // The server's Bay: 5,000 bytes.
  const std::string bay = std::string(4000, 'a') + std::string(1000, 'b');
  const auto first = Chunk(4, 5000, 4000, 4000, 0, 'a');
  const std::string stalled = Text(eInternetGameText::kDownloadStalled);
  const std::string refused = Text(eInternetGameText::kDownloadRefused);
  const std::string brokenOff = Text(eInternetGameText::kWaitBrokenOff);
  struct sCase {
    const char* what;
    std::vector<std::vector<uint8_t>> records;
    eEnd end;
    std::string message;
  };
  const sCase cases[] = {
      {"asked, nothing comes", {}, kWaitRunsOut, stalled},
      {"asked, Escape", {}, kEscape, brokenOff},
      {"asked, the right button", {}, kRightButton, brokenOff},
      {"asked, a chunk of another kind", {Chunk(6, 5000, 4000, 4000, 0, 'a')}, kWaitRunsOut, stalled},
      {"the data stops mid-way", {first}, kWaitRunsOut, stalled},
      {"the data stops mid-way, Escape", {first}, kEscape, brokenOff},
      {"the data stops mid-way, the right button", {first}, kRightButton, brokenOff},
      {"a first chunk longer than 4,000 bytes", {Chunk(4, 5000, 4001, 4001, 0, 'a')}, kSent, refused},
      {"a next chunk longer than 4,000 bytes", {first, Chunk(5, 5000, 5000, 4001, 1, 'b')}, kSent, refused},
      // All the bytes in: the last chunk may still come, empty; one that never comes is waited for.
      {"no last chunk", {first, Chunk(5, 5000, 5000, 1000, 0, 'b')}, kWaitRunsOut, stalled},
      {"no last chunk, empty ones",
       {first, Chunk(5, 5000, 5000, 1000, 0, 'b'), Chunk(5, 5000, 5000, 0, 0, 'b')},
       kWaitRunsOut,
       stalled},
      {"a next chunk with no first", {Chunk(5, 5000, 4000, 4000, 0, 'a')}, kSent, refused},
      {"a wrong digest, the size kept", {first, Chunk(5, 5000, 5000, 1000, 1, 'c')}, kSent, refused},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    CloseMessageBox();
    Frames();
    std::ofstream("MapData/Bay.Ymd", std::ios::binary) << "old map";
    const std::vector<std::string> files = folder_->Files();
    JoinerAsksForBay(bay);
    Answer(true);
    Frames();
    for (const std::vector<uint8_t>& record : c.records) {
      Lobby(record.data(), static_cast<uint32_t>(record.size()));
      Frames();
    }
    if (c.end != kSent) {
      // Short of the wait, and with no event, the download is still awaited.
      clock_->Advance(29999);
      Frames(2);
      ASSERT_NE(cInternetCreateGame::Current(), nullptr);
      ASSERT_NE(CurrentMessageBox(), nullptr);
      EXPECT_EQ(CurrentMessageBox()->KeepOpen, 1);
    }
    if (c.end == kWaitRunsOut) clock_->Advance(1);
    if (c.end == kEscape) input.Keyboard.PushKey(engine::kKeyEscape);
    if (c.end == kRightButton) input.Mouse.buttons = engine::kMouseRightButton;
    Frames();
    input.Mouse.buttons = 0;
    Frames(2);
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    EXPECT_EQ(Message(), c.message);
    ASSERT_NE(CurrentMessageBox(), nullptr);
    EXPECT_EQ(CurrentMessageBox()->KeepOpen, 0);
    EXPECT_TRUE(cInternetChatRoom::IsOpen());
    // The rest of the server's file, late: no file takes it.
    for (const auto& late : {Chunk(4, 5000, 4000, 4000, 0, 'a'), Chunk(5, 5000, 5000, 1000, 1, 'b')})
      Lobby(late.data(), static_cast<uint32_t>(late.size()));
    Frames(2);
    EXPECT_EQ(Message(), c.message);
    EXPECT_EQ(FileText("MapData/Bay.Ymd"), "old map");
    EXPECT_EQ(folder_->Files(), files);
    EXPECT_EQ(lobby_->JoinedGame, -1);
    cInternetChatRoom::Leave();
    Frames();
  }
}

// Map names as the list or the server gives them: one that is not whole Big5 or ASCII, holds a separator, or
// does not fit the lobby's 32-byte field with its zero is refused before anything is asked; one that passes
// is asked for and written under the same name, in the map folder, a second byte 0x5C kept in its character.
TEST_F(InternetCreateGameTest, AMapNameIsAskedForAndWrittenTheSameOrRefused) {
  const std::string harbour = FileText("MapData/Harbour.YMD");
  struct sCase {
    const char* what;
    std::string name;
    bool taken;
  };
  const sCase cases[] = {
      {"a '/' after a lead byte", "\xA4/Bay", false},
      {"a backslash after an ASCII byte", "B\\ay", false},
      {"a byte that is no Big5 second byte",
       "\xA4\x20"
       "Bay",
       false},
      {"a lone byte above ASCII", "Bay\x80", false},
      {"a cut pair", "Bay\xA4", false},
      {"32 bytes", std::string(32, 'm'), false},
      {"a pair cut by the field", std::string(30, 'm') + "\xA4\x40", false},
      {"31 bytes", std::string(31, 'm'), true},
      {"a second byte 0x5C", "\xA5\x5C", true},
      {"a second byte 0x5C, then more",
       "\xA5\x5C\xA4\x6A"
       "Bay",
       true},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    CloseMessageBox();
    Frames();
    sent_.clear();
    lobby_->CreatedProperty.clear();
    std::vector<std::string> files = folder_->Files();
    cInternetChatRoom::Enter();
    ASSERT_NE(cInternetCreateGame::NewHost("Mine", c.name.c_str()), nullptr);
    Frames(2);
    if (!c.taken) {
      EXPECT_EQ(Message(), Text(eInternetGameText::kDownloadRefused));
      EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
      EXPECT_TRUE(sent_.empty());
      EXPECT_EQ(folder_->Files(), files);
      cInternetChatRoom::Leave();
      Frames();
      continue;
    }
    Property(0, c.name.c_str(), Md5Of(harbour).data());
    Frames(2);
    Answer(true);
    Frames();
    SendFile(harbour);
    Frames(3);
    ASSERT_EQ(Message(), Text(eInternetGameText::kDownloadDone));
    // Asked again, the room is made.
    CloseMessageBox();
    ASSERT_NE(cInternetCreateGame::NewHost("Mine", c.name.c_str()), nullptr);
    Frames();
    Property(0, c.name.c_str(), Md5Of(harbour).data());
    Frames(2);
    // The digest and the download asked for under the name whole, and the room made with it.
    const auto asked = Sent(sGameProperty::kKind);
    ASSERT_EQ(asked.size(), 3u);
    for (const auto& record : asked) {
      sGameProperty request;
      std::memcpy(&request, record.data(), sizeof request);
      EXPECT_EQ(std::string(request.Name, strnlen(request.Name, sizeof request.Name)), c.name);
    }
    ASSERT_EQ(lobby_->CreatedProperty.size(), 48u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(lobby_->CreatedProperty.data())), c.name);
    files.push_back("MapData/" + c.name + ".Ymd");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(folder_->Files(), files);
    EXPECT_EQ(FileText("MapData/" + c.name + ".Ymd"), harbour);
    cInternetCreateGame::Delete();
    cInternetChatRoom::Leave();
    Frames();
  }
  // A joiner told of a game's map whose name is refused.
  for (const std::string& name : {std::string("\xA4/Bay"), std::string(32, 'm')}) {
    SCOPED_TRACE(name);
    CloseMessageBox();
    Frames();
    const std::vector<std::string> files = folder_->Files();
    ChooseGame(1);
    Frames();
    sGameProperty answer{};
    answer.Type = 6;
    std::memcpy(answer.Name, name.data(), name.size());
    Lobby(&answer, sizeof answer);
    Frames(2);
    EXPECT_EQ(Message(), Text(eInternetGameText::kDownloadRefused));
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    EXPECT_EQ(lobby_->JoinedGame, -1);
    EXPECT_EQ(folder_->Files(), files);
    cInternetChatRoom::Leave();
    Frames();
  }
}

// A download whose file cannot be opened, written or given the map's name, or that ends short of its
// announced size, is refused with its message: nothing of it stays, the old map (if any) does, and the task
// ends with the player in the chat room. The file layer is the plain one and the tests run as root: the
// faults are names that no one can write (the map folder a file, the part's name or the map's a folder, the
// part a link to the full device).
TEST_F(InternetCreateGameTest, ADownloadThatCannotBeWrittenOrEndsShortLeavesTheOldMap) {
  struct sCase {
    const char* name;
    bool oldMap;
    std::function<void()> fault;
    bool cutShort;
    std::string message;
    std::vector<std::string> left;  // the files of MapData whose names start with "Bay" afterwards
  };
  const std::string notWritten = Text(eInternetGameText::kDownloadNotWritten);
  const sCase cases[] = {
      {"the map folder is a file",
       false,
       [] {
         fs::remove_all("MapData");
         std::ofstream("MapData") << "a file";
       },
       false,
       notWritten,
       {}},
      {"the part's name is a folder",
       true,
       [] { fs::create_directories("MapData/Bay.Ymd.part/x"); },
       false,
       notWritten,
       {"Bay.Ymd", "Bay.Ymd.part"}},
      {"the map's name is a folder",
       false,
       [] { fs::create_directories("MapData/Bay.Ymd/x"); },
       false,
       notWritten,
       {"Bay.Ymd"}},
      {"the disk is full",
       true,
       [] { fs::create_symlink("/dev/full", "MapData/Bay.Ymd.part"); },
       false,
       notWritten,
       {"Bay.Ymd"}},
      {"cut short", true, [] {}, true, Text(eInternetGameText::kDownloadRefused), {"Bay.Ymd"}},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    CloseMessageBox();
    Frames();
    fs::remove_all("MapData");
    testing_support::CopySampleWorld(".", {"MapData/Harbour.YMD"});
    if (c.oldMap) std::ofstream("MapData/Bay.Ymd", std::ios::binary) << "old map";
    // The server's Bay is the one sent whole.
    const std::string serversBay = std::string(4000, 'a') + std::string(4000, 'b');
    if (c.oldMap) {
      // The copy here differs from the server's: the join task offers the download.
      ChooseGame(1);
      Property(0, "Bay", Digest("Harbour").data());
      Frames(2);
      Property(6, "Bay", Md5Of(serversBay).data());
      Frames();
      ASSERT_EQ(Question(), Text(eInternetGameText::kMapDiffersAsk));
    } else {
      JoinerAsksForBay(serversBay);
    }
    c.fault();
    Answer(true);
    Frames();
    // 8,000 bytes announced; the cut one ends after 5,000.
    auto chunk = Chunk(4, 8000, 4000, 4000, 0, 'a');
    Lobby(chunk.data(), static_cast<uint32_t>(chunk.size()));
    Frames();
    chunk = c.cutShort ? Chunk(5, 8000, 5000, 1000, 1, 'b') : Chunk(5, 8000, 8000, 4000, 1, 'b');
    Lobby(chunk.data(), static_cast<uint32_t>(chunk.size()));
    Frames(2);
    EXPECT_EQ(Message(), c.message);
    ASSERT_NE(CurrentMessageBox(), nullptr);
    EXPECT_EQ(CurrentMessageBox()->KeepOpen, 0);
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    EXPECT_TRUE(cInternetChatRoom::IsOpen());
    EXPECT_NE(FileText("create.log").find("map download refused"), std::string::npos);
    EXPECT_EQ(FileText("create.log").find("map download complete"), std::string::npos);
    std::vector<std::string> left;
    std::error_code error;
    if (fs::is_directory("MapData")) {
      for (const auto& entry : fs::directory_iterator("MapData", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Bay", 0) == 0) left.push_back(name);
      }
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left);
    if (c.oldMap) {
      EXPECT_EQ(FileText("MapData/Bay.Ymd"), "old map");
    }
    EXPECT_EQ(lobby_->JoinedGame, -1);
    cInternetChatRoom::Leave();
    Frames();
    fs::remove_all("MapData");
  }
}

TEST_F(InternetCreateGameTest, ALinkLostInTheMiddleOfADownloadLeavesTheOldMap) {
  std::ofstream("MapData/Bay.Ymd", std::ios::binary) << "old map";
  ChooseGame(1);
  Property(0, "Bay", Digest("Harbour").data());
  Frames();
  ASSERT_NE(cInternetCreateGame::Current(), nullptr);  // the copy differs: the download offer
  Frames();
  Property(6, "Bay", Digest("Harbour").data());
  Frames();
  EXPECT_EQ(Question(), Text(eInternetGameText::kMapDiffersAsk));
  Answer(true);
  Frames();
  const auto chunk = Chunk(4, 9000, 4000, 4000, 0, 'a');
  Lobby(chunk.data(), static_cast<uint32_t>(chunk.size()));
  EXPECT_TRUE(fs::exists("MapData/Bay.Ymd.part"));
  // The lobby's connection is lost: the end screen takes the links down (and frees the clients and listener).
  cInternetClientListener* listener = listener_.release();
  lobby_.release();
  traxel_.release();
  listener->OnDisonnected();
  Frames(6);
  EXPECT_EQ(g_pIClient, nullptr);
  EXPECT_EQ(FileText("MapData/Bay.Ymd"), "old map");
  EXPECT_FALSE(fs::exists("MapData/Bay.Ymd.part"));
}

// The lobby closes the room of a game under way when the game's server is gone: the game ends, the link
// stays and the player is back in the chat room with the message. Before the game the same command only marks
// the waiting room as left.
TEST_F(InternetCreateGameTest, TheRoomClosedUnderAGameUnderWayEndsItInTheChatRoomWithTheLinkUp) {
  gTransportMode = kTransportLobby;
  const localserver::sRoomCommand closed{2, 0, 0, {}};
  cJoinGame::New(InternetJoinSource(), nullptr, "Harbour", "Ann", sSeatGrant{4, 0, 1, 0, 0, 0, 0});
  Lobby(&closed, sizeof closed);
  EXPECT_TRUE(gInternetRoom.Left);
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
  cJoinGame::Leave();
  Frames();
  gInternetRoom.Close();

  // The start screen stands for the game; its picture keeps the list drawing.
  gGameStartTask = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  gGameStartTask->NewLayer();
  Lobby(&closed, sizeof closed);
  ASSERT_NE(cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(cGameEndScreen::Current()->Mode, kEndScreenServerGone);
  Frames(6);
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(gGameStartTask, nullptr);
  EXPECT_EQ(g_pIClient, lobby_.get());
  EXPECT_EQ(gInternetListener, listener_.get());
  EXPECT_EQ(gTransportMode, kTransportLobby);
  EXPECT_TRUE(cInternetChatRoom::IsOpen());
  EXPECT_EQ(Message(), testing_support::Big5("遊戲伺服器已停止運作，\n遊戲結束，回到聊天室！"));
  ASSERT_NE(CurrentMessageBox(), nullptr);
  EXPECT_EQ(CurrentMessageBox()->KeepOpen, 0);
  const std::string log = FileText("create.log");
  EXPECT_EQ(log.find(testing_support::Big5("您的程式和伺服器已斷線，")), std::string::npos) << log;
}

// The lobby closes the room it made for a create or a join whose seat has not come, or came with the close
// (its game's server died), or refuses a record of the task, or the game's server refuses the host's seat:
// the task ends with the message and the player stays in the chat room.
TEST_F(InternetCreateGameTest, ARoomClosedOrARefusalBeforeTheSeatEndsTheTaskInTheChatRoom) {
  const localserver::sRoomCommand closed{2, 0, 0, {}};
  const std::string gone = Text(eInternetGameText::kGameServerGone);
  enum eEnd { kRoomClosed, kRefused, kSeatRefused, kSeatThenClosed };
  struct sCase {
    const char* name;
    bool host;
    bool created;  // host: the lobby accepted the create
    eEnd end;
    std::string message;
  };
  const sCase cases[] = {
      {"host, create accepted, room closed", true, true, kRoomClosed, gone},
      {"host, create asked, room closed", true, false, kRoomClosed, gone},
      {"host, create accepted, refused", true, true, kRefused, Text(eInternetGameText::kNoGameInfo)},
      {"host, create accepted, seat refused", true, true, kSeatRefused, Text(eInternetGameText::kRoomFull)},
      {"joiner, join asked, room closed", false, false, kRoomClosed, gone},
      {"joiner, join asked, refused", false, false, kRefused, Text(eInternetGameText::kNoGameInfo)},
      // The seat's answer and the close in one pass of the link: no room opens.
      {"host, seat granted, room closed", true, true, kSeatThenClosed, gone},
      {"joiner, seat granted, room closed", false, false, kSeatThenClosed, gone},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    CloseMessageBox();
    Frames();
    gTransportMode = kTransportLobby;
    if (c.host) {
      cInternetChatRoom::Enter();
      ASSERT_NE(cInternetCreateGame::NewHost("Mine", "Harbour"), nullptr);
      Frames();
      Property(0, "Harbour", Digest("Harbour").data());
      Frames(2);
      if (c.created) listener_->OnCreateGameSucceeded();
    } else {
      JoinHarbour();
    }
    Frames(2);
    ASSERT_NE(cInternetCreateGame::Current(), nullptr);
    ASSERT_EQ(Message(), Text(eInternetGameText::kConnecting));
    if (c.end == kRefused) {
      listener_->OnGeneralFailed(net::lobby::kRefusedNoSuchGame, 0, "");
    } else if (c.end == kSeatRefused) {
      JoinReply(2);
    } else if (c.end == kSeatThenClosed) {
      JoinReply(1, 1, c.host ? 1 : 0);
      Lobby(&closed, sizeof closed);
    } else {
      Lobby(&closed, sizeof closed);
    }
    // The task closes; a refusal of a record it sent still comes and changes nothing.
    Frames(c.end == kSeatRefused ? 2 : 1);
    listener_->OnGeneralFailed(net::lobby::kRefusedBadRequest, 0, "");
    Frames(2);
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    EXPECT_EQ(Message(), c.message);
    ASSERT_NE(CurrentMessageBox(), nullptr);
    EXPECT_EQ(CurrentMessageBox()->KeepOpen, 0);
    EXPECT_TRUE(cInternetChatRoom::IsOpen());
    EXPECT_EQ(cJoinGame::Current(), nullptr);
    EXPECT_EQ(g_pIClient, lobby_.get());
    // A seat that comes late opens no room.
    JoinReply(1, 1, 0);
    Frames(2);
    EXPECT_EQ(cJoinGame::Current(), nullptr);
    cInternetChatRoom::Leave();
    Frames();
  }
}

// The server may never answer a wait under the kept-open message (a game process that hangs): the cancel
// event, Escape or the right button, breaks it off. The task ends with the message that the player called it
// off (not that he lost his connection) in the chat room, a room the lobby may have taken the player into is
// left there, the link stays, and answers that come late change nothing. A frame without the event breaks
// nothing off.
TEST_F(InternetCreateGameTest, TheCancelEventBreaksOffAWaitForTheServerInTheChatRoom) {
  sInput input;
  enum eWait { kDigestOrMap, kRoomAsked, kSeatAwaited };
  struct sCase {
    const char* name;
    bool host;
    eWait wait;
    bool rightButton;  // else Escape
  };
  const sCase cases[] = {
      {"host, digest asked", true, kDigestOrMap, false},
      {"host, create asked", true, kRoomAsked, false},
      {"host, create accepted, seat awaited", true, kSeatAwaited, false},
      {"host, create accepted, seat awaited, right button", true, kSeatAwaited, true},
      {"joiner, map asked", false, kDigestOrMap, false},
      {"joiner, join asked", false, kRoomAsked, false},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    CloseMessageBox();
    Frames();
    gTransportMode = kTransportLobby;
    const int leaves = lobby_->Leaves;
    if (c.host) {
      cInternetChatRoom::Enter();
      ASSERT_NE(cInternetCreateGame::NewHost("Mine", "Harbour"), nullptr);
      Frames();
      if (c.wait != kDigestOrMap) {
        Property(0, "Harbour", Digest("Harbour").data());
        Frames(2);
      }
      if (c.wait == kSeatAwaited) listener_->OnCreateGameSucceeded();
    } else if (c.wait == kDigestOrMap) {
      // The join clicked once the digest's wait message is gone.
      ChooseGame(0);
      Property(0, "Harbour", Digest("Harbour").data());
      Frames(2);
      Click(kLobbyJoinId);
    } else {
      JoinHarbour();
    }
    Frames(3);
    ASSERT_NE(cInternetCreateGame::Current(), nullptr);
    ASSERT_NE(CurrentMessageBox(), nullptr);
    EXPECT_EQ(CurrentMessageBox()->KeepOpen, 1);
    if (c.rightButton) {
      input.Mouse.buttons = engine::kMouseRightButton;
      Frames();
      input.Mouse.buttons = 0;
    } else {
      input.Keyboard.PushKey(engine::kKeyEscape);
      Frames();
    }
    Frames(2);
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    EXPECT_EQ(Message(), Text(eInternetGameText::kWaitBrokenOff));
    ASSERT_NE(CurrentMessageBox(), nullptr);
    EXPECT_EQ(CurrentMessageBox()->KeepOpen, 0);
    EXPECT_TRUE(cInternetChatRoom::IsOpen());
    EXPECT_EQ(lobby_->Leaves, leaves + (c.wait == kDigestOrMap ? 0 : 1));
    EXPECT_EQ(g_pIClient, lobby_.get());
    // Late answers: the create accepted, the map named, a seat granted; no task and no room.
    listener_->OnCreateGameSucceeded();
    Property(6, "Harbour", Digest("Harbour").data());
    JoinReply(1, 1, 0);
    Frames(2);
    EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
    EXPECT_EQ(cJoinGame::Current(), nullptr);
    EXPECT_EQ(Message(), Text(eInternetGameText::kWaitBrokenOff));
    cInternetChatRoom::Leave();
    Frames();
  }
}

// A game's end leaves its room on the lobby, which ends the game there once all have left; the link stays.
TEST_F(InternetCreateGameTest, AGamesEndLeavesItsRoomOnTheLobby) {
  gTransportMode = kTransportLobby;
  TeardownTransport(kEndScreenWon);
  EXPECT_EQ(lobby_->Leaves, 1);
  EXPECT_EQ(g_pIClient, lobby_.get());
}

TEST_F(InternetCreateGameTest, ThePingButtonSetsEachSeatsPictureFromTheMeasuredTime) {
  const sSeatGrant grant{8, 0, 1, 0, 0, 0, 0};
  gSendRecords.JoinGame.SeatCount = 8;
  cJoinGame::New(InternetJoinSource(), nullptr, "Harbour", "Ann", grant);
  ASSERT_NE(cJoinGame::Current(), nullptr);
  for (int seat = 0; seat < 8; ++seat) gInternetRoom.Seats[seat].Kind = seat == 7 ? 4 : 1;
  // The probe's answer by address: 10.0.0.<n> answers n's time.
  static const int32_t kTimes[] = {-3, 0, 332, 333, 665, 666, 5000, 100};
  gPingAddress = [](const char* dotted) {
    const int n = std::atoi(std::strrchr(dotted, '.') + 1);
    return kTimes[n];
  };
  sent_.clear();
  Click(kRoomPingId);
  const auto asked = Sent(sRoomSignal::kKind);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0][0], 1);
  sRoomSignal answer{};
  answer.Flag = 1;
  for (uint32_t seat = 0; seat < 12; ++seat)
    answer.Values[seat] = inet_addr(("10.0.0." + std::to_string(seat)).c_str());
  Lobby(&answer, sizeof answer);
  Frames();
  const int32_t frames[] = {81, 84, 84, 83, 83, 82, 82};
  for (int seat = 0; seat < 7; ++seat) {
    EXPECT_EQ(gInternetRoom.Seats[seat].PingFrame, frames[seat]) << seat;
    EXPECT_TRUE(gInternetRoom.Seats[seat].PingShown) << seat;
    EXPECT_FALSE(cJoinGame::Current()->PingLayers[seat]->State & engine::kLayerHidden) << seat;
  }
  // A closed seat shows none.
  EXPECT_FALSE(gInternetRoom.Seats[7].PingShown);
  EXPECT_TRUE(cJoinGame::Current()->PingLayers[7]->State & engine::kLayerHidden);
  // A row redrawn takes the bounds 300 and 600: 332 ms turns medium.
  cJoinGame::Current()->RedrawPing(&gInternetRoom, 2);
  EXPECT_EQ(gInternetRoom.Seats[2].PingFrame, 83);
  const struct { int32_t ping, frame; } redraws[] = {{-1, 81}, {299, 84}, {300, 83}, {599, 83}, {600, 82}};
  for (const auto& r : redraws) EXPECT_EQ(PingFrameOnRedraw(r.ping), r.frame) << r.ping;
  gPingAddress = nullptr;
}

// The end screen's way back after an Internet game: every lobby screen, the room and the task closed, the
// link kept, then the chat room through the link's entry.
TEST_F(InternetCreateGameTest, AnInternetGamesEndClosesTheScreensAndReentersTheChatRoomWithTheLinkUp) {
  cJoinGame::New(InternetJoinSource(), nullptr, "Harbour", "Ann", sSeatGrant{4, 0, 1, 0, 0, 0, 0});
  cInternetChatRoom::Enter();
  cInternetCreateGame::NewJoin(105);
  CloseLobbyScreens();
  Frames(2);
  EXPECT_EQ(cJoinGame::Current(), nullptr);
  EXPECT_EQ(cInternetCreateGame::Current(), nullptr);
  EXPECT_FALSE(cInternetChatRoom::IsOpen());
  EXPECT_EQ(g_pIClient, lobby_.get());
  ASSERT_NE(gInternetLinkHooks.EnterChatRoom, nullptr);
  gInternetLinkHooks.EnterChatRoom();
  EXPECT_TRUE(cInternetChatRoom::IsOpen());
  EXPECT_EQ(CurrentLobbySource()->PlayerName(), "Ann");
}

}  // namespace
}  // namespace client::test
