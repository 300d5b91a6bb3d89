// TBulidEdit: the lot dialog: a lot's name, tooltip, building type, base price, base fine, build cost and
// owner, and the chain reset that gives every lot of its name the same settings.
#pragma once

#include <QDialog>
#include <cstddef>

class QComboBox;
class QLineEdit;

namespace mapdoc {
class cBUILDIN;
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

class TBulidEdit : public QDialog {
  Q_OBJECT

 public:
  // Shown at once over the disabled frame (see OpenOverFrame); frees itself when closed. The map and its
  // lot must outlive the dialog.
  TBulidEdit(QWidget* frame, mapdoc::cZANDMAP& map, mapdoc::cBUILDIN& lot);

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Edit1Change();
  void Edit8Change();

 private:
  // The lot's settings other than its name, from the boxes and lists.
  void StoreSettings(mapdoc::cBUILDIN& lot) const;
  void StoreName();

  mapdoc::cZANDMAP& map_;
  // Null until the boxes are filled, so that filling them writes nothing.
  mapdoc::cBUILDIN* lot_ = nullptr;
  QLineEdit* name_;
  QLineEdit* tooltip_;
  QLineEdit* price_;
  QLineEdit* fine_;
  QLineEdit* cost_;
  QComboBox* type_;
  QComboBox* owner_;
};

// A text box's text stored in a Big5 field of size bytes: converted to GB, cut to size - 1 bytes between
// characters, converted to Big5 in place; the rest of the field zero.
void StoreFieldText(const QString& text, char* field, size_t size);
// A Big5 field (size bytes, not necessarily terminated) as shown in a text box: converted to GB.
QString FieldText(const char* field, size_t size);

}  // namespace mapeditor
