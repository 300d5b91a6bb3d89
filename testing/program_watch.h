// Programs a test runs out of process, watched together until all have ended. A run that can no longer
// succeed ends at once: when one of them is ended by a signal (a crash) or its log shows a line holding one
// of the texts that tell so (it cannot listen or connect), every program still running is killed and the
// reason kept with the end of that log.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

class cProgramWatch {
 public:
  // A log line holding one of these texts ends the run.
  explicit cProgramWatch(std::vector<std::string> fatalTexts);
  // Kills and reaps what still runs.
  ~cProgramWatch();
  cProgramWatch(const cProgramWatch&) = delete;
  cProgramWatch& operator=(const cProgramWatch&) = delete;

  // Starts a shell command in a process group of its own, its log at log (read as it grows); its index.
  size_t Start(const std::string& name, const std::string& command, const std::string& log);
  // Watches at most ms, less when a program ends; false once all have ended or the run failed.
  bool Watch(int ms);
  // Watches until all have ended or the run failed.
  void WaitAll();
  bool Ended(size_t index) const { return programs_[index].ended; }
  // The wait status of an ended program; -1 for one killed for the run's failure.
  int Status(size_t index) const { return programs_[index].status; }
  // Why the run was ended early, with the end of the log that told; empty when it was not.
  const std::string& Failure() const { return failure_; }

 private:
  struct sProgram {
    std::string name;
    std::string log;
    pid_t pid = -1;
    bool ended = false;
    int status = -1;
    size_t read = 0;      // bytes of the log read
    std::string partial;  // its last line while unfinished
    std::vector<std::string> tail;
  };

  // Reads what the log added; true when a finished line holds a fatal text.
  bool ReadLog(sProgram& program);
  void Fail(const sProgram& program, const std::string& reason);
  void KillAll();

  const std::vector<std::string> fatal_texts_;
  std::vector<sProgram> programs_;
  std::string failure_;
};

}  // namespace testing_support
