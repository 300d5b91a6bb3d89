// The resume section of a client save slot: state of the running program that the slot's layout leaves
// out and a restored game needs to go on as the saved one would have. Written after the last section; a
// slot without it still loads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/pictures/pic_link.h"
#include "localserver/protocol/game_action_record.h"
#include "localserver/protocol/game_records.h"

namespace localserver {
class cSlotStream;
}

namespace client {

// The blocks the board commands and the player's actions are sent from: each send fills its fields and
// leaves the words the server writes on arrival as the last reply left them.
#pragma pack(push, 1)
struct sSendBlocks {
  localserver::sCheckedRequest19 Command;
  localserver::sTransaction Action;
};
#pragma pack(pop)
static_assert(sizeof(sSendBlocks) == 36, "the stream carries whole words");

// The block game actions are sent from, padded to the stream's whole words.
#pragma pack(push, 1)
struct sActionSendBlock {
  localserver::sGameAction Record;
  uint8_t Pad;
};
#pragma pack(pop)
static_assert(sizeof(sActionSendBlock) == 24, "the stream carries whole words");

// Where an item's picture list stood in its play: a walking dog bites, and a catch, a disarm or an
// explosion ends, when the list reaches its last frame.
struct sItemPlay {
  uint32_t ItemId = 0;
  engine::sPicLinkPlay Play{};
};

struct sResumeImage {
  bool Present = false;
  // The program's own generator: the computer players' thinking and the dialogs draw from it.
  uint32_t RandomSeed = 0;
  // The local server's next heartbeat, relative to the game clock.
  int32_t NextBeat = 0;
  // Their clock words relative.
  sSendBlocks Sends{};
  // The keyboard's poll: its last run relative to the game clock and its interval, so that a key pressed
  // after the load is read in the frame it would have been. A section written without them (and the
  // action block below) leaves the poll as it runs.
  bool KeyPollPresent = false;
  int32_t KeyPollLast = 0;
  uint32_t KeyPollInterval = 0;
  // The block game actions are sent from, as the last send left it: each send fills its own fields.
  bool ActionSendPresent = false;
  sActionSendBlock ActionSend{};
  // The ms of the game hour gone at the save.
  uint32_t HourFraction = 0;
  // The items' picture lists, against the engine clock. A section written without them leaves the lists
  // as the load made them.
  bool ItemPlaysPresent = false;
  std::vector<sItemPlay> ItemPlays;
  // The card bytes of the computer players' staged command, which a later command (a build) carries as the
  // last move left them. A section written without them leaves them as the load made them.
  bool StagedCardsPresent = false;
  std::array<uint8_t, 3> StagedCards{};
};

void CaptureResume(sResumeImage* image, uint32_t now);
// Saving writes the section; loading reads it when the stream holds more, and refuses a section that is
// cut or not marked as one.
void TransferResume(localserver::cSlotStream& stream, sResumeImage* image);
void ApplyResume(sResumeImage& image, uint32_t now);

}  // namespace client
