// The world section of a server save slot, run in the stream's direction.
#include "localserver/save/world_section.h"

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/teams.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/news_database.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

// Board items a slot may hold: one serial range.
constexpr int32_t kMaxSavedItems = kSerialRange;

// Only reading refuses, so saving can evaluate the same checks with no effect.
void Check(cSlotStream* stream, bool holds) {
  if (!stream->Saving() && !holds) stream->Refuse();
}

// -1 marks an empty slot. With 3 kinds, the values -1, 0, 1 and 2 pass and 3 fails.
bool SlotsHold(const int32_t* slots, int count, int kinds) {
  for (int i = 0; i < count; ++i) {
    if (slots[i] < -1 || slots[i] >= kinds) return false;
  }
  return true;
}

// -1 stands for no seat; any other value must be a seat below the player count.
bool IsSeatOrNone(int32_t seat) {
  return seat >= -1 && seat < gGameState->PlayerCount;
}

// The list is counted first, and the count is capped at the number of companies. Saving walks the
// linked list, writing a separator and three words per holding. Loading empties the list, then
// adds each holding it reads until a refusal. The closing separator is written in both directions.
void SerializeHoldings(cSlotStream* stream, cPLAYER* player) {
  int32_t count = 0;
  for (const sStockHolding* node = player->HoldingsHead; node; node = node->Next) ++count;
  count = stream->Count(count, static_cast<int32_t>(gGameState->Companies.size()));
  if (stream->Saving()) {
    for (sStockHolding* node = player->HoldingsHead; node; node = node->Next) {
      stream->Separator();
      stream->Int(&node->Company);
      stream->Word(&node->Shares);
      stream->Word(&node->AveragePrice);
    }
  } else {
    while (player->HoldingsHead) player->RemoveStockHolding(player->HoldingsHead);
    for (int32_t i = 0; i < count && stream->Good(); ++i) {
      sStockHolding read;
      stream->Separator();
      stream->Int(&read.Company);
      stream->Word(&read.Shares);
      stream->Word(&read.AveragePrice);
      // The company index must fall inside the company table before the holding is added.
      Check(stream, read.Company >= 0 && read.Company < static_cast<int32_t>(gGameState->Companies.size()));
      if (stream->Good()) player->AddStockHolding(read.Company, read.Shares, read.AveragePrice);
    }
  }
  stream->Separator();
}

// Every condition with an end time resumes with the time it had left; -1 is an end that never comes.
void SerializeBlockClocks(cSlotStream* stream, sPlayerBlock* block) {
  // Loading reads the block before this routine, so it sees the saved Condition and God. It also
  // sees a ConditionEnd of 0 or -1, which takes the same branch that the saving side took for a
  // live end or a kept one.
  if (block->Condition != kConditionNone && block->ConditionEnd != -1) {
    stream->Rel(&block->ConditionEnd);
  } else {
    stream->Int(&block->ConditionEnd);
  }
  // 0 in these words is no time: it stays 0.
  if (block->God != -1) {
    stream->RelOrZero(&block->GodEnd);
  } else {
    stream->Int(&block->GodEnd);
  }
  stream->RelOrZero(&block->Word116);
  stream->RelOrZero(&block->JoinedTeamUntil);
  stream->RelOrZero(&block->Status128);
  stream->RelOrZero(&block->InsuranceEnd);
  stream->Separator();
}

