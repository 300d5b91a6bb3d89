// Splitting a text such as the command line into tokens.
#pragma once

namespace engine {

// The number of non-empty tokens of text split at any of the separator characters.
int CountTokens(const char* text, const char* separators);

// A copy of token n (from 0), or null when there are fewer tokens. The copy lives in one of 8 slots used in
// rotation, so it stays valid until 8 further tokens have been taken.
const char* GetToken(const char* text, const char* separators, int n);

}  // namespace engine
