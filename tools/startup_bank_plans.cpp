// The plans of the program's start-up banks: the entries the program reads, and placeholders between them.
#include "tools/startup_bank_plans.h"

#include <algorithm>
#include <array>

#include "client/core/startup_banks.h"
#include "client/core/team_colours.h"
#include "tools/bulletin_picture_plans.h"
#include "tools/dialog_picture_plans.h"
#include "tools/hud_panel_picture_plans.h"
#include "tools/info_picture_plans.h"
#include "tools/kick_vote_picture_plans.h"
#include "tools/panel_picture_plans.h"
#include "tools/panel_signs.h"
#include "tools/portrait_art.h"
#include "tools/single_picture_plans.h"
#include "tools/start_art.h"
#include "tools/state_icon_art.h"
#include "tools/status_bar_art.h"
#include "tools/system_picture_plans.h"

namespace tools {
namespace {

using namespace client;

// The banks' sizes. The login bank: its options, multiplayer menu, title, account lists and the waiting
// room's pictures; the share bank: the popups; the extern bank's entries end with the expansion edition's
// news animations (info_picture_plans.h).
constexpr uint32_t kLoginEntries = 9;
constexpr uint32_t kShareEntries = 4;
constexpr uint32_t kExternEntries = 136;
// The movies: the opening (logo) ones, the staff, the endings and the expansion's.
constexpr uint32_t kOpeningMovieEntries = 2;
constexpr uint32_t kStaffMovieEntries = 2;
constexpr uint32_t kEndingMovieEntries = 12;
constexpr uint32_t kPlusMovieEntries = 8;
// The interface bank: the HUD's and the play dialogs' pictures, up to the last character's Cancel picture
// list (72 + 2 x 17), then the news page's animations (info_picture_plans.h) and the game end's result
// pictures (single_picture_plans.h).
constexpr uint32_t kInterfaceEntries = 209;
// The event animations the board shows: 0 construction to 17 the police car, 71 the hit star (a frame per
// facing) and 72 the coma stars; the skill and tool results' pictures run up to 74 (the nuke's flight) and
// 75 (a target pushed away).
constexpr uint32_t kEventAnimEntries = 76;
// NPCs: picture base + facing, walking lists from 50, standing from 40 and held from 90 by NPC number, and
// the dog's walking lists 36-39.
constexpr uint32_t kNpcAnimEntries = 162;

using enum BankEntryKind;

// The cursors, and the lot signs; labelled pictures between them.
constexpr auto kBasePictures = [] {
  std::array<sBankEntryPlan, kLotSignsEntry + 1> entries{};
  entries.fill({kPicture, 0x808080, 0});
  entries[kBasePicturesEntry] = {kCursors, 0xF0F0F0, 0};
  // A frame per resolution; a portrait waiting, ready and gone; the ready panel's frame 2 is shown.
  entries[kStartPictureEntry] = Drawn(3, &StartPictureFrame);
  for (uint32_t k = 0; k < kPortraitEntries; ++k)
    entries[kPortraitEntryBase + k] = Drawn(3, &ReadyPortraitFrame);
  entries[kReadyPanelEntry] = Drawn(3, &ReadyPanelFrame);
  entries[kLotSignsEntry] = {kLotSigns, 0xE0C020, 0};
  return entries;
}();
constexpr sBankEntryPlan kLogoMovies[kOpeningMovieEntries] = {{kMovie, 0xC03030, 2}, {kMovie, 0x3030C0, 2}};
constexpr sBankEntryPlan kStaffMovies[kStaffMovieEntries] = {{kMovie, 0x30A030, 1}, {kMovie, 0x30A0A0, 1}};
constexpr sBankEntryPlan kEndingMovies[kEndingMovieEntries] = {
    {kMovie, 0x602020, 1}, {kMovie, 0x206020, 1}, {kMovie, 0x202060, 1}, {kMovie, 0x606020, 1},
    {kMovie, 0x602060, 1}, {kMovie, 0x206060, 1}, {kMovie, 0x804020, 1}, {kMovie, 0x208040, 1},
    {kMovie, 0x402080, 1}, {kMovie, 0x808020, 1}, {kMovie, 0x802080, 1}, {kMovie, 0x208080, 1}};
// The event animations and the NPCs' figures, four frames each.
constexpr auto kEventAnimations = [] {
  std::array<sBankEntryPlan, kEventAnimEntries> entries{};
  entries.fill({kEvent, 0, 0, 4});
  return entries;
}();
constexpr auto kNpcAnimations = [] {
  std::array<sBankEntryPlan, kNpcAnimEntries> entries{};
  entries.fill({kNpcFigure, 0, 0, 4});
  return entries;
}();
constexpr sBankEntryPlan kPlusMovies[kPlusMovieEntries] = {
    {kMovie, 0x3060C0, 2}, {kMovie, 0xC06030, 1}, {kMovie, 0x60C030, 1}, {kMovie, 0x30C060, 1},
    {kMovie, 0xC03060, 1}, {kMovie, 0x6030C0, 1}, {kMovie, 0xA0A030, 1}, {kMovie, 0xE0E0E0, 2}};

// Colours as the sample writer takes them (0xBBGGRR). The title: the background, then the normal and pressed
// pictures of single play, multiplayer, options and leaving; the expansion edition's in its own colour.
constexpr std::array<sPanelPlan, 9> TitlePanels(uint32_t background, const char* label) {
  return {{{0, 0, 640, 480, background, label},
           {232, 190, 176, 36, 0x70C0D8, "SINGLE"},
           {232, 190, 176, 36, 0x4090A8, "SINGLE"},
           {232, 240, 176, 36, 0x70C0D8, "MULTI"},
           {232, 240, 176, 36, 0x4090A8, "MULTI"},
           {232, 290, 176, 36, 0x70C0D8, "OPTIONS"},
           {232, 290, 176, 36, 0x4090A8, "OPTIONS"},
           {232, 340, 176, 36, 0x70C0D8, "LEAVE"},
           {232, 340, 176, 36, 0x4090A8, "LEAVE"}}};
}
constexpr auto kTitlePanels = TitlePanels(0x785830, "ZANDOR");
constexpr auto kExpansionTitlePanels = TitlePanels(0x305878, "ZANDOR PLUS");
// Screens drawn on a pale ground, so that their dark texts read well.
constexpr uint32_t kScreenGround = 0xD8E8F0;
constexpr uint32_t kButton = 0x70C0D8, kPressed = 0x4090A8, kOn = 0x70D870, kOnPressed = 0x40A840;
constexpr uint32_t kOff = 0xB0B0B0, kOffPressed = 0x808080;
constexpr sPanelPlan kUnusedPanel = {0, 0, 4, 4, kScreenGround, ""};
// The options: the switches, steps and bars of music (y 173) and effects (y 203), the clear button with its
// caption 176 pixels to its left, the previews and buttons of the three resolutions, and back.
constexpr sPanelPlan kOptionPanels[] = {{0, 0, 640, 480, kScreenGround, "OPTIONS"},
                                        {20, 168, 96, 24, kOff, "MUSIC OFF"},
                                        {20, 168, 96, 24, kOffPressed, "MUSIC OFF"},
                                        {20, 168, 96, 24, kOn, "MUSIC ON"},
                                        {20, 168, 96, 24, kOnPressed, "MUSIC ON"},
                                        {124, 170, 20, 20, kButton, "-"},
                                        {124, 170, 20, 20, kPressed, "-"},
                                        {278, 170, 20, 20, kButton, "+"},
                                        {278, 170, 20, 20, kPressed, "+"},
                                        kUnusedPanel,
                                        {20, 198, 96, 24, kOff, "SOUND OFF"},
                                        {20, 198, 96, 24, kOffPressed, "SOUND OFF"},
                                        {20, 198, 96, 24, kOn, "SOUND ON"},
                                        {20, 198, 96, 24, kOnPressed, "SOUND ON"},
                                        {124, 200, 20, 20, kButton, "-"},
                                        {124, 200, 20, 20, kPressed, "-"},
                                        {278, 200, 20, 20, kButton, "+"},
                                        {278, 200, 20, 20, kPressed, "+"},
                                        kUnusedPanel,
                                        {264, 396, 96, 26, kButton, "CLEAR"},
                                        {264, 396, 96, 26, kPressed, "CLEAR"},
                                        {346, 130, 160, 120, 0xA0C8A0, "640X480"},
                                        {346, 130, 160, 120, 0xA0A0C8, "800X600"},
                                        {346, 130, 160, 120, 0xC8A0A0, "1024X768"},
                                        {346, 300, 150, 18, kButton, "640X480"},
                                        {346, 300, 150, 18, kPressed, "640X480"},
                                        {346, 300, 150, 18, kOn, "640X480"},
                                        {346, 300, 150, 18, kOnPressed, "640X480"},
                                        {346, 320, 150, 18, kButton, "800X600"},
                                        {346, 320, 150, 18, kPressed, "800X600"},
                                        {346, 320, 150, 18, kOn, "800X600"},
                                        {346, 320, 150, 18, kOnPressed, "800X600"},
                                        {346, 340, 150, 18, kButton, "1024X768"},
                                        {346, 340, 150, 18, kPressed, "1024X768"},
                                        {346, 340, 150, 18, kOn, "1024X768"},
                                        {346, 340, 150, 18, kOnPressed, "1024X768"},
                                        {520, 430, 96, 30, kButton, "BACK"},
                                        {520, 430, 96, 30, kPressed, "BACK"}};
// The multiplayer menu, its prompt at (155, 189): the Internet, the LAN and back.
constexpr sPanelPlan kMultiplayerPanels[] = {
    {0, 0, 640, 480, kScreenGround, "MULTIPLAYER"}, {232, 230, 176, 36, kButton, "INTERNET"},
    {232, 230, 176, 36, kPressed, "INTERNET"},      {232, 280, 176, 36, kButton, "LAN"},
    {232, 280, 176, 36, kPressed, "LAN"},           {232, 360, 176, 36, kButton, "BACK"},
    {232, 360, 176, 36, kPressed, "BACK"}};
// The account lists, their heading at (120, 197): the scroll arrows, a row and the chosen row (20 pixels
// apart), the thumb on a track of 145 pixels, new, delete, log in and back; then the entry dialog with its
// text at (170, 414), OK, cancel and the caret.
constexpr sPanelPlan kAccountPanels[] = {{0, 0, 640, 480, kScreenGround, "ACCOUNTS"},
                                         {344, 220, 20, 20, kButton, kUpSign},
                                         {344, 220, 20, 20, kPressed, kUpSign},
                                         {344, 400, 20, 20, kButton, kDownSign},
                                         {344, 400, 20, 20, kPressed, kDownSign},
                                         {120, 220, 220, 20, 0xF8F8F8, ""},
                                         {120, 220, 220, 20, kButton, ""},
                                         {346, 240, 16, 15, kPressed, ""},
                                         {400, 220, 120, 30, kButton, "NEW"},
                                         {400, 220, 120, 30, kPressed, "NEW"},
                                         {400, 260, 120, 30, kButton, "DELETE"},
                                         {400, 260, 120, 30, kPressed, "DELETE"},
                                         {400, 300, 120, 30, kButton, "LOGIN"},
                                         {400, 300, 120, 30, kPressed, "LOGIN"},
                                         {400, 340, 120, 30, kButton, "BACK"},
                                         {400, 340, 120, 30, kPressed, "BACK"},
                                         kUnusedPanel,
                                         {150, 376, 340, 70, 0xF0F8F8, ""},
                                         {340, 408, 64, 26, kButton, "OK"},
                                         {340, 408, 64, 26, kPressed, "OK"},
                                         {412, 408, 70, 26, kButton, "CANCEL"},
                                         {412, 408, 70, 26, kPressed, "CANCEL"},
                                         {170, 414, 2, 16, 0x202020, ""}};
// The Internet login screens' frames: the background; scroll up, down (normal, pressed) and thumb; the
// chosen server row; the round trips (none, slow, middling, fast); measuring; the confirmation label's ground
// (the screen writes the fields' names); the new-account switch off and on; OK; back; the three fields'
// cursors; a server row; the three fields.
constexpr sPanelPlan kInternetLoginPanels[] = {
    {0, 0, 640, 480, 0x604830, "INTERNET"}, {324, 60, 20, 20, 0x70C0D8, ""},
    {324, 60, 20, 20, 0x4090A8, ""},        {324, 424, 20, 20, 0x70C0D8, ""},
    {324, 424, 20, 20, 0x4090A8, ""},       {326, 82, 16, 16, 0xE0E0E0, ""},
    {40, 60, 250, 18, 0xE0A040, ""},        {296, 62, 14, 14, 0x808080, ""},
    {296, 62, 14, 14, 0x3030C0, ""},        {296, 62, 14, 14, 0x30C0C0, ""},
    {296, 62, 14, 14, 0x30C030, ""},        {40, 430, 120, 28, 0x70C0D8, "PING"},
    {40, 430, 120, 28, 0x4090A8, "PING"},   {326, 200, 70, 22, 0xD0D0D0, ""},
    {400, 240, 140, 22, 0xA0A0A0, ""},      {400, 240, 140, 22, 0x40C040, ""},
    {400, 290, 96, 28, 0x70C0D8, "OK"},     {400, 290, 96, 28, 0x4090A8, "OK"},
    {540, 430, 88, 30, 0x70C0D8, "BACK"},   {540, 430, 88, 30, 0x4090A8, "BACK"},
    {404, 123, 2, 16, 0x101010, ""},        {404, 163, 2, 16, 0x101010, ""},
    {404, 203, 2, 16, 0x101010, ""},        {40, 60, 250, 18, 0xE8E8E8, ""},
    {400, 120, 200, 22, 0xFFFFFF, ""},      {400, 160, 200, 22, 0xFFFFFF, ""},
    {400, 200, 200, 22, 0xFFFFFF, ""}};
// --- The local waiting room's screens (room rows, message list, map property and map information panels).
// The room's list, entry 7: the background with the chat box and the typed line's box; the message list's
// send button (1, 2), caret (3), scroll up (4, 5), down (6, 7) and thumb (8); then row 0's parts, which the
// room moves down 25 pixels a row: the ready frame (10), the team (11, 12), seat option (13, 14), character
// (15, 16), colour (17, 18) and ready (19, 20) buttons, the kind marks of the host (22) and a team leader
// (23), the teams (26 + t), the colours (69 + c), the pings (81-84) and the ping button (85, 86), and the
// own-seat marker (91).
constexpr std::array<const char*, 12> kTeamLabels = {"T1", "T2", "T3", "T4",  "T5",  "T6",
                                                     "T7", "T8", "T9", "T10", "T11", "T12"};
constexpr auto kRoomPanels = [] {
  // Frame f at index f + 3: the background carries its three boxes as parts.
  constexpr size_t kParts = 3;
  std::array<sPanelPlan, 92 + kParts> plans{};
  plans.fill(kUnusedPanel);
  plans[0] = {0, 0, 640, 480, kScreenGround, "", kParts};
  plans[1] = {10, 340, 444, 102, 0xF8F8F8, ""};
  plans[2] = {10, 446, 384, 24, 0xF8F8F8, ""};
  plans[3] = {470, 4, 166, 472, 0xC8D8E0, ""};
  auto frame = [&plans](size_t f) -> sPanelPlan& { return plans[f + kParts]; };
  frame(1) = {398, 446, 56, 24, kButton, "SEND"};
  frame(2) = {398, 446, 56, 24, kPressed, "SEND"};
  frame(3) = {22, 451, 2, 16, 0x202020, ""};
  frame(4) = {436, 344, 16, 16, kButton, kUpSign};
  frame(5) = {436, 344, 16, 16, kPressed, kUpSign};
  frame(6) = {436, 422, 16, 16, kButton, kDownSign};
  frame(7) = {436, 422, 16, 16, kPressed, kDownSign};
  frame(8) = {437, 362, 14, 12, 0x808080, ""};
  frame(10) = {16, 38, 452, 24, 0xA8E0A8, ""};
  frame(11) = {64, 41, 24, 18, kButton, "TM"};
  frame(12) = {64, 41, 24, 18, kPressed, "TM"};
  frame(13) = {218, 41, 34, 18, kButton, "SEAT"};
  frame(14) = {218, 41, 34, 18, kPressed, "SEAT"};
  frame(15) = {344, 41, 28, 18, kButton, "CH"};
  frame(16) = {344, 41, 28, 18, kPressed, "CH"};
  frame(17) = {402, 41, 28, 18, kButton, "CO"};
  frame(18) = {402, 41, 28, 18, kPressed, "CO"};
  frame(19) = {434, 41, 32, 18, kButton, "RDY"};
  frame(20) = {434, 41, 32, 18, kPressed, "RDY"};
  frame(22) = {18, 41, 16, 18, 0x40A0E0, "H"};
  frame(23) = {18, 41, 16, 18, 0xE0A040, "L"};
  for (size_t t = 0; t < 12; ++t)
    frame(26 + t) = {36, 41, 26, 18, Pale(client::kTeamColours[t]), kTeamLabels[t]};
  for (size_t c = 0; c < 12; ++c) frame(69 + c) = {378, 41, 20, 18, client::kTeamColours[c], ""};
  // The pings sit between the name and the seat option button, under the ping button.
  frame(81) = {196, 41, 18, 18, 0xB0B0B0, kPingNoneSign};
  frame(82) = {196, 41, 18, 18, 0x5050E0, kPingSlowSign};
  frame(83) = {196, 41, 18, 18, 0x40D0E0, kPingMediumSign};
  frame(84) = {196, 41, 18, 18, 0x50D050, kPingFastSign};
  frame(85) = {178, 8, 56, 24, kButton, "PING"};
  frame(86) = {178, 8, 56, 24, kPressed, "PING"};
  // An arrow left of the ready frame points at the player's own row.
  frame(91) = {3, 38, 12, 24, 0x40D8F8, kOwnSeatSign};
  // The seat choice panels drop from row 0's buttons: the team panel (24) over the teams' buttons; the seat
  // option panels of the host (38) and of a team leader (39) with their button (40, 88), which move down with
  // the seat; the character panel (41) with its scroll up (42, 43), down (44, 45), thumb (46) and character
  // button (47, 89); the colour panel (67) over the colours' buttons.
  frame(24) = {32, 37, 34, 301, 0x605040, ""};
  frame(38) = {214, 37, 96, 78, 0x605040, ""};
  frame(39) = {214, 37, 96, 28, 0x605040, ""};
  frame(40) = {218, 41, 88, 20, kButton, ""};
  frame(88) = {218, 41, 88, 20, kPressed, ""};
  frame(41) = {296, 37, 112, 303, 0x605040, ""};
  frame(42) = {388, 41, 16, 16, kButton, kUpSign};
  frame(43) = {388, 41, 16, 16, kPressed, kUpSign};
  frame(44) = {388, 319, 16, 16, kButton, kDownSign};
  frame(45) = {388, 319, 16, 16, kPressed, kDownSign};
  frame(46) = {389, 59, 14, 16, 0x808080, ""};
  frame(47) = {300, 41, 84, 20, kButton, ""};
  frame(89) = {300, 41, 84, 20, kPressed, ""};
  frame(67) = {374, 37, 28, 301, 0x605040, ""};
  return plans;
}();
// The map property group, entry 3: start (0, 1) over its host picture (58), leave (2, 3), the map
// information panel's background (8), its scroll up (9, 10), down (11, 12) and thumb (13), and the two tabs
// (56, 57); the frames between belong to the game settings panels.
constexpr auto kMapPropertyPanels = [] {
  std::array<sPanelPlan, 59> plans{};
  plans.fill(kUnusedPanel);
  plans[0] = {562, 442, 68, 28, kButton, "START"};
  plans[1] = {562, 442, 68, 28, kPressed, "START"};
  plans[2] = {482, 442, 68, 28, kButton, "LEAVE"};
  plans[3] = {482, 442, 68, 28, kPressed, "LEAVE"};
  plans[8] = {472, 192, 164, 244, 0xE8F0F4, ""};
  plans[9] = {618, 353, 16, 14, kButton, kUpSign};
  plans[10] = {618, 353, 16, 14, kPressed, kUpSign};
  plans[11] = {618, 418, 16, 14, kButton, kDownSign};
  plans[12] = {618, 418, 16, 14, kPressed, kDownSign};
  plans[13] = {619, 369, 14, 12, 0x808080, ""};
  plans[56] = {472, 170, 80, 22, kButton, "MAP"};
  plans[57] = {554, 170, 80, 22, 0xA0C8D8, "GAME"};
  plans[58] = {558, 438, 76, 36, 0xE0C070, ""};
  // The game information panel (4) with the host's edit button (5, 6); the game edit panel (16) with cancel
  // (17, 18), confirm (19, 20) and the row button (21, 22) that moves down 25 pixels a row; the property
  // change panel's option rows: game type (24; option 25, 26), travel mode (33; 34, 35), game time (36; 37,
  // 38), victory condition (39; 40, 41) and difficulty (42; 43, 44), their options 20 pixels apart, and the
  // slider of row 1 (27; minus 28, 29; plus 30, 31; thumb 32), which moves down 25 pixels a row.
  plans[4] = {472, 192, 164, 244, 0xE8F0F4, ""};
  plans[5] = {560, 404, 68, 24, kButton, "EDIT"};
  plans[6] = {560, 404, 68, 24, kPressed, "EDIT"};
  plans[16] = {446, 172, 190, 296, 0xE0E8D0, ""};
  plans[17] = {466, 438, 70, 24, kButton, "CANCEL"};
  plans[18] = {466, 438, 70, 24, kPressed, "CANCEL"};
  plans[19] = {552, 438, 70, 24, kButton, "OK"};
  plans[20] = {552, 438, 70, 24, kPressed, "OK"};
  plans[21] = {528, 180, 100, 20, kButton, ""};
  plans[22] = {528, 180, 100, 20, kPressed, ""};
  plans[24] = {326, 176, 116, 48, 0x605040, ""};
  plans[25] = {330, 180, 108, 18, kButton, ""};
  plans[26] = {330, 180, 108, 18, kPressed, ""};
  plans[27] = {318, 203, 126, 26, 0x605040, ""};
  plans[28] = {322, 208, 16, 16, kButton, "-"};
  plans[29] = {322, 208, 16, 16, kPressed, "-"};
  plans[30] = {424, 208, 16, 16, kButton, "+"};
  plans[31] = {424, 208, 16, 16, kPressed, "+"};
  plans[32] = {340, 209, 12, 14, 0x808080, ""};
  plans[33] = {326, 251, 116, 68, 0x605040, ""};
  plans[34] = {330, 255, 108, 18, kButton, ""};
  plans[35] = {330, 255, 108, 18, kPressed, ""};
  plans[36] = {326, 226, 116, 168, 0x605040, ""};
  plans[37] = {330, 230, 108, 18, kButton, ""};
  plans[38] = {330, 230, 108, 18, kPressed, ""};
  plans[39] = {326, 226, 116, 168, 0x605040, ""};
  plans[40] = {330, 230, 108, 18, kButton, ""};
  plans[41] = {330, 230, 108, 18, kPressed, ""};
  plans[42] = {326, 326, 116, 68, 0x605040, ""};
  plans[43] = {330, 330, 108, 18, kButton, ""};
  plans[44] = {330, 330, 108, 18, kPressed, ""};
  return plans;
}();
// The character portraits, entry 0 of the extern bank: frame c for character c, beside its caption.
constexpr auto kCharacterPortraitPanels = [] {
  std::array<sPanelPlan, 18> plans{};
  for (size_t c = 0; c < plans.size(); ++c) {
    plans[c] = {256, 39, 22, 22, static_cast<uint32_t>(0xC0D8E8 - c * 0x060402), ""};
  }
  return plans;
}();
// --- End of the local waiting room's screens.
// The lobby screens, entry 8: the background (0), titled for both lobbies, the LAN one and the Internet
// one; the game list's scroll up (7, 8), down (9, 10), thumb (11) and row (12); the player list's scroll up
// (13, 14), down (15, 16), thumb (17) and row (18); the chat box's send (27, 28), caret (29), scroll up (30,
// 31), down (32, 33) and thumb (34), the eleven styles' buttons (36 + 2s, pressed 37 + 2s) and lines (77 +
// s); create (58, 59), join (60, 61) and back (62, 63); the map-file list's background (65), caret (66), OK
// (67, 68), cancel (69, 70), scroll up (71, 72), down (73, 74), thumb (75), row (76) and chosen row (88).
constexpr std::array<uint32_t, 11> kChatStyleColours = {0xF0F0F0, 0xF0C0C0, 0xC0F0C0, 0xC0C0F0,
                                                        0xF0F0A0, 0xA0F0F0, 0xF0A0F0, 0xE0D0B0,
                                                        0xB0D0E0, 0xD0B0E0, 0xD0E0B0};
constexpr std::array<const char*, 11> kChatStyleLabels = {"0", "1", "2", "3", "4", "5",
                                                          "6", "7", "8", "9", "10"};
constexpr auto kLobbyPanels = [] {
  std::array<sPanelPlan, 89> plans{};
  plans.fill(kUnusedPanel);
  plans[0] = {0, 0, 640, 480, kScreenGround, "LOBBY"};
  plans[7] = {254, 36, 16, 16, kButton, kUpSign};
  plans[8] = {254, 36, 16, 16, kPressed, kUpSign};
  plans[9] = {254, 160, 16, 16, kButton, kDownSign};
  plans[10] = {254, 160, 16, 16, kPressed, kDownSign};
  plans[11] = {255, 54, 14, 12, 0x808080, ""};
  plans[12] = {20, 36, 230, 18, 0xF0F0F0, ""};
  plans[13] = {254, 210, 16, 16, kButton, kUpSign};
  plans[14] = {254, 210, 16, 16, kPressed, kUpSign};
  plans[15] = {254, 444, 16, 16, kButton, kDownSign};
  plans[16] = {254, 444, 16, 16, kPressed, kDownSign};
  plans[17] = {255, 228, 14, 12, 0x808080, ""};
  plans[18] = {20, 210, 230, 18, 0xF0F0F0, ""};
  plans[27] = {566, 448, 60, 24, kButton, "SEND"};
  plans[28] = {566, 448, 60, 24, kPressed, "SEND"};
  plans[29] = {260, 452, 2, 16, 0x202020, ""};
  plans[30] = {622, 200, 16, 16, kButton, kUpSign};
  plans[31] = {622, 200, 16, 16, kPressed, kUpSign};
  plans[32] = {622, 400, 16, 16, kButton, kDownSign};
  plans[33] = {622, 400, 16, 16, kPressed, kDownSign};
  plans[34] = {623, 218, 14, 12, 0x808080, ""};
  for (size_t s = 0; s < kChatStyleColours.size(); ++s) {
    const auto x = static_cast<int16_t>(280 + 30 * s);
    plans[36 + 2 * s] = {x, 424, 26, 20, kChatStyleColours[s], kChatStyleLabels[s]};
    plans[37 + 2 * s] = {x, 424, 26, 20, kPressed, kChatStyleLabels[s]};
    plans[77 + s] = {280, 200, 340, 18, kChatStyleColours[s], ""};
  }
  plans[58] = {560, 60, 72, 26, kButton, "CREATE"};
  plans[59] = {560, 60, 72, 26, kPressed, "CREATE"};
  plans[60] = {560, 24, 72, 26, kButton, "JOIN"};
  plans[61] = {560, 24, 72, 26, kPressed, "JOIN"};
  plans[62] = {560, 96, 72, 26, kButton, "BACK"};
  plans[63] = {560, 96, 72, 26, kPressed, "BACK"};
  plans[65] = {0, 0, 600, 400, 0x405868, "MAPS"};
  plans[66] = {403, 326, 2, 16, 0xFFFFFF, ""};
  plans[67] = {400, 360, 80, 28, kButton, "OK"};
  plans[68] = {400, 360, 80, 28, kPressed, "OK"};
  plans[69] = {490, 360, 80, 28, kButton, "CANCEL"};
  plans[70] = {490, 360, 80, 28, kPressed, "CANCEL"};
  plans[71] = {250, 6, 16, 16, kButton, kUpSign};
  plans[72] = {250, 6, 16, 16, kPressed, kUpSign};
  plans[73] = {250, 266, 16, 16, kButton, kDownSign};
  plans[74] = {250, 266, 16, 16, kPressed, kDownSign};
  plans[75] = {251, 24, 14, 12, 0x808080, ""};
  plans[76] = {14, 6, 230, 18, 0xE8E8E8, ""};
  plans[88] = {14, 6, 230, 18, 0xE0A040, ""};
  return plans;
}();
constexpr sBankEntryPlan kLoginEntriesPlan[kLoginEntries] = {
    {kPanels, 0, 0, 0, kOptionPanels},      {kPanels, 0, 0, 0, kInternetLoginPanels},
    {kPanels, 0, 0, 0, kMultiplayerPanels}, {kPanels, 0, 0, 0, kMapPropertyPanels},
    {kTitle, 0, 0, 0, kTitlePanels},        {kPicture, 0x808080, 0},
    {kPanels, 0, 0, 0, kAccountPanels},     {kPanels, 0, 0, 0, kRoomPanels},
    {kPanels, 0, 0, 0, kLobbyPanels}};
// The build dialog, entry 2, and the expansion edition's title, entry 12; pictures between.
constexpr auto kExternEntriesPlan = [] {
  std::array<sBankEntryPlan, kExternEntries> entries{};
  entries.fill({kPicture, 0x808080, 0});
  entries[dialog_plans::kBuildDialogEntry] = dialog_plans::Panels(dialog_plans::kBuildPanels);
  entries[kExpansionTitleEntry] = {kTitle, 0, 0, 0, kExpansionTitlePanels};
  entries[kCharacterPortraitEntry] = {kPortraits, 0, 0, 0, kCharacterPortraitPanels};
  using namespace system_plans;
  entries[kSystemMenuEntry] = {kPanels, 0, 0, 0, kSystemMenuPanels};
  entries[kGameInfoEntry] = {kPanels, 0, 0, 0, kGameInfoPanels};
  entries[kOptionsEntry] = {kPanels, 0, 0, 0, kOptionsPanels};
  entries[kSaveDialogEntry] = {kPanels, 0, 0, 0, kSaveDialogPanels};
  entries[kLoadDialogEntry] = {kPanels, 0, 0, 0, kLoadDialogPanels};
  entries[kQuitEntry] = {kPanels, 0, 0, 0, kQuitPanels};
  entries[kExpansionSelectorEntry] = {kPanels, 0, 0, 0, single_plans::kExpansionSelectPanels};
  entries[kExpansionMenuEntry] = {kPanels, 0, 0, 0, single_plans::kExpansionMenuPanels};
  info_plans::PlaceExpansionNewsAnimations(entries);
  return entries;
}();
// The stock market bank's pickers and the single-player screens' pictures.
constexpr auto kRezadoZarivoEntries = [] {
  std::array<sBankEntryPlan, kSingleMenuEntry + 1> entries{};
  entries.fill(dialog_plans::kPlainPicture);
  std::copy(panel_plans::kRezadoZarivoPlan.begin(), panel_plans::kRezadoZarivoPlan.end(), entries.begin());
  entries[kLevelSelectEntry] = {kPanels, 0, 0, 0, single_plans::kLevelSelectPanels};
  entries[kSingleMenuEntry] = {kPanels, 0, 0, 0, single_plans::kMenuPanels};
  return entries;
}();
// The message box's panel around the text's 240 x 120 area at (220, 70).
constexpr sPanelPlan kMessagePanels[] = {{200, 50, 280, 160, 0xC8E8F0, ""}};
// The tip box: the panel, the check box off and on, next and close (normal, pressed).
constexpr sPanelPlan kTipPanels[] = {
    {180, 52, 320, 208, 0xD8F0E8, ""},    {176, 187, 14, 14, 0xFFFFFF, ""},
    {176, 187, 14, 14, 0x40A040, ""},     {300, 220, 88, 28, 0x70C0D8, "NEXT"},
    {300, 220, 88, 28, 0x4090A8, "NEXT"}, {400, 220, 88, 28, 0x70C0D8, "CLOSE"},
    {400, 220, 88, 28, 0x4090A8, "CLOSE"}};
// The notes' backgrounds by frame, around the text at (263, 96).
constexpr sPanelPlan kNotePanels[] = {{255, 85, 155, 105, 0xB0F0F8, ""},
                                      {255, 85, 155, 105, 0xF8E8C8, ""},
                                      {255, 85, 155, 105, 0xC8C8F8, ""},
                                      {255, 85, 155, 105, 0xC8F0D0, ""}};
// The question box: the panel, OK and cancel (normal, pressed).
constexpr sPanelPlan kQuestionPanels[] = {{160, 80, 320, 170, 0xC8E8F0, ""},
                                          {200, 206, 96, 30, 0x70C0D8, "OK"},
                                          {200, 206, 96, 30, 0x4090A8, "OK"},
                                          {344, 206, 96, 30, 0x70C0D8, "CANCEL"},
                                          {344, 206, 96, 30, 0x4090A8, "CANCEL"}};
constexpr sBankEntryPlan kShareEntriesPlan[kShareEntries] = {{kPanels, 0, 0, 0, kMessagePanels},
                                                             {kPanels, 0, 0, 0, kTipPanels},
                                                             {kPanels, 0, 0, 0, kNotePanels},
                                                             {kPanels, 0, 0, 0, kQuestionPanels}};

// The countdowns' digits (the land-trade freeze, the time limit), then the pick hints with the status bar
// hidden and shown: the board scrolls where the pointer meets the edges of the board's view, below the bar
// when it is shown.
constexpr sPanelPlan kWholeBoardView[] = {{0, 0, 640, 480, 0x30D0F0, ""}};
constexpr sPanelPlan kBoardViewBelowBar[] = {{0, 50, 640, 430, 0x30D0F0, ""}};
constexpr sBankEntryPlan kScreenPlus[] = {{kDigits, 0xE0C020, 0},
                                          {kDigits, 0xE04020, 0},
                                          {kPickHint, 0, 0, 4, kWholeBoardView},
                                          {kPickHint, 0, 0, 4, kBoardViewBelowBar}};

// The HUD's pictures in the interface bank (colours 0xBBGGRR, as the engine's: red in the low byte). A
// portrait per character, inside the colour mark.
constexpr auto kPortraitPanels = [] {
  std::array<sPanelPlan, 18> plans{};
  for (size_t c = 0; c < plans.size(); ++c) {
    plans[c] = {6, 5, 40, 40, static_cast<uint32_t>(0xC0D8E8 - c * 0x060402), ""};
  }
  return plans;
}();
// The command panel from its position: the ground (frame 0), go (1-3: normal, hover, pressed), a spare frame,
// the chat (5-7), stock (8-10), skill (11-13) and card (14-16) buttons, and the title strip that drags it.
constexpr sPanelPlan kCommandPanelPanels[] = {
    {0, -14, 200, 130, 0x705838, ""},    {134, 21, 60, 56, 0x60C060, "GO"},
    {134, 21, 60, 56, 0x80E080, "GO"},   {134, 21, 60, 56, 0x409040, "GO"},
    {0, 0, 4, 4, 0x705838, ""},          {142, 94, 40, 20, 0x70C0D8, "CHAT"},
    {142, 94, 40, 20, 0x90E0F0, "CHAT"}, {142, 94, 40, 20, 0x4090A8, "CHAT"},
    {102, 94, 40, 20, 0x70C0D8, "STCK"}, {102, 94, 40, 20, 0x90E0F0, "STCK"},
    {102, 94, 40, 20, 0x4090A8, "STCK"}, {62, 94, 40, 20, 0x70C0D8, "SKIL"},
    {62, 94, 40, 20, 0x90E0F0, "SKIL"},  {62, 94, 40, 20, 0x4090A8, "SKIL"},
    {22, 94, 40, 20, 0x70C0D8, "CARD"},  {22, 94, 40, 20, 0x90E0F0, "CARD"},
    {22, 94, 40, 20, 0x4090A8, "CARD"},  {0, -14, 200, 14, 0x98B8D0, "MOVE CARDS"}};
// The move cards by value: steps 0-9, D direct, J jump, - minus, Q question, F fate; then the same cards as
// the walk shows them.
constexpr std::array<const char*, 15> kMoveCardLabels = {"0", "1", "2", "3", "4", "5", "6", "7",
                                                         "8", "9", "D", "J", "-", "Q", "F"};
constexpr auto kMoveCardPanels = [] {
  std::array<sPanelPlan, 30> plans{};
  for (size_t v = 0; v < 15; ++v) {
    plans[v] = {0, 0, 36, 56, v < 10 ? 0xF0F8F8u : 0xB8E8F8u, kMoveCardLabels[v]};
    plans[15 + v] = {0, 0, 36, 56, 0xA0B0B0, kMoveCardLabels[v]};
  }
  return plans;
}();
constexpr auto kInterfacePictures = [] {
  std::array<sBankEntryPlan, kInterfaceEntries> entries{};
  entries.fill({kPicture, 0x808080, 0});
  // The status bar, then the colour marks around the portrait.
  entries[kStatusBarEntry] = Drawn(kStatusBarFrames, &StatusBarFrame);
  entries[kPortraitsEntry] = {kPortraits, 0, 0, 0, kPortraitPanels};
  entries[kCommandPanelEntry] = {kPanels, 0, 0, 0, kCommandPanelPanels};
  entries[kMoveCardsEntry] = {kMoveCards, 0, 0, 0, kMoveCardPanels};
  // A team mate: the colour strips by colour, the faces by character.
  entries[kTeamMatesEntry] = Drawn(kTeamMateFrames, &TeamMateFrame);
  entries[kStateIconsEntry] = Drawn(kStateIcons, &StateIconFrame);
  // The card faces over their users, in the colour of the shop's card icons.
  for (uint32_t k = 0; k < dialog_plans::kCardIconPanels.size(); ++k)
    entries[kCardPicturesEntry + k] = {kCardFace, dialog_plans::kCardIconPanels[k].Colour, 0};
  dialog_plans::PlaceDialogPictures(entries);
  // The information windows, the stock quote board and the news animations.
  info_plans::PlaceInfoPictures(entries);
  hud_panel_plans::PlaceHudPanelPictures(entries);
  single_plans::PlaceResultPictures(entries);
  return entries;
}();

// The bulletin bank: the auction panels' pictures, the kick-vote dialog's at entries 4 and 6, the statistics
// screen's at 10.
constexpr auto kBulletinPictures = [] {
  std::array<sBankEntryPlan, std::max(info_plans::kBulletinEntries, bulletin_plans::kEntries)> entries{};
  entries.fill({kPicture, 0x808080, 0});
  entries[info_plans::kStatisticsEntry] = {kPanels, 0, 0, 0, info_plans::kStatisticsPanels};
  bulletin_plans::PlaceBulletinPictures(entries);
  entries[kick_vote_plans::kDialogEntry] = {kPanels, 0, 0, 0, kick_vote_plans::kDialogPanels};
  entries[kick_vote_plans::kDigitsEntry] = {BankEntryKind::kDigits, 0x202020, 0,
                                            kick_vote_plans::kDigitHeight};
  return entries;
}();

// The plans by the program's bank each is for.
struct sBankPlan {
  engine::cBANKREAD** Global;
  std::span<const sBankEntryPlan> Entries;
};
constexpr sBankPlan kBankPlans[] = {
    {&gRezadoZarivoBank, kRezadoZarivoEntries},
    {&gCaculatorBank, panel_plans::kCaculatorPlan},
    {&gBulletinBank, kBulletinPictures},
    {&gInterfaceBank, kInterfacePictures},
    {&gLoginBank, kLoginEntriesPlan},
    {&gShareBank, kShareEntriesPlan},
    {&gExternBank, kExternEntriesPlan},
    {&gEventAnimBank, kEventAnimations},
    {&gBasePicBank, kBasePictures},
    {&gNpcAnimBank, kNpcAnimations},
    {&gMovieLogoBank, kLogoMovies},
    {&gMovieStaffBank, kStaffMovies},
    {&gMovieEndBank, kEndingMovies},
    {&gMoviePlusBank, kPlusMovies},
    {&gScreenPlusBank, kScreenPlus},
};

}  // namespace

std::span<const sBankEntryPlan> StartupBankPlan(const client::sStartupBank& bank) {
  for (const sBankPlan& plan : kBankPlans) {
    if (plan.Global == bank.Global) return plan.Entries;
  }
  return {};
}

}  // namespace tools
