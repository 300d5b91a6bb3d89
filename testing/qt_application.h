// The one Qt application of a test program, and Qt strings in test failures.
#pragma once

#include <QApplication>
#include <QString>
#include <ostream>

namespace testing_support {

// Made on first use; lives until the program ends.
inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "zandor_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

}  // namespace testing_support

// Texts in test failures as UTF-8.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
