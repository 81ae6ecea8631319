#include "playerrecords.h"

#include "store/playerstore.h"

namespace slots::machine {

int StoredPlayerRecords::load(int slot, ModZEL& g) { return loadplayerrecord(slot, g); }

bool StoredPlayerRecords::save(const ModZEL& g) { return saveplayerrecord(g); }

QString StoredPlayerRecords::readNotice() {
    return readsetting(QString::fromLatin1(kNoticeApplication), QStringLiteral("notice"), QStringLiteral("autoplay"));
}

bool StoredPlayerRecords::writeNotice(const QString& value) {
    return writesetting(QString::fromLatin1(kNoticeApplication), QStringLiteral("notice"), QStringLiteral("autoplay"),
                        value);
}

} // namespace slots::machine
