#pragma once

#include <string>
#include <vector>

// Where the POSIX guard takes its locks: every place a helper of the same
// user might look, so that two helpers meet in at least one of them whatever
// their environments say (one started from the desktop, one from `su -`,
// `env -i` or cron, with a stale or unwritable XDG_RUNTIME_DIR). The runtime
// folders: the one the environment names, the one the system gives the user.
// The home folders, for a machine that gives the user no runtime folder: the
// one the environment names, the one the user database gives. Relative paths and
// repeats are left out; which of them are usable is for the caller to find.
std::vector<std::string> RuntimeFolderCandidates(const std::string& runtimeFromEnvironment, unsigned userId);
std::string SystemRuntimeFolder(unsigned userId);
std::vector<std::string> HomeFolderCandidates(const std::string& homeFromEnvironment,
                                              const std::string& homeFromUserDatabase);

// The display a helper runs on, by one name for each of its spellings: the
// host "unix", the "unix/" protocol and the machine's own host name all mean
// the local display, and the screen number is no part of it. "localhost:N"
// stays apart: it is a TCP display, often another machine's forwarded one.
std::string CanonicalDisplay(const std::string& display, const std::string& localHostName);

// The logon a helper belongs to. The display names it best: every program of
// a graphical logon has it, and two logons of one user never share one, while
// they do share the runtime folder. The session id serves where there is no
// display at all. Empty when nothing tells.
std::string LogonScope(const std::string& x11Display, const std::string& waylandDisplay,
                       const std::string& sessionId, const std::string& localHostName);

// The logon of a lock file that other machines may see too (a home folder on
// a network share, which every machine of the user mounts): the same display
// on two machines is two logons, so the machine joins the logon, named by the
// start of its machine id. Where it has none, the start of the kernel's boot
// id names it (the same for as long as the machine runs); the host name only
// where neither is known: a host name can change while a helper runs
// (hostnamectl, DHCP), and a second helper would then take a lock of another
// name.
std::string MachineScopedLogon(const std::string& logonScope, const std::string& hostName,
                               const std::string& machineId, const std::string& bootId = {});

// The instance name and the logon as one file name that fits the file
// system's limit: a '/' would make a path of it, and a name too long to fit
// is shortened and keeps a hash of the whole, so it stays unique.
std::string LockFileName(const std::string& instanceName, const std::string& logonScope);

std::string JoinLockPath(const std::string& folder, const std::string& fileName);

// The process holding the whole-file lock (flock) on the file of device
// `major`:`minor` and inode `inode`, from the kernel's table of locks
// (/proc/locks); 0 where none is listed.
long FlockHolder(const std::string& procLocks, unsigned major, unsigned minor, unsigned long inode);
