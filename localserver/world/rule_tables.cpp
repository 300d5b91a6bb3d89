// The rule tables: cards, tools, skills, step cards, fate outcomes, characters and board gods.
#include "localserver/world/rule_tables.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "localserver/player/player_block.h"

namespace localserver {

namespace {

constexpr std::array<int32_t, 19> kMinusOnes19 = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                  -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Big5 texts of the tables; rows hold their index.
const char* const kRuleTexts[] = {
    "\xA7\xA1\xB4\x49\xA5\x64",                          // wealth equalising
    "\xB0\x5D\xB2\xA3\xA7\xA1\xA4\xC0",                  // effect: wealth equalising
    "\xA4\xC0\xC5\x42\xA5\x64",                          // spoils sharing
    "\xB0\x5D\xB2\xA3\xB9\xEF\xA4\xC0",                  // effect: spoils sharing
    "\xC1\xCA\xA6\x61\xA5\x64",                          // land purchase
    "\xA6\xAC\xC1\xCA\xA4\x67\xA6\x61",                  // effect: land purchase
    "\xB4\xAB\xA6\x61\xA5\x64",                          // land swap
    "\xA7\x49\xB4\xAB\xA4\x67\xA6\x61",                  // effect: land swap
    "\xA9\xE7\xBD\xE6\xA5\x64",                          // auction
    "\xA9\xE7\xBD\xE6\xA4\x67\xA6\x61",                  // effect: auction
    "\xA4\xD1\xA8\xCF\xA5\x64",                          // angel
    "\xA5\x5B\xBB\x5C\xA4\x40\xBC\x68",                  // effect: angel
    "\xB4\x63\xC5\x5D\xA5\x64",                          // demon
    "\xA4\x40\xB8\xF4\xAC\x71\xA5\xFE\xB7\xB4",          // effect: demon
    "\xA9\xC7\xC3\x7E\xA5\x64",                          // monster
    "\xA9\xD0\xAB\xCE\xA5\xFE\xB7\xB4",                  // effect: monster
    "\xC2\xE0\xA6\x56\xA5\x64",                          // turn-about
    "\xA7\xEF\xC5\xDC\xA4\xE8\xA6\x56",                  // effect: turn-about
    "\xB0\xB1\xAF\x64\xA5\x64",                          // stay
    "\xB8\x6D\xB4\xAB\xB9\x73\xA8\x42\xB5\x50",          // effect: stay
    "\xC0\x74\xB3\x74\xA5\x64",                          // tortoise
    "\xB8\x6D\xB4\xAB\xA4\x40\xA8\x42\xB5\x50",          // effect: tortoise
    "\xBC\xC9\xA8\xAB\xA5\x64",                          // rampage
    "\xB8\x6D\xB4\xAB\xA4\x45\xA8\x42\xB5\x50",          // effect: rampage
    "\xB8\xF4\xC5\x51\xA5\x64",                          // road hog
    "\xB8\xF4\xC5\x51\xA4\x54\xA6\xB8",                  // effect: road hog
    "\xAC\x79\xAA\x5D\xA5\x64",                          // rogue
    "\xAC\x79\xAA\x5D\xA4\x54\xA6\xB8",                  // effect: rogue
    "\xB7\x6D\xB9\xDC\xA5\x64",                          // plunder
    "\xB7\x6D\xB9\xDC\xAA\xAB\xAB\x7E",                  // effect: plunder
    "\xB9\xDA\xB9\x43\xA5\x64",                          // sleepwalk
    "\xB9\xDA\xB9\x43\xA4\x54\xA6\xB8",                  // effect: sleepwalk
    "\xB3\xB4\xAE\x60\xA5\x64",                          // frame-up
    "\xA7\xA4\xA8\x63\xA8\xE2\xA4\xD1",                  // effect: frame-up
    "\xB6\xF9\xBA\xD7\xA5\x64",                          // blame-shift
    "\xB6\xF9\xBA\xD7\xA4\x54\xA4\xD1",                  // effect: blame-shift
    "\xB0\x65\xAF\xAB\xB2\xC5",                          // god dismissal
    "\xB0\x65\xA8\xAB\xAF\xAB\xA9\xFA",                  // effect: god dismissal
    "\xAC\xF5\xA1\x40\xA5\x64",                          // red
    "\xBA\xA6\xB0\xB1\xA4\x54\xA4\xD1",                  // effect: red
    "\xB6\xC2\xA1\x40\xA5\x64",                          // black
    "\xB6\x5E\xB0\xB1\xA4\x54\xA4\xD1",                  // effect: black
    "\xAC\x64\xB5\x7C\xA5\x64",                          // tax audit
    "\xA2\xB4\xA2\x48\xA5\x52\xA4\xBD",                  // effect: tax audit
    "\xBA\xA6\xBB\xF9\xA5\x64",                          // price rise
    "\xA5\x5B\xAD\xBF\xA4\x54\xA4\xD1",                  // effect: price rise
    "\xAC\x64\xAB\xCA\xA5\x64",                          // seal
    "\xAC\x64\xAB\xCA\xA4\x54\xA4\xD1",                  // effect: seal
    "\xA6\x50\xB7\xF9\xA5\x64",                          // alliance
    "\xA6\x50\xB7\xF9\xA4\x54\xA4\xD1",                  // effect: alliance
    "\xBE\xF7\xA8\xAE",                                  // motorbike
    "\xA5\x58\xA8\xE2\xB1\x69\xB5\x50",                  // effect: motorbike
    "\xA8\x54\xA8\xAE",                                  // car
    "\xA5\x58\xA4\x54\xB1\x69\xB5\x50",                  // effect: car
    "\xA4\x75\xB5\x7B\xA8\xAE",                          // engineering truck
    "\xB6\x7D\xA4\x75\xB5\x7B\xA8\xAE\xA4\xAD\xA6\xB8",  // effect: engineering truck
    "\xAB\xD8\xBF\x76\xA4\x75\xA4\x48",                  // builder
    "\xB2\x4D\xB9\x44\xA4\xD2",                          // street sweeper
    "\xB2\x4D\xB0\xA3\xB3\xB4\xA4\xAB",                  // effect: street sweeper
    "\xB6\xC7\xB0\x65\xBE\xF7",                          // teleporter
    "\xB6\xC7\xB0\x65\xA6\xDC\xA9\x77\xC2\x49",          // effect: teleporter
    "\xBE\xF7\xB2\xBC",                                  // air ticket
    "\xAB\x65\xB6\x69\xA6\xDC\xBE\xF7\xB3\xF5",          // effect: air ticket
    "\xB8\xF4\xBB\xD9",                                  // road block
    "\xB1\x6A\xA8\xEE\xAA\xFD\xBE\xD7",                  // effect: road block
    "\xA6\x61\xB9\x70",                                  // mine
    "\xA9\xFC\xB0\x67\x31\x2F\x34\xA4\xD1",              // effect: mine
    "\xA9\x77\xAE\xC9\xAC\xB5\xBC\x75",                  // time bomb
    "\xA6\xED\xB0\x7C\xA4\x47\xA4\xD1",                  // effect: time bomb
    "\xAE\xD6\xBC\x75",                                  // nuclear bomb
    "\xA9\xFC\xB0\x67\xA4\x40\xA4\xD1",                  // effect: nuclear bomb
    "\xAD\xB8\xBC\x75",                                  // missile
    "\xA9\xFC\xB0\x67\xA4\x47\xA4\xD1",                  // effect: missile
    "\xA6\x42\xAD\xE1\xAD\xB8\xBC\x75",                  // freeze missile
    "\xA6\x42\xAD\xE1\xA5\x62\xA4\xD1",                  // effect: freeze missile
    "\xAB\x72\xA4\x48\xAA\xAF",                          // biting dog
    "\xC1\xF4\xA7\xCE\xC3\xC4\xA4\xF4",                  // invisibility potion
    "\xC1\xF4\xA7\xCE\xA8\xE2\xA6\xB8",                  // effect: invisibility potion
    "\xA5\x5B\xBB\x5C",                                  // build
    "\xA9\xEE\xB0\xA3",                                  // demolish
    "\xA9\xEE\xB0\xA3\xA4\x40\xBC\x68",                  // effect: demolish
    "\xB1\x6A\xA6\xFB",                                  // seize
    "\xC1\xCA\xA6\x61",                                  // effect: seize
    "\xBC\xC8\xB0\xB1\xA5\xE6\xA9\xF6",                  // trading halt
    "\xB7\x6D\xA7\x54",                                  // rob
    "\xB0\xBD\xC5\xD1",                                  // steal
    "\xB0\xBD\xC5\xD1\xC2\x49\xBC\xC6",                  // effect: steal
    "\xB8\x6A\xAC\x5B",                                  // kidnap
    "\xB1\x6A\xA8\xEE\xB2\xBE\xB0\xCA",                  // effect: kidnap
    "\xBE\xDF\xAC\x42\xB9\x44\xA8\xE3",                  // pick up item
    "\xB8\xF4\xC5\x51",                                  // road hog
    "\xB8\xF4\xC5\x51\xA4\x40\xA4\xD1",                  // effect: road hog
    "\xB2\x62\xA4\xC6",                                  // purify
    "\xB2\x62\xA4\xC6\xAA\xAC\xBA\x41",                  // effect: purify
    "\xBA\xA6\xBB\xF9",                                  // price rise
    "\xBA\xA6\xBB\xF9\xA4\x54\xA4\xD1",                  // effect: price rise
    "\xA6\x50\xB7\xF9",                                  // alliance
    "\xAC\x64\xAB\xCA",                                  // seal
    "\xC0\xBB\xA5\xDB",                                  // stone throw
    "\xA9\xFC\xB0\x67\xA8\xE2\xAC\xED",                  // effect: stone throw
    "\xAD\xB8\xC3\xF0",                                  // dart
    "\xA4\xE2\xBA\x6A",                                  // pistol
    "\xA9\xFC\xB0\x67\xA4\x54\xAC\xED",                  // effect: pistol
    "\xAF\xC8\xAE\xB0\xA5\x5C\xA4\xD2",                  // paper-fan kung fu
    "\xA8\xA9\xB4\xDF\xA7\xF0\xC0\xBB",                  // shell attack
    "\xB7\x74\xBE\xB9",                                  // hidden weapon
    "\xB9\x47\xB9\xCD\xBC\x75",                          // beeper bomb
    "\xA4\xE2\xF9\xD8\xBC\x43",                          // shuriken
    "\xB9\x70\xAE\x67\xBA\x6A",                          // laser gun
    "\xA4\xE2\xBA\x68\xBC\x75",                          // hand grenade
    "\xA9\xFC\xB0\x67\xA5\x7C\xAC\xED",                  // effect: hand grenade
    "\xA9\xDE\xA4\x4D\xB3\x4E",                          // sword draw
    "\xA9\xFC\xB0\x67\x32\x30\xAC\xED",                  // effect: sword draw
    "\xB1\xD9\xC0\x73\xB3\x5A",                          // dragon-slaying strike
    "\xA9\xFC\xB0\x67\x33\x30\xAC\xED",                  // effect: dragon-slaying strike
    "\xC5\x4B\xB5\xC3\xAA\xBD\xC0\xBB",                  // iron-fist strike
    "\xA9\xFC\xB0\x67\x32\x34\xAC\xED",                  // effect: iron-fist strike
    "\xB0\x7B\xC6\x46\xAE\xB1",                          // flash fist
    "\xA5\x6C\xB3\xEA",                                  // summon
    "\xAD\xB0\xC0\x59",                                  // effect: summon
    "\xB6\x41\xA9\x47",                                  // curse
    "\xB5\x4C\xBC\xC4",                                  // invincible
    "\xB5\x4C\xBC\xC4\xA4\x40\xA4\xD1",                  // effect: invincible
    "\xAD\xE1\xAE\xF0\xAA\x69",                          // freezing wave
    "\xA6\x42\xAD\xE1\xA4\x40\xA4\xD1",                  // effect: freezing wave
    "\xA6\x42\xAD\xE1\xBA\x6A",                          // freeze gun
    "\xA5\xC8\xA6\x42\xB4\x78",                          // ice palm
    "\xA6\x42\xAD\xE1",                                  // freeze
    "\xA4\x64\xA4\xF4\xBE\xAE\xA6\x42",                  // frost flood
    "\xA6\x42\xB3\xB7\xAD\xB7\xBC\xC9",                  // blizzard
    "\xBD\xD0\xAF\xAB",                                  // invoke a god
    "\xBD\xC4\xBC\xB2",                                  // charge
    "\xAD\xB8\xA6\xE6",                                  // flight
    "\xBA\x7D\xAF\x42\xA4\xAD\xA6\xB8",                  // effect: flight
    "\xC1\xF4\xA7\xCE",                                  // invisibility
    "\xC1\xF4\xA7\xCE\xA4\x43\xA6\xB8",                  // effect: invisibility
    "\xB6\xCA\xAF\x76\xB3\x4E",                          // hypnosis
    "\xB9\xDA\xB9\x43\xA4\x43\xA6\xB8",                  // effect: hypnosis
    "\xB0\x67\xB7\x4E\xAA\x69",                          // confusion wave
    "\xB9\xDA\xB9\x43\xA4\xAD\xA6\xB8",                  // effect: confusion wave
    "\xC5\xDB\xB4\x62\xB3\x4E",                          // bewitchment
    "\xB9\xDA\xB9\x43\xA4\xBB\xA6\xB8",                  // effect: bewitchment
    "\xC4\xE1\xBB\xEE\xB3\x4E",                          // soul capture
    "\xBB\x45\xB6\xB0",                                  // gather
    "\xBE\x5F\xB6\x7D",                                  // blast away
    "\xB7\xD2\xA7\xAF\xB3\xFD",                          // demon-refining pot
    "\xB1\x6F\xA8\xEC\xC2\x49\xBC\xC6",                  // effect: demon-refining pot
    "\x30\xA8\x42\xB5\x50",                              // 0 steps
    "\x31\xA8\x42\xB5\x50",                              // 1 step
    "\x32\xA8\x42\xB5\x50",                              // 2 steps
    "\x33\xA8\x42\xB5\x50",                              // 3 steps
    "\x34\xA8\x42\xB5\x50",                              // 4 steps
    "\x35\xA8\x42\xB5\x50",                              // 5 steps
    "\x36\xA8\x42\xB5\x50",                              // 6 steps
    "\x37\xA8\x42\xB5\x50",                              // 7 steps
    "\x38\xA8\x42\xB5\x50",                              // 8 steps
    "\x39\xA8\x42\xB5\x50",                              // 9 steps
    "\xAA\xBD\xB9\x46\xB5\x50",                          // direct
    "\xB8\xF5\xC5\x44\xB5\x50",                          // jump
    "\xAD\x74\xB8\xB9\xB5\x50",                          // minus
    "\xB0\xDD\xB8\xB9\xB5\x50",                          // question mark
    "\xA9\x52\xB9\x42\xB5\x50",                          // fate
    "\xC0\xF2\xB1\x6F\x32\x30\x30\x30\xA4\xB8",          // gain 2000
    "\xC0\xF2\xB1\x6F\x36\x30\x30\x30\xA4\xB8",          // gain 6000
    "\xC0\xF2\xB1\x6F\x31\x30\x30\x30\x30\xA4\xB8",      // gain 10000
    "\xBF\xF2\xA5\xA2\x33\x30\x30\x30\xA4\xB8",          // lose 3000
    "\xBF\xF2\xA5\xA2\x35\x30\x30\x30\xA4\xB8",          // lose 5000
    "\xC0\xF2\xB1\x6F\x31\x30\x30\xC2\x49\xBC\xC6",      // gain 100 points
    "\xC0\xF2\xB1\x6F\x33\x30\x30\xC2\x49\xBC\xC6",      // gain 300 points
    "\xBF\xF2\xA5\xA2\xA4\x40\xA5\x62\xC2\x49\xBC\xC6",  // lose half of the points
    "\xB1\x6F\xA8\xEC\xA5\x64\xA4\xF9\xA4\x40\xB1\x69\x28\xAE\x77\xA6\x73\xB6\xC3\xBC\xC6\x29",  // one card
                                                                                                 // (random
                                                                                                 // from the
                                                                                                 // stock)
    "\xC5\xDC\xBD\xE6\xA8\xAD\xA4\x57\xA9\xD2\xA6\xB3\xA5\x64\xA4\xF9",  // sell all cards held
    "\xB1\x6F\xA8\xEC\xB9\x44\xA8\xE3\xA4\x40\xAD\xD3\x28\xAE\x77\xA6\x73\xB6\xC3\xBC\xC6\x29",  // one tool
                                                                                                 // (random
                                                                                                 // from the
                                                                                                 // stock)
    "\xC5\xDC\xBD\xE6\xA8\xAD\xA4\x57\xA9\xD2\xA6\xB3\xB9\x44\xA8\xE3",  // sell all tools held
    "\xA6\xED\xB0\x7C\xA4\x40\xA4\xD1",                                  // one day in hospital
    "\xA7\xA4\xA8\x63\xA4\x47\xA4\xD1",                                  // two days in jail
    "\xAA\xFC\xBB\xA8",                                                  // A-Hao (character)
    "\xAB\x4A\xA4\xBD\xA4\x6C",                                          // Young Master Hou (character)
    "\xB3\xB7",                                                          // Xue (character)
    "\xAF\x5D\xC4\x5F\xA4\xD3\xA4\xD3",                                  // Mrs. Jewel (character)
    "\xA6\xD1\xBE\xF6\xA4\xD2",                                          // Old Woodcutter (character)
    "\xB5\xE1\xB5\xE1",                                                  // Feifei (character)
    "\xAA\x51\xA5\xD0\xA4\x40\xA4\x4D",                                  // Matsuda Itto (character)
    "\xC5\xDA\xB2\xEF\xB5\x59",                                          // Rosalind (character)
    "\xB9\xCA\xB9\xCA",                                                  // Dudu (character)
    "\xB3\xAF\xA4\x70\xB5\xD3",                                          // Chen Xiaoping (character)
    "\xBE\xF7\xB1\xF1\xA5\xA8\xBA\x7E",                                  // Mechanical Giant (character)
    "\xBB\xC8\xC4\x5F\xC4\x5F",                                          // Silver Baby (character)
    "\xBC\x76\xAA\x5A\xA4\x59",                                          // Kagemusha-maru (character)
    "\xA4\xFD\xA4\x6A\xB6\xFD",                                          // Auntie Wang (character)
    "\xB6\xC2\xA4\xE6\xC1\x4F",                                          // Black Cloak (character)
    "\xAA\x4C\xBE\xE5\xB6\xB2",                                          // Lin Xiaowen (character)
    "\xB8\xAF\xB1\xD0\xB1\xC2",                                          // Professor Ge (character)
    "\xC5\x4B\xB1\xB4\xAA\xF8",                                          // Inspector Tie (character)
    "\xB0\x5D\xAF\xAB",                                                  // god of wealth
    "\xBA\xD6\xAF\xAB",                                                  // god of fortune
    "\xBD\x61\xAF\xAB",                                                  // god of poverty
    "\xB0\x49\xAF\xAB",                                                  // god of bad luck
    "\xA6\xBA\xAF\xAB",                                                  // god of death
    "\xA4\xD1\xA8\xCF",                                                  // angel
    "\xB4\x63\xC5\x5D",                                                  // devil
    "\xA4\x67\xA6\x61\xA4\xBD",                                          // earth god
    "\xC4\x5F\xBD\x63",                                                  // treasure chest
    "\xAA\xAF",                                                          // dog
    "\xA4\x5E\xA4\xA2\x5F\xAA\xFC\xBB\xA8",                              // beggar look of A-Hao
    "\xA4\x5E\xA4\xA2\x5F\xAB\x4A\xA4\xBD\xA4\x6C",                      // beggar look of Young Master Hou
    "\xA4\x5E\xA4\xA2\x5F\xB3\xB7",                                      // beggar look of Xue
    "\xA4\x5E\xA4\xA2\x5F\xAF\x5D\xC4\x5F\xA4\xD3\xA4\xD3",              // beggar look of Mrs. Jewel
    "\xA4\x5E\xA4\xA2\x5F\xA6\xD1\xBE\xF6\xA4\xD2",                      // beggar look of Old Woodcutter
    "\xA4\x5E\xA4\xA2\x5F\xB5\xE1\xB5\xE1",                              // beggar look of Feifei
    "\xA4\x5E\xA4\xA2\x5F\xAA\x51\xA5\xD0\xA4\x40\xA4\x4D",              // beggar look of Matsuda Itto
    "\xA4\x5E\xA4\xA2\x5F\xC5\xDA\xB2\xEF\xB5\x59",                      // beggar look of Rosalind
    "\xA4\x5E\xA4\xA2\x5F\xB9\xCA\xB9\xCA",                              // beggar look of Dudu
    "\xA4\x5E\xA4\xA2\x5F\xB3\xAF\xA4\x70\xB5\xD3",                      // beggar look of Chen Xiaoping
    "\xA4\x5E\xA4\xA2\x5F\xBE\xF7\xB1\xF1\xA5\xA8\xBA\x7E",              // beggar look of Mechanical Giant
    "\xA4\x5E\xA4\xA2\x5F\xBB\xC8\xC4\x5F\xC4\x5F",                      // beggar look of Silver Baby
    "\xA4\x5E\xA4\xA2\x5F\xBC\x76\xAA\x5A\xA4\x59",                      // beggar look of Kagemusha-maru
    "\xA4\x5E\xA4\xA2\x5F\xA4\xFD\xA4\x6A\xB6\xFD",                      // beggar look of Auntie Wang
    "\xA4\x5E\xA4\xA2\x5F\xB6\xC2\xA4\xE6\xC1\x4F",                      // beggar look of Black Cloak
    "\xA4\x5E\xA4\xA2\x5F\xAA\x4C\xBE\xE5\xC0\x50",  // beggar look of Lin Xiaowen (spelled differently, as
                                                     // the system has it)
    "\xA4\x5E\xA4\xA2\x5F\xB8\xAF\xB1\xD0\xB1\xC2",  // beggar look of Professor Ge
    "\xA4\x5E\xA4\xA2\x5F\xC5\x4B\xB1\xB4\xAA\xF8",  // beggar look of Inspector Tie
};

}  // namespace

const char* RuleText(uint32_t id) {
  return id < std::size(kRuleTexts) ? kRuleTexts[id] : "";
}

const std::array<sCardInfo, kCardKinds> kCardTable = {{
    {0, 2, 0, 2, 300, 2, 10, 1, {-1, 8, 17, 1}, 0, {4, 4}, -1, 1, kMinusOnes19, 1},       // wealth equalising
    {2, 3, 0, 3, 150, 2, 8, 1, {3, 3, 20, 1}, 0, {4, 4}, -1, 1, kMinusOnes19, 3},         // spoils sharing
    {4, 4, 0, 4, 50, 1, 1, 1, {3, 0, 17, 0}, 0, {0, 0}, -1, 1, kMinusOnes19, 5},          // land purchase
    {6, 4, 0, 4, 25, 0, 1, 1, {3, 0, 20, 0}, 0, {0, 0}, -1, 1, kMinusOnes19, 7},          // land swap
    {8, 5, 0, 5, 80, 1, 5, 1, {3, 0, 17, 0}, 0, {0, 0}, -1, 1, kMinusOnes19, 9},          // auction
    {10, 6, 0, 6, 120, 0, 7, 1, {-1, 6, 20, 1}, 0, {0, 0}, -1, 1, kMinusOnes19, 11},      // angel
    {12, 2, 0, 2, 200, 2, 10, 1, {1, 6, 20, 1}, 0, {0, 0}, -1, 1, kMinusOnes19, 13},      // demon
    {14, 4, 0, 4, 100, 2, 8, 1, {1, 0, 20, 1}, 0, {0, 0}, -1, 1, kMinusOnes19, 15},       // monster
    {16, 4, 0, 4, 30, 0, 1, 1, {-1, 5, 20, 0}, 0, {4, 4}, -1, 1, kMinusOnes19, 17},       // turn-about
    {18, 6, 0, 6, 60, 0, 1, 1, {-1, 5, 20, 0}, 0, {4, 4}, -1, 1, kMinusOnes19, 19},       // stay
    {20, 4, 0, 4, 60, 0, 1, 1, {-1, 5, 20, 0}, 0, {4, 4}, -1, 1, kMinusOnes19, 21},       // tortoise
    {22, 5, 0, 5, 30, 0, 1, 1, {-1, 5, 20, 0}, 0, {4, 4}, -1, 1, kMinusOnes19, 23},       // rampage
    {24, 5, 0, 5, 50, 1, 1, 1, {-1, 5, 20, 1}, 0, {4, 4}, 5, 1, kMinusOnes19, 25},        // road hog
    {26, 3, 0, 3, 70, 2, 8, 1, {3, 5, 20, 0}, 0, {4, 4}, 5, 1, kMinusOnes19, 27},         // rogue
    {28, 4, 0, 4, 30, 2, 1, 1, {6, 3, 20, 1}, 0, {4, 4}, -1, 1, kMinusOnes19, 29},        // plunder
    {30, 3, 0, 3, 150, 2, 10, 1, {0, 8, 17, 1}, 0, {-1, -1}, 5, 1, kMinusOnes19, 31},     // sleepwalk
    {32, 4, 0, 4, 30, 2, 6, 1, {6, 3, 20, 1}, 0, {4, 4}, 48000, 1, kMinusOnes19, 33},     // frame-up
    {34, 0, 0, 0, 60, 0, 1, 1, {6, 3, 21, 1}, 0, {4, 4}, 72000, 1, kMinusOnes19, 35},     // blame-shift
    {36, 0, 0, 0, 25, 0, 1, 1, {-1, 5, 20, 1}, 0, {4, 4}, -1, 1, kMinusOnes19, 37},       // god dismissal
    {38, 11, 0, 11, 60, 0, 5, 1, {-1, 1, 18, 1}, 0, {1, 1}, 72000, 1, kMinusOnes19, 39},  // red
    {40, 6, 0, 6, 40, 1, 5, 1, {-1, 1, 18, 1}, 0, {1, 1}, 72000, 1, kMinusOnes19, 41},    // black
    {42, 4, 0, 4, 70, 1, 7, 1, {6, 3, 20, 1}, 0, {4, 4}, 5, 1, kMinusOnes19, 43},         // tax audit
    {44, 4, 0, 4, 35, 0, 4, 1, {-1, 6, 20, 1}, 0, {0, 0}, 72000, 1, kMinusOnes19, 45},    // price rise
    {46, 4, 0, 4, 35, 1, 4, 1, {3, 6, 20, 1}, 0, {0, 0}, 72000, 1, kMinusOnes19, 47},     // seal
    {48, 3, 0, 3, 70, 0, 1, 1, {-1, 3, 20, 1}, 0, {4, 4}, 72000, 1, kMinusOnes19, 49},    // alliance
}};

const std::array<sToolInfo, kToolKinds> kToolTable = {{
    {50, 6, 0, 6, 80, 0, 3, 1, {-1, 7, 17, 1}, {-1, -1, -1}, 0, -1, 1, kMinusOnes19, 51},   // motorbike
    {52, 6, 0, 6, 150, 0, 7, 1, {-1, 7, 17, 1}, {-1, -1, -1}, 0, -1, 1, kMinusOnes19, 53},  // car
    {54, 4, 0, 4, 200, 0, 9, 1, {1, 7, 17, 1}, {-1, -1, -1}, 0, 5, 1, kMinusOnes19, 55},  // engineering truck
    {56, 11, 0, 11, 30, 1, 1, 1, {-1, 0, 20, 1}, {0, 0, 0}, 0, -1, 1, kMinusOnes19, 11},  // builder
    {57, 10, 0, 10, 30, 0, 1, 1, {2, 11, 17, 1}, {-1, -1, -1}, 0, -1, 1, kMinusOnes19, 58},  // street sweeper
    {59, 8, 0, 8, 25, 0, 1, 1, {-1, 16, 22, 0}, {0, 0, 0}, 0, -1, 1, kMinusOnes19, 60},      // teleporter
    {61, 9, 0, 9, 30, 0, 1, 1, {-1, 7, 23, 0}, {-1, -1, -1}, 0, -1, 1, kMinusOnes19, 62},    // air ticket
    {63, 11, 0, 11, 25, 1, 1, 1, {3, 12, 20, 1}, {0, 0, 0}, 0, -1, 1, kMinusOnes19, 64},     // road block
    {65, 7, 0, 7, 50, 1, 1, 1, {5, 13, 17, 1}, {-1, -1, -1}, 0, 6000, 1, kMinusOnes19, 66},  // mine
    {67, 5, 0, 5, 30, 1, 4, 1, {4, 13, 17, 1}, {-1, -1, -1}, 0, 48000, 1, kMinusOnes19, 68},    // time bomb
    {69, 1, 0, 1, 400, 2, 12, 1, {4, 14, 22, 1}, {20, 20, 20}, 0, 24000, 1, kMinusOnes19, 70},  // nuclear
                                                                                                // bomb
    {71, 8, 0, 8, 250, 2, 10, 1, {4, 14, 22, 1}, {21, 21, 21}, 0, 48000, 1, kMinusOnes19, 72},  // missile
    {73, 4, 0, 4, 120, 2, 8, 1, {0, 14, 22, 1}, {22, 22, 22}, 0, 15000, 1, kMinusOnes19, 74},   // freeze
                                                                                                // missile
    {75, 4, 0, 4, 150, 2, 6, 1, {5, 15, 17, 1}, {-1, -1, -1}, 0, 48000, 1, kMinusOnes19, 68},   // biting dog
    {76, 6, 0, 6, 100, 0, 5, 1, {-1, 7, 17, 1}, {-1, -1, -1}, 0, 5, 1, kMinusOnes19, 77},  // invisibility
                                                                                           // potion
}};

const std::array<sSkillInfo, kSkillCount> kSkillTable = {{
    {78, 100, 60, 2, 1, {-1, 0, 17, 0, 0, -1, -1}, -1, kMinusOnes19, 11},       // build
    {79, 100, 75, 4, 1, {-1, 0, 17, 0, 0, -1, -1}, -1, kMinusOnes19, 80},       // demolish
    {81, 255, 250, 11, 1, {3, 0, 17, 0, 0, -1, -1}, -1, kMinusOnes19, 82},      // seize
    {83, 200, 120, 7, 1, {-1, 1, 18, 1, 1, 1, 1}, 72000, kMinusOnes19, 83},     // trading halt
    {84, 255, 10, 12, 1, {6, 2, 19, 0, 0, 3, 3}, -1, kMinusOnes19, 84},         // rob
    {85, 255, 10, 13, 1, {6, 3, 17, 0, 0, -1, -1}, 3, kMinusOnes19, 86},        // steal
    {87, 200, 100, 6, 1, {6, 3, 20, 0, 0, 2, 2}, 5000, kMinusOnes19, 88},       // kidnap
    {89, 255, 20, 16, 1, {-1, 4, 20, 0, 0, 3, 3}, -1, kMinusOnes19, 89},        // pick up item
    {90, 200, 100, 10, 1, {3, 5, 20, 1, 0, 4, 4}, 7, kMinusOnes19, 91},         // road hog
    {92, 130, 60, 6, 1, {-1, 5, 20, 1, 0, 4, 4}, -1, kMinusOnes19, 93},         // purify
    {94, 130, 30, 3, 1, {-1, 6, 20, 1, 0, 0, 0}, 72000, kMinusOnes19, 95},      // price rise
    {96, 130, 140, 9, 1, {-1, 3, 20, 1, 0, 4, 4}, 72000, kMinusOnes19, 49},     // alliance
    {97, 130, 50, 5, 1, {3, 6, 20, 1, 0, 0, 0}, 72000, kMinusOnes19, 47},       // seal
    {98, 130, 60, 5, 1, {6, 3, 20, 1, 0, 5, 5}, 7000, kMinusOnes19, 99},        // stone throw
    {100, 130, 70, 3, 1, {6, 3, 20, 1, 0, 6, 6}, 9000, kMinusOnes19, 99},       // dart
    {101, 130, 60, 5, 1, {6, 3, 20, 1, 0, 7, 7}, 7000, kMinusOnes19, 102},      // pistol
    {103, 130, 60, 5, 1, {6, 3, 20, 1, 0, 8, 8}, 7000, kMinusOnes19, 102},      // paper-fan kung fu
    {104, 130, 60, 5, 1, {6, 3, 20, 1, 0, 9, 9}, 5000, kMinusOnes19, 99},       // shell attack
    {105, 130, 60, 5, 1, {6, 3, 20, 1, 0, 10, 10}, 7000, kMinusOnes19, 102},    // hidden weapon
    {106, 130, 60, 5, 1, {6, 3, 20, 1, 0, 11, 11}, 7000, kMinusOnes19, 102},    // beeper bomb
    {107, 130, 55, 5, 1, {6, 3, 20, 1, 0, 12, 12}, 7000, kMinusOnes19, 102},    // shuriken
    {108, 130, 60, 5, 1, {6, 3, 20, 1, 0, 13, 13}, 7000, kMinusOnes19, 102},    // laser gun
    {109, 130, 60, 5, 1, {6, 3, 20, 1, 0, 14, 14}, 8000, kMinusOnes19, 110},    // hand grenade
    {111, 200, 80, 7, 1, {6, 3, 17, 0, 0, -1, -1}, 20000, kMinusOnes19, 112},   // sword draw
    {113, 200, 80, 7, 1, {6, 3, 17, 0, 0, -1, -1}, 30000, kMinusOnes19, 114},   // dragon-slaying strike
    {115, 200, 80, 7, 1, {6, 3, 17, 0, 0, -1, -1}, 24000, kMinusOnes19, 116},   // iron-fist strike
    {117, 200, 80, 7, 1, {6, 3, 17, 0, 0, -1, -1}, 20000, kMinusOnes19, 112},   // flash fist
    {118, 130, 70, 7, 1, {6, 3, 17, 1, 0, -1, -1}, -1, kMinusOnes19, 119},      // summon
    {120, 130, 70, 7, 1, {6, 3, 17, 1, 0, -1, -1}, 0, kMinusOnes19, 119},       // curse
    {121, 200, 150, 12, 1, {-1, 7, 17, 1, 0, -1, -1}, 5, kMinusOnes19, 122},    // invincible
    {123, 200, 100, 8, 1, {6, 3, 20, 1, 0, 15, 15}, 30000, kMinusOnes19, 124},  // freezing wave
    {125, 200, 100, 8, 1, {6, 3, 20, 1, 0, 16, 16}, 30000, kMinusOnes19, 124},  // freeze gun
    {126, 200, 100, 8, 1, {6, 3, 20, 1, 0, 17, 17}, 30000, kMinusOnes19, 124},  // ice palm
    {127, 200, 100, 8, 1, {6, 3, 20, 1, 0, 18, 18}, 30000, kMinusOnes19, 124},  // freeze
    {128, 255, 150, 11, 1, {0, 9, 17, 0, 0, -1, -1}, 15000, kMinusOnes19, 74},  // frost flood
    {129, 255, 150, 11, 1, {0, 9, 17, 0, 0, -1, -1}, 15000, kMinusOnes19, 74},  // blizzard
    {130, 200, 70, 8, 1, {-1, 7, 17, 0, 0, -1, -1}, -1, kMinusOnes19, 130},     // invoke a god
    {131, 130, 100, 6, 1, {0, 7, 17, 0, 0, -1, -1}, 2000, kMinusOnes19, 99},    // charge
    {132, 255, 30, 4, 1, {-1, 7, 17, 1, 0, -1, -1}, 5, kMinusOnes19, 133},      // flight
    {134, 255, 150, 6, 1, {-1, 7, 17, 1, 0, -1, -1}, 5, kMinusOnes19, 135},     // invisibility
    {136, 200, 200, 10, 1, {6, 3, 20, 1, 0, 4, 4}, 7, kMinusOnes19, 137},       // hypnosis
    {138, 200, 160, 10, 1, {6, 3, 20, 1, 0, 4, 4}, 5, kMinusOnes19, 139},       // confusion wave
    {140, 200, 180, 10, 1, {6, 3, 20, 1, 0, 4, 4}, 6, kMinusOnes19, 141},       // bewitchment
    {142, 200, 180, 10, 1, {6, 3, 20, 1, 0, 4, 4}, 6, kMinusOnes19, 141},       // soul capture
    {143, 200, 200, 10, 1, {0, 8, 17, 0, 0, -1, -1}, -1, kMinusOnes19, 88},     // gather
    {144, 130, 120, 8, 1, {0, 10, 17, 0, 0, -1, -1}, 10000, kMinusOnes19, 88},  // blast away
    {145, 255, 0, 15, 1, {-1, 10, 20, 1, 0, 4, 4}, -1, kMinusOnes19, 146},      // demon-refining pot
}};

const std::array<sStepCardInfo, kStepCardKinds> kStepCardTable = {{
    {147, 8, 2, 0, 0, 8, 2, 1},      // 0 steps
    {148, 8, 4, 0, 0, 8, 4, 1},      // 1 step
    {149, 8, 8, 0, 0, 8, 8, 1},      // 2 steps
    {150, 8, 8, 0, 0, 8, 8, 1},      // 3 steps
    {151, 8, 9, 0, 0, 8, 9, 1},      // 4 steps
    {152, 8, 9, 0, 0, 8, 9, 1},      // 5 steps
    {153, 8, 9, 0, 0, 8, 9, 1},      // 6 steps
    {154, 8, 9, 0, 0, 8, 9, 1},      // 7 steps
    {155, 6, 9, 0, 0, 6, 9, 1},      // 8 steps
    {156, 6, 9, 0, 0, 6, 9, 1},      // 9 steps
    {157, 0, 0, 0, 0, 0, 0, 0},      // direct
    {158, 6, 2, 0, 0, 6, 2, 1},      // jump
    {159, 6, 2, 0, 0, 6, 2, 1},      // minus
    {160, 12, 20, 0, 0, 12, 20, 1},  // question mark
    {161, 0, 0, 0, 0, 0, 0, 0},      // fate
}};

const std::array<sFateOutcome, kFateOutcomes> kFateTable = {{
    {162, 15},  // gain 2000
    {163, 6},   // gain 6000
    {164, 2},   // gain 10000
    {165, 15},  // lose 3000
    {166, 3},   // lose 5000
    {167, 15},  // gain 100 points
    {168, 2},   // gain 300 points
    {169, 2},   // lose half of the points
    {170, 15},  // one card (random from the stock)
    {171, 1},   // sell all cards held
    {172, 15},  // one tool (random from the stock)
    {173, 1},   // sell all tools held
    {174, 5},   // one day in hospital
    {175, 3},   // two days in jail
}};

const std::array<sCharacterInfo, kCharacterCount> kCharacterTable = {{
    {{176, 500, 3500, 0, 0, 13, 45, 2, 7, 8, 1, 2, 40, 40, 2500, 30, 50, 1, 2, 80, 15, 600, 10}},  // A-Hao
    {{177, 520, 4500, 0,  38, 30, 11, 40, 4,  9,   2, 2,
      40,  55,  1500, 50, 40, 2,  5,  90, 15, 800, 5}},  // Young Master Hou
    {{178, 380, 1500, 1, 14, 1, 12, 39, 5, 6, 1, 2, 55, 45, 2500, 10, 70, 3, 5, 30, 15, 200, 15}},  // Xue
    {{179, 500, 4000, 1,  10, 1, 15, 3,   31, 8,    2, 2,
      40,  60,  1000, 45, 60, 5, 10, 100, 30, 1000, 5}},  // Mrs. Jewel
    {{180, 680, 6500, 0,  0,  10, 1, 12, 2,  9,   0, 3,
      20,  25,  3000, 25, 45, -1, 1, 20, 10, 400, 30}},  // Old Woodcutter
    {{181, 480, 3000, 1,  10, 38, 41, 34, 46, 6,   1, 2,
      45,  45,  1500, 25, 45, 3,  5,  80, 15, 300, 10}},  // Feifei
    {{182, 450, 3500, 0,  0,  16, 39, 23, 4,  8,   2, 1,
      40,  40,  1800, 20, 50, 2,  4,  70, 15, 400, 20}},  // Matsuda Itto
    {{183, 500, 2700, 1,  17, 9, 42, 29, 7,  8,   0, 2,
      35,  35,  1700, 25, 55, 3, 5,  60, 15, 400, 15}},  // Rosalind
    {{184, 420, 1800, 1, 1, 27, 36, 44, 35, 7, 0, 2, 45, 45, 1500, 20, 60, 2, 5, 50, 15, 900, 25}},  // Dudu
    {{185, 420, 2400, 1,  0,  18, 24, 45, 2,  7,   0, 1,
      40,  50,  1300, 10, 50, 3,  5,  40, 15, 500, 15}},  // Chen Xiaoping
    {{186, 700, 5000, 0,  0,  1, 6, 25, 8,  10,  1, 2,
      30,  30,  3000, 15, 55, 2, 5, 30, 15, 300, 20}},  // Mechanical Giant
    {{187, 650, 6000, 1, 19, 11, 44, 2,  29, 5,   2, 1,
      60,  30,  1600, 5, 80, 4,  3,  20, 20, 200, 30}},  // Silver Baby
    {{188, 410, 1200, 0,  0,  20, 39, 29,  5,  7,    1, 1,
      45,  40,  2000, 30, 60, 2,  8,  100, 25, 1000, 10}},  // Kagemusha-maru
    {{189, 650, 5500, 1,  0,  10, 1, 9,  11, 7,   1, 1,
      30,  30,  1500, 30, 40, 4,  7, 80, 30, 600, 15}},  // Auntie Wang
    {{190, 550, 1000, 0,  0,  6, 26, 32, 8,  9,   2, 2,
      25,  25,  800,  35, 45, 3, 6,  60, 25, 200, 25}},  // Black Cloak
    {{191, 500, 3600, 1,  0,  38, 28, 33, 43, 8,   0, 2,
      40,  50,  1800, 35, 40, 2,  6,  70, 20, 300, 20}},  // Lin Xiaowen
    {{192, 500, 3000, 0,  0,  10, 21, 3,  7,  8,   1, 2,
      50,  45,  1000, 50, 35, 4,  6,  50, 40, 200, 5}},  // Professor Ge
    {{193, 450, 2100, 0,  12, 22, 11, 4,  5,  9,   2, 2,
      35,  40,  1200, 30, 40, 1,  6,  60, 30, 500, 15}},  // Inspector Tie
}};

const std::array<sGodInfo, kGodRows> kGodTable = {{
    {{194, -1, -1, -1, 72000, 120000, 7, 0, 0, 194}},             // god of wealth
    {{195, -1, -1, -1, 96000, 120000, 7, 0, 0, 195}},             // god of fortune
    {{196, 800, 1000, 24000, 120000, 120000, 7, 0, 0, 196}},      // god of poverty
    {{197, 800, 1000, 24000, 144000, 120000, 7, 0, 0, 197}},      // god of bad luck
    {{198, 1500, 1000, 24000, 240000, 24000, 24000, 0, 0, 198}},  // god of death
    {{199, -1, -1, -1, 192000, 120000, 5, 0, 0, 199}},            // angel
    {{200, -1, -1, -1, 216000, 120000, 5, 0, 0, 200}},            // devil
    {{201, -1, -1, -1, 288000, 120000, 5, 0, 0, 201}},            // earth god
    {{202, -1, -1, -1, 240000, 120000, -1, 0, 0, 202}},           // treasure chest
    {{203, 500, 1000, 24000, 156000, 120000, 48000, 0, 0, 203}},  // dog
    {{204, -1, -1, -1, -1, -1, -1, -1, -1, 204}},                 // beggar A-Hao
    {{205, -1, -1, -1, -1, -1, -1, -1, -1, 205}},                 // beggar Young Master Hou
    {{206, -1, -1, -1, -1, -1, -1, -1, -1, 206}},                 // beggar Xue
    {{207, -1, -1, -1, -1, -1, -1, -1, -1, 207}},                 // beggar Mrs. Jewel
    {{208, -1, -1, -1, -1, -1, -1, -1, -1, 208}},                 // beggar Old Woodcutter
    {{209, -1, -1, -1, -1, -1, -1, -1, -1, 209}},                 // beggar Feifei
    {{210, -1, -1, -1, -1, -1, -1, -1, -1, 210}},                 // beggar Matsuda Itto
    {{211, -1, -1, -1, -1, -1, -1, -1, -1, 211}},                 // beggar Rosalind
    {{212, -1, -1, -1, -1, -1, -1, -1, -1, 212}},                 // beggar Dudu
    {{213, -1, -1, -1, -1, -1, -1, -1, -1, 213}},                 // beggar Chen Xiaoping
    {{214, -1, -1, -1, -1, -1, -1, -1, -1, 214}},                 // beggar Mechanical Giant
    {{215, -1, -1, -1, -1, -1, -1, -1, -1, 215}},                 // beggar Silver Baby
    {{216, -1, -1, -1, -1, -1, -1, -1, -1, 216}},                 // beggar Kagemusha-maru
    {{217, -1, -1, -1, -1, -1, -1, -1, -1, 217}},                 // beggar Auntie Wang
    {{218, -1, -1, -1, -1, -1, -1, -1, -1, 218}},                 // beggar Black Cloak
    {{219, -1, -1, -1, -1, -1, -1, -1, -1, 219}},                 // beggar Lin Xiaowen
    {{220, -1, -1, -1, -1, -1, -1, -1, -1, 220}},                 // beggar Professor Ge
    {{221, -1, -1, -1, -1, -1, -1, -1, -1, 221}},                 // beggar Inspector Tie
}};

void MakeSeatTemplate(int seat, sPlayerBlock* block) {
  std::memset(block, 0, sizeof(*block));
  block->Name[0] = '0';
  block->Team = 1;
  block->Colour = seat;
  block->Condition = -1;
  block->God = -1;
  block->Follower = -1;
  block->OwnTeam = -1;
  std::fill(std::begin(block->CardSlots), std::end(block->CardSlots), -1);
  block->CardSlotsEnd = -1;
  std::fill(std::begin(block->ToolSlots), std::end(block->ToolSlots), -1);
  block->ToolSlotsEnd = -1;
  std::fill(std::begin(block->StepSlots), std::end(block->StepSlots), -1);
  block->LastWord = 1;
}

}  // namespace localserver
