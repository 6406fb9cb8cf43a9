// Stands in for the back-office program in the launcher's tests: writes one
// line per argument, then the working folder, to $QUORIN_STANDIN_OUT, through
// a file renamed into place so that a reader never sees half of it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("QUORIN_STANDIN_OUT");
    if (out == nullptr)
        return 1;
    std::string text;
    for (int i = 1; i < argc; ++i)
        text += std::string("arg ") + argv[i] + "\n";
    char folder[4096];
    if (getcwd(folder, sizeof folder) != nullptr)
        text += std::string("cwd ") + folder + "\n";
    const std::string part = std::string(out) + ".part";
    FILE* file = std::fopen(part.c_str(), "w");
    if (file == nullptr)
        return 1;
    std::fputs(text.c_str(), file);
    std::fclose(file);
    return std::rename(part.c_str(), out) == 0 ? 0 : 1;
}
