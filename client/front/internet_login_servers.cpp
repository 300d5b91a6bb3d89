// The login's server selection.
#include "client/front/internet_login_servers.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/front/internet_login_texts.h"
#include "client/net/echo_probe.h"
#include "client/net/internet_client_listener.h"
#include "client/ui/chat_text_filter.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "net/host_id.h"
#include "net/server_list.h"

namespace client {
namespace {

constexpr const char* kClassName = "cInternetLoginSelectServer";
// Default host of the server-list service, used unless the environment variable read by
// ServerListService names another.
constexpr const char* kServiceHost = "localhost";
// Rows and their round-trip pictures stand 20 pixels apart: row r sits at Y 20r.
constexpr int32_t kRowHeight = 20;
constexpr int32_t kTrackBottom = 324;
constexpr uint32_t kRowFrame = 23, kChosenRowFrame = 6;
// Round-trip limits in milliseconds, used by RoundTripFrame.
constexpr int32_t kFastMs = 333, kSlowMs = 666;

cScreenSlot<cInternetLoginSelectServer> gSelectServer{kClassName};

engine::cPICDATA* Frame(const cInternetLoginSelectServer* screen, uint32_t frame) {
  return ListFrame(screen->Owner ? *screen->Owner : nullptr, frame);
}

// Asks the server-list service for its lobby servers. The host is resolved and turned back into
// dotted text for GetServerList. If it does not resolve, no list is asked for, the loop below sees
// null, and Count ends at 0. gInternetServers is cleared in every case.
void FetchServers(cInternetLoginSelectServer* screen) {
  std::string host;
  uint16_t port = 0;
  ServerListService(&host, &port);
  in_addr address{};
  address.s_addr = GetHostIDByName(host.c_str());
  char dotted[INET_ADDRSTRLEN] = "";
  const net::lobby::sServerEntry* list = nullptr;
  gInternetServers.clear();
  if (address.s_addr != INADDR_NONE && inet_ntop(AF_INET, &address, dotted, sizeof dotted)) {
    GetServerList(dotted, port, &list);
  }
  // The list ends at the first entry with an empty name or a zero address. Each server adds one
  // element to every per-server vector, so index i means the same server in all of them.
  for (; list && list->Name[0] != 0 && list->Address != 0; ++list) {
    char label[64];
    // The label is built from the service's name and player count, cut to 63 bytes by snprintf,
    // then passed through the chat filter.
    std::snprintf(label, sizeof label, LoginText(eLoginText::kServerLabel), list->Name, list->PlayerCount);
    FilterChatText(label);
    screen->Labels.emplace_back(label);
    in_addr server{};
    server.s_addr = list->Address;
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &server, text, sizeof text);
    screen->DottedAddresses.emplace_back(text);
    screen->Ports.push_back(list->Port);
    screen->Addresses.push_back(list->Address);
    // -1 marks a server not yet measured, drawn with frame 7.
    screen->RoundTrips.push_back(-1);
    gInternetServers.push_back(*list);
  }
  screen->Count = static_cast<int32_t>(screen->Labels.size());
}

// Runs every frame. Row r shows server Scroll + r: with 25 servers and Scroll 10, rows 0 to 14
// show servers 10 to 24 and rows 15 to 17 are hidden. With no servers, every row is hidden.
void DrawRows(cInternetLoginSelectServer* screen) {
  const int32_t shown = std::min(screen->Count - screen->Scroll, kServerRows);
  for (int32_t r = 0; r < kServerRows; ++r) {
    engine::cLAYER* row = screen->Rows[r];
    engine::cLAYER* picture = screen->RoundTripPictures[r];
    if (!row || !picture) continue;
    const bool visible = r < shown;
    row->Show(visible);
    picture->Show(visible);
    if (!visible) continue;
    const auto server = static_cast<size_t>(screen->Scroll + r);
    SetButtonCaption(row, 6, 4, screen->Labels[server].c_str(), &screen->Style);
    picture->SetPicture(Frame(screen, RoundTripFrame(screen->RoundTrips[server])));
  }
}

// Row r's button in one frame; its caption stays.
void SetRowFrame(cInternetLoginSelectServer* screen, int32_t r, uint32_t frameNumber) {
  engine::cPICDATA* frame = Frame(screen, frameNumber);
  if (screen->Rows[r]) screen->Rows[r]->SetButton(kServerRowId + r, frame, frame, frame);
}

// After a scroll the highlighted row would show another server, so every row goes back to frame
// 23. Chosen still names the server that was picked.
void ResetRowFrames(cInternetLoginSelectServer* screen) {
  for (int32_t r = 0; r < kServerRows; ++r) SetRowFrame(screen, r, kRowFrame);
}

// The list is fetched before the rows are built, so the scroll range can be sized from Count. Rows
// start at frame 23 and round-trip pictures at frame 7.
void SelectCreate(engine::cTASK* task) {
  cInternetLoginSelectServer* screen = gSelectServer.Current();
  InitTextStyle(&screen->Style, 15, 15, 0x080808, 0x080808, 0, 0, 0, 0);
  if ((screen->Title = task->NewLayer())) {
    screen->Title->SetText(52, 38, LoginText(eLoginText::kChooseServer));
    screen->Title->FixedStyle = &screen->Style;
    screen->Title->State |= engine::kLayerFixedStyle;
  }
  FetchServers(screen);
  for (int32_t r = 0; r < kServerRows; ++r) {
    if (engine::cLAYER* row = task->NewLayer()) {
      engine::cPICDATA* frame = Frame(screen, kRowFrame);
      row->SetButton(kServerRowId + r, frame, frame, frame);
      row->Y = kRowHeight * r;
      screen->Rows[r] = row;
    }
    if (engine::cLAYER* picture = task->NewLayer()) {
      picture->SetPicture(Frame(screen, RoundTripFrame(-1)));
      picture->Y = kRowHeight * r;
      screen->RoundTripPictures[r] = picture;
    }
  }
  // Scroll runs from 0 to ScrollMaximum in steps of 1, a page being 18 rows. The range writes its
  // position into Scroll, which DrawRows and Choose read.
  InitScrollRange(&screen->Range, 0, ScrollMaximum(screen->Count, kServerRows), 1, kServerRows, 0, 0, 0,
                  kTrackBottom, &screen->Scroll);
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kServerUpId, &screen->Range, 0, Frame(screen, 1), Frame(screen, 1), Frame(screen, 2));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kServerDownId, &screen->Range, 1, Frame(screen, 3), Frame(screen, 3),
                        Frame(screen, 4));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(kServerThumbId, &screen->Range, Frame(screen, 5), Frame(screen, 5),
                          Frame(screen, 5));
  if (engine::cLAYER* measure = task->NewLayer())
    measure->SetButton(kMeasureId, Frame(screen, 11), Frame(screen, 11), Frame(screen, 12));
  DrawRows(screen);
  // The first row is chosen whenever the list has a server.
  if (screen->Count > 0) screen->Choose(0);
  // No list (the service did not answer, or listed nothing) leaves the rows empty and no server chosen: the
  // log-in then says so.
  if (CurrentMessageBox()) CloseMessageBox();
  ShellLog("server list: %d servers, scroll maximum %d", screen->Count, screen->Range.Maximum);
  for (const std::string& label : screen->Labels) ShellLog("server row: %s", label.c_str());
}

