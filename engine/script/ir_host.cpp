// The real host services of the script natives, the recorder, and which of them is bound.
#include "engine/script/ir_host.h"

#include <filesystem>
#include <system_error>

#include "engine/banks/bank_make.h"
#include "engine/base/sys_event.h"
#include "engine/files/file_sup.h"
#include "engine/files/save_stream.h"
#include "engine/image_files/image_file.h"
#include "platform/path_map.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace engine {
namespace {

// Every filesystem service goes through platform::MapPath first, so scripts name paths in their
// own form.
std::filesystem::path HostPath(const char* path) {
  return std::filesystem::path(platform::MapPath(path));
}

// The services bound by IrSetHost; while null, IrHost answers with its own real instance.
cIrHostServices* gBound = nullptr;

}  // namespace

bool cIrHostServices::SetDirectory(const char* path) {
  std::error_code error;
  // The error_code overloads of std::filesystem report failure through error rather than throwing,
  // so every service here answers false instead.
  std::filesystem::current_path(HostPath(path), error);
  return !error;
}

bool cIrHostServices::DirectoryExists(const char* path) {
  std::error_code error;
  return std::filesystem::is_directory(HostPath(path), error);
}

bool cIrHostServices::MakeDirectory(const char* path) {
  std::error_code error;
  // std::filesystem::create_directory answers false when the folder already existed, so "exists"
  // and "failed" look the same to the script.
  return std::filesystem::create_directory(HostPath(path), error);
}

bool cIrHostServices::RemoveDirectory(const char* path) {
  std::error_code error;
  const auto hostPath = HostPath(path);
  // The directory check comes first, so this service never removes a plain file.
  // std::filesystem::remove fails on a directory that is not empty.
  return std::filesystem::is_directory(hostPath, error) && std::filesystem::remove(hostPath, error);
}

bool cIrHostServices::FileExists(const char* path) {
  // Unlike the other path services, this one passes the script's path unmapped to
  // engine::FileExists.
  return engine::FileExists(path);
}

bool cIrHostServices::DeleteFile(const char* path) {
  std::error_code error;
  const auto hostPath = HostPath(path);
  // Only a regular file is removed, never a directory.
  return std::filesystem::is_regular_file(hostPath, error) && std::filesystem::remove(hostPath, error);
}

uint32_t cIrHostServices::SetLocalTime(const sLocalTime& record) {
  return SetLocalTimeRecord(&record);
}

void cIrHostServices::CloseWindow() {
  // The close is posted as a WM_CLOSE message to the active window, so it takes effect later, when
  // that message is handled.
  platform::PostWindowMessage(platform::Window::Active(), platform::WM_CLOSE, 0, 0);
}

int cIrHostServices::OpenSaveStream(const char* name, bool saving) {
  return SaveLoadOpen(name, saving ? 1 : 0);
}

uint32_t cIrHostServices::SavePicture(const char* name, cPICDATA* picture) {
  return SavePictureFile(name, picture, nullptr);
}

cBANKMAKE* cIrHostServices::OpenBankMaker(const char* name) {
  // The caller owns the returned bank maker.
  return new cBANKMAKE(name, kBankMakeEmpty);
}

bool cIrRecordingHost::SetDirectory(const char* path) {
  // Each recording service appends one line, the service name and its argument, and answers with
  // failure so a script takes its failure path.
  calls.push_back(std::string("SetDirectory ") + path);
  return false;
}

bool cIrRecordingHost::DirectoryExists(const char* path) {
  calls.push_back(std::string("DirectoryExists ") + path);
  return false;
}

bool cIrRecordingHost::MakeDirectory(const char* path) {
  calls.push_back(std::string("MakeDirectory ") + path);
  return false;
}

bool cIrRecordingHost::RemoveDirectory(const char* path) {
  calls.push_back(std::string("RemoveDirectory ") + path);
  return false;
}

bool cIrRecordingHost::FileExists(const char* path) {
  calls.push_back(std::string("FileExists ") + path);
  return false;
}

bool cIrRecordingHost::DeleteFile(const char* path) {
  calls.push_back(std::string("DeleteFile ") + path);
  return false;
}

uint32_t cIrRecordingHost::SetLocalTime(const sLocalTime& record) {
  // Only the year, month and day are logged.
  calls.push_back("SetLocalTime " + std::to_string(record.year) + "-" + std::to_string(record.month) + "-" +
                  std::to_string(record.day));
  return 0;
}

void cIrRecordingHost::CloseWindow() {
  calls.emplace_back("CloseWindow");
}

int cIrRecordingHost::OpenSaveStream(const char* name, bool saving) {
  calls.push_back(std::string(saving ? "OpenSaveStream save " : "OpenSaveStream load ") + name);
  return 0;
}

uint32_t cIrRecordingHost::SavePicture(const char* name, cPICDATA*) {
  calls.push_back(std::string("SavePicture ") + name);
  return 0;
}

cBANKMAKE* cIrRecordingHost::OpenBankMaker(const char* name) {
  calls.push_back(std::string("OpenBankMaker ") + name);
  // Null, as when the real service refuses to open a bank maker.
  return nullptr;
}

// The real services are built on the first call and live until exit.
cIrHostServices& IrHost() {
  static cIrHostServices real;
  return gBound ? *gBound : real;
}

void IrSetHost(cIrHostServices* services) {
  // Only the pointer is stored, so the bound services must outlive the binding.
  gBound = services;
}

}  // namespace engine
