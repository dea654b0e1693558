#pragma once

#include <string>
#include <vector>

// Where the POSIX guard may keep its lock file, best first. The runtime folder
// is private to the user and emptied at logout; the home folder serves when
// there is none, or when the runtime folder's lock file cannot be used.
std::vector<std::string> LockFolders(const std::string& runtimeFolder, bool runtimeFolderUsable,
                                     const std::string& homeFolder);

// The logon a helper belongs to. The display names it best: every program of
// a graphical logon has it, and two logons of one user never share one, while
// they do share the runtime folder. The session id serves where there is no
// display at all. Empty when nothing tells.
std::string LogonScope(const std::string& x11Display, const std::string& waylandDisplay,
                       const std::string& sessionId);

// The instance name and the logon as one file name that fits the file
// system's limit: a '/' would make a path of it, and a name too long to fit
// is shortened and keeps a hash of the whole, so it stays unique.
std::string LockFileName(const std::string& instanceName, const std::string& logonScope);

std::string JoinLockPath(const std::string& folder, const std::string& fileName);
