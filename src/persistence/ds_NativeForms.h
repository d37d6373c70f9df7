#pragma once

// Installs the native document reader and writer of every project class with the model
// (model/dm_NativeForm.h). Runs once when any program linking plumewick_core starts
// (persistence/CoreStartup.cpp); calling it again changes nothing.
class ds_NativeForms
{
public:
    static void Install();
};
