// The lobby protocol's record checks.
#include "net/lobby_protocol.h"

#include <cstring>

namespace net::lobby {
namespace {

// Account names and passwords longer than this are refused by AccountTextValid; with the
// terminating zero, 15 bytes fit in the 20-byte name field.
constexpr size_t kAccountTextMax = 15;

// The fixed size of a record without a tail, 0 for one with a tail or an unknown code.
size_t FixedRequestSize(uint8_t code) {
  // kSendChat and kSendGameMessage also fall to 0 here, because CheckRequest sizes them before it
  // calls this. A 0 result makes CheckRequest refuse the record.
  switch (code) {
    case kCheckVersion:
      return sizeof(sVersionRequest);
    case kNewPlayer:
    case kLogin:
      return sizeof(sAccountRequest);
    case kLogout:
    case kLeaveGame:
    case kGetServerList:
      return sizeof(sCodeOnly);
    case kCreateGame:
      return sizeof(sCreateGameRequest);
    case kJoinGame:
      return sizeof(sJoinGameRequest);
    default:
      return 0;
  }
}

// kChat, kGameMessage and kServerList are sized in CheckEvent before this is reached, so they
// return 0 here too, as unknown codes do.
size_t FixedEventSize(uint8_t code) {
  switch (code) {
    case kVersionAnswer:
    case kNewPlayerAnswer:
    case kLoginAnswer:
    case kCreateGameAnswer:
    case kJoinGameAnswer:
    case kGeneralFailed:
      return sizeof(sAnswer);
    case kPlayerEnterServer:
    case kPlayerLeaveServer:
    case kPlayerInRoom:
    case kPlayerEnterRoom:
    case kPlayerLeaveRoom:
      return sizeof(sPlayerEvent);
    case kEnterRoom:
    case kLeaveRoom:
      return sizeof(sRoomEvent);
    case kNewGame:
    case kDeleteGame:
    case kGameCountChange:
      return sizeof(sGameEvent);
    default:
      return 0;
  }
}

// A chat record: style 0-10, a text and its zero as the last byte, no zero before it.
bool ChatValid(const uint8_t* tail, size_t size) {
  // The shortest record is 2 bytes: a style byte and the zero, with empty text. For {3,'h','i',0},
  // the style is 3, which is at most 10, and the last byte is zero, so it passes. For {3,0,'x',0},
  // the zero at index 1 is found below and the record is refused.
  if (size < 2 || size > kChatMax || tail[0] > 10 || tail[size - 1] != 0) return false;
  // The search covers only the bytes between the style byte and the final zero.
  return std::memchr(tail + 1, 0, size - 2) == nullptr;
}

bool GameMessageValid(const uint8_t* record, size_t size, sChecked* checked) {
  if (size < sizeof(sGameMessageHead)) return false;
  const auto head = View<sGameMessageHead>(record);
  // Kind is the tail's length, so a game record carries 1 to 4096 bytes. For example, Kind 10
  // needs a size of exactly 3 + 10 = 13.
  if (head.Kind == 0 || head.Kind > kGameRecordMax || size != sizeof head + head.Kind) return false;
  checked->TailAt = sizeof head;
  checked->TailSize = head.Kind;
  return true;
}

bool ChatRecordValid(const uint8_t* record, size_t size, sChecked* checked) {
  // The <= test keeps the subtraction from wrapping. ChatValid then bounds the whole record to
  // 7..133 bytes, that is 5 + 2 up to 5 + 128.
  if (size <= sizeof(sChatHead) || !ChatValid(record + sizeof(sChatHead), size - sizeof(sChatHead)))
    return false;
  checked->TailAt = sizeof(sChatHead);
  checked->TailSize = size - sizeof(sChatHead);
  return true;
}

// This is called only once the size equals the code's fixed size, so each View reads inside the
// record. Codes without text fields, such as version, join and room records, pass.
bool FixedTextsValid(const uint8_t* record, uint8_t code) {
  switch (code) {
    case kNewPlayer:
    case kLogin: {
      const auto request = View<sAccountRequest>(record);
      return Terminated(request.Name, sizeof request.Name) &&
             Terminated(request.Password, sizeof request.Password);
    }
    case kCreateGame: {
      const auto request = View<sCreateGameRequest>(record);
      return Terminated(request.Name, sizeof request.Name);
    }
    case kVersionAnswer:
    case kNewPlayerAnswer:
    case kLoginAnswer:
    case kCreateGameAnswer:
    case kJoinGameAnswer:
    case kGeneralFailed: {
      const auto answer = View<sAnswer>(record);
      // Ok may be only 0 or 1.
      return answer.Ok <= 1 && Terminated(answer.Text, sizeof answer.Text);
    }
    case kPlayerEnterServer:
    case kPlayerLeaveServer:
    case kPlayerInRoom:
    case kPlayerEnterRoom:
    case kPlayerLeaveRoom: {
      const auto event = View<sPlayerEvent>(record);
      return Terminated(event.Name, sizeof event.Name);
    }
    case kNewGame:
    case kDeleteGame:
    case kGameCountChange: {
      const auto event = View<sGameEvent>(record);
      return Terminated(event.Name, sizeof event.Name);
    }
    default:
      return true;
  }
}

}  // namespace

// The copy works for any alignment, which the packed structs need. The caller must guarantee
// sizeof(T) readable bytes.
template <typename T>
T View(const uint8_t* record) {
  T view;
  std::memcpy(&view, record, sizeof view);
  return view;
}

// The template is defined in this file, so only the types instantiated here can be used elsewhere.
template sCodeOnly View<sCodeOnly>(const uint8_t*);
template sVersionRequest View<sVersionRequest>(const uint8_t*);
template sAccountRequest View<sAccountRequest>(const uint8_t*);
template sCreateGameRequest View<sCreateGameRequest>(const uint8_t*);
template sJoinGameRequest View<sJoinGameRequest>(const uint8_t*);
template sGameMessageHead View<sGameMessageHead>(const uint8_t*);
template sChatHead View<sChatHead>(const uint8_t*);
template sAnswer View<sAnswer>(const uint8_t*);
template sPlayerEvent View<sPlayerEvent>(const uint8_t*);
template sRoomEvent View<sRoomEvent>(const uint8_t*);
template sGameEvent View<sGameEvent>(const uint8_t*);
template sServerListHead View<sServerListHead>(const uint8_t*);
template sServerEntry View<sServerEntry>(const uint8_t*);

bool Terminated(const char* field, size_t size) {
  return std::memchr(field, 0, size) != nullptr;
}

// Zero-filling first leaves the field terminated and keeps stale bytes out of it. Copying at most
// size-1 bytes keeps the last byte zero. For example, 25 characters into a 20-byte field keeps 19.
// A null text leaves the field all zero.
void CopyText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text && size > 0) std::strncpy(field, text, size - 1);
}

