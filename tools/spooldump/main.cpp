// quorin-spooldump FILE: the records of a print spool as readable text on
// standard output (status 1 when the file cannot be read).
#include "spooldump/SpoolText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorin-spooldump FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "quorin-spooldump: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const std::string text = DescribeSpool(bytes.data(), bytes.size());
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
