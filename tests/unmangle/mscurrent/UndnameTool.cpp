// Reads names, one a line, and writes the text of each, or an empty line when
// it does not decode: for comparisons with other tools.
#include "unmangle/mscurrent/MsCurrentUnmangler.h"

#include <iostream>
#include <string>

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string out;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out += UnmangleMicrosoftCurrentName(line);
        out += '\n';
        if (out.size() > 1 << 16) {
            std::cout << out;
            out.clear();
        }
    }
    std::cout << out;
    return 0;
}
