#include "MidiIO.h"
