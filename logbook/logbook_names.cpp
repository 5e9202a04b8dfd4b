/*
 * Derives the names that belong to a logbook from its own name by plain string work, decides
 * whether a path may be opened as a logbook, and words the notices for failures. No state is kept
 * between calls. AcceptChosenLogBook splits a chosen path, joins the parts again and passes them
 * to CheckLogBookName, which shows the notice itself before it returns false.
 */
#include "logbook/logbook_names.h"

#include <sys/stat.h>

#include "logbook/header_records.h"
#include "platform/files.h"

namespace kelvo {

std::string CompanionName(std::string_view logFileName, std::string_view ext) {
  // "FIELD.KLV" has 9 characters, so 6 are kept and "MEM" gives "FIELD.MEM". A name of three
  // characters or fewer keeps nothing, which also stops the unsigned subtraction from wrapping.
  std::size_t keep = logFileName.size() > 3 ? logFileName.size() - 3 : 0;
  return std::string(logFileName.substr(0, keep)) + std::string(ext);
}

std::vector<std::string> LogBookOwnFiles(const std::string& directory,
                                         const std::string& fileName) {
  std::vector<std::string> files{directory + fileName};
  for (const char* ext : kCompanionExtensions)
    files.push_back(directory + CompanionName(fileName, ext));
  // The kept fields' database keeps its rollback journal beside it.
  files.push_back(directory + CompanionName(fileName, "FLD") + "-journal");
  return files;
}

std::string OwnFileNamedBy(const std::vector<std::string>& ownFiles, const std::string& path) {
  for (const std::string& own : ownFiles)
    if (NamesSameFile(own, path)) return own;
  return {};
}

void SplitLogBookPath(const std::string& path, std::string& directory, std::string& fileName) {
  SplitPath(path, directory, fileName);
}

namespace {

bool NamesADirectory(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a directory counts as one. When stat fails, as for a
  // missing file, the answer is false and the path can still become a new logbook.
  return stat(ResolveFullPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RefuseName(Notifier& notifier) {
  notifier.Notify("ERROR", "Invalid LogBook Name~~Please ReEnter~", hcLogBookName);
  return false;
}

}  // namespace

bool HoldsTooManyContacts(std::int64_t fileRecords) {
  // With six header records, a file of kMaxContacts + 6 records still passes and one more is
  // refused. A file shorter than its header gives a negative count, which passes here.
  return fileRecords - kHeaderRecords > kMaxContacts;
}

std::string TooManyContactsText(const std::string& path) {
  return path + "~~Holds Too Many Records: a LogBook Holds~At Most " +
         std::to_string(kMaxContacts) + " Contacts.~It Was Not Opened.~";
}

bool CheckLogBookName(const std::string& path, Notifier& notifier) {
  // A path ending in "/" or naming a directory cannot become a logbook
  // file either: it is refused like a name too short to be one.
  if (path.size() <= 1 || path.back() == '/' || NamesADirectory(path)) return RefuseName(notifier);
  if (!FileExists(path)) return true;
  RecordFile file;
  QsoBytes record0{};
  // The order matters: record0 is judged only after it was really read, never as the zeros it
  // starts with.
  bool valid = file.Open(path, kQsoRecordSize, RecordFile::Mode::ReadOnly) &&
               file.Read(0, record0) && HasLogBookVersion(record0);
  if (valid && HoldsTooManyContacts(file.RecordCount())) {
    notifier.Notify("ERROR", TooManyContactsText(path), hcLogBookName);
    return false;
  }
  if (valid) return true;
  notifier.Notify("ERROR", path + "~~Is not a Valid Kelvo V" + kLogBookVersionText + " File.~",
                  hcLogBookName);
  return false;
}

bool AcceptChosenLogBook(const std::string* chosenPath, std::string& directory,
                         std::string& fileName, Notifier& notifier) {
  // The caller's directory and name are replaced before the check, so they hold the chosen path
  // even when it is refused.
  if (chosenPath) SplitLogBookPath(*chosenPath, directory, fileName);
  return CheckLogBookName(directory + fileName, notifier);
}

std::string ReadFailureText(const std::string& path, std::int32_t n) {
  return path + "~~Unable to Read Contact " + std::to_string(n) +
         ":~the LogBook File Is Shorter Than It Was~or Could Not Be Read. Nothing Was Stored.~";
}

std::string StoreFailureText(const std::string& path) {
  return path + "~~Unable to Save the Contact:~The Disk is Full or the File is Read Only.~";
}

}  // namespace kelvo
