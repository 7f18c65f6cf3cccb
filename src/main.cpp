// Velmora: maintenance service of a housing-management company.
#include "startup.h"

int main(int argc, char *argv[])
{
    return runVelmora(argc, argv);
}