// Groups go in a fixed order between separators, and spare words hold their places, so both
// directions must keep this exact sequence.
void SerializePlayer(cSlotStream* stream, cPLAYER* player) {
  stream->Byte(&player->DirectionChoices);
  stream->Byte(&player->WalkFlags);
  stream->Byte(&player->CollisionFlag);
  stream->Byte(&player->QuestionResult);
  stream->Int(&player->FateOutcome);
  stream->Spare();
  stream->Separator();

  stream->Wide(&player->LotIncome);
  stream->Wide(&player->StockIncome);
  stream->Wide(&player->StockValue);
  stream->Wide(&player->StockSpending);
  stream->Separator();

  stream->Int(&player->ListIndex);
  stream->Int(&player->CellX);
  stream->Int(&player->CellY);
  stream->Int(&player->JumpX);
  stream->Int(&player->JumpY);
  stream->Spare();
  stream->Spare();
  stream->Int(&player->PixelX);
  stream->Int(&player->PixelY);
  stream->Int(&player->Direction);
  stream->Int(&player->Active);
  stream->Spare();
  stream->Separator();

  stream->Spare();
  stream->RelWord(&player->EnergyClock);
  stream->Spare();
  stream->Spare();
  stream->RelWord(&player->NextActionTime);
  stream->Separator();

  for (int32_t* word : {&player->KnockCount, &player->LotsOwned, &player->HouseLevels, &player->Level9Count,
                        &player->Level10Count, &player->WalkDirection}) {
    stream->Int(word);
  }
  stream->Word(&player->RandomSeed);
  stream->Rel(&player->SentAwayGameStart);
  stream->Spare();
  stream->Spare();
  for (int32_t* word : {&player->CarriedBomb, &player->CauseSeat, &player->StepsLeft, &player->ActionState,
                        &player->ActionCounter, &player->Walking, &player->WalkFinished, &player->FirstStep,
                        &player->WalkHold}) {
    stream->Int(word);
  }
  stream->Spare();
  stream->Spare();
  stream->Int(&player->Moved);
  stream->Separator();

  // The block must be read before SerializeBlockClocks, which picks its branches from the
  // Condition and God fields inside it.
  sPlayerBlock& block = player->PlayerBlock;
  if (stream->Saving()) {
    // The timing words follow as time left; the block's copies of them are not read back.
    sPlayerBlock written = block;
    // Loading takes these words from the relative values that follow, not from the block.
    for (int32_t* word : {&written.GodEnd, &written.Word116, &written.JoinedTeamUntil, &written.Status128,
                          &written.InsuranceEnd}) {
      *word = 0;
    }
    // Reading tells a kept end (-1) from a clock by this copy.
    if (written.ConditionEnd != -1) written.ConditionEnd = 0;
    stream->Block(&written, sizeof(written));
  } else {
    // Loading reads straight into the player's block; the clock routine then replaces its timing
    // words.
    stream->Block(&block, sizeof(block));
  }
  for (sAuctionSlot& slot : player->AuctionSlots) stream->Block(&slot, sizeof(slot));
  stream->Separator();
  // Card and tool slots must hold -1 or a known kind. Condition must lie between none and
  // invisible, God between -1 and kGodSlots - 1, and the character index within the character
  // count.
  Check(stream, SlotsHold(block.CardSlots, kPlayerCardSlots, kCardKinds) &&
                    SlotsHold(block.ToolSlots, kPlayerToolSlots, kToolKinds) &&
                    block.Condition >= kConditionNone && block.Condition <= kConditionInvisible &&
                    block.God >= -1 && block.God < kGodSlots && block.CharacterIndex >= 0 &&
                    block.CharacterIndex < kCharacterCount && IsSeatOrNone(player->CauseSeat));
  for (const sAuctionSlot& slot : player->AuctionSlots) {
    // An auction kind runs from -1 to 2, and both its bidder and its owner may be -1.
    Check(stream, slot.Kind >= -1 && slot.Kind <= 2 && IsSeatOrNone(slot.Bidder) && IsSeatOrNone(slot.Owner));
  }

  SerializeBlockClocks(stream, &block);
  SerializeHoldings(stream, player);
}

// Lots are not created; loading fills the lots already in the lot list, in the same order they
// were saved.
void SerializeLot(cSlotStream* stream, cBUILDIN* lot) {
  stream->Separator();
  stream->Spare();
  stream->Spare();
  for (int32_t* word : {&lot->Level, &lot->MarkFlags, &lot->PictureIndex, &lot->BasePrice, &lot->BaseFine,
                        &lot->BuildCost, &lot->Owner, &lot->TransactionSeat, &lot->MarkEnd}) {
    stream->Int(word);
  }
  Check(stream, lot->Level >= 0 && lot->Level <= cBUILDIN::kMaxLevel && IsSeatOrNone(lot->Owner) &&
                    IsSeatOrNone(lot->TransactionSeat));
}

// The first pass names every item; reading makes them anew in list order.
void SerializeItemList(cSlotStream* stream) {
  cGameState* game = gGameState;
  const int32_t count = stream->Count(static_cast<int32_t>(game->ItemList.Count()), kMaxSavedItems);
  if (stream->Saving()) {
    for (cITEM* item = game->ItemList.Head(); item; item = item->Next()) {
      stream->Separator();
      for (int32_t* word : {&item->SerialValue, &item->X, &item->Y, &item->Facing, &item->ItemType,
                            &item->OwnerSeat, &item->Value, &item->Time, &item->Serial}) {
        stream->Int(word);
      }
      stream->RelOrZero(&item->StartTime);
    }
    return;
  }
  for (int32_t i = 0; i < count && stream->Good(); ++i) {
    // When loading, no item exists yet, so the words are read into locals first.
    int32_t serialValue = 0, x = 0, y = 0, facing = 0, type = 0, owner = 0, value = 0, time = 0, serial = 0;
    int32_t startTime = 0;
    stream->Separator();
    for (int32_t* word : {&serialValue, &x, &y, &facing, &type, &owner, &value, &time, &serial}) {
      stream->Int(word);
    }
    stream->RelOrZero(&startTime);
    Check(stream, IsSeatOrNone(owner));
    // A refused record ends the loop before any item is made for it.
    if (!stream->Good()) break;
    auto* item = new cITEM(serialValue, x, y, value, type, "");
    item->Place(x, y, type, owner, value, time, true);
    item->Facing = facing;
    item->Serial = serial;
    item->StartTime = startTime;
  }
}

