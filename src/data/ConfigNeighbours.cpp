/*
 * Holds one program-wide copy of the callbacks; readers share it by reference.
 */
#include "data/ConfigNeighbours.h"

namespace {
ConfigNeighbours g_neighbours;
}

void SetConfigNeighbours(const ConfigNeighbours& neighbours) {
    g_neighbours = neighbours;
}

const ConfigNeighbours& GetConfigNeighbours() {
    return g_neighbours;
}
