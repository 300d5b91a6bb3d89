// The Big5 texts of the front end's menus, account lists and options, by name.
#pragma once

#include <cstddef>

namespace client {

enum class eFrontText {
  kChooseConnection,      // the multiplayer menu's prompt
  kCheckingServers,       // shown while the Internet login prepares
  kNoNetwork,             // the network check's refusal
  kChooseAccount,         // the account lists' heading
  kTypeAccount,           // the new-account box's prompt
  kBadAccountName,        // a name with a character other than letters, digits, "_" or Chinese
  kAccountFileDamaged,    // Account.dat could not be read
  kClearRecordsCaption,   // the options' clear button
  kClearRecordsQuestion,  // asked before clearing
  kRecordsCleared,        // after clearing
  kNo640x480,             // the display cannot show a resolution, by resolution
  kNo800x600,
  kNo1024x768,
  kMissionFileDamaged,  // the mission table could not be read: no mission starts
  kCount
};

const char* FrontText(eFrontText text);

}  // namespace client
