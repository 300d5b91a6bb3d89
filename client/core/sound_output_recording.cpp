// The recording sound outputs: nothing sounds, every call is kept and logged; samples end when told to.
#include <cstdio>

#include "client/core/shell_log.h"
#include "client/core/sound_output.h"

namespace client {
namespace {

// statuses_ holds each handle's status at the handle's index; Calls holds one line per call.
class cRecordingSoundOutput : public cSoundOutput {
 public:
  explicit cRecordingSoundOutput(bool failing) : failing_(failing) {}

  // The open is noted before the failing check, so a refused open still shows in Calls.
  bool Open(bool direct, uint32_t rate, uint32_t bits, uint32_t channels, std::string* error) override {
    Note("open " + std::string(direct ? "direct" : "waveout") + " " + std::to_string(rate) + " " +
         std::to_string(bits) + " " + std::to_string(channels));
    if (failing_) {
      *error = "no output device";
      return false;
    }
    return true;
  }
  void Close() override { Note("close"); }
  std::string Description() const override { return "recording"; }
  int MixerChannels() const override { return 24; }
  // Handles count up from 0 and are never reused; ReleaseSample only notes the call and keeps the
  // status.
  int AllocateSample(std::string*) override {
    statuses_.push_back(kSampleFree);
    Note("allocate " + std::to_string(statuses_.size() - 1));
    return static_cast<int>(statuses_.size() - 1);
  }
  void ReleaseSample(int handle) override { Note("release " + std::to_string(handle)); }
  bool SetSampleData(int handle, const uint8_t* data, uint32_t size, std::string* error) override {
    // The first four bytes only decide whether the line says riff or mp3. Only a size of 0 makes
    // the call fail.
    const bool riff = size >= 4 && data[0] == 'R' && data[1] == 'I' && data[2] == 'F' && data[3] == 'F';
    Note("data " + std::to_string(handle) + (riff ? " riff " : " mp3 ") + std::to_string(size));
    if (size == 0) {
      *error = "no sound data";
      return false;
    }
    return true;
  }
  void StartSample(int handle, int volume, int pan, int loops) override {
    // handle must be one that AllocateSample returned, because statuses_ is indexed directly.
    statuses_[static_cast<size_t>(handle)] = kSamplePlaying;
    Note("start " + std::to_string(handle) + " volume " + std::to_string(volume) + " pan " +
         std::to_string(pan) + " loops " + std::to_string(loops));
  }
  void EndSample(int handle) override {
    // A started sample stays playing until EndSample; nothing ends it on its own.
    statuses_[static_cast<size_t>(handle)] = kSampleDone;
    Note("end " + std::to_string(handle));
  }
  int SampleStatus(int handle) const override {
    // Unknown handles read as free.
    return handle >= 0 && static_cast<size_t>(handle) < statuses_.size()
               ? statuses_[static_cast<size_t>(handle)]
               : kSampleFree;
  }
  void SetMasterVolume(int volume) override { Note("master " + std::to_string(volume)); }

 private:
  void Note(const std::string& call) {
    Calls.push_back(call);
    // Going through ShellLog lets a log watch match the sound calls.
    ShellLog("sound: %s", call.c_str());
  }
  bool failing_;
  std::vector<int> statuses_;
};

}  // namespace

std::unique_ptr<cSoundOutput> MakeRecordingSoundOutput(bool failing) {
  return std::make_unique<cRecordingSoundOutput>(failing);
}

}  // namespace client
