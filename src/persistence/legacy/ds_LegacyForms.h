#pragma once

// Installs the legacy binary reader of every project class with the model (model/dm_LegacyForm.h).
// Runs once when any program linking plumewick_core starts (persistence/CoreStartup.cpp).
class ds_LegacyForms
{
public:
    static void Install();
};
