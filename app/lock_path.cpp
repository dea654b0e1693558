#include "app/lock_path.h"

#include <algorithm>

std::string ChooseLockFolder(const std::string& runtimeFolder, bool runtimeFolderUsable,
                             const std::string& homeFolder)
{
    if (!runtimeFolder.empty() && runtimeFolder.front() == '/' && runtimeFolderUsable)
        return runtimeFolder;
    if (!homeFolder.empty() && homeFolder.front() == '/')
        return homeFolder;
    return {};
}

std::string LockFileName(const std::string& instanceName)
{
    std::string name = instanceName;
    std::replace(name.begin(), name.end(), '/', '_');
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    if (name == "." || name == "..")
        name.insert(0, "_");
    return name;
}

std::string JoinLockPath(const std::string& folder, const std::string& fileName)
{
    if (folder.empty())
        return {};
    if (folder.back() == '/')
        return folder + fileName;
    return folder + "/" + fileName;
}
