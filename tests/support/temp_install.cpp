#include "temp_install.h"

#include <wx/strconv.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

TempInstall::TempInstall(const std::string& nameHint)
{
    std::string pattern = (fs::temp_directory_path() / "quillmark-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    m_folder = m_root + "/" + nameHint;
    fs::create_directories(m_folder + "/cli");
}

TempInstall::~TempInstall()
{
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

wxString TempInstall::FolderName() const
{
    return wxString(m_folder.c_str(), *wxConvFileName);
}

std::string TempInstall::StandinPath(const std::string& name)
{
    return std::string(STANDIN_DIR) + "/" + name;
}

void TempInstall::AddModuleAt(const std::string& path, const std::string& output, const std::string& config)
{
    fs::copy_file(StandinPath("module_standin"), path, fs::copy_options::overwrite_existing);
    // Written even when output is empty, so an earlier module's .out never remains.
    WriteFile(path + ".out", output);
    WriteFile(path + ".cfg", config);
    // Drops the runs recorded by a module placed here before; a missing file is no error.
    fs::remove(path + ".runs");
}

void TempInstall::AddModule(const std::string& output, const std::string& config) const
{
    AddModuleAt(ModulePath(), output, config);
}

void TempInstall::AddApplication(const std::string& config) const
{
    fs::copy_file(StandinPath("desktop_standin"), ApplicationPath(), fs::copy_options::overwrite_existing);
    WriteFile(ApplicationPath() + ".cfg", config);
}

void TempInstall::WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string TempInstall::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ProcessAlive(int pid)
{
    // Signal 0 only checks that the process exists; EPERM means it does but may not be signalled.
    // An exited child not yet waited for still counts as alive.
    return kill(pid, 0) == 0 || errno == EPERM;
}
