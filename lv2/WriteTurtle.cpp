// tovra-lv2-turtle DIR: writes the bundle's manifest.ttl and one description
// per edition into DIR (which must exist). Run by the build; exits non-zero
// when a file cannot be written.
#include <cstdio>
#include <string>

#include "lv2/Lv2Turtle.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "tovra-lv2-turtle: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) std::fprintf(stderr, "tovra-lv2-turtle: writing %s failed\n", path.c_str());
    return written && closed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovra-lv2-turtle BUNDLE_DIR\n");
        return 2;
    }
    using namespace lv2_adapter;
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = writeFile(dir + "manifest.ttl", manifestTurtle());
    for (const Lv2Edition& e : kLv2Editions) ok = writeFile(dir + e.ttlFile, pluginTurtle(e)) && ok;
    return ok ? 0 : 1;
}
