/*
 * Gives each test its own installation folder, with the module in cli and the application beside
 * it, and static helpers to write and read files.
 */
#pragma once

#include <string>

// A throw-away installation folder with the stand-in programs copied in.
class TempInstall
{
public:
    explicit TempInstall(const std::string& nameHint = "install");
    ~TempInstall();

    const std::string& Folder() const { return m_folder; }
    std::string ModulePath() const { return m_folder + "/cli/Quillmark.exe"; }
    std::string ApplicationPath() const { return m_folder + "/Merrow Quillmark.exe"; }

    // The config holds key=value lines, each with its line feed, such as "exit=255\n".
    void AddModule(const std::string& output, const std::string& config = "") const;
    void AddApplication(const std::string& config = "") const;

    static void WriteFile(const std::string& path, const std::string& bytes);
    static std::string ReadFile(const std::string& path);

private:
    std::string m_root;
    std::string m_folder;
};

bool ProcessAlive(int pid);
