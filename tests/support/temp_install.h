#pragma once

#include <string>

#include <wx/string.h>

// A throw-away installation folder with the stand-in programs copied in.
class TempInstall
{
public:
    explicit TempInstall(const std::string& nameHint = "install");
    ~TempInstall();

    const std::string& Folder() const { return m_folder; }
    // The folder as the toolkit names it (file-system bytes decoded).
    wxString FolderName() const;
    std::string ModulePath() const { return m_folder + "/cli/Quillmark.exe"; }
    std::string ApplicationPath() const { return m_folder + "/Merrow Quillmark.exe"; }

    // The stand-ins, from the build's stand-in folder.
    static std::string StandinPath(const std::string& name);
    // Copies the module stand-in to `path` with what it prints and its settings.
    static void AddModuleAt(const std::string& path, const std::string& output, const std::string& config);

    void AddModule(const std::string& output, const std::string& config = "") const;
    void AddApplication(const std::string& config = "") const;

    static void WriteFile(const std::string& path, const std::string& bytes);
    static std::string ReadFile(const std::string& path);

private:
    std::string m_root;
    std::string m_folder;
};

bool ProcessAlive(int pid);