bool AccountTextValid(const char* text) {
  // A null text counts as length 0, so it is refused.
  const size_t length = text ? std::strlen(text) : 0;
  if (length == 0 || length > kAccountTextMax) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool CheckRequest(const uint8_t* record, size_t size, sChecked* checked) {
  if (!record || size == 0 || !checked) return false;
  *checked = {};
  checked->Code = record[0];
  if (checked->Code == kSendGameMessage) return GameMessageValid(record, size, checked);
  if (checked->Code == kSendChat) return ChatRecordValid(record, size, checked);
  const size_t fixed = FixedRequestSize(checked->Code);
  return fixed != 0 && size == fixed && FixedTextsValid(record, checked->Code);
}

bool CheckEvent(const uint8_t* record, size_t size, sChecked* checked) {
  if (!record || size == 0 || !checked) return false;
  *checked = {};
  checked->Code = record[0];
  if (checked->Code == kGameMessage) return GameMessageValid(record, size, checked);
  if (checked->Code == kChat) return ChatRecordValid(record, size, checked);
  if (checked->Code == kServerList) {
    if (size < sizeof(sServerListHead)) return false;
    const auto head = View<sServerListHead>(record);
    // The size must be exactly 2 + Count × 44. For example, Count 3 needs 134 bytes. Count 0 is
    // allowed and gives an empty tail of 2 bytes total.
    if (head.Count > kServerListMax || size != sizeof head + head.Count * kServerEntryBytes) return false;
    checked->TailAt = sizeof head;
    checked->TailSize = head.Count * kServerEntryBytes;
    return true;
  }
  const size_t fixed = FixedEventSize(checked->Code);
  return fixed != 0 && size == fixed && FixedTextsValid(record, checked->Code);
}

}  // namespace net::lobby
