#pragma once

// Fontconfig keeps the patterns of Qt's font database until the process ends; the leak check at exit
// would report them after every run of a target that lays out text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