void SelectRun(engine::cTASK* task) {
  cInternetLoginSelectServer* screen = gSelectServer.Current();
  if (!screen) return;
  DrawRows(screen);
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  // A row with no server behind it makes no choice, though the click still sounds.
  if (id >= kServerRowId && id < kServerRowId + kServerRows) {
    const auto row = static_cast<int32_t>(id - kServerRowId);
    if (screen->Scroll + row < screen->Count) screen->Choose(row);
    PlaySound(kClickSound);
  } else if (id == kServerUpId || id == kServerDownId) {
    ResetRowFrames(screen);
    PlaySound(kClickSound);
  } else if (id == kServerThumbId) {
    ResetRowFrames(screen);
  } else if (id == kMeasureId) {
    screen->MeasureVisible();
    PlaySound(kClickSound);
  }
}

}  // namespace

// -1 gives 7, 200 gives 10, both 333 and 665 give 9, and 666 gives 8.
uint32_t RoundTripFrame(int32_t milliseconds) {
  if (milliseconds < 0) return 7;
  if (milliseconds < kFastMs) return 10;
  return milliseconds < kSlowMs ? 9 : 8;
}

// 25 servers in 18 rows give 7; 10 servers give 0, so a short list never scrolls.
int32_t ScrollMaximum(int32_t count, int32_t rows) {
  return count > rows ? count - rows : 0;
}

// Starts from localhost and kServerListPort. A set, non-empty variable replaces the host with the
// text before its last colon, or with all of it when there is no colon. The port is kept only if
// it parses to 1 to 65535: host:9000 sets 9000, while host:0 or host:x keeps the default.
void ServerListService(std::string* host, uint16_t* port) {
  *host = kServiceHost;
  *port = kServerListPort;
  const char* setting = std::getenv("ZANDOR_SERVER_LIST");
  if (!setting || !*setting) return;
  const std::string text = setting;
  const size_t colon = text.rfind(':');
  *host = text.substr(0, colon);
  if (colon == std::string::npos) return;
  const long value = std::strtol(text.c_str() + colon + 1, nullptr, 10);
  if (value > 0 && value <= 65535) *port = static_cast<uint16_t>(value);
}

cInternetLoginSelectServer* cInternetLoginSelectServer::New(engine::cPICLINK** owner) {
  return gSelectServer.Open(kScreenTaskFlags, &SelectCreate, &SelectRun,
                            [owner](cInternetLoginSelectServer& screen) { screen.Owner = owner; });
}

void cInternetLoginSelectServer::Delete() {
  gSelectServer.Delete();
}

cInternetLoginSelectServer* cInternetLoginSelectServer::Current() {
  return gSelectServer.Current();
}

void cInternetLoginSelectServer::Choose(int32_t row) {
  // Takes a visible row, not a server index; the server chosen is that row plus the current
  // scroll.
  for (int32_t r = 0; r < kServerRows; ++r) SetRowFrame(this, r, r == row ? kChosenRowFrame : kRowFrame);
  Chosen = Scroll + row;
}

void cInternetLoginSelectServer::MeasureVisible() {
  const int32_t shown = std::min(Count - Scroll, kServerRows);
  // Only the rows on screen are probed, one after another. Results are stored by server index, so
  // they survive scrolling, and DrawRows shows them on the next frame.
  for (int32_t r = 0; r < shown; ++r) {
    const auto server = static_cast<size_t>(Scroll + r);
    RoundTrips[server] = MeasureRoundTrip(DottedAddresses[server].c_str());
    ShellLog("round trip %s: %d", DottedAddresses[server].c_str(), RoundTrips[server]);
  }
}

}  // namespace client
