#pragma once

// The library is built with hidden symbols; what the application calls is marked with this.
#define TALLYLOOM_EXPORT __attribute__((visibility("default")))
