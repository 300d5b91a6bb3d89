// Renovo: the launcher program, started in the folder that holds LOCAL.INI.
#include <QApplication>

#include "launcher/launcher_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  launcher::TForm1 form;
  if (!form.FormCreate()) return 0;
  form.show();
  return application.exec();
}
