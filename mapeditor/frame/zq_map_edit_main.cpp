// ZqMapEdit: the map editor program, started in the data folder.
#include <QApplication>

#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/editor_dialogs.h"
#include "mapeditor/frame/single_instance.h"
#include "mapeditor/frame/zq_main.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace {

// The box of a data file the editor cannot start without.
bool Present(const char* windowsPath, const char* shownName) {
  if (platform::FileExists(platform::MapPath(windowsPath))) return true;
  mapeditor::ShowBox(mapeditor::eBoxKind::kError,
                     QString("File Can't Find \"%1\" \nPlease reinstall!!").arg(shownName));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setApplicationName("Zandor MapEdit");
  const QString name = mapeditor::cSingleInstance::ServerName();
  if (mapeditor::cSingleInstance::RaiseRunning(name)) return 0;
  if (!Present(".\\Picdata\\MapPic.QRX", "Picdata\\MapPic.qrx")) return 1;
  if (!Present(".\\CodeIndex\\ZqSysMsg.TXT", "CodeIndex\\ZqSysMsg.TXT")) return 1;

  mapeditor::cSingleInstance instance;
  mapeditor::TZqMain* shown = nullptr;
  // Listening before the frame is made; a start while the frame is being made waits for it.
  if (!instance.Listen(name, [&shown] {
        if (shown) shown->BringToFront();
      })) {
    return 0;
  }
  mapeditor::TZqMain frame;
  shown = &frame;
  frame.FormCreate();
  frame.showMaximized();
  return application.exec();
}
