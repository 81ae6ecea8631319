#include "storedrecords.h"

#include "playerstore.h"

namespace slots {

namespace {
const QString kNotice = QStringLiteral("notice");
const QString kAutoplay = QStringLiteral("autoplay");
} // namespace

int StoredRecords::load(int slot, ModZEL& record) { return loadplayerrecord(slot, record); }

SaveOutcome StoredRecords::save(const ModZEL& record) {
    if (saveplayerrecord(record)) return {};
    return {false, storeFilePath(QString::fromLatin1(kPlayerApplication)).toStdString(), "the file could not be written"};
}

std::string StoredRecords::playerName(int slot) {
    return readsetting(QString::fromLatin1(kPlayerApplication), playerSection(slot), QStringLiteral("currentplayer"))
        .toStdString();
}

std::string StoredRecords::readNotice() {
    return readsetting(QString::fromLatin1(kNoticeApplication), kNotice, kAutoplay).toStdString();
}

bool StoredRecords::writeNotice(const std::string& value) {
    return writesetting(QString::fromLatin1(kNoticeApplication), kNotice, kAutoplay, QString::fromStdString(value));
}

} // namespace slots
