#pragma once

#include <string>
#include <vector>

// A program's words and the null-ended vector of pointers into them that
// posix_spawn and execve take, kept together so that the pointers live as
// long as the words. Made before a fork: nothing is allocated after it.
class CArgumentVector
{
public:
    explicit CArgumentVector(std::vector<std::string> words) : m_words(std::move(words))
    {
        for (std::string& word : m_words)
            m_pointers.push_back(word.data());
        m_pointers.push_back(nullptr);
    }
    CArgumentVector(const CArgumentVector&) = delete;
    CArgumentVector& operator=(const CArgumentVector&) = delete;

    char* const* Get() const { return m_pointers.data(); }
    // The vector with `word` in front of it, for a program run by another
    // (a script by the shell).
    std::vector<char*> After(char* word) const
    {
        std::vector<char*> pointers = m_pointers;
        pointers.insert(pointers.begin(), word);
        return pointers;
    }

private:
    std::vector<std::string> m_words;
    std::vector<char*> m_pointers;
};
