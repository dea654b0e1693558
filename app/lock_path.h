#pragma once

#include <string>

// Where the POSIX guard keeps its lock file. The runtime folder is preferred
// because it is private to the user and emptied at logout; the home folder
// serves when there is none. An empty result means no usable folder.
std::string ChooseLockFolder(const std::string& runtimeFolder, bool runtimeFolderUsable,
                             const std::string& homeFolder);

// The instance name as one file name: a '/' would make a path of it.
std::string LockFileName(const std::string& instanceName);

std::string JoinLockPath(const std::string& folder, const std::string& fileName);