void SerializeItem(cSlotStream* stream, cITEM* item) {
  stream->Separator();
  for (int32_t* word : {&item->Facing, &item->X, &item->Y, &item->PixelX, &item->PixelY, &item->ItemType,
                        &item->Serial, &item->OwnerSeat, &item->Value}) {
    stream->Int(word);
  }
  // Items that keep no clock hold 0 in these words.
  stream->RelOrZero(&item->StartTime);
  // The first pass carried Time as a plain word; this pass carries it relative to now.
  stream->RelOrZero(&item->Time);
  stream->Spare();
  stream->Separator();
  for (int32_t* word : {&item->StartFacing, &item->StepsLeft, &item->Reserved}) stream->Int(word);
  stream->Byte(&item->Carried);
  stream->Byte(&item->Processed);
  stream->Spare();
  stream->Spare();
  stream->Spare();
  stream->Byte(&item->ActiveMark);
  stream->Byte(&item->Counted);
  stream->Separator();
  // The item's raw block follows its words, bracketed by separators.
  stream->Block(item->Block, sizeof(item->Block));
  stream->Separator();
  Check(stream, IsSeatOrNone(item->OwnerSeat));
}

void SerializeSpeItem(cSlotStream* stream, cSPEITEM* spot) {
  stream->Separator();
  for (int32_t* word : {&spot->Flags, &spot->PictureBase, &spot->CellIndex, &spot->Facing, &spot->Serial,
                        &spot->X, &spot->Y, &spot->PixelX, &spot->PixelY, &spot->GateSwitchTime,
                        &spot->RedTime, &spot->YellowTime, &spot->GreenTime, &spot->CardCount}) {
    stream->Int(word);
  }
  for (int32_t& choice : spot->CardChoices) stream->Int(&choice);
  stream->Int(&spot->PrizeIndex);
  stream->Int(&spot->Open);
  stream->Block(spot->ReservedBytes, sizeof(spot->ReservedBytes));
  stream->Separator();
  stream->Block(spot->Block, sizeof(spot->Block));
  stream->Separator();
}

// Nothing is created here: the gods already in the NPC list are filled in list order.
void SerializeNpc(cSlotStream* stream, cNPC* npc) {
  stream->Separator();
  for (int32_t* word :
       {&npc->NpcKind, &npc->X, &npc->Y, &npc->PixelX, &npc->PixelY, &npc->Facing, &npc->State,
        &npc->StepCountdown, &npc->AttachedSeat, &npc->Shown, &npc->StepInProgress, &npc->StepDirection}) {
    stream->Int(word);
  }
  const bool rowKnown = npc->KindRow >= 0 && npc->KindRow < kGodRows;
  // The row is chosen from KindRow as the NPC holds it before its block is read. A row outside 0
  // to kGodRows - 1 saves 0, and loading drops that value.
  int32_t nextAppearance = rowKnown ? gGameState->GodTable[static_cast<size_t>(npc->KindRow)].Word[4] : 0;
  stream->Int(&nextAppearance);
  if (!stream->Saving() && rowKnown)
    gGameState->GodTable[static_cast<size_t>(npc->KindRow)].Word[4] = nextAppearance;
  stream->Separator();
  stream->Block(&npc->Block, sizeof(npc->Block));
  stream->Separator();
  Check(stream, IsSeatOrNone(npc->AttachedSeat));
}

// The time-limit end is relative only when the scenario has a limit; otherwise it is kept as a
// plain word.
void SerializeClocks(cSlotStream* stream) {
  cGameState* game = gGameState;
  if (game->BoardScenario().GameTimeIndex < kNoTimeLimit) {
    stream->RelOrZero(&game->TimeLimitEnd);
  } else {
    stream->Int(&game->TimeLimitEnd);
  }
  // A freeze already over is saved as 0.
  if (stream->Saving() &&
      static_cast<int32_t>(static_cast<uint32_t>(game->LandFreezeUntil) - stream->Now()) <= 0) {
    int32_t over = 0;
    stream->Int(&over);
  } else {
    stream->RelOrZero(&game->LandFreezeUntil);
  }
  stream->Separator();
}

}  // namespace

