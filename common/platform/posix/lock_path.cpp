// Linux (pure: values in, values out, no system call):
// - the folders a helper looks in and the one name of each display;
// - lock file names that fit NAME_MAX (a hash keeps long ones unique).
// Left to the caller: which folders are usable, the locks themselves.
#include "common/platform/posix/lock_path.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace
{
// The limit counts bytes, not characters, so a name with multi-byte UTF-8 characters reaches it
// sooner.
constexpr std::size_t kMaxFileNameBytes = 255;

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

std::string WithoutScreenNumber(const std::string& display)
{
    // The dot is looked for only after the last colon, so dots in a host name survive:
    // "my.host:0.1" gives "my.host:0".
    const std::size_t colon = display.rfind(':');
    const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos)
        return display;
    return display.substr(0, dot);
}

std::string WithoutTrailingSlashes(std::string path)
{
    // A lone "/" is kept; stripped to an empty string it would fail IsAbsolute and be dropped.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string AsFileNamePart(std::string text)
{
    std::replace(text.begin(), text.end(), '/', '_');
    // The path is later passed on as a C string, which an embedded NUL would cut short.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

std::uint64_t Fnv1a(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    // Each byte is taken as unsigned: a sign-extended one above 0x7F would change the hash.
    // Overflow wraps modulo 2^64, so every helper gets the same value for the same name.
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 1099511628211ULL;
    return hash;
}

// Cuts at most `size` bytes without splitting a UTF-8 sequence.
std::string Prefix(const std::string& text, std::size_t size)
{
    std::size_t end = std::min(size, text.size());
    // text[end] is the first byte left out. While it is a continuation byte the cut moves back, so
    // the character's lead byte goes too: "aé" (61 C3 A9) cut at 2 gives "a".
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}
}

namespace
{
std::vector<std::string> AbsoluteOnceEach(const std::vector<std::string>& candidates)
{
    std::vector<std::string> folders;
    for (const std::string& folder : candidates)
    {
        const std::string tidy = WithoutTrailingSlashes(folder);
        // An unset variable arrives as an empty string and drops out here. Repeats are found by
        // spelling alone, after the slashes are gone; the caller's UsableFolders compares device
        // and inode.
        if (IsAbsolute(tidy) && std::find(folders.begin(), folders.end(), tidy) == folders.end())
            folders.push_back(tidy);
    }
    return folders;
}
}

std::string SystemRuntimeFolder(unsigned userId)
{
    return "/run/user/" + std::to_string(userId);
}

std::vector<std::string> RuntimeFolderCandidates(const std::string& runtimeFromEnvironment, unsigned userId)
{
    return AbsoluteOnceEach({runtimeFromEnvironment, SystemRuntimeFolder(userId)});
}

std::vector<std::string> HomeFolderCandidates(const std::string& homeFromEnvironment,
                                              const std::string& homeFromUserDatabase)
{
    return AbsoluteOnceEach({homeFromEnvironment, homeFromUserDatabase});
}

std::string CanonicalDisplay(const std::string& display, const std::string& localHostName)
{
    // The screen number goes first, then the protocol, then the host, since each step exposes what
    // the next one compares: with the local host "desk", "unix/desk:0.0" becomes "unix/desk:0",
    // "desk:0" and finally ":0".
    std::string name = WithoutScreenNumber(display);
    const std::string protocol = "unix/";
    if (name.compare(0, protocol.size(), protocol) == 0)
        name.erase(0, protocol.size());
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return name;
    const std::string host = name.substr(0, colon);
    if (host == "unix" || (!localHostName.empty() && host == localHostName))
        name.erase(0, colon);
    return name;
}

std::string LogonScope(const std::string& x11Display, const std::string& waylandDisplay,
                       const std::string& sessionId, const std::string& localHostName)
{
    if (!x11Display.empty())
        return CanonicalDisplay(x11Display, localHostName);
    if (!waylandDisplay.empty())
        return waylandDisplay;
    // The prefix keeps a bare session id such as "2" apart from a display of that name.
    if (!sessionId.empty())
        return "session " + sessionId;
    return {};
}

std::string MachineScopedLogon(const std::string& logonScope, const std::string& hostName,
                               const std::string& machineId, const std::string& bootId)
{
    const std::string id = machineId.substr(0, machineId.find_first_of(" \t\r\n"));
    std::string boot;
    // Without its dashes the id yields twelve hex digits: "1b4e28ba-2fa1-11d2" becomes
    // "1b4e28ba2fa1".
    for (char c : bootId.substr(0, bootId.find_first_of(" \t\r\n")))
        if (c != '-')
            boot += c;
    const std::string machine = !id.empty()         ? "machine " + id.substr(0, 12)
                                : !boot.empty()     ? "boot " + boot.substr(0, 12)
                                : hostName.empty() ? "unnamed host"
                                                   : hostName;
    return logonScope.empty() ? "on " + machine : logonScope + " on " + machine;
}

std::string LockFileName(const std::string& instanceName, const std::string& logonScope)
{
    std::string name = AsFileNamePart(instanceName);
    if (!logonScope.empty())
        name += " @" + AsFileNamePart(logonScope);
    // Both are directory entries, never files. Only an empty logon scope can leave such a name, as
    // " @" is appended otherwise.
    if (name == "." || name == "..")
        name.insert(0, "_");
    if (name.size() <= kMaxFileNameBytes)
        return name;

    char hash[24];
    // The hash covers the whole name, logon included, because the cut may remove the logon. The
    // suffix is 18 bytes, so a 300-byte name keeps at most 237 of its own and ends within 255.
    std::snprintf(hash, sizeof hash, " #%016llx", static_cast<unsigned long long>(Fnv1a(name)));
    const std::string suffix = hash;
    return Prefix(name, kMaxFileNameBytes - suffix.size()) + suffix;
}

std::string JoinLockPath(const std::string& folder, const std::string& fileName)
{
    // An empty folder must not turn into a path in the root directory; opening the empty path
    // fails, and TryLock reports it unusable.
    if (folder.empty())
        return {};
    if (folder.back() == '/')
        return folder + fileName;
    return folder + "/" + fileName;
}

long FlockHolder(const std::string& procLocks, unsigned major, unsigned minor, unsigned long inode)
{
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF", the device in hex.
    std::istringstream lines(procLocks);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file;
        long pid = 0;
        // A process still waiting for a lock is listed with "->" in this field, so it is not
        // mistaken for the holder.
        if (!(fields >> number >> kind) || kind != "FLOCK")
            continue;
        if (!(fields >> mode >> access >> pid >> file))
            continue;
        unsigned fileMajor = 0, fileMinor = 0;
        unsigned long fileInode = 0;
        // With major 8, minor 1 and inode 5678, the sample line above returns 1234.
        if (std::sscanf(file.c_str(), "%x:%x:%lu", &fileMajor, &fileMinor, &fileInode) == 3 &&
            fileMajor == major && fileMinor == minor && fileInode == inode && pid > 0)
            return pid;
    }
    return 0;
}
