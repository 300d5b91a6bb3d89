// What the script natives do to the host (folders and files by path, the system clock, closing the game
// window, the save stream's, pictures' and banks' files): the real services unless a host binds others, such
// as the recorder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class cBANKMAKE;
struct cPICDATA;
struct sLocalTime;

class cIrHostServices {
 public:
  virtual ~cIrHostServices() = default;
  virtual bool SetDirectory(const char* path);
  virtual bool DirectoryExists(const char* path);
  virtual bool MakeDirectory(const char* path);
  virtual bool RemoveDirectory(const char* path);
  virtual bool FileExists(const char* path);
  virtual bool DeleteFile(const char* path);
  // 1 when the system clock was set.
  virtual uint32_t SetLocalTime(const sLocalTime& record);
  virtual void CloseWindow();
  // SaveLoadOpen.
  virtual int OpenSaveStream(const char* name, bool saving);
  // SavePictureFile.
  virtual uint32_t SavePicture(const char* name, cPICDATA* picture);
  // A bank maker on a file, starting empty (it writes the bank when deleted); null when refused.
  virtual cBANKMAKE* OpenBankMaker(const char* name);
};

// Touches nothing: each call is recorded as a line ("MakeDirectory x") and answered with failure or absence.
class cIrRecordingHost : public cIrHostServices {
 public:
  bool SetDirectory(const char* path) override;
  bool DirectoryExists(const char* path) override;
  bool MakeDirectory(const char* path) override;
  bool RemoveDirectory(const char* path) override;
  bool FileExists(const char* path) override;
  bool DeleteFile(const char* path) override;
  uint32_t SetLocalTime(const sLocalTime& record) override;
  void CloseWindow() override;
  int OpenSaveStream(const char* name, bool saving) override;
  uint32_t SavePicture(const char* name, cPICDATA* picture) override;
  cBANKMAKE* OpenBankMaker(const char* name) override;

  std::vector<std::string> calls;
};

cIrHostServices& IrHost();
// Binds the services natives use (null: the real ones again); the caller keeps them alive while bound.
void IrSetHost(cIrHostServices* services);

}  // namespace engine
