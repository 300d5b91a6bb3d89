// One editor per user: the first start listens on a local socket; a later start asks it to come to the
// front and ends.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace mapeditor {

class cSingleInstance : public QObject {
  Q_OBJECT

 public:
  cSingleInstance();
  ~cSingleInstance() override;

  // The per-user name, or ZQMAPEDIT_INSTANCE when set.
  static QString ServerName();
  // Asks a running editor listening under name to come to the front; true when one answered.
  static bool RaiseRunning(const QString& name);
  // Listens under name; raise runs for each later start. False when another editor holds the name.
  bool Listen(const QString& name, std::function<void()> raise);

 private:
  QLocalServer* server_;
  std::function<void()> raise_;
};

}  // namespace mapeditor
