#include "playerrecords.h"

#include "store/playerstore.h"

namespace slots::machine {

int StoredPlayerRecords::load(int slot, ModZEL& g) { return loadplayerrecord(slot, g); }

bool StoredPlayerRecords::save(const ModZEL& g) { return saveplayerrecord(g); }

} // namespace slots::machine
