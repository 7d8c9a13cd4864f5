// vsthost: a small VST 2.4 host for tests. See Commands.h for the command
// line. Global options come before the subcommand.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/vsthost/Commands.h"
#include "tools/vsthost/EditorCommand.h"

namespace {

using vsthost::HostSettings;

// Pairs a subcommand's name, matched exactly against the first argument after the global options,
// with the function that takes the remaining arguments.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv, const HostSettings& settings);
};

// The editor command takes no HostSettings, so --host-version and --quiet leave it unaffected.
int runEditor(int argc, char** argv, const HostSettings&) {
    return vsthost::runEditorCommand(argc, argv);
}

const Command kCommands[] = {
    {"info", vsthost::runInfoCommand},
    {"render", vsthost::runRenderCommand},
    {"dispatch", vsthost::runDispatchCommand},
    {"stress", vsthost::runStressCommand},
    {"bench", vsthost::runBenchCommand},
    {"editor", runEditor},
};

int usage() {
    std::fprintf(stderr, "usage: vsthost [--host-version N] [--quiet] COMMAND DLL ...\ncommands:");
    for (const Command& c : kCommands) std::fprintf(stderr, " %s", c.name);
    std::fprintf(stderr, "\n");
    return vsthost::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    HostSettings settings;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        // A trailing --host-version with no value fails this test and falls through to usage.
        if (option == "--host-version" && i + 1 < argc) {
            char* end = nullptr;
            // Base 0 takes decimal, 0x hex or leading-0 octal; trailing characters such as "12k"
            // leave end on them and give usage.
            settings.version = static_cast<VstIntPtr>(std::strtoll(argv[++i], &end, 0));
            if (*end != '\0') return usage();
        } else if (option == "--quiet") {
            settings.logRequests = false;
        } else {
            return usage();
        }
    }
    if (i >= argc) return usage();
    for (const Command& c : kCommands)
        if (std::strcmp(argv[i], c.name) == 0) {
            // The subcommand's arguments start after its name: "vsthost info a.dll" passes argc 1
            // with argv[0] "a.dll".
            const int status = c.run(argc - i - 1, argv + i + 1, settings);
            std::fflush(stdout);
            return status;
        }
    return usage();
}
