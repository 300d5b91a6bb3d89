// The editor's UI texts: the built-in table and the message-file reader.
#include "mapeditor/core/ui_texts.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "mapeditor/core/text_cut.h"
#include "platform/text_encoding.h"

namespace mapeditor {

std::string gUiText[kUiTextCount];
std::string gEditorVersion;

namespace {

// clang-format off
const char* const kDefaultTexts[kUiTextCount] = {
    "簡碼轉換表不存在,<GB_index.txt>",  // 0
    "同時間只能編輯一張地圖,請先關閉舊的編輯地圖!",  // 1
    "最大視窗數量限制!",  // 2
    "檔案已存在,是否複蓋?",  // 3
    "存檔完成",  // 4
    "請先開啟或載入地圖!",  // 5
    "數值設定模式下，編輯動作不可回復!請按確定鍵繼續!",  // 6
    "需先開一張地圖!",  // 7
    "繁體碼轉換表不存在,<Big5_index.txt>",  // 8
    "簡碼轉換表不存在,<GB_index.txt>",  // 9
    "繁體碼轉簡體碼,轉換完成",  // 10
    "道路不滿30格,此地圖不可使用!!\n",  // 11
    "土地規劃中基本罰金未完全設定，此地圖不可使用!!\n",  // 12
    "機場、",  // 13
    "銀行、",  // 14
    "由此去、",  // 15
    "監獄、",  // 16
    "醫院、",  // 17
    "未設置，此地圖不可使用!!\n",  // 18
    "未放置起點旗幟或終點旗幟，此地圖不可使用!!\n",  // 19
    "設定人數多於起始旗標，此地圖不可使用!!\n",  // 20
    "玩家於起始旗標編號:",  // 21
    "旗子不存在 ，此地圖不可使用!!\n",  // 22
    "重複設定，此地圖不可使用!!\n",  // 23
    "不可改變地表!",  // 24
    "此動作不可回復, 是否繼續?",  // 25
    "未存檔關閉,是否存檔?",  // 26
    "轉入主題檔",  // 27
    "主題目錄",  // 28
    "地圖轉入中...",  // 29
    "轉入成功...",  // 30
    "確定",  // 31
    "取消",  // 32
    "轉入加蓋建築",  // 33
    "轉入特殊地點",  // 34
    "轉入一般景點",  // 35
    "轉入世界景點",  // 36
    "轉入道具",  // 37
    "轉入特殊道具",  // 38
    "轉入玩家角色",  // 39
    "轉入NPC",  // 40
    "完成",  // 41
    "地圖資訊",  // 42
    "土地規劃(統計)",  // 43
    "特殊地點(統計)",  // 44
    "特殊物件(統計)",  // 45
    "道路總數:",  // 46
    "地圖長度:",  // 47
    "地圖寬度:",  // 48
    "地圖特色:",  // 49
    "離開",  // 50
    "地圖資訊    < 地圖名稱 : %s >",  // 51
    " 格",  // 52
    "道路總數:",  // 53
    "總共    %6.d格",  // 54
    "罰金 %4.d元 %2.d格",  // 55
    "開新地圖",  // 56
    "地圖名稱",  // 57
    "初始地形",  // 58
    "土地屬性設定",  // 59
    "地名 :",  // 60
    "建築類型 :",  // 61
    "基本地價 :",  // 62
    "基本罰金 :",  // 63
    "加蓋成本 :",  // 64
    "擁有者編號 :",  // 65
    "說明小黃標籤:",  // 66
    "0:  空地",  // 67
    "1:  房屋一層",  // 68
    "2:  房屋二層",  // 69
    "3:  房屋三層",  // 70
    "4:  房屋四層",  // 71
    "5:  房屋五層",  // 72
    "6:  房屋六層",  // 73
    "7:  房屋七層",  // 74
    "8:  房屋八層",  // 75
    "9:  連鎖店",  // 76
    "10:  遊樂場",  // 77
    "無",  // 78
    "玩家1",  // 79
    "玩家2",  // 80
    "玩家3",  // 81
    "玩家4",  // 82
    "玩家5",  // 83
    "玩家6",  // 84
    "玩家7",  // 85
    "玩家8",  // 86
    "玩家9",  // 87
    "玩家10",  // 88
    "玩家11",  // 89
    "玩家12",  // 90
    "連鎖初始化",  // 91
    "動畫檔",  // 92
    "每秒撥放張",  // 93
    "起始撥放編號",  // 94
    "結束撥放編號",  // 95
    "目前頁次/總頁次:",  // 96
    "道路屬性設定",  // 97
    "特殊地點",  // 98
    "踩踏",  // 99
    "經過",  // 100
    "禁行方向 <V=表示禁止通行>",  // 101
    "右上",  // 102
    "右下",  // 103
    "左下",  // 104
    "左上",  // 105
    "寶箱",  // 106
    "內含卡片總數",  // 107
    "寶箱內容:",  // 108
    "寶箱隱藏旗標",  // 109
    "終結旗幟",  // 110
    "達陣次數",  // 111
    "岔路閘道",  // 112
    "變換時間",  // 113
    "閘道狀態 (V=開)",  // 114
    "紅綠燈",  // 115
    "紅燈時間",  // 116
    "黃燈時間",  // 117
    "綠燈時間",  // 118
    "特殊道具編號閘道編號:",  // 119
    "亂數",  // 120
    "均富卡",  // 121
    "分贓卡",  // 122
    "購地卡",  // 123
    "換地卡",  // 124
    "拍賣卡",  // 125
    "天使卡",  // 126
    "惡魔卡",  // 127
    "怪獸卡",  // 128
    "轉向卡",  // 129
    "停留卡",  // 130
    "龜速卡",  // 131
    "暴走卡",  // 132
    "路霸卡",  // 133
    "流氓卡",  // 134
    "搶奪卡",  // 135
    "夢遊卡",  // 136
    "陷害卡",  // 137
    "嫁禍卡",  // 138
    "送神符",  // 139
    "紅卡",  // 140
    "黑卡",  // 141
    "查稅卡",  // 142
    "漲價卡",  // 143
    "查封卡",  // 144
    "同盟卡",  // 145
    "機車",  // 146
    "汽車",  // 147
    "工程車",  // 148
    "建築工人",  // 149
    "清道夫",  // 150
    "傳送機",  // 151
    "機票",  // 152
    "路障",  // 153
    "地雷",  // 154
    "定時炸彈",  // 155
    "核彈",  // 156
    "飛彈",  // 157
    "冰凍飛彈",  // 158
    "咬人狗",  // 159
    "隱形藥水",  // 160
    "遊戲設定",  // 161
    "遊戲時間    :",  // 162
    "設定勝利條件:",  // 163
    "新聞資料庫  :",  // 164
    "15   分鐘",  // 165
    "30   分鐘",  // 166
    "45   分鐘",  // 167
    "60   分鐘",  // 168
    "90   分鐘",  // 169
    "120 分鐘",  // 170
    "180 分鐘",  // 171
    "無限",  // 172
    "鴻運莊",  // 173
    "土地狂",  // 174
    "股票族",  // 175
    "飛毛腿",  // 176
    "拳擊手",  // 177
    "殺無赦",  // 178
    "搗蛋鬼",  // 179
    "迷宮通",  // 180
    " 特  例",  // 181
    "遊戲型態",  // 182
    "趣味型",  // 183
    "策略型",  // 184
    "可否用密技",  // 185
    "遊戲難度",  // 186
    "簡單",  // 187
    "普通",  // 188
    "困難",  // 189
    "玩家設定",  // 190
    "目前玩家編號:",  // 191: the seat number follows
    "最大玩家編號:12",  // 192
    "玩家資料",  // 193
    "現金    :",  // 194
    "存款    :",  // 195
    "點數    :",  // 196
    "等級    :",  // 197
    "使用角色:",  // 198
    "對映的起始旗子編號:",  // 199
    "玩家型態:",  // 200
    "對伍設定:",  // 201
    "庫存點數:",  // 202
    "自行設定",  // 203
    "阿豪",  // 204
    "侯公子",  // 205
    "雪",  // 206
    "珠寶太太",  // 207
    "老樵夫",  // 208
    "菲菲",  // 209
    "松田刃丸",  // 210
    "蘿莎琳",  // 211
    "嘟嘟",  // 212
    "陳小萍",  // 213
    "機械巨漢",  // 214
    "銀寶寶",  // 215
    "影武丸",  // 216
    "王大媽",  // 217
    "黑斗篷",  // 218
    "林曉雯",  // 219
    "葛教授",  // 220
    "鐵探員",  // 221
    "預留角色1",  // 222
    "預留角色2",  // 223
    "未用",  // 224
    "一般玩家",  // 225
    "電腦AI",  // 226
    "道具",  // 227
    "無",  // 228
    "卡片",  // 229
    "道具",  // 230
    "特技",  // 231
    "加蓋",  // 232
    "拆除",  // 233
    "購地",  // 234
    "暫停交易",  // 235
    "搶劫",  // 236
    "偷竊",  // 237
    "綁架",  // 238
    "撿拾道具",  // 239
    "路霸",  // 240
    "淨化",  // 241
    "漲價",  // 242
    "同盟",  // 243
    "查封",  // 244
    "擊石",  // 245
    "飛鏢",  // 246
    "手槍",  // 247
    "飛扇",  // 248
    "貝襲",  // 249
    "暗器",  // 250
    "逼嗶彈",  // 251
    "手裏劍",  // 252
    "雷射槍",  // 253
    "手榴彈",  // 254
    "拔刀術",  // 255
    "斬龍訣",  // 256
    "鉅鐵臂",  // 257
    "旋脊刺",  // 258
    "召喚",  // 259
    "咀咒",  // 260
    "無敵",  // 261
    "凍氣波",  // 262
    "冰凍槍",  // 263
    "玄凍掌",  // 264
    "冰凍",  // 265
    "千水凝冰",  // 266
    "冰雪暴",  // 267
    "請神",  // 268
    "衝撞",  // 269
    "飛行",  // 270
    "隱形",  // 271
    "催眠",  // 272
    "迷意波",  // 273
    "蠱惑",  // 274
    "攝魂",  // 275
    "聚集",  // 276
    "震開",  // 277
    "煉妖壺",  // 278
    "(鴻運莊五) 地圖編輯程式",  // 279
    "載入主題檔",  // 280
    "建立新地圖(&N)",  // 281
    "新增地圖檔",  // 282
    "載入地圖檔",  // 283
    "儲存地圖檔",  // 284
    "載入地型",  // 285
    "開啟動畫檔(&A)",  // 286
    "地圖資訊(&I)",  // 287
    "上一步",  // 288
    "下一步",  // 289
    "網格",  // 290
    "道路圖層(&R)",  // 291
    "地圖繪製(&D)",  // 292
    "數值設定(&E)",  // 293
    "遊戲設定",  // 294
    "主題(&E)",  // 295
    "轉入主題檔(&C)",  // 296
    "載入主題檔(&L)",  // 297
    "關閉(&C)",  // 298
    "地圖(&M)",  // 299
    "建立新地圖(&N)",  // 300
    "載入舊地圖(&L)",  // 301
    "儲存地圖(&S)",  // 302
    "另存新檔",  // 303
    "工具(&T)",  // 304
    "主題列(&E)",  // 305
    "地圖列(&M)",  // 306
    "工具列(&T)",  // 307
    "標題顯示",  // 308
    "文字右列",  // 309
    "網格(&G)",  // 310
    "還原(&P)",  // 311
    "重做(&N)",  // 312
    "道路圖層(&R)",  // 313
    "地圖資訊(&I)",  // 314
    "動畫檔",  // 315
    "地圖元素",  // 316
    "繁體碼轉簡體碼",  // 317
    "視窗(&W)",  // 318
    "重疊顯示(&C)",  // 319
    "水平排列(&H)",  // 320
    "垂直排列(&V)",  // 321
    "排列圖示(&A)",  // 322
    "全部最小化(&M)",  // 323
    "全部還原(&R)",  // 324
    "全部關閉(&Z)",  // 325
    "關於(&A)",  // 326
    "載入主題檔",  // 327
    "啟動錯誤",  // 328
    "COM 程式庫啟動安裝失敗",  // 329
    " <主題> ",  // 330
    "建築物物超過2000個的最大數目!!",  // 331
    "此地圖版本與編輯器版本不合，可能造成字碼衝突，確定要讀入嗎？",  // 332
    "可否使用地圖設定",  // 333
    "可否進入股市",  // 334
    "土地買賣的凍結時間:",  // 335
    "財神",  // 336
    "福神",  // 337
    "窮神",  // 338
    "衰神",  // 339
    "死神",  // 340
    "天使",  // 341
    "惡魔",  // 342
    "寶箱",  // 343
    "土地公",  // 344
    "狗",  // 345
    "是否出場",  // 346
    "出場時間",  // 347
    "間隔時間",  // 348
    "附身天數",  // 349
    "此地圖主題版本與載入主題版本不可，可能造成當機狀況，確定要讀入嗎？",  // 350
    "歡迎使用地圖編輯程式!",  // 351
    "機場不能單獨存在",  // 352
    "出獄,坐牢不能單獨存在",  // 353
    "出院,住院不能單獨存在",  // 354
    "道路不能單格獨存在",  // 355
    "寶箱不能超出道路的一半  ",  // 356
    "空道路不得小於25格  ",  // 357
    "要載圖請重新開啟程式，不要載入主題檔。",  // 358
    "標示狀態: 罰金= ",  // 359
    "標示狀態: 特殊物件= ",  // 360
    "編輯狀態: ",  // 361
    "罰金:",  // 362
    "對伍設定:",  // 363
};
// clang-format on

std::string ToGbk(const char* text) {
  // Characters with no GBK form become "?".
  return platform::ConvertTextLossy(text, platform::Encoding::kUtf8, platform::Encoding::kGbk, "?");
}

// Lets a unique_ptr close the file on every return path.
struct sFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The next line without its line end ("\n" or "\r\n"); false at the end of the file.
bool ReadLine(std::FILE* file, std::string* line, bool* ended) {
  // A last line without "\n" still returns true with ended false; a bare "\n" returns true with an
  // empty line.
  line->clear();
  *ended = false;
  int c;
  while ((c = std::fgetc(file)) != EOF) {
    if (c == '\n') {
      *ended = true;
      break;
    }
    line->push_back(static_cast<char>(c));
  }
  // False only when EOF comes before any byte of a line.
  if (c == EOF && line->empty()) return false;
  // The "\r" is dropped only before a "\n", so "abc\r\n" gives "abc" while a final "abc\r" keeps
  // it.
  if (*ended && !line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

}  // namespace

const char* DefaultUiText(uint32_t entry) {
  // Entries past the table give an empty text rather than reading beyond it.
  return entry < kUiTextCount ? kDefaultTexts[entry] : "";
}

void ResetUiTexts() {
  // The built-in table is UTF-8, while gUiText holds GBK, so each entry is converted here.
  for (uint32_t i = 0; i < kUiTextCount; ++i) gUiText[i] = ToGbk(kDefaultTexts[i]);
  gEditorVersion.clear();
}

// The cut keeps at most kEditorVersionBytes - 1 = 7 bytes, so with the "\n" the text is at most 8
// bytes: "1.23abcde" becomes "1.23abc\n". A two-byte character that would cross byte 7 is left out
// whole.
std::string EditorVersionText(const std::string& line) {
  // Kept with its line end; a longer version would run into the next field of a map's block.
  return line.substr(0, CutLength(line, kEditorVersionBytes - 1)) + "\n";
}

int LoadMessageFile(const std::string& path) {
  std::unique_ptr<std::FILE, sFileCloser> file(std::fopen(path.c_str(), "rb"));
  // Nothing is touched until the file opens; after that the version and every entry are replaced.
  if (!file) return 0;
  std::string line;
  bool ended = false;
  // An empty file clears the version, and the loop below then clears every entry.
  if (ReadLine(file.get(), &line, &ended)) {
    gEditorVersion = EditorVersionText(line);
  } else {
    gEditorVersion.clear();
  }
  for (uint32_t i = 0; i < kUiTextCount; ++i) {
    // Once the file runs out, each remaining entry is left empty.
    if (!ReadLine(file.get(), &line, &ended)) {
      gUiText[i].clear();
      continue;
    }
    // ReadLine has already taken the whole line, so a line longer than 253 bytes loses its tail
    // without shifting the following entries.
    gUiText[i] = line.substr(0, CutLength(line, kMessageLineBytes - 1));
  }
  return 1;
}

std::string MessageFileText(const std::string& version) {
  // Produces a first line with the version, then one line per entry in table order, so
  // LoadMessageFile reads it back into the same entries.
  std::string text = version + "\n";
  for (uint32_t i = 0; i < kUiTextCount; ++i) {
    std::string entry = ToGbk(kDefaultTexts[i]);
    // A line end cannot stand inside a line: texts read from the file come without it.
    if (!entry.empty() && entry.back() == '\n') entry.pop_back();
    text += entry + "\n";
  }
  return text;
}

namespace {

// Whether a format holds exactly `count` conversions, each a d or i with flags, width and precision only
// ("%%" is text); double-byte characters are passed over whole.
bool FormatTakesInts(const std::string& format, int count) {
  // Counts conversions and fails at the first one that is not a plain d or i.
  int found = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const auto byte = static_cast<uint8_t>(format[i]);
    // A lead byte of 0x81 or more also skips the next byte, so a trail byte that happens to be '%'
    // is never taken for a conversion.
    if (byte >= 0x81) {
      ++i;
      continue;
    }
    if (byte != '%') continue;
    // Steps past the '%'; a following '%' makes "%%", which is text.
    if (++i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::strchr("-+ #0", format[i]) && format[i]) ++i;
    while (i < format.size() && std::isdigit(static_cast<uint8_t>(format[i]))) ++i;
    if (i < format.size() && format[i] == '.') ++i;
    while (i < format.size() && std::isdigit(static_cast<uint8_t>(format[i]))) ++i;
    // Also fails on a '%' at the very end, or on a length modifier: "%ld" stops at the 'l'. For
    // "%6.d", width 6 and an empty precision lead to the 'd', which counts.
    if (i >= format.size() || (format[i] != 'd' && format[i] != 'i')) return false;
    ++found;
  }
  return found == count;
}

}  // namespace

// An entry out of range gives an empty text.
std::string FormatUiText(uint32_t entry, int32_t first, int32_t second, int count) {
  if (entry >= kUiTextCount) return std::string();
  std::string format = gUiText[entry];
  // A message-file entry whose conversions do not match count falls back to the built-in entry,
  // converted to GBK.
  if (!FormatTakesInts(format, count)) format = ToGbk(kDefaultTexts[entry]);
  // 254 * 4 = 1016 bytes; snprintf cuts a longer result and always ends it with a zero.
  char text[kMessageLineBytes * 4];
  // A format of one conversion leaves the second value unused.
  std::snprintf(text, sizeof text, format.c_str(), first, second);
  return text;
}

std::string CannotReadText(const std::string& path) {
  // The path is appended as given, with no conversion.
  return "無法讀取檔案: " + path;  // cannot read the file
}

}  // namespace mapeditor
