// freight-isles: the desktop game.
#include <cstdlib>
#include <iostream>

#include "app/desktop/DesktopGame.h"
#include "app/desktop/DesktopOptions.h"

// Exits with 2 when the command line is refused and with 0 after the help text, both before any
// window opens. Parsing comes first, so a bad argument beats --help.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fi::desktop::DesktopOptions options;
    std::string error;
    if (!fi::desktop::ParseDesktopOptions(args, [](const char* name) { return std::getenv(name); }, options, error)) {
        std::cerr << "freight-isles: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << fi::desktop::HelpText();
        return 0;
    }
    fi::desktop::DesktopGame game(std::move(options));
    return game.Run();
}
