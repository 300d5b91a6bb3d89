// The editor's local socket for a single instance.
#include "mapeditor/single_instance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace mapeditor {
namespace {

constexpr int kWaitMs = 2000;
constexpr char kRaiseRequest[] = "raise\n";

}  // namespace

cSingleInstance::cSingleInstance() : server_(new QLocalServer(this)) {
  // Only this user may reach the socket.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->readAll().startsWith("raise") && raise_) raise_();
        socket->disconnectFromServer();
      });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

cSingleInstance::~cSingleInstance() = default;

QString cSingleInstance::ServerName() {
  const QByteArray name = qgetenv("ZQMAPEDIT_INSTANCE");
  if (!name.isEmpty()) return QString::fromLocal8Bit(name);
  return QString("zqmapedit-%1").arg(::getuid());
}

bool cSingleInstance::RaiseRunning(const QString& name) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write(kRaiseRequest);
  socket.waitForBytesWritten(kWaitMs);
  // The running editor closes the connection once it has read the request.
  socket.waitForDisconnected(kWaitMs);
  return true;
}

bool cSingleInstance::Listen(const QString& name, std::function<void()> raise) {
  raise_ = std::move(raise);
  // Listening replaces a socket of the same name, so a live editor is asked first; a name left by an editor
  // that ended without closing it is taken over.
  if (RaiseRunning(name)) return false;
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

}  // namespace mapeditor
