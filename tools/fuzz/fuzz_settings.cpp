// Fuzzes "vorplex.cfg" as start-up reads it: the text check, then the library's own parser and
// the acceptance rule. Every input loads, or is set aside with the defaults; every value the
// game ends up with is one its setting accepts. A hang in the parser is caught by -timeout.
#include "fuzz_dir.h"

#include "shell/config_file.h"
#include "shell/settings.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool value_allowed(const Option& option)
{
    const int v = option.value;
    if (v == option.default_value)
        return true;
    switch (option.kind) {
    case OPTION_SWITCH:
        return v == 0 || v == 1;
    case OPTION_LIST:
        return v >= 0 && v < option.count;
    case OPTION_LEVEL:
        return v >= 0 && v <= 100;
    case OPTION_BUTTON:
        return v >= 0 && v <= 31;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::remove("vorplex.cfg.bad");
    fuzz_write_file("vorplex.cfg", data, size);
    settings_defaults();
    const ConfigOpen opened = config_open("vorplex.cfg");
    settings_load();
    for (const Option& option : settings) {
        if (!value_allowed(option)) {
            std::fprintf(stderr, "%s loaded as %d\n", option.key, option.value);
            std::abort();
        }
    }
    if (opened != CONFIG_OPENED) {
        // Nothing of a file that was not handed over may show in the settings.
        for (const Option& option : settings)
            if (option.value != option.default_value)
                std::abort();
    }
    set_config_data("", 0);   // the next input starts from no file at all
    return 0;
}
