// One editor per user: the first start holds the instance socket; a later start asks it to come to the front
// and ends.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/single_instance.h"

namespace mapeditor {

class cSingleInstance : public QObject {
  Q_OBJECT

 public:
  cSingleInstance();
  ~cSingleInstance() override;

  // The per-user name, or ZQMAPEDIT_INSTANCE when set.
  static QString ServerName();
  // Asks a running editor holding name to come to the front; true when one took the request.
  static bool RaiseRunning(const QString& name);
  // Holds name; raise runs for each later start. False when another editor holds the name.
  bool Listen(const QString& name, std::function<void()> raise);

 private:
  std::unique_ptr<platform::cSingleInstance> instance_;
  std::function<void()> raise_;
};

}  // namespace mapeditor
