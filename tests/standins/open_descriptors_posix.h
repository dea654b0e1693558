/*
 * Lists the process's open descriptors from /proc/self/fd, sorted as numbers; the string is empty
 * where that folder can't be opened.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

// The descriptors a stand-in holds, "0,1,2" style: what it inherited.
inline std::string OpenDescriptors()
{
    std::vector<int> fds;
    if (DIR* folder = opendir("/proc/self/fd"))
    {
        // Reading the folder takes a descriptor of its own, which would otherwise appear in the
        // list.
        const int own = dirfd(folder);
        while (dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != own)
                fds.push_back(std::atoi(entry->d_name));
        closedir(folder);
    }
    std::sort(fds.begin(), fds.end());
    std::string list;
    for (int fd : fds)
        list += (list.empty() ? "" : ",") + std::to_string(fd);
    return list;
}
