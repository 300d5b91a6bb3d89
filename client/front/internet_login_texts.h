// The texts of the Internet login screens, in Big5.
#pragma once

#include <cstddef>

namespace client {

enum class eLoginText : size_t {
  kFetchingServers,   // "checking the server connection, please wait..."
  kChooseServer,      // "choose the server to log in to"
  kServerLabel,       // "%s : %d people"
  kNewAccountSwitch,  // "make a new link"
  kConnecting,        // "connecting, please wait..."
  kNoServer,          // "you chose no server to log in to!"
  kNoAccount,         // "you typed no account!"
  kNoPassword,        // "you typed no password!"
  kBadAccount,        // "no special signs or full-width Chinese in Internet accounts!"
  kBadPassword,       // "the password uses special or full-width signs, type it again!"
  kConfirmDiffers,    // "the password and its confirmation differ, type them again."
  kConnectFailed,     // "cannot connect to the chosen server!"
  kWrongPassword,     // "wrong password or no such account! cannot log in!"
  kMapInfoLoading,    // "downloading map information, please wait..."
  kComparingAccount,  // "comparing the account, please wait..."
  kAccountMade,       // "new account registered!"
  kNameTaken,         // "the account is taken, cannot make it again!"
  kAccountInUse,      // "the account is in use, cannot log in twice!"
  kVersionRefused,    // "your game's version differs from the server's, you may not join!"
  kBrokenOff,         // "the player broke off the connection!"
  kAccountLabel,      // "type the account", before its field
  kPasswordLabel,     // "type the password"
  kConfirmLabel,      // "confirm the password"
  kServerBusy,        // "the server is full, try again later!"
  kTooManyAccounts,   // "this address made as many new accounts as it may this hour, try again later!"
  kLockedOut,         // "too many failed log-ins, wait fifteen minutes before trying again!"
  kCount
};

// The text in Big5 (converted once).
const char* LoginText(eLoginText text);

}  // namespace client
