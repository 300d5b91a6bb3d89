// Typed text conversion: double-byte GB2312 codes in a typed line become the Big5 codes of the same
// (traditional) characters, so that text typed with a simplified input reaches others in Big5.
#pragma once

namespace client {

// Converts the zero-terminated text in place; its length never changes. Single-byte characters and
// double-byte ones with no GB2312 entry stay; a Big5 character whose bytes equal a GB2312 code is converted
// too (intended: the conversion does not know the text's coding).
void FilterChatText(char* text);

}  // namespace client
