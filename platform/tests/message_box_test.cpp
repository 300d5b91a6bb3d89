// Message boxes without a screen: the Big5 text on standard error in UTF-8 and the answer nobody gave.
#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::MessageBoxResult;

TEST(MessageBox, HeadlessWritesTheTextAndAnswersWithoutRetry) {
  testing::internal::CaptureStderr();
  // "錯誤" (error) and "中文" (Chinese) in Big5.
  const auto result = platform::ShowMessageBox(nullptr, "\xBF\xF9\xBB\x7E", "\xA4\xA4\xA4\xE5 1",
                                               MessageBoxButtons::kRetryCancel, MessageBoxIcon::kQuestion);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "錯誤: 中文 1\n");
  EXPECT_EQ(result, MessageBoxResult::kCancel);

  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::ShowMessageBox(nullptr, "T", "\xFF", MessageBoxButtons::kOk, MessageBoxIcon::kError),
            MessageBoxResult::kOk);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "T: ?\n");  // a broken byte does not stop the box
}

}  // namespace
