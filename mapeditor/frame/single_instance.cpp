// The editor's instance socket, watched by the event loop.
#include "mapeditor/frame/single_instance.h"

#include <unistd.h>

#include <QSocketNotifier>

namespace mapeditor {
namespace {

// This is the only request text that is sent and acted on.
constexpr char kRaiseRequest[] = "raise";

}  // namespace

cSingleInstance::cSingleInstance() = default;

cSingleInstance::~cSingleInstance() = default;

QString cSingleInstance::ServerName() {
  const QByteArray name = qgetenv("ZQMAPEDIT_INSTANCE");
  if (!name.isEmpty()) return QString::fromLocal8Bit(name);
  // The user id in the name keeps the editors of different users apart.
  return QString("zqmapedit-%1").arg(::getuid());
}

bool cSingleInstance::RaiseRunning(const QString& name) {
  return platform::cSingleInstance::SendRequest(name.toStdString(), kRaiseRequest);
}

bool cSingleInstance::Listen(const QString& name, std::function<void()> raise) {
  // raise_ is set before the socket exists, so any request handled later finds it.
  raise_ = std::move(raise);
  instance_ = std::make_unique<platform::cSingleInstance>(name.toStdString());
  if (!instance_->Held()) return false;
  auto* notifier = new QSocketNotifier(instance_->Fd(), QSocketNotifier::Read, this);
  // The notifier belongs to this object. Each readable event takes one request, and any text other
  // than the raise request is ignored.
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    if (instance_->TakeRequest() == kRaiseRequest && raise_) raise_();
  });
  return true;
}

}  // namespace mapeditor
