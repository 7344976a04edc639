/*
 * Passes the words after the program name to RunApplication.
 */
#include "app/EntryPoint.h"

int main(int argc, char** argv) {
    return RunApplication(argc - 1, argv + 1);
}
