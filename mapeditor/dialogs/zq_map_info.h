// TZqMapInfo: the map-information dialog: the open map's size, road cells, lots by base fine, special spots
// by kind and special items by group as they were when it opened; a picked fine or group is marked on the
// frame's mini map; the map's description is edited here.
#pragma once

#include <QDialog>
#include <QPointer>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace mapeditor {

class TMapChild;
class TZqMain;

class TZqMapInfo : public QDialog {
  Q_OBJECT

 public:
  // The description holds this many Big5 bytes before its NUL.
  static constexpr int kDescriptionBytes = 256;

  // Shown at once, on top, leaving the frame usable; frees itself when closed.
  TZqMapInfo(TZqMain* frame, TMapChild* child);
  ~TZqMapInfo() override;

  void MemoChange();
  void ListBox1Click(QListWidgetItem* line);
  void ListBox3Click(QListWidgetItem* line);
  void Button1Click();

 private:
  void FillLists();
  // Stores the memo's text as the description and shows what the field holds.
  void StoreDescription();

  QPointer<TZqMain> frame_;
  // The map window it opened on; the description is stored only while it is open.
  QPointer<TMapChild> child_;
  QPlainTextEdit* memo_;
  QListWidget* fines_;
  QListWidget* spots_;
  QListWidget* items_;
};

}  // namespace mapeditor
