#pragma once

// Freshet is built with hidden visibility; only what the application calls is exported.
#define BR_FRESHET_EXPORT __attribute__((visibility("default")))