void SaveWorld(cSlotStream* stream) {
  cGameState* game = gGameState;
  cZANDMAP* map = game->Map.get();
  // SerializeItemList makes every item anew, so every existing item must go first.
  if (!stream->Saving()) {
    // The saved list holds every item of the game, those of the map too.
    while (cITEM* item = game->ItemList.Head()) RemoveItem(item);
  }
  stream->Separator();
  // The map cells appear again later in this section and in the tail; each copy keeps its own
  // place in the stream.
  stream->Cells(map);
  stream->Separator();

  // Each list loop stops once the stream is not good, so nothing more is read or written after a
  // refusal.
  for (cPLAYER* player = game->PlayerList.Head(); player && stream->Good(); player = player->Next()) {
    SerializePlayer(stream, player);
  }
  for (cBUILDIN* lot = game->LotList.Head(); lot && stream->Good(); lot = lot->Next())
    SerializeLot(stream, lot);
  SerializeItemList(stream);
  for (cITEM* item = game->ItemList.Head(); item && stream->Good(); item = item->Next())
    SerializeItem(stream, item);
  // The item serial follows both item passes.
  stream->Int(&game->ItemSerial);
  for (cSPEITEM* spot = game->SpeItemList.Head(); spot && stream->Good(); spot = spot->Next()) {
    SerializeSpeItem(stream, spot);
  }
  for (cNPC* npc = game->NpcList.Head(); npc && stream->Good(); npc = npc->Next()) SerializeNpc(stream, npc);
  stream->Separator();

  // SerializeNewsState gets 1 when saving and 0 when loading; a false result refuses the stream.
  if (!SerializeNewsState(stream->Saving() ? 1 : 0)) stream->Refuse();
  stream->Separator();
  stream->Cells(map);
  stream->Separator();

  SerializeClocks(stream);

  stream->Wide(&game->PrizePool);
  // On loading, the prize pool must lie between 0 and kMoneyCap.
  Check(stream, game->PrizePool >= 0 && game->PrizePool <= kMoneyCap);
  for (uint8_t& host : game->ComputerHost) stream->Byte(&host);
  stream->Separator();

  // The price block's first word carries the game's start: the gods' times are measured from it.
  stream->Rel(&game->GameStartTime);
  for (int32_t* word :
       {&game->PriceIndex, &game->Level9Price, &game->Level9Fine, &game->Level10Price, &game->Level10Fine}) {
    stream->Int(word);
  }
  stream->Int(&game->MarketClosedTime);
  stream->Int(&game->IndexBase);
  stream->Int(&game->MarketIndex);
  stream->Int(&game->MarketTrend);
  stream->Wide(&game->WealthBase);
  stream->Separator();

  SaveKickVotes(stream);
  stream->Int(&game->CurrentNews);
  // -1 is no current news; any other value must index NewsItems.
  Check(stream, game->CurrentNews >= -1 && game->CurrentNews < static_cast<int32_t>(game->NewsItems.size()));
  stream->Separator();
  stream->Cells(map);
  stream->Separator();
}

// Reading makes the hour base equal to the loaded counter. At most kMaxSeats votes are carried,
// and each target must be a real seat (-1 is refused). Teams are rebuilt once the votes are in.
void SaveKickVotes(cSlotStream* stream) {
  cGameState* game = gGameState;
  stream->Word(&game->HourCounter);
  if (!stream->Saving()) game->HourBase = game->HourCounter;
  const int32_t count = stream->Count(static_cast<int32_t>(game->KickVotes.size()), kMaxSeats);
  if (!stream->Saving()) game->KickVotes.assign(static_cast<size_t>(count), sKickVote{});
  for (sKickVote& vote : game->KickVotes) {
    stream->Int(&vote.Target);
    stream->Int(&vote.TimeLeft);
    for (uint8_t& column : vote.Votes) stream->Byte(&column);
    Check(stream, vote.Target >= 0 && vote.Target < game->PlayerCount);
  }
  if (!stream->Saving()) BuildTeams();
}

// The tail carries the map cells once more, between separators.
void SaveWorldTail(cSlotStream* stream) {
  stream->Separator();
  stream->Cells(gGameState->Map.get());
  stream->Separator();
}

}  // namespace localserver
