/*
 * Defines the per-thread failure count and cancel flag; a null flag means not cancelled.
 */
#include "persistence/SXMLReadStatus.h"

thread_local int SXMLReadStatus::sFailures = 0;
thread_local const std::atomic<bool>* SXMLReadStatus::sCancelled = nullptr;
