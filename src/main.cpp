#include "app/mw_ProgramMain.h"

int main(int argc, char* argv[])
{
    return RunPlumewick(argc, argv);
}
