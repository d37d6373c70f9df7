#include "persistence/SXMLReadStatus.h"

thread_local int SXMLReadStatus::sFailures = 0;
